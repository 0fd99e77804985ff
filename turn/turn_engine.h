// The calendar step: one month of the world's processing between two cycles of
// house turns. The month's steps run in the fixed order of the table of steps
// below: the monthly steps, the seasonal hooks when the season changed, the yearly
// steps in January, then the historical events and the training offers.
#pragma once

#include <array>
#include <cstdint>

#include "platform/geometry.h"
#include "world/handles.h"

class MList;

class MTurnEngine {
 public:
  // Advances the calendar and runs the month's steps: 5 (house turns next), or 2
  // when the last playable year has been reached (and no step ran).
  int32_t iRunMonth();

  // Every person's, unit's, house's and castle's hook of a new season and of a new
  // year.
  void vSeasonalHooks();
  void vYearlyHooks();

  // --- The monthly steps, in the order of the table ---------------------------------
  void vStepDeathsByAge();
  void vStepSnowMelt(int32_t month);
  void vStepMeritPromotions();
  void vStepIndependentRisings();
  // Castle lords, then commanders, then unit leaders change allegiance.
  void vRunAllegiancePhases();
  void vStepServiceAtCastles();
  void vStepServiceOnTheRoad();
  void vStepStorm(int32_t season);
  void vStepFloods(int32_t season);
  void vStepEarthquake(int32_t year, int32_t month);
  void vStepFamineUprisings(int32_t month);
  void vStepReligiousUprisings();
  void vStepMarketPrices();
  void vStepMerchants();
  void vStepSnow(int32_t season);
  void vStepAllianceDecay();
  void vStepHarvest(int32_t month);
  void vStepCastleIncome();
  void vStepMarkTerritories();
  // Every person's monthly hook, in record order.
  void vStepCommanderHooks();
  // Every unit in use, in the order of the world's unit list.
  void vStepUnitUpkeep();
  // Every house's and castle's monthly hook.
  void vStepHouseAndCastleHooks();

  // --- The yearly steps ---------------------------------------------------------------
  void vStepCommanderDebuts(int32_t year);
  void vStepComingOfAge();

  // --- After the processing levels ----------------------------------------------------
  void vRunHistoricalEvents();
  void vRunTrainingOffers();

  // --- Parts of the weather, quake, harvest and market steps -------------------------
  // The storm moves from the point, damaging as it goes, drawn when the map shows.
  void vAnimateStorm(MPoint point, int32_t strength);
  void vStormDamageAt(MPoint point, int32_t strength);
  // In September the flood and storm marks of every cell go.
  void vClearFloodMarks();
  // For each player house with a castle in the list: its bumper or poor harvest.
  void vTellPlayersHarvest(const MCastleHandle* castles, int32_t count, bool bumper);
  void vEndReligiousUprisings(const MHouseHandle& religiousHouse);
  // The free land cells next to the castle, into the list; their count.
  int32_t pUprisingCell(const MCastleHandle& castle, MList& cells);
  void vPlaceMerchants();
  void vPlaceForeignMerchants();
};

extern MTurnEngine gTurnEngine;

// When a step of the month runs.
enum EMonthStepWhen : int32_t {
  STEP_EVERY_MONTH = 0,
  STEP_NEW_SEASON = 1,  // the month the season changed
  STEP_JANUARY = 2,
};

// The date a month's steps run for.
struct MMonthDate {
  int32_t year = 0;
  int32_t season = 0;
  int32_t month = 0;
};

// One step of the month: its name, when it runs, how many messages are pumped after
// it so that the window keeps answering while the month is worked out (the snow
// melt and the recruiting on the road take longest), and what it runs.
struct MMonthStep {
  const char* name;
  EMonthStepWhen when;
  int32_t pumpsAfter;
  void (*run)(MTurnEngine& engine, const MMonthDate& date);
};

constexpr int32_t kMonthStepCount = 28;
// The month's steps in the order they run.
extern const std::array<MMonthStep, kMonthStepCount> gMonthSteps;

// The text shown when the last playable year is reached (Shift-JIS).
const char* sEndOfPlayText();
