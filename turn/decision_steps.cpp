/*
 * Wraps calls on castles, houses and units in a test that the handle is in use, so a decider may
 * pass a none handle and get false, radius 1, -1, a count of 0 or no action.
 */
#include "map/map_window.h"
#include "turn/decision_steps.h"

#include "map/hex_map.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/commander_list.h"
#include "people/house.h"
#include "units/unit.h"
#include "world/world.h"

namespace decision {


bool bCurrentHouseInUse() { return bInUse(gWorld.currentHouse); }

bool bIsShogunHouse(const MHouseHandle& house) {
  return bInUse(house) && house->bHeadOfLineage42() && house->bHoldsShogunPost();
}

int32_t iCastleRadius(const MCastleHandle& castle) { return bInUse(castle) ? castle->iScale() : 1; }

int32_t iStartCell(const MCastleHandle& castle, MPoint& cell, bool allowOccupied) {
  if (!bInUse(castle)) return -1;
  cell = castle->pPosition();
  const int32_t direction = gHexMap.iRandomStep(cell, allowOccupied);
  if (direction < 0) return -1;
  // The facing is the low two bits of the direction, so 5 becomes 1. The negative test has to come
  // first, since -1 & 3 would give 3.
  return direction & 3;
}

void vActNow(const MUnitHandle& unit, const MPoint& formedAt) {
  // A unit acts once a month: one whose leader has acted already stays.
  if (!bInUse(unit) || unit->bLeaderHasActed()) return;
  unit->vTakeTurn();
  // The unit may have left by now, so the cell it started from is redrawn.
  gMapWindow.vDrawCell(formedAt);
}

int32_t iSelect(MCommanderList& list, const MCastleHandle& castle, uint32_t filter) {
  if (!bInUse(castle)) return 0;
  return list.iSelectInCastle(castle, filter);
}

}  // namespace decision
