// The computer's housekeeping of a castle: trading at the market, sending surplus
// soldiers, goods or commanders to the house's other castles, keeping commanders
// busy, and the domestic works its work units carry out.
#include <algorithm>

#include "map/cell_list.h"
#include "map/hex_map.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/commander_list.h"
#include "people/house.h"
#include "platform/util.h"
#include "turn/castle_turn.h"
#include "turn/weather.h"
#include "turn/decision_steps.h"
#include "turn/house_evaluation.h"
#include "units/unit.h"
#include "units/unit_list.h"
#include "world/chains.h"
#include "world/game_state.h"
#include "world/world.h"

using namespace decision;

namespace {

// Runs the economy of a castle's turn. The market steps work on a budget passed by reference, so
// purchases shrink it and sales of horses or guns enlarge it for whatever comes next. Management
// ships surplus soldiers and goods, or a lone commander, to another castle of the house and gives
// idle commanders merit. The works steps find jobs for farming, commerce and building units,
// sharing one budget, one shuffled list of cells and one list of commanders that shrinks as units
// are formed. A unit is given its mission first and then set going through vActNow.
enum ETradeKind : int32_t {
  TRADE_FOOD = 0x01,
  TRADE_IRONCLAD = 0x02,
  TRADE_CANNONS = 0x04,
  TRADE_GUNS = 0x08,
  TRADE_HORSES = 0x10,
};
// Earlier kinds have first claim on the budget: food comes before arms, and horses get what is
// left.
constexpr int32_t kTradeOrder[] = {TRADE_FOOD, TRADE_IRONCLAD, TRADE_CANNONS, TRADE_GUNS, TRADE_HORSES};
constexpr int32_t kIroncladPrice = 10000;
// Caps the gold a food shortage may raise through sales, and also each load of a transport, where
// it keeps the values within uint16_t.
constexpr int32_t kGoldCeiling = 50000;
constexpr int32_t kPoorCastleGold = 1000;
constexpr int32_t kSmallestHorseSale = 200;
constexpr int32_t kSeniorRank = 4;
constexpr int32_t kMeritForWork = 2;
// A floor for starting farming work, not the price of a job; the budget is tested against it again
// before each new unit.
constexpr int32_t kFarmingBudget = 100;
constexpr int32_t kFloodControlCost = 200;
constexpr int32_t kCommerceBudget = 25;
constexpr int32_t kBuildingBudget = 200;
constexpr int32_t kBuildingHorseSale = 400;

// A rate of zero or less closes the market for that good, so the steps test this before they
// convert between goods and money.
bool bRateOk(EMarketGoods goods) { return gGameState.iRate(goods) > 0; }

void vEnterCastle(const MUnitHandle& unit, const MCastleHandle& castle) {
  unit->iSetMission(COMMAND_ENTER_CASTLE, TARGET_CASTLE, castle->iId(), 0);
  vActNow(unit, unit->ptPosition());
}

}  // namespace

// --- Market steps ------------------------------------------------------------------------

int32_t MCastleTurn::iAddGoldCapped(const MCastleHandle& castle, int32_t amount) {
  if (!bInUse(castle) || amount <= 0) return 0;
  const int32_t before = castle->iGold();
  castle->iAddGold(amount);
  return castle->iGold() - before;
}

// Pays straight from the castle's gold and knows nothing of a budget; a caller that keeps one must
// subtract the price itself. Returns false without touching the castle when nothing can be bought.
bool MCastleTurn::bBuyFood(const MCastleHandle& castle, const MCommanderHandle& agent, int32_t amount) {
  if (!bInUse(castle) || amount <= 0 || !bRateOk(MARKET_FOOD)) return false;
  int32_t price = gGameState.iMoneyForGoods(MARKET_FOOD, amount);
  if (price > castle->iGold()) {
    // Too dear an order is cut to what the gold buys and then priced again, so that the smaller
    // amount is what gets paid for.
    amount = gGameState.iGoodsForMoney(MARKET_FOOD, castle->iGold());
    price = gGameState.iMoneyForGoods(MARKET_FOOD, amount);
  }
  if (amount <= 0) return false;
  castle->iSubGold(price);
  castle->iAddFood(amount);
  if (bInUse(agent)) agent->bSetActed();
  return true;
}

// Here sum is the money wanted, not a number of horses. The stock limits the sale, so it may bring
// in less than sum and still return true. The gold booked is added to budget, which lets a later
// purchase in the same turn use it.
bool MCastleTurn::bSellHorses(const MCastleHandle& castle, const MCommanderHandle& agent, int32_t& budget,
                              int32_t sum) {
  if (!bInUse(castle) || sum <= 0 || !bRateOk(MARKET_HORSES)) return false;
  const int32_t n = std::min(castle->iHorses(), gGameState.iGoodsToSellFor(MARKET_HORSES, sum));
  if (n <= 0) return false;
  const int32_t money = gGameState.iSaleValue(MARKET_HORSES, n);
  castle->iSubHorses(n);
  budget += iAddGoldCapped(castle, money);
  if (bInUse(agent)) agent->bSetActed();
  return true;
}

