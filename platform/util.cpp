/*
 * Stateless helpers for integers, zero-terminated texts, Shift-JIS codes and masked bit fields,
 * plus one random generator whose seed is the state its draws share. Arithmetic widens first and
 * narrows at the end, so intermediate results do not overflow. Number texts go through one digit
 * template: the signed writers put the minus sign themselves and pass on an unsigned magnitude.
 * Text writers take no buffer size, so the caller must provide the room.
 */
#include "platform/util.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Wide enough for the sum of two 32 x 32-bit products.
__extension__ typedef __int128 Wide;

int32_t iClampToInt32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

// A base the digit writers cannot handle (0 would divide by zero, 1 never ends)
// falls back to decimal.
uint32_t uValidBase(int32_t base) {
  return (base >= 2 && base <= 36) ? static_cast<uint32_t>(base) : 10u;
}

template <typename T>
char* pWriteDigits(T v, char* target, int32_t base) {
  const T b = uValidBase(base);
  // Base 2 needs the most digits, one per bit of T. Digits come out lowest first, hence the
  // reversal below.
  char reversed[sizeof(T) * 8];
  int n = 0;
  // Testing after the first digit makes 0 come out as "0" rather than an empty text.
  do {
    reversed[n++] = kDigits[v % b];
    v /= b;
  } while (v != 0);
  while (n > 0) *target++ = reversed[--n];
  *target = '\0';
  return target;
}

}  // namespace

// --- Arithmetic -----------------------------------------------------------------

int32_t iMulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  return iClampToInt32(static_cast<int64_t>(a) * b / c);
}

int32_t iPercentOf(int32_t a, int32_t p) { return iMulDiv(a, p, 100); }

int32_t iAddCapped(int32_t a, int32_t b, int32_t c) {
  return iClampToInt32(std::min<int64_t>(static_cast<int64_t>(a) + b, c));
}

uint32_t iSubFloor(uint32_t a, uint32_t b) { return b < a ? a - b : 0; }

