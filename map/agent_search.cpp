// The goal-directed search for an agent's walk toward a target beyond its month's
// reach. The walk asks which cell of its reach lies cheapest from the target, and
// the plain answer is a cost search spreading from the target over every cell
// until it touches the unit: half of all the cells the month's searches take. An
// agent passes by other units and knows no zones of control, so what that search
// leaves on a cell depends on the cell alone, and this search finds the same
// answer while spreading mostly toward the unit.
//
// Why the answers agree. Entering a cell costs the same whichever neighbour it is
// entered from (only whether it may be entered depends on the neighbour), and the
// plain search takes cells in order of cost, so the cost it leaves on every cell
// it reaches is the least cost of any path to it. It stops as soon as it reaches
// the unit's own cell, from the cheapest neighbour that may step onto it, of cost
// P; by then every cell that costs no more than P has been reached, each cell of
// the map costing at least 1 to enter, and the unit's cell itself, but of the
// other dearer cells only some, in an order of the open list's making. So when
// the cheapest of the reach costs no more than P, or is the unit's own cell (or
// the unit's cell cannot be entered at all, and the search takes every cell), its
// answer is the first of the cheapest cells in the caller's order; otherwise only
// the plain search can tell.
//
// The search here is A*, with the estimate of what is left from a cell taken as
// the steps from it to the nearest place it could end (every step costs at least
// the least entry cost of the map), so that a cell leaves the open list with its
// least cost, and every cell of the reach that costs no more than the cheapest
// one has left it when the estimates in the list pass that cost.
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

// What a cell of the goal-directed search is.
constexpr uint8_t kClosed = 1;      // it left the open list at its least cost
constexpr uint8_t kEntersHome = 2;  // it may step onto the unit's cell
constexpr uint8_t kAskedAbout = 4;  // it is one of the cells asked about

// An open cell as its index and its coordinates, as in the cost layer's list.
static_assert(kMapCells <= (1 << 15) && kMapWidth <= 256 && kMapHeight <= 256);
inline uint32_t uEntry(int32_t cell, int32_t x, int32_t y) {
  return static_cast<uint32_t>(cell) | static_cast<uint32_t>(x) << 15 | static_cast<uint32_t>(y) << 23;
}

}  // namespace

