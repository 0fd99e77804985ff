// The window registry through the program's own start-up: the siege window, the
// garrison window and the sortie window are made with the other screen windows,
// hidden with them before a full-screen scene, and never shown again afterwards: a
// siege opens them itself when it needs them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/shell.h"
#include "app/program_services.h"
#include "app/startup.h"
#include "battle/siege/garrison_window.h"
#include "battle/siege/siege_window.h"
#include "battle/siege/sortie_window.h"
#include "platform/input.h"
#include "platform/sjis.h"
#include "tests/support/game_test.h"
#include "ui/game_services.h"
#include "windows/castle_list_window.h"
#include "windows/commander_list_window.h"
#include "windows/house_info_window.h"
#include "windows/house_list_window.h"
#include "windows/treasure_info_window.h"
#include "units/army_form_window.h"
#include "windows/army_detail_window.h"
#include "windows/castle_detail_window.h"
#include "windows/notice_box.h"
#include "windows/unit_detail_window.h"
#include "windows/unit_info_window.h"
#include "world/world.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "tests/support/world_builder.h"
#include "units/delegate_window.h"
#include "units/transport_window.h"
#include "units/unit.h"

namespace zmtest {
namespace {

namespace fs = std::filesystem;

class WindowRegistry : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    vResetGameServicesForTest();
    vInstallProgramServices();
    const char* dir = std::getenv("ZM_SAMPLE_DIR");
    ASSERT_NE(dir, nullptr) << "ZM_SAMPLE_DIR is not set (run through ctest)";
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
      if (entry.is_regular_file()) fs::create_symlink(entry.path(), sh().root() / entry.path().filename());
    }
    fs::create_directory_symlink(fs::path(dir) / "Movie", sh().root() / "Movie");
    // The opening movie repeats until the player clicks on it.
    sh().queueClick(384, 256);
    ASSERT_TRUE(bStartProgram());
    try {
      ASSERT_TRUE(bInitWorld());
    } catch (const MProgramExit& exit) {
      FAIL() << "start-up ended with " << exit.code;
    }
  }
};

TEST_F(WindowRegistry, TheSiegeWindowsAreMadeAtStartUpAndNeverShownAgain) {
  EXPECT_EQ(static_cast<int32_t>(gSiegeWindow.iCommandId()), kSiegeWindowId);
  EXPECT_EQ(gSiegeWindow.rect.w, kSiegeWindowWidth);
  EXPECT_EQ(gSiegeWindow.rect.h, kSiegeWindowHeight);
  EXPECT_EQ(static_cast<int32_t>(gGarrisonWindow.iCommandId()), kGarrisonWindowId);
  EXPECT_STREQ(gGarrisonWindow.sTitle(), SJ("守備隊配置"));
  EXPECT_EQ(gGarrisonWindow.rect.w, kGarrisonWidth);
  EXPECT_EQ(gGarrisonWindow.rect.h, kGarrisonHeight);
  EXPECT_EQ(static_cast<int32_t>(gSortieWindow.iCommandId()), kSortieWindowId);
  EXPECT_EQ(gSortieWindow.rect.w, kSortieWidth);
  EXPECT_EQ(gSortieWindow.rect.h, kSortieHeight);

  gSiegeWindow.vOpen();
  gGarrisonWindow.vOpen();
  gSortieWindow.vOpen();
  ASSERT_TRUE(gSiegeWindow.bShown());
  ASSERT_TRUE(gGarrisonWindow.bShown());
  ASSERT_TRUE(gSortieWindow.bShown());
  gWorld.vHideWindows(nullptr);
  EXPECT_FALSE(gSiegeWindow.bShown());
  EXPECT_FALSE(gGarrisonWindow.bShown());
  EXPECT_FALSE(gSortieWindow.bShown());
  gWorld.vReshowWindows();
  EXPECT_FALSE(gSiegeWindow.bShown());
  EXPECT_FALSE(gGarrisonWindow.bShown());
  EXPECT_FALSE(gSortieWindow.bShown());
  gWorld.vClearHiddenMarks();
}

