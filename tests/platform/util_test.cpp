#include "platform/util.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A heap copy with no room after the zero, so that a read past it is caught.
std::unique_ptr<char[]> exactCopy(const std::string& text) {
  auto copy = std::make_unique<char[]>(text.size() + 1);
  std::memcpy(copy.get(), text.c_str(), text.size() + 1);
  return copy;
}

// --- Arithmetic -----------------------------------------------------------------

struct MulDivCase {
  int32_t a, b, c, expected;
};

TEST(UtilArithmetic, MulDivTruncatesGuardsZeroAndClamps) {
  const MulDivCase cases[] = {
      {5, 3, 0, -1},                       // division by zero
      {0, 0, 0, -1},
      {7, 3, 2, 10},
      {-7, 3, 2, -10},                     // truncation toward zero
      {100000, 100000, 1000, 10000000},    // product needs more than 32 bits
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
      {INT_MAX, INT_MAX, 1, INT_MAX},      // clamped high
      {INT_MIN, 2, 1, INT_MIN},            // clamped low
      {INT_MIN, 1, -1, INT_MAX},           // the one quotient that overflows
      {INT_MIN, -1, -1, INT_MIN},
  };
  for (const auto& t : cases) {
    EXPECT_EQ(iMulDiv(t.a, t.b, t.c), t.expected) << t.a << " * " << t.b << " / " << t.c;
  }
}

TEST(UtilArithmetic, PercentCapAndFloor) {
  EXPECT_EQ(iPercentOf(250, 12), 30);
  EXPECT_EQ(iPercentOf(-250, 12), -30);
  EXPECT_EQ(iPercentOf(50000000, 90), 45000000);  // 4.5e9 on the way
  EXPECT_EQ(iAddCapped(90, 20, 100), 100);
  EXPECT_EQ(iAddCapped(10, 20, 100), 30);
  EXPECT_EQ(iAddCapped(INT_MAX, 1, INT_MAX), INT_MAX);
  EXPECT_EQ(iAddCapped(INT_MIN, -1, 0), INT_MIN);
  EXPECT_EQ(iSubFloor(3, 5), 0u);
  EXPECT_EQ(iSubFloor(5, 5), 0u);
  EXPECT_EQ(iSubFloor(5, 3), 2u);
  EXPECT_EQ(iSubFloor(0xFFFFFFFFu, 1), 0xFFFFFFFEu);  // unsigned, not signed
}

TEST(UtilArithmetic, WeightedMeanAndShare) {
  EXPECT_EQ(iWeightedMean(1, 0, 9, 0), 0);
  EXPECT_EQ(iWeightedMean(1, 1, 9, -1), 0);  // weights that cancel: no division by zero
  EXPECT_EQ(iWeightedMean(10, 1, 20, 3), 17);
  EXPECT_EQ(iWeightedMean(100000, 50000, 100000, 50000), 100000);
  // Both products are 2^62; their sum does not even fit 64 bits.
  EXPECT_EQ(iWeightedMean(INT_MIN, INT_MIN, INT_MIN, INT_MIN), INT_MIN);
  EXPECT_EQ(iWeightedMean(INT_MAX, 1, INT_MAX, 1), INT_MAX);

  EXPECT_EQ(iSharePercent(0, 0), 50u);
  EXPECT_EQ(iSharePercent(1, 3), 25u);
  EXPECT_EQ(iSharePercent(3, 0), 100u);
  EXPECT_EQ(iSharePercent(0, 7), 0u);
  EXPECT_EQ(iSharePercent(0xFFFFFFFFu, 0xFFFFFFFFu), 50u);  // sum and product pass 32 bits
}

TEST(UtilArithmetic, SquareRootIsFloorEverywhere) {
  EXPECT_EQ(iSquareRoot(0), 0u);
  EXPECT_EQ(iSquareRoot(1), 1u);
  EXPECT_EQ(iSquareRoot(15), 3u);
  EXPECT_EQ(iSquareRoot(16), 4u);
  EXPECT_EQ(iSquareRoot(0xFFFFFFFFu), 65535u);
  for (uint32_t r = 1; r <= 65535; ++r) {
    const uint32_t square = r * r;
    ASSERT_EQ(iSquareRoot(square), r);
    ASSERT_EQ(iSquareRoot(square - 1), r - 1);
    ASSERT_EQ(iSquareRoot(square + r), r);  // just below (r + 1)^2
  }
}

