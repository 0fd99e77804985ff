#include "map/mark_layer.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "map/hex_map.h"
#include "units/unit.h"
#include "world/world.h"
#include "people/castle.h"
#include "map/movement_rules.h"
#include "platform/system.h"

MMarkLayer gMarkLayer;

namespace {

// A set of slot numbers as a bit per slot, with a summary bit per word so that the
// next member is found in a few word reads even in a list as large as the map.
class MSlotSet {
 public:
  void vResize(int32_t slots) {
    size = slots;
    words.assign(static_cast<size_t>((slots + 63) / 64), 0);
    summary.assign((words.size() + 63) / 64, 0);
  }

  void vAdd(int32_t i) {
    const size_t w = static_cast<size_t>(i) >> 6;
    words[w] |= uint64_t{1} << (i & 63);
    summary[w >> 6] |= uint64_t{1} << (w & 63);
  }

  void vRemove(int32_t i) {
    const size_t w = static_cast<size_t>(i) >> 6;
    words[w] &= ~(uint64_t{1} << (i & 63));
    if (words[w] == 0) summary[w >> 6] &= ~(uint64_t{1} << (w & 63));
  }

  // The lowest member at or after `from`, or -1.
  int32_t iFirstFrom(int32_t from) const {
    if (from >= size) return -1;
    size_t w = static_cast<size_t>(from) >> 6;
    const uint64_t here = words[w] & (~uint64_t{0} << (from & 63));
    if (here != 0) return static_cast<int32_t>((w << 6) + static_cast<size_t>(std::countr_zero(here)));
    ++w;
    size_t s = w >> 6;
    if (s >= summary.size()) return -1;
    uint64_t bits = (w & 63) == 0 ? summary[s] : summary[s] & (~uint64_t{0} << (w & 63));
    while (bits == 0) {
      if (++s >= summary.size()) return -1;
      bits = summary[s];
    }
    const size_t word = (s << 6) + static_cast<size_t>(std::countr_zero(bits));
    return static_cast<int32_t>((word << 6) + static_cast<size_t>(std::countr_zero(words[word])));
  }

  void vClear() {
    for (size_t s = 0; s < summary.size(); ++s) {
      for (uint64_t bits = summary[s]; bits != 0; bits &= bits - 1) {
        words[(s << 6) + static_cast<size_t>(std::countr_zero(bits))] = 0;
      }
      summary[s] = 0;
    }
  }

  void vFill() {
    std::fill(words.begin(), words.end(), ~uint64_t{0});
    if (size % 64 != 0) words.back() = (uint64_t{1} << (size % 64)) - 1;
    std::fill(summary.begin(), summary.end(), 0);
    for (size_t w = 0; w < words.size(); ++w) summary[w >> 6] |= uint64_t{1} << (w & 63);
  }

 private:
  int32_t size = 0;
  std::vector<uint64_t> words;
  std::vector<uint64_t> summary;
};

// A step never adds more than the dearest cell (8), a hostile unit's penalty and a
// zone's penalty (16 each), so the costs waiting in the open list always lie within
// this many of the cost popped last.
constexpr int32_t kMaxStepCost = 8 + 16 + 16;
constexpr int32_t kCostBuckets = 64;
static_assert(kMaxStepCost < kCostBuckets, "open costs must fit in distinct buckets");

// The largest cost a mark can hold below the three whole values.
constexpr int32_t kMaxStoredCost = kMarkOverBudget - 1;

}  // namespace

// The open list and its order: a new cell takes the first free slot from the
// cursor on, wrapping once to slot 0, and the cheapest cell is the one in the
// lowest slot among those of the lowest cost. A free-slot set and one
// slot set per cost (in a ring of buckets, since open costs lie within a narrow
// window above the cost popped last) give both answers in a few word reads, where
// a plain scan would read every slot.
class MMarkLayer::MOpenList {
 public:
  explicit MOpenList(int32_t slots) : capacity(slots) {
    slotCell.assign(static_cast<size_t>(slots), 0xFFFF);
    freeSlots.vResize(slots);
    for (MSlotSet& b : buckets) b.vResize(slots);
    vReset();
  }

