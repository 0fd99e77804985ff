// The list window's data, creation, filling, geometry and drawing. What it does
// while open (clicks, commands, sorting, marking, scrolling) is in
// list_window_input.cpp.
#include "ui/list_window.h"

#include <algorithm>
#include <iterator>

#include "platform/draw.h"
#include "platform/draw_context.h"
#include "platform/format.h"
#include "platform/surface.h"
#include "platform/util.h"

// The rows area starts 20 pixels in and 100 down, and the window is 40 wider and 120 higher than
// it. That leaves 20 pixels to the right and below, where the scrollers go. pLayout, pMinSize and
// pMaxSize all convert between the two sizes with these values, so they must change together.
const MPoint gListAreaOffset(20, 100);
const MPoint gListFrameExtra(40, 120);
// One array shared by every list window, with a slot for each of the kMaxListRows rows that
// vSetContents lets through.
int32_t gListSortKeys[kMaxListRows];

namespace {

// The fixed column alone: what an empty column list stands for.
const int32_t kFixedColumnOnly[2] = {0, kListColumnsEnd};

constexpr uint32_t kListStyle = 0x3B01;  // frame 1, OK, cancel, size grip and zoom, title bar
// The least widths are for the rows area; pMinSize adds the frame's 40. That gives windows of 260,
// or 312 with the close button, and in both the leftmost button on the right starts at 136 (260 -
// 124 or 312 - 176), just clear of the mark buttons, which can reach 104 + 24 = 128.
constexpr int32_t kLeastWidth = 220;
constexpr int32_t kLeastWidthWithClose = 48 + 224;
constexpr int32_t kScrollerBreadth = 16;
constexpr int32_t kLeastScrollerLength = 80;
constexpr int32_t kOptionButtonSize = 24;
constexpr int32_t kOptionButtonStep = 28;
constexpr int32_t kOptionRowTop = 28;
constexpr int32_t kOptionRowBottom = 52;
// The place after three option pairs: 20 + 3 * 28 = 104. vPlaceButtons moves the mark buttons left
// when a pair before them is hidden.
constexpr int32_t kMarkButtonsX = 104;
constexpr int32_t kBottomButtonsTop = 40;

// Window-frame pictures.
constexpr int32_t kOptionPictures = 237;  // 237-242 for the commands 256-261
constexpr int32_t kMarkAllPicture = 243;
constexpr int32_t kClearMarksPicture = 244;
constexpr int32_t kClosePicture = 194;
constexpr int32_t kBrowseCancelPicture = 151;
constexpr int32_t kCancelPicture = 154;

// Cell colours.
constexpr int32_t kLight = 23;
constexpr int32_t kDark = 16;
constexpr int32_t kHeadingBackground = 134;
constexpr int32_t kHeadingPressedBackground = 30;
constexpr int32_t kEvenRowBackground = 205;
constexpr int32_t kOddRowBackground = 206;
constexpr int32_t kEvenMarkedBackground = 58;
constexpr int32_t kOddMarkedBackground = 50;

struct MArrowPictures {
  int32_t normal;
  int32_t pressed;
};

void vSetArrowPictures(MScrollArrow& arrow, MArrowPictures p) {
  arrow.normalPicture = p.normal;
  arrow.pressedPicture = p.pressed;
}

// The list must not be null. Counting stops at kMaxListColumns even when no end mark was found, so
// an unterminated list is read no further than that.
int32_t iCountColumns(const int32_t* list) {
  int32_t n = 0;
  while (n < kMaxListColumns && list[n] != kListColumnsEnd) ++n;
  return n;
}

// The caller's array is kept by pointer, not copied, and pLayout reads it again at each layout, so
// it must outlive the list's use of it. Null and a list holding just the end mark both become the
// fixed column, so there is at least one column to lay out.
const int32_t* pColumnsOrFixed(const int32_t* list) {
  return list == nullptr || list[0] == kListColumnsEnd ? kFixedColumnOnly : list;
}

void vSetFlag(uint16_t& word, uint16_t bit, bool on) {
  word = static_cast<uint16_t>(on ? (word | bit) : (word & ~bit));
}

void vSetPressed(MButton& button, bool pressed) {
  if (pressed) {
    button.state |= BUTTON_PRESSED;
  } else {
    button.state &= ~BUTTON_PRESSED;
  }
}

// A console waiting for the second byte of a character would pair it with the next
// text's first byte; every cell starts and ends with a console in its normal state.
void vDropPendingLeadByte() {
  if (gText.escapeState >= 0x81) gText.escapeState = 0;
}

}  // namespace

