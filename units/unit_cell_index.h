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
};

extern MUnitCellIndex gUnitCellIndex;
