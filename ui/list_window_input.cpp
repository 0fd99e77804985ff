// The list window while it is open: sorting by a heading click, marking rows by
// clicking and dragging, picking a row, the buttons and their results, the option
// buttons, and scrolling rows and columns.
#include "ui/list_window.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/desktop.h"
#include "platform/draw_context.h"
#include "platform/input.h"

namespace {

// One sample of the mouse: pReadPointer fills all three fields in one read, so a position and the
// buttons tested with it belong together.
struct MPointer {
  MPoint at;
  bool left = false;
  bool right = false;
};

// The pointer relative to the container being served (pumps one message).
MPointer pReadPointer() {
  MPointer p;
  gMouse.vReadState(p.at.x, p.at.y, p.left, p.right);
  return p;
}

// Used after a right click so that control goes back only once the press is over; idles between
// samples and returns at once when both buttons are already up.
void vWaitBothButtonsUp() {
  for (MPointer p = pReadPointer(); p.left || p.right; p = pReadPointer()) vIdleWait();
}

}  // namespace

// --- Marks -------------------------------------------------------------------------------

void MListWindow::vSetMark(int32_t row, bool marked) {
  // A null mark array and rows outside 0..rowCount - 1 are ignored. The count changes only when a
  // mark really changes, so setting the same mark twice counts once.
  if (marks == nullptr || row < 0 || row >= rowCount) return;
  if (marked && marks[row] == 0) {
    marks[row] = 1;
    ++markCount;
  } else if (!marked && marks[row] != 0) {
    marks[row] = 0;
    markCount = std::max(markCount - 1, 0);
  }
}

void MListWindow::vReportMarks(int32_t value, int32_t row) {
  if (iWindowId() != kTradeTreasureListId) return;
  // The row number itself travels in the pointer argument; it is not an address and must not be
  // dereferenced by the receiver.
  iNotifyWindow(kTradeWindowId, value, reinterpret_cast<void*>(static_cast<intptr_t>(row)));
}

bool MListWindow::bUnmarkAll() {
  if (markCount == 0) return false;
  // The report goes out before the marks are cleared, so the trade window hears of it while they
  // are still set. vOnClearMarks keeps the same order.
  vReportMarks(LIST_REPORT_CLEARING, 0);
  if (marks != nullptr) std::fill(marks, marks + rowCount, uint8_t{0});
  markCount = 0;
  return true;
}

// Marks from row 0 downwards until the limit is reached, with one report for the whole action.
// With a limit of 5 and rows 0 and 3 already marked, rows 1, 2 and 4 are added.
void MListWindow::vOnMarkAll() {
  if (marks == nullptr || markCount >= markLimit) return;
  vReportMarks(LIST_REPORT_MARKING_ALL, 0);
  for (int32_t row = 0; row < rowCount && markCount < markLimit; ++row) vSetMark(row, true);
  MPointerHiddenScope hidden;
  vDrawHeadingAndPage();
}

// Does what bUnmarkAll does and then redraws; with nothing marked it neither reports nor draws.
void MListWindow::vOnClearMarks() {
  if (markCount == 0) return;
  vReportMarks(LIST_REPORT_CLEARING, 0);
  if (marks != nullptr) std::fill(marks, marks + rowCount, uint8_t{0});
  markCount = 0;
  MPointerHiddenScope hidden;
  vDrawHeadingAndPage();
}

// --- Sorting -------------------------------------------------------------------------------

