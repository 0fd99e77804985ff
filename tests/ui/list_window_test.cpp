// The list window's creation, filling, layout and drawing: sizes and rows per
// page, the scrollers it uses, placement and centring, the remembered state on
// close and resume, the limits on rows and column widths, cell texts cut on a
// character boundary, and a whole session with a player.

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/list_window_fixture.h"

namespace zmtest {
namespace {

TEST_F(ListWindowTest, FiftyRowsShowFifteenAPageWithTheRowScroller) {
  vMakeRecords(50);
  vOpen(0, 3, 400, 420);
  EXPECT_TRUE(bRectsEqual(list.rowsArea, MRect(20, 100, list.rect.w - 40, 300)));
  EXPECT_EQ(list.rowsPerPage, 15);
  EXPECT_EQ(list.rowScroller.enabled, 1);
  EXPECT_EQ(list.rowScroller.extent.y - list.rowScroller.visible.y, 35);
  EXPECT_TRUE(bRectsEqual(list.rowScroller.rect,
                          MRect(list.rowsArea.x + list.rowsArea.w, 100, 16, 300)));
  EXPECT_EQ(list.rowScroller.downArrow.normalPicture, 316);
  EXPECT_EQ(list.rowScroller.pageUpArrow.pressedPicture, 331);
  // The columns (72 + 56 + 56 pixels) all fit: no column scroller, first column 1.
  EXPECT_EQ(list.columnScroller.enabled, 0);
  EXPECT_EQ(list.firstColumn, 1);
  EXPECT_EQ(list.visibleColumns, 2);
}

TEST_F(ListWindowTest, SizesFollowTheRowsTheColumnsAndTheScreen) {
  struct Case {
    int32_t rows, w, h;     // records, requested size
    int32_t wantW, wantH;   // laid out size
    const char* why;
  };
  // The columns are 72 + 56 + 56 = 184 pixels: widths run from 220 + 40 (the least)
  // to 220 + 40 (the sum is below the least width).
  const Case cases[] = {
      {10, 400, 500, 260, 320, "10 rows: at most 10 x 20 + 120 high"},
      {100, 400, 600, 260, 500, "100 rows on a 512 screen: 19 rows"},
      {50, 260, 431, 260, 420, "heights snap down to whole rows"},
      {50, 10, 10, 260, 140, "never below one row and the least width"},
      {0, 260, 300, 260, 140, "an empty list keeps one row of height"},
  };
  for (const Case& c : cases) {
    vMakeRecords(c.rows);
    state.flags = 0;
    vOpen(0, 3, c.w, c.h);
    EXPECT_EQ(list.rect.w, c.wantW) << c.why;
    EXPECT_EQ(list.rect.h, c.wantH) << c.why;
    list.vClose();
  }
  // Wider columns raise both sizes; the close button raises the least width.
  list.widths = {12, 30, 10, 6, 6, 6, 6, 6};
  vMakeRecords(5);
  vOpen(0, 3, 10, 10);
  EXPECT_EQ(list.pMinSize().x, 104 + 248 + 40);
  EXPECT_EQ(list.pMaxSize().x, 104 + 248 + 88 + 40);
  list.listFlags |= LIST_CLOSE_BUTTON;
  list.widths = {2, 2, 2, 2, 2, 2, 2, 2};
  EXPECT_EQ(list.pMinSize().x, 272 + 40);
}

TEST_F(ListWindowTest, ACentredListLiesMidScreenAndXIsCutToEightPixels) {
  vMakeRecords(50);
  vOpen(0, 3, 260, 420);
  EXPECT_EQ(list.origin.x, ((768 - 260) / 2) & ~7);
  EXPECT_EQ(list.origin.y, (512 - 420) / 2);
  list.vClose();
  state.rect = MRect(101, 30, 260, 420);
  list.vSetContents(&state, columns1, columns2, 50, 3, gEmptyText);
  EXPECT_EQ(list.origin.x, 96) << "cut down, not rounded to 104";
  EXPECT_EQ(list.origin.y, 30);
}

TEST_F(ListWindowTest, ButtonsStandWhereTheListsOptionsAskForThem) {
  vMakeRecords(5);
  vOpen(0, 3);
  const int32_t w = list.rect.w;
  EXPECT_TRUE(bRectsEqual(list.okButton->rect, MRect(w - 124, 40, 48, 24)));
  EXPECT_TRUE(bRectsEqual(list.cancelButton->rect, MRect(w - 72, 40, 48, 24)));
  EXPECT_TRUE(list.okButton->bShown());
  // Sort pair at x 20, column pair at 48, size pair at 76, mark buttons at 104.
  EXPECT_TRUE(bRectsEqual(list.optionButtons[0].rect, MRect(20, 28, 24, 24)));
  EXPECT_TRUE(bRectsEqual(list.optionButtons[1].rect, MRect(20, 52, 24, 24)));
  EXPECT_EQ(list.optionButtons[2].rect.x, 48);
  EXPECT_EQ(list.optionButtons[4].rect.x, 76);
  EXPECT_EQ(list.markButtons[0].rect.x, 104);
  EXPECT_TRUE(list.markButtons[1].bShown());
  EXPECT_FALSE(list.closeButton.bShown());
  // Descending, chosen columns, normal size are pressed.
  EXPECT_EQ(list.optionButtons[1].state & BUTTON_PRESSED, BUTTON_PRESSED);
  EXPECT_EQ(list.optionButtons[3].state & BUTTON_PRESSED, BUTTON_PRESSED);
  EXPECT_EQ(list.optionButtons[0].state & BUTTON_PRESSED, 0u);
  list.vClose();

  // One row, fixed columns, a single pick: the sort and column pairs and the mark
  // buttons go, the size pair moves to the left, and OK goes too.
  vMakeRecords(1);
  list.listFlags = LIST_FIXED_COLUMNS;
  vOpen(0, 1);
  EXPECT_FALSE(list.optionButtons[0].bShown());
  EXPECT_FALSE(list.optionButtons[2].bShown());
  EXPECT_EQ(list.optionButtons[4].rect.x, 20);
  EXPECT_FALSE(list.markButtons[0].bShown());
  EXPECT_FALSE(list.okButton->bShown());
}

TEST_F(ListWindowTest, BrowsingAndPickRequiredListsShowTheirOwnButtons) {
  vMakeRecords(5);
  list.vCreate(LIST_BROWSE | LIST_CLOSE_BUTTON, 10, list.markBytes);
  created = true;
  vOpen(0, 5);
  EXPECT_EQ(list.flags & CONTAINER_MODAL, 0u) << "a browsing list is not modal";
  EXPECT_FALSE(list.okButton->bShown());
  EXPECT_EQ(list.cancelButton->picture, 151);
  EXPECT_FALSE(list.markButtons[0].bShown());
  EXPECT_TRUE(list.closeButton.bShown());
  EXPECT_TRUE(bRectsEqual(list.closeButton.rect, MRect(list.rect.w - 176, 40, 48, 24)));
  list.vClose();

  TestList chooser;
  chooser.records = list.records;
  chooser.vCreate(LIST_PICK_REQUIRED, 11, chooser.markBytes);
  EXPECT_EQ(chooser.flags & CONTAINER_MODAL, static_cast<uint32_t>(CONTAINER_MODAL));
  EXPECT_FALSE(chooser.cancelButton->bShown());
  EXPECT_EQ(chooser.style, 0x3B01u);
}

TEST_F(ListWindowTest, CreationPlacesTheListInTheMiddleQuarterOfTheScreen) {
  list.vCreate(0, 10, list.markBytes);
  created = true;
  EXPECT_EQ(list.origin.x, 768 / 4);
  EXPECT_EQ(list.origin.y, 512 / 4);
  EXPECT_EQ(list.rect.w, 768 / 2);
  EXPECT_EQ(list.rect.h, 512 / 2);
  EXPECT_EQ(list.iWindowId(), 10);
  // Every control is a child: the scrollers, the option, mark and close buttons.
  for (int32_t id : {256, 257, 258, 259, 260, 261, 262, 263, 264, 2456, 2457, 2454, 2453}) {
    EXPECT_NE(pControl(list, id), nullptr) << id;
  }
  list.vDestroy();
  EXPECT_EQ(pControl(list, 256), nullptr);
  EXPECT_EQ(list.firstChild, nullptr);
}

TEST_F(ListWindowTest, ColumnListsComeFromMasks) {
  int32_t out[kMaxListColumns + 1];
  EXPECT_EQ(MListWindow::iMaskToIndexList(out, 0x0000000Bu, 0, 40), 3);
  EXPECT_EQ(std::vector<int32_t>(out, out + 4), (std::vector<int32_t>{0, 1, 3, 255}));
  // The high mask counts only for the columns past 32.
  EXPECT_EQ(MListWindow::iMaskToIndexList(out, 0x80000001u, 0x0000000Fu, 34), 4);
  EXPECT_EQ(std::vector<int32_t>(out, out + 5), (std::vector<int32_t>{0, 31, 32, 33, 255}));
  EXPECT_EQ(MListWindow::iMaskToIndexList(out, 1u, 0xFFFFFFFFu, 32), 1);
  EXPECT_EQ(MListWindow::iMaskToIndexList(out, 0xFFFFFFFFu, 0xFFFFFFFFu, 1000), 64);
  EXPECT_EQ(out[64], 255);
}

TEST_F(ListWindowTest, AnEmptyColumnListIsTheFixedColumnAlone) {
  vMakeRecords(5);
  const int32_t empty[1] = {kListColumnsEnd};
  list.vCreate(0, 10, list.markBytes);
  created = true;
  state.rect = MRect(kListCentred, kListCentred, 300, 300);
  list.vSetContents(&state, empty, nullptr, 5, 3, gEmptyText);
  EXPECT_EQ(list.columnCount, 1);
  EXPECT_EQ(list.activeColumns[0], 0);
  EXPECT_EQ(list.visibleColumns, 0);
}

TEST_F(ListWindowTest, CloseRemembersThePlaceAndResumeTakesItBack) {
  vMakeRecords(50);
  vOpen(LIST_ASCENDING, 5, 260, 420);
  list.topRow = 12;
  for (int32_t row : {1, 4, 7, 9, 20}) list.markBytes[row] = 1;
  list.listFlags |= LIST_FIXED_COLUMNS;
  const MRect where(list.origin, list.rect.pSize());
  list.vClose();
  EXPECT_TRUE(bRectsEqual(state.rect, where));
  EXPECT_TRUE(bRectsEqual(state.normalRect, MRect(100, 50, 260, 420)));
  EXPECT_EQ(state.topRow, 12);
  EXPECT_EQ(state.firstColumn, 1);
  EXPECT_EQ(state.flags, list.listFlags);
  EXPECT_EQ(state.flags & LIST_FIXED_COLUMNS, LIST_FIXED_COLUMNS);
  // Closing a list that is not shown changes nothing.
  state.topRow = 99;
  list.vClose();
  EXPECT_EQ(state.topRow, 99);
  state.topRow = 12;

  // Resumed with a smaller limit: the first three marks in row order stay.
  list.listFlags = LIST_RESUME;
  state.flags |= LIST_RESUME;
  list.vSetContents(&state, columns1, columns2, 50, 3, gEmptyText);
  EXPECT_EQ(list.topRow, 12);
  EXPECT_TRUE(bRectsEqual(MRect(list.origin, list.rect.pSize()), where));
  EXPECT_EQ(list.markCount, 3);
  EXPECT_EQ(iMarks(), 3);
  EXPECT_EQ(list.markBytes[7], 1);
  EXPECT_EQ(list.markBytes[9], 0);
  EXPECT_EQ(list.markBytes[20], 0);
  EXPECT_EQ(list.clears, 1) << "only the fresh fill cleared the marks";
  list.vClose();

  // A fresh fill starts at the top, clears the marks and takes only the option bits.
  list.listFlags = 0;
  state.flags = LIST_ASCENDING | LIST_FIXED_COLUMNS | LIST_RESUME;
  list.vSetContents(&state, columns1, columns2, 50, 3, gEmptyText);
  EXPECT_EQ(list.topRow, 0);
  EXPECT_EQ(list.markCount, 0);
  EXPECT_EQ(iMarks(), 0);
  EXPECT_EQ(list.clears, 2);
  EXPECT_EQ(list.listFlags, LIST_ASCENDING);
}

TEST_F(ListWindowTest, AtMost744RowsAreTaken) {
  vMakeRecords(800);
  list.vCreate(0, 10, list.markBytes);
  created = true;
  state.rect = MRect(kListCentred, kListCentred, 260, 420);
  list.vSetContents(&state, columns1, columns2, 800, 744, gEmptyText);
  EXPECT_EQ(list.rowCount, 744);
  EXPECT_EQ(list.rowScroller.extent.y, 744);
  // The sort and the marks stay within their 744 entries.
  list.vSortByColumn(1);
  EXPECT_EQ(list.records[0].name, "R743");
  EXPECT_EQ(list.records[743].name, "R00");
  EXPECT_EQ(list.records[744].name, "R744") << "records past the limit are not touched";
  list.vClose();
  list.vSetContents(&state, columns1, columns2, -5, -1, gEmptyText);
  EXPECT_EQ(list.rowCount, 0);
  EXPECT_EQ(list.markLimit, 0);
}

TEST_F(ListWindowTest, ColumnWidthsStayWithinTheCellBuffer) {
  vMakeRecords(3);
  list.records[0].name = std::string(100, 'x');
  list.widths = {100, 0, -7, 6, 6, 6, 6, 6};
  vOpen(0, 3, 600, 300);
  EXPECT_EQ(list.iColumnChars(0), 36);
  EXPECT_EQ(list.iColumnPixels(0), 296);
  EXPECT_EQ(list.iColumnChars(1), 0);
  EXPECT_EQ(list.iColumnPixels(1), 8);
  EXPECT_EQ(list.iColumnChars(2), 0) << "a negative width counts as 0";
  list.vDrawCell(0, 0, 0);
  EXPECT_EQ(std::string(list.cellText), std::string(36, 'x'));
  list.vDrawCell(0, 1, 0);
  EXPECT_EQ(std::string(list.cellText), "");
}

TEST_F(ListWindowTest, ATenCharacterColumnShowsAtMostTenCharacters) {
  vMakeRecords(3);
  list.widths = {10, 6, 6, 6, 6, 6, 6, 6};
  list.records[1].name = "abcdefghijklmn";
  vOpen(0, 3);
  EXPECT_EQ(list.iColumnPixels(0), 88);
  list.vDrawCell(1, 0, 0);
  EXPECT_EQ(std::string(list.cellText), "abcdefghij");
  list.vDrawCell(kListHeadingRow, 0, 0);
  EXPECT_EQ(std::string(list.cellText), "   name   ") << "a heading is centred in 11, cut to 10";
}

TEST_F(ListWindowTest, CellTextsAreCutOnACharacterBoundary) {
  struct Case {
    const char* utf8;
    int32_t n;
    const char* wantUtf8;
  };
  const Case cases[] = {
      {"Aあい", 3, "Aあ"}, {"あい", 3, "あ"}, {"あい", 4, "あい"},
      {"abc", 2, "ab"},    {"あ", 1, ""},     {"", 5, ""},
  };
  for (const Case& c : cases) {
    std::string text = sj(c.utf8);
    text.resize(text.size() + 4, '\0');
    const int32_t kept = iCutSjisText(text.data(), c.n);
    EXPECT_EQ(std::string(text.c_str()), sj(c.wantUtf8)) << c.utf8 << " cut to " << c.n;
    EXPECT_EQ(kept, static_cast<int32_t>(sj(c.wantUtf8).size()));
  }
  // A lead byte at the very end has no second byte: it goes.
  char lone[4] = {'a', static_cast<char>(0x82), '\0', '\0'};
  EXPECT_EQ(iCutSjisText(lone, 5), 1);

  // Drawn: a 3-character column keeps "あ" of "あい", and the console is left with
  // no lead byte waiting for the next cell's first byte.
  vMakeRecords(2);
  list.widths = {3, 6, 6, 6, 6, 6, 6, 6};
  list.records[0].name = sj("あい");
  vOpen(0, 3);
  list.vDrawCell(0, 0, 0);
  EXPECT_EQ(std::string(list.cellText), sj("あ"));
  EXPECT_EQ(gText.escapeState, 0);
}

TEST_F(ListWindowTest, ALeadByteLeftByEarlierTextDoesNotReachACell) {
  vMakeRecords(2);
  vOpen(0, 3);
  const MPoint at = pCell(0, 0);
  const MRect cell(at.x, at.y, list.iColumnPixels(0), kListRowHeight);
  {
    MDrawingStateScope saved;
    list.vSetDrawingOrigin();
    list.vDrawRow(0);
  }
  const std::vector<uint8_t> clean = pixels(cell);
  {
    MDrawingStateScope saved;
    list.vSetDrawingOrigin();
    gText.escapeState = 0x82;  // half of a character printed elsewhere
    list.vDrawRow(0);
  }
  EXPECT_EQ(pixels(cell), clean);
  EXPECT_EQ(gText.escapeState, 0);
}

TEST_F(ListWindowTest, CellsShowTheirRowsColoursAndMarks) {
  vMakeRecords(4);
  vOpen(0, 3);
  list.markBytes[2] = 1;
  list.markCount = 1;
  {
    MDrawingStateScope saved;
    list.vSetDrawingOrigin();
    list.vDrawHeadingAndPage();
  }
  // Well inside each cell, right of the text: the row's background.
  const auto paper = [&](int32_t row) {
    const MPoint c = pCell(row, 0);
    return iPixel(c.x + list.iColumnPixels(0) - 3, c.y + 10);
  };
  EXPECT_EQ(paper(0), 205);
  EXPECT_EQ(paper(1), 206);
  EXPECT_EQ(paper(2), 58) << "marked even row";
  EXPECT_EQ(paper(3), 206);
  const MPoint heading = pHeading(0);
  EXPECT_EQ(iPixel(heading.x - 10 + list.iColumnPixels(0) - 3, heading.y), 134);
  // The outline (colour 16) and the raised plate's light top line (23).
  const MPoint c = pCell(1, 0);
  EXPECT_EQ(iPixel(c.x, c.y + 5), 16);
  EXPECT_EQ(iPixel(c.x + 5, c.y + 1), 23);
  // Past the last column: a closing line and the window colour.
  const MPoint filler = pCell(1, list.columnCount);
  if (filler.x + 2 < list.origin.x + list.rowsArea.x + list.rowsArea.w) {
    EXPECT_EQ(iPixel(filler.x, filler.y + 5), 16);
    EXPECT_EQ(iPixel(filler.x + 2, filler.y + 5), 185);
  }
}

TEST_F(ListWindowTest, AListCanBeOpenedScrolledSortedMarkedAndClosedByAPlayer) {
  vMakeRecords(50);
  // Values that sort differently from the rows' order.
  for (int32_t i = 0; i < 50; ++i) list.records[static_cast<size_t>(i)].values[1] = (i * 7) % 50;
  vOpen(0, 3, 260, 420);
  const int32_t x = list.origin.x;
  const int32_t y = list.origin.y;
  const int32_t w = list.rect.w;
  const int32_t h = list.rect.h;

  // Drawn from the window-frame pack: frame corners, the title plate of the top
  // window, the row scroller's arrows and thumb, the option and bottom buttons.
  EXPECT_TRUE(bShowsPicture(129, x, y, true)) << "active title plate";
  // Of the border's 8-pixel pieces the client background leaves the outer 4.
  const auto bBorderShows = [](int32_t n, int32_t px, int32_t py, const MRect& part) {
    const uint8_t* data = gWinFramePack.pEntryData(n);
    const int32_t pw = gWinFramePack.pEntrySize(n).x;
    for (int32_t r = part.y; r < part.y + part.h; ++r) {
      for (int32_t c = part.x; c < part.x + part.w; ++c) {
        const uint8_t want = data[r * pw + c];
        if (want != 0 && iPixel(px + c, py + r) != want) return false;
      }
    }
    return true;
  };
  EXPECT_TRUE(bBorderShows(127, x + 8, y + h - 8, MRect(0, 4, 8, 4)));
  EXPECT_TRUE(bBorderShows(124, x, y + 40, MRect(0, 0, 4, 8)));
  EXPECT_TRUE(bBorderShows(125, x + w - 8, y + 40, MRect(4, 0, 4, 8)));
  EXPECT_TRUE(bShowsPicture(319, x + list.rowScroller.upArrow.rect.x, y + 100));
  EXPECT_TRUE(bShowsPicture(316, x + list.rowScroller.downArrow.rect.x,
                            y + list.rowScroller.downArrow.rect.y));
  EXPECT_TRUE(bShowsPicture(332, x + list.rowScroller.thumbPart.rect.x,
                            y + list.rowScroller.thumbPart.rect.y));

  // Scroll a line and a page, sort by the second column, mark two rows, OK.
  vPlayClickAt(pPart(list.rowScroller.downArrow));
  vPlayClickAt(pPart(list.rowScroller.pageDownArrow));
  std::vector<int32_t> tops;
  list.onCommand = [&](int32_t code) {
    if (code == SCROLL_LINE_DOWN || code == SCROLL_PAGE_DOWN) tops.push_back(list.topRow);
  };
  vPlay([this] { vQueueClickAt(pHeading(1)); });
  vPlay([this] { vQueueClickAt(pRow(list.topRow + 1)); });
  vPlay([this] { vQueueClickAt(pRow(list.topRow + 3)); });
  vPlayClickOn(list, WINDOW_COMMAND_OK);
  EXPECT_EQ(iRunModal(), 2);
  EXPECT_TRUE(bScriptDone());
  EXPECT_EQ(tops, (std::vector<int32_t>{1, 16}));

  // Sorted descending by the second column, the top row still 16.
  for (size_t i = 1; i < list.records.size(); ++i) {
    EXPECT_GE(list.records[i - 1].values[1], list.records[i].values[1]);
  }
  EXPECT_EQ(list.topRow, 16);
  EXPECT_EQ(list.markBytes[17], 1);
  EXPECT_EQ(list.markBytes[19], 1);
  EXPECT_EQ(iMarks(), 2);
  // The marked rows show sunken in the marked colours, their neighbours raised.
  const MPoint marked = pCell(17, 0);
  EXPECT_EQ(iPixel(marked.x + list.iColumnPixels(0) - 3, marked.y + 10), 50);
  EXPECT_EQ(iPixel(marked.x + 5, marked.y + 1), 16);
  const MPoint plain = pCell(18, 0);
  EXPECT_EQ(iPixel(plain.x + list.iColumnPixels(0) - 3, plain.y + 10), 205);
  // The thumb moved with the top row.
  EXPECT_TRUE(bShowsPicture(332, x + list.rowScroller.thumbPart.rect.x,
                            y + list.rowScroller.thumbPart.rect.y));
  EXPECT_GT(list.rowScroller.thumbPart.rect.y, list.rowScroller.trackPart.rect.y);

  list.vClose();
  EXPECT_FALSE(gDesktop.bOnStack(&list));
  EXPECT_EQ(state.topRow, 16);
}

}  // namespace
}  // namespace zmtest
