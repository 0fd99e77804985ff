// How a unit ends: it goes into a castle, leaves the map, is sent home as a mover
// or becomes a ronin; and the missions of other units that lose their target.
#include <cstdio>
#include <cstdlib>

#include "map/hex_map.h"
#include "map/map_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "world/world.h"
#include "units/unit.h"
#include "units/unit_cell_index.h"
#include "windows/army_detail_window.h"
#include "windows/unit_detail_window.h"
#include "windows/unit_info_window.h"

namespace {

constexpr int32_t kCannonMerit = 5;
constexpr int32_t kGoodsPerMerit = 20000;
constexpr int32_t kLastFormationCell = 8;
constexpr int32_t kTroopTypeCount = 4;


// Another unit in use stands on the cell, by walking every record.
bool bOtherUnitOnCellByWalk(const MPoint& cell, const MUnit* leaving) {
  for (const MUnit& u : gUnits) {
    if (&u != leaving && u.bIsValid() && u.ptPosition() == cell) return true;
  }
  return false;
}

// The cell keeps its unit mark while another unit in use stands on it. The cell
// index names the records standing there, so a removal no longer walks them all.
void vClearUnitMarkUnlessOccupied(const MPoint& cell, const MUnit* leaving) {
  if (!bCellInside(cell)) return;
  bool occupied = false;
  gUnitCellIndex.vForEachOn(cell, [&](int32_t slot) {
    const MUnit& u = gUnits[slot];
    if (&u != leaving && u.bIsValid() && u.ptPosition() == cell) occupied = true;
  });
  if (gCheckUnitIndex != 0 && occupied != bOtherUnitOnCellByWalk(cell, leaving)) {
    std::fprintf(stderr, "unit cell index: whether another unit stands on (%d, %d) differs from the walk\n", cell.x,
                 cell.y);
    std::abort();
  }
  if (!occupied) gHexMap.iClearFlags(cell, CELL_UNIT);
}

}  // namespace

// --- Entering castles ---------------------------------------------------------------------

bool MUnit::bEnterCastle(const MCastleHandle& given) {
  if (!bIsValid()) return false;
  const MCastleHandle castle = given.bIsNone() ? gHexMap.pCastleOnCell(position) : given;
  if (!bInUse(castle)) return false;
  const MHouseHandle house = pHouse();
  if (castle->bHasNoOwner()) {
    if (house.bIsNone() || !house->bIsValid()) return false;
    house->bAddCastle(castle);
    castle->pSetOwner(house);
    castle->bUnmarkDelegated();
    castle->pSetFrontCastle(MCastleHandle());
  } else if (castle->pOwner() != house) {
    return false;
  }

  if (kind == UNIT_TRANSPORT && castle != homeCastle) {
    leader->iGainMerit(kCannonMerit * goods[GOODS_CANNONS], true);
    const int32_t carried =
        goods[GOODS_MONEY] + goods[GOODS_PROVISIONS] + goods[GOODS_HORSES] + goods[GOODS_GUNS] + goods[GOODS_SOLDIERS];
    leader->iGainMerit(carried / kGoodsPerMerit + 1, true);
  }
  castle->iAddGold(goods[GOODS_MONEY]);
  castle->iAddFood(goods[GOODS_PROVISIONS]);
  castle->iAddHorses(goods[GOODS_HORSES]);
  castle->iAddGuns(goods[GOODS_GUNS]);
  castle->iAddSoldiers(goods[GOODS_SOLDIERS]);
  castle->iAddCannon(goods[GOODS_CANNONS]);
  for (const MTroopSection& s : sections) {
    if (s.soldiers <= 0) continue;
    castle->iAddSoldiers(s.soldiers);
    if (s.troopType == TROOP_CAVALRY || s.troopType == TROOP_MOUNTED_GUNS) castle->iAddHorses(s.soldiers);
    if (s.troopType == TROOP_GUNS || s.troopType == TROOP_MOUNTED_GUNS) castle->iAddGuns(s.soldiers);
  }
  if (bHasCannon()) castle->iAddCannon(1);
  if (bHasIronclad()) house->iAddIronclads(1);

  const MCommanderHandle person = leader;
  vRemove(true);
  castle->vAddCommander(person);
  if (gUnitInfoWindow.bShown()) {
    gUnitInfoWindow.vSetUnit(MUnitHandle());
    gUnitInfoWindow.vOpen();
  }
  if (!given.bIsNone() && castle->bDelegated() && person->bIsDaimyo() && person->pHouse()->bIsPlayer()) {
    gMapWindow.vRedrawWhole();
  }
  return true;
}

bool MUnit::bEnterCastleAndRefresh(const MCastleHandle& castle) {
  const MCommanderHandle person = pLeader();
  if (!bEnterCastle(castle)) return false;
  person->bSetActed();
  return true;
}

