#include <set>

#include "battle/field/attack_execution.h"
#include "battle/field/battle_ai.h"
#include "battle/field/battle_commands.h"
#include "tests/battle/field/computer_side_fixture.h"
#include "units/unit.h"

namespace zmtest {
namespace {

using ComputerSide = ComputerSideTest;

TEST_F(ComputerSide, SlotsStayWithinTheTenScores) {
  vStageArmies();
  std::set<int32_t> slots;
  for (MTroop& t : gTroops) {
    const int32_t slot = iTroopSlot(MTroopHandle(t));
    EXPECT_GE(slot, 0);
    EXPECT_LT(slot, kTroopCount);
    slots.insert(slot);
  }
  EXPECT_EQ(slots.size(), 10u);
  EXPECT_EQ(iTroopSlot(MTroopHandle()), 0);
}

TEST_F(ComputerSide, AKillScoresTheBonusAndTheThreeRankSkillDoublesGuns) {
  vStageArmies();
  const MTroopHandle actor = pPut(1, 1, 1, 3);
  const MTroopHandle target = pPut(0, 1, 1, 2, TROOP_KIND_FOOT, 5);
  vEmptyTheRest();
  ASSERT_GE(iDamageNormal(actor, target), 5);
  EXPECT_EQ(iKillBonus(target), 350);
  EXPECT_EQ(iScoreNormal(actor, target), 350);
  EXPECT_EQ(iScoreBow(actor, target), 350);
  actor->iSetKind(TROOP_KIND_GUNS);
  ASSERT_GE(iDamageGuns(actor, target), 5);
  EXPECT_EQ(iScoreGuns(actor, target), 350);
  attackerLeader->bSetVolleySkill();
  EXPECT_EQ(iScoreGuns(actor, target), 700);
  EXPECT_EQ(iScoreRally(actor, target), 0);
}

// A general too weak to strike without being broken scores 0 for 通常; the attacking
// side never rates a possible 通常 below 1, so it never lets a day pass.
TEST_F(ComputerSide, TheAttackerRatesAPossibleNormalAttackAtLeastOne) {
  for (const int32_t side : {0, 1}) {
    SCOPED_TRACE(side);
    vStageArmies();
    const MTroopHandle general = pPut(side, 0, 1, side == 1 ? 3 : 2, TROOP_KIND_FOOT, 10);
    const MTroopHandle strong = pPut(1 - side, 1, 1, side == 1 ? 2 : 3);
    vEmptyTheRest();
    vMakeGeneral(general);
    ASSERT_GE(iDamageNormal(strong, general), 10);
    ASSERT_LE(iDamageNormal(general, strong), 10);
    EXPECT_EQ(iScoreNormal(general, strong), side == 1 ? 1 : 0);
  }
}

TEST_F(ComputerSide, AProvokedTroopAlwaysStrikesHandToHandWhenItCanAndNeverUsesATactic) {
  vStageArmies();
  const MTroopHandle actor = pPut(1, 1, 1, 3);
  const MTroopHandle near = pPut(0, 1, 1, 2);
  const MTroopHandle far = pPut(0, 2, 1, 1);
  vEmptyTheRest();
  actor->vSetProvoked();
  const int32_t score = iScoreCommand(actor, near);
  EXPECT_GE(score, 2000);
  EXPECT_LE(score, 2019);
  EXPECT_EQ(near->iPlannedCommand(), ATTACK_NORMAL);
  // Out of reach of 通常: the best other attack, never a tactic.
  iScoreCommand(actor, far);
  EXPECT_EQ(far->iPlannedCommand(), ATTACK_BOW);
  EXPECT_EQ(pChooseTarget(actor), near);
  bool marks[kBattleCommandCount];
  iPossibleCommandsAI(actor, near, marks);
  for (int32_t k = TACTIC_PROVOKE; k <= TACTIC_FIRE; ++k) EXPECT_FALSE(marks[k]) << k;
  // Confusion, a feast or a fire leave it nothing.
  for (const int32_t status : {TROOP_CONFUSED, TROOP_FEASTING, TROOP_BURNING}) {
    actor->vSetFlags(status);
    EXPECT_EQ(iPossibleCommandsAI(actor, near, marks), 0) << status;
    EXPECT_EQ(iScoreCommand(actor, near), 0) << status;
    EXPECT_EQ(near->iPlannedCommand(), kNoBattleValue) << status;
  }
}

TEST_F(ComputerSide, CannonScoresOnlyATargetWithNeighboursUnlessTheShotSinksAShip) {
  vStageArmies();
  const MTroopHandle gunner = pPut(1, 1, 1, 4, TROOP_KIND_GUNS);
  const MTroopHandle lonely = pPut(0, 1, 0, 0);
  const MTroopHandle crowded = pPut(0, 2, 2, 1, TROOP_KIND_FOOT, 1);
  pPut(0, 3, 2, 2);
  vEmptyTheRest();
  rSide(1).vSetCannon();
  for (int32_t day = 0; day <= 6; ++day) {
    vSetDay(day);
    EXPECT_EQ(iScoreCannon(gunner, lonely), 0) << day;
  }
  vSetDay(0);
  ASSERT_GE(iDamageCannon(gunner, crowded), 1);
  EXPECT_GT(iScoreCannon(gunner, crowded), 0) << "a shot that kills, with a neighbour to splash";
  // A ship the shot would sink, alone on the water.
  lonely->iSetKind(TROOP_KIND_SHIP);
  iMenWhereRoll(gunner, lonely, 2, true, 100);
  EXPECT_TRUE(bShipSinkRoll(gunner, lonely));
  EXPECT_EQ(iScoreCannon(gunner, lonely), lonely->iSoldiers() * 10 + 500);
}

TEST_F(ComputerSide, EqualScoresAttackTheEarlierTroopInBattleOrder) {
  vStageArmies();
  const MTroopHandle actor = pPut(1, 1, 1, 3);
  const MTroopHandle later = pPut(0, 3, 0, 2);
  const MTroopHandle earlier = pPut(0, 2, 2, 2);
  vEmptyTheRest();
  const int32_t a = iScoreCommand(actor, earlier);
  const int32_t b = iScoreCommand(actor, later);
  ASSERT_EQ(a, b);
  ASSERT_GT(a, 5) << "an attack, not a tactic's trifle";
  EXPECT_EQ(pChooseTarget(actor), earlier);
  EXPECT_EQ(gTargetScores[iTroopSlot(earlier)], a);
  EXPECT_EQ(gTargetScores[iTroopSlot(later)], a);
  EXPECT_EQ(gTargetScores[iTroopSlot(actor)], 0) << "its own side is never a target";
  // One man fewer tips the scale.
  later->iSetSoldiers(later->iSoldiers() - 999);
  EXPECT_EQ(pChooseTarget(actor), later);
}

// --- Moves --------------------------------------------------------------------------------------------------

// The defender's general (near rows) in its front row, enemy troops before it and a
// friend behind: its back rows are safer, and stepping back is stepping up.
TEST_F(ComputerSide, TheGeneralWithdrawsOnlyWhenWatchedOnlyToAStrictlySaferCellAndNeverAlone) {
  vStageArmies();
  const MTroopHandle general = pPut(0, 0, 1, 2);
  const MTroopHandle friendly = pPut(0, 1, 2, 0);
  pPut(1, 1, 1, 3);
  pPut(1, 2, 0, 3);
  vEmptyTheRest();
  vMakeGeneral(general);
  gOwnGeneralTroop = general;
  const int32_t here = iThreatOnTroop(general);
  const MPoint safest = pSafestCell(general);
  ASSERT_NE(safest, MPoint(-1, -1));
  general->vSetPosition(safest);
  EXPECT_LT(iThreatOnTroop(general), here);
  general->vSetPosition(MPoint(1, 2));

  // Unwatched, nothing moves.
  gFieldBattle.vSetBattleFlags(BATTLE_QUICK);
  EXPECT_FALSE(bComputerWithdraw(general));
  gFieldBattle.vClearBattleFlags(BATTLE_QUICK);
  // Alone on its side, it stays.
  friendly->iSetSoldiers(0);
  EXPECT_FALSE(bComputerWithdraw(general));
  friendly->iSetSoldiers(1000);
  EXPECT_EQ(general->pPosition(), MPoint(1, 2));

  EXPECT_TRUE(bComputerWithdraw(general));
  EXPECT_EQ(general->pPosition(), MPoint(1, 1));
  EXPECT_TRUE(general->bHasActed());

  // In its back row, out of every enemy's reach, no cell is strictly safer.
  general->vClearActed();
  rTroop(1, 2).iSetSoldiers(0);
  bMoveTroopTo(general, MPoint(1, 0));
  pPut(1, 1, 1, 5);
  EXPECT_EQ(pSafestCell(general), MPoint(-1, -1));
  EXPECT_FALSE(bComputerWithdraw(general));
  EXPECT_EQ(general->pPosition(), MPoint(1, 0));
}

// An archer of the near rows one row behind the front, within two steps of a better
// cell: it moves up on days 0-3, and on any day when it falls back on a move.
TEST_F(ComputerSide, TheManoeuvreRunsOnDaysZeroToThreeTheFallBackOnAnyDay) {
  for (const int32_t day : {0, 3, 4, 6}) {
    SCOPED_TRACE(day);
    vStageArmies();
    const MTroopHandle general = pPut(0, 0, 2, 0);
    const MTroopHandle archer = pPut(0, 1, 1, 1);
    pPut(1, 1, 1, 3);
    vEmptyTheRest();
    vMakeGeneral(general);
    gOwnGeneralTroop = general;
    vSetDay(day);
    ASSERT_NE(pBestAttackCell(archer), MPoint(-1, -1));
    // Quick mode: never.
    gFieldBattle.vSetBattleFlags(BATTLE_QUICK);
    EXPECT_FALSE(bComputerManoeuvre(archer, true));
    gFieldBattle.vClearBattleFlags(BATTLE_QUICK);

    EXPECT_EQ(bComputerManoeuvre(archer, false), day <= 3);
    if (day > 3) {
      EXPECT_TRUE(bComputerManoeuvre(archer, true));
    }
    EXPECT_EQ(archer->pPosition().y, 2);
    EXPECT_EQ(iCellDistance(archer->pPosition(), MPoint(1, 1)), 1);
    EXPECT_TRUE(archer->bHasActed());
  }
}

// The general falls back onto the cell of a small troop behind it: that troop
// steps aside first, to a free cell other than the general's refuge.
TEST_F(ComputerSide, ATroopMakesWayForItsGeneralFallingBack) {
  vStageArmies();
  const MTroopHandle general = pPut(0, 0, 1, 2);
  const MTroopHandle guard = pPut(0, 1, 1, 1, TROOP_KIND_FOOT, 50);
  pPut(1, 1, 1, 3);
  pPut(1, 2, 0, 3);
  vEmptyTheRest();
  vMakeGeneral(general);
  gOwnGeneralTroop = general;
  const MPoint refuge = pSafestCell(general);
  ASSERT_EQ(refuge, MPoint(0, 0));
  EXPECT_EQ(pGuardCell(guard), MPoint(1, 0));
  EXPECT_TRUE(bComputerManoeuvre(guard, false));
  EXPECT_EQ(guard->pPosition(), MPoint(1, 0));
  // With the refuge the only free neighbour, it is taken.
  pPut(0, 2, 0, 0, TROOP_KIND_FOOT, 50);
  pPut(0, 3, 2, 0, TROOP_KIND_FOOT, 50);
  EXPECT_EQ(pStepAsideCell(guard, 1, 1), MPoint(1, 1));
  EXPECT_EQ(pStepAsideCell(guard, 0, 0), MPoint(1, 1));
}

TEST_F(ComputerSide, TheGeneralRalliesASideHeldByTheEnemysTactics) {
  vStageArmies();
  const MTroopHandle general = pPut(1, 0, 1, 5);
  const MTroopHandle held = pPut(1, 1, 1, 4);
  pPut(0, 1, 1, 0);
  vEmptyTheRest();
  vMakeGeneral(general);
  gFieldBattle.vSetBattleFlags(BATTLE_QUICK);
  held->vSetConfused();
  EXPECT_FALSE(gFieldBattle.bComputerTroopAction(general));
  EXPECT_TRUE(general->bHasActed());
  EXPECT_FALSE(held->bIsHeld());
  // A troop that has acted does nothing more.
  held->vSetFeasting();
  EXPECT_FALSE(gFieldBattle.bComputerTroopAction(general));
  EXPECT_TRUE(held->bIsFeasting());
}

}  // namespace
}  // namespace zmtest
