// The movement-cost search on a generated map, beside two plain searches over the
// same costs and the same land-and-water rule: Dijkstra's over a binary heap and
// Dial's over a ring of cost buckets. Both are given the game search's advantages
// (storage kept between searches, only touched cells put back, a stop at the first
// reach of the goal), so the comparison is with the best a plain search does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "map/hex_map.h"
#include "map/mark_layer.h"
#include "map/movement_rules.h"
#include "platform/util.h"
#include "units/unit.h"

namespace {

// The one army of the benchmarks: unit record 1, taken as in use, searching with
// the budget it is given.
MUnitHandle pArmy() { return MUnitHandle(gUnits[0]); }

void vPlaceArmy(MPoint at, int32_t budget) {
  gUnits[0].vSetPosition(at);
  gMarkLayer.vSetBudgetForTest(budget);
}

// An island of plain with hills, marsh, mountain ranges, rivers, roads, fields,
// paddies and ports, in a sea, like the country the game is played on.
void vGenerateMap() {
  gRandomSeed = 12345;
  for (int32_t x = 0; x < kMapWidth; ++x) {
    for (int32_t y = 0; y < kMapHeight; ++y) {
      const MPoint c(x, y);
      const int32_t du = 2 * x + (y & 1) - kMapWidth;
      const int32_t dy = 2 * (y - kMapHeight / 2);
      const bool land = du * du / 4 + dy * dy < 140 * 140 + iRandomBelow(2000);
      int32_t terrain = land ? TERRAIN_PLAIN : TERRAIN_SEA;
      int32_t feature = FEATURE_NONE;
      if (land) {
        const int32_t r = iRandomBelow(100);
        if (r < 15) terrain = TERRAIN_HILLS;
        else if (r < 20) terrain = TERRAIN_MARSH;
        else if (r < 23) terrain = TERRAIN_BEACH;
        const int32_t f = iRandomBelow(100);
        if (f < 20) feature = FEATURE_FIELD;
        else if (f < 30) feature = FEATURE_PADDY_1 + iRandomBelow(3);
        else if (f < 33) feature = FEATURE_FOREST;
        else if (f < 35) feature = FEATURE_TOWN_1;
      }
      gHexMap.iSetTerrain(c, terrain);
      gHexMap.iSetFeature(c, feature);
      gHexMap.iClearFlags(c, 0xFFFF);
    }
  }
  // Mountain ranges and rivers as random walks; roads as straight lines.
  const auto walk = [](int32_t length, const std::function<void(MPoint)>& paint) {
    MPoint p(20 + iRandomBelow(136), 20 + iRandomBelow(111));
    for (int32_t i = 0; i < length; ++i) {
      if (gHexMap.iTerrain(p) != TERRAIN_SEA) paint(p);
      bStepCell(p, iRandomBelow(4));
    }
  };
  for (int32_t i = 0; i < 14; ++i) walk(120, [](MPoint p) { gHexMap.iSetTerrain(p, TERRAIN_MOUNTAINS); });
  for (int32_t i = 0; i < 10; ++i) walk(90, [](MPoint p) { gHexMap.iSetFeature(p, 35 + iRandomBelow(20)); });
  for (int32_t row = 15; row < kMapHeight; row += 30) {
    for (int32_t x = 0; x < kMapWidth; ++x) {
      const MPoint c(x, row);
      if (gHexMap.iTerrain(c) != TERRAIN_SEA) gHexMap.iSetTerrain(c, 18 + x % 11);
    }
  }
  for (int32_t i = 0; i < 60; ++i) {
    const MPoint c(iRandomBelow(kMapWidth), iRandomBelow(kMapHeight));
    if (gHexMap.iTerrain(c) == TERRAIN_SEA) gHexMap.iSetFeature(c, FEATURE_PORT);
  }
  for (const MPoint c : {MPoint(88, 75), MPoint(30, 40), MPoint(150, 110)}) gHexMap.iSetTerrain(c, TERRAIN_PLAIN);
}

struct MapSetup {
  MapSetup() {
    vGenerateMap();
    gAllUnitsValid = 1;
  }
};

void vEnsureMap() { static MapSetup setup; }

// The rule every search here shares with the game's: the cost of entering a cell,
// and land and water meet only at ports. kImpassable when the step is not allowed.
inline int32_t iStepCost(const MHexCell& from, const MHexCell& to) {
  const int32_t m = iCellMoveCost(to);
  if (m == kImpassable) return kImpassable;
  if (iStoredFeature(from) == FEATURE_PORT || iStoredFeature(to) == FEATURE_PORT) return m;
  return bTerrainIsWater(iStoredTerrain(from)) == bTerrainIsWater(iStoredTerrain(to)) ? m : kImpassable;
}

// The baselines below keep their storage from one search to the next, put back only
// the cells the last search touched, and stop as soon as the goal is first reached,
// as the game's search does. Each returns how many cells it settled.
class MSearchBase {
 protected:
  MSearchBase() : dist(kMapCells, kUnset) {}