// --- Random numbers -------------------------------------------------------------

class UtilRandom : public ::testing::Test {
 protected:
  void SetUp() override { vResetRandomForTest(); }
  void TearDown() override { vResetRandomForTest(); }
};

TEST_F(UtilRandom, SequenceFromStart) {
  EXPECT_EQ(gRandomSeed, 1u);
  EXPECT_EQ(iRandomNext(), (1103527590 >> 16) & 0x7FFF);
  EXPECT_EQ(gRandomSeed, 1103527590u);
  for (int32_t expected : {5758, 10113, 17515, 31051, 5627}) EXPECT_EQ(iRandomNext(), expected);
}

TEST_F(UtilRandom, BelowTwoDrawsNothing) {
  for (int32_t n : {1, 0, -1, INT_MIN}) {
    EXPECT_EQ(iRandomBelow(n), 0);
    EXPECT_EQ(gRandomSeed, 1u) << n;
  }
}

TEST_F(UtilRandom, BelowIsOneStepModuloAndInRange) {
  for (int32_t n : {2, 3, 7, 100, 32767, 32768, 100000, INT_MAX}) {
    for (int i = 0; i < 200; ++i) {
      const uint32_t before = gRandomSeed;
      const int32_t v = iRandomBelow(n);
      ASSERT_GE(v, 0);
      ASSERT_LT(v, n);
      const uint32_t after = gRandomSeed;
      gRandomSeed = before;
      ASSERT_EQ(v, iRandomNext() % n);
      ASSERT_EQ(gRandomSeed, after);
    }
  }
}

TEST_F(UtilRandom, ChanceBoundsAndAlwaysDraws) {
  for (int i = 0; i < 500; ++i) {
    const uint32_t before = gRandomSeed;
    EXPECT_FALSE(bChance(0));
    EXPECT_NE(gRandomSeed, before);  // a chance of 0 still uses a draw
    EXPECT_TRUE(bChance(100));
    EXPECT_TRUE(bChance(0xFFFFFFFFu));
  }
  for (int i = 0; i < 200; ++i) {
    const uint32_t before = gRandomSeed;
    const bool hit = bChance(37);
    gRandomSeed = before;
    EXPECT_EQ(hit, iRandomBelow(100) < 37);
  }
}

// --- Texts and bytes ------------------------------------------------------------

TEST(UtilText, LengthCopyAppendCompare) {
  EXPECT_EQ(iTextLength(nullptr), 0);
  EXPECT_EQ(iTextLength(""), 0);
  EXPECT_EQ(iTextLength("\x93\xfa\x96\x7b"), 4);  // two double-byte characters

  char buffer[16] = "xxxxxxxxxxxxxxx";
  vTextCopy(buffer, "ab");
  EXPECT_STREQ(buffer, "ab");
  EXPECT_EQ(sTextAppend(buffer, "cd"), buffer);
  EXPECT_STREQ(buffer, "abcd");
  EXPECT_EQ(sTextAppend(buffer, nullptr), buffer);
  EXPECT_STREQ(buffer, "abcd");
  vTextCopy(buffer, nullptr);
  EXPECT_STREQ(buffer, "");

  EXPECT_EQ(iTextCompare("abc", "abc"), 0);
  EXPECT_EQ(iTextCompare("", nullptr), 0);
  EXPECT_EQ(iTextCompare("abc", "abd"), -1);
  EXPECT_EQ(iTextCompare("abd", "abc"), 1);
  EXPECT_EQ(iTextCompare("ab", "abc"), -1);
  EXPECT_EQ(iTextCompare("\x81", "a"), 1);  // bytes compare unsigned
}

struct MeasureCase {
  std::string text;
  int32_t lines;
  int32_t longest;
};

