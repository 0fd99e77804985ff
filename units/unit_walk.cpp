// A unit's walk for the month: which cell it can and should reach, the steps down
// the path costs of the search layer (shown one tick a cell, or done at once when
// nobody would see it), army and navy changing at ports, works trampled in foreign
// land, and what the last cell holds: a castle to enter, a barrier, a port or mine
// to occupy. Also the attacker's choice of where to stand and whom to attack.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "map/cell_list.h"
#include "map/hex_map.h"
#include "map/map_window.h"
#include "map/mark_layer.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/util.h"
#include "ui/waits.h"
#include "world/world.h"
#include "units/unit.h"
#include "units/reach_reuse.h"
#include "units/unit_cell_index.h"
#include "units/unit_commands.h"
#include "units/unit_list.h"

namespace {

// The search word's stop bit: an enemy's zone of control ends the walk.
constexpr int32_t kWithoutStopBit = 0xFFFF & ~MARK_ZONE;
constexpr int32_t kBlockingBits = MARK_FOREIGN_CASTLE | MARK_FRIEND_UNIT | MARK_ENEMY_UNIT;
constexpr int32_t kUnreachedFrom = 4093;
constexpr int32_t kReachedBelow = 4094;
constexpr int32_t kPassEnemy = MARK_PASS_ENEMY;
constexpr int32_t kPathMode = MARK_PASS_ENEMY | 0x40;
constexpr int32_t kEnemyFightingUnits = 0x1FC;
constexpr int32_t kFightingTroops = 0xF;
constexpr int32_t kSoldiersPerProvision = 20;


// Call this after the unit has been placed elsewhere, or pUnitAt would still find the unit itself.
// The mark stays if another unit is on the cell.
void vClearUnitMarkUnlessOccupied(const MPoint& cell) {
  if (gHexMap.pUnitAt(cell, 0).bIsNone()) gHexMap.iClearFlags(cell, CELL_UNIT);
}

// Reads whichever search ran last, so the order of searches in the callers decides what the cost
// means.
int32_t iCost(const MPoint& cell) { return gMarkLayer.iCell(cell, kMarkCostMask); }

// The works that a move away from the site gives up (abolishing a barrier and
// demolishing keep theirs).
bool bWorkGivenUpByMove(int32_t state) {
  switch (state) {
    case COMMAND_RECLAIM:
    case COMMAND_FLOOD_CONTROL:
    case COMMAND_BUILD_TOWN:
    case COMMAND_BUILD_BARRIER:
    case COMMAND_BUILD_PORT:
    case COMMAND_REPAIR:
    case COMMAND_BUILD_CASTLE:
    case COMMAND_BUILD_VILLAGE:
    case COMMAND_BUILD_SMITHY:
    case COMMAND_BUILD_CHURCH:
      return true;
    default:
      return false;
  }
}

}  // namespace

int32_t MUnit::iMoveAlongPath(const MPoint& target) { return iMoveAlongPath(target, MReachNote()); }

