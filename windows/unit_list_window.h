// Units as a table: the unit list view beside the map and the unit chooser through
// which the game lets the player pick one unit. An empty title stands for the
// default one ("ﾕﾆｯﾄ一覧", "ﾕﾆｯﾄ選択").
#pragma once

#include <cstdint>

#include "units/unit_list.h"
#include "windows/record_list_window.h"
#include "world/handles.h"

struct MUnitListKind {
  using List = MUnitList;
  static constexpr int32_t kRecords = 744;
  static constexpr int32_t kColumnCount = 34;
  static constexpr uint16_t kCreateFlags = 0;
  static constexpr uint32_t kDefaultLow = 0x1FFF;
  static constexpr uint32_t kDefaultHigh = 0;
  static constexpr int32_t kHelpContext = 5080;
  static const MListColumn kColumns[kColumnCount];
  static const char* sText(const MUnitHandle& unit, int32_t key, char* buffer, int32_t size);
  static int32_t iValue(const MUnitHandle& unit, int32_t key);
  static int32_t iNumber(const MUnitHandle& unit);
};

// Shown when the player clicks a computer house's army or navy in the unit list.
inline constexpr const char* kComputerArmyRefusal = "コンピュータの軍勢詳細情報は見れません";

class MUnitListWindow : public MRecordListWindow<MUnitListKind> {
 public:
  // A unit clicked in the view opens its army or unit detail window; a computer
  // house's army or navy is refused.
  void vOnRecordPicked(int32_t row) override;
};

extern MUnitListWindow gUnitListView;
extern MUnitListWindow gUnitChooser;
extern MUnitList gUnitViewList;
extern MListState gUnitListState;

// Opens the list view over the units that pass the filter.
void vShowUnitList(const MHouseHandle& owner, uint32_t filterFlags, int32_t filterKey, uint32_t flags,
                   uint32_t columnsLow, uint32_t columnsHigh, const char* title);
// The player marks up to markLimit units of the list: the row picked (mark limit 1)
// or the number marked, kListCancelled for none; a given result array receives the
// unit numbers, ended by 0xFFFF, and holds markLimit + 1 entries.
int32_t iChooseUnits(MUnitList& list, const MHouseHandle& owner, int32_t markLimit, uint32_t flags, uint16_t* result,
                     uint32_t columnsLow, uint32_t columnsHigh, const char* title);
// One pick from the list: the unit, or the none unit when the player cancels.
MUnitHandle pChooseUnit(MUnitList& list, const MHouseHandle& owner, uint32_t flags, uint32_t columnsLow,
                        uint32_t columnsHigh, const char* title);
