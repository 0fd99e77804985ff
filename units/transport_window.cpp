/*
 * Keeps a working copy of the goods at two ends, shifts amounts between them row by row, and
 * writes the copy back only after OK. A caller resets the window, sets both ends, calls iRun and
 * then runs the modal loop, as iRunTransportBetween does. Setting an end loads its amounts and
 * recomputes the totals and limits, on which iMove relies for the step buttons and the dragged
 * bars alike. On OK, bConfirm asks its questions, bAmountsSound compares the copy with the ends
 * and vWriteBack stores it.
 */
#include "units/transport_window.h"

#include <algorithm>

#include "people/castle.h"
#include "platform/draw_context.h"
#include "platform/input.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "ui/amount_dialog.h"
#include "ui/message_box.h"
#include "ui/waits.h"
#include "units/unit.h"

MTransportWindow gTransportWindow;

namespace {

constexpr uint32_t kTransportStyle = 0x1391;
constexpr int32_t kFirstRowY = 52;
constexpr int32_t kRowStep = 24;
constexpr int32_t kLabelX = 8;
// Per end: the minus button, the bar, the plus button.
constexpr int32_t kEndX[2] = {56, 240};
constexpr int32_t kBarWidth = 104;
constexpr int32_t kStepSize = 24;
constexpr int32_t kNewUnitCap = 50000;
constexpr int32_t kInk = 16;
constexpr int32_t kLight = 23;

// Which rows an end of this unit kind takes part in.
bool bKindTakesRow(int32_t kind, int32_t row) {
  if (kind == UNIT_ARMY || kind == UNIT_NAVY) return row == GOODS_PROVISIONS;
  if (kind == UNIT_TRANSPORT) return row >= 0 && row < kGoodsCount;
  if (kind >= UNIT_SPY && kind <= UNIT_ENVOY) return row == GOODS_MONEY;
  // Any other kind takes part in no row, so bEndHasRange fails for such an end and iRun refuses
  // it.
  return false;
}

// The group goes into bits 4 to 7 of `mode`, where iRun picks its warning by it and bConfirm
// decides whether to ask about an empty load.
int32_t iGroupOfKind(int32_t kind) {
  if (kind == UNIT_TRANSPORT) return TRANSPORT_GROUP_TRANSPORT;
  if (kind == UNIT_SPY || kind == UNIT_NINJA) return TRANSPORT_GROUP_AGENT;
  if (kind == UNIT_ENVOY) return TRANSPORT_GROUP_ENVOY;
  return TRANSPORT_GROUP_NONE;
}

int32_t iCastleStock(const MCastle& castle, int32_t row) {
  switch (row) {
    case GOODS_MONEY:
      return castle.iGold();
    case GOODS_PROVISIONS:
      return castle.iFood();
    case GOODS_HORSES:
      return castle.iHorses();
    case GOODS_GUNS:
      return castle.iGuns();
    case GOODS_SOLDIERS:
      return castle.iSoldiers();
    case GOODS_CANNONS:
      return castle.iCannon();
    default:
      return 0;
  }
}

int32_t iCastleMax(const MCastle& castle, int32_t row) {
  switch (row) {
    case GOODS_MONEY:
      return castle.iGoldMax();
    case GOODS_PROVISIONS:
      return castle.iFoodMax();
    case GOODS_HORSES:
      return castle.iHorsesMax();
    case GOODS_GUNS:
      return castle.iGunsMax();
    case GOODS_SOLDIERS:
      return castle.iSoldiersMax();
    case GOODS_CANNONS:
      return castle.iCannonMax();
    default:
      return 0;
  }
}

void vSetCastleStock(MCastle& castle, int32_t row, int32_t v) {
  switch (row) {
    case GOODS_MONEY:
      castle.iSetGold(v);
      break;
    case GOODS_PROVISIONS:
      castle.iSetFood(v);
      break;
    case GOODS_HORSES:
      castle.iSetHorses(v);
      break;
    case GOODS_GUNS:
      castle.iSetGuns(v);
      break;
    case GOODS_SOLDIERS:
      castle.iSetSoldiers(v);
      break;
    case GOODS_CANNONS:
      castle.iSetCannon(v);
      break;
    default:
      break;
  }
}

}  // namespace

