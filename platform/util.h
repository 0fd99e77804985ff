// Small helpers the whole program uses: integer arithmetic with fixed rules for
// division by zero and overflow, the library's random generator, text and
// Shift-JIS helpers, and bit fields by mask.
#pragma once

#include <cstddef>
#include <cstdint>

// --- Arithmetic -----------------------------------------------------------------
// a * b / c truncating, computed in 64 bits and clamped to the 32-bit range;
// -1 when c is 0.
int32_t iMulDiv(int32_t a, int32_t b, int32_t c);
// p percent of a: iMulDiv(a, p, 100).
int32_t iPercentOf(int32_t a, int32_t p);
// min(a + b, c), the sum taken without overflow.
int32_t iAddCapped(int32_t a, int32_t b, int32_t c);
// a - b when b < a, else 0.
uint32_t iSubFloor(uint32_t a, uint32_t b);
// (a * wa + b * wb) / (wa + wb) in 64 bits; 0 when the weights sum to 0.
int32_t iWeightedMean(int32_t a, int32_t wa, int32_t b, int32_t wb);
// a * 100 / (a + b) in 64 bits; 50 when both are 0.
uint32_t iSharePercent(uint32_t a, uint32_t b);
// The largest r with r * r <= a.
uint32_t iSquareRoot(uint32_t a);

// --- Random numbers -------------------------------------------------------------
// Seed of the linear congruential generator; 1 at start, never taken from the clock.
extern uint32_t gRandomSeed;
// Advances the seed and returns bits 16-30 of the new seed (0-32767).
int32_t iRandomNext();
// 0 for n < 2 without advancing the seed; else a draw modulo n.
int32_t iRandomBelow(int32_t n);
// True with a chance of p percent: never for 0, always for 100 or more.
bool bChance(uint32_t p);
// Puts the seed back to its start value 1, for tests.
void vResetRandomForTest();

// --- Fingerprints ---------------------------------------------------------------
// A 64-bit FNV-1a fingerprint taken one value at a time: start from
// kFingerprintStart and mix each value in, for checks that two states are the same.
constexpr uint64_t kFingerprintStart = 0xcbf29ce484222325ULL;
constexpr uint64_t uFingerprintMix(uint64_t hash, uint64_t value) { return (hash ^ value) * 0x100000001b3ULL; }

// --- Texts and bytes ------------------------------------------------------------
// A missing text (nullptr) counts as an empty one throughout.
int32_t iTextLength(const char* text);
void vTextCopy(char* target, const char* text);
char* sTextAppend(char* target, const char* text);
// 0 when equal, else -1 or 1 by the first differing byte, compared unsigned.
int32_t iTextCompare(const char* a, const char* b);
// Counts lines and returns the length in bytes of the longest; stops at the
// terminating zero even inside an escape sequence.
int32_t iMeasureText(int32_t& lines, const char* text);
// Overlapping areas are allowed.
void vBlockCopy(const void* source, void* target, size_t n);
void vBlockFill(void* target, size_t n, uint8_t byte);
// Optional sign (then decimal), "0x"/"0X" (hexadecimal), a leading '0' (octal), else
// decimal. Every following byte is taken as a digit without checking, as the game's
// texts have always been read; the value wraps modulo 2^32.
int32_t iTextToInt(const char* text);
// A minus sign only for negative values in base 10, then the digits of the value
// (unsigned in other bases), lower-case letters, zero-terminated; returns target.
// A base outside 2-36 writes decimal. The target needs room for 34 (int) or 66
// (long) bytes in base 2.
char* sIntToText(int32_t v, char* target, int32_t base);
char* sLongToText(int64_t v, char* target, int32_t base);
// The digit writers: zero-terminated, returning the position of the zero.
char* pUIntDigits(uint32_t v, char* target, int32_t base);
char* pULongDigits(uint64_t v, char* target, int32_t base);

// --- Shift-JIS ------------------------------------------------------------------
bool bSjisLeadByte(uint8_t b);
// A double-byte Shift-JIS code (lead in the high byte) to JIS (row in the high byte,
// cell in the low byte). Meaningful for valid codes only.
int32_t iSjisToJis(int32_t code);
// The reverse, by the standard rule (row in the high byte, cell in the low byte).
int32_t iJisToSjis(int32_t code);

// --- Bit fields by mask ---------------------------------------------------------
// The field's value: (word & mask) shifted down to the mask's lowest bit; 0 for mask 0.
int32_t iBitField(uint32_t word, uint32_t mask);
// Clears the field and adds value at the mask's lowest bit. The value is not masked:
// the caller keeps it within the field.
void vSetBitField(uint32_t& word, uint32_t value, uint32_t mask);
int32_t iBitField16(uint16_t word, uint16_t mask);
void vSetBitField16(uint16_t& word, uint16_t value, uint16_t mask);
