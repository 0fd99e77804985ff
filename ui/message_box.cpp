/*
 * Lays out, shows and takes down one shared box of text, gMessageBox, and turns the player's click
 * into a number. A message function hands its text to vSetText, which measures it, places the
 * buttons and opens the window; the function then waits, by a timed pause or a modal run. Clicks
 * reach iOnCommand or bOnRightButton, which end the modal run with the answer, and paint events
 * bring the text out through vDrawText. Afterwards the function closes the box and resets the
 * modal state, in that order. The laidOut flag links the steps: without it vOpen does nothing and
 * no message function waits.
 */
#include "ui/message_box.h"

#include <algorithm>
#include <cstring>

#include "platform/draw_context.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "platform/util.h"
#include "ui/avmgr.h"
#include "ui/dialog_services.h"
#include "ui/ui_hooks.h"
#include "ui/waits.h"

MMessageBox gMessageBox;
MPoint gYesNoBoxPos(-1, -1);

namespace {

constexpr uint32_t kMessageBoxStyle = 0x3301;
constexpr int32_t kButtonWidth = 48;
constexpr int32_t kButtonHeight = 24;
constexpr int32_t kButtonRise = 30;
// The Yes/No pair: two buttons and the 16-pixel gap between them.
constexpr int32_t kPairWidth = 112;
constexpr int32_t kPairStep = 64;
constexpr int32_t kLeastWidth = 160;
constexpr int32_t kTextX = 12;
constexpr int32_t kTextY = 28;
constexpr int32_t kLineSpacing = 20;
constexpr int32_t kTextBackground = 16;
// The menu lock bits a modal message keeps in the interaction word.
constexpr uint32_t kMessageLockBits = 0x0C;

// Only the exact pair (-1, -1) means "no place yet"; a box left at (-1, 40) still counts as
// remembered.
bool bPositionRemembered() { return gYesNoBoxPos.x != -1 || gYesNoBoxPos.y != -1; }

void vPlaceButton(MIconButton* button, int32_t x, int32_t y, int32_t picture, bool shown) {
  if (button == nullptr) return;
  button->vSetRect(x, y, kButtonWidth, kButtonHeight);
  button->picture = picture;
  button->vSetShown(shown);
}

// The result is taken while the lock is held; the menus come back as the scope ends.
int32_t iRunModalWithMenusLocked() {
  MMenuLock locked(0, kMessageLockBits);
  return iRunModal();
}

}  // namespace

// --- MMessageBox ------------------------------------------------------------------------------

MMessageBox::~MMessageBox() { vFreeText(); }

void MMessageBox::vFreeText() {
  text.vFree();
  laidOut = false;
}

// The window starts with no size or place; vSetText supplies both when it opens the box.
void MMessageBox::vCreateStyled(uint32_t styleWord, const char* titleText) {
  MWindow::vCreate(0, 0, 0, 0, CONTAINER_MODAL, styleWord, titleText, kMessageBoxWindowId);
  vFreeText();
  boxFlags = 0;
  vPlaceButton(okButton.get(), 0, 0, kOkButtonPicture, false);
  vPlaceButton(cancelButton.get(), 0, 0, kNoButtonPicture, false);
}

void MMessageBox::vCreate() { vCreateStyled(kMessageBoxStyle, nullptr); }

void MMessageBox::vDestroy() {
  vFreeText();
  MWindow::vDestroy();
}

// Calls the base close, so gYesNoBoxPos stays as it was and laidOut stays set: a later vOpen can
// show the same text again.
void MMessageBox::vHide() { MWindow::vClose(); }

MPoint MMessageBox::pBoxSize(const char* text, uint16_t flags) {
  int32_t lines = 0;
  const int32_t longest = iMeasureText(lines, text);
  // With buttons, two lines and a longest line of 30 give 8 * 30 + 24 = 264 by 20 * 2 + 36 + 24 =
  // 100. A longest line of 10 gives 104, which is raised to 160.
  const int32_t w = std::max(8 * longest + 24, kLeastWidth);
  const int32_t h = kLineSpacing * lines + 36 + ((flags & MESSAGE_BOX_BUTTONS) != 0 ? 24 : 0);
  return MPoint(w, h);
}