// Goes through a reach search, the choice of a cell to stand on, the walk, and what the last cell
// brings. 1 means the unit stands on the chosen destination, which may differ from target;
// entering a castle, stopping at a barrier or an undone walk gives 0.
int32_t MUnit::iMoveAlongPath(const MPoint& target, const MReachNote& reach) {
  if (!bIsValid()) return 0;
  const MUnitHandle self(*this);
  bool searched = false;
  // bHolds also hands back the kept search's result. With gCheckReachReuse set, the search runs
  // again and must leave the same marks, so their digest is taken first.
  if (reach.bHolds(*this, searched)) {
    if (gCheckReachReuse != 0) {
      const uint64_t kept = gMarkLayer.uDigest();
      const bool again = gMarkLayer.bSearchFromUnit(self, false);
      if (again != searched || gMarkLayer.uDigest() != kept) {
        std::fprintf(stderr, "reach marks kept for unit %d differ from its search again\n", iNumber());
        std::abort();
      }
    }
  } else {
    searched = gMarkLayer.bSearchFromUnit(self, false);
  }
  if (!searched) return 0;
  // The reachable cells are copied out now because later searches overwrite the layer.
  MList reachable(kMapCells);
  if (reachable.iPickInMarkedArea(0, MHouseHandle(), -1) <= 0) return 0;

  MPoint destination = target;
  // Needs the reach marks just made, and may change the mission's target, so the destination is
  // read again.
  if (bRetargetSupplyRun()) destination = ptTargetPosition();
  if (!bCellInside(destination)) return 0;

  const MHouseHandle house = pHouse();
  if (gHexMap.bIsBay(destination) && missionState == COMMAND_BUILD_PORT) {
    destination = ptApproachCell(destination, true);
  } else if (gHexMap.iTerrain(destination) == TERRAIN_PALACE) {
    destination = ptApproachCell(destination, false);
  } else if (!gHexMap.bIsCastleTerrain(destination)) {
    if (!gHexMap.pUnitAt(destination, MHexMap::UNIT_NOT_AGENT).bIsNone() && bIsNotAgentKind()) {
      destination = ptApproachCell(destination, false);
    }
  } else {
    const MCastleHandle castle = gHexMap.pCastleOnCell(destination);
    const MHouseHandle owner = castle->pOwner();
    const bool foreign = !owner.bIsNone() && owner->bIsValid() && owner != house && !bAlliedWithHouse(owner);
    // Repairing or supplying a castle of one's own is done from a neighbouring cell. On other
    // missions its cell stays the destination and the unit enters it at the end.
    const bool ownToApproach =
        !owner.bIsNone() && owner == house &&
        (missionState == COMMAND_REPAIR || (missionState == COMMAND_SUPPLY && targetKind == TARGET_CASTLE));
    if (foreign || ownToApproach) destination = ptApproachCell(destination, false);
  }

  // The stop bit is masked off so that a cell in an enemy's zone of control still counts as
  // reached.
  if (gMarkLayer.iCell(destination, kWithoutStopBit) >= kUnreachedFrom &&
      !bHeadBeyondReach(reachable, destination)) {
    return 0;
  }

  // Kept to undo a walk that ends on a forbidden cell. The kind belongs to it, since ports change
  // it on the way.
  const MPoint start = position;
  const int32_t startFacing = facing;
  const int32_t startKind = kind;
  if (start != destination) {
    const bool human = bHouseIsPlayer();
    const bool shown =
        human || (bIsNotAgentKind() && (gHexMap.bCellOnScreen(position) || gHexMap.bCellOnScreen(destination)));
    // The walk on screen descends these costs; without them it would follow the
    // marks of an earlier search. A unit out of sight goes straight to its
    // destination and reads none of them, and nothing reads the layer before the
    // next search, so the search is left out (it always completes: its open list
    // can hold every cell). Checked in debug builds.
    if (shown || gCheckReachReuse != 0) {
      const bool searched = gMarkLayer.bSearchUnitToTarget(self, destination, kPathMode);
      if (!searched && !shown) {
        std::fprintf(stderr, "path search of unit %d out of sight did not complete\n", iNumber());
        std::abort();
      }
      if (!searched) return 0;
    }
    if (!shown) {
      // A unit out of sight does not step through the ports, so the change between army and navy
      // is settled once from both ends.
      if (gHexMap.bIsWaterKind(start) != gHexMap.bIsWaterKind(destination)) iToggleArmyNavy();
      bSetFacing(gHexMap.iDirectionToward(start.x, start.y, destination.x, destination.y));
      vPlaceAt(destination);
      vClearUnitMarkUnlessOccupied(start);
      gHexMap.iSetFlags(destination, CELL_UNIT);
      gMapWindow.vDrawCell(start);
      gMapWindow.vDrawCell(destination);
    } else {
      // The interaction bits are off during the walk and ORed back afterwards, so bits set
      // meanwhile survive.
      const uint32_t savedLock = gWorld.iInteractionWord();
      gWorld.vSetInteractionWord(0);
      int32_t budget = iMoveBudget();
      while (bStepToward(destination, budget)) {
        // Tested after a step, so a unit that starts inside a zone can leave its cell but stops on
        // the next zoned one.
        if (gMarkLayer.iCell(position, MARK_ZONE) != 0) break;
        iWaitTicks(1, false);
      }
      gWorld.vSetInteractionWord(gWorld.iInteractionWord() | savedLock);
    }

    // A walk cut short by its budget or a zone can end on a cell that another unit holds. The move
    // is then undone before anything is trampled or any work given up.
    if (!bMayStayOnCell()) {
      // Put back where the month began, as what it was there.
      const MPoint left = position;
      vPlaceAt(start);
      facing = startFacing;
      kind = startKind;
      vClearUnitMarkUnlessOccupied(left);
      gHexMap.iSetFlags(start, CELL_UNIT);
      gMapWindow.vDrawCell(left);
      gMapWindow.vDrawCell(start);
      return 0;
    }
    vTrampleFeature();
    if (workLeft > 0 && position != start && bWorkGivenUpByMove(missionState)) {
      // The works mark lies on the port's site, not under the unit, so it is found through the
      // target, which is still set here.
      if (missionState == COMMAND_BUILD_PORT) gHexMap.iClearFlags(ptTargetPosition(), CELL_PORT_WORKS);
      workLeft = 0;
    }
  }

  if (gHexMap.bIsCastleTerrain(position)) {
    // The leader's handle is copied first, so that marking him does not depend on the unit once it
    // has entered the castle.
    const MCommanderHandle person = leader;
    if (bEnterCastle(MCastleHandle())) person->bSetActed();
    return 0;
  }
  if (bBarrierStops()) {
    iBarrierInspection();
    return 0;
  }
  iMissionAutoOccupy(*this);
  return bIsValid() && position == destination ? 1 : 0;
}

