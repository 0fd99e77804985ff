/*
 * Runs the trade window, in which a commander buys or sells food, horses, guns, cannon, ironclads
 * and treasures for his castle. iRun fixes the castle, the mode and the ranges of the bars and has
 * to come before vOpen, which lists the treasures. While the window is up, no record changes: the
 * gold bar shows what the castle would have after the trade, and each row or treasure choice first
 * returns its old share of that gold and then takes the new one. The treasure list reports its
 * marks through iOnCommand, which keeps the chosen count and total. Only OK writes the bars and
 * the marked treasures to the castle, its house and the commander.
 */
#include "diplomacy/trade_window.h"

#include <algorithm>

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/draw_context.h"
#include "platform/format.h"
#include "platform/input.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "ui/amount_dialog.h"
#include "ui/help_context.h"
#include "ui/list_window.h"
#include "ui/message_box.h"
#include "ui/waits.h"
#include "windows/treasure_info_window.h"
#include "world/game_state.h"
#include "world/treasure.h"
#include "world/world.h"

MTradeWindow gTradeWindow;

namespace {

constexpr uint32_t kTradeStyle = 0x1391;
constexpr int32_t kWarningSound = 3;
constexpr int32_t kInk = 16;
constexpr int32_t kLight = 23;
constexpr int32_t kBarX = 88;
constexpr int32_t kBarWidth = 160;
constexpr int32_t kStepSize = 24;
// Row r has its buttons and bar at y = 60 + 48 * r, so row 2 sits at 156. The stock line is drawn
// 28 pixels further down, just below the 24-pixel bar.
constexpr int32_t kFirstRowY = 60;
constexpr int32_t kRowStep = 48;
constexpr int32_t kHelpBuying = 3650;
constexpr int32_t kHelpSelling = 3660;
// Covers both treasure text lines that iDrawSelf prints at y 308 and 332. If those lines move,
// this rectangle must move with them, or a changed choice is not repainted.
const MRect kTreasureLines(64, 308, 168, 40);
// Cannon and ironclads are priced off the gun rate.
constexpr int32_t kCannonGunRates = 600;
constexpr int32_t kIroncladGunRates = 1000;

// The order of the labels is the row numbering used throughout: iStock, iRoom, iRowRate,
// bMerchantSells and vApplyTrade all rely on the same indices.
const char* const kRowLabels[kTradeGoodsRows] = {"兵糧", "軍馬", "鉄砲", "大砲", "鉄甲船"};

// The price of n units at a rate in tenths of gold, remainder dropped once.
int32_t iPriceOf(int32_t n, int32_t rate) {
  // Worked in 64 bits because an amount times a cannon or ironclad rate can pass the 32-bit range.
  // Example: 7 units at rate 15 give 105 / 10, so 10 gold.
  const int64_t price = static_cast<int64_t>(n) * rate / 10;
  return static_cast<int32_t>(std::clamp<int64_t>(price, 0, INT32_MAX));
}

// What g gold buys at the rate; nothing at a rate of 0.
int32_t iAmountFor(int32_t gold, int32_t rate) {
  if (rate <= 0 || gold <= 0) return 0;
  // Rounded down, so the price of the result never exceeds the gold given: 10 gold at rate 15 buys
  // 100 / 15 = 6 units, which cost 9.
  return static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(gold) * 10 / rate, INT32_MAX));
}

// Rows 0 to 3 are stored in the castle, while ironclads belong to the house as a whole. A house
// not in use counts as having none.
int32_t iStock(const MCastle& castle, const MHouseHandle& house, int32_t row) {
  switch (row) {
    case 0:
      return castle.iFood();
    case 1:
      return castle.iHorses();
    case 2:
      return castle.iGuns();
    case 3:
      return castle.iCannon();
    default:
      return bInUse(house) ? house->iIronclads() : 0;
  }
}

// How many more units fit under the limit. A stock already above its limit gives 0 rather than a
// negative range for the bar.
int32_t iRoom(const MCastle& castle, const MHouseHandle& house, int32_t row) {
  int32_t cap = 0;
  switch (row) {
    case 0:
      cap = castle.iFoodMax();
      break;
    case 1:
      cap = castle.iHorsesMax();
      break;
    case 2:
      cap = castle.iGunsMax();
      break;
    case 3:
      cap = castle.iCannonMax();
      break;
    default:
      cap = bInUse(house) ? house->iIroncladsMax() : 0;
      break;
  }
  return std::max(0, cap - iStock(castle, house, row));
}

