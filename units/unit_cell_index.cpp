/*
 * Keeps one doubly linked chain of table slots per map cell, so that asking who stands on a cell
 * reads a few records instead of the whole list. Moves unlink and relink a slot, while a rebuild
 * makes all chains anew from the stored positions. Chain order means nothing: the answer is the
 * slot with the lowest position in the world's list, which is kept apart and renewed when it
 * proves stale. The chains must be current before a question is answered, as only the list
 * positions mend themselves.
 */
#include "units/unit_cell_index.h"

#include <cstdio>
#include <cstdlib>

#include "map/hex_map.h"
#include "units/unit.h"
#include "world/world.h"

int32_t gCheckUnitIndex = kKeptAnswerChecksByDefault;

MUnitCellIndex gUnitCellIndex;

MUnitCellIndex::MUnitCellIndex() {
  for (int16_t& h : head) h = -1;
  for (int32_t s = 0; s < kSlots; ++s) {
    next[s] = prev[s] = -1;
    cellOf[s] = -1;
    listPos[s] = -1;
  }
}

// Pushes the slot on the front of the cell's chain. It must not be linked already, since its old
// neighbours are not mended here; a cell off the map leaves it unlinked.
void MUnitCellIndex::vLink(int32_t slot, MPoint cell) {
  if (!bCellInside(cell)) return;
  const int32_t c = iCellIndex(cell);
  cellOf[slot] = c;
  prev[slot] = -1;
  next[slot] = head[c];
  if (head[c] >= 0) prev[head[c]] = static_cast<int16_t>(slot);
  head[c] = static_cast<int16_t>(slot);
}

// A slot without a predecessor is the head of its chain, so the head moves on instead; an unlinked
// slot is left alone.
void MUnitCellIndex::vUnlink(int32_t slot) {
  const int32_t c = cellOf[slot];
  if (c < 0) return;
  if (prev[slot] >= 0) {
    next[prev[slot]] = next[slot];
  } else {
    head[c] = next[slot];
  }
  if (next[slot] >= 0) prev[next[slot]] = prev[slot];
  next[slot] = prev[slot] = -1;
  cellOf[slot] = -1;
}

void MUnitCellIndex::vMove(int32_t slot, MPoint from, MPoint to) {
  // Before the first build nothing is linked, and the build reads the stored positions anyway, so
  // earlier moves can be dropped.
  if (!built || slot < 0 || slot >= kSlots) return;
  // Staying on the same cell needs no work, unless the slot was never linked there.
  if (bCellInside(from) && bCellInside(to) && iCellIndex(from) == iCellIndex(to) && cellOf[slot] >= 0) return;
  vUnlink(slot);
  vLink(slot, to);
}

void MUnitCellIndex::vRebuild() {
  built = true;
  ledEnd = 0;
  freeHint = 0;
  for (int16_t& h : head) h = -1;
  // Going down from the last slot, the first leader met fixes the end: with leaders in slots 3 and
  // 9 only, ledEnd becomes 10.
  for (int32_t s = kSlots - 1; s >= 0; --s) {
    next[s] = prev[s] = -1;
    cellOf[s] = -1;
    vLink(s, gUnits[s].ptStoredCell());
    if (ledEnd == 0 && !gUnits[s].pLeader().bIsNone()) ledEnd = s + 1;
  }
  vIndexList();
}

int32_t MUnitCellIndex::iTableWalkEnd() const {
  vEnsureBuilt();
  if (gAllUnitsValid != 0) return kSlots;
  if (gCheckUnitIndex != 0) {
    for (int32_t s = ledEnd; s < kSlots; ++s) {
      if (!gUnits[s].bMayBeValid()) continue;
      std::fprintf(stderr, "unit cell index: slot %d has a leader past the walks' end %d\n", s, ledEnd);
      std::abort();
    }
  }
  return ledEnd;
}

// The walk stops at the first empty entry of the list, so entries behind it
// never answer.
void MUnitCellIndex::vIndexList() const {
  // Positions are cleared first because a slot gone from the list would otherwise keep its old
  // one.
  for (int16_t& p : listPos) p = -1;
  listEnd = 0;
  for (int32_t i = 0; i < kSlots; ++i) {
    const MUnitHandle unit = gWorld.units.pAt(i);
    if (unit.bIsNone()) break;
    listEnd = i + 1;
    const int32_t slot = unit->iTableSlot();
    if (slot >= 0 && listPos[slot] < 0) listPos[slot] = static_cast<int16_t>(i);
  }
}

int32_t MUnitCellIndex::iListPosition(int32_t slot) const {
  int32_t at = listPos[slot];
  // A position is trusted only while that list entry still names this record; otherwise the whole
  // list is indexed again, once, before answering.
  if (at < 0 || gWorld.units.pAt(at).pGet() != &gUnits[slot]) {
    vIndexList();
    at = listPos[slot];
  }
  return at < listEnd ? at : -1;
}

namespace {

bool bPassesOptions(const MUnit& unit, int32_t options) {
  if ((options & (MHexMap::UNIT_ARMY_OR_NAVY | MHexMap::UNIT_NOT_AGENT)) == 0) return true;
  if ((options & MHexMap::UNIT_ARMY_OR_NAVY) != 0 && unit.bIsArmyOrNavy()) return true;
  return (options & MHexMap::UNIT_NOT_AGENT) != 0 && !unit.bIsAgentKind();
}

}  // namespace

MUnitHandle MUnitCellIndex::pFirstAt(MPoint cell, int32_t options) const {
  // Cells off the map have no chain, so only the walk can answer for them.
  if (!bCellInside(cell)) return pWalkFirstAt(cell, options);
  vEnsureBuilt();
  int32_t best = -1;
  int32_t bestAt = kSlots;
  for (int32_t s = head[iCellIndex(cell)]; s >= 0; s = next[s]) {
    const MUnit& unit = gUnits[s];
    if (!unit.bIsValid() || !bPassesOptions(unit, options)) continue;
    const int32_t at = iListPosition(s);
    if (at >= 0 && at < bestAt) {
      bestAt = at;
      best = s;
    }
  }
  const MUnitHandle answer = best < 0 ? MUnitHandle() : MUnitHandle(gUnits[best]);
  if (gCheckUnitIndex != 0) {
    const MUnitHandle walked = pWalkFirstAt(cell, options);
    if (walked != answer) {
      std::fprintf(stderr, "unit cell index: cell (%d, %d) answers slot %d, the walk %d\n", cell.x, cell.y,
                   answer.bIsNone() ? -1 : answer->iTableSlot(), walked.bIsNone() ? -1 : walked->iTableSlot());
      std::abort();
    }
  }
  return answer;
}

// The world's list may hold records that are no longer in use between live ones
// (a unit removed during the turn); such an entry is passed over rather than
// taken as the end of the list, so that no unit behind it goes unseen.
MUnitHandle MUnitCellIndex::pWalkFirstAt(MPoint cell, int32_t options) {
  for (int32_t slot = 0; slot < kSlots; ++slot) {
    const MUnitHandle unit = gWorld.units.pAt(slot);
    if (unit.bIsNone()) break;
    if (!unit->bIsValid()) continue;
    const MPoint at = unit->ptPosition();
    if (at.x != cell.x || at.y != cell.y) continue;
    if (bPassesOptions(*unit, options)) return unit;
  }
  return MUnitHandle();
}
