// A unit's act in the month: whether it may act, the computer's work for it, the
// mission check, contact with enemies, the walk and the arrival; and the monthly
// step of the rebels' units after the cycle of house turns.
#include <algorithm>

#include "world/window_registry.h"
#include "battle/field/battle_manager.h"
#include "map/hex_map.h"

#include "map/map_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/util.h"
#include "turn/house_evaluation.h"
#include "world/world.h"
#include "units/reach_reuse.h"
#include "units/unit.h"
#include "units/unit_commands.h"
#include "units/unit_list.h"

namespace {

// A repairer stays at its castle while the castle can still pay for the walls.
constexpr int32_t kRepairGoldNeeded = 200;
// Units of other houses not allied with the current one, of kinds 0 to 5.
constexpr uint32_t kEnemyFightingUnits = 0x1FC;
constexpr uint32_t kShortOfMoney = 0x8;
constexpr uint32_t kShortOfProvisions = 0x10;
constexpr int32_t kSupplyPercent = 60;
constexpr int32_t kSupplyMonths = 4;
constexpr int32_t kSoldiersPerProvision = 20;
// Bits 0 to 3, which select all four troop types in iSoldiersOfTypes.
constexpr int32_t kFightingTroops = 0xF;
// Limit for the whole unit, not for one section: spread over five sections it is 900 each.
constexpr int32_t kRebelSoldiersMax = 4500;


// Where the rebels' armies like to stand, best last: field, paddies, towns, a
// village, a branch castle; -1 for a work outside the ranking.
int32_t iRebelRank(int32_t feature) {
  switch (feature) {
    case FEATURE_FIELD:
      return 0;
    case FEATURE_PADDY_1:
      return 1;
    case FEATURE_PADDY_2:
      return 2;
    case FEATURE_PADDY_3:
      return 3;
    case FEATURE_TOWN_1:
      return 4;
    case FEATURE_TOWN_2:
      return 5;
    case FEATURE_TOWN_3:
      return 6;
    case FEATURE_VILLAGE:
      return 7;
    case FEATURE_BRANCH_CASTLE:
      return 8;
    default:
      return -1;
  }
}

// A cell a rebel may step onto: walkable, no main castle, nobody there.
bool bFreeForRebel(const MPoint& cell) {
  return gHexMap.bIsPassable(cell) && !gHexMap.bIsCastleTerrain(cell) &&
         gHexMap.pUnitAt(cell, MHexMap::UNIT_NOT_AGENT).bIsNone();
}

}  // namespace

// --- The turn ----------------------------------------------------------------------------

void MUnit::vTakeTurn() {
  if (!bIsValid() || leader->bHasActed()) return;
  // Work still in progress takes up the unit's month. Repair is let through because its own test
  // below decides whether to go on.
  if (workLeft > 0 && missionState != COMMAND_REPAIR) return;
  if (bCannotAct()) return;
  const bool human = bHouseIsPlayer();
  // A player's unit with neither an order nor automatic work is left alone, and its leader isn't
  // marked as having acted.
  if (human && iAutoWork() == AUTO_NONE && missionState == COMMAND_NONE) return;
  gMapWindow.vBlinkMarker();

  if (bRepairingHere()) {
    const MCastleHandle castle = pTargetCastle();
    // While the castle can spend 200 or more the repairer stays. Below that a player's unit still
    // waits for orders, while the computer's gets a new mission home and goes on with this same
    // turn.
    if (bInUse(castle) && castle->iSpendableGold() >= kRepairGoldNeeded) return;
    if (human) return;
    vReturnToCastle(homeCastle);
  }
  if (iMissionAutoOccupy(*this) != 0) return;
  bCheckMission();
  vChooseAutoWorkTarget();
  vTransportIdleStep();
  // The order of these steps matters: a return for supplies sets the withdrawing flag, which then
  // keeps vOccupyEmptyFrontCastle from replacing the mission.
  if (!human && bNeedsSupplies()) vReturnForSupplies();
  vOccupyEmptyFrontCastle();
  if (!bIsValid()) return;

  // An attacker first tries to strike from where it stands. Only this call, with false, can open a
  // siege; the one after the walk passes true.
  if (missionState == COMMAND_ATTACK && iAttackOnContact(false) != 0) return;
  if (!bIsValid()) return;
  MPoint destination = ptTargetPosition();
  MReachNote reach;
  // The note filled in while choosing the destination is handed on to the walk, so both must stay
  // paired.
  if (bChoosesOwnDestination() || missionState == COMMAND_ATTACK) destination = ptChooseDestination(destination, &reach);
  if (destination != position) iMoveAlongPath(destination, reach);
  // The walk can end the unit or use up its leader's act, so both are checked before anything else
  // is done with it.
  if (!bIsValid() || leader->bHasActed()) return;
  if (iAttackOnContact(true) != 0) return;
  if (!bIsValid()) return;
  iOnArrival();
  bSetLeaderActed();
}

