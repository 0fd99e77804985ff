#include "map/cell_list.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "map/hex_map.h"
#include "units/unit.h"
#include "world/world.h"
#include "people/castle.h"
#include "people/castle_area_cache.h"
#include "map/mark_layer.h"
#include "platform/file.h"
#include "platform/sjis.h"
#include "platform/system.h"
#include "platform/util.h"

namespace {

uint16_t gAllCellsBuffer[kMapCells];

// Marks of the search layer that keep a cell out of the marked area: a foreign
// castle, a friendly or an enemy unit standing there.
constexpr uint16_t kMarkedAreaExcluded = 0x1000 | 0x4000 | 0x8000;

// The filter's tests that read nothing but the cell's flag word.
constexpr uint32_t kFlagWordTests = PICK_SNOW | PICK_FLOODED | PICK_STORM | PICK_REGION_SET;

bool bFlagWordPasses(uint16_t word, uint32_t flags, int32_t value) {
  if ((flags & PICK_SNOW) != 0 && (word & CELL_SNOW) == 0) return false;
  if ((flags & PICK_FLOODED) != 0 && (word & CELL_FLOODED) == 0) return false;
  if ((flags & PICK_STORM) != 0 && (word & CELL_STORM) == 0) return false;
  if ((flags & PICK_REGION_SET) != 0) {
    // Region numbers 12..15 mean no region, which tests bit 31.
    const int32_t region = word >= 0xC000 ? -1 : word >> 12;
    const uint32_t bit = static_cast<uint32_t>(region) & 31u;
    if (((static_cast<uint32_t>(value) >> bit) & 1u) == 0) return false;
  }
  return true;
}

// The tests the area pick from a kept area asks itself.
constexpr uint32_t kAreaPickDirectTests =
    PICK_FIRST | PICK_SAME_CASTLE | PICK_TERRAIN | PICK_FEATURE | PICK_NO_FEATURE | PICK_NO_UNIT | kFlagWordTests;

}  // namespace

MList gAllCells(gAllCellsBuffer, kMapCells);

bool bCellPassesFilter(int32_t x, int32_t y, uint32_t flags, int32_t value, const MHouseHandle& owner,
                       const MHouseHandle& pickHouse, int32_t riverValue) {
  const MPoint cell(x, y);
  const MHexMap& map = gHexMap;
  if (!bCellInside(cell)) return false;
  // The tests of the cell's own layers read its stored record once: the picks ask
  // this of every cell they visit.
  const MHexCell& stored = map.rCell(iCellIndex(cell));
  const int32_t terrain = iStoredTerrain(stored);
  const int32_t feature = iStoredFeature(stored);
  if ((flags & PICK_TERRAIN) != 0 && terrain != value) return false;
  if ((flags & PICK_FEATURE) != 0 && feature != value) return false;
  if ((flags & PICK_TERRAIN_CLASS) != 0 && iTerrainClassOf(terrain) != value) return false;
  if ((flags & PICK_FEATURE_CLASS) != 0 && iFeatureClassOf(feature) != value) return false;
  if ((flags & PICK_NO_FEATURE) != 0 && feature != FEATURE_NONE) return false;
  if ((flags & PICK_ROAD) != 0 && iTerrainClassOf(terrain) != TCLASS_ROAD) return false;
  if ((flags & PICK_RIVER_WORK) != 0 && map.iRiverWorkValue(cell, riverValue) == 0) return false;
  if (!bFlagWordPasses(stored.flags, flags, value)) return false;
  if ((flags & PICK_NOT_WATER) != 0 && map.bIsWaterKind(cell)) return false;
  if ((flags & PICK_PASSABLE) != 0 && !map.bIsPassable(cell)) return false;
  if ((flags & PICK_OWNER) != 0 && !map.bCastleOwnedBy(cell, owner)) return false;
  if ((flags & PICK_TOWN_SITE) != 0 && !map.bCanBuildTown(cell)) return false;
  if ((flags & PICK_RECLAIM) != 0 && !map.bCanReclaim(cell)) return false;
  if ((flags & PICK_RECLAIM_DRY) != 0 && !map.bCanReclaimDry(cell)) return false;
  if ((flags & PICK_NO_UNIT) != 0 && !map.pUnitAt(cell, MHexMap::UNIT_NOT_AGENT).bIsNone()) return false;
  if ((flags & PICK_NO_ENEMY_ARMY) != 0) {
    const MUnitHandle army = map.pUnitAt(cell, MHexMap::UNIT_ARMY_OR_NAVY);
    if (!army.bIsNone() && army->bEnemyOfHouse(pickHouse)) return false;
  }
  return true;
}