  void vReset() {
    for (int32_t b = 0; b < kCostBuckets; ++b) {
      if ((nonEmpty >> b) & 1) buckets[b].vClear();
      bucketCount[b] = 0;
    }
    nonEmpty = 0;
    std::fill(slotCell.begin(), slotCell.end(), 0xFFFF);
    freeSlots.vFill();
    count = 0;
    cursor = 0;
  }

  int32_t iCount() const { return count; }

  // False when no slot is free.
  bool bInsert(int32_t cell, int32_t cost) {
    int32_t slot = freeSlots.iFirstFrom(cursor);
    if (slot < 0) slot = freeSlots.iFirstFrom(0);
    if (slot < 0) return false;
    freeSlots.vRemove(slot);
    slotCell[static_cast<size_t>(slot)] = static_cast<uint16_t>(cell);
    const int32_t b = cost & (kCostBuckets - 1);
    buckets[b].vAdd(slot);
    ++bucketCount[b];
    nonEmpty |= uint64_t{1} << b;
    ++count;
    cursor = slot + 1;
    return true;
  }

  // Takes the cheapest cell; `wanted` is the cost popped last, below which nothing
  // waits. Returns its cost and sets `cell`.
  int32_t iPopCheapest(int32_t wanted, int32_t& cell) {
    const int32_t shift = wanted & (kCostBuckets - 1);
    const uint64_t rotated = std::rotr(nonEmpty, shift);
    const int32_t cost = wanted + std::countr_zero(rotated);
    const int32_t b = cost & (kCostBuckets - 1);
    const int32_t slot = buckets[b].iFirstFrom(0);
    buckets[b].vRemove(slot);
    if (--bucketCount[b] == 0) nonEmpty &= ~(uint64_t{1} << b);
    cell = slotCell[static_cast<size_t>(slot)];
    slotCell[static_cast<size_t>(slot)] = 0xFFFF;
    freeSlots.vAdd(slot);
    --count;
    cursor = slot;
    return cost;
  }

  int32_t iCapacity() const { return capacity; }

 private:
  int32_t capacity;
  std::vector<uint16_t> slotCell;
  MSlotSet freeSlots;
  MSlotSet buckets[kCostBuckets];
  int32_t bucketCount[kCostBuckets] = {};
  uint64_t nonEmpty = 0;
  int32_t count = 0;
  int32_t cursor = 0;
};

MMarkLayer::MMarkLayer() : openList(std::make_unique<MOpenList>(kOpenSlots)) {
  std::fill(std::begin(marks), std::end(marks), kMarkUnreached);
}

MMarkLayer::~MMarkLayer() = default;

void MMarkLayer::vResetForTest() {
  std::fill(std::begin(marks), std::end(marks), kMarkUnreached);
  dirtyLow = MPoint(0, 0);
  dirtyHigh = MPoint(-1, -1);
  openList = std::make_unique<MOpenList>(kOpenSlots);
  largeOpenList.reset();
  testBudget = -1;
  mode = 0;
  start = MPoint();
  goal = MPoint();
  unit = MUnitHandle();
  budget = 0;
  boxLow = MPoint();
  boxHigh = MPoint();
  stepBits = 0;
  penalty = 16;
  openSlots = kOpenSlots;
  lastOpenSlots = kOpenSlots;
  overflows = 0;
}

void MMarkLayer::vSetOpenSlotsForTest(int32_t slots) {
  openSlots = std::clamp(slots, 1, kMapCells);
  openList = std::make_unique<MOpenList>(openSlots);
}

void MMarkLayer::vSetCellForTest(MPoint cell, int32_t bits) {
  if (!bCellInside(cell)) return;
  marks[iCellIndex(cell.x, cell.y)] = static_cast<uint16_t>(bits);
  dirtyLow = MPoint(0, 0);
  dirtyHigh = MPoint(kMapWidth - 1, kMapHeight - 1);
}

int32_t MMarkLayer::iCell(int32_t x, int32_t y, int32_t mask) const {
  if (!bCellInside(x, y)) return kMarkUnreached;
  return marks[iCellIndex(x, y)] & mask;
}

