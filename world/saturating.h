// The clamping rules with which every record setter stores its value, and the digit
// count used to pad numbers in list texts.
#pragma once

#include <cstdint>

// The value to store when setting a capped field: 0 for a negative value or a cap
// of 0, the cap for a value above it.
int32_t iSatSet(int32_t value, int32_t cap);
// The value to store when adding delta (which may be negative) to a capped field.
int32_t iSatAdd(int32_t value, int32_t delta, int32_t cap);
// The value to store when taking an amount from a field that may not go below 0.
// There is no cap: a negative amount raises the value without limit.
int32_t iSatSub(int32_t value, int32_t amount);
// Decimal digits of n, the sign not counted; at least 1.
int32_t iDecimalDigits(int32_t n);