int32_t MUnit::iAttackOnContact(bool after) {
  if (!bIsArmyOrNavy()) return 0;
  // Sieges are for armies, not navies, and not for leaders of risings or independents. The castle
  // must have an owner, of another house that is an enemy.
  if (!after && bIsArmy() && !bLeaderIsUprisingOrIndependent()) {
    const MCastleHandle castle = gHexMap.pAdjacentCastle(position);
    if (bInUse(castle) && !castle->bHasNoOwner() && castle->pOwner() != pHouse() && bEnemyOfHouse(castle->pOwner())) {
      if (bSetFacing(gHexMap.iNeighbourDirection(position, castle->pPosition()))) gMapWindow.vDrawCell(position);
      if (gMapWindow.bShown()) gMapWindow.iScrollToCell(castle->pPosition());
      vHideTemporaryWindows();
      gBattleManager.bRunSiege(*this, castle);
      // The battle may have destroyed this unit, so its leader is marked only if it is still
      // valid. The result is 1 either way, which tells the caller to stop.
      if (bIsValid()) bSetLeaderActed();
      return 1;
    }
  }

  MUnitList near(kUnitCount);
  if (near.iSelectAdjacentTo(position, kEnemyFightingUnits, MHouseHandle(), -1) <= 0) return 0;
  MUnitHandle opponent;
  // An attack mission against a certain unit takes that unit when it can be reached in one step;
  // otherwise chance decides among the neighbours.
  if (missionState == COMMAND_ATTACK && targetKind == TARGET_UNIT) {
    const MUnitHandle target = pTargetUnit();
    if (bInUse(target) && gHexMap.bCanStepBetween(target->ptPosition(), position)) opponent = target;
  }
  if (opponent.bIsNone()) {
    // After the shuffle the first suitable unit in the list is a random choice.
    near.vShuffle();
    // The Ikko sect and the houses whose head is of the lineage it favours leave
    // each other alone when they merely meet.
    const bool spareFriends = bLeaderIsIkko() || pHouseHead()->bOfLineage37();
    for (int32_t i = 0; i < near.iCount(); ++i) {
      const MUnitHandle c = near.pAt(i);
      // Being next to each other isn't enough: a step between the two cells must be possible.
      if (!bInUse(c) || !gHexMap.bCanStepBetween(c->ptPosition(), position)) continue;
      if (spareFriends && (c->bLeaderIsIkko() || c->pHouseHead()->bOfLineage37())) continue;
      opponent = c;
      break;
    }
  }
  if (opponent.bIsNone()) return 0;
  if (bSetFacing(gHexMap.iNeighbourDirection(position, opponent->ptPosition()))) gMapWindow.vDrawCell(position);
  // Only another army or navy gives a field battle; any other kind is simply overrun.
  if (opponent->bIsArmyOrNavy()) {
    gBattleManager.iRunFieldBattle(*this, *opponent);
  } else {
    gBattleManager.iOverrunUnit(*this, *opponent);
  }
  if (bIsValid()) bSetLeaderActed();
  return 1;
}

// --- The computer's steps ------------------------------------------------------------------

void MUnit::vTransportIdleStep() {
  if (!bIsTransport() || missionState != COMMAND_NONE || bHouseIsPlayer()) return;
  // A loaded transport looks for an army first and then for a castle. If neither is found it waits
  // with its goods; only an empty one is sent home.
  if (iGoodsTotal() > 0) {
    const MUnitHandle army = pChooseArmyToSupply();
    if (bInUse(army)) {
      iSetMission(COMMAND_SUPPLY, TARGET_UNIT, army->iNumber(), 0);
      return;
    }
    const MCastleHandle castle = pChooseCastleToSupply();
    // If the home castle is the one chosen, no mission is set.
    if (bInUse(castle) && castle != homeCastle) iSetMission(COMMAND_SUPPLY, TARGET_CASTLE, castle->iId(), 0);
    return;
  }
  if (bInUse(homeCastle) && (homeCastle->bHasNoOwner() || homeCastle->pOwner() == pHouse())) {
    iSetMission(COMMAND_ENTER_CASTLE, TARGET_CASTLE, homeCastle->iId(), 0);
  }
}

MUnitHandle MUnit::pChooseArmyToSupply() const {
  if (!bIsValid()) return MUnitHandle();
  const MHouseHandle house = pHouse();
  if (!bInUse(house)) return MUnitHandle();
  MUnitHandle best;
  int32_t bestDistance = 0;
  for (MUnit& u : gUnits) {
    // Only units marked as withdrawing are helped, which is the flag vReturnForSupplies sets. So
    // an army that runs short becomes a goal for its house's transports.
    if (&u == this || !u.bIsArmyOrNavy() || !u.bIsWithdrawing() || u.pHouse() != house) continue;
    const int32_t d = gHexMap.iDistance(position, u.position);
    // The nearest army wins, and at equal distance the one that comes first in gUnits.
    if (best.bIsNone() || d < bestDistance) {
      best = MUnitHandle(u);
      bestDistance = d;
    }
  }
  return best;
}

