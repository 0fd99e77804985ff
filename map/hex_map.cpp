/*
 * Keeps the layers of the map's cells, answers questions about terrain, water, castles and work
 * sites from them, and moves them to and from files. A change of terrain or feature ends in
 * vCellLayoutChanged, which brings the derived state up to date: the cost floor, the generation
 * counters and the answer cache. Area questions visit the neighbours or a distance box and hand
 * the cells to bCellPassesFilter. Code that rewrites the cells in bulk calls vWholeLayoutChanged
 * afterwards, because it goes round the setters. On a load the terrain comes first, from its own
 * file, and then the cell section from the file the caller has open.
 */
#include "map/hex_map.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "map/cell_list.h"
#include "map/map_window.h"
#include "map/movement_rules.h"
#include "units/unit.h"
#include "world/world.h"
#include "people/castle.h"
#include "platform/format.h"
#include "platform/sjis.h"
#include "platform/util.h"
#include "world/handle_list.h"
#include "units/unit_cell_index.h"

// When nonzero, vMainCastleCellsInBox works its answer out a second time by visiting the box and
// aborts the program if the two differ.
int32_t gCheckMapAnswers = kKeptAnswerChecksByDefault;

// The near-water and wild-river questions use the answer cache on this map alone; another MHexMap
// works them out at each call.
MHexMap gHexMap;

namespace {

constexpr const char kTerrainFileName[] = "C:MAPDATA.KDX";

}  // namespace

// --- Geometry ---------------------------------------------------------------------------

int32_t MHexMap::iDistance(MPoint a, MPoint b) const {
  // A cell outside the map gives 0, the same as two equal cells, so a caller that must tell these
  // apart has to check the cells itself.
  if (!bCellInside(a) || !bCellInside(b)) return 0;
  return iCellDistance(a.x, a.y, b.x, b.y);
}

// Tries the four steps from a and compares where each one lands with b. Equal cells, cells farther
// apart and cells outside the map all give -1.
int32_t MHexMap::iNeighbourDirection(MPoint a, MPoint b) const {
  if (!bCellInside(a) || !bCellInside(b)) return -1;
  for (int32_t dir = 0; dir < 4; ++dir) {
    MPoint n = a;
    if (bStepCell(n, dir) && n == b) return dir;
  }
  return -1;
}

// Gives a rough heading from the signs of the differences, not a path, and does not check that the
// points lie on the map. Equal points give -1.
int32_t MHexMap::iDirectionToward(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
  if (x1 == x2 && y1 == y2) return -1;
  if (y1 == y2) {
    const int32_t r = iRandomBelow(2);
    // No step leads straight along a row, so one of the two directions on the proper side is
    // drawn. To the left, r gives 1 or 2; to the right it gives 3, or 4 % 4 = 0. Random numbers
    // are drawn in this case alone.
    return (x2 < x1 ? 1 + r : 3 + r) % 4;
  }
  // Odd rows lie half a cell further right, so a target in the same column counts as left of an
  // odd row and right of an even one. From (5, 3) to (5, 2) the answer is up-left, from (5, 4) to
  // (5, 3) up-right.
  const bool toLeft = x2 < x1 || (x2 == x1 && (y1 & 1) != 0);
  if (toLeft) return y2 < y1 ? DIR_UP_LEFT : DIR_DOWN_LEFT;
  return y2 < y1 ? DIR_UP_RIGHT : DIR_DOWN_RIGHT;
}

// --- Cell layers ----------------------------------------------------------------------

int32_t MHexMap::iSetTerrain(MPoint cell, int32_t terrain) {
  MHexCell* c = pCell(cell);
  if (c == nullptr) return TERRAIN_NONE;
  const bool changed = c->terrain != terrain;
  // Must be read before the write: vCellLayoutChanged compares it with the trait after the change
  // to decide how far the change reaches.
  const int32_t waterBefore = iWaterTrait(*c);
  c->terrain = terrain;
  if (changed) {
    // The kept list of main-castle cells depends on terrain alone, which is why iSetFeature leaves
    // this mark as it is.
    mainCastleCellsKnown = false;
    vCellLayoutChanged(cell, *c, waterBefore);
  }
  return terrain;
}

int32_t MHexMap::iSetFeature(MPoint cell, int32_t feature) {
  MHexCell* c = pCell(cell);
  if (c == nullptr) return FEATURE_NONE;
  // A feature code out of range is stored as none, and the stored code is what the caller gets
  // back, so the result may differ from the argument.
  const int32_t stored = feature >= 0 && feature <= FEATURE_LAST ? feature : FEATURE_NONE;
  const bool changed = c->feature != stored;
  const int32_t waterBefore = iWaterTrait(*c);
  c->feature = stored;
  if (changed) vCellLayoutChanged(cell, *c, waterBefore);
  return c->feature;
}

