// A house's totals that reach beyond its castles' stocks: the troops, horses, guns,
// cannon and ironclads of its units.
#include "people/castle.h"
#include "people/house.h"
#include "people/house_totals.h"
#include "units/unit.h"
#include "world/handle_list.h"
#include "world/world.h"

namespace {

using house_totals::iClamp;
using house_totals::iSumOverCastles;

// The units in use stand at the front of the world's unit list; the walk ends at
// the first entry that is none or not in use.
template <class Value>
int64_t iSumOverUnits(const MHouse& house, Value value) {
  int64_t sum = 0;
  for (int32_t i = 0; i < kUnitCount; ++i) {
    const MUnitHandle unit = gWorld.units.pAt(i);
    if (unit.bIsNone() || !unit->bIsValid()) break;
    if (unit->pHouse().pGet() == &house) sum += value(unit);
  }
  return sum;
}

// What a unit adds to the house's soldiers: its troop sections and the soldiers it
// carries as goods.
int64_t iUnitSoldiers(const MUnitHandle& unit) {
  return static_cast<int64_t>(unit->iSoldiersOfTypes(15)) + unit->iSoldiers();
}

}  // namespace

int32_t MHouse::iTotalIronclads() const {
  if (!bIsValid()) return 0;
  return iClamp(ironclads + iSumOverUnits(*this, [](const MUnitHandle& u) {
                  return u->iKind() == 1 ? u->iIroncladSections() : 0;
                }));
}

int32_t MHouse::iTotalSoldiers() const {
  if (!bIsValid()) return 0;
  return iClamp(iSumOverCastles(*this, [](const MCastle& c) { return c.iSoldiers(); }) +
                iSumOverUnits(*this, iUnitSoldiers));
}

int32_t MHouse::iTotalTroops() const {
  if (!bIsValid()) return 0;
  return iClamp(iSumOverCastles(*this, [](const MCastle& c) { return int64_t{c.iSoldiers()} + c.iWounded(); }) +
                iSumOverUnits(*this, iUnitSoldiers));
}

int32_t MHouse::iTotalHorses() const {
  if (!bIsValid()) return 0;
  return iClamp(iSumOverCastles(*this, [](const MCastle& c) { return c.iHorses(); }) +
                iSumOverUnits(*this, [](const MUnitHandle& u) {
                  return int64_t{u->iCavalry()} + u->iMountedGunners() + u->iHorses();
                }));
}

int32_t MHouse::iTotalGuns() const {
  if (!bIsValid()) return 0;
  return iClamp(iSumOverCastles(*this, [](const MCastle& c) { return c.iGuns(); }) +
                iSumOverUnits(*this, [](const MUnitHandle& u) {
                  return int64_t{u->iGunners()} + u->iMountedGunners() + u->iGuns();
                }));
}

int32_t MHouse::iTotalCannon() const {
  if (!bIsValid()) return 0;
  return iClamp(iSumOverCastles(*this, [](const MCastle& c) { return c.iCannon(); }) +
                iSumOverUnits(*this, [](const MUnitHandle& u) {
                  return int64_t{u->bHasCannon() ? 1 : 0} + u->iCannons();
                }));
}