void MListWindow::vSortByColumn(int32_t position) {
  // gListSortKeys has room for kMaxListRows values, so rows beyond that would be neither read nor
  // moved.
  const int32_t rows = std::min(rowCount, kMaxListRows);
  // Each cell value is fetched once, before any swap. From here on the keys stand for the records,
  // so both must move together.
  for (int32_t i = 0; i < rows; ++i) gListSortKeys[i] = iCellValue(i, position);
  const bool ascending = (listFlags & LIST_ASCENDING) != 0;
  // A bubble sort that swaps only strictly misordered neighbours: rows with equal
  // values keep their order, so sorting by one column after another keeps the
  // earlier order among equals.
  int32_t n = rows;
  // Everything from the last swap onwards is already in place, so the next pass stops there.
  // Ascending keys 2, 1, 3, 4 swap once at i = 1; n becomes 1, the next pass compares nothing and
  // the loop ends.
  while (n > 0) {
    int32_t last = 0;
    for (int32_t i = 1; i < n; ++i) {
      const int32_t a = gListSortKeys[i - 1];
      const int32_t b = gListSortKeys[i];
      if (ascending ? b < a : a < b) {
        // Record, key and mark change places as one. Leaving out the key would spoil later
        // comparisons; leaving out the mark would leave it on a different record.
        vSwapRecords(i - 1, i);
        std::swap(gListSortKeys[i - 1], gListSortKeys[i]);
        if (marks != nullptr) std::swap(marks[i - 1], marks[i]);
        last = i;
      }
    }
    n = last;
  }
}

// --- Clicks ----------------------------------------------------------------------------------

void MListWindow::vOnHeadingClick(const MPoint& point) {
  const int32_t position = iColumnAtPoint(point);
  if (position == kListNoRow) return;
  {
    MPointerHiddenScope hidden;
    // The heading is drawn with its marked look for as long as the button is held on it; the last
    // call below takes that look away.
    vDrawCell(kListHeadingRow, position, 1);
    vSortByColumn(position);
    vDrawPage();
  }
  // Ends when the button comes up or the pointer leaves this heading. The sort is already done by
  // then, so moving away does not cancel it.
  for (MPointer p = pReadPointer(); p.left && iColumnAtPoint(p.at) == position;) {
    vIdleWait();
    p = pReadPointer();
  }
  MPointerHiddenScope hidden;
  vDrawCell(kListHeadingRow, position, 0);
}

void MListWindow::vOnRowsClick(const MPoint&) {
  // The row under the pointer follows it: a click toggles that row's mark; a drag
  // marks only the row under the pointer and clears the marks it passes over.
  int32_t previous = kListNoRow;
  for (;;) {
    const MPointer p = pReadPointer();
    const int32_t current = iRowAtPoint(p.at);
    // Work is done only when the row changes, so holding the pointer still does not toggle a mark
    // again and again.
    if (marks != nullptr && current != previous) {
      MPointerHiddenScope hidden;
      // The row being left is unmarked first, which frees its place under the limit. With a limit
      // of 1, a drag from row 4 to row 5 takes the count from 1 to 0 and back to 1.
      if (previous != kListNoRow && marks[previous] != 0) {
        vSetMark(previous, false);
        vDrawRow(previous);
        vReportMarks(LIST_REPORT_UNMARKED, previous);
      }
      if (current != kListNoRow) {
        if (marks[current] != 0) {
          vSetMark(current, false);
          vDrawRow(current);
          vReportMarks(LIST_REPORT_UNMARKED, current);
        } else if (markCount < markLimit) {
          vSetMark(current, true);
          vDrawRow(current);
          vReportMarks(LIST_REPORT_MARKED, current);
        }
      }
      previous = current;
    }
    // Tested after the sample has been handled, so even a click already released is served once,
    // and the place of release decides the final row.
    if (!p.left) break;
    vIdleWait();
  }
  // Releasing outside the rows picks nothing. Without a mark array previous is never set, so such
  // a list also stops here.
  if (previous == kListNoRow) return;
  if ((listFlags & LIST_BROWSE) != 0) {
    // In a browsing list the mark is just a highlight during the press; it is removed and the row
    // redrawn before the record is shown.
    vSetMark(previous, false);
    {
      MPointerHiddenScope hidden;
      vDrawRow(previous);
    }
    vOnRecordPicked(previous);
  } else if (markLimit == 1) {
    // Here the result is the row index, even when this click has just cleared that row's mark;
    // vOnOk gives a count of marks instead.
    vEndRun(previous, 1);
  }
}

bool MListWindow::bOnRightButton(MEvent& event) {
  MWindow::bOnRightButton(event);
  // The map window took the click when the event type was cleared.
  if (event.type != EVENT_NONE && (listFlags & LIST_PICK_REQUIRED) == 0) {
    // A modal list has to end its run with a result for the waiting caller; any other list can
    // simply close.
    if ((flags & CONTAINER_MODAL) != 0) {
      vEndRun(kListCancelled, 1);
    } else {
      vClose();
    }
  }
  vWaitBothButtonsUp();
  return false;
}

