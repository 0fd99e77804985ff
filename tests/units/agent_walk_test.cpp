// A unit's walk toward a target beyond its month's reach: the goal-directed
// search must choose the cell the search from the target would have left
// cheapest, or say that it cannot tell; and the walk must end there. Agents pass
// by other units and know no zones of control; armies and the other units that
// are not agents pay for hostile units and zones and cannot stop on an occupied
// cell.
#include <algorithm>
#include <random>
#include <vector>

#include "map/cell_list.h"
#include "tests/units/turn_fixture.h"
#include "units/reach_reuse.h"

namespace zmtest {
namespace {

constexpr int32_t kPassEnemy = MARK_PASS_ENEMY;

class AgentWalk : public TurnTest {
 protected:
  MCommander& rLeader(int32_t number, MCastle& castle) { return rRetainer(number, castle); }

  // The reachable cells of the unit's month, as the walk lists them.
  static std::vector<MPoint> vReach(MUnit& u, MList& reachable) {
    EXPECT_TRUE(gMarkLayer.bSearchFromUnit(u, false));
    reachable.iPickInMarkedArea(0, MHouseHandle(), -1);
    std::vector<MPoint> cells;
    for (int32_t i = 0; i < reachable.iCount(); ++i) {
      if (!gHexMap.bIsCastleTerrain(reachable.ptItem(i))) cells.push_back(reachable.ptItem(i));
    }
    return cells;
  }

  // What the search from the target leaves cheapest among the reachable cells, in
  // the list's order, as the walk reads it.
  static bool bPlainChoice(MUnit& u, const MList& reachable, MPoint target, MPoint& chosen) {
    EXPECT_TRUE(gMarkLayer.bSearchUnitToTarget(u, target, kPassEnemy));
    chosen = target;
    return u.bPickCheapestReached(reachable, chosen);
  }

