// The aftermath: who gets away, the merit and the land, and what a won and a held
// siege do to the castle, its people and the allies; after each the battle is
// settled and the world sound.

#include <gtest/gtest.h>

#include "battle/field/battle_manager.h"
#include "tests/battle/field/battle_fixture.h"
#include "world/game_state.h"
#include "world/treasure.h"

namespace zmtest {
namespace {

using AftermathTest = BattleTest;

TEST_F(AftermathTest, EscapeAbilityWeighsTheBestAbilityMost) {
  MCommander& p = world.person(10, "前田", "利家");
  p.iSetCombat(80);
  p.iSetIntelligence(50);
  p.iSetPolitics(20);
  // The plain average of 80, 50 and 20 is 50, so 59 shows the pull of the best value. Swapping
  // combat and politics below keeps 59: the size of an ability matters, not which of the two it
  // is.
  EXPECT_EQ(MBattleManager::iEscapeAbility(p), 59);
  p.iSetCombat(20);
  p.iSetPolitics(80);
  EXPECT_EQ(MBattleManager::iEscapeAbility(p), 59);
}

// A defender's army on a town cell with two of the attacker's armies beside it: 40
// for the town, 59 for his abilities, 30 off for the armies, 69 percent.
TEST_F(AftermathTest, TheEscapeChanceAddsTheCellAndTheAbilitiesLessTheEnemyArmies) {
  MCommander& victor = rRetainer(10, *castleA);
  MCommander& flanker = rRetainer(11, *castleA);
  MCommander& flanker2 = rRetainer(12, *castleA);
  MCommander& loser = rRetainer(20, *castleB);
  loser.iSetCombat(80);
  loser.iSetIntelligence(50);
  loser.iSetPolitics(20);
  const MPoint at(30, 20);
  gHexMap.iSetFeature(at, FEATURE_TOWN_1);
  // bStepCell moves the point it is given, so each neighbour starts from its own copy of the
  // centre.
  MPoint left = at;
  MPoint right = at;
  bStepCell(left, 0);
  bStepCell(right, 2);
  // The victorious army stands at (31, 25), away from the town, so that only the two flankers
  // count as adjacent.
  MUnit& army = rUnit(1, victor, castleA, UNIT_ARMY, MPoint(31, 25), {500});
  rUnit(2, flanker, castleA, UNIT_ARMY, left, {500});
  rUnit(3, flanker2, castleA, UNIT_ARMY, right, {500});
  MUnit& beaten = rUnit(4, loser, castleB, UNIT_ARMY, at, {500});
  EXPECT_EQ(MBattleManager::iEscapeTerrainBonus(at), 40);
  EXPECT_EQ(beaten.iAdjacentArmiesOfHouse(*houseA), 2);
  EXPECT_EQ(MBattleManager::iEnemyArmiesPenalty(2), 30);

  gBattleManager.vSetUpFieldBattle(army, beaten);
  gBattleManager.vSetResult(kAttackerWon);
  // The loser escapes when the draw is below the chance: 68 is under 69, and 69 is not.
  iSeedDrawing(68);
  EXPECT_TRUE(gBattleManager.bEscapesCapture(loser));
  iSeedDrawing(69);
  EXPECT_FALSE(gBattleManager.bEscapesCapture(loser));
  // The manager is a global that outlives the test, so its chains and active battle are emptied
  // for the next one.
  gBattleManager.vClearAttackerChain();
  gBattleManager.vClearDefenderChain();
  gBattleManager.vClearActive();
}

TEST_F(AftermathTest, SomeLosersAlwaysGetAwayAndSomeNever) {
  struct Case {
    const char* name;
    int32_t status;
    int32_t kind;  // -1: no unit
    bool surrendered;
    bool cavalryTreasure;
    bool escapes;
  };
  const Case cases[] = {
      {"farming unit's leader", STATUS_RETAINER, UNIT_FARMING, false, false, true},
      {"building unit's leader", STATUS_RETAINER, UNIT_BUILDING, false, false, true},
      {"uprising leader", STATUS_PEASANT, UNIT_FARMING, false, false, false},
      {"defender of a surrendered castle", STATUS_RETAINER, -1, true, false, true},
      {"owner of a cavalry treasure", STATUS_RETAINER, -1, false, true, true},
      {"person without a unit", STATUS_RETAINER, -1, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a fresh world, as the same record numbers are used again and a treasure or
    // unit left from the last case could change the answer.
    TearDown();
    SetUp();
    MCommander& victor = rRetainer(10, *castleA);
    MCommander& loser = rRetainer(20, *castleB, c.status);
    MUnit& army = rUnit(1, victor, castleA, UNIT_ARMY, MPoint(39, 20), {500});
    // With kind -1 the loser stays a commander of the besieged castle without a unit.
    if (c.kind >= 0) rUnit(2, loser, castleB, c.kind, MPoint(38, 20));
    if (c.cavalryTreasure) {
      TreasureFields form;
      form.holder = &loser;
      world.treasure(75, form);
    }
    ASSERT_TRUE(gBattleManager.bSetUpSiege(army, *castleB));
    gBattleManager.vSetResult(kAttackerWon);
    if (c.surrendered) gBattleManager.vSetSurrendered();
    // Both ends of the draw must give one answer, which shows that no chance is at work: 0 would
    // pass even a 1 percent roll and 99 would fail even a 99 percent one.
    for (int32_t draw : {0, 99}) {
      iSeedDrawing(draw);
      EXPECT_EQ(gBattleManager.bEscapesCapture(loser), c.escapes) << "draw " << draw;
    }
    gBattleManager.vClearActive();
  }
}

TEST_F(AftermathTest, TheVictorsMeritForACaptiveAndAnEscape) {
  struct Case {
    const char* name;
    EVictorMerit cause;
    int32_t loserKind;
    bool related;
    int32_t gain;
  };
  const Case cases[] = {
      {"a rank-3 captive", MERIT_FOR_CAPTIVE, UNIT_ARMY, false, 9},
      {"a rank-3 captive, the victor a relative at distance 4", MERIT_FOR_CAPTIVE, UNIT_ARMY, true, 10},
      {"an escape from an army", MERIT_FOR_ESCAPE, UNIT_ARMY, false, 6},
      {"an escape from a transport", MERIT_FOR_ESCAPE, UNIT_TRANSPORT, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    houseA->bMarkPlayer();
    gWorld.vSetPlayerSlot(0, *houseA);
    MCommander& victor = rRetainer(10, *castleA);
    MCommander& loser = rRetainer(20, *castleB);
    loser.iSetRank(RANK_ELDER);
    if (c.related) {
      // The victor gets lordA's number as his father's, and the affinities 0 and 4 put the two 4
      // apart, which earns one point more than the 9 of an unrelated victor.
      victor.iSetFatherNumber(lordA->iNumber());
      lordA->iSetAffinity(0);
      victor.iSetAffinity(4);
    }
    MUnit& army = rUnit(1, victor, castleA, UNIT_ARMY, MPoint(39, 20), {500});
    MUnit& beaten = rUnit(2, loser, castleB, c.loserKind, MPoint(38, 20), {500});
    gBattleManager.vSetUpFieldBattle(army, beaten);
    gBattleManager.vSetResult(kAttackerWon);
    const int32_t before = victor.iMerit();
    // The award is called alone, without the rest of the settlement, so the difference holds just
    // this gain. An escape from a transport earns 3, half the 6 for an army.
    gBattleManager.vAwardVictorMerit(c.cause);
    EXPECT_EQ(victor.iMerit() - before, c.gain);
    gBattleManager.vClearAttackerChain();
    gBattleManager.vClearDefenderChain();
    gBattleManager.vClearActive();
  }
}

TEST_F(AftermathTest, DevastationChanceByTheOutcome) {
  struct Case {
    uint16_t result;
    int32_t p;
    int32_t q;
    int32_t chance;
  };
  // With a winner, his side's value counts, halved and rounded down: 61 gives 30 for the attacker
  // and 41 gives 20 for the defender. With no winner the chance is 23, between the two.
  for (const Case& c : {Case{kAttackerWon, 61, 0, 30}, Case{kDefenderWon, 0, 41, 20}, Case{0, 61, 41, 23}}) {
    gBattleManager.vSetResult(c.result);
    EXPECT_EQ(gBattleManager.iDevastationChance(c.p, c.q), c.chance) << c.result;
  }
}

// The siege was won: the castle passes, its commanders are taken or get away, the
// attacker's army enters it, and each ally is thanked.
TEST_F(AftermathTest, AWonSiegePassesTheCastleAndRewardsTheAllies) {
  MCommander& lordC = world.person(3, "上杉", "謙信", STATUS_DAIMYO);
  MHouse& houseC = world.house(3, lordC);
  MCastle& castleC = rCastleOnMap(4, &houseC, MPoint(25, 35));
  world.stay(lordC, castleC);
  // Each house keeps its own view of the other, so the relation is set both ways and must rise
  // from 5 to 10 on both sides.
  houseA->iSetRelation(houseC, 5);
  houseC.iSetRelation(*houseA, 5);
  MCommander& general = rRetainer(10, *castleA);
  MCommander& keeper = rRetainer(20, *castleB);
  MCommander& guard = rRetainer(21, *castleB);
  MUnit& army = rUnit(1, general, castleA, UNIT_ARMY, MPoint(39, 20), {500});
  // Read before the settlement, which is to add 5 to it.
  const int32_t points = houseA->iAlliancePoints(houseC);

  ASSERT_TRUE(gBattleManager.bSetUpSiege(army, *castleB));
  // The settlement works from what the manager has been told, so the general and the ally must be
  // entered before it runs.
  gBattleManager.vAddAttackerCommander(general);
  gBattleManager.vAddAlliedHouse(houseC);
  gBattleManager.vSetResult(kAttackerWon);
  gBattleManager.iSettleAftermath();

  EXPECT_EQ(castleB->pOwner(), MHouseHandle(*houseA));
  // He began as a retainer at castle A, so this shows that he moved in with the conquest.
  EXPECT_EQ(general.pCastle(), MCastleHandle(*castleB));
  EXPECT_TRUE(castleB->pCommanderChain()->bContains(general));
  EXPECT_EQ(houseA->iRelation(houseC), 10);
  EXPECT_EQ(houseC.iRelation(*houseA), 10);
  EXPECT_EQ(houseA->iAlliancePoints(houseC), points + 5);
  for (MCommander* p : {&keeper, &guard}) {
    // Taken (then released, put to death or taken into service) or got away: in
    // any case no longer the castle's defender.
    EXPECT_TRUE(p->bIsDead() || p->pHouse() == MHouseHandle(*houseA) || p->pHouse() == MHouseHandle(*houseB))
        << p->iNumber();
  }
  vExpectSettled();
}

TEST_F(AftermathTest, AHeldSiegeReturnsTheDefendersToTheCastleWithMerit) {
  houseB->bMarkPlayer();
  gWorld.vSetPlayerSlot(0, *houseB);
  MCommander& general = rRetainer(10, *castleA);
  MCommander& keeper = rRetainer(20, *castleB);
  MCommander& guard = rRetainer(21, *castleB);
  MUnit& army = rUnit(1, general, castleA, UNIT_ARMY, MPoint(39, 20), {500});

  ASSERT_TRUE(gBattleManager.bSetUpSiege(army, *castleB));
  // As the garrison's deployment leaves them: out of the castle, in the defender
  // chain.
  for (MCommander* p : {&keeper, &guard}) {
    // Taking them out first gives the check below its meaning: the castle's chain can hold them
    // again only if the settlement put them back.
    castleB->bRemoveCommander(*p);
    gBattleManager.vAddDefenderCommander(*p);
  }
  const int32_t keeperMerit = keeper.iMerit();
  gBattleManager.vSetResult(kDefenderWon);
  gBattleManager.iSettleAftermath();

  EXPECT_EQ(castleB->pOwner(), MHouseHandle(*houseB));
  for (MCommander* p : {&keeper, &guard}) EXPECT_TRUE(castleB->pCommanderChain()->bContains(*p)) << p->iNumber();
  EXPECT_EQ(keeper.iMerit(), keeperMerit + 5);
  // Losing the siege does not cost the attacking general his command.
  EXPECT_EQ(army.pLeader(), MCommanderHandle(general));
  vExpectSettled();
}

TEST_F(AftermathTest, AnUndecidedFieldBattleGivesBothLeadersDrawMeritAndTakesNobody) {
  houseA->bMarkPlayer();
  houseB->bMarkPlayer();
  gWorld.vSetPlayerSlot(0, *houseA);
  gWorld.vSetPlayerSlot(1, *houseB);
  MCommander& a = rRetainer(10, *castleA);
  MCommander& b = rRetainer(20, *castleB);
  b.iSetRank(RANK_ELDER);
  MUnit& first = rUnit(1, a, castleA, UNIT_ARMY, MPoint(39, 20), {500});
  MUnit& second = rUnit(2, b, castleB, UNIT_ARMY, MPoint(38, 20), {500});
  const int32_t meritA = a.iMerit();
  const int32_t meritB = b.iMerit();

  // The board is not there to fight: nobody wins.
  gBattleManager.iRunFieldBattle(first, second);

  EXPECT_EQ(gBattleManager.iResult(), 0);
  // The lower-ranked leader gains half the rank gap plus 1 for facing an elder; the elder, facing
  // a lower rank, gets just the 1.
  EXPECT_EQ(a.iMerit() - meritA, (RANK_ELDER - RANK_FOOT_CAPTAIN) / 2 + 1);
  EXPECT_EQ(b.iMerit() - meritB, 1);
  EXPECT_EQ(gBattleManager.rCaptives().iCount(), 0);
  // A draw leaves both armies in the world, with no captive on either side.
  EXPECT_TRUE(first.bIsValid() && second.bIsValid());
  vExpectSettled();
}

}  // namespace
}  // namespace zmtest