// Picks a neighbour of the destination to stand on. Among those reached, the largest cost above 0
// wins: of 12, 30 and 0 it is the 30. Failing that, the neighbour nearest in plain distance is
// returned, and if none is fit, the destination itself.
MPoint MUnit::ptApproachCell(const MPoint& destination, bool waterAllowed) const {
  if (!bIsValid()) return destination;
  // The comparisons below keep the first of equal candidates, so a random first direction avoids
  // favouring one side.
  const int32_t first = iRandomBelow(4);
  bool reached = false;
  MPoint best = destination;
  int32_t bestCost = 0;
  bool fallback = false;
  MPoint nearest = destination;
  int32_t nearestDistance = 0;
  for (int32_t i = 0; i < 4; ++i) {
    MPoint n = destination;
    if (!bStepCell(n, (first + i) % 4)) continue;
    if (gHexMap.bIsCastleTerrain(n) || gHexMap.iMoveCost(n) == kImpassable) continue;
    if (!waterAllowed && (!gHexMap.bIsPassable(n) || !gHexMap.bCanStepBetween(n, destination))) continue;
    const int32_t word = gMarkLayer.iCell(n, kWithoutStopBit);
    if (word < kUnreachedFrom) {
      const int32_t cost = word & kMarkCostMask;
      if (cost > 0 && (!reached || cost > bestCost)) {
        reached = true;
        best = n;
        bestCost = cost;
      }
    }
    if (word <= kMarkUnreached) {
      const int32_t d = gHexMap.iDistance(position, n);
      if (!fallback || d < nearestDistance) {
        fallback = true;
        nearest = n;
        nearestDistance = d;
      }
    }
  }
  if (reached) return best;
  return fallback ? nearest : destination;
}

// Replaces a destination out of reach by the reachable cell that lies cheapest to it, or by a step
// aside when there is none. On false the caller gives up the walk.
bool MUnit::bHeadBeyondReach(const MList& reachable, MPoint& destination) {
  const MUnitHandle self(*this);
  // What the walk reads of the search from the destination is only which reachable
  // cell it left cheapest (the walk on screen follows a search of its own), and
  // the goal-directed search can mostly tell that without spreading over
  // everything in between.
  std::vector<MPoint> cells;
  // Castle cells are left out as in bPickCheapestReached, so both ways choose among the same
  // cells. iNearestToTarget answers with an index into this list.
  cells.reserve(static_cast<size_t>(reachable.iCount()));
  for (int32_t i = 0; i < reachable.iCount(); ++i) {
    const MPoint c = reachable.ptItem(i);
    if (!gHexMap.bIsCastleTerrain(c)) cells.push_back(c);
  }
  const int32_t nearest = gMarkLayer.iNearestToTarget(self, destination, cells);
  // The unsure answer is sorted out before the sign is read; it leads to the full search below.
  if (nearest != MMarkLayer::kNearestUnsure) {
    if (gCheckNearestToTarget != 0) {
      MPoint searched = destination;
      const bool found = gMarkLayer.bSearchUnitToTarget(self, destination, kPassEnemy) &&
                         bPickCheapestReached(reachable, searched);
      if (found != (nearest >= 0) || (found && searched != cells[static_cast<size_t>(nearest)])) {
        std::fprintf(stderr, "goal-directed search of unit %d chose otherwise than the search from its target\n",
                     iNumber());
        std::abort();
      }
    }
    if (nearest < 0) return bStepAside(destination);
    destination = cells[static_cast<size_t>(nearest)];
    return true;
  }
  if (!gMarkLayer.bSearchUnitToTarget(self, destination, kPassEnemy)) return false;
  return bFindReachableNear(reachable, destination);
}

