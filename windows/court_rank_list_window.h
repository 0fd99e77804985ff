// Court ranks as a table: the court rank list view beside the map and the court
// rank chooser. An empty title stands for the default one ("官位一覧", "官位選択").
#pragma once

#include <cstdint>

#include "windows/record_list_window.h"
#include "world/handles.h"
#include "world/table_lists.h"

struct MCourtRankListKind {
  using List = MCourtRankList;
  static constexpr int32_t kRecords = 250;
  static constexpr int32_t kColumnCount = 3;
  static constexpr uint16_t kCreateFlags = LIST_FIXED_COLUMNS;
  static constexpr uint32_t kDefaultLow = 0x7;
  static constexpr uint32_t kDefaultHigh = 0;
  static constexpr int32_t kHelpContext = 5110;
  static const MListColumn kColumns[kColumnCount];
  static const char* sText(const MCourtRankHandle& rank, int32_t key, char* buffer, int32_t size);
  static int32_t iValue(const MCourtRankHandle& rank, int32_t key);
  static int32_t iNumber(const MCourtRankHandle& rank);
};

// A court rank clicked in the view opens nothing.
class MCourtRankListWindow : public MRecordListWindow<MCourtRankListKind> {};

extern MCourtRankListWindow gCourtRankListView;
extern MCourtRankListWindow gCourtRankChooser;
extern MCourtRankList gCourtRankViewList;
extern MListState gCourtRankListState;

// Opens the list view over the court ranks that pass the filter.
void vShowCourtRankList(const MHouseHandle& owner, uint32_t filterFlags, int32_t filterKey, uint32_t flags,
                        uint32_t columnsLow, uint32_t columnsHigh, const char* title);
// Opens the list view over the court ranks the person holds: 0 (nothing opens) when
// he holds none, else 1.
int32_t vShowCommanderCourtRanks(const MCommanderHandle& person, uint32_t flags, uint32_t columnsLow,
                                 uint32_t columnsHigh, const char* title);
// The player marks up to markLimit court ranks of the list: the row picked (mark
// limit 1) or the number marked, kListCancelled for none; a given result array
// receives the rank numbers, ended by 0xFFFF, and holds markLimit + 1 entries.
int32_t iChooseCourtRanks(MCourtRankList& list, const MHouseHandle& owner, int32_t markLimit, uint32_t flags,
                          uint16_t* result, uint32_t columnsLow, uint32_t columnsHigh, const char* title);
// One pick from the list: the court rank, or the none rank when the player cancels.
MCourtRankHandle pChooseCourtRank(MCourtRankList& list, const MHouseHandle& owner, uint32_t flags, uint32_t columnsLow,
                                  uint32_t columnsHigh, const char* title);
