// Treasures as a table: the treasure list view beside the map and the treasure
// chooser. An empty title stands for the default one ("家宝一覧", "家宝選択").
#pragma once

#include <cstdint>

#include "windows/record_list_window.h"
#include "world/handles.h"
#include "world/table_lists.h"

struct MTreasureListKind {
  using List = MTreasureList;
  static constexpr int32_t kRecords = 200;
  static constexpr int32_t kColumnCount = 8;
  static constexpr uint16_t kCreateFlags = LIST_FIXED_COLUMNS;
  static constexpr uint32_t kDefaultLow = 0xFF;
  static constexpr uint32_t kDefaultHigh = 0;
  static constexpr int32_t kHelpContext = 5100;
  static const MListColumn kColumns[kColumnCount];
  static const char* sText(const MTreasureHandle& treasure, int32_t key, char* buffer, int32_t size);
  static int32_t iValue(const MTreasureHandle& treasure, int32_t key);
  static int32_t iNumber(const MTreasureHandle& treasure);
};

class MTreasureListWindow : public MRecordListWindow<MTreasureListKind> {
 public:
  // A treasure clicked in the view is shown in the treasure window.
  void vOnRecordPicked(int32_t row) override;
};

extern MTreasureListWindow gTreasureListView;
extern MTreasureListWindow gTreasureChooser;
extern MTreasureList gTreasureViewList;
extern MListState gTreasureListState;

// Opens the list view over the treasures that pass the filter.
void vShowTreasureList(const MHouseHandle& owner, uint32_t filterFlags, int32_t filterKey, uint32_t flags,
                       uint32_t columnsLow, uint32_t columnsHigh, const char* title);
// Opens the list view over the treasures the person holds: 0 (nothing opens) when
// he holds none, else 1.
int32_t vShowCommanderTreasures(const MCommanderHandle& person, uint32_t flags, uint32_t columnsLow,
                                uint32_t columnsHigh, const char* title);
// The player marks up to markLimit treasures of the list in the given chooser (the
// trade window has its own): the row picked (mark limit 1) or the number marked,
// kListCancelled for none; a given result array receives the treasure numbers,
// ended by 0xFFFF, and holds markLimit + 1 entries.
int32_t iChooseTreasures(MTreasureListWindow& chooser, MTreasureList& list, const MHouseHandle& owner,
                         int32_t markLimit, uint32_t flags, uint16_t* result, uint32_t columnsLow, uint32_t columnsHigh,
                         const char* title);
// One pick from the list, never resuming a kept state: the treasure, or the none
// treasure when the player cancels.
MTreasureHandle pChooseTreasure(MTreasureList& list, const MHouseHandle& owner, uint32_t flags, uint32_t columnsLow,
                                uint32_t columnsHigh, const char* title);