bool MUnit::bFindReachableNear(const MList& reachable, MPoint& destination) const {
  if (!bIsValid()) return false;
  return bPickCheapestReached(reachable, destination) || bStepAside(destination);
}

// The last search run must be the one from the destination. A cell of cost 0 without a non-agent
// unit is taken at once, as nothing is cheaper. On a tie the earlier cell stays: of 7, 4 and 4 the
// second is chosen. The destination is unchanged when nothing is found.
bool MUnit::bPickCheapestReached(const MList& reachable, MPoint& destination) const {
  bool found = false;
  MPoint best;
  int32_t bestCost = 0;
  for (int32_t i = 0; i < reachable.iCount(); ++i) {
    const MPoint c = reachable.ptItem(i);
    if (gHexMap.bIsCastleTerrain(c)) continue;
    const int32_t word = gMarkLayer.iCell(c, 0xFFFF);
    if ((word & kBlockingBits) != 0) continue;
    const int32_t cost = word & kMarkCostMask;
    if (cost == 0 && gHexMap.pUnitAt(c, MHexMap::UNIT_NOT_AGENT).bIsNone()) {
      destination = c;
      return true;
    }
    if (cost < kUnreachedFrom && (!found || cost < bestCost)) {
      found = true;
      best = c;
      bestCost = cost;
    }
  }
  if (found) destination = best;
  return found;
}

// The last resort when no reachable cell leads on: one step to a free neighbour, tried from a
// random direction.
bool MUnit::bStepAside(MPoint& destination) const {
  const int32_t first = iRandomBelow(4);
  for (int32_t i = 0; i < 4; ++i) {
    MPoint n = position;
    if (!bStepCell(n, (first + i) % 4)) continue;
    if (gHexMap.bIsCastleTerrain(n) || !gHexMap.bUnitCanEnter(n, MUnitHandle(const_cast<MUnit&>(*this)))) continue;
    if (!gHexMap.pUnitAt(n, MHexMap::UNIT_NOT_AGENT).bIsNone()) continue;
    destination = n;
    return true;
  }
  return false;
}

// True means that further steps may follow; the step that arrives returns false. One point is
// enough to enter a dearer cell: with budget 1 and cost 3 the unit moves, the budget falls to -2
// and the next call stops.
bool MUnit::bStepToward(const MPoint& goal, int32_t& budget) {
  if (!bIsValid() || budget < 1 || position == goal) return false;
  MPoint next = position;
  const int32_t dir = iStepDirection(next, goal);
  if (dir < 0) return false;
  const MPoint old = position;
  // An army turns navy on entering a port from land, not on leaving it for the water; a navy turns
  // army when it steps from the port to land.
  if (kind == UNIT_ARMY && !gHexMap.bIsWaterKind(old) && gHexMap.bIsPort(next))
    kind = UNIT_NAVY;
  else if (kind == UNIT_NAVY && gHexMap.bIsPort(old) && !gHexMap.bIsWaterKind(next))
    kind = UNIT_ARMY;
  vPlaceAt(next);
  budget -= gHexMap.iMoveCost(next);
  facing = dir;
  vClearUnitMarkUnlessOccupied(old);
  gHexMap.iSetFlags(next, CELL_UNIT);
  gMapWindow.vDrawCell(old);
  gMapWindow.vDrawCell(next);
  return next != goal;
}