void MMarkLayer::vGrowBox(int32_t cell) {
  const MPoint p = ptCellOfIndex(cell);
  boxLow.x = std::min(boxLow.x, p.x);
  boxLow.y = std::min(boxLow.y, p.y);
  boxHigh.x = std::max(boxHigh.x, p.x);
  boxHigh.y = std::max(boxHigh.y, p.y);
}

// --- Entry points -------------------------------------------------------------------------

bool MMarkLayer::bSearch(MPoint newStart, MPoint newGoal, MUnitHandle newUnit, int32_t budgetFlag,
                         int32_t newMode) {
  unit = newUnit;
  mode = static_cast<uint16_t>(newMode);
  if (budgetFlag == 0) mode &= static_cast<uint16_t>(~MARK_BUDGET);
  if (budgetFlag == 1) mode |= MARK_BUDGET;
  start = newStart;
  goal = newGoal;
  penalty = 16;

  if (!unit.bIsNone()) {
    if (unit->bIsArmyOrNavy()) penalty = 9;
    if (!unit->bIsArmyNavyOrTransport()) mode |= MARK_NO_ZONE;
    if (unit->bIsAgentKind()) mode |= MARK_AGENT;
    if (!bCellInside(start)) start = unit->ptPosition();
    if ((mode & MARK_BUDGET) != 0) {
      const int32_t own = testBudget >= 0 ? testBudget : unit->iMoveBudget();
      budget = static_cast<uint16_t>(std::clamp(own, 0, 0xFFFF));
    }
  }
  if ((mode & (MARK_BUDGET | MARK_NO_SWAP)) == 0) std::swap(start, goal);

  // The list of kOpenSlots runs full when the frontier grows wider than that, and
  // the marks it leaves then are only part of the answer. Such a search is run
  // again over a list that holds every cell, which cannot run full; every search
  // that fits keeps the order of kOpenSlots slots exactly.
  bool done = bRun(openSlots);
  if (!done) {
    ++overflows;
    vDebugOutput("MMarkLayer::bSearch: open list full, search repeated over a larger list\n");
    done = bRun(kMapCells);
  }
  if (!done) {
    vClearMarks();
    boxLow = MPoint(0, 0);
    boxHigh = MPoint(-1, -1);
    return false;
  }
  if ((mode & MARK_BUDGET) != 0 && (mode & MARK_NO_REACH_BITS) == 0) vMarkReach();
  return true;
}

bool MMarkLayer::bSearchFromUnit(MUnitHandle searcher, bool markReach) {
  if (searcher.bIsNone() || !searcher->bIsValid()) return false;
  return bSearch(searcher->ptPosition(), MPoint(0, 0), searcher, 1, markReach ? 0 : MARK_NO_REACH_BITS);
}

bool MMarkLayer::bSearchUnitToTarget(MUnitHandle searcher, MPoint target, int32_t searchMode) {
  if (searcher.bIsNone() || !searcher->bIsValid()) return false;
  if (!bCellInside(target)) target = searcher->ptTargetPosition();
  if (!bCellInside(target)) return false;
  return bSearch(searcher->ptPosition(), target, searcher, 0, searchMode);
}

bool MMarkLayer::bSearchPath(MPoint a, MPoint b, bool stepsOnly) {
  if (!bCellInside(a) || !bCellInside(b)) return false;
  return bSearch(a, b, MUnitHandle(), 0, stepsOnly ? MARK_STEPS : MARK_NO_SWAP);
}

// --- The search ---------------------------------------------------------------------------

// Only the marks the last search can have written are put back to unreached: every
// mark it writes lies on or next to a cell of its box.
void MMarkLayer::vClearMarks() {
  for (int32_t x = dirtyLow.x; x <= dirtyHigh.x; ++x) {
    uint16_t* column = &marks[iCellIndex(x, 0)];
    std::fill(column + dirtyLow.y, column + dirtyHigh.y + 1, kMarkUnreached);
  }
  dirtyLow = MPoint(0, 0);
  dirtyHigh = MPoint(-1, -1);
}

