/*
 * Shows one unit's leader, goods and current work, and asks the barrier question on an enlarged,
 * modal form of the same view. The unit has to be set before a window opens, because drawing
 * follows the stored handles directly. Commands come back through iOnCommand, where the detail
 * window opens the leader's window or closes, and the question ends its modal run with an answer.
 * iShowArmyDetail drives the question from setting the unit to returning that answer.
 */
#include "windows/unit_detail_window.h"

#include "people/castle.h"
#include "people/commander.h"
#include "platform/draw_context.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "ui/message_box.h"
#include "ui/waits.h"
#include "units/unit.h"
#include "windows/army_detail_window.h"
#include "windows/castle_detail_window.h"
#include "windows/commander_info_window.h"
#include "ui/help_context.h"

MUnitDetailWindow gUnitDetailWindow;
MUnitMissionWindow gUnitMissionWindow;

namespace {

constexpr uint32_t kUnitDetailStyle = 0x1111;
constexpr int32_t kDetailWidth = 224;
constexpr int32_t kDetailHeight = 164;
// The answer buttons start at y 184 and are 24 high, so they end at 208 and leave 8 pixels above
// the lower edge.
constexpr int32_t kQuestionHeight = 216;
constexpr int32_t kHelpContext = 5090;
constexpr int32_t kInk = 16;
constexpr int32_t kAlarm = 18;
constexpr int32_t kCloseButtonPicture = 151;
constexpr int32_t kCommanderPicture = 162;
constexpr int32_t kLetPassPicture = 173;
constexpr int32_t kSendBackPicture = 270;
// The mission whose months the window leaves out.
constexpr int32_t kMissionWithoutMonths = 10;
// The menus while the barrier question waits.
constexpr uint32_t kQuestionMenuWord = 0;
constexpr uint32_t kQuestionLockWord = 12;

// The id becomes the event code that iOnCommand switches on, so it must match a case there.
void vSetUpButton(MIconButton& b, int32_t id, int32_t x, int32_t y, int32_t picture) {
  b.idWord = static_cast<uint32_t>(id);
  b.rect = MRect(x, y, 48, 24);
  b.picture = picture;
  b.margin = 16;
  b.vSetShown(true);
}

bool bInUse(const MCommanderHandle& p) { return !p.bIsNone() && p->bIsValid(); }

// The windows the question may have opened on the way are closed with it.
void vCloseQuestionCompanions() {
  if (gCommanderInfoWindow.bShown()) gCommanderInfoWindow.vClose();
  gCastleDetailWindow.vClose();
}

}  // namespace

// --- The unit detail window -----------------------------------------------------------------------

void MUnitDetailWindow::vCreateView(uint32_t containerFlags) {
  MWindow::vCreate(0, 32, kDetailWidth, kDetailHeight, containerFlags, kUnitDetailStyle, SJ("ユニット詳細情報"),
                   kUnitDetailWindowId);
  vClear();
  vSetUpButton(commanderButton, UNITDETAIL_COMMANDER, 8, 28, kCommanderPicture);
  if (okButton) okButton->picture = kCloseButtonPicture;
  iCentreOnScreen(this);
}

void MUnitDetailWindow::vCreate(uint32_t containerFlags) { vCreateView(containerFlags); }

// Closing comes first because it detaches the commander button, a member of this object, before
// the base window is torn down. The call is virtual, so the barrier question closes its companion
// windows here too.
void MUnitDetailWindow::vDestroy() {
  vClose();
  MWindow::vDestroy();
}

// The leader and the home castle are looked up once, here. A later change of the unit's leader
// shows only after the unit is set again.
void MUnitDetailWindow::vSetUnit(const MUnitHandle& given) {
  unit = given;
  leader = given->pLeader();
  homeCastle = given->pHomeCastle();
}

void MUnitDetailWindow::vClear() {
  unit = MUnitHandle();
  leader = MCommanderHandle();
  homeCastle = MCastleHandle();
}

