// Whether a unit's mission still makes sense before it moves (its target may have
// changed hands, died or joined the unit's house; another unit may already work the
// cell), and the arrival dispatch after it has moved. A mission that no longer holds
// is cancelled silently; every target is read back from its stored number and
// tested before use, so a stale number never acts on another record.
#include <cstdio>
#include <cstdlib>

#include "map/hex_map.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "world/court_rank.h"
#include "world/handle_list.h"
#include "world/world.h"
#include "units/unit.h"
#include "units/unit_cell_index.h"
#include "units/unit_commands.h"

namespace {

constexpr int32_t kFirstGiftTreasure = 1;
constexpr int32_t kLastGiftTreasure = 200;
constexpr uint32_t kPrincessFamilyTest = 15;



// A house other than the unit's and not allied with it.
bool bForeign(const MUnit& unit, const MHouseHandle& house) {
  // The test for use comes first, so the alliance is asked only about a house in use.
  return bInUse(house) && house != unit.pHouse() && !unit.bAlliedWithHouse(house);
}

bool bHostileCastle(const MUnit& unit, const MCastleHandle& castle) {
  // A castle without an owner is not hostile, so an attack on one that has lost its owner is
  // dropped. Ownership is settled before pOwner is used.
  return bInUse(castle) && !castle->bHasNoOwner() && bForeign(unit, castle->pOwner());
}

// A cell belongs to the castle the map gives for it. Callers test bCellInside first.
bool bOwnLand(const MUnit& unit, const MPoint& cell) { return unit.bOwnCastle(gHexMap.pCastleAt(cell)); }

// Another unit already works this cell as its own target with the same mission:
// the walk over the world's list, which ends at the first record not in use.
bool bDuplicateWalk(const MUnit& unit, const MPoint& cell) {
  for (int32_t i = 0; i < kUnitCount; ++i) {
    const MUnitHandle other = gWorld.units.pAt(i);
    // This must end the walk, not skip the entry: with entries 0 and 1 in use, 2 unused and 3 at
    // work on the cell, the answer is no. bDuplicate reproduces exactly this.
    if (other.bIsNone() || !other->bIsValid()) break;
    if (other.pGet() == &unit) continue;
    if (other->ptPosition() != cell || other->iMission() != unit.iMission()) continue;
    // Standing on the cell is not enough: the other unit must have work left and be at its own
    // target.
    if (other->iWorkLeft() > 0 && other->bAtTarget()) return true;
  }
  return false;
}

// The same answer from the units on the cell. A record that counts stands on the
// cell, so it is among the cell's records in the index. The walk finds it when it
// comes before the walk's end: when every entry of the list before its first
// entry is in use (the entry itself is). So the answer is yes exactly when the
// match listed first has only records in use ahead of it; the list is walked only
// that far, and only when some record on the cell matches at all.
bool bDuplicate(const MUnit& unit, const MPoint& cell) {
  // The index is asked only about cells on the map; for any other cell the walk answers.
  if (!bCellInside(cell)) return bDuplicateWalk(unit, cell);
  const int32_t mission = unit.iMission();
  // kUnitCount means no match, since list positions end at kUnitCount - 1.
  int32_t first = kUnitCount;
  gUnitCellIndex.vForEachOn(cell, [&](int32_t slot) {
    const MUnit& other = gUnits[slot];
    // A return here passes over one record; the visit goes on to the next one on the cell.
    if (&other == &unit || !other.bIsValid()) return;
    if (other.ptPosition() != cell || other.iMission() != mission) return;
    if (other.iWorkLeft() <= 0 || !other.bAtTarget()) return;
    // The slot numbers the record in gUnits, while the walk goes by list position, so it is
    // translated before comparing. A negative position is left out. Matches at positions 7 and 4
    // leave first at 4, whatever order the index visits them in.
    const int32_t at = gUnitCellIndex.iListPositionOf(slot);
    if (at >= 0 && at < first) first = at;
  });
  bool answer = first < kUnitCount;
  // With first at 4, entries 0 to 3 must all be in use; an unused entry 2 turns the answer to no,
  // because the walk would have stopped there. Without a match the loop does not run.
  for (int32_t i = 0; answer && i < first; ++i) {
    const MUnitHandle ahead = gWorld.units.pAt(i);
    answer = !ahead.bIsNone() && ahead->bIsValid();
  }
  // With the check switched on, the walk is made as well and a disagreement stops the program.
  // With it off, the walk costs nothing here.
  if (gCheckUnitIndex != 0 && answer != bDuplicateWalk(unit, cell)) {
    std::fprintf(stderr, "unit cell index: another unit at work on (%d, %d) is %d, the walk says %d\n", cell.x,
                 cell.y, answer ? 1 : 0, answer ? 0 : 1);
    std::abort();
  }
  return answer;
}

// The common test of the works on a cell of the unit's own land.
template <typename Test>
bool bOwnCellWork(const MUnit& unit, Test test) {
  const MPoint cell = unit.ptTargetCell();
  // The order matters: the cell must be on the map before the land lookup and the caller's test
  // read it. The search for another worker comes last, so it is made only for a cell that passes
  // the rest.
  return bCellInside(cell) && bOwnLand(unit, cell) && test(cell) && !bDuplicate(unit, cell);
}

// With notCourtEnemy set, houses that are already court enemies are passed over. If the only
// unallied house is one of them, the answer is no with the flag and yes without it.
bool bSomeHouseNotAllied(const MUnit& unit, bool notCourtEnemy) {
  const MHouseHandle own = unit.pHouse();
  for (int32_t i = 0; i < kHouseCount; ++i) {
    const MHouseHandle house = gWorld.houses.pAt(i);
    if (!bInUse(house) || house == own || own->bIsAlliedWith(house)) continue;
    if (notCourtEnemy && house->bIsCourtEnemy()) continue;
    return true;
  }
  return false;
}

bool bBringsGift(const MUnit& unit) {
  // Either is enough: money carried by the unit itself, or a treasure in the range owned by the
  // head of its house.
  return unit.bHasMoney() || unit.pHouseHead()->iTreasuresOwnedInRange(true, kFirstGiftTreasure, kLastGiftTreasure) > 0;
}

// A house target that is a valid house other than the unit's.
bool bOtherHouse(const MUnit& unit, MHouseHandle& house) {
  // The house is filled in even when the answer is no, so callers use it only after a yes.
  house = unit.pTargetHouse(false);
  return bInUse(house) && house != unit.pHouse();
}

}  // namespace

