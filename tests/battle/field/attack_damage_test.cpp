/*
 * Checks the arithmetic of field battle damage against numbers worked out by hand. The steps run
 * from the strength of attack and defence, through the exchange and the changes made by status,
 * facing and ground, to the final limits. A table of small boards then tests which attack kinds
 * may reach which targets, and the last tests cover the seeded rolls, critical chances and charge
 * waves. The tests share the fixture's two armies, side 1 attacking side 0. Leaders and ground are
 * changed before the armies are staged, and troops are placed after it.
 */
#include <cstdint>
#include <limits>

#include "battle/field/attack_damage.h"
#include "map/hex_map.h"
#include "tests/battle/field/battle_commands_fixture.h"

namespace zmtest {
namespace {

using AttackDamage = BattleCommandTest;

// Combat 80, morale 90, 1,000 men: 80 x 140 / 100 + 50 + 1.
TEST_F(AttackDamage, AttackStrengthDoublesForTheGeneralAndAgainForAChampion) {
  // The armies are made by hand here because the leader has to be replaced before staging. Tests
  // that need no such change call only vStageArmies, which leaves armies with leaders ready to
  // use.
  vMakeArmies();
  rLeadWith(1, kCavalryChampion);
  vStageArmies();
  // The arguments are side, section, column and row, with the troop kind last and foot when it is
  // left out. Section 0 holds the general's troop, so section 1 gives the plain value to compare
  // with.
  const MTroopHandle general = pPut(1, 0, 0, 3);
  const MTroopHandle other = pPut(1, 1, 1, 3);
  ASSERT_TRUE(general->bIsGeneral());
  ASSERT_FALSE(other->bIsGeneral());
  ASSERT_EQ(general->iSideMorale(), 90);
  EXPECT_EQ(iAttackStrength(other), 163);
  EXPECT_EQ(iAttackStrength(general), 326) << "a foot troop: 350 is a champion of cavalry only";
  // Placing the same section again changes the troop in place, so the handle taken above now reads
  // as cavalry. Both doublings then apply: 163 x 2 for the general x 2 for the champion = 652.
  pPut(1, 0, 0, 3, TROOP_KIND_CAVALRY);
  EXPECT_EQ(iAttackStrength(general), 652);
  // The other troop has the same leader but is still on foot, so the champion's doubling goes by
  // the kind of the troop itself and not by the side.
  EXPECT_EQ(iAttackStrength(other), 163);
}

TEST_F(AttackDamage, FootChampionsAreDoubledOnlyInFootTroops) {
  vMakeArmies();
  // Section 1 is not the general's troop, so the step from 163 to 326 comes from the champion
  // alone. Turning the same troop into cavalry takes it away again.
  for (int32_t number : {kFootChampion, kFootChampion2}) {
    rLeadWith(1, number);
    vStageArmies();
    const MTroopHandle t = pPut(1, 1, 0, 3);
    EXPECT_EQ(iAttackStrength(t), 326) << number;
    pPut(1, 1, 0, 3, TROOP_KIND_CAVALRY);
    EXPECT_EQ(iAttackStrength(t), 163) << number;
  }
}

// (23 x 2 + 23) x 140 / 100 = 96 for aptitude C (level 3, weight 2).
TEST_F(AttackDamage, DefenceStrengthFollowsTheAptitudeWeightAndAMissingLevelWeighsNothing) {
  vMakeArmies();
  vSetAptitudes(*defenderLeader, 3);
  vStageArmies();
  const MTroopHandle t = pPut(0, 1, 0, 2);
  EXPECT_EQ(t->iAptitudeWeight(), 2);
  // 69 x 140 / 100 is 96.6, cut to 96. The general's doubling comes after that cut: 96 x 2 = 192,
  // where doubling first would give 193.
  EXPECT_EQ(iDefenceStrength(t), 96);
  EXPECT_EQ(iDefenceStrength(pTroop(0, 0)), 192) << "the general troop";
  // A leader whose record is not in use reads -1 for every aptitude: weight 0.
  EXPECT_EQ(MTroop::iWeightOfLevel(-1), 0);
  // Level 6 is the highest that reads the weight table. A level past it weighs 0, like the -1
  // above, instead of indexing beyond the table.
  EXPECT_EQ(MTroop::iWeightOfLevel(7), 0);
  EXPECT_EQ(MTroop::iWeightOfLevel(6), gAptitudeWeights[6]);
}

// 163 against 96: p = 9600 / 259 = 37; 201 x 63² / (63² + 37²) + 201 x 50 / 201 = 149 + 50.
TEST_F(AttackDamage, TheExchangeAndTheActorsState) {
  struct Case {
    int32_t flags;
    int32_t damage;
    const char* what;
  };
  const Case cases[] = {
      {0, 199, "plain"},
      {TROOP_PROVOKED, 132, "provoked: x 2/3"},
      {TROOP_CONFUSED, 99, "confused: halved"},
      {TROOP_CONFUSED | TROOP_BURNING, 49, "confused and burning: halved twice"},
  };
  vStageArmies();
  const MTroopHandle actor = pPut(1, 1, 0, 3);
  const MTroopHandle target = pPut(0, 1, 0, 2);
  for (const Case& c : cases) {
    // The flags replace the earlier set, so the cases do not pile up: 199 x 2 / 3 = 132 when
    // provoked, then 199 / 2 = 99 when confused, and 99 / 2 = 49 with burning added.
    actor->vSetFlags(c.flags);
    EXPECT_EQ(iExchangeDamage(actor, target, 163, 96, 5, 50), c.damage) << c.what;
  }
  actor->vSetFlags(0);
  // With both strengths 0 the share p would be a division by zero, so it is taken as 50. The two
  // squares are then equal and half of 201 is left: 100 + 50 = 150.
  EXPECT_EQ(iExchangeDamage(actor, target, 0, 0, 5, 50), 201 / 2 + 50) << "no strength on either side: p = 50";
}

TEST_F(AttackDamage, StatusFacingAndTerrainModifyADamageOf100) {
  vStageArmies();
  const MTroopHandle actor = pPut(1, 1, 0, 3);
  const MTroopHandle target = pPut(0, 1, 0, 2);
  struct StatusCase {
    int32_t flags;
    int32_t bonus;
  };
  for (const StatusCase& c :
       {StatusCase{TROOP_FEASTING, 50}, StatusCase{TROOP_CONFUSED, 25}, StatusCase{TROOP_BURNING, 15},
        StatusCase{TROOP_PROVOKED, 0}, StatusCase{0, 0}, StatusCase{TROOP_FEASTING | TROOP_CONFUSED, 50}}) {
    // Here the flags are on the target. Only the largest bonus counts: feasting with confused
    // gives 50 and not 75. Being provoked gives the attacker nothing, although it weakens a
    // provoked actor's own blow.
    target->vSetFlags(c.flags);
    EXPECT_EQ(iStatusBonus(target, 100), c.bonus) << std::hex << c.flags;
  }
  target->vSetFlags(0);

  struct FacingCase {
    int32_t actorFacing;
    int32_t targetFacing;
    int32_t bonus;
  };
  for (const FacingCase& c :
       {FacingCase{1, 1, 40}, FacingCase{0, 1, 20}, FacingCase{3, 2, 20}, FacingCase{0, 2, 0}, FacingCase{1, 3, 0}}) {
    // Facing belongs to the side, so it holds for all its troops. The same facing on both sides
    // means a blow from behind and adds 40, one step apart is a flank and adds 20, and opposite
    // facings add nothing.
    rSide(1).iSetFacing(c.actorFacing);
    rSide(0).iSetFacing(c.targetFacing);
    EXPECT_EQ(iFacingBonus(actor, target, 100), c.bonus) << c.actorFacing << " on " << c.targetFacing;
  }
  rSide(1).iSetFacing(0);
  rSide(0).iSetFacing(2);

  EXPECT_EQ(iFinalDamage(target, 100000), 1000) << "at most the target's men";
  EXPECT_EQ(iFinalDamage(target, 0), 1) << "at least 1";
}

// Cover 8 (a beach, terrain class 4): 100 + 100 x (36 - 24) / 48 = 125; cover 32 (a
// branch castle, class 12): 100 - 100 x 20 / 48 = 59; plain ground (cover 12) leaves
// the damage as it is.
TEST_F(AttackDamage, TheGroundsCoverScalesTheDamage) {
  struct Case {
    int32_t terrain;
    int32_t feature;
    int32_t cover;
    int32_t damage;
  };
  const Case cases[] = {
      {TERRAIN_BEACH, FEATURE_NONE, 8, 125},
      {TERRAIN_PLAIN, FEATURE_BRANCH_CASTLE, 32, 59},
      {TERRAIN_PLAIN, FEATURE_NONE, 12, 100},
  };
  // The ground is set before each staging, so that the armies are staged on the hex as the case
  // wants it.
  for (const Case& c : cases) {
    gHexMap.iSetTerrain(MPoint(31, 20), c.terrain);
    gHexMap.iSetFeature(MPoint(31, 20), c.feature);
    vStageArmies();
    const MTroopHandle actor = pPut(1, 1, 0, 3);
    const MTroopHandle target = pPut(0, 1, 0, 2);
    rSide(0).iSetFacing(2);
    EXPECT_EQ(iTerrainValue(target), c.cover) << c.terrain << "/" << c.feature;
    // Cover is measured from the plain's 12. Below it the gap counts three times: (12 - 8) x 3 =
    // 12, and 100 x 12 / 48 adds 25. Above it the gap counts once: 32 - 12 = 20, and 2000 / 48 =
    // 41 is taken off, leaving 59.
    EXPECT_EQ(iApplyTerrain(actor, target, 100, 48), c.damage) << c.terrain << "/" << c.feature;
  }
}

TEST_F(AttackDamage, AnIronShipOnOpenWaterHasCover26) {
  vMakeArmies();
  gHexMap.iSetTerrain(MPoint(31, 20), TERRAIN_SEA);
  vStageArmies();
  // Both ships stand on the same sea hex in the same section, so the difference between 26 and 10
  // comes from the troop kind alone.
  const MTroopHandle ship = pPut(0, 1, 0, 2, TROOP_KIND_IRONCLAD);
  EXPECT_EQ(iTerrainValue(ship), 26);
  pPut(0, 1, 0, 2, TROOP_KIND_SHIP);
  EXPECT_EQ(iTerrainValue(ship), 10);
}

TEST_F(AttackDamage, ATroopThatMayNotActDealsNothingHandToHandButEveryOtherEstimateDoesAtLeastOne) {
  vStageArmies();
  const MTroopHandle actor = pPut(1, 1, 0, 3);
  const MTroopHandle target = pPut(0, 1, 0, 2);
  actor->vSetCannotAct();
  EXPECT_EQ(iDamageNormal(actor, target), 0);
  EXPECT_EQ(iChargeRoundDamage(actor, target), 0);
  EXPECT_GE(iDamageBow(actor, target), 1);
  EXPECT_GE(iDamageGuns(actor, target), 1);
  EXPECT_GE(iDamageCannon(actor, target), 1);
  // Lifting the mark on the same two troops shows that the zeros above came from it and not from
  // their distance or kind.
  actor->vClearCannotAct();
  EXPECT_GE(iDamageNormal(actor, target), 1);
  EXPECT_LE(iDamageNormal(actor, target), target->iSoldiers());
}

// The target tests, case by case, on one board: the defender (side 0) holds rows 0-2,
// the attacker (side 1) rows 3-5.
TEST_F(AttackDamage, TargetTests) {
  // The kinds are written as numbers to keep the table narrow: 0 foot, 1 cavalry, 2 guns, 3
  // mounted guns, 4 ship, 5 ironclad.
  struct Troop {
    int32_t side, section, column, row, kind;
  };
  struct Case {
    const char* what;
    std::initializer_list<Troop> board;
    // Level 1 is E, 3 is C, 4 is B, 5 is A and 6 is S. In the cases below a bow reaches 2 rows at
    // E, 3 at C and 4 at A; guns reach 3 at E, 4 at C and 5 at S.
    int32_t aptitude;  // of both leaders, every kind
    // 1 is cloudy, 2 rain and 3 snow.
    int32_t weather;
    bool cannon;    // the attacker's side has cannon
    int32_t kind;   // attack kind
    bool expected;  // troop (1, 0) against troop (0, 0)
  };
  // A board has to place section 0 of both sides, since those two troops are the actor and the
  // target. Cases come in pairs around a limit, so a change to a rule should move both.
  const Case cases[] = {
      {"normal: one row apart, another column", {{1, 0, 0, 3, 0}, {0, 0, 2, 2, 0}}, 1, 0, false, ATTACK_NORMAL, true},
      {"normal: two rows apart", {{1, 0, 0, 3, 0}, {0, 0, 0, 1, 0}}, 1, 0, false, ATTACK_NORMAL, false},
      {"normal: a ship against a land troop", {{1, 0, 0, 3, 4}, {0, 0, 0, 2, 0}}, 1, 0, false, ATTACK_NORMAL, false},
      {"normal: ship against ship", {{1, 0, 0, 3, 4}, {0, 0, 0, 2, 5}}, 1, 0, false, ATTACK_NORMAL, true},
      {"volley: alone", {{1, 0, 0, 3, 0}, {0, 0, 0, 2, 0}}, 1, 0, false, ATTACK_VOLLEY, false},
      {"volley: a second foot troop on the row",
       {{1, 0, 0, 3, 0}, {1, 1, 2, 3, 0}, {0, 0, 1, 2, 0}},
       1,
       0,
       false,
       ATTACK_VOLLEY,
       true},
      {"volley: the second troop is of another kind",
       {{1, 0, 0, 3, 0}, {1, 1, 2, 3, 1}, {0, 0, 1, 2, 0}},
       1,
       0,
       false,
       ATTACK_VOLLEY,
       false},
      {"volley: the second troop is on another row",
       {{1, 0, 0, 3, 0}, {1, 1, 2, 4, 0}, {0, 0, 1, 2, 0}},
       1,
       0,
       false,
       ATTACK_VOLLEY,
       false},
      {"volley: not against a ship",
       {{1, 0, 0, 3, 0}, {1, 1, 2, 3, 0}, {0, 0, 1, 2, 4}},
       1,
       0,
       false,
       ATTACK_VOLLEY,
       false},
      {"bow E: 2 rows", {{1, 0, 0, 3, 0}, {0, 0, 0, 1, 0}}, 1, 0, false, ATTACK_BOW, true},
      {"bow E: not 3 rows", {{1, 0, 0, 3, 0}, {0, 0, 0, 0, 0}}, 1, 0, false, ATTACK_BOW, false},
      {"bow C: 3 rows", {{1, 0, 0, 3, 0}, {0, 0, 0, 0, 0}}, 3, 0, false, ATTACK_BOW, true},
      {"bow B: not 4 rows", {{1, 0, 0, 4, 0}, {0, 0, 0, 0, 0}}, 4, 0, false, ATTACK_BOW, false},
      {"bow A: 4 rows", {{1, 0, 0, 4, 0}, {0, 0, 0, 0, 0}}, 5, 0, false, ATTACK_BOW, true},
      {"bow: not from cavalry", {{1, 0, 0, 3, 1}, {0, 0, 0, 2, 0}}, 1, 0, false, ATTACK_BOW, false},
      {"bow: from a ship", {{1, 0, 0, 3, 4}, {0, 0, 0, 2, 0}}, 1, 0, false, ATTACK_BOW, true},
      {"guns E: 3 rows", {{1, 0, 0, 3, 2}, {0, 0, 0, 0, 0}}, 1, 0, false, ATTACK_GUNS, true},
      {"guns E: not 4 rows", {{1, 0, 0, 4, 2}, {0, 0, 0, 0, 0}}, 1, 0, false, ATTACK_GUNS, false},
      {"guns C: 4 rows", {{1, 0, 0, 4, 2}, {0, 0, 0, 0, 0}}, 3, 0, false, ATTACK_GUNS, true},
      {"guns S: 5 rows", {{1, 0, 0, 5, 3}, {0, 0, 0, 0, 0}}, 6, 0, false, ATTACK_GUNS, true},
      {"guns: not in rain", {{1, 0, 0, 3, 2}, {0, 0, 0, 2, 0}}, 1, 2, false, ATTACK_GUNS, false},
      {"guns: not in snow", {{1, 0, 0, 3, 2}, {0, 0, 0, 2, 0}}, 1, 3, false, ATTACK_GUNS, false},
      {"guns: cloudy", {{1, 0, 0, 3, 2}, {0, 0, 0, 2, 0}}, 1, 1, false, ATTACK_GUNS, true},
      {"guns: not from foot", {{1, 0, 0, 3, 0}, {0, 0, 0, 2, 0}}, 1, 0, false, ATTACK_GUNS, false},
      {"cannon: any distance", {{1, 0, 0, 5, 0}, {0, 0, 2, 0, 0}}, 1, 0, true, ATTACK_CANNON, true},
      {"cannon: none with the side", {{1, 0, 0, 5, 0}, {0, 0, 2, 0, 0}}, 1, 0, false, ATTACK_CANNON, false},
      {"cannon: an ironclad carries its own", {{1, 0, 0, 3, 5}, {0, 0, 0, 2, 4}}, 1, 0, false, ATTACK_CANNON, true},
      {"cannon: never from cavalry", {{1, 0, 0, 3, 1}, {0, 0, 0, 2, 0}}, 1, 0, true, ATTACK_CANNON, false},
      {"cannon: never from mounted guns", {{1, 0, 0, 3, 3}, {0, 0, 0, 2, 0}}, 1, 0, true, ATTACK_CANNON, false},
      {"cannon: never from a ship", {{1, 0, 0, 3, 4}, {0, 0, 0, 2, 4}}, 1, 0, true, ATTACK_CANNON, false},
      {"cannon: not in rain", {{1, 0, 0, 3, 0}, {0, 0, 0, 2, 0}}, 1, 2, true, ATTACK_CANNON, false},
      {"charge: one row apart", {{1, 0, 0, 3, 1}, {0, 0, 2, 2, 0}}, 1, 0, false, ATTACK_CHARGE, true},
      {"charge: down its column over empty cells",
       {{1, 0, 1, 5, 3}, {0, 0, 1, 0, 0}},
       1,
       0,
       false,
       ATTACK_CHARGE,
       true},
      {"charge: a troop in between",
       {{1, 0, 1, 5, 1}, {1, 1, 1, 4, 0}, {0, 0, 1, 0, 0}},
       1,
       0,
       false,
       ATTACK_CHARGE,
       false},
      {"charge: another column", {{1, 0, 1, 5, 1}, {0, 0, 2, 0, 0}}, 1, 0, false, ATTACK_CHARGE, false},
      {"charge: not against a ship", {{1, 0, 0, 3, 1}, {0, 0, 0, 2, 4}}, 1, 0, false, ATTACK_CHARGE, false},
      {"charge: not from foot", {{1, 0, 0, 3, 0}, {0, 0, 0, 2, 0}}, 1, 0, false, ATTACK_CHARGE, false},
  };
  for (const Case& c : cases) {
    // The armies are made once, in the first round. They must exist before the aptitudes are set,
    // because both leaders are dereferenced there.
    if (attacker == nullptr) vMakeArmies();
    vSetAptitudes(*attackerLeader, c.aptitude);
    vSetAptitudes(*defenderLeader, c.aptitude);
    // Staging has to clear what the last case left behind: its troops, the target's men set to 0
    // and the side's cannon. The case with no cannon follows directly after one that has it, and
    // would fail if the mark stayed.
    vStageArmies();
    for (const Troop& t : c.board) pPut(t.side, t.section, t.column, t.row, t.kind);
    gFieldBattle.vSetWeather(c.weather);
    if (c.cannon) rSide(1).vSetCannon();
    const MTroopHandle actor = pTroop(1, 0);
    const MTroopHandle target = pTroop(0, 0);
    // The table of tests is indexed by the attack kind, so the order of its entries must match the
    // ATTACK_ constants.
    EXPECT_EQ(gAttackTests[c.kind](actor, target), c.expected) << c.what;
    EXPECT_FALSE(gAttackTests[c.kind](actor, pTroop(1, 1))) << c.what << ": never against its own side";
    // This comes last because it spoils the target for the other checks of the case.
    target->iSetSoldiers(0);
    EXPECT_FALSE(gAttackTests[c.kind](actor, target)) << c.what << ": never against a troop without men";
  }
}

TEST_F(AttackDamage, ACombatRollHoldsWithinADayWhileTheTargetsMenAreUnchanged) {
  vMakeArmies();
  rLeadWith(1, 744);
  vStageArmies();
  const MTroopHandle actor = pPut(1, 1, 0, 3);
  const MTroopHandle target = pPut(0, 1, 0, 2);
  gFieldBattle.vSetWeather(WEATHER_SNOW);
  int32_t differs = 0;
  for (int32_t p = 0; p <= 100; p += 5) {
    const bool first = iCombatPercent(p, actor, target);
    EXPECT_EQ(iCombatPercent(p, actor, target), first) << p;
    EXPECT_EQ(iCombatRandom(97, actor, target), iCombatRandom(97, actor, target));
    // The same roll is the critical test's.
    EXPECT_EQ(bGamePercentToday(p, 744 + 1 + 1, 1000 + 1 + 1), first) << p;
    // One man fewer changes the second seed. A yes or no answer can still come out the same, and
    // at 0 and 100 it must, so the differences are counted over the 21 chances instead of being
    // expected at each one.
    target->iSetSoldiers(999);
    if (iCombatPercent(p, actor, target) != first) ++differs;
    // The full 1,000 men must be back before the next round, whose seed is written out with that
    // number.
    target->iSetSoldiers(1000);
  }
  EXPECT_GT(differs, 0) << "the target's men are part of the seed";
  EXPECT_FALSE(iCombatPercent(0, actor, target));
  EXPECT_TRUE(iCombatPercent(100, actor, target));
}

// The seeds are unsigned words: the largest ones wrap instead of overflowing (the
// sanitizer build stops on a signed overflow).
TEST_F(AttackDamage, SeedsOfAnyRecordMenDayAndWeatherComputeWithoutOverflow) {
  vMakeArmies();
  rLeadWith(1, 744);
  vStageArmies();
  gFieldBattle.vSetWeather(WEATHER_SNOW);
  const MTroopHandle actor = pPut(1, 4, 2, 5);
  const MTroopHandle target = pPut(0, 4, 2, 0);
  (void)iCombatPercent(50, actor, target);
  (void)iCombatRandom(300, actor, target);
  (void)bCriticalRoll(actor, target);
  // Adding anything positive to this value as a signed number would overflow.
  const int32_t most = std::numeric_limits<int32_t>::max();
  (void)bGamePercentToday(99, most, most);
  // No result is compared: the test passes by getting this far.
  SUCCEED();
}

TEST_F(AttackDamage, TheCriticalChanceRisesWithCombatFrom90) {
  vStageArmies();
  const MTroopHandle actor = pPut(1, 1, 0, 3);
  const MTroopHandle target = pPut(0, 1, 0, 2);
  // 90 / 20 is cut to 4, so the chance is 5 at combat 80 and 4 + 5 + 2 = 11 at combat 100. The 90
  // here is the morale, which stays the same in both lines.
  EXPECT_EQ(iCriticalChance(actor, target), 90 / 20 + 1);
  attacker->pLeader()->iSetCombat(100);
  EXPECT_EQ(iCriticalChance(actor, target), 90 / 20 + 5 + 2);
}

TEST_F(AttackDamage, ChargeWavesByMorale) {
  vStageArmies();
  const MTroopHandle actor = pPut(1, 1, 0, 3, TROOP_KIND_CAVALRY);
  // The step lies exactly at 80: 79 still gives one wave, and morale as high as 120 gives no
  // third.
  for (const auto& [morale, waves] : {std::pair{0, 1}, std::pair{79, 1}, std::pair{80, 2}, std::pair{120, 2}}) {
    rSide(1).iSetMorale(morale);
    EXPECT_EQ(iChargeWaves(actor), waves) << morale;
  }
}

}  // namespace
}  // namespace zmtest

