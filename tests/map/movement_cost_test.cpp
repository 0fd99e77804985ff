// Costs of entering cells, passability, and the step rules between land and water.
#include <gtest/gtest.h>

#include "map/hex_map.h"
#include "tests/map/map_fixture.h"

namespace zmtest {
namespace {

using MovementTest = MapTest;

// One row of the cost table: the cell's terrain, feature and flags, and what iMoveCost must return
// for them.
struct CostCase {
  const char* what;
  int32_t terrain;
  int32_t feature;
  uint16_t flags;
  int32_t cost;
};

// The rows pin down which part of a cell decides its cost. A feature can replace the terrain's
// cost: hills cost 4, but 3 with a field. Snow raises a marsh from 6 to 8 and a road with a town
// from 2 to 4, yet leaves a river at 8. A river opens mountains at 8 where a forest does not, and
// CELL_BLOCKED overrides even a road. A cost of 0 is valid and differs from kImpassable.
TEST_F(MovementTest, CostTable) {
  const CostCase cases[] = {
      {"plain", TERRAIN_PLAIN, FEATURE_NONE, 0, 3},
      {"road with a town", 18, FEATURE_TOWN_1, 0, 2},
      {"road with a town under snow", 18, FEATURE_TOWN_1, CELL_SNOW, 4},
      {"road with a paddy", 25, FEATURE_PADDY_2, 0, 2},
      {"road with a river under snow", 18, 40, CELL_SNOW, 2},
      {"road with tamed shallows under snow", 20, 67, CELL_SNOW, 2},
      {"bare road under snow", 28, FEATURE_NONE, CELL_SNOW, 4},
      {"hills with a field", TERRAIN_HILLS, FEATURE_FIELD, 0, 3},
      {"hills with a gold mine", TERRAIN_HILLS, FEATURE_GOLD_2, 0, 4},
      {"forest on a marsh", TERRAIN_MARSH, FEATURE_FOREST, 0, 6},
      {"river on plain", TERRAIN_PLAIN, 40, 0, 8},
      {"river on plain under snow", TERRAIN_PLAIN, 40, CELL_SNOW, 8},
      {"tamed shallows under snow", TERRAIN_PLAIN, 67, CELL_SNOW, 5},
      {"river through mountains", TERRAIN_MOUNTAINS, 16, 0, 8},
      {"mountains", TERRAIN_MOUNTAINS, FEATURE_NONE, 0, kImpassable},
      {"mountains with a forest", TERRAIN_MOUNTAINS, FEATURE_FOREST, 0, kImpassable},
      {"mountains under snow", TERRAIN_MOUNTAINS, FEATURE_NONE, CELL_SNOW, kImpassable},
      {"imperial palace", TERRAIN_PALACE, FEATURE_NONE, 0, kImpassable},
      {"estuary", TERRAIN_ESTUARY, FEATURE_NONE, 0, 2},
      {"bay without a port", 9, FEATURE_NONE, 0, 3},
      {"port in a bay", 9, FEATURE_PORT, 0, 3},
      {"marsh under snow", TERRAIN_MARSH, FEATURE_NONE, CELL_SNOW, 8},
      {"paddy", TERRAIN_PLAIN, FEATURE_PADDY_1, 0, 6},
      {"embankment on a beach", TERRAIN_BEACH, FEATURE_EMBANKMENT, 0, 5},
      {"blocked road", 18, FEATURE_NONE, CELL_BLOCKED, kImpassable},
      {"no terrain", TERRAIN_NONE, FEATURE_NONE, 0, kImpassable},
      {"terrain without class", TERRAIN_LAST, FEATURE_NONE, 0, 0},
  };
  const MPoint c(40, 41);
  for (const CostCase& k : cases) {
    vSet(c, k.terrain, k.feature);
    // All rows share one cell, so flags left by the row before, such as CELL_SNOW, must go before
    // this row's are set.
    gHexMap.iClearFlags(c, 0xFFFF);
    gHexMap.iSetFlags(c, k.flags);
    EXPECT_EQ(gHexMap.iMoveCost(c), k.cost) << k.what;
  }
}

// A feature read back from a save beyond the cost table costs what its terrain costs.
TEST_F(MovementTest, StoredFeatureBeyondTheTableTakesTheTerrainCost) {
  std::vector<uint8_t> section(kCellSectionBytes, 0);
  // Each cell takes 8 bytes of the section, with its feature in bytes 2 and 3. Every cell gets
  // 0xFFFF there before cell 0 is given its own value.
  for (int i = 0; i < kMapCells; ++i) {
    section[static_cast<size_t>(i) * 8 + 2] = 0xFF;
    section[static_cast<size_t>(i) * 8 + 3] = 0xFF;
  }
  // The low byte comes first, so 74 and 0 read back as feature 74.
  section[2] = 74;
  section[3] = 0;
  ASSERT_EQ(gHexMap.iParseCellSection(section), MAPFILE_OK);
  // Set after the section is read, so that loading the cells cannot replace it. The 6 expected
  // below is then the marsh's own cost.
  gHexMap.iSetTerrain(MPoint(0, 0), TERRAIN_MARSH);
  EXPECT_EQ(gHexMap.iFeature(MPoint(0, 0)), 74);
  EXPECT_EQ(gHexMap.iMoveCost(MPoint(0, 0)), 6);
}

TEST_F(MovementTest, TerrainCostIgnoresFeatures) {
  const MPoint c(10, 10);
  vSet(c, TERRAIN_HILLS, FEATURE_FIELD);
  // iMoveCost gives 3 for this same pair, the field's cost; here the hills' own 4 must come out.
  // The blocked flag still counts, as the next check shows.
  EXPECT_EQ(gHexMap.iTerrainMoveCost(c), 4);
  gHexMap.iSetFlags(c, CELL_BLOCKED);
  EXPECT_EQ(gHexMap.iTerrainMoveCost(c), kImpassable);
}

struct PassCase {
  int32_t terrain;
  int32_t feature;
  bool passable;
};

// Passability is a separate rule from cost, so the two can disagree: an estuary costs 2 and a
// river through mountains 8, yet neither is passable here. A port makes terrain 8 passable but not
// TERRAIN_SEA.
TEST_F(MovementTest, Passability) {
  const PassCase cases[] = {
      {TERRAIN_NONE, FEATURE_NONE, false}, {TERRAIN_SEA, FEATURE_PORT, false},  {TERRAIN_LAKE, FEATURE_NONE, false},
      {TERRAIN_MOUNTAINS, 16, false},      {TERRAIN_PALACE, FEATURE_NONE, false}, {TERRAIN_ESTUARY, FEATURE_NONE, false},
      {TERRAIN_MAIN_CASTLE, FEATURE_NONE, false}, {8, FEATURE_NONE, false},     {8, FEATURE_PORT, true},
      {TERRAIN_PLAIN, FEATURE_NONE, true}, {TERRAIN_BEACH, FEATURE_NONE, true},  {TERRAIN_KYOTO, FEATURE_NONE, true},
      {TERRAIN_LAST, FEATURE_NONE, true},  {TERRAIN_MARSH, 40, true},
  };
  const MPoint c(30, 30);
  for (const PassCase& k : cases) {
    vSet(c, k.terrain, k.feature);
    EXPECT_EQ(gHexMap.bIsPassable(c), k.passable) << k.terrain << "/" << k.feature;
  }
  // Plain passed in the table above, so the refusal can come only from the flag.
  vSet(c, TERRAIN_PLAIN);
  gHexMap.iSetFlags(c, CELL_BLOCKED);
  EXPECT_FALSE(gHexMap.bIsPassable(c));
}

// bIsWater goes by the terrain, so a port on plain is not water. bIsWaterKind is wider and takes
// in ports and estuaries, but not beaches.
TEST_F(MovementTest, WaterAndWaterKinds) {
  const MPoint c(30, 30);
  vSet(c, 12);
  EXPECT_TRUE(gHexMap.bIsWater(c));
  EXPECT_TRUE(gHexMap.bIsWaterKind(c));
  vSet(c, TERRAIN_PLAIN, FEATURE_PORT);
  EXPECT_FALSE(gHexMap.bIsWater(c));
  EXPECT_TRUE(gHexMap.bIsWaterKind(c));
  vSet(c, TERRAIN_ESTUARY);
  EXPECT_TRUE(gHexMap.bIsWaterKind(c));
  vSet(c, TERRAIN_BEACH);
  EXPECT_FALSE(gHexMap.bIsWaterKind(c));
}

TEST_F(MovementTest, StepsBetweenLandAndWater) {
  const MPoint land(20, 20);
  MPoint sea = land;
  // bStepCell moves its argument in place, which is why sea starts as a copy of land.
  ASSERT_TRUE(bStepCell(sea, DIR_DOWN_RIGHT));
  vSet(sea, TERRAIN_SEA);

  vSet(land, TERRAIN_BEACH);
  EXPECT_TRUE(gHexMap.bCanStepBetween(land, sea));
  vSet(land, TERRAIN_PLAIN);
  EXPECT_FALSE(gHexMap.bCanStepBetween(land, sea));
  vSet(land, TERRAIN_PLAIN, FEATURE_PORT);
  EXPECT_TRUE(gHexMap.bCanStepBetween(land, sea));
  // The port on land lifts the shore rule, so this refusal is due to distance alone: the cell two
  // columns away is no neighbour, while the one at 20, 19 is.
  EXPECT_FALSE(gHexMap.bCanStepBetween(land, MPoint(22, 20)));
  EXPECT_TRUE(gHexMap.bCanStepBetween(land, MPoint(20, 19)));

  // A unit crosses the shore only at a port; a beach is not enough.
  const MUnitHandle army = pAddUnit({.position = land});
  vSet(land, TERRAIN_BEACH);
  // bCanStepBetween allowed this same beach and sea pair. The cell being left is not passed in; it
  // comes from the unit's position.
  EXPECT_FALSE(gHexMap.bUnitCanEnter(sea, army));
  // With no unit there is no cell to leave, so the shore rule drops out and only the target
  // counts; mountains are still refused below.
  EXPECT_TRUE(gHexMap.bUnitCanEnter(sea, MUnitHandle()));
  // The port may be on either side of the shore: here it is on the water cell, and the army still
  // stands on a beach.
  vSet(sea, TERRAIN_SEA, FEATURE_PORT);
  EXPECT_TRUE(gHexMap.bUnitCanEnter(sea, army));
  vSet(sea, TERRAIN_MOUNTAINS);
  EXPECT_FALSE(gHexMap.bUnitCanEnter(sea, MUnitHandle()));
}

TEST_F(MovementTest, RandomStepOnlyOntoFreePassableCells) {
  const MPoint island(50, 50);
  vFillTerrain(TERRAIN_SEA);
  vSet(island, TERRAIN_PLAIN);
  MPoint p = island;
  // A result of -1 means no direction was open, and p must then stay where it was.
  EXPECT_EQ(gHexMap.iRandomStep(p, true), -1);
  EXPECT_EQ(p.x, island.x);
  EXPECT_EQ(p.y, island.y);

  MPoint only = island;
  ASSERT_TRUE(bStepCell(only, DIR_DOWN_LEFT));
  vSet(only, TERRAIN_PLAIN);
  // The step is random, so it is tried several times: with one way out, each try must find it,
  // whichever direction is looked at first.
  for (int i = 0; i < 8; ++i) {
    p = island;
    EXPECT_EQ(gHexMap.iRandomStep(p, false), DIR_DOWN_LEFT);
    EXPECT_EQ(p.x, only.x);
    EXPECT_EQ(p.y, only.y);
  }
  pAddUnit({.position = only, .kind = UNIT_FARMING});
  p = island;
  // The second argument says whether an occupied cell may be entered. This failed step leaves p on
  // the island, so the next call can use it without a reset.
  EXPECT_EQ(gHexMap.iRandomStep(p, false), -1);
  EXPECT_EQ(gHexMap.iRandomStep(p, true), DIR_DOWN_LEFT);
}

}  // namespace
}  // namespace zmtest
