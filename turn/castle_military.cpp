// The computer's war from one castle: the front castle it aims at, whether it is
// strong enough to march, the armies and their supplies, agents against the front,
// the defence of its own area and the garrisoning of idle armies.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "map/map_window.h"
#include "map/cell_list.h"
#include "map/hex_map.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/commander_list.h"
#include "people/house.h"
#include "platform/util.h"
#include "turn/castle_turn.h"
#include "turn/decision_steps.h"
#include "turn/house_evaluation.h"
#include "units/unit.h"
#include "units/unit_cell_index.h"
#include "units/unit_list.h"
#include "world/chains.h"
#include "world/game_state.h"
#include "world/world.h"

using namespace decision;

namespace {

// Turns a castle's soldiers, food, horses, guns and free commanders into units on the map, and
// orders the idle units already there. The front castle stored on the castle links the attacking
// parts: it is chosen from the neighbours, then read by the strength test, the campaign and the
// agents. New units are built in a free record of the world's table, and the castle's stocks
// shrink only once that record has been created. vActNow lets a unit act at once, after which the
// current house may be gone, so the campaign and defence loops ask bCurrentHouseInUse before going
// on. Defence starts from the enemies near the castle instead of the front.
constexpr int32_t kWantedAgainstOwnerless = 2;
constexpr int32_t kWantedAgainstHouse = 8;
// Takes the place of the eight while the front belongs to the player and the hard level is off.
constexpr int32_t kWantedAgainstPlayer = 4;
// At ten whole months or more a unit counts as fed, and the transport goes to the unit shortest of
// soldiers instead.
constexpr int32_t kFullSupplyMonths = 10;
constexpr int32_t kSabotageMinimumDefence = 300;
constexpr int32_t kSallyMinimumFood = 2000;
constexpr int32_t kPlotRange = 4;
// The chance has to exceed this number: 9 is refused, 10 is enough.
constexpr int32_t kBetrayalChanceNeeded = 9;
constexpr int32_t kDisruptSections = 3;
// Counts commanders in the castle, not units recalled: with one at home, the recall stops after
// two have come in.
constexpr int32_t kRecallLimit = 3;
// Must stay below 65535, the largest value the 16-bit result of iGoods can hold.
constexpr int32_t kGoodsLimit = 50000;

// Formation cells of the sections by troop kind and the count of that kind formed.
constexpr int16_t kMountedCells[5] = {1, 0, 2, 3, 5};
constexpr int16_t kGunCells[5] = {7, 6, 8, 5, 3};
// The row is chosen once per army, the column by how many foot sections it already has: in row 0
// the third foot section stands on cell 5.
constexpr int16_t kFootCells[5][5] = {
    {4, 3, 5, 0, 2}, {4, 0, 2, 6, 8}, {7, 1, 0, 2, 4}, {7, 0, 2, 3, 5}, {4, 1, 3, 5, 7},
};

// Front-castle candidate classes: the target house, other houses, allies.
constexpr int32_t kClassTarget = 0;
// Lower numbers win in vChooseFrontCastle, so these values are also the order of preference.
constexpr int32_t kClassOther = 1;
constexpr int32_t kClassAlly = 2;

// Calls visit for the valid units of the castle's chain until it returns false. A castle not in
// use yields no calls, and the guard ends the walk after kUnitCount links even if the chain ran in
// a circle.
template <class Visit>
void vForEachUnitOf(const MCastleHandle& castle, Visit visit) {
  if (!bInUse(castle)) return;
  MUnitHandle u = castle->pUnitChain()->pHead();
  // The chain is walked from a copy of the next link: a visit may move the unit.
  for (int32_t guard = 0; !u.bIsNone() && guard < kUnitCount; ++guard) {
    const MUnitHandle next = u->pNextInCastle();
    // An invalid record is stepped over without ending the walk, since later links may still lead
    // to valid units.
    if (u->bIsValid() && !visit(u)) return;
    u = next;
  }
}

bool bAllied(const MHouseHandle& a, const MHouseHandle& b) { return bInUse(a) && bInUse(b) && a->bIsAlliedWith(b); }

bool bInArea(const MUnitHandle& unit, const MCastleHandle& castle) {
  // Goes by the castle number of the cell the unit stands on, so the unit's own house and home
  // castle play no part.
  return gHexMap.iCastleNo(unit->ptPosition()) == castle->iId();
}

// A unit whose target is its own home castle counts as idle too, so agents on their way home can
// be given new work.
bool bIdleAtHome(const MUnitHandle& unit) {
  return unit->bHasNoMission() || (unit->bTargetIsCastle() && unit->pTargetCastle() == unit->pHomeCastle());
}

// Gives 0 for a missing commander, so callers can add the result up or test it without checking
// the handle first.
int32_t iTroopLimit(const MCommanderHandle& person) { return bInUse(person) ? iMaxTroopsForRank(person->iRank()) : 0; }

// The clamp comes before the narrowing because a negative surplus would wrap: -50 cast directly
// becomes 65486, here it becomes 0.
uint16_t iGoods(int32_t v) { return static_cast<uint16_t>(std::clamp(v, 0, kGoodsLimit)); }

// A record the quick test passed over would have answered the full one: the
// quick test is wrong, and the run stops rather than play on differently.
[[noreturn]] void vQuickTestMissed(const char* what, const MUnitHandle& unit) {
  std::fprintf(stderr, "castle turn: the quick test passed over %s, slot %d\n", what, unit->iTableSlot());
  std::abort();
}

}  // namespace

// --- The front castle ------------------------------------------------------------------