// A record not in use passes, here and in the other checks of a mission below, so no mission is
// refused for it.
bool MUnit::bMissionStillValidAttack() const {
  if (!bIsValid()) return true;
  if (targetKind == TARGET_CASTLE) return bHostileCastle(*this, pTargetCastle());
  if (targetKind == TARGET_UNIT) {
    const MUnitHandle other = pTargetUnit();
    // A target that has joined the unit's own house, or that no longer counts as an enemy, ends
    // the attack.
    return bInUse(other) && !other->bOfHouse(pHouse()) && !bNotEnemyUnit(other);
  }
  return true;
}

bool MUnit::bMissionStillValidFloodAttack() const {
  if (!bIsValid()) return true;
  if (targetKind == TARGET_CASTLE) return bHostileCastle(*this, pTargetCastle());
  // A cell target need only lie on the map; whose land it is does not matter here.
  if (targetKind == TARGET_CELL) return bCellInside(ptTargetCell());
  return true;
}

bool MUnit::bMissionStillValidOccupy() const {
  if (!bIsValid()) return true;
  const MPoint cell = ptTargetCell();
  if (!bCellInside(cell) || (!gHexMap.bIsPort(cell) && !gHexMap.bIsGoldMine(cell))) return false;
  const MCastleHandle land = gHexMap.pCastleAt(cell);
  // Land without a castle in use can still be occupied; land of an own or allied castle cannot.
  return !bInUse(land) || !(bOwnCastle(land) || bAlliedWithCastle(land));
}

