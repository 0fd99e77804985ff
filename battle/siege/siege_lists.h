// Handle lists of the siege elements. The siege state holds the master list of each
// kind, whose slot i names record i of its table once a map is loaded; the scratch
// lists hold what one rule or one drawing collects while it walks a chain or gathers
// candidates, and are only good until that operation ends.
//
// The sorts are stable bubble sorts: descending for order 0, ascending otherwise.
#pragma once

#include <cstdint>

#include "battle/siege/siege_elements.h"
#include "world/handle_list.h"

class MSiegeKeepList : public MTypedList<MSiegeKeep, MSiegeKeepList> {
 public:
  using MTypedList::MTypedList;
  static MSiegeKeepList& rMasterList();
  // Master list at its full capacity only: slot i names table record i.
  void vBindToTable();
};

class MSiegeZoneList : public MTypedList<MSiegeZone, MSiegeZoneList> {
 public:
  using MTypedList::MTypedList;
  static MSiegeZoneList& rMasterList();
  void vBindToTable();
};

class MSiegeWallList : public MTypedList<MSiegeWall, MSiegeWallList> {
 public:
  using MTypedList::MTypedList;
  static MSiegeWallList& rMasterList();
  void vBindToTable();
  // By the strength of each section's post (MSiegeWall::iPostStrength).
  void vSortByStrength(int32_t key, int32_t order);
};

class MSiegeGateList : public MTypedList<MSiegeGate, MSiegeGateList> {
 public:
  using MTypedList::MTypedList;
  static MSiegeGateList& rMasterList();
  void vBindToTable();
};

class MSiegePostList : public MTypedList<MSiegePost, MSiegePostList> {
 public:
  using MTypedList::MTypedList;
  static MSiegePostList& rMasterList();
  void vBindToTable();
  // By soldiers (keys 0 and 1; any other key sorts nothing apart).
  void vSortBySoldiers(int32_t key, int32_t order);
};

class MSiegePieceList : public MTypedList<MSiegePiece, MSiegePieceList> {
 public:
  using MTypedList::MTypedList;
  static MSiegePieceList& rMasterList();
  void vBindToTable();
  // By the pieces' sort values (MSiegePiece::iSortValue).
  void vSortByKey(int32_t key, int32_t order);
};

class MSiegeSpotList : public MTypedList<MSiegeSpot, MSiegeSpotList> {
 public:
  using MTypedList::MTypedList;
  static MSiegeSpotList& rMasterList();
  void vBindToTable();
};

extern MSiegeWallList gSiegeWallScratch;
extern MSiegePostList gSiegePostScratch;
extern MSiegePieceList gSiegePieceScratch;