// The flag pairs adding with removing, so repeated calls neither attach the button twice nor
// remove one that is not attached.
void MUnitDetailWindow::vAddCommanderButton() {
  if (commanderButtonAdded) return;
  vAddChild(&commanderButton);
  commanderButtonAdded = true;
}

void MUnitDetailWindow::vRemoveCommanderButton() {
  if (!commanderButtonAdded) return;
  vRemoveChild(&commanderButton);
  commanderButtonAdded = false;
}

void MUnitDetailWindow::vShowLeader() const {
  if (!bInUse(leader)) return;
  gCommanderInfoWindow.vSetCommander(leader, 0);
  gCommanderInfoWindow.vOpen();
}

void MUnitDetailWindow::vOpen() {
  if (bShown()) {
    // A unit set while the window is shown appears through this redraw of the whole area. The
    // commander button is still attached from the first opening.
    iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
    return;
  }
  vAddCommanderButton();
  MWindow::vOpen();
}

void MUnitDetailWindow::vClose() {
  // Closing a window that is not shown does nothing, so callers such as vDestroy need not test
  // first.
  if (!bShown()) return;
  MWindow::vClose();
  vRemoveCommanderButton();
}

int32_t MUnitDetailWindow::iOnCommand(MEvent& event) {
  MWindow::iOnCommand(event);
  if (event.type != EVENT_LEFT_CLICK) return 0;
  switch (event.code) {
    case UNITDETAIL_COMMANDER:
      vShowLeader();
      break;
    case UNITDETAIL_CLOSE:
    case WINDOW_COMMAND_OK:
      vClose();
      break;
    default:
      break;
  }
  return 0;
}

bool MUnitDetailWindow::bOnRightButton(MEvent& event) {
  // Only the topmost window closes, so a right click meant for a window lying over this one leaves
  // it open.
  if (MWindow::bOnRightButton(event) && event.type != EVENT_NONE && bIsTopWindow()) vClose();
  vWaitButtonsUp();
  return false;
}

int32_t MUnitDetailWindow::iDrawSelf() {
  MWindow::iDrawSelf();
  const MUnit& u = *unit;
  gDrawContext.vSetTextColours(kInk, 0, RASTER_TRANSPARENT);
  gDrawContext.textPos = MPoint(8, 32);
  gDrawContext.vPrintf("%s", u.sKindName());
  gDrawContext.textPos = MPoint(64, 32);
  gDrawContext.vPrintf("%s", leader->sFullName());
  for (int32_t goods = 0; goods < kGoodsCount; ++goods) {
    // Goods fill two columns row by row: goods 3 is odd, so x is 116, and 3 / 2 gives row 1, so y
    // is 56 + 18 = 74.
    gDrawContext.textPos = MPoint(goods % 2 == 0 ? 28 : 116, 56 + 18 * (goods / 2));
    gDrawContext.vPrintf("%s%6d", u.sGoodsName(goods), u.iGoods(goods));
  }
  if (u.bIsWorking()) {
    // The position is set once for the whole line; the following prints continue where the last
    // one ended, with only the colour changing between them.
    gDrawContext.textPos = MPoint(28, 110);
    gDrawContext.vPrintf("%s", u.sMissionName());
    gDrawContext.vSetTextColours(kAlarm, 0, RASTER_TRANSPARENT);
    gDrawContext.vPrintf("%s", SJ("作業中 "));
    gDrawContext.vSetTextColours(kInk, 0, RASTER_TRANSPARENT);
    if (u.iMission() != kMissionWithoutMonths) gDrawContext.vPrintf(SJ("%2dカ月"), u.iMonthsToFinish());
  }
  iSetHelpContext(kHelpContext);
  return 0;
}

void MUnitDetailWindow::vResetForTest() {
  vDestroy();
  vClear();
}

// --- The barrier question -------------------------------------------------------------------------

