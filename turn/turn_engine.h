// The calendar step: one month of the world's processing between two cycles of
// house turns. The month's steps run in a fixed order, each a slot of its own;
// the steps that later parts of the game bring fill their slots, and until then a
// slot does nothing.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "world/handles.h"

class MList;

class MTurnEngine {
 public:
  virtual ~MTurnEngine() = default;

  // Advances the calendar and runs the month: 5 (house turns next), or 2 when the
  // last playable year has been reached.
  int32_t iRunMonth();

  virtual void vMonthly(int32_t year, int32_t season, int32_t month);
  virtual void vSeasonal(int32_t month);
  virtual void vYearly(int32_t year);

  // --- The monthly steps, in the order vMonthly runs them ---------------------------
  virtual void vStepDeathsByAge();
  virtual void vStepSnowMelt(int32_t month);
  virtual void vStepMeritPromotions();
  virtual void vStepIndependentRisings();
  // Castle lords, then commanders, then unit leaders change allegiance.
  virtual void vRunAllegiancePhases();
  virtual void vStepServiceAtCastles();
  virtual void vStepServiceOnTheRoad();
  virtual void vStepStorm(int32_t season);
  virtual void vStepFloods(int32_t season);
  virtual void vStepEarthquake(int32_t year, int32_t month);
  virtual void vStepFamineUprisings(int32_t month);
  virtual void vStepReligiousUprisings();
  virtual void vStepMarketPrices();
  virtual void vStepMerchants();
  virtual void vStepSnow(int32_t season);
  virtual void vStepAllianceDecay();
  virtual void vStepHarvest(int32_t month);
  virtual void vStepCastleIncome();
  virtual void vStepMarkTerritories();
  // Every person's monthly hook, in record order.
  virtual void vStepCommanderHooks();
  // Every unit in use, in the order of the world's unit list.
  virtual void vStepUnitUpkeep();
  // Every house's and castle's monthly hook.
  virtual void vStepHouseAndCastleHooks();

  // --- The yearly steps ---------------------------------------------------------------
  virtual void vStepCommanderDebuts(int32_t year);
  virtual void vStepComingOfAge();

  // --- After the processing levels ----------------------------------------------------
  virtual void vRunHistoricalEvents();
  virtual void vRunTrainingOffers();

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

 protected:
  // Shows the end of play; a box with an OK button.
  virtual void vShowEndOfPlay(const char* text);
};

extern MTurnEngine gTurnEngine;

// The text shown when the last playable year is reached (Shift-JIS).
const char* sEndOfPlayText();
