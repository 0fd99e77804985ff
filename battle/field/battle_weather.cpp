// The weather of a field battle and the upkeep at the end of each day.
#include <algorithm>
#include <utility>

#include "battle/field/attack_damage.h"
#include "battle/field/battle_presentation.h"
#include "battle/field/battle_window.h"
#include "battle/field/field_battle.h"
#include "map/hex_map.h"
#include "platform/util.h"
#include "units/unit.h"
#include "world/game_state.h"

namespace {

// Weather classes of the battle place beyond the four seasons.
constexpr int32_t kClassStorm = 4;
constexpr int32_t kClassSnowbound = 5;
constexpr int32_t kClassFlooded = 6;
constexpr int32_t kClassNorthernWinter = 7;

// Cumulative percentages: the weather is the first i with a draw below entry i.
using MWeatherRow = int32_t[4];
constexpr MWeatherRow kFirstDay[8] = {{40, 70, 100, 100}, {50, 60, 100, 100}, {40, 80, 95, 100}, {50, 80, 90, 100},
                                      {0, 0, 100, 100},   {10, 40, 100, 100}, {0, 0, 0, 100},     {10, 40, 0, 100}};
// By the current weather, for the seasons, for a flooded place and for a northern winter.
constexpr MWeatherRow kSeasonNext[4] = {{60, 90, 100, 100}, {40, 70, 100, 100}, {15, 75, 100, 100}, {15, 75, 0, 100}};
constexpr MWeatherRow kFloodedNext[4] = {{15, 45, 100, 100}, {10, 40, 100, 100}, {20, 60, 100, 100}, {20, 60, 0, 100}};
constexpr MWeatherRow kNorthernNext[4] = {{15, 45, 0, 100}, {10, 40, 0, 100}, {20, 60, 0, 100}, {20, 60, 0, 100}};

// The regions whose winters bring snow.
constexpr int32_t kSnowRegions[] = {1, 2, 5, 6, 8};
// The region a cell outside every region counts as.
constexpr int32_t kRegionOfNoRegion = 3;

int32_t iDrawWeather(const MWeatherRow& row) {
  const int32_t r = iRandomBelow(100);
  for (int32_t i = 0; i < 4; ++i) {
    if (r < row[i]) return i;
  }
  return WEATHER_SNOW;
}

// The order in which rain marks the nine cells of a block. It lasts from battle to
// battle and is shuffled again each rainy day; a new or loaded game starts it afresh.
int32_t gRainOrder[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};

void vMarkBlock(int32_t firstRow) {
  const int32_t n = 3 + iRandomBelow(4);
  for (int32_t s = 0; s < 50; ++s) {
    const int32_t a = iRandomBelow(9);
    const int32_t b = iRandomBelow(9);
    std::swap(gRainOrder[a], gRainOrder[b]);
  }
  for (int32_t i = 0; i < n; ++i) {
    const int32_t k = iRandomBelow(3);
    const int32_t index = gRainOrder[i];
    const int32_t column = index % 3;
    const int32_t row = firstRow + index / 3;
    if (!gFieldBattle.bCellHasFlag(column, row, CELL_RAIN_MARKS)) {
      gFieldBattle.vSetCellFlag(column, row, CELL_RAIN_MARK_FIRST << k);
    }
  }
}

// The loss goes to the side's counters, and a troop burnt out leaves the board.
void vApplyFireLoss(const MTroopHandle& troop) {
  const int32_t loss = iFireLoss(troop);
  troop->iLoseSoldiers(loss);
  troop->vAddSideLosses(loss);
  if (!troop->bHasMen() && !troop->bIsOffBoard()) {
    vRemoveTroopFromBoard(troop);
    troop->vTakeOffBoard();
  }
}

// c = a leader's value / max(1, 8 - aptitude weight); the general recovers sooner.
int32_t iRecoveryChanceOf(const MTroopHandle& troop, int32_t leaderValue) {
  const int32_t c = leaderValue / std::max(1, 8 - troop->iAptitudeWeight());
  return (2 * c + troop->iSideMorale() / 4) * (troop->bIsGeneral() ? 7 : 3) / 10;
}

}  // namespace

void vResetRainOrder() {
  for (int32_t i = 0; i < 9; ++i) gRainOrder[i] = i;
}

int32_t iRainOrderAt(int32_t i) { return i >= 0 && i < 9 ? gRainOrder[i] : -1; }

bool bTerrainTakesMarks(int32_t terrainCode) { return terrainCode != 0 && terrainCode != 9 && terrainCode != 10; }

