// What treasures and court ranks give a person: aptitude bonuses, professions and
// skills by treasure number, the ability bonuses that move with a treasure, and
// the granting and handing on of court ranks.
#include <gtest/gtest.h>

#include <functional>

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "world/court_rank.h"
#include "world/treasure.h"
#include "world/world.h"
#include "tests/support/world_builder.h"
#include "tests/support/game_test.h"

namespace {

using zmtest::TreasureFields;

// Checks what holding treasures and court ranks does to a person, on a house with a daimyo and a
// retainer in one castle in 1565. Ownership lives in the treasure and rank records, which name
// their holder, and the questions about skills, bonuses and counts are answered from there.
// Placing a treasure through the builder only writes its record, whereas giving or taking it also
// moves the ability values and loyalty of the people concerned. Court ranks add a flag on the
// person that must agree with the records, so the later tests follow both as ranks are granted,
// refreshed and inherited.
class Possessions : public zmtest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    world.calendar(1565, 5);
    daimyo = &world.person(1, "織田", "信長");
    house = &world.house(4, *daimyo);
    castle = &world.castle(5, "岐阜", house);
    world.stay(*daimyo, *castle);
    retainer = &world.person(10, "羽柴", "秀吉");
    world.stay(*retainer, *castle);
    // Every treasure number exists, so that range scans run through the table.
    for (int32_t n = 1; n <= 200; ++n) world.treasure(n, TreasureFields{});
  }

  // Rewrites record n through the builder, so a second call with the same number replaces the
  // holder and can take a treasure away. It adds no bonus to the holder's abilities; a test that
  // needs the bonus in his values has to call pGiveTreasure.
  MTreasure& treasure(int32_t n, MCommander* holder, int32_t value = 0, int32_t secondValue = 0, uint16_t flags = 0,
                      int32_t grade = 5) {
    TreasureFields fields;
    fields.holder = holder;
    fields.value = value;
    fields.secondValue = secondValue;
    fields.flags = flags;
    fields.grade = grade;
    return world.treasure(n, fields);
  }

  zmtest::WorldBuilder world;
  MCommander* daimyo = nullptr;
  MHouse* house = nullptr;
  MCastle* castle = nullptr;
  MCommander* retainer = nullptr;
};

TEST_F(Possessions, OnlyTheBestAptitudeBonusCountsUpToSix) {
  retainer->iSetGunAptitude(5);
  treasure(99, retainer, 0, 1);
  treasure(100, retainer, 0, 2);
  // The bonus is the better of 1 and 2, not their sum. With it 5 + 2 = 7 is cut to 6, while the
  // base value stays at 5.
  EXPECT_EQ(retainer->iGunTreasureBonus(), 2);
  EXPECT_EQ(retainer->iGunAptitude(), 6);
  EXPECT_EQ(retainer->iGunAptitudeBase(), 5);
  retainer->iSetNavyAptitude(2);
  treasure(190, retainer, 0, 3);
  EXPECT_EQ(retainer->iNavyAptitude(), 5);
  retainer->iSetCavalryAptitude(1);
  treasure(97, retainer, 0, 2);
  EXPECT_EQ(retainer->iCavalryAptitude(), 3);
  retainer->iSetFootAptitude(4);
  // The gun, navy and cavalry treasures he holds by now leave his foot aptitude untouched.
  EXPECT_EQ(retainer->iFootAptitude(), 4) << "no foot treasure";
}

