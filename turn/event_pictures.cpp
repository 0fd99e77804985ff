/*
 * Draws the pictures of event scenes and reports, and lets a player choose between two commanders.
 * The background window is one global object that keeps the pixels beneath it, so that without a
 * picture it can show them dimmed; the choice dialog lives inside a single call that creates,
 * fills, runs and destroys it. All three windows paint in iDrawSelf under a screen hold, on top of
 * what MWindow draws. Closing the still box or the dialog while it is shown sets gModalDone, which
 * ends the modal run waiting on it.
 */
#include "turn/event_pictures.h"

#include <cstring>
#include <new>

#include "people/commander.h"
#include "platform/draw.h"
#include "platform/draw_context.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "ui/grpmgr.h"
#include "ui/message.h"
#include "ui/speech.h"
#include "ui/waits.h"
#include "world/world.h"

MEventPictureWindow gEventPictureWindow;

namespace {

constexpr uint32_t kPictureWindowStyle = 1;
constexpr uint32_t kChoiceDialogStyle = 4113;
constexpr int32_t kChoiceWidth = 360;
constexpr int32_t kChoiceHeight = 270;
constexpr int32_t kDimColour = 16;
constexpr int32_t kPictureForeground = 23;
constexpr int32_t kPictureBackground = 16;
// Message numbers handed to sMessageText. The first person's line has the higher number, so the
// two must not be swapped to look sorted.
constexpr uint16_t kFirstPersonLine = 19196;
constexpr uint16_t kSecondPersonLine = 19194;

// Holds screen updates for a scope, so that a window appears in one piece.
class MScreenHold {
 public:
  // The hold is released by the destructor, so the early return in the background's iDrawSelf
  // cannot leave the screen held.
  MScreenHold() { gGrpMgr.iHoldScreen(1); }
  ~MScreenHold() { gGrpMgr.iHoldScreen(0); }
  MScreenHold(const MScreenHold&) = delete;
  MScreenHold& operator=(const MScreenHold&) = delete;
};

// A checkerboard of the dim colour: drawn transparent, every other pixel of the map
// behind a scene shows through.
void vDimBox(const MRect& r, int32_t mode) {
  static const uint8_t kCheckerboard[2][8] = {
      {kDimColour, 0, kDimColour, 0, kDimColour, 0, kDimColour, 0},
      {0, kDimColour, 0, kDimColour, 0, kDimColour, 0, kDimColour},
  };
  vSetFillPattern(2, &kCheckerboard[0][0]);
  vSetLineColours(mode, kDimColour, kDimColour);
  // vBox takes inclusive corners, hence the - 1: an area at x 4 with width 760 is filled from 4 to
  // 763.
  gDrawContext.vBox(r.x, r.y, r.x + r.w - 1, r.y + r.h - 1, BOX_PATTERN);
}

}  // namespace

// --- The background of a scene ---------------------------------------------------------------

void MEventPictureWindow::vCreate() {
  MWindow::vCreate(0, 0, kEventPictureWidth, kEventPictureHeight, CONTAINER_MODAL, kPictureWindowStyle,
                   gEmptyText, kEventPictureWindowId);
}

MRect MEventPictureWindow::pInnerRect() const {
  // At the full 768 x 512 this gives (4, 4) with 760 x 504.
  return MRect(kEventPictureInset, kEventPictureInset, rect.w - 2 * kEventPictureInset,
               rect.h - 2 * kEventPictureInset);
}

void MEventPictureWindow::vFreeSavedImage() {
  savedImage.reset();
  savedRect = MRect();
}

void MEventPictureWindow::vSetPicture(int32_t newPicture) {
  // All numbers outside the range become the same one, so that iDrawSelf needs to compare with
  // kNoEventPicture alone.
  picture = newPicture >= 0 && newPicture < kNoEventPicture ? newPicture : kNoEventPicture;
  // Closed before the screen is read below, so that the window does not take its own old picture
  // for the background.
  if (bShown()) vClose();
  MWindow::iCentreOnScreen(this);

  // The screen under the picture area, kept at exactly the size of that area.
  vFreeSavedImage();
  const MRect inner = pInnerRect();
  if (inner.w > 0 && inner.h > 0) {
    const size_t bytes = static_cast<size_t>(inner.w) * static_cast<size_t>(inner.h);
    // A failed allocation is no error: savedImage stays null and iDrawSelf falls back to the
    // opaque checkerboard.
    savedImage.reset(new (std::nothrow) uint8_t[bytes]);
    if (savedImage) {
      MDrawingStateScope state;
      gDrawContext.vSetOrigin(0, 0);
      gDrawContext.vSetClip(gDrawContext.screen);
      vSetLineColours(RASTER_COPY, 0, 0);
      // The read uses screen coordinates, with the drawing origin at zero and the clip on the
      // whole screen; that is why the window's origin is added to the inner area here, while
      // iDrawSelf puts the image back relative to the window.
      savedRect = MRect(origin.x + inner.x, origin.y + inner.y, inner.w, inner.h);
      gDrawContext.pGetImage(savedRect, savedImage.get());
    }
  }
  vOpen();
}