bool MUnit::bMissionStillValidSupply() const {
  if (!bIsValid()) return true;
  if (targetKind == TARGET_CASTLE) return bOwnCastle(pTargetCastle());
  if (targetKind == TARGET_UNIT) {
    const MUnitHandle other = pTargetUnit();
    if (!bInUse(other)) return false;
    // A unit may supply itself, so identity is tested beside the house. In both cases the receiver
    // must be an army or a navy.
    return (other.pGet() == this || bSameHouseUnit(other)) && other->bIsArmyOrNavy();
  }
  return true;
}

bool MUnit::bMissionStillValidReclaim() const {
  return !bIsValid() || bOwnCellWork(*this, [](const MPoint& c) {
    return gHexMap.bCanReclaim(c) || gHexMap.bCanReclaimDry(c);
  });
}

bool MUnit::bMissionStillValidFloodControl() const {
  if (!bIsValid()) return true;
  const MPoint cell = ptTargetCell();
  // Unlike the works that go through bOwnCellWork, this one does not ask for own land.
  return bCellInside(cell) && gHexMap.bIsWildRiver(cell) && !bDuplicate(*this, cell);
}

bool MUnit::bMissionStillValidBuildTown() const {
  return !bIsValid() || bOwnCellWork(*this, [](const MPoint& c) { return gHexMap.bCanBuildTown(c); });
}

bool MUnit::bMissionStillValidBuildBarrier() const {
  return !bIsValid() || bOwnCellWork(*this, [](const MPoint& c) {
    const int32_t t = gHexMap.iTerrain(c);
    // Both ends of the range count: terrain 18 and 28 pass, 17 and 29 do not. A cell that already
    // has a barrier fails.
    return t >= 18 && t <= 28 && !gHexMap.bIsBarrier(c);
  });
}

bool MUnit::bMissionStillValidAbolishBarrier() const {
  if (!bIsValid()) return true;
  const MPoint cell = ptTargetCell();
  // There is no search for another worker, so two units may keep this mission on one cell while
  // the barrier stands.
  return bCellInside(cell) && bOwnLand(*this, cell) && gHexMap.bIsBarrier(cell);
}

bool MUnit::bMissionStillValidBuildPort() const {
  if (!bIsValid()) return true;
  const MPoint cell = ptTargetCell();
  if (!bCellInside(cell) || !gHexMap.bIsBay(cell) || gHexMap.bIsPort(cell)) return false;
  // Works already on the cell turn away a newcomer, but a unit already building the port is let
  // through first, or existing works would cancel its own mission.
  return bWorkingBuildPort() || !gHexMap.bHasPortWorks(cell);
}

bool MUnit::bMissionStillValidRepair() const {
  if (!bIsValid()) return true;
  MCastleHandle castle;
  if (targetKind == TARGET_CASTLE) {
    castle = pTargetCastle();
  } else if (targetKind == TARGET_CELL) {
    const MPoint cell = ptTargetCell();
    if (!bCellInside(cell)) return false;
    // With a cell as target, the castle to repair is the one next to that cell, not one standing
    // on it.
    castle = gHexMap.pAdjacentCastle(cell);
    for (int32_t i = 0; i < kUnitCount; ++i) {
      const MUnitHandle other = gWorld.units.pAt(i);
      // Ends at the first unused entry, as bDuplicateWalk does, so a unit listed after a gap does
      // not block the repair.
      if (other.bIsNone() || !other->bIsValid()) break;
      if (other.pGet() != this && other->ptPosition() == cell && other->bRepairingHere()) return false;
    }
  }
  // Ownership is settled before the defence is read. A castle at 80 of 80 has nothing left to
  // repair and ends the mission; at 79 it goes on.
  return bOwnCastle(castle) && castle->iDefence() < castle->iDefenceMax();
}

bool MUnit::bMissionStillValidBuildCastle() const {
  return !bIsValid() || bOwnCellWork(*this, [](const MPoint& c) { return gHexMap.bCanBuildBranchCastle(c); });
}

