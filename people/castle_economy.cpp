// A castle's economy: what its land brings in gold, food and soldiers, what its
// people cost, and the month's upkeep that pays them and feeds the troops.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "map/cell_list.h"
#include "map/hex_map.h"
#include "people/castle.h"
#include "people/castle_area_cache.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/util.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "units/unit.h"
#include "world/handle_list.h"
#include "world/world.h"

namespace {

// Every cell within the highest scale fits with room to spare (217 cells at 8).
constexpr int32_t kAreaCapacity = MCastleAreaCache::kAreaCapacity;
// Income and harvest are capped like the stocks they fill.
constexpr int64_t kEconomyCap = 50000;
constexpr int32_t kIncomeFactor = 4;
constexpr int32_t kHarvestFactor = 123;
// Soldiers and wounded eat one food each per this many a month.
constexpr int32_t kMouthsPerFood = 30;

constexpr uint16_t kShortageMessage = 18090;
constexpr uint16_t kDebtMessage = 18091;

int32_t iCapped(int64_t v) { return static_cast<int32_t>(v > kEconomyCap ? kEconomyCap : (v < 0 ? 0 : v)); }

[[noreturn]] void vAreaIsStale(const MCastle& castle, const char* what) {
  std::fprintf(stderr, "castle area cache: %s of castle %d differs from its picked area\n", what, castle.iId());
  std::abort();
}

// Visits the cells of the castle's area that pass the filter: the cells within its
// current scale that carry its number.
template <class Visit>
void vForEachAreaCell(const MCastle& castle, uint32_t flags, int32_t value, Visit visit) {
  uint16_t buffer[kAreaCapacity];
  MList area(buffer, kAreaCapacity);
  const MPoint at = castle.pPosition();
  area.iPickWithinDistance(at.x, at.y, castle.iScale(), flags | PICK_SAME_CASTLE, value, MHouseHandle(),
                           castle.iId());
  for (int32_t i = 0; i < area.iCount(); ++i) visit(area.ptItem(i));
}

// The three merchant cities have a base income of their own.
int32_t iCityBase(int32_t id) {
  switch (id) {
    case 6: return 22;
    case 25: return 30;
    case 27: return 20;
    default: return 0;
  }
}

// The sum of value(cell) over the castle's area cells on which no army hostile to
// the current house stands: from the kept cells that bring anything in (the list
// `kept` answers for the castle), else from a pick of the area.
template <class Value, class Kept>
int64_t iSumClearAreaCells(const MCastle& castle, Value value, Kept kept, const char* what) {
  const auto walk = [&] {
    int64_t sum = 0;
    vForEachAreaCell(castle, PICK_NO_ENEMY_ARMY, 0, [&](const MPoint& cell) { sum += value(cell); });
    return sum;
  };
  const std::vector<MValueCell>* cells = kept(castle);
  if (cells == nullptr) return walk();
  const MHouseHandle house = gWorld.currentHouse;
  const MHexMap& map = gHexMap;
  int64_t sum = 0;
  for (const MValueCell& c : *cells) {
    // A cell no unit stands on passes without asking who stands there.
    if ((map.rCell(c.index).flags & CELL_UNIT) != 0) {
      const MUnitHandle army = map.pUnitAt(MPoint(c.x, c.y), MHexMap::UNIT_ARMY_OR_NAVY);
      if (!army.bIsNone() && army->bEnemyOfHouse(house)) continue;
    }
    sum += c.value;
  }
  if (gCheckCastleAreas != 0 && sum != walk()) vAreaIsStale(castle, what);
  return sum;
}

// Losses of a castle that cannot feed its troops: a fifth of the troops that the
// food left would not feed, rounded.
int32_t iStarved(int32_t troops, int32_t food) {
  if (troops <= 0) return 0;
  const int64_t lost = (2 * (int64_t{troops} - int64_t{kMouthsPerFood} * food) + 9) / 10;
  return lost > 0 ? static_cast<int32_t>(lost) : 0;
}

}  // namespace

int32_t MCastle::iGoldIncome() const {
  if (!bIsValid() || bIsSurrounded()) return 0;
  int64_t sum = iCityBase(id);
  sum += iSumClearAreaCells(
      *this, iTownGold, [](const MCastle& c) { return gCastleAreaCache.pGoldCellsOf(c); }, "gold");
  sum += iMineIncome();
  sum += iPortIncome();
  return iCapped(sum * kIncomeFactor);
}

int32_t MCastle::iMineIncome() const {
  if (!bIsValid()) return 0;
  const MCastleAreaCache::MSites* sites = gCastleAreaCache.pSitesOf(*this);
  if (sites == nullptr) return MCastleAreaCache::iWalkMineIncome(id);
  if (gCheckCastleAreas != 0 && sites->mineIncome != MCastleAreaCache::iWalkMineIncome(id)) {
    vAreaIsStale(*this, "mine income");
  }
  return sites->mineIncome;
}

int32_t MCastle::iPortCount() const {
  if (!bIsValid()) return 0;
  const MCastleAreaCache::MSites* sites = gCastleAreaCache.pSitesOf(*this);
  if (sites == nullptr) return MCastleAreaCache::iWalkPortCount(id);
  if (gCheckCastleAreas != 0 && sites->portCount != MCastleAreaCache::iWalkPortCount(id)) {
    vAreaIsStale(*this, "port count");
  }
  return sites->portCount;
}

int32_t MCastle::iPortIncome() const { return 14 * iPortCount(); }

int32_t MCastle::iGoldBalance() const { return iGoldIncome() - iGoldExpense(); }