  void vForgetLastSearch() {
    for (const int32_t c : touched) dist[static_cast<size_t>(c)] = kUnset;
    touched.clear();
  }

  // Sets a cell's distance when it is better; true when it was.
  bool bRelax(int32_t n, int32_t w) {
    int32_t& d = dist[static_cast<size_t>(n)];
    if (w >= d) return false;
    if (d == kUnset) touched.push_back(n);
    d = w;
    return true;
  }

  static constexpr int32_t kUnset = INT32_MAX;
  std::vector<int32_t> dist;
  std::vector<int32_t> touched;

 public:
  int32_t iDistance(int32_t cell) const { return dist[static_cast<size_t>(cell)]; }
};

// Dijkstra's search over a binary heap with lazy deletion.
class MHeapSearch : public MSearchBase {
 public:
  int32_t iRun(MPoint start, int32_t budget, int32_t goal) {
    vForgetLastSearch();
    heap.clear();
    const int32_t s = iCellIndex(start);
    bRelax(s, 0);
    heap.push_back({0, s});
    int32_t settled = 0;
    while (!heap.empty()) {
      std::pop_heap(heap.begin(), heap.end(), std::greater<>());
      const auto [d, c] = heap.back();
      heap.pop_back();
      if (d != dist[static_cast<size_t>(c)]) continue;
      ++settled;
      const MHexCell& from = gHexMap.rCell(c);
      const int32_t cx = c / kMapHeight;
      const int32_t cy = c % kMapHeight;
      for (int32_t dir = 0; dir < 4; ++dir) {
        int32_t nx = cx;
        int32_t ny = cy;
        if (!bStepCell(nx, ny, dir)) continue;
        const int32_t n = iCellIndex(nx, ny);
        const int32_t m = iStepCost(from, gHexMap.rCell(n));
        if (m == kImpassable) continue;
        const int32_t w = d + m;
        if (w > budget || !bRelax(n, w)) continue;
        if (n == goal) return settled;
        heap.push_back({w, n});
        std::push_heap(heap.begin(), heap.end(), std::greater<>());
      }
    }
    return settled;
  }

 private:
  std::vector<std::pair<int32_t, int32_t>> heap;
};

// Dial's search: since a step costs a small integer, the open cells wait in a ring
// of buckets, one per cost, and the cheapest bucket is found by walking the ring.
class MBucketSearch : public MSearchBase {
 public:
  int32_t iRun(MPoint start, int32_t budget, int32_t goal) {
    vForgetLastSearch();
    for (std::vector<int32_t>& b : buckets) b.clear();
    const int32_t s = iCellIndex(start);
    bRelax(s, 0);
    buckets[0].push_back(s);
    int32_t waiting = 1;
    int32_t settled = 0;
    for (int32_t d = 0; waiting > 0; ++d) {
      std::vector<int32_t>& bucket = buckets[static_cast<size_t>(d & (kBuckets - 1))];
      // Cells of cost d + 0 join this very bucket while it is being emptied.
      while (!bucket.empty()) {
        const int32_t c = bucket.back();
        bucket.pop_back();
        --waiting;
        if (dist[static_cast<size_t>(c)] != d) continue;
        ++settled;
        const MHexCell& from = gHexMap.rCell(c);
        const int32_t cx = c / kMapHeight;
        const int32_t cy = c % kMapHeight;
        for (int32_t dir = 0; dir < 4; ++dir) {
          int32_t nx = cx;
          int32_t ny = cy;
          if (!bStepCell(nx, ny, dir)) continue;
          const int32_t n = iCellIndex(nx, ny);
          const int32_t m = iStepCost(from, gHexMap.rCell(n));
          if (m == kImpassable) continue;
          const int32_t w = d + m;
          if (w > budget || !bRelax(n, w)) continue;
          if (n == goal) return settled;
          buckets[static_cast<size_t>(w & (kBuckets - 1))].push_back(n);
          ++waiting;
        }
      }
    }
    return settled;
  }