int32_t MHexMap::iCellKind(MPoint cell) const {
  const MHexCell* c = pCell(cell);
  return c != nullptr ? iStoredCellKind(*c) : KIND_PLAIN;
}

int32_t iStoredCellKind(const MHexCell& c) {
  // The feature decides before the terrain. A feature class k gives KIND_FEATURE_BASE + k, and the
  // terrain class counts when the feature has no class; with neither, the cell is plain.
  const int32_t featureClass = iFeatureClassOf(iStoredFeature(c));
  if (featureClass >= 0) return KIND_FEATURE_BASE + featureClass;
  const int32_t terrainClass = iTerrainClassOf(iStoredTerrain(c));
  return terrainClass >= 0 ? terrainClass : KIND_PLAIN;
}

int32_t iWaterTrait(const MHexCell& c) {
  // Reduces the kind to what the answers of nearby cells depend on. River and shallows share one
  // trait, so turning one into the other leaves the cached answers around the cell standing.
  switch (iStoredCellKind(c)) {
    case KIND_LAKE:
    case KIND_ESTUARY:
      return WATER_STILL;
    case KIND_RIVER:
    case KIND_SHALLOWS:
      return WATER_WILD_RIVER;
    case KIND_BRIDGE:
    case KIND_TAMED_RIVER:
    case KIND_TAMED_SHALLOWS:
      return WATER_TAMED;
    default:
      return WATER_NONE;
  }
}

int32_t MHexMap::iCastleNo(MPoint cell) const {
  const MHexCell* c = pCell(cell);
  return c != nullptr ? iStoredCastleNo(*c) : 0;
}

// Sea, lake and mountains belong to no castle's land, whatever is written.
int32_t MHexMap::iSetCastleNo(MPoint cell, int32_t castleNo) {
  MHexCell* c = pCell(cell);
  if (c == nullptr) return 0;
  const int32_t terrain = iStoredTerrain(*c);
  const bool landless = terrain == TERRAIN_SEA || terrain == TERRAIN_LAKE || terrain == TERRAIN_MOUNTAINS;
  const uint8_t stored = landless || castleNo < 0 || castleNo > kMaxCastleNo ? 0 : static_cast<uint8_t>(castleNo);
  if (c->castleNo != stored) {
    // The old castle loses the cell and the new one gains it, so both counters move. The first
    // must be raised before the write, while the cell still names the old castle.
    ++areaGeneration[iStoredCastleNo(*c)];
    c->castleNo = stored;
    ++areaGeneration[iStoredCastleNo(*c)];
  }
  return c->castleNo;
}

int32_t MHexMap::iZoneNo(MPoint cell) const {
  const MHexCell* c = pCell(cell);
  if (c == nullptr) return 0;
  // The range is checked on reading as well as in iSetZoneNo, because iParseCellSection stores the
  // byte from the file as it is.
  return c->zoneNo >= 1 && c->zoneNo <= kMaxCastleNo ? c->zoneNo : 0;
}

int32_t MHexMap::iSetZoneNo(MPoint cell, int32_t zoneNo) {
  MHexCell* c = pCell(cell);
  if (c == nullptr) return 0;
  c->zoneNo = zoneNo < 0 || zoneNo > kMaxCastleNo ? 0 : static_cast<uint8_t>(zoneNo);
  return c->zoneNo;
}

int32_t MHexMap::iSetFlags(MPoint cell, int32_t mask) {
  MHexCell* c = pCell(cell);
  if (c == nullptr) return 0;
  // The top four bits of this word are the region number that iRegion reads, so a mask that
  // reaches bits 12 to 15 changes the region too.
  c->flags = static_cast<uint16_t>(c->flags | mask);
  return c->flags;
}

int32_t MHexMap::iClearFlags(MPoint cell, int32_t mask) {
  MHexCell* c = pCell(cell);
  if (c == nullptr) return 0;
  // Clearing the top four bits puts the cell in region 0; it does not leave it without a region.
  c->flags = static_cast<uint16_t>(c->flags & ~mask);
  return c->flags;
}

int32_t MHexMap::iTestFlags(MPoint cell, int32_t mask) const {
  const MHexCell* c = pCell(cell);
  return c != nullptr ? (c->flags & mask) : 0;
}