// --- Commands ----------------------------------------------------------------------------------

void MListWindow::vEndRun(int32_t result, int32_t done) {
  // With done at 0 the result is stored but the modal run goes on, which is how a required pick
  // refuses to be cancelled.
  gModalResult = result;
  gModalDone = done;
}

void MListWindow::vOnCancel() {
  if ((listFlags & LIST_BROWSE) != 0) {
    vClose();
  } else if ((listFlags & LIST_PICK_REQUIRED) != 0) {
    vEndRun(kListCancelled, 0);
  } else {
    vEndRun(kListCancelled, 1);
  }
}

void MListWindow::vOnOk() {
  // The result tells how many rows are marked, not which; those are found in the mark array.
  if (markCount > 0) {
    vEndRun(markCount, 1);
  } else {
    vEndRun(kListCancelled, (listFlags & LIST_PICK_REQUIRED) != 0 ? 0 : 1);
  }
}

void MListWindow::vOnSortOrder(bool ascending) {
  if (((listFlags & LIST_ASCENDING) != 0) == ascending) return;
  listFlags = static_cast<uint16_t>(ascending ? (listFlags | LIST_ASCENDING)
                                              : (listFlags & ~LIST_ASCENDING));
  // Laid out again only for the pressed looks of the pair; the rows wait for the
  // next heading click.
  pLayout(MRect(MPoint(kListCentred, kListCentred), rect.pSize()));
  MPointerHiddenScope hidden;
  optionButtons[0].vDraw();
  optionButtons[1].vDraw();
}

void MListWindow::vOnResize(int32_t command) {
  // Two pairs of commands share this handler, each switching one flag. LIST_COMMAND_NORMAL_SIZE,
  // for example, gives bit = LIST_ENLARGED and on = false, so that flag is cleared.
  const bool columns =
      command == LIST_COMMAND_ALL_COLUMNS || command == LIST_COMMAND_CHOSEN_COLUMNS;
  const bool enlarge = command == LIST_COMMAND_ENLARGE || command == WINDOW_COMMAND_ZOOM;
  const uint16_t bit = columns ? LIST_ALL_COLUMNS : LIST_ENLARGED;
  const bool on = command == LIST_COMMAND_ALL_COLUMNS || enlarge;
  // A repeated command stops here. For a second enlarge this matters: going on would overwrite the
  // remembered normal place and size with the enlarged ones.
  if (((listFlags & bit) != 0) == on) return;
  if (enlarge) {
    normalPosition = origin;
    normalSize = rect.pSize();
  }
  listFlags = static_cast<uint16_t>(on ? (listFlags | bit) : (listFlags & ~bit));

  // A change of columns asks for the present size, centred; the two size commands replace this
  // request below.
  MRect requested(MPoint(kListCentred, kListCentred), rect.pSize());
  if (enlarge) {
    requested = MRect(MPoint(kListCentred, kListCentred), pUsableScreenRect().pSize());
  } else if (command == LIST_COMMAND_NORMAL_SIZE) {
    requested = MRect(normalPosition, normalSize);
  }
  vMoveTo(pLayout(requested));
}

void MListWindow::vMoveTo(const MRect& r) {
  // Taken before origin and rect change, so the area being left is repainted too. Shrinking from
  // 640 x 480 at (0, 0) to 400 x 300 at (120, 90) invalidates the full 640 x 480.
  const MRect before(origin, rect.pSize());
  origin = r.pPos();
  rect = MRect(MPoint(0, 0), r.pSize());
  vLayout();
  iInvalidateRect(pRectUnion(before, MRect(origin, rect.pSize())));
}

void MListWindow::vOnSizeGrip() {
  if (!sizeGrip) return;
  // A size chosen by hand is no longer the largest one; with the flag cleared, the enlarge command
  // works again.
  listFlags = static_cast<uint16_t>(listFlags & ~LIST_ENLARGED);
  const MRect r = pLayout(MRect(origin, sizeGrip->proposed));
  // The grip resizes the window to what the list can fill with whole rows.
  sizeGrip->iSetProposedSize(r.pSize());
}