// Same method as bSellHorses, drawing on the castle's guns.
bool MCastleTurn::bSellGuns(const MCastleHandle& castle, const MCommanderHandle& agent, int32_t& budget, int32_t sum) {
  if (!bInUse(castle) || sum <= 0 || !bRateOk(MARKET_GUNS)) return false;
  const int32_t n = std::min(castle->iGuns(), gGameState.iGoodsToSellFor(MARKET_GUNS, sum));
  if (n <= 0) return false;
  const int32_t money = gGameState.iSaleValue(MARKET_GUNS, n);
  castle->iSubGuns(n);
  budget += iAddGoldCapped(castle, money);
  if (bInUse(agent)) agent->bSetActed();
  return true;
}

// Compares the stock with the need until August: a shortage is bought, if necessary after selling
// horses or guns, and a surplus is sold only when reference is negative. Returns true only if food
// changed hands; arms may already have been sold when it returns false.
bool MCastleTurn::bTradeFood(const MCastleHandle& castle, const MCommanderHandle& agent, int32_t& budget,
                             int32_t reference) {
  if (!bInUse(castle) || !bRateOk(MARKET_FOOD)) return false;
  // The division comes first and drops the remainder: 3,050 men need 101 a month, and 202 when
  // surrounded. With four months to go, that makes 404 or 808.
  const int32_t perMonth = (castle->iSoldiers() + castle->iWounded()) / 30 * (castle->bIsSurrounded() ? 2 : 1);
  const int32_t need = perMonth * gGameState.iMonthsToAugust();
  const int32_t food = castle->iFood();
  if (food < need) {
    const int32_t shortfall = need - food;
    const int32_t affordable = gGameState.iGoodsForMoney(MARKET_FOOD, budget);
    if (affordable < shortfall) {
      const int64_t restPrice = gGameState.iMoneyForGoods(MARKET_FOOD, shortfall - affordable);
      // Asks for a fifth more than the missing food costs, so 500 becomes 600, but no more than
      // the room left under the gold ceiling. The 64-bit product keeps the multiplication by 120
      // from overflowing.
      const int32_t sum = static_cast<int32_t>(std::min<int64_t>(restPrice * 120 / 100, kGoldCeiling - castle->iGold()));
      // Guns are sold only if the horse sale brought nothing; a partial horse sale is enough to go
      // on. If both fail, the step ends even when the budget covered part of the shortage. With no
      // room for more gold, the sales are skipped and the budget alone decides.
      if (sum > 0 && !bSellHorses(castle, agent, budget, sum) && !bSellGuns(castle, agent, budget, sum)) return false;
    }
    // Converted afresh, because a sale above may have raised the budget.
    const int32_t amount = std::min(shortfall, gGameState.iGoodsForMoney(MARKET_FOOD, budget));
    if (amount <= 0) return false;
    const int32_t price = gGameState.iMoneyForGoods(MARKET_FOOD, amount);
    if (!bBuyFood(castle, agent, amount)) return false;
    // bBuyFood charged the castle only, so the budget is brought into line here.
    budget -= price;
    return true;
  }
  if (food > need && reference < 0) {
    // Sells no more than the surplus and aims only to cover the deficit. With 900 food, a need of
    // 400 and a reference of -100, at most 500 goes, and only as much as brings in about 100.
    // These proceeds are not added to budget.
    const int32_t n = std::min(food - need, gGameState.iGoodsToSellFor(MARKET_FOOD, -reference));
    if (n <= 0) return false;
    castle->iSubFood(n);
    iAddGoldCapped(castle, gGameState.iSaleValue(MARKET_FOOD, n));
    if (bInUse(agent)) agent->bSetActed();
    return true;
  }
  return false;
}

namespace {

// Guns and horses trade alike: with nothing affordable, a castle in debt sells; else
// it buys up to its share of the soldiers.
bool bTradeArms(const MCastleHandle& castle, const MCommanderHandle& agent, int32_t& budget, int32_t reference,
                EMarketGoods goods, int32_t divisor) {
  if (!bInUse(castle) || !bRateOk(goods)) return false;
  const bool horses = goods == MARKET_HORSES;
  const int32_t held = horses ? castle->iHorses() : castle->iGuns();
  const int32_t affordable = gGameState.iGoodsForMoney(goods, budget);
  // A budget too small for a single piece does not end the step: if reference is negative, the
  // stock is sold to raise that sum.
  if (affordable <= 0) {
    if (reference >= 0 || held <= 0) return false;
    return horses ? MCastleTurn::bSellHorses(castle, agent, budget, -reference)
                  : MCastleTurn::bSellGuns(castle, agent, budget, -reference);
  }
  // Stock already held counts against the target. With 3,000 soldiers, a divisor of 2 and 1,200
  // guns, at most 300 more are bought. A castle over its target gets a negative number here and
  // buys nothing.
  const int32_t n = std::min(affordable, castle->iSoldiers() / divisor - held);
  if (n <= 0) return false;
  const int32_t price = gGameState.iMoneyForGoods(goods, n);
  castle->iSubGold(price);
  if (horses) {
    castle->iAddHorses(n);
  } else {
    castle->iAddGuns(n);
  }
  budget -= price;
  if (bInUse(agent)) agent->bSetActed();
  return true;
}

}  // namespace

