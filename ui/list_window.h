// The multi-page, multi-column list on which every list and chooser window of the
// game is built: one row per record, a fixed first column and further columns that
// scroll sideways, rows that scroll by lines and pages, sorting by a click on a
// column heading, marking rows up to a limit, and the results that end a chooser's
// modal run. The list knows nothing of records: each derived list supplies column
// widths and titles, cell texts and sort values, and the swap of two records, and
// owns its records and its mark array. The caller keeps an MListState in which the
// list remembers its place between uses.
#pragma once

#include <array>
#include <cstdint>

#include "platform/geometry.h"
#include "ui/buttons.h"
#include "ui/scroll_view.h"
#include "ui/window.h"

enum EListFlag : uint16_t {
  LIST_PICK_REQUIRED = 0x0001,  // cancel hidden; cancel, right click and OK without marks go on
  LIST_ENLARGED = 0x0002,       // the list has its largest size
  LIST_ALL_COLUMNS = 0x0004,    // the second column list is active
  LIST_ASCENDING = 0x0008,      // heading clicks sort ascending
  LIST_RESUME = 0x0010,         // filling resumes from the remembered state and keeps marks
  LIST_CLOSE_BUTTON = 0x0020,   // the close button 262 is shown
  LIST_FIXED_COLUMNS = 0x0040,  // the column-set buttons are hidden
  LIST_PRINCESS_FORM = 0x4000,  // not used by the list; the commander lists' princess form
  LIST_BROWSE = 0x8000,         // not modal; a row click shows the record
};

// Command ids of the list window's own controls.
enum EListCommand : int32_t {
  LIST_COMMAND_ASCENDING = 256,
  LIST_COMMAND_DESCENDING = 257,
  LIST_COMMAND_ALL_COLUMNS = 258,
  LIST_COMMAND_CHOSEN_COLUMNS = 259,
  LIST_COMMAND_ENLARGE = 260,
  LIST_COMMAND_NORMAL_SIZE = 261,
  LIST_COMMAND_CLOSE = 262,
  LIST_COMMAND_MARK_ALL = 263,
  LIST_COMMAND_CLEAR_MARKS = 264,
};

// Results of a chooser's run besides a row index or a mark count.
constexpr int32_t kListCancelled = 0xFFFF;
constexpr int32_t kListClosed = 0xFFFE;

constexpr int32_t kMaxListRows = 744;
// A column list ends with this entry.
constexpr int32_t kListColumnsEnd = 255;
// The longest column list: 64 column positions and the end mark.
constexpr int32_t kMaxListColumns = 64;
constexpr int32_t kMaxColumnChars = 36;
constexpr int32_t kListRowHeight = 20;
constexpr int32_t kListMostRowsShown = 35;
// The heading row in row arguments, and "no row".
constexpr int32_t kListHeadingRow = 0xFFFF;
constexpr int32_t kListNoRow = 0xFFFF;
// Position asking for a list centred on the usable screen.
constexpr int32_t kListCentred = 0xFFFF;

// Mark reports: the treasure list inside the trade window tells the trade window of
// every change of its marks.
constexpr int32_t kTradeTreasureListId = 27;
constexpr int32_t kTradeWindowId = 54;
enum EListMarkReport : int32_t {
  LIST_REPORT_UNMARKED = 0,
  LIST_REPORT_MARKED = 1,
  LIST_REPORT_CLEARING = 2,
  LIST_REPORT_MARKING_ALL = 3,
};

// The rows area's place inside the window, and what the window has beyond it.
extern const MPoint gListAreaOffset;  // (20, 100)
extern const MPoint gListFrameExtra;  // (40, 120)
// Sort values of the rows during a sort.
extern int32_t gListSortKeys[kMaxListRows];

// The caller's record of where a list was at its last close.
struct MListState {
  MRect rect;        // position (0xFFFF, 0xFFFF) asks for a centred list
  MRect normalRect;  // position and size to return to from the enlarged size
  int32_t unused[2] = {0, 0};
  uint16_t topRow = 0;
  uint16_t firstColumn = 1;
  uint16_t flags = 0;
};

class MListWindow : public MWindow {
 public:
  MListWindow();
  ~MListWindow() override;

  // --- What a list does differently from a plain window ---------------------------
  bool bOnRightButton(MEvent& event) override;
  void vOpen() override;
  void vClose() override;
  int32_t iOnCommand(MEvent& event) override;
  void vDestroy() override;

  // --- Supplied by each list: its columns, cells and record order ---------------------
  // Width in characters of the column at a position (0 is the fixed column).
  virtual int32_t iColumnWidth(int32_t position) = 0;
  virtual const char* sColumnTitle(int32_t position) = 0;
  virtual int32_t iCellValue(int32_t row, int32_t position) = 0;
  virtual const char* sCellText(int32_t row, int32_t position) = 0;
  virtual void vSwapRecords(int32_t rowA, int32_t rowB) = 0;