void MCastleTurn::vChooseFrontCastle(const MCastleHandle& castle, const MHouseHandle& target, int32_t rechoose,
                                     int32_t delegatedTurn) {
  // Looks for the best neighbour by class, then by how many of its own neighbours belong to this
  // owner, then by fewest soldiers. The result is stored on the castle, and an empty handle is
  // stored when nothing qualifies, which bCanCampaign and vCampaign both take as no war.
  if (!bInUse(castle) || castle->bHasNoOwner()) return;
  const MHouseHandle owner = castle->pOwner();
  // A delegated castle with the no-attack policy keeps whatever front it has; it is not cleared
  // here.
  if (delegatedTurn != 0 && castle->bDelegated() && castle->iAttackPolicy() == POLICY_NO_ATTACK) return;
  const MCastleHandle front = castle->pFrontCastle();
  bool keep = bInUse(front);
  if (keep) {
    // A front already held by the target house is final, even when a new choice was asked for with
    // rechoose.
    if (bInUse(target) && front->bOwnedBy(target)) return;
    if (delegatedTurn != 0 && !front->bOwnedBy(owner)) return;
    // A front that has become the owner's own or an ally's is dropped and has to be chosen afresh.
    if (rechoose != 0 || front->bOwnedBy(owner) || bAllied(owner, front->pOwner())) keep = false;
  }
  MCastleHandle best;
  // One past the last class, so the first candidate wins whatever its counts are.
  int32_t bestClass = kClassAlly + 1;
  int32_t bestSize = 0;
  int32_t bestSoldiers = 0;
  if (keep) {
    best = front;
    // The kept front enters with the weakest class and a count of 0. It therefore remains as a
    // fallback, while a neighbour of the target or of another unallied house displaces it.
    bestClass = kClassAlly;
  }
  // The neighbour list holds up to five entries and ends at the first negative id.
  for (int32_t i = 0; i < 5 && castle->iNeighbourId(i) >= 0; ++i) {
    const MCastleHandle n = castle->pNeighbour(i);
    if (n.bIsNone() || n->bOwnedBy(owner)) continue;
    // A castle without an owner is taken on the spot, ahead of the target house and without
    // comparing the neighbours that follow.
    if (!n->bIsValid() || n->bHasNoOwner()) {
      castle->pSetFrontCastle(n);
      return;
    }
    const int32_t size = n->iNeighbourCountOwnedBy(owner);
    const MHouseHandle h = n->pOwner();
    const int32_t rank = bInUse(target) && h == target ? kClassTarget : bAllied(owner, h) ? kClassAlly : kClassOther;
    const int32_t soldiers = n->iSoldiers();
    // Soldiers decide only between equals: a castle touching two of the owner's castles beats one
    // touching a single castle of the same class, even if it holds more men.
    const bool better = rank < bestClass || (rank == bestClass && size > bestSize) ||
                        (rank == bestClass && size == bestSize && soldiers < bestSoldiers);
    if (better) {
      best = n;
      bestClass = rank;
      bestSize = size;
      bestSoldiers = soldiers;
    }
  }
  castle->pSetFrontCastle(best);
}

// --- The campaign test -------------------------------------------------------------------

int32_t MCastleTurn::iAttackFactor(const MCastleHandle& castle) {
  // Percentage applied to the attacker's strength, with luck in it. A castle run directly gets 80
  // to 120, a delegated one 100 to 120 under the attack policy and 60 to 80 under the others, so
  // policy shifts how readily it marches.
  if (!bInUse(castle) || !castle->bDelegated()) return 80 + iRandomBelow(41);
  return (castle->iAttackPolicy() == POLICY_ATTACK ? 100 : 60) + iRandomBelow(21);
}

// Counts the soldiers the front can really use. Men within the summed troop limits of its
// commanders without a unit count in full, those beyond only up to 500 per step of castle radius
// plus 2000. With limits of 3000, 9000 soldiers and radius 2, the result is 3000 + min(6000, 3000)
// = 6000.
int32_t MCastleTurn::iFrontDefence(const MCastleHandle& front) {
  if (!bInUse(front)) return 0;
  MCommanderList list(kCommanderCount);
  iSelect(list, front, kWithoutUnit);
  int32_t cap = 0;
  for (int32_t i = 0; i < list.iCount(); ++i) cap += iTroopLimit(list.pAt(i));
  const int32_t soldiers = front->iSoldiers();
  if (cap >= soldiers) return soldiers;
  return cap + std::min(soldiers - cap, 500 * iCastleRadius(front) + 2000);
}

// Answers whether the castle may march on its front. The cheap refusals come first, then an
// ownerless front is accepted without weighing strength or stocks, and last the soldiers of the
// house's castles sharing this front are set against iFrontDefence.
bool MCastleTurn::bCanCampaign(const MCastleHandle& castle) {
  if (!bInUse(castle)) return false;
  const MHouseHandle owner = castle->pOwner();
  if (bIsShogunHouse(owner)) return false;
  const MCastleHandle front = castle->pFrontCastle();
  if (front.bIsNone()) return false;
  // Snow at either end puts the campaign off, even against an ownerless castle, because this
  // stands before that early acceptance.
  if (gHexMap.bCellSnow(castle->pPosition())) return false;
  if (front->bIsValid() && gHexMap.bCellSnow(front->pPosition())) return false;
  if (!front->bIsValid() || front->bHasNoOwner()) return true;
  if (bAllied(owner, front->pOwner())) return false;
  if (!gHouseEvaluation.bGoldMarginOk(castle) || !gHouseEvaluation.bFoodMarginOk(castle)) return false;
  MCommanderList free(kCommanderCount);
  // Three commanders free to act are the least that will do; two are refused.
  if (iSelect(free, castle, kFreeToAct) <= 2) return false;

  const int32_t defence = iFrontDefence(front);
  int64_t sum = 0;
  const MCastleChain* chain = owner->pCastleChain();
  // Castles of the house aiming at the same front add their strength, so several weak neighbours
  // can justify a war that none could start alone.
  for (MCastleHandle c = chain->pHead(); !c.bIsNone() && c->bIsValid(); c = c->pNextInHouse()) {
    if (c->pFrontCastle() != front) continue;
    // The reserve stays at home, and a castle below it adds 0 instead of pulling the sum down.
    sum += std::max(0, c->iSoldiers() - kCastleReserve);
    vForEachUnitOf(c, [&](const MUnitHandle& u) {
      if (!u->bIsFighting()) return true;
      // Units entering another castle are left out, because their soldiers are about to be that
      // castle's.
      if (u->bGoingIntoCastle() && u->bTargetIsCastle() && u->pTargetCastle() != c) return true;
      sum += u->iSoldiersOfTypes(15);
      return true;
    });
  }
  // The 64-bit sum keeps the multiplication from overflowing. With 4000 soldiers and a factor of
  // 90 the strength is 3600: a defence of 3599 is attacked, one of 3600 is not, as the comparison
  // is strict.
  const int64_t strength = sum * iAttackFactor(castle) / 100;
  return defence < strength;
}

// --- Campaign and armies -------------------------------------------------------------------

void MCastleTurn::vCampaign(const MCastleHandle& castle) {
  // Orders the fighting units already out first and forms new armies only for the shortfall. What
  // is left of the budget goes to the supply transport, and the scheme against the front comes
  // last.
  if (!bInUse(castle)) return;
  const MCastleHandle front = castle->pFrontCastle();
  if (front.bIsNone()) return;
  const bool ownerless = !front->bIsValid() || front->bHasNoOwner();
  // An ownerless castle only has to be entered, so no attack is ordered against it.
  const int32_t mission = ownerless ? COMMAND_ENTER_CASTLE : COMMAND_ATTACK;
  int32_t wanted = kWantedAgainstOwnerless;
  if (!ownerless) {
    wanted = front->bOwnerIsPlayer() && !gGameState.bHardLevel() ? kWantedAgainstPlayer : kWantedAgainstHouse;
  }
  const int32_t threat = gHouseEvaluation.iNetThreat(castle, front);
  int32_t armies = 0;
  vForEachUnitOf(castle, [&](const MUnitHandle& u) {
    if (!u->bIsFighting() || u->bIsWithdrawing()) return true;
    // Units bound for a castle other than home keep their order and count only if that castle is
    // the front. Those aimed at a unit or a cell are not elsewhere in this sense and are turned
    // toward the front as well.
    const bool elsewhere = !u->bHasNoMission() && u->bTargetIsCastle() && u->pTargetCastle() != u->pHomeCastle();
    if (elsewhere) {
      if (u->pTargetCastle() == front) ++armies;
      return true;
    }
    u->iSetMission(mission, TARGET_CASTLE, front->iId(), 0);
    ++armies;
    return true;
  });
  // Both the reserve and the threat limit the budget. It may come out negative; pFormArmy then
  // refuses, and the transport treats it as 0.
  int32_t budget = std::min(castle->iSoldiers() - kCastleReserve, threat);
  // With four wanted, two already marching and one idle unit just redirected, a single army is
  // formed. The loop also ends when leaders, budget, exit cells or unit records run out.
  while (armies < wanted) {
    const MUnitHandle army = pFormArmy(castle, budget, false);
    if (army.bIsNone()) break;
    ++armies;
    vActNow(army, army->ptPosition());
    if (!bCurrentHouseInUse()) return;
  }
  bSendSupplyTransport(castle, budget);
  vPlot(castle);
}