// --- Removal ------------------------------------------------------------------------------

void MUnit::vRemove(bool leaderHandled) {
  if (!bIsValid()) return;
  const MUnitHandle self(*this);
  if (gUnitDetailWindow.pUnit() == self) gUnitDetailWindow.vClose();
  if (gArmyDetailWindow.pUnit() == self) gArmyDetailWindow.vClose();
  // The information panel is drawn again once the record is gone, so that it shows
  // no unit rather than the one just removed.
  const bool shownInPanel = gUnitInfoWindow.bShown() && gUnitInfoWindow.pUnit() == self;
  vGiveUpPortWorks();
  const MCommanderHandle person = leader;
  const MCastleHandle home = homeCastle;
  const MPoint cell = position;
  const int32_t ownNumber = number;
  person->iSetUnitNumber(0);

  if (bInUse(home)) {
    // A rebel's or a ronin's unit is in no chain as a rule; unlinking is harmless
    // when it is absent, and a unit left in a chain would outlive its record.
    home->vRemoveUnit(*this);
    if (!leaderHandled && bInUse(person)) {
      const MHouseHandle owner = home->pOwner();
      if (!owner.bIsNone() && owner == person->pHouse()) {
        home->vAddCommander(person);
        if (person->bIsDaimyo()) {
          owner->bRemoveCastle(home);
          owner->bAddCastle(home);
        }
      } else if (!person->bPlaceUnit(MUnitHandle(), MPoint(-1, -1))) {
        // Every unit record is taken: he has nowhere to stand.
        person->bDie(MHouseHandle());
      }
    }
  } else if (!leaderHandled && bInUse(person)) {
    person->bDie(MHouseHandle());
  }

  vNotifyUnitRemoved();
  // The record is about to be freed and its number given to the next unit: no
  // mission may keep pointing at it, whatever its leader's notice flag says.
  // The target is read first: few records aim at this one, and the in-use test
  // reads the leader's record.
  for (MUnit& other : gUnits) {
    if (other.targetKind != TARGET_UNIT || other.targetId != ownNumber || &other == this) continue;
    if (other.bIsValid()) other.iSetMission(COMMAND_NONE, TARGET_NONE, 0, 0);
  }
  gWorld.vCountUnitFreed();

  for (int32_t i = 0; i < kGoodsCount; ++i) goods[i] = 0;
  autoWork = AUTO_NONE;
  vClearMission();
  vPlaceAt(MPoint(-1, -1));
  nextInCastle = MUnitHandle();
  homeCastle = MCastleHandle();
  flags = 0;
  for (MTroopSection& s : sections) s = MTroopSection{TROOP_NONE, -1, 0, 0};
  leader = MCommanderHandle();
  gUnitCellIndex.vNoteRecordMayBeFree();

  vClearUnitMarkUnlessOccupied(cell, this);
  gMapWindow.vDrawCell(cell);
  if (shownInPanel) gUnitInfoWindow.vOpen();
}

bool MUnit::vBecomeRonin() {
  if (!bIsValid()) return false;
  vGiveUpPortWorks();
  if (bInUse(homeCastle)) homeCastle->vRemoveUnit(*this);
  homeCastle = MCastleHandle();
  nextInCastle = MUnitHandle();
  kind = UNIT_RONIN;
  for (MTroopSection& s : sections) {
    s.soldiers = 0;
    s.flags = static_cast<uint16_t>(s.flags & ~SECTION_BROKEN);
  }
  bClearCannotAct();
  for (int32_t i = 0; i < kGoodsCount; ++i) goods[i] = 0;
  leader->vBecomeRonin();
  vClearMission();
  gMapWindow.vDrawCell(position);
  vNotifyUnitRemoved();
  return true;
}

bool MUnit::vSendHome() {
  if (!bIsValid()) return false;
  if (bWorkingBuildPort()) {
    gHexMap.iClearFlags(ptTargetPosition(), CELL_PORT_WORKS);
  } else if (bIsArmyOrNavy()) {
    int32_t total = 0;
    int32_t horses = 0;
    int32_t guns = 0;
    for (MTroopSection& s : sections) {
      total += s.soldiers;
      if (s.troopType == TROOP_CAVALRY || s.troopType == TROOP_MOUNTED_GUNS) horses += s.soldiers;
      if (s.troopType == TROOP_GUNS || s.troopType == TROOP_MOUNTED_GUNS) guns += s.soldiers;
      s.soldiers = 0;
      s.flags = static_cast<uint16_t>(s.flags & ~SECTION_BROKEN);
    }
    if (bInUse(homeCastle)) {
      homeCastle->iAddSoldiers(total / 2);
      homeCastle->iAddHorses(horses / 2);
      homeCastle->iAddGuns(guns / 2);
    }
    bClearCannotAct();
  }
  for (int32_t i = 0; i < kGoodsCount; ++i) goods[i] = 0;
  kind = UNIT_MOVER;
  // A unit without a castle to go to would walk toward no place at all.
  if (bInUse(homeCastle)) {
    iSetMission(COMMAND_ENTER_CASTLE, TARGET_CASTLE, homeCastle->iId(), 0);
  } else {
    iSetMission(COMMAND_NONE, TARGET_NONE, 0, 0);
  }
  gMapWindow.vDrawCell(position);
  vNotifyUnitRemoved();
  return true;
}