  // Both searches for one walker: the reachable cells, whether the goal-directed
  // search was sure, and the plain search's choice. Where the goal search is sure,
  // its answer must be the plain search's.
  struct MBothSearches {
    std::vector<MPoint> cells;
    bool answered = false;
    bool found = false;
    MPoint chosen;
  };
  static MBothSearches mCompareWithPlain(MUnit& u, MPoint target) {
    MBothSearches both;
    MList reachable(kMapCells);
    both.cells = vReach(u, reachable);
    const int32_t nearest = gMarkLayer.iNearestToTarget(u, target, both.cells);
    both.found = bPlainChoice(u, reachable, target, both.chosen);
    both.answered = nearest != MMarkLayer::kNearestUnsure;
    if (!both.answered) return both;
    const MPoint at = u.ptPosition();
    EXPECT_EQ(nearest >= 0, both.found) << "from (" << at.x << "," << at.y << ") to (" << target.x << "," << target.y
                                        << ")";
    if (both.found && nearest >= 0) {
      EXPECT_EQ(both.cells[static_cast<size_t>(nearest)], both.chosen)
          << "from (" << at.x << "," << at.y << ") to (" << target.x << "," << target.y << ")";
    }
    return both;
  }
};

// Land of every cost, lakes and a sea with ports, rivers, snow, blocked cells and
// two castles (one of them the agent's enemy's); agents of both houses with month
// budgets from nothing to a long walk. Wherever the goal-directed search answers,
// its answer is the plain search's.
TEST_F(AgentWalk, TheGoalDirectedSearchChoosesWhatTheSearchFromTheTargetLeavesCheapest) {
  const int32_t land[] = {TERRAIN_PLAIN,     TERRAIN_PLAIN, TERRAIN_HILLS,      TERRAIN_MARSH, TERRAIN_BEACH,
                          TERRAIN_MOUNTAINS, TERRAIN_LAKE,  TERRAIN_ROAD_FIRST, TERRAIN_SEA};
  const int32_t features[] = {FEATURE_NONE, FEATURE_NONE, FEATURE_NONE, FEATURE_FOREST, FEATURE_FIELD, FEATURE_PADDY_1,
                              FEATURE_PORT, 15,           25,           FEATURE_VILLAGE};
  std::mt19937 random(7);
  const auto pick = [&random](int32_t n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); };
  MCommander& spyA = rLeader(3, *castleA);
  MCommander& spyB = rLeader(4, *castleB);
  int32_t answered = 0;
  int32_t unsure = 0;
  for (int32_t round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    for (int32_t x = 10; x < 60; ++x) {
      for (int32_t y = 10; y < 40; ++y) {
        const MPoint c(x, y);
        if (gHexMap.bIsCastleTerrain(c)) continue;
        gHexMap.iSetTerrain(c, land[pick(std::size(land))]);
        gHexMap.iSetFeature(c, features[pick(std::size(features))]);
        gHexMap.iClearFlags(c, CELL_SNOW | CELL_BLOCKED | CELL_UNIT);
        if (round % 3 == 1 && pick(3) == 0) gHexMap.iSetFlags(c, CELL_SNOW);
        if (pick(40) == 0) gHexMap.iSetFlags(c, CELL_BLOCKED);
      }
    }
    MPoint at(10 + pick(50), 10 + pick(30));
    while (gHexMap.bIsCastleTerrain(at)) at = MPoint(10 + pick(50), 10 + pick(30));
    const MPoint target(10 + pick(50), 10 + pick(30));
    MUnit& u = rUnit(1, round % 2 == 0 ? spyA : spyB, round % 2 == 0 ? castleA : castleB,
                     round % 4 < 2 ? UNIT_SPY : UNIT_RONIN, at);
    gMarkLayer.vSetBudgetForTest(pick(5) * 6);
    if (target == at) continue;
    if (!mCompareWithPlain(u, target).answered) {
      ++unsure;
      continue;
    }
    ++answered;
    gHexMap.iClearFlags(at, CELL_UNIT);
  }
  // The cases must exercise the search, not only its refusals.
  EXPECT_GT(answered, 3 * unsure);
}

// Units that are not agents on land of every cost, with units of both houses
// about (friends to pass by, enemies and their zones to pay for), targets walled
// in by blocked cells that nothing reaches, and rounds of even land full of ties.
// Wherever the goal-directed search answers, its answer is the plain search's.
TEST_F(AgentWalk, ForUnitsThatAreNotAgentsTheGoalDirectedSearchChoosesWhatTheSearchFromTheTargetLeavesCheapest) {
  const int32_t land[] = {TERRAIN_PLAIN,     TERRAIN_PLAIN, TERRAIN_HILLS,      TERRAIN_MARSH, TERRAIN_BEACH,
                          TERRAIN_MOUNTAINS, TERRAIN_LAKE,  TERRAIN_ROAD_FIRST, TERRAIN_SEA};
  const int32_t features[] = {FEATURE_NONE, FEATURE_NONE, FEATURE_NONE, FEATURE_FOREST, FEATURE_FIELD, FEATURE_PADDY_1,
                              FEATURE_PORT, 15,           25,           FEATURE_VILLAGE};
  const int32_t walkers[] = {UNIT_ARMY, UNIT_NAVY, UNIT_TRANSPORT, UNIT_FARMING, UNIT_COMMERCE, UNIT_BUILDING};
  const int32_t others[] = {UNIT_ARMY, UNIT_ARMY, UNIT_NAVY, UNIT_TRANSPORT, UNIT_FARMING, UNIT_SPY};
  std::mt19937 random(11);
  const auto pick = [&random](int32_t n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); };
  const auto anywhere = [&]() {
    MPoint c(10 + pick(50), 10 + pick(30));
    while (gHexMap.bIsCastleTerrain(c)) c = MPoint(10 + pick(50), 10 + pick(30));
    return c;
  };
  std::vector<MCommander*> leaders;
  for (int32_t i = 0; i < 13; ++i) leaders.push_back(&rLeader(3 + i, i % 2 == 0 ? *castleA : *castleB));
  int32_t answered = 0;
  int32_t unsure = 0;
  int32_t unreached = 0;
  int32_t tied = 0;
  int32_t beyondStop = 0;
  for (int32_t round = 0; round < 120; ++round) {
    SCOPED_TRACE(round);
    const bool even = round % 4 == 3;
    for (int32_t x = 10; x < 60; ++x) {
      for (int32_t y = 10; y < 40; ++y) {
        const MPoint c(x, y);
        if (gHexMap.bIsCastleTerrain(c)) continue;
        gHexMap.iSetTerrain(c, even ? TERRAIN_PLAIN : land[pick(std::size(land))]);
        gHexMap.iSetFeature(c, even ? FEATURE_NONE : features[pick(std::size(features))]);
        gHexMap.iClearFlags(c, CELL_SNOW | CELL_BLOCKED | CELL_UNIT);
        if (!even && round % 3 == 1 && pick(3) == 0) gHexMap.iSetFlags(c, CELL_SNOW);
        if (!even && pick(40) == 0) gHexMap.iSetFlags(c, CELL_BLOCKED);
      }
    }
    const MPoint at = anywhere();
    MPoint target = anywhere();
    while (target == at) target = anywhere();
    if (round % 5 == 2) {
      // A wall of blocked cells around the target, where no walk can reach it.
      for (int32_t dir = 0; dir < 4; ++dir) {
        MPoint n = target;
        if (bStepCell(n, dir) && n != at && !gHexMap.bIsCastleTerrain(n)) gHexMap.iSetFlags(n, CELL_BLOCKED);
      }
    }
    // The walker's own house holds the even leaders.
    const bool ofA = round % 2 == 0;
    MUnit& u = rUnit(1, *leaders[ofA ? 0 : 1], ofA ? castleA : castleB, walkers[pick(std::size(walkers))], at);
    // Others next to the walker, near it and near the target, of both houses.
    for (int32_t i = 2; i < 14; ++i) {
      const MPoint near = i % 2 == 0 ? at : target;
      MPoint c(std::clamp(near.x - 4 + pick(9), 10, 59), std::clamp(near.y - 4 + pick(9), 10, 39));
      if (i < 6) c = ptStep(at, pick(4));
      if (c == at || gHexMap.bIsCastleTerrain(c)) c = anywhere();
      const int32_t leader = i - 1;
      rUnit(i, *leaders[static_cast<size_t>(leader)], leader % 2 == 0 ? castleA : castleB,
            others[pick(std::size(others))], c);
    }
    gMarkLayer.vSetBudgetForTest(6 + pick(4) * 6);
    const MBothSearches both = mCompareWithPlain(u, target);
    if (!both.answered) {
      ++unsure;
      continue;
    }
    ++answered;
    if (!both.found) {
      ++unreached;
      continue;
    }
    const MPoint chosen = both.chosen;
    const std::vector<MPoint>& cells = both.cells;
    const int32_t cost = gMarkLayer.iCell(chosen, kMarkCostMask);
    // The search from the target stopped on reaching the unit's cell from a
    // neighbour of no more than the cell's cost less its move cost; a choice
    // dearer than that needed more than the cheapest cells below the stop.
    const int32_t homeCost = gMarkLayer.iCell(at, kMarkCostMask);
    if (homeCost < kMarkOverBudget && cost > homeCost - gHexMap.iMoveCost(at)) ++beyondStop;
    int32_t same = 0;
    for (const MPoint c : cells) same += gMarkLayer.iCell(c, 0xFFFF) == cost ? 1 : 0;
    if (same > 1) ++tied;
  }
  // The cases must exercise the search, not only its refusals, and among them
  // targets out of every reach and choices between cells of equal cost.
  EXPECT_GT(answered, 3 * unsure);
  EXPECT_GT(unreached, 0);
  EXPECT_GT(tied, 0);
  EXPECT_GT(beyondStop, 0);
}