TEST_F(Possessions, TreasureNumbersGrantProfessionsAndSkills) {
  using Test = std::function<bool(const MCommander&)>;
  struct Case {
    int32_t number;
    Test test;
  };
  const Case cases[] = {
      {1, [](const MCommander& p) { return p.bIsTeaMaster(); }},
      {41, [](const MCommander& p) { return p.bOwnsTeaTreasure(); }},
      {80, [](const MCommander& p) { return p.bHasChargeSkill(); }},
      {98, [](const MCommander& p) { return p.bOwnsCavalryTreasure(); }},
      {87, [](const MCommander& p) { return p.bHasMountedGunSkill(); }},
      {92, [](const MCommander& p) { return p.bIsSwordmaster(); }},
      {108, [](const MCommander& p) { return p.bHasVolleySkill(); }},
      {116, [](const MCommander& p) { return p.bOwnsLongLifeTreasure(); }},
      {121, [](const MCommander& p) { return p.bIsNinja(); }},
      {124, [](const MCommander& p) { return p.bHasRecruitSkill(); }},
      {135, [](const MCommander& p) { return p.bHasAgricultureSkill(); }},
      {136, [](const MCommander& p) { return p.bHasDiplomacySkill(); }},
      {140, [](const MCommander& p) { return p.bHasTunnelSkill(); }},
      {141, [](const MCommander& p) { return p.bHasBuildingSkill(); }},
      {151, [](const MCommander& p) { return p.bIsChristian(); }},
      {194, [](const MCommander& p) { return p.bIsChristian(); }},
      {159, [](const MCommander& p) { return p.bIsMonk(); }},
      {171, [](const MCommander& p) { return p.bHasFirePotSkill(); }},
      {172, [](const MCommander& p) { return p.bHasCommerceSkill(); }},
      {193, [](const MCommander& p) { return p.bHasCommerceSkill(); }},
      {189, [](const MCommander& p) { return p.bOwnsMapTreasure(); }},
  };
  for (const Case& k : cases) {
    MCommander& p = world.person(20, "受", "人");
    // Asking before the treasure is placed shows that the skill comes from this number and not
    // from the person or an earlier case.
    EXPECT_FALSE(k.test(p)) << k.number;
    treasure(k.number, &p);
    EXPECT_TRUE(k.test(p)) << k.number;
    // Someone else in the same house gains nothing, as the treasure works for its holder alone.
    EXPECT_FALSE(k.test(*retainer)) << k.number;
    // The next case uses person 20 again. Were 151 still his, he would already be a Christian when
    // 194 is tried, and the first check would fail.
    treasure(k.number, nullptr);
  }
  // Numbers just outside the ranges grant nothing.
  MCommander& p = world.person(20, "受", "人");
  // He holds these eight together, so one question per skill covers them. For example, 191 follows
  // the navy treasure 190, and 195 follows the Christian 194.
  for (int32_t n : {148, 149, 152, 158, 177, 184, 191, 195}) treasure(n, &p);
  EXPECT_FALSE(p.bIsChristian());
  EXPECT_FALSE(p.bHasCommerceSkill());
  EXPECT_FALSE(p.bOwnsMapTreasure());
  EXPECT_FALSE(p.bIsMonk());
  EXPECT_EQ(p.iNavyTreasureBonus(), 0);
}

TEST_F(Possessions, SkillBitsAndProfessionsCountWithoutTreasures) {
  retainer->bSetDiplomacySkill();
  EXPECT_TRUE(retainer->bHasDiplomacySkill());
  // Diplomacy is domestic skill 3, so the bit answers for that index and for neither 0 nor 6.
  EXPECT_TRUE(retainer->bHasDomesticSkill(3));
  EXPECT_FALSE(retainer->bHasDomesticSkill(0));
  EXPECT_FALSE(retainer->bHasDomesticSkill(6));
  // The bit gives the skill without standing for a treasure, so the two questions must stay
  // separate.
  EXPECT_FALSE(retainer->bOwnsDiplomacyTreasure());
  retainer->iSetProfession(PROFESSION_MONK);
  EXPECT_TRUE(retainer->bIsMonk());
  // Training is kept apart from the profession, so he counts as a ninja while his profession is
  // still monk.
  retainer->bSetNinjaTraining();
  EXPECT_TRUE(retainer->bIsNinja());
}

TEST_F(Possessions, AReleasedTreasureCountsForNobody) {
  // The record still names him as holder; the released flag alone makes the ownership questions
  // and the count pass it over.
  treasure(193, retainer, 0, 0, TREASURE_RELEASED);
  EXPECT_FALSE(retainer->bOwnsTreasureNumber(193));
  EXPECT_FALSE(retainer->bHasCommerceSkill());
  EXPECT_EQ(retainer->iTreasuresOwnedInRange(false, 1, 200), 0);
}

TEST_F(Possessions, CountingTreasuresInARange) {
  for (int32_t n : {3, 7, 150, 200}) treasure(n, retainer);
  EXPECT_EQ(retainer->iTreasuresOwnedInRange(false, 1, 200), 4);
  // With true the search stops at the first find and answers 1, which is enough for a yes or no.
  EXPECT_EQ(retainer->iTreasuresOwnedInRange(true, 1, 200), 1);
  // Both ends of a range belong to it. From 8 to 149 leaves out his 7 and 150, while 200 was
  // counted above.
  EXPECT_EQ(retainer->iTreasuresOwnedInRange(false, 8, 149), 0);
  EXPECT_TRUE(retainer->bOwnsTreasureNumber(200));
  // A number past the table and an empty handle both answer false.
  EXPECT_FALSE(retainer->bOwnsTreasureNumber(201));
  EXPECT_FALSE(retainer->bOwnsTreasure(MTreasureHandle()));
}

