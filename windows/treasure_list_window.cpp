/*
 * Shows treasures as a table, either for browsing or for the player to choose from. The functions
 * of MTreasureListKind pass a cell's request on to the treasure itself, and the shared record list
 * code does the showing and the choosing. The view fills its own gTreasureViewList, while a
 * chooser works on the list its caller hands in. View and choosers all pass the one
 * gTreasureListState.
 */
#include "windows/treasure_list_window.h"

#include "windows/treasure_info_window.h"
#include "world/treasure.h"

MTreasureListWindow gTreasureListView;
MTreasureListWindow gTreasureChooser;
MTreasureList gTreasureViewList(kTreasureCount);
MListState gTreasureListState;

// The fourth number is the key that sText and iValue receive, not the position in the table: 値段
// stands fourth but has key 6.
const MListColumn MTreasureListKind::kColumns[kColumnCount] = {
    {0, "家宝名", 12, 0},   {1, "種類", 8, 1},     {2, "等級", 6, 2},     {3, "値段", 6, 6},
    {4, "能力効果", 16, 4}, {5, "能力上昇", 8, 7}, {6, "兵科効果", 8, 8}, {7, "所有武将", 12, 5},
};

const char* MTreasureListKind::sText(const MTreasureHandle& treasure, int32_t key, char* buffer, int32_t size) {
  return treasure->sColumnText(key, buffer, size);
}
int32_t MTreasureListKind::iValue(const MTreasureHandle& treasure, int32_t key) { return treasure->iColumnValue(key); }
int32_t MTreasureListKind::iNumber(const MTreasureHandle& treasure) { return treasure->iNumber(); }

void MTreasureListWindow::vOnRecordPicked(int32_t row) {
  const MTreasureHandle treasure = pRecordAt(row);
  if (treasure.bIsNone() || !treasure->bIsValid()) return;
  gTreasureInfoWindow.vSetTreasure(treasure);
  gTreasureInfoWindow.vOpen();
}

void vShowTreasureList(const MHouseHandle& owner, uint32_t filterFlags, int32_t filterKey, uint32_t flags,
                       uint32_t columnsLow, uint32_t columnsHigh, const char* title) {
  iShowListView(gTreasureListView, gTreasureViewList, owner, filterFlags, filterKey, flags, gTreasureListState,
                columnsLow, columnsHigh, sListTitle(title, "家宝一覧"));
}

int32_t vShowCommanderTreasures(const MCommanderHandle& person, uint32_t flags, uint32_t columnsLow,
                                uint32_t columnsHigh, const char* title) {
  // The view reads gTreasureViewList, so a shown view is closed before the list is refilled. It
  // stays closed when the person turns out to hold nothing.
  if (gTreasureListView.bShown()) {
    vResetListModalState();
    gTreasureListView.vClose();
  }
  gTreasureViewList.iSelectHeldBy(person);
  return iShowFilledList(gTreasureListView, gTreasureViewList, flags, gTreasureListState, columnsLow, columnsHigh,
                         sListTitle(title, "家宝一覧"));
}

int32_t iChooseTreasures(MTreasureListWindow& chooser, MTreasureList& list, const MHouseHandle& owner,
                         int32_t markLimit, uint32_t flags, uint16_t* result, uint32_t columnsLow, uint32_t columnsHigh,
                         const char* title) {
  return iRunListChooser(chooser, list, owner, gTreasureListState, markLimit, flags, result, columnsLow, columnsHigh,
                         sListTitle(title, "家宝選択"), true);
}

MTreasureHandle pChooseTreasure(MTreasureList& list, const MHouseHandle& owner, uint32_t flags, uint32_t columnsLow,
                                uint32_t columnsHigh, const char* title) {
  if (gTreasureChooser.bShown()) {
    vResetListModalState();
    gTreasureChooser.vClose();
  }
  // Mark limit 1 makes the result a row, which pAt can turn into a treasure; a higher limit would
  // give a count instead. No result array is needed for one pick.
  const int32_t row = iChooseTreasures(gTreasureChooser, list, owner, 1, flags & ~uint32_t{LIST_RESUME}, nullptr,
                                       columnsLow, columnsHigh, title);
  return row == kListCancelled ? MTreasureHandle() : list.pAt(row);
}