int32_t MCastle::iSpendableGold() const {
  if (!bIsValid()) return 0;
  const int64_t balance = iGoldBalance();
  const int64_t spendable = balance > 0 ? int64_t{gold.value} * 80 / 100 : gold.value + 12 * balance;
  return spendable < 0 ? 0 : static_cast<int32_t>(spendable);
}

int32_t MCastle::iFarmValue() const {
  if (!bIsValid()) return 0;
  return static_cast<int32_t>(iSumClearAreaCells(
      *this, iFarmPoints, [](const MCastle& c) { return gCastleAreaCache.pFarmCellsOf(c); }, "farm value"));
}

int32_t MCastle::iExpectedHarvest() const {
  if (!bIsValid() || bIsSurrounded()) return 0;
  return iCapped(int64_t{iFarmValue()} * kHarvestFactor);
}

int32_t MCastle::iMonthlyFoodUse() const {
  if (!bIsValid()) return 0;
  const int32_t use = static_cast<int32_t>((int64_t{soldiers.value} + wounded.value) / kMouthsPerFood);
  return bIsSurrounded() ? use * 2 : use;
}

int32_t MCastle::iYearlyFoodBalance() const { return iExpectedHarvest() - 12 * iMonthlyFoodUse(); }

int32_t MCastle::iSoldierGrowth() const {
  if (!bIsValid() || bHasNoOwner() || food.value <= 0 || bIsSurrounded()) return 0;
  // A flooded village sends half as many.
  const auto walk = [this] {
    int32_t sum = 0;
    vForEachAreaCell(*this, PICK_FEATURE, FEATURE_VILLAGE,
                     [&sum](const MPoint& cell) { sum += gHexMap.bCellFlooded(cell) ? 1 : 2; });
    return sum;
  };
  int32_t villages = 0;
  if (const std::vector<MAreaCell>* area = gCastleAreaCache.pAreaOf(*this)) {
    for (const MAreaCell& c : *area) {
      if (c.village) villages += gHexMap.bCellFlooded(c.cell) ? 1 : 2;
    }
    if (gCheckCastleAreas != 0 && villages != walk()) vAreaIsStale(*this, "villages");
  } else {
    villages = walk();
  }
  if (villages == 0) return 0;
  const int32_t growth = (iScale() + 3) * static_cast<int32_t>(iSquareRoot(250u * static_cast<uint32_t>(villages)));
  return pOwner()->bIsCourtEnemy() ? growth >> 1 : growth;
}

void MCastle::vMonthlyUpkeep() {
  if (!bIsValid() || bHasNoOwner()) return;
  // The pay is worked out once: setting loyalties changes no rank, status or chain,
  // so every person of this castle would find the same. A unit's leader may belong
  // to another castle, whose pay he asks for himself.
  const MPay pay = mPayDue();
  const auto checkPay = [this, &pay] {
    const MPay fresh = mPayDue();
    if (fresh.expense != pay.expense || fresh.points != pay.points) {
      std::fprintf(stderr, "castle pay: the pay of castle %d changed during its upkeep\n", id);
      std::abort();
    }
  };
  const auto monthlyLoyalty = [&](const MCommanderHandle& p) {
    if (p->pCastle().pGet() != this) return p->iMonthlyLoyalty();
    if (gCheckCastlePay != 0) checkPay();
    return p->iMonthlyLoyaltyAtPay(pay.expense, pay.points);
  };
  // Loyalty first: it weighs the pay the castle can still afford this month.
  int32_t steps = 0;
  for (MCommanderHandle p = commanders.pHead(); !p.bIsNone() && steps < kCommanderCount;
       p = p->pNextInChain(), ++steps) {
    if (p->bIsValid()) p->iSetLoyalty(monthlyLoyalty(p));
  }
  steps = 0;
  for (MUnitHandle u = units.pHead(); !u.bIsNone() && steps < kUnitCount; u = MUnitChainLinks::pNext(u), ++steps) {
    const MCommanderHandle leader = u->pLeader();
    if (u->bIsValid() && leader->bIsValid()) leader->iSetLoyalty(monthlyLoyalty(leader));
  }

  const MCastleHandle self(*this);
  const bool tell = pOwner()->bIsPlayer();
  const int32_t need = iMonthlyFoodUse();
  if (food.value < need) {
    const int32_t soldiersLost = iStarved(soldiers.value, food.value);
    const int32_t woundedLost = iStarved(wounded.value, food.value);
    if (soldiersLost >= 1 || woundedLost >= 1) {
      iSubSoldiers(soldiersLost);
      iSubWounded(woundedLost);
      if (tell) vInfoMessage(sMessageOfCommanderCastle(kShortageMessage, MMessageCommander(), self), kNoSound);
    }
  }
  iSubFood(need);

  // Neither losses nor food change who is paid.
  if (gCheckCastlePay != 0) checkPay();
  const int32_t expense = pay.expense;
  if (gold.value < expense && tell) {
    vInfoMessage(sMessageOfCommanderCastle(kDebtMessage, MMessageCommander(), self), kNoSound);
  }
  iSubGold(expense);
}

int32_t MCastle::iStrengthEstimate() const {
  if (!bIsValid()) return 0;
  int64_t sum = 0;
  int32_t steps = 0;
  for (MUnitHandle u = units.pHead(); !u.bIsNone() && steps < kUnitCount; u = MUnitChainLinks::pNext(u), ++steps) {
    if (!u->bIsValid() || !u->pLeader()->bIsValid()) continue;
    sum += u->bIsArmyOrNavy() ? u->iSoldiersOfTypes(15) : u->iSoldiers();
  }
  sum += 500 * (int64_t{iCommanderCount()} + iUnitCount());
  sum += wounded.value / 2;
  sum += iSoldierCapacity() / 5;
  sum += soldiers.value;
  return sum > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sum);
}
