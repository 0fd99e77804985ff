// The movement-cost search: reach within a budget, hostile units and zones of
// control, land and water, counting searches, stepping toward a goal, the open
// list's overflow, and a comparison with a plain Dijkstra search on random maps.
#include <gtest/gtest.h>

#include <functional>
#include <queue>
#include <vector>

#include "map/hex_map.h"
#include "map/mark_layer.h"
#include "platform/util.h"
#include "tests/map/map_fixture.h"

namespace zmtest {
namespace {

using MarkLayerTest = MapTest;

MPoint ptStep(MPoint p, int dir) {
  bStepCell(p, dir);
  return p;
}

int iMark(MPoint p) { return gMarkLayer.iCell(p, 0xFFFF); }

TEST_F(MarkLayerTest, ReachOfAnArmyOnOpenPlain) {
  const MPoint home(80, 70);
  const MUnitHandle army = pAddUnit({.position = home, .budget = 12});
  ASSERT_TRUE(gMarkLayer.bSearchFromUnit(army, true));
  int reached = 0;
  for (int i = 0; i < kMapCells; ++i) {
    const MPoint c = ptCellOfIndex(i);
    const int d = gHexMap.iDistance(c, home);
    const int mark = iMark(c);
    if (d <= 4) {
      ASSERT_EQ(mark, 3 * d) << c.x << "," << c.y;
      ASSERT_EQ(gHexMap.bInReach(c), d > 0);
      ++reached;
    } else if (d == 5) {
      ASSERT_EQ(mark, kMarkOverBudget);
      ASSERT_FALSE(gHexMap.bInReach(c));
    } else {
      ASSERT_EQ(mark, kMarkUnreached);
    }
  }
  EXPECT_EQ(reached, iDiscCellCount(4));
  EXPECT_EQ(gMarkLayer.iBudget(), 12);
  EXPECT_EQ(gMarkLayer.ptBoxLow().y, 66);
  EXPECT_EQ(gMarkLayer.ptBoxHigh().y, 74);

  // Without the reach marks the map's bits stay as they were; clearing removes them.
  gMarkLayer.vClearReachIn(MPoint(0, 0), MPoint(175, 150));
  ASSERT_TRUE(gMarkLayer.bSearchFromUnit(army, false));
  EXPECT_FALSE(gHexMap.bInReach(ptStep(home, 0)));
  EXPECT_EQ(iMark(ptStep(home, 0)), 3);
  EXPECT_FALSE(gMarkLayer.bSearchFromUnit(MUnitHandle(), true));
}

// An enemy army next to the searching unit, on a corridor through the sea:
//   start - middle - beyond - farther   (direction 0 each)
//             \ enemy                   (direction 3 of the middle cell)
class HostileCorridorTest : public MarkLayerTest {
 protected:
  void SetUp() override {
    MarkLayerTest::SetUp();
    vFillTerrain(TERRAIN_SEA);
    start = MPoint(40, 40);
    middle = ptStep(start, 0);
    beyond = ptStep(middle, 0);
    farther = ptStep(beyond, 0);
    enemyCell = ptStep(middle, 3);
    for (const MPoint c : {start, middle, beyond, farther, enemyCell}) vSet(c, TERRAIN_PLAIN);
    pAddUnit({.position = enemyCell, .kind = UNIT_ARMY, .house = 2});
  }

  void vSearch(int kind, int mode) {
    searcher = pAddUnit({.position = start, .kind = kind, .house = 1, .budget = 60});
    ASSERT_TRUE(gMarkLayer.bSearch(start, MPoint(0, 0), searcher, 1, mode | MARK_NO_REACH_BITS));
  }

