/*
 * Lays out and shows one house's promoted persons, grouped by rank, in a window sized to them.
 * vLayoutRows sorts the persons into rank rows and measures them in bytes, vBuild turns the result
 * into the window's rectangle and title, and vDrawRows walks the rows again with the same wrapping
 * rule. The two walks must agree, or names would run outside their boxes. One byte of text counts
 * as 8 pixels of width.
 */
#include "windows/promotion_list.h"

#include <algorithm>
#include <cstring>

#include "people/commander.h"
#include "people/commander_list.h"
#include "people/house.h"
#include "platform/draw.h"
#include "platform/draw_context.h"
#include "platform/format.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "ui/buttons.h"
#include "ui/waits.h"
#include "world/world.h"

namespace {

constexpr uint32_t kPromotionStyle = 0x1111;
constexpr int32_t kOkPicture = 191;
constexpr int32_t kLineHeight = 20;
constexpr int32_t kRowGap = 8;
constexpr int32_t kRowsLeft = 12;
constexpr int32_t kRowsTop = 28;
constexpr int32_t kBoxLeft = 64;
constexpr int32_t kNamesLeft = 68;
constexpr int32_t kLight = 16;
constexpr int32_t kShadow = 23;
constexpr int32_t kBoxColour = 210;

int32_t iBytes(const char* text) { return text != nullptr ? static_cast<int32_t>(std::strlen(text)) : 0; }

void vPrintAt(const char* text, int32_t x, int32_t y, int32_t colour) {
  gDrawContext.vSetTextColours(colour, 0, RASTER_TRANSPARENT);
  gDrawContext.textPos = MPoint(x, y);
  gDrawContext.vPrintChars(text, iBytes(text));
}

// A text with a one-pixel shadow below and to the right.
void vPrintShadowed(const char* text, int32_t x, int32_t y, int32_t shadow, int32_t ink) {
  vPrintAt(text, x + 1, y + 1, shadow);
  vPrintAt(text, x, y, ink);
}

bool bListed(const MCommanderHandle& person) { return !person.bIsNone() && person->bIsValid(); }

}  // namespace

MPromotionListWindow::MRow::MRow() : people(std::make_unique<MCommanderList>(kCommanderCount)) {}

MPromotionListWindow::MPromotionListWindow() = default;

MPromotionListWindow::~MPromotionListWindow() = default;

void MPromotionListWindow::vLayoutRows(const MCommanderList& list, int32_t count, int32_t first) {
  const MCommanderHandle head = list.pAt(first);
  if (!bListed(head) || head->pHouse().bIsNone() || !head->pHouse()->bIsValid()) return;
  house = head->pHouse();
  // Handles from an earlier layout stay in the people lists; row.count alone bounds what is read
  // from them.
  for (int32_t r = 0; r < kPromotionListedRanks; ++r) {
    rows[r].rank = r;
    rows[r].count = 0;
    rows[r].lines = 0;
  }
  for (int32_t i = 0; i < count; ++i) {
    const MCommanderHandle person = list.pAt(first + i);
    // The first person of another house ends the walk, so the list must keep a house's persons
    // together; a rank outside 0 to 4 is only skipped.
    if (!bListed(person) || person->pHouse() != house) break;
    const int32_t rank = person->iRank();
    if (rank < 0 || rank >= kPromotionListedRanks) continue;
    MRow& row = rows[rank];
    row.people->pSetAt(row.count++, person);
  }
  int32_t lines = 0;
  int32_t groups = 0;
  nameWidth = 0;
  total = 0;
  for (int32_t r = kPromotionListedRanks - 1; r >= 0; --r) {
    MRow& row = rows[r];
    if (row.count == 0) continue;
    row.lines = 1;
    ++groups;
    int32_t width = 0;
    for (int32_t i = 0; i < row.count; ++i) {
      const int32_t length = iBytes(row.people->pAt(i)->sFullName());
      width += length;
      // width holds the line's bytes, with two more for the gap after each name. Eight 8-byte
      // names bring it to 80; the ninth makes 88, over the limit, so it starts a new line with
      // width 8.
      if (width > kPromotionLineBytes) {
        ++row.lines;
        width = length;
      }
      nameWidth = std::max(nameWidth, width);
      width += 2;
    }
    if (width > kPromotionLineBytes) ++row.lines;
    lines += row.lines;
    total += row.count;
  }
  nameWidth = std::max(nameWidth + 1, iBytes(house->sName()) + 14);
  // With nameWidth 41, 3 lines and 2 groups this gives 41 * 8 + 96 = 424 by 3 * 20 + 2 * 8 + 60 =
  // 136. The 60 covers 28 pixels above the rows and 32 for the button below.
  size = MPoint(nameWidth * 8 + 96, std::min(lines, kPromotionMaxLines) * kLineHeight + groups * kRowGap + 60);
}

