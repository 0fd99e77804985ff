// Transfers between the castles of a computer house: which castle lacks soldiers,
// gold, food, commanders or skilled workers and which can spare them, and the
// transports and movers that carry them over.
#include <algorithm>
#include <climits>

#include "people/castle.h"
#include "people/commander.h"
#include "people/commander_list.h"
#include "people/house.h"
#include "turn/castle_turn.h"
#include "turn/decision_steps.h"
#include "turn/house_evaluation.h"
#include "units/unit.h"
#include "world/game_state.h"
#include "world/world.h"

using namespace decision;

namespace {

// The least number of soldiers or amount of food worth sending. For gold it is the stock the giver
// must hold, not the amount sent: a tenth of 1000 still goes as 100.
constexpr int32_t kSmallestShipment = 1000;

// What is left in August if nothing comes in: food 6000 with 5 months at 800 leaves 2000. It is
// negative when the stock runs out before then.
int32_t iFoodMargin(const MCastleHandle& castle) {
  return castle->iFood() - gGameState.iMonthsToAugust() * castle->iMonthlyFoodUse();
}

// Shares of a giving castle's gold or food: most for the castle the ranking found
// neediest, least when the giver is the ranking's own giver.
int32_t iShare(bool rankedNeedy, bool rankedGiver) { return rankedNeedy ? 80 : rankedGiver ? 10 : 50; }

// The 64-bit argument lets callers multiply a stock by a percentage without overflow. Each load is
// cut to 0..50000, which fits the 16-bit goods fields.
uint16_t iGoods(int64_t v) { return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, 50000)); }

}  // namespace

