// The whole game played by the computer for a number of months on a sample
// scenario, without a window: a line of world totals per year, then the months per
// second. With the same seed two runs end in the same saved game, byte for byte.
//
//   zm_headless [--sample DIR] [--scenario 1..5] [--months N] [--seed S] [--save FILE]
//               [--digest FILE]
//
// --digest writes the golden digest of the run (a hash of the world at the end of
// every year) to FILE; scripts/golden_digest.sh regenerates the committed one so.
// The program fails when a window waited for a player during the run.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "app/program_services.h"
#include "host/host.h"
#include "host/scripted/scripted_host.h"
#include "turn/headless_run.h"

namespace {

int usage() {
  std::cerr << "usage: zm_headless [--sample DIR] [--scenario 1..5] [--months N] [--seed S] [--save FILE]"
               " [--digest FILE]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const char* sampleDir = std::getenv("ZM_SAMPLE_DIR");
  std::string sample = sampleDir != nullptr ? sampleDir : "";
  std::string savePath;
  std::string digestPath;
  MHeadlessOptions options;
  options.months = 120;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return usage();
    const std::string value = argv[++i];
    char* end = nullptr;
    const long number = std::strtol(value.c_str(), &end, 10);
    const bool numeric = end != value.c_str() && *end == '\0';
    if (arg == "--sample") {
      sample = value;
    } else if (arg == "--save") {
      savePath = value;
    } else if (arg == "--digest") {
      digestPath = value;
      options.yearDigests = true;
    } else if (arg == "--scenario" && numeric && number >= 1 && number <= 5) {
      options.scenario = static_cast<int32_t>(number - 1);
    } else if (arg == "--months" && numeric && number >= 0 && number <= 100000) {
      options.months = static_cast<int32_t>(number);
    } else if (arg == "--seed" && numeric && number >= 0) {
      options.seed = static_cast<uint32_t>(number);
    } else {
      return usage();
    }
  }
  if (sample.empty() || !std::filesystem::is_directory(sample)) {
    std::cerr << "zm_headless: no sample installation (give --sample DIR or set ZM_SAMPLE_DIR)\n";
    return 1;
  }

  host::install(std::make_unique<host::ScriptedHost>(std::filesystem::path(sample)));
  vInstallProgramServices();
  const auto start = std::chrono::steady_clock::now();
  const MHeadlessResult result = runHeadless(options, std::cout);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (result.loadResult != 0) {
    std::cerr << "zm_headless: the scenario did not load (code " << result.loadResult << ")\n";
    host::uninstall();
    return 1;
  }
  std::cout << result.monthsRun << " months in " << seconds << " s: "
            << (seconds > 0 ? result.monthsRun / seconds : 0.0) << " months per second\n";
  if (result.modalWaits != 0) {
    std::cerr << "zm_headless: a window waited for a player\n";
    host::uninstall();
    return 1;
  }
  if (!digestPath.empty()) {
    std::ofstream file(digestPath, std::ios::trunc);
    vWriteGoldenDigest(file, options, result);
    if (!file) {
      std::cerr << "zm_headless: cannot write " << digestPath << "\n";
      host::uninstall();
      return 1;
    }
  }
  if (!savePath.empty()) {
    std::ofstream file(savePath, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(result.save.data()), static_cast<std::streamsize>(result.save.size()));
    if (!file) {
      std::cerr << "zm_headless: cannot write " << savePath << "\n";
      host::uninstall();
      return 1;
    }
  }
  host::uninstall();
  return 0;
}
