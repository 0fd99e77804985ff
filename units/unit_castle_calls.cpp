// The castle questions of the unit's month. The castle records answer the siege
// and food questions by the same rules; the territory is marked by the castle's
// own step once that is in place, so a risen scale claims no cell here.
#include "units/unit_castle_calls.h"

#include "map/hex_map.h"
#include "people/castle.h"
#include "people/house.h"
#include "units/unit.h"

namespace {

bool bInUse(const MCastleHandle& castle) { return !castle.bIsNone() && castle->bIsValid(); }

// A neighbour cell is closed when it cannot be walked or a hostile army holds it;
// a unit without house counts as hostile, and an ownerless castle is never closed in.
bool bCellClosed(const MCastleHandle& castle, const MPoint& cell) {
  if (!gHexMap.bIsPassable(cell)) return true;
  const MHouseHandle owner = castle->pOwner();
  if (owner.bIsNone()) return false;
  const MUnitHandle army = gHexMap.pUnitAt(cell, MHexMap::UNIT_ARMY_OR_NAVY);
  if (army.bIsNone() || !army->bIsValid()) return false;
  const MHouseHandle house = army->pHouse();
  if (house.bIsNone() || !house->bIsValid()) return true;
  return house != owner && !house->bIsAlliedWith(owner);
}

}  // namespace

bool bCastleIsSurrounded(const MCastleHandle& castle) {
  if (!bInUse(castle)) return false;
  const MPoint at = castle->pPosition();
  bool any = false;
  for (int32_t dir = 0; dir < 4; ++dir) {
    MPoint cell = at;
    if (!bStepCell(cell, dir)) continue;
    any = true;
    if (!bCellClosed(castle, cell)) return false;
  }
  return any;
}

int32_t iCastleMonthlyFoodUse(const MCastleHandle& castle) {
  if (!bInUse(castle)) return 0;
  const int32_t use = (castle->iSoldiers() + castle->iWounded()) / 30;
  return bCastleIsSurrounded(castle) ? use * 2 : use;
}

void vCastleMarkTerritory(const MCastleHandle& castle) { (void)castle; }
