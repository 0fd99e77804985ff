// The whole game played by the computer on the first sample scenario: months of
// play per second (items per second), a year of play per iteration. The goal is 50
// game years in under a minute on one core, 10 months a second. The sample
// installation comes from ZM_SAMPLE_DIR.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "app/program_services.h"
#include "host/host.h"
#include "host/scripted/scripted_host.h"
#include "turn/headless_run.h"

namespace {

void BM_HeadlessYearOfScenarioOne(benchmark::State& state) {
  const char* dir = std::getenv("ZM_SAMPLE_DIR");
  if (dir == nullptr || !std::filesystem::is_directory(dir)) {
    state.SkipWithError("no sample installation (set ZM_SAMPLE_DIR)");
    return;
  }
  host::install(std::make_unique<host::ScriptedHost>(std::filesystem::path(dir)));
  vInstallProgramServices();
  MHeadlessOptions options;
  options.scenario = 0;
  options.months = static_cast<int32_t>(state.range(0));
  options.seed = 7;
  int64_t months = 0;
  for (auto _ : state) {
    std::ostringstream out;
    const MHeadlessResult result = runHeadless(options, out);
    if (result.loadResult != 0) {
      state.SkipWithError("the scenario did not load");
      break;
    }
    months += result.monthsRun;
    benchmark::DoNotOptimize(result.save.data());
  }
  state.SetItemsProcessed(months);
  host::uninstall();
}
BENCHMARK(BM_HeadlessYearOfScenarioOne)->Arg(12)->Arg(120)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