// The divisor of 2 aims at one gun for every two soldiers.
bool MCastleTurn::bTradeGuns(const MCastleHandle& castle, const MCommanderHandle& agent, int32_t& budget,
                             int32_t reference) {
  return bTradeArms(castle, agent, budget, reference, MARKET_GUNS, 2);
}

// The divisor of 3 aims at one horse for every three soldiers.
bool MCastleTurn::bTradeHorses(const MCastleHandle& castle, const MCommanderHandle& agent, int32_t& budget,
                               int32_t reference) {
  return bTradeArms(castle, agent, budget, reference, MARKET_HORSES, 3);
}

// The castle pays but the house receives the ship, so the limit tested is the house's. Budget and
// gold are both checked, since each is reduced by the full price.
bool MCastleTurn::bBuyIronclad(const MCastleHandle& castle, const MCommanderHandle& agent, int32_t& budget) {
  if (!bInUse(castle) || budget < kIroncladPrice || castle->iGold() < kIroncladPrice) return false;
  const MHouseHandle owner = castle->pOwner();
  if (!bInUse(owner) || owner->iIronclads() >= owner->iIroncladsMax()) return false;
  owner->iAddIronclads(1);
  castle->iSubGold(kIroncladPrice);
  budget -= kIroncladPrice;
  if (bInUse(agent)) agent->bSetActed();
  return true;
}

bool MCastleTurn::bBuyCannons(const MCastleHandle& castle, const MCommanderHandle& agent, int32_t& budget) {
  if (!bInUse(castle)) return false;
  const int32_t price = gGameState.iCannonPrice();
  if (price <= 0 || budget < price || castle->iCannon() >= castle->iCannonMax()) return false;
  // Takes the tightest of budget, free places and gold. At a price of 600, a budget of 2,500, room
  // for 10 and 5,000 gold give min(4, 10, 8) = 4 cannons for 2,400.
  const int32_t n = std::min({budget / price, castle->iCannonMax() - castle->iCannon(), castle->iGold() / price});
  if (n <= 0) return false;
  castle->iSubGold(n * price);
  castle->iAddCannon(n);
  budget -= n * price;
  if (bInUse(agent)) agent->bSetActed();
  return true;
}

// Builds the set of kinds the castle may trade, then lets randomly picked commanders work through
// it, and finally raises gold or buys food if the castle is still badly off. Needs a merchant, no
// siege and at least one commander free to act.
void MCastleTurn::vComputerEconomy(const MCastleHandle& castle) {
  if (!bInUse(castle) || !castle->bHasMerchant() || castle->bIsSurrounded()) return;
  MCommanderList traders(kCommanderCount);
  if (iSelect(traders, castle, kFreeToAct) == 0) return;
  // Kept aside because the loop removes traders from the list, while the emergency trades at the
  // end still need an agent.
  const MCommanderHandle firstTrader = traders.pAt(0);
  // In the first year, or with a poor gold margin, the budget stays zero. Sales remain possible
  // then, and their proceeds can pay for purchases.
  int32_t budget = 0;
  if (gGameState.iYearsPlayed() >= 1 && gHouseEvaluation.bGoldMarginOk(castle)) budget = castle->iSpendableGold() / 2;
  // Gold projected over three rounds of income and expense; a negative value is the deficit that
  // sales try to cover. With 500 gold, income 200 and expense 400, it is 500 - 600 = -100.
  const int32_t reference = castle->iGold() + 3 * (castle->iGoldIncome() - castle->iGoldExpense());
  int32_t kinds = TRADE_FOOD | TRADE_HORSES;
  const MHouseHandle owner = castle->pOwner();
  if (bInUse(owner) && owner->pHead()->bEventFlag8()) kinds |= TRADE_GUNS;
  switch (castle->iMerchantKind()) {
    case MERCHANT_CANNON: kinds |= TRADE_CANNONS; break;
    case MERCHANT_IRONCLAD: kinds |= TRADE_IRONCLAD; break;
    case MERCHANT_BLACK_MARKET: kinds |= TRADE_CANNONS | TRADE_IRONCLAD; break;
    default: break;
  }
  // Comes after the merchant switch so that it also withdraws the ironclads a merchant offered to
  // a castle without a port.
  if (!castle->bHasPort()) kinds &= ~TRADE_IRONCLAD;
  // One trader tries every kind still open, in order, and each success closes that kind for the
  // turn. A second pass can succeed where the first failed, because horses sold at its end may
  // have put money in the budget.
  while (traders.iCount() > 0 && kinds != 0) {
    const int32_t pick = iRandomBelow(traders.iCount());
    const MCommanderHandle trader = traders.pAt(pick);
    bool any = false;
    for (const int32_t kind : kTradeOrder) {
      if ((kinds & kind) == 0) continue;
      bool done = false;
      switch (kind) {
        case TRADE_FOOD: done = bTradeFood(castle, trader, budget, reference); break;
        case TRADE_IRONCLAD: done = bBuyIronclad(castle, trader, budget); break;
        case TRADE_CANNONS: done = bBuyCannons(castle, trader, budget); break;
        case TRADE_GUNS: done = bTradeGuns(castle, trader, budget, reference); break;
        default: done = bTradeHorses(castle, trader, budget, reference); break;
      }
      if (done) {
        kinds &= ~kind;
        any = true;
        trader->bSetActed();
      }
    }
    // A pass without a trade leaves gold, stock and budget as they were, so another trader would
    // fare no better.
    if (!any) break;
    traders.iRemoveAt(pick);
  }
  if (castle->iHorses() > 9 && castle->iGold() < kPoorCastleGold) {
    // Aims to lift the gold to 1,000 but asks for at least 200: a castle with 300 gold asks for
    // 700, one with 950 asks for 200.
    bSellHorses(castle, firstTrader, budget, std::max(kSmallestHorseSale, kPoorCastleGold - castle->iGold()));
  }
  // Read again because the trades have changed the treasury. This purchase is not bound by the
  // budget and tops food up to one unit per soldier and wounded man.
  const int32_t second = castle->iSpendableGold();
  const int32_t eaters = castle->iSoldiers() + castle->iWounded();
  if (second > 99 && castle->iFood() < eaters) bBuyFood(castle, firstTrader, eaters - castle->iFood());
}

