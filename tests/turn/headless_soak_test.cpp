// The long soak and the golden digest. Both run short in the ordinary test run (a
// sanitizer build); scripts/soak.sh runs them at full length in an optimised build:
//   ZM_SOAK_YEARS    years of every scenario, the checker after every month (0: skip)
//   ZM_SOAK_SEEDS    seeds per scenario (default 1)
//   ZM_GOLDEN_YEARS  years of the golden digest compared (default 3; the file's length
//                    at most)

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/scripted/scripted_host.h"
#include "platform/system.h"
#include "turn/headless_run.h"
#include "world/save_game.h"
#include "world/world_check.h"
#include "tests/turn/headless_fixture.h"

namespace {

int32_t iEnvNumber(const char* name, int32_t fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::atoi(text) : fallback;
}

class HeadlessSoak : public zmtest::HeadlessTest {};

TEST_F(HeadlessSoak, EveryScenarioPlaysTheSoakLengthKeepingTheRulesEveryMonth) {
  const int32_t years = iEnvNumber("ZM_SOAK_YEARS", 0);
  if (years <= 0) GTEST_SKIP() << "the long soak runs from scripts/soak.sh (ZM_SOAK_YEARS)";
  const int32_t seeds = iEnvNumber("ZM_SOAK_SEEDS", 1);
  for (int32_t scenario = 0; scenario < kScenarioFileCount; ++scenario) {
    if (!bScenarioWritten(scenario)) continue;
    for (int32_t k = 0; k < seeds; ++k) {
      MHeadlessOptions options;
      options.scenario = scenario;
      options.months = years * 12;
      options.seed = 7 + 1000 * static_cast<uint32_t>(k);
      std::ostringstream out;
      const std::string label = "scenario " + std::to_string(scenario + 1) + " seed " + std::to_string(options.seed);
      int32_t month = 0;
      const MHeadlessResult result = runHeadless(options, out, [&] {
        ++month;
        std::vector<MWorldViolation> violations;
        const int32_t n = iCheckWorld(&violations);
        EXPECT_EQ(n, 0) << label << " month " << month << ": " << sWorldRuleName(violations[0].rule) << ": "
                        << violations[0].text;
        return n == 0;
      });
      ASSERT_EQ(result.loadResult, SAVE_OK) << label;
      EXPECT_FALSE(result.bFailed()) << label << "\n" << out.str();
      // A game that ends early (one house left, the shogun allied with all) passes.
      if (!result.endedEarly) {
        EXPECT_EQ(result.monthsRun, options.months) << label;
      }
      EXPECT_LT(iLongestQuietStretch(result.years), 10) << label << ": ten years without play\n" << out.str();
      std::printf("%s: %d months%s; units %d, castles %d, sieges won %d of %d, battles %d, alliances +%d -%d, "
                  "captives %d, ranks %d\n",
                  label.c_str(), result.monthsRun, result.endedEarly ? " (the game ended)" : "",
                  result.totals.unitsFormed, result.totals.castlesTaken, result.totals.siegesWon,
                  result.totals.sieges, result.totals.fieldBattles, result.totals.alliancesConcluded,
                  result.totals.alliancesBroken, result.totals.captivesTaken, result.totals.courtRanksGranted);
    }
  }
}

// The committed digest of one seeded run of the first scenario: an unintended change
// to any of the game's outcomes fails here.
TEST_F(HeadlessSoak, TheFirstScenarioKeepsItsGoldenDigest) {
  const std::filesystem::path path = std::filesystem::path(ZM_SOURCE_DIR) / "tests" / "turn" / "golden_digest.txt";
  std::ifstream file(path);
  ASSERT_TRUE(file) << "no golden digest at " << path;
  MHeadlessOptions options;
  int32_t fileYears = 0;
  std::vector<std::string> expected;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    int32_t scenario = 0;
    unsigned seed = 0;
    if (std::sscanf(line.c_str(), "scenario %d seed %u years %d", &scenario, &seed, &fileYears) == 3) {
      options.scenario = scenario - 1;
      options.seed = seed;
      continue;
    }
    expected.push_back(line);
  }
  ASSERT_EQ(static_cast<int32_t>(expected.size()), fileYears) << path;
  const int32_t years = std::min(iEnvNumber("ZM_GOLDEN_YEARS", 3), fileYears);
  options.months = years * 12;
  options.yearDigests = true;
  std::ostringstream out;
  const MHeadlessResult result = runHeadless(options, out);
  ASSERT_EQ(result.loadResult, SAVE_OK);
  std::ostringstream digest;
  vWriteGoldenDigest(digest, options, result);
  std::vector<std::string> actual;
  std::istringstream lines(digest.str());
  while (std::getline(lines, line)) {
    if (!line.empty() && line[0] != '#' && line.rfind("scenario ", 0) != 0) actual.push_back(line);
  }
  // A game that ended early has fewer years, and the file then too.
  ASSERT_EQ(static_cast<int32_t>(actual.size()), result.endedEarly ? static_cast<int32_t>(actual.size()) : years);
  for (size_t y = 0; y < actual.size(); ++y) {
    EXPECT_EQ(actual[y], expected[y]) << "year " << y + 1 << " of the golden run differs: if the rules changed on "
                                      << "purpose, regenerate with scripts/golden_digest.sh and say why in the commit";
  }
}

}  // namespace
