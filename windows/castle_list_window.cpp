/*
 * Connects castles to the shared list templates, once as a plain list view and once as a chooser
 * tied to the overview map. MCastleListKind supplies the columns, texts and sort values, and
 * MMapChoice translates the chooser's marks into calls on the map. Picking a row opens the castle
 * detail window, while pChooseCastle turns the chosen row back into a castle.
 */
#include "windows/castle_list_window.h"

#include "map/overview_map.h"
#include "people/castle.h"
#include "people/house.h"
#include "windows/castle_detail_window.h"
#include "world/world.h"

MCastleListWindow gCastleListView;
MCastleListWindow gCastleChooser;
MCastleList gCastleViewList(kCastleCount);
MCastleList gCastleWorkList(kCastleCount);
// The view and the chooser are both handed this one state, so what either leaves in it is what the
// other starts from.
MListState gCastleListState;

const MListColumn MCastleListKind::kColumns[kColumnCount] = {
    {0, "城", 10, 0},     {1, "大名家", 8, 1},     {2, "城主", 12, 2},      {3, "武将", 4, 3},
    {4, "行動", 4, 4},    {5, "規模", 4, 5},       {6, "防御", 4, 6},       {7, "兵士", 6, 14},
    {8, "金銭", 6, 7},    {9, "金銭収支", 8, 16},  {10, "金銭収入", 8, 17}, {11, "金銭支出", 8, 18},
    {12, "兵糧", 6, 8},   {13, "兵糧収支", 8, 19}, {14, "兵糧収入", 8, 20}, {15, "兵糧支出", 8, 21},
    {16, "軍馬", 6, 9},   {17, "鉄砲", 6, 10},     {18, "大砲", 4, 13},     {19, "修行内容", 8, 25},
    {20, "商人", 10, 22}, {21, "委任", 8, 24},
};

// The same key asks the castle for a column's text here and for its sort value in iValue, so a new
// key needs an answer in both.
const char* MCastleListKind::sText(const MCastleHandle& castle, int32_t key, char* buffer, int32_t size) {
  return castle->sColumnText(key, buffer, size);
}
int32_t MCastleListKind::iValue(const MCastleHandle& castle, int32_t key) { return castle->iColumnSortKey(key); }
int32_t MCastleListKind::iNumber(const MCastleHandle& castle) { return castle->iId(); }

// An explicit specialization has to be declared before the first use that would instantiate the
// general template, so it stands above the chooser calls.
template <>
struct MMapChoice<MCastleHandle> {
  static constexpr uint32_t kViewBit = 0x04;
  static constexpr bool kCastleChoice = true;
  static void vReset(MOverviewMapWindow& map, const MCastleList& list) { map.vResetCastleChoice(list); }
  static bool bChosen(const MOverviewMapWindow& map, const MCastleHandle& castle) {
    return !castle.bIsNone() && map.bCastleChosen(castle);
  }
  static void vMark(MOverviewMapWindow& map, const MCastleHandle& castle, int32_t mark) {
    if (!castle.bIsNone()) map.vSetCastleMark(castle, mark);
  }
};

void MCastleListWindow::vOnRecordPicked(int32_t row) {
  const MCastleHandle castle = pRecordAt(row);
  if (castle.bIsNone() || !castle->bIsValid()) return;
  // The castle goes in before vOpen, which sizes the window by it. If the window is already shown,
  // another pick switches it to the new castle.
  gCastleDetailWindow.vSetCastle(castle);
  gCastleDetailWindow.vOpen();
}

void vShowCastleList(const MHouseHandle& owner, uint32_t filterFlags, int32_t filterKey, uint32_t flags,
                     uint32_t columnsLow, uint32_t columnsHigh, const char* title) {
  // The rows live in a global list, so they outlast this call, and the next call works on the same
  // list and window.
  iShowListView(gCastleListView, gCastleViewList, owner, filterFlags, filterKey, flags, gCastleListState, columnsLow,
                columnsHigh, sListTitle(title, "城一覧"));
}

int32_t iChooseCastles(MCastleList& list, const MHouseHandle& owner, int32_t markLimit, uint32_t flags,
                       uint16_t* result, uint32_t columnsLow, uint32_t columnsHigh, const char* title) {
  return iRunMapChooser(gCastleChooser, list, owner, gCastleListState, markLimit, flags, result, columnsLow,
                        columnsHigh, sListTitle(title, "城選択"));
}

MCastleHandle pChooseCastle(MCastleList& list, const MHouseHandle& owner, uint32_t flags, uint32_t columnsLow,
                            uint32_t columnsHigh, const char* title) {
  const int32_t row = iChooseCastles(list, owner, 1, flags, nullptr, columnsLow, columnsHigh, title);
  // The row is an index into the caller's list, so the cancel value must be sorted out before pAt.
  return row == kListCancelled ? MCastleHandle() : list.pAt(row);
}
