// What every record list of the game shares: a column table per record kind, the
// handle list the rows come from, the marks (one byte per record the kind can have),
// and the three ways the game uses a list: a chooser run modally, a chooser that
// can switch to the overview map, and a list view that stays beside the map. Each
// kind (castles, treasures, units, posts, court ranks, houses, persons) gives its
// columns and record texts through a kind description and adds what a picked row
// opens.
#pragma once

#include <algorithm>
#include <cstdint>

#include "map/overview_map.h"
#include "platform/sjis.h"
#include "ui/list_window.h"
#include "world/handles.h"
#include "ui/help_context.h"
#include "world/world.h"

// One column of a record list: its own number, heading (UTF-8 here, shown in the
// game's encoding), width in characters and the record property it shows.
struct MListColumn {
  int32_t index;
  const char* heading;
  uint16_t width;
  uint16_t key;
};

// A record's cell text holds 20 characters.
constexpr int32_t kListCellTextSize = 21;
// The menu words a record chooser sets while it runs: menus off, map input locked.
constexpr uint32_t kChooserMenuWord = 0;
constexpr uint32_t kChooserLockWord = 12;
// The end of a chooser's result array.
constexpr uint16_t kListResultEnd = 0xFFFF;

// The modal state as a run leaves it when it is over.
inline void vResetListModalState() {
  gModalResult = kNoModalResult;
  gModalDone = 0;
}

// A list kind's title: the caller's, or the kind's own when the caller gives none.
inline const char* sListTitle(const char* given, const char* defaultUtf8) {
  return given == nullptr || given[0] == '\0' ? SJ(defaultUtf8) : given;
}

template <class Kind>
class MRecordListWindow : public MListWindow {
 public:
  using List = typename Kind::List;
  using Handle = typename List::Handle;
  static constexpr int32_t kRecords = Kind::kRecords;
  static constexpr int32_t kColumnCount = Kind::kColumnCount;

  ~MRecordListWindow() override = default;

  // Once at start-up; the kind may add flags of its own (no column-width buttons).
  void vCreateWindow(uint16_t flagsWord, int32_t windowId) {
    vCreate(static_cast<uint16_t>(flagsWord | Kind::kCreateFlags), windowId, recordMarks);
  }

  // Binds a handle list and opens the window on it. Masks 0 and 0 show the kind's
  // default columns; column 0 is always shown.
  int32_t iBindAndOpen(List* list, const MHouseHandle& owner, MListState* state, int32_t limit, uint32_t low,
                       uint32_t high, const char* titleText) {
    vBindRows(list, owner);
    const int32_t rows = rowCount;
    if (low == 0 && high == 0) {
      low = Kind::kDefaultLow;
      high = Kind::kDefaultHigh;
    }
    iMaskToIndexList(visible, low | 1u, high, kColumnCount);
    vFillSortable(sortable);
    if ((listFlags & LIST_RESUME) != 0 && state != nullptr) {
      // The state may have been left by the other window of the kind (a view when
      // this is a chooser): only its size states come back, the window keeps what
      // it is.
      state->flags = static_cast<uint16_t>((state->flags & (LIST_ENLARGED | LIST_ALL_COLUMNS | LIST_ASCENDING)) |
                                           (listFlags & ~(LIST_ENLARGED | LIST_ALL_COLUMNS | LIST_ASCENDING)));
    }
    vSetContents(state, visible, sortable, rows, limit, titleText);
    return rows;
  }

  // The rows come from the list from now on, also while the window stays closed
  // (a chooser that shows the overview map reads its rows there).
  void vBindRows(List* list, const MHouseHandle& owner) {
    shown = list;
    ownerHouse = owner;
    rowCount = iCountRows();
  }

  // Before an opening: the caller's flags replace the pick and keep-state flags.
  void vApplyFlags(uint32_t callerFlags) {
    listFlags = static_cast<uint16_t>((listFlags & ~(LIST_PICK_REQUIRED | LIST_RESUME)) | callerFlags);
  }