// --- Creation and the ends --------------------------------------------------------------

void MTransportWindow::vCreate() {
  MWindow::vCreate(0, 0, kTransportWidth, kTransportHeight, CONTAINER_MODAL, kTransportStyle, SJ("輸送物入力"),
                   kTransportWindowId);
  static const int32_t kPictures[2][2] = {{31, 32}, {33, 34}};
  for (int32_t row = 0; row < kGoodsCount; ++row) {
    const int32_t y = kFirstRowY + kRowStep * row;
    for (int32_t end = 0; end < 2; ++end) {
      const int32_t x = kEndX[end];
      // For the first end the minus button starts at 56, the bar covers 80 to 184 and the plus
      // button starts at 184.
      bars[end][row].vSetup(x + kStepSize, y, kBarWidth, kStepSize, 0, kLight, kInk, 1);
      for (int32_t side = 0; side < 2; ++side) {
        MRepeatButton& b = stepButtons[end * 2 + side][row];
        static const int32_t kFirstIds[4] = {kTransportFirstMinus, kTransportFirstPlus, kTransportSecondMinus,
                                             kTransportSecondPlus};
        // The id bases lie 6 apart and iOnCommand divides by kGoodsCount to find the group again,
        // so a change in the number of goods must move the bases too.
        b.idWord = static_cast<uint32_t>(kFirstIds[end * 2 + side] + row);
        b.rect = MRect(side == 0 ? x : x + kStepSize + kBarWidth, y, kStepSize, kStepSize);
        b.normalPicture = kPictures[side][0];
        b.pressedPicture = kPictures[side][1];
        b.vSetShown(true);
      }
    }
  }
  // Comes after the bars are set up, because the reset also gives each of them an empty range.
  vReset();
}

void MTransportWindow::vDestroy() {
  vClose();
  MWindow::vDestroy();
}

// With both ends cleared no row is active, so the closing vRecalcLimits brings every limit and bar
// back to 0.
void MTransportWindow::vReset() {
  vClearEnd(0);
  vClearEnd(1);
  mode = 0;
  for (int32_t row = 0; row < kGoodsCount; ++row) totals[row] = 0;
  vRecalcLimits();
}

void MTransportWindow::vClearEnd(int32_t end) {
  ends[end] = MEnd();
  for (int32_t row = 0; row < kGoodsCount; ++row) {
    amounts[end][row] = 0;
    limits[end][row] = 0;
  }
}

void MTransportWindow::vSetUnit(int32_t end, const MUnitHandle& unit) {
  vClearEnd(end);
  // An invalid unit leaves the end as END_NONE, which iRun refuses without a warning.
  if (!unit->bIsValid()) return;
  ends[end].kind = END_UNIT;
  ends[end].unit = unit;
  // Each end has two bits, 1 for a unit and 2 for a castle: a unit first and a castle second give
  // 1 | (2 << 2) = 9. The bits are only added here, so those of an earlier choice stay until
  // vReset.
  mode |= 1 << (end * 2);
  vLoadEnd(end);
  vRecalcLimits();
}

void MTransportWindow::vSetCastle(int32_t end, const MCastleHandle& castle) {
  vClearEnd(end);
  if (!castle->bIsValid()) return;
  ends[end].kind = END_CASTLE;
  ends[end].castle = castle;
  mode |= 2 << (end * 2);
  vLoadEnd(end);
  vRecalcLimits();
}

void MTransportWindow::vSetBlock(int32_t end, int32_t kind, MArmyFormation* block) {
  vClearEnd(end);
  if (kind < 0 || kind >= 12 || block == nullptr) return;
  ends[end].kind = END_BLOCK;
  ends[end].block = block;
  ends[end].blockKind = kind;
  // The low four bits with the unit and castle marks are kept, while the block's goods group
  // replaces whatever stood above them.
  mode = (mode & 0x0F) | (iGroupOfKind(kind) << 4);
  vLoadEnd(end);
  vRecalcLimits();
}