int32_t iWeatherClass() {
  const MPoint cell = gFieldBattle.pDefendingUnit()->ptPosition();
  if (gHexMap.iTestFlags(cell, CELL_STORM) != 0) return kClassStorm;
  if (gHexMap.iTestFlags(cell, CELL_SNOW) != 0) return kClassSnowbound;
  if (gHexMap.iTestFlags(cell, CELL_FLOODED) != 0) return kClassFlooded;
  const int32_t month = gGameState.iMonth();
  if (month == 12 || month == 1 || month == 2) {
    int32_t region = gHexMap.iRegion(cell);
    if (region <= 0) region = kRegionOfNoRegion;
    for (const int32_t r : kSnowRegions) {
      if (r == region) return kClassNorthernWinter;
    }
  }
  return std::clamp(gGameState.iSeason(), 0, 3);
}

int32_t iInitialWeather() { return iDrawWeather(kFirstDay[iWeatherClass()]); }

void vRainCellMarks() {
  if (gFieldBattle.iWeather() != WEATHER_RAIN) return;
  // Rows 0-2 belong to the attacker when the view looks from behind the defender.
  const bool attackerNear = gFieldBattle.iViewOrientation() >= 2;
  const int32_t nearTerrain = gFieldBattle.iSideTerrain(attackerNear ? 1 : 0);
  const int32_t farTerrain = gFieldBattle.iSideTerrain(attackerNear ? 0 : 1);
  if (bTerrainTakesMarks(nearTerrain)) vMarkBlock(0);
  if (bTerrainTakesMarks(farTerrain)) vMarkBlock(3);
}

int32_t iFireLoss(const MTroopHandle& troop) {
  const int32_t men = troop->iSoldiers();
  const int32_t r = men * std::max(0, 120 - troop->iSideMorale()) / 400;
  return std::min(men, r / 2 + iRandomBelow(r / 2) + 1);
}

void vBurnTroop(const MTroopHandle& troop, bool force) {
  if (!bInUse(troop)) return;
  if (troop->iSoldiers() == 1 && !force) return;
  vApplyFireLoss(troop);
}

int32_t iStatusRecoveryChance(const MTroopHandle& troop) { return iRecoveryChanceOf(troop, troop->iCommanderWits()); }

int32_t iHeldRecoveryChance(const MTroopHandle& troop) { return iRecoveryChanceOf(troop, troop->iCommanderCombat()); }

void MFieldBattle::vWeatherStep() {
  if (day > 0) {
    const int32_t place = iWeatherClass();
    const int32_t now = std::clamp(weather, 0, 3);
    if (place == kClassStorm) {
      weather = WEATHER_RAIN;
    } else if (place == kClassSnowbound) {
      weather = WEATHER_SNOW;
    } else if (place == kClassFlooded) {
      weather = iDrawWeather(kFloodedNext[now]);
    } else if (place == kClassNorthernWinter) {
      weather = iDrawWeather(kNorthernNext[now]);
    } else {
      weather = iDrawWeather(kSeasonNext[now]);
    }
  }
  vRainCellMarks();
  if (weather != WEATHER_RAIN) vClearFlagOnAllCells(CELL_RAIN_MARKS);

  for (int32_t s = 0; s < sides.iCount(); ++s) {
    const MBattleSideHandle side = sides.pAt(s);
    if (side->pMapUnit()->bHasCannon()) side->vSetCannon();
  }

  const bool wet = weather == WEATHER_RAIN || weather == WEATHER_SNOW;
  for (int32_t i = 0; i < troops.iCount(); ++i) {
    const MTroopHandle t = troops.pAt(i);
    if (!t->bHasMen()) {
      t->vClearHeld();
      continue;
    }
    if (!t->bIsBurning()) continue;
    if (wet || iCombatPercent(iStatusRecoveryChance(t), t, t)) {
      t->vClearBurning();
    } else if (t->iSoldiers() > 1) {
      vApplyFireLoss(t);
    }
  }
  vRedrawFieldBattle(bIsQuick());
}

void MFieldBattle::vDayUpkeep() {
  if (day == 0) {
    defenderSide->iSetFacing((viewOrientation + 2) % 4);
    defenderSide->vClearFacingDiffers();
    vClearTroopFlags(TROOP_CANNOT_ACT);
  }
  for (int32_t i = 0; i < troops.iCount(); ++i) {
    const MTroopHandle t = troops.pAt(i);
    if (!t->bHasMen()) {
      t->vClearHeld();
      continue;
    }
    if (!t->bIsHeld()) continue;
    if (iCombatPercent(iRecoveryChanceOf(t, t->iCommanderCombat()), t, t)) {
      t->vClearFlagBits(TROOP_RECOVERABLE);
    } else {
      t->iLowerSideMorale(2 + iRandomBelow(2));
    }
  }
  for (int32_t s = 0; s < sides.iCount(); ++s) {
    const MBattleSideHandle side = sides.pAt(s);
    if (side->iProvisions() <= 0) side->iLowerMorale(10);
  }
}