  MPoint start, middle, beyond, farther, enemyCell;
  MUnitHandle searcher;
};

TEST_F(HostileCorridorTest, ZoneOfControlStopsTheSearch) {
  vSearch(UNIT_ARMY, 0);
  EXPECT_EQ(iMark(middle), 3 | MARK_ZONE);
  EXPECT_EQ(iMark(beyond), kMarkUnreached);
  EXPECT_EQ(iMark(enemyCell), kMarkUnreached);
}

TEST_F(HostileCorridorTest, PassingEnemiesCostsAPenalty) {
  vSearch(UNIT_ARMY, MARK_PASS_ENEMY);
  EXPECT_EQ(iMark(middle), (3 + 9) | MARK_ZONE);
  EXPECT_EQ(iMark(beyond), 12 + 3);
  EXPECT_EQ(iMark(farther), 15 + 3);
  // The enemy's own cell is reached from the middle cell at its penalty.
  EXPECT_EQ(iMark(enemyCell), (12 + 3 + 9) | MARK_ENEMY_UNIT);
}

TEST_F(HostileCorridorTest, PenaltyIsSixteenForUnitsThatDoNotFight) {
  vSearch(UNIT_TRANSPORT, MARK_PASS_ENEMY);
  EXPECT_EQ(iMark(middle), (3 + 16) | MARK_ZONE);
  EXPECT_EQ(iMark(enemyCell), (19 + 3 + 16) | MARK_ENEMY_UNIT);
}

TEST_F(HostileCorridorTest, RefusedEnemiesAreOverBudgetAndZonesDoNotStop) {
  vSearch(UNIT_ARMY, MARK_ENEMY_REFUSED);
  EXPECT_EQ(iMark(enemyCell), kMarkOverBudget);
  EXPECT_EQ(iMark(middle), 3 | MARK_ZONE);
  EXPECT_EQ(iMark(beyond), 6);
}

TEST_F(HostileCorridorTest, AFriendlyArmyCancelsTheZone) {
  pAddUnit({.position = middle, .kind = UNIT_ARMY, .house = 3});
  vAlly(1, 3);
  vSearch(UNIT_ARMY, 0);
  EXPECT_EQ(iMark(middle), 3 | MARK_FRIEND_UNIT);
  EXPECT_EQ(iMark(beyond), 6);
}

TEST_F(HostileCorridorTest, WorkPartiesIgnoreZonesAndAgentsIgnoreUnits) {
  vSearch(UNIT_FARMING, 0);
  EXPECT_EQ(iMark(middle), 3);
  EXPECT_EQ(iMark(beyond), 6);
  EXPECT_EQ(iMark(enemyCell), kMarkRefused);
  vSearch(UNIT_SPY, 0);
  EXPECT_EQ(iMark(middle), 3);
  EXPECT_EQ(iMark(enemyCell), 6);
  EXPECT_TRUE((gMarkLayer.iMode() & (MARK_AGENT | MARK_NO_ZONE)) == (MARK_AGENT | MARK_NO_ZONE));
}

// A hostile unit next to a cell makes a zone only where one could step between
// the two: land and land, water and water, or a beach or port on either side. Each
// search asks afresh: a zone found by one search is not kept for the next, after
// the enemy has gone or come.
TEST_F(HostileCorridorTest, AZoneNeedsAStepBetweenTheCellAndTheEnemy) {
  struct Case {
    const char* what;
    int middleTerrain;
    int enemyTerrain;
    int enemyFeature;
    int enemyKind;
    bool zone;
  };
  const Case cases[] = {
      {"army on land", TERRAIN_PLAIN, TERRAIN_PLAIN, FEATURE_NONE, UNIT_ARMY, true},
      {"navy at sea beside land", TERRAIN_PLAIN, TERRAIN_SEA, FEATURE_NONE, UNIT_NAVY, false},
      {"navy at sea beside a beach", TERRAIN_BEACH, TERRAIN_SEA, FEATURE_NONE, UNIT_NAVY, true},
      {"navy in a port beside land", TERRAIN_PLAIN, TERRAIN_SEA, FEATURE_PORT, UNIT_NAVY, true},
      {"navy on a lake beside land", TERRAIN_PLAIN, TERRAIN_LAKE, FEATURE_NONE, UNIT_NAVY, false},
      {"work party on land", TERRAIN_PLAIN, TERRAIN_PLAIN, FEATURE_NONE, UNIT_FARMING, false},
  };
  gCheckZoneAnswers = 1;
  vRetire(gHexMap.pUnitAt(enemyCell, MHexMap::UNIT_NOT_AGENT));
  gHexMap.iClearFlags(enemyCell, CELL_UNIT);
  for (const Case& c : cases) {
    vSet(middle, c.middleTerrain);
    vSet(enemyCell, c.enemyTerrain, c.enemyFeature);
    const MUnitHandle enemy = pAddUnit({.position = enemyCell, .kind = c.enemyKind, .house = 2});
    vSearch(UNIT_ARMY, 0);
    EXPECT_EQ(iMark(middle) & MARK_ZONE, c.zone ? MARK_ZONE : 0) << c.what;
    EXPECT_EQ(iMark(beyond), c.zone ? kMarkUnreached : 6) << c.what;
    // Gone again: the next search finds no zone there.
    vRetire(enemy);
    gHexMap.iClearFlags(enemyCell, CELL_UNIT);
    vRetire(searcher);
    vSearch(UNIT_ARMY, 0);
    EXPECT_EQ(iMark(middle) & MARK_ZONE, 0) << c.what;
    vRetire(searcher);
  }
}

TEST_F(MarkLayerTest, LandAndWaterMeetOnlyAtPorts) {
  const MPoint shore(40, 40);
  const MPoint sea = ptStep(shore, 3);
  vSet(sea, TERRAIN_SEA);
  const MUnitHandle army = pAddUnit({.position = shore, .budget = 30});
  for (const int32_t terrain : {TERRAIN_PLAIN, TERRAIN_BEACH}) {
    vSet(shore, terrain);
    ASSERT_TRUE(gMarkLayer.bSearchFromUnit(army, false));
    EXPECT_EQ(iMark(sea), kMarkUnreached) << terrain;
  }
  vSet(shore, TERRAIN_PLAIN, FEATURE_PORT);
  ASSERT_TRUE(gMarkLayer.bSearchFromUnit(army, false));
  EXPECT_EQ(iMark(sea), 2);
}

TEST_F(MarkLayerTest, CountingSearchIgnoresTerrain) {
  vFillTerrain(TERRAIN_MOUNTAINS);
  const MPoint a(50, 50);
  const MPoint b(52, 51);
  ASSERT_EQ(gHexMap.iDistance(a, b), 5);
  ASSERT_TRUE(gMarkLayer.bSearchPath(a, b, true));
  EXPECT_EQ(iMark(a), 5);
  EXPECT_EQ(iMark(b), 0);
  EXPECT_FALSE(gMarkLayer.bSearchPath(a, MPoint(176, 0), true));
}

TEST_F(MarkLayerTest, PathSearchSpreadsFromTheGoalAndStopsAtTheUnit) {
  const MPoint from(40, 40);
  const MPoint to(40, 30);
  const MUnitHandle army = pAddUnit({.position = from});
  ASSERT_TRUE(gMarkLayer.bSearchUnitToTarget(army, to, 0));
  EXPECT_EQ(iMark(to), 0);
  EXPECT_EQ(gMarkLayer.iCell(from, kMarkCostMask), 30);
  EXPECT_EQ(iMark(from) & MARK_FRIEND_UNIT, MARK_FRIEND_UNIT);  // the unit itself stands there
  EXPECT_EQ(iMark(MPoint(40, 45)), kMarkUnreached);
  // Without a target in the map the unit's mission target is taken.
  vTarget(army, MPoint(43, 40));
  ASSERT_TRUE(gMarkLayer.bSearchUnitToTarget(army, MPoint(-1, -1), 0));
  EXPECT_EQ(iMark(MPoint(43, 40)), 0);
  vTarget(army, MPoint(-1, -1));
  EXPECT_FALSE(gMarkLayer.bSearchUnitToTarget(army, MPoint(-1, -1), 0));
}

struct TowardCase {
  const char* what;
  MPoint goal;
  int dir;
};

TEST_F(MarkLayerTest, StepTowardGoalTakesTheFirstOfTheCheapestDirections) {
  const MPoint p(40, 40);
  const TowardCase cases[] = {
      {"straight up: directions 0 and 1 tie", {40, 38}, DIR_UP_RIGHT},
      {"straight down: directions 2 and 3 tie", {40, 42}, DIR_DOWN_LEFT},
      {"the goal next door", ptStep(p, DIR_DOWN_RIGHT), DIR_DOWN_RIGHT},
      {"far to the left", {30, 40}, DIR_UP_LEFT},
  };
  for (const TowardCase& c : cases) {
    MPoint q = p;
    EXPECT_EQ(gHexMap.iStepTowardGoal(q, c.goal, false), c.dir) << c.what;
    const MPoint expected = ptStep(p, c.dir);
    EXPECT_EQ(q.x, expected.x) << c.what;
    EXPECT_EQ(q.y, expected.y) << c.what;
  }
  MPoint q = p;
  EXPECT_EQ(gHexMap.iStepTowardGoal(q, p, false), -1);

  // An occupied cell is passed over unless allowed.
  pAddUnit({.position = ptStep(p, DIR_DOWN_LEFT), .kind = UNIT_FARMING});
  q = p;
  EXPECT_EQ(gHexMap.iStepTowardGoal(q, MPoint(40, 42), false), DIR_DOWN_RIGHT);
  q = p;
  EXPECT_EQ(gHexMap.iStepTowardGoal(q, MPoint(40, 42), true), DIR_DOWN_LEFT);

  // Walled in by mountains: no step.
  for (int dir = 0; dir < 4; ++dir) vSet(ptStep(p, dir), TERRAIN_MOUNTAINS);
  q = p;
  EXPECT_EQ(gHexMap.iStepTowardGoal(q, MPoint(40, 30), false), -1);
  EXPECT_EQ(q.x, p.x);
}

TEST_F(MarkLayerTest, AnOverflowingSearchIsRunAgainOverALargerList) {
  const MUnitHandle army = pAddUnit({.position = {80, 70}, .budget = 60});
  ASSERT_TRUE(gMarkLayer.bSearchFromUnit(army, false));
  std::vector<int> whole(kMapCells);
  for (int i = 0; i < kMapCells; ++i) whole[i] = iMark(ptCellOfIndex(i));
  EXPECT_EQ(gMarkLayer.iOverflowCount(), 0);

  gMarkLayer.vSetOpenSlotsForTest(6);
  ASSERT_TRUE(gMarkLayer.bSearchFromUnit(army, false));
  EXPECT_EQ(gMarkLayer.iOverflowCount(), 1);
  EXPECT_EQ(gMarkLayer.iLastOpenSlots(), kMapCells);
  ASSERT_FALSE(sh().debugLines().empty());
  for (int i = 0; i < kMapCells; ++i) ASSERT_EQ(iMark(ptCellOfIndex(i)), whole[i]) << i;
}

// --- Against a plain Dijkstra search ------------------------------------------------------

// Marks of a budget search by an army on a map without castles or other units,
// computed the textbook way.
std::vector<int> vReferenceMarks(MPoint start, int budget) {
  const auto portAt = [](MPoint c) { return gHexMap.bIsPort(c); };
  const auto mayEnter = [&](MPoint from, MPoint to) {
    return portAt(to) || portAt(from) || gHexMap.bIsWater(from) == gHexMap.bIsWater(to);
  };
  std::vector<int> dist(kMapCells, INT32_MAX);
  using Entry = std::pair<int, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
  dist[iCellIndex(start)] = 0;
  queue.push({0, iCellIndex(start)});
  while (!queue.empty()) {
    const auto [d, c] = queue.top();
    queue.pop();
    if (d != dist[c]) continue;
    for (int dir = 0; dir < 4; ++dir) {
      MPoint n = ptCellOfIndex(c);
      if (!bStepCell(n, dir)) continue;
      const int m = gHexMap.iMoveCost(n);
      if (m == kImpassable || !mayEnter(ptCellOfIndex(c), n)) continue;
      const int w = d + m;
      if (w <= budget && w < dist[iCellIndex(n)]) {
        dist[iCellIndex(n)] = w;
        queue.push({w, iCellIndex(n)});
      }
    }
  }
  std::vector<int> marks(kMapCells, kMarkUnreached);
  for (int i = 0; i < kMapCells; ++i) {
    if (dist[i] != INT32_MAX) {
      marks[i] = dist[i];
      continue;
    }
    const MPoint cell = ptCellOfIndex(i);
    for (int dir = 0; dir < 4; ++dir) {
      MPoint from = cell;
      if (!bStepCell(from, dir) || dist[iCellIndex(from)] == INT32_MAX) continue;
      if (gHexMap.iMoveCost(cell) == kImpassable) {
        marks[i] = kMarkRefused;
        break;
      }
      if (mayEnter(from, cell)) marks[i] = kMarkOverBudget;
    }
  }
  return marks;
}

void vRandomMap(uint32_t seed) {
  gRandomSeed = seed;
  for (int i = 0; i < kMapCells; ++i) {
    const MPoint c = ptCellOfIndex(i);
    const int r = iRandomBelow(100);
    int32_t terrain = TERRAIN_PLAIN;
    int32_t feature = FEATURE_NONE;
    if (r < 12) terrain = TERRAIN_SEA;
    else if (r < 16) terrain = 7 + iRandomBelow(8);
    else if (r < 24) terrain = TERRAIN_MOUNTAINS;
    else if (r < 34) terrain = TERRAIN_HILLS;
    else if (r < 40) terrain = TERRAIN_MARSH;
    else if (r < 44) terrain = TERRAIN_BEACH;
    else if (r < 54) terrain = 18 + iRandomBelow(11);
    else if (r < 56) terrain = TERRAIN_ESTUARY;
    else if (r < 57) terrain = TERRAIN_LAST;
    const int f = iRandomBelow(100);
    if (f < 5) feature = FEATURE_PORT;
    else if (f < 12) feature = 15 + iRandomBelow(56);
    else if (f < 20) feature = iRandomBelow(15);
    gHexMap.iSetTerrain(c, terrain);
    gHexMap.iSetFeature(c, feature);
    gHexMap.iClearFlags(c, 0xFFFF);
    if (iRandomBelow(100) < 15) gHexMap.iSetFlags(c, CELL_SNOW);
    if (iRandomBelow(100) < 2) gHexMap.iSetFlags(c, CELL_BLOCKED);
  }
}

TEST_F(MarkLayerTest, BudgetSearchesAgreeWithDijkstraOnRandomMaps) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    vRandomMap(seed * 7919);
    const MPoint start(5 + iRandomBelow(166), 5 + iRandomBelow(141));
    vSet(start, TERRAIN_PLAIN);
    const int budget = seed % 3 == 0 ? 600 : 10 + iRandomBelow(60);
    const MUnitHandle army = pAddUnit({.position = start, .budget = budget});
    ASSERT_TRUE(gMarkLayer.bSearchFromUnit(army, false));
    const std::vector<int> expected = vReferenceMarks(start, budget);
    for (int i = 0; i < kMapCells; ++i) {
      ASSERT_EQ(iMark(ptCellOfIndex(i)), expected[i])
          << "seed " << seed << " cell " << ptCellOfIndex(i).x << "," << ptCellOfIndex(i).y;
    }
    vRetire(army);
  }
}

