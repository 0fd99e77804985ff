// A house's totals of its castles' economy: income, balances, harvest, food use and
// defensive strength.
#include "people/castle.h"
#include "people/house.h"
#include "people/house_totals.h"
#include "world/handle_list.h"

using house_totals::iClamp;
using house_totals::iSumOverCastles;

// Adds up one figure per castle for a whole house and fits the sum to a 32-bit result through
// iClamp, answering 0 for an invalid house. Most totals only hand iSumOverCastles the figure to
// pick; the strength total walks the castle chain itself.
int32_t MHouse::iTotalGoldIncome() const {
  if (!bIsValid()) return 0;
  return iClamp(iSumOverCastles(*this, [](const MCastle& c) { return c.iGoldIncome(); }));
}

int32_t MHouse::iTotalGoldBalance() const {
  if (!bIsValid()) return 0;
  return iClamp(iSumOverCastles(*this, [](const MCastle& c) { return c.iGoldBalance(); }));
}

int32_t MHouse::iTotalExpectedHarvest() const {
  if (!bIsValid()) return 0;
  return iClamp(iSumOverCastles(*this, [](const MCastle& c) { return c.iExpectedHarvest(); }));
}

int32_t MHouse::iTotalFoodUse() const {
  if (!bIsValid()) return 0;
  return iClamp(iSumOverCastles(*this, [](const MCastle& c) { return c.iMonthlyFoodUse(); }));
}

int32_t MHouse::iTotalFoodBalance() const {
  if (!bIsValid()) return 0;
  return iClamp(iSumOverCastles(*this, [](const MCastle& c) { return c.iYearlyFoodBalance(); }));
}

int32_t MHouse::iTotalCastleStrength() const {
  if (!bIsValid()) return 0;
  int64_t sum = 0;
  int32_t steps = 0;
  // The step count bounds the walk, so castles linked into a ring by mistake end it after
  // kCastleCount steps instead of looping forever.
  for (MCastleHandle c = castles.pHead(); !c.bIsNone() && steps < kCastleCount; c = c->pNextInHouse(), ++steps) {
    sum += c->iStrengthEstimate();
  }
  return iClamp(sum);
}