// Moves cell to the cheapest neighbour that costs no more than cell itself; -1 leaves it
// unchanged. With neighbours of 7, 8 and 7 around a 9, the first 7 holds and the second replaces
// it half the time, which varies the route.
int32_t MUnit::iStepDirection(MPoint& cell, const MPoint& goal) const {
  if (!bIsValid()) return -1;
  int32_t best = iCost(cell);
  int32_t chosen = -1;
  MPoint choice = cell;
  for (int32_t dir = 0; dir < 4; ++dir) {
    MPoint n = cell;
    if (!bStepCell(n, dir)) continue;
    if (!gHexMap.bIsPort(cell) && !gHexMap.bIsPort(n) && gHexMap.bIsWater(cell) != gHexMap.bIsWater(n)) continue;
    const int32_t word = gMarkLayer.iCell(n, 0xFFFF);
    // Comes before the goal test, so even a goal held by an enemy unit is not entered.
    if ((word & MARK_ENEMY_UNIT) != 0) continue;
    if (n == goal) {
      chosen = dir;
      choice = n;
      break;
    }
    const int32_t cost = word & kMarkCostMask;
    if (cost < best || (cost == best && bChance(50))) {
      best = cost;
      chosen = dir;
      choice = n;
    }
  }
  if (chosen >= 0) cell = choice;
  return chosen;
}

// Agents may share a cell with anyone. Other units may not stay where another unit of the kinds
// from army to building party stands; the later kinds do not block.
bool MUnit::bMayStayOnCell() const {
  if (!bIsValid()) return false;
  if (bIsAgentKind()) return true;
  const auto blocks = [this](const MUnit& other) {
    return &other != this && other.bIsValid() && other.position == position && other.kind >= UNIT_ARMY &&
           other.kind <= UNIT_BUILDING;
  };
  const auto walk = [&blocks]() {
    for (const MUnit& other : gUnits) {
      if (blocks(other)) return false;
    }
    return true;
  };
  if (!bCellInside(position)) return walk();
  bool mayStay = true;
  gUnitCellIndex.vForEachOn(position, [&](int32_t slot) {
    if (blocks(gUnits[slot])) mayStay = false;
  });
  if (gCheckUnitIndex != 0 && mayStay != walk()) {
    std::fprintf(stderr, "unit cell index: staying on (%d, %d) differs from the walk\n", position.x, position.y);
    std::abort();
  }
  return mayStay;
}

void MUnit::vTrampleFeature() {
  // Roads and friendly land are spared; land without a castle in use is trampled too.
  if (!bIsArmy() || gHexMap.bIsRoad(position)) return;
  const MCastleHandle land = gHexMap.pCastleAt(position);
  if (bInUse(land) && bFriendCastle(land)) return;
  gHexMap.vDegradeFeature(position);
}

// Relies on the marks of this unit's reach search, so it must be called after that search. True
// means that a supply mission has been set, perhaps for the same army as before.
bool MUnit::bRetargetSupplyRun() {
  if (!bIsTransport() || bHouseIsPlayer() || iGoodsTotal() <= 0 || targetKind == TARGET_CASTLE) return false;
  const MHouseHandle house = pHouse();
  if (house.bIsNone()) return false;
  const MUnitHandle current = pTargetUnit();
  if (bInUse(current) && current->pHouse() == house && current->bIsArmyOrNavy() && current->bIsWithdrawing()) {
    return false;
  }
  MUnitHandle chosen;
  int32_t weakest = 100;
  for (MUnit& u : gUnits) {
    if (&u == this || !u.bIsArmyOrNavy() || u.pHouse() != house) continue;
    if (iCost(u.position) >= kReachedBelow) continue;
    const int32_t soldiers = u.iSoldiersOfTypes(kFightingTroops);
    // Hunger goes before weakness: an army of 2000 with fewer than 200 provisions is chosen at
    // once, even if a weaker one comes later in the list.
    if (u.iProvisions() < soldiers / kSoldiersPerProvision * 2) {
      chosen = MUnitHandle(u);
      break;
    }
    const int32_t most = u.leader->iMaxTroops();
    if (most <= 0) continue;
    // Strength as a percentage of the leader's limit: 600 of 1000 is 60. An army at full strength
    // does not get below the starting 100 and is passed over.
    const int32_t strength = soldiers * 100 / most;
    if (strength < weakest) {
      weakest = strength;
      chosen = MUnitHandle(u);
    }
  }
  if (chosen.bIsNone()) return false;
  iSetMission(COMMAND_SUPPLY, TARGET_UNIT, chosen->iNumber(), 0);
  return true;
}

