// A house's totals that reach beyond its castles' stocks: the troops, horses, guns,
// cannon and ironclads of its units.
#include "people/castle.h"
#include "people/house.h"
#include "people/house_totals.h"
#include "people/unit_facts.h"
#include "world/handle_list.h"
#include "world/record_facts.h"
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
    if (unit.bIsNone() || !bRecordInUse(unit)) break;
    if (pUnitHouse(unit).pGet() == &house) sum += value(unit);
  }
  return sum;
}

// What a unit adds to the house's soldiers: its troop sections and the soldiers it
// carries as goods.
int64_t iUnitSoldiers(const MUnitHandle& unit) {
  return static_cast<int64_t>(iUnitSoldiersOfTypes(unit, 15)) + iUnitGoodsSoldiers(unit);
}

}  // namespace

int32_t MHouse::iTotalIronclads() const {
  if (!bIsValid()) return 0;
  return iClamp(ironclads + iSumOverUnits(*this, [](const MUnitHandle& u) {
                  return iUnitKind(u) == 1 ? iUnitSectionsWithBit2(u) : 0;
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
                  return int64_t{iUnitCavalry(u)} + iUnitMountedGunners(u) + iUnitGoodsHorses(u);
                }));
}

int32_t MHouse::iTotalGuns() const {
  if (!bIsValid()) return 0;
  return iClamp(iSumOverCastles(*this, [](const MCastle& c) { return c.iGuns(); }) +
                iSumOverUnits(*this, [](const MUnitHandle& u) {
                  return int64_t{iUnitGunners(u)} + iUnitMountedGunners(u) + iUnitGoodsGuns(u);
                }));
}

int32_t MHouse::iTotalCannon() const {
  if (!bIsValid()) return 0;
  return iClamp(iSumOverCastles(*this, [](const MCastle& c) { return c.iCannon(); }) +
                iSumOverUnits(*this, [](const MUnitHandle& u) {
                  return int64_t{bUnitHasCannon(u) ? 1 : 0} + iUnitGoodsCannons(u);
                }));
}