// --- The list ------------------------------------------------------------------------------

MList::MList(int32_t newCapacity) : capacity(newCapacity < 0 ? 0 : newCapacity) {
  items = new (std::nothrow) uint16_t[static_cast<size_t>(capacity) + 1];
  if (items == nullptr) vFatalExit(1);
  ownsItems = 1;
}

MList::MList(uint16_t* buffer, int32_t newCapacity)
    : capacity(buffer == nullptr || newCapacity < 0 ? 0 : newCapacity), items(buffer) {}

MList::~MList() {
  if (ownsItems != 0) delete[] items;
  items = nullptr;
  ownsItems = 0;
  capacity = 0;
  vInitEmpty();
}

void MList::vInitEmpty() {
  count = 0;
  flags = 0;
  value = 0;
  ownerHouse = MHouseHandle();
}

bool MList::bIsAllCells() const { return this == &gAllCells; }

int32_t MList::iItem(int32_t i) const { return i >= 0 && i < count ? items[i] : -1; }

MPoint MList::ptItem(int32_t i) const {
  return i >= 0 && i < count ? ptUnpackCell(items[i]) : MPoint(-1, -1);
}

// Storing a cell at the count appends it; storing "no cell" (x = -1) below the
// count cuts the list there.
int32_t MList::iSetItem(int32_t i, int32_t x, int32_t y) {
  if (i < 0 || i >= capacity) return -1;
  if (x == -1 && i < count) {
    count = i;
    items[i] = kNoPackedCell;
    return kNoPackedCell;
  }
  items[i] = iPackCell(x, y);
  if (i == count) ++count;
  return items[i];
}

int32_t MList::iRemoveAt(int32_t i) {
  if (i < 0 || i >= count) return 0xFFFF;
  for (int32_t k = i; k + 1 < count; ++k) items[k] = items[k + 1];
  --count;
  return count;
}

int32_t MList::iRemoveItem(int32_t packed) {
  for (int32_t i = 0; i < count; ++i) {
    if (items[i] == packed) return iRemoveAt(i);
  }
  return count;
}

void MList::vShuffle() {
  if (bIsAllCells()) return;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t a = iRandomBelow(count);
    const int32_t b = iRandomBelow(count);
    if (a != b) {
      const uint16_t t = items[a];
      items[a] = items[b];
      items[b] = t;
    }
  }
}

void MList::vFillAllCells() {
  if (!bIsAllCells() || capacity != kMapCells) return;
  for (int32_t x = 0; x < kMapWidth; ++x) {
    for (int32_t y = 0; y < kMapHeight; ++y) items[iCellIndex(x, y)] = iPackCell(x, y);
  }
  count = kMapCells;
}

bool MList::bCellMatches(int32_t x, int32_t y, const MHouseHandle& house, int32_t riverValue) const {
  // With no test among the flags the filter only asks whether the cell lies
  // inside; the unfiltered picks ask this of many cells.
  if ((flags & ~(PICK_FIRST | PICK_SAME_CASTLE)) == 0) return bCellInside(x, y);
  return bCellPassesFilter(x, y, flags, value, ownerHouse, house, riverValue);
}

// --- Picks ---------------------------------------------------------------------------------

void MList::vSetFilter(uint32_t newFlags, int32_t newValue) {
  flags = newFlags;
  if (newValue != -1) value = newValue;
}