// --- Scrolling -----------------------------------------------------------------------------------

void MListWindow::vScrollRowsDown(int32_t n) {
  if (topRow + rowsPerPage >= rowCount) return;
  // Stops with the last row at the bottom of the page. With 103 rows, 10 to a page and topRow 90,
  // a request for 5 lines scrolls 3, to topRow 93.
  n = std::min(n, rowCount - topRow - rowsPerPage);
  if (n <= 0) return;
  topRow += n;
  rowScroller.position.y = topRow;
  vRedrawScrolledRows(n, true);
}

void MListWindow::vScrollRowsUp(int32_t n) {
  if (topRow == 0) return;
  n = std::min(n, topRow);
  if (n <= 0) return;
  topRow -= n;
  rowScroller.position.y = topRow;
  vRedrawScrolledRows(n, false);
}

// Expects topRow to hold its new value already; n is the number of lines really scrolled, after
// the callers' limits.
void MListWindow::vRedrawScrolledRows(int32_t n, bool down) {
  MPointerHiddenScope hidden;
  const int32_t shift = kListRowHeight * n;
  // Copying needs the old rows to be visible on the screen. If the rows area reaches the bottom of
  // the usable screen, or no old row stays in view, the whole page is drawn.
  const bool onScreen = origin.y + rowsArea.y + rowsArea.h < pUsableScreenRect().h;
  if (!onScreen || shift >= rowsArea.h) {
    vDrawPage();
    return;
  }
  // The rows still shown move on the screen; only the uncovered ones are drawn.
  int32_t width = rowsArea.w;
  // Once the last column is in view, the space to its right may be empty, so the copy is narrowed
  // to the columns shown.
  if (firstColumn + visibleColumns >= columnCount) {
    int32_t shown = iColumnPixels(0);
    for (int32_t p = firstColumn; p < columnCount; ++p) shown += iColumnPixels(p);
    width = std::min(width, shown);
  }
  MHeldScreenUpdates hold;
  const int32_t kept = rowsArea.h - shift;
  if (down) {
    gDrawContext.vCopyArea(rowsArea.x, rowsArea.y + shift, width, kept, rowsArea.x, rowsArea.y);
    // With 10 rows to a page, n = 3 and topRow now 93, end is 103 and rows 100 to 102 are drawn;
    // the other seven were copied up by 60 pixels.
    const int32_t end = std::min(topRow + rowsPerPage, rowCount);
    for (int32_t row = std::max(topRow, end - n); row < end; ++row) vDrawRow(row);
  } else {
    gDrawContext.vCopyArea(rowsArea.x, rowsArea.y, width, kept, rowsArea.x, rowsArea.y + shift);
    const int32_t end = std::min(topRow + n, rowCount);
    for (int32_t row = topRow; row < end; ++row) vDrawRow(row);
  }
}

void MListWindow::vOnRowScroll(int32_t code) {
  const int32_t lastTop = std::max(0, rowCount - rowsPerPage);
  // Holding an arrow speeds up scrolling: arrowRepeat 0 to 3 moves one line, 4 to 7 two, 8 to 11
  // three.
  const int32_t step = 1 + rowScroller.arrowRepeat / 4;
  switch (code) {
    // Line steps return at once because they redraw and set the scroller themselves; the other
    // cases share the full redraw below.
    case SCROLL_LINE_DOWN: vScrollRowsDown(step); return;
    case SCROLL_LINE_UP: vScrollRowsUp(step); return;
    case SCROLL_PAGE_DOWN: topRow = std::min(topRow + rowsPerPage, lastTop); break;
    case SCROLL_PAGE_UP: topRow = std::max(0, topRow - rowsPerPage); break;
    default: topRow = std::clamp(rowScroller.position.y, 0, lastTop); break;
  }
  rowScroller.position.y = topRow;
  MPointerHiddenScope hidden;
  vDrawHeadingAndPage();
}