void MEventPictureWindow::vClose() {
  if (bShown()) MWindow::vClose();
  // Done even when the window is not shown, so no image outlives a close.
  vFreeSavedImage();
}

void MEventPictureWindow::vDestroy() {
  vClose();
  MWindow::vDestroy();
}

int32_t MEventPictureWindow::iDrawSelf() {
  MScreenHold hold;
  MWindow::iDrawSelf();
  if (!bShown()) return 0;
  const MRect inner = pInnerRect();
  if (picture == kNoEventPicture) {
    // Put back only an image of the very area being drawn; one kept for another
    // size would not fit it.
    if (savedImage && savedRect.w == inner.w && savedRect.h == inner.h) {
      vSetLineColours(RASTER_COPY, kDimColour, kDimColour);
      gDrawContext.vPutImage(inner, savedImage.get());
      // Must follow the image: the transparent checkerboard darkens every other pixel of what has
      // just been put there.
      vDimBox(inner, RASTER_TRANSPARENT);
    } else {
      // Without a fitting image the pattern is copied opaque, so the area is still fully painted.
      vDimBox(inner, RASTER_COPY);
    }
  } else {
    gGrpMgr.vDrawPicture(picture, inner.x, inner.y, RASTER_COPY, kPictureForeground, kPictureBackground);
  }
  return 0;
}

// --- The still picture box ---------------------------------------------------------------------

void MPictureBox::vCreate() {
  MWindow::vCreate(0, 0, kPictureBoxWidth, kPictureBoxHeight, CONTAINER_MODAL, kPictureWindowStyle,
                   gEmptyText, windowId);
}

void MPictureBox::vSetPicture(int32_t newPicture) {
  picture = newPicture;
  if (bShown()) {
    // A new still in an open box is only repainted; the box keeps its place and the modal run goes
    // on.
    iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
    return;
  }
  origin = pCentredOnScreen(rect.w, rect.h).pPos();
  vOpen();
}

void MPictureBox::vClose() {
  // A close of a hidden box must not touch gModalDone, since that would end a modal run belonging
  // to some other window.
  if (!bShown()) return;
  MWindow::vClose();
  gModalDone = 1;
}

int32_t MPictureBox::iDrawSelf() {
  MScreenHold hold;
  MWindow::iDrawSelf();
  gGrpMgr.iDrawPicture(picture, kEventPictureInset, kEventPictureInset, RASTER_COPY, kPictureForeground,
                       kPictureBackground);
  return 0;
}

void vShowPictureBox(int32_t picture, bool wait) {
  if (picture < kFirstEventStill || picture > kLastEventStill) return;
  MPictureBox box;
  box.vCreate();
  box.vSetPicture(picture);
  // With only computer houses nobody could click, so the wait is replaced by the timed pause even
  // when wait is set.
  if (!wait || gWorld.bAllComputer()) {
    iPauseBySpeed(kMessagePauseUnits, false);
  } else {
    vWaitClick();
  }
  box.vClose();
  box.vDestroy();
}

// --- The choice between two commanders -----------------------------------------------------------

MEventChoiceDialog::~MEventChoiceDialog() {
  // Inside a destructor this call reaches this class's own vClose, which detaches the member
  // buttons before they are destroyed.
  if (bShown()) vClose();
}

void MEventChoiceDialog::vLayout() {
  MWindow::vLayout();
  // The dialog is laid out diagonally: the first person at the upper right, the second at the
  // lower left, each button beside its portrait.
  firstButton.vSetRect(270, 120, 80, 24);
  secondButton.vSetRect(10, 120, 80, 24);
}

void MEventChoiceDialog::vFill(const MCommanderHandle& firstPerson, const MCommanderHandle& secondPerson) {
  origin = pCentredOnScreen(rect.w, rect.h).pPos();
  // Only the first call saves the caller's drawing origin; saving again would overwrite it with
  // the dialog's own.
  if (!bOriginSaved()) {
    savedOrigin = gDrawContext.origin;
    gDrawContext.vSetOrigin(origin);
  }
  // A shown dialog keeps its persons and captions, and the arguments of this call are not used.
  if (bShown()) {
    iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
    return;
  }
  first = firstPerson;
  second = secondPerson;
  if (!first.bIsNone() && !second.bIsNone()) {
    // The buttons show these copies, which live as long as the dialog.
    firstCaption = first->sFullName();
    secondCaption = second->sFullName();
    firstButton.vSetText(firstCaption.c_str());
    secondButton.vSetText(secondCaption.c_str());
  }
  vAddChild(&firstButton);
  vAddChild(&secondButton);
  vOpen();
}