// Cuts the text to at most n bytes without splitting a double-byte character, and gives the length
// left. The terminator may land on text[n], so the buffer needs n + 1 bytes. With n = 3 and two
// double-byte characters, the first moves the position to 2, the second would end at 4, and the
// text is cut at 2. A lead byte with nothing after it is cut off too.
int32_t iCutSjisText(char* text, int32_t n) {
  int32_t at = 0;
  while (at < n && text[at] != '\0') {
    if (bSjisLeadByte(static_cast<uint8_t>(text[at]))) {
      // Both bytes fit, or neither stays.
      if (text[at + 1] == '\0' || at + 2 > n) break;
      at += 2;
    } else {
      at += 1;
    }
  }
  text[at] = '\0';
  return at;
}

// --- Creation ------------------------------------------------------------------------------

MListWindow::MListWindow()
    : activeColumns(kFixedColumnOnly),
      firstColumns(kFixedColumnOnly),
      secondColumns(kFixedColumnOnly) {
  // Until the layout uses them, the scrollers stay out of sight and out of reach.
  rowScroller.enabled = 0;
  columnScroller.enabled = 0;
}

MListWindow::~MListWindow() = default;

// Puts the list into its empty state and builds the window with all its buttons, some of them
// hidden. The mark array stays the caller's: it may be null, else it needs an entry for every row
// later given to vSetContents, which supplies the rows and the real layout.
void MListWindow::vCreate(uint16_t flagsWord, int32_t windowId, uint8_t* markArray) {
  firstColumns = kFixedColumnOnly;
  secondColumns = kFixedColumnOnly;
  activeColumns = kFixedColumnOnly;
  columnCount = 1;
  remembered = nullptr;
  topRow = 0;
  firstColumn = 1;
  rowsPerPage = 0;
  rowCount = 0;
  markLimit = 0;
  markCount = 0;
  marks = markArray;
  listFlags = flagsWord;

  // A provisional place, in the middle half of the usable area: 640 by 480 gives a window of 320
  // by 240 at (160, 120). It stays the normal size unless a remembered state brings another.
  const MRect usable = pUsableScreenRect();
  normalPosition = MPoint(usable.w / 4, usable.h / 4);
  normalSize = MPoint(usable.w / 2, usable.h / 2);
  const uint32_t modal = (listFlags & LIST_BROWSE) != 0 ? 0u : uint32_t{CONTAINER_MODAL};
  MWindow::vCreate(normalPosition.x, normalPosition.y, normalSize.x, normalSize.y, modal,
                   kListStyle, gEmptyText, windowId);

  rowScroller.enabled = 0;
  columnScroller.enabled = 0;
  vAddChild(&rowScroller);
  vAddChild(&columnScroller);

  // This rectangle is a placeholder; pLayout sets the button against the window's right edge once
  // the width is known.
  closeButton.pCopyFrom(MIconButton(LIST_COMMAND_CLOSE, MRect(132, 40, 48, 24), kClosePicture));
  closeButton.margin = 16;
  closeButton.vSetShown((listFlags & LIST_CLOSE_BUTTON) != 0);
  vAddChild(&closeButton);

  for (int32_t i = 0; i < 6; ++i) {
    // Index, command and picture run in step, so the six commands must stay consecutive. Even
    // indexes are the upper button of a pair and odd ones the lower: i = 3 stands at x = 20 + 28 =
    // 48, y = 28 + 24 = 52, with picture 240. pLayout and vPlaceButtons rely on the same order:
    // 0-1 sorting, 2-3 column sets, 4-5 window size.
    MListRowButton& b = optionButtons[static_cast<size_t>(i)];
    b.pCopyFrom(MIconButton(static_cast<uint32_t>(LIST_COMMAND_ASCENDING + i),
                            MRect(20 + kOptionButtonStep * (i / 2), kOptionRowTop + 24 * (i % 2),
                                  kOptionButtonSize, kOptionButtonSize),
                            kOptionPictures + i));
    b.margin = 16;
    vAddChild(&b);
  }
  for (int32_t i = 0; i < 2; ++i) {
    MIconButton& b = markButtons[static_cast<size_t>(i)];
    b.pCopyFrom(MIconButton(static_cast<uint32_t>(LIST_COMMAND_MARK_ALL + i),
                            MRect(kMarkButtonsX, kOptionRowTop + 24 * i, kOptionButtonSize,
                                  kOptionButtonSize),
                            i == 0 ? kMarkAllPicture : kClearMarksPicture));
    b.margin = 16;
    vAddChild(&b);
  }
  if ((listFlags & LIST_PICK_REQUIRED) != 0 && cancelButton) cancelButton->vSetShown(false);

  // The place is kept in origin and rect holds the size alone, at (0, 0); vOpen and vClose put the
  // two together again.
  origin = normalPosition;
  rect = MRect(0, 0, normalSize.x, normalSize.y);
}