TEST_F(Possessions, OnlyTheBestAbilityTreasureCounts) {
  retainer->iSetPolitics(50);
  const int32_t loyalty = retainer->iSetLoyalty(40);
  // The three start without a holder, so that the giving below is what brings the bonuses in.
  MTreasure& twelve = treasure(120, nullptr, 12, 0, TREASURE_RAISES_POLITICS);
  MTreasure& ten = treasure(130, nullptr, 10, 0, TREASURE_RAISES_POLITICS);
  MTreasure& fifteen = treasure(140, nullptr, 15, 0, TREASURE_RAISES_POLITICS | TREASURE_RAISES_BATTLE);
  retainer->pGiveTreasure(twelve);
  EXPECT_EQ(retainer->iPolitics(), 62);
  EXPECT_EQ(retainer->iLoyalty(), loyalty + 17) << "a retainer's gift of grade 5";
  retainer->pGiveTreasure(ten);
  // Only the best bonus is inside the stored value. A gift adds just what it has over the former
  // best: nothing for 10, and 15 - 12 = 3 for the next one.
  EXPECT_EQ(retainer->iPolitics(), 62) << "10 does not beat 12";
  retainer->pGiveTreasure(fifteen);
  EXPECT_EQ(retainer->iPolitics(), 65) << "15 replaces 12";
  EXPECT_EQ(retainer->iCombat(), 15);
  int32_t p = 0;
  int32_t c = 0;
  int32_t i = 0;
  retainer->vBestTreasureBonuses(7, p, c, i);
  EXPECT_EQ(p, 15);
  EXPECT_EQ(c, 15);
  EXPECT_EQ(i, 0);
  // Asked for no ability, the call still writes its results: p and c hold 15 from the call before
  // and come back as 0.
  retainer->vBestTreasureBonuses(0, p, c, i);
  EXPECT_EQ(p + c + i, 0);

  // Taking the best one away lets the next best step in, 65 - 15 + 12 = 62. Combat has no other
  // treasure behind it and falls back to 0.
  retainer->vTakeTreasure(fifteen, false);
  EXPECT_EQ(retainer->iPolitics(), 62) << "back to the 12 he keeps";
  EXPECT_EQ(retainer->iCombat(), 0);
  EXPECT_TRUE(fifteen.pHolder().bIsNone());
  retainer->vTakeTreasure(ten, false);
  EXPECT_EQ(retainer->iPolitics(), 62) << "losing a lesser treasure changes nothing";
  retainer->vTakeTreasure(twelve, false);
  EXPECT_EQ(retainer->iPolitics(), 50);
}

TEST_F(Possessions, AbilityBonusesStayWithinTheLimits) {
  retainer->iSetPolitics(105);
  retainer->pGiveTreasure(treasure(120, nullptr, 12, 0, TREASURE_RAISES_POLITICS));
  // 105 + 12 = 117 is cut to 110. The part cut off is not remembered, so taking the treasure back
  // ends at 98 and not at the former 105.
  EXPECT_EQ(retainer->iPolitics(), 110);
  retainer->vTakeTreasure(gWorld.pTreasure(120), false);
  EXPECT_EQ(retainer->iPolitics(), 98) << "the loss is the full bonus";
  retainer->iSetIntelligence(3);
  // The builder places this one without raising intelligence, so the loss of 8 meets a bare 3 and
  // stops at 0.
  MTreasure& wise = treasure(121, retainer, 8, 0, TREASURE_RAISES_INTELLIGENCE);
  retainer->vTakeTreasure(wise, false);
  EXPECT_EQ(retainer->iIntelligence(), 0) << "never below 0";
}

TEST_F(Possessions, ATreasureTakenForTheDaimyoCostsLoyalty) {
  retainer->iSetLoyalty(80);
  MTreasure& t = treasure(60, retainer, 0, 0, 0, 10);
  // The flag hands the treasure to the daimyo of his house and charges the loss to the former
  // holder, 80 - 10 = 70.
  retainer->vTakeTreasure(t, true);
  EXPECT_EQ(retainer->iLoyalty(), 70) << "grade 10 weighs 10";
  EXPECT_EQ(t.pHolder().pGet(), daimyo);
  daimyo->iSetLoyalty(50);
  // When the daimyo himself is the one losing it, the same flag leaves the treasure without a
  // holder and his loyalty as it was.
  daimyo->vTakeTreasure(t, true);
  EXPECT_TRUE(t.pHolder().bIsNone()) << "the daimyo does not hand to himself";
  EXPECT_EQ(daimyo->iLoyalty(), 50);
}