int32_t MMarkLayer::iNearestToTarget(MUnitHandle agent, MPoint target, std::span<const MPoint> cells) {
  if (agent.bIsNone() || !agent->bIsValid() || !agent->bIsAgentKind()) return kNearestUnsure;
  const MPoint home = agent->ptPosition();
  if (!bCellInside(target) || !bCellInside(home) || target == home) return kNearestUnsure;
  // Every step must cost something for the argument above, and at least the
  // estimate's step for the estimate to hold.
  const int32_t stepCost = gHexMap.iEntryCostFloor();
  if (stepCost < 1 || stepCost == kImpassable) return kNearestUnsure;
  ++serial;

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
    if (c.round != round) c = MGoalCell{round, kNoCost, 0};
    return c;
  };

  // Where the search may end: the cells asked about, and the unit's neighbours
  // that may step onto its cell (the cheapest of which ends the plain search).
  int32_t radius = 1;
  for (size_t i = 0; i < cells.size(); ++i) {
    const MPoint c = cells[i];
    if (!bCellInside(c) || c == target) return kNearestUnsure;
    const int32_t index = iCellIndex(c);
    MGoalCell& state = cellAt(index);
    if ((state.flags & kAskedAbout) == 0) {
      state.flags |= kAskedAbout;
      goalCandidates[static_cast<size_t>(index)] = static_cast<int32_t>(i);
    }
    radius = std::max(radius, iStepsBetween(c.x, c.y, home.x, home.y));
  }
  const MCellKinds& kinds = rCellKinds();
  const MHexMap& map = gHexMap;
  const auto mayEnter = [&](const MCellKind& from, const MHexCell& to, const MCellKind& toKind, int32_t index) {
    if (toKind.port) return true;
    if (to.terrain == TERRAIN_MAIN_CASTLE && iCastleEntryBits(*agent, index) < 0) return false;
    if (from.port) return true;
    return from.water == toKind.water;
  };
  {
    const int32_t homeIndex = iCellIndex(home);
    const MHexCell& homeCell = map.rCell(homeIndex);
    const MCellKind& homeKind = kinds.rOf(homeCell);
    const bool enterable = MCellKinds::iMoveCost(homeCell, homeKind) != kImpassable &&
                           (homeCell.terrain != TERRAIN_MAIN_CASTLE || iCastleEntryBits(*agent, homeIndex) >= 0);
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
  const auto open = [&](int32_t index, int32_t x, int32_t y, int32_t total) {
    goalOpen[total & (kGoalBuckets - 1)].push_back(uEntry(index, x, y));
    ++waiting;
  };
  {
    MGoalCell& first = cellAt(iCellIndex(target));
    first.cost = 0;
    open(iCellIndex(target), target.x, target.y, estimate(target.x, target.y));
  }

  // A step raises the estimated total by at most the dearest entry and one step of
  // the estimate, so the waiting totals lie within the ring.
  static_assert(10 + 10 < kGoalBuckets, "estimated totals must fit in distinct buckets");
  int32_t cheapest = kNoCost;
  int32_t answer = -1;
  int32_t homeStep = kNoCost;
  int32_t total = estimate(target.x, target.y);
  while (waiting > 0) {
    std::vector<uint32_t>* bucket = &goalOpen[total & (kGoalBuckets - 1)];
    while (bucket->empty()) bucket = &goalOpen[++total & (kGoalBuckets - 1)];
    // Every cell that may be asked about and costs no more than the cheapest found
    // has left the list once the totals pass it.
    if (total > cheapest) break;
    const uint32_t entry = bucket->back();
    bucket->pop_back();
    --waiting;
    const int32_t c = static_cast<int32_t>(entry & 0x7FFF);
    const int32_t cx = static_cast<int32_t>((entry >> 15) & 0xFF);
    const int32_t cy = static_cast<int32_t>(entry >> 23);
    MGoalCell& here = goalCells[static_cast<size_t>(c)];
    // A cell opened again at a lower cost leaves its earlier entry behind.
    if ((here.flags & kClosed) != 0 || here.cost + estimate(cx, cy) != total) continue;
    here.flags |= kClosed;
    const int32_t cost = here.cost;
    if ((here.flags & kAskedAbout) != 0) {
      const int32_t candidate = goalCandidates[static_cast<size_t>(c)];
      if (cost < cheapest) {
        cheapest = cost;
        answer = candidate;
      } else if (cost == cheapest) {
        answer = std::min(answer, candidate);
      }
    }
    if ((here.flags & kEntersHome) != 0) homeStep = std::min(homeStep, cost);

    const MCellKind& fromKind = kinds.rOf(map.rCell(c));
    const int32_t parity = cy & 1;
    for (int32_t dir = 0; dir < 4; ++dir) {
      const int32_t nx = cx + kStepDx[parity][dir];
      const int32_t ny = cy + kStepDy[dir];
      if (!bCellInside(nx, ny)) continue;
      const int32_t n = c + kStepDelta[parity][dir];
      MGoalCell& next = cellAt(n);
      if ((next.flags & kClosed) != 0) continue;
      const MHexCell& to = map.rCell(n);
      const MCellKind& toKind = kinds.rOf(to);
      const int32_t m = MCellKinds::iMoveCost(to, toKind);
      if (m == kImpassable || !mayEnter(fromKind, to, toKind, n)) continue;
      const int32_t reached = cost + m;
      if (reached >= next.cost) continue;
      next.cost = static_cast<uint16_t>(reached);
      open(n, nx, ny, reached + estimate(nx, ny));
    }
  }

  if (cheapest == kNoCost) return -1;
  // A cost that does not fit a mark.
  if (cheapest >= kMarkOverBudget) return kNearestUnsure;
  // The plain search ends before it has reached every cell of the cheapest cost;
  // the unit's own cell it does reach, at its least cost.
  if (homeStep < cheapest && cells[static_cast<size_t>(answer)] != home) return kNearestUnsure;
  return answer;
}
