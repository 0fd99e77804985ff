// Where a unit's mission leads: its target records and cell, the work in progress
// at the target, and setting a mission.
#include "map/hex_map.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/sjis.h"
#include "world/saturating.h"
#include "world/world.h"
#include "units/unit.h"

namespace {


}  // namespace

// --- Target records --------------------------------------------------------------------

MCastleHandle MUnit::pTargetCastle() const {
  // The same targetId field serves every kind of target, so the kind is checked first; otherwise a
  // commander's number could be looked up as a castle's. A mismatch gives the empty handle.
  return iTargetKind() == TARGET_CASTLE ? gWorld.pCastle(targetId) : MCastleHandle();
}

MCommanderHandle MUnit::pTargetCommander() const {
  return iTargetKind() == TARGET_COMMANDER ? gWorld.pCommander(targetId) : MCommanderHandle();
}

MUnitHandle MUnit::pTargetUnit() const { return iTargetKind() == TARGET_UNIT ? gWorld.pUnit(targetId) : MUnitHandle(); }

MPoint MUnit::ptTargetCell() const {
  // The cell is packed into 16 bits, the first coordinate in the high byte and the second in the
  // low one: 0x4848 unpacks to (72, 72). Each coordinate must therefore lie in 0..255.
  if (iTargetKind() != TARGET_CELL) return MPoint(-1, -1);
  return MPoint(targetId >> 8, targetId & 0xFF);
}

// Spies, ninjas, envoys, movers and ronin are seen only by themselves and by units
// of their own house.
MPoint MUnit::ptLocate(const MUnitHandle& unit, const MPoint& otherwise) const {
  if (!unit->bIsAgentKind() || unit.pGet() == this) return unit->ptPosition();
  const MHouseHandle house = pHouse();
  // The check for no house keeps two houseless units from passing as members of the same one.
  if (!house.bIsNone() && unit->pHouse() == house) return unit->ptPosition();
  return otherwise;
}

// Whenever the target can't be resolved, or is an agent this unit can't see, the answer is the
// unit's own position. vTakeTurn then finds no distance to walk and the unit stays where it is.
MPoint MUnit::ptTargetPosition() const {
  if (!bIsValid()) return MPoint(-1, -1);
  const MPoint own = position;
  switch (targetKind) {
    case TARGET_HOUSE: {
      const MHouseHandle house = gWorld.pHouse(targetId);
      if (!house->bIsValid()) return own;
      // Incitement is aimed at the head of the house in person, so his unit in the field comes
      // before the capital. If that unit is of an agent kind, its place isn't given away.
      if (missionState == COMMAND_INCITE) {
        const MUnitHandle headUnit = house->pHead()->pUnit();
        if (headUnit->bIsValid()) return headUnit->bIsAgentKind() ? own : headUnit->ptPosition();
      }
      const MCastleHandle capital = house->pCapital();
      return capital->bIsValid() ? capital->pPosition() : own;
    }
    case TARGET_CASTLE: {
      const MCastleHandle castle = gWorld.pCastle(targetId);
      return castle->bIsValid() ? castle->pPosition() : own;
    }
    case TARGET_COMMANDER: {
      const MCommanderHandle person = gWorld.pCommander(targetId);
      const MUnitHandle unit = person->pUnit();
      // A person who leads or travels with a valid unit is sought there first; the castle counts
      // only when there is none.
      if (unit->bIsValid()) return ptLocate(unit, own);
      const MCastleHandle castle = person->pCastle();
      return castle->bIsValid() ? castle->pPosition() : own;
    }
    case TARGET_UNIT: {
      const MUnitHandle unit = gWorld.pUnit(targetId);
      return unit->bIsValid() ? ptLocate(unit, own) : own;
    }
    case TARGET_PALACE: return gPalacePoint;
    case TARGET_CELL: return MPoint(targetId >> 8, targetId & 0xFF);
    default: return own;
  }
}

// Also true for a target that can't be resolved, since the position then falls back to the unit's
// own.
bool MUnit::bAtTarget() const { return bIsValid() && position == ptTargetPosition(); }

MHouseHandle MUnit::pTargetHouse(bool throughRecords) const {
  if (!bIsValid()) return MHouseHandle();
  if (targetKind == TARGET_HOUSE) return gWorld.pHouse(targetId);
  // Without throughRecords only a mission aimed directly at a house has an answer. With it, the
  // castle's owner or the house of the commander or unit is used; palace and cell targets still
  // give none.
  if (!throughRecords) return MHouseHandle();
  switch (targetKind) {
    case TARGET_CASTLE: return pTargetCastle()->pOwner();
    case TARGET_COMMANDER: return pTargetCommander()->pHouse();
    case TARGET_UNIT: return pTargetUnit()->pHouse();
    default: return MHouseHandle();
  }
}

