// Half-width katakana in messages: the table against the character set itself,
// voiced and semi-voiced marks, and the three switches.

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/message_fixture.h"
#include "ui/kana.h"

namespace zmtest {
namespace {

// Every half-width katakana with a sound of its own, and the same sounds full-width.
const char* const kHalf = "ｦｧｨｩｪｫｬｭｮｯｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝ";
const char* const kKatakana =
    "ヲァィゥェォャュョッアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユ"
    "ヨラリルレロワン";
const char* const kHiragana =
    "をぁぃぅぇぉゃゅょっあいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆ"
    "よらりるれろわん";

const char* const kHalfVoiced = "ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ";
const char* const kKatakanaVoiced = "ガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポ";
const char* const kHiraganaVoiced = "がぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽ";

TEST_F(MessageTest, HalfWidthKanaBecomeFullWidthOfTheSameSound) {
  const std::string half = sj(kHalf);
  ASSERT_EQ(half.size(), 55u);  // one byte each
  EXPECT_EQ(sRunScript(half + kRet), sj(kHiragana));
  EXPECT_EQ(sRunScript("\x1b"
                       "K" +
                       half + kRet),
            sj(kKatakana));
  EXPECT_EQ(sRunScript("\x1b"
                       "k" +
                       half + kRet),
            half);
  const std::string voiced = sj(kHalfVoiced);
  EXPECT_EQ(sRunScript(voiced + kRet), sj(kHiraganaVoiced));
  EXPECT_EQ(sRunScript("\x1b"
                       "K" +
                       voiced + kRet),
            sj(kKatakanaVoiced));
}

TEST_F(MessageTest, KanaTableHasNoEntriesForTheMarksAndTheLongVowel) {
  for (uint8_t b : {uint8_t{0xB0}, uint8_t{0xDE}, uint8_t{0xDF}, uint8_t{0xA5}, uint8_t{0xE0}}) {
    SCOPED_TRACE(b);
    EXPECT_EQ(iHalfKanaTrail(b), 0);
  }
  // ｳﾞ is ヴ in katakana; its hiragana form follows the rule for every other kana.
  EXPECT_EQ(sRunScript("\x1b"
                       "K" +
                       sj("ｳﾞ") + kRet),
            sj("ヴ"));
  EXPECT_EQ(sRunScript(sj("ｳﾞ") + kRet), "\x82\xF2");
}

TEST_F(MessageTest, KanaSwitches) {
  const std::string ga = sj("ｶﾞ");
  struct {
    const char* name;
    std::string script;
    std::string expected;
  } cases[] = {
      {"Default", ga, "\x82\xAA"},
      {"Katakana",
       "\x1b"
       "K" +
           ga,
       "\x83\x4B"},
      {"HalfWidth",
       "\x1b"
       "k" +
           ga,
       ga},
      {"BackToHiragana",
       "\x1b"
       "k"
       "\x1b"
       "H" +
           ga,
       "\x82\xAA"},
      // Every control byte returns katakana to hiragana, but half-width stays.
      {"LineBreakEndsKatakana",
       "\x1b"
       "K" +
           ga + "\n" + ga,
       "\x83\x4B\n\x82\xAA"},
      {"LineBreakKeepsHalfWidth",
       "\x1b"
       "k" +
           ga + "\n" + ga,
       ga + "\n" + ga},
      {"SkippedControlByteEndsKatakana",
       "\x1b"
       "K" +
           ga + "\x07" + ga,
       "\x83\x4B\x82\xAA"},
      // Full-width text passes as it is.
      {"FullWidthTextUntouched",
       "\x1b"
       "K" +
           sj("漢字"),
       sj("漢字")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sRunScript(c.script + kRet), c.expected);
  }
  // Each message starts in hiragana.
  EXPECT_EQ(sRunScript("\x1b"
                       "k" +
                       kRet),
            "");
  EXPECT_EQ(sRunScript(ga + kRet), "\x82\xAA");
}

}  // namespace
}  // namespace zmtest
