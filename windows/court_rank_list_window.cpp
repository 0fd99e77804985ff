/*
 * Puts court ranks into a table, to browse or to choose from. The view opens over
 * gCourtRankViewList, filled either by a filter or with the ranks one person holds; the chooser
 * runs on the caller's list. Both remember their table state in gCourtRankListState.
 */
#include "windows/court_rank_list_window.h"

#include "world/court_rank.h"

MCourtRankListWindow gCourtRankListView;
MCourtRankListWindow gCourtRankChooser;
MCourtRankList gCourtRankViewList(kCourtRankCount);
MListState gCourtRankListState;

const MListColumn MCourtRankListKind::kColumns[kColumnCount] = {
    {0, "官位名", 12, 0},
    {1, "階位", 8, 1},
    {2, "所有武将", 12, 2},
};

// Text and sorting value come from the rank itself under the same key, the last number of a
// kColumns row.
const char* MCourtRankListKind::sText(const MCourtRankHandle& rank, int32_t key, char* buffer, int32_t size) {
  return rank->sColumnText(key, buffer, size);
}
int32_t MCourtRankListKind::iValue(const MCourtRankHandle& rank, int32_t key) { return rank->iColumnValue(key); }
int32_t MCourtRankListKind::iNumber(const MCourtRankHandle& rank) { return rank->iNumber(); }

void vShowCourtRankList(const MHouseHandle& owner, uint32_t filterFlags, int32_t filterKey, uint32_t flags,
                        uint32_t columnsLow, uint32_t columnsHigh, const char* title) {
  iShowListView(gCourtRankListView, gCourtRankViewList, owner, filterFlags, filterKey, flags, gCourtRankListState,
                columnsLow, columnsHigh, sListTitle(title, "官位一覧"));
}

int32_t vShowCommanderCourtRanks(const MCommanderHandle& person, uint32_t flags, uint32_t columnsLow,
                                 uint32_t columnsHigh, const char* title) {
  // The view may still be showing an earlier selection from the same list, so it is closed before
  // the list changes.
  if (gCourtRankListView.bShown()) {
    vResetListModalState();
    gCourtRankListView.vClose();
  }
  gCourtRankViewList.iSelectHeldBy(person, 0, MHouseHandle(), -1);
  // The list is already filled for the person, so this takes the helper that shows a list as it
  // is, not the one that applies a filter.
  return iShowFilledList(gCourtRankListView, gCourtRankViewList, flags, gCourtRankListState, columnsLow, columnsHigh,
                         sListTitle(title, "官位一覧"));
}

int32_t iChooseCourtRanks(MCourtRankList& list, const MHouseHandle& owner, int32_t markLimit, uint32_t flags,
                          uint16_t* result, uint32_t columnsLow, uint32_t columnsHigh, const char* title) {
  return iRunListChooser(gCourtRankChooser, list, owner, gCourtRankListState, markLimit, flags, result, columnsLow,
                         columnsHigh, sListTitle(title, "官位選択"), true);
}

MCourtRankHandle pChooseCourtRank(MCourtRankList& list, const MHouseHandle& owner, uint32_t flags, uint32_t columnsLow,
                                  uint32_t columnsHigh, const char* title) {
  const int32_t row = iChooseCourtRanks(list, owner, 1, flags, nullptr, columnsLow, columnsHigh, title);
  // The row is an index into the caller's list, and the first row is 0, so only kListCancelled
  // yields the none rank.
  return row == kListCancelled ? MCourtRankHandle() : list.pAt(row);
}