bool MUnit::bMissionStillValidDemolish() const {
  if (!bIsValid()) return true;
  const MPoint cell = ptTargetCell();
  if (!bCellInside(cell) || !bOwnLand(*this, cell)) return false;
  // There must be a feature to pull down; ports, and below them rivers, shallows and gold mines,
  // are excluded.
  if (gHexMap.iFeature(cell) == FEATURE_NONE || gHexMap.bIsPort(cell)) return false;
  return !gHexMap.bIsRiverOrShallows(cell) && !gHexMap.bIsGoldMine(cell);
}

bool MUnit::bMissionStillValidBuildVillage() const {
  return !bIsValid() || bOwnCellWork(*this, [](const MPoint& c) { return gHexMap.bCanBuildVillage(c); });
}

bool MUnit::bMissionStillValidBuildSmithy() const {
  return !bIsValid() || bOwnCellWork(*this, [](const MPoint& c) { return gHexMap.bCanBuildSmithy(c); });
}

bool MUnit::bMissionStillValidBuildChurch() const {
  return !bIsValid() || bOwnCellWork(*this, [](const MPoint& c) { return gHexMap.bCanBuildChurch(c); });
}

bool MUnit::bMissionStillValidAgent() const {
  if (!bIsValid()) return true;
  const MCommanderHandle person = pTargetCommander();
  // Only a retainer will do, so a target who has stopped being one, or whose house has become the
  // unit's own or an ally, ends the mission.
  return bInUse(person) && person->bIsRetainer() && bForeign(*this, person->pHouse());
}

bool MUnit::bMissionStillValidAssassinate() const {
  if (!bIsValid()) return true;
  const MCommanderHandle person = pTargetCommander();
  // Wider than bMissionStillValidAgent in that a daimyo counts too, narrower in that a person who
  // has a unit is out of reach.
  return bInUse(person) && person->bIsDaimyoOrRetainer() && bForeign(*this, person->pHouse()) && !person->bHasUnit();
}

bool MUnit::bMissionStillValidMarriage() const {
  if (!bIsValid()) return true;
  MHouseHandle house;
  if (!bOtherHouse(*this, house)) return false;
  const MCommanderHandle head = house->pHead();
  // The match is for the head of the other house, who must be male and unmarried at the time of
  // the check.
  if (!bInUse(head) || !head->bHasNoSpouse() || head->bIsFemale()) return false;
  return pHouse()->iHeadPrincessCount(kPrincessFamilyTest) != 0;
}

bool MUnit::bMissionStillValidTribute() const {
  if (!bIsValid()) return true;
  MHouseHandle house;
  return bOtherHouse(*this, house) && bBringsGift(*this);
}

bool MUnit::bMissionStillValidRecommend() const {
  if (!bIsValid()) return true;
  MHouseHandle house;
  if (!bOtherHouse(*this, house)) return false;
  const MHouseHandle own = pHouse();
  // Entry 1 of the head's ranks is read below, so the own house needs at least two. A target house
  // with none passes before its entry 1 would be read.
  if (own->iHeadCourtRankCount() < 2) return false;
  if (house->iHeadCourtRankCount() == 0) return true;
  // The own grade must be strictly higher: 5 against 3 holds, 5 against 5 does not.
  return house->pHeadCourtRank(1)->iGrade() < own->pHeadCourtRank(1)->iGrade();
}

bool MUnit::bMissionStillValidMediate() const {
  return !bIsValid() || (pHouseHead()->bHoldsCourtRankOfGrade6() && bSomeHouseNotAllied(*this, false));
}

bool MUnit::bMissionStillValidSubjugate() const {
  return !bIsValid() || (pHouseHead()->bHoldsCourtRankOfGrade13() && bSomeHouseNotAllied(*this, false));
}

bool MUnit::bMissionStillValidImperialEnemy() const {
  // A house that is already a court enemy cannot be the reason for this mission, hence the true;
  // mediation and subjugation count such houses.
  return !bIsValid() || (pHouseHead()->bHoldsCourtRankOfGrade15() && bSomeHouseNotAllied(*this, true));
}

