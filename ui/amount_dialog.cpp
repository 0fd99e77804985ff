/*
 * Asks for an amount by running a modal dialog over the single object gMoneyDialog. iAskAmount
 * sets it up and starts the modal loop, whose events come to iOnCommand, where the step buttons,
 * the reset and the pointer move bar.position. OK and cancel end the run through vEnd and vClose,
 * which raises gModalDone. The answer is then read from accepted and bar.position, so accepted is
 * cleared before each question. The window's height follows the wrapped text, so the text is set
 * before the dialog opens.
 */
#include "ui/amount_dialog.h"

#include <algorithm>
#include <cstring>

#include "platform/draw.h"
#include "platform/draw_context.h"
#include "platform/input.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "ui/dialog_services.h"
#include "ui/waits.h"

MMoneyDialog gMoneyDialog;

namespace {

constexpr uint32_t kMoneyDialogStyle = 0x1391;
constexpr int32_t kDialogWidth = 240;
constexpr int32_t kDialogHeight = 120;
constexpr int32_t kButtonWidth = 48;
constexpr int32_t kButtonHeight = 24;
constexpr int32_t kButtonsY = 84;
constexpr int32_t kLineSpacing = 20;
constexpr int32_t kInk = 16;
constexpr int32_t kLight = 23;
constexpr int32_t kPanelColour = 210;
// Window coordinates. The bar fills the gap between the two step buttons exactly: 12 + 24 = 36 and
// 36 + 100 = 136.
const MRect kDownRect(12, 48, 24, 24);
const MRect kUpRect(136, 48, 24, 24);
const MRect kBarRect(36, 48, 100, 24);
const MRect kAmountPanel(168, 48, 60, 24);

void vPlace(MIconButton* button, int32_t x) {
  if (button != nullptr) button->vSetRect(x, kButtonsY, kButtonWidth, kButtonHeight);
}

void vSetUpRepeatButton(MRepeatButton& button, int32_t id, const MRect& r, int32_t released,
                        int32_t pressed) {
  button.idWord = static_cast<uint32_t>(id);
  button.rect = r;
  button.normalPicture = released;
  button.pressedPicture = pressed;
  button.vSetShown(true);
}

// A sunken panel: filled, its top and left edges dark, its bottom and right light.
void vDrawPanel(const MRect& r) {
  vSetLineColours(RASTER_COPY, kPanelColour, 0);
  gDrawContext.vBox(r.x, r.y, r.x + r.w - 1, r.y + r.h - 1, BOX_FILLED);
  vSetLineColours(RASTER_COPY, kInk, 0);
  gDrawContext.vLine(r.x, r.y, r.x + r.w - 1, r.y, 0xFFFF);
  gDrawContext.vLine(r.x, r.y, r.x, r.y + r.h - 1, 0xFFFF);
  vSetLineColours(RASTER_COPY, kLight, 0);
  gDrawContext.vLine(r.x, r.y + r.h - 1, r.x + r.w - 1, r.y + r.h - 1, 0xFFFF);
  gDrawContext.vLine(r.x + r.w - 1, r.y, r.x + r.w - 1, r.y + r.h - 1, 0xFFFF);
}

}  // namespace

// Integer division makes the bands and the clamp ends them at 10000: n = 45 gives power 2 and a
// step of 100, n = 200 is held at power 4.
int32_t iRepeatStep(int32_t n) {
  const int32_t power = std::clamp(n / 20, 0, 4);
  int32_t step = 1;
  for (int32_t i = 0; i < power; ++i) step *= 10;
  return step;
}

// --- Creation, opening, closing -----------------------------------------------------------------