// Whether the merchant kind deals in the row's goods at all.
bool bMerchantSells(int32_t kind, int32_t row) {
  // Cannon and ironclads each need their own merchant or the black market; the first three rows
  // are sold by every kind of merchant.
  if (row == 3) return kind == MERCHANT_CANNON || kind == MERCHANT_BLACK_MARKET;
  if (row == 4) return kind == MERCHANT_IRONCLAD || kind == MERCHANT_BLACK_MARKET;
  return true;
}

void vSetBar(MValueBar& bar, int32_t v) { bar.position = std::clamp(v, bar.minimum, bar.maximum); }

}  // namespace

// --- Creation ---------------------------------------------------------------------------------

void MTradeWindow::vCreate() {
  MWindow::vCreate(0, 0, kTradeWidth, kTradeHeight, CONTAINER_MODAL, kTradeStyle, SJ("売買"), kTradeWindowId);
  // The list is created once here and reused by each vChooseTreasure call. Its id is what
  // iOnCommand checks to recognise the mark reports.
  chooser.vCreateWindow(LIST_FIXED_COLUMNS, kTradeTreasureListId);
  goldBar.vSetup(kBarX, 32, kBarWidth, 16, 0, kLight, kInk, 1);
  for (int32_t row = 0; row < kTradeGoodsRows; ++row) {
    const int32_t y = kFirstRowY + kRowStep * row;
    MRepeatButton& minus = minusButtons[row];
    // The row is coded into the command id, and iOnCommand subtracts the same base to get it back.
    // The ids of each button group must therefore stay consecutive.
    minus.idWord = static_cast<uint32_t>(kTradeFirstMinus + row);
    minus.rect = MRect(kBarX - kStepSize, y, kStepSize, kStepSize);
    minus.normalPicture = 31;
    minus.pressedPicture = 32;
    minus.vSetShown(true);
    goodsBars[row].vSetup(kBarX, y, kBarWidth, kStepSize, 0, kLight, kInk, 1);
    MRepeatButton& plus = plusButtons[row];
    plus.idWord = static_cast<uint32_t>(kTradeFirstPlus + row);
    plus.rect = MRect(kBarX + kBarWidth, y, kStepSize, kStepSize);
    plus.normalPicture = 33;
    plus.pressedPicture = 34;
    plus.vSetShown(true);
  }
  treasureButton.idWord = kTradeTreasureButton;
  treasureButton.rect = MRect(8, 304, 48, 24);
  treasureButton.picture = 165;
  treasureButton.frameStyle = 18;
  treasureButton.margin = 16;
}

void MTradeWindow::vDestroy() {
  // Closing first detaches the controls and closes an info window that this window opened, before
  // the list and the window itself are destroyed.
  vClose();
  chooser.vDestroy();
  MWindow::vDestroy();
}

void MTradeWindow::vResetForTest() {
  vClose();
  treasures.iSelectHeldBy(MCommanderHandle());
  chosenCount = listCount = chosenTotal = listTotal = 0;
  chooserFlags = 0;
  firstChosen = MTreasureHandle();
  castle = MCastleHandle();
  commander = MCommanderHandle();
  mode = kTradeBuying;
  infoWindowFlag = 0;
}

void MTradeWindow::vAddControls() {
  // The flag pairs this with vRemoveControls, so repeated opening or closing neither adds a child
  // twice nor removes one that is not there.
  if (controlsAdded) return;
  for (int32_t row = 0; row < kTradeGoodsRows; ++row) {
    vAddChild(&minusButtons[row]);
    vAddChild(&goodsBars[row]);
    vAddChild(&plusButtons[row]);
  }
  vAddChild(&goldBar);
  vAddChild(&treasureButton);
  controlsAdded = true;
}