// Region numbers 12..15 in the flag word mean no region.
int32_t MHexMap::iRegion(MPoint cell) const {
  const MHexCell* c = pCell(cell);
  // 0xC000 is region 12 shifted into place, so one comparison covers 12 to 15: 0xB123 gives 11,
  // and 0xC000 gives -1.
  if (c == nullptr || c->flags >= 0xC000) return -1;
  return c->flags >> 12;
}

bool MHexMap::bOutsideRegions10And11(MPoint cell) const {
  // Needed because iRegion gives -1 outside the map, which would pass the test below. A cell
  // inside the map that has no region does count as outside regions 10 and 11.
  if (!bCellInside(cell)) return false;
  const int32_t region = iRegion(cell);
  return region != 10 && region != 11;
}

bool MHexMap::bIsRiverOrShallows(MPoint cell) const {
  const int32_t cls = iFeatureClass(cell);
  // A range test over the class numbers, tamed water included. It relies on the river and shallows
  // classes being neighbours in the enum; a new class put between them would be taken for water.
  return cls >= FCLASS_TAMED_RIVER && cls <= FCLASS_SHALLOWS;
}

bool MHexMap::bIsWildRiver(MPoint cell) const {
  const int32_t cls = iFeatureClass(cell);
  return cls == FCLASS_RIVER || cls == FCLASS_SHALLOWS;
}

bool MHexMap::bIsTamedRiverOrBridge(MPoint cell) const {
  const int32_t cls = iFeatureClass(cell);
  // A bridge is a class of terrain while rivers are classes of feature, so both layers have to be
  // asked.
  return cls == FCLASS_TAMED_RIVER || cls == FCLASS_TAMED_SHALLOWS || iTerrainClass(cell) == TCLASS_BRIDGE;
}

// --- Castles and units on cells -------------------------------------------------------

MCastleHandle MHexMap::pCastleAt(MPoint cell) const {
  const int32_t castleNo = iCastleNo(cell);
  if (castleNo == 0) return MCastleHandle();
  // A castle record that is not in use answers as no castle.
  const MCastleHandle castle = gWorld.pCastle(castleNo);
  return castle->bIsValid() ? castle : MCastleHandle();
}

MCastleHandle MHexMap::pCastleOnCell(MPoint cell) const {
  // The castle number marks all of a castle's land, so the terrain is what singles out the cell
  // with the castle itself.
  return iTerrain(cell) == TERRAIN_MAIN_CASTLE ? pCastleAt(cell) : MCastleHandle();
}

MCastleHandle MHexMap::pAdjacentCastle(MPoint cell) const {
  if (!bCellInside(cell)) return MCastleHandle();
  for (int32_t dir = 0; dir < 4; ++dir) {
    MPoint n = cell;
    // The first main castle in direction order settles the answer, even if pCastleAt then gives
    // none for it; later directions are not tried.
    if (bStepCell(n, dir) && iTerrain(n) == TERRAIN_MAIN_CASTLE) return pCastleAt(n);
  }
  return MCastleHandle();
}

MPoint MHexMap::ptAdjacentBay(MPoint cell) const {
  if (!bCellInside(cell)) return MPoint(-1, -1);
  for (int32_t dir = 0; dir < 4; ++dir) {
    MPoint n = cell;
    if (bStepCell(n, dir) && bIsBay(n)) return n;
  }
  return MPoint(-1, -1);
}

bool MHexMap::bCastleOwnedBy(MPoint cell, MHouseHandle house) const {
  // Without this test a castle with no owner could compare equal to the empty house.
  if (house.bIsNone()) return false;
  const MCastleHandle castle = pCastleAt(cell);
  if (castle.bIsNone()) return false;
  return castle->pOwner() == house;
}

bool MHexMap::bCastleIs(MPoint cell, MCastleHandle castle) const {
  // The same care as above: land without a castle gives an empty handle, which must not match an
  // empty argument.
  return !castle.bIsNone() && pCastleAt(cell) == castle;
}

// The cell index answers what a walk over the world's unit list would.
MUnitHandle MHexMap::pUnitAt(MPoint cell, int32_t options) const {
  // The flag is a quick way out before the index is asked, so it has to be set wherever a unit
  // stands; a unit on a cell without it is not found here.
  if (iTestFlags(cell, CELL_UNIT) == 0) return MUnitHandle();
  return gUnitCellIndex.pFirstAt(cell, options);
}

// --- Work sites -------------------------------------------------------------------------

