#include "units/unit.h"

#include "people/castle.h"
#include "people/commander.h"
#include "shell/record_facts.h"
#include "shell/saturating.h"

int32_t gAllUnitsValid = 0;
MUnit gNoneUnit;
MUnit gUnits[744];

void vResetUnitsForTest() {
  for (MUnit& u : gUnits) u = MUnit();
  gNoneUnit = MUnit();
  gAllUnitsValid = 0;
}

bool MUnit::bIsValid() const { return gAllUnitsValid != 0 || (!leader.bIsNone() && leader->bIsValid()); }

int32_t MUnit::iSetNumber(int32_t n) { return number = iSatSet(n, numberCap); }

MCastleHandle MUnit::pHomeCastle() const { return bIsValid() ? homeCastle : MCastleHandle(); }

MCastleHandle MUnit::pSetHomeCastle(const MCastleHandle& castle) {
  if (!bIsValid()) return MCastleHandle();
  return homeCastle = castle;
}

MHouseHandle MUnit::pHouse() const { return pHomeCastle()->pOwner(); }

int32_t MUnit::iKind() const { return bIsValid() ? kind : -1; }

int32_t MUnit::iSetKind(int32_t k) {
  if (!bIsValid() || k < UNIT_ARMY || k > UNIT_RONIN) return -1;
  return kind = k;
}

bool MUnit::bLeaderHasActed() const { return bIsValid() && leader->bHasActed(); }

bool MUnit::bLeaderIsUprisingOrIndependent() const { return bIsValid() && leader->bIsUprisingOrIndependent(); }

MPoint MUnit::ptPosition() const { return bIsValid() ? position : MPoint(); }

MPoint MUnit::vSetPosition(const MPoint& cell) {
  if (!bIsValid()) return MPoint();
  return position = cell;
}

int32_t MUnit::iMission() const { return bIsValid() ? missionState : -1; }
int32_t MUnit::iSetMissionState(int32_t state) { return bIsValid() ? missionState = state : -1; }
int32_t MUnit::iTargetKind() const { return bIsValid() ? targetKind : -1; }
int32_t MUnit::iSetTargetKind(int32_t k) { return bIsValid() ? targetKind = k : -1; }
int32_t MUnit::iTargetId() const { return bIsValid() ? targetId : 0; }

int32_t MUnit::iSetTargetId(int32_t n) {
  if (!bIsValid()) return 0;
  targetId = static_cast<uint16_t>(n);
  return targetId;
}

int32_t MUnit::iWorkLeft() const { return bIsValid() ? workLeft : 0; }
int32_t MUnit::iSetWorkLeft(int32_t n) { return bIsValid() ? workLeft = iSatSet(n, workCap) : 0; }

int32_t MUnit::iSetMission(int32_t state, int32_t newTargetKind, int32_t newTargetId, int32_t work) {
  if (!bIsValid()) return 0;
  missionState = state;
  targetKind = newTargetKind;
  targetId = static_cast<uint16_t>(newTargetId);
  return workLeft = iSatSet(work, workCap);
}

MUnitHandle MUnit::pNextInCastle() const { return bIsValid() ? nextInCastle : MUnitHandle(); }

MUnitHandle MUnit::pSetNextInCastle(const MUnitHandle& next) {
  if (!bIsValid()) return MUnitHandle();
  return nextInCastle = next;
}

int32_t iRecordNumber(const MUnitHandle& unit) { return unit->iNumber(); }
bool bRecordInUse(const MUnitHandle& unit) { return unit->bIsValid(); }
MPoint ptUnitPosition(const MUnitHandle& unit) { return unit->ptPosition(); }
MCommanderHandle pUnitLeader(const MUnitHandle& unit) { return unit->pLeader(); }
MCastleHandle pSetUnitHomeCastle(const MUnitHandle& unit, const MCastleHandle& castle) {
  return unit->pSetHomeCastle(castle);
}
