// Turning a free unit record into a unit of a given kind: the common set-up, the
// armies, transports, agents and work parties formed from castles, movers and
// ronin, and the armies of risings.
#include "map/hex_map.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/util.h"
#include "world/game_state.h"
#include "world/world.h"
#include "units/unit.h"
#include "units/unit_cell_index.h"

namespace {


// The cell keeps its unit mark while any unit in use still stands on it.
void vClearUnitMarkUnlessOccupied(const MPoint& cell, const MUnit* leaving) {
  // The scan covers the whole unit table. The leaving unit has to be skipped by address, because
  // vUndoCreation calls this while that record is still in use and still stands on the cell; it
  // would otherwise count as an occupant and keep the mark alive.
  for (const MUnit& u : gUnits) {
    if (&u != leaving && u.bIsValid() && u.ptPosition() == cell) return;
  }
  gHexMap.iClearFlags(cell, CELL_UNIT);
}

}  // namespace

// Every refusal comes before the first write, so a false result leaves the record, the leader and
// the map as they were. On success the unit has no goods, no mission and empty sections, and the
// creators below add their loads and targets on top. They must therefore call this first.
bool MUnit::bCreate(const MCommanderHandle& newLeader, int32_t newKind, const MPoint& cell, int32_t newFacing) {
  if (this == &gNoneUnit || bIsValid()) return false;
  if (newLeader.bIsNone() || !newLeader->bIsValid()) return false;
  if (newKind < UNIT_ARMY || newKind > UNIT_RONIN || newFacing < 0 || newFacing > 3) return false;

  leader = newLeader;
  gUnitCellIndex.vNoteLeader(iTableSlot());
  kind = newKind;
  facing = newFacing;
  vPlaceAt(cell);
  gHexMap.iSetFlags(cell, CELL_UNIT);
  leader->iSetUnitNumber(number);

  // A ronin or a person out of service leaves from no castle; anyone else leaves
  // his castle, and his unit joins its chain unless it is a ronin's.
  const int32_t status = leader->iStatus();
  // The test relies on the order of the status values: STATUS_DAIMYO up to, but not including,
  // STATUS_RONIN counts as being in service.
  homeCastle = status >= STATUS_DAIMYO && status < STATUS_RONIN ? leader->pCastle() : MCastleHandle();
  // The old link is cleared before the unit joins a chain, so that a link made by the joining is
  // not wiped.
  nextInCastle = MUnitHandle();
  if (!homeCastle.bIsNone()) {
    homeCastle->bRemoveCommander(leader);
    if (kind != UNIT_RONIN && leader->bIsActive()) homeCastle->vAddUnit(*this);
  }

  // Armies replace this default cap before they load their goods.
  goodsCap[GOODS_PROVISIONS] = kGoodsCapDefault;
  for (int32_t i = 0; i < kGoodsCount; ++i) goods[i] = 0;
  autoWork = AUTO_NONE;
  vClearMission();
  for (MTroopSection& s : sections) s = MTroopSection{TROOP_FOOT, -1, 0, 0};
  flags = 0;
  // The unit is counted only once nothing can fail any more; vUndoCreation gives the count back.
  gWorld.vCountUnitTaken();
  return true;
}

// Only a work party sent to repair a castle that is not there is taken back: the
// leader returns to his castle and no longer counts as leading a unit.
void MUnit::vUndoCreation() {
  // The leader handle is needed for the castle, the unit number and the return home, so it is
  // cleared only after those steps.
  const MCastleHandle castle = leader->pCastle();
  if (!castle.bIsNone()) {
    castle->vRemoveUnit(*this);
    castle->vAddCommander(leader);
  }
  leader->iSetUnitNumber(0);
  vClearUnitMarkUnlessOccupied(position, this);
  // The in-use test depends on the leader, so this is the step that frees the record. The cell
  // index is told afterwards, when the record can really be found free.
  leader = MCommanderHandle();
  gUnitCellIndex.vNoteRecordMayBeFree();
  nextInCastle = MUnitHandle();
  gWorld.vCountUnitFreed();
}

