#include "map/mark_layer.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "map/hex_map.h"
#include "units/unit.h"
#include "world/world.h"
#include "people/castle.h"
#include "map/movement_rules.h"
#include "map/search_cells.h"
#include "platform/system.h"
#include "platform/util.h"

MMarkLayer gMarkLayer;

int32_t gCheckReachOrder = kKeptAnswerChecksByDefault;
int32_t gCheckZoneAnswers = kKeptAnswerChecksByDefault;

using namespace search_cells;

namespace {

// A step never adds more than the dearest cell (8, 10 in snow), a hostile unit's
// penalty and a zone's penalty (16 each), so the costs waiting in the open list
// always lie within this many of the cost popped last.
constexpr int32_t kMaxStepCost = 10 + 16 + 16;
constexpr int32_t kCostBuckets = 64;
static_assert(kMaxStepCost < kCostBuckets, "open costs must fit in distinct buckets");

// The largest cost a mark can hold below the three whole values.
constexpr int32_t kMaxStoredCost = kMarkOverBudget - 1;

}  // namespace

// The open list and its order: a new cell takes the first free slot from the
// cursor on, wrapping once to slot 0, and the cheapest cell is the one in the
// lowest slot among those of the lowest cost. A free-slot set and one slot set
// per cost (in a ring of buckets, since open costs lie within a narrow window
// above the cost popped last) give both answers in a few word reads, where a
// plain scan would read every slot.
//
// A slot set is a bit per slot and a summary bit per word of slots that has a
// member. The list is sized at compile time in words of 64 slots, so that the
// list of every day's searches keeps everything in a few cache lines and its
// summary in one word.
template <int32_t kMaxWords>
class MMarkLayer::MOpenList {
 public:
  static constexpr int32_t kMaxSlots = kMaxWords * 64;

  explicit MOpenList(int32_t slots) : capacity(slots) {
    const int32_t words = (slots + 63) / 64;
    std::fill(freeSlots.words, freeSlots.words + words, ~uint64_t{0});
    if (slots % 64 != 0) freeSlots.words[words - 1] = (uint64_t{1} << (slots % 64)) - 1;
    for (int32_t w = 0; w < words; ++w) freeSlots.summary[w >> 6] |= uint64_t{1} << (w & 63);
  }

  // Empties the list. A search that ran to its end left it empty; one that stopped
  // early left a few cells, whose slots are freed one by one.
  void vReset() {
    vSettleHole();
    for (uint64_t open = nonEmpty; open != 0; open &= open - 1) {
      MSet& bucket = buckets[std::countr_zero(open)];
      for (int32_t slot = iFirstFrom(bucket, 0); slot >= 0; slot = iFirstFrom(bucket, slot + 1)) {
        vRemove(bucket, slot);
        vAdd(freeSlots, slot);
      }
    }
    std::fill(std::begin(bucketCount), std::end(bucketCount), 0);
    nonEmpty = 0;
    count = 0;
    cursor = 0;
  }

  int32_t iCount() const { return count; }
  int32_t iCapacity() const { return capacity; }

  // False when no slot is free.
  bool bInsert(uint32_t entry, int32_t cost) {
    int32_t slot = hole;
    if (slot >= 0) {
      // The slot just popped, where the cursor stands: the first free one from it.
      hole = -1;
    } else {
      slot = iFirstFrom(freeSlots, cursor);
      if (slot < 0) slot = iFirstFrom(freeSlots, 0);
      if (slot < 0) return false;
      vRemove(freeSlots, slot);
    }
    slotEntry[slot] = entry;
    const int32_t b = cost & (kCostBuckets - 1);
    vAdd(buckets[b], slot);
    ++bucketCount[b];
    nonEmpty |= uint64_t{1} << b;
    ++count;
    cursor = slot + 1;
    return true;
  }