// The buttons and scrollers are members of this object, so they are unlinked from the child list
// before the base class takes the window down.
void MListWindow::vDestroy() {
  for (MListRowButton& b : optionButtons) vRemoveChild(&b);
  for (MIconButton& b : markButtons) vRemoveChild(&b);
  vRemoveChild(&closeButton);
  vRemoveChild(&rowScroller);
  vRemoveChild(&columnScroller);
  MWindow::vDestroy();
}

void MListWindow::vOnRecordPicked(int32_t) {}

void MListWindow::vClearRecordMarks() {}

// Turns a set of column bits into an index list closed by the end mark, lowest bit first: a low
// mask of 5 gives 0, 2, end and answers 2. The destination needs one entry more than the bits set.
// The column count limits the high mask alone, so the low mask must hold no bits past the last
// column.
int32_t MListWindow::iMaskToIndexList(int32_t* destination, uint32_t lowMask, uint32_t highMask,
                                      int32_t columns) {
  int32_t n = 0;
  for (int32_t bit = 0; bit < 32; ++bit) {
    if ((lowMask & (1u << bit)) != 0) destination[n++] = bit;
  }
  if (columns > 32) {
    // With 40 columns the bits 0 to 7 of the high mask are read, as columns 32 to 39. The cap at
    // 32 keeps the shift within the width of the mask.
    const int32_t high = std::min(columns - 32, 32);
    for (int32_t bit = 0; bit < high; ++bit) {
      if ((highMask & (1u << bit)) != 0) destination[n++] = 32 + bit;
    }
  }
  destination[n] = kListColumnsEnd;
  return n;
}

// --- Opening and closing ---------------------------------------------------------------------

void MListWindow::vOpen() { vOpenAtRect(MRect(origin, rect.pSize())); }

void MListWindow::vClose() {
  // A window that is not shown leaves the remembered state alone, so a second close cannot
  // overwrite what the first one saved.
  if ((flags & CONTAINER_SHOWN) == 0) return;
  if (remembered != nullptr) {
    remembered->rect = MRect(origin, rect.pSize());
    remembered->normalRect = MRect(normalPosition, normalSize);
    remembered->topRow = static_cast<uint16_t>(topRow);
    remembered->firstColumn = static_cast<uint16_t>(firstColumn);
    remembered->flags = listFlags;
  }
  MWindow::vClose();
}

// --- Filling -----------------------------------------------------------------------------------

void MListWindow::vSetContents(MListState* state, const int32_t* columns1, const int32_t* columns2,
                               int32_t rows, int32_t limit, const char* titleText) {
  firstColumns = pColumnsOrFixed(columns1);
  secondColumns = pColumnsOrFixed(columns2);
  remembered = state;
  // The sort keys and every row loop are sized for the largest list of the game.
  rowCount = std::clamp(rows, 0, kMaxListRows);
  // Provisional, as the page size depends on the window's height; pLayout works out the real one.
  rowsPerPage = rowCount;
  markLimit = std::max(limit, 0);

  MRect requested(MPoint(kListCentred, kListCentred), normalSize);
  if ((listFlags & LIST_RESUME) != 0 && state != nullptr) {
    // Resuming takes the whole saved flag word, so the tests of listFlags from here on, including
    // those in vPlaceButtons, see the saved options and not the ones given to vCreate.
    listFlags = state->flags;
    topRow = state->topRow;
    // Position 0 is the fixed column, which is always drawn, so scrolling starts at 1 even if the
    // state holds 0.
    firstColumn = std::max<int32_t>(state->firstColumn, 1);
    requested = state->rect;
    normalPosition = state->normalRect.pPos();
    normalSize = state->normalRect.pSize();
    // Marks beyond the limit (the limit may be smaller this time) are dropped in
    // row order.
    markCount = 0;
    if (marks != nullptr) {
      for (int32_t row = 0; row < rowCount; ++row) {
        // With a limit of 2 and marks on rows 1, 4 and 7, the count reaches 2 at row 4 and row 7
        // is cleared. A limit of 0 clears every row.
        if (markCount >= markLimit) {
          marks[row] = 0;
        } else if (marks[row] != 0) {
          ++markCount;
        }
      }
    }
  } else {
    // A fresh opening takes the place, the sizes and three option bits from the state, but starts
    // at the first row and column with a mark count of 0. Without a state the window is centred at
    // its normal size.
    if (state != nullptr) {
      for (uint16_t bit : {LIST_ENLARGED, LIST_ALL_COLUMNS, LIST_ASCENDING}) {
        vSetFlag(listFlags, bit, (state->flags & bit) != 0);
      }
      requested = state->rect;
      normalPosition = state->normalRect.pPos();
      normalSize = state->normalRect.pSize();
    }
    topRow = 0;
    firstColumn = 1;
    markCount = 0;
    vClearRecordMarks();
  }

  // The layout comes first: it settles the columns, the page, the scrollers and the button places,
  // and gives the rectangle the window is then opened at.
  const MRect r = pLayout(requested);
  // The pointers are compared, not the characters: null or gEmptyText itself leaves the present
  // title standing.
  if (titleText != nullptr && titleText != gEmptyText) vSetTitle(titleText);
  vPlaceButtons();
  vOpenAt(r.x, r.y, r.w, r.h);
}