// Picks the highest rank, then the best combat value, among those whose full troop limit is
// covered by both food and budget. With 3000 food and a budget of 5000, a leader with a limit of
// 4000 is passed over whatever his rank. Equal candidates leave the earlier one in place.
MCommanderHandle MCastleTurn::pBestArmyLeader(const MCastleHandle& castle, int32_t budget) {
  MCommanderList list(kCommanderCount);
  iSelect(list, castle, kFreeToAct);
  const int32_t most = std::min(castle->iFood(), budget);
  MCommanderHandle best;
  for (int32_t i = 0; i < list.iCount(); ++i) {
    const MCommanderHandle c = list.pAt(i);
    if (iTroopLimit(c) > most) continue;
    if (best.bIsNone() || c->iRank() > best->iRank() ||
        (c->iRank() == best->iRank() && c->iCombat() > best->iCombat())) {
      best = c;
    }
  }
  return best;
}

// Builds one army beside the castle and lowers budget by the size of a full one. Nothing is taken
// from castle or budget unless the record is created, so an empty result means both are unchanged.
// The army has not acted yet; the caller does that with vActNow.
MUnitHandle MCastleTurn::pFormArmy(const MCastleHandle& castle, int32_t& budget, bool sally) {
  if (!bInUse(castle) || budget < kLowestTroopLimit) return MUnitHandle();
  const MCommanderHandle leader = pBestArmyLeader(castle, budget);
  if (leader.bIsNone()) return MUnitHandle();
  // Size of one section: a limit of 3000 gives 600. With 1500 soldiers at home two sections are
  // filled and 300 men stay, because a section is never formed short.
  const int32_t c = iTroopLimit(leader) / 5;
  if (c <= 0) return MUnitHandle();
  MPoint cell;
  int32_t facing = iStartCell(castle, cell, false);
  // In a sally the exits may be blocked by the castle's own workers, so one is sent inside and the
  // start cell is looked for a second time.
  if (facing < 0 && sally) {
    bClearExitCell(castle);
    facing = iStartCell(castle, cell, false);
  }
  if (facing < 0) return MUnitHandle();
  const MUnitHandle record = gWorld.pFreeUnitRecord();
  if (record.bIsNone()) return MUnitHandle();

  MArmyFormation order;
  order.vClear();
  // A leader whose first aptitude is not foot gets the fixed row; only a foot leader gets a random
  // one.
  const int32_t footRow = leader->iAptitudeByOrder(0) != TROOP_FOOT ? 0 : iRandomBelow(5);
  const bool mountedGuns = leader->bHasMountedGunSkill();
  // Sections draw on these copies, and the castle itself is charged after the army exists.
  int32_t soldiers = castle->iSoldiers();
  int32_t horses = castle->iHorses();
  int32_t guns = castle->iGuns();
  int32_t formed[3] = {};  // foot, mounted (cavalry and mounted guns), guns
  int32_t cavalry = 0;
  // Kept across sections: once an aptitude cannot be supplied it is not tried again. With sections
  // of 600, a plain cavalry leader and 1300 horses, two cavalry sections are formed and the third
  // moves on to the next aptitude.
  int32_t aptitude = 0;
  for (int32_t s = 0; s < kSectionCount && soldiers >= c; ++s) {
    int32_t type = TROOP_NONE;
    // Has to end, because after three aptitudes the kind falls back to foot, which needs neither
    // horses nor guns.
    while (type == TROOP_NONE) {
      const int32_t kind = aptitude < 3 ? leader->iAptitudeByOrder(aptitude) : TROOP_FOOT;
      const bool bothGoods = mountedGuns && horses >= c && guns >= c;
      if (kind == TROOP_CAVALRY) {
        // Mounted guns serve both the cavalry and the gun aptitude and are not held to the limit
        // of three that applies to plain cavalry.
        if (bothGoods) {
          type = TROOP_MOUNTED_GUNS;
        } else if (cavalry < 3 && horses >= c) {
          type = TROOP_CAVALRY;
        }
      } else if (kind == TROOP_GUNS) {
        if (bothGoods) {
          type = TROOP_MOUNTED_GUNS;
        } else if (guns >= c) {
          type = TROOP_GUNS;
        }
      } else {
        type = TROOP_FOOT;
      }
      if (type == TROOP_NONE) ++aptitude;
    }
    int16_t formationCell = 0;
    if (type == TROOP_FOOT) {
      // The index is capped at 4, the last column, so a further section of the same kind could not
      // read past the table.
      formationCell = kFootCells[footRow][std::min(formed[0]++, 4)];
    } else if (type == TROOP_GUNS) {
      formationCell = kGunCells[std::min(formed[2]++, 4)];
      guns -= c;
    } else {
      formationCell = kMountedCells[std::min(formed[1]++, 4)];
      horses -= c;
      if (type == TROOP_MOUNTED_GUNS) guns -= c;
      if (type == TROOP_CAVALRY) ++cavalry;
    }
    order.troopTypes[s] = static_cast<int16_t>(type);
    order.formationCells[s] = formationCell;
    order.soldiers[s] = static_cast<int16_t>(c);
    soldiers -= c;
  }
  const int32_t taken = castle->iSoldiers() - soldiers;
  // Provisions follow the full size of five sections. For sections of 600 that is 3000 men: a
  // sally takes 1500, a campaign army 3600, each cut down to the castle's food and the cap.
  const int32_t provisions =
      std::min({castle->iFood(), kArmyProvisionsCap, sally ? 5 * c * 50 / 100 : 5 * c * 120 / 100});
  order.goods[GOODS_PROVISIONS] = iGoods(provisions);
  // A percentage: 4 cannon and a gun aptitude of 3 give 4 * 3 * 5 = 60. A negative aptitude counts
  // as 0 and never brings a cannon, and an army gets one at most.
  const int32_t cannonChance = castle->iCannon() * std::max(0, leader->iGunAptitude()) * 5;
  if (castle->iCannon() > 0 && iRandomBelow(100) < cannonChance) order.cannon = 1;
  const MCastleHandle front = castle->pFrontCastle();
  if (!front.bIsNone()) {
    order.mission = front->bIsValid() && front->bHasNoOwner() ? COMMAND_ENTER_CASTLE : COMMAND_ATTACK;
    order.targetKind = TARGET_CASTLE;
    order.targetId = front->iId();
  }
  if (!record->bCreateArmy(leader, cell, facing, order)) return MUnitHandle();
  castle->iSubSoldiers(taken);
  castle->iSetHorses(horses);
  castle->iSetGuns(guns);
  castle->iSubFood(provisions);
  if (order.cannon != 0) castle->iSubCannon(1);
  budget -= 5 * c;
  // A sallying army first carries the order against the front and swaps it for an enemy unit if it
  // finds one. bDefendCastle looks for that swap and chooses a target itself when it did not
  // happen.
  if (sally) {
    record->bSetOwnDestination();
    const MUnitHandle enemy = record->pChooseEnemyUnit();
    if (bInUse(enemy)) record->iSetMission(COMMAND_ATTACK, TARGET_UNIT, enemy->iNumber(), 0);
  }
  gMapWindow.vDrawCell(cell);
  return record;
}

