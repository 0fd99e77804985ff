// The strategic map: every cell's terrain, works, castle land, marks and region,
// with the questions of geometry, naming, movement and building that the records,
// the turn steps and the computer ask of it. There is one map, gHexMap.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "map/map_answer_cache.h"
#include "map/map_geometry.h"
#include "platform/file.h"
#include "platform/geometry.h"
#include "world/handles.h"

// The marks a cell carries in the low bits of its flag word; the region is kept in
// bits 12..15. Bits 0x0004, 0x0040 and 0x0080 mean nothing but are kept through
// loading and saving.
enum ECellFlag : uint16_t {
  CELL_UNIT = 0x0001,
  CELL_PORT_WORKS = 0x0002,
  CELL_IN_REACH = 0x0008,
  CELL_BLOCKED = 0x0010,
  CELL_FLASH = 0x0020,
  CELL_QUAKE = 0x0100,
  CELL_FLOODED = 0x0200,
  CELL_STORM = 0x0400,
  CELL_SNOW = 0x0800,
  CELL_REGION = 0xF000,
};

// Terrain codes and the classes the rules test.
enum ETerrain : int32_t {
  TERRAIN_NONE = -1,
  TERRAIN_SEA = 0,
  TERRAIN_LAKE = 1,
  TERRAIN_MOUNTAINS = 2,
  TERRAIN_HILLS = 3,
  TERRAIN_PLAIN = 4,
  TERRAIN_MARSH = 5,
  TERRAIN_BEACH = 6,
  TERRAIN_BAY_FIRST = 7,
  TERRAIN_BAY_LAST = 14,
  TERRAIN_HORSE_GROUND = 15,
  TERRAIN_PALACE = 16,
  TERRAIN_ESTUARY = 17,
  TERRAIN_ROAD_FIRST = 18,
  TERRAIN_ROAD_LAST = 28,
  TERRAIN_BRIDGE_FIRST = 29,
  TERRAIN_BRIDGE_LAST = 30,
  TERRAIN_MAIN_CASTLE = 31,
  TERRAIN_KYOTO = 32,
  TERRAIN_SAKAI = 33,
  TERRAIN_HAKATA = 34,
  TERRAIN_LAST = 35,
};

enum ETerrainClass : int32_t {
  TCLASS_SEA = 0,
  TCLASS_LAKE = 1,
  TCLASS_MOUNTAINS = 2,
  TCLASS_HILLS = 3,
  TCLASS_PLAIN = 4,
  TCLASS_MARSH = 5,
  TCLASS_BEACH = 6,
  TCLASS_BAY = 7,
  TCLASS_HORSE_GROUND = 8,
  TCLASS_PALACE = 9,
  TCLASS_ESTUARY = 10,
  TCLASS_ROAD = 11,
  TCLASS_BRIDGE = 12,
  TCLASS_MAIN_CASTLE = 13,
  TCLASS_BIG_TOWN = 14,
};

// Feature codes: the works on a cell.
enum EFeature : int32_t {
  FEATURE_NONE = -1,
  FEATURE_FIELD = 0,
  FEATURE_PADDY_1 = 1,
  FEATURE_PADDY_2 = 2,
  FEATURE_PADDY_3 = 3,
  FEATURE_TOWN_1 = 4,
  FEATURE_TOWN_2 = 5,
  FEATURE_TOWN_3 = 6,
  FEATURE_PORT = 7,
  FEATURE_FOREST = 8,
  FEATURE_SMITHY = 9,
  FEATURE_GOLD_1 = 10,
  FEATURE_GOLD_2 = 11,
  FEATURE_GOLD_3 = 12,
  FEATURE_CHURCH = 13,
  FEATURE_VILLAGE = 14,
  FEATURE_BRANCH_CASTLE = 71,
  FEATURE_EMBANKMENT = 72,
  FEATURE_BARRIER = 73,
  FEATURE_LAST = 73,
  // Never written by a rule; a save may hold it, and it reads as itself, with no class.
  FEATURE_STORED_MAX = 74,
};