void MTradeWindow::vRemoveControls() {
  if (!controlsAdded) return;
  for (int32_t row = 0; row < kTradeGoodsRows; ++row) {
    vRemoveChild(&minusButtons[row]);
    vRemoveChild(&goodsBars[row]);
    vRemoveChild(&plusButtons[row]);
  }
  vRemoveChild(&goldBar);
  vRemoveChild(&treasureButton);
  controlsAdded = false;
}

// --- Setting up -------------------------------------------------------------------------------

int32_t MTradeWindow::iRun(const MCommanderHandle& person, int32_t newMode) {
  commander = person;
  castle = person->pCastle();
  // Without a castle that has an owner there is nothing to trade with: the call returns 0 and
  // leaves the earlier mode, rows and title as they were.
  if (castle.bIsNone() || castle->pOwner().bIsNone()) return 0;
  // Any value other than kTradeBuying is taken as selling, so the later tests need to distinguish
  // only two modes. The mode must be set before vSetupRows, since the rates depend on it.
  mode = newMode == kTradeBuying ? kTradeBuying : kTradeSelling;
  vSetupRows();
  char text[80];
  iFormatText(text, SJ("%s  %s城 %s"), SJ(mode == kTradeBuying ? "購入" : "売却"), castle->sName(),
              person->sFullName());
  vSetTitle(text);
  return 1;
}

// The row's rate in tenths of gold for the current mode. With a gun rate of 15, one cannon is
// rated 9000 and costs 900 gold to buy.
int32_t MTradeWindow::iRowRate(int32_t row) const {
  int32_t rate = 0;
  switch (row) {
    case 0:
      rate = gGameState.iFoodTradeRate();
      break;
    case 1:
      rate = gGameState.iHorseTradeRate();
      break;
    case 2:
      rate = gGameState.iGunTradeRate();
      break;
    case 3:
      rate = gGameState.iGunTradeRate() * kCannonGunRates;
      break;
    case 4:
      rate = gGameState.iGunTradeRate() * kIroncladGunRates;
      break;
    default:
      return 0;
  }
  // Halved after the multiplication, so the cannon and ironclad rates lose nothing to rounding: a
  // gun rate of 15 sells guns at 7, but cannon at 4500.
  return mode == kTradeSelling ? rate / 2 : rate;
}

// Returns the window to an empty trade, both before it opens and on the third command. The marks
// in the treasure list are not touched here.
void MTradeWindow::vSetupRows() {
  if (castle.bIsNone() || !castle->bIsValid()) return;
  for (MValueBar& bar : goodsBars) bar.position = 0;
  chosenCount = 0;
  chosenTotal = 0;
  firstChosen = MTreasureHandle();
  const MCastle& c = *castle;
  const MHouseHandle house = c.pOwner();
  const int32_t gold = c.iGold();
  if (mode == kTradeBuying) {
    // When buying, the castle's present gold is the upper end of the bar, since the trade can only
    // spend it. When selling, the upper end is the most the castle can hold.
    goldBar.iSetRange(0, gold);
    goldBar.position = gold;
    const int32_t kind = c.iMerchantKind();
    for (int32_t row = 0; row < kTradeGoodsRows; ++row) {
      // Each row's limit is worked out as if it had all the gold to itself. With 1000 gold, rate
      // 20 and room for 300, it is min(500, 300) = 300. The rows together may ask for more than
      // the gold, which vRaiseRow checks at every step.
      const int32_t most =
          bMerchantSells(kind, row) ? std::min(iAmountFor(gold, iRowRate(row)), iRoom(c, house, row)) : 0;
      goodsBars[row].iSetRange(0, most);
    }
  } else {
    goldBar.iSetRange(0, c.iGoldMax());
    goldBar.position = gold;
    // A sale is limited by the stock alone here; whether the proceeds still fit in the castle is
    // checked as the row is raised.
    for (int32_t row = 0; row < kTradeGoodsRows; ++row) goodsBars[row].iSetRange(0, iStock(c, house, row));
  }
  for (MValueBar& bar : goodsBars) bar.position = 0;
}

// --- Opening and closing ----------------------------------------------------------------------