TEST(UtilText, MeasureText) {
  const MeasureCase cases[] = {
      {"ab\r\ncde", 2, 3},
      {"", 0, 0},
      {"abc", 1, 3},
      {"abc\n", 1, 3},
      {"a\n\nbcd\n", 3, 3},          // an empty line with an end counts
      {"a\r\rb", 3, 1},              // CR CR is two line ends
      {"a\n\rb", 3, 1},              // LF CR is two line ends too
      {"\x1B" "C1ab", 1, 2},         // escape and its two bytes have no width
      {"\x1B\r\nab", 1, 2},          // even when those bytes are line ends
      {"\x1B" "C1", 0, 0},           // a last line of nothing but escapes does not count
      {"ab\n\x1B" "C1", 1, 2},
      {"ab\x1B", 1, 2},              // escape at the very end
      {"ab\x1B" "C", 1, 2},          // escape and one byte, then the end
      {"\x93\xfa\x96\x7b\r\nx", 2, 4},  // double-byte characters count as two
  };
  for (const auto& t : cases) {
    const auto text = exactCopy(t.text);
    int32_t lines = -1;
    EXPECT_EQ(iMeasureText(lines, text.get()), t.longest) << testing::PrintToString(t.text);
    EXPECT_EQ(lines, t.lines) << testing::PrintToString(t.text);
  }
  int32_t lines = -1;
  EXPECT_EQ(iMeasureText(lines, nullptr), 0);
  EXPECT_EQ(lines, 0);
}

TEST(UtilText, BlockCopyOverlapsAndFill) {
  char forward[] = "abcdefgh";
  vBlockCopy(forward, forward + 2, 5);
  EXPECT_STREQ(forward, "ababcdeh");
  char backward[] = "abcdefgh";
  vBlockCopy(backward + 2, backward, 5);
  EXPECT_STREQ(backward, "cdefgfgh");
  vBlockCopy(nullptr, nullptr, 0);

  uint8_t bytes[6] = {1, 1, 1, 1, 1, 1};
  vBlockFill(bytes + 1, 4, 0xAB);
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 6),
            (std::vector<uint8_t>{1, 0xAB, 0xAB, 0xAB, 0xAB, 1}));
}

TEST(UtilText, TextToInt) {
  const struct {
    const char* text;
    int32_t expected;
  } cases[] = {
      {"123", 123},     {"-45", -45},         {"+7", 7},
      {"0x1F", 31},     {"0XfF", 255},        {"017", 15},
      {"0", 0},         {"", 0},              {"0x", 0},
      {"-2147483648", INT_MIN},
      {"4294967297", 1},                      // wraps instead of overflowing
      {"1A", 20},                             // digits are not checked: 'A' counts 10
      {"-012", -12},                          // after a sign always decimal
  };
  for (const auto& t : cases) EXPECT_EQ(iTextToInt(t.text), t.expected) << t.text;
  EXPECT_EQ(iTextToInt(nullptr), 0);
}

TEST(UtilText, IntToText) {
  const struct {
    int64_t value;
    int32_t base;
    const char* expected;
  } ints[] = {
      {-123, 10, "-123"},  {0, 10, "0"},          {INT_MIN, 10, "-2147483648"},
      {255, 16, "ff"},     {-1, 16, "ffffffff"},  {-8, 8, "37777777770"},
      {5, 2, "101"},       {35, 36, "z"},
      {42, 0, "42"},       {-42, 1, "-42"},       // bases that cannot work write decimal
  };
  char text[80];
  for (const auto& t : ints) {
    EXPECT_EQ(sIntToText(static_cast<int32_t>(t.value), text, t.base), text);
    EXPECT_STREQ(text, t.expected) << t.value << " base " << t.base;
  }
  EXPECT_STREQ(sLongToText(INT64_MIN, text, 10), "-9223372036854775808");
  EXPECT_STREQ(sLongToText(-1, text, 16), "ffffffffffffffff");
  EXPECT_STREQ(sLongToText(1000000000000, text, 10), "1000000000000");
  EXPECT_EQ(std::strlen(sIntToText(INT_MIN, text, 2)), 32u);

  char* end = pUIntDigits(0xABCu, text, 16);
  EXPECT_EQ(end, text + 3);
  EXPECT_EQ(*end, '\0');
  end = pULongDigits(UINT64_MAX, text, 10);
  EXPECT_EQ(end - text, 20);
  EXPECT_STREQ(text, "18446744073709551615");
}

// --- Shift-JIS ------------------------------------------------------------------

bool bValidTrail(int32_t t) { return (t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC); }

