/*
 * Shows one castle's figures in a window whose height depends on whether the castle offers
 * training. Callers use vSetCastle first and vOpen second, since vOpen looks up the training
 * message, places the OK button and picks the height from the stored castle. iDrawSelf then reads
 * the figures from the castle at each draw, but takes the training message as vOpen left it, so
 * text and height agree. Giving another castle without calling vOpen would leave the old message
 * and height in place.
 */
#include "windows/castle_detail_window.h"

#include "people/castle.h"
#include "platform/draw_context.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/waits.h"
#include "ui/help_context.h"

MCastleDetailWindow gCastleDetailWindow;

namespace {

constexpr uint32_t kCastleDetailStyle = 0x1101;
constexpr int32_t kCloseButtonPicture = 151;
constexpr int32_t kHelpContext = 5050;
constexpr int32_t kInk = 16;
constexpr int32_t kLoss = 18;
constexpr int32_t kGain = 20;
constexpr int32_t kRuleDark = 23;
constexpr int32_t kRuleLight = 210;
constexpr int32_t kTextX = 8;

// Three lines across the window: two dark, one light below them.
void vDrawRule(int32_t y, int32_t width) {
  // In the 184 pixel wide window this gives 179, so the lines run from x 4 to x 179.
  const int32_t right = width - 5;
  vSetLineColours(RASTER_COPY, kRuleDark, 0);
  gDrawContext.vLine(4, y, right, y, 0xFFFF);
  gDrawContext.vLine(4, y + 1, right, y + 1, 0xFFFF);
  vSetLineColours(RASTER_COPY, kRuleLight, 0);
  gDrawContext.vLine(4, y + 2, right, y + 2, 0xFFFF);
}

// A label, then a balance in the colour of its sign.
void vPrintBalance(int32_t y, const char* label, int32_t value) {
  gDrawContext.vSetTextColours(kInk, 0, RASTER_TRANSPARENT);
  gDrawContext.textPos = MPoint(kTextX, y);
  gDrawContext.vPrintf("%s", label);
  // The value follows the label because the text position is not set again. Zero counts as a gain:
  // only a value below 0, such as 300 - 450 = -150, gets the loss colour.
  gDrawContext.vSetTextColours(value < 0 ? kLoss : kGain, 0, RASTER_TRANSPARENT);
  gDrawContext.vPrintf("%6d", value);
  gDrawContext.vSetTextColours(kInk, 0, RASTER_TRANSPARENT);
}

}  // namespace

int32_t iTrainingMessageOfKind(int32_t kind) {
  // The message data keeps the texts of kinds 4 and 5 in the other order.
  static constexpr int32_t kMessages[] = {27030, 27031, 27032, 27033, 27035, 27034, 27036};
  // Kind 4 gives 27035 and kind 5 gives 27034. The range test comes before the lookup, so a kind
  // outside 0..6 never indexes the table.
  return kind >= 0 && kind < 7 ? kMessages[kind] : -1;
}

void MCastleDetailWindow::vCreate() {
  MWindow::vCreate(0, 32, kCastleDetailWidth, kCastleDetailHeight, 0, kCastleDetailStyle, SJ("城詳細情報"),
                   kCastleDetailWindowId);
  if (okButton) okButton->picture = kCloseButtonPicture;
  castle = MCastleHandle();
  trainingMessage = -1;
}

void MCastleDetailWindow::vDestroy() {
  vClose();
  MWindow::vDestroy();
}

void MCastleDetailWindow::vSetCastle(const MCastleHandle& given) {
  castle = given;
  if (given.bIsNone() || !given->bIsValid()) return;
  char title[64];
  iFormatText(title, SJ("城詳細情報 %s"), given->sDisplayName());
  vSetTitle(title);
}