// A reach search within a budget may take its cells of equal cost in any order:
// with the check on, each search below is run again in the slot order of the
// other searches, and a difference in a mark or the box stops the program. Maps
// of few costs (many ties), with armies of four houses (two allied) and castles of
// every owner in the way, searched in each way a reach search treats hostiles, and
// once over a list of a handful of slots that runs full.
TEST_F(MarkLayerTest, AReachSearchMarksTheSameInAnyOrderOfEqualCosts) {
  gCheckReachOrder = 1;
  vAlly(1, 3);
  struct Case {
    const char* what;
    int kind;
    int mode;
    int slots;
  };
  const Case cases[] = {
      {"army", UNIT_ARMY, 0, MMarkLayer::kOpenSlots},
      {"army passing enemies", UNIT_ARMY, MARK_PASS_ENEMY, MMarkLayer::kOpenSlots},
      {"army refused by enemies", UNIT_ARMY, MARK_ENEMY_REFUSED, MMarkLayer::kOpenSlots},
      {"transport passing enemies", UNIT_TRANSPORT, MARK_PASS_ENEMY, MMarkLayer::kOpenSlots},
      {"work party", UNIT_FARMING, 0, MMarkLayer::kOpenSlots},
      {"spy", UNIT_SPY, 0, MMarkLayer::kOpenSlots},
      {"army over a small list", UNIT_ARMY, MARK_PASS_ENEMY, 6},
  };
  int zones = 0;
  int enemies = 0;
  int castles = 0;
  int refused = 0;
  int overflows = 0;
  for (const Case& c : cases) {
    for (uint32_t seed = 1; seed <= 2; ++seed) {
      vRandomMap(seed * 15485863);
      // Plain, hills and ports only, so that many cells share a cost.
      for (int i = 0; i < kMapCells; ++i) {
        const MPoint cell = ptCellOfIndex(i);
        if (gHexMap.iTerrain(cell) != TERRAIN_SEA && gHexMap.iFeature(cell) != FEATURE_PORT) {
          vSet(cell, iRandomBelow(3) == 0 ? TERRAIN_HILLS : TERRAIN_PLAIN);
        }
      }
      const MPoint home(60 + iRandomBelow(40), 50 + iRandomBelow(40));
      vSet(home, TERRAIN_PLAIN);
      std::vector<MUnitHandle> placed;
      for (int k = 0; k < 40; ++k) {
        const MPoint at(home.x - 12 + iRandomBelow(25), home.y - 12 + iRandomBelow(25));
        if (at == home || gHexMap.bHasUnit(at)) continue;
        vSet(at, TERRAIN_PLAIN);
        placed.push_back(pAddUnit({.position = at, .kind = k % 5 == 0 ? UNIT_FARMING : UNIT_ARMY,
                                   .house = 1 + k % 4}));
      }
      for (int k = 0; k < 6; ++k) {
        const MPoint at(home.x - 10 + iRandomBelow(21), home.y - 10 + iRandomBelow(21));
        if (at != home && !gHexMap.bHasUnit(at)) pMakeCastle(20 + k, at, k % 5);
      }
      const MUnitHandle searcher = pAddUnit({.position = home, .kind = c.kind, .house = 1, .budget = 40});
      gMarkLayer.vSetOpenSlotsForTest(c.slots);
      const int before = gMarkLayer.iOverflowCount();
      ASSERT_TRUE(gMarkLayer.bSearch(home, MPoint(0, 0), searcher, 1, c.mode | MARK_NO_REACH_BITS))
          << c.what << " seed " << seed;
      overflows += gMarkLayer.iOverflowCount() - before;
      for (int i = 0; i < kMapCells; ++i) {
        const int mark = iMark(ptCellOfIndex(i));
        zones += (mark & MARK_ZONE) != 0 && (mark & kMarkCostMask) < kMarkOverBudget ? 1 : 0;
        enemies += (mark & MARK_ENEMY_UNIT) != 0 && (mark & kMarkCostMask) < kMarkOverBudget ? 1 : 0;
        castles += (mark & MARK_FOREIGN_CASTLE) != 0 && (mark & kMarkCostMask) < kMarkOverBudget ? 1 : 0;
        refused += mark == kMarkRefused ? 1 : 0;
      }
      gMarkLayer.vSetOpenSlotsForTest(MMarkLayer::kOpenSlots);
      vRetire(searcher);
      for (const MUnitHandle u : placed) vRetire(u);
    }
  }
  // The maps put every kind of mark the order could shape in the searches' way.
  EXPECT_GT(zones, 0);
  EXPECT_GT(enemies, 0);
  EXPECT_GT(castles, 0);
  EXPECT_GT(refused, 0);
  EXPECT_GT(overflows, 0);
}

