// The Japanese text editor: its capacity counted in bytes, whole double-byte
// characters only, backspace and Escape, the caret kept at the end (drawn by the
// host over the picture), the input method opened and put back around an edit, and
// committed text arriving from the host as character messages.

#include <gtest/gtest.h>

#include <string>

#include "platform/input.h"
#include "platform/surface.h"
#include "tests/ui/dialogs_fixture.h"
#include "ui/ime_editor.h"

namespace zmtest {
namespace {

// The main window procedure's part in editing: focus, characters and keys go to
// the editor.
intptr_t iEditingWindowProc(intptr_t window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  switch (message) {
    case MSG_SET_FOCUS: gImeEditor.vOnSetFocus(window); return 0;
    case MSG_CHAR: gImeEditor.vOnChar(window, static_cast<uint32_t>(wparam)); return 0;
    case MSG_KEY_DOWN: gImeEditor.vOnKeyDown(window, static_cast<uint32_t>(wparam)); return 0;
    default: return iSurfaceWindowProc(window, message, wparam, lparam);
  }
}

class ImeTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    window = gSurfaces[0].window;
    gWindowProc = iEditingWindowProc;
    gImeEditor.vOnCreate(window);
  }
  void TearDown() override {
    gImeEditor.vResetForTest();
    gWindowProc = iSurfaceWindowProc;
    DialogTest::TearDown();
  }

  // Types a text (Shift-JIS) as the host delivers it and lets the pump hand it on.
  void vType(const char* utf8) {
    sh().queueText(sj(utf8));
    vPumpAll();
  }
  void vPumpAll() {
    while (sh().pendingEvents() > 0) iPumpMessage();
  }
  void vKey(int virtualKey) {
    sh().queueKey(virtualKey);
    vPumpAll();
  }
  std::string sText() const { return sUtf8(gImeEditor.sText()); }

  intptr_t window = 0;
};

TEST_F(ImeTest, CommittedTextFromTheHostFillsTheBufferToItsCapacity) {
  ASSERT_TRUE(gImeEditor.bBeginEdit(window, 8));
  vType("おだのぶ");  // four double-byte characters: 8 bytes
  EXPECT_EQ(sText(), "おだのぶ");
  EXPECT_EQ(gImeEditor.iLength(), 8);
  vType("な");
  vType("a");
  EXPECT_EQ(sText(), "おだのぶ") << "neither a fifth character nor a single byte fits";
  EXPECT_EQ(gImeEditor.iLength(), 8);

  ASSERT_TRUE(gImeEditor.bBeginEdit(window, 7));
  EXPECT_EQ(sText(), "") << "a new edit starts empty";
  vType("おだのぶ");
  EXPECT_EQ(sText(), "おだの") << "the fourth character would be cut in half";
  vType("x");
  EXPECT_EQ(sText(), "おだのx");
}

TEST_F(ImeTest, OnlyPrintableBytesHalfWidthKanaAndWholeCharactersAreTaken) {
  ASSERT_TRUE(gImeEditor.bBeginEdit(window, 20));
  const std::string kana = sj("ｱｲ");  // half-width katakana, a byte each
  ASSERT_EQ(kana.size(), 2u);
  sh().queueText("a");
  sh().queueText(kana);
  for (uint8_t c : {0x01, 0x09, 0x0D, 0x7F, 0x80, 0xA0, 0xFD}) sh().queueChar(c);
  vPumpAll();
  EXPECT_EQ(sUtf8(gImeEditor.sText()), "aｱｲ");

  // A lead byte with a byte that cannot follow it: the lead goes, the byte stays a
  // character of its own.
  sh().queueChar(0x82);
  sh().queueChar(' ');
  vPumpAll();
  EXPECT_EQ(sText(), "aｱｲ ");
}

TEST_F(ImeTest, ALeadByteWithoutItsSecondByteIsDropped) {
  ASSERT_TRUE(gImeEditor.bBeginEdit(window, 20));
  gImeEditor.vOnChar(window, 0x82);  // nothing follows in the queue
  EXPECT_EQ(gImeEditor.iLength(), 0);
  // The second byte held back longer than the peeks last is not waited for.
  host::Event trail{host::EventKind::Char, 0xA0, 0, 0};
  sh().queueEventAfter(trail, 500);
  gImeEditor.vOnChar(window, 0x82);
  EXPECT_EQ(gImeEditor.iLength(), 0);
}

TEST_F(ImeTest, BackspaceTakesTheLastCharacterWhole) {
  ASSERT_TRUE(gImeEditor.bBeginEdit(window, 20));
  vType("＝あa");  // "＝" is 0x81 0x81: its second byte looks like a lead byte
  vKey(host::VK_BACK);
  EXPECT_EQ(sText(), "＝あ") << "the letter only";
  vKey(host::VK_BACK);
  EXPECT_EQ(sText(), "＝");
  sh().queueChar(8);  // the host sends Backspace as a character
  vPumpAll();
  EXPECT_EQ(sText(), "");
  EXPECT_EQ(gImeEditor.iLength(), 0);
  vKey(host::VK_BACK);
  EXPECT_EQ(gImeEditor.iLength(), 0) << "nothing to take";
}

