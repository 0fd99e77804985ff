// The goal-directed search for a unit's walk toward a target beyond its month's
// reach. The walk asks which cell of its reach lies cheapest from the target, and
// the plain answer is a cost search spreading from the target over every cell
// until it touches the unit: half of all the cells the month's searches take. This
// search finds the same answer while spreading mostly toward the unit.
//
// Why the answers agree. What entering a cell costs depends on the cell alone: its
// move cost, and for a unit that is not an agent the penalties for a hostile unit
// standing on it and for a zone of control around it (only whether it may be
// entered depends on the neighbour it is entered from: land and water meet at
// ports). Nothing of that changes while the search runs, and the plain search,
// which passes hostile units and zones at their penalty, takes cells in order of
// cost and marks a cell from the first neighbour it takes that may enter it. So
// the cost it leaves on every cell it reaches is the cell's least cost d, and it
// reaches the cell from a neighbour of the least cost d - e, e being the cell's
// entry cost. It stops as soon as it reaches the unit's own cell, from the
// cheapest neighbour that may step onto it, of cost P. Every cell it took before
// costs no more than P, and every cell that costs less than P it took. Hence a
// cell with d - e < P is marked, one with d - e > P is not, and one with d - e = P
// is marked or not in an order of the open list's making; the unit's own cell is
// marked. (When the unit's cell cannot be entered the search takes every cell, and
// every cell it reaches is marked.) The walk then takes the first of the cheapest
// marked cells in the caller's order that holds no unit and no castle not the
// unit's own (a cell's unit and castle bits are its own too). So when no cell of
// the open list's making is at least as cheap as that one, and comes before it on
// ties, that is the answer; otherwise only the plain search can tell.
//
// The search here is A*, with the estimate of what is left from a cell taken as
// the steps from it to the nearest place it could end (every step costs at least
// the least entry cost of the map), so that a cell leaves the open list with its
// least cost, knowing P by then if P is below that cost, and every cell of the
// reach that costs no more than the cheapest one has left it when the estimates in
// the list pass that cost.
#include <algorithm>
#include <cstdlib>

#include "map/hex_map.h"
#include "map/mark_layer.h"
#include "map/search_cells.h"
#include "units/unit.h"

using namespace search_cells;

int32_t gCheckNearestToTarget = kKeptAnswerChecksByDefault;

namespace {

// Steps between two cells when nothing is in the way: every step moves one row
// and half a column, so counted in half columns it is the larger of the two
// distances.
inline int32_t iStepsBetween(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
  const int32_t across = std::abs((2 * ax + (ay & 1)) - (2 * bx + (by & 1)));
  return std::max(across, std::abs(ay - by));
}

constexpr uint16_t kNoCost = 0xFFFF;

// The largest cost a mark holds below its three whole values.
constexpr int32_t kLargestMarkCost = kMarkOverBudget - 1;

// What a cell of the goal-directed search is.
constexpr uint8_t kClosed = 1;      // it left the open list at its least cost
constexpr uint8_t kEntersHome = 2;  // it may step onto the unit's cell
constexpr uint8_t kAskedAbout = 4;  // it is one of the cells asked about
constexpr uint8_t kExtraKnown = 8;  // its cost beyond the move cost is worked out

// An open cell as its index and the cost it was opened at, which tells whether it
// was opened again since at a lower cost.
static_assert(kMapCells <= (1 << 15) && kLargestMarkCost < (1 << 17));
inline uint32_t uEntry(int32_t cell, int32_t cost) {
  return static_cast<uint32_t>(cell) | static_cast<uint32_t>(cost) << 15;
}

}  // namespace

