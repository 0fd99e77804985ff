/*
 * Shows a modal list of text rows and returns the index of the item picked, or kNoRow.
 * iRunPopupList hands the items to the shared gPopupList, whose vSetItems measures and opens the
 * window. iRunModal then runs until a click reaches iOnCommand, where iTrackPointer follows the
 * button and ends the run on the row where it is released. Items are texts or message numbers, and
 * the list keeps only the caller's pointers, so the arrays must stay alive throughout the run.
 */
#include "ui/popup_list.h"

#include <algorithm>
#include <cstring>

#include "platform/draw.h"
#include "platform/draw_context.h"
#include "platform/input.h"
#include "platform/surface.h"
#include "ui/host_buffer.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/waits.h"

MPopupList gPopupList;

namespace {

constexpr uint32_t kPopupListStyle = 0x3001;
constexpr int32_t kRowHeight = 20;
constexpr int32_t kRowsTop = 24;
constexpr int32_t kRowsLeft = 4;
constexpr int32_t kScrollBreadth = 16;
constexpr int32_t kRowColour = 134;
constexpr int32_t kPressedRowColour = 30;
constexpr int32_t kRowFrame = 16;
constexpr int32_t kRowLight = 23;
// The menu state while a popup list runs: the castle and vassal pop-ups' bit, with
// the lock bits in the interaction word.
constexpr uint32_t kPopupMenuState = 0x40;
constexpr uint32_t kPopupLockBits = 0x0C;

struct MArrowPictures {
  int32_t normal;
  int32_t pressed;
};

void vSetArrow(MScrollArrow& arrow, MArrowPictures p) {
  arrow.normalPicture = p.normal;
  arrow.pressedPicture = p.pressed;
}

bool bScrollCommand(int32_t code) {
  switch (code) {
    case SCROLL_LINE_DOWN:
    case SCROLL_LINE_UP:
    case SCROLL_THUMB_MOVED:
    case SCROLL_TRACK_CLICKED:
    case SCROLL_PAGE_DOWN:
    case SCROLL_PAGE_UP:
      return true;
    default:
      return false;
  }
}

// Stops the run but leaves gModalResult alone, unlike a pick, which passes its row to vEndModal.
void vEndWithoutPick() { gModalDone = 1; }

int32_t iTextBytes(const char* text) { return text != nullptr ? static_cast<int32_t>(std::strlen(text)) : 0; }

}  // namespace

MPopupList::~MPopupList() { vRemoveChild(&scroll); }

void MPopupList::vCreate(uint32_t containerFlags) {
  MWindow::vCreate(0, 0, 0, 0, containerFlags | CONTAINER_ALWAYS_ON_TOP, kPopupListStyle, nullptr,
                   kPopupListWindowId);
  scroll.enabled = 0;
  vAddChild(&scroll);
  pickedRow = -1;
  highlightedRow = kNoRow;
}

void MPopupList::vDestroy() {
  vRemoveChild(&scroll);
  MWindow::vDestroy();
}

const char* MPopupList::sItemText(int32_t item) const {
  if (item < 0 || item >= itemCount) return "";
  if (itemTexts != nullptr) return itemTexts[item] != nullptr ? itemTexts[item] : "";
  if (itemNumbers != nullptr) {
    // The cast undoes the sign of a 16-bit entry: message 40000 is stored as -25536 and looked up
    // as 40000.
    return sMessageText(static_cast<uint16_t>(itemNumbers[item]), nullptr, nullptr, nullptr, nullptr,
                        nullptr);
  }
  return "";
}

// --- Layout -----------------------------------------------------------------------------------

