// The posts of the shogunate as a table: the post list view beside the map and the
// post chooser. An empty title stands for the default one ("役職一覧", "役職選択").
#pragma once

#include <cstdint>

#include "windows/record_list_window.h"
#include "world/handles.h"
#include "world/table_lists.h"

struct MPostListKind {
  using List = MPostList;
  static constexpr int32_t kRecords = 7;
  static constexpr int32_t kColumnCount = 2;
  static constexpr uint16_t kCreateFlags = LIST_FIXED_COLUMNS;
  static constexpr uint32_t kDefaultLow = 0x3;
  static constexpr uint32_t kDefaultHigh = 0;
  static constexpr int32_t kHelpContext = 5120;
  static const MListColumn kColumns[kColumnCount];
  static const char* sText(const MPostHandle& post, int32_t key, char* buffer, int32_t size);
  static int32_t iValue(const MPostHandle& post, int32_t key);
  static int32_t iNumber(const MPostHandle& post);
};

// A post clicked in the view opens nothing.
class MPostListWindow : public MRecordListWindow<MPostListKind> {};

extern MPostListWindow gPostListView;
extern MPostListWindow gPostChooser;
extern MPostList gPostViewList;
extern MListState gPostListState;

// Opens the list view over the posts that pass the filter.
void vShowPostList(const MHouseHandle& owner, uint32_t filterFlags, int32_t filterKey, uint32_t flags,
                   uint32_t columnsLow, uint32_t columnsHigh, const char* title);
// The player marks up to markLimit posts of the list: the row picked (mark limit 1)
// or the number marked, kListCancelled for none; a given result array receives the
// post numbers, ended by 0xFFFF, and holds markLimit + 1 entries.
int32_t iChoosePosts(MPostList& list, const MHouseHandle& owner, int32_t markLimit, uint32_t flags, uint16_t* result,
                     uint32_t columnsLow, uint32_t columnsHigh, const char* title);