  // Takes the cheapest cell; `wanted` is the cost popped last, below which nothing
  // waits. Returns its cost and sets `entry`.
  int32_t iPopCheapest(int32_t wanted, uint32_t& entry) {
    vSettleHole();
    const int32_t cost = wanted + std::countr_zero(std::rotr(nonEmpty, wanted & (kCostBuckets - 1)));
    const int32_t b = cost & (kCostBuckets - 1);
    MSet& bucket = buckets[b];
    const int32_t slot = iFirstFrom(bucket, 0);
    vRemove(bucket, slot);
    if (--bucketCount[b] == 0) nonEmpty &= ~(uint64_t{1} << b);
    entry = slotEntry[slot];
    // The slot stays out of the free set while it is the hole: the next insertion
    // takes it, since the cursor now stands on it.
    hole = slot;
    --count;
    cursor = slot;
    return cost;
  }

 private:
  static constexpr int32_t kSummaryWords = (kMaxWords + 63) / 64;

  struct MSet {
    uint64_t words[kMaxWords] = {};
    uint64_t summary[kSummaryWords] = {};
  };

  static void vAdd(MSet& set, int32_t slot) {
    const int32_t w = slot >> 6;
    set.words[w] |= uint64_t{1} << (slot & 63);
    set.summary[w >> 6] |= uint64_t{1} << (w & 63);
  }

  static void vRemove(MSet& set, int32_t slot) {
    const int32_t w = slot >> 6;
    set.words[w] &= ~(uint64_t{1} << (slot & 63));
    if (set.words[w] == 0) set.summary[w >> 6] &= ~(uint64_t{1} << (w & 63));
  }

  // The lowest member of the set at or after `from`, or -1.
  int32_t iFirstFrom(const MSet& set, int32_t from) const {
    if (from >= capacity) return -1;
    int32_t w = from >> 6;
    const uint64_t here = set.words[w] & (~uint64_t{0} << (from & 63));
    if (here != 0) return (w << 6) + std::countr_zero(here);
    ++w;
    int32_t s = w >> 6;
    if (s >= kSummaryWords) return -1;
    uint64_t next = set.summary[s] & (~uint64_t{0} << (w & 63));
    while (next == 0) {
      if (++s >= kSummaryWords) return -1;
      next = set.summary[s];
    }
    w = (s << 6) + std::countr_zero(next);
    return (w << 6) + std::countr_zero(set.words[w]);
  }

  // A popped slot that no insertion took goes back to the free set.
  void vSettleHole() {
    if (hole < 0) return;
    vAdd(freeSlots, hole);
    hole = -1;
  }

  int32_t capacity;
  MSet freeSlots;
  MSet buckets[kCostBuckets];
  uint32_t slotEntry[kMaxSlots] = {};
  int32_t bucketCount[kCostBuckets] = {};
  uint64_t nonEmpty = 0;
  int32_t count = 0;
  int32_t cursor = 0;
  int32_t hole = -1;
};

// The open list of a search that runs until no cell is left open (a reach search
// within a budget), where the order among cells of equal cost cannot change a mark:
//
// - A cell's mark is written the first time a step from a taken cell touches it,
//   and never again. What is written depends on the cell alone, except for the
//   cost, which is the taken cell's cost plus what entering the cell costs (its
//   terrain, a hostile unit's penalty, a zone's penalty: the cell's again). Whether
//   the step may enter at all depends on the cell stepped from (water and land meet
//   at ports only), but a refused step writes nothing, or the same refusal whoever
//   steps (an enemy castle, a hostile unit, a cell no one enters).
// - Cells are taken in order of cost, never below the cost taken last (no step
//   costs less than nothing). So the first step that may enter a cell comes from
//   one of its cheapest neighbours that may step there, and the cost it writes is
//   that least cost plus the cell's own: the same whichever of equal cost came
//   first. Beyond the budget it is the same too, since a later step costs no less.
// - Whether a marked cell opens in turn depends on its mark alone (within the
//   budget, no hostile unit or zone unless those are passed), and the search ends
//   only when nothing is open, so every cell that opens is taken at last.
// By induction over the costs, each cost's cells carry the same marks in any
// order, and so does the box of what was reached. Only a search that stops at its
// goal leaves marks that depend on which of equal cost came first; those keep the
// slot order. Which cells are open at one moment does depend on the order, so the
// two lists may run full at different moments; a list that runs full is run again
// over one as large as the map, which gives the same marks. Checked under
// gCheckReachOrder.
//
// The cells of each cost are kept on a stack, one per bucket of the ring, linked
// through entries taken one after the other from a pool: a cell opens at most once
// in a search, so the pool never holds more than the map's cells.
class MMarkLayer::MStackOpenList {
 public:
  MStackOpenList() : pool(kMapCells) { std::fill(std::begin(heads), std::end(heads), -1); }

