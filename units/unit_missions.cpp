#include "units/unit_missions.h"

#include "world/data_faults.h"

namespace {

MUnitMissionChecks* gChecks = nullptr;

}  // namespace

void vInstallUnitMissionChecks(MUnitMissionChecks* checks) { gChecks = checks; }

bool bCheckUnitMission(const MUnitHandle& unit) {
  if (gChecks == nullptr) {
    vReportDataFault("unit mission check asked with no mission rules installed");
    return false;
  }
  return gChecks->bCheckMission(unit);
}

bool bRetargetUnitToCommander(const MUnitHandle& unit, const MCommanderHandle& person) {
  if (gChecks == nullptr) {
    vReportDataFault("unit mission retarget asked with no mission rules installed");
    return false;
  }
  return gChecks->bRetargetToCommander(unit, person);
}
