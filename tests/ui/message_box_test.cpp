// The global message box: its layout for a text and a button choice, the five
// message functions (timed or modal depending on whether a player takes part), the
// place Yes/No boxes remember, right clicks, the menus locked while a message
// waits, and a box whose text cannot be copied.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/dialogs_fixture.h"
#include "ui/questions.h"

namespace zmtest {
namespace {

// Scripts a player around the one global message box. A message call normally returns when its box
// is answered or its time is up, so a test queues the player's steps first, makes the call, and
// afterwards compares what the steps recorded.
class MessageBoxTest : public DialogTest {
 protected:
  // What the box showed while the player looked at it.
  struct Seen {
    bool shown = false;
    std::string title;
    MRect rect;
    MPoint origin;
  };

  // Copies the values out, because the box is closed again by the time the message call returns.
  // The title is turned into UTF-8 so it compares with the literals here.
  void vNoteBox(Seen& seen) {
    seen.shown = gMessageBox.bShown();
    seen.title = sUtf8(gMessageBox.sTitle());
    seen.rect = gMessageBox.rect;
    seen.origin = gMessageBox.origin;
  }

  // Ties go up: a box 264 wide has its plain centre at x = 252, midway between 248 and 256, and
  // adding 4 before clearing the low three bits gives 256. y is not snapped, so a height of 80
  // gives 216.
  static MPoint pCentredAt(int32_t w, int32_t h) {
    // x is snapped to the nearest multiple of 8, as every window's is.
    return MPoint(((768 - w) / 2 + 4) & ~7, (512 - h) / 2);
  }