void MListWindow::vOnColumnScroll(int32_t code) {
  // The furthest start worth scrolling to: from there the columns fit up to the last one.
  const int32_t lastStart = iFirstColumnForEnd(columnCount);
  switch (code) {
    case SCROLL_LINE_RIGHT:
      if (lastStart > firstColumn) ++firstColumn;
      break;
    case SCROLL_LINE_LEFT:
      if (firstColumn > 1) --firstColumn;
      break;
    case SCROLL_PAGE_RIGHT:
      firstColumn = std::min(firstColumn + iColumnsFitting(firstColumn), lastStart);
      break;
    // The present first column becomes the end of the new page, so paging left joins on without
    // skipping a column.
    case SCROLL_PAGE_LEFT: firstColumn = iFirstColumnForEnd(firstColumn); break;
    default: firstColumn = std::min(columnScroller.position.x, lastStart); break;
  }
  // Position 0 is the fixed column, so the scrolling part starts at 1 or later, even when there
  // are no further columns.
  firstColumn = std::max(firstColumn, 1);
  columnScroller.position.x = firstColumn;
  // Columns differ in width, so the number that fits must be worked out anew for each start;
  // vRedrawScrolledRows relies on it.
  visibleColumns = iColumnsFitting(firstColumn);
  MPointerHiddenScope hidden;
  vDrawHeadingAndPage();
}

int32_t MListWindow::iOnCommand(MEvent& event) {
  // The base window handles the event first, and the type is read only afterwards, so a change it
  // makes to the event counts here.
  MWindow::iOnCommand(event);
  switch (event.type) {
    case EVENT_RIGHT_CLICK:
      if ((listFlags & LIST_BROWSE) != 0) vClose();
      return 0;
    case EVENT_PAINTED:
      vDrawHeadingAndPage();
      return 0;
    case EVENT_LEFT_CLICK:
      break;
    default:
      return 0;
  }

  const int32_t code = event.code;
  // Compares the whole idWord, not the 12 bits that iWindowId returns.
  if (code == static_cast<int32_t>(idWord)) {
    // A click on no control: on a heading it sorts, in the rows it marks or picks.
    const MPoint at(event.x, event.y);
    if (iColumnAtPoint(at) != kListNoRow) {
      vOnHeadingClick(at);
    } else if (bPointInRectInterior(at, rowsArea)) {
      vOnRowsClick(at);
    }
    return 0;
  }
  switch (code) {
    case LIST_COMMAND_ASCENDING: vOnSortOrder(true); break;
    case LIST_COMMAND_DESCENDING: vOnSortOrder(false); break;
    case LIST_COMMAND_ALL_COLUMNS:
    case LIST_COMMAND_CHOSEN_COLUMNS:
    case LIST_COMMAND_ENLARGE:
    case LIST_COMMAND_NORMAL_SIZE:
    case WINDOW_COMMAND_ZOOM: vOnResize(code); break;
    // Ends the run even when a pick is required, with a result the caller can tell from a cancel.
    case LIST_COMMAND_CLOSE: vEndRun(kListClosed, 1); break;
    case LIST_COMMAND_MARK_ALL: vOnMarkAll(); break;
    case LIST_COMMAND_CLEAR_MARKS: vOnClearMarks(); break;
    case WINDOW_COMMAND_CLOSE:
    case WINDOW_COMMAND_CANCEL: vOnCancel(); break;
    case WINDOW_COMMAND_SIZE: vOnSizeGrip(); break;
    case WINDOW_COMMAND_OK: vOnOk(); break;
    case SCROLL_LINE_DOWN:
    case SCROLL_LINE_UP:
    case SCROLL_PAGE_DOWN:
    case SCROLL_PAGE_UP:
    case SCROLL_THUMB_MOVED:
    case SCROLL_TRACK_CLICKED: vOnRowScroll(code); break;
    case SCROLL_LINE_RIGHT:
    case SCROLL_LINE_LEFT:
    case SCROLL_PAGE_RIGHT:
    case SCROLL_PAGE_LEFT:
    case SCROLL_LIST_THUMB_MOVED:
    case SCROLL_LIST_TRACK_CLICKED: vOnColumnScroll(code); break;
    default: break;
  }
  return 0;
}
