// The two mission checks that castles and persons ask of units: a mission checked
// again after its target's land changed hands, and a mission aimed at a person that
// follows him when he changes. They belong to the rules of missions on arrival,
// which come with the unit executors; until those land, the checks reach them
// through this interface, and a check with nothing installed reports itself as a
// data fault instead of answering silently.
#pragma once

#include "world/handles.h"

class MUnitMissionChecks {
 public:
  virtual ~MUnitMissionChecks() = default;
  virtual bool bCheckMission(const MUnitHandle& unit) = 0;
  virtual bool bRetargetToCommander(const MUnitHandle& unit, const MCommanderHandle& person) = 0;
};

// nullptr removes it. The object must outlive its use.
void vInstallUnitMissionChecks(MUnitMissionChecks* checks);

bool bCheckUnitMission(const MUnitHandle& unit);
bool bRetargetUnitToCommander(const MUnitHandle& unit, const MCommanderHandle& person);