  // --- What a list may change: a picked row, set-up and its marks ---------------------
  // A browsing list's row was clicked; lists show the record's information window.
  virtual void vOnRecordPicked(int32_t row);
  // Once at start-up, with the list's flags, its window id and its mark array (one
  // byte per possible record, or none).
  virtual void vCreate(uint16_t flags, int32_t windowId, uint8_t* marks);
  // Clears the derived list's mark array.
  virtual void vClearRecordMarks();

  // --- Filling ---------------------------------------------------------------------------
  // Writes the positions 0-31 set in the low mask, then 32 + n for the bits n of the
  // high mask (only past 32 columns), then the end mark; returns the number of
  // positions written (without the end mark). The destination holds at least
  // kMaxListColumns + 1 entries.
  static int32_t iMaskToIndexList(int32_t* destination, uint32_t lowMask, uint32_t highMask,
                                  int32_t columnCount);
  // Fills, lays out and opens the list. Column lists end with 255 (none or an empty
  // one is the fixed column alone); at most 744 rows are taken.
  void vSetContents(MListState* remembered, const int32_t* columns1, const int32_t* columns2,
                    int32_t rows, int32_t limit, const char* titleText);
  // False when nothing is marked; otherwise reports the change, clears every mark
  // and returns true (without redrawing).
  bool bUnmarkAll();

  // --- Geometry --------------------------------------------------------------------------
  MPoint pMinSize();
  MPoint pMaxSize();
  // Lays the list out for a requested rectangle and returns the rectangle it takes.
  MRect pLayout(const MRect& requested);
  int32_t iColumnsFitting(int32_t first);
  int32_t iFirstColumnForEnd(int32_t end);
  int32_t iColumnAtPoint(const MPoint& point);
  // The row under a point of the rows area, or kListNoRow.
  int32_t iRowAtPoint(const MPoint& point) const;
  // Width in characters (kept within 0..36) and in pixels of the column at a position.
  int32_t iColumnChars(int32_t position);
  int32_t iColumnPixels(int32_t position);

  // --- Interaction -------------------------------------------------------------------------
  void vSortByColumn(int32_t position);
  void vScrollRowsDown(int32_t n);
  void vScrollRowsUp(int32_t n);

  // --- Drawing -----------------------------------------------------------------------------
  void vDrawCell(int32_t row, int32_t position, int32_t marked);
  void vDrawRow(int32_t row);
  // Every row of the page; with the heading row first.
  void vDrawPage();
  void vDrawHeadingAndPage();

  bool bMarked(int32_t row) const;
  int32_t iWindowId() const { return static_cast<int32_t>(idWord & 0x0FFF); }

  MListState* remembered = nullptr;
  MPoint normalPosition;
  MPoint normalSize;
  MRect rowsArea;
  MScrollView rowScroller;
  MListScrollView columnScroller;
  std::array<MListRowButton, 6> optionButtons;
  std::array<MIconButton, 2> markButtons;
  MIconButton closeButton;
  int32_t topRow = 0;
  int32_t firstColumn = 1;
  int32_t rowsPerPage = 0;
  int32_t visibleColumns = 0;
  int32_t rowCount = 0;
  int32_t columnCount = 1;
  const int32_t* activeColumns = nullptr;
  const int32_t* firstColumns = nullptr;
  const int32_t* secondColumns = nullptr;
  int32_t markLimit = 0;
  int32_t markCount = 0;
  uint8_t* marks = nullptr;
  uint16_t listFlags = 0;
  char cellText[38] = {};

 private:
  void vSetMark(int32_t row, bool marked);
  void vReportMarks(int32_t value, int32_t row);
  void vPlaceButtons();
  void vPlaceScrollers();
  void vRedrawScrolledRows(int32_t n, bool down);
  // Command handlers.
  void vOnHeadingClick(const MPoint& point);
  void vOnRowsClick(const MPoint& point);
  void vOnSortOrder(bool ascending);
  void vOnResize(int32_t command);
  void vOnMarkAll();
  void vOnClearMarks();
  void vOnCancel();
  void vOnOk();
  void vOnSizeGrip();
  void vOnRowScroll(int32_t code);
  void vOnColumnScroll(int32_t code);
  void vEndRun(int32_t result, int32_t done);
  void vMoveTo(const MRect& r);
};

// Cuts a Shift-JIS text to at most n bytes without splitting a double-byte
// character (a lead byte that would lose its second byte goes too); returns the
// length kept.
int32_t iCutSjisText(char* text, int32_t n);

// Every list global back at its start.
void vResetListWindowsForTest();