MCastleHandle MUnit::pChooseCastleToSupply() const {
  if (!bIsValid()) return MCastleHandle();
  const MHouseHandle house = pHouse();
  if (!bInUse(house)) return MCastleHandle();
  const bool money = bHasMoney();
  const bool provisions = bHasProvisions();
  // Only shortages that the cargo can relieve are asked about: a transport carrying just money
  // ignores castles that lack provisions.
  int32_t mask = 0;
  if (money) mask |= kShortOfMoney;
  if (provisions) mask |= kShortOfProvisions;
  if (mask == 0) return MCastleHandle();
  MCastleHandle best;
  int32_t bestStock = 0;
  const MCastleChain* chain = house->pCastleChain();
  int32_t walked = 0;
  // The count of castles walked bounds the loop even if the chain should run in a circle.
  for (MCastleHandle c = chain->pHead(); !c.bIsNone() && walked < kCastleCount; c = c->pNextInHouse(), ++walked) {
    if (!c->bIsValid() || gHouseEvaluation.iCastleFlags(c, mask) == 0) continue;
    // Stocks are compared only in the goods carried. With both on board, a castle with 300 gold
    // and 200 food (500) loses to one with 100 and 300 (400); one with nothing at all is taken at
    // once.
    const int32_t stock = (money ? c->iGold() : 0) + (provisions ? c->iFood() : 0);
    if (stock == 0) return c;
    if (best.bIsNone() || stock < bestStock) {
      best = c;
      bestStock = stock;
    }
  }
  return best;
}

bool MUnit::bNeedsSupplies() const {
  if (!bIsArmyOrNavy() || missionState == COMMAND_ENTER_CASTLE) return false;
  // Below 60 percent of the leader's full strength the unit goes back: with a maximum of 1000, 599
  // soldiers are too few and 600 are enough.
  if (iSoldiersOfTypes(kFightingTroops) * 100 < leader->iMaxTroops() * kSupplyPercent) return true;
  int32_t soldiers = 0;
  for (const MTroopSection& s : sections) soldiers += s.soldiers;
  const int32_t monthly = std::max(1, soldiers / kSoldiersPerProvision);
  // Provisions must last four months: 2000 soldiers use 100 a month, so a stock below 400 sends
  // the unit back.
  return goods[GOODS_PROVISIONS] < kSupplyMonths * monthly;
}

MCastleHandle MUnit::pNearestOwnCastle() const {
  if (!bIsValid()) return MCastleHandle();
  const MHouseHandle house = pHouse();
  if (!bInUse(house)) return MCastleHandle();
  MCastleHandle best;
  int32_t bestDistance = 0;
  const MCastleChain* chain = house->pCastleChain();
  int32_t walked = 0;
  for (MCastleHandle c = chain->pHead(); !c.bIsNone() && walked < kCastleCount; c = c->pNextInHouse(), ++walked) {
    if (!c->bIsValid()) continue;
    const int32_t d = gHexMap.iDistance(position, c->pPosition());
    // At equal distance a coin toss decides whether the later castle replaces the earlier, so the
    // choice can vary from call to call.
    if (best.bIsNone() || d < bestDistance || (d == bestDistance && bChance(50))) {
      best = c;
      bestDistance = d;
    }
  }
  return best;
}

void MUnit::vReturnForSupplies() {
  if (!bIsValid()) return;
  const MHouseHandle house = pHouse();
  MCastleHandle castle = pNearestOwnCastle();
  // The home castle stands in when the house has no usable castle of its own, but it is accepted
  // only if it is unowned or the house's.
  if (!bInUse(castle) || castle->pOwner() != house) castle = homeCastle;
  if (bInUse(castle) && (castle->bHasNoOwner() || castle->pOwner() == house)) {
    iSetMission(COMMAND_ENTER_CASTLE, TARGET_CASTLE, castle->iId(), 0);
  }
  // Set even when no castle was found, so that transports can still come to the army's aid.
  bSetWithdrawing();
}

void MUnit::vOccupyEmptyFrontCastle() {
  // A withdrawing unit or one with a mission is left out, so this step never overrides an earlier
  // decision.
  if (!bIsArmyOrNavy() || bHouseIsPlayer() || bIsWithdrawing() || missionState != COMMAND_NONE) return;
  const MCastleHandle front = homeCastle->pFrontCastle();
  if (bInUse(front) && front->bHasNoOwner()) iSetMission(COMMAND_ENTER_CASTLE, TARGET_CASTLE, front->iId(), 0);
}