  void vReset(int32_t slots) {
    capacity = slots;
    for (uint64_t open = nonEmpty; open != 0; open &= open - 1) heads[std::countr_zero(open)] = -1;
    nonEmpty = 0;
    count = 0;
    used = 0;
  }

  int32_t iCount() const { return count; }

  // False when `capacity` cells are open already, as the slot list would be full.
  bool bInsert(uint32_t entry, int32_t cost) {
    if (count >= capacity || used >= kMapCells) return false;
    const int32_t b = cost & (kCostBuckets - 1);
    pool[static_cast<size_t>(used)] = MEntry{entry, heads[b]};
    heads[b] = used++;
    nonEmpty |= uint64_t{1} << b;
    ++count;
    return true;
  }

  int32_t iPopCheapest(int32_t wanted, uint32_t& entry) {
    const int32_t cost = wanted + std::countr_zero(std::rotr(nonEmpty, wanted & (kCostBuckets - 1)));
    const int32_t b = cost & (kCostBuckets - 1);
    const MEntry& top = pool[static_cast<size_t>(heads[b])];
    entry = top.entry;
    heads[b] = top.next;
    if (top.next < 0) nonEmpty &= ~(uint64_t{1} << b);
    --count;
    return cost;
  }

 private:
  struct MEntry {
    uint32_t entry;
    int32_t next;
  };
  std::vector<MEntry> pool;
  int32_t heads[kCostBuckets];
  uint64_t nonEmpty = 0;
  int32_t count = 0;
  int32_t used = 0;
  int32_t capacity = kOpenSlots;
};

MMarkLayer::MMarkLayer() : openList(std::make_unique<MSmallOpenList>(kOpenSlots)) {
  std::fill(std::begin(marks), std::end(marks), kMarkUnreached);
}

MMarkLayer::~MMarkLayer() = default;

void MMarkLayer::vResetForTest() {
  ++serial;
  std::fill(std::begin(marks), std::end(marks), kMarkUnreached);
  dirtyLow = MPoint(0, 0);
  dirtyHigh = MPoint(-1, -1);
  openList = std::make_unique<MSmallOpenList>(kOpenSlots);
  largeOpenList.reset();
  stackOpenList.reset();
  gCheckReachOrder = kKeptAnswerChecksByDefault;
  gCheckZoneAnswers = kKeptAnswerChecksByDefault;
  testBudget = -1;
  mode = 0;
  start = MPoint();
  goal = MPoint();
  unit = MUnitHandle();
  budget = 0;
  boxLow = MPoint();
  boxHigh = MPoint();
  penalty = 16;
  openSlots = kOpenSlots;
  lastOpenSlots = kOpenSlots;
  overflows = 0;
}

void MMarkLayer::vSetOpenSlotsForTest(int32_t slots) {
  ++serial;
  openSlots = std::clamp(slots, 1, kMapCells);
  if (openSlots <= MSmallOpenList::kMaxSlots) openList = std::make_unique<MSmallOpenList>(openSlots);
}

void MMarkLayer::vSetCellForTest(MPoint cell, int32_t bits) {
  if (!bCellInside(cell)) return;
  ++serial;
  marks[iCellIndex(cell.x, cell.y)] = static_cast<uint16_t>(bits);
  dirtyLow = MPoint(0, 0);
  dirtyHigh = MPoint(kMapWidth - 1, kMapHeight - 1);
}