void MPopupList::vSetItems(int32_t x, int32_t y, int32_t count, const char* const* texts,
                           const int16_t* numbers, const char* title, int32_t minimumWidth,
                           int32_t rows, int32_t firstRow) {
  count = std::max(count, 0);
  // A list of numbers ends at its -1, whatever count the caller gave.
  if (texts == nullptr && numbers != nullptr) {
    // With a count of 10 and the numbers 5, 6, -1, two items remain. An array of exactly count
    // entries needs no -1.
    int32_t listed = 0;
    while (listed < count && numbers[listed] != -1) ++listed;
    count = listed;
  }
  itemTexts = texts;
  itemNumbers = numbers;
  itemCount = count;
  pickedRow = -1;
  highlightedRow = kNoRow;
  tracking = false;

  visibleRows = rows <= 0 || rows >= count ? count : rows;
  // A start too far down is pulled back so that the last page is full: 12 items, 5 rows and
  // firstRow 9 give 7.
  firstVisibleRow = std::clamp(firstRow, 0, std::max(0, count - visibleRows));
  const bool scrolling = visibleRows < count;

  // A character counts as 8 wide. Message numbers are not measured, so minimumWidth must leave
  // room for them or vDrawRow omits their text.
  textWidth = minimumWidth;
  if (texts != nullptr) {
    for (int32_t i = 0; i < count; ++i) textWidth = std::max(textWidth, 8 * iTextBytes(texts[i]));
  }
  if (title != nullptr && title != gEmptyText) {
    vSetTitle(title);
    textWidth = std::max(textWidth, 8 * iTextBytes(title) + 40);
  } else {
    // A list without a title must not show the one of the list before.
    vSetTitle("");
  }

  // Rows are textWidth + 8 wide with a margin of 4 on each side, and the scroll bar fits between
  // the rows and the right margin. With textWidth 80 and scrolling, the width is 112, the rows end
  // at 92 and the bar starts at 112 - 20 = 92.
  const int32_t width = textWidth + 16 + (scrolling ? kScrollBreadth : 0);
  const int32_t height = kRowHeight * visibleRows + 28;
  if (x == -1 || y == -1) {
    const MPoint pointer = gMouse.pScreenPosition();
    // With the pointer at 30 and a width of 96 the centred place would be -18, so x becomes 0.
    if (x == -1) x = std::max(0, pointer.x - width / 2);
    if (y == -1) y = std::max(0, pointer.y - height / 2);
  }

  scroll.enabled = scrolling ? 1 : 0;
  if (scrolling) {
    vSetArrow(scroll.downArrow, {316, 324});
    vSetArrow(scroll.pageDownArrow, {320, 328});
    vSetArrow(scroll.upArrow, {319, 327});
    vSetArrow(scroll.pageUpArrow, {323, 331});
    scroll.extent = MPoint(0, count);
    scroll.visible = MPoint(0, visibleRows);
    scroll.origin = MPoint(0, 0);
    scroll.position = MPoint(0, firstVisibleRow);
    scroll.vSetRect(width - 20, kRowsTop, kScrollBreadth, height - 28);
  }
  // Opening comes last because iFillClient draws from the fields set above.
  vOpenAt(x, y, width, height);
}

int32_t MPopupList::iRowAtPoint(const MPoint& point) const {
  const MRect window = pAbsoluteRect();
  if (!bPointInRect(point, window)) return kNoRow;
  const MPoint p(point.x - window.x, point.y - window.y);
  // This test must come before the division, which rounds toward zero and would count a point just
  // above the rows as the first row.
  if (!bPointInRect(p, MRect(kRowsLeft, kRowsTop, textWidth + 8, kRowHeight * visibleRows))) {
    return kNoRow;
  }
  // Gives the item, not the row on the screen: 50 below the window's top with firstVisibleRow 3,
  // (50 - 24) / 20 + 3 is item 4.
  return (p.y - kRowsTop) / kRowHeight + firstVisibleRow;
}

// --- Drawing --------------------------------------------------------------------------------------