bool MHexMap::bCanBuildFeature(MPoint cell, int32_t featureClass) const {
  if (!bCellInside(cell)) return false;
  // A cell that already carries the wanted class is refused, so this answers for new building, not
  // for raising a level.
  if (iFeatureClass(cell) == featureClass || bIsRiverOrShallows(cell) || bIsGoldMine(cell)) return false;
  const int32_t terrainClass = iTerrainClass(cell);
  return terrainClass == TCLASS_PLAIN || terrainClass == TCLASS_ROAD;
}

bool MHexMap::bCanBuildTown(MPoint cell) const {
  // No feature has class 99, so only the town's own third level is ruled out.
  constexpr int32_t kNoFeatureHasThisClass = 99;
  return iFeature(cell) != FEATURE_TOWN_3 && bCanBuildFeature(cell, kNoFeatureHasThisClass);
}

bool MHexMap::bCanBuildBranchCastle(MPoint cell) const {
  if (!bCellInside(cell)) return false;
  if (bIsRiverOrShallows(cell) || iFeatureClass(cell) == FCLASS_BRANCH_CASTLE || bIsGoldMine(cell)) return false;
  const int32_t terrain = iTerrain(cell);
  // Compares terrain codes, not classes, so these two codes alone pass.
  return terrain == TERRAIN_HILLS || terrain == TERRAIN_PLAIN;
}

bool MHexMap::bCanReclaim(MPoint cell) const {
  if (!bCellInside(cell) || bIsGoldMine(cell) || bIsRiverOrShallows(cell)) return false;
  const int32_t terrainClass = iTerrainClass(cell);
  switch (iFeature(cell)) {
    case FEATURE_FIELD:
      // A field on hills is refused even beside water; any other field follows the paddy rule
      // below.
      if (iTerrain(cell) == TERRAIN_HILLS) return false;
      [[fallthrough]];
    case FEATURE_PADDY_1:
    case FEATURE_PADDY_2:
      return terrainClass == TCLASS_MARSH || bNearWater(cell);
    case FEATURE_PADDY_3:
      return false;
    default:
      if (terrainClass == TCLASS_MARSH) return true;
      // Marsh needs no water nearby, but plain and road do. The search for water comes last, after
      // the cheaper tests.
      if (terrainClass == TCLASS_PLAIN || terrainClass == TCLASS_ROAD) return bNearWater(cell);
      return false;
  }
}

bool MHexMap::bCanReclaimDry(MPoint cell) const {
  if (!bCellInside(cell) || bIsRiverOrShallows(cell) || bIsGoldMine(cell)) return false;
  const int32_t terrainClass = iTerrainClass(cell);
  if (terrainClass == TCLASS_MARSH || iFeature(cell) == FEATURE_FIELD) return false;
  if (terrainClass == TCLASS_HILLS) return true;
  // The opposite of the water test in bCanReclaim. On plain or road that both methods let through
  // to this test, a cell fits one kind of reclaiming or the other, not both.
  if (terrainClass == TCLASS_PLAIN || terrainClass == TCLASS_ROAD) return !bNearWater(cell);
  return false;
}

// A neighbour counts with untamed water too; farther away only tamed rivers and
// bridges do.
bool MHexMap::bNearWater(MPoint cell) const {
  if (!bCellInside(cell)) return false;
  // The filters read the world's map, whose generation the cache follows.
  if (this != &gHexMap) return bWorkOutNearWater(cell);
  return answers.bAnswer(ANSWER_NEAR_WATER, iCellIndex(cell), [&] { return bWorkOutNearWater(cell); });
}

namespace {

// What entering the cell costs by its layout alone.
int32_t iBareEntryCost(const MHexCell& c) {
  MHexCell bare = c;
  // The flag word holds passing state such as CELL_UNIT. Leaving it out means that iSetFlags and
  // iClearFlags need not touch the cost floor.
  bare.flags = 0;
  return iCellMoveCost(bare);
}

}  // namespace

int32_t MHexMap::iEntryCostFloor() const {
  // Negative means not worked out yet. The result is a lower bound, not always the exact minimum:
  // a change can lower it but not raise it. If the single cell of cost 2 becomes 5, the floor
  // stays 2; a new cell of cost 1 brings it to 1. With no cell that can be entered it is
  // kImpassable.
  if (entryCostFloor < 0) {
    entryCostFloor = kImpassable;
    for (const MHexCell& c : cells) {
      const int32_t cost = iBareEntryCost(c);
      if (cost != kImpassable) entryCostFloor = std::min(entryCostFloor, cost);
    }
  }
  return entryCostFloor;
}

