// The calendar step: the month advances and its steps run in the fixed order of the
// table of steps, the seasonal hooks only when the season changes and the yearly
// steps in January; the last playable year ends the game before any step of that
// month.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "tests/support/game_test.h"
#include "tests/support/screen_log.h"
#include "tests/support/test_screen.h"
#include "tests/support/world_builder.h"
#include "turn/turn_engine.h"
#include "ui/window.h"
#include "world/game_state.h"
#include "world/world.h"

namespace {

class Calendar : public zmtest::GameTest {
 protected:
  zmtest::WorldBuilder world;
};

std::vector<std::string> Names(EMonthStepWhen when) {
  std::vector<std::string> names;
  for (const MMonthStep& step : gMonthSteps) {
    if (step.when == when) names.push_back(step.name);
  }
  return names;
}

// The month's order: the world's weather and people before the economy, the
// harvest before the income it feeds, the units' upkeep after the persons' hooks;
// the seasonal and yearly steps after the monthly ones, the historical events and
// the training offers last.
TEST_F(Calendar, TheStepsOfTheMonthRunInTheirOrder) {
  std::vector<std::string> all;
  for (const MMonthStep& step : gMonthSteps) all.push_back(step.name);
  const std::vector<std::string> expected = {"deaths by age",
                                             "snow melt",
                                             "merit promotions",
                                             "independent risings",
                                             "allegiance phases",
                                             "service at castles",
                                             "service on the road",
                                             "storm",
                                             "floods",
                                             "earthquake",
                                             "famine uprisings",
                                             "religious uprisings",
                                             "market prices",
                                             "merchants",
                                             "snow",
                                             "alliance decay",
                                             "harvest",
                                             "castle income",
                                             "territories",
                                             "persons' hooks",
                                             "unit upkeep",
                                             "houses' and castles' hooks",
                                             "seasonal hooks",
                                             "debuts",
                                             "coming of age",
                                             "yearly hooks",
                                             "historical events",
                                             "training offers"};
  EXPECT_EQ(all, expected);
  EXPECT_EQ(Names(STEP_NEW_SEASON), std::vector<std::string>{"seasonal hooks"});
  EXPECT_EQ(Names(STEP_JANUARY), (std::vector<std::string>{"debuts", "coming of age", "yearly hooks"}));
  for (const MMonthStep& step : gMonthSteps) EXPECT_NE(step.run, nullptr) << step.name;
}

// A person whose debut year has come enters his father's service only when the
// yearly steps run, in January.
TEST_F(Calendar, TheYearlyStepsRunInJanuaryOnly) {
  MCommander& head = world.person(1, "織田", "信長", STATUS_DAIMYO);
  MHouse& oda = world.house(1, head);
  MCastle& kiyosu = world.castle(1, "清洲", &oda);
  world.stay(head, kiyosu);
  MCommander& son = world.person(2, "織田", "信忠", STATUS_WAITING);
  son.iSetFatherNumber(1);
  son.iSetDebutYear(1561);
  world.finish();

  world.calendar(1561, 5);
  EXPECT_EQ(gTurnEngine.iRunMonth(), STATE_HOUSE_TURNS);
  EXPECT_TRUE(son.bIsWaiting()) << "June runs no yearly step";

  world.calendar(1561, 12);
  EXPECT_EQ(gTurnEngine.iRunMonth(), STATE_HOUSE_TURNS);
  EXPECT_EQ(gGameState.iYear(), 1562);
  EXPECT_EQ(gGameState.iMonth(), 1);
  EXPECT_TRUE(son.bIsRetainer()) << "January's debuts";
  EXPECT_EQ(son.pCastle().pGet(), &kiyosu);
}

TEST_F(Calendar, TheLastPlayableYearEndsTheGameWithoutAnyStepOfThatMonth) {
  zmtest::TestScreen screen(sh());
  ASSERT_TRUE(screen.bReady());
  zmtest::ScreenLog seen(sh());
  gModalTestControl.pumpLimit = 3000;
  MCommander& resting = world.person(1, "織田", "信長");
  resting.bSetActed();
  world.calendar(gGameState.iLastYear() - 1, 12);
  EXPECT_EQ(gTurnEngine.iRunMonth(), STATE_QUIT);
  ASSERT_EQ(seen.lines.size(), 1u) << seen.sAll();
  EXPECT_EQ(seen.lines[0].text, "あなたは，十分戦いました。");
  EXPECT_EQ(seen.lines[0].caption, "確認") << "closed with its OK";
  EXPECT_TRUE(resting.bHasActed()) << "no monthly hook ran";
  EXPECT_EQ(gGameState.iYear(), gGameState.iLastYear());

  // A month before it is played as usual.
  world.calendar(gGameState.iLastYear() - 1, 10);
  EXPECT_EQ(gTurnEngine.iRunMonth(), STATE_HOUSE_TURNS);
  EXPECT_EQ(seen.lines.size(), 1u);
  EXPECT_FALSE(resting.bHasActed());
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
