#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/text.h"
#include "platform/sjis.h"

namespace {

struct RoundTrip {
  const char* utf8;
  std::string sjis;
};

// Plain Shift-JIS lacks the vendor rows (circled numbers, "髙") and would turn them
// into '?'; the half-width katakana are single bytes.
TEST(TextConversion, RoundTripsThroughCodePage932) {
  const std::vector<RoundTrip> cases = {
      {"ABC 123", "ABC 123"},
      {"日本", "\x93\xfa\x96\x7b"},
      {"①", "\x87\x40"},
      {"髙", "\xfb\xfc"},
      {"ｱ", "\xb1"},
      {"～", "\x81\x60"},
      {"ソ表", "\x83\x5c\x95\x5c"},  // second bytes 0x5C, which is not a backslash here
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(host::utf8ToSjis(c.utf8), c.sjis);
    EXPECT_EQ(host::sjisToUtf8(c.sjis), c.utf8);
  }
}

TEST(TextConversion, BadInputBecomesOneQuestionMarkPerCharacter) {
  // Malformed UTF-8, and a character code page 932 cannot show.
  EXPECT_EQ(host::utf8ToSjis("a\xff" "b"), "a?b");
  EXPECT_EQ(host::utf8ToSjis("a\xe6\x97" "b"), "a?b");  // a three-byte form cut short
  EXPECT_EQ(host::utf8ToSjis("a😀b"), "a?b");
  // A lead byte with an impossible second byte, an unassigned pair, and a lead byte
  // cut off at the end.
  EXPECT_EQ(host::sjisToUtf8("a\x81\x20" "b"), "a? b");
  EXPECT_EQ(host::sjisToUtf8("a\x85\x40" "b"), "a?b");
  EXPECT_EQ(host::sjisToUtf8("ab\x93"), "ab?");
}

// The exact form takes valid text whole and refuses the rest outright, where the
// display form would put '?' in its place.
TEST(TextConversion, TheExactFormRefusesWhatTheDisplayFormReplaces) {
  struct Case {
    std::string sjis;
    bool valid;
    const char* utf8;
  } cases[] = {
      {"C:\\Data\\x.kdx", true, "C:\\Data\\x.kdx"},
      {"\x95\x5c\\\x83\x5c", true, "表\\ソ"},  // 0x5C second bytes stay inside their characters
      {"\x87\x40", true, "①"},
      {"", true, ""},
      {"a\x81 b", false, ""},  // an impossible second byte
      {"a\x85@b", false, ""},  // an unassigned pair
      {"ab\x93", false, ""},   // a lead byte cut off at the end
      {"a\x80", false, ""},
      {"a\xff", false, ""},
  };
  for (const Case& c : cases) {
    std::string out = "old";
    EXPECT_EQ(host::sjisToUtf8Exact(c.sjis, out), c.valid) << c.sjis;
    EXPECT_EQ(out, c.utf8) << c.sjis;
  }
}

TEST(TextConversion, LongTextsConvertWhole) {
  std::string utf8;
  for (int i = 0; i < 5000; ++i) utf8 += "戦国";
  const std::string sjis = host::utf8ToSjis(utf8);
  EXPECT_EQ(sjis.size(), 4u * 5000);
  EXPECT_EQ(host::sjisToUtf8(sjis), utf8);
}

TEST(SjisLiterals, AreConvertedOnceAndStayValid) {
  const char* first = SJ("可否入力");
  EXPECT_EQ(std::string(first), host::utf8ToSjis("可否入力"));
  // Many other literals later, the first pointer is still the same text.
  for (int i = 0; i < 1000; ++i) SJ("文" + std::to_string(i));
  EXPECT_EQ(SJ("可否入力"), first);
  EXPECT_EQ(std::string(first), "\x89\xc2\x94\xdb\x93\xfc\x97\xcd");
  EXPECT_EQ(sjisFromUtf8("髙"), "\xfb\xfc");
  EXPECT_EQ(utf8FromSjis("\x87\x40"), "①");
}

}  // namespace