TEST(UtilSjis, LeadBytes) {
  for (int b = 0; b < 256; ++b) {
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    EXPECT_EQ(bSjisLeadByte(static_cast<uint8_t>(b)), lead) << b;
  }
}

TEST(UtilSjis, KnownCodes) {
  const struct {
    int32_t sjis, jis;
  } cases[] = {
      {0x8140, 0x2121},  // ideographic space
      {0x8180, 0x2160},  // division sign: first trail after the 0x7F gap
      {0x82A0, 0x2422},  // hiragana a
      {0x889F, 0x3021},  // first level-1 kanji: trail from 0x9F moves to the even row
      {0x9FFC, 0x5E7E},  // last code of the first lead range
      {0xE040, 0x5F21},  // first code of the second lead range
      {0xEAA4, 0x7426},  // last kanji of the standard set
  };
  for (const auto& t : cases) {
    EXPECT_EQ(iSjisToJis(t.sjis), t.jis) << std::hex << t.sjis;
    EXPECT_EQ(iJisToSjis(t.jis), t.sjis) << std::hex << t.jis;
  }
}

TEST(UtilSjis, RoundTripOverAllValidCodes) {
  for (int32_t lead = 0x81; lead <= 0xFC; ++lead) {
    if (!bSjisLeadByte(static_cast<uint8_t>(lead))) continue;
    for (int32_t trail = 0x40; trail <= 0xFC; ++trail) {
      if (!bValidTrail(trail)) continue;
      const int32_t sjis = lead * 256 + trail;
      const int32_t jis = iSjisToJis(sjis);
      ASSERT_GE(jis & 0xFF, 0x21) << std::hex << sjis;
      ASSERT_LE(jis & 0xFF, 0x7E) << std::hex << sjis;
      ASSERT_EQ(iJisToSjis(jis), sjis) << std::hex << sjis;
    }
  }
  for (int32_t row = 0x21; row <= 0x7E; ++row) {
    for (int32_t cell = 0x21; cell <= 0x7E; ++cell) {
      const int32_t sjis = iJisToSjis(row * 256 + cell);
      ASSERT_TRUE(bSjisLeadByte(static_cast<uint8_t>(sjis >> 8))) << std::hex << row << cell;
      ASSERT_TRUE(bValidTrail(sjis & 0xFF)) << std::hex << row << cell;
      ASSERT_EQ(iSjisToJis(sjis), row * 256 + cell);
    }
  }
}

// --- Bit fields by mask ---------------------------------------------------------

TEST(UtilBits, ReadFields) {
  const struct {
    uint32_t word, mask;
    int32_t expected;
  } cases[] = {
      {0xABCD, 0x0F00, 0xB},
      {0x12345678, 0, 0},
      {0x80000000, 0x80000000, 1},
      {0x12345678, 0xFFFF0000, 0x1234},
      {0x40, 0x50, 4},  // a gapped mask divides, it does not gather bits
  };
  for (const auto& t : cases) {
    EXPECT_EQ(iBitField(t.word, t.mask), t.expected) << std::hex << t.word << " " << t.mask;
  }
  EXPECT_EQ(iBitField16(0xF0F0, 0x00F0), 0xF);
  EXPECT_EQ(iBitField16(0x8000, 0x8000), 1);
  EXPECT_EQ(iBitField16(0x1234, 0), 0);
}

TEST(UtilBits, WriteFieldsLeaveNeighbours) {
  uint32_t word = 0xFFFFFFFF;
  vSetBitField(word, 0x3, 0x0F00);
  EXPECT_EQ(word, 0xFFFFF3FFu);
  vSetBitField(word, 0, 0xFFFF0000);
  EXPECT_EQ(word, 0x0000F3FFu);
  vSetBitField(word, 1, 0x80000000);
  EXPECT_EQ(word, 0x8000F3FFu);
  vSetBitField(word, 7, 0);
  EXPECT_EQ(word, 0x8000F3FFu);

  uint16_t half = 0x0FFF;
  vSetBitField16(half, 0xA, 0xF000);
  EXPECT_EQ(half, 0xAFFF);
  vSetBitField16(half, 0x2, 0x0030);
  EXPECT_EQ(half, 0xAFEF);
  EXPECT_EQ(iBitField16(half, 0x0030), 2);
}

}  // namespace