// Decides for the whole window whether an end takes a row. Stock, capacity, limits, the OK check
// and the write-back all ask here, so a new end kind needs its case here first.
bool MTransportWindow::bRowActive(int32_t end, int32_t row) const {
  if (end < 0 || end > 1 || row < 0 || row >= kGoodsCount) return false;
  const MEnd& e = ends[end];
  switch (e.kind) {
    case END_UNIT:
      return bKindTakesRow(e.unit->iKind(), row);
    case END_CASTLE:
      return true;
    case END_BLOCK:
      return bKindTakesRow(e.blockKind, row);
    default:
      return false;
  }
}

int32_t MTransportWindow::iEndStock(int32_t end, int32_t row) const {
  if (!bRowActive(end, row)) return 0;
  const MEnd& e = ends[end];
  switch (e.kind) {
    case END_UNIT:
      return e.unit->iGoods(row);
    case END_CASTLE:
      return iCastleStock(*e.castle, row);
    case END_BLOCK:
      return e.block->goods[row];
    default:
      return 0;
  }
}

int32_t MTransportWindow::iEndCapacity(int32_t end, int32_t row) const {
  if (!bRowActive(end, row)) return 0;
  const MEnd& e = ends[end];
  switch (e.kind) {
    case END_UNIT:
      return e.unit->iGoodsCap(row);
    case END_CASTLE:
      return iCastleMax(*e.castle, row);
    case END_BLOCK:
      // A unit still being formed gets one fixed ceiling for each row it takes; 50000 fits the
      // 16-bit goods that vWriteBack stores.
      return kNewUnitCap;
    default:
      return 0;
  }
}

void MTransportWindow::vLoadEnd(int32_t end) {
  // Rows the end does not take load as 0, since iEndStock answers 0 for them.
  for (int32_t row = 0; row < kGoodsCount; ++row) amounts[end][row] = std::max(0, iEndStock(end, row));
}

void MTransportWindow::vRecalcLimits() {
  for (int32_t row = 0; row < kGoodsCount; ++row) {
    // The total covers both ends, so setting one end changes the limits of the other and both are
    // recomputed each time.
    totals[row] = amounts[0][row] + amounts[1][row];
    for (int32_t end = 0; end < 2; ++end) {
      MValueBar& bar = bars[end][row];
      if (!bRowActive(end, row)) {
        limits[end][row] = 0;
        bar.iSetRange(0, 0);
        bar.position = 0;
        continue;
      }
      // An end that already holds more than it could take keeps what it holds.
      const int32_t cap = std::max(iEndCapacity(end, row), amounts[end][row]);
      // A unit holding 300 of at most 1000 and a castle holding 5000 of at most 8000 total 5300:
      // the unit's limit is 1000, the castle's 5300.
      limits[end][row] = std::min(totals[row], cap);
      bar.iSetRange(0, limits[end][row]);
      bar.position = amounts[end][row];
    }
  }
}

bool MTransportWindow::bEndHasRange(int32_t end) const {
  for (int32_t row = 0; row < kGoodsCount; ++row) {
    if (bRowActive(end, row) && limits[end][row] > 0) return true;
  }
  return false;
}

// --- Moving goods -----------------------------------------------------------------------

int32_t MTransportWindow::iMove(int32_t row, int32_t from, int32_t n) {
  if (row < 0 || row >= kGoodsCount || from < 0 || from > 1 || n <= 0) return 0;
  const int32_t to = 1 - from;
  // A row that either end does not take has limit 0 there, so this also keeps goods from entering
  // or leaving such an end.
  if (limits[from][row] <= 0 || limits[to][row] <= 0) return 0;
  const int32_t room = std::max(0, limits[to][row] - amounts[to][row]);
  // A request for 500 from an end holding 300, with room for 120 at the other, moves 120. The same
  // n leaves one side and reaches the other, which keeps the row's total.
  n = std::min({n, amounts[from][row], room});
  if (n <= 0) return 0;
  amounts[from][row] -= n;
  amounts[to][row] += n;
  vShowBar(0, row);
  vShowBar(1, row);
  return n;
}

