// Lists of persons: the master list of the person table and working lists filled
// from it by the person filters.
#pragma once

#include <cstdint>

#include "world/handle_list.h"

class MCommanderList : public MTypedList<MCommander, MCommanderList> {
 public:
  using MTypedList::MTypedList;
  static MCommanderList& rMasterList();

  int32_t iRebuild();
  int32_t iRemoveAt(int32_t index) { return iRemoveEntryAt(index); }
  int32_t iRemove(const MCommanderHandle& person);
  void vShuffle();
  void vSortByColumn(int32_t column, bool ascending);
  bool bPasses(const MCommanderHandle& person) const;

  int32_t iSelectInCastle(const MCastleHandle& castle, uint32_t statusFlags);
  int32_t iSelectPrincessesFor(const MCommanderHandle& person, uint32_t kinFlags);
  int32_t iSelectKinOf(const MCommanderHandle& person, bool withInLaws);
  // The kin bits of the princess fill, taken relative to the person.
  bool bPassesKinFilter(const MCommanderHandle& candidate, const MCommanderHandle& person) const;
  // Save section (master list only).
  void vReadSaveSection(MFile& file, uint8_t* buffer);
  void vWriteSaveSection(MFile& file, uint8_t* buffer);
  void vApplySaveRecords(const uint8_t* buffer, bool newGame);
  // Binds slot i to record i of the table, as reading the section does.
  void vBindToTable();

 private:
  int32_t iRebuildFor(const MHouseHandle& reference);
  // Stops the program when the plain walk fills another list than the index did.
  void vCheckAgainstWalk(int32_t n) const;
};
