// The calendar step: the month advances, its steps run in their fixed order, the
// seasonal step only when the season changes and the yearly one in January, and the
// last playable year ends the game before any step of that month.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sjis.h"
#include "turn/turn_engine.h"
#include "world/world.h"
#include "world/game_state.h"
#include "tests/support/game_test.h"
#include "tests/support/world_builder.h"

namespace {

// Writes down every step it is asked to run.
class RecordingEngine : public MTurnEngine {
 public:
  std::vector<std::string> steps;
  std::string shown;

  void vSeasonal(int32_t month) override {
    steps.push_back("seasonal " + std::to_string(month));
    MTurnEngine::vSeasonal(month);
  }
  void vYearly(int32_t year) override {
    steps.push_back("yearly " + std::to_string(year));
    MTurnEngine::vYearly(year);
  }
  void vStepDeathsByAge() override { steps.push_back("deaths"); }
  void vStepSnowMelt(int32_t month) override { steps.push_back("snow melt " + std::to_string(month)); }
  void vStepMeritPromotions() override { steps.push_back("promotions"); }
  void vStepIndependentRisings() override { steps.push_back("risings"); }
  void vRunAllegiancePhases() override { steps.push_back("allegiance"); }
  void vStepServiceAtCastles() override { steps.push_back("service"); }
  void vStepServiceOnTheRoad() override { steps.push_back("road"); }
  void vStepStorm(int32_t season) override { steps.push_back("storm " + std::to_string(season)); }
  void vStepFloods(int32_t season) override { steps.push_back("floods " + std::to_string(season)); }
  void vStepEarthquake(int32_t year, int32_t month) override {
    steps.push_back("earthquake " + std::to_string(year) + "/" + std::to_string(month));
  }
  void vStepFamineUprisings(int32_t) override { steps.push_back("famine"); }
  void vStepReligiousUprisings() override { steps.push_back("religious"); }
  void vStepMarketPrices() override { steps.push_back("market"); }
  void vStepMerchants() override { steps.push_back("merchants"); }
  void vStepSnow(int32_t) override { steps.push_back("snow"); }
  void vStepAllianceDecay() override { steps.push_back("alliances"); }
  void vStepHarvest(int32_t) override { steps.push_back("harvest"); }
  void vStepCastleIncome() override { steps.push_back("income"); }
  void vStepMarkTerritories() override { steps.push_back("territories"); }
  void vStepCommanderHooks() override { steps.push_back("persons"); }
  void vStepUnitUpkeep() override { steps.push_back("units"); }
  void vStepHouseAndCastleHooks() override { steps.push_back("houses"); }
  void vStepCommanderDebuts(int32_t year) override { steps.push_back("debuts " + std::to_string(year)); }
  void vStepComingOfAge() override { steps.push_back("coming of age"); }
  void vRunHistoricalEvents() override { steps.push_back("events"); }
  void vRunTrainingOffers() override { steps.push_back("training"); }

 protected:
  void vShowEndOfPlay(const char* text) override { shown = text; }
};

class Calendar : public zmtest::GameTest {
 protected:
  zmtest::WorldBuilder world;
  RecordingEngine engine;
};

// The monthly steps of a month in which the season does not change.
std::vector<std::string> MonthlySteps(int32_t year, int32_t month, int32_t season) {
  return {"deaths",     "snow melt " + std::to_string(month),
          "promotions", "risings",
          "allegiance", "service",
          "road",       "storm " + std::to_string(season),
          "floods " + std::to_string(season),
          "earthquake " + std::to_string(year) + "/" + std::to_string(month),
          "famine",     "religious",
          "market",     "merchants",
          "snow",       "alliances",
          "harvest",    "income",
          "territories", "persons",
          "units",      "houses"};
}

TEST_F(Calendar, AnOrdinaryMonthRunsTheMonthlyStepsInOrderThenEventsAndTraining) {
  world.calendar(1560, 6);
  EXPECT_EQ(engine.iRunMonth(), STATE_HOUSE_TURNS);
  std::vector<std::string> expected = MonthlySteps(1560, 7, 1);
  expected.push_back("events");
  expected.push_back("training");
  EXPECT_EQ(engine.steps, expected);
  EXPECT_EQ(gGameState.iMonth(), 7);
}

TEST_F(Calendar, DecemberToJanuaryRunsTheMonthlyThenTheYearlyStepAndNoSeasonalStep) {
  world.calendar(1560, 12);
  EXPECT_EQ(engine.iRunMonth(), STATE_HOUSE_TURNS);
  std::vector<std::string> expected = MonthlySteps(1561, 1, 3);
  expected.insert(expected.end(), {"yearly 1561", "debuts 1561", "coming of age", "events", "training"});
  EXPECT_EQ(engine.steps, expected);
  EXPECT_EQ(gGameState.iYear(), 1561);
  EXPECT_EQ(gGameState.iMonth(), 1);
}

TEST_F(Calendar, FebruaryToMarchRunsTheSeasonalStepAfterTheMonthly) {
  world.calendar(1560, 2);
  EXPECT_EQ(engine.iRunMonth(), STATE_HOUSE_TURNS);
  std::vector<std::string> expected = MonthlySteps(1560, 3, 0);
  expected.insert(expected.end(), {"seasonal 3", "events", "training"});
  EXPECT_EQ(engine.steps, expected);
  EXPECT_EQ(engine.steps[1], "snow melt 3") << "the snow melts in the month the spring begins";
}

TEST_F(Calendar, TheLastPlayableYearEndsTheGameWithoutAnyStepOfThatMonth) {
  world.calendar(gGameState.iLastYear() - 1, 12);
  EXPECT_EQ(engine.iRunMonth(), STATE_QUIT);
  EXPECT_EQ(engine.shown, zmtest::sj("あなたは，十分戦いました。"));
  EXPECT_TRUE(engine.steps.empty());
  EXPECT_EQ(gGameState.iYear(), gGameState.iLastYear());

  // A month before it is played as usual.
  RecordingEngine earlier;
  world.calendar(gGameState.iLastYear() - 1, 10);
  EXPECT_EQ(earlier.iRunMonth(), STATE_HOUSE_TURNS);
  EXPECT_TRUE(earlier.shown.empty());
}

TEST_F(Calendar, TheMonthlyHookLetsEveryoneActAgainButThoseInTraining) {
  world.calendar(1560, 4);
  MCommander& resting = world.person(1, "織田", "信長");
  MCommander& training = world.person(2, "柴田", "勝家");
  resting.bSetActed();
  training.bSetActed();
  training.bSetTraining();
  MTurnEngine plain;
  EXPECT_EQ(plain.iRunMonth(), STATE_HOUSE_TURNS);
  EXPECT_FALSE(resting.bHasActed());
  EXPECT_TRUE(training.bHasActed());
}

}  // namespace