TEST_F(Possessions, AllTreasuresPassOn) {
  retainer->iSetPolitics(50);
  treasure(3, retainer);
  // This one is given rather than placed, so its 7 is already in his politics and has to leave him
  // and reach the heir: 57 to 50, and 40 to 47.
  retainer->pGiveTreasure(treasure(120, nullptr, 7, 0, TREASURE_RAISES_POLITICS));
  ASSERT_EQ(retainer->iPolitics(), 57);
  MCommander& heir = world.person(11, "後", "継");
  heir.iSetPolitics(40);
  retainer->vGiveAllTreasuresTo(heir);
  EXPECT_EQ(retainer->iTreasuresOwnedInRange(false, 1, 200), 0);
  EXPECT_EQ(heir.iTreasuresOwnedInRange(false, 1, 200), 2);
  EXPECT_EQ(retainer->iPolitics(), 50);
  EXPECT_EQ(heir.iPolitics(), 47);
}

// --- Court ranks --------------------------------------------------------------------

class CourtRanks : public Possessions {
 protected:
  // The base must run first, since it builds the world and the people to whom the ranks are
  // granted.
  void SetUp() override {
    Possessions::SetUp();
    world.courtRankTable();
  }
  // A lower number is the better rank: 2 is of grade 21, 60 of grade 12 and 100 of grade 10.
  MCourtRankHandle rank(int32_t n) { return gWorld.pCourtRank(n); }
};

TEST_F(CourtRanks, ARetainerHoldsOneRankAtATime) {
  MCommander& other = world.person(11, "丹羽", "長秀");
  world.stay(other, *castle);
  other.vGrantCourtRank(rank(50));
  retainer->vGrantCourtRank(rank(100));
  EXPECT_TRUE(other.bHoldsCourtRankFlag());
  // Set after the first grant, because a grant moves loyalty itself and would blur the figure
  // checked below.
  retainer->iSetLoyalty(40);
  // Rank 50 (grade 13) over his rank 100 (grade 10): three grades, merit 9 / 13 + 5.
  retainer->vGrantCourtRank(rank(50));
  // In integers 9 / 13 is 0, so the gain is the 5 alone.
  EXPECT_EQ(retainer->iLoyalty(), 45);
  EXPECT_EQ(retainer->iCourtRanksHeld(), 1);
  EXPECT_EQ(retainer->pCourtRankHeld(1)->iNumber(), 50);
  EXPECT_EQ(rank(100)->pHolder().pGet(), daimyo) << "his former rank goes to his daimyo";
  EXPECT_TRUE(daimyo->bHoldsCourtRankFlag());
  EXPECT_FALSE(other.bHoldsCourtRankFlag()) << "the former holder had no other rank";
}

TEST_F(CourtRanks, ADaimyoKeepsEveryRank) {
  daimyo->vGrantCourtRank(rank(200));
  daimyo->vGrantCourtRank(rank(3));
  daimyo->vGrantCourtRank(rank(120));
  EXPECT_EQ(daimyo->iCourtRanksHeld(), 3);
  // Held ranks are counted from the best down, whatever the order of granting: 3, 120, 200. A
  // place past the last one gives an empty handle.
  EXPECT_EQ(daimyo->pCourtRankHeld(0)->iNumber(), 3) << "0 counts as 1: the best";
  EXPECT_EQ(daimyo->pCourtRankHeld(3)->iNumber(), 200);
  EXPECT_TRUE(daimyo->pCourtRankHeld(4).bIsNone());
  EXPECT_TRUE(daimyo->bHoldsCourtRank(rank(120)));
  EXPECT_FALSE(daimyo->bHoldsTopCourtGrade()) << "rank 3 is of grade 20";
  // This clears the flag alone, not the holders in the rank records. The counting and lookup ask
  // the flag first, so one that is wrongly down hides ranks still held.
  daimyo->bClearHoldsCourtRank();
  EXPECT_EQ(daimyo->iCourtRanksHeld(), 0) << "the flag says whether he holds any";
  EXPECT_TRUE(daimyo->pCourtRankHeld(1).bIsNone());
}

TEST_F(CourtRanks, GradesHeldOrBetter) {
  retainer->vGrantCourtRank(rank(60));  // grade 12
  EXPECT_TRUE(retainer->bHoldsCourtRankOfGrade(12));
  EXPECT_TRUE(retainer->bHoldsCourtRankOfGrade6());
  EXPECT_FALSE(retainer->bHoldsCourtRankOfGrade13());
  // Grades outside the scale are refused outright; for -1 a plain comparison with his grade 12
  // would have said yes.
  EXPECT_FALSE(retainer->bHoldsCourtRankOfGrade(23));
  EXPECT_FALSE(retainer->bHoldsCourtRankOfGrade(-1));
  retainer->vGrantCourtRank(rank(1));
  EXPECT_TRUE(retainer->bHoldsCourtRankOfGrade(22));
  EXPECT_TRUE(retainer->bHoldsTopCourtGrade());
}