bool MUnit::bMissionStillValidLiftEnemy() const { return !bIsValid() || pHouse()->bIsCourtEnemy(); }

bool MUnit::bMissionStillValidEnterCastle() const {
  if (!bIsValid()) return true;
  if (targetKind == TARGET_CASTLE) {
    const MCastleHandle castle = pTargetCastle();
    // An ownerless castle may be entered as well as an own one; a castle taken by another house,
    // even an ally, ends the mission.
    return bInUse(castle) && (castle->bHasNoOwner() || castle->pOwner() == pHouse());
  }
  if (targetKind == TARGET_UNIT) return bInUse(pTargetUnit());
  return true;
}

bool MUnit::bReinforceTargetValid() const {
  if (!bIsValid()) return true;
  MHouseHandle house;
  // The other house must still be an ally, and the own house must not already have a relief house.
  return bOtherHouse(*this, house) && bAlliedWithHouse(house) && pHouse()->pReliefHouse().bIsNone();
}

// Picks the check for the present mission and clears the mission when it fails; false tells the
// caller that this has happened. Commands without a case, COMMAND_NONE among them, hold.
bool MUnit::bCheckMission() {
  if (!bIsValid()) return true;
  bool holds = true;
  MHouseHandle house;
  switch (missionState) {
    case COMMAND_ATTACK: holds = bMissionStillValidAttack(); break;
    case COMMAND_FLOOD_ATTACK: holds = bMissionStillValidFloodAttack(); break;
    case COMMAND_OCCUPY: holds = bMissionStillValidOccupy(); break;
    case COMMAND_SUPPLY: holds = bMissionStillValidSupply(); break;
    case COMMAND_RECLAIM: holds = bMissionStillValidReclaim(); break;
    case COMMAND_FLOOD_CONTROL: holds = bMissionStillValidFloodControl(); break;
    case COMMAND_BUILD_TOWN: holds = bMissionStillValidBuildTown(); break;
    case COMMAND_BUILD_BARRIER: holds = bMissionStillValidBuildBarrier(); break;
    case COMMAND_ABOLISH_BARRIER: holds = bMissionStillValidAbolishBarrier(); break;
    case COMMAND_BUILD_PORT: holds = bMissionStillValidBuildPort(); break;
    case COMMAND_REPAIR: holds = bMissionStillValidRepair(); break;
    case COMMAND_BUILD_CASTLE: holds = bMissionStillValidBuildCastle(); break;
    case COMMAND_DEMOLISH: holds = bMissionStillValidDemolish(); break;
    case COMMAND_BUILD_VILLAGE: holds = bMissionStillValidBuildVillage(); break;
    case COMMAND_BUILD_SMITHY: holds = bMissionStillValidBuildSmithy(); break;
    case COMMAND_BUILD_CHURCH: holds = bMissionStillValidBuildChurch(); break;
    case COMMAND_BETRAY:
    case COMMAND_REBEL:
    case COMMAND_RUMOUR: holds = bMissionStillValidAgent(); break;
    case COMMAND_INCITE: holds = bForeign(*this, pTargetHouse(false)); break;
    case COMMAND_ASSASSINATE: holds = bMissionStillValidAssassinate(); break;
    case COMMAND_DISRUPT: {
      const MUnitHandle other = pTargetUnit();
      holds = bInUse(other) && other->bIsArmyOrNavy() && !other->bOfHouse(pHouse()) && !bNotEnemyUnit(other);
      break;
    }
    case COMMAND_SCHEME: holds = bHostileCastle(*this, pTargetCastle()); break;
    case COMMAND_ALLIANCE: holds = bOtherHouse(*this, house) && !pHouse()->bIsAllianceFull(house); break;
    case COMMAND_MARRIAGE: holds = bMissionStillValidMarriage(); break;
    case COMMAND_BREAK_ALLIANCE: holds = bOtherHouse(*this, house) && bAlliedWithHouse(house); break;
    case COMMAND_THREATEN: holds = bOtherHouse(*this, house); break;
    case COMMAND_TRIBUTE: holds = bMissionStillValidTribute(); break;
    case COMMAND_REINFORCE: holds = bReinforceTargetValid(); break;
    case COMMAND_RECOMMEND: holds = bMissionStillValidRecommend(); break;
    case COMMAND_PERSUADE: {
      const MUnitHandle other = pTargetUnit();
      holds = bInUse(other) && other->pLeader()->iStatus() == STATUS_PEASANT;
      break;
    }
    case COMMAND_OFFER: holds = bBringsGift(*this); break;
    case COMMAND_COURT_RANK: holds = true; break;
    case COMMAND_MEDIATE: holds = bMissionStillValidMediate(); break;
    case COMMAND_SUBJUGATE: holds = bMissionStillValidSubjugate(); break;
    case COMMAND_IMPERIAL_ENEMY: holds = bMissionStillValidImperialEnemy(); break;
    case COMMAND_LIFT_ENEMY: holds = bMissionStillValidLiftEnemy(); break;
    case COMMAND_WIN_OVER: {
      const MUnitHandle other = pTargetUnit();
      holds = bInUse(other) && other->pLeader()->iStatus() == STATUS_INDEPENDENT;
      break;
    }
    case COMMAND_ENTER_CASTLE: holds = bMissionStillValidEnterCastle(); break;
    default: break;
  }
  // Command, target kind and target number are cleared together, so no old target stays behind
  // without its mission.
  if (!holds) iSetMission(COMMAND_NONE, TARGET_NONE, 0, 0);
  return holds;
}