// The amounts go through iSetGoods, so an army's higher provisions cap has to be in place before
// this call; a transport keeps the cap from bCreate.
void MUnit::vTakeFormationGoods(const MArmyFormation& formation) {
  for (int32_t i = 0; i < kGoodsCount; ++i) iSetGoods(i, formation.goods[i]);
}

// Mission and target are taken independently of each other. Only castles and units are accepted as
// targets; with another kind the target stays as bCreate left it, and the unit is still created.
void MUnit::vTakeFormationMission(const MArmyFormation& formation) {
  if (formation.mission != COMMAND_NONE) missionState = formation.mission;
  if (formation.targetKind == TARGET_CASTLE || formation.targetKind == TARGET_UNIT) {
    targetKind = formation.targetKind;
    targetId = static_cast<uint16_t>(formation.targetId);
  }
}

bool MUnit::bCreateArmy(const MCommanderHandle& newLeader, const MPoint& cell, int32_t newFacing,
                        const MArmyFormation& formation) {
  if (!bCreate(newLeader, UNIT_ARMY, cell, newFacing)) return false;
  goodsCap[GOODS_PROVISIONS] = kArmyProvisionsCap;
  vTakeFormationGoods(formation);
  for (int32_t i = 0; i < kSectionCount; ++i) {
    iSetSectionTroopType(i, formation.troopTypes[i]);
    iSetSectionCell(i, formation.formationCells[i]);
    iSetSectionSoldiers(i, formation.soldiers[i]);
  }
  // Cannon and ironclad are yes-or-no marks here: one or several in the formation give the same
  // result.
  if (formation.cannon != 0) bSetCannon();
  if (formation.ironclad != 0) bSetIronclad();
  vTakeFormationMission(formation);
  return true;
}

// A transport fills no sections. Whatever soldiers it carries travel as goods, beside the money
// and provisions.
bool MUnit::bCreateTransport(const MCommanderHandle& newLeader, const MPoint& cell, int32_t newFacing,
                             const MArmyFormation& formation) {
  if (!bCreate(newLeader, UNIT_TRANSPORT, cell, newFacing)) return false;
  vTakeFormationGoods(formation);
  vTakeFormationMission(formation);
  return true;
}

// The target test relies on the order of the target kinds from TARGET_CASTLE to TARGET_UNIT. A
// kind outside that range is dropped without failing, so true means that the agent exists, not
// that he has a target.
bool MUnit::bCreateAgent(const MCommanderHandle& newLeader, int32_t newKind, const MPoint& cell, int32_t newFacing,
                         int32_t money, int32_t newTargetKind, int32_t newTargetId) {
  if (!bCreate(newLeader, newKind, cell, newFacing)) return false;
  iSetGoods(GOODS_MONEY, money);
  if (newTargetKind >= TARGET_CASTLE && newTargetKind <= TARGET_UNIT) {
    targetKind = newTargetKind;
    targetId = static_cast<uint16_t>(newTargetId);
  }
  return true;
}

bool MUnit::bCreateSpy(const MCommanderHandle& newLeader, const MPoint& cell, int32_t newFacing, int32_t money,
                       int32_t newTargetKind, int32_t newTargetId) {
  return bCreateAgent(newLeader, UNIT_SPY, cell, newFacing, money, newTargetKind, newTargetId);
}

bool MUnit::bCreateNinja(const MCommanderHandle& newLeader, const MPoint& cell, int32_t newFacing, int32_t money,
                         int32_t newTargetKind, int32_t newTargetId) {
  return bCreateAgent(newLeader, UNIT_NINJA, cell, newFacing, money, newTargetKind, newTargetId);
}

bool MUnit::bCreateEnvoy(const MCommanderHandle& newLeader, const MPoint& cell, int32_t newFacing, int32_t money,
                         int32_t newTargetKind, const MHouseHandle& targetHouse) {
  if (!bCreate(newLeader, UNIT_ENVOY, cell, newFacing)) return false;
  iSetGoods(GOODS_MONEY, money);
  if (newTargetKind == TARGET_HOUSE) {
    targetKind = TARGET_HOUSE;
    if (!targetHouse.bIsNone()) targetId = static_cast<uint16_t>(targetHouse->iNumber());
  } else if (newTargetKind == TARGET_PALACE) {
    // The palace is identified by its kind alone, so no id is stored.
    targetKind = TARGET_PALACE;
  }
  return true;
}