// Only a change of what the cell gives the answers around it reaches them; any
// change may alter the cell's own answers (a field near a wild river is a field).
void MHexMap::vCellLayoutChanged(MPoint cell, const MHexCell& c, int32_t waterBefore) {
  const int32_t cost = iBareEntryCost(c);
  // Call this after the cell has been written, since the cost is that of the new layout. An
  // unknown floor is left alone, as iEntryCostFloor will scan all cells anyway.
  if (entryCostFloor >= 0 && cost != kImpassable) entryCostFloor = std::min(entryCostFloor, cost);
  ++areaGeneration[iStoredCastleNo(c)];
  if (iWaterTrait(c) == waterBefore) {
    answers.vOwnCellChanged(iCellIndex(cell));
    return;
  }
  answers.vCellChanged(cell.x, cell.y);
  // The reach has to cover the farthest cell whose answer looks at this one. Both cached questions
  // search to distance 3, so searching farther there means checking kReach as well.
  const int32_t reach = MMapAnswerCache::kReach;
  for (int32_t x = std::max(cell.x - reach, 0); x <= std::min(cell.x + reach, kMapWidth - 1); ++x) {
    for (int32_t y = std::max(cell.y - reach, 0); y <= std::min(cell.y + reach, kMapHeight - 1); ++y) {
      // A castle with several cells in reach is counted up several times, which does no harm: what
      // matters is that the number has changed.
      ++nearWaterGeneration[iStoredCastleNo(cells[iCellIndex(x, y)])];
    }
  }
}

bool MHexMap::bWorkOutNearWater(MPoint cell) const {
  // The two tests differ in what untamed water counts for: bAnyNeighbourMatches passes 1 to the
  // filter and bAnyWithinDistance passes 0. So a lake next door is enough, while one two steps
  // away is not.
  return bAnyNeighbourMatches(cell, PICK_RIVER_WORK, -1) ||
         bAnyWithinDistance(cell, 3, PICK_RIVER_WORK, -1);
}

int32_t MHexMap::iRiverWorkValue(MPoint cell, int32_t v) const {
  // The caller chooses with v what untamed water is worth, while tamed water and bridges count 1
  // regardless. With v = 0 a lake gives 0 and a bridge still gives 1.
  switch (iCellKind(cell)) {
    case KIND_LAKE:
    case KIND_ESTUARY:
    case KIND_RIVER:
    case KIND_SHALLOWS:
      return v;
    case KIND_BRIDGE:
    case KIND_TAMED_RIVER:
    case KIND_TAMED_SHALLOWS:
      return 1;
    default:
      return 0;
  }
}

bool MHexMap::bFieldNearWildRiver(MPoint cell) const {
  if (!bCellInside(cell)) return false;
  if (this != &gHexMap) return bWorkOutFieldNearWildRiver(cell);
  return answers.bAnswer(ANSWER_FIELD_NEAR_WILD_RIVER, iCellIndex(cell),
                         [&] { return bWorkOutFieldNearWildRiver(cell); });
}

bool MHexMap::bWorkOutFieldNearWildRiver(MPoint cell) const {
  if (iFeature(cell) != FEATURE_FIELD || iTerrain(cell) == TERRAIN_HILLS) return false;
  bool found = false;
  vVisitDistanceBox(cell.x, cell.y, 3, [&](int32_t x, int32_t y) {
    // Each visit overwrites the result, which is right only because returning true ends the visit
    // at the first match.
    found = bIsWildRiver(MPoint(x, y));
    return found;
  });
  return found;
}

void MHexMap::vDegradeFeature(MPoint cell) {
  switch (iFeature(cell)) {
    case FEATURE_FIELD:
    case FEATURE_PADDY_1:
    case FEATURE_TOWN_1:
    case FEATURE_SMITHY:
    case FEATURE_CHURCH:
    case FEATURE_VILLAGE:
    case FEATURE_EMBANKMENT:
    case FEATURE_BARRIER:
      iSetFeature(cell, FEATURE_NONE);
      break;
    case FEATURE_PADDY_2:
    case FEATURE_PADDY_3:
    case FEATURE_TOWN_2:
    case FEATURE_TOWN_3:
      // Relies on the levels having consecutive codes, so that one less is the level below:
      // FEATURE_PADDY_3 becomes FEATURE_PADDY_2. Going through iSetFeature keeps the cached
      // answers in step.
      iSetFeature(cell, iFeature(cell) - 1);
      break;
    default:
      break;
  }
}

// --- Area tests ---------------------------------------------------------------------------