  // --- The columns and rows --------------------------------------------------------
  int32_t iColumnWidth(int32_t position) override { return pColumn(position).width; }
  const char* sColumnTitle(int32_t position) override { return SJ(pColumn(position).heading); }
  int32_t iCellValue(int32_t row, int32_t position) override {
    const Handle record = pRecordAt(row);
    if (record.bIsNone()) return 0;
    return Kind::iValue(record, pColumn(position).key);
  }
  const char* sCellText(int32_t row, int32_t position) override {
    const Handle record = pRecordAt(row);
    if (record.bIsNone()) return "";
    return Kind::sText(record, pColumn(position).key, text, kListCellTextSize);
  }
  void vSwapRecords(int32_t rowA, int32_t rowB) override {
    if (shown == nullptr || rowA == rowB) return;
    const Handle a = pRecordAt(rowA);
    const Handle b = pRecordAt(rowB);
    if (a.bIsNone() || b.bIsNone()) return;
    shown->pSetAt(rowA, b);
    shown->pSetAt(rowB, a);
  }
  void vClearRecordMarks() override { std::fill(std::begin(recordMarks), std::end(recordMarks), uint8_t{0}); }

  // --- Window operations ---------------------------------------------------------------
  void vClose() override {
    vResetListModalState();
    MListWindow::vClose();
  }
  int32_t iOnCommand(MEvent& event) override {
    if (event.type == EVENT_PAINTED) iSetHelpContext(Kind::kHelpContext);
    return MListWindow::iOnCommand(event);
  }

  // --- Reading the rows ------------------------------------------------------------------
  // The record of a row; the none record past the rows.
  Handle pRecordAt(int32_t row) const {
    if (shown == nullptr || row < 0 || row >= rowCount) return Handle();
    return shown->pAt(row);
  }
  bool bContains(const Handle& record) const {
    if (record.bIsNone() || shown == nullptr) return false;
    for (int32_t row = 0; row < rowCount; ++row) {
      if (shown->pAt(row) == record) return true;
    }
    return false;
  }
  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
  // The whole window drawn again, rows and all.
  void vRedraw() { iRedrawRect(this, MRect(0, 0, rect.w, rect.h)); }
  List* pShownList() const { return shown; }
  // The column-table index shown at a position.
  int32_t iColumnAt(int32_t position) const { return pColumnIndex(position); }

  // Writes the record numbers a finished run picked: with mark limit 1 the picked
  // row's, else the marked rows' in row order, never more than the limit; then the
  // end. A pick of no listed record leaves the array as it was.
  template <class Marked>
  void vStoreResult(int32_t result, int32_t limit, uint16_t* array, Marked marked) const {
    if (array == nullptr) return;
    if (limit == 1) {
      const Handle record = pRecordAt(result);
      if (record.bIsNone()) return;
      array[0] = static_cast<uint16_t>(Kind::iNumber(record));
      array[1] = kListResultEnd;
      return;
    }
    const int32_t wanted = std::min(result, limit);
    int32_t stored = 0;
    for (int32_t row = 0; row < rowCount && stored < wanted; ++row) {
      if (marked(row)) array[stored++] = static_cast<uint16_t>(Kind::iNumber(pRecordAt(row)));
    }
    array[stored] = kListResultEnd;
  }
  void vStoreResult(int32_t result, int32_t limit, uint16_t* array) const {
    vStoreResult(result, limit, array, [this](int32_t row) { return bMarked(row); });
  }

  uint8_t recordMarks[kRecords] = {};

 protected:
  // The sortable columns (those shown with every column): every column of the
  // table unless the kind says otherwise.
  virtual void vFillSortable(int32_t* out) {
    for (int32_t i = 0; i < kColumnCount; ++i) out[i] = i;
    out[kColumnCount] = kListColumnsEnd;
  }

