/*
 * Moves the game on by one month and runs what the calendar brings. iRunMonth advances the date,
 * ends play if the last year has been reached, and otherwise walks gMonthSteps from top to bottom,
 * handing each step the same date. It returns the state to go to next: quitting or the houses'
 * turns. The methods below it are the hook steps, which pass the month, season or year on to the
 * persons, units, houses and castles.
 */
#include "turn/turn_engine.h"

#include "map/map_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/input.h"
#include "platform/sjis.h"
#include "ui/message_box.h"
#include "units/unit.h"
#include "world/game_state.h"
#include "world/world.h"

MTurnEngine gTurnEngine;

// The order of the rows is the order of play, so moving a row changes what later steps find.
// Training offers come last, after the historical events, and yearly hooks follow the January
// debuts and comings of age. The number in each row is how many times messages are pumped
// afterwards. The row count must match kMonthStepCount: missing rows would be filled with default
// entries that the loop still tries to run.
const std::array<MMonthStep, kMonthStepCount> gMonthSteps = {{
    {"deaths by age", STEP_EVERY_MONTH, 1, [](MTurnEngine& e, const MMonthDate&) { e.vStepDeathsByAge(); }},
    {"snow melt", STEP_EVERY_MONTH, 2, [](MTurnEngine& e, const MMonthDate& d) { e.vStepSnowMelt(d.month); }},
    {"merit promotions", STEP_EVERY_MONTH, 1, [](MTurnEngine& e, const MMonthDate&) { e.vStepMeritPromotions(); }},
    {"independent risings", STEP_EVERY_MONTH, 1,
     [](MTurnEngine& e, const MMonthDate&) { e.vStepIndependentRisings(); }},
    {"allegiance phases", STEP_EVERY_MONTH, 1, [](MTurnEngine& e, const MMonthDate&) { e.vRunAllegiancePhases(); }},
    {"service at castles", STEP_EVERY_MONTH, 1,
     [](MTurnEngine& e, const MMonthDate&) { e.vStepServiceAtCastles(); }},
    {"service on the road", STEP_EVERY_MONTH, 2,
     [](MTurnEngine& e, const MMonthDate&) { e.vStepServiceOnTheRoad(); }},
    {"storm", STEP_EVERY_MONTH, 1, [](MTurnEngine& e, const MMonthDate& d) { e.vStepStorm(d.season); }},
    {"floods", STEP_EVERY_MONTH, 1, [](MTurnEngine& e, const MMonthDate& d) { e.vStepFloods(d.season); }},
    {"earthquake", STEP_EVERY_MONTH, 1,
     [](MTurnEngine& e, const MMonthDate& d) { e.vStepEarthquake(d.year, d.month); }},
    {"famine uprisings", STEP_EVERY_MONTH, 1,
     [](MTurnEngine& e, const MMonthDate& d) { e.vStepFamineUprisings(d.month); }},
    {"religious uprisings", STEP_EVERY_MONTH, 1,
     [](MTurnEngine& e, const MMonthDate&) { e.vStepReligiousUprisings(); }},
    {"market prices", STEP_EVERY_MONTH, 1, [](MTurnEngine& e, const MMonthDate&) { e.vStepMarketPrices(); }},
    {"merchants", STEP_EVERY_MONTH, 1, [](MTurnEngine& e, const MMonthDate&) { e.vStepMerchants(); }},
    {"snow", STEP_EVERY_MONTH, 1, [](MTurnEngine& e, const MMonthDate& d) { e.vStepSnow(d.season); }},
    {"alliance decay", STEP_EVERY_MONTH, 1, [](MTurnEngine& e, const MMonthDate&) { e.vStepAllianceDecay(); }},
    {"harvest", STEP_EVERY_MONTH, 1, [](MTurnEngine& e, const MMonthDate& d) { e.vStepHarvest(d.month); }},
    {"castle income", STEP_EVERY_MONTH, 1, [](MTurnEngine& e, const MMonthDate&) { e.vStepCastleIncome(); }},
    {"territories", STEP_EVERY_MONTH, 0, [](MTurnEngine& e, const MMonthDate&) { e.vStepMarkTerritories(); }},
    {"persons' hooks", STEP_EVERY_MONTH, 0, [](MTurnEngine& e, const MMonthDate&) { e.vStepCommanderHooks(); }},
    {"unit upkeep", STEP_EVERY_MONTH, 0, [](MTurnEngine& e, const MMonthDate&) { e.vStepUnitUpkeep(); }},
    {"houses' and castles' hooks", STEP_EVERY_MONTH, 0,
     [](MTurnEngine& e, const MMonthDate&) { e.vStepHouseAndCastleHooks(); }},
    {"seasonal hooks", STEP_NEW_SEASON, 0, [](MTurnEngine& e, const MMonthDate&) { e.vSeasonalHooks(); }},
    {"debuts", STEP_JANUARY, 0, [](MTurnEngine& e, const MMonthDate& d) { e.vStepCommanderDebuts(d.year); }},
    {"coming of age", STEP_JANUARY, 0, [](MTurnEngine& e, const MMonthDate&) { e.vStepComingOfAge(); }},
    {"yearly hooks", STEP_JANUARY, 0, [](MTurnEngine& e, const MMonthDate&) { e.vYearlyHooks(); }},
    {"historical events", STEP_EVERY_MONTH, 0, [](MTurnEngine& e, const MMonthDate&) { e.vRunHistoricalEvents(); }},
    {"training offers", STEP_EVERY_MONTH, 0, [](MTurnEngine& e, const MMonthDate&) { e.vRunTrainingOffers(); }},
}};

