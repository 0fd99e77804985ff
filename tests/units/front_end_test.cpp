// The command front end: the menu each kind of unit is offered, running a command,
// and the player's move with the command input that follows it: a cancelled input
// puts the unit back where and as it was; a chosen command makes the move stand.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "map/map_window.h"
#include "map/mark_layer.h"
#include "tests/units/unit_window_fixture.h"
#include "units/unit_commands.h"
#include "windows/command_input_window.h"

namespace zmtest {
namespace {

class FrontEndTest : public UnitWindowTest {
 protected:
  void SetUp() override {
    UnitWindowTest::SetUp();
    gCommandInputWindow.vCreate();
  }
  std::vector<int32_t> menu(const MUnit& unit) {
    uint16_t commands[kUnitCommandCount];
    uint32_t pictures[kUnitCommandCount];
    const int32_t n = unit.iBuildCommandMenu(commands, pictures);
    std::vector<int32_t> out;
    for (int32_t i = 0; i < n; ++i) {
      EXPECT_EQ(pictures[i], static_cast<uint32_t>(gUnitCommandIds[commands[i]])) << commands[i];
      out.push_back(commands[i]);
    }
    return out;
  }
  static bool bHas(const std::vector<int32_t>& v, int32_t c) { return std::find(v.begin(), v.end(), c) != v.end(); }
};

TEST_F(FrontEndTest, EachKindIsOfferedOnlyTheCommandsOfItsRows) {
  struct Case {
    int32_t kind;
    int32_t firstRow, lastRow;  // besides 38..43
  } cases[] = {{UNIT_ARMY, 0, 15}, {UNIT_NAVY, 0, 15},   {UNIT_TRANSPORT, 0, 15}, {UNIT_FARMING, 0, 15},
               {UNIT_SPY, 16, 43}, {UNIT_NINJA, 16, 43}, {UNIT_ENVOY, 16, 43},    {UNIT_MOVER, 16, 43}};
  int32_t x = 60;
  for (const Case& c : cases) {
    MUnit& unit = rUnit(c.kind, *castleA, MPoint(x++, 30));
    const std::vector<int32_t> offered = menu(unit);
    for (int32_t command : offered) {
      const bool inRows = (command >= c.firstRow && command <= c.lastRow) || (command >= 38 && command <= 43);
      EXPECT_TRUE(inRows) << "kind " << c.kind << " offered " << command;
    }
    EXPECT_TRUE(bHas(offered, COMMAND_END)) << "kind " << c.kind;
    if (c.kind == UNIT_SPY) {
      EXPECT_FALSE(bHas(offered, COMMAND_ATTACK));
    }
  }
}

TEST_F(FrontEndTest, AnIndexAboveTheTableRunsNothing) {
  MUnit& army = rUnit(UNIT_ARMY, *castleA, MPoint(22, 22));
  EXPECT_EQ(army.iExecuteCommand(44, true, MCommanderHandle(), MCastleHandle()), 0);
  EXPECT_EQ(army.iExecuteCommand(0xFFFF, false, MCommanderHandle(), MCastleHandle()), 0);
  EXPECT_EQ(army.iExecuteCommand(COMMAND_END, false, MCommanderHandle(), MCastleHandle()), 1);
  EXPECT_FALSE(army.bCommandInProgress()) << "the running mark goes again";
}

// The move by the map: the unit selected, a cell of its reach clicked, the input
// cancelled: the unit, its facing and the map's marks are back.
TEST_F(FrontEndTest, ACancelledInputAfterAMoveUndoesIt) {
  vOpenMap();
  MUnit& army = rUnit(UNIT_ARMY, *castleA, MPoint(24, 24));
  army.iSetSectionSoldiers(0, 500);
  army.bSetFacing(1);
  gWorld.vSetInteractionWord(0x807D);
  gMapWindow.vShowPath(MUnitHandle(army));
  const MPoint goal(26, 24);
  ASSERT_TRUE(gHexMap.bInReach(goal));
  gMapWindow.pointerCell = goal;
  gMapWindow.vOnMapClick(0);
  EXPECT_EQ(army.ptPosition().x, 24);
  EXPECT_EQ(army.ptPosition().y, 24);
  EXPECT_EQ(army.iFacing(), 1);
  EXPECT_TRUE(gHexMap.bHasUnit(MPoint(24, 24)));
  EXPECT_FALSE(gHexMap.bHasUnit(goal));
  EXPECT_FALSE(army.bMovedThisMonth());
  EXPECT_FALSE(army.bLeaderHasActed());
  EXPECT_NE(gMapWindow.modes & MAPMODE_REACH, 0) << "the unit's reach is shown again";
  gMapWindow.vResetSelection();
  EXPECT_EQ(gWorld.iInteractionWord(), 0x807Du) << "the lock bits come back";
}

TEST_F(FrontEndTest, UndoingAMoveOntoAPortTurnsTheNavyBackIntoAnArmy) {
  MUnit& army = rUnit(UNIT_ARMY, *castleA, MPoint(24, 24));
  army.iSetSectionSoldiers(0, 500);
  const MPoint port(25, 24);
  gHexMap.iSetFeature(port, FEATURE_PORT);
  EXPECT_FALSE(army.vPlayerMoveTo(port));
  EXPECT_TRUE(army.bIsArmy()) << "the walk made it a navy; the undo makes it an army again";
  EXPECT_EQ(army.ptPosition().x, 24);
  EXPECT_FALSE(gHexMap.bHasUnit(port));
}

// The tests of a chosen command click the command input window's buttons, which
// bear the command indices as their ids.

TEST_F(FrontEndTest, AChosenCommandMakesTheMoveStand) {
  MUnit& worker = rUnit(UNIT_BUILDING, *castleA, MPoint(24, 24));
  worker.iSetMission(COMMAND_REPAIR, TARGET_CASTLE, 1, 300);
  // 詳細 first: the input opens again; then 終了.
  vPlay([&] { vQueueClickAt(pControlCentre(gCommandInputWindow, COMMAND_DETAILS)); });
  vPlay([&] { vQueueClickAt(pControlCentre(gCommandInputWindow, COMMAND_END)); });
  EXPECT_TRUE(worker.vPlayerMoveTo(MPoint(26, 24)));
  EXPECT_TRUE(bScriptDone()) << "詳細 reopens the input";
  EXPECT_EQ(worker.ptPosition().x, 26);
  EXPECT_TRUE(worker.bMovedThisMonth());
  EXPECT_TRUE(worker.bLeaderHasActed());
  EXPECT_EQ(worker.iWorkLeft(), 0) << "ended after a move, the work in hand is given up";
}

// An army whose move stands tramples the field it ends on; the field it left, and
// one it only passes, stay.
TEST_F(FrontEndTest, AnArmyWhoseMoveStandsTramplesTheFieldItEndsOn) {
  MUnit& army = rUnit(UNIT_ARMY, *castleA, MPoint(24, 24));
  army.iSetSectionSoldiers(0, 500);
  for (int32_t x = 24; x <= 26; ++x) gHexMap.iSetFeature(MPoint(x, 24), FEATURE_FIELD);
  vPlay([&] { vQueueClickAt(pControlCentre(gCommandInputWindow, COMMAND_END)); });
  EXPECT_TRUE(army.vPlayerMoveTo(MPoint(26, 24)));
  EXPECT_EQ(army.ptPosition(), MPoint(26, 24));
  EXPECT_EQ(gHexMap.iFeature(MPoint(26, 24)), FEATURE_NONE);
  EXPECT_EQ(gHexMap.iFeature(MPoint(24, 24)), FEATURE_FIELD);
  EXPECT_EQ(gHexMap.iFeature(MPoint(25, 24)), FEATURE_FIELD);
}

// A spy the player ends on another house's barrier is stopped there and inspected
// at once: the computer's inspector sends a loyal leader home, and the player is told.
TEST_F(FrontEndTest, ASpyEndedOnAForeignBarrierIsInspectedAtOnce) {
  houseA->bMarkPlayer();
  MUnit& spy = rUnit(UNIT_SPY, *castleA, MPoint(34, 24));
  MCommander& agent = *spy.pLeader();
  agent.iSetIntelligence(0);
  agent.iSetLoyaltyLimit(100);
  agent.iSetLoyalty(100);
  spy.iSetMission(COMMAND_RUMOUR, TARGET_COMMANDER, 2, 0);
  const MPoint barrier(36, 24);
  gHexMap.iSetFeature(barrier, FEATURE_BARRIER);
  gHexMap.iSetCastleNo(barrier, castleB->iId());
  vPlay([&] { vQueueClickAt(pControlCentre(gCommandInputWindow, COMMAND_END)); });
  vPlayAnswer(true);
  vPlayAnswer(true);
  EXPECT_TRUE(spy.vPlayerMoveTo(barrier));
  EXPECT_TRUE(bScriptDone());
  ASSERT_EQ(shownTexts.size(), 2u);
  EXPECT_EQ(shownTexts[1], "どうやら逃げ帰ってくるようです");
  EXPECT_FALSE(spy.bStoppedAtBarrier());
  EXPECT_EQ(spy.iKind(), UNIT_MOVER);
  EXPECT_TRUE(spy.bTargetsCastle(*castleA)) << "sent back home";
}

TEST_F(FrontEndTest, APlacedUnitMovedBackOntoItsCastleMayGoBackIn) {
  MUnit& army = rUnit(UNIT_ARMY, *castleA, MPoint(21, 20));
  army.iSetSectionSoldiers(0, 500);
  army.bSetPlacing();
  vPlayAnswer(true);
  const int32_t soldiers = castleA->iSoldiers();
  MCommander& general = *army.pLeader();
  EXPECT_TRUE(army.vPlayerMoveTo(castleA->pPosition()));
  ASSERT_EQ(shownTexts.size(), 1u);
  EXPECT_EQ(shownTexts[0], "配置をやめますか？");
  EXPECT_FALSE(army.bIsValid()) << "the army went into the castle";
  EXPECT_EQ(castleA->iSoldiers(), soldiers + 500);
  EXPECT_EQ(general.pCastle().pGet(), castleA);

  // Another unit is asked whether it enters; no puts it back.
  MUnit& other = rUnit(UNIT_ARMY, *castleA, MPoint(19, 20));
  other.iSetSectionSoldiers(0, 500);
  vPlayAnswer(false);
  EXPECT_FALSE(other.vPlayerMoveTo(castleA->pPosition()));
  ASSERT_EQ(shownTexts.size(), 2u);
  EXPECT_EQ(shownTexts[1], "入城します\nよろしいですか？");
  EXPECT_EQ(other.ptPosition().x, 19);
  EXPECT_TRUE(other.bIsValid());
  EXPECT_EQ(castleA->iSoldiers(), soldiers + 500);
}

// The right button on the map ends a new unit's placement: on yes the unit goes back
// into its home castle with its troops, though it stands beside it; on no it stays.
TEST_F(FrontEndTest, ARightClickEndsAPlacementAndTheUnitGoesBackIntoItsHomeCastle) {
  vOpenMap();
  MUnit& army = rUnit(UNIT_ARMY, *castleA, MPoint(21, 20));
  army.iSetSectionSoldiers(0, 500);
  army.bSetPlacing();
  MCommander& general = *army.pLeader();
  const int32_t soldiers = castleA->iSoldiers();
  MEvent event{};

  gMapWindow.vShowPath(MUnitHandle(army));
  vPlayAnswer(false);
  gMapWindow.bOnRightButton(event);
  ASSERT_EQ(shownTexts.size(), 1u);
  EXPECT_EQ(shownTexts[0], "配置をやめますか？");
  EXPECT_TRUE(army.bIsValid());
  EXPECT_TRUE(army.bIsPlacing());

  gMapWindow.vShowPath(MUnitHandle(army));
  vPlayAnswer(true);
  gMapWindow.bOnRightButton(event);
  EXPECT_TRUE(bScriptDone());
  EXPECT_FALSE(army.bIsValid()) << "the army went into its castle";
  EXPECT_EQ(castleA->iSoldiers(), soldiers + 500);
  EXPECT_EQ(general.pCastle().pGet(), castleA);
  EXPECT_TRUE(gMapWindow.selectedUnit.bIsNone());
}

TEST_F(FrontEndTest, ARoninsInputEndsAfterOneEventAndCountsAsDone) {
  MCommander& wanderer = world->person(40, "浪人", "某", STATUS_RONIN);
  MUnit& ronin = world->unit(1, wanderer, nullptr, UNIT_RONIN, MPoint(30, 30));
  world->finish();
  vPlay([this] { sh().queueMouseMove(700, 500); });
  vPlay([this] { sh().queueMouseMove(710, 500); });
  EXPECT_TRUE(ronin.vCommandLoop(false));
  EXPECT_FALSE(bScriptDone()) << "one event was waited for, not two";
  EXPECT_FALSE(gCommandInputWindow.bShown());
  EXPECT_EQ(gModalTestControl.limitHits, 0);
}

// The command input waits as every modal run does: a quit that a careless handler
// swallowed still ends the wait instead of leaving the program in it. (A ronin's
// input waits without its window.)
TEST_F(FrontEndTest, AQuitDuringTheCommandInputLeavesTheLoop) {
  MCommander& wanderer = world->person(40, "浪人", "某", STATUS_RONIN);
  MUnit& ronin = world->unit(1, wanderer, nullptr, UNIT_RONIN, MPoint(30, 30));
  world->finish();
  gModalTestControl.step = [] {
    if (bExiting()) return;
    try {
      vExitProgram(5);
    } catch (const MProgramExit&) {
    }
  };
  try {
    ronin.vCommandLoop(false);
    ADD_FAILURE() << "the command input outlived the program";
  } catch (const MProgramExit& exit) {
    EXPECT_EQ(exit.code, 5);
  }
  gModalTestControl.step = nullptr;
  EXPECT_EQ(gModalTestControl.limitHits, 0) << "the wait ended with the exit, not with the pump limit";
}

// A right click on the input cancels it: the loop ends as cancelled and the menu
// state it replaced comes back.
TEST_F(FrontEndTest, ARightClickOnTheInputCancelsTheLoop) {
  MUnit& army = rUnit(UNIT_ARMY, *castleA, MPoint(24, 24));
  uint32_t menuWord = 0;
  uint32_t lock = 0;
  gWorld.vRestoreMenuState(0x3EA, 0x807D);
  vPlayRightClick(gCommandInputWindow);
  EXPECT_FALSE(army.vCommandLoop(false));
  EXPECT_TRUE(bScriptDone());
  EXPECT_FALSE(gCommandInputWindow.bShown());
  gWorld.vSaveMenuState(menuWord, lock);
  EXPECT_EQ(menuWord, 0x3EAu) << "the menu state comes back";
  EXPECT_EQ(lock, 0x807Du);
  EXPECT_FALSE(army.bLeaderHasActed());
}

}  // namespace
}  // namespace zmtest
