// Cell lists and picks: a counted list of packed map cells, filled by visiting a
// region of the map (the neighbours of a cell, a disc, a ring, a castle's land, the
// whole map, the area of the last search) and keeping the cells that pass a filter
// of flag bits.
#pragma once

#include <cstdint>

#include "map/map_geometry.h"
#include "platform/geometry.h"
#include "world/handles.h"

// The filter bits of the picks. A cell passes when every test that is set holds.
enum EPickFlag : uint32_t {
  PICK_FIRST = 0x1,             // no test: the pick stops at its first match
  PICK_SAME_CASTLE = 0x2,       // neighbour and distance picks: the land of the given castle
  PICK_TERRAIN = 0x4,           // terrain code == value
  PICK_FEATURE = 0x8,           // feature code == value
  PICK_RIVER_WORK = 0x10,       // river, shallows, bridge (and lake, estuary, wild water next door)
  PICK_ROAD = 0x20,
  PICK_OWNER = 0x40,            // the castle of the cell belongs to the list's owner house
  PICK_TERRAIN_CLASS = 0x80,    // terrain class == value
  PICK_FEATURE_CLASS = 0x100,   // feature class == value
  PICK_NO_ENEMY_ARMY = 0x200,   // no army or navy hostile to the pick's house stands on it
  PICK_NO_UNIT = 0x400,         // no unit but an agent stands on it
  PICK_PASSABLE = 0x800,
  PICK_TOWN_SITE = 0x1000,
  PICK_RECLAIM = 0x2000,
  PICK_RECLAIM_DRY = 0x4000,
  PICK_NO_FEATURE = 0x8000,
  PICK_REGION_SET = 0x10000,    // bit (region & 31) of value is set
  PICK_SNOW = 0x20000,
  PICK_FLOODED = 0x40000,
  PICK_STORM = 0x80000,
  PICK_NOT_WATER = 0x100000,
};

// The filter on one cell inside the map: `owner` is the house of PICK_OWNER,
// `pickHouse` the house of PICK_NO_ENEMY_ARMY, `riverValue` the value that lakes,
// estuaries and wild rivers count with under PICK_RIVER_WORK.
bool bCellPassesFilter(int32_t x, int32_t y, uint32_t flags, int32_t value, const MHouseHandle& owner,
                       const MHouseHandle& pickHouse, int32_t riverValue);

// Visits the cells that the distance pick visits around (x, y) for distance n,
// column by column: two corners walk n steps up-left and down-right (a corner that
// would leave the map stays where it is), and the box between them is visited,
// leaving out the cells of the edge column whose row parity is wrong. Away from the
// map's edges these are exactly the cells within distance n. Nothing is visited
// around a cell outside the map. `visit` (x, y) returns true to stop.
template <class Visit>
void vVisitDistanceBox(int32_t x, int32_t y, int32_t n, Visit visit) {
  if (n < 0 || !bCellInside(x, y)) return;
  int32_t x1 = x, y1 = y, x2 = x, y2 = y;
  bool firstStuck = false;
  bool secondStuck = false;
  // A corner that cannot step once never can again, so the walk ends early for
  // distances beyond the map.
  for (int32_t i = 0; i < n && !(firstStuck && secondStuck); ++i) {
    if (!firstStuck) firstStuck = !bStepCell(x1, y1, DIR_UP_LEFT);
    if (!secondStuck) secondStuck = !bStepCell(x2, y2, DIR_DOWN_RIGHT);
  }
  const int32_t f = (y & 1) ^ (n & 1);
  const int32_t edgeColumn = f == 1 ? x1 : x2;
  for (int32_t c = x1; c <= x2; ++c) {
    for (int32_t r = y1; r <= y2; ++r) {
      if (c == edgeColumn && (r & 1) != f) continue;
      if (!bCellInside(c, r)) continue;
      if (visit(c, r)) return;
    }
  }
}

class MList {
 public:
  // Ends the program when the items cannot be had.
  explicit MList(int32_t capacity);
  // A list over the caller's buffer, which it never frees.
  MList(uint16_t* buffer, int32_t capacity);
  ~MList();
  MList(const MList&) = delete;
  MList& operator=(const MList&) = delete;

  // Count, filter, value and owner back to nothing; the items stay.
  void vInitEmpty();

  int32_t iCount() const { return count; }
  int32_t iCapacity() const { return capacity; }
  uint32_t iFlags() const { return flags; }
  int32_t iValue() const { return value; }
  MHouseHandle pOwnerHouse() const { return ownerHouse; }

  // The packed cell i, or -1 beyond the count.
  int32_t iItem(int32_t i) const;
  // Cell i as a point; (-1, -1) beyond the count.
  MPoint ptItem(int32_t i) const;
  int32_t iSetItem(int32_t i, int32_t x, int32_t y);
  // Returns the new count, or 0xFFFF when i is not an item.
  int32_t iRemoveAt(int32_t i);
  int32_t iRemoveItem(int32_t packed);
  int32_t iRemoveCell(int32_t x, int32_t y) { return iRemoveItem(iPackCell(x, y)); }
  void vShuffle();
  // Fills the list of all cells (gAllCells only).
  void vFillAllCells();

  // Picks: each returns the number of matches, which may exceed what the list can
  // hold (it keeps the first ones), except the ring pick, which returns what it kept.
  int32_t iPickNeighbours(int32_t x, int32_t y, uint32_t newFlags, int32_t newValue, MHouseHandle house,
                          int32_t castleNo);
  int32_t iPickWithinDistance(int32_t x, int32_t y, int32_t n, uint32_t newFlags, int32_t newValue,
                              MHouseHandle house, int32_t castleNo);
  int32_t iPickCastleArea(MCastleHandle castle, uint32_t newFlags, int32_t newValue, MHouseHandle house);
  int32_t iPickCircle(int32_t x, int32_t y, int32_t r1, int32_t r2, uint32_t newFlags, int32_t newValue);
  int32_t iPickAll();
  int32_t iPickAllMatching(uint32_t newFlags, MHouseHandle house, int32_t newValue);
  int32_t iPickInMarkedArea(uint32_t newFlags, MHouseHandle house, int32_t newValue);
  // The filter with this list's flags, value and owner house.
  bool bCellMatches(int32_t x, int32_t y, const MHouseHandle& house, int32_t riverValue) const;

 private:
  bool bIsAllCells() const;
  // The castle's area pick made from the map, which the kept area must match.
  int32_t iPickCastleAreaPlain(MCastleHandle castle, uint32_t newFlags, int32_t newValue, MHouseHandle house);
  void vSetFilter(uint32_t newFlags, int32_t newValue);
  void vSetOwner(MHouseHandle house);
  // Stores match number `matches` when it fits, and counts it.
  void vAddMatch(int32_t& matches, int32_t x, int32_t y);

  int32_t count = 0;
  int32_t capacity = 0;
  uint32_t flags = 0;
  int32_t value = 0;
  MHouseHandle ownerHouse;
  uint16_t* items = nullptr;
  int32_t ownsItems = 0;
};

// Every cell of the map, in file order; the picks leave it alone.
extern MList gAllCells;