// Sends one work unit standing next to the castle inside. True means the order was given and acted
// on, not that the cell is free, which is why pFormArmy asks iStartCell again.
bool MCastleTurn::bClearExitCell(const MCastleHandle& castle) {
  bool cleared = false;
  vForEachUnitOf(castle, [&](const MUnitHandle& u) {
    if (!u->bIsWorkUnit() || u->bLeaderHasActed()) return true;
    if (gHexMap.iDistance(u->ptPosition(), castle->pPosition()) != 1) return true;
    u->iSetMission(COMMAND_ENTER_CASTLE, TARGET_CASTLE, castle->iId(), 0);
    vActNow(u, u->ptPosition());
    cleared = true;
    return false;
  });
  return cleared;
}

// --- Supplies ---------------------------------------------------------------------------------

MUnitHandle MCastleTurn::pUnitMostShortOfProvisions(const MCastleHandle& castle) {
  // Compares whole months of provisions among the castle's fighting units: 1000 in store at 150 a
  // month count as 6. A need of 0 is treated as 1 to avoid dividing by zero, and the first of
  // equal units is kept.
  MUnitHandle best;
  int32_t fewest = 0;
  vForEachUnitOf(castle, [&](const MUnitHandle& u) {
    if (!u->bIsFighting()) return true;
    const int32_t months = u->iProvisions() / std::max(1, u->iMonthlyProvisionNeed());
    if (best.bIsNone() || months < fewest) {
      best = u;
      fewest = months;
    }
    return true;
  });
  return best;
}

// Measures soldiers as a percentage of the leader's troop limit, so 1200 men under a limit of 3000
// count as 40 and a small rank's full unit is not mistaken for a needy one.
MUnitHandle MCastleTurn::pUnitMostShortOfSoldiers(const MCastleHandle& castle) {
  MUnitHandle best;
  int32_t smallest = 0;
  vForEachUnitOf(castle, [&](const MUnitHandle& u) {
    if (!u->bIsFighting()) return true;
    // A unit whose leader is gone has no troop limit to measure against.
    const int32_t limit = iTroopLimit(u->pLeader());
    if (limit <= 0) return true;
    const int32_t share = u->iSoldiersOfTypes(15) * 100 / limit;
    if (best.bIsNone() || share < smallest) {
      best = u;
      smallest = share;
    }
    return true;
  });
  return best;
}

// Sends what the castle can spare to one unit in the field: the hungriest if it has less than ten
// months of provisions, otherwise the one weakest in soldiers. The soldiers argument is an upper
// bound, further limited by those at home.
bool MCastleTurn::bSendSupplyTransport(const MCastleHandle& castle, int32_t soldiers) {
  if (!bInUse(castle)) return false;
  MUnitHandle target = pUnitMostShortOfProvisions(castle);
  if (target.bIsNone() ||
      target->iProvisions() / std::max(1, target->iMonthlyProvisionNeed()) >= kFullSupplyMonths) {
    target = pUnitMostShortOfSoldiers(castle);
  }
  if (target.bIsNone()) return false;
  const MCommanderHandle leader = pRandomCommander(castle, -1, false);
  if (leader.bIsNone()) return false;
  MPoint cell;
  const int32_t facing = iStartCell(castle, cell, false);
  if (facing < 0) return false;
  const MUnitHandle record = gWorld.pFreeUnitRecord();
  if (record.bIsNone()) return false;
  const int32_t s = std::min(std::max(0, soldiers), castle->iSoldiers());
  // Keeps 12 food for each full 30 soldiers staying behind. With 5000 men, 2000 of them leaving,
  // and 4000 food, 3000 / 30 * 12 = 1200 stays and 2800 goes.
  const int32_t food = castle->iFood() - ((castle->iSoldiers() - s) / 30) * 12;
  // The load must hold at least 80 food per 100 soldiers sent, so 2000 men need 1600. A castle
  // short of food for those who stay sends nothing.
  if (food * 100 < s * 80 || food < 0) return false;
  // Zero soldiers with zero food passes the ratio test above, so the empty load has to be refused
  // separately.
  if (s + food == 0) return false;
  MArmyFormation order;
  order.vClear();
  order.goods[GOODS_SOLDIERS] = iGoods(s);
  order.goods[GOODS_PROVISIONS] = iGoods(food);
  // Horses and guns above the reserve go along; with less than the reserve, iGoods turns the
  // negative difference into 0.
  order.goods[GOODS_HORSES] = iGoods(castle->iHorses() - kCastleReserve);
  order.goods[GOODS_GUNS] = iGoods(castle->iGuns() - kCastleReserve);
  order.mission = COMMAND_SUPPLY;
  order.targetKind = TARGET_UNIT;
  order.targetId = target->iNumber();
  if (!record->bCreateTransport(leader, cell, facing, order)) return false;
  vActNow(record, cell);
  // Charges the clamped amounts from the order, so the castle loses exactly what was loaded.
  castle->iSubSoldiers(order.goods[GOODS_SOLDIERS]);
  castle->iSubFood(order.goods[GOODS_PROVISIONS]);
  castle->iSubHorses(order.goods[GOODS_HORSES]);
  castle->iSubGuns(order.goods[GOODS_GUNS]);
  return true;
}

// --- Agents ---------------------------------------------------------------------------------

MCommanderHandle MCastleTurn::pBestAgent(const MCastleHandle& castle) {
  MCommanderList list(kCommanderCount);
  // One commander must remain, so a castle with fewer than two without a unit sends no agent.
  if (iSelect(list, castle, kWithoutUnit) < 2) return MCommanderHandle();
  // Each selection refills the list and the && stops at the first that finds someone. Ninjas
  // therefore come before the wider group, and ordinary retainers are considered last.
  if (iSelect(list, castle, kFreeNinjas) == 0 && iSelect(list, castle, kFreeNinjasAndDaimyo) == 0 &&
      iSelect(list, castle, kFreeRetainersToAct) == 0) {
    return MCommanderHandle();
  }
  list.vSortByColumn(kIntelligence, false);
  return list.pAt(0);
}

