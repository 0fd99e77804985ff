/*
 * Drives the global game state through its calendar, market rates, options and themes, then
 * through its save record. Setters are checked by what they return as well as by the value read
 * afterwards: rates and options return what is now in force, themes return what was replaced. The
 * record tests write the state into a byte buffer, patch fields at fixed offsets, load it back and
 * look at the state, the player slots and the turn order. The last two belong to the world, so its
 * houses have to exist before a load.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "ui/avmgr.h"
#include "ui/month_random.h"
#include "world/game_state.h"
#include "world/save_bytes.h"
#include "world/world.h"
#include "tests/support/world_builder.h"
#include "tests/support/game_test.h"

namespace {

class GameState : public zmtest::GameTest {
 protected:
  zmtest::WorldBuilder world;
};

// The first of the thirteen steps enters 1999, and the last wraps December back to January without
// a new year. The months played go on counting, so they reach 13.
TEST_F(GameState, TheCalendarStopsAtTheLastYear) {
  world.calendar(1998, 12);
  EXPECT_EQ(gGameState.iAdvanceMonth(), 1);
  EXPECT_EQ(gGameState.iYear(), 1999);
  for (int32_t i = 0; i < 12; ++i) gGameState.iAdvanceMonth();
  EXPECT_EQ(gGameState.iYear(), 1999);
  EXPECT_EQ(gGameState.iMonth(), 1);
  EXPECT_EQ(gGameState.iMonthsPlayed(), 13);
  EXPECT_EQ(gGameState.iYearsPlayed(), 1);
  EXPECT_EQ(gGameState.iSetYear(2010), 1999);
}

// Seasons are blocks of three months numbered from March, so January and February belong to 3 with
// December. The months to August wrap round the year: September has 8 - 9 + 12 = 11, August itself
// 0.
TEST_F(GameState, SeasonsAndMonthsToAugust) {
  const struct {
    int32_t month;
    int32_t season;
    int32_t toAugust;
  } cases[] = {{1, 3, 7}, {2, 3, 6}, {3, 0, 5}, {5, 0, 3}, {6, 1, 2}, {8, 1, 0},
               {9, 2, 11}, {11, 2, 9}, {12, 3, 8}};
  for (const auto& c : cases) {
    gGameState.iSetMonth(c.month);
    EXPECT_EQ(gGameState.iSeason(), c.season) << "month " << c.month;
    EXPECT_EQ(gGameState.iMonthsToAugust(), c.toAugust) << "month " << c.month;
  }
  gGameState.iSetMonth(8);
  EXPECT_EQ(gGameState.iAdvanceMonth(), 9);
}

// A year counts as played at the thirteenth step, not the twelfth, which fits (months - 1) / 12.
TEST_F(GameState, YearsPlayed) {
  EXPECT_EQ(gGameState.iYearsPlayed(), 0);
  world.calendar(1560, 1);
  for (int32_t i = 0; i < 12; ++i) gGameState.iAdvanceMonth();
  EXPECT_EQ(gGameState.iYearsPlayed(), 0);
  gGameState.iAdvanceMonth();
  EXPECT_EQ(gGameState.iYearsPlayed(), 1);
}

// A rate is the money for ten units. Goods bought are rounded down, 100 * 10 / 45 to 22 horses,
// and the cost of goods up, 7 * 15 / 10 to 11. A sale pays half the rate, itself rounded down: 44
// horses at 22 give 96.8, so 96.
TEST_F(GameState, MarketConversions) {
  gGameState.iSetFoodTradeRate(15);
  gGameState.iSetHorseTradeRate(45);
  gGameState.iSetGunTradeRate(200);
  // The results are worked out while the table is built, so the rates have to be set above it.
  const struct {
    const char* what;
    int32_t result;
    int32_t expected;
  } cases[] = {
      {"horses for 100", gGameState.iGoodsForMoney(MARKET_HORSES, 100), 22},
      {"food for 100", gGameState.iGoodsForMoney(MARKET_FOOD, 100), 66},
      {"goods for nothing", gGameState.iGoodsForMoney(MARKET_HORSES, 0), 0},
      {"sale of 44 horses", gGameState.iSaleValue(MARKET_HORSES, 44), 96},
      {"sale of 10 food", gGameState.iSaleValue(MARKET_FOOD, 10), 7},
      {"sale of -3 horses", gGameState.iSaleValue(MARKET_HORSES, -3), 0},
      {"horses to raise 100", gGameState.iGoodsToSellFor(MARKET_HORSES, 100), 45},
      {"guns to raise 1", gGameState.iGoodsToSellFor(MARKET_GUNS, 1), 1},
      {"guns to raise 100", gGameState.iGoodsToSellFor(MARKET_GUNS, 100), 10},
      {"food to raise 100", gGameState.iGoodsToSellFor(MARKET_FOOD, 100), 143},
      {"money for 10 horses", gGameState.iMoneyForGoods(MARKET_HORSES, 10), 45},
      {"money for 3 guns", gGameState.iMoneyForGoods(MARKET_GUNS, 3), 60},
      {"money for 7 food", gGameState.iMoneyForGoods(MARKET_FOOD, 7), 11},
      {"money for 0 food", gGameState.iMoneyForGoods(MARKET_FOOD, 0), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
  // The searches reach what they promise.
  EXPECT_GE(gGameState.iSaleValue(MARKET_FOOD, 143), 100);
  // Each pair brackets the smallest amount that is enough: at half rate 7, 143 food brings 100.1
  // and 142 brings 99.4; 11 money buys 7.3 food and 10 buys 6.7.
  EXPECT_LT(gGameState.iSaleValue(MARKET_FOOD, 142), 100);
  EXPECT_GE(gGameState.iGoodsForMoney(MARKET_FOOD, 11), 7);
  EXPECT_LT(gGameState.iGoodsForMoney(MARKET_FOOD, 10), 7);
}

// The rates start at 0 in a new state, and the conversions then give 0 instead of dividing by it.
TEST_F(GameState, ConversionsAtAZeroOrTinyRateGiveNothing) {
  EXPECT_EQ(gGameState.iGoodsForMoney(MARKET_HORSES, 100), 0);
  EXPECT_EQ(gGameState.iMoneyForGoods(MARKET_FOOD, 100), 0);
  gGameState.iSetFoodTradeRate(1);
  // Half of the rate is 0: no number of horses raises a sum.
  EXPECT_EQ(gGameState.iGoodsToSellFor(MARKET_FOOD, 100), 0);
  // 3 * 1 / 10 is less than one coin and is rounded up, so the goods are not free.
  EXPECT_EQ(gGameState.iMoneyForGoods(MARKET_FOOD, 3), 1);
}

// A rate out of range is pulled to the nearer end and the rate kept is returned. Taking 20 from 17
// gives 0, not a wrapped unsigned value.
TEST_F(GameState, RatesStayWithinTheirCaps) {
  EXPECT_EQ(gGameState.iSetHorseTradeRate(70000), 60000);
  EXPECT_EQ(gGameState.iAddHorseTradeRate(-70000), 0);
  EXPECT_EQ(gGameState.iSetFoodTradeRate(12), 12);
  EXPECT_EQ(gGameState.iAddFoodTradeRate(5), 17);
  EXPECT_EQ(gGameState.iSubFoodTradeRate(20), 0);
}

// A setter returns the state after the call, not success: bSetMusicOff gives false because the
// music is now off. The option word stores the off state, so the set bit means no music.
TEST_F(GameState, OptionsAnswerInTheSenseOfTheirNames) {
  EXPECT_TRUE(gGameState.bMusicOn());
  EXPECT_FALSE(gGameState.bSetMusicOff());
  EXPECT_FALSE(gGameState.bMusicOn());
  EXPECT_EQ(gGameState.iOptionWord(), OPTION_MUSIC_OFF);
  EXPECT_TRUE(gGameState.bSetMusicOn());
  EXPECT_EQ(gGameState.iSetHardLevel(), 1);
  EXPECT_TRUE(gGameState.bHardLevel());
  EXPECT_EQ(gGameState.iClearHardLevel(), 0);
  EXPECT_FALSE(gGameState.bSetMarkOwnCastlesOff());
  EXPECT_FALSE(gGameState.bMarkOwnCastles());
  EXPECT_TRUE(gGameState.bMarkOtherCastles());
  EXPECT_EQ(gGameState.iSetShowSieges(), 1);
  EXPECT_TRUE(gGameState.bShowSieges());
  EXPECT_FALSE(gGameState.bShowFieldBattles());
}

TEST_F(GameState, MessageSpeed) {
  const struct {
    int32_t set;
    int32_t speed;
    uint16_t bits;
  } cases[] = {{1, 1, OPTION_FAST_MESSAGES}, {2, 2, OPTION_SLOW_MESSAGES}, {0, 0, 0}, {3, 0, 0}, {-1, 0, 0}};
  for (const auto& c : cases) {
    // Starts from slow, so that each row has to clear an old bit. Speeds other than 1 and 2 count
    // as 0, with neither bit set.
    gGameState.iSetMessageSpeed(2);
    EXPECT_EQ(gGameState.iSetMessageSpeed(c.set), c.speed) << c.set;
    EXPECT_EQ(gGameState.iOptionWord() & (OPTION_FAST_MESSAGES | OPTION_SLOW_MESSAGES), c.bits) << c.set;
  }
}

// The theme replaced is returned, 0 in a new state. Slots run from 0 to 7, so 8 and -1 answer -1.
TEST_F(GameState, ThemesPerSlot) {
  EXPECT_EQ(gGameState.iSetMainTheme(2, 7), 0);
  EXPECT_EQ(gGameState.iSetMainTheme(2, 9), 7);
  EXPECT_EQ(gGameState.iMainTheme(2), 9);
  EXPECT_EQ(gGameState.iSetBattleTheme(8, 3), -1);
  EXPECT_EQ(gGameState.iBattleTheme(-1), -1);
}

// Six houses with leaders stand ready, because the record names houses by number and loading looks
// them up in the world.
class GameStateRecord : public GameState {
 protected:
  void SetUp() override {
    GameState::SetUp();
    world.calendar(1582, 6, 4321);
    for (int32_t n = 1; n <= 6; ++n) world.house(n, world.person(n, "家", "主"));
  }

  static std::vector<uint8_t> record() {
    std::vector<uint8_t> bytes(kGameStateSaveBytes);
    gGameState.vBuildSaveRecord(bytes.data());
    return bytes;
  }
};

TEST_F(GameStateRecord, RoundTripsByteForByte) {
  gGameState.iSetScenario(3);
  gWorld.currentHouse = gHouses[2];
  for (int32_t n : {3, 1, 5, 2}) gWorld.turnOrder.pSetAt(gWorld.turnOrder.iCount(), gWorld.pHouse(n));
  // Toggling fills the player slots in call order, so house 5 gets slot 0 and house 1 slot 1.
  gWorld.vTogglePlayerHouse(gHouses[4]);
  gWorld.vTogglePlayerHouse(gHouses[0]);
  gGameState.iSetMainTheme(0, 5);
  gGameState.iSetBattleTheme(0, 6);
  gGameState.iSetMainTheme(1, 7);
  gGameState.iSetBattleTheme(1, -1);
  // Loading leaves -1 in slots without a player. A theme of 0 left here would come back as -1 and
  // break the byte comparison.
  for (int32_t k = 2; k < 8; ++k) {
    gGameState.iSetMainTheme(k, -1);
    gGameState.iSetBattleTheme(k, -1);
  }
  // These rates lie within the limits that loading applies, 20, 300 and 550 in the clamping test,
  // so they come back unchanged.
  gGameState.iSetFoodTradeRate(15);
  gGameState.iSetHorseTradeRate(250);
  gGameState.iSetGunTradeRate(500);
  gGameState.bSetEffectsOff();
  gGameState.iSetMessageSpeed(2);
  gGameState.vSetEventBits(0x80010004u);
  gGameState.iAdvanceMonth();
  const std::vector<uint8_t> first = record();

  // The turn order takes sixty-four two-byte entries from 0x08, with 0 after the last house, and
  // -1 follows at 0x88. Eight player slots start at 0x8A, eight main themes at 0xA0 and eight
  // battle themes at 0xB0. Houses are stored by number, so gHouses[4] is written as 5.
  EXPECT_EQ(iReadS16(&first[0x00]), 1582);
  EXPECT_EQ(iReadS16(&first[0x02]), 7);
  EXPECT_EQ(iReadS16(&first[0x04]), 3);
  EXPECT_EQ(iReadS16(&first[0x06]), 3);
  EXPECT_EQ(iReadS16(&first[0x08]), 3);
  EXPECT_EQ(iReadS16(&first[0x0E]), 2);
  EXPECT_EQ(iReadS16(&first[0x10]), 0);
  EXPECT_EQ(iReadS16(&first[0x88]), -1);
  EXPECT_EQ(iReadS16(&first[0x8A]), 5);
  EXPECT_EQ(iReadS16(&first[0x8C]), 1);
  EXPECT_EQ(iReadS16(&first[0x8E]), 0);
  EXPECT_EQ(iReadU16(&first[0x9C]), 250);
  EXPECT_EQ(iReadS16(&first[0xA2]), 7);
  EXPECT_EQ(iReadS16(&first[0xB0]), 6);
  EXPECT_EQ(iReadU32(&first[0xC4]), 0x80010004u);
  EXPECT_EQ(iReadU16(&first[0xC8]), 1);
  EXPECT_EQ(iReadS32(&first[0xCA]), 4321);

  // Into a fresh world with the same houses, and out again.
  zmtest::WorldBuilder fresh;
  for (int32_t n = 1; n <= 6; ++n) fresh.house(n, fresh.person(n, "家", "主"));
  gGameState.vApplySaveRecord(first.data());
  EXPECT_EQ(gWorld.turnOrder.iCount(), 4);
  EXPECT_EQ(gWorld.pPlayerSlot(0).pGet(), &gHouses[4]);
  EXPECT_TRUE(gHouses[4].bIsPlayer());
  EXPECT_EQ(record(), first);
}

// The counter is kept as stored, 0 included: a game saved with 0 draws from 0 when
// loaded and saves 0 again.
TEST_F(GameStateRecord, ACounterOfZeroLoadsDrawsAndSavesAsStored) {
  const struct {
    int32_t set, stored;
  } setter[] = {{0, 0}, {-5, 0}, {1, 1}, {32767, 32767}};
  for (const auto& c : setter) EXPECT_EQ(gGameState.iSetRandomCounter(c.set), c.stored) << c.set;

  std::vector<uint8_t> bytes = record();
  // Patches the counter and leaves the old check word, which is why the comparison below ends at
  // 0xCE, just after the counter's four bytes.
  vWriteU32(&bytes[0xCA], 0);
  gGameState.vApplySaveRecord(bytes.data());
  EXPECT_EQ(gGameState.iRandomCounter(), 0);
  // Every seed of the month is 0: one generator step from 0 gives 0.
  for (int32_t a = 1; a <= 5; ++a) EXPECT_EQ(iGameRandom(1000, a, 8), 0) << a;
  // A draw of 0 lies below 1, so even a chance of one percent succeeds.
  EXPECT_TRUE(bGamePercent(1, 3, 4));
  const std::vector<uint8_t> saved = record();
  EXPECT_EQ(iReadS32(&saved[0xCA]), 0);
  EXPECT_TRUE(std::equal(saved.begin(), saved.begin() + 0xCE, bytes.begin())) << "only the check word may differ";
  gGameState.vApplySaveRecord(saved.data());
  EXPECT_EQ(record(), saved);
}

// Each field has its own answer to a bad value: year, month and rates go to the nearest limit, a
// negative scenario or counter to 0, an unknown house to none and a theme to -1. Unknown option
// bits are dropped, so 0xFC21 leaves 0x021. The months played are unsigned, so 0xFFFF stays 65535.
TEST_F(GameStateRecord, LoadingClampsAndChecksWhatItReads) {
  std::vector<uint8_t> bytes = record();
  vWriteU16(&bytes[0x00], 2500);   // year past the last
  vWriteU16(&bytes[0x02], 13);     // month past December
  vWriteU16(&bytes[0x04], -2);     // negative scenario
  vWriteU16(&bytes[0x06], 65);     // no such house
  vWriteU16(&bytes[0x9A], 35);
  vWriteU16(&bytes[0x9C], 400);
  vWriteU16(&bytes[0x9E], 600);
  vWriteU16(&bytes[0x8A], 2);      // one player, themes out of range
  vWriteU16(&bytes[0xA0], 25);
  vWriteU16(&bytes[0xB0], 18);
  vWriteU16(&bytes[0xC2], 0xFC21);  // unknown option bits
  vWriteU16(&bytes[0xC8], 0xFFFF);
  vWriteU32(&bytes[0xCA], 0xFFFFFFF0u);
  gGameState.vApplySaveRecord(bytes.data());

  EXPECT_EQ(gGameState.iYear(), 1999);
  EXPECT_EQ(gGameState.iMonth(), 12);
  EXPECT_EQ(gGameState.iScenario(), 0);
  EXPECT_TRUE(gWorld.currentHouse.bIsNone());
  EXPECT_EQ(gGameState.iFoodTradeRate(), 20);
  EXPECT_EQ(gGameState.iHorseTradeRate(), 300);
  EXPECT_EQ(gGameState.iGunTradeRate(), 550);
  EXPECT_EQ(gGameState.iFoodTradeRateCap(), 20);
  EXPECT_EQ(gGameState.iMainTheme(0), -1);
  EXPECT_EQ(gGameState.iBattleTheme(0), 18);
  EXPECT_EQ(gGameState.iOptionWord(), 0x021);
  EXPECT_EQ(gGameState.iMonthsPlayed(), 65535);
  EXPECT_EQ(gGameState.iRandomCounter(), 0) << "a negative counter reads as 0";
}

// A theme is one of the sound manager's pieces of music: the last one is kept, one
// past it is no theme.
TEST_F(GameStateRecord, ThemesAreTheSoundManagersMusic) {
  std::vector<uint8_t> bytes = record();
  vWriteU16(&bytes[0x8A], 2);
  vWriteU16(&bytes[0xA0], kMusicCount - 1);
  vWriteU16(&bytes[0xB0], kMusicCount);
  gGameState.vApplySaveRecord(bytes.data());
  EXPECT_EQ(gGameState.iMainTheme(0), kMusicCount - 1);
  EXPECT_EQ(gGameState.iBattleTheme(0), -1);
  // Fetching the track shows that the highest theme kept on loading really has music behind it.
  uint8_t track[kMusicEntryBytes];
  EXPECT_TRUE(bMusicTrack(gGameState.iMainTheme(0), track));
}

TEST_F(GameStateRecord, TheTurnOrderEndsAtTheFirstEntryThatNamesNoHouse) {
  std::vector<uint8_t> bytes = record();
  const int16_t order[] = {2, 4, 6, 1, 3, 0, 5};
  for (int32_t i = 0; i < 7; ++i) vWriteU16(&bytes[0x08 + 2 * i], order[i]);
  // Ten entries stand in the turn order beforehand, so the load also has to shorten it. House 5,
  // after the 0, is not taken up.
  for (int32_t n = 1; n <= 10; ++n) gWorld.turnOrder.pSetAt(n - 1, gWorld.pHouse(n));
  gGameState.vApplySaveRecord(bytes.data());
  ASSERT_EQ(gWorld.turnOrder.iCount(), 5);
  EXPECT_EQ(gWorld.turnOrder.pAt(4).pGet(), &gHouses[2]);
}

// House 5 moves from saved slot 2 up to slot 1 but gets the themes saved for slot 1, 2 and -1, not
// the 3 and 12 saved beside it. Slot 2 is then empty and its theme becomes -1.
TEST_F(GameStateRecord, PlayerSlotsCloseUpAndThemesStayWithTheSlot) {
  std::vector<uint8_t> bytes = record();
  const int16_t slots[8] = {3, 0, 5, 0, 0, 0, 0, 0};
  for (int32_t k = 0; k < 8; ++k) {
    vWriteU16(&bytes[0x8A + 2 * k], slots[k]);
    vWriteU16(&bytes[0xA0 + 2 * k], k + 1);
    vWriteU16(&bytes[0xB0 + 2 * k], slots[k] == 0 ? -1 : k + 10);
  }
  gGameState.vApplySaveRecord(bytes.data());
  EXPECT_EQ(gWorld.pPlayerSlot(0).pGet(), &gHouses[2]);
  EXPECT_EQ(gWorld.pPlayerSlot(1).pGet(), &gHouses[4]);
  EXPECT_TRUE(gWorld.pPlayerSlot(2).bIsNone());
  EXPECT_EQ(gGameState.iMainTheme(0), 1);
  EXPECT_EQ(gGameState.iBattleTheme(0), 10);
  EXPECT_EQ(gGameState.iMainTheme(1), 2);
  EXPECT_EQ(gGameState.iBattleTheme(1), -1);
  EXPECT_EQ(gGameState.iMainTheme(2), -1);

  // A house saved in two slots is taken out again by the second.
  vWriteU16(&bytes[0x8C], 3);
  // The slots now read 3, 3, 5, so house 3 goes in and out again and 5 lands in slot 0. The
  // players of the earlier load must be cleared first, or toggling house 5 would take it out.
  gGameState.vApplySaveRecord(bytes.data());
  EXPECT_EQ(gWorld.pPlayerSlot(0).pGet(), &gHouses[4]);
  EXPECT_TRUE(gWorld.pPlayerSlot(1).bIsNone());
  EXPECT_FALSE(gHouses[2].bIsPlayer());
}

}  // namespace
