// The naming of a newborn princess: the checks of a name in their order, and the
// dialog as the player uses it, typing through the input method into the main
// window, which hands the text to the editor: the built-in name offered by the
// default button (passing over one a living person bears), clear, the question
// answered No and Yes, a right click that closes nothing, the editor's six bytes,
// and the pause alone when no player takes part. With ZM_PNG_DIR set the dialog is
// saved as a picture while a name is typed.
#include <gtest/gtest.h>

#include <string>

#include "app/main_window.h"
#include "diplomacy/naming_dialog.h"
#include "people/castle.h"
#include "people/house.h"
#include "platform/input.h"
#include "tests/diplomacy/retainer_dialogs_fixture.h"
#include "turn/turn_helpers.h"
#include "ui/ime_editor.h"
#include "world/world.h"

namespace zmtest {
namespace {

class NamingTest : public RetainerDialogsTest {
 protected:
  void SetUp() override {
    RetainerDialogsTest::SetUp();
    gWindowProc = iMainWindowProc;
    gImeEditor.vOnCreate(gSurfaces[0].window);
    daughter = &world->person(717, "北条", "花");
    daughter->iSetSex(1);
    daughter->iSetFatherNumber(lordA->iNumber());
    world->stay(*daughter, *castleA);
    world->finish();
  }
  void TearDown() override {
    gWindowProc = iSurfaceWindowProc;
    RetainerDialogsTest::TearDown();
  }

  // The naming dialog while it runs: the window on top.
  static MNamingDialog* pDialog() { return dynamic_cast<MNamingDialog*>(gDesktop.pTop()); }
  static std::string sEdit() { return sUtf8(gImeEditor.sText()); }
  void vPlayOnDialog(int32_t id) {
    vPlay([this, id] {
      ASSERT_NE(pDialog(), nullptr);
      vQueueClickAt(pControlCentre(*pDialog(), id));
    });
  }
  void vPlayTyping(const char* utf8) {
    vPlay([this, utf8] { sh().commitText(sj(utf8)); });
  }
  // A living person of house 2 whose full name is the daughter's family name with
  // the given name.
  MCommander& rNamesake(int32_t number, const std::string& givenSjis, int32_t status = STATUS_RETAINER) {
    MCommander& p = world->person(number, "北条", "仮", status);
    p.sSetGivenName(givenSjis.c_str());
    if (status != STATUS_DEAD) world->stay(p, *castleB);
    world->finish();
    return p;
  }

