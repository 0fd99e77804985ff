/*
 * Runs the modal prompt with which the player picks a board cell with the mouse. bPickBattleCell
 * opens gPickPrompt and runs the modal loop. The left-button handler packs the clicked cell into
 * gModalResult, a right click ends the loop without one, and the number is unpacked into column
 * and row afterwards. pPickBattleTarget wraps this to answer a troop, and switches on the target
 * picking that lets iOnIdle draw a cursor over the hovered cell. The loop and the handlers share
 * gModalResult and gModalDone, so both are reset before and after each run.
 */
#include "battle/field/pick_prompt.h"

#include <algorithm>

#include "battle/field/battle_window.h"
#include "battle/field/field_battle.h"
#include "platform/draw_context.h"
#include "platform/util.h"
#include "ui/waits.h"
#include "world/world.h"

MPickPrompt gPickPrompt;

namespace {

constexpr uint32_t kPromptStyle = 4097;
constexpr int32_t kPromptInk = 16;
constexpr int32_t kPromptMode = 4;
constexpr int32_t kLeastPromptWidth = 160;

// The window's point in screen coordinates.
MPoint ptOnScreen(const MContainer& window, const MEvent& event) {
  const MRect r = window.pAbsoluteRect();
  return MPoint(r.x + event.x, r.y + event.y);
}

// The board cell under a screen point, or (-1, -1).
MPoint ptCellAtScreen(const MPoint& screen) {
  const MRect battle = gFieldBattle.pAbsoluteRect();
  return gFieldBattle.pPointToCell(MPoint(screen.x - battle.x, screen.y - battle.y));
}

// The comparisons are strict, so rectangles that merely touch do not overlap: one ending at x 8
// and one starting at x 8 are apart.
bool bOverlaps(const MRect& a, const MRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

// --- The text popup ---------------------------------------------------------------------------------

void MPromptWindow::vEraseCursor() {
  MPointerHiddenScope hidden;
  if (cursorDrawn != 0) gFieldBattle.vRestoreCellImage(MPoint(cursorColumn, cursorRow));
  cursorDrawn = 0;
  cursorColumn = -1;
  cursorRow = -1;
}

// A click on a child component goes to the ordinary window handling once the cursor is erased.
// Otherwise a board cell not under the prompt is packed as first result + row x columns + column,
// so column 2 of row 4 gives 10000 + 4 x 3 + 2 = 10014. A click elsewhere sets no result here and
// leaves the prompt open.
bool MPromptWindow::bOnLeftButton(MEvent& event) {
  for (MComponent* c = firstChild; c != nullptr; c = c->next) {
    if (bPointInRect(MPoint(event.x, event.y), c->rect)) {
      vEraseCursor();
      return MWindow::bOnLeftButton(event);
    }
  }
  const MPoint screen = ptOnScreen(*this, event);
  const MPoint cell = ptCellAtScreen(screen);
  const bool onPrompt = bPointInRect(screen, pAbsoluteRect());
  if (picking != 0 && cell.x >= 0 && !onPrompt) gModalResult = kFirstPickResult + cell.y * kBoardColumns + cell.x;
  vWaitButtonsUp();
  if (gModalResult != kNoModalResult) {
    gModalDone = 1;
    return true;
  }
  return false;
}

bool MPromptWindow::bOnRightButton(MEvent& event) {
  if (picking == 0) return MWindow::bOnRightButton(event);
  vWaitButtonsUp();
  // gModalResult is left alone, so no cell is reported and bPickBattleCell answers -1.
  gModalDone = 1;
  return true;
}

void MPromptWindow::vClose() {
  vEraseCursor();
  MWindow::vClose();
}

int32_t MPromptWindow::iOnIdle(MEvent& event) {
  // The hover cursor needs the battle's target picking switched on, which pPickBattleTarget does
  // and bPickBattleCell by itself does not.
  if (event.type != EVENT_TICK || gFieldBattle.iTargetPicking() == 0 || !bShown()) return 0;
  MPoint cell = ptCellAtScreen(ptOnScreen(*this, event));
  if (cell.x >= 0) {
    const MRect battle = gFieldBattle.pAbsoluteRect();
    const MPoint q = iBattleCellToScreen(cell.x, cell.y);
    const MRect area(battle.x + q.x, battle.y + q.y, kBattleCellWidth, kBattleCellHeight);
    // A cell even partly under the prompt gets no cursor, since drawing it would paint over the
    // prompt.
    if (bOverlaps(area, pAbsoluteRect())) cell = MPoint(-1, -1);
  }
  if (cell.x == cursorColumn && cell.y == cursorRow) return 0;
  MPointerHiddenScope hidden;
  if (cursorDrawn != 0) gFieldBattle.vRestoreCellImage(MPoint(cursorColumn, cursorRow));
  cursorDrawn = 0;
  if (cell.x >= 0) {
    // The image is saved before the cursor is drawn on it; the other way round, a restore would
    // bring the cursor back.
    gFieldBattle.vSaveCellImage(cell);
    gFieldBattle.vDrawCellCursor(cell);
    cursorDrawn = 1;
  }
  cursorColumn = cell.x;
  cursorRow = cell.y;
  return 0;
}

// --- The pick prompt --------------------------------------------------------------------------------

void MPickPrompt::vCreate() {
  MWindow::vCreate(-1, -1, 0, 0, CONTAINER_MODAL, kPromptStyle, gEmptyText, kPickPromptId);
}

bool MPickPrompt::bOnLeftButton(MEvent& event) { return MPromptWindow::bOnLeftButton(event); }
bool MPickPrompt::bOnRightButton(MEvent& event) { return MPromptWindow::bOnRightButton(event); }
int32_t MPickPrompt::iOnIdle(MEvent& event) { return MPromptWindow::iOnIdle(event); }
int32_t MPickPrompt::iOnCommand(MEvent&) { return 0; }
void MPickPrompt::vClose() {
  MPromptWindow::vClose();
  // Each use places itself by the battle window again (its orientation may differ).
  origin = MPoint(-1, -1);
}
void MPickPrompt::vDestroy() { MWindow::vDestroy(); }

void MPickPrompt::vOpen() {
  cursorDrawn = 0;
  cursorColumn = -1;
  cursorRow = -1;
  int32_t lines = 1;
  const int32_t longest = iMeasureText(lines, promptText != nullptr ? promptText : "");
  // Ten characters give 8 x 10 + 32 = 112, which is raised to 160; thirty give 272.
  const int32_t w = std::max(kLeastPromptWidth, 8 * longest + 32);
  const int32_t h = 20 * std::max(lines, 1) + 32;
  MPoint at = origin;
  // An x of -1 means no place was chosen. The prompt then goes 32 below the battle window's top,
  // and outside the side-on view its right edge falls 760 from the window's left.
  if (at.x == -1) {
    const bool battleShown = gFieldBattle.bShown();
    at = MPoint(battleShown ? gFieldBattle.origin.x : 0, (battleShown ? gFieldBattle.origin.y : 0) + 32);
    if (!gFieldBattle.bIsSideOnView()) at.x += 760 - w;
  }
  const MRect usable = pUsableScreenRect();
  // The x is rounded down to a multiple of 8, so 490 becomes 488. The inner max keeps the upper
  // bound from falling below 0 when the prompt is wider than the screen.
  at.x = std::clamp(at.x, 0, std::max(0, usable.w - w)) & ~7;
  at.y = std::clamp(at.y, 0, std::max(0, usable.h - h));
  vOpenAt(at.x, at.y, w, h);
}

int32_t MPickPrompt::iDrawSelf() {
  MHeldScreenUpdates hold;
  iDrawFrame();
  iFillClient();
  gDrawContext.vSetTextColours(kPromptInk, kPromptInk, kPromptMode);
  vPrintAt(promptText != nullptr ? promptText : "", 16, 28, 20);
  return 0;
}

// --- The picks --------------------------------------------------------------------------------------

int32_t bPickBattleCell(int32_t& column, int32_t& row, const char* text) {
  gPickPrompt.promptText = text != nullptr ? text : "";
  gPickPrompt.picking = 1;
  gPickPrompt.vOpen();
  gFieldBattle.vSetBattleFlags(BATTLE_IDLE_SUSPENDED);
  gModalResult = kNoModalResult;
  gModalDone = 0;
  const int32_t result = iRunModal();
  gModalResult = kNoModalResult;
  gModalDone = 0;
  gFieldBattle.vClearBattleFlags(BATTLE_IDLE_SUSPENDED);
  // On a cancel, column and row keep what the caller put in them. For 10014 the remainder 14 gives
  // column 14 % 3 = 2 and row 14 / 3 = 4.
  int32_t answer = -1;
  if (result >= kFirstPickResult && result <= kLastPickResult) {
    column = (result - kFirstPickResult) % kBoardColumns;
    row = (result - kFirstPickResult) / kBoardColumns;
    answer = kFirstPickResult;
  }
  gPickPrompt.picking = 0;
  gPickPrompt.vClose();
  return answer;
}

MTroopHandle pPickBattleTarget(const char* text) {
  gFieldBattle.vSetTargetPicking(1);
  gWorld.iClearMenuBits(kCommandPhaseMenuBit);
  int32_t column = -1;
  int32_t row = -1;
  MTroopHandle picked;
  if (bPickBattleCell(column, row, text) == kFirstPickResult) picked = gFieldBattle.pTroopAtCell(column, row);
  gWorld.iSetMenuBits(kCommandPhaseMenuBit);
  gFieldBattle.vSetTargetPicking(0);
  return picked;
}