void MMoneyDialog::vCreate() {
  MWindow::vCreate(0, 0, kDialogWidth, kDialogHeight, CONTAINER_MODAL, kMoneyDialogStyle,
                   SJ("金銭入力"), kMoneyDialogWindowId);
  vPlace(okButton.get(), 36);
  vPlace(thirdButton.get(), 96);
  vPlace(cancelButton.get(), 156);
  vSetUpRepeatButton(downButton, kAmountDownCommand, kDownRect, 31, 32);
  vSetUpRepeatButton(upButton, kAmountUpCommand, kUpRect, 33, 34);
  bar.vSetup(kBarRect.x, kBarRect.y, kBarRect.w, kBarRect.h, 0, kLight, kInk, 1);
  text.vFree();
  textHeight = 0;
  held = 0;
  accepted = false;
}

// The place is worked out anew each time, since iSetup changes the height with the text. A dialog
// already shown returns early, so its bar and buttons are not added twice.
void MMoneyDialog::vOpen() {
  origin = pCentredOnScreen(rect.w, rect.h).pPos();
  if (bShown()) {
    iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
    return;
  }
  vAddChild(&bar);
  vAddChild(&downButton);
  vAddChild(&upButton);
  MWindow::vOpen();
}

// For a hidden dialog this only frees the text and leaves gModalDone alone.
void MMoneyDialog::vClose() {
  if (bShown()) {
    MWindow::vClose();
    vRemoveChild(&bar);
    vRemoveChild(&downButton);
    vRemoveChild(&upButton);
    gModalDone = 1;
  }
  text.vFree();
}

// The range must be set first, with minimum not above maximum, as std::clamp requires. In a range
// of 100 to 500 the 0 of a reset becomes 100.
void MMoneyDialog::vSetClamped(int32_t v) {
  // Set directly: a range of a single amount still holds its one value.
  bar.position = std::clamp(v, bar.minimum, bar.maximum);
}

void MMoneyDialog::vEnd() { vClose(); }

// --- Answers --------------------------------------------------------------------------------------

int32_t MMoneyDialog::iOnCommand(MEvent& event) {
  if (event.type != EVENT_LEFT_CLICK || event.code == kNoCommand) return 0;
  switch (event.code) {
    case kAmountDownCommand:
      // The button counts a repeat only after its command has been handled, so the first command
      // reads 0 and steps by 1.
      bar.vStepDown(iRepeatStep(downButton.repeatCount));
      bar.vDraw();
      break;
    case kAmountUpCommand:
      bar.vStepUp(iRepeatStep(upButton.repeatCount));
      bar.vDraw();
      break;
    case WINDOW_COMMAND_THIRD:
      vSetClamped(0);
      bar.vDraw();
      gModalDone = 0;
      gModalResult = kNoModalResult;
      break;
    case WINDOW_COMMAND_OK:
      // This flag sets a chosen 0 apart from a cancelled question, since iAnswer gives -1 without
      // it.
      accepted = true;
      gModalResult = bar.position;
      vEnd();
      break;
    case WINDOW_COMMAND_CANCEL:
      vSetClamped(0);
      vEnd();
      break;
    case WINDOW_COMMAND_DRAG:
      break;
    default:
      vTrackBar(MPoint(event.x, event.y));
      break;
  }
  return 0;
}

bool MMoneyDialog::bOnRightButton(MEvent& event) {
  if (MWindow::bOnRightButton(event) && bIsTopWindow()) vEnd();
  vWaitButtonsUp();
  return false;
}

void MMoneyDialog::vTrackBar(const MPoint& start) {
  if (!bPointInRect(start, bar.rect)) return;
  MPoint at = start;
  bool left = true;
  while (left) {
    // Only x counts, so the pointer may stray above or below the bar; beyond its ends the clamp
    // holds the bound.
    const int32_t v = std::clamp(bar.iValueAtOffset(MPoint(at.x - bar.rect.x, 0)), bar.minimum,
                                 bar.maximum);
    if (v != bar.position) {
      bar.position = v;
      bar.vDraw();
    }
    bool right = false;
    gMouse.vReadState(at.x, at.y, left, right);
    if (left) vIdleWait();
  }
}

// --- Drawing --------------------------------------------------------------------------------------

