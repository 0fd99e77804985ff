// The whole game played by the computer on each sample scenario: months of play per
// second (items per second), ten years of play per iteration, as the minimum, median
// and maximum of several runs, with the field battles and sieges fought per month
// and per second beside them. The goal is 600 months of the first scenario in under
// 3 seconds on one core, 200 months a second. The sample installation comes from
// ZM_SAMPLE_DIR.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>

#include "app/program_services.h"
#include "host/host.h"
#include "host/scripted/scripted_host.h"
#include "turn/headless_run.h"

namespace {

void BM_HeadlessMonthsOfScenario(benchmark::State& state) {
  const char* dir = std::getenv("ZM_SAMPLE_DIR");
  if (dir == nullptr || !std::filesystem::is_directory(dir)) {
    state.SkipWithError("no sample installation (set ZM_SAMPLE_DIR)");
    return;
  }
  // One host for the whole program, as in the game: a new host's clock starts again
  // while the platform remembers the old one's ticks, and the first waits after it
  // would poll differently, so the repetitions would not play the same game.
  static const bool installed = [dir] {
    host::install(std::make_unique<host::ScriptedHost>(std::filesystem::path(dir)));
    vInstallProgramServices();
    return true;
  }();
  (void)installed;
  MHeadlessOptions options;
  options.scenario = static_cast<int32_t>(state.range(0));
  options.months = static_cast<int32_t>(state.range(1));
  options.seed = 7;
  int64_t months = 0;
  int64_t battles = 0;
  int64_t sieges = 0;
  for (auto _ : state) {
    std::ostringstream out;
    const MHeadlessResult result = runHeadless(options, out);
    if (result.loadResult != 0) {
      state.SkipWithError("the scenario did not load");
      break;
    }
    months += result.monthsRun;
    battles += result.totals.fieldBattles;
    sieges += result.totals.sieges;
    benchmark::DoNotOptimize(result.save.data());
  }
  state.SetItemsProcessed(months);
  const double perMonth = months > 0 ? 1.0 / static_cast<double>(months) : 0.0;
  state.counters["battles/month"] = static_cast<double>(battles) * perMonth;
  state.counters["sieges/month"] = static_cast<double>(sieges) * perMonth;
  state.counters["battles/s"] = benchmark::Counter(static_cast<double>(battles), benchmark::Counter::kIsRate);
  state.counters["sieges/s"] = benchmark::Counter(static_cast<double>(sieges), benchmark::Counter::kIsRate);
}
double fMin(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double fMax(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

// Scenario numbers from 0; 120 months each.
BENCHMARK(BM_HeadlessMonthsOfScenario)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {120}})
    ->Repetitions(5)
    ->ComputeStatistics("min", fMin)
    ->ComputeStatistics("max", fMax)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// The goal's own measure: fifty years of the first scenario.
BENCHMARK(BM_HeadlessMonthsOfScenario)
    ->Args({0, 600})
    ->Repetitions(3)
    ->ComputeStatistics("min", fMin)
    ->ComputeStatistics("max", fMax)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