bool MMarkLayer::bRun(int32_t slots) {
  MOpenList* open = nullptr;
  if (slots == openList->iCapacity()) {
    open = openList.get();
  } else {
    if (!largeOpenList || largeOpenList->iCapacity() != slots) largeOpenList = std::make_unique<MOpenList>(slots);
    open = largeOpenList.get();
  }
  open->vReset();
  lastOpenSlots = slots;
  vClearMarks();

  // A search that has no cell to start from reaches nothing.
  if (!bCellInside(start)) {
    boxLow = MPoint(0, 0);
    boxHigh = MPoint(-1, -1);
    return true;
  }
  const bool done = bSpread(*open);
  dirtyLow = MPoint(std::max(boxLow.x - 1, 0), std::max(boxLow.y - 1, 0));
  dirtyHigh = MPoint(std::min(boxHigh.x + 1, kMapWidth - 1), std::min(boxHigh.y + 1, kMapHeight - 1));
  return done;
}

bool MMarkLayer::bSpread(MOpenList& open) {
  const int32_t startCell = iCellIndex(start);
  const int32_t goalCell = bCellInside(goal) ? iCellIndex(goal) : -1;
  marks[startCell] = 0;
  boxLow = start;
  boxHigh = start;
  open.bInsert(startCell, 0);

  const bool budgeted = (mode & MARK_BUDGET) != 0;
  const bool stepsOnly = (mode & MARK_STEPS) != 0;
  const bool zones = (mode & MARK_NO_ZONE) == 0 && !unit.bIsNone();
  const bool passEnemy = (mode & MARK_PASS_ENEMY) != 0;
  const bool goesOnThroughHostiles = (mode & (MARK_PASS_ENEMY | MARK_ENEMY_REFUSED)) != 0;
  const MHexMap& map = gHexMap;

  int32_t popped = 0;
  while (open.iCount() > 0) {
    int32_t c = 0;
    popped = open.iPopCheapest(popped, c);
    const int32_t cost = popped;
    const int32_t cx = c / kMapHeight;
    const int32_t cy = c % kMapHeight;

    for (int32_t dir = 0; dir < 4; ++dir) {
      int32_t nx = cx;
      int32_t ny = cy;
      if (!bStepCell(nx, ny, dir)) continue;
      const int32_t n = iCellIndex(nx, ny);
      if (marks[n] != kMarkUnreached) continue;

      stepBits = 0;
      int32_t w = 0;
      if (stepsOnly) {
        w = cost + 1;
      } else {
        const int32_t m = iCellMoveCost(map.rCell(n));
        if (m == kImpassable) {
          marks[n] = kMarkRefused;
          continue;
        }
        if (!bMayEnter(c, n)) continue;
        const int32_t block = iUnitBlock(n);
        if (block < 0) continue;
        stepBits = static_cast<uint16_t>(stepBits | block);
        w = cost + m + ((stepBits & MARK_ENEMY_UNIT) != 0 ? penalty : 0);
      }
      if (budgeted && w > budget) {
        marks[n] = kMarkOverBudget;
        continue;
      }
      if (zones && bHostileAdjacentFast(map, nx, ny, unit) && !bUnitFriendAt(n)) {
        stepBits |= MARK_ZONE;
        if (passEnemy) w += penalty;
      }
      // A cost too large for the twelve bits of a mark would spill into its flags;
      // such a cell counts as out of reach.
      if (w > kMaxStoredCost) {
        marks[n] = kMarkOverBudget;
        continue;
      }
      marks[n] = static_cast<uint16_t>(w | stepBits);
      vGrowBox(n);
      if (!budgeted && n == goalCell) return true;
      if (!goesOnThroughHostiles && (stepBits & (MARK_ENEMY_UNIT | MARK_ZONE)) != 0) continue;
      if (!open.bInsert(n, w)) return false;
    }
  }
  return true;
}