void MEventChoiceDialog::vSetTexts(const char* text, int32_t flag) {
  // The message engine's text is bounded; the copy takes it whole.
  const std::string copy = text != nullptr ? text : "";
  if (flag == 1) {
    firstText = copy;
    hasFirstText = true;
  } else {
    secondText = copy;
    hasSecondText = true;
  }
  if (bShown()) iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
}

int32_t MEventChoiceDialog::iOnCommand(MEvent& event) {
  if (event.type != EVENT_LEFT_CLICK) return 0;
  if (event.code == kEventFirstPersonCommand) {
    picked = first;
  } else if (event.code == kEventSecondPersonCommand) {
    picked = second;
  } else {
    // A click with another code forgets any pick and leaves the dialog open.
    picked = MCommanderHandle();
    return 0;
  }
  vClose();
  return 0;
}

void MEventChoiceDialog::vClose() {
  if (bShown()) {
    MWindow::vClose();
    vRemoveChild(&firstButton);
    vRemoveChild(&secondButton);
    gModalDone = 1;
  }
  // Kept until the dialog is destroyed: a pick closes the window inside the command
  // dispatch, which puts its own origin back afterwards, so the close after the run
  // must put ours back again.
  if (bOriginSaved()) gDrawContext.vSetOrigin(savedOrigin);
}

void MEventChoiceDialog::vDestroy() {
  MWindow::vDestroy();
  // Back to the mark for nothing saved, after which vClose no longer moves the drawing origin.
  // vClose therefore has to run before vDestroy.
  savedOrigin = MPoint(-1, -1);
  firstText.clear();
  secondText.clear();
  hasFirstText = hasSecondText = false;
}

int32_t MEventChoiceDialog::iDrawSelf() {
  MScreenHold hold;
  MWindow::iDrawSelf();
  first->bDrawPortrait(278, 30);
  second->bDrawPortrait(18, 150);
  gDrawContext.vSetTextColours(16, 16, 4);
  gDrawContext.textPos = MPoint(10, 240);
  const char* question = SJ("どちらでゲームを続行しますか？");
  gDrawContext.vPrintChars(question, static_cast<int32_t>(std::strlen(question)));
  // The flag decides, not the text, so a balloon is missing until vSetTexts has run for its
  // person. This one spans x 10 to 276 and ends just short of the portrait at 278.
  if (hasFirstText) vDrawSpeechBalloon(10, 30, 266, 80, SPEECH_TAIL_RIGHT, firstText.c_str(), 0, 0);
  if (hasSecondText) vDrawSpeechBalloon(88, 150, 266, 80, SPEECH_TAIL_LEFT, secondText.c_str(), 0, 0);
  return 0;
}

MCommanderHandle MEventChoiceDialog::pAskCommander(const MCommanderHandle& first, const MCommanderHandle& second,
                                                   const MMessageCommander* messagePersons) {
  if (gWorld.bAllComputer()) return second;

  MEventChoiceDialog dialog;
  dialog.MWindow::vCreate(0, 0, kChoiceWidth, kChoiceHeight, CONTAINER_MODAL, kChoiceDialogStyle, gEmptyText,
                          dialog.windowId);
  dialog.firstButton.idWord = kEventFirstPersonCommand;
  // Stand-by captions; vFill replaces them with the full names when both persons exist.
  dialog.firstButton.vSetText(SJ("武将１"));
  dialog.secondButton.idWord = kEventSecondPersonCommand;
  dialog.secondButton.vSetText(SJ("武将２"));
  dialog.vLayout();

  dialog.vFill(first, second);
  iPauseBySpeed(1, false);
  dialog.vSetTexts(sMessageText(kFirstPersonLine, messagePersons, nullptr, nullptr, nullptr, nullptr), 1);
  iPauseBySpeed(1, false);
  dialog.vSetTexts(sMessageText(kSecondPersonLine, messagePersons, nullptr, nullptr, nullptr, nullptr), 0);

  iRunModal();

  const MCommanderHandle result = dialog.picked;
  // After a pick the window is already closed, and this call only restores the drawing origin;
  // without a pick it does the whole close.
  dialog.vClose();
  dialog.vDestroy();
  // vClose has set gModalDone; it is cleared here so that the mark does not outlast this dialog.
  gModalDone = 0;
  gModalResult = kNoModalResult;
  return result;
}

void vResetEventPicturesForTest() {
  gEventPictureWindow.vDestroy();
  gEventPictureWindow.picture = kNoEventPicture;
}
