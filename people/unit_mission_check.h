// Checking a unit's mission again after a castle's land shrank (its target cell
// may now lie in other hands) is a rule of the unit records that they do not
// answer yet. Until they do, castles make the check through this interface, which
// the unit side installs; with none installed no mission is checked.
#pragma once

#include "world/handles.h"

class MUnitMissionCheck {
 public:
  virtual ~MUnitMissionCheck() = default;
  // Re-checks the mission of a unit in use; answers whether it still stands.
  virtual bool bCheckMission(const MUnitHandle& unit) = 0;
};

// The check is not owned; nullptr removes it.
void vInstallUnitMissionCheck(MUnitMissionCheck* check);
MUnitMissionCheck* pUnitMissionCheck();
