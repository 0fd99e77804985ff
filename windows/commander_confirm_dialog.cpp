/*
 * Asks a yes/no question under the card of the person it concerns. bAskWithCommanderCard stores
 * the person and the question, opens the window and runs it modally; a click on a button ends the
 * run with 1 or 0, which becomes the answer. It does not create the window, so vCreate belongs
 * before the first question, and the window is closed but not destroyed between questions. The
 * card itself is drawn by the commander information window's code.
 */
#include "windows/commander_confirm_dialog.h"

#include "platform/draw.h"
#include "platform/draw_context.h"
#include "platform/format.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "ui/dialog_services.h"
#include "ui/message_box.h"
#include "ui/questions.h"
#include "ui/speech.h"
#include "ui/waits.h"
#include "windows/commander_info_window.h"

MCommanderConfirmDialog gCommanderConfirmDialog;

namespace {

constexpr uint32_t kConfirmStyle = 0x1011;
constexpr int32_t kInk = 16;
constexpr int32_t kPaper = 23;
constexpr int32_t kQuestionPaper = 210;
constexpr int32_t kLineStep = 20;
// The framed question box below the card.
const MRect kQuestionBox(8, 296, 240, 64);

}  // namespace

// The buttons stand evenly in the 256 wide window: 60 free on the left, and 256 - (148 + 48) = 60
// on the right.
MCommanderConfirmDialog::MCommanderConfirmDialog()
    : yesButton(CONFIRM_YES, MRect(60, 364, 48, 24), 273), noButton(CONFIRM_NO, MRect(148, 364, 48, 24), 274) {}

void MCommanderConfirmDialog::vCreate() {
  MWindow::vCreate(0, 0, 256, 396, CONTAINER_MODAL, kConfirmStyle, gEmptyText, kCommanderConfirmDialogId);
  person = MCommanderHandle();
  question[0] = '\0';
  text[0] = '\0';
  iCentreOnScreen(this);
}

void MCommanderConfirmDialog::vDestroy() {
  vClose();
  MWindow::vDestroy();
}

void MCommanderConfirmDialog::vSetQuestion(const MCommanderHandle& shown, const char* given) {
  // A null question is treated as an empty one, for which iDrawSelf leaves the box blank.
  const char* put = given != nullptr ? given : "";
  iFormatText(text, "%s", put);
  iWrapMessageText(put, question, kConfirmQuestionWidth, sizeof question);
  person = shown;
}

void MCommanderConfirmDialog::vAddButtons() {
  if (buttonsAdded) return;
  vAddChild(&yesButton);
  vAddChild(&noButton);
  buttonsAdded = true;
}

void MCommanderConfirmDialog::vRemoveButtons() {
  if (!buttonsAdded) return;
  vRemoveChild(&yesButton);
  vRemoveChild(&noButton);
  buttonsAdded = false;
}

void MCommanderConfirmDialog::vOpen() {
  // When the window is already up, a repaint is enough to show a newly set person and question.
  if (bShown()) {
    iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
    return;
  }
  vAddButtons();
  MWindow::vOpen();
}

void MCommanderConfirmDialog::vClose() {
  if (bShown()) MWindow::vClose();
  // The buttons come off even if the window was not shown; the flag makes a repeated call
  // harmless.
  vRemoveButtons();
}

int32_t MCommanderConfirmDialog::iOnCommand(MEvent& event) {
  if (event.type != EVENT_LEFT_CLICK) return 0;
  if (event.code == CONFIRM_YES || event.code == CONFIRM_NO) {
    vEndModal(event.code == CONFIRM_YES ? 1 : 0);
  }
  return 0;
}

int32_t MCommanderConfirmDialog::iDrawSelf() {
  MHeldScreenUpdates hold;
  MWindow::iDrawSelf();
  vDrawCommanderCard(person, ECommanderCardForm::CONFIRM_DIALOG);
  const MRect& box = kQuestionBox;
  vSetLineColours(RASTER_COPY, kQuestionPaper, 0);
  // Both corners belong to the box, hence the -1: 8 + 240 - 1 = 247 and 296 + 64 - 1 = 359. The
  // ink lines below repeat these numbers, so they must move with kQuestionBox. They are drawn last
  // to cover the frame's top and left edges.
  gDrawContext.vBox(box.x, box.y, box.x + box.w - 1, box.y + box.h - 1, BOX_FILLED);
  vSetLineColours(RASTER_COPY, kPaper, 0);
  gDrawContext.vBox(box.x, box.y, box.x + box.w - 1, box.y + box.h - 1, BOX_FRAME);
  vSetLineColours(RASTER_COPY, kInk, 0);
  gDrawContext.vSolidLine(MPoint(8, 296), MPoint(247, 296));
  gDrawContext.vSolidLine(MPoint(8, 296), MPoint(8, 359));
  if (question[0] != '\0') {
    gDrawContext.vSetTextColours(kPaper, kInk, RASTER_TRANSPARENT);
    // With a step of 20 the lines start at 300, 320 and 340; a fourth at 360 would fall below the
    // box.
    vPrintAt(question, 24, 300, kLineStep);
  }
  return 0;
}

bool bAskWithCommanderCard(const MCommanderHandle& person, const char* text) {
  // Nobody could answer: a run with every house under the computer must not wait.
  if (bDialogAllComputer()) return iUnansweredQuestion() != 0;
  if (person.bIsNone()) return bAskYesNo(text);
  MCommanderConfirmDialog& dialog = gCommanderConfirmDialog;
  vResetModalState();
  dialog.vSetQuestion(person, text);
  dialog.vOpen();
  const int32_t answer = iRunModal();
  if (dialog.bShown()) dialog.vClose();
  vResetModalState();
  // Only 1 counts as yes, so a run that ends with any other value is a no.
  return answer == 1;
}

void vResetCommanderConfirmDialogForTest() {
  gCommanderConfirmDialog.vDestroy();
  // vDestroy keeps the person and the question, so they are cleared here.
  gCommanderConfirmDialog.vSetQuestion(MCommanderHandle(), "");
}