int32_t iWeightedMean(int32_t a, int32_t wa, int32_t b, int32_t wb) {
  const int64_t weights = static_cast<int64_t>(wa) + wb;
  if (weights == 0) return 0;
  // Each product fits 64 bits, but the sum of two may reach 2^63, so it is taken in Wide.
  const Wide sum = static_cast<Wide>(static_cast<int64_t>(a) * wa) + static_cast<int64_t>(b) * wb;
  const Wide mean = sum / weights;
  // Weights of opposite sign can push the mean outside the range of a and b, and so outside 32
  // bits.
  if (mean > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (mean < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(mean);
}

uint32_t iSharePercent(uint32_t a, uint32_t b) {
  const uint64_t total = static_cast<uint64_t>(a) + b;
  if (total == 0) return 50;
  // Truncates, so the two shares need not total 100: 1 against 2 gives 33, 2 against 1 gives 66.
  return static_cast<uint32_t>(static_cast<uint64_t>(a) * 100 / total);
}

uint32_t iSquareRoot(uint32_t a) {
  // Digit-by-digit in base 4: exact, no floating point, at most 16 steps.
  uint32_t rest = a;
  uint32_t root = 0;
  uint32_t bit = 1u << 30;
  while (bit > rest) bit >>= 2;
  // For 10, bit starts at 4: rest becomes 6 and root 4. With bit 1, 6 >= 5 leaves rest 1 and root
  // 2 + 1 = 3. For 0, bit is already 0 and the loop is skipped.
  while (bit != 0) {
    if (rest >= root + bit) {
      rest -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
    bit >>= 2;
  }
  return root;
}

// --- Random numbers -------------------------------------------------------------

uint32_t gRandomSeed = 1;

int32_t iRandomNext() {
  // The unsigned product wraps modulo 2^32, which the generator relies on. From seed 1 the new
  // seed is 1103527590 and the draw 16838.
  gRandomSeed = gRandomSeed * 1103515245u + 12345u;
  return static_cast<int32_t>((gRandomSeed >> 16) & 0x7FFF);
}

int32_t iRandomBelow(int32_t n) {
  if (n < 2) return 0;
  return iRandomNext() % n;
}

// Draws even when p is 0 or at least 100, so the seed advances by one step whatever the chance.
bool bChance(uint32_t p) { return static_cast<uint32_t>(iRandomBelow(100)) < p; }

void vResetRandomForTest() { gRandomSeed = 1; }

// --- Texts and bytes ------------------------------------------------------------

int32_t iTextLength(const char* text) {
  return text ? static_cast<int32_t>(std::strlen(text)) : 0;
}

void vTextCopy(char* target, const char* text) {
  if (!target) return;
  if (!text) {
    *target = '\0';
    return;
  }
  std::memmove(target, text, std::strlen(text) + 1);
}

char* sTextAppend(char* target, const char* text) {
  // The target must already hold a terminated text, since its end is found by strlen.
  if (target && text) std::memmove(target + std::strlen(target), text, std::strlen(text) + 1);
  return target;
}

int32_t iTextCompare(const char* a, const char* b) {
  const auto* p = reinterpret_cast<const uint8_t*>(a ? a : "");
  // Unsigned bytes make Shift-JIS lead bytes sort after ASCII, whether or not plain char is
  // signed.
  const auto* q = reinterpret_cast<const uint8_t*>(b ? b : "");
  while (*p == *q && *p != 0) {
    ++p;
    ++q;
  }
  if (*p == *q) return 0;
  return *p < *q ? -1 : 1;
}

int32_t iMeasureText(int32_t& lines, const char* text) {
  lines = 0;
  if (!text) return 0;
  int32_t longest = 0;
  int32_t current = 0;
  auto endLine = [&] {
    ++lines;
    longest = std::max(longest, current);
    current = 0;
  };
  const char* p = text;
  while (*p != '\0') {
    const char c = *p++;
    if (c == '\x1B') {
      // The escape and the two bytes after it have no width; a text cut short
      // inside the sequence still ends at its zero.
      for (int i = 0; i < 2 && *p != '\0'; ++i) ++p;
    } else if (c == '\r') {
      // CR LF ends one line, not two; a lone CR or LF also ends one.
      if (*p == '\n') ++p;
      endLine();
    } else if (c == '\n') {
      endLine();
    } else {
      ++current;
    }
  }
  // A last line without a line end counts only if it has width: "ab\n" is one line, "ab\nc" two.
  if (current > 0) endLine();
  return longest;
}

void vBlockCopy(const void* source, void* target, size_t n) {
  if (n != 0) std::memmove(target, source, n);
}

void vBlockFill(void* target, size_t n, uint8_t byte) {
  if (n != 0) std::memset(target, byte, n);
}

int32_t iTextToInt(const char* text) {
  if (!text) return 0;
  const auto* p = reinterpret_cast<const uint8_t*>(text);
  uint32_t base = 10;
  bool negative = false;
  // A sign skips the prefix tests, so "-010" is -10 while "010" is 8.
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  } else if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    base = 16;
    p += 2;
  } else if (p[0] == '0') {
    base = 8;
    ++p;
  }
  // Unsigned so that long or odd texts wrap instead of overflowing.
  uint32_t value = 0;
  for (; *p != 0; ++p) {
    const int32_t b = *p;
    // 55 is 'A' - 10 and 87 is 'a' - 10, so "0x1F" gives 1 * 16 + 15 = 31.
    const int32_t digit = b <= '9' ? b - '0' : b <= 'F' ? b - 55 : b - 87;
    value = value * base + static_cast<uint32_t>(digit);
  }
  return static_cast<int32_t>(negative ? 0u - value : value);
}

char* pUIntDigits(uint32_t v, char* target, int32_t base) { return pWriteDigits(v, target, base); }

char* pULongDigits(uint64_t v, char* target, int32_t base) {
  return pWriteDigits(v, target, base);
}

char* sIntToText(int32_t v, char* target, int32_t base) {
  // Testing the validated base gives fallback bases the sign too: -5 in base 1 becomes "-5".
  if (uValidBase(base) == 10 && v < 0) {
    target[0] = '-';
    // Negating as unsigned also works for the smallest value, whose magnitude 2147483648 has no
    // int32_t form.
    pUIntDigits(0u - static_cast<uint32_t>(v), target + 1, 10);
  } else {
    pUIntDigits(static_cast<uint32_t>(v), target, base);
  }
  return target;
}

char* sLongToText(int64_t v, char* target, int32_t base) {
  if (uValidBase(base) == 10 && v < 0) {
    target[0] = '-';
    pULongDigits(0ull - static_cast<uint64_t>(v), target + 1, 10);
  } else {
    pULongDigits(static_cast<uint64_t>(v), target, base);
  }
  return target;
}

// --- Shift-JIS ------------------------------------------------------------------

bool bSjisLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

int32_t iSjisToJis(int32_t code) {
  const int32_t lead = (code >> 8) & 0xFF;
  const int32_t trail = code & 0xFF;
  // Each lead byte covers two rows, and this is the odd one. Leads from 0xE0 subtract more to
  // close the gap after 0x9F. For 0x889F the row is 0x2F, raised to 0x30 by the high trail, and
  // the cell 0x21, giving 0x3021.
  int32_t row = 2 * (lead - (lead >= 0xE0 ? 0xB0 : 0x70)) - 1;
  int32_t cell;
  if (trail >= 0x9F) {
    ++row;
    cell = trail - 0x7E;
  } else if (trail >= 0x80) {
    // Trail bytes skip 0x7F, so from 0x80 on the offset is one larger.
    cell = trail - 0x20;
  } else {
    cell = trail - 0x1F;
  }
  return row * 256 + cell;
}

int32_t iJisToSjis(int32_t code) {
  const int32_t row = (code >> 8) & 0xFF;
  const int32_t cell = code & 0xFF;
  // Row 0x5E is the last under lead 0x9F; row 0x5F starts at 0xE0.
  const int32_t lead = ((row + 1) >> 1) + (row <= 0x5E ? 0x70 : 0xB0);
  int32_t trail;
  if ((row & 1) == 0) {
    trail = cell + 0x7E;
  } else {
    trail = cell < 0x60 ? cell + 0x1F : cell + 0x20;
  }
  return lead * 256 + trail;
}

// --- Bit fields by mask ---------------------------------------------------------

namespace {
uint32_t uLowestBit(uint32_t mask) { return mask & (0u - mask); }
}  // namespace

int32_t iBitField(uint32_t word, uint32_t mask) {
  if (mask == 0) return 0;
  // Dividing by the lowest mask bit shifts the field down: 0x1234 under 0x0F00 is 0x200 / 0x100 =
  // 2.
  return static_cast<int32_t>((word & mask) / uLowestBit(mask));
}

void vSetBitField(uint32_t& word, uint32_t value, uint32_t mask) {
  // Setting 5 under 0x0F00 turns 0x1234 into 0x1534. A value too wide carries into the bits above:
  // 0x10 gives 0x2034. Mask 0 leaves the word unchanged.
  word = (word & ~mask) + value * uLowestBit(mask);
}

int32_t iBitField16(uint16_t word, uint16_t mask) { return iBitField(word, mask); }

void vSetBitField16(uint16_t& word, uint16_t value, uint16_t mask) {
  uint32_t wide = word;
  vSetBitField(wide, value, mask);
  word = static_cast<uint16_t>(wide);
}