void MTradeWindow::vOpen() {
  // iRun refuses the same cases, but vOpen can be called on its own and reads the owner below.
  if (castle.bIsNone() || castle->pOwner().bIsNone()) return;
  if (bShown()) {
    iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
    return;
  }
  vAddControls();
  if (mode == kTradeBuying) {
    // Buying lists the treasures for sale at this castle; selling lists those held by the head of
    // the house, not by the commander who trades.
    treasures.iSelectForSaleAt(castle, -1);
  } else {
    treasures.iSelectHeldBy(castle->pOwner()->pHead());
  }
  listCount = treasures.iCount();
  listTotal = 0;
  // The total of the whole list is kept so that marking all rows at once can take it over without
  // a report for each row.
  for (int32_t i = 0; i < listCount; ++i) listTotal += iTreasurePrice(treasures.pAt(i));
  chooserFlags = 0;
  origin = pCentredOnScreen(rect.w, rect.h).pPos();
  MWindow::vOpen();
  // The flag is -1 when the info window was open beforehand, 0 when it was not, and becomes 1 when
  // a mark opens it. vClose closes it only at 1, so a window the player had open already stays
  // open.
  infoWindowFlag = gTreasureInfoWindow.bShown() ? -1 : 0;
}

void MTradeWindow::vClose() {
  // Done before the test for being shown, so that an info window opened from here is closed even
  // if this window is already hidden.
  if (infoWindowFlag == 1) {
    gTreasureInfoWindow.vClose();
    infoWindowFlag = 0;
  }
  if (!bShown()) return;
  MWindow::vClose();
  vRemoveControls();
  // Set last, once the window is hidden and its controls are detached, to tell the modal loop that
  // it may end.
  gModalDone = 1;
}

bool MTradeWindow::bOnRightButton(MEvent& event) {
  const bool taken = MWindow::bOnRightButton(event);
  // The base class handles the click first. It counts as a cancel only if the event is still live
  // afterwards and this window is shown and on top.
  if (event.type != EVENT_NONE && bShown() && bIsTopWindow()) {
    gModalResult = WINDOW_COMMAND_CANCEL;
    vClose();
  }
  // Waits for the release so that the same press does not reach whatever lies under the closed
  // window.
  vWaitButtonsUp();
  return taken;
}

// --- The rows ---------------------------------------------------------------------------------

void MTradeWindow::vShowBars(int32_t row) {
  if (!bShown()) return;
  iRedrawRect(this, goldBar.rect);
  iRedrawRect(this, goodsBars[row].rect);
  // The stock line under the bar does not change, but the bar's value is printed
  // across it.
}

// Every change takes the row's whole amount back first, so that the row's share of
// the gold is always the price of its whole amount, never a sum of rounded steps.
void MTradeWindow::vRaiseRow(int32_t row, int32_t step) {
  // A step of 0 changes nothing, and a bar without a range, such as goods the merchant does not
  // sell, is left alone below.
  if (row < 0 || row >= kTradeGoodsRows || step == 0) return;
  MValueBar& bar = goodsBars[row];
  if (!goldBar.bHasRange() || !bar.bHasRange()) return;
  const int32_t rate = iRowRate(row);
  const int32_t cur = bar.position;
  int32_t g = goldBar.position;
  if (mode == kTradeBuying) {
    // Example at rate 15 with 3 units chosen and 96 of 100 gold left: their price of 4 goes back,
    // making 100; 4 units then cost 6, leaving 94. Charging each unit separately would have taken
    // only 1 gold every time.
    g = std::min(g + iPriceOf(cur, rate), goldBar.maximum);
    bar.position = bar.minimum;
    // The sum is formed in 64 bits, so a large step cannot overflow before it is cut to the bar's
    // maximum.
    int32_t n = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(cur) + step, bar.maximum));
    if (g < iPriceOf(n, rate)) {
      // The wanted amount is too dear, so the row takes as much as the gold allows instead of
      // refusing the step.
      n = iAmountFor(g, rate);
      // An amount whose price rounds to 0 is not given away here: 1 gold at rate 3 would allow 3
      // units for 9 / 10, which is 0. The row stays at its minimum with its old share returned to
      // the gold.
      if (n == 0 || iPriceOf(n, rate) == 0) {
        goldBar.position = g;
        vShowBars(row);
        return;
      }
    }
    vSetBar(bar, n);
    goldBar.position = g - iPriceOf(bar.position, rate);
  } else {
    // Selling runs the other way: the row's old proceeds leave the gold before the new ones are
    // added.
    g = std::max(g - iPriceOf(cur, rate), 0);
    int32_t n = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(cur) + step, bar.maximum));
    if (static_cast<int64_t>(g) + iPriceOf(n, rate) > goldBar.maximum) {
      // Cut to what the castle can still hold. With 10 gold of room at rate 7, this gives 100 / 7
      // = 14 units, which bring in 9.
      n = iAmountFor(goldBar.maximum - g, rate);
      while (n > 0 && static_cast<int64_t>(g) + iPriceOf(n, rate) > goldBar.maximum) --n;
    }
    vSetBar(bar, n);
    // Priced from the bar rather than from n, so the gold matches the amount actually set after
    // clamping.
    goldBar.position = g + iPriceOf(bar.position, rate);
  }
  vShowBars(row);
}

