// The windows that show one unit: the information panel beside the map's unit (the
// provisions' months, a unit that goes while shown), the detail windows that
// vShowArmyOfCommander picks by kind, the barrier question with its two answers and
// what the barrier inspection makes of them, and the notice box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/map_window.h"
#include "people/commander.h"
#include "platform/sjis.h"
#include "tests/units/unit_window_fixture.h"
#include "units/unit.h"
#include "windows/army_detail_window.h"
#include "windows/notice_box.h"
#include "windows/unit_detail_window.h"
#include "windows/unit_info_window.h"
#include "ui/help_context.h"

namespace zmtest {
namespace {

// Scripted steps carry most of these tests. vPlay, vPlayClick, vPlayRightClick and vPlayAnswer
// queue what the player does, and the queue is worked off once a loop waits for input, so the
// steps have to be queued before the call that waits. bScriptDone then tells whether all of them
// were used.
class UnitWindows : public UnitWindowTest {
 protected:
  void SetUp() override {
    UnitWindowTest::SetUp();
    gUnitInfoWindow.vCreate();
    gUnitDetailWindow.vCreate(0);
    gArmyDetailWindow.vCreate();
    gUnitMissionWindow.vCreate();
  }
  // An army of 2,400 foot soldiers in three sections: 120 provisions a month.
  MUnit& rArmy(MCastle& home, MPoint cell, int32_t kind = UNIT_ARMY) {
    MUnit& u = rUnit(kind, home, cell);
    for (int32_t i = 0; i < kGoodsCount; ++i) u.iSetGoodsCap(i, kGoodsCapDefault);
    // 1000 + 1000 + 400 gives the 2,400 men, and section i stands on cell i, so no two sections
    // share one. The months expected in the provisions test rest on this total.
    const int32_t soldiers[] = {1000, 1000, 400};
    for (int32_t i = 0; i < 3; ++i) {
      u.iSetSectionTroopType(i, TROOP_FOOT);
      u.iSetSectionSoldiers(i, soldiers[i]);
      u.iSetSectionCell(i, i);
    }
    return u;
  }
  struct Lines {
    std::string first, second, third;
  };
  // Reads the panel's text without looking at the screen: vDescribe fills three buffers owned by
  // the caller, and the bytes are turned into UTF-8 so that they can be compared with the literals
  // here.
  static Lines panel() {
    char first[64];
    char second[64];
    char third[64];
    gUnitInfoWindow.vDescribe(first, second, third);
    return {sUtf8(first), sUtf8(second), sUtf8(third)};
  }
};

// Months are provisions divided by the monthly need, rounded down: 240 / 120 is 2, and 1439 / 120
// is still 11, one provision short of the twelfth month. From a year on only whole years are told,
// so 2400, which is 20 months, reads as one year.
TEST_F(UnitWindows, ThePanelTellsHowLongTheProvisionsLast) {
  MUnit& army = rArmy(*castleA, MPoint(22, 22));
  ASSERT_EQ(army.iMonthlyProvisionNeed(), 120);
  struct Case {
    int32_t provisions;
    const char* third;
  } cases[] = {
      {240, "残り兵糧:約 2カ月分"},
      {2400, "残り兵糧:約   1年分"},
      {1439, "残り兵糧:約11カ月分"},
      {0, "残り兵糧:約 0カ月分"},
  };
  gUnitInfoWindow.vSetUnit(MUnitHandle(army));
  gUnitInfoWindow.vOpen();
  ASSERT_TRUE(gUnitInfoWindow.bShown());
  for (const Case& c : cases) {
    army.iSetGoods(GOODS_PROVISIONS, c.provisions);
    gUnitInfoWindow.vOpen();
    const Lines lines = panel();
    // The number is left-aligned in a field of five, so 240 is followed by two blanks and 1439 by
    // one. A case with more than five digits would make the unsigned subtraction wrap round.
    EXPECT_EQ(lines.first, "兵士:2400  兵糧:" + std::to_string(c.provisions) +
                               std::string(5 - std::to_string(c.provisions).size(), ' '));
    EXPECT_EQ(lines.third, c.third) << c.provisions;
  }
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the rest of the line open.
  EXPECT_EQ(panel().second.rfind("大 砲 :", 0), 0u);
  EXPECT_EQ(iHelpContext(), 2110);
  // Another house's army shows no months.
  MUnit& other = rArmy(*castleB, MPoint(42, 22));
  gUnitInfoWindow.vSetUnit(MUnitHandle(other));
  gUnitInfoWindow.vOpen();
  EXPECT_EQ(panel().third, "");
  EXPECT_EQ(sUtf8(gUnitInfoWindow.sTitle()), sUtf8(houseB->sName()) + " " + sUtf8(castleB->sDisplayName()));
}

// No refresh or reopening stands between the removal and the checks: vRemove alone has to make the
// panel let go of its unit. The window itself stays open with blank lines.
TEST_F(UnitWindows, AUnitRemovedWhileShownEmptiesThePanel) {
  MUnit& army = rArmy(*castleA, MPoint(22, 22));
  gUnitInfoWindow.vSetUnit(MUnitHandle(army));
  gUnitInfoWindow.vOpen();
  // Without this the blank text expected below could have been there from the beginning.
  ASSERT_NE(panel().first, "    :");
  army.vRemove(false);
  EXPECT_TRUE(gUnitInfoWindow.bShown());
  EXPECT_TRUE(gUnitInfoWindow.pUnit().bIsNone());
  const Lines lines = panel();
  EXPECT_EQ(lines.first, "    :");
  EXPECT_EQ(lines.second, "    :");
  EXPECT_EQ(lines.third, "");
}

TEST_F(UnitWindows, ARightClickOnThePanelStopsItFollowing) {
  MUnit& army = rArmy(*castleA, MPoint(22, 22));
  gUnitInfoWindow.vSetFollow(1);
  gUnitInfoWindow.vSetUnit(MUnitHandle(army));
  gUnitInfoWindow.vOpen();
  // Starts as true so that the test fails if the step that reads the real state never runs.
  bool shownAfter = true;
  vPlayRightClick(gUnitInfoWindow);
  // The state is read inside the loop, after the click was handled. Setting gModalDone then ends
  // iRunModal, which has no answer button here to end it.
  vPlay([&] {
    shownAfter = gUnitInfoWindow.bShown();
    gModalDone = 1;
  });
  iRunModal();
  EXPECT_TRUE(bScriptDone());
  EXPECT_FALSE(shownAfter);
  EXPECT_EQ(gUnitInfoWindow.iFollow(), 0);
}

TEST_F(UnitWindows, AnArmyOrNavyOpensTheArmyDetailWindowAnyOtherKindTheUnitDetail) {
  struct Case {
    int32_t kind;
    bool army;
  } cases[] = {{UNIT_TRANSPORT, false}, {UNIT_NAVY, true}, {UNIT_ARMY, true}, {UNIT_FARMING, false}};
  int32_t x = 22;
  for (const Case& c : cases) {
    MUnit& u = rArmy(*castleA, MPoint(x, 22), c.kind);
    x += 2;
    // Both windows are closed before each round, so what is shown afterwards comes from this call
    // and not from the kind before it.
    gUnitDetailWindow.vClose();
    gArmyDetailWindow.vClose();
    vShowArmyOfCommander(MUnitHandle(u));
    EXPECT_EQ(gArmyDetailWindow.bShown(), c.army) << c.kind;
    EXPECT_EQ(gUnitDetailWindow.bShown(), !c.army) << c.kind;
    // The two windows have different types, so one arm is cast to the common base to give the
    // conditional a single type.
    MWindow& shown = c.army ? static_cast<MWindow&>(gArmyDetailWindow) : gUnitDetailWindow;
    EXPECT_EQ(c.army ? gArmyDetailWindow.pUnit() : gUnitDetailWindow.pUnit(), MUnitHandle(u));
    EXPECT_NE(pControl(shown, c.army ? int32_t{ARMYDETAIL_COMMANDER} : int32_t{UNITDETAIL_COMMANDER}), nullptr)
        << "the commander button comes with the open window";
    EXPECT_EQ(iHelpContext(), 5090);
  }
  // An empty handle has to be accepted. Nothing is checked afterwards, only that the call returns.
  vShowArmyOfCommander(MUnitHandle());
  // Removing the unit closes the window that shows it.
  MUnit& last = rArmy(*castleA, MPoint(40, 30), UNIT_TRANSPORT);
  vShowArmyOfCommander(MUnitHandle(last));
  ASSERT_TRUE(gUnitDetailWindow.bShown());
  last.vRemove(false);
  EXPECT_FALSE(gUnitDetailWindow.bShown());
  EXPECT_EQ(pControl(gUnitDetailWindow, UNITDETAIL_COMMANDER), nullptr);
}

// After a change to a unit the registry's refresh redraws the windows that show it,
// or lets them go when the unit has left its house.
TEST_F(UnitWindows, TheRefreshClosesWhatShowsAUnitThatBecameRonin) {
  // Two detail windows and the panel are open together, the army shown in two of them. Each
  // refresh names one unit and passes empty handles for house, castle and commander.
  MUnit& army = rArmy(*castleA, MPoint(22, 22));
  MUnit& transport = rArmy(*castleA, MPoint(24, 22), UNIT_TRANSPORT);
  gUnitInfoWindow.vSetUnit(MUnitHandle(army));
  gUnitInfoWindow.vOpen();
  vShowArmyOfCommander(MUnitHandle(army));
  vShowArmyOfCommander(MUnitHandle(transport));
  gWorld.vRefreshViews(MHouseHandle(), MCastleHandle(), MCommanderHandle(), MUnitHandle(army));
  EXPECT_TRUE(gArmyDetailWindow.bShown()) << "an army in use is only redrawn";
  EXPECT_EQ(gUnitInfoWindow.pUnit(), MUnitHandle(army));

  // The same refresh that left the army's windows alone now closes both detail windows, while the
  // panel stays open and only drops its unit.
  army.vBecomeRonin();
  transport.vBecomeRonin();
  gWorld.vRefreshViews(MHouseHandle(), MCastleHandle(), MCommanderHandle(), MUnitHandle(army));
  gWorld.vRefreshViews(MHouseHandle(), MCastleHandle(), MCommanderHandle(), MUnitHandle(transport));
  EXPECT_FALSE(gArmyDetailWindow.bShown());
  EXPECT_FALSE(gUnitDetailWindow.bShown());
  EXPECT_TRUE(gUnitInfoWindow.bShown());
  EXPECT_TRUE(gUnitInfoWindow.pUnit().bIsNone());
}

// --- The barrier question --------------------------------------------------------------------------

TEST_F(UnitWindows, TheBarrierQuestionAnswersByItsButtonsAndOutlastsARightClick) {
  MUnit& spy = rUnit(UNIT_SPY, *castleB, MPoint(22, 22));
  struct Case {
    int32_t button;
    int32_t answer;
  } cases[] = {{UNITDETAIL_SEND_BACK, kBarrierSendBack}, {UNITDETAIL_LET_PASS, kBarrierLetPass}};
  for (const Case& c : cases) {
    // Neither start value is one expected below, so a step that never ran cannot pass for a menu
    // state read while the question was up.
    uint32_t menu = 0xFFFF;
    uint32_t lock = 0xFFFF;
    bool openAfterRightClick = false;
    // iShowArmyDetail returns only with an answer, so the state during the question has to be read
    // by a step: menu word 0 and lock 12. The copy taken before the call serves to check that both
    // words are restored afterwards.
    vPlay([&] { gWorld.vSaveMenuState(menu, lock); });
    vPlayRightClick(gUnitMissionWindow);
    vPlay([&] { openAfterRightClick = gUnitMissionWindow.bShown(); });
    vPlayClick(gUnitMissionWindow, c.button);
    uint32_t before = 0;
    uint32_t beforeLock = 0;
    gWorld.vSaveMenuState(before, beforeLock);
    EXPECT_EQ(iShowArmyDetail(MUnitHandle(spy)), c.answer);
    EXPECT_TRUE(bScriptDone());
    EXPECT_TRUE(openAfterRightClick) << "a right click does not dismiss the question";
    EXPECT_EQ(menu, 0u);
    EXPECT_EQ(lock, 12u);
    uint32_t after = 0;
    uint32_t afterLock = 0;
    gWorld.vSaveMenuState(after, afterLock);
    EXPECT_EQ(after, before);
    EXPECT_EQ(afterLock, beforeLock);
    EXPECT_FALSE(gUnitMissionWindow.bShown());
    // The modal result and the done flag are back at rest, so the second round, like any later
    // modal loop, does not begin already finished.
    EXPECT_EQ(gModalResult, kNoModalResult);
    EXPECT_EQ(gModalDone, 0);
  }
  EXPECT_EQ(gUnitMissionWindow.rect.h, 216);
  EXPECT_EQ(gUnitMissionWindow.iAnswerState(), -1);
}

// The player's barrier: he is told who was caught, then answers the question; the
// unit goes home or passes on, and its leader stays in his house either way.
TEST_F(UnitWindows, TheBarrierInspectionActsOnBothAnswers) {
  houseA->bMarkPlayer();
  const MPoint barrier(30, 20);
  // The cell needs the road, the barrier and castle A's number together: that makes it a barrier
  // of the player's house, and the spy from castle B a stranger on it.
  gHexMap.iSetTerrain(barrier, TERRAIN_ROAD_FIRST);
  gHexMap.iSetFeature(barrier, FEATURE_BARRIER);
  gHexMap.iSetCastleNo(barrier, castleA->iId());
  struct Case {
    int32_t button;
    int32_t result;
    bool movedOn;  // the unit was sent home: its mission is the way back
  } cases[] = {{UNITDETAIL_SEND_BACK, kBarrierSendBack, true}, {UNITDETAIL_LET_PASS, kBarrierLetPass, false}};
  for (const Case& c : cases) {
    MUnit& spy = rUnit(UNIT_SPY, *castleB, barrier);
    // The rumour mission is the marker for the outcome: it is still there when the unit may pass
    // and replaced when it is sent back.
    spy.iSetMission(COMMAND_RUMOUR, TARGET_COMMANDER, 1, 0);
    const MCommanderHandle leader = spy.pLeader();
    // He would go over to the inspector's house if the computer asked him.
    leader->bSetPromisedDefection();
    // The order of the steps follows the inspection: first the message about the capture is
    // answered, then the question appears and its button can be clicked.
    vPlayAnswer(true);  // the capture message
    vPlayClick(gUnitMissionWindow, c.button);
    EXPECT_EQ(spy.iBarrierInspection(), c.result);
    EXPECT_TRUE(bScriptDone());
    ASSERT_FALSE(shownTexts.empty());
    EXPECT_NE(shownTexts.back().find(sUtf8(leader->sFullName())), std::string::npos);
    EXPECT_EQ(spy.iMission() != COMMAND_RUMOUR, c.movedOn);
    EXPECT_EQ(leader->pHouse().pGet(), houseB) << "the player does not turn the leader";
    // The next round puts a new spy on the same cell and looks at the last text shown, so both the
    // texts and this unit have to go first.
    shownTexts.clear();
    spy.vRemove(false);
  }
}

// --- The notice box ---------------------------------------------------------------------------------

TEST_F(UnitWindows, TheNoticeBoxStaysUpWithoutAnswersAndClosesByRightClick) {
  gNoticeBox.vCreate();
  EXPECT_EQ(static_cast<int32_t>(gNoticeBox.iCommandId()), kNoticeBoxWindowId);
  EXPECT_EQ(gNoticeBox.flags & CONTAINER_MODAL, 0u);
  // With no answer to give, the OK button stays hidden and vSetText returns while the box is still
  // up. The modal loop further down is started by the test, only to get the right click handled.
  gNoticeBox.vSetText(SJ("委任目標を設定してください"), gEmptyText, 0, kMessageTextColour);
  ASSERT_TRUE(gNoticeBox.bShown());
  EXPECT_FALSE(gNoticeBox.okButton->bShown());
  bool shownAfter = true;
  vPlayRightClick(gNoticeBox);
  vPlay([&] {
    shownAfter = gNoticeBox.bShown();
    gModalDone = 1;
  });
  iRunModal();
  EXPECT_TRUE(bScriptDone());
  EXPECT_FALSE(shownAfter);
  gNoticeBox.vDestroy();
}

}  // namespace
}  // namespace zmtest
