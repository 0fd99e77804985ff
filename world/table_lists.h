// Lists of treasures, court ranks and posts: the master lists of their tables and
// working lists filled from them.
#pragma once

#include <cstdint>

#include "world/handle_list.h"

class MTreasureList : public MTypedList<MTreasure, MTreasureList> {
 public:
  using MTypedList::MTypedList;
  static MTreasureList& rMasterList();

  int32_t iRebuild();
  int32_t iSelectHeldBy(const MCommanderHandle& person);
  // What the castle's merchant offers within the budget (-1: the castle's gold).
  int32_t iSelectForSaleAt(const MCastleHandle& castle, int32_t budget);
  void vSortByColumn(int32_t column, bool ascending);
  bool bPasses(const MTreasureHandle& treasure) const;
  // Save section (master list only).
  void vReadSaveSection(MFile& file, uint8_t* buffer);
  void vWriteSaveSection(MFile& file, uint8_t* buffer);
  void vApplySaveRecords(const uint8_t* buffer, bool newGame);
  // Binds slot i to record i of the table, as reading the section does.
  void vBindToTable();
};

class MCourtRankList : public MTypedList<MCourtRank, MCourtRankList> {
 public:
  using MTypedList::MTypedList;
  static MCourtRankList& rMasterList();

  int32_t iRebuild();
  int32_t iRemoveAt(int32_t index) { return iRemoveEntryAt(index); }
  int32_t iRemove(const MCourtRankHandle& rank);
  int32_t iSelectHeldBy(const MCommanderHandle& person, uint32_t newFlags, MHouseHandle owner, int32_t newKey);
  void vSortByColumn(int32_t column, bool ascending);
  bool bPasses(const MCourtRankHandle& rank) const;
  // Save section (master list only).
  void vReadSaveSection(MFile& file, uint8_t* buffer);
  void vWriteSaveSection(MFile& file, uint8_t* buffer);
  void vApplySaveRecords(const uint8_t* buffer, bool newGame);
  // Binds slot i to record i of the table, as reading the section does.
  void vBindToTable();
};

class MPostList : public MTypedList<MPost, MPostList> {
 public:
  using MTypedList::MTypedList;
  static MPostList& rMasterList();

  int32_t iRebuild();
  void vSortByColumn(int32_t column, bool ascending);
  bool bPasses(const MPostHandle& post) const;
  // Save section (master list only).
  void vReadSaveSection(MFile& file, uint8_t* buffer);
  void vWriteSaveSection(MFile& file, uint8_t* buffer);
  void vApplySaveRecords(const uint8_t* buffer, bool newGame);
  // Binds slot i to record i of the table, as reading the section does.
  void vBindToTable();
};