// The counterpart of vRaiseRow, by the same whole-amount rule. It needs no test against the gold,
// because a smaller amount costs or earns no more than before. At rate 15, going from 4 units to 3
// turns 94 gold into 94 + 6 - 4 = 96.
void MTradeWindow::vLowerRow(int32_t row, int32_t step) {
  if (row < 0 || row >= kTradeGoodsRows) return;
  MValueBar& bar = goodsBars[row];
  if (!goldBar.bHasRange() || !bar.bHasRange()) return;
  const int32_t rate = iRowRate(row);
  const int32_t cur = bar.position;
  const int32_t n = static_cast<int32_t>(std::max<int64_t>(static_cast<int64_t>(cur) - step, bar.minimum));
  if (mode == kTradeBuying) {
    const int32_t g = goldBar.position + iPriceOf(cur, rate);
    vSetBar(bar, n);
    goldBar.position = g - iPriceOf(bar.position, rate);
  } else {
    const int32_t g = std::max(goldBar.position - iPriceOf(cur, rate), 0);
    vSetBar(bar, n);
    goldBar.position = g + iPriceOf(bar.position, rate);
  }
  vShowBars(row);
}

// Follows the mouse until the left button is released. The row is fixed by the starting point, and
// only x counts afterwards, so the pointer may wander off the bar.
void MTradeWindow::vTrackBar(const MPoint& start) {
  int32_t row = -1;
  for (int32_t r = 0; r < kTradeGoodsRows && row < 0; ++r) {
    if (bPointInRect(start, goodsBars[r].rect)) row = r;
  }
  if (row < 0) return;
  MValueBar& bar = goodsBars[row];
  MPoint at = start;
  bool left = true;
  while (left) {
    // The pointer's place is turned into a wanted value, and the difference goes through vRaiseRow
    // or vLowerRow. Dragging thus obeys the same gold limits as the buttons, and the bar may stop
    // short of the pointer.
    const int32_t want = bar.iValueAtOffset(MPoint(at.x - bar.rect.x, 0));
    const int32_t diff = want - bar.position;
    if (diff > 0) vRaiseRow(row, diff);
    if (diff < 0) vLowerRow(row, -diff);
    bool right = false;
    int32_t x = 0;
    int32_t y = 0;
    gMouse.vReadState(x, y, left, right);
    // The mouse reads relative to its own origin; the bars lie in the window's points.
    at = MPoint(x + gMouseOrigin.x - origin.x, y + gMouseOrigin.y - origin.y);
    // Gives way between readings while the button is held, instead of polling without pause.
    if (left) vIdleWait();
  }
}

// --- Treasures --------------------------------------------------------------------------------

int32_t MTradeWindow::iTreasurePrice(const MTreasureHandle& treasure) const {
  if (treasure.bIsNone()) return 0;
  const int32_t price = treasure->iPrice();
  // Sold at half price, rounded down: a treasure priced 25 brings 12. Every total of the choice is
  // built from this figure, so adding and removing a treasure cancel out exactly.
  return mode == kTradeSelling ? price / 2 : price;
}

void MTradeWindow::vRedrawTreasureLines() {
  if (bShown()) iRedrawRect(this, kTreasureLines);
}