// --- Management -------------------------------------------------------------------------------

void MCastleTurn::vComputerManage(const MCastleHandle& castle) {
  if (!bInUse(castle)) return;
  const MHouseHandle owner = castle->pOwner();
  if (!bInUse(owner) || owner->iCastleCount() < 2 || castle->iCommanderCount() < 2) return;
  // With more than five commanders the leader may move for good into the other castle; otherwise
  // only a supply run is considered.
  int32_t mission = castle->iCommanderCount() > 5 ? COMMAND_ENTER_CASTLE : COMMAND_SUPPLY;
  const MCastleHandle front = castle->pFrontCastle();
  const bool hasFront = !front.bIsNone();
  // A castle with a front castle may send only if that one belongs to an allied house not run by
  // the player. Facing anyone else, it keeps its men.
  if (hasFront && !(bInUse(front) && owner->bIsAlliedWith(front->pOwner()) && !front->bOwnerIsPlayer())) return;
  const int32_t reserveSoldiers = hasFront ? 10000 : 3000;
  const int32_t reserveFood = hasFront ? 4800 : 1992;
  int32_t s = castle->iSoldiers() - reserveSoldiers;
  if (s < 1000) s = 0;
  // Food sent is limited to three units per soldier. As s is never negative here, the clamp's
  // upper bound cannot fall below its lower one.
  int32_t f = std::clamp(castle->iFood() - reserveFood, 0, 3 * s);
  if (f < 1000) f = 0;
  // No more soldiers leave than there is food for. Without a front, 5,000 soldiers and 3,492 food
  // leave 2,000 and 1,500 to spare, so 1,500 of each go. If either falls under 1,000, both end up
  // zero.
  s = std::min(s, f);
  // With no soldiers to send, only the transfer of a commander remains, and that needs the
  // entering mission.
  if (s == 0 && mission == COMMAND_SUPPLY) return;
  MPoint cell;
  const int32_t facing = iStartCell(castle, cell, s == 0);
  if (facing < 0) return;
  const MUnitHandle record = gWorld.pFreeUnitRecord();
  if (record.bIsNone()) return;

  // A castle facing an enemy of its own house is where soldiers are wanted.
  const auto facesEnemy = [&owner](const MCastleHandle& c) {
    const MCastleHandle cf = c->pFrontCastle();
    return bInUse(cf) && !owner->bIsAlliedWith(cf->pOwner()) && !cf->bOwnedBy(owner);
  };
  MCastleHandle destination;
  int32_t best = 0;
  // Walks the house's chain for the castle most in need among those facing an enemy: the fewest
  // soldiers when troops are sent, the fewest commanders and units when a commander moves. Full
  // castles are passed over, and in a tie the first in the chain stays.
  const MCastleChain* chain = owner->pCastleChain();
  for (MCastleHandle c = chain->pHead(); !c.bIsNone() && c->bIsValid(); c = c->pNextInHouse()) {
    if (c == castle || !facesEnemy(c)) continue;
    if (s > 0) {
      const int32_t capacity = std::min(c->iSoldiersMax(), MCastle::iSoldierCapacityOfScale(c->iScale()));
      if (c->iSoldiers() >= capacity || c->iSoldiers() >= 20000) continue;
      if (destination.bIsNone() || c->iSoldiers() < best) {
        destination = c;
        best = c->iSoldiers();
      }
    } else {
      const int32_t persons = c->iCommanderCount() + c->iUnitCount();
      if (persons >= 8) continue;
      if (destination.bIsNone() || persons < best) {
        destination = c;
        best = persons;
      }
    }
  }
  if (destination.bIsNone()) return;
  // Keeps the source from losing a commander to a castle that already has more people than it
  // does. Applies to troop transports only; a lone commander always goes to enter.
  if (s > 0 && mission == COMMAND_ENTER_CASTLE &&
      castle->iCommanderCount() < destination->iCommanderCount() + destination->iUnitCount()) {
    mission = COMMAND_SUPPLY;
  }
  MCommanderList leaders(kCommanderCount);
  if (iSelect(leaders, castle, kFreeRetainersToAct) == 0) return;
  leaders.vSortByColumn(kCombat, true);
  const MCommanderHandle leader = leaders.pAt(0);
  if (s > 0) {
    int32_t gold = castle->iSpendableGold() / 2;
    if (gold < 200) gold = 0;
    MArmyFormation order;
    order.vClear();
    // The min with the ceiling comes before each narrowing cast, as uint16_t holds at most 65,535.
    order.goods[GOODS_MONEY] = static_cast<uint16_t>(std::min(gold, kGoldCeiling));
    order.goods[GOODS_PROVISIONS] = static_cast<uint16_t>(std::min(f, kGoldCeiling));
    order.goods[GOODS_HORSES] = static_cast<uint16_t>(std::min(castle->iHorses() * 80 / 100, kGoldCeiling));
    order.goods[GOODS_GUNS] = static_cast<uint16_t>(std::min(castle->iGuns() * 80 / 100, kGoldCeiling));
    order.goods[GOODS_SOLDIERS] = static_cast<uint16_t>(std::min(s, kGoldCeiling));
    order.goods[GOODS_CANNONS] = static_cast<uint16_t>(std::min(castle->iCannon(), kGoldCeiling));
    order.mission = mission;
    order.targetKind = TARGET_CASTLE;
    order.targetId = destination->iId();
    if (!record->bCreateTransport(leader, cell, facing, order)) return;
    // Deducts from the filled order rather than the earlier figures, so exactly what the transport
    // was given leaves the castle, and only after its creation succeeded.
    castle->iSubGold(order.goods[GOODS_MONEY]);
    castle->iSubFood(order.goods[GOODS_PROVISIONS]);
    castle->iSubHorses(order.goods[GOODS_HORSES]);
    castle->iSubGuns(order.goods[GOODS_GUNS]);
    castle->iSubSoldiers(order.goods[GOODS_SOLDIERS]);
    castle->iSubCannon(order.goods[GOODS_CANNONS]);
  } else {
    // The mover carries no goods. The mission is certain to be entering here, since a supply run
    // without soldiers returned earlier.
    if (!record->bCreateMover(leader, cell, facing, destination)) return;
    record->iSetMission(COMMAND_ENTER_CASTLE, TARGET_CASTLE, destination->iId(), 0);
  }
  vActNow(record, cell);
}