// Ports join land and water; castles refuse enemies and anyone whose leader is in
// revolt, and mark the castles a unit may enter without owning them.
bool MMarkLayer::bMayEnter(int32_t from, int32_t to) {
  const MHexMap& map = gHexMap;
  const MHexCell& target = map.rCell(to);
  if (iStoredFeature(target) == FEATURE_PORT) return true;
  if (!unit.bIsNone() && iTerrainClassOf(iStoredTerrain(target)) == TCLASS_MAIN_CASTLE) {
    const MPoint at = ptCellOfIndex(to);
    const MCastleHandle castle = map.pCastleOnCell(at);
    if (!castle.bIsNone()) {
      if (unit->bLeaderIsUprisingOrIndependent()) {
        marks[to] = kMarkRefused;
        return false;
      }
      if (castle->bHasNoOwner()) {
        if (!unit->bIsArmyOrNavy()) stepBits |= MARK_FOREIGN_CASTLE;
      } else if (unit->bEnemyCastle(castle)) {
        marks[to] = kMarkRefused;
        return false;
      } else if (!unit->bOwnCastle(castle)) {
        stepBits |= MARK_FOREIGN_CASTLE;
      }
    }
  }
  const MHexCell& source = map.rCell(from);
  if (iStoredFeature(source) == FEATURE_PORT) return true;
  return bTerrainIsWater(iStoredTerrain(source)) == bTerrainIsWater(iStoredTerrain(target));
}

int32_t MMarkLayer::iUnitBlock(int32_t cell) {
  if ((mode & MARK_AGENT) != 0) return 0;
  if ((gHexMap.rCell(cell).flags & CELL_UNIT) == 0) return 0;
  const MUnitHandle other = gHexMap.pUnitAt(ptCellOfIndex(cell), MHexMap::UNIT_NOT_AGENT);
  if (other.bIsNone()) return 0;
  if (unit.bIsNone() || !unit->bEnemyUnit(other)) return MARK_FRIEND_UNIT;
  if ((mode & MARK_ENEMY_REFUSED) != 0) {
    marks[cell] = kMarkOverBudget;
    return -1;
  }
  if ((mode & MARK_PASS_ENEMY) != 0) return MARK_ENEMY_UNIT;
  marks[cell] = kMarkRefused;
  return -1;
}

bool MMarkLayer::bUnitFriendAt(int32_t cell) const {
  if (unit.bIsNone() || !unit->bIsValid()) return false;
  const MPoint at = ptCellOfIndex(cell);
  const MCastleHandle castle = gHexMap.pCastleOnCell(at);
  if (!castle.bIsNone() && unit->bFriendCastle(castle)) return true;
  const MUnitHandle army = gHexMap.pUnitAt(at, MHexMap::UNIT_ARMY_OR_NAVY);
  return !army.bIsNone() && unit->bFriendUnit(army);
}

void MMarkLayer::vMarkReach() {
  for (int32_t x = boxLow.x; x <= boxHigh.x; ++x) {
    for (int32_t y = boxLow.y; y <= boxHigh.y; ++y) {
      if (!bCellInside(x, y)) continue;
      const uint16_t m = marks[iCellIndex(x, y)];
      if ((m & (MARK_FOREIGN_CASTLE | MARK_FRIEND_UNIT | MARK_ENEMY_UNIT)) != 0) continue;
      const int32_t cost = m & kMarkCostMask;
      if (cost > 0 && cost < kMarkOverBudget) gHexMap.iSetFlags(MPoint(x, y), CELL_IN_REACH);
    }
  }
}

void MMarkLayer::vClearReachIn(MPoint low, MPoint high) {
  boxLow = low;
  boxHigh = high;
  for (int32_t x = low.x; x <= high.x; ++x) {
    for (int32_t y = low.y; y <= high.y; ++y) gHexMap.iClearFlags(MPoint(x, y), CELL_IN_REACH);
  }
}

// --- Stepping toward a goal -------------------------------------------------------------

int32_t MHexMap::iStepTowardGoal(MPoint& point, MPoint goal, bool allowOccupied) const {
  if (point.x == goal.x && point.y == goal.y) return -1;
  if (!gMarkLayer.bSearchPath(goal, point, false)) return -1;
  int32_t best = kMarkUnreached;
  int32_t bestDir = -1;
  MPoint bestCell;
  for (int32_t dir = 0; dir < 4; ++dir) {
    MPoint n = point;
    if (!bStepCell(n, dir) || !bIsPassable(n)) continue;
    if (!allowOccupied && !pUnitAt(n, UNIT_NOT_AGENT).bIsNone()) continue;
    const int32_t k = gMarkLayer.iCell(n, kMarkCostMask);
    if (k < best) {
      best = k;
      bestDir = dir;
      bestCell = n;
      if (k < 2) break;
    }
  }
  if (bestDir < 0) return -1;
  point = bestCell;
  return bestDir;
}
