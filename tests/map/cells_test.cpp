// The cell layers: stored values and how they read back, regions, names, the fixed
// sites, the work-site tests, and the map's two files.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <vector>

#include "map/cell_list.h"
#include "map/hex_map.h"
#include "platform/file.h"
#include "tests/map/map_fixture.h"

namespace zmtest {
namespace {

using CellsTest = MapTest;

// Each layer has its own upper limit and its own "none". Terrain runs to 35 and features to 73,
// with -1 for none; castle and zone numbers run to 64, with 0 for none.
TEST_F(CellsTest, StoredValuesOutOfRangeReadAsNone) {
  const MPoint c(30, 30);
  // 36 is one past the last terrain and reads back as -1. 35 still reads as itself, yet it has no
  // class and its kind falls to KIND_PLAIN, so a valid terrain does not imply a valid class.
  gHexMap.iSetTerrain(c, 36);
  EXPECT_EQ(gHexMap.iTerrain(c), -1);
  gHexMap.iSetTerrain(c, 35);
  EXPECT_EQ(gHexMap.iTerrain(c), 35);
  EXPECT_EQ(gHexMap.iTerrainClass(c), -1);
  EXPECT_EQ(gHexMap.iCellKind(c), KIND_PLAIN);

  // The setter answers with the value the cell now holds, so 74 comes back as -1. The same 74
  // arriving through iParseCellSection is kept as 74, so the limit here belongs to the setter.
  EXPECT_EQ(gHexMap.iSetFeature(c, 74), -1);
  EXPECT_EQ(gHexMap.iFeature(c), -1);
  EXPECT_EQ(gHexMap.iSetFeature(c, 73), 73);

  // Terrain decides whether a castle number sticks, so the cell is made plain before numbers are
  // tried on it.
  gHexMap.iSetTerrain(c, TERRAIN_PLAIN);
  EXPECT_EQ(gHexMap.iSetCastleNo(c, 5), 5);
  EXPECT_EQ(gHexMap.iCastleNo(c), 5);
  EXPECT_EQ(gHexMap.iSetCastleNo(c, 65), 0);
  // Number 5, taken on the plain just above, is answered with 0 on each of these terrains and also
  // reads back as 0.
  for (int32_t landless : {TERRAIN_SEA, TERRAIN_LAKE, TERRAIN_MOUNTAINS}) {
    gHexMap.iSetTerrain(c, landless);
    EXPECT_EQ(gHexMap.iSetCastleNo(c, 5), 0);
    EXPECT_EQ(gHexMap.iCastleNo(c), 0);
  }
  // The cell is still mountains from the last turn of the loop, so zone 64 being accepted shows
  // that the landless rule does not reach zone numbers.
  EXPECT_EQ(gHexMap.iSetZoneNo(c, 64), 64);
  EXPECT_EQ(gHexMap.iSetZoneNo(c, 70), 0);
}

// The grid is 176 columns by 151 rows, x 0 to 175 and y 0 to 150. Each of the four points lies one
// past a different edge. Setters answer with the layer's none value and getters read it, so
// callers may probe neighbours without testing bounds first.
TEST_F(CellsTest, OutsideTheMapEverythingIsNeutral) {
  for (const MPoint out : {MPoint(-1, 0), MPoint(176, 0), MPoint(0, 151), MPoint(0, -1)}) {
    EXPECT_EQ(gHexMap.iSetTerrain(out, 4), -1);
    EXPECT_EQ(gHexMap.iTerrain(out), -1);
    EXPECT_EQ(gHexMap.iFeature(out), -1);
    EXPECT_EQ(gHexMap.iCastleNo(out), 0);
    EXPECT_EQ(gHexMap.iSetFlags(out, CELL_SNOW), 0);
    EXPECT_EQ(gHexMap.iTestFlags(out, 0xFFFF), 0);
    EXPECT_EQ(gHexMap.iRegion(out), -1);
    EXPECT_FALSE(gHexMap.bIsPlain(out));
    EXPECT_FALSE(gHexMap.bIsPassable(out));
    EXPECT_EQ(gHexMap.iMoveCost(out), kImpassable);
    EXPECT_TRUE(gHexMap.pCastleAt(out).bIsNone());
  }
  // A cell outside reads as region -1, so asking whether it is in region -1 holds, while region 0,
  // a real one, does not match.
  EXPECT_TRUE(gHexMap.bInRegionXY(-1, 200, 0));
  EXPECT_FALSE(gHexMap.bInRegionXY(0, 200, 0));
}

TEST_F(CellsTest, RegionsLiveInTheTopFourBitsOfTheFlags) {
  const MPoint c(40, 40);
  // The region is the flags shifted right by twelve: 0xB000 gives 11. The snow mark shares the
  // word and must survive next to it.
  gHexMap.iSetFlags(c, 0xB000 | CELL_SNOW);
  EXPECT_EQ(gHexMap.iRegion(c), 11);
  EXPECT_TRUE(gHexMap.bInRegion(11, c));
  EXPECT_FALSE(gHexMap.bOutsideRegions10And11(c));
  EXPECT_EQ(gHexMap.iTestFlags(c, CELL_SNOW), CELL_SNOW);
  // The old region bits go first, so that the next reading comes from 0xC000 alone. That is 12,
  // one past the last region, 11, and so reads as -1 with no text and an empty name.
  gHexMap.iClearFlags(c, CELL_REGION);
  gHexMap.iSetFlags(c, 0xC000);
  EXPECT_EQ(gHexMap.iRegion(c), -1);
  EXPECT_TRUE(gHexMap.bInRegionXY(-1, 40, 40));
  EXPECT_TRUE(gHexMap.bOutsideRegions10And11(c));
  EXPECT_EQ(gHexMap.iRegionTextIdAt(c), -1);
  EXPECT_STREQ(gHexMap.sRegionNameAt(c), "");
}

TEST_F(CellsTest, NamesAndNamePlates) {
  const MPoint c(50, 50);
  // Both layers hold something here, so the terrain, feature and place names can be told apart.
  // Text ids of ordinary terrain are 61 plus the class, whereas Sakai below has an id of its own,
  // 76.
  vSet(c, 20, 36);  // a road with a river
  EXPECT_EQ(gHexMap.sTerrainNameAt(c), sj("街道"));
  EXPECT_EQ(gHexMap.sFeatureNameAt(c), sj("河川"));
  EXPECT_EQ(gHexMap.iTerrainTextIdAt(c), 61 + TCLASS_ROAD);
  EXPECT_EQ(gHexMap.iFeatureTextIdAt(c), 93);
  // The place name is the feature's when the cell has one and the terrain's otherwise. The pointer
  // is held across the sPlaceNameAt2 call below, which must not overwrite the text behind it, so
  // that two place names can be used side by side.
  const char* first = gHexMap.sPlaceNameAt(c);
  EXPECT_EQ(first, sj("河川"));
  vSet(c, TERRAIN_SAKAI, FEATURE_NONE);
  EXPECT_EQ(gHexMap.sPlaceNameAt2(c), sj("堺"));
  EXPECT_EQ(first, sj("河川"));  // still valid
  EXPECT_EQ(gHexMap.sTerrainNameAt(c), sj("堺"));
  EXPECT_EQ(gHexMap.iTerrainTextIdAt(c), 76);
  EXPECT_EQ(sTerrainClassName(TCLASS_BIG_TOWN), sj("町 LV4"));
  EXPECT_EQ(iTerrainClassTextId(TCLASS_BIG_TOWN), -1);

  struct FeatureName {
    int32_t feature;
    const char* name;
    int32_t picture;
  };
  // Codes of one name are not contiguous: 50 and 60 are both shallows with 56, a river, between
  // them, and the tamed river has both 20 and 64. One range test per name would therefore misread
  // some codes. A picture of -1 marks a named feature without a text id, and feature -1 gives an
  // empty name.
  const FeatureName features[] = {
      {0, "畑", 78},          {3, "水田 LV3", 81}, {6, "町 LV3", 84},     {7, "港", 85},
      {8, "森", -1},          {9, "鍛冶村", 86},   {12, "金山 LV3", 89},  {13, "教会", -1},
      {14, "村落", 90},       {20, "治水河川", 91}, {64, "治水河川", 91}, {30, "治水浅瀬", 92},
      {68, "治水浅瀬", 92},  {56, "河川", 93},     {50, "浅瀬", 94},     {60, "浅瀬", 94},
      {71, "支城", 95},       {72, "土手", -1},     {73, "関所", 96},     {-1, "", -1},
  };
  for (const FeatureName& f : features) {
    EXPECT_EQ(sFeatureName(f.feature), sj(f.name)) << f.feature;
    EXPECT_EQ(iFeatureTextId(f.feature), f.picture) << f.feature;
  }
  EXPECT_EQ(sRegionName(0), sj("蝦夷"));
  EXPECT_EQ(sRegionName(11), sj("九州"));
  EXPECT_EQ(iRegionTextId(11), 108);
}

// Spot values pin the ends of both tables, and an index past either end gives -1 coordinates
// instead of reading beyond the table.
TEST_F(CellsTest, FixedSites) {
  EXPECT_EQ(ptPortSite(0).x, 1);
  EXPECT_EQ(ptPortSite(0).y, 49);
  EXPECT_EQ(ptPortSite(77).x, 175);
  EXPECT_EQ(ptPortSite(77).y, 29);
  EXPECT_EQ(ptPortSite(78).x, -1);
  EXPECT_EQ(ptGoldMineSite(35).x, 170);
  EXPECT_EQ(ptGoldMineSite(35).y, 29);
  EXPECT_EQ(ptGoldMineSite(-1).y, -1);
  // A site off the map would read as neutral and swallow whatever is set there, so every entry
  // must lie inside.
  for (int i = 0; i < kPortSiteCount; ++i) EXPECT_TRUE(bCellInside(ptPortSite(i)));
  for (int i = 0; i < kGoldMineSiteCount; ++i) EXPECT_TRUE(bCellInside(ptGoldMineSite(i)));
}

TEST_F(CellsTest, DegradingLowersWorksByOneStep) {
  const MPoint c(60, 60);
  // Pairs of the feature before and after. Paddies, towns and gold mines drop one level, such as 3
  // to 2, and the lowest paddy and town levels go to none, not to a field. Smithies, churches,
  // villages, embankments and barriers vanish at once. Ports, forests, rivers and branch castles
  // stay as they are.
  const std::pair<int32_t, int32_t> cases[] = {
      {FEATURE_FIELD, -1},   {FEATURE_PADDY_1, -1}, {FEATURE_PADDY_2, 1}, {FEATURE_PADDY_3, 2},
      {FEATURE_TOWN_1, -1},  {FEATURE_TOWN_3, 5},   {FEATURE_PORT, 7},    {FEATURE_FOREST, 8},
      {FEATURE_SMITHY, -1},  {FEATURE_GOLD_2, 11},  {FEATURE_CHURCH, -1}, {FEATURE_VILLAGE, -1},
      {40, 40},              {FEATURE_BRANCH_CASTLE, 71}, {FEATURE_EMBANKMENT, -1}, {FEATURE_BARRIER, -1},
  };
  for (const auto& [before, after] : cases) {
    gHexMap.iSetFeature(c, before);
    gHexMap.vDegradeFeature(c);
    EXPECT_EQ(gHexMap.iFeature(c), after) << before;
  }
}

// Each answer depends on terrain and feature together, so vSet writes both before every question.
TEST_F(CellsTest, BuildingSites) {
  const MPoint c(70, 70);
  vSet(c, TERRAIN_PLAIN, FEATURE_FIELD);
  EXPECT_TRUE(gHexMap.bCanBuildTown(c));
  EXPECT_TRUE(gHexMap.bCanBuildVillage(c));
  // Terrain 20 is a road. A town of level two can still grow, so building is allowed on top of it;
  // level three is the highest and refuses.
  vSet(c, 20, FEATURE_TOWN_2);
  EXPECT_TRUE(gHexMap.bCanBuildTown(c));
  vSet(c, TERRAIN_PLAIN, FEATURE_TOWN_3);
  EXPECT_FALSE(gHexMap.bCanBuildTown(c));
  // A village blocks a second village but not a church.
  vSet(c, TERRAIN_PLAIN, FEATURE_VILLAGE);
  EXPECT_FALSE(gHexMap.bCanBuildVillage(c));
  EXPECT_TRUE(gHexMap.bCanBuildChurch(c));
  // Bare hills refuse a smithy yet accept a branch castle; marsh, at the end, refuses the castle
  // even with no feature on it.
  vSet(c, TERRAIN_HILLS, FEATURE_NONE);
  EXPECT_FALSE(gHexMap.bCanBuildSmithy(c));
  EXPECT_TRUE(gHexMap.bCanBuildBranchCastle(c));
  vSet(c, TERRAIN_PLAIN, FEATURE_GOLD_1);
  EXPECT_FALSE(gHexMap.bCanBuildTown(c));
  EXPECT_FALSE(gHexMap.bCanBuildBranchCastle(c));
  // 40 is a wild river, which keeps a village off ground that is otherwise plain.
  vSet(c, TERRAIN_PLAIN, 40);
  EXPECT_FALSE(gHexMap.bCanBuildVillage(c));
  vSet(c, TERRAIN_MARSH, FEATURE_NONE);
  EXPECT_FALSE(gHexMap.bCanBuildBranchCastle(c));
}

// An answer kept for a cell is worked out again when a cell at the far corner of
// its reach changes, three columns and three rows away; the kept answer alone
// answers here (its check is off).
TEST_F(CellsTest, KeptMapAnswersAreAskedAgainAfterAChangeAtTheEdgeOfTheirReach) {
  struct Case {
    const char* what;
    int32_t cellFeature;  // of the cell asked about
    int32_t farFeature;   // what appears at the edge of its reach
    // A pointer to a const member function lets one loop put both questions through the same
    // changes.
    bool (MHexMap::*ask)(MPoint) const;
  };
  const Case cases[] = {
      {"near water: a tamed river", FEATURE_NONE, 20, &MHexMap::bNearWater},
      {"a field a wild river may flood", FEATURE_FIELD, 40, &MHexMap::bFieldNearWildRiver},
  };
  gCheckMapAnswers = 0;
  const MPoint c(80, 80);
  for (const Case& k : cases) {
    vSet(c, TERRAIN_PLAIN, k.cellFeature);
    // Both cells share column 80 with c, one three rows above it and one three rows below.
    for (const MPoint far : {MPoint(80, 77), MPoint(80, 83)}) {
      // This call does more than check the start: it makes the map keep a "no" for c. Without it
      // there would be no old answer for the next change to invalidate.
      ASSERT_FALSE((gHexMap.*k.ask)(c)) << k.what;
      vSet(far, TERRAIN_PLAIN, k.farFeature);
      EXPECT_TRUE((gHexMap.*k.ask)(c)) << k.what << " at " << far.x << "," << far.y;
      // Taking the river away tests the other direction, where a kept "yes" has to be dropped.
      vSet(far, TERRAIN_PLAIN);
      EXPECT_FALSE((gHexMap.*k.ask)(c)) << k.what << " at " << far.x << "," << far.y;
    }
  }
}

// Every kept answer around a changed cell, near it and beyond its reach, equals the
// answer worked out afresh after the map forgets them all (a reload of the same
// cells), whatever kind of change it was: those that change what a cell gives its
// neighbours and those that change only the cell itself.
TEST_F(CellsTest, KeptMapAnswersEqualTheWorkedOutOnesAfterEveryKindOfChange) {
  constexpr int32_t kWildRiver = 40;
  constexpr int32_t kTamedRiver = 20;
  const MPoint c(80, 80);
  // A negative marker means the layer is left alone. For features it has to be -2, because -1 is
  // itself a value: no feature.
  struct Change {
    const char* what;
    int32_t terrainBefore;
    int32_t featureBefore;
    int32_t terrain;   // -1: kept
    int32_t feature;   // -2: kept
    int32_t castleNo;  // -1: kept
    int32_t flags;
  };
  const Change changes[] = {
      {"a wild river is tamed", TERRAIN_PLAIN, kWildRiver, -1, kTamedRiver, -1, 0},
      {"a tamed river is trampled away", TERRAIN_PLAIN, kTamedRiver, -1, FEATURE_NONE, -1, 0},
      {"a river appears on a plain", TERRAIN_PLAIN, FEATURE_NONE, -1, kWildRiver, -1, 0},
      {"a field becomes a paddy", TERRAIN_PLAIN, FEATURE_FIELD, -1, FEATURE_PADDY_1, -1, 0},
      {"a paddy falls back to a field", TERRAIN_PLAIN, FEATURE_PADDY_1, -1, FEATURE_FIELD, -1, 0},
      {"a town is built on a field", TERRAIN_PLAIN, FEATURE_FIELD, -1, FEATURE_TOWN_1, -1, 0},
      {"a lake fills the cell", TERRAIN_PLAIN, FEATURE_FIELD, TERRAIN_LAKE, FEATURE_NONE, -1, 0},
      {"a lake becomes an estuary", TERRAIN_LAKE, FEATURE_NONE, TERRAIN_ESTUARY, -2, -1, 0},
      {"a bridge is built", TERRAIN_PLAIN, FEATURE_NONE, TERRAIN_BRIDGE_FIRST, -2, -1, 0},
      {"a plain turns to marsh", TERRAIN_PLAIN, FEATURE_NONE, TERRAIN_MARSH, -2, -1, 0},
      {"a field's plain turns to hills", TERRAIN_PLAIN, FEATURE_FIELD, TERRAIN_HILLS, -2, -1, 0},
      {"the castle land changes hands", TERRAIN_PLAIN, FEATURE_FIELD, -1, -2, 7, 0},
      {"snow and a flood", TERRAIN_PLAIN, FEATURE_FIELD, -1, -2, -1, CELL_SNOW | CELL_FLOODED},
  };
  // Rebuilds the surroundings for each case, so that features from one case do not leak into the
  // next. The changed cell is written last because it may fall on the pattern or on the wild river
  // itself, and its own starting state must win.
  const auto setUp = [&](MPoint at, const Change& change) {
    vFillTerrain(TERRAIN_PLAIN);
    // Fields, paddies and bare cells around a wild river two cells east of c and
    // a tamed one farther off, so that every answer takes both values nearby.
    for (int32_t x = c.x - 8; x <= c.x + 8; ++x) {
      for (int32_t y = c.y - 8; y <= c.y + 8; ++y) {
        // The index moves by one per column and by two per row: (72, 72) gives 216 % 4 = 0, a bare
        // cell, and (73, 72) gives 1, a field. Half the cells are fields, and bare cells and
        // paddies share the rest.
        const int32_t works[] = {FEATURE_NONE, FEATURE_FIELD, FEATURE_PADDY_1, FEATURE_FIELD};
        gHexMap.iSetFeature(MPoint(x, y), works[(x + 2 * y) % 4]);
      }
    }
    gHexMap.iSetFeature(MPoint(c.x + 2, c.y), kWildRiver);
    gHexMap.iSetFeature(MPoint(c.x - 5, c.y + 4), kTamedRiver);
    vSet(at, change.terrainBefore, change.featureBefore);
  };
  // The four answers of every cell within eight of c.
  const auto answers = [&] {
    std::vector<int32_t> all;
    for (int32_t x = c.x - 8; x <= c.x + 8; ++x) {
      for (int32_t y = c.y - 8; y <= c.y + 8; ++y) {
        const MPoint p(x, y);
        // Four yes-or-no answers are packed into bits 0 to 3, so near water and reclaimable gives
        // 1 + 4 = 5. The cells are visited in a fixed order, which lets two whole vectors be
        // compared position by position.
        all.push_back(gHexMap.bNearWater(p) + 2 * gHexMap.bFieldNearWildRiver(p) + 4 * gHexMap.bCanReclaim(p) +
                      8 * gHexMap.bCanReclaimDry(p));
      }
    }
    return all;
  };
  gCheckMapAnswers = 0;
  // The changed cell is in turn the wild river's own, the centre and two cells three rows away.
  // Each lies within three columns and rows of c, so the block of answers reaches at least five
  // cells beyond it on every side.
  for (const MPoint at : {MPoint(c.x + 2, c.y), c, MPoint(c.x + 1, c.y + 3), MPoint(c.x - 3, c.y - 3)}) {
    for (const Change& change : changes) {
      setUp(at, change);
      answers();  // every answer kept before the change
      // Setters for layers marked as kept are not called at all, so a wrong answer can be traced
      // to the layer the case names.
      if (change.terrain >= 0) gHexMap.iSetTerrain(at, change.terrain);
      if (change.feature >= -1) gHexMap.iSetFeature(at, change.feature);
      if (change.castleNo >= 0) gHexMap.iSetCastleNo(at, change.castleNo);
      gHexMap.iSetFlags(at, change.flags);
      // These must be read before the reload below, which throws the kept answers away.
      const std::vector<int32_t> kept = answers();
      std::vector<uint8_t> section(kCellSectionBytes);
      // The section holds flags, feature, castle and zone but no terrain. Parsing it back leaves
      // the terrain in place and gives every cell the same contents, so a difference afterwards
      // can only come from a stale answer.
      gHexMap.vWriteCellSection(std::span<uint8_t, kCellSectionBytes>(section.data(), section.size()));
      ASSERT_EQ(gHexMap.iParseCellSection(section), MAPFILE_OK);
      EXPECT_EQ(kept, answers()) << change.what << " at " << at.x << "," << at.y;
    }
  }
}

// Whether a cell lies in the distance pick's box is answered from the box's corners;
// it answers as a visit of the box would, at the map's edges and corners too, for
// targets inside and outside the map.
TEST_F(CellsTest, TheDistanceBoxAnswersAsItsVisit) {
  // The four corners, points along the edges, inner cells on even and odd rows, and two centres
  // just off the map on either side.
  const MPoint centres[] = {MPoint(0, 0),   MPoint(175, 150), MPoint(0, 150),  MPoint(175, 0),  MPoint(1, 1),
                            MPoint(80, 70), MPoint(81, 71),   MPoint(174, 149), MPoint(0, 75),  MPoint(175, 76),
                            MPoint(88, 0),  MPoint(89, 149),  MPoint(2, 3),    MPoint(-1, 5),   MPoint(176, 5)};
  for (const MPoint centre : centres) {
    // The range starts at -1 to cover a negative distance. Targets run twelve cells each way,
    // three more than the largest n, so cells beyond the box are asked about too.
    for (int32_t n = -1; n <= 9; ++n) {
      std::set<int32_t> visited;
      vVisitDistanceBox(centre.x, centre.y, n, [&](int32_t x, int32_t y) {
        visited.insert(iCellIndex(x, y));
        // Returning false lets the visit go on to the next cell.
        return false;
      });
      for (int32_t x = centre.x - 12; x <= centre.x + 12; ++x) {
        for (int32_t y = centre.y - 12; y <= centre.y + 12; ++y) {
          // The bounds test has to come first, since an outside cell can share an index with a
          // real one: (0, 151) and (1, 0) both give 151.
          const bool inBox = bCellInside(x, y) && visited.count(iCellIndex(x, y)) != 0;
          ASSERT_EQ(gHexMap.bInDistanceBox(centre.x, centre.y, n, MPoint(x, y)), inBox)
              << centre.x << "," << centre.y << " n " << n << " target " << x << "," << y;
        }
      }
    }
  }
}

// The main-castle cells near a cell come from the kept cells of the whole map; after
// a castle's terrain is laid, moved or taken away, and after a load, they are those
// a visit of the box finds, in its order.
TEST_F(CellsTest, TheMainCastleCellsNearACellFollowTheTerrain) {
  gCheckMapAnswers = 0;
  const MPoint c(80, 80);
  // The reference answer reads the terrain of every cell in the box. Because it keeps the order of
  // the visit, comparing the vectors checks order as well as content.
  const auto visited = [&](int32_t n) {
    std::vector<MPoint> cells;
    vVisitDistanceBox(c.x, c.y, n, [&](int32_t x, int32_t y) {
      if (gHexMap.iTerrain(MPoint(x, y)) == TERRAIN_MAIN_CASTLE) cells.emplace_back(x, y);
      return false;
    });
    return cells;
  };
  // The steps build on one another, so each count includes the castles laid before it. (80, 73) is
  // seven rows away and still inside. (87, 80) is seven columns away and outside, because moving
  // one column along a row takes two steps.
  const struct {
    const char* what;
    MPoint cell;
    int32_t terrain;
    size_t near;  // main-castle cells within seven
  } steps[] = {
      {"a castle far off", MPoint(120, 40), TERRAIN_MAIN_CASTLE, 0},
      {"a castle close by", MPoint(83, 78), TERRAIN_MAIN_CASTLE, 1},
      {"one on the cell itself", c, TERRAIN_MAIN_CASTLE, 2},
      {"one at the box's edge", MPoint(80, 73), TERRAIN_MAIN_CASTLE, 3},
      {"the close one razed", MPoint(83, 78), TERRAIN_PLAIN, 2},
      {"one just beyond the box", MPoint(87, 80), TERRAIN_MAIN_CASTLE, 2},
  };
  std::vector<MPoint> cells;
  for (const auto& step : steps) {
    gHexMap.vMainCastleCellsInBox(c.x, c.y, 7, cells);  // kept before the change
    gHexMap.iSetTerrain(step.cell, step.terrain);
    // Seven comes last on purpose: the size check after the loop uses what this final call left in
    // the vector.
    for (int32_t n : {0, 3, 7}) {
      gHexMap.vMainCastleCellsInBox(c.x, c.y, n, cells);
      EXPECT_EQ(cells, visited(n)) << step.what << " within " << n;
    }
    EXPECT_EQ(cells.size(), step.near) << step.what;
  }
  // One byte per cell, in cell index order. The load replaces the whole terrain, so the castles
  // laid by the steps must disappear and the one at 81 * 151 + 81 must be the only one found.
  std::vector<uint8_t> terrain(kTerrainFileBytes, TERRAIN_PLAIN);
  terrain[static_cast<size_t>(iCellIndex(81, 81))] = TERRAIN_MAIN_CASTLE;
  ASSERT_EQ(gHexMap.iParseTerrain(terrain), MAPFILE_OK);
  gHexMap.vMainCastleCellsInBox(c.x, c.y, 7, cells);
  EXPECT_EQ(cells, std::vector<MPoint>{MPoint(81, 81)}) << "after a load";
}

// The floor of entry costs follows every change of the layout that can lower it,
// ignores snow and blocking, and is worked out afresh by a parse of the whole map.
TEST_F(CellsTest, NoCellCostsLessToEnterThanTheMapsFloor) {
  EXPECT_EQ(gHexMap.iEntryCostFloor(), 3) << "a map of plains";
  gHexMap.vClear();
  EXPECT_EQ(gHexMap.iEntryCostFloor(), kImpassable) << "a cleared map has no cell to enter";
  const MPoint a(80, 80);
  const MPoint b(81, 81);
  // The steps run in order on the same two cells. The town lowers the floor from 3 to 2 and
  // TERRAIN_LAST lowers it to 0. When that cell turns back to plain the floor stays at 0: it may
  // be lower than the cheapest cell, but never higher.
  const struct {
    const char* what;
    MPoint cell;
    int32_t terrain;
    int32_t feature;
    int32_t flags;
    int32_t floor;
  } steps[] = {
      {"a plain", a, TERRAIN_PLAIN, FEATURE_NONE, 0, 3},
      {"a town on it", a, TERRAIN_PLAIN, FEATURE_TOWN_1, 0, 2},
      {"snow and a block change nothing", b, TERRAIN_HILLS, FEATURE_NONE, CELL_SNOW | CELL_BLOCKED, 2},
      {"the code that costs nothing", b, TERRAIN_LAST, FEATURE_NONE, 0, 0},
      {"taken away again, it may still count", b, TERRAIN_PLAIN, FEATURE_NONE, 0, 0},
  };
  for (const auto& step : steps) {
    vSet(step.cell, step.terrain, step.feature);
    gHexMap.iSetFlags(step.cell, step.flags);
    EXPECT_EQ(gHexMap.iEntryCostFloor(), step.floor) << step.what;
  }
  // The parse looks at all cells again, so the 0 left behind is forgotten and the town on a gives
  // 2.
  std::vector<uint8_t> section(kCellSectionBytes);
  gHexMap.vWriteCellSection(std::span<uint8_t, kCellSectionBytes>(section.data(), section.size()));
  ASSERT_EQ(gHexMap.iParseCellSection(section), MAPFILE_OK);
  EXPECT_EQ(gHexMap.iEntryCostFloor(), 2) << "worked out over the map as loaded";
}

TEST_F(CellsTest, ReclaimingNeedsWaterNearby) {
  const MPoint c(80, 80);
  MPoint east = c;
  // bStepCell moves the point in place, leaving a cell exactly one step from c.
  bStepCell(east, DIR_UP_RIGHT);

  vSet(c, TERRAIN_PLAIN);
  // On a bare plain the two reclaiming answers trade places: without water the dry one holds, and
  // once water is near the other does.
  EXPECT_FALSE(gHexMap.bNearWater(c));
  EXPECT_FALSE(gHexMap.bCanReclaim(c));
  EXPECT_TRUE(gHexMap.bCanReclaimDry(c));

  // Wild water counts next door only; a tamed river counts within three steps.
  vSet(east, TERRAIN_PLAIN, 40);
  EXPECT_TRUE(gHexMap.bNearWater(c));
  EXPECT_TRUE(gHexMap.bCanReclaim(c));
  EXPECT_FALSE(gHexMap.bCanReclaimDry(c));
  vSet(east, TERRAIN_PLAIN);
  vSet(MPoint(80, 77), TERRAIN_PLAIN, 40);
  EXPECT_FALSE(gHexMap.bNearWater(c));
  vSet(MPoint(80, 77), TERRAIN_PLAIN, 20);
  EXPECT_TRUE(gHexMap.bNearWater(c));
  vSet(MPoint(80, 77), TERRAIN_PLAIN);
  EXPECT_FALSE(gHexMap.bFieldNearWildRiver(c));

  // The river was removed above, so the marsh itself stands in for nearby water. For the same
  // reason it does not count as dry.
  vSet(c, TERRAIN_MARSH);
  EXPECT_TRUE(gHexMap.bCanReclaim(c));
  EXPECT_FALSE(gHexMap.bCanReclaimDry(c));
  // A field already on hills cannot be reclaimed further, while bare hills can be worked dry. On
  // marsh, a paddy of the highest level likewise leaves nothing to gain.
  vSet(c, TERRAIN_HILLS, FEATURE_FIELD);
  EXPECT_FALSE(gHexMap.bCanReclaim(c));
  vSet(c, TERRAIN_HILLS);
  EXPECT_TRUE(gHexMap.bCanReclaimDry(c));
  vSet(c, TERRAIN_MARSH, FEATURE_PADDY_3);
  EXPECT_FALSE(gHexMap.bCanReclaim(c));

  vSet(c, TERRAIN_PLAIN, FEATURE_FIELD);
  // A shallow three rows away threatens the field, although wild water at that distance did not
  // count as near water above. The two questions reach differently far for the same kind of cell.
  vSet(MPoint(80, 77), TERRAIN_PLAIN, 50);
  EXPECT_TRUE(gHexMap.bFieldNearWildRiver(c));
  // With a river on the cell the value passed in comes back, here 7; on terrain 29 without a
  // feature the result is 1 whatever was offered.
  EXPECT_EQ(gHexMap.iRiverWorkValue(MPoint(80, 77), 7), 7);
  vSet(MPoint(80, 77), 29);
  EXPECT_EQ(gHexMap.iRiverWorkValue(MPoint(80, 77), 7), 1);
}

// --- Files ---------------------------------------------------------------------------------

class MapFilesTest : public MapTest {
 protected:
  // Writes into the root that stands for the install directory, where names opened with "C:" are
  // also found. Binary mode keeps each byte as given, which the exact length checks rely on.
  void vWriteInstallFile(const char* name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(sh().root() / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  static std::vector<uint8_t> terrainBytes() {
    std::vector<uint8_t> bytes(kTerrainFileBytes);
    // The remainder runs from 0 to 36, so the bytes cycle through -1 to 35: cell 0 gets 0xFF, cell
    // 36 gets 35 and cell 37 starts over.
    for (int i = 0; i < kTerrainFileBytes; ++i) bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(i % 37 - 1);
    return bytes;
  }
};

TEST_F(MapFilesTest, TerrainComesFromTheMapDataFile) {
  vWriteInstallFile("MAPDATA.KDX", terrainBytes());
  ASSERT_EQ(gHexMap.iLoadTerrain(), MAPFILE_OK);
  EXPECT_STREQ(gHexMap.sLoadMessage(), "");
  // A stride of 97 shares no factor with 37, so the sample still meets every value of the pattern.
  for (int i = 0; i < kMapCells; i += 97) {
    const int expected = i % 37 - 1;
    EXPECT_EQ(gHexMap.iTerrain(ptCellOfIndex(i)), expected == 36 ? -1 : expected) << i;
  }
}

TEST_F(MapFilesTest, MapDataOfTheWrongLengthIsRefused) {
  // A marker cell that shows whether a refused file touched the terrain. The lengths tried are
  // empty, one byte short and one byte long, and the message must name the length found.
  vSet(MPoint(3, 3), TERRAIN_HILLS);
  for (size_t size : {size_t{0}, size_t{kTerrainFileBytes - 1}, size_t{kTerrainFileBytes + 1}}) {
    std::vector<uint8_t> bytes(size, 0);
    vWriteInstallFile("MAPDATA.KDX", bytes);
    EXPECT_EQ(gHexMap.iLoadTerrain(), MAPFILE_WRONG_SIZE) << size;
    EXPECT_NE(std::string(gHexMap.sLoadMessage()).find(std::to_string(size)), std::string::npos);
    EXPECT_EQ(gHexMap.iTerrain(MPoint(3, 3)), TERRAIN_HILLS);
  }
}

// No file is written first, so the load finds none. It must report that with a message and keep
// the terrain already laid.
TEST_F(MapFilesTest, MissingMapDataLeavesTheTerrain) {
  vSet(MPoint(3, 3), TERRAIN_HILLS);
  EXPECT_EQ(gHexMap.iLoadTerrain(), MAPFILE_MISSING);
  EXPECT_STRNE(gHexMap.sLoadMessage(), "");
  EXPECT_EQ(gHexMap.iTerrain(MPoint(3, 3)), TERRAIN_HILLS);
}

TEST_F(MapFilesTest, CellSectionRoundTripKeepsEveryBit) {
  vWriteInstallFile("MAPDATA.KDX", terrainBytes());
  for (int i = 0; i < kMapCells; ++i) {
    const MPoint c = ptCellOfIndex(i);
    // Plain comes first because sea, lake and mountains would refuse the castle number set below.
    gHexMap.iSetTerrain(c, TERRAIN_PLAIN);
    // The product wraps as unsigned arithmetic. As the multiplier is odd and there are fewer than
    // 65536 cells, the low sixteen bits differ for every cell, so flags that land on the wrong
    // cell show up.
    gHexMap.iSetFlags(c, (i * 2654435761u) & 0xFFFF);
    gHexMap.iSetFeature(c, i % 75 - 1);
    gHexMap.iSetCastleNo(c, i % 65);
    gHexMap.iSetZoneNo(c, (i / 7) % 65);
  }
  MFile out;
  ASSERT_TRUE(out.bOpen("C:SAVE.DAT", 3));
  ASSERT_EQ(gHexMap.iSave(out.handle), MAPFILE_OK);
  bCloseFile(out.handle);

  std::vector<uint8_t> saved(kCellSectionBytes);
  std::vector<MHexCell> before(kMapCells);
  // Copies, not references, since vClear wipes the cells before they are compared.
  for (int i = 0; i < kMapCells; ++i) before[static_cast<size_t>(i)] = gHexMap.rCell(i);
  gHexMap.vClear();

  MFile in;
  ASSERT_TRUE(in.bOpen("C:SAVE.DAT", 0));
  ASSERT_EQ(gHexMap.iLoad(in.handle), MAPFILE_OK);
  bCloseFile(in.handle);
  for (int i = 0; i < kMapCells; ++i) {
    const MHexCell& now = gHexMap.rCell(i);
    ASSERT_EQ(now.flags, before[static_cast<size_t>(i)].flags) << i;
    ASSERT_EQ(now.feature, before[static_cast<size_t>(i)].feature) << i;
    ASSERT_EQ(now.castleNo, before[static_cast<size_t>(i)].castleNo) << i;
    ASSERT_EQ(now.zoneNo, before[static_cast<size_t>(i)].zoneNo) << i;
    // The cells were saved as plain but come back with the pattern of the map data file: the save
    // holds no terrain, and iLoad takes it from MAPDATA.KDX.
    const int expected = i % 37 - 1;
    ASSERT_EQ(gHexMap.iTerrain(ptCellOfIndex(i)), expected == 36 ? -1 : expected) << i;
  }
}

// A cell takes eight bytes: flags, feature, castle and zone, two bytes each with the low byte
// first.
TEST_F(MapFilesTest, SectionBytesAreLittleEndianAndClampOnRead) {
  std::vector<uint8_t> section(kCellSectionBytes, 0);
  uint8_t* first = section.data();
  first[0] = 0x34;  // flags 0xD234: region 13 (none) and marks
  first[1] = 0xD2;
  first[2] = 74;  // feature 74 reads as itself, with no class
  first[4] = 65;  // castle 65 reads as none
  first[6] = 64;
  // The second cell is (0, 1), not (1, 0), because the index runs down a column before it moves to
  // the next.
  uint8_t* second = section.data() + 8;
  // 0xF0 and 0xFF make 0xFFF0, which is -16 as a signed sixteen-bit number.
  second[2] = 0xF0;  // feature -16 reads as none
  second[3] = 0xFF;
  second[4] = 12;
  ASSERT_EQ(gHexMap.iParseCellSection(section), MAPFILE_OK);
  EXPECT_EQ(gHexMap.iTestFlags(MPoint(0, 0), 0xFFFF), 0xD234);
  EXPECT_EQ(gHexMap.iRegion(MPoint(0, 0)), -1);
  EXPECT_EQ(gHexMap.iFeature(MPoint(0, 0)), 74);
  EXPECT_EQ(gHexMap.iFeatureClass(MPoint(0, 0)), -1);
  EXPECT_EQ(gHexMap.iCastleNo(MPoint(0, 0)), 0);
  EXPECT_EQ(gHexMap.iZoneNo(MPoint(0, 0)), 64);
  EXPECT_EQ(gHexMap.iFeature(MPoint(0, 1)), -1);
  EXPECT_EQ(gHexMap.iCastleNo(MPoint(0, 1)), 12);

  // The parse stores odd values untouched and the getters do the clamping, so castle 65 and
  // feature -16 are written back exactly as they came.
  std::vector<uint8_t> written(kCellSectionBytes);
  gHexMap.vWriteCellSection(std::span<uint8_t, kCellSectionBytes>(written.data(), kCellSectionBytes));
  EXPECT_EQ(written, section);
}

TEST_F(MapFilesTest, ASectionThatEndsEarlyChangesNothing) {
  // The terrain file is present and complete, so the short section alone can make this load fail.
  vWriteInstallFile("MAPDATA.KDX", terrainBytes());
  vWriteInstallFile("SHORT.DAT", std::vector<uint8_t>(kCellSectionBytes - 1, 0xFF));
  gHexMap.iSetFeature(MPoint(5, 5), FEATURE_PORT);
  MFile in;
  ASSERT_TRUE(in.bOpen("C:SHORT.DAT", 0));
  EXPECT_EQ(gHexMap.iLoad(in.handle), MAPFILE_SHORT_READ);
  bCloseFile(in.handle);
  EXPECT_EQ(gHexMap.iFeature(MPoint(5, 5)), FEATURE_PORT);
  // The short file is filled with 0xFF, so flags still at 0 show that not even the cells it did
  // contain were applied.
  EXPECT_EQ(gHexMap.iTestFlags(MPoint(5, 5), 0xFFFF), 0);
  EXPECT_STRNE(gHexMap.sLoadMessage(), "");
}

}  // namespace
}  // namespace zmtest