// Gives merit to about half of the free retainers, picked at random, and marks them as having
// acted. They are therefore used up for steps that select commanders still free to act.
void MCastleTurn::vAssignCommanderWork(const MCastleHandle& castle) {
  if (!bInUse(castle)) return;
  MCommanderList list(kCommanderCount);
  iSelect(list, castle, kFreeRetainersToAct);
  // Runs backwards so that removing an entry does not shift those still to be checked.
  for (int32_t i = list.iCount() - 1; i >= 0; --i) {
    if (list.pAt(i)->iRank() == kSeniorRank) list.iRemoveAt(i);
  }
  const int32_t n = list.iCount();
  if (n == 0) return;
  // Draws over the first list: a commander drawn twice works once.
  MCommanderHandle drawn[kCommanderCount];
  for (int32_t i = 0; i < n; ++i) drawn[i] = list.pAt(i);
  // The number of draws is rounded up: five commanders give three draws, and a single one is
  // certain to be drawn.
  for (int32_t d = 0; d < (n + 1) / 2; ++d) {
    // A reference into the array, so that emptying it below marks this place as already drawn.
    MCommanderHandle& c = drawn[iRandomBelow(n)];
    if (c.bIsNone()) continue;
    c->iGainMerit(kMeritForWork, false);
    c->bSetActed();
    c = MCommanderHandle();
  }
}