  int32_t pColumnIndex(int32_t position) const {
    if (position < 0 || position >= columnCount || activeColumns == nullptr) return 0;
    const int32_t index = activeColumns[position];
    return index >= 0 && index < kColumnCount ? index : 0;
  }
  const MListColumn& pColumn(int32_t position) const { return Kind::kColumns[pColumnIndex(position)]; }

  List* shown = nullptr;
  MHouseHandle ownerHouse;
  int32_t visible[kMaxListColumns + 1] = {0, kListColumnsEnd};
  int32_t sortable[kMaxListColumns + 1] = {0, kListColumnsEnd};
  char text[kListCellTextSize] = {};

 private:
  // The rows run to the first none handle, and never past the marks.
  int32_t iCountRows() const {
    if (shown == nullptr) return 0;
    int32_t rows = 0;
    while (rows < kRecords && !shown->pAt(rows).bIsNone()) ++rows;
    return rows;
  }
};

// --- The ways the game runs a list ---------------------------------------------------------

// The menu state saved and locked while a record chooser runs, put back after.
class MChooserMenuLock {
 public:
  explicit MChooserMenuLock(bool lock) : locked(lock) {
    if (!locked) return;
    gWorld.vSaveMenuState(menuWord, lockWord);
    gWorld.vRestoreMenuState(kChooserMenuWord, kChooserLockWord);
  }
  ~MChooserMenuLock() {
    if (locked) gWorld.vRestoreMenuState(menuWord, lockWord);
  }
  MChooserMenuLock(const MChooserMenuLock&) = delete;
  MChooserMenuLock& operator=(const MChooserMenuLock&) = delete;

 private:
  bool locked;
  uint32_t menuWord = 0;
  uint32_t lockWord = 0;
};

// A chooser run once over the caller's list: the picked row, the number of marked
// rows, or kListCancelled. The person choosers leave the menus alone.
template <class Window>
int32_t iRunListChooser(Window& chooser, typename Window::List& list, const MHouseHandle& owner, MListState& state,
                        int32_t limit, uint32_t flags, uint16_t* result, uint32_t low, uint32_t high,
                        const char* titleText, bool lockMenus) {
  if (chooser.bShown()) {
    vResetListModalState();
    chooser.vClose();
  }
  MChooserMenuLock lock(lockMenus);
  chooser.vApplyFlags(flags);
  chooser.iBindAndOpen(&list, owner, &state, limit, low, high, titleText);
  const int32_t picked = iRunModal();
  vResetListModalState();
  if (picked != kListCancelled) chooser.vStoreResult(picked, limit, result);
  chooser.vClose();
  return picked;
}

// Where a map-switching chooser finds its records on the overview map.
template <class Handle>
struct MMapChoice;