// --- Missions that lose their target ----------------------------------------------------

bool MUnit::bForgetHouse(const MHouseHandle& house) {
  if (!bIsValid() || house.bIsNone() || kind == UNIT_RONIN || bLeaderIsUprisingOrIndependent()) return false;
  if (targetKind != TARGET_HOUSE || targetId != house->iNumber()) return false;
  iSetMission(COMMAND_NONE, TARGET_NONE, 0, 0);
  return true;
}

bool MUnit::bFindMissionTarget(const MCastleHandle& castle) {
  if (!bIsValid() || !bInUse(castle) || kind == UNIT_RONIN || bLeaderIsUprisingOrIndependent()) return false;
  if (targetKind != TARGET_CASTLE || targetId != castle->iId()) return false;
  const MHouseHandle owner = castle->pOwner();
  const bool ownerless = owner.bIsNone();
  const bool ours = !ownerless && owner == pHouse();
  switch (missionState) {
    case COMMAND_ATTACK:
    case COMMAND_FLOOD_ATTACK:
      if (!ownerless && !ours && bEnemyOfHouse(owner)) return false;
      if (ownerless || ours) {
        iSetMission(COMMAND_ENTER_CASTLE, TARGET_CASTLE, castle->iId(), 0);
      } else {
        iSetMission(COMMAND_NONE, TARGET_NONE, 0, 0);
      }
      return true;
    case COMMAND_SUPPLY:
    case COMMAND_REPAIR:
      if (ours) return false;
      iSetMission(COMMAND_NONE, TARGET_NONE, 0, 0);
      return true;
    case COMMAND_ENTER_CASTLE:
      if (ours || (ownerless && bIsArmyOrNavy())) return false;
      iSetMission(COMMAND_NONE, TARGET_NONE, 0, 0);
      return true;
    default:
      return false;
  }
}

bool MUnit::bForgetUnit(const MUnitHandle& unit) {
  if (!bIsValid() || unit.bIsNone() || !unit->bIsValid()) return false;
  const bool aimed = (targetKind == TARGET_UNIT && targetId == unit->iNumber()) ||
                     (targetKind == TARGET_COMMANDER && targetId == unit->pLeader()->iNumber());
  if (!aimed) return false;
  iSetMission(COMMAND_NONE, TARGET_NONE, 0, 0);
  return true;
}

void MUnit::vNotifyUnitRemoved() {
  if (!bIsValid() || !bInUse(leader) || leader->bNoUnitNotice()) return;
  const MUnitHandle self(*this);
  // Only a unit aiming at this one or at its leader forgets anything; the aim is
  // read before the in-use test, which reads the other's leader.
  const int32_t ownNumber = number;
  const int32_t leaderNumber = leader->iNumber();
  for (MUnit& other : gUnits) {
    const bool aimed = (other.targetKind == TARGET_UNIT && other.targetId == ownNumber) ||
                       (other.targetKind == TARGET_COMMANDER && other.targetId == leaderNumber);
    if (aimed && &other != this && other.bIsValid()) other.bForgetUnit(self);
  }
}

// --- Sections after a battle --------------------------------------------------------------

bool MUnit::bCompactSections() {
  if (!bIsValid() || sections[0].soldiers > 0) return false;
  for (int32_t i = 1; i < kSectionCount; ++i) {
    MTroopSection& from = sections[i];
    if (from.soldiers <= 0) continue;
    MTroopSection& to = sections[0];
    to.soldiers = static_cast<int16_t>(from.soldiers > kSectionSoldiersMax ? kSectionSoldiersMax : from.soldiers);
    to.formationCell =
        static_cast<int16_t>(from.formationCell > kLastFormationCell ? kLastFormationCell : from.formationCell);
    int32_t type = from.troopType;
    if (type == TROOP_MOUNTED_GUNS && !leader->bHasMountedGunSkill()) type = TROOP_FOOT;
    if (type >= kTroopTypeCount) type = TROOP_NONE;
    to.troopType = static_cast<int16_t>(type);
    to.flags = from.flags;
    from = MTroopSection{TROOP_NONE, -1, 0, 0};
    return true;
  }
  return false;
}