void MList::vSetOwner(MHouseHandle house) { ownerHouse = house.bIsNone() ? gWorld.currentHouse : house; }

void MList::vAddMatch(int32_t& matches, int32_t x, int32_t y) {
  if (matches < capacity) {
    items[matches] = iPackCell(x, y);
    count = matches + 1;
  }
  ++matches;
}

int32_t MList::iPickNeighbours(int32_t x, int32_t y, uint32_t newFlags, int32_t newValue, MHouseHandle house,
                               int32_t castleNo) {
  if (bIsAllCells()) return 0;
  vSetFilter(newFlags, newValue);
  vSetOwner(house);
  count = 0;
  int32_t matches = 0;
  if (!bCellInside(x, y)) return 0;
  for (int32_t dir = 0; dir < 4; ++dir) {
    MPoint n(x, y);
    if (!bStepCell(n, dir)) continue;
    if ((flags & PICK_SAME_CASTLE) != 0 && gHexMap.iCastleNo(n) != castleNo) continue;
    if (!bCellMatches(n.x, n.y, ownerHouse, 1)) continue;
    vAddMatch(matches, n.x, n.y);
    if ((flags & PICK_FIRST) != 0) break;
  }
  return matches;
}

int32_t MList::iPickWithinDistance(int32_t x, int32_t y, int32_t n, uint32_t newFlags, int32_t newValue,
                                   MHouseHandle house, int32_t castleNo) {
  if (bIsAllCells()) return 0;
  vSetFilter(newFlags, newValue);
  vSetOwner(house);
  count = 0;
  int32_t matches = 0;
  // The box visits only cells inside the map, whose stored record the castle test
  // and the filter's terrain and feature tests read directly (the filter repeats
  // them: a cell turned away here would be turned away there).
  vVisitDistanceBox(x, y, n, [&](int32_t cx, int32_t cy) {
    const MHexCell& stored = gHexMap.rCell(iCellIndex(cx, cy));
    if ((flags & PICK_SAME_CASTLE) != 0 && iStoredCastleNo(stored) != castleNo) return false;
    if ((flags & PICK_TERRAIN) != 0 && iStoredTerrain(stored) != value) return false;
    if ((flags & PICK_FEATURE) != 0 && iStoredFeature(stored) != value) return false;
    if ((flags & ~(PICK_FIRST | PICK_SAME_CASTLE)) != 0 && !bCellMatches(cx, cy, ownerHouse, 0)) return false;
    vAddMatch(matches, cx, cy);
    return (flags & PICK_FIRST) != 0;
  });
  return matches;
}