// Keeps the chosen count, total and first treasure in step with the list while it runs. The gold
// bar is not touched here; vChooseTreasure settles it once the list returns.
void MTradeWindow::vOnMarkReport(int32_t report, int32_t row) {
  switch (report) {
    case LIST_REPORT_MARKED: {
      const MTreasureHandle t = treasures.pAt(row);
      if (t.bIsNone()) return;
      gTreasureInfoWindow.vSetTreasure(t);
      if (gTreasureInfoWindow.bShown()) {
        // Shown already: raised, and its contents change in place.
        gTreasureInfoWindow.iShowOrRaise();
        gTreasureInfoWindow.vOpen();
      } else {
        gTreasureInfoWindow.vOpen();
      }
      // Only 0 becomes 1. At -1 the player had the info window open himself, and it must not be
      // closed with this one.
      if (infoWindowFlag == 0) infoWindowFlag = 1;
      if (firstChosen.bIsNone()) firstChosen = t;
      chosenTotal += iTreasurePrice(t);
      ++chosenCount;
      break;
    }
    case LIST_REPORT_UNMARKED: {
      const MTreasureHandle t = treasures.pAt(row);
      if (t.bIsNone()) return;
      if (gTreasureInfoWindow.bShown() && gTreasureInfoWindow.pTreasure() == t) gTreasureInfoWindow.vClose();
      // When the treasure named in the window is unmarked, the first row still marked takes its
      // place, in list order rather than in the order of marking. With none left it stays empty.
      if (firstChosen == t) {
        firstChosen = MTreasureHandle();
        for (int32_t i = 0; i < listCount; ++i) {
          if (chooser.bMarked(i)) {
            firstChosen = treasures.pAt(i);
            break;
          }
        }
      }
      chosenTotal -= iTreasurePrice(t);
      --chosenCount;
      break;
    }
    case LIST_REPORT_CLEARING:
      chosenCount = 0;
      chosenTotal = 0;
      firstChosen = MTreasureHandle();
      break;
    case LIST_REPORT_MARKING_ALL:
      firstChosen = treasures.pAt(0);
      // Taken as a whole from the figures vOpen prepared, replacing rather than adding to what was
      // already marked.
      chosenCount = listCount;
      chosenTotal = listTotal;
      break;
    default:
      return;
  }
  vRedrawTreasureLines();
}

void MTradeWindow::vChooseTreasure() {
  // With an empty list the player gets the reason instead: nothing to sell, a merchant who does
  // not deal in treasures, or none on offer just now.
  if (listCount == 0) {
    const int32_t kind = castle->iMerchantKind();
    const bool noTreasures = kind >= MERCHANT_CANNON && kind <= MERCHANT_BLACK_MARKET;
    const char* text = mode == kTradeSelling ? "売れる家宝がありません"
                       : noTreasures         ? "家宝は取り扱っておりません"
                                             : "買える家宝がありません";
    vWarningMessage(SJ(text), kWarningSound);
    return;
  }
  // The present choice goes back into the gold before the player chooses again.
  if (mode == kTradeBuying) {
    // With 300 gold shown and treasures for 200 chosen, this brings the bar back to 500, against
    // which the new choice is tested. Without it the old choice would be paid for twice.
    goldBar.position += chosenTotal;
  } else {
    goldBar.position -= chosenTotal;
  }
  if (bShown()) iRedrawRect(this, goldBar.rect);
  const MHouseHandle owner = castle->pOwner();
  for (;;) {
    // The list's result only says how it was left. The chosen total has been updated meanwhile by
    // the reports arriving in iOnCommand.
    const int32_t result =
        iChooseTreasures(chooser, treasures, owner, listCount, chooserFlags, nullptr, 0, 0, gEmptyText);
    if (result == kListCancelled || result == kListClosed) {
      // Leaving the list without confirming drops the whole choice, the earlier one included. Its
      // gold was already returned above, so the bar is right as it stands.
      chosenCount = 0;
      chosenTotal = 0;
      chooserFlags = 0;
      firstChosen = MTreasureHandle();
      break;
    }
    // After a refusal the list opens again in resume mode, and so does the next visit, so that the
    // player can adjust his marks.
    chooserFlags = LIST_RESUME;
    if (mode == kTradeSelling) {
      // Proceeds beyond what the castle can hold would be given away for gold that
      // the clamped bar then drops: the sale is refused like an unaffordable buy.
      if (static_cast<int64_t>(goldBar.position) + chosenTotal <= goldBar.maximum) {
        goldBar.position += chosenTotal;
        break;
      }
      vWarningMessage(SJ("売却予定価格が金銭の上限を超えています"), kWarningSound);
    } else {
      // Tested against the gold left after the goods rows: with 500 on the bar, a choice of 600 is
      // refused and the list returns, while 450 is accepted and leaves 50.
      if (goldBar.position >= chosenTotal) {
        goldBar.position -= chosenTotal;
        break;
      }
      vWarningMessage(SJ("購入予定価格が所持金を超えています"), kWarningSound);
    }
  }
  if (bShown()) iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
}

