// The window registry through the program's own start-up: the siege window and
// the garrison window are made with the other screen windows, hidden with them
// before a full-screen scene, and never shown again afterwards: a siege opens them
// itself when it needs them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/startup.h"
#include "battle/siege/garrison_window.h"
#include "battle/siege/siege_window.h"
#include "platform/input.h"
#include "platform/sjis.h"
#include "tests/support/game_test.h"
#include "ui/game_services.h"
#include "windows/castle_list_window.h"
#include "windows/commander_list_window.h"
#include "windows/house_info_window.h"
#include "windows/house_list_window.h"
#include "windows/treasure_info_window.h"
#include "world/world.h"

namespace zmtest {
namespace {

namespace fs = std::filesystem;

class WindowRegistry : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    vResetGameServicesForTest();
    vInstallShellServices();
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
      ASSERT_TRUE(gWorld.bInit());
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

  gSiegeWindow.vOpen();
  gGarrisonWindow.vOpen();
  ASSERT_TRUE(gSiegeWindow.bShown());
  ASSERT_TRUE(gGarrisonWindow.bShown());
  gWorld.vHideWindows(nullptr);
  EXPECT_FALSE(gSiegeWindow.bShown());
  EXPECT_FALSE(gGarrisonWindow.bShown());
  gWorld.vReshowWindows();
  EXPECT_FALSE(gSiegeWindow.bShown());
  EXPECT_FALSE(gGarrisonWindow.bShown());
  gWorld.vClearHiddenMarks();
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

}  // namespace
}  // namespace zmtest