void MUnitMissionWindow::vCreate(uint32_t containerFlags) {
  // The modal flag is added whatever the caller passes. The answer buttons attached below stay
  // attached until vDestroy, unlike the commander button, which comes and goes with each opening.
  vCreateView(containerFlags | CONTAINER_MODAL);
  vSetUpButton(letPassButton, UNITDETAIL_LET_PASS, 60, 184, kLetPassPicture);
  vSetUpButton(sendBackButton, UNITDETAIL_SEND_BACK, 108, 184, kSendBackPicture);
  vAddChild(&letPassButton);
  vAddChild(&sendBackButton);
  answerButtonsAdded = true;
  // Only the two answers end the question.
  if (okButton) okButton->vSetShown(false);
  commanderButton.vSetShown(false);
  rect.w = kDetailWidth;
  rect.h = kQuestionHeight;
  // vCreateView centred the window for a height of 164. At 216 the old origin would leave it 26
  // pixels too low, so it is worked out again.
  origin = pCentredOnScreen(kDetailWidth, kQuestionHeight).pPos();
}

void MUnitMissionWindow::vDestroy() {
  if (answerButtonsAdded) {
    vRemoveChild(&letPassButton);
    vRemoveChild(&sendBackButton);
    answerButtonsAdded = false;
  }
  MUnitDetailWindow::vDestroy();
}

void MUnitMissionWindow::vOpen() {
  answer = -1;
  MUnitDetailWindow::vOpen();
}

void MUnitMissionWindow::vClose() {
  // The companions are closed before the base tests whether this window is shown, so they go even
  // when the question itself is already closed.
  vCloseQuestionCompanions();
  MUnitDetailWindow::vClose();
}

int32_t MUnitMissionWindow::iOnCommand(MEvent& event) {
  // Calls MWindow directly, because the handler of MUnitDetailWindow would already act on the same
  // click.
  MWindow::iOnCommand(event);
  if (event.type != EVENT_LEFT_CLICK) return 0;
  switch (event.code) {
    case UNITDETAIL_CLOSE:
    case WINDOW_COMMAND_OK:
      vClose();
      break;
    case UNITDETAIL_SEND_BACK:
      // The value given here is what iRunModal returns to iShowArmyDetail, which then closes the
      // window.
      vEndModal(kBarrierSendBack);
      break;
    case UNITDETAIL_LET_PASS:
      vEndModal(kBarrierLetPass);
      break;
    default:
      break;
  }
  return 0;
}

bool MUnitMissionWindow::bOnRightButton(MEvent& event) {
  if (MWindow::bOnRightButton(event) && event.type != EVENT_NONE) vResetModalState();
  vWaitButtonsUp();
  return true;
}

int32_t MUnitMissionWindow::iDrawSelf() {
  MUnitDetailWindow::iDrawSelf();
  gDrawContext.vSetTextColours(kInk, 0, RASTER_TRANSPARENT);
  // y 160 lies between the work line at 110 and the answer buttons at 184.
  gDrawContext.textPos = MPoint(8, 160);
  gDrawContext.vPrintf(SJ("目的:%s 目標:%s"), unit->sMissionName(), unit->sLocationName());
  return 0;
}

int32_t iShowArmyDetail(const MUnitHandle& unit) {
  // The lock lives until the function returns, so it also covers closing the question and
  // resetting the modal state.
  MMenuLock lock(kQuestionMenuWord, kQuestionLockWord);
  gUnitMissionWindow.vSetUnit(unit);
  gUnitMissionWindow.vResetAnswer();
  gUnitMissionWindow.vOpen();
  const int32_t answer = iRunModal();
  gUnitMissionWindow.vClose();
  vResetModalState();
  return answer;
}

// --- Showing a unit -------------------------------------------------------------------------------

void vShowArmyOfCommander(const MUnitHandle& unit) {
  // Has to come before the kind test and vSetUnit, as both follow the handle.
  if (unit.bIsNone()) return;
  if (unit->bIsArmyOrNavy()) {
    gArmyDetailWindow.vSetUnit(unit);
    gArmyDetailWindow.vOpen();
    return;
  }
  gUnitDetailWindow.vSetUnit(unit);
  gUnitDetailWindow.vOpen();
}