// --- Confirming -------------------------------------------------------------------------------

void MTradeWindow::vApplyTrade() {
  // With no goods and no treasure chosen nothing is written, so pressing OK on an empty trade does
  // not use up the commander's action.
  bool any = chosenCount > 0;
  for (const MValueBar& bar : goodsBars) any = any || bar.position != 0;
  if (!any || castle.bIsNone() || !castle->bIsValid()) return;
  MCastle& c = *castle;
  const MHouseHandle house = c.pOwner();
  // The bar already holds the net result of all rows and treasures, so it replaces the castle's
  // gold and no price is charged again here.
  c.iSetGold(std::min(goldBar.position, c.iGoldMax()));
  if (mode == kTradeBuying) {
    c.iAddFood(goodsBars[0].position);
    c.iAddHorses(goodsBars[1].position);
    c.iAddGuns(goodsBars[2].position);
    c.iAddCannon(goodsBars[3].position);
    if (bInUse(house)) house->iAddIronclads(goodsBars[4].position);
  } else {
    c.iSubFood(goodsBars[0].position);
    c.iSubHorses(goodsBars[1].position);
    c.iSubGuns(goodsBars[2].position);
    c.iSubCannon(goodsBars[3].position);
    if (bInUse(house)) house->iSubIronclads(goodsBars[4].position);
  }
  // Bought treasures go to the head of the house. For a sale the receiver is the none commander,
  // which leaves them without a holder.
  const MCommanderHandle receiver = mode == kTradeBuying && bInUse(house) ? house->pHead() : MCommanderHandle();
  int32_t given = 0;
  // Ends as soon as the chosen number has changed hands, so the rest of the list need not be
  // searched. With a count of 0 no mark is acted on.
  for (int32_t row = 0; row < listCount && given < chosenCount; ++row) {
    if (!chooser.bMarked(row)) continue;
    const MTreasureHandle t = treasures.pAt(row);
    if (t.bIsNone()) continue;
    t->vGiveTo(receiver);
    ++given;
  }
  commander->bSetActed();
  commander->iGainMerit(3, true);
  gWorld.vRefreshViews(MHouseHandle(), castle, commander, MUnitHandle());
}

// --- Commands and drawing ---------------------------------------------------------------------

