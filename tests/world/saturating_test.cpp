/*
 * Checks the saturating arithmetic, which limits sums to the range from 0 to a cap and keeps
 * differences from wrapping, and the count of decimal digits.
 */
#include <gtest/gtest.h>

#include "world/saturating.h"

namespace {

struct SatCase {
  const char* call;
  int32_t result;
  int32_t expected;
};

TEST(Saturating, ClampsAsTheSettersStore) {
  // Subtracting 0 returns even a negative value unchanged, so -4 stays -4, while -4 - 1 gives 0.
  const SatCase cases[] = {
      {"set 5 cap 0", iSatSet(5, 0), 0},
      {"set 12 cap 10", iSatSet(12, 10), 10},
      {"set -3 cap 10", iSatSet(-3, 10), 0},
      {"set 7 cap 10", iSatSet(7, 10), 7},
      {"add 8+5 cap 10", iSatAdd(8, 5, 10), 10},
      {"add 3-5 cap 10", iSatAdd(3, -5, 10), 0},
      {"add 4-4 cap 10", iSatAdd(4, -4, 10), 0},
      {"add 4+1 cap 0", iSatAdd(4, 1, 0), 0},
      {"add 4+1 cap 10", iSatAdd(4, 1, 10), 5},
      {"sub 0-5", iSatSub(0, 5), 0},
      {"sub -4-0", iSatSub(-4, 0), -4},
      {"sub -4-1", iSatSub(-4, 1), 0},
      {"sub 7-10", iSatSub(7, 10), 0},
      {"sub 7-(-2)", iSatSub(7, -2), 9},
      {"sub 7-3", iSatSub(7, 3), 4},
  };
  for (const SatCase& c : cases) EXPECT_EQ(c.result, c.expected) << c.call;
}

TEST(Saturating, ExtremeArgumentsSaturateInsteadOfWrapping) {
  // In 32 bits this sum would wrap to -2 and clamp to 0 instead of 100.
  EXPECT_EQ(iSatAdd(0x7FFFFFFF, 0x7FFFFFFF, 100), 100);
  EXPECT_EQ(iSatAdd(-0x7FFFFFFF, -0x7FFFFFFF, 100), 0);
  EXPECT_EQ(iSatSub(0x7FFFFFFF, -5), 0x7FFFFFFF);
}

TEST(Saturating, DecimalDigitsIgnoreTheSign) {
  // The lowest 32-bit value has no positive counterpart, so its digits cannot be counted by
  // negating it.
  const struct {
    int32_t n;
    int32_t digits;
  } cases[] = {{0, 1}, {9, 1}, {10, 2}, {-120, 3}, {99999, 5}, {-2147483647 - 1, 10}};
  for (const auto& c : cases) EXPECT_EQ(iDecimalDigits(c.n), c.digits) << c.n;
}

}  // namespace