const char* MUnit::sLocationName() const {
  if (!bIsValid()) return "";
  switch (targetKind) {
    case TARGET_HOUSE: {
      const MHouseHandle house = pTargetHouse(false);
      return house->bIsValid() ? house->sName() : "";
    }
    case TARGET_CASTLE: return pTargetCastle()->sDisplayName();
    case TARGET_COMMANDER: return pTargetCommander()->sFullName();
    case TARGET_UNIT: return pTargetUnit()->pLeader()->sFullName();
    case TARGET_PALACE: return SJ("京都御所");
    case TARGET_CELL: return gHexMap.sPlaceNameAt2(ptTargetCell());
    default: return "";
  }
}

// --- Work in progress --------------------------------------------------------------------

bool MUnit::bWorkingOnTarget(int32_t state) const {
  return bMissionIs(state) && workLeft > 0 && position == ptTargetPosition();
}

// Unlike the other work checks this one doesn't look at the unit's position.
bool MUnit::bWorkingFloodAttack() const { return bMissionIs(COMMAND_FLOOD_ATTACK) && workLeft > 0; }

bool MUnit::bWorkingBuildPort() const {
  if (!bMissionIs(COMMAND_BUILD_PORT) || workLeft <= 0) return false;
  const MPoint site = ptTargetPosition();
  // A port may be built from the site itself or from a neighbouring cell.
  return position == site || gHexMap.bAdjacent(position, site);
}

bool MUnit::bRepairingHere() const {
  // The unit must stand next to the castle; being on the castle's own cell doesn't count as
  // repairing.
  return bMissionIs(COMMAND_REPAIR) && workLeft > 0 && gHexMap.bAdjacent(position, ptTargetPosition());
}

bool MUnit::bTargetsCastle(const MCastleHandle& castle) const {
  // An empty handle asks about the home castle.
  const MCastleHandle aim = castle.bIsNone() ? pHomeCastle() : castle;
  if (aim.bIsNone()) return false;
  return bMissionIs(COMMAND_ENTER_CASTLE) && targetKind == TARGET_CASTLE && targetId == aim->iId();
}

// --- Setting a mission ---------------------------------------------------------------------

void MUnit::vGiveUpPortWorks() {
  if (bWorkingBuildPort()) gHexMap.iClearFlags(ptTargetPosition(), CELL_PORT_WORKS);
}

int32_t MUnit::iSetMission(int32_t state, int32_t newTargetKind, int32_t newTargetId, int32_t work) {
  if (!bIsValid()) return 0;
  // This must come before the fields below change, because it reads the old mission, target and
  // remaining work to find the cell whose port flag is to be cleared.
  vGiveUpPortWorks();
  missionState = state;
  targetKind = newTargetKind;
  targetId = static_cast<uint16_t>(newTargetId);
  return workLeft = iSatSet(work, workCap);
}

void MUnit::vReturnToCastle(const MCastleHandle& castle) {
  if (!bIsValid() || castle.bIsNone()) return;
  const MHouseHandle owner = castle->pOwner();
  // A castle without an owner is acceptable, but one held by another house leaves the present
  // mission untouched.
  if (!owner.bIsNone() && owner != pHouse()) return;
  missionState = COMMAND_ENTER_CASTLE;
  targetKind = TARGET_CASTLE;
  targetId = static_cast<uint16_t>(castle->iId());
  workLeft = 0;
}

void MUnit::vSetPlotTarget(int32_t state, const MCommanderHandle& person) {
  if (!bIsValid() || person.bIsNone() || !person->bIsValid()) return;
  // Plots aim at the person by default; incitement is turned towards his house and disruption
  // towards his unit.
  int32_t kindOfTarget = TARGET_COMMANDER;
  int32_t id = person->iNumber();
  if (state == COMMAND_INCITE) {
    kindOfTarget = TARGET_HOUSE;
    id = person->pHouse()->iNumber();
  } else if (state == COMMAND_DISRUPT) {
    kindOfTarget = TARGET_UNIT;
    id = person->pUnit()->iNumber();
  }
  vGiveUpPortWorks();
  missionState = state;
  targetKind = kindOfTarget;
  targetId = static_cast<uint16_t>(id);
  workLeft = 0;
}

bool MUnit::bBecomeMover() {
  if (!bIsWorkUnit()) return false;
  // The port flag has to be cleared while the mission still names its site, so before
  // vClearMission.
  vGiveUpPortWorks();
  kind = UNIT_MOVER;
  vClearMission();
  return true;
}