// The search as first written: an open list scanned slot by slot. Path searches
// without a unit, so that only costs, ports and the order of the open list count.
// False when its list of `slots` runs full.
bool bLiteralPathSearch(MPoint start, MPoint goal, int slots, std::vector<uint16_t>& marks) {
  marks.assign(kMapCells, kMarkUnreached);
  std::vector<int> open(static_cast<size_t>(slots), -1);
  int count = 1;
  int cursor = 0;
  open[0] = iCellIndex(start);
  marks[static_cast<size_t>(iCellIndex(start))] = 0;
  int last = 0;
  const auto entry = [](MPoint from, MPoint to) {
    return gHexMap.bIsPort(to) || gHexMap.bIsPort(from) || gHexMap.bIsWater(from) == gHexMap.bIsWater(to);
  };
  while (count > 0) {
    int bestSlot = -1;
    int bestCost = 4095;
    for (int slot = 0, seen = 0; slot < slots && seen < count; ++slot) {
      if (open[static_cast<size_t>(slot)] < 0) continue;
      ++seen;
      const int cost = marks[static_cast<size_t>(open[static_cast<size_t>(slot)])] & kMarkCostMask;
      if (cost == last) {
        bestSlot = slot;
        break;
      }
      if (cost < bestCost) {
        bestCost = cost;
        bestSlot = slot;
      }
    }
    const int c = open[static_cast<size_t>(bestSlot)];
    open[static_cast<size_t>(bestSlot)] = -1;
    cursor = bestSlot;
    --count;
    last = marks[static_cast<size_t>(c)] & kMarkCostMask;
    for (int dir = 0; dir < 4; ++dir) {
      MPoint n = ptCellOfIndex(c);
      if (!bStepCell(n, dir)) continue;
      const size_t ni = static_cast<size_t>(iCellIndex(n));
      if (marks[ni] != kMarkUnreached) continue;
      const int m = gHexMap.iMoveCost(n);
      if (m == kImpassable) {
        marks[ni] = kMarkRefused;
        continue;
      }
      if (!entry(ptCellOfIndex(c), n)) continue;
      marks[ni] = static_cast<uint16_t>(last + m);
      if (n == goal) return true;
      int slot = -1;
      for (int k = cursor; k < slots && slot < 0; ++k) {
        if (open[static_cast<size_t>(k)] < 0) slot = k;
      }
      for (int k = 0; k < slots && slot < 0; ++k) {
        if (open[static_cast<size_t>(k)] < 0) slot = k;
      }
      if (slot < 0) return false;
      open[static_cast<size_t>(slot)] = static_cast<int>(ni);
      ++count;
      cursor = slot + 1;
    }
  }
  return true;
}