int32_t MMarkLayer::iNearestToTarget(MUnitHandle walker, MPoint target, std::span<const MPoint> cells) {
  if (walker.bIsNone() || !walker->bIsValid()) return kNearestUnsure;
  const MPoint home = walker->ptPosition();
  if (!bCellInside(target) || !bCellInside(home) || target == home) return kNearestUnsure;
  // Every step must cost something for the argument above, and at least the
  // estimate's step for the estimate to hold.
  const int32_t stepCost = gHexMap.iEntryCostFloor();
  if (stepCost < 1 || stepCost == kImpassable) return kNearestUnsure;
  ++serial;

  // What the plain search asks of the unit, as bSearch works it out.
  const MUnit& who = *walker;
  const uint16_t modeBits = uModeBitsFor(who);
  const bool agent = (modeBits & MARK_AGENT) != 0;
  const bool zones = (modeBits & MARK_NO_ZONE) == 0;
  const int32_t hostilePenalty = iPenaltyFor(who);
  if (zones) vBeginHostileAnswers();

  if (goalCells.empty()) {
    goalCells.resize(kMapCells);
    goalCandidates.resize(kMapCells);
  }
  if (++goalRound == 0) {
    std::fill(goalCells.begin(), goalCells.end(), MGoalCell());
    goalRound = 1;
  }
  const uint16_t round = goalRound;
  const auto cellAt = [&](int32_t index) -> MGoalCell& {
    MGoalCell& c = goalCells[static_cast<size_t>(index)];
    if (c.round != round) c = MGoalCell{round, kNoCost, 0, 0};
    return c;
  };
  const MCellKinds& kinds = rCellKinds();
  const MHexMap& map = gHexMap;
  // A cell's cost beyond its move cost, as the plain search adds it.
  const auto extraOf = [&](int32_t index, int32_t x, int32_t y, const MHexCell& to) {
    int32_t extra = 0;
    if (!agent && (to.flags & CELL_UNIT) != 0 && iUnitBits(walker, index) == MARK_ENEMY_UNIT) {
      extra += hostilePenalty;
    }
    if (zones && bZoneStops(walker, index, x, y)) extra += hostilePenalty;
    return extra;
  };
  const auto knownExtra = [&](MGoalCell& state, int32_t index, int32_t x, int32_t y, const MHexCell& to) {
    if ((state.flags & kExtraKnown) == 0) {
      state.extra = static_cast<uint8_t>(extraOf(index, x, y, to));
      state.flags |= kExtraKnown;
    }
    return static_cast<int32_t>(state.extra);
  };

  // Where the search may end: the cells asked about that the walk may take, and the
  // unit's neighbours that may step onto its cell (the cheapest of which ends the
  // plain search).
  int32_t radius = 1;
  int32_t dearestAsked = 0;
  for (size_t i = 0; i < cells.size(); ++i) {
    const MPoint c = cells[i];
    if (!bCellInside(c) || c == target) return kNearestUnsure;
    radius = std::max(radius, iStepsBetween(c.x, c.y, home.x, home.y));
    const int32_t index = iCellIndex(c);
    // A cell the plain search would mark as holding a unit, or as a castle not the
    // unit's own, the walk passes over.
    const MHexCell& cell = map.rCell(index);
    if (!agent && (cell.flags & CELL_UNIT) != 0 && iUnitBits(walker, index) != 0) continue;
    if (cell.terrain == TERRAIN_MAIN_CASTLE && !kinds.rOf(cell).port && iCastleEntryBits(who, index) > 0) continue;
    dearestAsked = std::max(dearestAsked, MCellKinds::iMoveCost(cell, kinds.rOf(cell)));
    MGoalCell& state = cellAt(index);
    if ((state.flags & kAskedAbout) == 0) {
      state.flags |= kAskedAbout;
      goalCandidates[static_cast<size_t>(index)] = static_cast<int32_t>(i);
    }
  }
  const auto mayEnter = [&](const MCellKind& from, const MHexCell& to, const MCellKind& toKind, int32_t index) {
    if (toKind.port) return true;
    if (to.terrain == TERRAIN_MAIN_CASTLE && iCastleEntryBits(who, index) < 0) return false;
    if (from.port) return true;
    return from.water == toKind.water;
  };
  const int32_t homeIndex = iCellIndex(home);
  // What entering the unit's cell costs; a neighbour that reaches it beyond the
  // largest cost a mark holds does not end the plain search.
  int32_t homeEntry = kNoCost;
  {
    const MHexCell& homeCell = map.rCell(homeIndex);
    const MCellKind& homeKind = kinds.rOf(homeCell);
    const int32_t m = MCellKinds::iMoveCost(homeCell, homeKind);
    const bool enterable = m != kImpassable && (homeKind.port || homeCell.terrain != TERRAIN_MAIN_CASTLE ||
                                                iCastleEntryBits(who, homeIndex) >= 0);
    if (enterable) homeEntry = m + knownExtra(cellAt(homeIndex), homeIndex, home.x, home.y, homeCell);
    for (int32_t dir = 0; enterable && dir < 4; ++dir) {
      const int32_t nx = home.x + kStepDx[home.y & 1][dir];
      const int32_t ny = home.y + kStepDy[dir];
      if (!bCellInside(nx, ny)) continue;
      const int32_t n = homeIndex + kStepDelta[home.y & 1][dir];
      // Its port or water decides whether it may step onto the unit's cell, which
      // already passed the castle's test.
      const MCellKind& fromKind = kinds.rOf(map.rCell(n));
      if (homeKind.port || fromKind.port || fromKind.water == homeKind.water) cellAt(n).flags |= kEntersHome;
    }
  }
  const auto estimate = [&](int32_t x, int32_t y) {
    return stepCost * std::max(0, iStepsBetween(x, y, home.x, home.y) - radius);
  };

  for (std::vector<uint32_t>& bucket : goalOpen) bucket.clear();
  int32_t waiting = 0;
  const auto open = [&](int32_t index, int32_t cost, int32_t total) {
    goalOpen[total & (kGoalBuckets - 1)].push_back(uEntry(index, cost));
    ++waiting;
  };
  {
    MGoalCell& first = cellAt(iCellIndex(target));
    first.cost = 0;
    open(iCellIndex(target), 0, estimate(target.x, target.y));
  }

  // A step raises the estimated total by at most the dearest entry (move cost and
  // two penalties) and one step of the estimate, so the waiting totals lie within
  // the ring.
  static_assert(10 + 16 + 16 + 10 < kGoalBuckets, "estimated totals must fit in distinct buckets");
  // The first of the cheapest cells the plain search surely marks, and the first of
  // the cheapest it may or may not mark.
  int32_t cheapest = kNoCost;
  int32_t answer = -1;
  int32_t unsureCost = kNoCost;
  int32_t unsureAnswer = -1;
  int32_t homeStep = kNoCost;
  // A cell asked about costs at most this much more to enter than to stand next
  // to, so one dearer than P and this is out of the plain search's reach.
  const int32_t dearestEntry = dearestAsked + (agent ? 0 : 2 * hostilePenalty);
  // Every cell that may be asked about and costs no more than the cheapest found
  // (of either kind) has left the list once the totals pass it, and once they pass
  // P and the dearest entry, nothing more that the plain search marks.
  int32_t limit = kNoCost;
  const auto lower = [&limit](int32_t cost) { limit = std::min(limit, cost); };
  // A neighbour that reaches the unit's cell beyond the largest cost a mark holds
  // does not end the plain search.
  const int32_t lastHomeStep = kLargestMarkCost - homeEntry;
  int32_t total = estimate(target.x, target.y);
  while (waiting > 0) {
    std::vector<uint32_t>* bucket = &goalOpen[total & (kGoalBuckets - 1)];
    while (bucket->empty()) bucket = &goalOpen[++total & (kGoalBuckets - 1)];
    if (total > limit) break;
    const uint32_t entry = bucket->back();
    bucket->pop_back();
    --waiting;
    const int32_t c = static_cast<int32_t>(entry & 0x7FFF);
    MGoalCell& here = goalCells[static_cast<size_t>(c)];
    // A cell opened again at a lower cost leaves its earlier entry behind.
    if ((here.flags & kClosed) != 0 || here.cost != static_cast<int32_t>(entry >> 15)) continue;
    here.flags |= kClosed;
    const int32_t cost = here.cost;
    const int32_t cx = c / kMapHeight;
    const int32_t cy = c % kMapHeight;
    const MHexCell& from = map.rCell(c);
    const MCellKind& fromKind = kinds.rOf(from);
    if ((here.flags & kAskedAbout) != 0) {
      const int32_t candidate = goalCandidates[static_cast<size_t>(c)];
      // The cost of the neighbour the plain search reaches it from; P, if below
      // this cell's cost, is known by now.
      const int32_t before = cost - MCellKinds::iMoveCost(from, fromKind) - here.extra;
      if (c == homeIndex || before < homeStep) {
        if (cost < cheapest || (cost == cheapest && candidate < answer)) {
          cheapest = cost;
          answer = candidate;
          lower(cost);
        }
      } else if (before == homeStep) {
        if (cost < unsureCost || (cost == unsureCost && candidate < unsureAnswer)) {
          unsureCost = cost;
          unsureAnswer = candidate;
          lower(cost);
        }
      }
    }
    if ((here.flags & kEntersHome) != 0 && cost <= lastHomeStep && cost < homeStep) {
      homeStep = cost;
      lower(homeStep + dearestEntry);
    }

    const int32_t parity = cy & 1;
    // Away from the edge every direction has a neighbour.
    const bool inner = cx > 0 && cx < kMapWidth - 1 && cy > 0 && cy < kMapHeight - 1;
    for (int32_t dir = 0; dir < 4; ++dir) {
      const int32_t nx = cx + kStepDx[parity][dir];
      const int32_t ny = cy + kStepDy[dir];
      if (!inner && !bCellInside(nx, ny)) continue;
      const int32_t n = c + kStepDelta[parity][dir];
      MGoalCell& next = cellAt(n);
      if ((next.flags & kClosed) != 0) continue;
      const MHexCell& to = map.rCell(n);
      const MCellKind& toKind = kinds.rOf(to);
      const int32_t m = MCellKinds::iMoveCost(to, toKind);
      if (m == kImpassable || cost + m >= next.cost || !mayEnter(fromKind, to, toKind, n)) continue;
      const int32_t reached = cost + m + knownExtra(next, n, nx, ny, to);
      // The plain search neither keeps nor spreads a cost too large for a mark.
      if (reached >= next.cost || reached > kLargestMarkCost) continue;
      next.cost = static_cast<uint16_t>(reached);
      open(n, reached, reached + estimate(nx, ny));
    }
  }

  if (unsureCost < cheapest || (unsureCost == cheapest && unsureAnswer < answer)) return kNearestUnsure;
  return answer;
}
