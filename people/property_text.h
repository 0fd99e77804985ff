// What the property texts of houses, castles and persons are built from:
// numbers that give way to "0" when their digits would fill the column, and the
// red form of a balance. Whether the finished text fits is decided once, when it
// goes into the caller's buffer (sFitColumnText).
#pragma once

#include <cstdint>
#include <string>

#include "world/saturating.h"

namespace property_text {

// Switches the text that follows to red.
inline constexpr const char* kRedEscape = "\x1b[31m";

// The decimal number when its digits (the sign not counted) leave room for the
// terminator in a column of `size` bytes; "0" otherwise.
inline std::string sNumber(int32_t value, int32_t size) {
  return iDecimalDigits(value) < size ? std::to_string(value) : std::string("0");
}

// The magnitude of a value, as a non-negative 64-bit number (the lowest int has one).
inline int64_t iMagnitude(int32_t value) { return value < 0 ? -int64_t{value} : value; }

// A balance as the house lists show it: its number above 0, else red and without
// its sign.
inline std::string sRedBalance(int32_t value, int32_t size) {
  if (value > 0) return sNumber(value, size);
  const std::string digits = std::to_string(iMagnitude(value));
  return std::string(kRedEscape) + (static_cast<int32_t>(digits.size()) < size ? digits : std::string("0"));
}

// A balance as the castle lists show it: its number above 0, else "-" and its
// magnitude (0 shows as "-0"), or "-0" when the sign and digits would not fit.
inline std::string sSignedBalance(int32_t value, int32_t size) {
  if (value > 0) return sNumber(value, size);
  const std::string digits = std::to_string(iMagnitude(value));
  return static_cast<int32_t>(digits.size()) + 1 < size ? "-" + digits : std::string("-0");
}

}  // namespace property_text