// A path search ends when it reaches its goal, so which cells it has marked by
// then depends on the order in which equal costs leave the open list.
TEST_F(MarkLayerTest, PathSearchesFollowTheOpenListsSlotOrder) {
  int compared = 0;
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    vRandomMap(seed * 104729);
    for (int i = 0; i < kMapCells; i += 7) {
      if (iRandomBelow(4) == 0) vSet(ptCellOfIndex(i), TERRAIN_LAST);
    }
    for (int trip = 0; trip < 6; ++trip) {
      const MPoint a(iRandomBelow(kMapWidth), iRandomBelow(kMapHeight));
      const MPoint b(iRandomBelow(kMapWidth), iRandomBelow(kMapHeight));
      ASSERT_TRUE(gMarkLayer.bSearchPath(a, b, false));
      std::vector<uint16_t> expected;
      if (!bLiteralPathSearch(a, b, MMarkLayer::kOpenSlots, expected)) {
        ASSERT_TRUE(bLiteralPathSearch(a, b, kMapCells, expected));
      }
      for (int k = 0; k < kMapCells; ++k) {
        ASSERT_EQ(gMarkLayer.iCell(ptCellOfIndex(k), 0xFFFF), expected[static_cast<size_t>(k)])
            << "seed " << seed << " trip " << trip << " cell " << k;
      }
      ++compared;
    }
  }
  EXPECT_EQ(compared, 36);
}

