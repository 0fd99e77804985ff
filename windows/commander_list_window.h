// Persons as a table: the commander and princess list views beside the map and
// the commander and princess choosers, the common step by which the player picks a
// person anywhere in the game. All four share one remembered state. An empty title
// stands for the default one ("武将一覧", "姫一覧", "武将選択", "姫選択").
#pragma once

#include <cstdint>

#include "people/commander_list.h"
#include "windows/record_list_window.h"
#include "world/handles.h"

struct MCommanderListKind {
  using List = MCommanderList;
  static constexpr int32_t kRecords = 744;
  static constexpr int32_t kColumnCount = 38;
  static constexpr uint16_t kCreateFlags = 0;
  // 武将名, 所属大名, 居城, 状態, 身分, 年齢, 勲功, 忠誠, 政治, 戦闘, 智謀, 行動, 修行内容.
  static constexpr uint32_t kDefaultLow = 0x10001F76;
  static constexpr uint32_t kDefaultHigh = 0x4;
  static constexpr int32_t kHelpContext = 5060;
  static const MListColumn kColumns[kColumnCount];
  static const char* sText(const MCommanderHandle& person, int32_t property, char* buffer, int32_t size);
  static int32_t iValue(const MCommanderHandle& person, int32_t property);
  static int32_t iNumber(const MCommanderHandle& person);
};

class MCommanderListWindow : public MRecordListWindow<MCommanderListKind> {
 public:
  // In the princess instances only the name, state, age and spouse columns sort;
  // every other column gives all rows one value, which the stable sort leaves be.
  int32_t iCellValue(int32_t row, int32_t position) override;
  // A princess clicked in a view opens the princess window, anyone else the
  // commander window.
  void vOnRecordPicked(int32_t row) override;

  bool bPrincessForm() const { return (listFlags & LIST_PRINCESS_FORM) != 0; }

 protected:
  void vFillSortable(int32_t* out) override;
};

extern MCommanderListWindow gCommanderListView;
extern MCommanderListWindow gPrincessListView;
extern MCommanderListWindow gCommanderChooser;
extern MCommanderListWindow gPrincessChooser;
extern MCommanderList gCommanderViewList;
extern MCommanderList gPrincessViewList;
// Filled by the garrison window and the siege and handed to the chooser.
extern MCommanderList gCommanderWorkList;
extern MListState gCommanderListState;

// Opens the list view over the persons that pass the filter; 0 when none passes
// (nothing opens), else 1.
int32_t vShowCommanderList(const MHouseHandle& owner, uint32_t filterFlags, int32_t filterKey, uint32_t flags,
                           uint32_t columnsLow, uint32_t columnsHigh, const char* title);
// Opens the princess list view over the princesses related to the person; 0 when
// there is none (nothing opens), else 1.
int32_t vShowHousePrincesses(const MCommanderHandle& person, uint32_t flags, uint32_t columnsLow, uint32_t columnsHigh,
                             const char* title);
// The player marks up to markLimit persons of the list: the row picked (mark limit
// 1) or the number marked, kListCancelled for none. A given result array receives
// the person numbers, ended by 0xFFFF; it holds markLimit + 1 entries. The menus
// are left as they are.
int32_t iChooseCommanders(MCommanderList& list, const MHouseHandle& owner, int32_t markLimit, uint32_t flags,
                          uint16_t* result, uint32_t columnsLow, uint32_t columnsHigh, const char* title);
// One pick from the list: the person, or the none person when the player cancels
// (with LIST_PICK_REQUIRED among the flags he cannot).
MCommanderHandle pChooseCommander(MCommanderList& list, const MHouseHandle& owner, uint32_t flags, uint32_t columnsLow,
                                  uint32_t columnsHigh, const char* title);
// The same on the princess chooser.
int32_t iChoosePrincesses(MCommanderList& list, const MHouseHandle& owner, int32_t markLimit, uint32_t flags,
                          uint16_t* result, uint32_t columnsLow, uint32_t columnsHigh, const char* title);
MCommanderHandle pChoosePrincess(MCommanderList& list, const MHouseHandle& owner, uint32_t flags, uint32_t columnsLow,
                                 uint32_t columnsHigh, const char* title);