void MCastleDetailWindow::vOpen() {
  if (castle.bIsNone()) return;
  trainingMessage = iTrainingMessageOfKind(castle->iTrainingKind());
  const int32_t height = trainingMessage < 0 ? kCastleDetailHeight : kCastleDetailTrainingHeight;
  // The button keeps 32 pixels from its top to the window's bottom: y 288 at height 320, y 372 at
  // height 404. That leaves room for the training text, which starts at y 290.
  if (okButton) okButton->rect = MRect(68, height - 32, okButton->rect.w, okButton->rect.h);
  if (bShown() && height != rect.h) {
    // A shorter window would leave its old bottom on the screen.
    MWindow::vClose();
  }
  // Set only after a differing window was closed, so the close still works with the old height.
  // The test below then finds it hidden and opens it at the new one.
  rect.h = height;
  if (bShown()) {
    iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
  } else {
    MWindow::vOpen();
  }
}

void MCastleDetailWindow::vClose() {
  if (bShown()) MWindow::vClose();
}

int32_t MCastleDetailWindow::iOnCommand(MEvent& event) {
  MWindow::iOnCommand(event);
  if (event.type != EVENT_LEFT_CLICK) return 0;
  if (event.code == WINDOW_COMMAND_CLOSE || event.code == WINDOW_COMMAND_OK) {
    vClose();
    vResetModalState();
  }
  return 0;
}

bool MCastleDetailWindow::bOnRightButton(MEvent& event) {
  // The click closes the window only when it is the top one; the wait for the buttons follows in
  // either case.
  if (MWindow::bOnRightButton(event) && event.type != EVENT_NONE && bIsTopWindow()) vClose();
  vWaitButtonsUp();
  return false;
}

int32_t MCastleDetailWindow::iDrawSelf() {
  MHeldScreenUpdates hold;
  MWindow::iDrawSelf();
  // There is no test for the none castle here. vOpen turns it away, and the castle must stay set
  // for as long as the window is shown.
  const MCastle& c = *castle;
  gDrawContext.vSetTextColours(kInk, 0, RASTER_TRANSPARENT);
  const auto line = [](int32_t y) { gDrawContext.textPos = MPoint(kTextX, y); };
  line(28);
  gDrawContext.vPrintf(SJ("兵糧 %5d 軍馬 %5d"), c.iFood(), c.iHorses());
  line(52);
  gDrawContext.vPrintf(SJ("金銭 %5d 鉄砲 %5d"), c.iGold(), c.iGuns());
  line(76);
  gDrawContext.vPrintf(SJ("           大砲 %2d"), c.iCannon());
  vDrawRule(95, rect.w);
  line(100);
  gDrawContext.vPrintf(SJ("今月金銭収入    %5d"), c.iGoldIncome());
  line(124);
  gDrawContext.vPrintf(SJ("今月金銭支出    %5d"), c.iGoldExpense());
  // The money balance is worked out here from the two figures above it, while the food balance
  // further down is taken ready from the castle.
  vPrintBalance(148, SJ("今月金銭収支   "), c.iGoldIncome() - c.iGoldExpense());
  line(172);
  gDrawContext.vPrintf(SJ("今月消費兵糧    %5d"), c.iMonthlyFoodUse());
  line(196);
  gDrawContext.vPrintf(SJ("予想収穫兵糧    %5d"), c.iExpectedHarvest());
  vPrintBalance(220, SJ("予想兵糧収支   "), c.iYearlyFoodBalance());
  vDrawRule(239, rect.w);
  line(244);
  gDrawContext.vPrintf(SJ("武将数%3d"), c.iPersonCount());
  line(268);
  gDrawContext.vPrintf(SJ("在%3d 外%3d"), c.iCommanderCount(), c.iUnitCount());
  // The test also guards the cast below: -1 would become 65535 as a uint16_t.
  if (trainingMessage >= 0) {
    vDrawRule(286, rect.w);
    vPrintAt(sMessageText(static_cast<uint16_t>(trainingMessage), nullptr, nullptr, nullptr, nullptr, nullptr), kTextX,
             290, gText.lineStep);
  }
  iSetHelpContext(kHelpContext);
  return 0;
}

void MCastleDetailWindow::vResetForTest() {
  vDestroy();
  castle = MCastleHandle();
  trainingMessage = -1;
}