void MTransportWindow::vShowBar(int32_t end, int32_t row) {
  MValueBar& bar = bars[end][row];
  bar.position = amounts[end][row];
  // The bar's position follows the amount even while the window is hidden; only the redraw depends
  // on it being shown.
  if (bShown()) iRedrawRect(this, bar.rect);
}

bool MTransportWindow::bAmountsSound() const {
  for (int32_t row = 0; row < kGoodsCount; ++row) {
    const bool active0 = bRowActive(0, row);
    const bool active1 = bRowActive(1, row);
    for (int32_t end = 0; end < 2; ++end) {
      // An inactive row has limit 0, so it passes only with an amount of 0.
      if (amounts[end][row] < 0 || amounts[end][row] > std::max(limits[end][row], 0)) return false;
    }
    if (active0 && active1 && amounts[0][row] + amounts[1][row] != totals[row]) return false;
    // The ends must still hold what they held when the window took them.
    if (active0 && active1 && iEndStock(0, row) + iEndStock(1, row) != totals[row]) return false;
    // A row taken by one end alone cannot have moved, so its amount must still equal that end's
    // stock.
    if (active0 != active1 && amounts[active0 ? 0 : 1][row] != iEndStock(active0 ? 0 : 1, row)) return false;
  }
  return true;
}

// --- Opening and commands ---------------------------------------------------------------

void MTransportWindow::vAddControls() {
  if (controlsAdded) return;
  for (int32_t end = 0; end < 2; ++end) {
    for (int32_t row = 0; row < kGoodsCount; ++row) vAddChild(&bars[end][row]);
  }
  for (auto& group : stepButtons) {
    for (MRepeatButton& b : group) vAddChild(&b);
  }
  controlsAdded = true;
}

void MTransportWindow::vRemoveControls() {
  // vClose comes here even after iRun refused to open, when no control was attached; the flag
  // keeps adding and removing in pairs.
  if (!controlsAdded) return;
  for (int32_t end = 0; end < 2; ++end) {
    for (int32_t row = 0; row < kGoodsCount; ++row) vRemoveChild(&bars[end][row]);
  }
  for (auto& group : stepButtons) {
    for (MRepeatButton& b : group) vRemoveChild(&b);
  }
  controlsAdded = false;
}

// Opens the window but does not wait for an answer: on 1 the caller runs the modal loop. vCreate
// must have run before, as it places the controls and gives the step buttons their ids.
int32_t MTransportWindow::iRun() {
  if (bShown()) {
    iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
    return 1;
  }
  gModalDone = 0;
  gModalResult = 0;
  if (ends[0].kind == END_NONE || ends[1].kind == END_NONE) return 0;
  // An end without any range has nothing to give or take. The warning depends on the pair: supply
  // between unit and castle, a new transport, or else money, the only row that spies and envoys
  // take.
  if (!bEndHasRange(0) || !bEndHasRange(1)) {
    const bool unitAndCastle = (ends[0].kind == END_UNIT && ends[1].kind == END_CASTLE) ||
                               (ends[0].kind == END_CASTLE && ends[1].kind == END_UNIT);
    const int32_t group = (mode >> 4) & 0x0F;
    if (unitAndCastle) {
      vWarningMessage(SJ("補給作業ができません"), kNoSound);
    } else if (group == TRANSPORT_GROUP_TRANSPORT) {
      vWarningMessage(SJ("輸送できるものがありません"), kNoSound);
    } else {
      vWarningMessage(SJ("金がありません"), kNoSound);
    }
    gModalResult = 0;
    return 0;
  }
  vAddControls();
  origin = pCentredOnScreen(rect.w, rect.h).pPos();
  MWindow::vOpen();
  gModalResult = 1;
  return 1;
}

// OK and Cancel close the window and iRunTransportBetween closes it again afterwards, so both
// steps here tolerate a second call.
void MTransportWindow::vClose() {
  if (bShown()) MWindow::vClose();
  vRemoveControls();
}