// The unit windows the game hides before a full-screen scene come back after it:
// the delegation window by its own open, the transport window by running its entry
// again with the ends it was given.
TEST_F(WindowRegistry, TheDelegationAndTransportWindowsAreShownAgain) {
  WorldBuilder world;
  world.calendar(1560, 4).unitRecords();
  MCommander& head = world.person(1, "北条", "氏康", STATUS_DAIMYO);
  MHouse& house = world.house(1, head);
  MCastle& castle = world.castle(1, "小田原城", &house, MPoint(20, 20));
  world.stay(head, castle);
  MCommander& leader = world.person(2, "北条", "綱成");
  world.stay(leader, castle);
  MUnit& army = world.unit(1, leader, &castle, UNIT_ARMY, MPoint(21, 20));
  army.iSetSectionTroopType(0, TROOP_FOOT);
  army.iSetSectionSoldiers(0, 500);
  MUnit& transport = world.unit(2, head, &castle, UNIT_TRANSPORT, MPoint(21, 21));
  transport.iSetGoodsCap(GOODS_PROVISIONS, 5000);
  transport.iSetGoods(GOODS_PROVISIONS, 1000);
  world.finish();
  castle.iSetFoodMax(50000);
  castle.iSetFood(1000);

  gDelegateWindow.vClearDelegation();
  gDelegateWindow.vLoadFromUnit(MUnitHandle(army));
  gDelegateWindow.vOpen();
  gTransportWindow.vReset();
  gTransportWindow.vSetFirstUnit(MUnitHandle(transport));
  gTransportWindow.vSetSecondCastle(MCastleHandle(castle));
  ASSERT_EQ(gTransportWindow.iRun(), 1);
  ASSERT_TRUE(gDelegateWindow.bShown());
  ASSERT_TRUE(gTransportWindow.bShown());

  gWorld.vHideWindows(nullptr);
  EXPECT_FALSE(gDelegateWindow.bShown());
  EXPECT_FALSE(gTransportWindow.bShown());
  gWorld.vReshowWindows();
  EXPECT_TRUE(gDelegateWindow.bShown());
  EXPECT_TRUE(gTransportWindow.bShown());
  gDelegateWindow.vClose();
  gTransportWindow.vClose();
}

// The lists and the two information windows are made at start-up with their ids;
// a list view the game hid comes back at its own place, and every list kind starts
// a quarter of the usable screen in from its corner, half its size.
TEST_F(WindowRegistry, TheListsAndInformationWindowsAreMadeAtStartUpAndShownAgain) {
  EXPECT_EQ(gHouseListView.iWindowId(), 31);
  EXPECT_EQ(gCastleListView.iWindowId(), 32);
  EXPECT_EQ(gPrincessListView.iWindowId(), 34);
  EXPECT_TRUE(gPrincessListView.bPrincessForm());
  EXPECT_TRUE(gPrincessChooser.bPrincessForm());
  EXPECT_FALSE(gCommanderChooser.bPrincessForm());
  EXPECT_EQ(gCastleChooser.iWindowId(), 23);
  EXPECT_EQ(static_cast<int32_t>(gHouseInfoWindow.iCommandId() & 0x0FFF), kHouseInfoWindowId);
  EXPECT_EQ(static_cast<int32_t>(gTreasureInfoWindow.iCommandId() & 0x0FFF), kTreasureInfoWindowId);
  const MRect usable = pUsableScreenRect();
  for (const MListState* state : {&gCastleListState, &gCommanderListState, &gHouseListState}) {
    EXPECT_EQ(state->rect.x, usable.w / 4);
    EXPECT_EQ(state->rect.w, usable.w / 2);
    EXPECT_EQ(state->normalRect.h, usable.h / 2);
    EXPECT_EQ(state->topRow, 0);
    EXPECT_EQ(state->firstColumn, 1);
  }

  MHouseList none(kHouseCount);
  gHouseListView.iBindAndOpen(&none, MHouseHandle(), &gHouseListState, 1, 0, 0, gEmptyText);
  ASSERT_TRUE(gHouseListView.bShown());
  const MPoint at = gHouseListView.origin;
  gWorld.vHideWindows(nullptr);
  EXPECT_FALSE(gHouseListView.bShown());
  gWorld.vReshowWindows();
  EXPECT_TRUE(gHouseListView.bShown());
  EXPECT_EQ(gHouseListView.origin.x, at.x);
  EXPECT_EQ(gHouseListView.origin.y, at.y);
  EXPECT_FALSE(gCastleChooser.bShown()) << "a window the game did not hide stays closed";
  gHouseListView.vClose();
}

// The unit information window has id 47, and no other window of the registry
// shares it: the army formation window, which once held it, has its own.
TEST_F(WindowRegistry, TheUnitWindowsAreMadeWithTheirIdsAndShownAgainAfterAScene) {
  struct Case {
    MWindow* window;
    int32_t id;
  } cases[] = {{&gCastleDetailWindow, 8}, {&gUnitInfoWindow, 47},    {&gUnitDetailWindow, 13},
               {&gArmyDetailWindow, 12},  {&gUnitMissionWindow, 13}, {&gNoticeBox, 70}};
  for (const Case& c : cases) EXPECT_EQ(static_cast<int32_t>(c.window->iCommandId()), c.id);
  int32_t holders = 0;
  for (int32_t i = 0; gWorld.pRegisteredWindow(i) != nullptr; ++i) {
    holders += static_cast<int32_t>(gWorld.pRegisteredWindow(i)->iCommandId()) == kUnitInfoWindowId ? 1 : 0;
  }
  EXPECT_EQ(holders, 1);
  EXPECT_NE(static_cast<int32_t>(gArmyFormWindow.iCommandId()), kUnitInfoWindowId);

  gUnitInfoWindow.vOpen();
  ASSERT_TRUE(gUnitInfoWindow.bShown());
  gWorld.vHideWindows(nullptr);
  EXPECT_FALSE(gUnitInfoWindow.bShown());
  gWorld.vReshowWindows();
  EXPECT_TRUE(gUnitInfoWindow.bShown());
  gUnitInfoWindow.vClose();
  gWorld.vClearHiddenMarks();
}

}  // namespace
}  // namespace zmtest
