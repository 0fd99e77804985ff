/*
 * Checks the game's repeatable random numbers, which are computed from the calendar, the random
 * counter and the caller's two terms. The same question gets the same answer until that state
 * changes, so the fixture fixes all three state values.
 */
#include <gtest/gtest.h>

#include "world/game_state.h"
#include "tests/support/world_builder.h"
#include "ui/month_random.h"
#include "tests/support/game_test.h"

namespace {

class MonthRandom : public zmtest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    world.calendar(1560, 5, 777);
  }
  zmtest::WorldBuilder world;
};

TEST_F(MonthRandom, DegenerateBoundsAndChances) {
  EXPECT_EQ(iGameRandom(1, 3, 4), 0);
  EXPECT_EQ(iGameRandom(0, 3, 4), 0);
  EXPECT_EQ(iGameRandom(-5, 3, 4), 0);
  EXPECT_FALSE(bGamePercent(0, 3, 4));
  for (int32_t a = 0; a < 50; ++a) EXPECT_TRUE(bGamePercent(100, a, 4));
}

TEST_F(MonthRandom, TheSeedIsMadeOfTheCalendarTheCounterAndTheTerms) {
  // seed = 1560 * 5 * 777 * (3 + 4); one generator step; bits 16 to 30.
  const uint32_t seed = 1560u * 5u * 777u * 7u;
  const uint32_t v = ((seed * 1103515245u + 12345u) >> 16) & 0x7FFF;
  EXPECT_EQ(iGameRandom(1000, 3, 4), static_cast<int32_t>(v % 1000));
  // The chance itself enters the seed: 30 * 3 + 4 gives 94, where iGameRandom would use 3 + 4.
  const uint32_t percentSeed = 1560u * 5u * 777u * (30u * 3u + 4u);
  const uint32_t w = ((percentSeed * 1103515245u + 12345u) >> 16) & 0x7FFF;
  EXPECT_EQ(bGamePercent(30, 3, 4), static_cast<int32_t>(w % 100) < 30);
}

TEST_F(MonthRandom, StableWithinAMonthAndNewWithTheNext) {
  int32_t first[20];
  for (int32_t i = 0; i < 20; ++i) first[i] = iGameRandom(10000, i, 9);
  for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(iGameRandom(10000, i, 9), first[i]);
  gGameState.iAdvanceMonth();
  int32_t same = 0;
  for (int32_t i = 0; i < 20; ++i) same += iGameRandom(10000, i, 9) == first[i];
  // Two months may agree by chance, so up to two equal draws of twenty are accepted.
  EXPECT_LT(same, 3);
}

}  // namespace
