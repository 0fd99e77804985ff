// The economy of the month: September's market rates by the year's harvest, the
// travelling merchants, the castles' income, the decay of alliances and the
// marking of the territories.

#include <gtest/gtest.h>

#include <cstdint>

#include "people/castle_area_cache.h"
#include "platform/util.h"
#include "tests/turn/world_steps_fixture.h"

namespace zmtest {
namespace {

// Runs single monthly steps of the engine on a small built world and checks the rates, marks and
// counts they leave behind. The steps take no date, so a test sets the calendar first, then
// arranges castles, land and flags in the shared globals, calls a step and reads the same globals
// back. Where chance decides, a test repeats the step and checks ranges or totals instead of one
// result; where the yield is fixed, it compares exact numbers. State carries over from one call to
// the next, so soldiers, wounded or merchants are put back between trials that must stand alone.
class Economy : public WorldStepsTest {
 protected:
  void SetUp() override {
    WorldStepsTest::SetUp();
    // Starting the random sequence afresh gives the same draws whichever tests ran before.
    vResetRandomForTest();
    // September is the month in which the market step redraws its rates; tests that need another
    // month set it themselves.
    world.calendar(1560, 9);
  }
};

TEST_F(Economy, SeptemberRatesFollowTheLastHarvest) {
  // Each pair of bounds is inclusive. A good harvest at one castle sets the bumper rates even when
  // the other starves, while a famine alone counts as a poor year. The ordinary ranges enclose
  // both of the others.
  const struct {
    const char* year;
    int32_t flagsA;
    int32_t flagsB;
    int32_t food[2];
    int32_t horses[2];
    int32_t guns[2];
  } cases[] = {
      {"bumper", CASTLE_GOOD_HARVEST, 0, {10, 13}, {40, 50}, {180, 200}},
      {"bumper beside a famine", CASTLE_FAMINE, CASTLE_GOOD_HARVEST, {10, 13}, {40, 50}, {180, 200}},
      {"poor", CASTLE_POOR_HARVEST, 0, {17, 20}, {50, 60}, {200, 220}},
      {"famine", 0, CASTLE_FAMINE, {17, 20}, {50, 60}, {200, 220}},
      {"ordinary", 0, 0, {10, 20}, {40, 60}, {160, 240}},
  };
  for (const auto& c : cases) {
    castleA->iSetFlags(c.flagsA);
    castleB->iSetFlags(c.flagsB);
    // The rates are drawn at random within their range, so one call proves little; forty draws
    // must all stay inside.
    for (int32_t i = 0; i < 40; ++i) {
      engine.vStepMarketPrices();
      EXPECT_GE(gGameState.iFoodTradeRate(), c.food[0]) << c.year;
      EXPECT_LE(gGameState.iFoodTradeRate(), c.food[1]) << c.year;
      EXPECT_GE(gGameState.iHorseTradeRate(), c.horses[0]) << c.year;
      EXPECT_LE(gGameState.iHorseTradeRate(), c.horses[1]) << c.year;
      EXPECT_GE(gGameState.iGunTradeRate(), c.guns[0]) << c.year;
      EXPECT_LE(gGameState.iGunTradeRate(), c.guns[1]) << c.year;
    }
  }
  // Only in September.
  world.calendar(1560, 10);
  // 99 lies far above the highest food rate in the table, 20, so a redraw in October could not go
  // unnoticed.
  gGameState.iSetFoodTradeRate(99);
  engine.vStepMarketPrices();
  EXPECT_EQ(gGameState.iFoodTradeRate(), 99);
}

TEST_F(Economy, ABesiegedCastleEarnsNothingButHealsItsWounded) {
  world.calendar(1560, 5);
  // Horse ground, a smithy and a village in both castles' land.
  for (MCastle* c : {castleA, castleB}) {
    // The works stand at distance 2 because castle A's cells at distance 1 are turned to sea
    // below, which must not touch the land that would earn.
    const std::vector<MPoint> ring = vRing(c->pPosition(), 2);
    gHexMap.iSetTerrain(ring[0], TERRAIN_HORSE_GROUND);
    gHexMap.iSetFeature(ring[1], FEATURE_SMITHY);
    gHexMap.iSetFeature(ring[2], FEATURE_VILLAGE);
    for (const MPoint& cell : ring) vGiveLand(cell, *c);
    c->iSetFood(5000);
    c->iSetGold(100);
    c->iSetSoldiers(0);
    c->iSetWounded(300);
  }
  // Castle A's every way out is closed.
  for (const MPoint& cell : vRing(castleA->pPosition(), 1)) gHexMap.iSetTerrain(cell, TERRAIN_SEA);
  ASSERT_TRUE(castleA->bIsSurrounded());
  ASSERT_FALSE(castleB->bIsSurrounded());
  engine.vStepCastleIncome();
  EXPECT_EQ(castleA->iGold(), 100);
  EXPECT_EQ(castleA->iHorses(), 0);
  EXPECT_EQ(castleA->iGuns(), 0);
  // Half of 300 plus 100 is 250 healed, which leaves 50 wounded. With no soldiers at the start,
  // exactly 250 also shows that the village sent castle A no recruits.
  EXPECT_EQ(castleA->iWounded(), 50) << "min(300, 300 / 2 + 100) heal";
  EXPECT_EQ(castleA->iSoldiers(), 250);
  // The free castle earns from every kind of land.
  EXPECT_GT(castleB->iHorses(), 0);
  EXPECT_GT(castleB->iGuns(), 0);
  // Healing alone gives 250 here too, so anything above it came from the village.
  EXPECT_GT(castleB->iSoldiers(), 250);
  EXPECT_EQ(castleB->iWounded(), 50);
}

TEST_F(Economy, AFloodedVillageCountsHalfTowardTheNewSoldiers) {
  world.calendar(1560, 5);
  const std::vector<MPoint> ring = vRing(castleA->pPosition(), 1);
  for (int32_t i = 0; i < 2; ++i) {
    gHexMap.iSetFeature(ring[static_cast<size_t>(i)], FEATURE_VILLAGE);
    vGiveLand(ring[static_cast<size_t>(i)], *castleA);
  }
  castleA->iSetFood(5000);
  const int32_t scale = castleA->iScale();
  // A dry village counts as two and a flooded one as one. Two dry villages give isqrt(250 x 4) =
  // 31, one of them flooded isqrt(250 x 3) = 27, both flooded isqrt(250 x 2) = 22.
  const struct {
    int32_t flooded;
    int32_t root;  // isqrt(250 x villages counted)
  } cases[] = {{0, 31}, {1, 27}, {2, 22}};
  for (const auto& c : cases) {
    for (int32_t i = 0; i < 2; ++i) {
      if (i < c.flooded) {
        gHexMap.iSetFlags(ring[static_cast<size_t>(i)], CELL_FLOODED);
      } else {
        gHexMap.iClearFlags(ring[static_cast<size_t>(i)], CELL_FLOODED);
      }
    }
    // With no soldiers and no wounded left over, the count after the step is the month's recruits
    // alone.
    castleA->iSetSoldiers(0);
    castleA->iSetWounded(0);
    engine.vStepCastleIncome();
    EXPECT_EQ(castleA->iSoldiers(), c.root * (scale + 3)) << c.flooded << " flooded";
  }
}

// The month's yield comes from the castle's kept area: a village built or given
// after the area was kept counts the same month. The kept area alone answers
// here: its check against the picked area is off.
TEST_F(Economy, TheKeptAreaYieldsWhatWasBuiltSinceItWasKept) {
  gCheckCastleAreas = 0;
  world.calendar(1560, 5);
  const std::vector<MPoint> ring = vRing(castleA->pPosition(), 1);
  vGiveLand(ring[0], *castleA);
  castleA->iSetFood(5000);
  castleA->iSetSoldiers(0);
  // This first step runs while the land holds no village, so the area is kept before anything is
  // built on it.
  engine.vStepCastleIncome();
  ASSERT_EQ(castleA->iSoldiers(), 0) << "no village yet";
  const int32_t scale = castleA->iScale();
  gHexMap.iSetFeature(ring[0], FEATURE_VILLAGE);
  engine.vStepCastleIncome();
  EXPECT_EQ(castleA->iSoldiers(), 22 * (scale + 3)) << "a village built on kept land";
  // Back to zero, so that the next count shows one month with two villages: root 31 instead of 22.
  castleA->iSetSoldiers(0);
  gHexMap.iSetFeature(ring[1], FEATURE_VILLAGE);
  vGiveLand(ring[1], *castleA);
  engine.vStepCastleIncome();
  EXPECT_EQ(castleA->iSoldiers(), 31 * (scale + 3)) << "a village given to the castle";
}

TEST_F(Economy, WhenEveryCastleWasVisitedTheMarksClearAndMerchantsComeAgain) {
  world.calendar(1560, 5);
  // Fills the remaining castle numbers, so that no castle is left unmarked and the clearing of the
  // marks is triggered.
  for (int32_t id = 3; id <= kCastleCount; ++id) rCastleOnMap(id, houseA, MPoint(id, 120));
  for (MCastle& c : gCastles) c.bMarkMerchantVisited();
  engine.vStepMerchants();
  int32_t visited = 0;
  int32_t byKind[10] = {};
  for (const MCastle& c : gCastles) {
    visited += c.bMerchantVisited() ? 1 : 0;
    ++byKind[c.iMerchantKind()];
  }
  EXPECT_EQ(visited, 5) << "the marks cleared, then five merchants came";
  for (int32_t kind = MERCHANT_TEA; kind <= MERCHANT_LUXURY; ++kind) EXPECT_EQ(byKind[kind], 1) << kind;
  // The next month the visited castles are passed over.
  engine.vStepMerchants();
  visited = 0;
  for (const MCastle& c : gCastles) visited += c.bMerchantVisited() ? 1 : 0;
  // Five old marks and five new ones make ten; a castle visited twice would leave the total lower.
  EXPECT_EQ(visited, 10);
}

TEST_F(Economy, FewCandidatesTakeTheMerchantsInTableOrder) {
  world.calendar(1550, 5);
  for (int32_t id = 3; id <= kCastleCount; ++id) rCastleOnMap(id, houseA, MPoint(id, 120));
  for (MCastle& c : gCastles) c.bMarkMerchantVisited();
  // Three castles not visited this year, one of them besieged.
  const int32_t open[] = {9, 20, 41};
  for (int32_t id : open) gCastles[id - 1].bUnmarkMerchantVisited();
  gCastles[44].bUnmarkMerchantVisited();
  for (const MPoint& cell : vRing(gCastles[44].pPosition(), 1)) gHexMap.iSetTerrain(cell, TERRAIN_SEA);
  engine.vPlaceMerchants();
  EXPECT_EQ(gCastles[8].iMerchantKind(), MERCHANT_TEA);
  EXPECT_EQ(gCastles[19].iMerchantKind(), MERCHANT_WEAPONS);
  EXPECT_EQ(gCastles[40].iMerchantKind(), MERCHANT_BOOKS);
  EXPECT_EQ(gCastles[44].iMerchantKind(), MERCHANT_NONE) << "a besieged castle sees no merchant";
  for (int32_t id : open) EXPECT_TRUE(gCastles[id - 1].bMerchantVisited());
}

TEST_F(Economy, AnAllianceDecaysMonthlyAndEndsAtZero) {
  // A single point is less than or equal to a month's decay, so the alliance must stop at zero on
  // both sides and end.
  world.ally(*houseA, *houseB, 1);
  engine.vStepAllianceDecay();
  EXPECT_EQ(houseA->iAlliancePoints(MHouseHandle(*houseB)), 0);
  EXPECT_EQ(houseB->iAlliancePoints(MHouseHandle(*houseA)), 0);
  EXPECT_FALSE(houseA->bIsAlliedWith(MHouseHandle(*houseB)));

  world.ally(*houseA, *houseB, 36);
  // Read before the step changes the points. If the pair were handled once from each house, 36
  // would fall by twice this amount.
  const int32_t decay = houseA->iAllianceMonthlyDecay(MHouseHandle(*houseB));
  engine.vStepAllianceDecay();
  EXPECT_EQ(houseA->iAlliancePoints(MHouseHandle(*houseB)), 36 - decay) << "each pair decays once";
  EXPECT_EQ(houseB->iAlliancePoints(MHouseHandle(*houseA)), 36 - decay);
}

TEST_F(Economy, OnlyCastlesWithAnOwnerAreMarked) {
  // The castle has terrain and defence like a working one; what it lacks is an owner.
  MCastle& empty = world.castle(30, "空", nullptr, MPoint(100, 40));
  gHexMap.iSetTerrain(MPoint(100, 40), TERRAIN_MAIN_CASTLE);
  empty.iSetDefence(300);
  engine.vStepMarkTerritories();
  EXPECT_GT(gHexMap.iCastleNo(vRing(castleA->pPosition(), 1).front()), 0);
  EXPECT_EQ(gHexMap.iCastleNo(vRing(MPoint(100, 40), 1).front()), 0);
}

}  // namespace
}  // namespace zmtest

