// The mission checks that castles, houses and persons ask of units: a mission
// checked again after its target's land changed hands, a mission aimed at a person
// that follows him when he changes, a mission aimed at a castle that changed hands
// or at a house that is gone; and the two unit changes of a castle's fall: the unit
// goes into the castle under its new owner, or leaves its house as a ronin unit. They belong to the rules of missions on arrival,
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
