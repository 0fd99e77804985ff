#include "world/saturating.h"

#include <limits>

namespace {

// Sums and differences are taken in 64 bits and brought back into the 32-bit range,
// so that extreme arguments saturate instead of wrapping.
int32_t iClampToInt32(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

}  // namespace

int32_t iSatSet(int32_t value, int32_t cap) {
  if (value == 0 || cap == 0) return 0;
  if (value > cap) return cap;
  if (value < 0) return 0;
  return value;
}

int32_t iSatAdd(int32_t value, int32_t delta, int32_t cap) {
  return iSatSet(iClampToInt32(static_cast<int64_t>(value) + delta), cap);
}

int32_t iSatSub(int32_t value, int32_t amount) {
  if (value == 0 || amount == 0) return value;
  const int64_t rest = static_cast<int64_t>(value) - amount;
  return rest > 0 ? iClampToInt32(rest) : 0;
}

int32_t iDecimalDigits(int32_t n) {
  int32_t digits = 0;
  do {
    n /= 10;
    ++digits;
  } while (n != 0);
  return digits;
}
