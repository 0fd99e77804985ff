// The whole game run by the computer alone on every sample scenario: the world
// keeps every rule after every month, and the same seed ends in the same saved
// game.

#include "turn/headless_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/scripted/scripted_host.h"
#include "map/hex_map.h"
#include "people/castle_area_cache.h"
#include "people/castle_person_index.h"
#include "people/commander.h"
#include "platform/system.h"
#include "ui/message_box.h"
#include "units/reach_reuse.h"
#include "units/unit_cell_index.h"
#include "world/save_game.h"
#include "world/world.h"
#include "world/world_check.h"
#include "tests/support/game_test.h"

namespace {

class HeadlessRun : public zmtest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    const char* dir = std::getenv("ZM_SAMPLE_DIR");
    if (dir == nullptr || !std::filesystem::exists(std::filesystem::path(dir) / "SNDATA01.KDX")) {
      GTEST_SKIP() << "no sample scenarios written";
    }
    sample = dir;
    host::install(std::make_unique<host::ScriptedHost>(sample));
    vResetPlatformForTest();
  }

  // The month's check for runHeadless: the world checker passes, else the run stops.
  static std::function<bool()> checkEveryMonth(const std::string& label) {
    return [label, month = 0]() mutable {
      ++month;
      std::vector<MWorldViolation> violations;
      const int32_t n = iCheckWorld(&violations);
      EXPECT_EQ(n, 0) << label << "month " << month << ": " << (violations.empty() ? "" : violations[0].text);
      return n == 0;
    };
  }

  std::filesystem::path sample;
};

TEST_F(HeadlessRun, EverySampleScenarioPlaysAYearAndKeepsTheWorldsRulesEveryMonth) {
  for (int32_t scenario = 0; scenario < kScenarioFileCount; ++scenario) {
    char name[kSaveFileNameBytes];
    vScenarioFileName(scenario, name);
    if (!std::filesystem::exists(sample / (name + 2))) continue;
    std::ostringstream out;
    MHeadlessOptions options;
    options.scenario = scenario;
    options.months = 12;
    const MHeadlessResult result = runHeadless(options, out, checkEveryMonth(std::string(name) + " "));
    ASSERT_EQ(result.loadResult, SAVE_OK) << name;
    EXPECT_EQ(result.monthsRun, 12) << name;
    EXPECT_EQ(gWorld.state, STATE_CALENDAR) << "the cycle hands back to the calendar step";
    // The start and one line for each December played.
    const std::string text = out.str();
    EXPECT_GE(std::count(text.begin(), text.end(), '\n'), 2) << text;
    EXPECT_NE(text.find(" houses "), std::string::npos) << text;
    EXPECT_EQ(result.save.size(), static_cast<size_t>(kSaveFileBytes));
  }
}

// Two years of every scenario with the indexes and caches compared against the
// plain walks at every question: a record that changed without telling them stops
// the run.
TEST_F(HeadlessRun, EveryScenarioPlaysTwoYearsWithTheIndexesAnsweringAsTheWalks) {
  for (int32_t scenario = 0; scenario < kScenarioFileCount; ++scenario) {
    char name[kSaveFileNameBytes];
    vScenarioFileName(scenario, name);
    if (!std::filesystem::exists(sample / (name + 2))) continue;
    gCheckUnitIndex = 1;
    gCheckPersonIndex = 1;
    gCheckMapAnswers = 1;
    gCheckCastleAreas = 1;
    gCheckReachReuse = 1;
    std::ostringstream out;
    MHeadlessOptions options;
    options.scenario = scenario;
    options.months = 24;
    const MHeadlessResult result = runHeadless(options, out);
    ASSERT_EQ(result.loadResult, SAVE_OK) << name;
    EXPECT_EQ(result.monthsRun, 24) << name;
    EXPECT_EQ(iCheckWorld(nullptr), 0) << name;
  }
}

// A run without a window shows its notices (the historical events of 1551 and 1552)
// in no box, and keeps none of their texts once it is over: they are the host's
// memory, and a program that ends after its host would leak them.
TEST_F(HeadlessRun, NoNoticeKeepsItsTextAfterTheRun) {
  MHeadlessOptions options;
  options.months = 24;
  std::ostringstream out;
  const MHeadlessResult result = runHeadless(options, out);
  ASSERT_EQ(result.loadResult, SAVE_OK);
  EXPECT_EQ(result.monthsRun, 24);
  EXPECT_EQ(gMessageBox.sText(), nullptr);
}

TEST_F(HeadlessRun, TheSameSeedEndsInTheSameSavedGame) {
  MHeadlessOptions options;
  options.months = 3;
  options.seed = 4242;
  std::ostringstream out;
  const MHeadlessResult first = runHeadless(options, out);
  const MHeadlessResult second = runHeadless(options, out);
  ASSERT_EQ(first.loadResult, SAVE_OK);
  EXPECT_EQ(first.monthsRun, 3);
  EXPECT_TRUE(first.save == second.save);
}

TEST_F(HeadlessRun, TenYearsOfTheFirstScenarioKeepTheRulesAndTheHousesAct) {
  MHeadlessOptions options;
  options.scenario = 0;
  options.months = 120;
  options.seed = 7;
  std::ostringstream out;
  const MHeadlessResult result = runHeadless(options, out, checkEveryMonth(""));
  ASSERT_EQ(result.loadResult, SAVE_OK);
  EXPECT_EQ(result.monthsRun, 120);
  const std::string text = out.str();
  // The start and a line for each of the ten Decembers.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 11) << text;
  EXPECT_NE(text.find(" formed "), std::string::npos) << text;
  EXPECT_GT(result.unitsFormed, 0) << "the computer's castles form units\n" << text;
}

}  // namespace

namespace {

// Three years of the first sample scenario: the persons' steps, the allegiance
// phases and the training offers run every month, and the world keeps its rules.
// (The computer's castles keep their idle commanders at work, so a trainee is rare
// in so short a run: the offers themselves are tested on their own.)
TEST_F(HeadlessRun, ThreeYearsOfThePersonsStepsKeepTheWorldsRules) {
  MHeadlessOptions options;
  options.months = 36;
  options.seed = 7;
  std::ostringstream out;
  const MHeadlessResult result = runHeadless(options, out, checkEveryMonth(""));
  ASSERT_EQ(result.loadResult, SAVE_OK);
  EXPECT_EQ(result.monthsRun, 36);
}

}  // namespace