// Puts an agent on the map with a mission and lets him act. Either a commander or a castle must be
// given as target; with mission -1 the agent chooses for himself, which needs a commander. False
// means no unit was launched.
bool MCastleTurn::bLaunchMissionUnit(const MCastleHandle& castle, const MCommanderHandle& agent,
                                     const MCommanderHandle& target, int32_t mission,
                                     const MCastleHandle& targetCastle) {
  if (!bInUse(castle) || !bInUse(agent)) return false;
  if (!bInUse(target) && !bInUse(targetCastle)) return false;
  const MUnitHandle record = gWorld.pFreeUnitRecord();
  if (record.bIsNone()) return false;
  if (mission == -1) mission = bInUse(target) ? agent->iChooseAgentMission(target) : -1;
  if (mission == -1) return false;
  // The agent's money is the computer's own (kComputerEnvoyMoneyIsFree): the castle
  // does not pay it.
  int32_t money = std::max(0, 5 * (castle->iGoldIncome() - castle->iGoldExpense()));
  // An income of 900 against expenses of 500 gives 5 * 400 = 2000, but with 6000 gold in the
  // castle a fifth, 1200, is the limit. A castle running at a loss gives 0.
  money = std::min(money, castle->iGold() / 5);
  MPoint cell;
  const int32_t facing = iStartCell(castle, cell, true);
  if (facing < 0) return false;
  // The mission decides what the target number means: a castle for a scheme, a house for
  // incitement, a unit for disruption, and a commander for the rest. Kind and number must change
  // together.
  int32_t kind = TARGET_COMMANDER;
  int32_t id = bInUse(target) ? target->iNumber() : 0;
  if (mission == COMMAND_SCHEME) {
    // Without a castle given, the scheme goes against the castle of the target commander.
    const MCastleHandle c = bInUse(targetCastle) ? targetCastle : target->pCastle();
    if (!bInUse(c)) return false;
    kind = TARGET_CASTLE;
    id = c->iId();
  } else if (mission == COMMAND_INCITE) {
    if (!bInUse(target) || !bInUse(target->pHouse())) return false;
    kind = TARGET_HOUSE;
    id = target->pHouse()->iNumber();
  } else if (mission == COMMAND_DISRUPT) {
    if (!bInUse(target) || !bInUse(target->pUnit())) return false;
    kind = TARGET_UNIT;
    id = target->pUnit()->iNumber();
  } else if (!bInUse(target)) {
    return false;
  }
  const bool created = agent->bIsNinja() ? record->bCreateNinja(agent, cell, facing, money, kind, id)
                                         : record->bCreateSpy(agent, cell, facing, money, kind, id);
  if (!created) return false;
  record->iSetMission(mission, kind, id, 0);
  if (!kComputerEnvoyMoneyIsFree) castle->iSubGold(money);
  vActNow(record, cell);
  return true;
}

// Keeps one scheme running against an enemy front. It leaves weak fronts alone, below 300 defence,
// and spares the player's castles unless the hard level is on.
void MCastleTurn::vPlot(const MCastleHandle& castle) {
  if (!bInUse(castle)) return;
  const MCastleHandle front = castle->pFrontCastle();
  if (!bInUse(front) || front->bHasNoOwner()) return;
  const MHouseHandle owner = castle->pOwner();
  if (front->bOwnedBy(owner) || bAllied(owner, front->pOwner())) return;
  if (front->iDefence() < kSabotageMinimumDefence) return;
  if (front->bOwnerIsPlayer() && !gGameState.bHardLevel()) return;
  const MCommanderHandle agent = pBestAgent(castle);
  if (agent.bIsNone()) return;
  bool busy = false;
  MUnitHandle idle;
  // An agent already scheming against this front ends the search, and nothing more is done.
  // Otherwise the first idle one is used before a new unit is created.
  vForEachUnitOf(castle, [&](const MUnitHandle& u) {
    if (!u->bIsSpyOrNinja()) return true;
    if (u->iMission() == COMMAND_SCHEME && u->pTargetCastle() == front) {
      busy = true;
      return false;
    }
    if (idle.bIsNone() && bIdleAtHome(u)) idle = u;
    return true;
  });
  if (busy) return;
  if (!idle.bIsNone()) {
    idle->iSetMission(COMMAND_SCHEME, TARGET_CASTLE, front->iId(), 0);
    vActNow(idle, idle->ptPosition());
    return;
  }
  bLaunchMissionUnit(castle, agent, MCommanderHandle(), COMMAND_SCHEME, front);
}

// Adds a second agent to a castle that has exactly one spy or ninja in the field; with none or
// with two it does nothing. Inciting another house is tried first, and only if that launches
// nobody is a commander at the front targeted.
void MCastleTurn::vAgentsAgainstFront(const MCastleHandle& castle) {
  if (!bInUse(castle)) return;
  const MCastleHandle front = castle->pFrontCastle();
  if (!bInUse(front) || front->bHasNoOwner()) return;
  if (gHouseEvaluation.iCountKind(castle, UNIT_SPY) + gHouseEvaluation.iCountKind(castle, UNIT_NINJA) != 1) return;
  if (bIsShogunHouse(gWorld.currentHouse) && !front->bOwnerIsPlayer() && front->pOwnerHead()->bEventFlag4()) return;
  const MCommanderHandle agent = pBestAgent(castle);
  if (agent.bIsNone()) return;
  if (bInciteNeighbour(castle, agent, front)) return;
  bLaunchMissionUnit(castle, agent, pBestCommanderPresent(front), -1, MCastleHandle());
}

// Looks for a third house to set against the enemy: one that borders it, is neither its ally nor
// already aiming at it, and is not the player's. The one with the most soldiers is taken. Its head
// is passed on as target, from which bLaunchMissionUnit takes the house number.
bool MCastleTurn::bInciteNeighbour(const MCastleHandle& castle, const MCommanderHandle& agent,
                                   const MCastleHandle& against) {
  const MHouseHandle current = gWorld.currentHouse;
  const MHouseHandle enemy =
      bInUse(against) ? against->pOwner() : (bInUse(current) ? current->pTargetHouse() : MHouseHandle());
  if (!bInUse(enemy)) return false;
  if (bIsShogunHouse(current) && enemy->pHead()->bEventFlag4()) return false;
  const MHouseHandle own = bInUse(castle) ? castle->pOwner() : MHouseHandle();
  MHouseHandle best;
  int32_t most = 0;
  for (int32_t i = 0; i < kHouseCount; ++i) {
    const MHouseHandle h = gWorld.houses.pAt(i);
    if (!bInUse(h) || h == enemy || h == own) continue;
    if (h->pTargetHouse() == enemy || h->bIsAlliedWith(enemy) || h->bIsPlayer()) continue;
    if (!h->bBordersHouse(enemy)) continue;
    const int32_t soldiers = h->iTotalSoldiers();
    if (best.bIsNone() || soldiers > most) {
      best = h;
      most = soldiers;
    }
  }
  if (best.bIsNone()) return false;
  return bLaunchMissionUnit(castle, agent, best->pHead(), COMMAND_INCITE, MCastleHandle());
}