bool MHexMap::bAnyWithinDistance(MPoint cell, int32_t n, uint32_t flags, int32_t value) const {
  // The current house serves as both owner and pick house, so with PICK_OWNER or
  // PICK_NO_ENEMY_ARMY the answer changes with it and must not be kept per cell. The cached water
  // test uses neither flag.
  const MHouseHandle house = gWorld.currentHouse;
  bool found = false;
  vVisitDistanceBox(cell.x, cell.y, n, [&](int32_t x, int32_t y) {
    found = bCellPassesFilter(x, y, flags, value, house, house, 0);
    return found;
  });
  return found;
}

bool MHexMap::bAnyNeighbourMatches(MPoint cell, uint32_t flags, int32_t value) const {
  if (!bCellInside(cell)) return false;
  const MHouseHandle house = gWorld.currentHouse;
  for (int32_t dir = 0; dir < 4; ++dir) {
    MPoint n = cell;
    // The cell itself is not tested, and a step that would leave the map is skipped.
    if (bStepCell(n, dir) && bCellPassesFilter(n.x, n.y, flags, value, house, house, 1)) return true;
  }
  return false;
}

bool MHexMap::bAnyWithinDistanceTerrain(MPoint cell, int32_t n, int32_t value) const {
  return bAnyWithinDistance(cell, n, PICK_TERRAIN, value);
}
bool MHexMap::bAnyWithinDistanceFeature(MPoint cell, int32_t n, int32_t value) const {
  return bAnyWithinDistance(cell, n, PICK_FEATURE, value);
}
bool MHexMap::bAnyWithinDistanceTerrainClass(MPoint cell, int32_t n, int32_t value) const {
  return bAnyWithinDistance(cell, n, PICK_TERRAIN_CLASS, value);
}
bool MHexMap::bAnyWithinDistanceFeatureClass(MPoint cell, int32_t n, int32_t value) const {
  return bAnyWithinDistance(cell, n, PICK_FEATURE_CLASS, value);
}
bool MHexMap::bAnyNeighbourTerrain(MPoint cell, int32_t value) const {
  return bAnyNeighbourMatches(cell, PICK_TERRAIN, value);
}
bool MHexMap::bAnyNeighbourFeature(MPoint cell, int32_t value) const {
  return bAnyNeighbourMatches(cell, PICK_FEATURE, value);
}
bool MHexMap::bAnyNeighbourTerrainClass(MPoint cell, int32_t value) const {
  return bAnyNeighbourMatches(cell, PICK_TERRAIN_CLASS, value);
}
bool MHexMap::bAnyNeighbourFeatureClass(MPoint cell, int32_t value) const {
  return bAnyNeighbourMatches(cell, PICK_FEATURE_CLASS, value);
}

namespace {

// The box of the distance pick around a cell worked out from its corners instead
// of visited cell by cell: the corners step as the visit's do, and the edge column
// keeps every other row.
struct MDistanceBox {
  // Stays true for a negative distance or a centre outside the map. It must be checked before the
  // corners are used, because their zeros would otherwise describe the cell (0, 0).
  bool empty = true;
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t edgeColumn = 0;
  int32_t edgeParity = 0;

  // Must follow vVisitDistanceBox step for step, stuck corners included; a change to one belongs
  // in the other too, or the check in vMainCastleCellsInBox aborts.
  MDistanceBox(int32_t x, int32_t y, int32_t n) {
    if (n < 0 || !bCellInside(x, y)) return;
    empty = false;
    x1 = x2 = x;
    y1 = y2 = y;
    bool firstStuck = false;
    bool secondStuck = false;
    for (int32_t i = 0; i < n && !(firstStuck && secondStuck); ++i) {
      if (!firstStuck) firstStuck = !bStepCell(x1, y1, DIR_UP_LEFT);
      if (!secondStuck) secondStuck = !bStepCell(x2, y2, DIR_DOWN_RIGHT);
    }
    // Around (5, 4) at distance 1 the corners are (4, 3) and (5, 5) and the parity is 0 ^ 1 = 1,
    // so the edge column is 4. It keeps rows 3 and 5, column 5 keeps rows 3 to 5, and that makes
    // the cell and its four neighbours.
    edgeParity = (y & 1) ^ (n & 1);
    edgeColumn = edgeParity == 1 ? x1 : x2;
  }
  bool bHolds(int32_t x, int32_t y) const {
    if (empty || !bCellInside(x, y)) return false;
    if (x < x1 || x > x2 || y < y1 || y > y2) return false;
    return x != edgeColumn || (y & 1) == edgeParity;
  }
};

}  // namespace