// Walks the records once and keeps, for each need, the number of the best castle so far on either
// side. The comparisons are strict, so between equals the castle that comes first in the records
// stays. Flags and strengths come from the evaluation, while gold, food and defence are read from
// the castle as it is now.
int32_t MHouseEvaluation::iRankCastles(MTransferNeeds& needs) const {
  needs = MTransferNeeds();
  int32_t worstThreat = 0, bestCover = 0;
  int32_t poorest = 1000, richest = 0;
  // Starting at 1 makes a food margin of 0 or less needy, while a giver must have more than 0. A
  // castle with no margin left is therefore never chosen to give.
  int32_t hungriest = 1, fullest = 0;
  int32_t shortest = 0, spare = 0;
  int32_t mostFarmSites = 0, mostFarmers = 0;
  int32_t mostTownSites = 0, mostTraders = 0;
  int32_t weakest = INT_MAX, mostBuilders = 0;
  const int32_t own = house.bIsNone() ? -1 : house->iNumber() - 1;
  for (int32_t i = 0; i < count; ++i) {
    const MCastleEvaluation& r = records[i];
    const MCastleHandle castle = gWorld.pCastle(r.castleId);
    if (!bInUse(castle)) continue;
    const int32_t id = r.castleId;
    // A castle without commanders is not taken as giver of soldiers, gold or food, since a
    // transport needs a leader from it.
    const bool staffed = castle->iCommanderCount() > 0;
    const int32_t threat = r.hostileTotal - r.friendlyTotal;
    if (r.flags & NEED_OUTNUMBERED) {
      if (threat > worstThreat) worstThreat = threat, needs.needy[TRANSFER_SOLDIERS] = id;
    } else if (staffed && threat < bestCover) {
      // The threat is negative where friends outnumber foes, so the lowest value marks the best
      // covered castle. With 3000 hostile and 8000 friendly it is -5000.
      bestCover = threat, needs.giving[TRANSFER_SOLDIERS] = id;
    }
    const int32_t balance = castle->iGoldBalance();
    if (r.flags & NEED_POOR) {
      const int32_t wealth = castle->iGold() + balance + r.transportMoney;
      if (wealth < poorest) poorest = wealth, needs.needy[TRANSFER_GOLD] = id;
    } else if (staffed && castle->iGold() + balance > richest) {
      richest = castle->iGold() + balance, needs.giving[TRANSFER_GOLD] = id;
    }
    const int32_t margin = iFoodMargin(castle);
    if (margin < hungriest) {
      hungriest = margin, needs.needy[TRANSFER_FOOD] = id;
    } else if (staffed && margin > fullest) {
      fullest = margin, needs.giving[TRANSFER_FOOD] = id;
    }
    // Soldiers the counted commanders cannot lead: a strength of 9000 with limits of 6000 lacks
    // 3000. A negative value is command to spare, and the lowest one gives.
    const int32_t lack = (own >= 0 ? r.strength[own] : 0) - r.iWeightedRankSum();
    if (r.flags & NEED_COMMANDERS) {
      if (lack > shortest) shortest = lack, needs.needy[TRANSFER_COMMANDERS] = id;
    } else if (lack < spare) {
      spare = lack, needs.giving[TRANSFER_COMMANDERS] = id;
    }
    const int32_t farmSites = r.reclaimSites + r.drySites + r.floodSites;
    if (r.flags & NEED_COMMERCE) {
      if (farmSites > mostFarmSites) mostFarmSites = farmSites, needs.needy[TRANSFER_AGRICULTURE] = id;
    } else if (r.skillCount[0] > mostFarmers) {
      mostFarmers = r.skillCount[0], needs.giving[TRANSFER_AGRICULTURE] = id;
    }
    if (r.flags & NEED_BUILDING) {
      if (r.townSites > mostTownSites) mostTownSites = r.townSites, needs.needy[TRANSFER_COMMERCE] = id;
    } else if (r.skillCount[1] > mostTraders) {
      mostTraders = r.skillCount[1], needs.giving[TRANSFER_COMMERCE] = id;
    }
    // The search for the weakest defence starts above every defence, so that the
    // castle with the lowest one is found.
    if (r.flags & NEED_FARMING) {
      if (castle->iDefence() < weakest) weakest = castle->iDefence(), needs.needy[TRANSFER_BUILDING] = id;
    } else if (r.skillCount[2] > mostBuilders) {
      mostBuilders = r.skillCount[2], needs.giving[TRANSFER_BUILDING] = id;
    }
  }
  int32_t set = 0;
  // Counts both sides, so the result runs from 0 to 14.
  for (int32_t k = 0; k < kTransferNeeds; ++k) set += (needs.needy[k] != 0) + (needs.giving[k] != 0);
  return set;
}

