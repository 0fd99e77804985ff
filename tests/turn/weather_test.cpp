// The weather of the calendar: where a storm comes ashore and what it strikes, the
// floods along the rivers and the September clearing of their marks, the winter
// snow that falls once a winter and melts in March.

#include <gtest/gtest.h>

#include <set>

#include "platform/util.h"
#include "tests/turn/world_steps_fixture.h"
#include "ui/message_box.h"
#include "turn/weather.h"

namespace zmtest {
namespace {

class Weather : public WorldStepsTest {};

// Every point of the river table under flood control, so that no river floods
// unless a test opens one.
void vTameEveryRiver() {
  int32_t tamed = FEATURE_NONE;
  for (int32_t f = 0; f <= FEATURE_LAST; ++f) {
    if (iFeatureClassOf(f) == FCLASS_TAMED_RIVER) tamed = f;
  }
  ASSERT_NE(tamed, FEATURE_NONE);
  for (const MRiver& river : gRivers) {
    for (int32_t i = 0; i < river.pointCount; ++i) gHexMap.iSetFeature(river.points[i], tamed);
  }
}

TEST(StormStart, TheDrawGivesTheCellWhereTheStormComesAshore) {
  const struct {
    int32_t draw;
    MPoint cell;
  } cases[] = {{0, {5, 37}}, {36, {5, 73}}, {37, {5, 75}}, {100, {73, 138}}, {112, {88, 145}}};
  for (const auto& c : cases) {
    const MPoint p = ptStormStart(c.draw);
    EXPECT_EQ(p.x, c.cell.x) << c.draw;
    EXPECT_EQ(p.y, c.cell.y) << c.draw;
  }
}

TEST_F(Weather, StormDamageTakesItsShareFromEachSectionOnce) {
  MCommander& admiral = rRetainer(3, *castleA);
  admiral.iSetNavyAptitude(1);
  admiral.iSetCombat(62);
  const MPoint at(60, 60);
  MUnit& navy = rNavy(1, admiral, at, {1000, 1000, 1000, 1000, 1000});
  ASSERT_EQ(gHexMap.pUnitAt(at, MHexMap::UNIT_ARMY_OR_NAVY), MUnitHandle(navy));
  // (7 - 1) x (110 - 62) / 24 + 1 = 13 percent of the whole navy: 650 of 5000.
  engine.vStormDamageAt(at, 0);
  int32_t total = 0;
  for (int32_t s = 0; s < kSectionCount; ++s) {
    EXPECT_EQ(navy.iSectionSoldiers(s), 870) << s;
    total += navy.iSectionSoldiers(s);
  }
  EXPECT_EQ(total, 4350);
  EXPECT_NE(gHexMap.iTestFlags(at, CELL_STORM), 0);
  // A struck cell is not struck again by the same storm.
  engine.vStormDamageAt(at, 1);
  EXPECT_EQ(navy.iSectionSoldiers(0), 870);
}

TEST_F(Weather, AStormStrikesACastleOnceAndSparesLandUnits) {
  const MPoint castleCell = castleA->pPosition();
  castleA->iSetDefence(200);
  const MPoint armyCell(castleCell.x + 1, castleCell.y);
  MUnit& army = world.unit(1, rRetainer(3, *castleA), castleA, UNIT_ARMY, armyCell);
  army.iSetSectionSoldiers(0, 500);
  gHexMap.iSetFlags(armyCell, CELL_UNIT);
  world.finish();
  engine.vStormDamageAt(castleCell, 2);
  const int32_t lost = 200 - castleA->iDefence();
  EXPECT_GE(lost, 15);
  EXPECT_LT(lost, 30);
  EXPECT_EQ(army.iSectionSoldiers(0), 500);
  EXPECT_EQ(gHexMap.iTestFlags(armyCell, CELL_STORM), 0) << "a land unit's cell is not struck";
  engine.vStormDamageAt(castleCell, 2);
  EXPECT_EQ(200 - castleA->iDefence(), lost);
}

TEST_F(Weather, AStormOnlyComesInSummerAndLeavesNoMarks) {
  vResetRandomForTest();
  castleA->iSetDefence(200);
  for (int32_t season : {0, 2, 3}) {
    for (int32_t i = 0; i < 50; ++i) engine.vStepStorm(season);
  }
  EXPECT_EQ(castleA->iDefence(), 200);
  // Run summers until a storm has come (the seeded draws bring one; its news box is
  // how the world learns of it): its marks are gone when it has passed.
  bool stormCame = false;
  sh().setIdleHook([&stormCame] {
    if (gMessageBox.sText() != nullptr) stormCame = true;
  });
  for (int32_t i = 0; i < 200 && !stormCame; ++i) {
    engine.vStepStorm(1);
    EXPECT_EQ(iCellsWith(CELL_STORM), 0);
  }
  sh().setIdleHook(nullptr);
  EXPECT_TRUE(stormCame);
}

TEST_F(Weather, ARiverPointUnderFloodControlNeverFloods) {
  vTameEveryRiver();
  const MPoint shirakawa = gRivers[8].points[0];
  ASSERT_EQ(gRivers[8].pointCount, 1);
  EXPECT_FALSE(bFloodAroundPoint(shirakawa));
  for (int32_t i = 0; i < 500; ++i) engine.vStepFloods(1);
  EXPECT_EQ(iCellsWith(CELL_FLOODED), 0);
}

TEST_F(Weather, AFloodCoversTheLowLandWithinTwoCells) {
  const MPoint point(80, 80);
  const std::vector<MPoint> near = vRing(point, 1);
  const std::vector<MPoint> far = vRing(point, 3);
  gHexMap.iSetTerrain(near[0], TERRAIN_HILLS);
  gHexMap.iSetTerrain(near[1], TERRAIN_BRIDGE_FIRST);
  EXPECT_TRUE(bFloodAroundPoint(point));
  EXPECT_TRUE(gHexMap.bCellFlooded(point));
  EXPECT_FALSE(gHexMap.bCellFlooded(near[0])) << "hills stay dry";
  EXPECT_FALSE(gHexMap.bCellFlooded(near[1])) << "a bridge stays dry";
  for (size_t i = 2; i < near.size(); ++i) EXPECT_TRUE(gHexMap.bCellFlooded(near[i]));
  for (const MPoint& cell : vRing(point, 2)) EXPECT_TRUE(gHexMap.bCellFlooded(cell));
  for (const MPoint& cell : far) EXPECT_FALSE(gHexMap.bCellFlooded(cell));
  EXPECT_FALSE(bFloodAroundPoint(point)) << "nothing left to flood";
  EXPECT_FALSE(bPointOnRiver(point));
  EXPECT_TRUE(bPointOnRiver(gRivers[5].points[16]));
  EXPECT_FALSE(bPointOnRiver(MPoint(-1, 0)));
}

TEST_F(Weather, FloodMarksStayUntilSeptemberAndMarkTheCastleNextSummerMonth) {
  vTameEveryRiver();
  const MPoint land(castleA->pPosition().x + 1, castleA->pPosition().y);
  vGiveLand(land, *castleA);
  gHexMap.iSetFlags(land, CELL_FLOODED);
  gHexMap.iSetFlags(MPoint(90, 90), CELL_STORM);
  // The next summer month's flood step marks the castle whose land lies flooded.
  world.calendar(1560, 7);
  engine.vStepFloods(1);
  EXPECT_NE(castleA->iFlags() & CASTLE_FLOODED, 0);
  EXPECT_EQ(castleB->iFlags() & CASTLE_FLOODED, 0);
  // Autumn months other than September keep the marks.
  world.calendar(1560, 10);
  engine.vStepFloods(2);
  EXPECT_TRUE(gHexMap.bCellFlooded(land));
  world.calendar(1560, 9);
  engine.vStepFloods(2);
  EXPECT_FALSE(gHexMap.bCellFlooded(land));
  EXPECT_EQ(iCellsWith(CELL_STORM), 0);
}

TEST_F(Weather, SnowFallsOnceAWinterAndMeltsInMarch) {
  // Regions as the north has them, in bands of columns.
  const int32_t regions[] = {0, 1, 2, 5, 6, 8, 3};
  for (int32_t x = 0; x < kMapWidth; ++x) {
    const int32_t region = regions[x * 7 / kMapWidth];
    for (int32_t y = 0; y < kMapHeight; ++y) world.region(MPoint(x, y), region);
  }
  vResetRandomForTest();
  for (int32_t season : {0, 1, 2}) engine.vStepSnow(season);
  EXPECT_EQ(iCellsWith(CELL_SNOW), 0);
  for (int32_t i = 0; i < 200 && iCellsWith(CELL_SNOW) == 0; ++i) engine.vStepSnow(3);
  const int32_t fallen = iCellsWith(CELL_SNOW);
  ASSERT_GT(fallen, 0) << "no snow in 200 winters";
  std::set<int32_t> snowed;
  for (int32_t x = 0; x < kMapWidth; ++x) {
    for (int32_t y = 0; y < kMapHeight; ++y) {
      if (gHexMap.bCellSnow(MPoint(x, y))) snowed.insert(gHexMap.iRegion(MPoint(x, y)));
    }
  }
  EXPECT_TRUE(snowed.count(2) == 1) << "出羽 is always among the snowed regions";
  EXPECT_TRUE(snowed.count(3) == 0);
  // Snow lies: no more falls this winter.
  for (int32_t i = 0; i < 100; ++i) engine.vStepSnow(3);
  EXPECT_EQ(iCellsWith(CELL_SNOW), fallen);
  engine.vStepSnowMelt(2);
  EXPECT_EQ(iCellsWith(CELL_SNOW), fallen);
  engine.vStepSnowMelt(3);
  EXPECT_EQ(iCellsWith(CELL_SNOW), 0);
}

}  // namespace
}  // namespace zmtest