// An army walks toward a far target across a lake with one crossing, past a
// column of friends that it may pass but not stop on and an enemy army whose zone
// costs it dear, each month's choice checked against the search from the target:
// it ends on that search's cheapest cell, and crosses in the end.
TEST_F(AgentWalk, AnArmyWalksTowardAFarTargetPastFriendsAndEnemies) {
  gCheckNearestToTarget = 1;
  for (int32_t y = 10; y < 40; ++y) gHexMap.iSetTerrain(MPoint(35, y), TERRAIN_LAKE);
  gHexMap.iSetTerrain(MPoint(35, 36), TERRAIN_ROAD_FIRST);
  gHexMap.iSetTerrain(MPoint(35, 37), TERRAIN_ROAD_FIRST);
  MUnit& u = rUnit(1, rLeader(3, *castleA), castleA, UNIT_ARMY, MPoint(15, 14), {300});
  for (int32_t i = 0; i < 4; ++i) {
    rUnit(2 + i, rLeader(4 + i, *castleA), castleA, UNIT_FARMING, MPoint(20 + 2 * i, 18 + 2 * i));
  }
  rUnit(6, rLeader(8, *castleB), castleB, UNIT_ARMY, MPoint(28, 30), {300});
  gMarkLayer.vSetBudgetForTest(24);
  const MPoint target(55, 14);
  int32_t answered = 0;
  for (int32_t month = 0; month < 10 && u.ptPosition().x <= 35; ++month) {
    SCOPED_TRACE(month);
    MList reachable(kMapCells);
    const std::vector<MPoint> cells = vReach(u, reachable);
    const int32_t nearest = gMarkLayer.iNearestToTarget(u, target, cells);
    u.iMoveAlongPath(target);
    if (nearest != MMarkLayer::kNearestUnsure) {
      ++answered;
      ASSERT_GE(nearest, 0);
      EXPECT_TRUE(bAt(u, cells[static_cast<size_t>(nearest)]));
    }
    EXPECT_TRUE(gHexMap.bHasUnit(u.ptPosition()));
    EXPECT_EQ(iCheckWorld(nullptr), 0);
  }
  EXPECT_GT(u.ptPosition().x, 35) << "it crossed the lake by the road";
  EXPECT_GT(answered, 0);
}

