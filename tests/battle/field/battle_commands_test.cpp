/*
 * Checks the field battle's commands, from the tables indexed by command number up to the player's
 * menu choices as they change troops, sides and the battle's result. The cases put troops on a
 * small board by side, number, column and row, call the battle or a free function, and read back
 * cells, flags and the questions logged from the screen. Side 1 is the attacker and side 0 the
 * defender throughout. The battle, the world and the random seed are globals, so a case sets each
 * flag or seed it depends on before the call that reads it. Confirmations are answered from a list
 * queued beforehand, in the order the questions come up.
 */
#include <string>
#include <vector>

#include "app/menu_commands.h"
#include "battle/field/battle_commands.h"
#include "platform/desktop.h"
#include "platform/sjis.h"
#include "tests/battle/field/battle_commands_fixture.h"
#include "ui/message.h"
#include "windows/commander_info_window.h"
#include "windows/commander_list_window.h"
#include "windows/record_list_window.h"
#include "world/world.h"

namespace zmtest {
namespace {

using BattleCommands = BattleCommandTest;

// Formats message n without arguments and turns it into UTF-8, the form in which the logged
// questions are compared.
std::string sQuestion(uint16_t n) { return utf8FromSjis(sMessageText(n, nullptr, nullptr, nullptr, nullptr, nullptr)); }

// Gets the commands through iUsableCommands into arrays with room for every command, and checks
// the two rules callers lean on: each icon stands at the same index as its command, and the
// numbers rise strictly, which also rules out duplicates. Commands from TACTIC_PROVOKE to
// TACTIC_FIRE pass these checks too but are left out of the answer, so expected lists name only
// attacks and the general commands.
std::vector<int32_t> vUsable(const MTroopHandle& troop) {
  int32_t commands[kBattleCommandCount];
  int32_t icons[kBattleCommandCount];
  const int32_t n = iUsableCommands(troop, commands, icons);
  std::vector<int32_t> list;
  for (int32_t i = 0; i < n; ++i) {
    EXPECT_EQ(icons[i], gBattleCommandIcons[commands[i]]);
    if (i > 0) {
      EXPECT_LT(commands[i - 1], commands[i]) << "ascending";
    }
    // The tactics have rules of their own; these cases look at the others.
    if (commands[i] < TACTIC_PROVOKE || commands[i] > TACTIC_FIRE) list.push_back(commands[i]);
  }
  return list;
}

// Guards the order of the parallel tables: a command added in one place and not in another shifts
// an entry and fails here. Tables of tactics start at TACTIC_PROVOKE, hence the subtraction, while
// the command tables are indexed by the command itself.
TEST_F(BattleCommands, TheTablesFollowTheCommandIndex) {
  EXPECT_EQ(utf8FromSjis(gAttackNames[ATTACK_CANNON]), "大砲");
  EXPECT_EQ(utf8FromSjis(gTacticNames[MOVE - TACTIC_PROVOKE]), "移動");
  EXPECT_EQ(gBattleCommandIcons[ATTACK_GUNS], 157);
  EXPECT_EQ(gBattleCommandHelp[WAIT], 4670);
  for (int32_t k = 0; k < kAttackKindCount; ++k) EXPECT_EQ(gBattleCommandTests[k], gAttackTests[k]) << k;
  for (int32_t k = WAIT; k <= DELEGATE; ++k) EXPECT_EQ(gBattleCommandTests[k], &bCommandAlways) << k;
  EXPECT_EQ(gBattleCommandTests[MOVE], &bCanMove);
  // The general commands need entries that can be called with two none handles: the executor
  // answers true, the chance is 0 and the computer's tactic test says no.
  for (int32_t k = WAIT; k <= MOVE; ++k) {
    EXPECT_TRUE(gBattleCommandExecutors[k](MTroopHandle(), MTroopHandle())) << k;
    EXPECT_EQ(gCommandChances[k](MTroopHandle(), MTroopHandle()), 0) << k;
    EXPECT_FALSE(gTacticTestsAI[k - TACTIC_PROVOKE](MTroopHandle(), MTroopHandle())) << k;
  }
}

// A troop one row from the enemy: the hand-to-hand and bow attacks, and the four
// commands every troop that can act has, when a step is free.
TEST_F(BattleCommands, UsableCommandsFollowTheTestsAndAHeldOrEmptyTroopHasNone) {
  vStageArmies();
  const MTroopHandle troop = pPut(1, 1, 1, 3);
  pPut(0, 1, 1, 2);
  EXPECT_EQ(vUsable(troop), (std::vector<int32_t>{ATTACK_NORMAL, ATTACK_BOW, WAIT, RETREAT, DELEGATE, MOVE}));

  // Boxed in: its own troops right and below, the enemy's rows above, the edge left.
  const MTroopHandle boxed = pPut(1, 2, 0, 3);
  // The boxed troop stands at column 0, row 3. The enemy at column 1, row 2 is one step away
  // diagonally, and that is enough for the normal attack to stay in the list while MOVE drops out.
  pPut(1, 3, 0, 4);
  EXPECT_EQ(iMarkMoveCells(boxed, false), 0);
  EXPECT_EQ(vUsable(boxed), (std::vector<int32_t>{ATTACK_NORMAL, ATTACK_VOLLEY, ATTACK_BOW, WAIT, RETREAT, DELEGATE}))
      << "the troop beside it on the row joins a volley";

  struct Case {
    int32_t flags;
    int32_t men;
    const char* what;
  };
  // Each case is enough by itself to empty the list, whatever stands next to the troop. Only the
  // count is looked at, so both output arrays are null.
  for (const Case& c :
       {Case{TROOP_CONFUSED, 1000, "confused"}, Case{TROOP_FEASTING, 1000, "feasting"},
        Case{TROOP_STUNNED, 1000, "stunned"}, Case{TROOP_CANNOT_ACT, 1000, "may not act"}, Case{0, 0, "without men"}}) {
    troop->vSetFlags(c.flags);
    troop->iSetSoldiers(c.men);
    EXPECT_EQ(iUsableCommands(troop, nullptr, nullptr), 0) << c.what;
  }
}

// From column 1, row 4 the four steps are (1,3), (0,4), (2,4) and (1,5). The last holds the
// troop's own comrade, which leaves three.
TEST_F(BattleCommands, MoveOffersTheFreeStepsInsideTheTroopsOwnRows) {
  vStageArmies();
  const MTroopHandle troop = pPut(1, 1, 1, 4);
  pPut(1, 2, 1, 5);
  EXPECT_EQ(iMarkMoveCells(troop, true), 3) << "up, left and right; below is taken";
  EXPECT_TRUE(gFieldBattle.bCellHasFlag(1, 3, kMoveCellMark));
  EXPECT_TRUE(gFieldBattle.bCellHasFlag(0, 4, kMoveCellMark));
  EXPECT_TRUE(gFieldBattle.bCellHasFlag(2, 4, kMoveCellMark));
  EXPECT_FALSE(gFieldBattle.bCellHasFlag(1, 5, kMoveCellMark));
  // Marks made by the call above stay on the board until somebody clears them, so they are removed
  // before the moves are tried.
  gFieldBattle.vClearFlagOnAllCells(kMoveCellMark);

  // A refused move must leave the troop where it was. A successful one has to change three things
  // together: the troop's own position, the troop found through the new cell, and the occupied
  // flag of the cell it left.
  EXPECT_FALSE(bMoveTroopTo(troop, MPoint(1, 5))) << "an occupied cell";
  EXPECT_EQ(troop->pPosition(), MPoint(1, 4));
  EXPECT_TRUE(bMoveTroopTo(troop, MPoint(0, 4)));
  EXPECT_EQ(troop->pPosition(), MPoint(0, 4));
  EXPECT_EQ(gFieldBattle.pTroopFromCellCode(0, 4), troop);
  EXPECT_FALSE(gFieldBattle.bCellHasFlag(1, 4, CELL_OCCUPIED));

  // A front-row troop never steps into the enemy's rows.
  const MTroopHandle front = pPut(1, 3, 2, 3);
  // With this troop below it, the front troop at column 2, row 3 has the enemy's row above and the
  // board's edge to the right, so (1,3) is the one step left.
  pPut(1, 4, 2, 4);
  EXPECT_EQ(iMarkMoveCells(front, false), 1) << "only left";
  EXPECT_FALSE(bCanMove(pTroop(1, 0), MTroopHandle())) << "off the board";
}

// These cases run without the popups made: the menu reads as closed and the cell
// pick as cancelled, which is how a player who closes them is answered (the real
// popups are driven in player_popups_test.cpp).
TEST_F(BattleCommands, ClosingTheMenuAsksWhetherToWaitAndNoOpensItAgain) {
  // Three answers give three rounds: the closed menu leads to the wait question, "no" leads back
  // to the menu, and the third answer, "yes", uses up the turn. The call still returns false,
  // because that value tells whether the battle is over and not whether the troop acted.
  vStageArmies();
  const MTroopHandle troop = pPut(1, 1, 1, 3);
  pPut(0, 1, 1, 2);
  ScreenLog& seen = rAnswers({false, false, true});
  EXPECT_FALSE(gFieldBattle.bPlayerCommand(troop));
  ASSERT_EQ(seen.questions.size(), 3u) << seen.sAll();
  for (const std::string& q : seen.questions) EXPECT_EQ(q, sQuestion(kWaitQuestion));
  EXPECT_TRUE(troop->bHasActed());
  EXPECT_EQ(gFieldBattle.iHelpContext(), gBattleCommandHelp[WAIT]);
}

// A provoked troop is passed over without a question and without being marked as having acted. The
// return value comes from the end test alone: false while the battle is undecided, true once a
// result has been set.
TEST_F(BattleCommands, AHeldTroopGetsNoMenuAndItsTurnEndsWithTheEndTest) {
  vStageArmies();
  const MTroopHandle troop = pPut(1, 1, 1, 3);
  troop->vSetProvoked();
  ScreenLog& seen = rAnswers({});
  EXPECT_FALSE(gFieldBattle.bPlayerCommand(troop));
  EXPECT_TRUE(seen.questions.empty());
  EXPECT_FALSE(troop->bHasActed());
  gFieldBattle.vSetResult(kDefenderSide, OUTCOME_RETREAT);
  EXPECT_TRUE(gFieldBattle.bPlayerCommand(troop)) << "the end test's answer";
}

// Declining must change nothing: no winner, and the troop may still act. Accepting for a troop of
// side 1 makes side 0 the winner, marks the troop as having acted and lets bCheckEnd report the
// end.
TEST_F(BattleCommands, RetreatEndsTheBattleForTheOtherSide) {
  vStageArmies();
  const MTroopHandle troop = pPut(1, 1, 1, 3);
  pPut(0, 0, 1, 2);
  ScreenLog& seen = rAnswers({false, true});
  EXPECT_FALSE(gFieldBattle.bDoCommand(troop, RETREAT)) << "answered no";
  EXPECT_EQ(gFieldBattle.iWinner(), kBattleUndecided);
  EXPECT_FALSE(troop->bHasActed());
  EXPECT_TRUE(gFieldBattle.bDoCommand(troop, RETREAT));
  EXPECT_EQ(gFieldBattle.iWinner(), kDefenderSide);
  EXPECT_EQ(gFieldBattle.iOutcome(), OUTCOME_RETREAT);
  EXPECT_TRUE(troop->bHasActed());
  EXPECT_TRUE(gFieldBattle.bCheckEnd());
  ASSERT_EQ(seen.questions.size(), 2u);
  EXPECT_EQ(seen.questions[1], sQuestion(kRetreatQuestion));
}

TEST_F(BattleCommands, DelegatingHandsTheSideToTheComputerWithoutUsingTheTurn) {
  houseA->bMarkPlayer();
  vStageArmies();
  const MTroopHandle troop = pPut(1, 1, 1, 3);
  // The bit is cleared first, so that finding it set later can only come from the accepted
  // command.
  gWorld.iClearMenuBits(kDelegatedMenuBit);
  ScreenLog& seen = rAnswers({false, true});
  EXPECT_FALSE(gFieldBattle.bDoCommand(troop, DELEGATE));
  EXPECT_FALSE(rSide(1).bIsDelegated());
  EXPECT_TRUE(gFieldBattle.bDoCommand(troop, DELEGATE));
  EXPECT_TRUE(rSide(1).bIsDelegated());
  // Delegating counts as carried out, yet the troop keeps its turn, so the computer can still act
  // with it.
  EXPECT_FALSE(troop->bHasActed());
  EXPECT_NE(gWorld.iMenuBits() & kDelegatedMenuBit, 0);
  ASSERT_EQ(seen.questions.size(), 2u);
  EXPECT_EQ(seen.questions[0], sQuestion(kDelegateQuestion));

  // The battle menu's 158 takes it back.
  gFieldBattle.vRecallDelegation();
  EXPECT_FALSE(rSide(1).bIsDelegated());
  EXPECT_EQ(gWorld.iMenuBits() & kDelegatedMenuBit, 0);
}

// A value outside the commands falls back to waiting, including its question and its help number,
// and so spends the turn.
TEST_F(BattleCommands, AnUnknownCommandIsAWaitAndATacticNotYetThereIsRefused) {
  vStageArmies();
  const MTroopHandle troop = pPut(1, 1, 1, 3);
  ScreenLog& seen = rAnswers({true});
  EXPECT_TRUE(gFieldBattle.bDoCommand(troop, kNoBattleValue));
  EXPECT_TRUE(troop->bHasActed());
  EXPECT_EQ(seen.questions.size(), 1u);
  EXPECT_EQ(gFieldBattle.iHelpContext(), 4670);
  // The wait above used the turn. It is given back so that the last check shows that refused
  // commands do not spend it.
  troop->vClearActed();
  EXPECT_FALSE(gFieldBattle.bDoCommand(troop, ATTACK_CANNON)) << "no target: no cannon";
  EXPECT_FALSE(gFieldBattle.bDoCommand(troop, MOVE)) << "no cell picked";
  EXPECT_FALSE(troop->bHasActed());
}

TEST_F(BattleCommands, ThePickIsRefusedAndTheMarksAreClearedWhenNothingIsPicked) {
  vStageArmies();
  const MTroopHandle troop = pPut(1, 1, 1, 3);
  // The two enemies stand at (0,2) and (2,2), both diagonal to the troop at (1,3), and both count
  // as targets of a normal attack.
  pPut(0, 1, 0, 2);
  pPut(0, 2, 2, 2);
  EXPECT_EQ(gFieldBattle.iMarkTargets(troop, ATTACK_NORMAL, false), 2);
  EXPECT_TRUE(gFieldBattle.bHasAttackTarget(troop, false));
  EXPECT_FALSE(gFieldBattle.bPlayerAttack(troop, ATTACK_NORMAL));
  EXPECT_FALSE(gFieldBattle.bCommandMove(troop));
  // Marks may have been set on any cell, so the whole board is searched after the two cancelled
  // picks. A mark left behind would show up in the next pick.
  for (int32_t row = 0; row < kBoardRows; ++row) {
    for (int32_t column = 0; column < kBoardColumns; ++column) {
      EXPECT_FALSE(gFieldBattle.bCellHasFlag(column, row, CELL_TARGET_MARK | kMoveCellMark)) << column << row;
    }
  }
  EXPECT_EQ(pTroop(0, 1)->iSoldiers(), 1000);
  EXPECT_FALSE(troop->bHasActed());
  EXPECT_FALSE(gFieldBattle.bPlayerAttack(troop, TACTIC_PROVOKE)) << "not an attack kind";
}

// Level 1 (E): b = (6 - 1) / 2 + 1 = 3 percent, 15 after routing the general; S
// never rises; mounted guns train the lower of guns and cavalry, cavalry on a tie.
TEST_F(BattleCommands, AptitudeGain) {
  vStageArmies();
  const MTroopHandle troop = pPut(1, 1, 1, 3);
  MCommander& leader = *attackerLeader;
  struct Case {
    int32_t kind;
    int32_t gun;
    int32_t cavalry;
    bool routed;
    int32_t chance;
    const char* what;
  };
  // The same formula with integer division gives 3 for level 2, (6 - 2) / 2 + 1, and 2 for levels
  // 3 and 4. For level 6 it would give 1, so the expected 0 needs a case of its own. The rows with
  // 2 and 6 tell which aptitude was chosen, since the other would give 0; the tie gives 2 either
  // way, and the next test settles which one is trained.
  const Case cases[] = {
      {TROOP_KIND_FOOT, 1, 1, false, 3, "E"},
      {TROOP_KIND_FOOT, 1, 1, true, 15, "E, the general routed"},
      {TROOP_KIND_GUNS, 6, 1, false, 0, "S"},
      {TROOP_KIND_GUNS, 6, 1, true, 0, "S, the general routed"},
      {TROOP_KIND_GUNS, 4, 1, false, 2, "B"},
      {TROOP_KIND_MOUNTED_GUNS, 2, 6, false, 3, "guns D below cavalry S"},
      {TROOP_KIND_MOUNTED_GUNS, 6, 2, false, 3, "cavalry D below guns S"},
      {TROOP_KIND_MOUNTED_GUNS, 3, 3, false, 2, "a tie: cavalry C"},
  };
  for (const Case& c : cases) {
    troop->iSetKind(c.kind);
    leader.iSetGunAptitude(c.gun);
    leader.iSetCavalryAptitude(c.cavalry);
    EXPECT_EQ(iAptitudeGainChance(troop, c.routed), c.chance) << c.what;
  }
}

// Mounted guns with guns 2 and cavalry 4 train guns, the lower one. With both at 4 cavalry goes to
// 5 and guns stay. The aptitude not chosen is checked each time, so raising both would fail.
TEST_F(BattleCommands, ARaiseTrainsTheRightAptitude) {
  vStageArmies();
  const MTroopHandle troop = pPut(1, 1, 1, 3, TROOP_KIND_MOUNTED_GUNS);
  MCommander& leader = *attackerLeader;
  leader.iSetGunAptitude(2);
  leader.iSetCavalryAptitude(4);
  // A draw of 0 passes for any chance above 0. The seed is set again before each raise because the
  // draw moves the generator on.
  iSeedDrawing(0);
  EXPECT_TRUE(bRaiseAptitude(troop, false));
  EXPECT_EQ(leader.iGunAptitudeBase(), 3);
  EXPECT_EQ(leader.iCavalryAptitudeBase(), 4);
  leader.iSetGunAptitude(4);
  iSeedDrawing(0);
  EXPECT_TRUE(bRaiseAptitude(troop, false));
  EXPECT_EQ(leader.iCavalryAptitudeBase(), 5) << "a tie trains cavalry";
  EXPECT_EQ(leader.iGunAptitudeBase(), 4);
  // A draw of 99 fails for any chance under 100, so even the higher chance after a routed general
  // raises nothing.
  iSeedDrawing(99);
  EXPECT_FALSE(bRaiseAptitude(troop, true));
  EXPECT_EQ(leader.iCavalryAptitudeBase(), 5);
}

// --- The battle menu ----------------------------------------------------------------------------------

TEST_F(BattleCommands, TheMenuInBattleTakesBackADelegatedSideAndPassesOtherCommandsOn) {
  houseA->bMarkPlayer();
  vStageArmies();
  gWorld.iEnterFieldBattleMode();
  ASSERT_TRUE(gWorld.bInFieldBattleMode());

  // Nothing delegated: nothing changes.
  gWorld.iSetMenuBits(kDelegatedMenuBit);
  rSide(0).vSetDelegated();  // the computer's own side is no player's to take back
  vOnWorldCommand(kRecallDelegationCommand);
  EXPECT_TRUE(rSide(0).bIsDelegated());
  EXPECT_NE(gWorld.iMenuBits() & kDelegatedMenuBit, 0);

  // Side 1 is led for the house marked as the player's, so now the same command has something to
  // take back and both the side's flag and the menu bit go.
  rSide(1).vSetDelegated();
  vOnWorldCommand(kRecallDelegationCommand);
  EXPECT_FALSE(rSide(1).bIsDelegated());
  EXPECT_EQ(gWorld.iMenuBits() & kDelegatedMenuBit, 0);
  EXPECT_EQ(gFieldBattle.iTargetPicking() & 1, 1) << "the hover flag is back on";

  // Any other command is the map menu's: 110 asks whether to stand by.
  ScreenLog& seen = rAnswers({false});
  vOnWorldCommand(110);
  ASSERT_EQ(seen.questions.size(), 1u);
  EXPECT_EQ(seen.questions[0], "静観してもよろしいですか？");
}

TEST_F(BattleCommands, TheMenusCommandersEntryListsBothLeaders) {
  gCommanderChooser.vCreateWindow(0, 24);
  gCommanderInfoWindow.vCreate();
  vStageArmies();
  gWorld.iEnterFieldBattleMode();
  int32_t rows = -1;
  // Runs each time the modal loop waits. It does nothing until the chooser is the top window, and
  // the row count doubles as a guard: once it is no longer -1 no second click is queued. The click
  // lands 10 pixels inside the rows area, on a row of the list.
  gModalTestControl.step = [&rows, this] {
    if (gDesktop.pTop() != &gCommanderChooser || rows >= 0) return;
    rows = gCommanderChooser.rowCount;
    const MPoint p(gCommanderChooser.origin.x + gCommanderChooser.rowsArea.x + 10,
                   gCommanderChooser.origin.y + gCommanderChooser.rowsArea.y + 10);
    sh().queueMouseDown(p.x, p.y);
    sh().queueMouseUp(p.x, p.y);
  };
  vOnWorldCommand(kListCommandersCommand);
  // The step holds a reference to the local row count, so it is taken away as soon as the command
  // returns.
  gModalTestControl.step = nullptr;
  EXPECT_EQ(rows, 2);
  const MCommanderHandle shown = gCommanderInfoWindow.pCommander();
  // Either leader is accepted, because the test does not fix the order of the list.
  EXPECT_TRUE(shown == MCommanderHandle(*attackerLeader) || shown == MCommanderHandle(*defenderLeader));
  EXPECT_TRUE(gCommanderInfoWindow.bShown());
  gCommanderInfoWindow.vClose();
  vResetRecordListsForTest();
}

}  // namespace
}  // namespace zmtest
