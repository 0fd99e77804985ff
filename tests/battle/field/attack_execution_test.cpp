/*
 * Runs single attacks and their side effects on a staged board, then reads back men, flags, morale
 * and cannon. Staging takes the troops off the board, and a case puts back on cells the ones it
 * needs, side 1 on rows 3 to 5 and side 0 on rows 0 to 2. Damage estimates are read before the
 * blow, which changes the men. The battle is a global, so loops over cases or troop kinds stage it
 * again on each pass.
 */
#include <set>

#include "battle/field/attack_damage.h"
#include "battle/field/attack_execution.h"
#include "battle/field/battle_manager.h"
#include "tests/battle/field/battle_commands_fixture.h"

namespace zmtest {
namespace {

using AttackExecution = BattleCommandTest;

// The follow-up strikes once: the target loses exactly one normal attack's damage,
// which the estimate foretells (its rolls are month-stable).
TEST_F(AttackExecution, AFollowUpIsOneMoreAttackOfTheSameKind) {
  vStageArmies();
  const MTroopHandle actor = pPut(1, 1, 1, 3);
  const MTroopHandle target = pPut(0, 1, 1, 2);
  const int32_t expected = iDamageNormal(actor, target);
  // Both bounds keep the check below meaningful: with an estimate of 0 a missing strike would
  // pass, and 1,000 or more would wipe the target out.
  ASSERT_GT(expected, 0);
  ASSERT_LT(expected, 1000);
  vFollowUpAttack(actor, ATTACK_NORMAL);
  EXPECT_EQ(target->iSoldiers(), 1000 - expected);
}

TEST_F(AttackExecution, NoFollowUpAfterTheCannonOrOnceTheBattleIsOver) {
  vStageArmies();
  const MTroopHandle actor = pPut(1, 1, 1, 3);
  const MTroopHandle target = pPut(0, 1, 1, 2);
  // The side gets its cannon first, so finding it still there after the call shows that it was not
  // spent.
  rSide(1).vSetCannon();
  vFollowUpAttack(actor, ATTACK_CANNON);
  EXPECT_EQ(target->iSoldiers(), 1000);
  EXPECT_TRUE(rSide(1).bHasCannon()) << "no shot was fired";
  gFieldBattle.vSetResult(kAttackerSide, OUTCOME_RETREAT);
  vFollowUpAttack(actor, ATTACK_NORMAL);
  EXPECT_EQ(target->iSoldiers(), 1000);
}

TEST_F(AttackExecution, TheVolleySkillAlwaysFollowsUpGunsOfATroopThatCanStillAct) {
  vStageArmies();
  const MTroopHandle actor = pPut(1, 1, 1, 3, TROOP_KIND_GUNS);
  const MTroopHandle target = pPut(0, 1, 1, 2);
  // At morale 50 the roll cannot succeed, so the skill alone makes the difference between the
  // first answer, false, and the second, true.
  rSide(1).iSetMorale(50);  // no follow-up roll below morale 110
  attackerLeader->iSetBattleSkills(0);
  EXPECT_FALSE(bAttackGuns(actor, target));
  attackerLeader->iSetBattleSkills(SKILL_VOLLEY);
  target->iSetSoldiers(1000);
  EXPECT_TRUE(bAttackGuns(actor, target));
  actor->vSetConfused();
  EXPECT_FALSE(bAttackGuns(actor, target)) << "a held troop";
}

TEST_F(AttackExecution, TheFollowUpRollNeedsMorale110) {
  vStageArmies();
  const MTroopHandle actor = pPut(1, 1, 1, 3);
  rSide(1).iSetMorale(109);
  // The draw is seeded anew before each roll because a roll may use it up. Draw 0 would pass the
  // 10 percent chance, so the refusal at 109 comes from morale; at 110, 0 is below 10 and passes,
  // while 10 is not and fails.
  iSeedDrawing(0);
  EXPECT_FALSE(bFollowUpRoll(actor));
  rSide(1).iSetMorale(110);
  iSeedDrawing(0);
  EXPECT_TRUE(bFollowUpRoll(actor)) << "10 percent at weight 0";
  iSeedDrawing(10);
  EXPECT_FALSE(bFollowUpRoll(actor));
}

// General 292's men carry him off (90 percent) and the first troop of his side with
// men in the day's order takes up the banner; the battle goes on.
TEST_F(AttackExecution, AnEscapingGeneralHandsHisRoleOn) {
  struct Case {
    int32_t leader;
    int32_t draw;
    bool handedOn;
  };
  // A draw below 90 saves the general, so 89 is the last that passes and 90 the first that fails.
  // Leader 11 is neither of the two escaping generals, so even draw 0 does not help him.
  for (const Case& c : {Case{kEscapingGeneral, 0, true}, Case{kEscapingGeneral2, 89, true},
                        Case{kEscapingGeneral, 90, false}, Case{11, 0, false}}) {
    // The armies must exist before rLeadWith, which changes a side's unit through its pointer, and
    // the leader must be in place before the staging.
    if (attacker == nullptr) vMakeArmies();
    if (defenderLeader->iNumber() != c.leader) rLeadWith(0, c.leader);
    vStageArmies();
    const MTroopHandle winner = pPut(1, 1, 1, 3);
    const MTroopHandle general = pPut(0, 0, 1, 2, TROOP_KIND_FOOT, 0);
    // This is the heir: troops 1 and 2 have no men left, so the search passes over them although
    // troop 2 stands on the board.
    pPut(0, 3, 0, 1);
    pPut(0, 2, 2, 1, TROOP_KIND_FOOT, 0);
    pTroop(0, 1)->iSetSoldiers(0);
    ASSERT_TRUE(general->bIsGeneral());
    const int32_t morale = rSide(1).iMorale();
    iSeedDrawing(c.draw);
    vTroopDestroyed(winner, general);
    EXPECT_TRUE(general->bIsOffBoard()) << c.leader << "/" << c.draw;
    EXPECT_EQ(general->iFlags(), 0);
    EXPECT_FALSE(gFieldBattle.bCellHasFlag(1, 2, CELL_OCCUPIED));
    EXPECT_EQ(rSide(1).iMorale(), morale + 5);
    EXPECT_EQ(pTroop(0, 3)->bIsGeneral(), c.handedOn) << c.leader << "/" << c.draw;
    EXPECT_EQ(gFieldBattle.bCheckEnd(), !c.handedOn);
    if (!c.handedOn) {
      EXPECT_EQ(gFieldBattle.iOutcome(), OUTCOME_GENERAL_LOST);
    }
  }
}

TEST_F(AttackExecution, ATroopWithMenOrOffTheBoardIsNotDestroyed) {
  vStageArmies();
  const MTroopHandle winner = pPut(1, 1, 1, 3);
  const MTroopHandle loser = pPut(0, 1, 1, 2);
  vTroopDestroyed(winner, loser);
  EXPECT_FALSE(loser->bIsOffBoard());
  EXPECT_EQ(rSide(1).iMorale(), 90);
}

TEST_F(AttackExecution, ACannonHitAlwaysConfusesATargetThatIsNotHeld) {
  struct Case {
    int32_t flags;
    bool confused;
  };
  // A provoked or routed troop counts as held already, so the hit costs it men but adds no
  // confusion.
  for (const Case& c : {Case{0, true}, Case{TROOP_PROVOKED, false}, Case{TROOP_ROUTED, false}}) {
    vStageArmies();
    const MTroopHandle actor = pPut(1, 1, 1, 5);
    const MTroopHandle victim = pPut(0, 1, 1, 0);
    victim->vSetFlags(c.flags);
    const int32_t damage = iCannonHitDamage(actor, victim);
    bCannonHit(actor, victim);
    EXPECT_EQ(victim->iSoldiers(), 1000 - damage) << std::hex << c.flags;
    EXPECT_EQ(victim->bIsConfused(), c.confused) << std::hex << c.flags;
  }
}

TEST_F(AttackExecution, AnIronShipNeverUsesUpItsSidesCannon) {
  for (int32_t kind : {TROOP_KIND_IRONCLAD, TROOP_KIND_FOOT}) {
    vStageArmies();
    const MTroopHandle actor = pPut(1, 1, 1, 5, kind);
    pPut(0, 1, 1, 0, kind == TROOP_KIND_IRONCLAD ? TROOP_KIND_SHIP : TROOP_KIND_FOOT);
    rSide(1).vSetCannon();
    bAttackCannon(actor, pTroop(0, 1));
    EXPECT_EQ(rSide(1).bHasCannon(), kind == TROOP_KIND_IRONCLAD) << kind;
  }
}

// Spread 3 (guns aptitude E) reaches every cell of the enemy's half from a central
// target; spread 1 (S) the target's cell and its neighbours only.
TEST_F(AttackExecution, AMissLandsInTheEnemysHalfWithinTheSpread) {
  vStageArmies();
  const MTroopHandle actor = pPut(1, 1, 1, 5);
  const MTroopHandle target = pPut(0, 1, 1, 1);
  std::set<std::pair<int32_t, int32_t>> seen;
  // With 400 shots at no more than nine cells, missing one by chance is next to impossible, so the
  // set shows the whole reach.
  for (int32_t i = 0; i < 400; ++i) {
    const MPoint cell = pCannonLandingCell(actor, target, 1);
    EXPECT_LE(cell.y, 2);
    EXPECT_LE(iCellDistance(cell, MPoint(1, 1)), 1);
    seen.insert({cell.x, cell.y});
  }
  EXPECT_EQ(seen.size(), 5u);
  seen.clear();
  for (int32_t i = 0; i < 400; ++i) {
    const MPoint cell = pCannonLandingCell(actor, target, 3);
    seen.insert({cell.x, cell.y});
  }
  // Three columns by three rows: the corners lie two steps off, so spread 3 is limited by the
  // edges of the half, not by distance.
  EXPECT_EQ(seen.size(), 9u);
}

TEST_F(AttackExecution, TheSplashHitsEnemiesOneStepAwayButNoShips) {
  vStageArmies();
  const MTroopHandle actor = pPut(1, 1, 1, 5);
  const MTroopHandle target = pPut(0, 1, 1, 1);
  pPut(0, 2, 0, 1);
  pPut(0, 3, 1, 2, TROOP_KIND_SHIP);
  pPut(0, 4, 2, 0);  // two steps away
  // Troop 2 at (2, 1) counts; the ship at (1, 2) is just as near but is left out.
  EXPECT_EQ(iCountSplashTargets(actor, target), 1);
  pPut(0, 0, 1, 0);
  EXPECT_EQ(iCountSplashTargets(actor, target), 2);
  vCannonSplashAround(actor, target->pPosition());
  EXPECT_LT(pTroop(0, 2)->iSoldiers(), 1000);
  EXPECT_LT(pTroop(0, 0)->iSoldiers(), 1000);
  EXPECT_EQ(pTroop(0, 3)->iSoldiers(), 1000);
  EXPECT_EQ(pTroop(0, 4)->iSoldiers(), 1000);
  EXPECT_EQ(target->iSoldiers(), 1000) << "the splash spares the cell itself";
  // A target off the board has no neighbours, so the count falls to 0 although the troops around
  // its old cell remain.
  target->vTakeOffBoard();
  EXPECT_EQ(iCountSplashTargets(actor, target), 0);
}

TEST_F(AttackExecution, EveryJoinerOfAVolleyStrikesAndIsStruckBack) {
  vStageArmies();
  const MTroopHandle actor = pPut(1, 1, 0, 3);
  const MTroopHandle other = pPut(1, 2, 2, 3, TROOP_KIND_FOOT, 600);
  pPut(1, 3, 1, 4);  // another row: no joiner
  const MTroopHandle target = pPut(0, 1, 1, 2);
  // The troop of most men strikes first, with its estimate against the whole target;
  // the second strikes what is left.
  const int32_t first = iDamageNormal(actor, target);
  // More than 100 men must outlive the first blow, so that the second striker has someone to hit
  // and be hit by.
  ASSERT_LT(first, 900);
  EXPECT_FALSE(bAttackVolley(actor, target));
  EXPECT_LT(target->iSoldiers(), 1000 - first);
  EXPECT_LT(actor->iSoldiers(), 1000);
  EXPECT_LT(other->iSoldiers(), 600);
  EXPECT_EQ(pTroop(1, 3)->iSoldiers(), 1000);
}

TEST_F(AttackExecution, AFeastingTargetDoesNotStrikeBack) {
  vStageArmies();
  const MTroopHandle actor = pPut(1, 1, 1, 3);
  const MTroopHandle target = pPut(0, 1, 1, 2);
  target->vSetFeasting();
  bAttackNormal(actor, target);
  EXPECT_EQ(actor->iSoldiers(), 1000);
  EXPECT_LT(target->iSoldiers(), 1000);
  EXPECT_GT(rSide(0).iWounded(), 0) << "the losses are counted on the side";
}

TEST_F(AttackExecution, TheEnemyGeneralFleesOnlyFromAStrongerCommander) {
  vStageArmies();
  const MTroopHandle actor = pPut(1, 1, 1, 3);
  const MTroopHandle general = pPut(0, 0, 1, 2, TROOP_KIND_FOOT, 10);
  const MTroopHandle other = pPut(0, 1, 0, 2, TROOP_KIND_FOOT, 10);
  attackerLeader->iSetCombat(100);
  defenderLeader->iSetCombat(20);
  vSetAptitudes(*attackerLeader, 6);
  EXPECT_FALSE(bGeneralFleesRoll(actor, other, 0)) << "not the general";
  EXPECT_FALSE(bGeneralFleesRoll(actor, general, 2)) << "a charge needs the charge skill";
  attackerLeader->iSetBattleSkills(SKILL_CHARGE);
  // A lead of 9, 100 against 91, falls one short even with the skill now learned.
  defenderLeader->iSetCombat(91);
  EXPECT_FALSE(bGeneralFleesRoll(actor, general, 2)) << "not 10 above";

  // A flight decides the battle; with battle flag 2 the general stays out of the
  // fallen chain.
  gFieldBattle.vSetBattleFlags(BATTLE_SLAIN_NOT_FALLEN);
  vGeneralFlees(actor, general);
  EXPECT_EQ(gFieldBattle.iWinner(), kAttackerSide);
  EXPECT_EQ(gFieldBattle.iOutcome(), OUTCOME_GENERAL_SLAIN);
  EXPECT_TRUE(general->bIsRouted());
  EXPECT_TRUE(actor->bHasActed());
  EXPECT_TRUE(gBattleManager.pFallenChain()->bIsEmpty());
}

}  // namespace
}  // namespace zmtest