int32_t MMarkLayer::iCell(int32_t x, int32_t y, int32_t mask) const {
  if (!bCellInside(x, y)) return kMarkUnreached;
  return marks[iCellIndex(x, y)] & mask;
}

// --- Entry points -------------------------------------------------------------------------

bool MMarkLayer::bSearch(MPoint newStart, MPoint newGoal, MUnitHandle newUnit, int32_t budgetFlag,
                         int32_t newMode) {
  ++serial;
  unit = newUnit;
  mode = static_cast<uint16_t>(newMode);
  if (budgetFlag == 0) mode &= static_cast<uint16_t>(~MARK_BUDGET);
  if (budgetFlag == 1) mode |= MARK_BUDGET;
  start = newStart;
  goal = newGoal;
  penalty = 16;

  if (!unit.bIsNone()) {
    penalty = iPenaltyFor(*unit);
    mode |= uModeBitsFor(*unit);
    if (!bCellInside(start)) start = unit->ptPosition();
    if ((mode & MARK_BUDGET) != 0) {
      const int32_t own = testBudget >= 0 ? testBudget : unit->iMoveBudget();
      budget = static_cast<uint16_t>(std::clamp(own, 0, 0xFFFF));
    }
  }
  if ((mode & (MARK_BUDGET | MARK_NO_SWAP)) == 0) std::swap(start, goal);
  const int32_t overflowsBefore = overflows;

  // A reach search within a budget runs until nothing is open, and then the order
  // among equal costs changes no mark (see MStackOpenList).
  const bool anyOrder = (mode & MARK_BUDGET) != 0;
  bool done = bRunGrowing(anyOrder);
  if (anyOrder && gCheckReachOrder != 0) {
    const MPoint fastLow = dirtyLow;
    const MPoint fastHigh = dirtyHigh;
    const MPoint fastBoxLow = boxLow;
    const MPoint fastBoxHigh = boxHigh;
    std::vector<uint16_t> fast;
    for (int32_t x = dirtyLow.x; x <= dirtyHigh.x; ++x) {
      for (int32_t y = dirtyLow.y; y <= dirtyHigh.y; ++y) fast.push_back(marks[iCellIndex(x, y)]);
    }
    // The plain run counts the overflows, as it would alone.
    overflows = overflowsBefore;
    const bool plain = bRunGrowing(false);
    bool same = plain == done && dirtyLow == fastLow && dirtyHigh == fastHigh && boxLow == fastBoxLow &&
                boxHigh == fastBoxHigh;
    size_t i = 0;
    for (int32_t x = dirtyLow.x; same && x <= dirtyHigh.x; ++x) {
      for (int32_t y = dirtyLow.y; same && y <= dirtyHigh.y; ++y) same = marks[iCellIndex(x, y)] == fast[i++];
    }
    if (!same) {
      std::fprintf(stderr, "reach search from (%d, %d) marks differently when taken in slot order\n", start.x,
                   start.y);
      std::abort();
    }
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

// The list of kOpenSlots runs full when the frontier grows wider than that, and
// the marks it leaves then are only part of the answer. Such a search is run again
// over a list that holds every cell, which cannot run full; every search that fits
// keeps the order of kOpenSlots slots exactly.
bool MMarkLayer::bRunGrowing(bool anyOrder) {
  if (bRun(openSlots, anyOrder)) return true;
  ++overflows;
  vDebugOutput("MMarkLayer::bSearch: open list full, search repeated over a larger list\n");
  return bRun(kMapCells, anyOrder);
}

bool MMarkLayer::bRun(int32_t slots, bool anyOrder) {
  lastOpenSlots = slots;
  vClearMarks();
  if (anyOrder) {
    if (!stackOpenList) stackOpenList = std::make_unique<MStackOpenList>();
    stackOpenList->vReset(slots);
    return bRunOver(*stackOpenList);
  }
  if (slots <= MSmallOpenList::kMaxSlots) {
    if (openList->iCapacity() != slots) openList = std::make_unique<MSmallOpenList>(slots);
    openList->vReset();
    return bRunOver(*openList);
  }
  if (!largeOpenList || largeOpenList->iCapacity() != slots) largeOpenList = std::make_unique<MLargeOpenList>(slots);
  largeOpenList->vReset();
  return bRunOver(*largeOpenList);
}

template <class List>
bool MMarkLayer::bRunOver(List& open) {
  // A search that has no cell to start from reaches nothing.
  if (!bCellInside(start)) {
    boxLow = MPoint(0, 0);
    boxHigh = MPoint(-1, -1);
    return true;
  }
  const bool done = bSpread(open);
  dirtyLow = MPoint(std::max(boxLow.x - 1, 0), std::max(boxLow.y - 1, 0));
  dirtyHigh = MPoint(std::min(boxHigh.x + 1, kMapWidth - 1), std::min(boxHigh.y + 1, kMapHeight - 1));
  return done;
}

namespace {

// An open cell as its coordinates and whether it is a port or water, so that taking
// it from the list needs no division and no second look at its kind.
static_assert(kMapWidth <= 256 && kMapHeight <= 256);
inline uint32_t uOpenEntry(int32_t x, int32_t y, bool port, bool water) {
  return static_cast<uint32_t>(x) | static_cast<uint32_t>(y) << 8 | static_cast<uint32_t>(port) << 16 |
         static_cast<uint32_t>(water) << 17;
}
inline int32_t iOpenEntryX(uint32_t entry) { return static_cast<int32_t>(entry & 0xFF); }
inline int32_t iOpenEntryY(uint32_t entry) { return static_cast<int32_t>((entry >> 8) & 0xFF); }
inline bool bOpenEntryPort(uint32_t entry) { return (entry & (uint32_t{1} << 16)) != 0; }
inline bool bOpenEntryWater(uint32_t entry) { return (entry & (uint32_t{1} << 17)) != 0; }

// Only a main castle or a cell with a unit on it can hold anything hostile, so a
// cell none of whose neighbours holds either lies in no zone of control.
inline bool bMayBeHostile(const MHexCell& c) {
  return (c.flags & CELL_UNIT) != 0 || c.terrain == TERRAIN_MAIN_CASTLE;
}

// The same as a bit, so that four cells are tested without a branch each.
inline uint32_t uMayBeHostile(const MHexCell& c) {
  return (c.flags & CELL_UNIT) | static_cast<uint32_t>(c.terrain == TERRAIN_MAIN_CASTLE);
}

inline bool bNeighbourMayBeHostile(const MHexMap& map, int32_t cell, int32_t x, int32_t y) {
  const int32_t parity = y & 1;
  if (x > 0 && x < kMapWidth - 1 && y > 0 && y < kMapHeight - 1) {
    const MHexCell* here = &map.rCell(cell);
    return (uMayBeHostile(here[kStepDelta[parity][0]]) | uMayBeHostile(here[kStepDelta[parity][1]]) |
            uMayBeHostile(here[kStepDelta[parity][2]]) | uMayBeHostile(here[kStepDelta[parity][3]])) != 0;
  }
  for (int32_t dir = 0; dir < 4; ++dir) {
    const int32_t mx = x + kStepDx[parity][dir];
    const int32_t my = y + kStepDy[dir];
    if (bCellInside(mx, my) && bMayBeHostile(map.rCell(iCellIndex(mx, my)))) return true;
  }
  return false;
}

// Whether a cell holds something hostile to the searching unit (an enemy castle, an
// enemy army or navy) stays the same while one search runs, but the zone test asks
// it of the same cell from each of its neighbours the search reaches. The answers
// of the running search are kept by cell in a small table; a new search starts a
// new round, which makes every older answer stale.
struct MHostileAnswer {
  uint32_t round = 0;
  int32_t cell = -1;
  bool hostile = false;
};
constexpr int32_t kHostileAnswers = 64;
MHostileAnswer hostileAnswers[kHostileAnswers];
uint32_t hostileRound = 0;

// The zone of control on a cell the search reaches: a neighbour that may be stepped
// to from it (MHexMap::bCanStepBetween) holds something hostile. The same test as
// bHostileAdjacentFast, with the step test read from the cell kinds.
bool bZoneOfControl(const MHexMap& map, const MCellKinds& kinds, int32_t x, int32_t y, const MUnitHandle& unit) {
  const MCellKind& here = kinds.rOf(map.rCell(iCellIndex(x, y)));
  const int32_t parity = y & 1;
  for (int32_t dir = 0; dir < 4; ++dir) {
    const int32_t mx = x + kStepDx[parity][dir];
    const int32_t my = y + kStepDy[dir];
    if (!bCellInside(mx, my)) continue;
    const int32_t m = iCellIndex(mx, my);
    const MHexCell& c = map.rCell(m);
    if (!bMayBeHostile(c)) continue;
    const MCellKind& there = kinds.rOf(c);
    if (!here.joins && !there.joins && here.waterKind != there.waterKind) continue;
    MHostileAnswer& answer = hostileAnswers[m & (kHostileAnswers - 1)];
    if (answer.round != hostileRound || answer.cell != m) {
      answer.round = hostileRound;
      answer.cell = m;
      answer.hostile = map.bHostileAt(MPoint(mx, my), unit, MHexMap::UNIT_ARMY_OR_NAVY);
    }
    if (answer.hostile) return true;
  }
  return false;
}

}  // namespace

bool MMarkLayer::bZoneStops(const MUnitHandle& who, int32_t cell, int32_t x, int32_t y) {
  return bNeighbourMayBeHostile(gHexMap, cell, x, y) && bZoneStopsNearHostile(who, cell, x, y);
}

bool MMarkLayer::bZoneStopsNearHostile(const MUnitHandle& who, int32_t cell, int32_t x, int32_t y) {
  const MHexMap& map = gHexMap;
  const bool hostile = bZoneOfControl(map, rCellKinds(), x, y, who);
  if (gCheckZoneAnswers != 0 && hostile != bHostileAdjacentFast(map, x, y, who)) {
    std::fprintf(stderr, "zone of control on (%d, %d) differs from its plain test\n", x, y);
    std::abort();
  }
  return hostile && !bUnitFriendAt(who, cell);
}

void MMarkLayer::vBeginHostileAnswers() { ++hostileRound; }

// Ports join land and water; castles refuse enemies and anyone whose leader is in
// revolt, and mark the castles a unit may enter without owning them.
inline bool MMarkLayer::bMayEnter(bool sourcePort, bool sourceWater, const MHexCell& target, bool targetPort,
                                  bool targetWater, int32_t to, uint16_t& bits) {
  if (targetPort) return true;
  // The main castle is the one terrain of its class.
  if (target.terrain == TERRAIN_MAIN_CASTLE && !unit.bIsNone() && !bCastleEntry(to, bits)) return false;
  if (sourcePort) return true;
  return sourceWater == targetWater;
}

template <class List>
bool MMarkLayer::bSpread(List& open) {
  const int32_t startCell = iCellIndex(start);
  const int32_t goalCell = bCellInside(goal) ? iCellIndex(goal) : -1;
  marks[startCell] = 0;
  {
    const MCellKind& startKind = rCellKinds().rOf(gHexMap.rCell(startCell));
    open.bInsert(uOpenEntry(start.x, start.y, startKind.port, startKind.water), 0);
  }
  vBeginHostileAnswers();

  const bool budgeted = (mode & MARK_BUDGET) != 0;
  const bool stepsOnly = (mode & MARK_STEPS) != 0;
  const bool agent = (mode & MARK_AGENT) != 0;
  const bool zones = (mode & MARK_NO_ZONE) == 0 && !unit.bIsNone();
  const bool passEnemy = (mode & MARK_PASS_ENEMY) != 0;
  const bool goesOnThroughHostiles = (mode & (MARK_PASS_ENEMY | MARK_ENEMY_REFUSED)) != 0;
  const MHexMap& map = gHexMap;
  const MCellKinds& kinds = rCellKinds();

  // The box is kept in locals while the search runs.
  int32_t lowX = start.x;
  int32_t lowY = start.y;
  int32_t highX = start.x;
  int32_t highY = start.y;
  const auto finish = [&](bool done) {
    boxLow = MPoint(lowX, lowY);
    boxHigh = MPoint(highX, highY);
    return done;
  };

  int32_t cost = 0;
  while (open.iCount() > 0) {
    uint32_t entry = 0;
    cost = open.iPopCheapest(cost, entry);
    const int32_t cx = iOpenEntryX(entry);
    const int32_t cy = iOpenEntryY(entry);
    const int32_t c = iCellIndex(cx, cy);
    const bool fromPort = bOpenEntryPort(entry);
    const bool fromWater = bOpenEntryWater(entry);
    // Away from the edge every direction has a neighbour.
    const bool inner = cx > 0 && cx < kMapWidth - 1 && cy > 0 && cy < kMapHeight - 1;
    const int32_t* dx = kStepDx[cy & 1];
    const int32_t* delta = kStepDelta[cy & 1];

#pragma GCC unroll 4
    for (int32_t dir = 0; dir < 4; ++dir) {
      const int32_t nx = cx + dx[dir];
      const int32_t ny = cy + kStepDy[dir];
      if (!inner && !bCellInside(nx, ny)) continue;
      const int32_t n = c + delta[dir];
      if (marks[n] != kMarkUnreached) continue;

      uint16_t bits = 0;
      int32_t w = 0;
      bool toPort = false;
      bool toWater = false;
      if (stepsOnly) {
        w = cost + 1;
      } else {
        const MHexCell& to = map.rCell(n);
        const MCellKind& toKind = kinds.rOf(to);
        toPort = toKind.port;
        toWater = toKind.water;
        const int32_t m = MCellKinds::iMoveCost(to, toKind);
        if (m == kImpassable) {
          marks[n] = kMarkRefused;
          continue;
        }
        if (!bMayEnter(fromPort, fromWater, to, toPort, toWater, n, bits)) continue;
        if (!agent && (to.flags & CELL_UNIT) != 0) {
          const int32_t block = iUnitBlock(n);
          if (block < 0) continue;
          bits = static_cast<uint16_t>(bits | block);
        }
        w = cost + m + ((bits & MARK_ENEMY_UNIT) != 0 ? penalty : 0);
      }
      if (budgeted && w > budget) {
        marks[n] = kMarkOverBudget;
        continue;
      }
      if (zones && bNeighbourMayBeHostile(map, n, nx, ny) && bZoneStopsNearHostile(unit, n, nx, ny)) {
        bits |= MARK_ZONE;
        if (passEnemy) w += penalty;
      }
      // A cost too large for the twelve bits of a mark would spill into its flags;
      // such a cell counts as out of reach.
      if (w > kMaxStoredCost) {
        marks[n] = kMarkOverBudget;
        continue;
      }
      marks[n] = static_cast<uint16_t>(w | bits);
      lowX = std::min(lowX, nx);
      lowY = std::min(lowY, ny);
      highX = std::max(highX, nx);
      highY = std::max(highY, ny);
      if (!budgeted && n == goalCell) return finish(true);
      if (!goesOnThroughHostiles && (bits & (MARK_ENEMY_UNIT | MARK_ZONE)) != 0) continue;
      if (!open.bInsert(uOpenEntry(nx, ny, toPort, toWater), w)) return finish(false);
    }
  }
  return finish(true);
}

bool MMarkLayer::bCastleEntry(int32_t to, uint16_t& bits) {
  const int32_t entry = iCastleEntryBits(*unit, to);
  if (entry < 0) {
    marks[to] = kMarkRefused;
    return false;
  }
  bits = static_cast<uint16_t>(bits | entry);
  return true;
}

int32_t MMarkLayer::iCastleEntryBits(const MUnit& who, int32_t to) {
  const MCastleHandle castle = gHexMap.pCastleOnCell(ptCellOfIndex(to));
  if (castle.bIsNone()) return 0;
  if (who.bLeaderIsUprisingOrIndependent()) return -1;
  if (castle->bHasNoOwner()) return who.bIsArmyOrNavy() ? 0 : MARK_FOREIGN_CASTLE;
  if (who.bEnemyCastle(castle)) return -1;
  return who.bOwnCastle(castle) ? 0 : MARK_FOREIGN_CASTLE;
}

uint16_t MMarkLayer::uModeBitsFor(const MUnit& who) {
  uint16_t bits = 0;
  if (!who.bIsArmyNavyOrTransport()) bits |= MARK_NO_ZONE;
  if (who.bIsAgentKind()) bits |= MARK_AGENT;
  return bits;
}

int32_t MMarkLayer::iPenaltyFor(const MUnit& who) { return who.bIsArmyOrNavy() ? 9 : 16; }

int32_t MMarkLayer::iUnitBits(const MUnitHandle& who, int32_t cell) {
  const MUnitHandle other = gHexMap.pUnitAt(ptCellOfIndex(cell), MHexMap::UNIT_NOT_AGENT);
  if (other.bIsNone()) return 0;
  return who.bIsNone() || !who->bEnemyUnit(other) ? MARK_FRIEND_UNIT : MARK_ENEMY_UNIT;
}

int32_t MMarkLayer::iUnitBlock(int32_t cell) {
  if ((mode & MARK_AGENT) != 0) return 0;
  if ((gHexMap.rCell(cell).flags & CELL_UNIT) == 0) return 0;
  const int32_t bits = iUnitBits(unit, cell);
  if (bits != MARK_ENEMY_UNIT) return bits;
  if ((mode & MARK_ENEMY_REFUSED) != 0) {
    marks[cell] = kMarkOverBudget;
    return -1;
  }
  if ((mode & MARK_PASS_ENEMY) != 0) return MARK_ENEMY_UNIT;
  marks[cell] = kMarkRefused;
  return -1;
}

bool MMarkLayer::bUnitFriendAt(const MUnitHandle& who, int32_t cell) {
  if (who.bIsNone() || !who->bIsValid()) return false;
  const MPoint at = ptCellOfIndex(cell);
  const MCastleHandle castle = gHexMap.pCastleOnCell(at);
  if (!castle.bIsNone() && who->bFriendCastle(castle)) return true;
  const MUnitHandle army = gHexMap.pUnitAt(at, MHexMap::UNIT_ARMY_OR_NAVY);
  return !army.bIsNone() && who->bFriendUnit(army);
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
  ++serial;
  boxLow = low;
  boxHigh = high;
  for (int32_t x = low.x; x <= high.x; ++x) {
    for (int32_t y = low.y; y <= high.y; ++y) gHexMap.iClearFlags(MPoint(x, y), CELL_IN_REACH);
  }
}

uint64_t MMarkLayer::uDigest() const {
  uint64_t h = kFingerprintStart;
  const auto mix = [&h](uint64_t v) { h = uFingerprintMix(h, v); };
  for (const uint16_t m : marks) mix(m);
  for (const MPoint p : {start, goal, boxLow, boxHigh}) {
    mix(static_cast<uint32_t>(p.x));
    mix(static_cast<uint32_t>(p.y));
  }
  mix(mode);
  mix(budget);
  mix(static_cast<uint64_t>(unit.bIsNone() ? -1 : unit->iNumber()));
  return h;
}

// --- Stepping toward a goal -------------------------------------------------------------

int32_t MHexMap::iStepTowardGoal(MPoint& point, MPoint goal, bool allowOccupied) const {
  if (point == goal) return -1;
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
