// Which unit records stand on each cell of the map. The question "who stands
// here" is asked millions of times a month; walking the 744 records for each
// answer was most of the month's time. The records keep this index current
// themselves whenever their position changes (placed, moved, removed, loaded),
// and the answers are exactly those of the plain walk over the world's unit
// list: the first entry of that list on the cell, records not in use passed over.
#pragma once

#include <cstdint>

#include "map/map_geometry.h"
#include "platform/geometry.h"
#include "world/handles.h"
#include "world/kept_answer_checks.h"

// While on, every answer of the index is compared with the plain walk and a
// difference stops the program, so that a stale index fails a test instead of
// quietly changing the game.
extern int32_t gCheckUnitIndex;

class MUnitCellIndex {
 public:
  MUnitCellIndex();

  // The record in table slot moves from one stored cell to another (cells
  // outside the map are not indexed).
  void vMove(int32_t slot, MPoint from, MPoint to);
  // Everything again from the table's positions and the world list's order:
  // after a reset, a load or a change of the list's order.
  void vRebuild();

  // The first unit of the world's list in use on the cell and passing the
  // options of MHexMap::pUnitAt; the none unit when there is none.
  MUnitHandle pFirstAt(MPoint cell, int32_t options) const;
  // The same question answered by walking the whole list.
  static MUnitHandle pWalkFirstAt(MPoint cell, int32_t options);

  // Walks over the table in its own order stop here: every record from this slot
  // on has never had a leader since the table was last indexed, so none of them
  // is in use (unless every record counts as in use). The records raise it
  // themselves whenever they are given a leader. While the index checks are on,
  // the records past it are looked at and one that may be in use stops the
  // program.
  int32_t iTableWalkEnd() const;
  // The same without the check, for a walk that may give records leaders as it
  // goes and so reads it again at every step.
  int32_t iLedEnd() const { return ledEnd; }
  // The record in table slot was given a leader.
  void vNoteLeader(int32_t slot) {
    if (slot >= ledEnd) ledEnd = slot + 1;
  }

  // Every entry of the world's list before this position is a record in use: where
  // the walk for a free record may start. A record that may have gone out of use
  // (its leader cleared or changed, or the leader's record emptied) sends it back
  // to the start; the list rebuilt or reindexed does too.
  int32_t iFreeHint() const { return freeHint; }
  void vSetFreeHint(int32_t position) { freeHint = position; }
  void vNoteRecordMayBeFree() { freeHint = 0; }

  // The slot's entry in the world's list (the first, when it is listed twice), or
  // -1 when the walk never reaches it.
  int32_t iListPositionOf(int32_t slot) const {
    vEnsureBuilt();
    return iListPosition(slot);
  }

  // Calls f(slot) for every table slot whose stored cell is this one, in no
  // particular order; cells outside the map have none.
  template <typename F>
  void vForEachOn(MPoint cell, F f) const {
    if (!bCellInside(cell)) return;
    vEnsureBuilt();
    for (int32_t s = head[iCellIndex(cell)]; s >= 0; s = next[s]) f(s);
  }

 private:
  static constexpr int32_t kSlots = 744;
  void vLink(int32_t slot, MPoint cell);
  void vUnlink(int32_t slot);
  // The slot's entry in the world's list, or -1 when the walk never reaches it.
  int32_t iListPosition(int32_t slot) const;
  void vIndexList() const;
  // Built on first use, when the table's records exist whatever the order in
  // which the program's records were made.
  void vEnsureBuilt() const {
    if (!built) const_cast<MUnitCellIndex*>(this)->vRebuild();
  }

  bool built = false;

  int16_t head[kMapCells];
  int16_t next[kSlots];
  int16_t prev[kSlots];
  int32_t cellOf[kSlots];  // the cell index a slot is linked on, -1 for none
  mutable int16_t listPos[kSlots];
  mutable int32_t listEnd = 0;
  int32_t ledEnd = kSlots;  // one past the last slot given a leader
  int32_t freeHint = 0;
};

extern MUnitCellIndex gUnitCellIndex;
