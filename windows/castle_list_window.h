// Castles as a table: the castle list view beside the map and the castle chooser
// through which the game lets the player pick one castle or mark several, in the
// table or on the overview map. An empty title stands for the default one
// ("城一覧", "城選択").
#pragma once

#include <cstdint>

#include "people/castle_list.h"
#include "windows/record_list_window.h"
#include "world/handles.h"

struct MCastleListKind {
  using List = MCastleList;
  static constexpr int32_t kRecords = 64;
  static constexpr int32_t kColumnCount = 22;
  static constexpr uint16_t kCreateFlags = 0;
  // 城, 大名家, 城主, 武将, 規模, 防御, 兵士, 金銭, 兵糧, 軍馬, 鉄砲, 大砲, 商人.
  static constexpr uint32_t kDefaultLow = 0x001711EF;
  static constexpr uint32_t kDefaultHigh = 0;
  static constexpr int32_t kHelpContext = 5030;
  static const MListColumn kColumns[kColumnCount];
  static const char* sText(const MCastleHandle& castle, int32_t key, char* buffer, int32_t size);
  static int32_t iValue(const MCastleHandle& castle, int32_t key);
  static int32_t iNumber(const MCastleHandle& castle);
};

class MCastleListWindow : public MRecordListWindow<MCastleListKind> {
 public:
  // A castle clicked in the view is shown in the castle detail window.
  void vOnRecordPicked(int32_t row) override;
};

extern MCastleListWindow gCastleListView;
extern MCastleListWindow gCastleChooser;
extern MCastleList gCastleViewList;
// Scratch space of the siege preparation and the battle aftermath.
extern MCastleList gCastleWorkList;
extern MListState gCastleListState;

// Opens the list view over the castles that pass the filter.
void vShowCastleList(const MHouseHandle& owner, uint32_t filterFlags, int32_t filterKey, uint32_t flags,
                     uint32_t columnsLow, uint32_t columnsHigh, const char* title);
// The player marks up to markLimit castles of the list: the row picked (mark limit
// 1) or the number marked, kListCancelled for none. A given result array receives
// the picked castle ids, ended by 0xFFFF; it holds markLimit + 1 entries.
int32_t iChooseCastles(MCastleList& list, const MHouseHandle& owner, int32_t markLimit, uint32_t flags,
                       uint16_t* result, uint32_t columnsLow, uint32_t columnsHigh, const char* title);
// One pick from the list: the castle, or the none castle when the player cancels.
MCastleHandle pChooseCastle(MCastleList& list, const MHouseHandle& owner, uint32_t flags, uint32_t columnsLow,
                            uint32_t columnsHigh, const char* title);
