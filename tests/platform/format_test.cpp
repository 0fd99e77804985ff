#include "platform/format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "platform/util.h"

namespace {

// Shift-JIS bytes of the two characters "日本"; 0xFA, the first one's trail, is itself
// in the lead-byte range, which is what makes cutting such texts tricky.
const char kNihon[] = "\x93\xfa\x96\x7b";

std::string sRun(const char* format, std::initializer_list<MFormatArg> args) {
  std::string out;
  MFormatSink sink{[](void* c, char ch) { static_cast<std::string*>(c)->push_back(ch); }, &out};
  iFormatOutput(sink, format, std::span<const MFormatArg>(args.begin(), args.size()));
  return out;
}

struct FormatCase {
  const char* format;
  std::vector<MFormatArg> args;
  std::string expected;
};

void vCheckCases(const std::vector<FormatCase>& cases) {
  for (const auto& t : cases) {
    std::string out;
    MFormatSink sink{[](void* c, char ch) { static_cast<std::string*>(c)->push_back(ch); }, &out};
    iFormatOutput(sink, t.format, t.args);
    EXPECT_EQ(out, t.expected) << "format \"" << t.format << "\"";
  }
}

TEST(Format, WorkedExamples) {
  vCheckCases({
      {"%=8s", {"abcd"}, "  abcd  "},
      {"%=7s", {"abcd"}, " abcd  "},  // odd padding: one blank before, two after
      {"%=*s", {8, "abcd"}, "  abcd  "},
      {"%-5u", {7}, "7    "},
      {"0x%04X", {0xAB1}, "0x0AB1"},
      {"%+d", {5}, "+5"},
      {"%+d", {-5}, "-5"},
      {"% 05d", {42}, " 0042"},
  });
}

TEST(Format, SignsAndAlternateForms) {
  vCheckCases({
      {"%d", {INT_MIN}, "-2147483648"},
      {"%i", {-7}, "-7"},
      {"%u", {-1}, "4294967295"},
      {"%x", {-1}, "ffffffff"},
      {"%X", {0xbeef}, "BEEF"},
      {"%o", {8}, "10"},
      {"%#o", {8}, "010"},
      {"%#x", {255}, "0xff"},
      {"%#X", {255}, "0XFF"},
      {"%#8x", {255}, "    0xff"},
      {"%#08x", {255}, "0x0000ff"},
      {"%-#8x|", {255}, "0xff    |"},
      {"%#d", {5}, "5"},      // '#' means nothing to decimals
      {"%+x", {5}, "5"},      // '+' and ' ' mean nothing to o, x, X
      {"% o", {8}, "10"},
      {"% d", {5}, " 5"},
      {"% d", {-5}, "-5"},
      {"% +d", {5}, "+5"},    // ' ' gives way to '+' whatever the order
      {"%+ d", {5}, "+5"},
      {"%+u", {3}, "+3"},
      {"%+d", {0}, "+0"},
  });
}

TEST(Format, WidthPrecisionAndCentring) {
  vCheckCases({
      {"%5d", {42}, "   42"},
      {"%-5d|", {42}, "42   |"},
      {"%05d", {-42}, "-0042"},
      {"%.5d", {42}, "00042"},
      {"%8.5d", {-42}, "  -00042"},
      {"%=8.5d", {-42}, " -00042 "},
      {"%=7d", {42}, "  42   "},
      {"%=6d", {42}, "  42  "},
      {"%-05d|", {42}, "42   |"},  // '0' gives way to '-'
      {"%=05d|", {42}, " 42  |"},  // and to '='
      {"%-=5d|", {42}, "42   |"},  // left-justified wins over centring
      {"%*d", {6, 42}, "    42"},
      {"%-*d|", {4, 7}, "7   |"},
      {"%.*d", {3, 7}, "007"},
      {"%*.*d", {6, 3, 7}, "   007"},
      {"%*d", {-6, 42}, "42"},      // a negative width pads nothing
      {"%*s|%*d", {INT_MIN, "ab", INT_MIN, 1}, "ab|1"},
      {"%.*s", {-1, "abc"}, "abc"},  // a negative precision is none
      {"%ld|%hd|%Fs|%Ns", {5, 6, "a", "b"}, "5|6|a|b"},
  });
}

TEST(Format, Texts) {
  vCheckCases({
      {"%s", {"abc"}, "abc"},
      {"%5s", {"abc"}, "  abc"},
      {"%-5s|", {"abc"}, "abc  |"},
      {"%05s", {"abc"}, "00abc"},
      {"%.2s", {"abc"}, "ab"},
      {"%.5s", {"abc"}, "abc"},
      {"%.0s", {"abc"}, "abc"},  // precision 0 is no precision
      {"%5.2s", {"abc"}, "   ab"},
      {"%=6.2s", {"abcd"}, "  ab  "},
      {"%s", {std::string("str")}, "str"},
      {"%s|%3s|", {static_cast<const char*>(nullptr), static_cast<const char*>(nullptr)}, "|   |"},
      // A precision never cuts a double-byte character in two; the field keeps its width.
      {"%.3s", {kNihon}, "\x93\xfa"},
      {"%-4.3s|", {kNihon}, "\x93\xfa  |"},
      {"%.4s", {kNihon}, kNihon},
      {"%.2s", {"a\x93\xfa"}, "a"},
  });
}

TEST(Format, CharactersPercentAndUnknownConversions) {
  vCheckCases({
      {"%c", {'A'}, "A"},
      {"%5c|%-5c|", {'A', 'B'}, "A|B|"},  // flags and width ignored
      {"%c", {0x141}, "A"},               // the low byte
      {"%%", {}, "%"},
      {"100%%", {}, "100%"},
      {"%5%|%d", {3}, "|3"},       // '%' after a width is an unknown conversion
      {"%q%d", {5}, "5"},          // unknown: prints nothing, takes no argument
      {"%f|%d", {7}, "|7"},
      {"%lld|%d", {5}, "d|5"},     // one size letter only: the second 'l' is unknown
      {"abc%", {}, "abc"},         // a format ending in a single '%'
      {"abc%-5", {1}, "abc"},
      {"abc%l", {1}, "abc"},
      {"abc%.*", {3}, "abc"},
  });
}

TEST(Format, MissingAndMismatchedArguments) {
  vCheckCases({
      {"%d %s %d", {1}, "1  "},
      {"%5d|", {}, "|"},           // no argument: not even padding
      {"%*d|", {}, "|"},
      {"%s|", {}, "|"},
      {"%c|", {}, "|"},
      {"%s|%d", {5, 6}, "|6"},     // a number for a text item is used up unprinted
      {"%d|%s", {"x", "y"}, "|y"},  // and a text for a number item
      {"%c|%s", {"x", "y"}, "|y"},
      {"%*d", {"x", 5}, "5"},       // a text for '*' is used up as width 0
      {"%.*s|%d", {"x", "abc", 1}, "abc|1"},
  });
  std::string out;
  MFormatSink sink{[](void* c, char ch) { static_cast<std::string*>(c)->push_back(ch); }, &out};
  EXPECT_EQ(iFormatOutput(sink, nullptr, {}), 0);
  EXPECT_EQ(out, "");
}

TEST(Format, FieldsAreLimited) {
  EXPECT_EQ(sRun("%99999999999d", {1}).size(), static_cast<size_t>(kFormatFieldMax));
  EXPECT_EQ(sRun("%*d", {INT_MAX, 1}).size(), static_cast<size_t>(kFormatFieldMax));
  EXPECT_EQ(sRun("%.99999999999d", {1}).size(), static_cast<size_t>(kFormatFieldMax));
}

TEST(Format, StringHelperMatchesOutput) {
  EXPECT_EQ(sFormat("%s=%=5d|", "x", 7), "x=  7  |");
  EXPECT_EQ(sFormat("no items"), "no items");
}

// --- Into a buffer --------------------------------------------------------------

// Formats into the front of a larger guarded area so that a byte written past the
// capacity shows.
struct MGuardedBuffer {
  static constexpr size_t kSize = 64;
  char bytes[kSize];
  MGuardedBuffer() { std::memset(bytes, '#', kSize); }
  bool bUntouchedFrom(size_t offset) const {
    for (size_t i = offset; i < kSize; ++i) {
      if (bytes[i] != '#') return false;
    }
    return true;
  }
};

TEST(FormatBuffer, CutsAtCapacity) {
  MGuardedBuffer b;
  EXPECT_EQ(iFormatText(b.bytes, 6, "%s", "abcdefgh"), 5);
  EXPECT_STREQ(b.bytes, "abcde");
  EXPECT_TRUE(b.bUntouchedFrom(6));

  MGuardedBuffer none;
  EXPECT_EQ(iFormatText(none.bytes, size_t{0}, "%s", "abc"), 0);
  EXPECT_TRUE(none.bUntouchedFrom(0));

  MGuardedBuffer one;
  EXPECT_EQ(iFormatText(one.bytes, 1, "%s", "abc"), 0);
  EXPECT_EQ(one.bytes[0], '\0');
  EXPECT_TRUE(one.bUntouchedFrom(1));

  char exact[8];
  EXPECT_EQ(iFormatText(exact, "%d", 12345678), 7);  // the array's own size
  EXPECT_STREQ(exact, "1234567");

  MGuardedBuffer wide;
  EXPECT_EQ(iFormatText(wide.bytes, 10, "%*d", INT_MAX, 1), 9);
  EXPECT_STREQ(wide.bytes, "         ");
  EXPECT_TRUE(wide.bUntouchedFrom(10));
}

TEST(FormatBuffer, NeverSplitsADoubleByteCharacter) {
  const std::string text = std::string("a") + kNihon;  // a, 日, 本: 5 bytes
  const struct {
    size_t capacity;
    std::string expected;
  } cases[] = {
      {1, ""},
      {2, "a"},
      {3, "a"},  // room for the lead byte but not its trail
      {4, "a\x93\xfa"},  // ends in 0xFA, a trail that looks like a lead
      {5, "a\x93\xfa"},
      {6, text},
  };
  for (const auto& t : cases) {
    MGuardedBuffer b;
    EXPECT_EQ(iFormatText(b.bytes, t.capacity, "%s", text.c_str()),
              static_cast<int32_t>(t.expected.size()))
        << t.capacity;
    EXPECT_EQ(std::string(b.bytes), t.expected) << t.capacity;
    EXPECT_TRUE(b.bUntouchedFrom(t.capacity)) << t.capacity;
  }
}

TEST(FormatBuffer, LeadBytesFromAnySourceAreKeptWhole) {
  char b[8];
  EXPECT_EQ(iFormatText(b, 2, "%c%c", 0x93, 0xFA), 0);  // lead by %c, trail does not fit
  EXPECT_STREQ(b, "");
  EXPECT_EQ(iFormatText(b, "%s", "ab\x93"), 2);  // a text ending in a lone lead byte
  EXPECT_STREQ(b, "ab");
  EXPECT_EQ(iFormatText(b, "x%-6s|", kNihon), 7);  // padding cut after whole characters
  EXPECT_EQ(std::string(b), std::string("x") + kNihon + "  ");
  EXPECT_EQ(iFormatText(b, "%c%c%d", 0x93, 0, 5), 0);  // a zero ends the text, and is no trail
  EXPECT_STREQ(b, "");
}

}  // namespace
