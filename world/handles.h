// Record handles: one-word references to the game's records that never hold a null
// pointer; a handle that names nothing names its kind's none record.
//
// The handles see each record class only as a forward declaration, so that this
// header stays light; whatever looks inside a record includes the record's own
// header.
#pragma once

#include <cstdint>

class MHouse;
class MCastle;
class MCommander;
class MUnit;
class MTreasure;
class MCourtRank;
class MPost;
class MTroop;
class MBattleSide;
class MSiegeKeep;
class MSiegeZone;
class MSiegeWall;
class MSiegeGate;
class MSiegePost;
class MSiegePiece;
class MSiegeSpot;

// The none records, built before anything else of the program and never changed:
// a link out of a none record leads to a none record.
extern MHouse gNoneHouse;
extern MCastle gNoneCastle;
extern MCommander gNoneCommander;
extern MUnit gNoneUnit;
extern MTreasure gNoneTreasure;
extern MCourtRank gNoneCourtRank;
extern MPost gNonePost;
extern MTroop gNoneTroop;
extern MBattleSide gNoneBattleSide;
extern MSiegeKeep gNoneSiegeKeep;
extern MSiegeZone gNoneSiegeZone;
extern MSiegeWall gNoneSiegeWall;
extern MSiegeGate gNoneSiegeGate;
extern MSiegePost gNoneSiegePost;
extern MSiegePiece gNoneSiegePiece;
extern MSiegeSpot gNoneSiegeSpot;

template <class T>
T* pNoneRecord();
template <> inline MHouse* pNoneRecord<MHouse>() { return &gNoneHouse; }
template <> inline MCastle* pNoneRecord<MCastle>() { return &gNoneCastle; }
template <> inline MCommander* pNoneRecord<MCommander>() { return &gNoneCommander; }
template <> inline MUnit* pNoneRecord<MUnit>() { return &gNoneUnit; }
template <> inline MTreasure* pNoneRecord<MTreasure>() { return &gNoneTreasure; }
template <> inline MCourtRank* pNoneRecord<MCourtRank>() { return &gNoneCourtRank; }
template <> inline MPost* pNoneRecord<MPost>() { return &gNonePost; }
template <> inline MTroop* pNoneRecord<MTroop>() { return &gNoneTroop; }
template <> inline MBattleSide* pNoneRecord<MBattleSide>() { return &gNoneBattleSide; }
template <> inline MSiegeKeep* pNoneRecord<MSiegeKeep>() { return &gNoneSiegeKeep; }
template <> inline MSiegeZone* pNoneRecord<MSiegeZone>() { return &gNoneSiegeZone; }
template <> inline MSiegeWall* pNoneRecord<MSiegeWall>() { return &gNoneSiegeWall; }
template <> inline MSiegeGate* pNoneRecord<MSiegeGate>() { return &gNoneSiegeGate; }
template <> inline MSiegePost* pNoneRecord<MSiegePost>() { return &gNoneSiegePost; }
template <> inline MSiegePiece* pNoneRecord<MSiegePiece>() { return &gNoneSiegePiece; }
template <> inline MSiegeSpot* pNoneRecord<MSiegeSpot>() { return &gNoneSiegeSpot; }

template <class T>
class MHandle {
 public:
  MHandle() : record(pNoneRecord<T>()) {}
  // A handle is made from a record, never from nothing.
  MHandle(T& r) : record(&r) {}  // NOLINT(google-explicit-constructor): records convert freely
  MHandle(const MHandle&) = default;
  MHandle& operator=(const MHandle&) = default;

  static MHandle pNone() { return MHandle(); }

  MHandle& pSet(T& r) {
    record = &r;
    return *this;
  }
  MHandle pAssign(T& r) {
    record = &r;
    return *this;
  }
  // The one place where a missing reference (a failed lookup) becomes a handle.
  MHandle pAssignOrNull(T* r) {
    record = r != nullptr ? r : pNoneRecord<T>();
    return *this;
  }

  T* pGet() const { return record; }
  T* operator->() const { return record; }
  T& operator*() const { return *record; }

  bool bIsNone() const { return record == pNoneRecord<T>(); }
  bool operator==(const MHandle& other) const { return record == other.record; }
  bool operator!=(const MHandle& other) const { return record != other.record; }

 private:
  T* record;
};

// A handle that names a record in use: not the none record, and valid. The record's
// class must be complete where this is called.
template <class T>
bool bInUse(const MHandle<T>& handle) {
  return !handle.bIsNone() && handle->bIsValid();
}

using MHouseHandle = MHandle<MHouse>;
using MCastleHandle = MHandle<MCastle>;
using MCommanderHandle = MHandle<MCommander>;
using MUnitHandle = MHandle<MUnit>;
using MTreasureHandle = MHandle<MTreasure>;
using MCourtRankHandle = MHandle<MCourtRank>;
using MPostHandle = MHandle<MPost>;
using MTroopHandle = MHandle<MTroop>;
using MBattleSideHandle = MHandle<MBattleSide>;
using MSiegeKeepHandle = MHandle<MSiegeKeep>;
using MSiegeZoneHandle = MHandle<MSiegeZone>;
using MSiegeWallHandle = MHandle<MSiegeWall>;
using MSiegeGateHandle = MHandle<MSiegeGate>;
using MSiegePostHandle = MHandle<MSiegePost>;
using MSiegePieceHandle = MHandle<MSiegePiece>;
using MSiegeSpotHandle = MHandle<MSiegeSpot>;

static_assert(sizeof(MHouseHandle) == sizeof(void*), "a handle is one word");
