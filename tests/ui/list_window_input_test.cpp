// The list window in use: sorting by heading clicks (stable, descending unless
// asked otherwise), marking with a mark limit, the results that end a chooser's
// run, browsing lists, scrolling rows and columns by lines, pages, thumb and track,
// resizing, and the mark reports the trade window hears.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/ui/list_window_fixture.h"

namespace zmtest {
namespace {

using host::Event;
using host::EventKind;

// Plays a user's clicks and drags on one list and checks the order of records, the marks, the
// scroll position, the layout and the result of the run. Clicks reach the list in two ways:
// vClickNow delivers them at once to an open list, while the vPlay calls store steps that are
// carried out once iRunModal is running. Records must be made before vOpen, which passes their
// number on. vOpen also creates the list with its own flags, so a test that needs other creation
// flags or no mark bytes calls vCreate itself and sets created first.
TEST_F(ListWindowTest, SortingIsStableAndDescendingUnlessAscendingIsChosen) {
  vMakeRecords(4);
  const int32_t first[4] = {5, 9, 5, 1};
  const int32_t second[4] = {1, 2, 1, 2};
  for (size_t i = 0; i < 4; ++i) {
    list.records[i].values[1] = first[i];
    list.records[i].values[2] = second[i];
  }
  vOpen(0, 3);
  // The mark is set by hand, so markCount has to be brought into step with it.
  list.markBytes[2] = 1;  // record C
  list.markCount = 1;
  vClickNow(pHeading(1));
  EXPECT_EQ(list.sOrder(), "BACD") << "9, 5, 5, 1 with the two 5s in their old order";
  EXPECT_EQ(list.markBytes[2], 1) << "C's mark moved with it (still third)";
  // By the second column, equals keep the order of the first sort.
  vClickNow(pHeading(2));
  // B and D have 2, A and C have 1, and each pair keeps its order from BACD. C moves from third to
  // fourth place here, so this is the sort that proves marks travel with their records.
  EXPECT_EQ(list.sOrder(), "BDAC");
  EXPECT_EQ(list.markBytes[3], 1);
  EXPECT_EQ(list.markBytes[2], 0);

  // Ascending: the option button presses itself and releases its twin; the rows
  // wait for the next heading click.
  vClickNow(pControlCentre(list, LIST_COMMAND_ASCENDING));
  EXPECT_EQ(list.listFlags & LIST_ASCENDING, LIST_ASCENDING);
  EXPECT_EQ(list.optionButtons[0].state & BUTTON_PRESSED, BUTTON_PRESSED);
  EXPECT_EQ(list.optionButtons[1].state & BUTTON_PRESSED, 0u);
  EXPECT_EQ(list.sOrder(), "BDAC");
  vClickNow(pHeading(1));
  EXPECT_EQ(list.sOrder(), "DACB") << "1, 5, 5, 9";
  // A pressed latch ignores a second click.
  vClickNow(pControlCentre(list, LIST_COMMAND_ASCENDING));
  EXPECT_EQ(list.listFlags & LIST_ASCENDING, LIST_ASCENDING);
  vClickNow(pControlCentre(list, LIST_COMMAND_DESCENDING));
  EXPECT_EQ(list.listFlags & LIST_ASCENDING, 0);
  EXPECT_EQ(list.optionButtons[1].state & BUTTON_PRESSED, BUTTON_PRESSED);
}

TEST_F(ListWindowTest, AHeadingClickSortsOnlyOnTheHeadingCells) {
  vMakeRecords(4);
  for (size_t i = 0; i < 4; ++i) list.records[i].values[1] = static_cast<int32_t>(i);
  vOpen(0, 3);
  EXPECT_EQ(list.iColumnAtPoint(MPoint(list.rowsArea.x + 1, list.rowsArea.y - 10)), 0);
  // The first column is 72 pixels wide, so offset 72 is the first pixel of the second. The three
  // columns end at 72 + 56 + 56 = 184, which leaves 200 outside.
  EXPECT_EQ(list.iColumnAtPoint(MPoint(list.rowsArea.x + 72, list.rowsArea.y - 10)), 1);
  EXPECT_EQ(list.iColumnAtPoint(MPoint(list.rowsArea.x + 200, list.rowsArea.y - 10)), kListNoRow)
      << "beyond the last column";
  EXPECT_EQ(list.iColumnAtPoint(MPoint(list.rowsArea.x + 10, list.rowsArea.y - 20)), kListNoRow)
      << "on the heading row's edge";
  // iColumnAtPoint takes points relative to the window, but a click needs screen points, hence the
  // added origin.
  vClickNow(MPoint(list.origin.x + list.rowsArea.x + 200, list.origin.y + list.rowsArea.y - 10));
  EXPECT_EQ(list.sOrder(), "ABCD");
  vClickNow(pHeading(1));
  EXPECT_EQ(list.sOrder(), "DCBA");
}

TEST_F(ListWindowTest, AChooserMarksUpToItsLimitAndOkReturnsTheCount) {
  vMakeRecords(6);
  vOpen(0, 3);
  // The step runs later, inside iRunModal, so it captures row by value. With a limit of 3 the
  // click on row 5 comes too late.
  for (int32_t row : {0, 2, 3, 5}) vPlay([this, row] { vQueueClickAt(pRow(row)); });
  vPlayClickOn(list, WINDOW_COMMAND_OK);
  EXPECT_EQ(iRunModal(), 3);
  EXPECT_EQ(std::vector<uint8_t>(list.markBytes, list.markBytes + 6),
            (std::vector<uint8_t>{1, 0, 1, 1, 0, 0}))
      << "the fourth click did nothing";
  EXPECT_EQ(list.markCount, 3);
}

TEST_F(ListWindowTest, ASinglePickEndsTheRunWithTheRowAndKeepsItMarked) {
  vMakeRecords(6);
  // With a limit of 1 the click itself ends the run, without OK, and the result is the row index,
  // not a count of marks.
  vOpen(0, 1);
  vPlay([this] { vQueueClickAt(pRow(4)); });
  EXPECT_EQ(iRunModal(), 4);
  EXPECT_EQ(list.markBytes[4], 1);
}

TEST_F(ListWindowTest, ClickingAMarkedRowUnmarksIt) {
  vMakeRecords(6);
  vOpen(0, 3);
  vPlay([this] { vQueueClickAt(pRow(1)); });
  vPlay([this] { vQueueClickAt(pRow(1)); });
  vPlayClickOn(list, WINDOW_COMMAND_OK);
  // The second click took the only mark away. OK then gives the cancel result and not a count of
  // 0.
  EXPECT_EQ(iRunModal(), kListCancelled) << "OK without marks";
  EXPECT_EQ(list.markCount, 0);
}

TEST_F(ListWindowTest, APickRequiredListGoesOnUntilARowIsMarked) {
  vMakeRecords(6);
  // The list is created here for the sake of its flag; created keeps vOpen from creating it again
  // with flags 0.
  list.vCreate(LIST_PICK_REQUIRED, 10, list.markBytes);
  created = true;
  vOpen(0, 3);
  std::vector<int32_t> seen;
  list.onCommand = [&](int32_t code) { seen.push_back(code); };
  // Neither this OK nor the right click may end the run while nothing is marked. Only the OK after
  // the click on row 2 does, with a count of 1.
  vPlayClickOn(list, WINDOW_COMMAND_OK);
  vPlayRightClickAt(pRow(2));
  vPlay([this] { vQueueClickAt(pRow(2)); });
  vPlayClickOn(list, WINDOW_COMMAND_OK);
  EXPECT_EQ(iRunModal(), 1);
  EXPECT_TRUE(bScriptDone());
  // Both OK clicks reached the list, so the first one was heard and turned down, not lost.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), WINDOW_COMMAND_OK), 2);
}

TEST_F(ListWindowTest, TheButtonsAndARightClickEndTheRunWithTheirResults) {
  // The steps are kept as a function because pRow reads the list's origin and rows area, which are
  // set only once vOpen has laid the list out.
  struct Case {
    const char* what;
    std::function<void()> play;
    int32_t result;
  };
  vMakeRecords(6);
  list.vCreate(LIST_CLOSE_BUTTON, 10, list.markBytes);
  created = true;
  const Case cases[] = {
      {"cancel", [this] { vPlayClickOn(list, WINDOW_COMMAND_CANCEL); }, kListCancelled},
      {"close button", [this] { vPlayClickOn(list, LIST_COMMAND_CLOSE); }, kListClosed},
      {"right click", [this] { vPlayRightClickAt(pRow(1)); }, kListCancelled},
      {"OK after a mark",
       [this] {
         vPlay([this] { vQueueClickAt(pRow(1)); });
         vPlayClickOn(list, WINDOW_COMMAND_OK);
       },
       1},
  };
  for (const Case& c : cases) {
    vOpen(0, 3);
    c.play();
    EXPECT_EQ(iRunModal(), c.result) << c.what;
    EXPECT_TRUE(bScriptDone()) << c.what;
    // Closing the list lets the next case open it afresh; it is still created only once.
    list.vClose();
  }
}

TEST_F(ListWindowTest, MarkAllStopsAtTheLimitAndClearMarksEmptiesTheList) {
  vMakeRecords(3);
  // The limit of 5 is above the 3 records, so here the number of records stops the marking. iMarks
  // counts the whole mark array and would also show a mark set past the last record.
  vOpen(0, 5);
  vClickNow(pControlCentre(list, LIST_COMMAND_MARK_ALL));
  EXPECT_EQ(list.markCount, 3);
  EXPECT_EQ(iMarks(), 3);
  vClickNow(pControlCentre(list, LIST_COMMAND_CLEAR_MARKS));
  EXPECT_EQ(list.markCount, 0);
  EXPECT_EQ(iMarks(), 0);
  list.vClose();

  vMakeRecords(6);
  vOpen(0, 4);
  // Row 5 already uses one of the four marks. Mark-all then goes from the top and has room for
  // rows 0, 1 and 2 only, leaving 3 and 4 unmarked.
  vPlay([this] { vQueueClickAt(pRow(5)); });
  vPlayClickOn(list, LIST_COMMAND_MARK_ALL);
  vPlayClickOn(list, WINDOW_COMMAND_OK);
  EXPECT_EQ(iRunModal(), 4);
  EXPECT_EQ(std::vector<uint8_t>(list.markBytes, list.markBytes + 6),
            (std::vector<uint8_t>{1, 1, 1, 0, 0, 1}));
}

TEST_F(ListWindowTest, ABrowsingListShowsTheClickedRecordAndClosesOnCancel) {
  vMakeRecords(6);
  list.vCreate(LIST_BROWSE, 10, list.markBytes);
  created = true;
  vOpen(0, 1);
  // In a chooser with a limit of 1 this click would end the run with a mark. A browsing list hands
  // the row to vOnRecordPicked instead and stays open.
  vClickNow(pRow(3));
  EXPECT_EQ(list.picked, (std::vector<int32_t>{3}));
  EXPECT_EQ(list.markCount, 0);
  EXPECT_EQ(iMarks(), 0) << "no mark is left behind";
  EXPECT_TRUE(gDesktop.bOnStack(&list));
  vRightClickNow(pRow(1));
  EXPECT_FALSE(gDesktop.bOnStack(&list)) << "a right click closes it";
  // The right click on row 1 closed the list without reporting that row as picked.
  EXPECT_TRUE(list.picked.size() == 1);

  vOpen(0, 1);
  vClickNow(pControlCentre(list, WINDOW_COMMAND_CANCEL));
  EXPECT_FALSE(gDesktop.bOnStack(&list)) << "cancel closes it";
}

TEST_F(ListWindowTest, AListWithoutMarksScrollsAndSortsButRowClicksDoNothing) {
  vMakeRecords(30);
  // Without mark bytes the list has nowhere to keep marks, so a row click must change nothing,
  // while sorting and scrolling go on working.
  list.vCreate(0, 10, nullptr);
  created = true;
  vOpen(0, 1, 260, 220);
  vClickNow(pRow(2));
  EXPECT_EQ(list.markCount, 0);
  vClickNow(pHeading(1));
  EXPECT_EQ(list.records[0].name, "R29");
  vClickNow(pPart(list.rowScroller.pageDownArrow));
  // A page of this small window holds five rows, so one page down goes from row 0 to row 5.
  EXPECT_EQ(list.topRow, 5);
}

TEST_F(ListWindowTest, PageScrollingStopsAtTheLastPage) {
  vMakeRecords(50);
  vOpen(0, 3, 260, 420);
  ASSERT_EQ(list.rowsPerPage, 15);
  std::vector<int32_t> tops;
  for (int i = 0; i < 3; ++i) {
    vClickNow(pPart(list.rowScroller.pageDownArrow));
    tops.push_back(list.topRow);
  }
  // The last top row is 50 records - 15 per page = 35. The third step would reach 45 and is held
  // at 35, which keeps the last page full.
  EXPECT_EQ(tops, (std::vector<int32_t>{15, 30, 35})) << "from 30 to 35, not 45";
  EXPECT_EQ(list.rowScroller.position.y, 35);
  vClickNow(pPart(list.rowScroller.pageDownArrow));
  EXPECT_EQ(list.topRow, 35);
  vClickNow(pPart(list.rowScroller.pageUpArrow));
  EXPECT_EQ(list.topRow, 20);
  vClickNow(pPart(list.rowScroller.upArrow));
  EXPECT_EQ(list.topRow, 19);
  // The track's top end: the first row.
  const MRect track = list.rowScroller.trackPart.rect;
  // The click lands two pixels inside the track's end, and that is near enough to count as the
  // very first row.
  vClickNow(MPoint(list.origin.x + track.x + 8, list.origin.y + track.y + 2));
  EXPECT_EQ(list.topRow, 0);
  vClickNow(pPart(list.rowScroller.upArrow));
  EXPECT_EQ(list.topRow, 0);
  // The rows shown follow: the first row of the page is the top row.
  vClickNow(MPoint(list.origin.x + track.x + 8, list.origin.y + track.y + track.h - 2));
  EXPECT_EQ(list.topRow, 35);
  EXPECT_EQ(list.iRowAtPoint(MPoint(30, list.rowsArea.y + 5)), 35);
}

TEST_F(ListWindowTest, HoldingTheDownArrowScrollsFasterTheLongerItIsHeld) {
  vMakeRecords(80);
  vOpen(0, 3, 260, 420);
  std::vector<int32_t> tops;
  // The fixture calls this after the list has handled the command, so topRow already holds the new
  // position.
  list.onCommand = [&](int32_t code) {
    if (code == SCROLL_LINE_DOWN) tops.push_back(list.topRow);
  };
  const MPoint arrow = pPart(list.rowScroller.downArrow);
  sh().queueMouseMove(arrow.x, arrow.y);
  sh().queueMouseDown(arrow.x, arrow.y);
  // At 50 to a tick, the release falls halfway between ticks 17 and 18. The step at tick 17 is the
  // ninth and last, and small timing differences cannot add or drop one.
  sh().queueEventAfter(Event{EventKind::MouseUp, 0, arrow.x, arrow.y}, 50 * 17 + 25);
  vDeliverInTime();
  // Steps at ticks 0, 10, 11, ...: 1 + repeats / 4 lines each.
  EXPECT_EQ(tops, (std::vector<int32_t>{1, 2, 3, 4, 6, 8, 10, 12, 15}));
}

TEST_F(ListWindowTest, ScrollingByLinesMovesTheRowsOnTheScreen) {
  vMakeRecords(50);
  vOpen(0, 3, 260, 420);
  // Row 3 as shown at the fourth place of the page, before and after a line down.
  const MRect fourth(pCell(3, 0).x, pCell(3, 0).y, list.rowsArea.w, kListRowHeight);
  const std::vector<uint8_t> before = pixels(fourth);
  vClickNow(pPart(list.rowScroller.downArrow));
  ASSERT_EQ(list.topRow, 1);
  const MRect third(fourth.x, fourth.y - kListRowHeight, fourth.w, kListRowHeight);
  EXPECT_EQ(pixels(third), before) << "row 3 moved up a place";
  // The row that came into view at the bottom is drawn whole.
  const MPoint last = pCell(15, 0);
  EXPECT_EQ(iPixel(last.x + list.iColumnPixels(0) - 3, last.y + 10), 206);
  vClickNow(pPart(list.rowScroller.upArrow));
  EXPECT_EQ(list.topRow, 0);
  EXPECT_EQ(pixels(fourth), before);
}

TEST_F(ListWindowTest, ColumnsScrollByLinePageThumbAndTrack) {
  vMakeRecords(5);
  // Wider columns make the list too wide for its area: 104 + 2 * 88 = 280 pixels fit into 360, a
  // third scrolling column would need 368.
  list.widths = {12, 10, 10, 10, 10, 10, 10, 10};
  // 104 + 7 x 88 pixels; an area of 360 holds the fixed column and two more.
  state.flags = LIST_ALL_COLUMNS;
  vOpen(0, 3, 400, 300);
  ASSERT_EQ(list.columnCount, 8);
  ASSERT_EQ(list.rowsArea.w, 360);
  EXPECT_EQ(list.visibleColumns, 2);
  // Counting back from the end, columns 6 and 7 fill the area, so 6 is the furthest start.
  EXPECT_EQ(list.iFirstColumnForEnd(8), 6);
  ASSERT_EQ(list.columnScroller.enabled, 1);
  EXPECT_EQ(list.columnScroller.rightArrow.normalPicture, 318);
  // The scroller spans only the columns that move: it starts 104 pixels in, behind the fixed
  // column, and is shorter by the same amount.
  EXPECT_TRUE(bRectsEqual(list.columnScroller.rect, MRect(20 + 104, 100 + 100, 360 - 104, 16)));

  std::vector<int32_t> firsts;
  // Column 0 stays in place and never counts as the first scrolling column, so the steps begin
  // from 1.
  const auto step = [&](const MComponent& part) {
    vClickNow(pPart(part));
    firsts.push_back(list.firstColumn);
  };
  step(list.columnScroller.rightArrow);      // 2
  step(list.columnScroller.pageRightArrow);  // 2 + 2 fitting
  step(list.columnScroller.pageRightArrow);  // stops at the last start, 6
  step(list.columnScroller.rightArrow);      // at the end: stays
  step(list.columnScroller.leftArrow);       // 5
  step(list.columnScroller.pageLeftArrow);   // the start from which 3 and 4 fit
  EXPECT_EQ(firsts, (std::vector<int32_t>{2, 4, 6, 6, 5, 3}));
  EXPECT_EQ(list.columnScroller.position.x, 3);
  // The heading follows: the cell right of the fixed column is column 3.
  EXPECT_EQ(list.iColumnAtPoint(MPoint(list.rowsArea.x + 110, list.rowsArea.y - 10)), 3);

  const MRect track = list.columnScroller.trackPart.rect;
  vClickNow(MPoint(list.origin.x + track.x + 2, list.origin.y + track.y + 8));
  // The left end of the track gives 1, not 0, because of the fixed column.
  EXPECT_EQ(list.firstColumn, 1);
  vClickNow(MPoint(list.origin.x + track.x + track.w - 2, list.origin.y + track.y + 8));
  EXPECT_EQ(list.firstColumn, 6);
  EXPECT_EQ(list.visibleColumns, 2);
}

TEST_F(ListWindowTest, TheColumnSetAndSizeButtonsRelayTheListOut) {
  vMakeRecords(50);
  vOpen(0, 3, 260, 300);
  EXPECT_EQ(list.columnCount, 3);
  vClickNow(pControlCentre(list, LIST_COMMAND_ALL_COLUMNS));
  EXPECT_EQ(list.columnCount, 8);
  EXPECT_EQ(list.listFlags & LIST_ALL_COLUMNS, LIST_ALL_COLUMNS);
  // The left edge is rounded down to a multiple of 8: a width of 260 gives 254, which becomes 248.
  EXPECT_EQ(list.origin.x, ((768 - list.rect.w) / 2) & ~7) << "centred again";
  vClickNow(pControlCentre(list, LIST_COMMAND_CHOSEN_COLUMNS));
  EXPECT_EQ(list.columnCount, 3);

  // Enlarge: the largest size, centred; back: the rectangle it had before.
  const MRect before(list.origin, list.rect.pSize());
  vClickNow(pControlCentre(list, LIST_COMMAND_ENLARGE));
  EXPECT_EQ(list.listFlags & LIST_ENLARGED, LIST_ENLARGED);
  EXPECT_EQ(list.rect.h, 500);
  EXPECT_EQ(list.rowsPerPage, 19);
  vClickNow(pControlCentre(list, LIST_COMMAND_NORMAL_SIZE));
  EXPECT_EQ(list.listFlags & LIST_ENLARGED, 0);
  EXPECT_TRUE(bRectsEqual(MRect(list.origin, list.rect.pSize()), before));
  // The zoom button enlarges too.
  vClickNow(pControlCentre(list, WINDOW_COMMAND_ZOOM));
  EXPECT_EQ(list.rect.h, 500);
}

TEST_F(ListWindowTest, TheSizeGripKeepsWholeRows) {
  vMakeRecords(50);
  vOpen(0, 3, 260, 300);
  const MPoint grip = pControlCentre(list, WINDOW_COMMAND_SIZE);
  const MPoint to(grip.x + 37, grip.y + 33);
  sh().queueMouseDown(grip.x, grip.y);
  // The move and the release come due some time after the press, so the queue must be run with
  // vDeliverInTime, which lets time pass between polls.
  sh().queueEventAfter(Event{EventKind::MouseMove, 0, to.x, to.y}, 60);
  sh().queueEventAfter(Event{EventKind::MouseUp, 0, to.x, to.y}, 60);
  vDeliverInTime();
  // 260 + 37 rounds to 296, but the columns give at most 260; 300 + 33 keeps 320.
  EXPECT_EQ(list.rect.w, 260);
  // Ten rows need a height of 320 and eleven need 340, so the dragged height of 333 falls back to
  // 320.
  EXPECT_EQ(list.rect.h, 320);
  EXPECT_EQ(list.rowsPerPage, 10);
  // The grip has to follow the new corner, or the next drag would start from the wrong place.
  EXPECT_TRUE(bRectsEqual(list.sizeGrip->rect, MRect(260 - 20, 320 - 20, 16, 16)));
}

TEST_F(ListWindowTest, TheTradeWindowHearsOfEveryChangeOfTheTreasureListsMarks) {
  // The window is found by its id, and the list below needs the treasure list's id for its marks
  // to be reported.
  LogWindow trade(MRect(0, 0, 200, 100), 0x0001, nullptr, kTradeWindowId);
  std::vector<std::pair<int32_t, intptr_t>> reports;
  trade.onCommand = [&](MEvent& e) {
    if (e.type != EVENT_COMMAND) return;
    int32_t sender = 0;
    int32_t value = 0;
    void* data = nullptr;
    ASSERT_TRUE(trade.bFetchCommand(sender, value, data));
    EXPECT_EQ(sender, kTradeTreasureListId);
    reports.emplace_back(value, reinterpret_cast<intptr_t>(data));
  };
  trade.vOpen();
  vMakeRecords(6);
  list.vCreate(0, kTradeTreasureListId, list.markBytes);
  created = true;
  vOpen(0, 4);
  vClickNow(pRow(2));
  vClickNow(pRow(2));
  vClickNow(pControlCentre(list, LIST_COMMAND_MARK_ALL));
  vClickNow(pControlCentre(list, LIST_COMMAND_CLEAR_MARKS));
  vClickNow(pRow(4));
  EXPECT_TRUE(list.bUnmarkAll());
  EXPECT_FALSE(list.bUnmarkAll()) << "nothing left to unmark";
  using R = std::pair<int32_t, intptr_t>;
  // Each report holds a kind and a row: 1 for a row marked, 0 for a row unmarked, 3 for mark-all
  // and 2 for all marks cleared, the last two with row 0. bUnmarkAll reports like the button, but
  // its second call finds no marks and adds no seventh entry.
  EXPECT_EQ(reports, (std::vector<R>{R{1, 2}, R{0, 2}, R{3, 0}, R{2, 0}, R{1, 4}, R{2, 0}}));
  list.vClose();
  trade.vClose();
}

TEST_F(ListWindowTest, OtherListsReportNothing) {
  LogWindow trade(MRect(0, 0, 200, 100), 0x0001, nullptr, kTradeWindowId);
  int32_t heard = 0;
  trade.onCommand = [&](MEvent& e) { heard += e.type == EVENT_COMMAND ? 1 : 0; };
  trade.vOpen();
  vMakeRecords(6);
  // vOpen creates the list with its default id 10. The same clicks on marks then send the open
  // trade window nothing.
  vOpen(0, 4);
  vClickNow(pRow(2));
  vClickNow(pControlCentre(list, LIST_COMMAND_MARK_ALL));
  EXPECT_EQ(heard, 0);
  list.vClose();
  trade.vClose();
}

}  // namespace
}  // namespace zmtest