// Creates a unit at a free start cell with no mission yet; the caller must give it work or send it
// back into the castle. The leader leaves the commanders list only on success, so a failure leaves
// the list whole. An empty handle covers every failure, including a kind outside the range from
// farming to building.
MUnitHandle MCastleTurn::pFormWorkUnit(const MCastleHandle& castle, int32_t kind, MCommanderList& commanders) {
  if (!bInUse(castle) || kind < UNIT_FARMING || kind > UNIT_BUILDING) return MUnitHandle();
  MPoint cell;
  const int32_t facing = iStartCell(castle, cell, false);
  if (facing < 0) return MUnitHandle();
  const MUnitHandle record = gWorld.pFreeUnitRecord();
  if (record.bIsNone()) return MUnitHandle();
  const MCommanderHandle leader = pDomesticCommander(commanders, kind - UNIT_FARMING);
  if (!bInUse(leader)) return MUnitHandle();
  const MPoint nowhere(-1, -1);
  bool created = false;
  if (kind == UNIT_FARMING) created = record->bCreateFarming(leader, cell, facing, COMMAND_NONE, nowhere);
  if (kind == UNIT_COMMERCE) created = record->bCreateCommerce(leader, cell, facing, COMMAND_NONE, nowhere);
  if (kind == UNIT_BUILDING) created = record->bCreateBuilding(leader, cell, facing, COMMAND_NONE, nowhere);
  if (!created) return MUnitHandle();
  commanders.iRemove(leader);
  return record;
}

// --- Works ---------------------------------------------------------------------------------------

bool MHouseEvaluation::bSendFloodControlFirst(const MCastleHandle& castle, const MUnitHandle& unit, int32_t& budget) {
  if (!bInUse(castle) || !bInUse(unit) || budget < kFloodControlCost) return false;
  const MPoint own = unit->ptPosition();
  MPoint cell(-1, -1);
  if (gHexMap.bIsRiverOrShallows(own) && bPointOnRiver(own)) {
    cell = own;
  } else {
    // The first river point in table order that still lies on water.
    for (const MRiver& river : gRivers) {
      // The cell.x < 0 test ends the search at the first hit, and the check below the inner loop
      // then leaves the outer one.
      for (int32_t i = 0; i < river.pointCount && cell.x < 0; ++i) {
        const MPoint p = river.points[i];
        if (!MHexMap::bIsOutside(p.x, p.y) && gHexMap.bIsRiverOrShallows(p)) cell = p;
      }
      if (cell.x >= 0) break;
    }
  }
  if (cell.x < 0) return false;
  // The cell is packed as x * 256 + y: (3, 7) becomes 775.
  unit->iSetMission(COMMAND_FLOOD_CONTROL, TARGET_CELL, cell.x * 256 + cell.y, 0);
  budget -= kFloodControlCost;
  return true;
}

// Puts idle farming units to work first and forms new ones only if food is short. Commerce has
// already drawn on the same budget when vCastleWorks calls this.
void MHouseEvaluation::vFarmingWorks(const MCastleHandle& castle, MUnitList& units, MCommanderList& commanders,
                                     MList& cells, int32_t& budget, bool floodFirst) {
  if (!bInUse(castle) || budget < kFarmingBudget) return;
  const MHouseHandle current = gWorld.currentHouse;
  const bool listed = !castle->bOwnerIsPlayer() && bInUse(current) && current->bHeadIsListedDaimyo();
  // Tries jobs in order and stops at the first found: the river mission for a listed daimyo's
  // castle, then flood control, then reclaiming. A unit set to automatic flood control never
  // reclaims, and floodFirst does not override one set to automatic reclaiming.
  const auto work = [&](const MUnitHandle& u) {
    if (listed && bSendFloodControlFirst(castle, u, budget)) return true;
    if (u->bAutoFloodControl() || (floodFirst && !u->bAutoReclaim())) {
      if (u->iChooseFloodControlCell(cells, budget) != 0) return true;
    }
    return !u->bAutoFloodControl() && u->iChooseReclaimCell(cells, budget) != 0;
  };
  for (int32_t i = 0; i < units.iCount(); ++i) {
    const MUnitHandle u = units.pAt(i);
    if (!bInUse(u) || !u->bIsFarming() || !u->bHasNoMission()) continue;
    if (work(u)) vActNow(u, u->ptPosition());
  }
  int32_t farming = iCountKind(castle, UNIT_FARMING);
  // Lack of food forces a new unit despite a good margin only while the castle has no farming unit
  // at all.
  const bool short_ = iCastleFlags(castle, NEED_FOOD_RUNS_OUT) != 0 && farming == 0;
  if (bFoodMarginOk(castle) && !short_) return;
  while (budget >= kFarmingBudget && farming < 2) {
    const MUnitHandle u = MCastleTurn::pFormWorkUnit(castle, UNIT_FARMING, commanders);
    if (u.bIsNone()) break;
    ++farming;
    iAddKindCount(castle, UNIT_FARMING, 1);
    if (work(u)) {
      vActNow(u, u->ptPosition());
    } else {
      // A unit without work goes home but still counts towards the two, so the loop ends even if
      // no job is ever found.
      vEnterCastle(u, castle);
    }
  }
}

