// The movement-cost search on a generated map, beside a textbook binary-heap
// Dijkstra search over the same costs and the same land-and-water rule.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <queue>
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

// The textbook search: a binary heap with lazy deletion, over the same cost of
// entering a cell and the same rule that land and water meet only at ports.
int32_t iTextbookDijkstra(MPoint start, int32_t budget, int32_t goal, std::vector<int32_t>& dist) {
  using Entry = std::pair<int32_t, int32_t>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> heap;
  dist.assign(kMapCells, INT32_MAX);
  const int32_t s = iCellIndex(start);
  dist[static_cast<size_t>(s)] = 0;
  heap.push({0, s});
  int32_t settled = 0;
  while (!heap.empty()) {
    const auto [d, c] = heap.top();
    heap.pop();
    if (d != dist[static_cast<size_t>(c)]) continue;
    ++settled;
    if (c == goal) break;
    const MHexCell& from = gHexMap.rCell(c);
    const bool fromPort = iStoredFeature(from) == FEATURE_PORT;
    const bool fromWater = bTerrainIsWater(iStoredTerrain(from));
    const int32_t cx = c / kMapHeight;
    const int32_t cy = c % kMapHeight;
    for (int32_t dir = 0; dir < 4; ++dir) {
      int32_t nx = cx;
      int32_t ny = cy;
      if (!bStepCell(nx, ny, dir)) continue;
      const int32_t n = iCellIndex(nx, ny);
      const MHexCell& to = gHexMap.rCell(n);
      const int32_t m = iCellMoveCost(to);
      if (m == kImpassable) continue;
      if (!fromPort && iStoredFeature(to) != FEATURE_PORT && fromWater != bTerrainIsWater(iStoredTerrain(to))) continue;
      const int32_t w = d + m;
      if (w <= budget && w < dist[static_cast<size_t>(n)]) {
        dist[static_cast<size_t>(n)] = w;
        heap.push({w, n});
      }
    }
  }
  return settled;
}

constexpr int32_t kWholeMapBudget = 4000;
const MPoint kCentre(88, 75);
const MPoint kWest(30, 40);
const MPoint kEast(150, 110);

void BM_GameReachWholeMap(benchmark::State& state) {
  vEnsureMap();
  vPlaceArmy(kCentre, kWholeMapBudget);
  for (auto _ : state) {
    const bool done = gMarkLayer.bSearch(kCentre, MPoint(0, 0), pArmy(), 1, MARK_NO_REACH_BITS);
    benchmark::DoNotOptimize(done);
  }
  state.counters["overflows"] = gMarkLayer.iOverflowCount();
}
BENCHMARK(BM_GameReachWholeMap)->Unit(benchmark::kMicrosecond);

void BM_TextbookReachWholeMap(benchmark::State& state) {
  vEnsureMap();
  std::vector<int32_t> dist;
  for (auto _ : state) benchmark::DoNotOptimize(iTextbookDijkstra(kCentre, kWholeMapBudget, -1, dist));
}
BENCHMARK(BM_TextbookReachWholeMap)->Unit(benchmark::kMicrosecond);

void BM_GameReachOneMonth(benchmark::State& state) {
  vEnsureMap();
  vPlaceArmy(kCentre, 18);
  for (auto _ : state) {
    const bool done = gMarkLayer.bSearch(kCentre, MPoint(0, 0), pArmy(), 1, MARK_NO_REACH_BITS);
    benchmark::DoNotOptimize(done);
  }
}
BENCHMARK(BM_GameReachOneMonth)->Unit(benchmark::kMicrosecond);

void BM_TextbookReachOneMonth(benchmark::State& state) {
  vEnsureMap();
  std::vector<int32_t> dist;
  for (auto _ : state) benchmark::DoNotOptimize(iTextbookDijkstra(kCentre, 18, -1, dist));
}
BENCHMARK(BM_TextbookReachOneMonth)->Unit(benchmark::kMicrosecond);

// A path search from one side of the country to the other: it spreads from the
// goal until it reaches the walker.
void BM_GameLongPath(benchmark::State& state) {
  vEnsureMap();
  for (auto _ : state) benchmark::DoNotOptimize(gMarkLayer.bSearchPath(kEast, kWest, false));
  state.counters["cost"] = gMarkLayer.iCell(kWest, kMarkCostMask);
}
BENCHMARK(BM_GameLongPath)->Unit(benchmark::kMicrosecond);

void BM_TextbookLongPath(benchmark::State& state) {
  vEnsureMap();
  std::vector<int32_t> dist;
  const int32_t goal = iCellIndex(kWest);
  for (auto _ : state) benchmark::DoNotOptimize(iTextbookDijkstra(kEast, INT32_MAX, goal, dist));
  state.counters["cost"] = dist[static_cast<size_t>(goal)];
}
BENCHMARK(BM_TextbookLongPath)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