namespace zmtest {
namespace {

// Does not share the setup of the economy tests, so the test resets the random sequence and sets
// the date itself.
class ForeignMerchants : public WorldStepsTest {};

TEST_F(ForeignMerchants, TheyComeFrom1554AndOnlyToCastlesWithAPort) {
  const MPoint site = ptPortSite(0);
  gHexMap.iSetFeature(site, FEATURE_PORT);
  vGiveLand(site, *castleB);
  ASSERT_TRUE(castleB->bHasPort());
  ASSERT_FALSE(castleA->bHasPort());
  vResetRandomForTest();
  // Counts how many of 3000 placements bring a merchant to castle B in the given year. Both
  // castles are emptied before each try, so a merchant from an earlier try is not counted again.
  const auto run = [&](int32_t year) {
    world.calendar(year, 5);
    int32_t toB = 0;
    for (int32_t i = 0; i < 3000; ++i) {
      castleA->vSetMerchantKind(MERCHANT_NONE);
      castleB->vSetMerchantKind(MERCHANT_NONE);
      engine.vPlaceForeignMerchants();
      EXPECT_EQ(castleA->iMerchantKind(), MERCHANT_NONE);
      const int32_t kind = castleB->iMerchantKind();
      EXPECT_TRUE(kind == MERCHANT_NONE || (kind >= MERCHANT_CANNON && kind <= MERCHANT_BLACK_MARKET)) << kind;
      toB += kind != MERCHANT_NONE ? 1 : 0;
    }
    return toB;
  };
  // The port is there in both years, so the year alone explains the difference. Arrival is a
  // matter of chance, hence the many tries and a bound of just more than zero for 1554.
  EXPECT_EQ(run(1553), 0);
  EXPECT_GT(run(1554), 0);
}

}  // namespace
}  // namespace zmtest
