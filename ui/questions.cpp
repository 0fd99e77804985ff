/*
 * Asks the player a two-way or three-way question through a dialog that lives only for the call.
 * Both asking functions take the same path: create the dialog, lay it out, run it modally if the
 * layout worked, then close it, destroy it and reset the modal state. When bDialogAllComputer
 * holds, a pause and the answer 0 replace the modal run. The two classes add their own button
 * pictures and right-click rule to the message box.
 */
#include "ui/questions.h"

#include "ui/dialog_services.h"
#include "ui/waits.h"

namespace {

constexpr uint32_t kThreeChoiceStyle = 0x3391;
constexpr int32_t kButtonWidth = 48;
constexpr int32_t kButtonHeight = 24;
constexpr int32_t kButtonRise = 30;
constexpr int32_t kThreeChoiceFirstOffset = 84;
constexpr int32_t kThreeChoiceStep = 60;

// A missing button is skipped, and kDefaultPicture leaves the picture the button already has.
void vGivePicture(MIconButton* button, int32_t picture) {
  if (button != nullptr && picture != kDefaultPicture) button->picture = picture;
}

}  // namespace

int32_t iUnansweredQuestion() {
  iPauseBySpeed(kMessagePauseUnits, false);
  return 0;
}

// --- MYesNoDialog -----------------------------------------------------------------------------

MYesNoDialog::MYesNoDialog(int32_t first, int32_t second, bool cancel)
    : firstPicture(first), secondPicture(second), cancelAllowed(cancel ? 1 : 0) {}

bool MYesNoDialog::bOnRightButton(MEvent& event) {
  // MWindow's handler is asked first, and only a click it accepts goes on to the message box. With
  // cancelling off the result is false even for an accepted click.
  if (MWindow::bOnRightButton(event) && cancelAllowed != 0) {
    return MMessageBox::bOnRightButton(event);
  }
  return false;
}

int32_t MYesNoDialog::iDrawSelf() {
  MWindow::iDrawSelf();
  vGivePicture(okButton.get(), firstPicture);
  vGivePicture(cancelButton.get(), secondPicture);
  return 0;
}

bool bAskYesNoDialog(const char* text, const char* caption, int32_t firstPicture,
                     int32_t secondPicture, bool cancelAllowed) {
  MYesNoDialog dialog(firstPicture, secondPicture, cancelAllowed);
  dialog.vCreate();
  dialog.vSetText(text, caption, MESSAGE_BOX_BUTTONS, 0);
  // A dialog that could not be laid out shows nothing, so nothing is waited for and
  // it counts as unanswered.
  int32_t answer = 0;
  if (dialog.bLaidOut()) answer = bDialogAllComputer() ? iUnansweredQuestion() : iRunModal();
  dialog.vClose();
  dialog.vDestroy();
  vResetModalState();
  return answer != 0;
}

// --- MThreeChoiceDialog -------------------------------------------------------------------------

MThreeChoiceDialog::MThreeChoiceDialog(int32_t first, int32_t second, int32_t third, bool cancel)
    : pictures{first, second, third}, cancelAllowed(cancel ? 1 : 0) {}

void MThreeChoiceDialog::vCreate(const char* caption) {
  vCreateStyled(kThreeChoiceStyle, caption);
  // Keeps the third button out of sight until vLayout has given it a place.
  if (thirdButton) thirdButton->vSetShown(false);
}

void MThreeChoiceDialog::vLayout(const char* text, const char* caption) {
  vSetText(text, caption, MESSAGE_BOX_BUTTONS, kMessageTextColour);
  if (!bLaidOut()) return;
  const int32_t w = rect.w;
  const int32_t y = rect.h - kButtonRise;
  MIconButton* buttons[3] = {okButton.get(), cancelButton.get(), thirdButton.get()};
  // The row spans 60 + 60 + 48 = 168 pixels, so starting 84 left of the middle centres it. In a
  // window 320 wide the buttons start at 76, 136 and 196, and the last ends at 244.
  int32_t x = w / 2 - kThreeChoiceFirstOffset;
  for (int32_t i = 0; i < 3; ++i, x += kThreeChoiceStep) {
    if (buttons[i] == nullptr) continue;
    buttons[i]->vSetRect(x, y, kButtonWidth, kButtonHeight);
    vGivePicture(buttons[i], pictures[i]);
    buttons[i]->vSetShown(true);
  }
  iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
}

bool MThreeChoiceDialog::bOnRightButton(MEvent& event) {
  if (MWindow::bOnRightButton(event) && cancelAllowed != 0) {
    return MMessageBox::bOnRightButton(event);
  }
  return false;
}

int32_t MThreeChoiceDialog::iOnCommand(MEvent& event) {
  if (event.type == EVENT_PAINTED) {
    vDrawTextAt();
    return 0;
  }
  if (event.type != EVENT_LEFT_CLICK) return 0;
  int32_t answer = 0;
  switch (event.code) {
    case WINDOW_COMMAND_OK: answer = 1; break;
    case WINDOW_COMMAND_CANCEL: answer = 2; break;
    case WINDOW_COMMAND_THIRD: answer = 3; break;
    default: return 0;
  }
  vEndModal(answer);
  vClose();
  return 0;
}

int32_t iAskThreeChoice(const char* text, const char* caption, int32_t firstPicture,
                        int32_t secondPicture, int32_t thirdPicture, bool cancelAllowed) {
  MThreeChoiceDialog dialog(firstPicture, secondPicture, thirdPicture, cancelAllowed);
  dialog.vCreate(caption);
  dialog.vLayout(text, caption);
  int32_t answer = 0;
  if (dialog.bLaidOut()) answer = bDialogAllComputer() ? iUnansweredQuestion() : iRunModal();
  dialog.vClose();
  dialog.vDestroy();
  // A run that ended without a result is reported as 0, the same as cancelled.
  if (answer == kNoModalResult) answer = 0;
  vResetModalState();
  return answer;
}