// Decides which buttons show, from the flags, the row count and the mark limit, and closes the
// gaps between them. It runs after the flags may have been replaced by a saved state, so it
// repeats choices vCreate made from the original ones.
void MListWindow::vPlaceButtons() {
  const bool browse = (listFlags & LIST_BROWSE) != 0;
  closeButton.vSetShown((listFlags & LIST_CLOSE_BUTTON) != 0);
  if (okButton) okButton->vSetShown(!browse && markLimit >= 2);
  if (cancelButton) {
    cancelButton->vSetShown((listFlags & LIST_PICK_REQUIRED) == 0);
    cancelButton->picture = browse ? kBrowseCancelPicture : kCancelPicture;
  }

  // The option buttons stand in pairs, one above the other, from the left.
  int32_t x = 20;
  // The position advances for shown pairs only. A list of one row with free columns hides the
  // sorting pair, so the column pair stands at 20 and the size pair at 48; with everything shown
  // the pairs stand at 20, 48, 76 and 104.
  const auto place = [&x](MIconButton& upper, MIconButton& lower, bool shown) {
    upper.vSetShown(shown);
    lower.vSetShown(shown);
    if (!shown) return;
    upper.rect = MRect(x, kOptionRowTop, kOptionButtonSize, kOptionButtonSize);
    lower.rect = MRect(x, kOptionRowBottom, kOptionButtonSize, kOptionButtonSize);
    x += kOptionButtonStep;
  };
  place(optionButtons[0], optionButtons[1], rowCount > 1);
  place(optionButtons[2], optionButtons[3], (listFlags & LIST_FIXED_COLUMNS) == 0);
  place(optionButtons[4], optionButtons[5], true);
  place(markButtons[0], markButtons[1], !browse && markLimit >= 2);
}

// A missing mark array and a row outside the list both count as unmarked, so callers need not
// check first.
bool MListWindow::bMarked(int32_t row) const {
  return marks != nullptr && row >= 0 && row < rowCount && marks[row] != 0;
}

// --- Geometry ----------------------------------------------------------------------------------

int32_t MListWindow::iColumnChars(int32_t position) {
  if (position < 0 || position >= columnCount) return 0;
  // The cell buffer holds 36 characters, a field's extra one and the end.
  return std::clamp(iColumnWidth(position), 0, kMaxColumnChars);
}

// Eight pixels a character and eight for the borders: 10 characters take 88. A position outside
// the columns still gives 8, not 0, so loops adding up widths must stop at columnCount themselves.
int32_t MListWindow::iColumnPixels(int32_t position) { return 8 * iColumnChars(position) + 8; }

// Room for one row, the fixed column and the widest other column, so that any column can be
// scrolled fully into view. A fixed column of 88 and a widest one of 168 need 256, more than 220,
// and make the window 296 wide.
MPoint MListWindow::pMinSize() {
  const int32_t least = (listFlags & LIST_CLOSE_BUTTON) != 0 ? kLeastWidthWithClose : kLeastWidth;
  int32_t widest = 0;
  for (int32_t p = 1; p < columnCount; ++p) widest = std::max(widest, iColumnPixels(p));
  return MPoint(std::max(least, iColumnPixels(0) + widest) + gListFrameExtra.x,
                kListRowHeight + gListFrameExtra.y);
}