enum EFeatureClass : int32_t {
  FCLASS_FIELD = 0,
  FCLASS_PADDY = 1,
  FCLASS_TOWN = 2,
  FCLASS_PORT = 3,
  FCLASS_FOREST = 4,
  FCLASS_SMITHY = 5,
  FCLASS_GOLD_MINE = 6,
  FCLASS_CHURCH = 7,
  FCLASS_VILLAGE = 8,
  FCLASS_TAMED_RIVER = 9,
  FCLASS_TAMED_SHALLOWS = 10,
  FCLASS_RIVER = 11,
  FCLASS_SHALLOWS = 12,
  FCLASS_BRANCH_CASTLE = 13,
  FCLASS_EMBANKMENT = 14,
  FCLASS_BARRIER = 15,
};

// The cell kind folds both layers into one number: 15 + the feature class when the
// cell has a classed feature, else the terrain class, else plain.
enum ECellKind : int32_t {
  KIND_SEA = 0,
  KIND_LAKE = 1,
  KIND_PLAIN = 4,
  KIND_BAY = 7,
  KIND_ESTUARY = 10,
  KIND_BRIDGE = 12,
  KIND_FEATURE_BASE = 15,
  KIND_PORT = 18,
  KIND_TAMED_RIVER = 24,
  KIND_TAMED_SHALLOWS = 25,
  KIND_RIVER = 26,
  KIND_SHALLOWS = 27,
};

constexpr int32_t kRegionCount = 12;
constexpr int32_t kMaxCastleNo = 64;
// A cost of 0xFFFF means the cell cannot be entered.
constexpr int32_t kImpassable = 0xFFFF;

struct MHexCell {
  int32_t terrain = TERRAIN_NONE;
  int32_t feature = FEATURE_NONE;
  uint8_t castleNo = 0;
  uint8_t zoneNo = 0;
  uint16_t flags = 0;
};

// Results of reading and writing the map's files.
enum EMapFileResult : int32_t {
  MAPFILE_OK = 0,
  MAPFILE_MISSING = 1,      // the map data file cannot be opened
  MAPFILE_WRONG_SIZE = 2,   // the map data file is not one byte per cell
  MAPFILE_SHORT_READ = 3,   // the file ended inside the map's data
  MAPFILE_WRITE_FAILED = 4,
};

// Sizes of the map data file and of the map-cell section of saves and scenarios.
constexpr int32_t kTerrainFileBytes = kMapCells;
constexpr int32_t kCellSectionBytes = kMapCells * 8;

// --- Tables of classes, names and name-plate pictures ------------------------------
int32_t iTerrainClassOf(int32_t terrain);
int32_t iFeatureClassOf(int32_t feature);
const char* sRegionName(int32_t region);
int32_t iRegionTextId(int32_t region);
const char* sTerrainClassName(int32_t terrainClass);
int32_t iTerrainClassTextId(int32_t terrainClass);
const char* sFeatureName(int32_t feature);
int32_t iFeatureTextId(int32_t feature);

// --- Fixed map points: the sites of ports and gold mines that castle incomes count --
constexpr int32_t kPortSiteCount = 78;
constexpr int32_t kGoldMineSiteCount = 36;
// (-1, -1) for an index outside the table.
MPoint ptPortSite(int32_t index);
MPoint ptGoldMineSite(int32_t index);

class MHexMap {
 public:
  MHexMap() { vClear(); }
  MHexMap(const MHexMap&) = delete;
  MHexMap& operator=(const MHexMap&) = delete;