// Chooses whom to approach at a castle in falling order of preference: leaders of fighting units
// in its area, then commanders without a unit. Within each group those without a former house come
// first, and the lowest loyalty decides.
MCommanderHandle MCastleTurn::pBestCommanderPresent(const MCastleHandle& castle) {
  if (!bInUse(castle)) return MCommanderHandle();
  MCommanderList list(kCommanderCount);
  iSelect(list, castle, kRetainersWithUnit);
  // The lowest loyalty among those the test admits; the rank goes first.
  const auto pick = [&list](auto admits, auto rank) {
    MCommanderHandle best;
    for (int32_t i = 0; i < list.iCount(); ++i) {
      const MCommanderHandle c = list.pAt(i);
      if (!admits(c)) continue;
      // Rank outweighs loyalty: in the first search a leader of loyalty 70 without a promise beats
      // one of loyalty 40 who has given one.
      if (best.bIsNone() || rank(c) < rank(best) || (rank(c) == rank(best) && c->iLoyalty() < best->iLoyalty())) {
        best = c;
      }
    }
    return best;
  };
  const auto noRank = [](const MCommanderHandle&) { return 0; };
  const auto inArea = [&castle](const MCommanderHandle& c) {
    const MUnitHandle u = c->pUnit();
    return bInUse(u) && u->bIsFighting() && bInArea(u, castle);
  };
  // A promise to defect makes a leader a poorer target than one who gave none.
  MCommanderHandle best = pick([&](const MCommanderHandle& c) { return inArea(c) && !c->bHasFormerHouse(); },
                               [](const MCommanderHandle& c) { return c->bHasPromisedDefection() ? 1 : 0; });
  if (best.bIsNone()) {
    best = pick([&](const MCommanderHandle& c) {
      return inArea(c) && c->bHasFormerHouse() && c->bHasPromisedDefection();
    }, noRank);
  }
  // Those with a promise were sought just before, so this finds leaders with a former house and no
  // promise.
  if (best.bIsNone()) best = pick([&](const MCommanderHandle& c) { return inArea(c) && c->bHasFormerHouse(); }, noRank);
  if (!best.bIsNone()) return best;
  // The list is refilled in place; pick holds it by reference and now searches the commanders
  // without a unit.
  iSelect(list, castle, kRetainersWithoutUnit);
  best = pick([](const MCommanderHandle& c) { return !c->bHasFormerHouse(); }, noRank);
  if (best.bIsNone()) best = pick([](const MCommanderHandle& c) { return c->bHasFormerHouse(); }, noRank);
  return best;
}

// --- Defence ------------------------------------------------------------------------------------

bool MCastleTurn::bDefendCastle(const MCastleHandle& castle) {
  // Runs the defence in stages: uprisings, agents against nearby enemies, idle armies in the
  // field, then sallies from the castle. False is returned only where the current house is no
  // longer in use, and the caller must stop; a castle that merely cannot defend itself still gives
  // true.
  if (!bInUse(castle)) return true;
  if (bWinOverUprisings(castle)) return true;
  vPlotNearbyEnemies(castle);
  if (!bCurrentHouseInUse()) return false;

  const MHouseHandle current = gWorld.currentHouse;
  const bool player = castle->bOwnerIsPlayer();
  const auto idleArmy = [&](const MUnitHandle& u) {
    if (!u->bIsValid() || !u->bIsFighting() || !u->bOfHouse(current) || u->bLeaderHasActed()) return false;
    // For the player's castle only armies at home there are moved; otherwise idle armies of the
    // whole house join in, wherever they belong.
    if (player && u->pHomeCastle() != castle) return false;
    return u->bHasNoMission();
  };
  // Acting may give records past the walk's end leaders: the end is read again.
  const int32_t end = gUnitCellIndex.iTableWalkEnd();
  for (int32_t slot = 0; slot < end || slot < gUnitCellIndex.iLedEnd(); ++slot) {
    MUnit& unit = gUnits[slot];
    const MUnitHandle u(unit);
    // This walk runs for every castle of every house turn. Most records are free,
    // of another kind or on a mission, which their own fields tell without
    // following the leader and the home castle; the others get the full test, in
    // the table's order as before.
    const int32_t kind = unit.iStoredKind();
    // The bounds must enclose the army and navy kinds. A wrong kind let through here is still
    // refused by idleArmy, but a right one shut out is lost, which is what the gCheckUnitIndex run
    // detects.
    if (!unit.bMayBeValid() || kind < UNIT_ARMY || kind > UNIT_NAVY || unit.iStoredMissionState() != COMMAND_NONE) {
      if (gCheckUnitIndex != 0 && idleArmy(u)) vQuickTestMissed("an idle army", u);
      continue;
    }
    if (!idleArmy(u)) continue;
    const MUnitHandle enemy = u->pChooseEnemyUnit();
    if (!bInUse(enemy)) continue;
    u->iSetMission(COMMAND_ATTACK, TARGET_UNIT, enemy->iNumber(), 0);
    u->bSetOwnDestination();
    vActNow(u, u->ptPosition());
    if (!bCurrentHouseInUse()) return false;
  }

  // With an enemy army next to the castle the food requirement is dropped, so even a starving
  // garrison may come out.
  const int32_t minimumFood = bEnemyArmyAdjacent(castle) ? 0 : kSallyMinimumFood;
  // Drawn once per defence: 4 to 6 cells, or 6 to 8 on the hard level.
  const int32_t range = (gGameState.bHardLevel() ? 6 : 4) + iRandomBelow(3);
  bool first = true;
  MUnitList attackers(kUnitCount);
  // Castle, soldiers, food and attackers are read again for each sally, since the army just sent
  // has used up stocks and may have changed the field.
  while (castle->bIsValid() && castle->iSoldiers() >= kLowestTroopLimit && castle->iFood() >= minimumFood) {
    const int32_t n = iAttackersInRange(castle, attackers, range);
    if (n == 0) break;
    if (first) {
      // Units are called back once, before the first sally, and only if fewer than three
      // commanders are at home.
      first = false;
      const int32_t commanders = castle->iCommanderCount();
      if (commanders < 3) {
        if (iRecallUnits(castle, commanders) == 0) return false;
        if (commanders == 0) break;
      }
    }
    int32_t budget = castle->iSoldiers();
    const MUnitHandle army = pFormArmy(castle, budget, true);
    if (army.bIsNone()) break;
    // Covers the army that found no enemy in pFormArmy and still carries its order against the
    // front: it gets a random attacker from the list.
    if (!army->bTargetIsUnit() || army->iMission() != COMMAND_ATTACK) {
      const MUnitHandle pick = attackers.pAt(iRandomBelow(std::min(n, attackers.iCount())));
      if (!bInUse(pick) || !pick->bEnemyCastle(castle)) break;
      army->iSetMission(COMMAND_ATTACK, TARGET_UNIT, pick->iNumber(), 0);
    }
    vActNow(army, army->ptPosition());
    if (!bCurrentHouseInUse()) return false;
  }
  return true;
}