// Large enough for every column and for the rows up to kListMostRowsShown. With no rows the height
// is the frame alone, and pLayout then raises the window to pMinSize.
MPoint MListWindow::pMaxSize() {
  const int32_t least = (listFlags & LIST_CLOSE_BUTTON) != 0 ? kLeastWidthWithClose : kLeastWidth;
  int32_t total = 0;
  for (int32_t p = 0; p < columnCount; ++p) total += iColumnPixels(p);
  return MPoint(std::max(least, total) + gListFrameExtra.x,
                std::min(rowCount, kListMostRowsShown) * kListRowHeight + gListFrameExtra.y);
}

// Counts the whole columns that fit beside the fixed one, starting from the given position. In an
// area 300 wide with a fixed column of 88, columns of 108, 96 and 80 reach 196, 292 and 372, so
// two fit. A column cut off at the edge is not counted; vDrawRow draws it separately.
int32_t MListWindow::iColumnsFitting(int32_t first) {
  int32_t used = iColumnPixels(0);
  int32_t n = 0;
  for (int32_t p = std::max(first, 1); p < columnCount; ++p) {
    used += iColumnPixels(p);
    if (used > rowsArea.w) break;
    ++n;
  }
  return n;
}

// Walks back from end, which is itself excluded, to the earliest start from which all columns
// before end fit beside the fixed one. With the widths 108, 96 and 80 after a fixed 88 in an area
// of 300, end = 4 adds up 168 and 264, then 372 is too much, so the start is 2.
int32_t MListWindow::iFirstColumnForEnd(int32_t end) {
  int32_t used = iColumnPixels(0);
  int32_t start = end;
  while (start > 1) {
    const int32_t next = used + iColumnPixels(start - 1);
    if (next > rowsArea.w) break;
    used = next;
    --start;
  }
  return std::max(start, 1);
}

// Finds the column whose heading is under the point, in window coordinates. The search goes from
// the fixed column straight to firstColumn, since columns scrolled off take no width. A column
// only partly visible still counts; the filler past the last one does not.
int32_t MListWindow::iColumnAtPoint(const MPoint& point) {
  const MRect heading(rowsArea.x, rowsArea.y - kListRowHeight, rowsArea.w, kListRowHeight);
  if (!bPointInRectInterior(point, heading)) return kListNoRow;
  const int32_t dx = point.x - rowsArea.x;
  int32_t right = iColumnPixels(0);
  if (dx < right) return 0;
  for (int32_t p = firstColumn; p < columnCount; ++p) {
    right += iColumnPixels(p);
    if (right > dx) return p;
  }
  return kListNoRow;
}

// Only the height is looked at, so a caller that cares about the sides must test x itself.
int32_t MListWindow::iRowAtPoint(const MPoint& point) const {
  const int32_t dy = point.y - rowsArea.y;
  // Tested before dividing: division rounds towards zero, so a point just above the rows would
  // otherwise count as being on the first one.
  if (dy < 0) return kListNoRow;
  const int32_t r = dy / kListRowHeight;
  if (r < std::min(rowCount - topRow, rowsPerPage)) return topRow + r;
  return kListNoRow;
}