void MPopupList::vDrawRow(int32_t r) {
  // r counts from the first visible row. iTrackPointer passes rows unchecked, so one out of view
  // has to be dropped here.
  const int32_t item = firstVisibleRow + r;
  if (r < 0 || r >= visibleRows || item >= itemCount) return;
  MHeldScreenUpdates hold;
  const bool pressed = tracking && item == highlightedRow;
  const int32_t x1 = kRowsLeft;
  const int32_t y1 = kRowsTop + kRowHeight * r;
  const int32_t x2 = x1 + textWidth + 8 - 1;
  const int32_t y2 = y1 + kRowHeight - 1;
  vSetLineColours(RASTER_COPY, pressed ? kPressedRowColour : kRowColour, 0);
  gDrawContext.vBox(x1, y1, x2, y2, BOX_FILLED);
  vSetLineColours(RASTER_COPY, kRowFrame, 0);
  gDrawContext.vBox(x1, y1, x2, y2, BOX_FRAME);
  vSetLineColours(RASTER_COPY, kRowLight, 0);
  gDrawContext.vLine(x1, y1, x2, y1, 0xFFFF);
  gDrawContext.vLine(x1, y1, x1, y2, 0xFFFF);

  const char* text = sItemText(item);
  const int32_t length = iTextBytes(text);
  // A text wider than its row is left out rather than spill over the frame.
  if (8 * length > textWidth + 8) return;
  const int32_t shift = pressed ? 1 : 0;
  gDrawContext.vSetTextColours(kRowLight, kRowColour, RASTER_TRANSPARENT);
  // Centres the text in its row: textWidth 80 and 5 characters give (88 - 40) / 2 + 4 = 28. A
  // pressed row moves its text 1 right and 1 down.
  gDrawContext.textPos = MPoint((textWidth + 8 - 8 * length) / 2 + kRowsLeft + shift,
                                kRowHeight * r + 26 + shift);
  gDrawContext.vPrintChars(text, length);
}

int32_t MPopupList::iFillClient() {
  MWindow::iFillClient();
  for (int32_t r = 0; r < visibleRows; ++r) vDrawRow(r);
  return 1;
}

// --- Input -----------------------------------------------------------------------------------------

int32_t MPopupList::iTrackPointer() {
  int32_t under = kNoRow;
  // The row is looked up before the button is tested, so the position at release decides the pick.
  // If the button is already up on entry, the row under the pointer is picked at once.
  for (;;) {
    int32_t x = 0;
    int32_t y = 0;
    bool left = false;
    bool right = false;
    vReadMouseButtons(x, y, left, right);
    under = iRowAtPoint(MPoint(x, y));
    if (!left) break;
    if (!tracking || under != highlightedRow) {
      const int32_t previous = highlightedRow;
      // Both fields change before the redraw, since vDrawRow chooses the look from them: the old
      // row turns normal, the new one pressed.
      highlightedRow = under;
      tracking = true;
      vDrawRow(previous - firstVisibleRow);
      vDrawRow(under - firstVisibleRow);
    }
    vIdleWait();
  }
  if (tracking) {
    tracking = false;
    vDrawRow(highlightedRow - firstVisibleRow);
  }
  // A release off the rows ends only the tracking; the list stays open for another try.
  if (under != kNoRow) {
    highlightedRow = under;
    pickedRow = static_cast<int16_t>(under);
    vEndModal(under);
  }
  return under;
}

int32_t MPopupList::iOnCommand(MEvent& event) {
  MWindow::iOnCommand(event);
  if (event.type != EVENT_LEFT_CLICK) return 0;
  if (event.code == WINDOW_COMMAND_DRAG || event.code == kScrollEventDone) return 0;
  if (bScrollCommand(event.code)) {
    // The rows follow the scroll bar, but no further than the last full page.
    firstVisibleRow = std::clamp(scroll.position.y, 0, std::max(0, itemCount - visibleRows));
    for (int32_t r = 0; r < visibleRows; ++r) vDrawRow(r);
    event.type = EVENT_NONE;
    return 0;
  }
  iTrackPointer();
  return 0;
}