// The work must lie between firstWork and lastWork, both included, which ties the callers to the
// order of the command values. Work outside the range, or a cell off the map, is left out
// separately and the party is still created.
bool MUnit::bCreateWorkParty(const MCommanderHandle& newLeader, int32_t newKind, const MPoint& cell, int32_t newFacing,
                             int32_t work, const MPoint& workCell, int32_t firstWork, int32_t lastWork) {
  if (!bCreate(newLeader, newKind, cell, newFacing)) return false;
  if (work >= firstWork && work <= lastWork) missionState = work;
  if (bCellInside(workCell)) {
    targetKind = TARGET_CELL;
    targetId = iPackCell(workCell);
  }
  return true;
}

bool MUnit::bCreateFarming(const MCommanderHandle& newLeader, const MPoint& cell, int32_t newFacing, int32_t work,
                           const MPoint& workCell) {
  return bCreateWorkParty(newLeader, UNIT_FARMING, cell, newFacing, work, workCell, COMMAND_RECLAIM,
                          COMMAND_FLOOD_CONTROL);
}

bool MUnit::bCreateCommerce(const MCommanderHandle& newLeader, const MPoint& cell, int32_t newFacing, int32_t work,
                            const MPoint& workCell) {
  return bCreateWorkParty(newLeader, UNIT_COMMERCE, cell, newFacing, work, workCell, COMMAND_BUILD_TOWN,
                          COMMAND_ABOLISH_BARRIER);
}

bool MUnit::bCreateBuilding(const MCommanderHandle& newLeader, const MPoint& cell, int32_t newFacing, int32_t work,
                            const MPoint& workCell) {
  if (!bCreate(newLeader, UNIT_BUILDING, cell, newFacing)) return false;
  switch (work) {
    case COMMAND_BUILD_PORT:
    case COMMAND_BUILD_CASTLE:
    case COMMAND_DEMOLISH:
    case COMMAND_BUILD_SMITHY:
    case COMMAND_BUILD_CHURCH:
      missionState = work;
      if (bCellInside(workCell)) {
        targetKind = TARGET_CELL;
        targetId = iPackCell(workCell);
      }
      break;
    case COMMAND_REPAIR: {
      targetKind = TARGET_CASTLE;
      const MCastleHandle castle = gHexMap.pCastleOnCell(workCell);
      if (castle.bIsNone()) {
        // By now bCreate has taken the leader out of his castle, marked the cell and counted the
        // unit. Returning false alone would leave a live unit behind, so all this is reversed
        // first.
        vUndoCreation();
        return false;
      }
      targetId = static_cast<uint16_t>(castle->iId());
      missionState = COMMAND_REPAIR;
      break;
    }
    default:
      // A village's site and mission are set by the caller.
      break;
  }
  return true;
}

// Without a castle the mover is still created, but stands without a mission.
bool MUnit::bCreateMover(const MCommanderHandle& newLeader, const MPoint& cell, int32_t newFacing,
                         const MCastleHandle& castle) {
  if (!bCreate(newLeader, UNIT_MOVER, cell, newFacing)) return false;
  if (!castle.bIsNone()) {
    targetKind = TARGET_CASTLE;
    targetId = static_cast<uint16_t>(castle->iId());
    missionState = COMMAND_ENTER_CASTLE;
  }
  return true;
}

bool MUnit::bCreateRonin(const MCommanderHandle& newLeader, const MPoint& cell) {
  if (!bCreate(newLeader, UNIT_RONIN, cell, iRandomBelow(4))) return false;
  // The leader may still have been in a castle's service when bCreate read his status. For this
  // kind bCreate joins no chain, so dropping the handle is enough and nothing has to be unlinked.
  homeCastle = MCastleHandle();
  return true;
}

// --- Risings ---------------------------------------------------------------------------

