/*
 * Puts daimyo houses into a table, to browse or to choose from. A row clicked in the view opens
 * the house information window. The chooser also accepts picks on the overview map, for which the
 * MMapChoice specialization translates between a house and its castles there. View and chooser
 * share gHouseListState.
 */
#include "windows/house_list_window.h"

#include "map/overview_map.h"
#include "people/house.h"
#include "windows/house_info_window.h"

MHouseListWindow gHouseListView;
MHouseListWindow gHouseChooser;
MHouseList gHouseViewList(kHouseCount);
MListState gHouseListState;

// The index of a row equals its first number, which is also its bit in kDefaultLow; the last
// number is the key handed to the house.
const MListColumn MHouseListKind::kColumns[kColumnCount] = {
    {0, "大名家", 8, 0},  {1, "大名名", 12, 2}, {2, "居城", 10, 4},    {3, "友好", 4, 5},      {4, "同盟残", 8, 6},
    {5, "婚姻", 4, 7},    {6, "朝廷", 4, 8},    {7, "朝敵", 4, 30},    {8, "援軍申込", 8, 31}, {9, "援軍申受", 8, 32},
    {10, "城", 2, 10},    {11, "武将", 4, 11},  {12, "兵士数", 8, 12}, {13, "負傷兵", 8, 13},  {14, "金銭", 8, 20},
    {15, "兵糧", 8, 24},  {16, "軍馬", 8, 15},  {17, "鉄砲", 8, 16},   {18, "大砲", 6, 19},    {19, "鉄甲船", 6, 18},
    {20, "官位", 12, 28}, {21, "役職", 10, 29},
};

const char* MHouseListKind::sText(const MHouseHandle& house, int32_t key, char* buffer, int32_t size) {
  return house->sColumnText(key, buffer, size);
}
// Sorting uses a key of its own, separate from the text that sText shows for the column.
int32_t MHouseListKind::iValue(const MHouseHandle& house, int32_t key) { return house->iColumnSortKey(key); }
int32_t MHouseListKind::iNumber(const MHouseHandle& house) { return house->iNumber(); }

// C++ wants a specialization declared before the first use that would instantiate the template, so
// this stands ahead of iChooseHouses.
template <>
struct MMapChoice<MHouseHandle> {
  static constexpr uint32_t kViewBit = 0x02;
  static constexpr bool kCastleChoice = false;
  static void vReset(MOverviewMapWindow& map, const MHouseList& list) { map.vResetDaimyoChoice(list); }
  static bool bChosen(const MOverviewMapWindow& map, const MHouseHandle& house) { return map.bHouseChosen(house); }
  // A house has no single spot on the map, so marking it marks its castles.
  static void vMark(MOverviewMapWindow& map, const MHouseHandle& house, int32_t mark) {
    map.vMarkHouseCastles(house, mark);
  }
};

void MHouseListWindow::vOnRecordPicked(int32_t row) {
  const MHouseHandle house = pRecordAt(row);
  if (house.bIsNone() || !house->bIsValid()) return;
  // The house must be set before opening, since vOpen does nothing while the window is empty. A
  // house that vSetHouse rejects therefore opens no window.
  gHouseInfoWindow.vSetHouse(house);
  gHouseInfoWindow.vOpen();
}

void vShowHouseList(const MHouseHandle& owner, uint32_t filterFlags, int32_t filterKey, uint32_t flags,
                    uint32_t columnsLow, uint32_t columnsHigh, const char* title) {
  iShowListView(gHouseListView, gHouseViewList, owner, filterFlags, filterKey, flags, gHouseListState, columnsLow,
                columnsHigh, sListTitle(title, "大名一覧"));
}

int32_t iChooseHouses(MHouseList& list, const MHouseHandle& owner, int32_t markLimit, uint32_t flags, uint16_t* result,
                      uint32_t columnsLow, uint32_t columnsHigh, const char* title) {
  // Uses the map chooser helper, not the plain list one that persons and court ranks use.
  return iRunMapChooser(gHouseChooser, list, owner, gHouseListState, markLimit, flags, result, columnsLow, columnsHigh,
                        sListTitle(title, "大名選択"));
}

MHouseHandle pChooseHouse(MHouseList& list, const MHouseHandle& owner, uint32_t flags, uint32_t columnsLow,
                          uint32_t columnsHigh, const char* title) {
  const int32_t row = iChooseHouses(list, owner, 1, flags, nullptr, columnsLow, columnsHigh, title);
  // The row indexes the caller's list, whether the pick was made in the table or on the map.
  return row == kListCancelled ? MHouseHandle() : list.pAt(row);
}
