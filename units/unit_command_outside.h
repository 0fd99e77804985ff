// The choosers the unit commands open, which come with the command windows: the
// player picks one of the persons (a plot's target) or one of the houses (the
// victim of an incitement). Until they land a quiet stand-in answers that nothing
// was picked; tests install recording ones.
#pragma once

#include <cstdint>

#include "world/handles.h"

class MUnitCommandOutside {
 public:
  virtual ~MUnitCommandOutside() = default;
  // The player picks one of the persons (none: the window was closed).
  virtual MCommanderHandle pChooseCommander(const MCommanderHandle* persons, int32_t count) = 0;
  virtual MHouseHandle pChooseHouse(const MHouseHandle* houses, int32_t count, uint16_t message) = 0;
};

class MQuietCommandOutside : public MUnitCommandOutside {
 public:
  MCommanderHandle pChooseCommander(const MCommanderHandle*, int32_t) override { return MCommanderHandle(); }
  MHouseHandle pChooseHouse(const MHouseHandle*, int32_t, uint16_t) override { return MHouseHandle(); }
};

// nullptr puts the quiet stand-in back.
void vInstallUnitCommandOutside(MUnitCommandOutside* outside);
MUnitCommandOutside& rCommandOutside();
