/*
 * Routes six unit mission requests through one shared pointer, gChecks. While an object is
 * installed, it alone answers and the unit's own method is not called; with nullptr, the call goes
 * straight to the unit. The choice is made afresh on each call.
 */
#include "units/unit_missions.h"

#include "units/unit.h"

namespace {

MUnitMissionChecks* gChecks = nullptr;

}  // namespace

void vInstallUnitMissionChecks(MUnitMissionChecks* checks) { gChecks = checks; }

bool bCheckUnitMission(const MUnitHandle& unit) {
  return gChecks != nullptr ? gChecks->bCheckMission(unit) : unit->bCheckMission();
}

bool bRetargetUnitToCommander(const MUnitHandle& unit, const MCommanderHandle& person) {
  // Without an installed object, retargeting is the unit's bForgetCommander, just as
  // bFindUnitWorkTarget falls back to bForgetHouse.
  return gChecks != nullptr ? gChecks->bRetargetToCommander(unit, person) : unit->bForgetCommander(person);
}

bool bFindUnitMissionTarget(const MUnitHandle& unit, const MCastleHandle& castle) {
  return gChecks != nullptr ? gChecks->bFindMissionTarget(unit, castle) : unit->bFindMissionTarget(castle);
}

bool bFindUnitWorkTarget(const MUnitHandle& unit, const MHouseHandle& house) {
  return gChecks != nullptr ? gChecks->bFindWorkTarget(unit, house) : unit->bForgetHouse(house);
}

bool bUnitEnterCastleAndRefresh(const MUnitHandle& unit, const MCastleHandle& castle) {
  return gChecks != nullptr ? gChecks->bEnterCastleAndRefresh(unit, castle) : unit->bEnterCastleAndRefresh(castle);
}

void vUnitBecomeRonin(const MUnitHandle& unit) {
  if (gChecks != nullptr) {
    gChecks->vBecomeRonin(unit);
  } else {
    unit->vBecomeRonin();
  }
}
