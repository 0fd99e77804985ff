// The whole game run by the computer alone on every sample scenario: the world
// keeps every rule after every month, and the same seed ends in the same saved
// game.

#include "turn/headless_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/scripted/scripted_host.h"
#include "map/hex_map.h"
#include "map/mark_layer.h"
#include "people/castle.h"
#include "people/castle_area_cache.h"
#include "people/castle_person_index.h"
#include "battle/field/field_battle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/system.h"
#include "turn/house_evaluation.h"
#include "ui/message_box.h"
#include "ui/window.h"
#include "units/reach_reuse.h"
#include "units/unit_cell_index.h"
#include "world/game_state.h"
#include "world/menu_bar.h"
#include "world/post.h"
#include "world/save_game.h"
#include "world/world.h"
#include "world/world_check.h"
#include "tests/turn/headless_fixture.h"

namespace {

class HeadlessRun : public zmtest::HeadlessTest {
 protected:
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

  // Runs the scenario (0..4) from its start with the seed; the save at the end of
  // every year goes to yearSaves when given, and the world checker runs after
  // every month when checked.
  static MHeadlessResult run(int32_t scenario, int32_t months, uint32_t seed, bool checked,
                             std::vector<std::vector<uint8_t>>* yearSaves = nullptr,
                             const std::function<void()>& watch = {}) {
    MHeadlessOptions options;
    options.scenario = scenario;
    options.months = months;
    options.seed = seed;
    std::ostringstream out;
    const auto check = checkEveryMonth("scenario " + std::to_string(scenario + 1) + " seed " +
                                       std::to_string(seed) + " ");
    MHeadlessResult result = runHeadless(options, out, [&] {
      if (watch) watch();
      if (yearSaves != nullptr && gGameState.iMonth() == 12) yearSaves->push_back(HeadlessSaveBytes());
      return !checked || check();
    });
    EXPECT_FALSE(result.bFailed()) << out.str();
    return result;
  }

};

TEST_F(HeadlessRun, EverySampleScenarioPlaysAYearAndKeepsTheWorldsRulesEveryMonth) {
  for (int32_t scenario = 0; scenario < kScenarioFileCount; ++scenario) {
    if (!bScenarioWritten(scenario)) continue;
    const std::string name = sScenarioName(scenario);
    std::ostringstream out;
    MHeadlessOptions options;
    options.scenario = scenario;
    options.months = 12;
    const MHeadlessResult result = runHeadless(options, out, checkEveryMonth(name + " "));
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
    if (!bScenarioWritten(scenario)) continue;
    const std::string name = sScenarioName(scenario);
    gCheckUnitIndex = 1;
    gCheckPersonIndex = 1;
    gCheckMapAnswers = 1;
    gCheckCastleAreas = 1;
    gCheckReachReuse = 1;
    gCheckNearestToTarget = 1;
    gCheckMenuBar = 1;
    gCheckReachOrder = 1;
    gCheckZoneAnswers = 1;
    gCheckAreaScans = 1;
    gCheckCastlePay = 1;
    gCheckHouseBorders = 1;
    gCheckRelatives = 1;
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
  EXPECT_GT(result.totals.unitsFormed, 0) << "the computer's castles form units\n" << text;
  EXPECT_LT(iLongestQuietStretch(result.years), 10) << "ten years without play\n" << text;
  EXPECT_FALSE(result.bFailed()) << text;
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

namespace {

// Every scenario, two years, twice with one seed: the world keeps its rules after
// every month, the saves at the end of each year are the same bytes, and a save
// loaded and saved again is the same bytes.
TEST_F(HeadlessRun, EveryScenarioKeepsItsRulesAndPlaysTheSameTwiceWithOneSeed) {
  for (int32_t scenario = 0; scenario < kScenarioFileCount; ++scenario) {
    if (!bScenarioWritten(scenario)) continue;
    std::vector<std::vector<uint8_t>> first;
    std::vector<std::vector<uint8_t>> second;
    const MHeadlessResult a = run(scenario, 24, 31337, true, &first);
    const MHeadlessResult b = run(scenario, 24, 31337, false, &second);
    ASSERT_EQ(a.loadResult, SAVE_OK);
    EXPECT_EQ(a.monthsRun, 24) << "scenario " << scenario + 1;
    EXPECT_EQ(a.modalWaits, 0);
    ASSERT_EQ(first.size(), 2U) << "scenario " << scenario + 1;
    ASSERT_EQ(second.size(), first.size());
    for (size_t y = 0; y < first.size(); ++y) {
      EXPECT_TRUE(first[y] == second[y]) << "scenario " << scenario + 1 << ": year " << y + 1 << " differs";
    }
    EXPECT_TRUE(a.save == b.save);

    // The world the save holds is the world the load gives.
    ASSERT_EQ(iLoadWorldBytes(std::span<const uint8_t>(a.save), true, false), SAVE_OK);
    EXPECT_TRUE(HeadlessSaveBytes() == a.save) << "scenario " << scenario + 1 << ": a reloaded save differs";
  }
}

TEST_F(HeadlessRun, TwoSeedsPlayDifferentWorlds) {
  const MHeadlessResult a = run(0, 12, 1, false);
  const MHeadlessResult b = run(0, 12, 2, false);
  ASSERT_EQ(a.loadResult, SAVE_OK);
  EXPECT_FALSE(a.save == b.save);
}

// What the game keeps outside the save (the religious uprising clock, the order of
// the rain marks) begins afresh with a load: a save played on after a run that
// moved both plays exactly as the same save played on first thing. The sample's
// houses have no religious head, so the save gives the first house's head the
// lineage that makes his house the religious one.
TEST_F(HeadlessRun, ASaveLoadedAfterUprisingsAndRainPlaysOnAsWhenLoadedFirst) {
  MHeadlessOptions options;
  options.months = 0;
  std::ostringstream out;
  ASSERT_EQ(runHeadless(options, out).loadResult, SAVE_OK);
  MHouse* religious = nullptr;
  for (MHouse& house : gHouses) {
    if (house.bIsValid() && religious == nullptr) religious = &house;
  }
  ASSERT_NE(religious, nullptr);
  religious->pHead()->iSetLineage(37);
  const std::vector<uint8_t> save = HeadlessSaveBytes();

  MHeadlessOptions onward;
  onward.startFrom = &save;
  onward.months = 12;
  onward.seed = 5;
  const MHeadlessResult fresh = runHeadless(onward, out);
  ASSERT_EQ(fresh.loadResult, SAVE_OK);
  ASSERT_EQ(fresh.monthsRun, 12);

  // A run from the same save in which a religious uprising rose (a leader record
  // among 733..742 filled) and a battle was fought in rain.
  const auto leaders = [] {
    const std::vector<uint8_t> bytes = HeadlessSaveBytes();
    const size_t at = kSaveHeaderBytes + kCommanderSectionAt + 732 * 92;
    return std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                bytes.begin() + static_cast<std::ptrdiff_t>(at + 10 * 92));
  };
  bool uprising = false;
  bool rain = false;
  MHeadlessOptions long_run = onward;
  long_run.months = 60;
  long_run.seed = 77;
  std::vector<uint8_t> before;
  const MHeadlessResult moved = runHeadless(long_run, out, [&] {
    const std::vector<uint8_t> now = leaders();
    uprising = uprising || (!before.empty() && now != before);
    before = now;
    for (int32_t i = 0; i < 9; ++i) rain = rain || iRainOrderAt(i) != i;
    return !(uprising && rain);
  });
  ASSERT_EQ(moved.loadResult, SAVE_OK);
  ASSERT_TRUE(uprising) << "no religious uprising rose";
  ASSERT_TRUE(rain) << "no battle was fought in rain";

  const MHeadlessResult after = runHeadless(onward, out);
  ASSERT_EQ(after.loadResult, SAVE_OK);
  EXPECT_EQ(after.monthsRun, 12);
  EXPECT_TRUE(after.save == fresh.save);
}

// A run stops with a failure when a window waits for a player: a modal run that no
// event ends reaches the pump limit.
TEST_F(HeadlessRun, AWindowThatWaitsForAPlayerFailsTheRun) {
  MHeadlessOptions options;
  options.months = 3;
  std::ostringstream out;
  int32_t months = 0;
  const MHeadlessResult result = runHeadless(options, out, [&] {
    if (++months == 2) iRunModal();
    return true;
  });
  EXPECT_EQ(result.modalWaits, 1);
  EXPECT_TRUE(result.bFailed());
  EXPECT_NE(out.str().find("a window waited for a player"), std::string::npos) << out.str();
  EXPECT_EQ(result.monthsRun, 2) << "the run stops at the month the window waited in";
  EXPECT_EQ(gModalTestControl.pumpLimit, 0) << "the test control is given back";
}

// A game the shogun has won (his house allied with every other) ends in its first
// month: the run reports the month and the state, and passes.
TEST_F(HeadlessRun, ARunThatEndsEarlyReportsItsMonthAndPasses) {
  MHeadlessOptions options;
  options.months = 0;
  std::ostringstream out;
  ASSERT_EQ(runHeadless(options, out).loadResult, SAVE_OK);
  MHouse* shogun = nullptr;
  for (MHouse& house : gHouses) {
    if (!house.bIsValid()) continue;
    if (shogun == nullptr) {
      shogun = &house;
      gWorld.pPost(1)->pSetHolder(house);
    } else {
      ASSERT_TRUE(shogun->bConcludeAlliance(house)) << house.iNumber();
    }
  }
  const std::vector<uint8_t> save = HeadlessSaveBytes();
  const int32_t year = gGameState.iYear();
  const int32_t month = gGameState.iMonth();

  MHeadlessOptions onward;
  onward.startFrom = &save;
  onward.months = 24;
  const MHeadlessResult result = runHeadless(onward, out, checkEveryMonth(""));
  ASSERT_EQ(result.loadResult, SAVE_OK);
  EXPECT_TRUE(result.endedEarly) << out.str();
  EXPECT_FALSE(result.bFailed());
  EXPECT_EQ(result.endState, STATE_SHOGUN_WINS);
  EXPECT_EQ(result.endYear * 12 + result.endMonth, year * 12 + month + 1) << "the month after the save";
  EXPECT_LE(result.monthsRun, 1);
  EXPECT_NE(out.str().find("the shogun is allied with every house"), std::string::npos) << out.str();
}

// Years in which nothing happens count as a stretch; anything that shows play ends
// it.
TEST(HeadlessQuietYears, TheLongestStretchOfYearsWithoutPlay) {
  const auto year = [](int32_t what) {
    MYearTotals t;
    if (what == 1) t.unitsFormed = 1;
    if (what == 2) t.siegesWon = 1;
    if (what == 3) t.alliancesBroken = 1;
    if (what == 4) t.captivesTaken = 1;
    if (what == 5) t.courtRanksGranted = 1;
    if (what == 6) t.alliancesConcluded = 1;
    // Castles changing hands by other roads and battles alone show no play.
    if (what == 7) {
      t.castlesTaken = 3;
      t.fieldBattles = 2;
    }
    return t;
  };
  for (int32_t what = 1; what <= 6; ++what) {
    std::vector<MYearTotals> years(10, year(0));
    EXPECT_EQ(iLongestQuietStretch(years), 10);
    years[4] = year(what);
    EXPECT_EQ(iLongestQuietStretch(years), 5) << what;
  }
  EXPECT_EQ(iLongestQuietStretch(std::vector<MYearTotals>(12, year(7))), 12);
  EXPECT_EQ(iLongestQuietStretch({}), 0);
}

}  // namespace
