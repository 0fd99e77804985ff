#include "turn/turn_engine.h"

#include "map/map_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/input.h"
#include "platform/sjis.h"
#include "turn/turn_links.h"
#include "ui/message_box.h"
#include "units/unit.h"
#include "world/game_state.h"
#include "world/world.h"

MTurnEngine gTurnEngine;

const char* sEndOfPlayText() { return SJ("あなたは，十分戦いました。"); }

void MTurnEngine::vShowEndOfPlay(const char* text) { vConfirmMessage(text, kNoSound); }

int32_t MTurnEngine::iRunMonth() {
  const int32_t oldSeason = gGameState.iSeason();
  gGameState.iAdvanceMonth();
  const int32_t year = gGameState.iYear();
  if (gGameState.iLastYear() <= year) {
    vShowEndOfPlay(sEndOfPlayText());
    gMapWindow.vRefreshTopBar();
    return STATE_QUIT;
  }
  const int32_t season = gGameState.iSeason();
  const int32_t month = gGameState.iMonth();
  gMapWindow.vRefreshTopBar();
  vMonthly(year, season, month);
  if (season != oldSeason) vSeasonal(month);
  if (month == 1) vYearly(year);
  vRunHistoricalEvents();
  vRunTrainingOffers();
  gMapWindow.vRefreshTopBar();
  return STATE_HOUSE_TURNS;
}

void MTurnEngine::vMonthly(int32_t year, int32_t season, int32_t month) {
  // One message between the steps keeps the window answering while the month is
  // worked out; the snow melt and the recruiting on the road take longest.
  vStepDeathsByAge();
  iPumpMessage();
  vStepSnowMelt(month);
  iPumpMessage();
  iPumpMessage();
  vStepMeritPromotions();
  iPumpMessage();
  vStepIndependentRisings();
  iPumpMessage();
  vRunAllegiancePhases();
  iPumpMessage();
  vStepServiceAtCastles();
  iPumpMessage();
  vStepServiceOnTheRoad();
  iPumpMessage();
  iPumpMessage();
  vStepStorm(season);
  iPumpMessage();
  vStepFloods(season);
  iPumpMessage();
  vStepEarthquake(year, month);
  iPumpMessage();
  vStepFamineUprisings(month);
  iPumpMessage();
  vStepReligiousUprisings();
  iPumpMessage();
  vStepMarketPrices();
  iPumpMessage();
  vStepMerchants();
  iPumpMessage();
  vStepSnow(season);
  iPumpMessage();
  vStepAllianceDecay();
  iPumpMessage();
  vStepHarvest(month);
  iPumpMessage();
  vStepCastleIncome();
  iPumpMessage();
  vStepMarkTerritories();
  vStepCommanderHooks();
  vStepUnitUpkeep();
  vStepHouseAndCastleHooks();
}

void MTurnEngine::vStepCommanderHooks() {
  for (MCommander& person : gCommanders) person.vMonthlyHook();
}

void MTurnEngine::vStepUnitUpkeep() {
  // The list is read afresh at every step: an upkeep may dissolve its unit.
  for (int32_t i = 0; i < kUnitCount; ++i) {
    const MUnitHandle unit = gWorld.units.pAt(i);
    if (unit.bIsNone()) break;
    if (unit->bIsValid()) unit->vMonthlyUpkeep();
  }
}

void MTurnEngine::vStepHouseAndCastleHooks() {
  for (MHouse& house : gHouses) house.vMonthlyHook();
  for (MCastle& castle : gCastles) castle.vMonthlyHook();
}

void MTurnEngine::vSeasonal(int32_t) {
  for (MCommander& person : gCommanders) person.vSeasonalHook();
  for (const MUnit& unit : gUnits) unit.vNoop1();
  for (MHouse& house : gHouses) house.vSeasonHook();
  for (MCastle& castle : gCastles) castle.vSeasonHook();
}

void MTurnEngine::vYearly(int32_t year) {
  vStepCommanderDebuts(year);
  vStepComingOfAge();
  for (MCommander& person : gCommanders) person.vYearlyHook();
  for (const MUnit& unit : gUnits) unit.vNoop2();
  for (MHouse& house : gHouses) house.vYearlyHook();
  for (MCastle& castle : gCastles) castle.vYearlyHook();
}