void MHouseEvaluation::vCommerceWorks(const MCastleHandle& castle, MUnitList& units, MCommanderList& commanders,
                                      MList& cells, int32_t& budget) {
  if (!bInUse(castle) || budget < kCommerceBudget) return;
  // Units set to barriers build nothing else, and units set to towns do not fall back to barriers.
  // The others try a town first, then a barrier.
  const auto work = [&](const MUnitHandle& u) {
    if (u->bAutoBuildBarrier()) return u->iChooseBarrierCell(cells, budget) != 0;
    if (u->iChooseTownCell(cells, budget) != 0) return true;
    return !u->bAutoBuildTown() && u->iChooseBarrierCell(cells, budget) != 0;
  };
  for (int32_t i = 0; i < units.iCount(); ++i) {
    const MUnitHandle u = units.pAt(i);
    if (!bInUse(u) || !u->bIsCommerce() || !u->bHasNoMission()) continue;
    if (work(u)) vActNow(u, u->ptPosition());
  }
  int32_t commerce = iCountKind(castle, UNIT_COMMERCE);
  // Any one sign of money trouble is enough: a poor margin, the poverty flag or a balance under
  // 400.
  const bool wanted =
      !bGoldMarginOk(castle) || iCastleFlags(castle, NEED_POOR) != 0 || castle->iGoldBalance() < 400;
  if (!wanted || commerce > 1) return;
  while (budget >= kCommerceBudget && commerce < 2) {
    const MUnitHandle u = MCastleTurn::pFormWorkUnit(castle, UNIT_COMMERCE, commanders);
    if (u.bIsNone()) break;
    ++commerce;
    iAddKindCount(castle, UNIT_COMMERCE, 1);
    if (!work(u)) {
      vEnterCastle(u, castle);
      // Once a new unit finds neither a town nor a barrier site, no second one is formed.
      break;
    }
    vActNow(u, u->ptPosition());
  }
}

// Employs at most one building unit per call: the first suitable one in the list or, if there is
// none, a newly formed one. A village comes first, repairs second.
void MHouseEvaluation::vBuildingWorks(const MCastleHandle& castle, MUnitList& units, MCommanderList& commanders,
                                      MList& cells, int32_t& budget) {
  if (!bInUse(castle)) return;
  if (budget < kBuildingBudget) {
    if (castle->bIsSurrounded() || commanders.iCount() == 0) return;
    // A short budget is first topped up by selling horses. The sale raises budget by the gold
    // booked, and the step goes on only if that reaches 200.
    MCastleTurn::bSellHorses(castle, commanders.pAt(0), budget, kBuildingHorseSale);
    if (budget < kBuildingBudget) return;
  }
  const bool damaged = castle->iDefence() < castle->iDefenceMax();
  const bool village = iCastleFlags(castle, NEED_HAS_VILLAGE) != 0;
  const auto work = [&](const MUnitHandle& u) {
    if (u->iChooseVillageCell(cells, budget) != 0) return true;
    if (!damaged) return false;
    u->iSetMission(COMMAND_REPAIR, TARGET_CASTLE, castle->iId(), 0);
    return true;
  };
  for (int32_t i = 0; i < units.iCount(); ++i) {
    const MUnitHandle u = units.pAt(i);
    if (!bInUse(u) || !u->bIsBuilding()) continue;
    // While the castle has no village, a unit repairing it counts as idle too, so it can be taken
    // off the walls to build one.
    const bool idle = u->bHasNoMission() || (!village && u->bRepairingHere());
    if (!idle || (u->bIsDelegated() && !u->bAutoBuildVillage() && !u->bAutoAllWorks())) continue;
    if (work(u)) vActNow(u, u->ptPosition());
    // Returns even if the unit found no work, so a suitable unit on the map prevents a second from
    // being formed.
    return;
  }
  const MUnitHandle u = MCastleTurn::pFormWorkUnit(castle, UNIT_BUILDING, commanders);
  if (u.bIsNone()) return;
  iAddKindCount(castle, UNIT_BUILDING, 1);
  if (work(u)) {
    vActNow(u, u->ptPosition());
  } else {
    vEnterCastle(u, castle);
  }
}

