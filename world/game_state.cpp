/*
 * Keeps the calendar, market rates, option bits, music themes and random counter of a running
 * game, and turns them into a save record and back. Setters hold years, months and rates to caps
 * stored beside them, while the trade questions fetch a rate through iRate and share two integer
 * formulas. Saving fills the caller's buffer and writes it; loading applies a record only after a
 * full-length read. The record also carries state that lives in gWorld: the current house, the
 * turn order and the player slots.
 */
#include "world/game_state.h"

#include <limits>

#include "world/save_bytes.h"
#include "world/saturating.h"
#include "world/world.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "units/unit.h"
#include "ui/avmgr.h"

MGameState gGameState;

namespace {

// Caps that a loaded game's rates are held to.
constexpr int32_t kLoadedFoodTradeRateCap = 20;
constexpr int32_t kLoadedHorseTradeRateCap = 300;
constexpr int32_t kLoadedGunTradeRateCap = 550;
constexpr uint16_t kCheckModulus = 65521;

// Save record offsets.
constexpr int32_t kYearAt = 0x00;
constexpr int32_t kMonthAt = 0x02;
constexpr int32_t kScenarioAt = 0x04;
constexpr int32_t kCurrentHouseAt = 0x06;
constexpr int32_t kTurnOrderAt = 0x08;
// The order has 0x80 bytes from 0x08 up to here, room for 64 two-byte house numbers, and the
// closing -1 stands in this word.
constexpr int32_t kTurnOrderEndAt = 0x88;
// Eight two-byte slots, 16 bytes in all; the two theme tables have the same shape, so slot k has
// its themes at index k of each.
constexpr int32_t kPlayerSlotsAt = 0x8A;
constexpr int32_t kFoodTradeRateAt = 0x9A;
constexpr int32_t kHorseTradeRateAt = 0x9C;
constexpr int32_t kGunTradeRateAt = 0x9E;
constexpr int32_t kMainThemesAt = 0xA0;
constexpr int32_t kBattleThemesAt = 0xB0;
constexpr int32_t kReservedAt = 0xC0;
constexpr int32_t kOptionsAt = 0xC2;
constexpr int32_t kEventBitsAt = 0xC4;
constexpr int32_t kMonthsPlayedAt = 0xC8;
// Four bytes wide, which is why the check word follows at 0xCE.
constexpr int32_t kRandomCounterAt = 0xCA;
constexpr int32_t kCheckWordAt = 0xCE;

int32_t iSaturated(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// The rate is halved in whole numbers before the multiplication, so an odd rate loses its half: 10
// items at rate 15 bring 10 * 7 / 10 = 7.
int64_t iSaleValueAt(int64_t rate, int64_t count) { return count * (rate / 2) / 10; }
// Money 30 at rate 15 buys 300 / 15 = 20. The rate must not be 0, so callers test it first.
int64_t iGoodsForMoneyAt(int64_t rate, int64_t money) { return money * 10 / rate; }

// A music number that names no track of the sound manager is no theme.
int32_t iCheckedTheme(int32_t track) { return track >= 0 && track < kMusicCount ? track : -1; }

// Numbers from a save record pass through here, so one outside the house table becomes the none
// handle instead of an index.
MHouseHandle pHouseNumbered(int32_t n) { return n >= 1 && n <= kHouseCount ? gWorld.pHouse(n) : MHouseHandle(); }

}  // namespace

int32_t MGameState::iSetYear(int32_t y) { return year = iSatSet(y, lastYear); }

int32_t MGameState::iSetMonth(int32_t m) { return month = iSatSet(m, monthsPerYear); }

// Unlike year and month, the scenario has no upper limit here; a negative number becomes 0.
int32_t MGameState::iSetScenario(int32_t s) { return scenario = s < 0 ? 0 : s; }

int32_t MGameState::iAdvanceMonth() {
  ++monthsPlayed;
  // With 12 months a year, month 12 gives 12 % 12 + 1 = 1 and the year moves on; month 5 gives 6.
  // The test for 0 keeps the remainder from dividing by zero when no year length is set.
  const int32_t next = (monthsPerYear > 0 ? month % monthsPerYear : 0) + 1;
  if (next == 1) year = iSatAdd(year, 1, lastYear);
  month = iSatSet(next, monthsPerYear);
  return month;
}

// December is treated as month 1 so that it joins January and February in the first quarter.
// Months 12, 1 and 2 give 3, months 3 to 5 give 0, 6 to 8 give 1 and 9 to 11 give 2.
int32_t MGameState::iSeason() const {
  static constexpr int32_t kSeasonOfQuarter[4] = {3, 0, 1, 2};
  const int32_t m = month >= 12 ? 1 : month < 0 ? 0 : month;
  return kSeasonOfQuarter[(m / 3) % 4];
}

// August itself gives 0; September wraps to the next year with 20 - 9 = 11.
int32_t MGameState::iMonthsToAugust() const { return month <= 8 ? 8 - month : 20 - month; }

// The month count is lowered by one first, so months 1 to 12 are year 0 and month 13 begins year
// 1.
int32_t MGameState::iYearsPlayed() const { return monthsPlayed > 0 ? (monthsPlayed - 1) / 12 : 0; }

int32_t MGameState::iRate(EMarketGoods goods) const {
  switch (goods) {
    case MARKET_FOOD: return foodTradeRate;
    case MARKET_HORSES: return horseTradeRate;
    case MARKET_GUNS: return gunTradeRate;
  }
  // A value outside the three goods has rate 0, which the trade methods answer with 0.
  return 0;
}

int32_t MGameState::iCannonPrice() const { return iSaturated(int64_t{100} * gunTradeRate); }

int32_t MGameState::iSetFoodTradeRate(int32_t v) { return foodTradeRate = iSatSet(v, foodTradeRateCap); }
int32_t MGameState::iSetHorseTradeRate(int32_t v) { return horseTradeRate = iSatSet(v, horseTradeRateCap); }
int32_t MGameState::iSetGunTradeRate(int32_t v) { return gunTradeRate = iSatSet(v, gunTradeRateCap); }
int32_t MGameState::iAddFoodTradeRate(int32_t delta) { return foodTradeRate = iSatAdd(foodTradeRate, delta, foodTradeRateCap); }
int32_t MGameState::iAddHorseTradeRate(int32_t delta) { return horseTradeRate = iSatAdd(horseTradeRate, delta, horseTradeRateCap); }
int32_t MGameState::iAddGunTradeRate(int32_t delta) {
  return gunTradeRate = iSatAdd(gunTradeRate, delta, gunTradeRateCap);
}
int32_t MGameState::iSubFoodTradeRate(int32_t amount) { return foodTradeRate = iSatSub(foodTradeRate, amount); }
int32_t MGameState::iSubHorseTradeRate(int32_t amount) { return horseTradeRate = iSatSub(horseTradeRate, amount); }
int32_t MGameState::iSubGunTradeRate(int32_t amount) { return gunTradeRate = iSatSub(gunTradeRate, amount); }

int32_t MGameState::iGoodsForMoney(EMarketGoods goods, int32_t money) const {
  const int32_t r = iRate(goods);
  if (money <= 0 || r == 0) return 0;
  return iSaturated(iGoodsForMoneyAt(r, money));
}

int32_t MGameState::iSaleValue(EMarketGoods goods, int32_t count) const {
  const int32_t r = iRate(goods);
  if (count <= 0 || r == 0) return 0;
  return iSaturated(iSaleValueAt(r, count));
}

// A rate below 2 sells nothing at all (half the rate is 0), so no count raises a
// sum; the answer is then 0 rather than a search without end.
int32_t MGameState::iGoodsToSellFor(EMarketGoods goods, int32_t sum) const {
  const int64_t r = iRate(goods);
  if (sum <= 0 || r == 0) return 0;
  // A first estimate that ignores rounding and so never brings more than the sum; searching upward
  // is enough. For food at rate 15 and a sum of 70 it is 93, which brings 65, and the loop goes on
  // to 100, which brings 70.
  int64_t n = static_cast<int64_t>(sum) * 20 / r;
  if (goods != MARKET_FOOD) {
    // The estimate rounds to 0 when one item is worth more than the sum: at rate 300 and sum 10,
    // 200 / 300 is 0, yet one item brings 15.
    if (n <= 0) return 1;
    // Horses and guns add at most one item to the estimate. At rate 300 and sum 100 it is 6, which
    // brings 90, so the answer is 7, which brings 105.
    return iSaturated(iSaleValueAt(r, n) >= sum ? n : n + 1);
  }
  if (r / 2 == 0) return 0;
  while (iSaleValueAt(r, n) < sum) ++n;
  return iSaturated(n);
}

int32_t MGameState::iMoneyForGoods(EMarketGoods goods, int32_t count) const {
  const int64_t r = iRate(goods);
  if (count <= 0 || r == 0) return 0;
  // The division rounds down, so for food the sum is raised until it really buys the count. Five
  // at rate 15 start at 7, which buys 4; 8 buys 5.
  int64_t money = static_cast<int64_t>(count) * r / 10;
  if (goods == MARKET_FOOD) {
    while (iGoodsForMoneyAt(r, money) < count) ++money;
  }
  return iSaturated(money);
}

// Sets or clears the bit and answers whether it is now clear. For the bits that switch something
// off, true therefore means that the thing is on, and bSetMusicOff answers false.
bool MGameState::bOptionOff(uint16_t bit, bool off) {
  options = off ? static_cast<uint16_t>(options | bit) : static_cast<uint16_t>(options & ~bit);
  return (options & bit) == 0;
}

bool MGameState::bSetMusicOn() { return bOptionOff(OPTION_MUSIC_OFF, false); }
bool MGameState::bSetMusicOff() { return bOptionOff(OPTION_MUSIC_OFF, true); }
bool MGameState::bSetEffectsOn() { return bOptionOff(OPTION_EFFECTS_OFF, false); }
bool MGameState::bSetEffectsOff() { return bOptionOff(OPTION_EFFECTS_OFF, true); }
bool MGameState::bSetAnimationOn() { return bOptionOff(OPTION_ANIMATION_OFF, false); }
bool MGameState::bSetAnimationOff() { return bOptionOff(OPTION_ANIMATION_OFF, true); }
bool MGameState::bSetMarkOtherCastlesOn() { return bOptionOff(OPTION_OTHER_MARKS_OFF, false); }
bool MGameState::bSetMarkOtherCastlesOff() { return bOptionOff(OPTION_OTHER_MARKS_OFF, true); }
bool MGameState::bSetMarkOwnCastlesOn() { return bOptionOff(OPTION_OWN_MARKS_OFF, false); }
bool MGameState::bSetMarkOwnCastlesOff() { return bOptionOff(OPTION_OWN_MARKS_OFF, true); }
// The bits that switch something on answer in the plain sense.
int32_t MGameState::iSetHardLevel() { return bOptionOff(OPTION_HARD_LEVEL, true) ? 0 : 1; }
// The cleared bit makes bOptionOff answer true, which is turned round to 0 for a hard level that
// is off.
int32_t MGameState::iClearHardLevel() { return bOptionOff(OPTION_HARD_LEVEL, false) ? 0 : 1; }
int32_t MGameState::iSetShowFieldBattles() { return bOptionOff(OPTION_SHOW_FIELD_BATTLES, true) ? 0 : 1; }
int32_t MGameState::iClearShowFieldBattles() { return bOptionOff(OPTION_SHOW_FIELD_BATTLES, false) ? 0 : 1; }
int32_t MGameState::iSetShowSieges() { return bOptionOff(OPTION_SHOW_SIEGES, true) ? 0 : 1; }
int32_t MGameState::iClearShowSieges() { return bOptionOff(OPTION_SHOW_SIEGES, false) ? 0 : 1; }

int32_t MGameState::iMessageSpeed() const {
  // A loaded option word can have both speed bits set; slow then wins.
  if (options & OPTION_SLOW_MESSAGES) return 2;
  if (options & OPTION_FAST_MESSAGES) return 1;
  return 0;
}

int32_t MGameState::iSetMessageSpeed(int32_t speed) {
  // Both bits go first. Otherwise a change from 2 to 1 would leave the slow bit standing and
  // iMessageSpeed would still answer 2. A speed other than 1 or 2 leaves both clear, which is
  // speed 0.
  options = static_cast<uint16_t>(options & ~(OPTION_SLOW_MESSAGES | OPTION_FAST_MESSAGES));
  if (speed == 1) options |= OPTION_FAST_MESSAGES;
  if (speed == 2) options |= OPTION_SLOW_MESSAGES;
  return iMessageSpeed();
}

// Stored as given (only a negative value becomes 0), so that a loaded game draws as it
// was saved and saves back the same bytes.
int32_t MGameState::iSetRandomCounter(int32_t v) { return randomCounter = v < 0 ? 0 : v; }

int32_t MGameState::iMainTheme(int32_t slot) const { return slot >= 0 && slot < 8 ? mainTheme[slot] : -1; }
int32_t MGameState::iBattleTheme(int32_t slot) const { return slot >= 0 && slot < 8 ? battleTheme[slot] : -1; }

// Stores the track unchecked and returns the one it replaces. An answer of -1 can mean a slot out
// of range or a slot that had no theme.
int32_t MGameState::iSetMainTheme(int32_t slot, int32_t track) {
  if (slot < 0 || slot >= 8) return -1;
  const int32_t previous = mainTheme[slot];
  mainTheme[slot] = track;
  return previous;
}

int32_t MGameState::iSetBattleTheme(int32_t slot, int32_t track) {
  if (slot < 0 || slot >= 8) return -1;
  const int32_t previous = battleTheme[slot];
  battleTheme[slot] = track;
  return previous;
}

void MGameState::vBuildSaveRecord(uint8_t* record) const {
  // Clearing the whole record first keeps old buffer contents out of bytes that no field below
  // fills.
  for (int32_t i = 0; i < kGameStateSaveBytes; ++i) record[i] = 0;
  vWriteU16(record + kYearAt, year);
  vWriteU16(record + kMonthAt, month);
  vWriteU16(record + kScenarioAt, scenario);
  const int32_t current = gWorld.currentHouse->iNumber();
  vWriteU16(record + kCurrentHouseAt, current);
  for (int32_t i = 0; i < kHouseCount; ++i) {
    vWriteU16(record + kTurnOrderAt + 2 * i, gWorld.turnOrder.pAt(i)->iNumber());
  }
  vWriteU16(record + kTurnOrderEndAt, -1);
  for (int32_t k = 0; k < kPlayerSlots; ++k) {
    const MHouseHandle slot = gWorld.pPlayerSlot(k);
    vWriteU16(record + kPlayerSlotsAt + 2 * k, slot->iNumber());
    // A slot without a house is saved with no theme, whatever the theme array still holds for it.
    vWriteU16(record + kMainThemesAt + 2 * k, slot.bIsNone() ? -1 : mainTheme[k]);
    vWriteU16(record + kBattleThemesAt + 2 * k, slot.bIsNone() ? -1 : battleTheme[k]);
  }
  vWriteU16(record + kFoodTradeRateAt, foodTradeRate);
  vWriteU16(record + kHorseTradeRateAt, horseTradeRate);
  vWriteU16(record + kGunTradeRateAt, gunTradeRate);
  vWriteU16(record + kReservedAt, reservedWord);
  vWriteU16(record + kOptionsAt, options);
  vWriteU32(record + kEventBitsAt, eventBits);
  vWriteU16(record + kMonthsPlayedAt, monthsPlayed);
  vWriteU32(record + kRandomCounterAt, static_cast<uint32_t>(randomCounter));
  // The event bits and the random counter enter the check word with their low 16 bits. The turn
  // order, player slots and themes are not part of it.
  const uint16_t check = iCheckWord(
      {static_cast<uint16_t>(year), static_cast<uint16_t>(month), static_cast<uint16_t>(scenario),
       static_cast<uint16_t>(current), static_cast<uint16_t>(foodTradeRate), static_cast<uint16_t>(horseTradeRate),
       static_cast<uint16_t>(gunTradeRate), reservedWord, options, static_cast<uint16_t>(eventBits),
       static_cast<uint16_t>(randomCounter), static_cast<uint16_t>(monthsPlayed)},
      kCheckModulus);
  vWriteU16(record + kCheckWordAt, check);
}

// Both halves run back to back, so the houses must already stand in their records when this is
// called.
void MGameState::vApplySaveRecord(const uint8_t* record) {
  vApplyGameFields(record);
  vApplyPlayerSlots(record);
}

// The slot toggle drops a house that is not in use, so the slots are filled only
// once the houses of the loaded world stand in their records.
void MGameState::vApplyPlayerSlots(const uint8_t* record) {
  for (int32_t k = 0; k < kPlayerSlots; ++k) {
    gWorld.vSetPlayerSlot(k, MHouseHandle());
    const MHouseHandle house = pHouseNumbered(iReadS16(record + kPlayerSlotsAt + 2 * k));
    if (!house.bIsNone()) gWorld.vTogglePlayerHouse(house);
  }
  // A second pass, because a theme is kept for an occupied slot only and the toggles above must
  // have settled which slots those are.
  for (int32_t k = 0; k < kPlayerSlots; ++k) {
    const bool occupied = !gWorld.pPlayerSlot(k).bIsNone();
    mainTheme[k] = occupied ? iCheckedTheme(iReadS16(record + kMainThemesAt + 2 * k)) : -1;
    battleTheme[k] = occupied ? iCheckedTheme(iReadS16(record + kBattleThemesAt + 2 * k)) : -1;
  }
}

void MGameState::vApplyGameFields(const uint8_t* record) {
  year = iSatSet(iReadS16(record + kYearAt), lastYear);
  month = iSatSet(iReadS16(record + kMonthAt), monthsPerYear);
  iSetScenario(iReadS16(record + kScenarioAt));
  gWorld.currentHouse = pHouseNumbered(iReadS16(record + kCurrentHouseAt));

  // The turn order ends at the first entry that names no house.
  for (int32_t i = 0; i < kHouseCount; ++i) {
    const int32_t n = iReadS16(record + kTurnOrderAt + 2 * i);
    if (n < 1 || n > kHouseCount) {
      // The none handle marks the end of the order; entries behind it are not touched.
      gWorld.turnOrder.pSetAt(i, MHouseHandle());
      break;
    }
    gWorld.turnOrder.pSetAt(i, gWorld.pHouse(n));
  }

  // The caps must change before the rates are set, since the setters hold a rate to the cap in
  // force at that moment. A saved gun rate of 600 would otherwise be measured against the cap of
  // the game before.
  foodTradeRateCap = kLoadedFoodTradeRateCap;
  horseTradeRateCap = kLoadedHorseTradeRateCap;
  gunTradeRateCap = kLoadedGunTradeRateCap;
  iSetFoodTradeRate(iReadU16(record + kFoodTradeRateAt));
  iSetHorseTradeRate(iReadU16(record + kHorseTradeRateAt));
  iSetGunTradeRate(iReadU16(record + kGunTradeRateAt));

  reservedWord = iReadU16(record + kReservedAt);
  // Bits that name no option are dropped.
  options = static_cast<uint16_t>(iReadU16(record + kOptionsAt) & OPTION_ALL);
  eventBits = iReadU32(record + kEventBitsAt);
  monthsPlayed = iReadU16(record + kMonthsPlayedAt);
  iSetRandomCounter(iReadS32(record + kRandomCounterAt));
}

void MGameState::vWriteSaveSection(MFile& file, uint8_t* buffer) const {
  if (buffer == nullptr) return;
  vBuildSaveRecord(buffer);
  iWriteFile(file.handle, buffer, kGameStateSaveBytes);
}

void MGameState::vReadSaveSection(MFile& file, uint8_t* buffer) {
  if (buffer == nullptr) return;
  // A short read returns before anything is applied, so the running state stays as it was, though
  // the buffer may already be partly overwritten.
  if (iReadFile(file.handle, buffer, kGameStateSaveBytes) != kGameStateSaveBytes) return;
  vApplySaveRecord(buffer);
}
