// The earthquake: the month-stable draw, the classes of damage by distance, what a
// class does to castles, navies and works, and a centre that cannot be drawn.

#include <gtest/gtest.h>

#include "platform/util.h"
#include "tests/turn/world_steps_fixture.h"
#include "turn/earthquake.h"

namespace zmtest {
namespace {

class Earthquake : public WorldStepsTest {};

TEST_F(Earthquake, TheDrawIsTheSameAllThroughTheMonth) {
  int32_t quakes = 0;
  for (int32_t month = 0; month < 240; ++month) {
    const int32_t year = 1560 + month / 12;
    const bool first = bQuakeThisMonth(year, month % 12 + 1);
    for (int32_t i = 0; i < 5; ++i) iRandomBelow(100);  // the platform draw moves on
    EXPECT_EQ(bQuakeThisMonth(year, month % 12 + 1), first) << year << "/" << month % 12 + 1;
    quakes += first ? 1 : 0;
  }
  // About one month in twelve.
  EXPECT_GT(quakes, 5);
  EXPECT_LT(quakes, 45);
}

TEST(QuakeClass, TheClassFallsWithTheDistance) {
  const struct {
    int32_t magnitude;
    int32_t distance;
    int32_t quakeClass;
  } cases[] = {{2, 0, 2}, {2, 1, 2}, {2, 2, 2}, {2, 3, 1}, {2, 4, 1}, {4, 0, 4},
               {4, 1, 4}, {4, 2, 4}, {4, 3, 3}, {4, 8, 1}, {6, 0, 6}, {6, 12, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(iQuakeClass(c.magnitude, c.distance), c.quakeClass) << c.magnitude << " " << c.distance;
  }
  EXPECT_EQ(iQuakeMagnitude(0), 2);
  EXPECT_EQ(iQuakeMagnitude(5), 2);
  EXPECT_EQ(iQuakeMagnitude(6), 4);
  EXPECT_EQ(iQuakeMagnitude(8), 4);
  EXPECT_EQ(iQuakeMagnitude(9), 6);
}

TEST_F(Earthquake, MagnitudeTwoReachesDistanceFour) {
  // A castle at each distance 0..5 from the centre, defence well above any loss.
  const MPoint centre(80, 80);
  MCastle* castles[6] = {};
  for (int32_t d = 0; d <= 5; ++d) {
    const MPoint cell = d == 0 ? centre : vRing(centre, d).front();
    castles[d] = &rCastleOnMap(10 + d, houseA, cell);
    castles[d]->iSetDefence(500);
  }
  MEarthquake quake;
  quake.vCollectCellsInRadius(centre, 2);
  for (int32_t d = 0; d <= 5; ++d) {
    const int32_t lost = 500 - castles[d]->iDefence();
    const MPoint cell = castles[d]->pPosition();
    if (d <= 2) {
      EXPECT_GE(lost, 50) << d;
      EXPECT_LT(lost, 60) << d;
    } else if (d <= 4) {
      EXPECT_GE(lost, 20) << d;
      EXPECT_LT(lost, 30) << d;
    } else {
      EXPECT_EQ(lost, 0) << d;
    }
    EXPECT_EQ(gHexMap.iTestFlags(cell, CELL_QUAKE) != 0, d <= 4) << d;
  }
  quake.centre = centre;
  quake.vRedrawWholeMap();
  EXPECT_EQ(iCellsWith(CELL_QUAKE), 0);
}

TEST_F(Earthquake, ANavyTakesThePlaceOfTheWorksFromClassThree) {
  const MPoint navyCell(70, 70);
  const MPoint armyCell(72, 70);
  gHexMap.iSetFeature(navyCell, FEATURE_TOWN_3);
  gHexMap.iSetFeature(armyCell, FEATURE_TOWN_3);
  rNavy(1, rRetainer(3, *castleA), navyCell, {100});
  MUnit& army = world.unit(2, rRetainer(4, *castleA), castleA, UNIT_ARMY, armyCell);
  army.iSetSectionSoldiers(0, 100);
  gHexMap.iSetFlags(armyCell, CELL_UNIT);
  world.finish();
  vQuakeDamageCell(navyCell, 6);
  vQuakeDamageCell(armyCell, 6);
  EXPECT_EQ(gHexMap.iFeature(navyCell), FEATURE_TOWN_3) << "the navy is only marked";
  EXPECT_NE(gHexMap.iTestFlags(navyCell, CELL_QUAKE), 0);
  EXPECT_LE(gHexMap.iFeature(armyCell), FEATURE_TOWN_1) << "a land unit changes nothing: two levels lost";
  EXPECT_NE(gHexMap.iTestFlags(armyCell, CELL_QUAKE), 0);
  // Below class 3 the navy's cell follows the works: a level lost only by chance,
  // and no mark without a change.
  gHexMap.iClearFlags(navyCell, CELL_QUAKE);
  gHexMap.iSetFeature(navyCell, FEATURE_PORT);
  vQuakeDamageCell(navyCell, 2);
  EXPECT_EQ(gHexMap.iTestFlags(navyCell, CELL_QUAKE), 0);
}

TEST_F(Earthquake, NoCentreIsDrawnFromARegionWithoutCells) {
  // Every cell lies in a region the weights never draw.
  for (int32_t x = 0; x < kMapWidth; ++x) {
    for (int32_t y = 0; y < kMapHeight; ++y) world.region(MPoint(x, y), 13);
  }
  castleA->iSetDefence(500);
  MEarthquake quake;
  for (int32_t i = 0; i < 50; ++i) {
    const MPoint centre = quake.vEarthquake(6);
    EXPECT_FALSE(bCellInside(centre));
  }
  EXPECT_EQ(castleA->iDefence(), 500);
  EXPECT_EQ(iCellsWith(CELL_QUAKE), 0);
  // The monthly step with a quake month passes quietly too.
  for (int32_t month = 1; month <= 12; ++month) engine.vStepEarthquake(1570, month);
  EXPECT_EQ(castleA->iDefence(), 500);
}

TEST_F(Earthquake, TheCentreLiesInTheDrawnRegion) {
  // One region per band of rows; every draw lands in a cell of its region.
  for (int32_t x = 0; x < kMapWidth; ++x) {
    for (int32_t y = 0; y < kMapHeight; ++y) world.region(MPoint(x, y), y % 12);
  }
  MEarthquake quake;
  int32_t seen[12] = {};
  for (int32_t i = 0; i < 600; ++i) {
    const MPoint centre = quake.iDrawQuakeCentre();
    ASSERT_TRUE(bCellInside(centre));
    ++seen[gHexMap.iRegion(centre)];
  }
  // Regions 3 and 4 weigh four times region 0.
  EXPECT_GT(seen[3], seen[0]);
  EXPECT_GT(seen[4], seen[0]);
}

}  // namespace
}  // namespace zmtest
