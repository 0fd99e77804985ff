#include "units/unit_missions.h"

#include "units/unit.h"
#include "world/data_faults.h"

namespace {

MUnitMissionChecks* gChecks = nullptr;

}  // namespace

void vInstallUnitMissionChecks(MUnitMissionChecks* checks) { gChecks = checks; }

bool bCheckUnitMission(const MUnitHandle& unit) {
  return gChecks != nullptr ? gChecks->bCheckMission(unit) : unit->bCheckMission();
}

bool bRetargetUnitToCommander(const MUnitHandle& unit, const MCommanderHandle& person) {
  return gChecks != nullptr ? gChecks->bRetargetToCommander(unit, person) : unit->bForgetCommander(person);
}

bool bFindUnitMissionTarget(const MUnitHandle& unit, const MCastleHandle& castle) {
  if (gChecks == nullptr) {
    vReportDataFault("unit mission target asked with no mission rules installed");
    return false;
  }
  return gChecks->bFindMissionTarget(unit, castle);
}

bool bFindUnitWorkTarget(const MUnitHandle& unit, const MHouseHandle& house) {
  if (gChecks == nullptr) {
    vReportDataFault("unit work target asked with no mission rules installed");
    return false;
  }
  return gChecks->bFindWorkTarget(unit, house);
}

bool bUnitEnterCastleAndRefresh(const MUnitHandle& unit, const MCastleHandle& castle) {
  if (gChecks == nullptr) {
    vReportDataFault("unit sent into a castle with no mission rules installed");
    return false;
  }
  return gChecks->bEnterCastleAndRefresh(unit, castle);
}

void vUnitBecomeRonin(const MUnitHandle& unit) {
  if (gChecks == nullptr) {
    vReportDataFault("unit made ronin with no mission rules installed");
    return;
  }
  gChecks->vBecomeRonin(unit);
}
