// The game-state record: what belongs to the game as a whole rather than to a
// record: the calendar, the scenario, the market rates, the option word of the
// set-up screen and the menus, the historical events that have happened, the
// months played and the music of each player slot. It is the first section of
// every saved game and scenario file.
#pragma once

#include <cstdint>

#include "platform/file.h"

enum EGameOption : uint16_t {
  OPTION_MUSIC_OFF = 0x001,
  OPTION_EFFECTS_OFF = 0x002,
  OPTION_SLOW_MESSAGES = 0x004,
  OPTION_FAST_MESSAGES = 0x008,  // ignored while OPTION_SLOW_MESSAGES is set
  OPTION_HARD_LEVEL = 0x010,
  OPTION_SHOW_FIELD_BATTLES = 0x020,
  OPTION_SHOW_SIEGES = 0x040,
  OPTION_ANIMATION_OFF = 0x080,
  OPTION_OTHER_MARKS_OFF = 0x100,
  OPTION_OWN_MARKS_OFF = 0x200,
  OPTION_ALL = 0x3FF,
};

// The goods the market prices, in the order of the three rates. The rates are
// kept in tenths of gold per unit; a cannon costs 100 × the gun rate.
enum EMarketGoods : int32_t {
  MARKET_FOOD = 0,
  MARKET_HORSES = 1,
  MARKET_GUNS = 2,
};

constexpr int32_t kGameStateSaveBytes = 208;

class MGameState {
 public:
  // Calendar.
  int32_t iYear() const { return year; }
  int32_t iMonth() const { return month; }
  int32_t iLastYear() const { return lastYear; }
  int32_t iMonthsPerYear() const { return monthsPerYear; }
  int32_t iSetYear(int32_t y);
  int32_t iSetMonth(int32_t m);
  int32_t iAdvanceMonth();
  // 0 spring (months 3-5), 1 summer (6-8), 2 autumn (9-11), 3 winter (12, 1, 2).
  int32_t iSeason() const;
  int32_t iMonthsToAugust() const;
  int32_t iMonthsPlayed() const { return monthsPlayed; }
  int32_t iYearsPlayed() const;
  int32_t iScenario() const { return scenario; }
  int32_t iSetScenario(int32_t s);

  // Market rates, each stored within its cap.
  int32_t iFoodTradeRate() const { return foodTradeRate; }
  int32_t iHorseTradeRate() const { return horseTradeRate; }
  int32_t iGunTradeRate() const { return gunTradeRate; }
  int32_t iSetFoodTradeRate(int32_t v);
  int32_t iSetHorseTradeRate(int32_t v);
  int32_t iSetGunTradeRate(int32_t v);
  int32_t iAddFoodTradeRate(int32_t delta);
  int32_t iAddHorseTradeRate(int32_t delta);
  int32_t iAddGunTradeRate(int32_t delta);
  int32_t iSubFoodTradeRate(int32_t amount);
  int32_t iSubHorseTradeRate(int32_t amount);
  int32_t iSubGunTradeRate(int32_t amount);
  int32_t iFoodTradeRateCap() const { return foodTradeRateCap; }
  int32_t iHorseTradeRateCap() const { return horseTradeRateCap; }
  int32_t iGunTradeRateCap() const { return gunTradeRateCap; }
  int32_t iRate(EMarketGoods goods) const;
  // The price of one cannon: 100 × the gun rate, saturated.
  int32_t iCannonPrice() const;

  // Market conversions at the goods' own rate; each 0 for an amount of 0 or less
  // or a rate of 0.
  int32_t iGoodsForMoney(EMarketGoods goods, int32_t money) const;
  int32_t iSaleValue(EMarketGoods goods, int32_t count) const;
  int32_t iGoodsToSellFor(EMarketGoods goods, int32_t sum) const;
  int32_t iMoneyForGoods(EMarketGoods goods, int32_t count) const;