  // --- Geometry ---------------------------------------------------------------------
  static bool bIsOutside(int32_t x, int32_t y) { return !bCellInside(x, y); }
  // 0 when either cell lies outside.
  int32_t iDistance(MPoint a, MPoint b) const;
  bool bAdjacent(MPoint a, MPoint b) const { return iDistance(a, b) == 1; }
  // The first direction whose step from a reaches b; -1 when b is no neighbour.
  int32_t iNeighbourDirection(MPoint a, MPoint b) const;
  // A direction from cell 1 toward cell 2; along a row the choice between the two
  // sideways directions is a random draw. -1 for equal cells.
  int32_t iDirectionToward(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;

  // --- Cell layers --------------------------------------------------------------------
  int32_t iTerrain(MPoint cell) const;
  int32_t iSetTerrain(MPoint cell, int32_t terrain);
  int32_t iTerrainClass(MPoint cell) const { return iTerrainClassOf(iTerrain(cell)); }
  int32_t iFeature(MPoint cell) const;
  int32_t iSetFeature(MPoint cell, int32_t feature);
  int32_t iFeatureClass(MPoint cell) const { return iFeatureClassOf(iFeature(cell)); }
  int32_t iCellKind(MPoint cell) const;
  int32_t iCastleNo(MPoint cell) const;
  int32_t iSetCastleNo(MPoint cell, int32_t castleNo);
  int32_t iZoneNo(MPoint cell) const;
  int32_t iSetZoneNo(MPoint cell, int32_t zoneNo);
  int32_t iSetFlags(MPoint cell, int32_t mask);
  int32_t iClearFlags(MPoint cell, int32_t mask);
  int32_t iTestFlags(MPoint cell, int32_t mask) const;
  int32_t iRegion(MPoint cell) const;
  int32_t iRegionXY(int32_t x, int32_t y) const { return iRegion(MPoint(x, y)); }
  bool bInRegion(int32_t region, MPoint cell) const { return iRegion(cell) == region; }
  bool bInRegionXY(int32_t region, int32_t x, int32_t y) const { return iRegionXY(x, y) == region; }
  bool bOutsideRegions10And11(MPoint cell) const;

  // --- Predicates (false outside the map) ------------------------------------------
  bool bIsSea(MPoint cell) const { return iTerrain(cell) == TERRAIN_SEA; }
  bool bIsLake(MPoint cell) const { return iTerrain(cell) == TERRAIN_LAKE; }
  bool bIsPlain(MPoint cell) const { return iTerrain(cell) == TERRAIN_PLAIN; }
  bool bIsBeach(MPoint cell) const { return iTerrain(cell) == TERRAIN_BEACH; }
  bool bIsBay(MPoint cell) const { return iTerrainClass(cell) == TCLASS_BAY; }
  bool bIsEstuary(MPoint cell) const { return iTerrain(cell) == TERRAIN_ESTUARY; }
  bool bIsRoad(MPoint cell) const { return iTerrainClass(cell) == TCLASS_ROAD; }
  bool bIsCastleTerrain(MPoint cell) const { return iTerrain(cell) == TERRAIN_MAIN_CASTLE; }
  bool bIsBigTown(MPoint cell) const { return iTerrainClass(cell) == TCLASS_BIG_TOWN; }
  bool bIsPort(MPoint cell) const { return iFeature(cell) == FEATURE_PORT; }
  bool bIsGoldMine(MPoint cell) const { return iFeatureClass(cell) == FCLASS_GOLD_MINE; }
  bool bIsBranchCastle(MPoint cell) const { return iFeature(cell) == FEATURE_BRANCH_CASTLE; }
  bool bIsBarrier(MPoint cell) const { return iFeature(cell) == FEATURE_BARRIER; }
  bool bIsRiverOrShallows(MPoint cell) const;
  bool bIsWildRiver(MPoint cell) const;
  bool bIsTamedRiverOrBridge(MPoint cell) const;
  bool bHasUnit(MPoint cell) const { return iTestFlags(cell, CELL_UNIT) != 0; }
  bool bHasPortWorks(MPoint cell) const { return iTestFlags(cell, CELL_PORT_WORKS) != 0; }
  bool bInReach(MPoint cell) const { return iTestFlags(cell, CELL_IN_REACH) != 0; }
  bool bIsBlocked(MPoint cell) const { return iTestFlags(cell, CELL_BLOCKED) != 0; }
  bool bCellFlooded(MPoint cell) const { return iTestFlags(cell, CELL_FLOODED) != 0; }
  bool bCellSnow(MPoint cell) const { return iTestFlags(cell, CELL_SNOW) != 0; }

  // --- Names ------------------------------------------------------------------------
  const char* sRegionNameAt(MPoint cell) const { return sRegionName(iRegion(cell)); }
  int32_t iRegionTextIdAt(MPoint cell) const { return iRegionTextId(iRegion(cell)); }
  const char* sTerrainNameAt(MPoint cell) const;
  int32_t iTerrainTextIdAt(MPoint cell) const;
  const char* sFeatureNameAt(MPoint cell) const { return sFeatureName(iFeature(cell)); }
  int32_t iFeatureTextIdAt(MPoint cell) const { return iFeatureTextId(iFeature(cell)); }
  // The feature's name, else the terrain's, in the next of ten temporary texts: it
  // stays valid until ten more place names have been asked for.
  const char* sPlaceNameAt(MPoint cell) const;
  const char* sPlaceNameAt2(MPoint cell) const { return sPlaceNameAt(cell); }

  // --- Castles and units on cells -----------------------------------------------------
  MCastleHandle pCastleAt(MPoint cell) const;
  MCastleHandle pCastleOnCell(MPoint cell) const;
  MCastleHandle pAdjacentCastle(MPoint cell) const;
  MPoint ptAdjacentBay(MPoint cell) const;
  bool bCastleOwnedBy(MPoint cell, MHouseHandle house) const;
  bool bCastleIs(MPoint cell, MCastleHandle castle) const;
  // Options of pUnitAt: which units count.
  enum EUnitOption : int32_t {
    UNIT_ARMY_OR_NAVY = 1,
    UNIT_NOT_AGENT = 2,
  };
  // The first unit of the world's list that stands on the cell and passes the
  // options; the none unit when the cell's unit mark is clear.
  MUnitHandle pUnitAt(MPoint cell, int32_t options) const;

  // --- Work sites ---------------------------------------------------------------------
  bool bCanBuildFeature(MPoint cell, int32_t featureClass) const;
  bool bCanBuildTown(MPoint cell) const;
  bool bCanBuildVillage(MPoint cell) const { return bCanBuildFeature(cell, FCLASS_VILLAGE); }
  bool bCanBuildSmithy(MPoint cell) const { return bCanBuildFeature(cell, FCLASS_SMITHY); }
  bool bCanBuildChurch(MPoint cell) const { return bCanBuildFeature(cell, FCLASS_CHURCH); }
  bool bCanBuildBranchCastle(MPoint cell) const;
  bool bCanReclaim(MPoint cell) const;
  bool bCanReclaimDry(MPoint cell) const;
  bool bNearWater(MPoint cell) const;
  int32_t iRiverWorkValue(MPoint cell, int32_t v) const;
  bool bFieldNearWildRiver(MPoint cell) const;
  void vDegradeFeature(MPoint cell);

  // --- Area tests, relative to the world's current house ------------------------------
  bool bAnyWithinDistance(MPoint cell, int32_t n, uint32_t flags, int32_t value) const;
  bool bAnyNeighbourMatches(MPoint cell, uint32_t flags, int32_t value) const;
  bool bAnyWithinDistanceTerrain(MPoint cell, int32_t n, int32_t value) const;
  bool bAnyWithinDistanceFeature(MPoint cell, int32_t n, int32_t value) const;
  bool bAnyWithinDistanceTerrainClass(MPoint cell, int32_t n, int32_t value) const;
  bool bAnyWithinDistanceFeatureClass(MPoint cell, int32_t n, int32_t value) const;
  bool bAnyNeighbourTerrain(MPoint cell, int32_t value) const;
  bool bAnyNeighbourFeature(MPoint cell, int32_t value) const;
  bool bAnyNeighbourTerrainClass(MPoint cell, int32_t value) const;
  bool bAnyNeighbourFeatureClass(MPoint cell, int32_t value) const;
  // The target is one of the cells the distance pick visits around (x, y).
  bool bInDistanceBox(int32_t x, int32_t y, int32_t n, MPoint target) const;
  // The cells of main-castle terrain that the distance pick visits around (x, y),
  // in its order, into out (emptied first). The main-castle cells of the map are
  // kept, and found again after a change of terrain, a clear or a load.
  void vMainCastleCellsInBox(int32_t x, int32_t y, int32_t n, std::vector<MPoint>& out) const;
  bool bCellOnScreen(MPoint cell) const;

  // --- Movement cost and passability --------------------------------------------------
  int32_t iTerrainMoveCost(MPoint cell) const;
  int32_t iMoveCost(MPoint cell) const;
  bool bIsPassable(MPoint cell) const;
  bool bIsWater(MPoint cell) const;
  bool bIsWaterKind(MPoint cell) const;
  bool bCanStepBetween(MPoint a, MPoint b) const;
  bool bUnitCanEnter(MPoint cell, MUnitHandle unit) const;
  bool bHostileAt(MPoint cell, MUnitHandle unit, int32_t options) const;
  // The zone of control: a hostile army, navy or castle next to the cell.
  bool bHostileAdjacent(MPoint cell, MUnitHandle unit) const;
  // One step in a random passable direction; the direction, or -1 with the point
  // unchanged.
  int32_t iRandomStep(MPoint& point, bool allowOccupied) const;
  // One step along the cheapest path toward the goal (runs a path search).
  int32_t iStepTowardGoal(MPoint& point, MPoint goal, bool allowOccupied) const;

  // --- Loading and saving -------------------------------------------------------------
  void vClear();
  // Reads every cell's terrain from "C:MAPDATA.KDX". A file that cannot be opened
  // or is not exactly one byte per cell changes nothing; sLoadMessage says why.
  int32_t iLoadTerrain();
  // Reads the map-cell section of a save or scenario at the file's position, after
  // taking the terrain from the map data file. The section is always consumed; a
  // section that ends early changes no cell.
  int32_t iLoad(MFileHandle file);
  int32_t iSave(MFileHandle file) const;
  // The same on bytes in memory: the terrain file's contents, and one section.
  int32_t iParseTerrain(std::span<const uint8_t> bytes);
  int32_t iParseCellSection(std::span<const uint8_t> bytes);
  void vWriteCellSection(std::span<uint8_t, kCellSectionBytes> out) const;
  // The text to show for the last failed load, in Shift-JIS; empty after success.
  const char* sLoadMessage() const { return loadMessage; }

  // The raw cell for the map's own fast paths; the cell must lie inside.
  const MHexCell& rCell(int32_t index) const { return cells[index]; }

  // Moves on whenever a cell carrying this castle number changes its terrain,
  // feature or castle number (from or to this one), and for every number at a
  // clear or a load; a castle's area and what its cells bring in are kept until it
  // moves on. 0 for a number outside 0..kMaxCastleNo.
  // No cell of the map costs less than this to enter, by its terrain and feature
  // (snow and blocking only ever raise a cost); kImpassable on a map no cell of
  // which can be entered. Worked out over the whole map after a clear or a load,
  // and lowered by any cell changed since, so it may lie below the truth.
  int32_t iEntryCostFloor() const;

  uint64_t iAreaGeneration(int32_t castleNo) const {
    return castleNo >= 0 && castleNo <= kMaxCastleNo ? wholeGeneration + areaGeneration[castleNo] : 0;
  }
  // Moves on whenever a cell within the reach of the near-water and flood answers
  // of a cell carrying this castle number changes its water trait, and for every
  // number at a clear or a load: while it and the area generation stay, those
  // answers stay for every cell carrying the number. 0 for a number outside
  // 0..kMaxCastleNo.
  uint64_t iNearWaterGeneration(int32_t castleNo) const {
    return castleNo >= 0 && castleNo <= kMaxCastleNo ? wholeGeneration + nearWaterGeneration[castleNo] : 0;
  }

 private:
  MHexCell* pCell(MPoint cell) { return bCellInside(cell) ? &cells[iCellIndex(cell)] : nullptr; }
  const MHexCell* pCell(MPoint cell) const {
    return bCellInside(cell) ? &cells[iCellIndex(cell)] : nullptr;
  }
  void vSetLoadMessage(int32_t result, int64_t fileSize);

  // The terrain or feature of a cell changed, its water trait was waterBefore; or
  // all of them changed.
  void vCellLayoutChanged(MPoint cell, const MHexCell& c, int32_t waterBefore);
  void vWholeLayoutChanged() {
    entryCostFloor = -1;
    mainCastleCellsKnown = false;
    answers.vForget();
    // Far above what the per-number counts can reach between two loads.
    wholeGeneration += uint64_t{1} << 40;
  }
  // bNearWater worked out from the cells around.
  bool bWorkOutNearWater(MPoint cell) const;
  bool bWorkOutFieldNearWildRiver(MPoint cell) const;

  MHexCell cells[kMapCells];
  char loadMessage[160] = {};
  mutable MMapAnswerCache answers;
  uint64_t wholeGeneration = uint64_t{1} << 40;
  uint64_t areaGeneration[kMaxCastleNo + 1] = {};
  uint64_t nearWaterGeneration[kMaxCastleNo + 1] = {};
  mutable int32_t entryCostFloor = -1;  // -1: to be worked out
  // The indexes of the cells of main-castle terrain, in the map's order.
  mutable std::vector<int32_t> mainCastleCells;
  mutable bool mainCastleCellsKnown = false;
};

extern MHexMap gHexMap;

// The answers read straight from a stored cell, for loops that already know the
// cell lies inside.
inline int32_t iStoredTerrain(const MHexCell& c) {
  return c.terrain >= TERRAIN_NONE && c.terrain <= TERRAIN_LAST ? c.terrain : TERRAIN_NONE;
}
inline int32_t iStoredFeature(const MHexCell& c) {
  return c.feature >= FEATURE_NONE && c.feature <= FEATURE_STORED_MAX ? c.feature : FEATURE_NONE;
}
// Inline: the month asks these millions of times.
inline int32_t MHexMap::iTerrain(MPoint cell) const {
  const MHexCell* c = pCell(cell);
  return c != nullptr ? iStoredTerrain(*c) : TERRAIN_NONE;
}
inline int32_t MHexMap::iFeature(MPoint cell) const {
  const MHexCell* c = pCell(cell);
  return c != nullptr ? iStoredFeature(*c) : FEATURE_NONE;
}
inline int32_t iStoredCastleNo(const MHexCell& c) {
  return c.castleNo >= 1 && c.castleNo <= kMaxCastleNo ? c.castleNo : 0;
}
int32_t iStoredCellKind(const MHexCell& c);

// What a cell gives the near-water and flood answers of the cells around it:
// still water (lake, estuary) and wild rivers count next door, tamed water
// (tamed rivers and shallows, bridges) within three, wild rivers within three for
// fields that may flood.
enum EWaterTrait : int32_t {
  WATER_NONE = 0,
  WATER_STILL = 1,
  WATER_WILD_RIVER = 2,
  WATER_TAMED = 3,
};
int32_t iWaterTrait(const MHexCell& c);

// Puts the map, the mark layer, the list of all cells and the installed hooks back
// to their state at program start, for tests.
void vResetMapForTest();
