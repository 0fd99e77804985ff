// Daimyo houses as a table: the house list view beside the map and the house
// chooser through which the game lets the player pick one house or mark several,
// in the table or on the overview map. An empty title stands for the default one
// ("大名一覧", "大名選択").
#pragma once

#include <cstdint>

#include "people/house_list.h"
#include "windows/record_list_window.h"
#include "world/handles.h"

struct MHouseListKind {
  using List = MHouseList;
  static constexpr int32_t kRecords = 64;
  static constexpr int32_t kColumnCount = 22;
  static constexpr uint16_t kCreateFlags = 0;
  // Columns 0-6, 10-13 and 19-21.
  static constexpr uint32_t kDefaultLow = 0x00383C7F;
  static constexpr uint32_t kDefaultHigh = 0;
  static constexpr int32_t kHelpContext = 5010;
  static const MListColumn kColumns[kColumnCount];
  static const char* sText(const MHouseHandle& house, int32_t key, char* buffer, int32_t size);
  static int32_t iValue(const MHouseHandle& house, int32_t key);
  static int32_t iNumber(const MHouseHandle& house);
};

class MHouseListWindow : public MRecordListWindow<MHouseListKind> {
 public:
  // A house clicked in the view is shown in the house information window.
  void vOnRecordPicked(int32_t row) override;
};

extern MHouseListWindow gHouseListView;
extern MHouseListWindow gHouseChooser;
extern MHouseList gHouseViewList;
extern MListState gHouseListState;

// Opens the list view over the houses that pass the filter.
void vShowHouseList(const MHouseHandle& owner, uint32_t filterFlags, int32_t filterKey, uint32_t flags,
                    uint32_t columnsLow, uint32_t columnsHigh, const char* title);
// The player marks up to markLimit houses of the list, in the table or on the
// overview map: the row picked (mark limit 1) or the number marked, kListCancelled
// for none. A given result array receives the picked house numbers, ended by
// 0xFFFF; it holds markLimit + 1 entries.
int32_t iChooseHouses(MHouseList& list, const MHouseHandle& owner, int32_t markLimit, uint32_t flags, uint16_t* result,
                      uint32_t columnsLow, uint32_t columnsHigh, const char* title);
// One pick from the list: the house, or the none house when the player cancels.
MHouseHandle pChooseHouse(MHouseList& list, const MHouseHandle& owner, uint32_t flags, uint32_t columnsLow,
                          uint32_t columnsHigh, const char* title);