// Fills list with the units that threaten the castle and returns their number. The range is never
// smaller than the castle's own radius, and units of the owner are left out.
int32_t MCastleTurn::iAttackersInRange(const MCastleHandle& castle, MUnitList& list, int32_t range) {
  list.pSetAt(0, MUnitHandle());
  if (!bInUse(castle)) return 0;
  const int32_t reach = std::max(range, iCastleRadius(castle));
  const MHouseHandle owner = castle->pOwner();
  const MPoint at = castle->pPosition();
  int32_t n = 0;
  const int32_t end = gUnitCellIndex.iTableWalkEnd();
  for (int32_t slot = 0; slot < end; ++slot) {
    MUnit& unit = gUnits[slot];
    const MUnitHandle u(unit);
    // Free records and those of other kinds fail the first test from their own
    // fields; the distance, plain arithmetic, goes before following the leader to
    // the house (both only pass records over).
    const int32_t kind = unit.iStoredKind();
    if (!unit.bMayBeValid() || kind < UNIT_ARMY || kind > UNIT_TRANSPORT) {
      if (gCheckUnitIndex != 0 && u->bIsValid() && u->bIsArmyNavyOrTransport()) vQuickTestMissed("an attacker", u);
      continue;
    }
    if (!u->bIsValid() || !u->bIsArmyNavyOrTransport()) continue;
    if (gHexMap.iDistance(u->ptPosition(), at) > reach) continue;
    if (bInUse(owner) && u->pHouse() == owner) continue;
    // Another computer house's fighting units count only when their attack is aimed at this
    // castle, so armies passing by are ignored. Those of the player or under an Ikko leader count
    // by nearness alone, and so do transports.
    if (u->bIsFighting() && !u->bLeaderIsIkko() && !u->bHouseIsPlayer()) {
      const bool attacksHere = u->bMissionAttack() && u->bTargetIsCastle() && u->pTargetCastle() == castle;
      if (!attacksHere) continue;
    }
    list.pSetAt(n++, u);
    if (n >= list.iCapacity()) break;
  }
  return n;
}

// Being one cell away is not enough: the army must also be able to step from its cell to the
// castle's.
bool MCastleTurn::bEnemyArmyAdjacent(const MCastleHandle& castle) {
  if (!bInUse(castle)) return false;
  const MPoint at = castle->pPosition();
  const int32_t end = gUnitCellIndex.iTableWalkEnd();
  for (int32_t slot = 0; slot < end; ++slot) {
    MUnit& unit = gUnits[slot];
    // Free records and other kinds are passed over from their own fields, and the
    // distance goes before the question of enmity (both only pass records over).
    if (!unit.bMayBeValid() || unit.iStoredKind() != UNIT_ARMY) {
      if (gCheckUnitIndex != 0 && unit.bIsArmy()) vQuickTestMissed("an adjacent army", MUnitHandle(unit));
      continue;
    }
    if (!unit.bIsValid() || !unit.bIsArmy()) continue;
    if (gHexMap.iDistance(unit.ptPosition(), at) != 1 || !unit.bEnemyCastle(castle)) continue;
    if (gHexMap.bCanStepBetween(unit.ptPosition(), at)) return true;
  }
  return false;
}

// Brings units back until the castle has three commanders, with n as the number already there. The
// result tells whether the current house is still in use, not how many came.
int32_t MCastleTurn::iRecallUnits(const MCastleHandle& castle, int32_t n) {
  if (!bInUse(castle)) return bCurrentHouseInUse() ? 1 : 0;
  const MHouseHandle owner = castle->pOwner();
  const int32_t reach = iCastleRadius(castle);
  for (int32_t pass = 0; pass < 2 && n < kRecallLimit; ++pass) {
    for (MUnit& unit : gUnits) {
      if (n >= kRecallLimit) break;
      const MUnitHandle u(unit);
      if (!u->bIsValid() || !u->bOfHouse(owner) || u->bLeaderHasActed()) continue;
      if (!bInArea(u, castle) || gHexMap.iDistance(u->ptPosition(), castle->pPosition()) > reach) continue;
      // The first pass takes units that are withdrawing or idle and not fighting. Only if that is
      // too few does the second interrupt those at work, still leaving armies and navies out.
      const bool wanted = pass == 0 ? (u->bIsWithdrawing() || (!u->bIsFighting() && u->bHasNoMission()))
                                    : !u->bIsArmyOrNavy();
      if (!wanted) continue;
      u->vReturnToCastle(castle);
      vActNow(u, u->ptPosition());
      // A record no longer valid after acting is taken as a unit that has entered the castle; one
      // still on its way does not count.
      if (!u->bIsValid()) ++n;
    }
  }
  return bCurrentHouseInUse() ? 1 : 0;
}

// Uses one agent against enemies close to the castle. A castle with a ninja unit considers just
// its ninjas, otherwise its spies, and an idle one is given the mission directly.
void MCastleTurn::vPlotNearbyEnemies(const MCastleHandle& castle) {
  if (!bInUse(castle)) return;
  bool anyNinja = false;
  vForEachUnitOf(castle, [&](const MUnitHandle& u) {
    anyNinja = anyNinja || u->bIsNinja();
    return !anyNinja;
  });
  bool anyAgent = false;
  MUnitHandle agentUnit;
  vForEachUnitOf(castle, [&](const MUnitHandle& u) {
    if (anyNinja ? !u->bIsNinja() : !u->bIsSpy()) return true;
    anyAgent = true;
    if (u->bLeaderHasActed() || !bIdleAtHome(u)) return true;
    agentUnit = u;
    return false;
  });
  // Agents that exist but are all busy or have acted mean waiting; a new one is sent only if the
  // castle has none of the kind.
  if (anyAgent && agentUnit.bIsNone()) return;
  MCommanderHandle agent;
  if (agentUnit.bIsNone()) {
    // A new agent needs a record, so this is settled before commanders and targets are searched.
    if (gWorld.pFreeUnitRecord().bIsNone()) return;
    agent = pBestAgent(castle);
    if (agent.bIsNone()) return;
  } else {
    agent = agentUnit->pLeader();
  }
  int32_t mission = -1;
  const MCommanderHandle target = pFindPlotTarget(castle, agent, mission);
  if (target.bIsNone()) return;
  if (!agentUnit.bIsNone()) {
    agentUnit->vSetPlotTarget(mission, target);
    vActNow(agentUnit, agentUnit->ptPosition());
    return;
  }
  bLaunchMissionUnit(castle, agent, target, mission, MCastleHandle());
}