// Fits the window to the request and the screen, and updates everything that depends on its size.
// The steps build on each other: the column set gives the least and largest sizes, these give the
// window size, that gives the rows area, and the scrollers need the area. The window is not moved
// here; the caller gets the rectangle to open.
MRect MListWindow::pLayout(const MRect& requested) {
  activeColumns = (listFlags & LIST_ALL_COLUMNS) != 0 ? secondColumns : firstColumns;
  columnCount = std::max(iCountColumns(activeColumns), 1);
  visibleColumns = columnCount - 1;

  const MRect usable = pUsableScreenRect();
  const MPoint least = pMinSize();
  MPoint largest = pMaxSize();
  largest.x = std::min(largest.x, usable.w);
  largest.y = std::min(largest.y, usable.h);
  // Rounded down to whole rows after the screen limit, so that the largest size is one the window
  // can really take and the comparison with it below can succeed.
  largest.y = std::min((largest.y - gListFrameExtra.y) / kListRowHeight, kListMostRowsShown) *
                  kListRowHeight + gListFrameExtra.y;
  if (sizeGrip) {
    sizeGrip->vSetFirstSize(least);
    sizeGrip->vSetSecondSize(largest);
  }
  if (zoomButton) zoomButton->vSetSize(largest);

  MPoint size = largest;
  if ((listFlags & LIST_ENLARGED) == 0) {
    size = MPoint(std::min(requested.w, largest.x), std::min(requested.h, largest.y));
  }
  // The least size is applied last and wins even over the largest, so one row and one whole column
  // beside the fixed one always have room.
  size.x = std::max(size.x, least.x);
  size.y = std::max(size.y, least.y);
  size.y = gListFrameExtra.y + (size.y - gListFrameExtra.y) / kListRowHeight * kListRowHeight;

  MPoint position = requested.pPos();
  // Centring needs the special value in both coordinates; in one alone it is taken as a position.
  if (position.x == kListCentred && position.y == kListCentred) {
    position = MPoint((usable.w - size.x) / 2, (usable.h - size.y) / 2);
  }
  // The left edge moves down to a multiple of 8: 123 becomes 120.
  position.x &= ~7;

  // Set from the outcome, not the request: a window dragged to its largest size counts as
  // enlarged, and the size buttons pressed below show it.
  vSetFlag(listFlags, LIST_ENLARGED, size == largest);

  rowsArea = MRect(gListAreaOffset, pPointMinusPoint(size, gListFrameExtra));
  rowsPerPage = rowsArea.h / kListRowHeight;
  // Keeps the last page full: with 30 rows, 10 to a page, a top row of 25 becomes 20. When all
  // rows fit the difference is 0 or less and the list starts at row 0.
  topRow = std::max(0, std::min(topRow, rowCount - rowsPerPage));
  vPlaceScrollers();

  vSetPressed(optionButtons[4], (listFlags & LIST_ENLARGED) != 0);
  vSetPressed(optionButtons[5], (listFlags & LIST_ENLARGED) == 0);
  vSetPressed(optionButtons[2], (listFlags & LIST_ALL_COLUMNS) != 0);
  vSetPressed(optionButtons[3], (listFlags & LIST_ALL_COLUMNS) == 0);
  vSetPressed(optionButtons[0], (listFlags & LIST_ASCENDING) != 0);
  vSetPressed(optionButtons[1], (listFlags & LIST_ASCENDING) == 0);

  vLayoutTitleBar(size);
  // Measured from the right edge in steps of 52, a 48 wide button and a gap of 4: cancel
  // outermost, then OK, then close.
  if (okButton) okButton->rect = MRect(size.x - 124, kBottomButtonsTop, 48, 24);
  if (cancelButton) cancelButton->rect = MRect(size.x - 72, kBottomButtonsTop, 48, 24);
  closeButton.rect = MRect(size.x - 176, kBottomButtonsTop, 48, 24);
  return MRect(position, size);
}

// Shows each scroller only when something is out of view and gives it its range. It needs
// rowsArea, rowsPerPage and topRow already settled, and it settles firstColumn and visibleColumns
// itself.
void MListWindow::vPlaceScrollers() {
  const MRect& a = rowsArea;
  rowScroller.enabled = rowsPerPage < rowCount ? 1 : 0;
  if (rowScroller.enabled != 0) {
    vSetArrowPictures(rowScroller.downArrow, {316, 324});
    vSetArrowPictures(rowScroller.pageDownArrow, {320, 328});
    vSetArrowPictures(rowScroller.upArrow, {319, 327});
    vSetArrowPictures(rowScroller.pageUpArrow, {323, 331});
    rowScroller.origin.y = 0;
    rowScroller.extent.y = rowCount;
    rowScroller.visible.y = rowsPerPage;
    rowScroller.position.y = topRow;
    // A scroller needs 80 pixels. Beside a lower rows area it keeps its bottom end in line and
    // grows upwards: an area 48 high puts its top 32 pixels above the first row.
    if (a.h < kLeastScrollerLength) {
      rowScroller.vSetRect(a.x + a.w, a.y + a.h - kLeastScrollerLength, kScrollerBreadth,
                           kLeastScrollerLength);
    } else {
      rowScroller.vSetRect(a.x + a.w, a.y, kScrollerBreadth, a.h);
    }
  }

  // The furthest start that still shows the last column; scrolling beyond it would only add empty
  // space. The visible columns are counted after firstColumn has been limited to it, since the
  // count depends on the start.
  const int32_t lastStart = iFirstColumnForEnd(columnCount);
  firstColumn = std::max(1, std::min(firstColumn, lastStart));
  visibleColumns = iColumnsFitting(firstColumn);
  columnScroller.enabled = lastStart > 1 ? 1 : 0;
  if (columnScroller.enabled != 0) {
    vSetArrowPictures(columnScroller.rightArrow, {318, 326});
    vSetArrowPictures(columnScroller.pageRightArrow, {322, 330});
    vSetArrowPictures(columnScroller.leftArrow, {317, 325});
    vSetArrowPictures(columnScroller.pageLeftArrow, {321, 329});
    // Positions 1 .. last start.
    columnScroller.origin.x = 1;
    columnScroller.visible.x = 0;
    columnScroller.extent.x = lastStart;
    columnScroller.position.x = firstColumn;
    const int32_t fixed = iColumnPixels(0);
    // The scroller spans the scrolling columns only, leaving out the fixed one. If they are
    // narrower than 80 it keeps its right end and reaches back under the fixed column.
    const int32_t w = a.w - fixed;
    if (w < kLeastScrollerLength) {
      columnScroller.vSetRect(a.x + a.w - kLeastScrollerLength, a.y + a.h, kLeastScrollerLength,
                              kScrollerBreadth);
    } else {
      columnScroller.vSetRect(a.x + fixed, a.y + a.h, w, kScrollerBreadth);
    }
  }
}