  // Drags the top window's title bar by (dx, dy).
  void vQueueTitleDrag(int32_t dx, int32_t dy) {
    // Looks up the top window at the moment it runs, so it has to be called from a queued step,
    // once the window to drag is open.
    MContainer* top = gDesktop.pTop();
    ASSERT_NE(top, nullptr);
    const MPoint from(top->origin.x + 40, top->origin.y + 8);
    sh().queueMouseDown(from.x, from.y);
    sh().queueMouseMove(from.x + dx, from.y + dy);
    sh().queueMouseUp(from.x + dx, from.y + dy);
  }
};

TEST_F(MessageBoxTest, TheBoxFitsItsTextAndPlacesItsButtons) {
  struct Case {
    const char* text;
    uint16_t flags;
    // A width is 8 pixels for each single-byte column plus 24, but not below 160: 30 letters give
    // 264, while 5 letters would need 64 and get 160. The height is 56 for one line, with 24 more
    // for a button row and 20 more for a second line, hence 100 in the fifth case.
    int32_t w, h;
    // One button, 48 wide, is centred: (264 - 48) / 2 = 108. A pair takes 48 + 16 + 48 = 112, so
    // it starts at (264 - 112) / 2 = 76 and the No button follows 64 further on, at 140.
    int32_t okX, noX;  // -1: hidden
    int32_t okPicture;
  } cases[] = {
      {"abcde", 0, 160, 56, -1, -1, 0},
      {"abcde", MESSAGE_BOX_OK, 160, 80, 56, -1, kOkButtonPicture},
      {"123456789012345678901234567890", MESSAGE_BOX_BUTTONS, 264, 80, 76, 140, kYesButtonPicture},
      {"123456789012345678901234567890", MESSAGE_BOX_OK, 264, 80, 108, -1, kOkButtonPicture},
      {"あいうえお\nab", MESSAGE_BOX_OK, 160, 100, 56, -1, kOkButtonPicture},
      {"ab\x1B" "C5cdefghijklmnopqrstuvwxyz", 0, 8 * 26 + 24, 56, -1, -1, 0},  // escapes have no width
  };
  for (const Case& c : cases) {
    const std::string text = sj(c.text);
    gMessageBox.vSetText(text.c_str(), sj("確認").c_str(), c.flags, kMessageTextColour);
    ASSERT_TRUE(gMessageBox.bShown()) << c.text;
    EXPECT_EQ(gMessageBox.rect.w, c.w) << c.text;
    EXPECT_EQ(gMessageBox.rect.h, c.h) << c.text;
    const MPoint centred = pCentredAt(c.w, c.h);
    EXPECT_EQ(gMessageBox.origin.x, centred.x) << c.text;
    EXPECT_EQ(gMessageBox.origin.y, centred.y) << c.text;
    MIconButton* ok = gMessageBox.okButton.get();
    MIconButton* no = gMessageBox.cancelButton.get();
    // Both buttons must exist even in the cases without buttons, where they are hidden rather than
    // missing.
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(no, nullptr);
    EXPECT_EQ(ok->bShown(), c.okX >= 0) << c.text;
    EXPECT_EQ(no->bShown(), c.noX >= 0) << c.text;
    if (c.okX >= 0) {
      EXPECT_EQ(ok->rect.x, c.okX) << c.text;
      EXPECT_EQ(ok->rect.y, c.h - 30) << c.text;
      EXPECT_EQ(ok->rect.w, 48);
      EXPECT_EQ(ok->rect.h, 24);
      EXPECT_EQ(ok->picture, c.okPicture) << c.text;
    }
    if (c.noX >= 0) {
      EXPECT_EQ(no->rect.x, c.noX) << c.text;
      EXPECT_EQ(no->rect.y, c.h - 30) << c.text;
      EXPECT_EQ(no->picture, kNoButtonPicture) << c.text;
    }
    gMessageBox.vClose();
    EXPECT_FALSE(gMessageBox.bShown());
    EXPECT_EQ(gMessageBox.sText(), nullptr) << "closing frees the text";
  }
}

// The title outlives vClose, so the second message, given gEmptyText as its caption, shows the
// first one's.
TEST_F(MessageBoxTest, AnEmptyCaptionKeepsThePreviousTitle) {
  gMessageBox.vSetText(sj("一").c_str(), sj("情報").c_str(), 0, kMessageTextColour);
  gMessageBox.vClose();
  gMessageBox.vSetText(sj("二").c_str(), gEmptyText, 0, kMessageTextColour);
  EXPECT_EQ(sUtf8(gMessageBox.sTitle()), "情報");
  gMessageBox.vClose();
}

TEST_F(MessageBoxTest, TheTextIsDrawnInItsColourWithEveryLineFromTheLeftMargin) {
  const std::string text = sj("警告\n警告");
  gMessageBox.vSetText(text.c_str(), sj("警告！").c_str(), MESSAGE_BOX_OK, kWarningTextColour);
  // pixels takes screen positions, so the box-relative rectangles are shifted by the origin the
  // layout has just set.
  const MPoint at = gMessageBox.origin;
  auto inkIn = [&](const MRect& r) {
    int32_t ink = 0;
    for (uint8_t p : pixels(MRect(at.x + r.x, at.y + r.y, r.w, r.h))) ink += p == kWarningTextColour;
    return ink;
  };
  EXPECT_GT(inkIn(MRect(12, 28, 32, 16)), 0) << "first line at (12, 28)";
  EXPECT_GT(inkIn(MRect(12, 48, 32, 16)), 0) << "second line 20 pixels below, from x = 12";
  // A blank strip left of x = 12 shows that the second line starts at the margin instead of merely
  // crossing it.
  EXPECT_EQ(inkIn(MRect(0, 48, 12, 16)), 0);
  EXPECT_EQ(gText.lineStep, 20) << "the line spacing is put back";
  EXPECT_EQ(gText.leftMargin, 0);
  gMessageBox.vClose();
}

TEST_F(MessageBoxTest, ConfirmAndWarningWaitForTheirButton) {
  struct Case {
    void (*show)(const char*, int32_t);
    const char* caption;
    int32_t colour;
  } cases[] = {
      {vConfirmMessage, "確認", kMessageTextColour},
      {vWarningMessage, "警告！", kWarningTextColour},
      {vNoticeMessage, "確認", kMessageTextColour},  // a player takes part
  };
  for (const Case& c : cases) {
    Seen seen;
    int32_t colour = -1;
    vPlay([&] {
      vNoteBox(seen);
      colour = gMessageBox.iTextColour();
    });
    vPlayTicks(200);  // longer than any pause: only the button ends it
    vPlayClickOn(gMessageBox, WINDOW_COMMAND_OK);
    c.show(sj("了解").c_str(), kNoSound);
    EXPECT_TRUE(bScriptDone()) << c.caption;
    EXPECT_TRUE(seen.shown) << c.caption;
    EXPECT_EQ(seen.title, c.caption);
    EXPECT_EQ(colour, c.colour) << c.caption;
    EXPECT_FALSE(gMessageBox.bShown());
    EXPECT_EQ(gModalResult, kNoModalResult);
    EXPECT_EQ(gModalDone, 0);
  }
}

TEST_F(MessageBoxTest, InformationIsATimedBoxAndSoIsANoticeWhenNoPlayerTakesPart) {
  struct Case {
    bool allComputer;
    void (*show)(const char*, int32_t);
  } cases[] = {{false, vInfoMessage}, {true, vInfoMessage}, {true, vNoticeMessage}};
  for (const Case& c : cases) {
    FakeDialogGame::allComputer = c.allComputer;
    Seen seen;
    // Tick 5 lies well inside the 96 ticks the box stays up, so the note is taken while it shows.
    // No click is queued here: time alone has to close the box.
    vAtTick(5, [&] { vNoteBox(seen); });
    EXPECT_EQ(iTicksTaken([&] { c.show(sj("報告").c_str(), kNoSound); }), 96);
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.title, "情報");
    EXPECT_EQ(seen.rect.h, 56) << "no buttons";
    EXPECT_FALSE(gMessageBox.bShown());
    EXPECT_EQ(gModalTestControl.limitHits, 0);
  }
}

TEST_F(MessageBoxTest, AskYesNoWaitsForThePlayerEvenWithoutPlayers) {
  // With this flag a notice turns into a timed box, but a question needs an answer and still waits
  // past the 200 ticks played here.
  FakeDialogGame::allComputer = true;
  vPlayTicks(200);
  vPlayClickOn(gMessageBox, WINDOW_COMMAND_CANCEL);
  EXPECT_FALSE(bAskYesNo(sj("よろしいか").c_str()));
  EXPECT_TRUE(bScriptDone());
  vPlayClickOn(gMessageBox, WINDOW_COMMAND_OK);
  EXPECT_TRUE(bAskYesNo(sj("よろしいか").c_str()));
  EXPECT_EQ(sUtf8(gMessageBox.sTitle()), "可否入力");
}

TEST_F(MessageBoxTest, ARightClickOnAMessageAnswersNo) {
  // The click lands on the OK button itself, yet the answer is No: what counts is the right
  // button, not the place.
  vPlay([this] { vQueueHeldClick(pControlCentre(gMessageBox, WINDOW_COMMAND_OK), 100, true); });
  EXPECT_FALSE(bAskYesNo(sj("よろしいか").c_str()));
  EXPECT_TRUE(bScriptDone());
  EXPECT_EQ(gMouseButtons, 0);
}

TEST_F(MessageBoxTest, TheMenusAreLockedWhileAMessageWaits) {
  std::vector<std::pair<uint32_t, uint32_t>> during;
  // Takes a copy while the box is up, since closing the box adds a second entry to the log.
  vPlay([&] { during = FakeDialogGame::menuRestores; });
  vPlayClickOn(gMessageBox, WINDOW_COMMAND_OK);
  vConfirmMessage(sj("了解").c_str(), kNoSound);
  const std::vector<std::pair<uint32_t, uint32_t>> locked = {{0u, 0x0Cu}};
  EXPECT_EQ(during, locked);
  const std::vector<std::pair<uint32_t, uint32_t>> after = {{0u, 0x0Cu}, {0x3EAu, 0x807Du}};
  EXPECT_EQ(FakeDialogGame::menuRestores, after);

  FakeDialogGame::menuRestores.clear();
  vInfoMessage(sj("報告").c_str(), kNoSound);
  EXPECT_TRUE(FakeDialogGame::menuRestores.empty()) << "a timed box leaves the menus alone";
}

TEST_F(MessageBoxTest, YesNoBoxesOpenWhereThePlayerLeftTheLastOne) {
  const std::string question = sj("よろしいか");
  Seen first;
  vPlay([&] { vNoteBox(first); });
  // A separate step after the note, so first keeps the untouched place. 200 is a multiple of 8, as
  // is the 64 used further down, so the snapping of x does not change the distance moved.
  vPlay([&] { vQueueTitleDrag(-200, -100); });
  vPlayClickOn(gMessageBox, WINDOW_COMMAND_OK);
  EXPECT_TRUE(bAskYesNo(question.c_str()));
  const MPoint centred = pCentredAt(first.rect.w, first.rect.h);
  EXPECT_EQ(first.origin.x, centred.x);
  EXPECT_EQ(first.origin.y, centred.y);
  const MPoint moved(centred.x - 200, centred.y - 100);
  EXPECT_EQ(gYesNoBoxPos.x, moved.x);
  EXPECT_EQ(gYesNoBoxPos.y, moved.y);

  // One-button boxes stay centred.
  Seen confirm;
  vPlay([&] { vNoteBox(confirm); });
  vPlayClickOn(gMessageBox, WINDOW_COMMAND_OK);
  vConfirmMessage(question.c_str(), kNoSound);
  EXPECT_EQ(confirm.origin.x, pCentredAt(confirm.rect.w, confirm.rect.h).x);

  // A picture question opens at the remembered place, and where the player moves it
  // the next plain Yes/No box follows.
  Seen dialog;
  vPlay([&] {
    // The picture question is a window of its own, so its place is read from the top of the
    // desktop and not from gMessageBox.
    MContainer* top = gDesktop.pTop();
    dialog.origin = top->origin;
  });
  vPlay([&] { vQueueTitleDrag(64, 32); });
  vPlay([&] { vQueueClickOn(*gDesktop.pTop(), WINDOW_COMMAND_OK); });
  EXPECT_TRUE(bAskYesNoDialog(question.c_str(), sj("対応選択").c_str(), 289, 284, true));
  EXPECT_EQ(dialog.origin.x, moved.x);
  EXPECT_EQ(dialog.origin.y, moved.y);

  Seen next;
  vPlay([&] { vNoteBox(next); });
  vPlayClickOn(gMessageBox, WINDOW_COMMAND_OK);
  bAskYesNo(question.c_str());
  EXPECT_EQ(next.origin.x, moved.x + 64);
  EXPECT_EQ(next.origin.y, moved.y + 32);
  EXPECT_TRUE(bScriptDone());
}

TEST_F(MessageBoxTest, ABoxWhoseTextCannotBeCopiedAnswersAtOnce) {
  // With no allocation left, the box cannot copy its text and stays closed; a modal run would then
  // wait for a button nobody can press. The calls therefore return after 0 ticks, as if OK had
  // been chosen.
  sh().failAllocationsAfter(0);
  EXPECT_EQ(iTicksTaken([] { vConfirmMessage(sj("了解").c_str(), kNoSound); }), 0);
  EXPECT_EQ(iTicksTaken([] { vInfoMessage(sj("了解").c_str(), kNoSound); }), 0);
  EXPECT_TRUE(bAskYesNo(sj("よろしいか").c_str())) << "answered as OK";
  EXPECT_EQ(iShowMessage(sj("了解").c_str(), sj("確認").c_str(), 16, MESSAGE_BOX_OK, kNoSound), 1);
  EXPECT_FALSE(gMessageBox.bShown());
  EXPECT_EQ(gModalTestControl.limitHits, 0) << "no modal run waited for a box nobody sees";
  sh().failAllocationsAfter(-1);
}

TEST_F(MessageBoxTest, ARightClickOnAModalBoxIsAnsweredAndItsButtonsWaitedUp) {
  gMessageBox.vSetText(sj("了解").c_str(), sj("確認").c_str(), MESSAGE_BOX_OK, 16);
  MEvent event;
  event.type = EVENT_RIGHT_CLICK;
  EXPECT_FALSE(gMessageBox.bOnRightButton(event));
  EXPECT_EQ(gModalResult, 0);
  // No modal run is there to take the answer, so the test clears it itself.
  vResetModalState();
  gMessageBox.vHide();
  EXPECT_STREQ(gMessageBox.sText(), sj("了解").c_str()) << "hiding keeps the text";
  gMessageBox.vOpen();
  EXPECT_TRUE(gMessageBox.bShown()) << "a laid-out box opens again";
  gMessageBox.vClose();
  gMessageBox.vOpen();
  EXPECT_FALSE(gMessageBox.bShown()) << "without a text it does not";
}

}  // namespace
}  // namespace zmtest