void MMessageBox::vSetText(const char* newText, const char* caption, uint16_t newFlags,
                           int32_t colour) {
  // The flags already describe the new box while an old one may still stand. The base close below
  // therefore matters: the override would judge the old box by the new flags when storing its
  // place.
  boxFlags = newFlags;
  textColour = colour;
  const MPoint size = pBoxSize(newText, newFlags);
  // A box laid out again while it stands goes first, so that the new layout is
  // drawn whole.
  if (bShown()) MWindow::vClose();
  // Cleared before the copy, so a failed copy leaves the box closed and bLaidOut false.
  laidOut = false;
  if (!text.bCopyText(newText)) return;

  // A null caption also keeps the title left by an earlier call.
  if (caption != nullptr && caption != gEmptyText) vSetTitle(caption);

  const int32_t w = size.x;
  const int32_t h = size.y;
  const bool first = (newFlags & MESSAGE_BOX_OK) != 0;
  const bool pair = (newFlags & MESSAGE_BOX_YES_NO) != 0;
  MPoint at = pCentredOnScreen(w, h).pPos();
  if (pair) {
    // For w = 264, x is 76: Yes covers 76 to 124 and No 140 to 188, leaving 76 on the right as
    // well.
    const int32_t x = (w - kPairWidth) / 2;
    vPlaceButton(okButton.get(), x, h - kButtonRise, kYesButtonPicture, first);
    vPlaceButton(cancelButton.get(), x + kPairStep, h - kButtonRise, kNoButtonPicture, true);
    if (bPositionRemembered()) at = gYesNoBoxPos;
  } else {
    vPlaceButton(okButton.get(), (w - kButtonWidth + 1) / 2, h - kButtonRise, kOkButtonPicture,
                 first);
    vPlaceButton(cancelButton.get(), 0, h - kButtonRise, kNoButtonPicture, false);
  }
  // vDrawText tests for held text, not laidOut, so a paint that arrives during this call already
  // finds its text.
  vOpenAt(at.x, at.y, w, h);
  laidOut = true;
}

void MMessageBox::vOpen() {
  if (!laidOut) return;
  if (bShown()) {
    iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
  } else {
    MWindow::vOpen();
  }
}

void MMessageBox::vClose() {
  if (bShown()) {
    // Read before the window closes, and only from a shown box; one hidden by vHide leaves the
    // remembered place alone.
    if ((boxFlags & MESSAGE_BOX_YES_NO) != 0) gYesNoBoxPos = origin;
    MWindow::vClose();
  }
  // A text laid out for a box that never came up (no screen to show it on, as in a
  // run without a window) goes too: it is the host's memory, and the host may be
  // gone before the box is.
  vFreeText();
}

int32_t MMessageBox::iOnCommand(MEvent& event) {
  if (event.type == EVENT_LEFT_CLICK) {
    if (event.code == WINDOW_COMMAND_OK) {
      vEndModal(1);
    } else if (event.code == WINDOW_COMMAND_CANCEL) {
      vEndModal(0);
    }
  } else if (event.type == EVENT_PAINTED) {
    vDrawText();
  }
  return 0;
}

void MMessageBox::vAnswerRightClick() {
  vEndModal(0);
}

// A right click gives 0 even on a box with only an OK button. The wait for the buttons follows
// whether or not an answer was given.
bool MMessageBox::bOnRightButton(MEvent& event) {
  if (MWindow::bOnRightButton(event) && (flags & CONTAINER_MODAL) != 0) vAnswerRightClick();
  vWaitButtonsUp();
  return false;
}

