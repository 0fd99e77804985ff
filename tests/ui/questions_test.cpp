// The picture questions: answers by button, right clicks only where cancelling is
// allowed, the automatic answer when no player takes part, the three-choice
// dialog's layout and its buttons made once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/dialogs_fixture.h"
#include "ui/questions.h"

namespace zmtest {
namespace {

// Puts the yes/no and three-choice questions on the desktop and checks their answers, pauses and
// layout. Steps are handed to vPlay or vAtTick before the question is called, because the call
// returns only once the question is settled. A step finds the running dialog as the desktop's top
// window. What steps see is mostly copied into captured locals, since the dialog is gone when the
// call returns.
class QuestionTest : public DialogTest {
 protected:
  const std::string text = sj("123456789012345678901234567890");  // a box 264 wide
  const std::string caption = sj("対応選択");

  // The dialog a question is running: the top window.
  static MMessageBox* pDialog() { return dynamic_cast<MMessageBox*>(gDesktop.pTop()); }

  void vPlayRightClick() {
    // The rectangle is read inside the step, as there is no dialog yet when the step is queued.
    vPlay([this] {
      const MRect r = pDialog()->pAbsoluteRect();
      vQueueHeldClick(MPoint(r.x + 20, r.y + 40), 100, true);
    });
  }
  void vPlayClickOnDialog(int32_t id) {
    vPlay([this, id] { vQueueClickOn(*pDialog(), id); });
  }
};

TEST_F(QuestionTest, TheButtonsGiveTheAnswers) {
  struct Case {
    int32_t id;
    bool yesNo;
    int32_t three;
  } cases[] = {
      {WINDOW_COMMAND_OK, true, 1},
      {WINDOW_COMMAND_CANCEL, false, 2},
      {WINDOW_COMMAND_THIRD, false, 3},
  };
  for (const Case& c : cases) {
    // The third id is put only to the three-choice question, so the yesNo value of that row is
    // never compared.
    if (c.id != WINDOW_COMMAND_THIRD) {
      vPlayClickOnDialog(c.id);
      EXPECT_EQ(bAskYesNoDialog(text.c_str(), caption.c_str(), 289, 284, false), c.yesNo) << c.id;
    }
    vPlayClickOnDialog(c.id);
    EXPECT_EQ(iAskThreeChoice(text.c_str(), caption.c_str(), 285, 165, 286, false), c.three)
        << c.id;
    // Checked in each round, so that a leftover step or modal result cannot pass into the next
    // one.
    EXPECT_TRUE(bScriptDone());
    EXPECT_EQ(gDesktop.pTop(), nullptr) << "the dialog is gone";
    EXPECT_EQ(gModalResult, kNoModalResult);
    EXPECT_EQ(gModalDone, 0);
  }
}

TEST_F(QuestionTest, ARightClickAnswersOnlyWhereCancellingIsAllowed) {
  for (bool allowed : {true, false}) {
    vPlayRightClick();
    // A refused right click must leave the question open, so a second step is needed to end it. OK
    // then answers true, which tells this case from the false of a cancel.
    if (!allowed) vPlayClickOnDialog(WINDOW_COMMAND_OK);
    EXPECT_EQ(bAskYesNoDialog(text.c_str(), caption.c_str(), -1, -1, allowed), !allowed)
        << "allowed " << allowed;
    EXPECT_TRUE(bScriptDone());

    vPlayRightClick();
    if (!allowed) vPlayClickOnDialog(WINDOW_COMMAND_THIRD);
    // Cancelling gives 0, a value outside the button answers 1 to 3.
    EXPECT_EQ(iAskThreeChoice(text.c_str(), caption.c_str(), -1, -1, -1, allowed), allowed ? 0 : 3)
        << "allowed " << allowed;
    EXPECT_TRUE(bScriptDone());
    EXPECT_EQ(gMouseButtons, 0);
  }
}

TEST_F(QuestionTest, WithoutPlayersAQuestionPausesAndAnswersNo) {
  FakeDialogGame::allComputer = true;
  bool shown = false;
  // Tick 5 lies well inside both pauses tested here, 96 ticks and 24 ticks.
  vAtTick(5, [&] { shown = pDialog() != nullptr; });
  EXPECT_EQ(iTicksTaken([&] {
              EXPECT_FALSE(bAskYesNoDialog(text.c_str(), caption.c_str(), 289, 284, true));
            }),
            96);
  EXPECT_TRUE(shown) << "the question is on the screen during the pause";
  FakeDialogGame::speed = MESSAGE_SPEED_FAST;
  EXPECT_EQ(iTicksTaken([&] {
              EXPECT_EQ(iAskThreeChoice(text.c_str(), caption.c_str(), 285, 165, 286, true), 0);
            }),
            24);
  EXPECT_EQ(gModalTestControl.limitHits, 0);
  EXPECT_EQ(gDesktop.pTop(), nullptr);
}

TEST_F(QuestionTest, TheThreeChoiceDialogPlacesItsButtonsOnceSixtyPixelsApart) {
  struct Part {
    int32_t id, x, picture;
  };
  const std::vector<Part> parts = {
      {WINDOW_COMMAND_OK, 48, 285}, {WINDOW_COMMAND_CANCEL, 108, 165}, {WINDOW_COMMAND_THIRD, 168, 286}};
  int32_t width = 0;
  std::vector<int32_t> counts;
  std::string title;
  vPlay([&] {
    MMessageBox* dialog = pDialog();
    width = dialog->rect.w;
    title = sUtf8(dialog->sTitle());
    for (const Part& p : parts) {
      int32_t n = 0;
      // Counts by walking the child list, because pControl returns a single control and would hide
      // a duplicate.
      for (MComponent* c = dialog->firstChild; c != nullptr; c = c->next) {
        n += static_cast<int32_t>(c->iCommandId()) == p.id ? 1 : 0;
      }
      counts.push_back(n);
      auto* button = dynamic_cast<MIconButton*>(pControl(*dialog, p.id));
      // A failed ASSERT leaves only this lambda, not the test; the click queued after it still
      // ends the question.
      ASSERT_NE(button, nullptr);
      EXPECT_TRUE(button->bShown()) << p.id;
      // Buttons 48 wide at 48, 108 and 168 leave gaps of 12, and the last ends at 216, so a margin
      // of 48 remains on both sides of the 264 wide box.
      EXPECT_EQ(button->rect.x, p.x) << p.id;
      EXPECT_EQ(button->rect.y, dialog->rect.h - 30) << p.id;
      EXPECT_EQ(button->rect.w, 48);
      EXPECT_EQ(button->picture, p.picture) << p.id;
    }
  });
  vPlayClickOnDialog(WINDOW_COMMAND_CANCEL);
  EXPECT_EQ(iAskThreeChoice(text.c_str(), caption.c_str(), 285, 165, 286, true), 2);
  EXPECT_EQ(width, 264);
  EXPECT_EQ(title, "対応選択");
  EXPECT_EQ(counts, std::vector<int32_t>({1, 1, 1})) << "each button exists once";
}

TEST_F(QuestionTest, TheYesNoDialogShowsTheCallersPicturesInTextColourZero) {
  int32_t first = 0;
  int32_t second = 0;
  // Starts at -1 so that a step that never ran cannot pass for the expected colour 0.
  int32_t colour = -1;
  vPlay([&] {
    MMessageBox* dialog = pDialog();
    first = dialog->okButton->picture;
    second = dialog->cancelButton->picture;
    colour = dialog->iTextColour();
  });
  vPlayClickOnDialog(WINDOW_COMMAND_OK);
  EXPECT_TRUE(bAskYesNoDialog(text.c_str(), caption.c_str(), 165, 286, true));
  EXPECT_EQ(first, 165);
  EXPECT_EQ(second, 286);
  EXPECT_EQ(colour, 0);

  vPlay([&] { first = pDialog()->okButton->picture; });
  vPlayClickOnDialog(WINDOW_COMMAND_OK);
  bAskYesNoDialog(text.c_str(), caption.c_str(), -1, -1, true);
  EXPECT_EQ(first, kYesButtonPicture) << "-1 keeps the default";
}

TEST_F(QuestionTest, AQuestionThatCannotBeLaidOutIsNotWaitedFor) {
  // No step is queued here: both questions must return by themselves, in 0 ticks, with the same
  // answers as a cancel.
  sh().failAllocationsAfter(0);
  EXPECT_EQ(iTicksTaken([&] {
              EXPECT_FALSE(bAskYesNoDialog(text.c_str(), caption.c_str(), -1, -1, true));
              EXPECT_EQ(iAskThreeChoice(text.c_str(), caption.c_str(), -1, -1, -1, true), 0);
            }),
            0);
  // Lifts the forced failure before the fixture's teardown runs.
  sh().failAllocationsAfter(-1);
  EXPECT_EQ(gModalTestControl.limitHits, 0);
}

}  // namespace
}  // namespace zmtest