MPoint MUnit::ptChooseDestination(const MPoint& destination, MReachNote* reach) {
  if (!bIsValid()) return destination;
  MUnitHandle enemy;
  if (bChoosesOwnDestination() && missionState == COMMAND_ATTACK && targetKind == TARGET_UNIT) enemy = pTargetUnit();
  // pChooseEnemyUnit leaves the marks of its own search in the layer, so the reach search has to
  // come after it.
  if (!bInUse(enemy)) enemy = pChooseEnemyUnit();
  if (!bInUse(enemy)) return destination;
  // The walk's own reach search, the same as bSearchFromUnit(self, false).
  const bool searched = gMarkLayer.bSearch(position, MPoint(0, 0), MUnitHandle(*this), 1, MARK_NO_REACH_BITS);
  // Nothing below searches again, so the noted marks are still in the layer when this method
  // returns.
  if (reach != nullptr) reach->vNote(*this, searched);
  if (!searched) return destination;
  const MPoint at = enemy->ptPosition();
  const int32_t faces = enemy->iFacing() < 0 ? 0 : enemy->iFacing();
  MPoint chosen = destination;
  int32_t bestWeight = -1;
  for (int32_t i = 0; i < 4; ++i) {
    MPoint n = at;
    if (!bStepCell(n, (faces + i) % 4)) continue;
    const int32_t word = gMarkLayer.iCell(n, 0xFFFF);
    if ((word & MARK_FRIEND_UNIT) != 0 || gHexMap.bIsCastleTerrain(n)) continue;
    if ((word & kMarkCostMask) >= kUnreachedFrom || !gHexMap.bCanStepBetween(n, destination)) continue;
    // i counts the turns from the enemy's facing, so 0 is its front, 2 its rear, and 1 and 3 its
    // sides; the rear weighs most. With facing 3 the rear is direction (3 + 2) % 4 = 1. Of two
    // open sides the first one stays.
    const int32_t weight = i == 0 ? 0 : i == 2 ? 2 : 1;
    if (weight > bestWeight) {
      bestWeight = weight;
      chosen = n;
    }
  }
  return chosen;
}

MUnitHandle MUnit::pChooseEnemyUnit() {
  if (!bIsValid()) return MUnitHandle();
  if (!gMarkLayer.bSearch(position, MPoint(0, 0), MUnitHandle(*this), 1, MARK_NO_REACH_BITS | MARK_ENEMY_REFUSED)) {
    return MUnitHandle();
  }
  MUnitList candidates(kUnitCount);
  const int32_t n = candidates.iSelectInMarkedArea(kEnemyFightingUnits, MHouseHandle(), -1);
  if (n <= 0) return MUnitHandle();
  const MHouseHandle house = pHouse();
  const int32_t mine = iSoldiersOfTypes(kFightingTroops);
  auto weight = [&](const MUnit& c) {
    // Chances in the draw below: an army or navy with fewer soldiers than this unit counts twice
    // as much as an equal or stronger one.
    if (c.bIsArmyOrNavy()) return c.iSoldiersOfTypes(kFightingTroops) < mine ? 10 : 5;
    return kind == UNIT_TRANSPORT ? 2 : 1;
  };
  int32_t total = 0;
  for (int32_t i = 0; i < candidates.iCount(); ++i) {
    const MUnitHandle c = candidates.pAt(i);
    // An enemy army next to a castle of the unit's own house is taken at once, without a draw.
    if (c->bIsArmy()) {
      const MCastleHandle castle = gHexMap.pAdjacentCastle(c->ptPosition());
      if (bInUse(castle) && !house.bIsNone() && castle->pOwner() == house) return c;
    }
    total += weight(*c);
  }
  if (total <= 0) return MUnitHandle();
  // With weights 10, 5 and 1 the total is 16. A draw of 12 passes the first, whose sum is 10, and
  // falls to the second, where the sum of 15 exceeds it.
  const int32_t r = iRandomBelow(total);
  int32_t sum = 0;
  for (int32_t i = 0; i < candidates.iCount(); ++i) {
    const MUnitHandle c = candidates.pAt(i);
    sum += weight(*c);
    if (sum > r) return c;
  }
  return MUnitHandle();
}