int32_t MMoneyDialog::iDrawSelf() {
  MWindow::iDrawSelf();
  gDrawContext.vSetTextColours(kInk, windowColour, RASTER_TRANSPARENT);
  gDrawContext.textPos = MPoint(36, 30);
  // The lengths here and below are in bytes: two and three characters of two bytes each in
  // Shift-JIS.
  gDrawContext.vPrintChars(SJ("金銭"), 4);
  gDrawContext.textPos = MPoint(168, 30);
  gDrawContext.vPrintChars(SJ("所持金"), 6);
  vDrawText();
  vDrawAmount();
  return 0;
}

void MMoneyDialog::vDrawText() {
  if (textHeight <= 0) return;
  const MRect panel(12, 120, 216, textHeight);
  vDrawPanel(panel);
  if (!text.bHeld()) return;
  // Other printing shares gText, so both values are put back after the text.
  const int32_t lineStep = gText.lineStep;
  const int32_t leftMargin = gText.leftMargin;
  gDrawContext.vSetTextColours(kLight, kPanelColour, RASTER_COPY);
  gDrawContext.textPos = MPoint(panel.x + 4, panel.y + 4);
  gText.lineStep = kLineSpacing;
  gText.leftMargin = panel.x + 4;
  gDrawContext.vPrintChars(text.pText(), static_cast<int32_t>(std::strlen(text.pText())));
  gText.lineStep = lineStep;
  gText.leftMargin = leftMargin;
}

void MMoneyDialog::vDrawAmount() {
  vDrawPanel(kAmountPanel);
  gDrawContext.vSetTextColours(kLight, kPanelColour, RASTER_COPY);
  gDrawContext.textPos = MPoint(176, 52);
  // Padded on the right to five places: 42 is followed by three spaces. A longer number is not
  // cut.
  gDrawContext.vPrintf("%-5d", held);
}

// --- Set-up and the question --------------------------------------------------------------------------

int32_t MMoneyDialog::iSetText(const char* newText) {
  text.vFree();
  if (newText == nullptr || newText == gEmptyText || newText[0] == '\0') return 0;
  if (!text.bAllocate(kAmountTextBytes)) return 0;
  return iWrapMessageText(newText, text.pText(), kAmountTextWidth, kAmountTextBytes);
}

int32_t MMoneyDialog::iSetup(int32_t maximum, int32_t minimum, const char* newText,
                             const char* caption, int32_t amountHeld) {
  bar.iSetRange(maximum, minimum);
  vSetClamped(0);
  accepted = false;
  const int32_t lines = iSetText(newText);
  rect.w = kDialogWidth;
  // Two lines give a height of 176 and a panel of 48 that covers y 120 to 167, with 8 pixels left
  // below it.
  rect.h = kLineSpacing * lines + 136;
  sizePoint = rect.pSize();
  textHeight = kLineSpacing * lines + 8;
  if (caption != nullptr && caption != gEmptyText) vSetTitle(caption);
  held = std::max(amountHeld, 0);
  vOpen();
  return lines;
}

int32_t iAskAmount(int32_t maximum, int32_t minimum, const char* text, const char* caption,
                   int32_t held) {
  gMoneyDialog.iSetup(maximum, minimum, text, caption, held);
  if (bDialogAllComputer()) {
    iPauseBySpeed(kMessagePauseUnits, false);
  } else {
    iRunModal();
  }
  const int32_t answer = gMoneyDialog.iAnswer();
  // After OK or cancel the dialog is hidden already. In the computer case it is still shown, so
  // vClose raises gModalDone here; the flag is therefore cleared after this call and not before.
  gMoneyDialog.vClose();
  gMoneyDialog.accepted = false;
  gModalDone = 0;
  gModalResult = kNoModalResult;
  return answer;
}

void vResetMoneyDialogForTest() {
  gMoneyDialog.vClose();
  gMoneyDialog.vDestroy();
  gMoneyDialog.accepted = false;
  gModalDone = 0;
  gModalResult = kNoModalResult;
}
