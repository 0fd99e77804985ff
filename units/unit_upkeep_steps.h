// The parts of a unit's month that other subsystems carry out: sending a beaten
// army home, and the ronin's wanderings. The turn engine installs its own steps;
// until then quiet steps stand in, and tests install recording ones.
#pragma once

#include <cstdint>

#include "platform/geometry.h"

class MUnit;

class MUnitUpkeepSteps {
 public:
  virtual ~MUnitUpkeepSteps() = default;
  // The unit is dissolved and its leader goes home with it.
  virtual void vSendHome(MUnit& unit) = 0;
  // The next place a ronin heads for once he has reached his target.
  virtual MPoint ptRoninDestination(const MUnit& unit) = 0;
  // One month's walk toward the unit's target.
  virtual int32_t iMoveAlongPath(MUnit& unit) = 0;
};

// nullptr puts the quiet steps back: nobody goes home, a ronin
// picks his next castle by the turn's own rule but does not walk.
void vInstallUnitUpkeepSteps(MUnitUpkeepSteps* steps);
MUnitUpkeepSteps& rUnitUpkeepSteps();
