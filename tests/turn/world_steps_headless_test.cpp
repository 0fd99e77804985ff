// Years of computer play on the sample world with the month's weather, harvest and
// market steps in place: the world keeps its rules every month, the weather marks
// never outlast their season, September sets the market rates and merchants travel
// every month.

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "map/hex_map.h"
#include "people/castle.h"
#include "tests/turn/headless_fixture.h"
#include "turn/headless_run.h"
#include "world/game_state.h"
#include "world/save_game.h"
#include "world/world_check.h"

namespace zmtest {
namespace {

class WorldStepsHeadless : public HeadlessTest {
 protected:
  static int32_t iCellsWith(int32_t mask) {
    int32_t n = 0;
    for (int32_t x = 0; x < kMapWidth; ++x) {
      for (int32_t y = 0; y < kMapHeight; ++y) n += gHexMap.iTestFlags(MPoint(x, y), mask) != 0 ? 1 : 0;
    }
    return n;
  }
};

TEST_F(WorldStepsHeadless, FiveYearsKeepTheRulesAndTheSeasons) {
  MHeadlessOptions options;
  options.months = 60;
  options.seed = 2026;
  std::ostringstream out;
  int32_t septembers = 0;
  int32_t monthsWithMerchants = 0;
  int32_t snowMonths = 0;
  int32_t floodMonths = 0;
  const MHeadlessResult result = runHeadless(options, out, [&] {
    const int32_t month = gGameState.iMonth();
    const int32_t date = gGameState.iYear() * 100 + month;
    std::vector<MWorldViolation> violations;
    EXPECT_EQ(iCheckWorld(&violations), 0) << date << ": " << (violations.empty() ? "" : violations[0].text);
    EXPECT_EQ(iCellsWith(CELL_QUAKE), 0) << date << ": a quake's marks go with its month";
    if (month >= 4 && month <= 11) {
      EXPECT_EQ(iCellsWith(CELL_SNOW), 0) << date << ": snow melts in March";
    }
    snowMonths += iCellsWith(CELL_SNOW) > 0 ? 1 : 0;
    floodMonths += iCellsWith(CELL_FLOODED) > 0 ? 1 : 0;
    if (month >= 9 || month <= 5) {
      EXPECT_EQ(iCellsWith(CELL_FLOODED | CELL_STORM), 0) << date << ": flood marks clear in September";
    }
    if (month == 9) {
      ++septembers;
      EXPECT_GE(gGameState.iFoodTradeRate(), 10);
      EXPECT_LE(gGameState.iFoodTradeRate(), 20);
      EXPECT_GE(gGameState.iHorseTradeRate(), 40);
      EXPECT_LE(gGameState.iHorseTradeRate(), 60);
      EXPECT_GE(gGameState.iGunTradeRate(), 160);
      EXPECT_LE(gGameState.iGunTradeRate(), 240);
    }
    bool merchants = false;
    for (const MCastle& c : gCastles) merchants = merchants || c.iMerchantKind() >= MERCHANT_TEA;
    monthsWithMerchants += merchants ? 1 : 0;
    return true;
  });
  ASSERT_EQ(result.loadResult, SAVE_OK);
  EXPECT_EQ(result.monthsRun, 60);
  EXPECT_EQ(septembers, 5);
  EXPECT_EQ(monthsWithMerchants, 60);
  // The weather of five years comes and goes (the run is the same for the seed).
  EXPECT_GT(snowMonths + floodMonths, 0);
}

}  // namespace
}  // namespace zmtest