// The castle and house choosers: the table, or the overview map when the player
// left the chooser there (the world's chooser view bit), with the marks carried
// over at each switch.
template <class Window>
int32_t iRunMapChooser(Window& chooser, typename Window::List& list, const MHouseHandle& owner, MListState& state,
                       int32_t limit, uint32_t flags, uint16_t* result, uint32_t low, uint32_t high,
                       const char* titleText) {
  using Handle = typename Window::Handle;
  using Map = MMapChoice<Handle>;
  MOverviewMapWindow& map = gOverviewChooser;
  if (chooser.bShown()) {
    vResetListModalState();
    chooser.vClose();
  }
  if ((map.flags & CONTAINER_SHOWN) != 0) map.vClose();
  MChooserMenuLock lock(true);
  chooser.vBindRows(&list, owner);
  Map::vReset(map, list);
  uint32_t apply = flags | LIST_CLOSE_BUTTON;
  // The map writes chosen house numbers itself (up to eight); it gets its own array
  // so that the caller's, sized for the mark limit, never receives more.
  uint16_t mapResult[kOverviewMaxShownHouses + 2] = {kEndOfHouses};
  int32_t picked = kListCancelled;
  for (;;) {
    const bool onMap = (gWorld.iChooserViewWord() & Map::kViewBit) != 0;
    if (onMap) {
      map.vSetGroup(OVERVIEW_GROUP_CHOICE);
      map.vSetMode(static_cast<uint16_t>(apply & (LIST_PICK_REQUIRED | LIST_RESUME)), Map::kCastleChoice, limit,
                   mapResult);
    } else {
      chooser.vApplyFlags(apply);
      chooser.iBindAndOpen(&list, owner, &state, limit, low, high, titleText);
    }
    picked = iRunModal();
    vResetListModalState();
    if (onMap) {
      map.vClose();
    } else {
      chooser.vClose();
    }
    if (picked == kListCancelled) break;
    if (limit > 1 && picked == 0) {
      picked = kListCancelled;
      break;
    }
    const auto chosen = [&](int32_t row) {
      return onMap ? Map::bChosen(map, chooser.pRecordAt(row)) : chooser.bMarked(row);
    };
    if (picked != kListClosed) {
      if (onMap && limit == 1) {
        // The row of the first listed record chosen on the map; none chosen reads as
        // a cancelled choice.
        picked = kListCancelled;
        for (int32_t row = 0; row < chooser.rowCount; ++row) {
          if (chosen(row)) {
            picked = row;
            break;
          }
        }
        if (picked != kListCancelled) chooser.vStoreResult(picked, 1, result);
      } else {
        chooser.vStoreResult(picked, limit, result, chosen);
      }
      break;
    }
    // The switch: what is marked on one side is marked on the other.
    int32_t carried = 0;
    for (int32_t row = 0; row < chooser.rowCount; ++row) {
      const bool keep = limit > 1 && carried < limit && chosen(row);
      if (keep) ++carried;
      if (onMap) {
        chooser.recordMarks[row] = keep ? 1 : 0;
      } else {
        Map::vMark(map, chooser.pRecordAt(row), keep ? MARK_CHOSEN : MARK_SHOWN);
      }
    }
    gWorld.vSetChooserViewWord(gWorld.iChooserViewWord() ^ Map::kViewBit);
    apply |= LIST_RESUME;
  }
  return picked;
}

// A list view over a view list rebuilt from the world with the caller's filter:
// the number of rows shown, 0 when nothing passes (nothing opens).
template <class Window>
int32_t iShowListView(Window& view, typename Window::List& viewList, const MHouseHandle& owner, uint32_t filterFlags,
                      int32_t filterKey, uint32_t flags, MListState& state, uint32_t low, uint32_t high,
                      const char* titleText) {
  if (view.bShown()) {
    vResetListModalState();
    view.vClose();
  }
  viewList.pSetOwnerHouse(owner);
  viewList.iSelect(filterFlags, owner, filterKey);
  if (viewList.pAt(0).bIsNone()) return 0;
  view.vApplyFlags(flags);
  return view.iBindAndOpen(&viewList, owner, &state, 1, low, high, titleText);
}

// Opens a view over a list the caller filled: 0 (nothing opens) when it is empty.
template <class Window>
int32_t iShowFilledList(Window& view, typename Window::List& viewList, uint32_t flags, MListState& state, uint32_t low,
                        uint32_t high, const char* titleText) {
  if (view.bShown()) {
    vResetListModalState();
    view.vClose();
  }
  if (viewList.pAt(0).bIsNone()) return 0;
  view.vApplyFlags(flags);
  view.iBindAndOpen(&viewList, MHouseHandle(), &state, 1, low, high, titleText);
  return 1;
}

// Every remembered list state as the window registry sets it up: a list a quarter
// of the usable screen in from its corner, half its size.
void vResetListState(MListState& state);
// The seven kinds' remembered states, as the window registry sets them up.
void vResetListStates();
// Every list window destroyed, its view list emptied and its state back at the
// start.
void vResetRecordListsForTest();