void MPromotionListWindow::vBuild() {
  rect.w = size.x;
  rect.h = size.y;
  vLayout();
  // Needs the new rect, since the button is centred on it: a width of 424 puts it at x 188.
  if (okButton) {
    okButton->vSetRect((rect.w - 48) / 2, rect.h - 32, okButton->rect.w, okButton->rect.h);
    okButton->picture = kOkPicture;
  }
  iFormatText(titleText, SJ("%s 昇進者一覧（全%2d名） "), house->sName(), total);
  vSetTitle(titleText);
}

bool MPromotionListWindow::bOnRightButton(MEvent& event) {
  const bool taken = MWindow::bOnRightButton(event);
  if (taken) gModalResult = 0;
  vWaitButtonsUp();
  return taken;
}

void MPromotionListWindow::vOpen() {
  iCentreOnScreen(this);
  if ((flags & CONTAINER_SHOWN) != 0) {
    iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
  } else {
    MWindow::vOpen();
  }
}

void MPromotionListWindow::vClose() {
  // A window that is not shown returns here, so gModalDone is set only when one really closes.
  if ((flags & CONTAINER_SHOWN) == 0) return;
  MWindow::vClose();
  gModalDone = 1;
}

int32_t MPromotionListWindow::iDrawSelf() {
  MHeldScreenUpdates hold;
  MWindow::iDrawSelf();
  vDrawRows();
  return 0;
}

void MPromotionListWindow::vDrawRows() {
  int32_t linesLeft = kPromotionMaxLines;
  int32_t top = kRowsTop;
  const int32_t boxRight = nameWidth * 8 + 72;
  for (int32_t r = kPromotionListedRanks - 1; r >= 0 && linesLeft > 0; --r) {
    const MRow& row = rows[r];
    if (row.count == 0) continue;
    // Lines are spent from the highest rank down: after a row of 10, a row of 8 gets the remaining
    // 5 and lower ranks are not drawn.
    const int32_t lines = std::min(row.lines, linesLeft);
    const int32_t x0 = kRowsLeft;
    vPrintShadowed(row.people->pAt(0)->sRankName(), x0, top + 4, kShadow, kLight);
    const int32_t boxBottom = top + lines * kLineHeight + 4;
    vSetLineColours(RASTER_COPY, kBoxColour, kBoxColour);
    gDrawContext.vBox(x0 + kBoxLeft, top, x0 + boxRight, boxBottom, BOX_FILLED);
    vSetLineColours(RASTER_COPY, kLight, kLight);
    gDrawContext.vSolidLine(MPoint(x0 + kBoxLeft, top), MPoint(x0 + boxRight, top));
    gDrawContext.vSolidLine(MPoint(x0 + kBoxLeft, top), MPoint(x0 + kBoxLeft, boxBottom));
    vSetLineColours(RASTER_COPY, kShadow, kShadow);
    gDrawContext.vSolidLine(MPoint(x0 + kBoxLeft, boxBottom), MPoint(x0 + boxRight, boxBottom));
    gDrawContext.vSolidLine(MPoint(x0 + boxRight, top), MPoint(x0 + boxRight, boxBottom));
    int32_t line = 1;
    int32_t width = 0;
    int32_t x = kNamesLeft;
    int32_t y = 4;
    for (int32_t i = 0; i < row.count; ++i) {
      const char* name = row.people->pAt(i)->sFullName();
      const int32_t length = iBytes(name);
      width += length;
      if (width > kPromotionLineBytes) {
        // The box ends at this row's share of lines, so names that would need another are not
        // drawn, though the title's total still counts them.
        if (line >= lines) break;
        ++line;
        y += kLineHeight;
        x = kNamesLeft;
        width = length;
      }
      vPrintShadowed(name, x0 + x, top + y, kLight, kShadow);
      // The next name starts after this one and a two-byte gap: 84 is kNamesLeft (68) plus 16.
      // After one 8-byte name x is 84 + 64 = 148.
      x = 84 + 8 * width;
      width += 2;
    }
    linesLeft -= lines;
    top += lines * kLineHeight + kRowGap;
  }
}

void vShowPromotionList(const MCommanderList& list, int32_t count, int32_t first) {
  MPromotionListWindow window;
  window.vCreate(0, 0, kPromotionFirstWidth, kPromotionFirstHeight, CONTAINER_MODAL, kPromotionStyle, gEmptyText, -1);
  // The layout must come before vBuild, which reads size, house and total; vOpen then centres the
  // final rectangle.
  window.vLayoutRows(list, count, first);
  window.vBuild();
  window.vOpen();
  // When bAllComputer holds, a timed pause replaces the modal run, so the game goes on without an
  // answer.
  if (gWorld.bAllComputer()) {
    iPauseBySpeed(kMessagePauseUnits, true);
  } else {
    iRunModal();
  }
  window.vClose();
  window.vDestroy();
}