// Drops a mission aimed at this person or at the unit he leads, and returns true only if it did.
// If he leads unit 40, a unit target of 40 is dropped and 41 is kept. The person must still be in
// use and linked to his unit when this is called, or the unit target is not recognised.
bool MUnit::bForgetCommander(const MCommanderHandle& person) {
  if (!bIsValid() || !bInUse(person)) return false;
  bool aimed = targetKind == TARGET_COMMANDER && targetId == person->iNumber();
  if (targetKind == TARGET_UNIT) {
    const MUnitHandle led = person->pUnit();
    aimed = !led.bIsNone() && targetId == led->iNumber();
  }
  if (!aimed) return false;
  iSetMission(COMMAND_NONE, TARGET_NONE, 0, 0);
  return true;
}

// Passes control to the mission's own handler once the unit has moved. The handler is called even
// when the unit has not reached its target; the flag it gets says whether it has.
int32_t MUnit::iOnArrival() {
  if (!bIsValid()) return 0;
  const MPoint target = ptTargetPosition();
  const bool at = position == target;
  const bool next = gHexMap.bCanStepBetween(position, target);
  switch (missionState) {
    case COMMAND_NONE:
    case COMMAND_ATTACK:
    case COMMAND_BUILD_CHURCH: return 0;
    // Port building gets both flags, being on the target and being one step from it, so it is
    // called apart from the table, whose handlers take one.
    case COMMAND_BUILD_PORT: return iMissionBuildPort(*this, at, next);
    case COMMAND_ENTER_CASTLE:
      // Arriving completes this mission; short of the target it stays set, so the unit can go on
      // later.
      if (at) iSetMission(COMMAND_NONE, TARGET_NONE, 0, 0);
      return 0;
    default: break;
  }
  // The number indexes the handler table, so it is checked first. An entry without a handler means
  // nothing to do on arrival.
  if (missionState < 0 || missionState >= kUnitCommandCount) return 0;
  const MCommandArrivalHandler handler = gCommandArrivalHandlers[missionState];
  if (handler == nullptr) return 0;
  // These four are told whether the unit can step to the target from where it stands; the others
  // are told whether it stands on it.
  switch (missionState) {
    case COMMAND_FLOOD_ATTACK:
    case COMMAND_SUPPLY:
    case COMMAND_REPAIR:
    case COMMAND_INCITE: return handler(*this, next);
    default: return handler(*this, at);
  }
}