bool MPopupList::bOnLeftButton(MEvent& event) {
  if (bPointInRect(MPoint(event.x, event.y), MRect(0, 0, rect.w, rect.h))) {
    return MWindow::bOnLeftButton(event);
  }
  vEndWithoutPick();
  vWaitButtonsUp();
  return false;
}

bool MPopupList::bOnRightButton(MEvent& event) {
  // A left press outside always ends the run; a right click does so only if the base handler
  // returns true.
  if (MWindow::bOnRightButton(event)) vEndWithoutPick();
  vWaitButtonsUp();
  return false;
}

// --- Running a list ---------------------------------------------------------------------------------

int32_t iRunPopupList(int32_t x, int32_t y, int32_t count, const char* const* texts,
                      const int16_t* numbers, const char* title, int32_t minimumWidth,
                      int32_t rows, int32_t* firstRow, int32_t* highlightedRow) {
  // The press that called up the list must be over first, or it could be taken for a pick.
  vWaitButtonsUp();
  gPopupList.vSetItems(x, y, count, texts, numbers, title, minimumWidth, rows,
                       firstRow != nullptr ? *firstRow : 0);
  int32_t result = kNoRow;
  {
    MMenuLock locked(kPopupMenuState, kPopupLockBits);
    result = iRunModal();
  }
  // firstRow is read before the run and written after it, so a caller can reopen the list at the
  // same scroll place.
  if (firstRow != nullptr) *firstRow = gPopupList.firstVisibleRow;
  if (highlightedRow != nullptr) *highlightedRow = gPopupList.highlightedRow;
  gPopupList.vClose();
  gModalResult = kNoModalResult;
  gModalDone = 0;
  // A run left without a pick ends here as kNoRow, whatever out-of-range value it gave.
  if (result < 0 || result >= gPopupList.itemCount) result = kNoRow;
  return result;
}

int32_t iPopupList(int32_t x, int32_t y, int32_t count, const char* const* texts,
                   const int16_t* numbers, const char* title, int32_t minimumWidth, int32_t rows) {
  return iRunPopupList(x, y, count, texts, numbers, title, minimumWidth, rows, nullptr, nullptr);
}

int32_t iPopupListAt(const MPoint& at, int32_t count, const char* const* texts,
                     const int16_t* numbers, const char* title, int32_t minimumWidth, int32_t rows) {
  return iPopupList(at.x, at.y, count, texts, numbers, title, minimumWidth, rows);
}

int32_t iPopupMessageRange(int32_t x, int32_t y, int32_t count, int32_t firstMessage,
                           const char* title, int32_t minimumWidth, int32_t rows) {
  count = std::max(count, 0);
  MHostBuffer list;
  // One entry more than count, for the closing -1: three messages from 500 become 500, 501, 502,
  // -1. The buffer must last until iPopupList returns, because rows look up their numbers whenever
  // they are drawn.
  if (!list.bAllocate((static_cast<size_t>(count) + 1) * sizeof(int16_t))) return -1;
  auto* numbers = reinterpret_cast<int16_t*>(list.pText());
  for (int32_t i = 0; i < count; ++i) numbers[i] = static_cast<int16_t>(firstMessage + i);
  numbers[count] = -1;
  return iPopupList(x, y, count, nullptr, numbers, title, minimumWidth, rows);
}

int32_t iPopupMessageRangeAt(const MPoint& at, int32_t count, int32_t firstMessage,
                             const char* title, int32_t minimumWidth, int32_t rows) {
  return iPopupMessageRange(at.x, at.y, count, firstMessage, title, minimumWidth, rows);
}

void vResetPopupListForTest() {
  gPopupList.vClose();
  gPopupList.vDestroy();
  // Drops the pointers to the last caller's arrays, which may no longer exist.
  gPopupList.itemTexts = nullptr;
  gPopupList.itemNumbers = nullptr;
  gPopupList.itemCount = 0;
  gPopupList.visibleRows = 0;
  gPopupList.firstVisibleRow = 0;
}