void MMessageBox::vDrawText() {
  if (!text.bHeld()) return;
  // These two settings are shared through gText, so they are put back after printing. The step
  // equals the line height used in pBoxSize, which keeps the text within the measured box.
  const int32_t lineStep = gText.lineStep;
  const int32_t leftMargin = gText.leftMargin;
  gDrawContext.vSetTextColours(textColour, kTextBackground, RASTER_TRANSPARENT);
  gDrawContext.textPos = MPoint(kTextX, kTextY);
  gText.lineStep = kLineSpacing;
  gText.leftMargin = kTextX;
  gDrawContext.vPrintChars(text.pText(), static_cast<int32_t>(std::strlen(text.pText())));
  gText.lineStep = lineStep;
  gText.leftMargin = leftMargin;
}

// --- The message functions ---------------------------------------------------------------------

MMenuLock::MMenuLock(uint32_t menuState, uint32_t lockBits) {
  // Saving must come first, since the next call overwrites the state. The restore function serves
  // as the setter here, with the caller's values.
  vSaveWorldMenuState(menuWord, interaction);
  vRestoreWorldMenuState(menuState, lockBits);
}

MMenuLock::~MMenuLock() { vRestoreWorldMenuState(menuWord, interaction); }

void vResetModalState() {
  gModalResult = kNoModalResult;
  gModalDone = 0;
}

int32_t iShowMessage(const char* text, const char* caption, int32_t colour, uint16_t flags,
                     int32_t sound) {
  const bool withSound = sound != kNoSound;
  if (withSound) gAvMgr.bPlaySound(sound, 0, 1, 0);
  // Closing through the override here, before vSetText changes the flags, lets a standing Yes/No
  // box record its place.
  if (gMessageBox.bShown()) gMessageBox.vClose();
  gMessageBox.vSetText(text, caption, flags, colour);

  // A box that could not be laid out shows nothing, so nothing is waited for: the
  // player could not answer an invisible box.
  int32_t answer = 1;
  if (gMessageBox.bLaidOut()) {
    // Only the low byte decides: 0x8000 alone is a pause with live events, while 0x8001 is a modal
    // run.
    if ((flags & 0xFF) == 0) {
      iPauseBySpeed(kMessagePauseUnits, (flags & MESSAGE_BOX_LIVE_PAUSE) != 0);
      if (withSound) gAvMgr.vWaitSound(sound, 1);
    } else {
      answer = iRunModalWithMenusLocked();
    }
  }
  // A button can be pressed before the sound has ended, so what is left of it is cut off.
  if (withSound && gAvMgr.bSoundPlaying(sound)) gAvMgr.vStopSound(sound, 0, 1);
  gMessageBox.vClose();
  vResetModalState();
  return answer;
}

void vShowMessage(const char* text, const char* caption, int32_t colour, uint16_t flags,
                  int32_t sound) {
  iShowMessage(text, caption, colour, flags, sound);
}

void vConfirmMessage(const char* text, int32_t sound) {
  vShowMessage(text, SJ("確認"), kMessageTextColour, MESSAGE_BOX_OK, sound);
}

void vWarningMessage(const char* text, int32_t sound) {
  vShowMessage(text, SJ("警告！"), kWarningTextColour, MESSAGE_BOX_OK, sound);
}

void vInfoMessage(const char* text, int32_t sound) {
  vShowMessage(text, SJ("情報"), kMessageTextColour, 0, sound);
}

void vNoticeMessage(const char* text, int32_t sound) {
  if (bDialogAllComputer()) {
    vInfoMessage(text, sound);
  } else {
    vConfirmMessage(text, sound);
  }
}

bool bAskYesNo(const char* text) {
  if (gMessageBox.bShown()) gMessageBox.vClose();
  gMessageBox.vSetText(text, SJ("可否入力"), MESSAGE_BOX_BUTTONS, kMessageTextColour);
  // A question that could not be laid out returns true without waiting.
  int32_t answer = 1;
  if (gMessageBox.bLaidOut()) answer = iRunModalWithMenusLocked();
  gMessageBox.vClose();
  vResetModalState();
  return answer != 0;
}

void vResetMessageBoxForTest() {
  // Hiding first takes the box down without recording its place.
  gMessageBox.vHide();
  gMessageBox.vDestroy();
  gYesNoBoxPos = MPoint(-1, -1);
}