// --- The rebels ----------------------------------------------------------------------------

void MUnit::vTakeRebelTurn() {
  if (!bIsValid() || leader->bHasActed() || !leader->bIsUprisingOrIndependent()) return;
  gMapWindow.vBlinkMarker();
  // Rebels who hold a branch castle don't leave it; they go straight on to fighting and recruiting
  // there.
  if (!gHexMap.bIsBranchCastle(position)) {
    const MPoint next = leader->bIsIndependent() ? ptRebelStep() : ptUprisingStep();
    if (next != position) iMoveAlongPath(next);
    if (!bIsValid()) return;
  }
  if (leader->bIsIkko()) {
    const MCastleHandle land = gHexMap.pCastleAt(position);
    // On land whose owner's head is of the favoured lineage, an Ikko unit neither attacks nor
    // recruits.
    if (bInUse(land) && land->pOwner()->pHead()->bOfLineage37()) return;
  }
  iAttackOnContact(true);
  if (!bIsValid()) return;
  vRebelRecruit();
  bSetLeaderActed();
}

MPoint MUnit::ptRebelStep() const {
  if (!bIsValid()) return MPoint(-1, -1);
  MPoint choice = position;
  bool taken = false;
  int32_t choiceRank = -1;
  bool choiceHasWork = false;
  // The four directions are tried from a random start, so equal cells aren't settled by a fixed
  // order.
  const int32_t first = iRandomBelow(4);
  for (int32_t i = 0; i < 4; ++i) {
    MPoint cell = position;
    if (!bStepCell(cell, (first + i) % 4) || !bFreeForRebel(cell)) continue;
    const int32_t feature = gHexMap.iFeature(cell);
    const int32_t rank = iRebelRank(feature);
    bool take = false;
    if (feature != FEATURE_NONE && rank >= 0) {
      // A ranked work beats bare land, an unranked work and any equal or lower rank. With a town
      // of rank 4 in hand, a paddy of rank 3 is passed over and a village of rank 7 is taken.
      take = !choiceHasWork || choiceRank < 0 || rank >= choiceRank;
    } else if (feature != FEATURE_NONE) {
      // An unranked work replaces another work, even a ranked one, half the time. Its rank of -1
      // then lets any ranked cell tried later replace it.
      take = !choiceHasWork || bChance(50);
    } else {
      // Bare land is considered only until a work has been chosen.
      take = !choiceHasWork && bChance(50);
    }
    if (!take) continue;
    choice = cell;
    taken = true;
    choiceHasWork = feature != FEATURE_NONE;
    choiceRank = rank;
  }
  return taken ? choice : position;
}

MPoint MUnit::ptUprisingStep() const {
  if (!bIsValid()) return MPoint(-1, -1);
  // Without a castle as target the rising gathers around the castle whose land it stands on.
  const MCastleHandle goal = targetKind == TARGET_CASTLE ? pTargetCastle() : gHexMap.pCastleAt(position);
  if (!bInUse(goal)) return position;
  const MPoint goalCell = goal->pPosition();
  const int32_t distance = gHexMap.iDistance(position, goalCell);
  if (distance <= 2) return position;
  const int32_t first = iRandomBelow(4);
  for (int32_t i = 0; i < 4; ++i) {
    MPoint cell = position;
    if (!bStepCell(cell, (first + i) % 4) || !bFreeForRebel(cell)) continue;
    const int32_t d = gHexMap.iDistance(cell, goalCell);
    // The step must bring the unit closer without putting it right beside the castle. From
    // distance 3 a cell at distance 2 is taken, and there the check above stops it.
    if (d < distance && d != 1) return cell;
  }
  return position;
}

void MUnit::vRebelRecruit() {
  if (!bIsValid()) return;
  int32_t gain = 0;
  switch (gHexMap.iFeatureClass(position)) {
    case FCLASS_TOWN:
      gain = 100;
      break;
    case FCLASS_VILLAGE:
      gain = 200;
      break;
    case FCLASS_BRANCH_CASTLE:
      gain = 500;
      break;
    default:
      return;
  }
  // The cap applies after the gain: 4450 soldiers in a village would reach 4650 and are held to
  // 4500.
  const int32_t total = std::min(kRebelSoldiersMax, iSoldiersOfTypes(kFightingTroops) + gain);
  const int32_t share = total / kSectionCount;
  // The old strengths are overwritten, not added to, so losses are evened out over all sections. A
  // total of 1303 gives 260 to each, and the first also takes the remaining 3 for 263.
  for (MTroopSection& s : sections) s.soldiers = static_cast<int16_t>(share);
  sections[0].soldiers = static_cast<int16_t>(std::min(kSectionSoldiersMax, share + total % kSectionCount));
}