// Sets the order of the works: early repairs by idle builders, commerce, farming, building,
// sending idle units home, and last new units for ports and repairs. The flags and the damage are
// read once at the start and are not refreshed between these steps.
void MHouseEvaluation::vCastleWorks(const MCastleHandle& castle, MUnitList& units, MCommanderList& commanders) {
  if (!bInUse(castle)) return;
  const MHouseHandle owner = castle->pOwner();
  // Income is summed over the castle's land: each is read once.
  const int32_t spendable = castle->iSpendableGold();
  int32_t balance = castle->iGoldBalance();
  int32_t budget = spendable;
  const MPoint at = castle->pPosition();
  MList exits(16);
  int32_t freeExits = std::min(exits.iPickNeighbours(at.x, at.y, PICK_PASSABLE | PICK_NO_UNIT, 0, owner, 0), 16);
  const int32_t scale = castle->iScale();
  // Either 500 gold in hand or a balance of 30 per scale point permits repairs. At scale 3 that is
  // 90, while each repair takes 30 off the local balance.
  const bool repairsPossible = spendable > 499 || balance >= 30 * scale;
  const int32_t cost = 10 * scale;
  const bool damaged = castle->iDefence() < castle->iDefenceMax();
  const int32_t flags = iCastleFlags(castle, 0xFFFF);

  if (damaged && repairsPossible && (flags & (NEED_NO_TOWN_SITE | NEED_NO_FLOOD_SITE)) != 0) {
    const bool several = (flags & (NEED_POOR | NEED_FOOD_RUNS_OUT)) != 0;
    // Repairs are charged to the local balance, not to the budget the works use. Each unit sent
    // also uses up a free neighbouring cell, and unless the castle is poor or running out of food,
    // one unit is enough.
    for (int32_t i = 0; i < units.iCount() && freeExits > 0 && balance >= cost; ++i) {
      const MUnitHandle u = units.pAt(i);
      if (!bInUse(u) || !u->bIsBuilding() || !u->bHasNoMission()) continue;
      if (u->bIsDelegated() && !u->bAutoRepair() && !u->bAutoAllWorks()) continue;
      u->iSetMission(COMMAND_REPAIR, TARGET_CASTLE, castle->iId(), 0);
      vActNow(u, u->ptPosition());
      --freeExits;
      balance -= cost;
      if (!several) break;
    }
  }

  MList cells(kMapCells);
  cells.iPickCastleArea(castle, PICK_NO_UNIT, 0, owner);
  // The works steps share this shuffled list, so the order in which sites are offered does not
  // follow the map.
  cells.vShuffle();
  // One unit per five commanders, but at least two: 14 commanders give 2, and 20 give 4.
  const int32_t wanted = std::max(2, iCommanderCount(castle) / 5);
  if ((flags & NEED_NO_TOWN_SITE) == 0 && iCountKind(castle, UNIT_COMMERCE) < wanted) {
    vCommerceWorks(castle, units, commanders, cells, budget);
  }
  if ((flags & NEED_NO_FLOOD_SITE) == 0 && iCountKind(castle, UNIT_FARMING) < wanted) {
    vFarmingWorks(castle, units, commanders, cells, budget, (flags & NEED_NO_RECLAIM_SITE) != 0);
  }
  // A hostile neighbour turns building towards villages and repairs; a smithy is considered only
  // without one.
  if (castle->bHasHostileNeighbour()) {
    if ((flags & NEED_HAS_VILLAGE) == 0 || (flags & NEED_OUTNUMBERED) != 0) {
      vBuildingWorks(castle, units, commanders, cells, budget);
    }
  } else if (cells.iCount() > 0 && commanders.iCount() > 0 && (flags & NEED_HAS_SMITHY) == 0 && bInUse(owner) &&
             owner->bHasGunsmiths() && budget > 199) {
    const MUnitHandle u = MCastleTurn::pFormWorkUnit(castle, UNIT_BUILDING, commanders);
    if (!u.bIsNone()) {
      iAddKindCount(castle, UNIT_BUILDING, 1);
      if (u->iChooseSmithyCell(cells, budget) != 0) {
        vActNow(u, u->ptPosition());
      } else if (damaged) {
        u->iSetMission(COMMAND_REPAIR, TARGET_CASTLE, castle->iId(), 0);
        vActNow(u, u->ptPosition());
      } else {
        vEnterCastle(u, castle);
      }
    }
  }
  // Units still without a mission after all the steps go back inside. Delegated ones are left
  // where they are.
  for (int32_t i = 0; i < units.iCount(); ++i) {
    const MUnitHandle u = units.pAt(i);
    if (bInUse(u) && u->bHasNoMission() && !u->bIsDelegated()) vEnterCastle(u, castle);
  }
  if (damaged && repairsPossible && balance >= cost) {
    int32_t builders = iCountKind(castle, UNIT_BUILDING);
    // With wanted at 4, units are formed up to three builders. Each tries a port site first and
    // then a repair step; only the repair lowers the balance, and a unit finding neither goes home
    // and ends the loop.
    while (builders < std::max(2, wanted - 1)) {
      const MUnitHandle u = MCastleTurn::pFormWorkUnit(castle, UNIT_BUILDING, commanders);
      if (u.bIsNone()) break;
      ++builders;
      iAddKindCount(castle, UNIT_BUILDING, 1);
      if (u->iChoosePortCell(cells, budget) == 0) {
        if (u->iChooseRepairStep(cells) == 0) {
          vEnterCastle(u, castle);
          break;
        }
        balance -= cost;
      }
      vActNow(u, u->ptPosition());
      if (balance < cost) break;
    }
  }
}