TEST_F(ImeTest, EscapeClearsTheTextAndTheCaretStaysAtTheEnd) {
  ASSERT_TRUE(gImeEditor.bBeginEdit(window, 20));
  EXPECT_EQ(gImeEditor.iSetCaretOrigin(100, 200), 1);
  EXPECT_EQ(gImeEditor.iSetCaretOrigin(100, 200), 0);
  vType("あいa");
  const auto& caret = sh().textCaret();
  EXPECT_TRUE(caret.visible);
  EXPECT_EQ(caret.x, 100 + 5 * 8);
  EXPECT_EQ(caret.y, 200);
  EXPECT_EQ(caret.w, 8);
  EXPECT_EQ(caret.h, 16);
  EXPECT_EQ(sh().compositionX(), 100 + 5 * 8) << "the composition window stands at the caret";
  EXPECT_EQ(sh().compositionY(), 200);
  for (int key : {host::VK_LEFT, host::VK_HOME, host::VK_END, host::VK_RIGHT, host::VK_DELETE}) {
    vKey(key);
    EXPECT_EQ(sText(), "あいa");
    EXPECT_EQ(caret.x, 100 + 5 * 8) << key;
  }
  sh().queueChar(27);
  vPumpAll();
  EXPECT_EQ(sText(), "");
  EXPECT_EQ(caret.x, 100);
  gImeEditor.iSetCaretOrigin(40, 60);
  EXPECT_EQ(caret.x, 40) << "the caret follows the edit line";
  EXPECT_EQ(caret.y, 60);
}

TEST_F(ImeTest, AnEditOpensTheInputMethodAndPutsItsModesBack) {
  sh().setTextInputModes(0x0001, 0x0000);
  ASSERT_TRUE(gImeEditor.bBeginEdit(window, 16));
  EXPECT_TRUE(bImeOpen(window));
  EXPECT_TRUE(gImeEditor.bEditing());
  int conversion = 0, sentence = 0;
  sh().textInputModes(conversion, sentence);
  EXPECT_EQ(conversion, 0x0001 | kImeConversionFullShape);
  EXPECT_EQ(sentence, kImeSentencePhrasePredict);
  vType("姫");
  gImeEditor.vEndEdit();
  EXPECT_FALSE(bImeOpen(window));
  EXPECT_FALSE(gImeEditor.bEditing());
  sh().textInputModes(conversion, sentence);
  EXPECT_EQ(conversion, 0x0001);
  EXPECT_EQ(sentence, 0x0000);
  EXPECT_FALSE(sh().textCaret().visible);
  EXPECT_EQ(sh().compositionX(), -1);
  EXPECT_EQ(sText(), "姫") << "the text stays after the edit";
  vType("x");
  EXPECT_EQ(sText(), "姫") << "nothing is taken after the edit";
  gImeEditor.iSetCaretOrigin(300, 300);
  EXPECT_FALSE(sh().textCaret().visible) << "nor does the caret come back";
}

TEST_F(ImeTest, AWindowThatRefusesTheFocusStartsNoEdit) {
  gWindowProc = [](intptr_t, uint32_t message, uintptr_t, intptr_t) -> intptr_t {
    return message == MSG_SET_FOCUS ? 1 : 0;
  };
  EXPECT_FALSE(gImeEditor.bBeginEdit(window, 8));
  EXPECT_FALSE(gImeEditor.bEditing());
  gImeEditor.vOnChar(window, 'a');
  EXPECT_EQ(gImeEditor.iLength(), 0);
  EXPECT_FALSE(bImeOpen(window));
}

TEST_F(ImeTest, SettingATextCutsItAtACharacterBoundary) {
  EXPECT_FALSE(gImeEditor.bSetText("abc")) << "no buffer";
  ASSERT_TRUE(gImeEditor.bAllocate(8));
  EXPECT_FALSE(gImeEditor.bSetText("0123456789"));
  EXPECT_EQ(std::string(gImeEditor.sText()), "01234567");
  EXPECT_EQ(gImeEditor.iLength(), 8);
  EXPECT_FALSE(gImeEditor.bSetText(sj("abcあいう").c_str()));
  EXPECT_EQ(sText(), "abcあい") << "never half a character";
  EXPECT_EQ(gImeEditor.iLength(), 7);
  EXPECT_TRUE(gImeEditor.bSetText(sj("ああ").c_str()));
  EXPECT_EQ(sText(), "ああ");
  EXPECT_EQ(gImeEditor.iLength(), 4);
  const char badPair[] = {'\x82', '\x20', '\0'};
  EXPECT_FALSE(gImeEditor.bSetText(badPair));
  EXPECT_EQ(gImeEditor.iLength(), 0);

  EXPECT_TRUE(gImeEditor.bAllocate(0));
  EXPECT_EQ(std::string(gImeEditor.sText()), "");
  sh().failAllocationsAfter(0);
  EXPECT_FALSE(gImeEditor.bAllocate(8));
  EXPECT_EQ(gImeEditor.iCapacity(), 0);
  EXPECT_FALSE(gImeEditor.bBeginEdit(window, 8));
  sh().failAllocationsAfter(-1);
}

TEST_F(ImeTest, TheCompositionIsTheHostsAndClosesWithTheInputMethod) {
  ASSERT_TRUE(gImeEditor.bBeginEdit(window, 16));
  sh().setComposition(sj("ひめ"));
  EXPECT_EQ(sUtf8(sh().compositionText().c_str()), "ひめ");
  sh().commitText(sj("姫"));
  EXPECT_EQ(sh().compositionText(), "") << "committing ends the composition";
  vPumpAll();
  EXPECT_EQ(sText(), "姫");
  sh().setComposition(sj("ひ"));
  gImeEditor.vEndEdit();
  EXPECT_EQ(sh().compositionText(), "");
}

}  // namespace
}  // namespace zmtest