bool MUnit::bPlaceArmyRandom(const MCommanderHandle& newLeader, const MPoint& cell, int32_t soldiers) {
  const int32_t newFacing = iRandomBelow(4);
  // A unit already in use is moved and turned into the army, keeping its present leader; only a
  // free record goes through bCreate.
  if (bIsValid()) {
    kind = UNIT_ARMY;
    facing = newFacing;
    const MPoint old = position;
    vPlaceAt(cell);
    // The old mark is cleared before the new one is set. If both cells are the same, the clearing
    // may remove the mark and the next line restores it; the other order would leave the unit on
    // an unmarked cell.
    vClearUnitMarkUnlessOccupied(old, this);
    gHexMap.iSetFlags(cell, CELL_UNIT);
  } else if (!bCreate(newLeader, UNIT_ARMY, cell, newFacing)) {
    return false;
  }
  // A rising belongs to no castle, so it leaves any castle's chain it was in.
  if (!homeCastle.bIsNone()) homeCastle->vRemoveUnit(*this);
  homeCastle = MCastleHandle();
  nextInCastle = MUnitHandle();
  // The status changes only now because bCreate reads it to find the castle the leader departs
  // from.
  leader->iSetStatus(STATUS_INDEPENDENT);
  leader->iSetRank(RANK_SENIOR_ELDER);

  goodsCap[GOODS_PROVISIONS] = kArmyProvisionsCap;
  for (int32_t i = 0; i < kGoodsCount; ++i) iSetGoods(i, i == GOODS_PROVISIONS ? kArmyProvisionsCap : 0);
  for (int32_t i = 0; i < kSectionCount; ++i) {
    iSetSectionTroopType(i, TROOP_FOOT);
    // The sections take consecutive formation cells from 0 to 8, starting from the month and
    // wrapping round: in month 7 the first three get cells 7, 8 and 0.
    iSetSectionCell(i, (i + gGameState.iMonth()) % 9);
    iSetSectionSoldiers(i, soldiers / kSectionCount);
  }
  return true;
}

void MUnit::vLoadRising(int32_t soldiers, int32_t troopType, bool religious) {
  goodsCap[GOODS_PROVISIONS] = kArmyProvisionsCap;
  // Religious risings are divided into elevenths: each section gets two shares and the first one
  // more. With 115 soldiers the share is 10, so the first section is given 30 and the others 20.
  // Integer division drops the remainder in both modes.
  const int32_t share = religious ? soldiers / 11 : soldiers / kSectionCount;
  const int8_t* cells = gRisingFormations[iRandomBelow(3)];
  for (int32_t i = 0; i < kSectionCount; ++i) {
    iSetSectionTroopType(i, troopType);
    iSetSectionCell(i, cells[i]);
    iSetSectionSoldiers(i, religious ? 2 * share : share);
  }
  if (religious) {
    iAddSectionSoldiers(0, share);
    // The total is taken after the sections are filled, giving one measure of provisions for each
    // soldier counted, up to the cap.
    const int32_t total = iSoldiersOfTypes(0xF);
    iSetGoods(GOODS_PROVISIONS, total < kArmyProvisionsCap ? total : kArmyProvisionsCap);
  }
  // The castle is looked up from the unit's own position, so the unit must be placed before this
  // runs. Where no castle is found, the mission is left alone.
  const MCastleHandle castle = gHexMap.pCastleAt(position);
  if (!castle.bIsNone()) {
    missionState = COMMAND_ATTACK;
    targetKind = TARGET_CASTLE;
    targetId = static_cast<uint16_t>(castle->iId());
    workLeft = 0;
  }
}

bool MUnit::bCreateRaidArmy(const MCommanderHandle& newLeader, const MPoint& cell, int32_t newFacing,
                            int32_t soldiers) {
  if (!bCreate(newLeader, UNIT_ARMY, cell, newFacing)) return false;
  vLoadRising(soldiers, TROOP_GUNS, true);
  return true;
}

bool MUnit::bCreateRaidArmyEven(const MCommanderHandle& newLeader, const MPoint& cell, int32_t newFacing,
                                int32_t soldiers) {
  if (!bCreate(newLeader, UNIT_ARMY, cell, newFacing)) return false;
  vLoadRising(soldiers, TROOP_FOOT, false);
  return true;
}
