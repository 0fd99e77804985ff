// Small helpers the whole program uses: integer arithmetic with fixed rules for
// division by zero and overflow, the library's random generator, text and
// Shift-JIS helpers, and bit fields by mask.
#pragma once

#include <cstddef>
#include <cstdint>

// --- Arithmetic ------------------------------------------------------------------
// a * b / c truncating, computed in 64 bits and clamped to the 32-bit range;
// -1 when c is 0.
int32_t iMulDiv(int32_t a, int32_t b, int32_t c);
int32_t iPercentOf(int32_t a, int32_t p);
int32_t iAddCapped(int32_t a, int32_t b, int32_t c);
uint32_t iSubFloor(uint32_t a, uint32_t b);
// 0 when both weights are 0.
int32_t iWeightedMean(int32_t a, int32_t wa, int32_t b, int32_t wb);
// 50 when both are 0.
uint32_t iSharePercent(uint32_t a, uint32_t b);
uint32_t iSquareRoot(uint32_t a);

// --- Random numbers --------------------------------------------------------------
// Seed of the linear congruential generator; 1 at start, never taken from the clock.
extern uint32_t gRandomSeed;
int32_t iRandomNext();
int32_t iRandomBelow(int32_t n);
bool bChance(uint32_t p);

// --- Texts and bytes ------------------------------------------------------------
int32_t iTextLength(const char* text);
void vTextCopy(char* target, const char* text);
char* sTextAppend(char* target, const char* text);
int32_t iTextCompare(const char* a, const char* b);
// Counts lines and returns the length in bytes of the longest; stops at the
// terminating zero even inside an escape sequence.
int32_t iMeasureText(int32_t& lines, const char* text);
void vBlockCopy(const void* source, void* target, size_t n);
void vBlockFill(void* target, size_t n, uint8_t byte);
int32_t iTextToInt(const char* text);
char* sIntToText(int32_t v, char* target, int32_t base);
char* sLongToText(int64_t v, char* target, int32_t base);
char* pUIntDigits(uint32_t v, char* target, int32_t base);
char* pULongDigits(uint64_t v, char* target, int32_t base);

bool bSjisLeadByte(uint8_t b);
int32_t iSjisToJis(int32_t code);
// The reverse, by the standard rule (row in the high byte, cell in the low byte).
int32_t iJisToSjis(int32_t code);

int32_t iBitField(uint32_t word, uint32_t mask);
void vSetBitField(uint32_t& word, uint32_t value, uint32_t mask);
int32_t iBitField16(uint16_t word, uint16_t mask);
void vSetBitField16(uint16_t& word, uint16_t value, uint16_t mask);