int32_t MTradeWindow::iOnCommand(MEvent& event) {
  if (event.type == EVENT_COMMAND) {
    int32_t sender = 0;
    int32_t value = 0;
    void* data = nullptr;
    if (!bFetchCommand(sender, value, data) || sender != kTradeTreasureListId) return 0;
    // For a report from the treasure list the data pointer carries a row number, not an address.
    vOnMarkReport(value, static_cast<int32_t>(reinterpret_cast<intptr_t>(data)));
    return 0;
  }
  if (event.type != EVENT_LEFT_CLICK || event.code == kNoCommand) return 0;
  const int32_t id = event.code;
  if (id >= kTradeFirstMinus && id < kTradeFirstMinus + kTradeGoodsRows) {
    const int32_t row = id - kTradeFirstMinus;
    // The step comes from how long the button has been repeating, so one handler serves both
    // single clicks and a held button.
    vLowerRow(row, iRepeatStep(minusButtons[row].repeatCount));
    return 0;
  }
  if (id >= kTradeFirstPlus && id < kTradeFirstPlus + kTradeGoodsRows) {
    const int32_t row = id - kTradeFirstPlus;
    vRaiseRow(row, iRepeatStep(plusButtons[row].repeatCount));
    return 0;
  }
  switch (id) {
    case kTradeTreasureButton:
      vChooseTreasure();
      break;
    case WINDOW_COMMAND_THIRD:
      vSetupRows();
      // vSetupRows has emptied the count, the total and the gold, but the marks live in the list
      // and have to be cleared separately to agree with them.
      chooser.bUnmarkAll();
      if (bShown()) iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
      break;
    case WINDOW_COMMAND_OK:
      // Applied before closing. The window closes with the OK result even when there was nothing
      // to trade.
      vApplyTrade();
      gModalResult = WINDOW_COMMAND_OK;
      vClose();
      break;
    case WINDOW_COMMAND_CANCEL:
      gModalResult = WINDOW_COMMAND_CANCEL;
      vClose();
      break;
    // These commands of the window frame are listed so that they do not reach the default case,
    // which would take the click for a drag on a bar.
    case WINDOW_COMMAND_DRAG:
    case WINDOW_COMMAND_CLOSE:
    case WINDOW_COMMAND_ZOOM:
    case WINDOW_COMMAND_SIZE:
      break;
    default:
      // Any other click is offered to the bars; vTrackBar returns at once if the point lies on
      // none of them.
      vTrackBar(MPoint(event.x, event.y));
      break;
  }
  return 0;
}

const char* MTradeWindow::sRateLine(int32_t row, char* buffer, int32_t size) const {
  if (size <= 0) return buffer;
  buffer[0] = '\0';
  if (castle.bIsNone() || row < 0 || row >= kTradeGoodsRows) return buffer;
  const MHouseHandle house = castle->pOwner();
  if (row == 4 && house.bIsNone()) return buffer;
  const int32_t rate = iRowRate(row);
  // The rate is in tenths, so 125 is printed as 12.5. When selling, this is the halved rate, the
  // one the row is really reckoned with.
  iFormatText(buffer, static_cast<size_t>(size), SJ("相場 %4d.%d   保有 %5d"), rate / 10, rate % 10,
              iStock(*castle, house, row));
  return buffer;
}

int32_t MTradeWindow::iDrawSelf() {
  MHeldScreenUpdates hold;
  MWindow::iDrawSelf();
  // Set at each drawing, so the help topic follows the current mode.
  iSetHelpContext(mode == kTradeBuying ? kHelpBuying : kHelpSelling);
  gDrawContext.vSetTextColours(kInk, kLight, RASTER_TRANSPARENT);
  gDrawContext.textPos = MPoint(8, 32);
  gDrawContext.vPrintf("%s", SJ("金銭"));
  for (int32_t row = 0; row < kTradeGoodsRows; ++row) {
    gDrawContext.textPos = MPoint(8, 64 + kRowStep * row);
    gDrawContext.vPrintf("%s", SJ(kRowLabels[row]));
    char line[64];
    sRateLine(row, line, sizeof line);
    if (line[0] != '\0') {
      gDrawContext.textPos = MPoint(44, 88 + kRowStep * row);
      gDrawContext.vPrintf("%s", line);
    }
  }
  gDrawContext.textPos = MPoint(64, 308);
  if (chosenCount <= 0 || firstChosen.bIsNone()) {
    gDrawContext.vPrintf("%s", SJ("未選択"));
  } else if (chosenCount == 1) {
    gDrawContext.vPrintf("%s", firstChosen->sName());
  } else {
    char more[32];
    // Names the first treasure and counts the others: with three chosen, the text after the name
    // says 2 more.
    iFormatText(more, SJ("、他%u個"), static_cast<uint32_t>(chosenCount - 1));
    gDrawContext.vPrintf("%s%s", firstChosen->sName(), more);
  }
  gDrawContext.textPos = MPoint(64, 332);
  char total[32];
  iFormatText(total, SJ("合計 %lu"), static_cast<uint32_t>(std::max(chosenTotal, 0)));
  gDrawContext.vPrintf("%s", total);
  return 0;
}