// Starts from a random free leader, may swap him for one with a skill the needy castle wants, and
// then loads what the giver can spare. The order is filled but nothing is taken from the castle
// here; the caller does that once the unit exists.
MCommanderHandle MHouseEvaluation::pPrepareTransfer(const MTransferNeeds& needs, const MCastleHandle& giving,
                                                    const MCastleHandle& needy, bool startCellFree,
                                                    MArmyFormation& order, bool& mover) {
  mover = false;
  order.vClear();
  MCommanderHandle leader = MCastleTurn::pRandomCommander(giving, -1, false);
  if (leader.bIsNone()) return MCommanderHandle();
  const int32_t n = needy->iId();
  const int32_t g = giving->iId();
  const int32_t gFlags = iCastleFlags(giving, 0xFFFF);
  const int32_t nFlags = iCastleFlags(needy, 0xFFFF);
  int32_t mission = COMMAND_SUPPLY;
  bool skillPicked = false;
  MCommanderList list(kCommanderCount);
  const struct {
    int32_t need;
    int32_t skill;
    int32_t ownFlag;
  } skills[] = {{TRANSFER_AGRICULTURE, 0, NEED_FARMING}, {TRANSFER_COMMERCE, 1, NEED_COMMERCE}, {TRANSFER_BUILDING, 2, 0}};
  for (const auto& s : skills) {
    if (needs.needy[s.need] != n) continue;
    if (leader->bHasDomesticSkill(s.skill)) continue;
    if ((gFlags & s.ownFlag) != 0 || (s.need != TRANSFER_AGRICULTURE && skillPicked)) continue;
    iSelect(list, giving, kFreeRetainersToAct);
    for (int32_t i = 0; i < list.iCount(); ++i) {
      if (!list.pAt(i)->bHasDomesticSkill(s.skill)) continue;
      leader = list.pAt(i);
      skillPicked = true;
      // The skilled man moves over for good only if the giver is not short of commanders itself;
      // otherwise the mission stays a supply run.
      if ((gFlags & NEED_COMMANDERS) == 0) mission = COMMAND_ENTER_CASTLE;
      break;
    }
  }
  if (needs.needy[TRANSFER_COMMANDERS] == n && (gFlags & NEED_COMMANDERS) == 0) mission = COMMAND_ENTER_CASTLE;
  // A transport needs a free start cell, so without one only a leader moving into the needy castle
  // can go. The order stays empty here, and the caller gives the mover its mission.
  if (!startCellFree) {
    if (mission != COMMAND_ENTER_CASTLE) return MCommanderHandle();
    mover = true;
    return leader;
  }
  const MCastleEvaluation* gr = pFindCastleRecord(giving);
  const MCastleEvaluation* nr = pFindCastleRecord(needy);
  const bool needyHasFront = !needy->pFrontCastle().bIsNone();
  int32_t soldiers = 0;
  // Soldiers go only to a castle that is outnumbered or has a front castle, from a giver that is
  // neither outnumbered nor unable to feed its soldiers and wounded.
  if (gr != nullptr && nr != nullptr && ((nFlags & NEED_OUTNUMBERED) != 0 || needyHasFront) &&
      (gFlags & NEED_OUTNUMBERED) == 0 && giving->iFood() >= giving->iSoldiers() + giving->iWounded()) {
    // Limited both by the giver's surplus over its foes and by what it holds above the reserve.
    int32_t e = std::min(gr->friendlyTotal - gr->hostileTotal, giving->iSoldiers() - kCastleReserve);
    // A needy castle with a front castle gets no more than its shortfall. With a surplus of 6000
    // and a shortfall of 2500, 2500 go; if it is not outnumbered, none do.
    if (needyHasFront) e = (nFlags & NEED_OUTNUMBERED) != 0 ? std::min(e, nr->hostileTotal - nr->friendlyTotal) : 0;
    if (e >= kSmallestShipment) {
      soldiers = e;
      order.goods[GOODS_SOLDIERS] = iGoods(e);
      order.goods[GOODS_HORSES] = iGoods(giving->iHorses() / 2);
      order.goods[GOODS_GUNS] = iGoods(giving->iGuns() / 2);
      order.goods[GOODS_CANNONS] = iGoods(giving->iCannon() / 2);
    }
  }
  if ((nFlags & NEED_POOR) != 0 && (gFlags & NEED_POOR) == 0 && giving->iGoldBalance() > 0 &&
      giving->iGold() >= kSmallestShipment) {
    // With 3000 gold, the castle ranked neediest gets 2400, while a giver ranked as such sends any
    // other castle just 300.
    const int32_t share = iShare(needs.needy[TRANSFER_GOLD] == n, needs.giving[TRANSFER_GOLD] == g);
    order.goods[GOODS_MONEY] = iGoods(int64_t{giving->iGold()} * share / 100);
  }
  int64_t food = 0;
  // Soldiers take along one unit of food each, and this replaces the share for a hungry castle
  // instead of adding to it.
  if (soldiers > 0) {
    food = std::min(soldiers, giving->iFood());
  } else if ((nFlags & NEED_FOOD_RUNS_OUT) != 0 && (gFlags & NEED_FOOD_RUNS_OUT) == 0) {
    const int32_t share = iShare(needs.needy[TRANSFER_FOOD] == n, needs.giving[TRANSFER_FOOD] == g);
    // Only food beyond the use until August is shared: a margin of 4000 at 50 percent gives 2000.
    // A negative margin counts as 0.
    food = int64_t{std::max(0, iFoodMargin(giving))} * share / 100;
  }
  if (food >= kSmallestShipment) order.goods[GOODS_PROVISIONS] = iGoods(food);
  bool goods = false;
  for (int32_t i = 0; i < kGoodsCount; ++i) goods = goods || order.goods[i] != 0;
  // A supply run without goods would be pointless, but a leader who is to enter the castle goes
  // even with empty hands.
  if (!goods && mission != COMMAND_ENTER_CASTLE) return MCommanderHandle();
  order.mission = mission;
  order.targetKind = TARGET_CASTLE;
  order.targetId = n;
  mover = !goods;
  return leader;
}

