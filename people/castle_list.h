// Lists of castles: the master list of the castle table and working lists filled
// from it by the castle filter.
#pragma once

#include <cstdint>

#include "world/handle_list.h"

enum ECastleFilter : uint32_t {
  CASTLE_NO_OWNER = 0x8,
  CASTLE_FRONT_IS_KEY = 0x100,
  CASTLE_BORDERS_REFERENCE = 0x200,
  CASTLE_NOT_OF_KEY_HOUSE = 0x400,
  CASTLE_SEASON_EVENT = 0x800,
};

class MCastleList : public MTypedList<MCastle, MCastleList> {
 public:
  using MTypedList::MTypedList;
  static MCastleList& rMasterList();

  int32_t iRebuild();
  int32_t iSelectOfHouse(const MHouseHandle& house);
  void vSortByColumn(int32_t column, bool ascending);
  bool bPasses(const MCastleHandle& castle, const MHouseHandle& reference) const;
  // Save section (master list only).
  void vReadSaveSection(MFile& file, uint8_t* buffer);
  void vWriteSaveSection(MFile& file, uint8_t* buffer);
  void vApplySaveRecords(const uint8_t* buffer, bool newGame);
  // Binds slot i to record i of the table, as reading the section does.
  void vBindToTable();
};