 private:
  // Above the dearest step (a river in snow costs 10).
  static constexpr int32_t kBuckets = 16;
  std::array<std::vector<int32_t>, kBuckets> buckets;
};

constexpr int32_t kWholeMapBudget = 4000;
const MPoint kCentre(88, 75);
const MPoint kWest(30, 40);
const MPoint kEast(150, 110);

// The game's reach search of an army with the given budget.
void vGameReach(benchmark::State& state, int32_t budget) {
  vEnsureMap();
  vPlaceArmy(kCentre, budget);
  const int32_t overflowsBefore = gMarkLayer.iOverflowCount();
  for (auto _ : state) {
    const bool done = gMarkLayer.bSearch(kCentre, MPoint(0, 0), pArmy(), 1, MARK_NO_REACH_BITS);
    benchmark::DoNotOptimize(done);
  }
  int32_t reached = 0;
  for (int32_t i = 0; i < kMapCells; ++i) {
    const int32_t cost = gMarkLayer.iCell(ptCellOfIndex(i), kMarkCostMask);
    reached += cost < kMarkOverBudget ? 1 : 0;
  }
  state.counters["reached"] = reached;
  state.counters["overflows"] = gMarkLayer.iOverflowCount() - overflowsBefore;
}

template <class Search>
void vBaselineReach(benchmark::State& state, int32_t budget) {
  vEnsureMap();
  Search search;
  for (auto _ : state) benchmark::DoNotOptimize(search.iRun(kCentre, budget, -1));
  // Counted by one more search outside the timed loop (in a sanitizer build a count
  // kept across DoNotOptimize read back as 0).
  state.counters["reached"] = search.iRun(kCentre, budget, -1);
}

// A path search from one side of the country to the other: the game's spreads from
// the goal until it reaches the walker.
void vGameLongPath(benchmark::State& state) {
  vEnsureMap();
  for (auto _ : state) benchmark::DoNotOptimize(gMarkLayer.bSearchPath(kEast, kWest, false));
  state.counters["cost"] = gMarkLayer.iCell(kWest, kMarkCostMask);
}

template <class Search>
void vBaselineLongPath(benchmark::State& state) {
  vEnsureMap();
  Search search;
  const int32_t goal = iCellIndex(kWest);
  for (auto _ : state) benchmark::DoNotOptimize(search.iRun(kEast, INT32_MAX, goal));
  state.counters["cost"] = search.iDistance(goal);
}

// On a shared machine the fastest of several runs is the one least disturbed
// (run with --benchmark_repetitions).
double dMin(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

// The reach of a month (an army's budget of 18), the search the game runs most.
void BM_GameReachOneMonth(benchmark::State& state) { vGameReach(state, 18); }
void BM_HeapReachOneMonth(benchmark::State& state) { vBaselineReach<MHeapSearch>(state, 18); }
void BM_BucketReachOneMonth(benchmark::State& state) { vBaselineReach<MBucketSearch>(state, 18); }
BENCHMARK(BM_GameReachOneMonth)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", dMin);
BENCHMARK(BM_HeapReachOneMonth)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", dMin);
BENCHMARK(BM_BucketReachOneMonth)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", dMin);

void BM_GameReachWholeMap(benchmark::State& state) { vGameReach(state, kWholeMapBudget); }
void BM_HeapReachWholeMap(benchmark::State& state) { vBaselineReach<MHeapSearch>(state, kWholeMapBudget); }
void BM_BucketReachWholeMap(benchmark::State& state) { vBaselineReach<MBucketSearch>(state, kWholeMapBudget); }
BENCHMARK(BM_GameReachWholeMap)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", dMin);
BENCHMARK(BM_HeapReachWholeMap)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", dMin);
BENCHMARK(BM_BucketReachWholeMap)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", dMin);

void BM_GameLongPath(benchmark::State& state) { vGameLongPath(state); }
void BM_HeapLongPath(benchmark::State& state) { vBaselineLongPath<MHeapSearch>(state); }
void BM_BucketLongPath(benchmark::State& state) { vBaselineLongPath<MBucketSearch>(state); }
BENCHMARK(BM_GameLongPath)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", dMin);
BENCHMARK(BM_HeapLongPath)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", dMin);
BENCHMARK(BM_BucketLongPath)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", dMin);

}  // namespace

BENCHMARK_MAIN();
