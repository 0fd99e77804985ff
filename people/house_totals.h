// What the house totals share: a sum over the castles a house owns, taken in 64
// bits, and the cut back to the 32 bits the records hold.
#pragma once

#include <cstdint>

#include "people/castle.h"
#include "people/house.h"

namespace house_totals {

inline int32_t iClamp(int64_t v) {
  return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v));
}

template <class Value>
int64_t iSumOverCastles(const MHouse& house, Value value) {
  int64_t sum = 0;
  for (const MCastle& castle : gCastles) {
    if (castle.pOwner().pGet() == &house) sum += value(castle);
  }
  return sum;
}

}  // namespace house_totals