// The way in to the agent passes its own castle, next to which lies a road cheaper
// to stand on than the agent's marsh. The search from the target reaches the
// agent's cell from the castle before the road, and stops: the agent stays,
// though the road is the cheaper cell. Only that search can tell such a case.
TEST_F(AgentWalk, AWayInThroughACastleLeavesTheChoiceToTheSearchFromTheTarget) {
  for (int32_t x = 24; x <= 36; ++x) {
    for (int32_t y = 24; y <= 36; ++y) gHexMap.iSetTerrain(MPoint(x, y), TERRAIN_MOUNTAINS);
  }
  const MPoint home(30, 30);
  const MPoint gate = ptStep(home, DIR_UP_RIGHT);
  const MPoint road = ptStep(gate, DIR_DOWN_RIGHT);
  gHexMap.iSetTerrain(home, TERRAIN_MARSH);
  gHexMap.iSetTerrain(road, TERRAIN_ROAD_FIRST);
  rCastleOnMap(3, houseA, gate);
  ASSERT_TRUE(gHexMap.bIsCastleTerrain(gate));
  // The way out: first a marsh, too dear for the month, then plain land.
  MPoint way = ptStep(gate, DIR_UP_LEFT);
  gHexMap.iSetTerrain(way, TERRAIN_MARSH);
  while (way.y >= 24) {
    way = ptStep(way, way.y % 2 == 0 ? DIR_UP_RIGHT : DIR_UP_LEFT);
    gHexMap.iSetTerrain(way, TERRAIN_PLAIN);
  }
  MUnit& u = rUnit(1, rLeader(3, *castleA), castleA, UNIT_SPY, home);
  gMarkLayer.vSetBudgetForTest(6);
  MList reachable(kMapCells);
  const std::vector<MPoint> cells = vReach(u, reachable);
  ASSERT_EQ(cells.size(), 2u) << "the agent's cell and the road";
  const MPoint target(50, 12);
  EXPECT_EQ(gMarkLayer.iNearestToTarget(u, target, cells), MMarkLayer::kNearestUnsure);
  MPoint chosen;
  ASSERT_TRUE(bPlainChoice(u, reachable, target, chosen));
  EXPECT_EQ(chosen, home);

  // The walk itself follows the search from the target, checked as it goes.
  gCheckNearestToTarget = 1;
  u.iMoveAlongPath(target);
  EXPECT_TRUE(bAt(u, home));
}