// Finds an enemy leader within reach and sets mission to match. Betrayal is tried on the whole
// list, largest unit first, before disruption is considered, so a small unit open to betrayal goes
// ahead of a large one that could be disrupted. Without a target, mission is left as it was.
MCommanderHandle MCastleTurn::pFindPlotTarget(const MCastleHandle& castle, const MCommanderHandle& agent,
                                              int32_t& mission) {
  if (!bInUse(castle) || !bInUse(agent)) return MCommanderHandle();
  const int32_t reach = std::max(kPlotRange, iCastleRadius(castle));
  MUnitList enemies(kUnitCount);
  int32_t n = 0;
  for (MUnit& unit : gUnits) {
    const MUnitHandle u(unit);
    if (!u->bIsValid() || !u->bIsFighting() || !u->bEnemyCastle(castle)) continue;
    if (gHexMap.iDistance(u->ptPosition(), castle->pPosition()) > reach) continue;
    enemies.pSetAt(n++, u);
  }
  // Most soldiers first; equal ones keep their order.
  for (int32_t i = 1; i < enemies.iCount(); ++i) {
    for (int32_t j = i; j > 0; --j) {
      const MUnitHandle a = enemies.pAt(j - 1);
      const MUnitHandle b = enemies.pAt(j);
      if (a->iSoldiersOfTypes(15) >= b->iSoldiersOfTypes(15)) break;
      enemies.pSetAt(j - 1, b);
      enemies.pSetAt(j, a);
    }
  }
  for (int32_t i = 0; i < enemies.iCount(); ++i) {
    const MUnitHandle u = enemies.pAt(i);
    const MCommanderHandle leader = u->pLeader();
    // Leaders with a former house, of uprisings or independent are not candidates for betrayal,
    // but the second search may still disrupt their units.
    if (!bInUse(leader) || leader->bHasFormerHouse() || u->bLeaderIsUprisingOrIndependent()) continue;
    if (agent->iBetrayalPlotChance(leader, 0) > kBetrayalChanceNeeded) {
      mission = COMMAND_BETRAY;
      return leader;
    }
  }
  for (int32_t i = 0; i < enemies.iCount(); ++i) {
    const MUnitHandle u = enemies.pAt(i);
    if (u->iActiveSections() >= kDisruptSections && bInUse(u->pLeader())) {
      mission = COMMAND_DISRUPT;
      return u->pLeader();
    }
  }
  return MCommanderHandle();
}

// --- Deployment -----------------------------------------------------------------------------------

void MCastleTurn::vDeployUnits(const MCastleHandle& castle) {
  // Gathers the units without a mission and the free commanders, then hands both lists to the
  // garrisoning and to the castle works. The works receive the same list afterwards, including
  // units the garrisoning has just ordered.
  if (!bInUse(castle)) return;
  MUnitList units(kUnitCount);
  int32_t n = 0;
  vForEachUnitOf(castle, [&](const MUnitHandle& u) {
    if (u->bHasNoMission()) units.pSetAt(n++, u);
    return true;
  });
  MCommanderList commanders(kCommanderCount);
  iSelect(commanders, castle, gHouseEvaluation.iCommanderCount(castle) < 2 ? kFreeToAct : kFreeRetainersToAct);
  if (units.iCount() > 0) gHouseEvaluation.vGarrisonBranchCastles(castle, units, commanders);
  gHouseEvaluation.vCastleWorks(castle, units, commanders);
}

// Sends idle armies to free branch castles in the area, or into the castle when their leader has a
// skill it lacks or no branch castle is left. Armies already standing on a branch castle stay
// there.
void MHouseEvaluation::vGarrisonBranchCastles(const MCastleHandle& castle, MUnitList& units,
                                              MCommanderList& commanders) {
  if (!bInUse(castle)) return;
  const auto onBranch = [](const MUnitHandle& u) { return gHexMap.bIsBranchCastle(u->ptPosition()); };
  int32_t n = 0;
  int32_t farming = 0;
  int32_t commerce = 0;
  int32_t building = 0;
  for (int32_t i = 0; i < units.iCount(); ++i) {
    const MUnitHandle u = units.pAt(i);
    if (!bInUse(u)) continue;
    if (u->bIsFighting() && u->bHasNoMission() && !onBranch(u)) ++n;
    farming += u->bIsFarming() ? 1 : 0;
    commerce += u->bIsCommerce() ? 1 : 0;
    building += u->bIsBuilding() ? 1 : 0;
  }
  for (int32_t i = 0; i < commanders.iCount(); ++i) {
    const MCommanderHandle c = commanders.pAt(i);
    // Free commanders count along with units already at work, so an army leader is not called in
    // for a skill the castle can supply otherwise.
    farming += c->bHasAgricultureSkill() ? 1 : 0;
    commerce += c->bHasCommerceSkill() ? 1 : 0;
    building += c->bHasBuildingSkill() ? 1 : 0;
  }
  // Without an idle army the flags and the map search are not needed.
  if (n == 0) return;
  const int32_t flags = iCastleFlags(castle, 0xFFFF);
  // With flags 0x0018 and no skilled people counted, all three needs are true: 0x0008 asks for
  // commerce, 0x0010 for farming, and the clear 0x0040 is enough for building.
  const bool needCommerce = (flags & 0x0008) != 0 && commerce == 0 && (flags & 0x0040) == 0;
  const bool needFarming = (flags & 0x0010) != 0 && (flags & 0x0400) == 0 && farming == 0;
  const bool needBuilding = (flags & 0x0040) == 0 || ((flags & 0x0400) == 0 && building == 0);
  MList cells(kMapCells);
  // The pick first: the count of the list is only known after it.
  const int32_t picked =
      cells.iPickCastleArea(castle, PICK_FEATURE | PICK_NO_UNIT, FEATURE_BRANCH_CASTLE, castle->pOwner());
  int32_t k = std::min(picked, cells.iCount());
  for (int32_t i = 0; i < units.iCount() && n > 0; ++i) {
    const MUnitHandle u = units.pAt(i);
    // The conditions are tested again, because armies ordered earlier in this loop have acted
    // since the count was made.
    if (!bInUse(u) || !u->bIsFighting() || !u->bHasNoMission() || onBranch(u)) continue;
    const MCommanderHandle leader = u->pLeader();
    const bool skilled = (needCommerce && leader->bHasCommerceSkill()) ||
                         (needFarming && leader->bHasAgricultureSkill()) ||
                         (needBuilding && leader->bHasBuildingSkill());
    if (skilled || k < 1) {
      u->iSetMission(COMMAND_ENTER_CASTLE, TARGET_CASTLE, castle->iId(), 0);
      --n;
    } else {
      // Lowered before use, so cells are handed out from the end of the list, each to one army:
      // with three left, the next is item 2.
      --k;
      const MPoint cell = cells.ptItem(k);
      // Packs the cell into one target number: x 12 and y 34 give 12 * 256 + 34 = 3106. y has to
      // stay below 256, or it would run into x.
      u->iSetMission(COMMAND_ENTER_CASTLE, TARGET_CELL, cell.x * 256 + cell.y, 0);
    }
    vActNow(u, u->ptPosition());
  }
}
