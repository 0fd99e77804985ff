// Lists of houses: the master list of the house table and working lists filled
// from it by the house filter.
#pragma once

#include <cstdint>

#include "world/handle_list.h"

class MHouseList : public MTypedList<MHouse, MHouseList> {
 public:
  using MTypedList::MTypedList;
  static MHouseList& rMasterList();

  int32_t iRebuild();
  int32_t iRemoveAt(int32_t index) { return iRemoveEntryAt(index); }
  int32_t iRemove(const MHouseHandle& house);
  // The month-stable shuffle: the same order whenever it is drawn within a month.
  void vShuffle();
  void vSortByColumn(int32_t column, bool ascending);
  bool bPasses(const MHouseHandle& house, const MHouseHandle& reference) const;

 private:
  // The filter with the border test (bit 0x80) answered by `borders`.
  template <class Borders>
  bool bPassesWith(const MHouseHandle& house, const MHouseHandle& reference, Borders borders) const;

 public:
  // Save section (master list only).
  void vReadSaveSection(MFile& file, uint8_t* buffer);
  void vWriteSaveSection(MFile& file, uint8_t* buffer);
  void vApplySaveRecords(const uint8_t* buffer, bool newGame);
  // Binds slot i to record i of the table, as reading the section does.
  void vBindToTable();
};