namespace zmtest {
namespace {

// A troop whose leader is missing reads -1 for every aptitude: it weighs 0 and reaches
// as the lowest level does, without indexing outside the tables.
TEST_F(AttackDamage, AMissingLeadersAptitudeCountsAsTheLowestLevel) {
  vStageArmies();
  const MTroopHandle troop = pPut(1, 1, 0, 3, TROOP_KIND_GUNS);
  // Without its side the troop has no way to a leader, which is how the missing aptitude is
  // brought about.
  troop->pSetSide(MBattleSideHandle());
  ASSERT_EQ(troop->iAptitude(TROOP_KIND_GUNS), -1);
  // Weight 0 leaves the bare 23, and the morale factor falls from 140 to its fixed 50: 1150 / 100
  // = 11.
  EXPECT_EQ(iDefenceStrength(troop), 23 * 50 / 100);
  // The same reach as level E has in the target tests; the bow's 2 rows below match E as well.
  EXPECT_EQ(iGunRange(troop), 3);
  EXPECT_EQ(iCannonSpread(troop), 3);
  pPut(1, 1, 0, 3, TROOP_KIND_FOOT);
  EXPECT_EQ(iBowRange(troop), 2);
  EXPECT_EQ(iAptitudeGainChance(troop, true), 0);
}

}  // namespace
}  // namespace zmtest