int32_t MList::iPickCastleArea(MCastleHandle castle, uint32_t newFlags, int32_t newValue, MHouseHandle house) {
  if (bIsAllCells()) return 0;
  if (castle.bIsNone()) {
    count = 0;
    return 0;
  }
  // The castle's kept area holds the cells of this pick that carry its number, in
  // the pick's order: only the rest of the filter is asked of them.
  const std::vector<MAreaCell>* area = gCastleAreaCache.pAreaOf(*castle);
  if (area == nullptr) return iPickCastleAreaPlain(castle, newFlags, newValue, house);
  vSetFilter(newFlags | PICK_SAME_CASTLE, newValue);
  vSetOwner(house);
  count = 0;
  int32_t matches = 0;
  const bool filtered = (flags & ~(PICK_FIRST | PICK_SAME_CASTLE)) != 0;
  // The usual tests of these picks are asked here straight from the stored cell;
  // the whole filter only when some other test is set.
  const bool fullFilter = (flags & ~kAreaPickDirectTests) != 0;
  for (const MAreaCell& c : *area) {
    if (filtered) {
      const MHexCell& stored = gHexMap.rCell(c.index);
      if ((flags & PICK_TERRAIN) != 0 && iStoredTerrain(stored) != value) continue;
      if ((flags & PICK_FEATURE) != 0 && iStoredFeature(stored) != value) continue;
      if ((flags & PICK_NO_FEATURE) != 0 && iStoredFeature(stored) != FEATURE_NONE) continue;
      if (!bFlagWordPasses(stored.flags, flags, value)) continue;
      // A cell no unit stands on passes without asking who stands there.
      if ((flags & PICK_NO_UNIT) != 0 && (stored.flags & CELL_UNIT) != 0 &&
          !gHexMap.pUnitAt(c.cell, MHexMap::UNIT_NOT_AGENT).bIsNone()) {
        continue;
      }
      if (fullFilter && !bCellMatches(c.cell.x, c.cell.y, ownerHouse, 0)) continue;
    }
    vAddMatch(matches, c.cell.x, c.cell.y);
    if ((flags & PICK_FIRST) != 0) break;
  }
  if (gCheckCastleAreas != 0) {
    MList plain(capacity);
    plain.vSetFilter(flags, value);
    const int32_t plainMatches = plain.iPickCastleAreaPlain(castle, newFlags, newValue, house);
    bool same = plainMatches == matches && plain.count == count && plain.flags == flags &&
                plain.value == value && plain.ownerHouse == ownerHouse;
    for (int32_t i = 0; same && i < count; ++i) same = plain.items[i] == items[i];
    if (!same) {
      std::fprintf(stderr, "castle area cache: the area pick of castle %d differs from the plain pick\n",
                   castle->iId());
      std::abort();
    }
  }
  return matches;
}

int32_t MList::iPickCastleAreaPlain(MCastleHandle castle, uint32_t newFlags, int32_t newValue, MHouseHandle house) {
  const MPoint at = castle->pPosition();
  return iPickWithinDistance(at.x, at.y, castle->iScale(), newFlags | PICK_SAME_CASTLE, newValue, house,
                             castle->iId());
}

namespace {

// The columns of row `row` of the disc of radius r around (x, y), by the parity
// of y and of r; together the rows hold exactly the cells within distance r.
void vDiscRow(int64_t x, int64_t y, int64_t r, int64_t row, int64_t& left, int64_t& right) {
  static constexpr int8_t kTerms[2][2][4] = {
      {{0, 0, -1, 0}, {-1, 0, 0, 0}},  // y even: r even, r odd
      {{1, 1, 0, 0}, {0, 0, 1, 1}},    // y odd
  };
  const int8_t* t = kTerms[y & 1][r & 1];
  left = x - r / 2 + t[0] * ((t[1] + row) % 2);
  right = x + r / 2 + t[2] * ((t[3] + row) % 2);
}

// Calls visit (x, y) for the cells of the disc that lie inside the map, row by
// row, left to right.
template <class Visit>
void vVisitDisc(int32_t x, int32_t y, int64_t r, Visit visit) {
  if (r < 0) return;
  const int64_t firstRow = y - r < 0 ? 0 : y - r;
  const int64_t lastRow = y + r > kMapHeight - 1 ? kMapHeight - 1 : y + r;
  for (int64_t row = firstRow; row <= lastRow; ++row) {
    int64_t left = 0;
    int64_t right = 0;
    vDiscRow(x, y, r, row, left, right);
    if (left < 0) left = 0;
    if (right > kMapWidth - 1) right = kMapWidth - 1;
    for (int64_t c = left; c <= right; ++c) visit(static_cast<int32_t>(c), static_cast<int32_t>(row));
  }
}

}  // namespace