TEST_F(CourtRanks, TheEffectOfACourtContribution) {
  EXPECT_EQ(retainer->iCourtRankEffect(0), 0);
  EXPECT_EQ(retainer->iCourtRankEffect(5), 1) << "below 2 kept without a rank";
  // Pins the curve's value on which the next figures rest: 7 - 1 = 6 without a rank and 12 + 7 =
  // 19 with grade 12.
  ASSERT_EQ(iInverseMeritCurve(8), 7);
  EXPECT_EQ(retainer->iCourtRankEffect(8), 6) << "one grade short without a rank";
  retainer->vGrantCourtRank(rank(60));  // grade 12
  EXPECT_EQ(retainer->iCourtRankEffect(8), 19);
  // However large the contribution, the result stops at 22, the top grade.
  EXPECT_EQ(retainer->iCourtRankEffect(100000), 22);
}

TEST_F(CourtRanks, RefreshingKeepsTheBestOrNone) {
  daimyo->vGrantCourtRank(rank(200));
  daimyo->vGrantCourtRank(rank(30));
  // With false the best rank stays and the others lose their holder; with true, further down, even
  // the best is given up and the flag goes with it.
  daimyo->vRefreshCourtRankFlag(false);
  EXPECT_EQ(daimyo->iCourtRanksHeld(), 1);
  EXPECT_EQ(daimyo->pCourtRankHeld(1)->iNumber(), 30);
  EXPECT_TRUE(rank(200)->pHolder().bIsNone());
  daimyo->vRefreshCourtRankFlag(true);
  EXPECT_TRUE(rank(30)->pHolder().bIsNone());
  EXPECT_FALSE(daimyo->bHoldsCourtRankFlag()) << "a person who holds none is not marked";
  daimyo->vRefreshCourtRankFlag(false);
  EXPECT_FALSE(daimyo->bHoldsCourtRankFlag());
}

TEST_F(CourtRanks, RanksPassToAnHeirUpToAGrade) {
  daimyo->vGrantCourtRank(rank(2));    // grade 21
  daimyo->vGrantCourtRank(rank(100));  // grade 10
  MCommander& heir = world.person(3, "織田", "信忠");
  // Grade 21 is over the limit of 15 and ends with nobody, while grade 10 goes to the heir. The
  // flags of both people follow the records.
  daimyo->vPassCourtRanks(heir, 15);
  EXPECT_TRUE(rank(2)->pHolder().bIsNone()) << "above the grade limit";
  EXPECT_EQ(rank(100)->pHolder().pGet(), &heir);
  EXPECT_TRUE(heir.bHoldsCourtRankFlag());
  EXPECT_FALSE(daimyo->bHoldsCourtRankFlag());

  // A limit of -1 means none, as grade 10 passes here.
  heir.vPassCourtRanks(*daimyo, -1);
  EXPECT_EQ(rank(100)->pHolder().pGet(), daimyo);
  // Without an heir the ranks are still given up, so the holder and his flag are cleared.
  daimyo->vPassCourtRanks(MCommanderHandle(), -1);
  EXPECT_TRUE(rank(100)->pHolder().bIsNone());
  EXPECT_FALSE(daimyo->bHoldsCourtRankFlag());
}

TEST_F(CourtRanks, OnDeathRanksGoToAnActiveHeirElseToTheDaimyo) {
  retainer->vGrantCourtRank(rank(80));
  MCommander& princess = world.person(701, "お", "市", STATUS_PRINCESS);
  // An heir who is not active is skipped and the retainer's daimyo receives the rank instead.
  retainer->vPassCourtRanksOnDeath(princess, -1);
  EXPECT_EQ(rank(80)->pHolder().pGet(), daimyo) << "a princess is no active heir";
  MCommander& son = world.person(12, "羽柴", "秀勝", STATUS_RONIN);
  // A ronin does count as an active heir, so the daimyo's rank goes to him.
  daimyo->vPassCourtRanksOnDeath(son, -1);
  EXPECT_EQ(rank(80)->pHolder().pGet(), &son);
  // The retainer lost his flag when his rank went to the daimyo, so this second call finds nothing
  // to pass and must leave the son's rank alone.
  retainer->vPassCourtRanksOnDeath(son, -1);
  EXPECT_EQ(rank(80)->pHolder().pGet(), &son) << "without the flag nothing is passed";
}

}  // namespace
