// What the fate of castles and houses asks of units: a mission checked again after
// its target's land changed hands (MUnit::bCheckMission), a mission aimed at a person
// who changed sides (MUnit::bForgetCommander), a new target for a mission aimed at a
// castle that changed hands or at a house that is gone, and the two unit changes of
// a castle's fall: the unit goes into the castle under its new owner, or leaves its
// house as a ronin unit.
//
// Each goes to the unit's own rule. Tests of the fate of houses put a recorder in
// place of all six, so that the order of the steps can be read.
#pragma once

#include "world/handles.h"

class MUnitMissionChecks {
 public:
  virtual ~MUnitMissionChecks() = default;
  virtual bool bCheckMission(const MUnitHandle& unit) = 0;
  virtual bool bRetargetToCommander(const MUnitHandle& unit, const MCommanderHandle& person) = 0;
  virtual bool bFindMissionTarget(const MUnitHandle&, const MCastleHandle&) { return false; }
  virtual bool bFindWorkTarget(const MUnitHandle&, const MHouseHandle&) { return false; }
  virtual bool bEnterCastleAndRefresh(const MUnitHandle&, const MCastleHandle&) { return false; }
  virtual void vBecomeRonin(const MUnitHandle&) {}
};

// nullptr removes it. The object must outlive its use.
void vInstallUnitMissionChecks(MUnitMissionChecks* checks);

bool bCheckUnitMission(const MUnitHandle& unit);
bool bRetargetUnitToCommander(const MUnitHandle& unit, const MCommanderHandle& person);
bool bFindUnitMissionTarget(const MUnitHandle& unit, const MCastleHandle& castle);
bool bFindUnitWorkTarget(const MUnitHandle& unit, const MHouseHandle& house);
bool bUnitEnterCastleAndRefresh(const MUnitHandle& unit, const MCastleHandle& castle);
void vUnitBecomeRonin(const MUnitHandle& unit);
