// Lists of units: the master list of the unit table and working lists filled from
// it by the unit filters, among them the fills by cell.
#pragma once

#include <cstdint>

#include "world/handle_list.h"
#include "platform/geometry.h"

class MUnitList : public MTypedList<MUnit, MUnitList> {
 public:
  using MTypedList::MTypedList;
  static MUnitList& rMasterList();

  int32_t iRebuild();
  int32_t iRemoveAt(int32_t index) { return iRemoveEntryAt(index); }
  int32_t iRemove(const MUnitHandle& unit);
  void vShuffle();
  void vSortByColumn(int32_t column, bool ascending);
  bool bPasses(const MUnitHandle& unit, const MHouseHandle& reference) const;

  int32_t iSelectInCastle(const MCastleHandle& castle, uint32_t newFlags, int32_t newKey);
  int32_t iSelectAdjacentTo(const MPoint& cell, uint32_t newFlags, MHouseHandle owner, int32_t newKey);
  int32_t iSelectWithinRange(const MPoint& cell, int32_t range, uint32_t newFlags, int32_t newKey,
                             MHouseHandle owner);
  int32_t iSelectInMarkedArea(uint32_t newFlags, MHouseHandle owner, int32_t newKey);
  // Save section (master list only).
  void vReadSaveSection(MFile& file, uint8_t* buffer);
  void vWriteSaveSection(MFile& file, uint8_t* buffer);
  void vApplySaveRecords(const uint8_t* buffer, bool newGame);
  // Binds slot i to record i of the table, as reading the section does.
  void vBindToTable();

 private:
  // Stores a cell fill's selection (no owner: the current house) and gives the
  // house its filter measures against.
  MHouseHandle pStoreSelection(uint32_t newFlags, MHouseHandle owner, int32_t newKey);
  // The walk of the three cell fills: the selection stored, then every unit in use
  // that stands where `near` says and passes the filter.
  template <class Near>
  int32_t iSelectNear(uint32_t newFlags, MHouseHandle owner, int32_t newKey, Near near);
  // The units next to a cell through the cell index, as the walk would find them.
  int32_t iSelectAdjacentByIndex(const MPoint& cell, uint32_t newFlags, MHouseHandle owner, int32_t newKey);
};