// --- Drawing -----------------------------------------------------------------------------------

void MListWindow::vDrawCell(int32_t row, int32_t position, int32_t marked) {
  const bool heading = row == kListHeadingRow;
  // Rows off the page are skipped, so a caller may redraw a row without knowing whether it shows.
  // The heading stands above the page and is let through.
  if (!heading && (row - topRow < 0 || row - topRow >= rowsPerPage)) return;
  // One position past the last column is allowed: it stands for the filler up to the right edge.
  if (position < 0 || position > columnCount) return;

  MRect cell;
  cell.y = heading ? rowsArea.y - kListRowHeight : rowsArea.y + kListRowHeight * (row - topRow);
  cell.h = kListRowHeight;
  cell.x = rowsArea.x;
  if (position > 0) cell.x += iColumnPixels(0);
  // Only columns from firstColumn on take up width. A position scrolled off to the left must not
  // be passed, as it would be drawn in the first visible column's place.
  for (int32_t p = firstColumn; p < position; ++p) cell.x += iColumnPixels(p);
  const bool real = position < columnCount;
  const int32_t chars = real ? iColumnChars(position) : 0;
  cell.w = real ? 8 * chars + 8 : rowsArea.x + rowsArea.w - cell.x;

  if (real) {
    const char* text = heading ? sColumnTitle(position) : sCellText(row, position);
    // The field is one character wider than the cell and is then cut to it, so a double-byte
    // character that straddles the edge goes completely. In a cell of 5, three double-byte
    // characters are cut to two.
    iFormatText(cellText, heading ? "%=*s" : "%-*s", chars + 1, text != nullptr ? text : "");
    iCutSjisText(cellText, chars);
  }

  // The part of the cell that shows: inside the rows area, and one pixel lower for
  // the page's last row so that its bottom line shows.
  MRect shown = cell;
  shown.w = std::min(shown.w, rowsArea.x + rowsArea.w - cell.x);
  const bool lastOfPage = !heading && (row - topRow == rowsPerPage - 1 || row == rowCount - 1);
  if (lastOfPage) shown.h += 1;
  if (shown.w <= 0) return;
  const MRect savedClip = gDrawContext.clip;
  // The clip is in screen coordinates and the cell in window coordinates, hence the move by
  // origin. Intersecting with the clip in force keeps the cell inside what the caller allowed;
  // each way out after the clip is set has to restore it.
  const MRect visible = pRectIntersection(pRectMoved(shown, origin), savedClip);
  if (visible.bEmpty()) return;
  gDrawContext.vSetClip(visible);

  const int32_t x1 = cell.x;
  const int32_t y1 = cell.y;
  const int32_t x2 = cell.x + cell.w;  // the outline's right and bottom lines are shared
  const int32_t y2 = cell.y + cell.h;  // with the next cell
  if (!real) {
    vSetLineColours(RASTER_COPY, windowColour, 0);
    // The filler has no text or plate, just the window colour and a dark line at its left, which
    // closes off the last column. A filler too narrow to have an inside gets the line alone.
    if (x2 - 1 >= x1 + 1) gDrawContext.vBox(x1 + 1, y1, x2 - 1, y2, BOX_FILLED);
    vSetLineColours(RASTER_COPY, kDark, 0);
    gDrawContext.vSolidLine(MPoint(x1, y1), MPoint(x1, y2));
    gDrawContext.vSetClip(savedClip);
    return;
  }

  const bool sunk = marked != 0;
  int32_t ink = kDark;
  // The shade follows the row's number in the list, not its place on the page, so a row keeps its
  // colour when the list scrolls.
  int32_t paper = (row & 1) != 0 ? kOddRowBackground : kEvenRowBackground;
  if (heading) {
    ink = kLight;
    paper = sunk ? kHeadingPressedBackground : kHeadingBackground;
  } else if (sunk) {
    ink = kLight;
    paper = (row & 1) != 0 ? kOddMarkedBackground : kEvenMarkedBackground;
  }
  vSetLineColours(RASTER_COPY, paper, 0);
  gDrawContext.vBox(x1, y1, x2, y2, BOX_FILLED);

  int32_t tx = x1 + 3;
  // Headings with an odd number of characters start 4 pixels, half a character, further left: 9
  // characters start at x1 - 1, 10 at x1 + 3.
  if (heading && ((chars + 1) & 1) == 0) tx = x1 - 1;
  // Text on a sunken plate moves one pixel right and down along with it.
  const int32_t shift = sunk ? 1 : 0;
  vDropPendingLeadByte();
  gDrawContext.vSetTextColours(ink, paper, RASTER_COPY);
  gDrawContext.textPos = MPoint(tx + shift, y1 + 2 + shift);
  gDrawContext.vPrintChars(cellText, chars);
  vDropPendingLeadByte();

  // The plate: raised, or sunken when marked (pressed for a heading).
  if (sunk) {
    vSetLineColours(RASTER_COPY, kDark, 0);
    gDrawContext.vSolidLine(MPoint(x1 + 1, y1 + 1), MPoint(x2 - 1, y1 + 1));
    gDrawContext.vSolidLine(MPoint(x1 + 1, y1 + 1), MPoint(x1 + 1, y2 - 1));
  } else {
    vSetLineColours(RASTER_COPY, kLight, 0);
    gDrawContext.vSolidLine(MPoint(x1 + 1, y1 + 1), MPoint(x2 - 1, y1 + 1));
    gDrawContext.vSolidLine(MPoint(x1 + 1, y1 + 1), MPoint(x1 + 1, y2 - 1));
    vSetLineColours(RASTER_COPY, kDark, 0);
    gDrawContext.vSolidLine(MPoint(x1 + 1, y2 - 1), MPoint(x2 - 1, y2 - 1));
    gDrawContext.vSolidLine(MPoint(x2 - 1, y1 + 1), MPoint(x2 - 1, y2 - 1));
  }
  vSetLineColours(RASTER_COPY, kDark, 0);
  // The frame comes last, over the fill and the plate, because its right and bottom lines are also
  // the next cells' left and top ones.
  gDrawContext.vBox(x1, y1, x2, y2, BOX_FRAME);
  gDrawContext.vSetClip(savedClip);
}