bool MHexMap::bInDistanceBox(int32_t x, int32_t y, int32_t n, MPoint target) const {
  return MDistanceBox(x, y, n).bHolds(target.x, target.y);
}

// The box is visited column by column, the map's order of cells, so the kept cells
// filtered by the box come in the visit's order.
void MHexMap::vMainCastleCellsInBox(int32_t x, int32_t y, int32_t n, std::vector<MPoint>& out) const {
  if (!mainCastleCellsKnown) {
    mainCastleCells.clear();
    // Going through the cells in index order leaves the list sorted, which both the binary search
    // and the order of the output need.
    for (int32_t i = 0; i < kMapCells; ++i) {
      if (iStoredTerrain(cells[i]) == TERRAIN_MAIN_CASTLE) mainCastleCells.push_back(i);
    }
    mainCastleCellsKnown = true;
  }
  out.clear();
  const MDistanceBox box(x, y, n);
  if (!box.empty) {
    // The box's columns hold a run of the kept cells.
    auto it = std::lower_bound(mainCastleCells.begin(), mainCastleCells.end(), iCellIndex(box.x1, 0));
    // One past the last index of column x2. For the map's last column this is no real cell, but it
    // is used only as a bound.
    const int32_t end = iCellIndex(box.x2 + 1, 0);
    for (; it != mainCastleCells.end() && *it < end; ++it) {
      const MPoint cell = ptCellOfIndex(*it);
      // The run covers whole columns, so the rows and the edge column still have to be tested.
      if (box.bHolds(cell.x, cell.y)) out.push_back(cell);
    }
  }
  if (gCheckMapAnswers != 0) {
    std::vector<MPoint> visited;
    vVisitDistanceBox(x, y, n, [&](int32_t cx, int32_t cy) {
      if (iStoredTerrain(cells[iCellIndex(cx, cy)]) == TERRAIN_MAIN_CASTLE) visited.emplace_back(cx, cy);
      // Returning false keeps the visit going to its end, so that all matches are gathered; the
      // comparison below covers their order as well.
      return false;
    });
    if (visited != out) {
      std::fprintf(stderr, "map: the kept main-castle cells around %d,%d are stale\n", static_cast<int>(x),
                   static_cast<int>(y));
      std::abort();
    }
  }
}

bool MHexMap::bCellOnScreen(MPoint cell) const {
  return bCellInside(cell) && gMapWindow.bCellOnScreen(cell);
}

// --- Loading and saving -----------------------------------------------------------------

void MHexMap::vClear() {
  for (MHexCell& c : cells) c = MHexCell();
  loadMessage[0] = '\0';
  // The cells were written directly, not through the setters, so everything derived from the
  // layout has to be dropped here.
  vWholeLayoutChanged();
}

void MHexMap::vSetLoadMessage(int32_t result, int64_t fileSize) {
  // The message prints 32-bit numbers, so a larger size is shown as INT32_MAX instead of wrapping
  // round.
  const int32_t shownSize = fileSize > INT32_MAX ? INT32_MAX : static_cast<int32_t>(fileSize);
  switch (result) {
    case MAPFILE_MISSING:
      iFormatText(loadMessage, SJ("地図データ %s を開けません"), kTerrainFileName);
      break;
    case MAPFILE_WRONG_SIZE:
      iFormatText(loadMessage, SJ("地図データ %s の大きさが違います（%d バイト、正しくは %d バイト）"),
                  kTerrainFileName, shownSize, kTerrainFileBytes);
      break;
    case MAPFILE_SHORT_READ:
      iFormatText(loadMessage, SJ("地図のデータが途中で終わっています"));
      break;
    default:
      loadMessage[0] = '\0';
      break;
  }
}

namespace {

// Closes a file opened here on every way out.
class MOpenFile {
 public:
  explicit MOpenFile(MFile& f) : file(f) {}
  ~MOpenFile() {
    if (file.bIsOpen()) bCloseFile(file.handle);
    // Marks the MFile as closed, so that the old handle is not used again through it.
    file.handle = kInvalidFileHandle;
  }
  MOpenFile(const MOpenFile&) = delete;
  MOpenFile& operator=(const MOpenFile&) = delete;

 private:
  MFile& file;
};

// The files store the low byte first: 0x34 0x12 reads as 0x1234, and 0xFF 0xFF reads as -1 here
// but 65535 in iReadU16.
int16_t iReadS16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }
uint16_t iReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void vWriteU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