// Works through the needs in enum order, soldiers first. Each needy castle is served at most once
// a call, as pPrepareTransfer already looks at all its needs and puts them into one load.
void MHouseEvaluation::vTransferBetweenCastles(const MTransferNeeds& needs) {
  int32_t served[kTransferNeeds] = {};
  int32_t servedCount = 0;
  for (int32_t k = 0; k < kTransferNeeds; ++k) {
    const MCastleHandle needy = gWorld.pCastle(needs.needy[k]);
    const MCastleHandle giving = gWorld.pCastle(needs.giving[k]);
    // The number 0 means that one side was not found. The handles fetched above are used only
    // after this test.
    if (needs.needy[k] == 0 || needs.giving[k] == 0 || needy == giving) continue;
    if (!bInUse(needy) || !bInUse(giving) || !giving->bOwnedBy(house)) continue;
    if (std::find(served, served + servedCount, needs.needy[k]) != served + servedCount) continue;
    const MUnitHandle record = gWorld.pFreeUnitRecord();
    // Without a free unit record the remaining needs cannot be met either, so the whole pass ends.
    if (record.bIsNone()) return;
    MPoint cell;
    int32_t facing = iStartCell(giving, cell, false);
    const bool free = facing >= 0;
    // The second search accepts a cell that does not count as free. `free` keeps the first result,
    // which tells pPrepareTransfer that only a mover can start there.
    if (!free) facing = iStartCell(giving, cell, true);
    if (facing < 0) continue;
    MArmyFormation order;
    bool mover = false;
    const MCommanderHandle leader = pPrepareTransfer(needs, giving, needy, free, order, mover);
    if (leader.bIsNone()) continue;
    if (mover) {
      if (!record->bCreateMover(leader, cell, facing, needy)) continue;
      record->iSetMission(COMMAND_ENTER_CASTLE, TARGET_CASTLE, needy->iId(), 0);
    } else {
      if (!record->bCreateTransport(leader, cell, facing, order)) continue;
      // The goods leave the castle only after the transport was created, so a failed creation
      // costs nothing. The amounts are those of the order, already capped, so what is taken equals
      // what was loaded.
      giving->iSubGold(order.goods[GOODS_MONEY]);
      giving->iSubFood(order.goods[GOODS_PROVISIONS]);
      giving->iSubHorses(order.goods[GOODS_HORSES]);
      giving->iSubGuns(order.goods[GOODS_GUNS]);
      giving->iSubSoldiers(order.goods[GOODS_SOLDIERS]);
      giving->iSubCannon(order.goods[GOODS_CANNONS]);
    }
    // Marked only after success, so when a transfer fails a later need of the same castle can
    // still try with another giver.
    served[servedCount++] = needs.needy[k];
    vActNow(record, cell);
  }
}

void MHouseEvaluation::vRedistribute() {
  if (!bInUse(house) || house->iCastleCount() < 2) return;
  MTransferNeeds needs;
  // A transfer needs both a needy and a giving castle, so fewer than two entries cannot make one.
  // Two entries may still belong to different needs, and vTransferBetweenCastles skips those.
  if (iRankCastles(needs) > 1) vTransferBetweenCastles(needs);
}