// Draws the fixed column, the whole visible columns and then one cell more. The heading is drawn
// unpressed here, as it cannot be marked.
void MListWindow::vDrawRow(int32_t row) {
  const int32_t marked = row != kListHeadingRow && bMarked(row) ? 1 : 0;
  MHeldScreenUpdates hold;
  vDrawCell(row, 0, marked);
  // Limited to columnCount because the extra cell is drawn at this position, and vDrawCell accepts
  // nothing beyond the filler.
  const int32_t end = std::min(firstColumn + visibleColumns, columnCount);
  int32_t p = firstColumn;
  for (; p < end; ++p) vDrawCell(row, p, marked);
  // The partly visible next column, or the filler past the last one.
  vDrawCell(row, p, marked);
}

// Draws only rows that exist, so an empty list draws nothing. The hold spans the whole page,
// around the one each vDrawRow takes for itself.
void MListWindow::vDrawPage() {
  MHeldScreenUpdates hold;
  const int32_t end = std::min(topRow + rowsPerPage, rowCount);
  for (int32_t row = topRow; row < end; ++row) vDrawRow(row);
}

void MListWindow::vDrawHeadingAndPage() {
  MHeldScreenUpdates hold;
  vDrawRow(kListHeadingRow);
  vDrawPage();
}

// The sort keys belong to no window and keep their values from one list to the next, so a test
// that needs a known start clears them here.
void vResetListWindowsForTest() {
  std::fill(std::begin(gListSortKeys), std::end(gListSortKeys), 0);
}