bool MTransportWindow::bConfirm() {
  for (int32_t end = 0; end < 2; ++end) {
    const MEnd& e = ends[end];
    if (e.kind != END_UNIT && e.kind != END_BLOCK) continue;
    const bool soldiers = bRowActive(end, GOODS_SOLDIERS) && amounts[end][GOODS_SOLDIERS] > 0;
    const bool provisions = bRowActive(end, GOODS_PROVISIONS) && amounts[end][GOODS_PROVISIONS] > 0;
    if (soldiers && !provisions) {
      if (!bAskYesNo(SJ("兵糧が設定されていません\nこのままでよろしいですか？"))) return false;
      // One yes covers both ends, so the question about missing provisions is not put twice.
      break;
    }
  }
  // A new transport with nothing loaded is allowed, but only after the player agrees.
  if (((mode >> 4) & 0x0F) == TRANSPORT_GROUP_TRANSPORT) {
    bool any = false;
    for (int32_t end = 0; end < 2; ++end) {
      if (ends[end].kind != END_BLOCK) continue;
      for (int32_t row = 0; row < kGoodsCount; ++row) any = any || (bRowActive(end, row) && amounts[end][row] > 0);
    }
    if (!any && !bAskYesNo(SJ("物資が入力されていませんがよろしいですか？"))) return false;
  }
  return true;
}

void MTransportWindow::vWriteBack() {
  // Runs twice, castles first and then units, whichever end they are: `pass` goes 2, 1 and then
  // END_NONE, which stops the loop. The blocks follow in a loop of their own.
  for (int32_t pass = END_CASTLE; pass >= END_UNIT; pass = pass == END_CASTLE ? END_UNIT : END_NONE) {
    for (int32_t end = 0; end < 2; ++end) {
      MEnd& e = ends[end];
      if (e.kind != pass) continue;
      for (int32_t row = 0; row < kGoodsCount; ++row) {
        if (!bRowActive(end, row)) continue;
        // The amounts replace the stock instead of being added to it. That is why bAmountsSound
        // first makes sure the ends still hold what they held when loaded.
        if (e.kind == END_CASTLE) vSetCastleStock(*e.castle, row, amounts[end][row]);
        if (e.kind == END_UNIT) e.unit->iSetGoods(row, amounts[end][row]);
      }
    }
  }
  for (int32_t end = 0; end < 2; ++end) {
    MEnd& e = ends[end];
    if (e.kind != END_BLOCK) continue;
    for (int32_t row = 0; row < kGoodsCount; ++row) {
      // Clamped before narrowing, as a plain cast would turn 70000 into 4464.
      if (bRowActive(end, row)) e.block->goods[row] = static_cast<uint16_t>(std::clamp(amounts[end][row], 0, 0xFFFF));
    }
  }
}

int32_t MTransportWindow::iOnCommand(MEvent& event) {
  if (event.type != EVENT_LEFT_CLICK || event.code == kNoCommand) return 0;
  const int32_t id = event.code;
  if (id >= kTransportFirstMinus && id < kTransportSecondPlus + kGoodsCount) {
    // With six rows, id 132 is 13 past the first: group 13 / 6 = 2, the second end's minus, and
    // row 13 % 6 = 1.
    const int32_t group = (id - kTransportFirstMinus) / kGoodsCount;
    const int32_t row = (id - kTransportFirstMinus) % kGoodsCount;
    const int32_t step = iRepeatStep(stepButtons[group][row].repeatCount);
    // The first end's minus and the second end's plus give from the first end.
    const int32_t from = (group == 0 || group == 3) ? 0 : 1;
    iMove(row, from, step);
    return 0;
  }
  switch (id) {
    case WINDOW_COMMAND_THIRD:
      // Nothing has been written before OK, so loading the ends again undoes every move made in
      // the window.
      for (int32_t end = 0; end < 2; ++end) vLoadEnd(end);
      vRecalcLimits();
      if (bShown()) iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
      break;
    case WINDOW_COMMAND_OK:
      // A no to either question leaves the window open with its amounts unchanged.
      if (!bConfirm()) break;
      // Whatever the steps did, nothing is written unless every row still adds up.
      if (bAmountsSound()) {
        vWriteBack();
        vEndModal(1);
      } else {
        // A failed check ends the run with 0, so the caller sees the same answer as for a cancel.
        vEndModal(0);
      }
      vClose();
      break;
    case WINDOW_COMMAND_CANCEL:
      vEndModal(0);
      vClose();
      break;
    // Has its own case so that it does not reach the bar tracking below.
    case WINDOW_COMMAND_DRAG:
      break;
    default:
      vTrackBar(MPoint(event.x, event.y));
      break;
  }
  return 0;
}

