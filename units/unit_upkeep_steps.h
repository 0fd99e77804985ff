// The part of a unit's month that the map window carries out: the map following
// the unit before its leader speaks. Until it is linked a quiet step stands in, and
// tests install recording ones.
#pragma once

#include <cstdint>

#include "platform/geometry.h"

class MUnit;

class MUnitUpkeepSteps {
 public:
  virtual ~MUnitUpkeepSteps() = default;
  // The map centres on the cell before the leader speaks (the arrival animation).
  virtual void vCentreOn(const MPoint& cell) = 0;
};

// nullptr puts the quiet step back: no view moves.
void vInstallUnitUpkeepSteps(MUnitUpkeepSteps* steps);
MUnitUpkeepSteps& rUnitUpkeepSteps();