// The inner disc is first collected into a scratch buffer as large as the whole
// disc; when that memory cannot be had the pick reports it and comes back empty.
int32_t MList::iPickCircle(int32_t x, int32_t y, int32_t r1, int32_t r2, uint32_t newFlags, int32_t newValue) {
  if (bIsAllCells()) return 0;
  vSetFilter(newFlags, newValue);
  ownerHouse = MHouseHandle();
  count = 0;
  if (!bCellInside(x, y)) return 0;
  const int64_t inner = r1 < r2 ? r1 : r2;
  const int64_t outer = r1 < r2 ? r2 : r1;

  MMemBlock scratch;
  int32_t* innerCells = nullptr;
  int64_t innerCount = 0;
  if (inner >= 0) {
    const uint64_t bytes = static_cast<uint64_t>(iDiscCellCount(inner)) * 2 * sizeof(int32_t);
    if (bytes > UINT32_MAX || !scratch.bAllocate(static_cast<uint32_t>(bytes), MEM_FIXED) || scratch.size < bytes ||
        scratch.pAt(0) == nullptr) {
      vDebugOutput(SJ("例外発生 : MList::iPickCircle() \n"));
      count = 0;
      return 0;
    }
    innerCells = reinterpret_cast<int32_t*>(scratch.pAt(0));
    vVisitDisc(x, y, inner, [&](int32_t cx, int32_t cy) {
      innerCells[2 * innerCount] = cx;
      innerCells[2 * innerCount + 1] = cy;
      ++innerCount;
    });
  }

  // Both discs come row by row, left to right, so the inner cells turn up in the
  // outer walk in the order they were collected.
  const uint32_t ringFlags = flags & ~(PICK_FIRST | PICK_SAME_CASTLE);
  const MHouseHandle none;
  int64_t next = 0;
  int32_t matches = 0;
  vVisitDisc(x, y, outer, [&](int32_t cx, int32_t cy) {
    if (next < innerCount && innerCells[2 * next] == cx && innerCells[2 * next + 1] == cy) {
      ++next;
      return;
    }
    if (bCellPassesFilter(cx, cy, ringFlags, value, none, none, 0)) vAddMatch(matches, cx, cy);
  });
  return count;
}

int32_t MList::iPickAll() {
  if (bIsAllCells()) return 0;
  const MHouseHandle house = ownerHouse.bIsNone() ? gWorld.currentHouse : ownerHouse;
  count = 0;
  int32_t matches = 0;
  // The weather's and the earthquake's whole-map picks test only the flag word,
  // read here straight from each cell's stored record.
  const bool flagWordOnly = (flags & ~(PICK_FIRST | kFlagWordTests)) == 0;
  for (int32_t x = 0; x < kMapWidth; ++x) {
    for (int32_t y = 0; y < kMapHeight; ++y) {
      const bool passes = flagWordOnly ? bFlagWordPasses(gHexMap.rCell(iCellIndex(x, y)).flags, flags, value)
                                       : bCellPassesFilter(x, y, flags, value, house, house, 0);
      if (!passes) continue;
      vAddMatch(matches, x, y);
      if ((flags & PICK_FIRST) != 0) return matches;
    }
  }
  return matches;
}

int32_t MList::iPickAllMatching(uint32_t newFlags, MHouseHandle house, int32_t newValue) {
  if (bIsAllCells()) return 0;
  vSetFilter(newFlags, newValue);
  vSetOwner(house);
  return iPickAll();
}

// The area of the last search: the cells it reached within its budget, the
// searching unit's own cell included, but not the cells of castles it may only
// visit or of other units.
int32_t MList::iPickInMarkedArea(uint32_t newFlags, MHouseHandle house, int32_t newValue) {
  if (bIsAllCells()) return 0;
  vSetFilter(newFlags, newValue);
  vSetOwner(house);
  count = 0;
  int32_t matches = 0;
  const MPoint low = gMarkLayer.ptBoxLow();
  const MPoint high = gMarkLayer.ptBoxHigh();
  for (int32_t x = low.x; x <= high.x; ++x) {
    for (int32_t y = low.y; y <= high.y; ++y) {
      const int32_t mark = gMarkLayer.iCell(x, y, 0xFFFF);
      if ((mark & kMarkedAreaExcluded) != 0 || (mark & kMarkCostMask) >= kMarkOverBudget) continue;
      if (!bCellMatches(x, y, ownerHouse, 0)) continue;
      vAddMatch(matches, x, y);
      if ((flags & PICK_FIRST) != 0) return matches;
    }
  }
  return matches;
}