// Follows the mouse from the press until the left button is released. The first round uses the
// press itself, so a single click already moves the bar to that place.
void MTransportWindow::vTrackBar(const MPoint& start) {
  int32_t end = -1;
  int32_t row = -1;
  for (int32_t e = 0; e < 2 && end < 0; ++e) {
    for (int32_t r = 0; r < kGoodsCount; ++r) {
      if (bPointInRect(start, bars[e][r].rect)) {
        end = e;
        row = r;
        break;
      }
    }
  }
  if (end < 0) return;
  MValueBar& bar = bars[end][row];
  MPoint at = start;
  bool left = true;
  while (left) {
    const int32_t want = std::clamp(bar.iValueAtOffset(MPoint(at.x - bar.rect.x, 0)), 0, limits[end][row]);
    // The bar asks for a new amount and the difference comes from or goes to the other end. With
    // 300 held and 450 wanted, 150 is asked of the other end; iMove may grant less.
    const int32_t diff = want - amounts[end][row];
    if (diff > 0) iMove(row, 1 - end, diff);
    if (diff < 0) iMove(row, end, -diff);
    bool right = false;
    int32_t x = 0;
    int32_t y = 0;
    gMouse.vReadState(x, y, left, right);
    // The mouse reads relative to its own origin; the bars lie in the window's points.
    at = MPoint(x + gMouseOrigin.x - origin.x, y + gMouseOrigin.y - origin.y);
    if (left) vIdleWait();
  }
}

int32_t MTransportWindow::iDrawSelf() {
  MWindow::iDrawSelf();
  gDrawContext.vSetTextColours(kInk, windowColour, RASTER_TRANSPARENT);
  for (int32_t end = 0; end < 2; ++end) {
    const MEnd& e = ends[end];
    const char* name = "";
    if (e.kind == END_UNIT) name = e.unit->sLeaderName();
    if (e.kind == END_CASTLE) name = e.castle->sDisplayName();
    if (e.kind == END_BLOCK) name = SJ("新規");
    // The name starts above the bar's left edge, past the minus button.
    gDrawContext.textPos = MPoint(kEndX[end] + kStepSize, 30);
    gDrawContext.vPrintf("%s", name);
  }
  for (int32_t row = 0; row < kGoodsCount; ++row) {
    gDrawContext.textPos = MPoint(kLabelX, kFirstRowY + kRowStep * row + 4);
    gDrawContext.vPrintf("%s", SJ(gGoodsNames[row]));
  }
  return 0;
}

int32_t iRunTransportBetween(MUnit& transport, const MCastleHandle& castle) {
  // Must come before the setters, which add their bits to `mode` without clearing old ones.
  gTransportWindow.vReset();
  gTransportWindow.vSetFirstUnit(MUnitHandle(transport));
  gTransportWindow.vSetSecondCastle(castle);
  int32_t answer = 0;
  // When iRun refuses, no modal loop is started and the answer stays 0.
  if (gTransportWindow.iRun() == 1) answer = iRunModal();
  gTransportWindow.vClose();
  gModalDone = 0;
  gModalResult = kNoModalResult;
  return answer == 1 ? 1 : 0;
}

void vResetTransportWindowForTest() {
  // Closes first, so that the controls are detached before the ends are cleared.
  gTransportWindow.vClose();
  gTransportWindow.vReset();
  gModalDone = 0;
  gModalResult = kNoModalResult;
}