// Each search empties the open list only of what the last one left in it: a search
// that stopped at its goal, or that ran the list full, must leave nothing behind
// that changes the next one.
TEST_F(MarkLayerTest, ASearchAfterOnesThatStoppedEarlyIsUnchanged) {
  const MPoint a(40, 30);
  const MPoint b(130, 120);
  vRandomMap(4242);
  std::vector<uint16_t> expected;
  ASSERT_TRUE(bLiteralPathSearch(a, b, MMarkLayer::kOpenSlots, expected));
  const auto vExpectLiteral = [&](const char* after) {
    vRandomMap(4242);
    ASSERT_TRUE(gMarkLayer.bSearchPath(a, b, false));
    for (int k = 0; k < kMapCells; ++k) {
      ASSERT_EQ(gMarkLayer.iCell(ptCellOfIndex(k), 0xFFFF), expected[static_cast<size_t>(k)]) << after << " " << k;
    }
  };

  // Stopped at its goal with cells still open.
  ASSERT_TRUE(gMarkLayer.bSearchPath(MPoint(100, 40), MPoint(103, 47), false));
  vExpectLiteral("goal");

  // Ran the list full, and again over the larger list.
  for (int i = 0; i < kMapCells; ++i) vSet(ptCellOfIndex(i), TERRAIN_LAST);
  const int overflows = gMarkLayer.iOverflowCount();
  ASSERT_TRUE(gMarkLayer.bSearchPath(MPoint(88, 75), MPoint(170, 145), false));
  ASSERT_EQ(gMarkLayer.iOverflowCount(), overflows + 1);
  vExpectLiteral("overflow");
}

// Cells that cost nothing to enter all come out at one cost, and the open list
// then holds far more of them than its 464 slots.
TEST_F(MarkLayerTest, AWholeMapSearchOverFreeCellsOutgrowsTheOpenList) {
  gRandomSeed = 5;
  for (int i = 0; i < kMapCells; ++i) vSet(ptCellOfIndex(i), iRandomBelow(2) == 0 ? TERRAIN_LAST : 20);
  const MPoint start(88, 75);
  const MUnitHandle army = pAddUnit({.position = start, .budget = 4000});
  ASSERT_TRUE(gMarkLayer.bSearchFromUnit(army, false));
  EXPECT_EQ(gMarkLayer.iOverflowCount(), 1);
  const std::vector<int> expected = vReferenceMarks(start, 4000);
  for (int i = 0; i < kMapCells; ++i) ASSERT_EQ(iMark(ptCellOfIndex(i)), expected[i]) << i;
}

}  // namespace
}  // namespace zmtest