  // Options. The bits that switch something off are read the other way round: the
  // tests answer yes while the bit is clear.
  uint16_t iOptionWord() const { return options; }
  bool bMusicOn() const { return (options & OPTION_MUSIC_OFF) == 0; }
  bool bSetMusicOn();
  bool bSetMusicOff();
  bool bEffectsOn() const { return (options & OPTION_EFFECTS_OFF) == 0; }
  bool bSetEffectsOn();
  bool bSetEffectsOff();
  bool bHardLevel() const { return (options & OPTION_HARD_LEVEL) != 0; }
  int32_t iSetHardLevel();
  int32_t iClearHardLevel();
  bool bShowFieldBattles() const { return (options & OPTION_SHOW_FIELD_BATTLES) != 0; }
  int32_t iSetShowFieldBattles();
  int32_t iClearShowFieldBattles();
  bool bShowSieges() const { return (options & OPTION_SHOW_SIEGES) != 0; }
  int32_t iSetShowSieges();
  int32_t iClearShowSieges();
  bool bAnimationOn() const { return (options & OPTION_ANIMATION_OFF) == 0; }
  bool bSetAnimationOn();
  bool bSetAnimationOff();
  bool bMarkOtherCastles() const { return (options & OPTION_OTHER_MARKS_OFF) == 0; }
  bool bSetMarkOtherCastlesOn();
  bool bSetMarkOtherCastlesOff();
  bool bMarkOwnCastles() const { return (options & OPTION_OWN_MARKS_OFF) == 0; }
  bool bSetMarkOwnCastlesOn();
  bool bSetMarkOwnCastlesOff();
  // 2 slow, 1 fast, 0 normal.
  int32_t iMessageSpeed() const;
  int32_t iSetMessageSpeed(int32_t speed);

  // Other fields.
  int32_t iRandomCounter() const { return randomCounter; }
  int32_t iSetRandomCounter(int32_t v);
  uint32_t iEventBits() const { return eventBits; }
  void vSetEventBits(uint32_t bits) { eventBits = bits; }
  // Themes per player slot 0..7; -1 outside.
  int32_t iMainTheme(int32_t slot) const;
  int32_t iBattleTheme(int32_t slot) const;
  // Return the previous track; -1 for a slot outside 0..7, with nothing stored.
  int32_t iSetMainTheme(int32_t slot, int32_t track);
  int32_t iSetBattleTheme(int32_t slot, int32_t track);

  // The 208-byte save record, built from and applied to this record, the world's
  // current house, turn order and player slots.
  void vBuildSaveRecord(uint8_t* record) const;
  void vApplySaveRecord(const uint8_t* record);
  // The two halves of applying, for a load that applies the game state before the
  // houses: everything but the player slots and their themes, and then, once the
  // loaded houses are in their records, the slots and themes.
  void vApplyGameFields(const uint8_t* record);
  void vApplyPlayerSlots(const uint8_t* record);
  // Writes the record in one write; reads 208 bytes and applies them at once (a
  // short read applies nothing).
  void vWriteSaveSection(MFile& file, uint8_t* buffer) const;
  void vReadSaveSection(MFile& file, uint8_t* buffer);

  void vResetForTest() { *this = MGameState(); }

 private:
  bool bOptionOff(uint16_t bit, bool off);

  int32_t scenario = 0;
  int32_t year = 0;
  int32_t lastYear = 1999;
  int32_t month = 0;
  int32_t monthsPerYear = 12;
  int32_t foodTradeRate = 0;
  int32_t foodTradeRateCap = 60000;
  int32_t horseTradeRate = 0;
  int32_t horseTradeRateCap = 60000;
  int32_t gunTradeRate = 0;
  int32_t gunTradeRateCap = 60000;
  int32_t randomCounter = 0;
  uint16_t reservedWord = 0;
  uint16_t options = 0;
  uint32_t eventBits = 0;
  int32_t monthsPlayed = 0;
  int32_t mainTheme[8] = {};
  int32_t battleTheme[8] = {};
};

extern MGameState gGameState;