int32_t MHexMap::iParseTerrain(std::span<const uint8_t> bytes) {
  if (bytes.size() != static_cast<size_t>(kTerrainFileBytes)) {
    vSetLoadMessage(MAPFILE_WRONG_SIZE, static_cast<int64_t>(bytes.size()));
    return MAPFILE_WRONG_SIZE;
  }
  // One signed byte per cell, in index order, so 0xFF becomes -1. Features, flags and numbers stay
  // as they are, and a wrong size has already returned before any cell changed.
  for (int32_t i = 0; i < kMapCells; ++i) cells[i].terrain = static_cast<int8_t>(bytes[static_cast<size_t>(i)]);
  loadMessage[0] = '\0';
  vWholeLayoutChanged();
  return MAPFILE_OK;
}

int32_t MHexMap::iLoadTerrain() {
  MFile file;
  if (!file.bOpen(kTerrainFileName, 0)) {
    vSetLoadMessage(MAPFILE_MISSING, 0);
    return MAPFILE_MISSING;
  }
  // Declared after the file and therefore destroyed before it, while its reference is still good;
  // it covers the early returns below.
  MOpenFile closer(file);
  const int32_t size = file.iSize();
  if (size != kTerrainFileBytes) {
    vSetLoadMessage(MAPFILE_WRONG_SIZE, size);
    return MAPFILE_WRONG_SIZE;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(kTerrainFileBytes));
  if (iReadFile(file.handle, bytes.data(), kTerrainFileBytes) != kTerrainFileBytes) {
    vSetLoadMessage(MAPFILE_SHORT_READ, 0);
    return MAPFILE_SHORT_READ;
  }
  return iParseTerrain(bytes);
}

int32_t MHexMap::iParseCellSection(std::span<const uint8_t> bytes) {
  if (bytes.size() != static_cast<size_t>(kCellSectionBytes)) {
    vSetLoadMessage(MAPFILE_SHORT_READ, 0);
    return MAPFILE_SHORT_READ;
  }
  // Every field is stored as read; the accessors read values out of range as none.
  for (int32_t i = 0; i < kMapCells; ++i) {
    const uint8_t* p = bytes.data() + static_cast<size_t>(i) * 8;
    MHexCell& c = cells[i];
    c.flags = iReadU16(p);
    c.feature = iReadS16(p + 2);
    // A cell takes 8 bytes, so cell 2 starts at byte 16. The castle and zone numbers fill two
    // bytes each, of which the low one is read; vWriteCellSection writes the high one as 0.
    c.castleNo = p[4];
    c.zoneNo = p[6];
  }
  vWholeLayoutChanged();
  return MAPFILE_OK;
}

// The section is read whole before any cell changes, so that a file that ends
// early leaves the map as it was; the terrain always comes from the map data file.
int32_t MHexMap::iLoad(MFileHandle file) {
  // A failure here does not end the load: the cell section is still read, and this result is
  // returned at the end if the section was good.
  const int32_t terrainResult = iLoadTerrain();
  char terrainMessage[sizeof(loadMessage)];
  std::memcpy(terrainMessage, loadMessage, sizeof(loadMessage));

  std::vector<uint8_t> bytes(static_cast<size_t>(kCellSectionBytes));
  const int32_t got = iReadFile(file, bytes.data(), kCellSectionBytes);
  const int32_t sectionResult =
      iParseCellSection(std::span<const uint8_t>(bytes.data(), got > 0 ? static_cast<size_t>(got) : 0));
  // A bad section outranks a terrain failure: its result is returned and its message stays.
  if (sectionResult != MAPFILE_OK) return sectionResult;
  std::memcpy(loadMessage, terrainMessage, sizeof(loadMessage));
  return terrainResult;
}

void MHexMap::vWriteCellSection(std::span<uint8_t, kCellSectionBytes> out) const {
  for (int32_t i = 0; i < kMapCells; ++i) {
    uint8_t* p = out.data() + static_cast<size_t>(i) * 8;
    const MHexCell& c = cells[i];
    vWriteU16(p, c.flags);
    vWriteU16(p + 2, static_cast<uint16_t>(c.feature));
    vWriteU16(p + 4, c.castleNo);
    vWriteU16(p + 6, c.zoneNo);
  }
}

int32_t MHexMap::iSave(MFileHandle file) const {
  std::vector<uint8_t> bytes(static_cast<size_t>(kCellSectionBytes));
  vWriteCellSection(std::span<uint8_t, kCellSectionBytes>(bytes.data(), kCellSectionBytes));
  // The section goes out in one write, and anything short of the full length counts as a failure.
  return iWriteFile(file, bytes.data(), kCellSectionBytes) == kCellSectionBytes ? MAPFILE_OK : MAPFILE_WRITE_FAILED;
}