const char* sEndOfPlayText() { return SJ("あなたは，十分戦いました。"); }

int32_t MTurnEngine::iRunMonth() {
  // Must be read before the month advances, as it is compared with the new season to tell whether
  // a season has begun.
  const int32_t oldSeason = gGameState.iSeason();
  gGameState.iAdvanceMonth();
  const int32_t year = gGameState.iYear();
  // The last year itself is not played. If it is 1600, the advance from December 1599 to January
  // 1600 shows the closing message and quits before any step runs.
  if (gGameState.iLastYear() <= year) {
    vConfirmMessage(sEndOfPlayText(), kNoSound);
    gMapWindow.vRefreshTopBar();
    return STATE_QUIT;
  }
  const MMonthDate date{year, gGameState.iSeason(), gGameState.iMonth()};
  // Shows the new date before the steps put up their own messages; the refresh after the loop
  // picks up what the steps changed.
  gMapWindow.vRefreshTopBar();
  for (const MMonthStep& step : gMonthSteps) {
    // A skipped step also skips its message pumps. If the season was 2 and is still 2, the
    // seasonal row is passed over; it runs in the first month with a different value.
    if (step.when == STEP_NEW_SEASON && date.season == oldSeason) continue;
    if (step.when == STEP_JANUARY && date.month != 1) continue;
    step.run(*this, date);
    for (int32_t i = 0; i < step.pumpsAfter; ++i) iPumpMessage();
  }
  gMapWindow.vRefreshTopBar();
  return STATE_HOUSE_TURNS;
}

void MTurnEngine::vStepCommanderHooks() {
  for (MCommander& person : gCommanders) person.vMonthlyHook();
}

void MTurnEngine::vStepUnitUpkeep() {
  // The list is read afresh at every step: an upkeep may dissolve its unit.
  for (int32_t i = 0; i < kUnitCount; ++i) {
    const MUnitHandle unit = gWorld.units.pAt(i);
    // An empty handle ends the walk, while a unit that is not valid is merely passed over by the
    // next check.
    if (unit.bIsNone()) break;
    if (unit->bIsValid()) unit->vMonthlyUpkeep();
  }
}

// All houses are handled before the first castle, so a castle's hook sees the houses as their
// hooks left them. The seasonal and yearly hooks keep this order too, with persons and units ahead
// of both.
void MTurnEngine::vStepHouseAndCastleHooks() {
  for (MHouse& house : gHouses) house.vMonthlyHook();
  for (MCastle& castle : gCastles) castle.vMonthlyHook();
}

void MTurnEngine::vSeasonalHooks() {
  for (MCommander& person : gCommanders) person.vSeasonalHook();
  for (const MUnit& unit : gUnits) unit.vNoop1();
  for (MHouse& house : gHouses) house.vSeasonHook();
  for (MCastle& castle : gCastles) castle.vSeasonHook();
}

// In January this comes after the monthly hooks, and after the seasonal ones if the season has
// also changed, so one person can get up to three hook calls in a single month.
void MTurnEngine::vYearlyHooks() {
  for (MCommander& person : gCommanders) person.vYearlyHook();
  for (const MUnit& unit : gUnits) unit.vNoop2();
  for (MHouse& house : gHouses) house.vYearlyHook();
  for (MCastle& castle : gCastles) castle.vYearlyHook();
}