  MCommander* daughter = nullptr;
};

TEST_F(NamingTest, NamesAreCheckedInTheirOrder) {
  rNamesake(20, sj("菊"));
  rNamesake(21, sj("梅"), STATUS_DEAD);
  struct Case {
    std::string name;  // Shift-JIS
    bool valid;
    const char* warning;
  } cases[] = {
      {"", false, "名前が入力されていません"},
      {"a", false, "最低全角１文字以上の名前を入力して下さい"},
      {"ab", false, "半角文字を使った名前を付けることは出来ません"},
      {sj("あa"), false, "半角文字を使った名前を付けることは出来ません"},
      {sj("あいうえ"), false, "入力された文字数が多すぎます\n全角３文字までの名前を付けて下さい"},
      {sj("Ａ"), false, "名前には漢字・ひらがな・カタカナのみを使用して下さい"},
      {sj("１"), false, "名前には漢字・ひらがな・カタカナのみを使用して下さい"},
      // 0x837F lies inside the katakana rows, but 0x7F never follows a lead byte.
      {"\x83\x7F", false, "不正な文字を使った名前を付けることは出来ません"},
      {sj("菊"), false, "同じ名前が存在します\n「菊」と名付けることは出来ません"},
      {sj("あ"), true, nullptr},
      {sj("ア"), true, nullptr},
      {sj("亜唖娃"), true, nullptr},
      {sj("花"), true, nullptr},  // her own present name
      {sj("梅"), true, nullptr},  // the namesake is dead
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(sUtf8(c.name.c_str()));
    seen->lines.clear();
    EXPECT_EQ(bValidPrincessName(MCommanderHandle(*daughter), c.name.c_str()), c.valid);
    if (c.warning != nullptr) {
      ASSERT_EQ(seen->lines.size(), 1u) << seen->sAll();
      EXPECT_EQ(seen->lines[0].text, c.warning);
    } else {
      EXPECT_TRUE(seen->lines.empty()) << seen->sAll();
    }
  }
  // Only the daughters' records are named here, without a word to anyone else.
  seen->lines.clear();
  MCommander& older = world->person(716, "北条", "茶");
  EXPECT_FALSE(bValidPrincessName(MCommanderHandle(older), sj("あ").c_str()));
  EXPECT_TRUE(seen->lines.empty()) << seen->sAll();
}

TEST_F(NamingTest, ThePlayerNamesHerThroughTheInputMethod) {
  // The next built-in name is worn, with her family name, by a retainer of
  // another house: the default button passes over it.
  rNamesake(20, sSpareName(1));
  const std::string offered = sUtf8(sSpareName(2));
  const std::string typed = "あい";
  std::string first;
  vPlay([&] {
    ASSERT_NE(pDialog(), nullptr);
    first = sEdit();
    EXPECT_EQ(sUtf8(pDialog()->sTitle()), "名前入力");
  });
  vPlayOnDialog(kNamingDefaultName);
  vPlay([&] { EXPECT_EQ(sEdit(), offered); });
  vPlayOnDialog(WINDOW_COMMAND_THIRD);
  vPlay([&] { EXPECT_EQ(sEdit(), ""); });
  // Four characters do not fit in the six bytes: the fourth is left out whole.
  vPlayTyping("あいうえ");
  vPlay([&] { EXPECT_EQ(sEdit(), "あいう"); });
  vPlayOnDialog(WINDOW_COMMAND_THIRD);
  vPlayTyping(typed.c_str());
  vPlayDump("naming_dialog_typing.png");
  vPlay([&] {
    const host::ScriptedHost::TextCaret& caret = sh().textCaret();
    EXPECT_TRUE(caret.visible);
    EXPECT_EQ(caret.x, pDialog()->origin.x + 172 + 8 * 4) << "the caret stands after the text in the field";
    EXPECT_EQ(caret.y, pDialog()->origin.y + 44);
  });
  vPlayOnDialog(WINDOW_COMMAND_OK);
  vPlay([&] {
    EXPECT_NE(pDialog(), nullptr) << "No keeps the dialog";
    EXPECT_EQ(sEdit(), "") << "and empties the line";
  });
  vPlayTyping(typed.c_str());
  vPlayOnDialog(WINDOW_COMMAND_OK);
  seen->answers = {false, true};
  const std::string before = sUtf8(daughter->sGivenName());
  EXPECT_EQ(vRunNamingDialog(MCommanderHandle(*daughter)), 1);
  EXPECT_TRUE(bScriptDone());
  EXPECT_EQ(first, before) << "the line starts with her present name";
  const std::string question = "「" + typed + "姫」でよろしいですか？";
  EXPECT_EQ(seen->questions, (std::vector<std::string>{question, question}));
  EXPECT_EQ(sUtf8(daughter->sGivenName()), typed);
  EXPECT_EQ(sUtf8(daughter->sFullName()), "北条" + typed);
  EXPECT_EQ(pDialog(), nullptr);
  EXPECT_FALSE(gImeEditor.bEditing());
}

// The right click is played on the dialog itself: it must not close it.
TEST_F(NamingTest, ARightClickDoesNotCloseIt) {
  bool stillThere = false;
  vPlay([this] {
    ASSERT_NE(pDialog(), nullptr);
    const MRect r = pDialog()->pAbsoluteRect();
    vQueueHeldClick(MPoint(r.x + r.w / 2, r.y + 8), 60, true);
  });
  vPlay([&] { stillThere = pDialog() != nullptr && pDialog()->bShown(); });
  vPlayOnDialog(WINDOW_COMMAND_OK);
  seen->answers = {true};
  vRunNamingDialog(MCommanderHandle(*daughter));
  EXPECT_TRUE(bScriptDone());
  EXPECT_TRUE(stillThere);
  EXPECT_EQ(sUtf8(daughter->sGivenName()), "花") << "her present name confirmed";
}

TEST_F(NamingTest, WithoutAPlayerItOnlyPauses) {
  gWorld.vSetPlayerSlot(0, MHouseHandle());
  ASSERT_TRUE(gWorld.bAllComputer());
  const int32_t runs = gModalTestControl.runs;
  EXPECT_EQ(vRunNamingDialog(MCommanderHandle(*daughter)), 1);
  EXPECT_EQ(gModalTestControl.runs, runs) << "nobody is waited for";
  EXPECT_EQ(sUtf8(daughter->sGivenName()), "花");
  EXPECT_TRUE(seen->questions.empty());
  EXPECT_FALSE(gImeEditor.bEditing());
}

}  // namespace
}  // namespace zmtest