// The walk of an agent toward a target far away, with each choice checked against
// the search from the target: the agent ends on that search's cheapest cell, and
// the month after nearer again.
TEST_F(AgentWalk, AnAgentWalksTowardAFarTargetAlongTheCheapestCells) {
  gCheckNearestToTarget = 1;
  for (int32_t y = 10; y < 40; ++y) gHexMap.iSetTerrain(MPoint(35, y), TERRAIN_LAKE);
  // A crossing of two road cells: each row touches only one side of the other.
  gHexMap.iSetTerrain(MPoint(35, 36), TERRAIN_ROAD_FIRST);
  gHexMap.iSetTerrain(MPoint(35, 37), TERRAIN_ROAD_FIRST);
  MUnit& u = rUnit(1, rLeader(3, *castleA), castleA, UNIT_SPY, MPoint(15, 14));
  gMarkLayer.vSetBudgetForTest(24);
  const MPoint target(55, 14);
  int32_t before = gHexMap.iDistance(u.ptPosition(), target);
  for (int32_t month = 0; month < 8; ++month) {
    SCOPED_TRACE(month);
    MList reachable(kMapCells);
    const std::vector<MPoint> cells = vReach(u, reachable);
    const int32_t nearest = gMarkLayer.iNearestToTarget(u, target, cells);
    ASSERT_GE(nearest, 0);
    u.iMoveAlongPath(target);
    EXPECT_TRUE(bAt(u, cells[static_cast<size_t>(nearest)]));
    EXPECT_TRUE(gHexMap.bHasUnit(u.ptPosition()));
    EXPECT_EQ(iCheckWorld(nullptr), 0);
    const int32_t now = gHexMap.iDistance(u.ptPosition(), MPoint(35, 36));
    if (u.ptPosition().x < 35) {
      EXPECT_LT(now, before) << "it heads for the one crossing of the lake";
      before = now;
    }
  }
  EXPECT_GT(u.ptPosition().x, 35) << "it crossed the lake by the road";
}

// A cell that costs nothing to enter breaks what the goal-directed search stands
// on; with one on the map it leaves every choice to the search from the target.
TEST_F(AgentWalk, ACellThatCostsNothingToEnterLeavesTheChoiceToTheSearchFromTheTarget) {
  MUnit& u = rUnit(1, rLeader(3, *castleA), castleA, UNIT_SPY, MPoint(15, 14));
  gMarkLayer.vSetBudgetForTest(12);
  MList reachable(kMapCells);
  std::vector<MPoint> cells = vReach(u, reachable);
  EXPECT_GE(gMarkLayer.iNearestToTarget(u, MPoint(55, 14), cells), 0);
  gHexMap.iSetTerrain(MPoint(58, 38), TERRAIN_LAST);
  EXPECT_EQ(gHexMap.iEntryCostFloor(), 0);
  cells = vReach(u, reachable);
  EXPECT_EQ(gMarkLayer.iNearestToTarget(u, MPoint(55, 14), cells), MMarkLayer::kNearestUnsure);
}

}  // namespace
}  // namespace zmtest
