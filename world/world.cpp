/*
 * Sets up the world's master lists over static handle arrays, finds records by number, and resets
 * or tears down the whole program state. Unit numbers go through unitIndex, which holds positions
 * in the unit list, so whatever reorders that list must index it again, as the compaction after a
 * load does. The search for a free unit shares a starting hint with gUnitCellIndex. Toggling or
 * removing a player's house changes its slot and its player mark together and then refreshes the
 * menu items.
 */
#include "world/world.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "map/map_window.h"
#include "platform/input.h"
#include "platform/system.h"
#include "ui/avmgr.h"
#include "ui/grpmgr.h"
#include "ui/image_pack.h"
#include "world/court_rank.h"
#include "world/data_faults.h"
#include "world/game_state.h"
#include "world/menu_bar.h"
#include "world/post.h"
#include "world/treasure.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "units/unit.h"
#include "units/unit_cell_index.h"

namespace {

// The arrays behind the master lists, every slot the none handle of its kind until
// a scenario or saved game binds them.
MHouseHandle gHouseSlots[kHouseCount];
MCastleHandle gCastleSlots[kCastleCount];
MCommanderHandle gCommanderSlots[kCommanderCount];
MTreasureHandle gTreasureSlots[kTreasureCount];
MCourtRankHandle gCourtRankSlots[kCourtRankCount];
MUnitHandle gUnitSlots[kUnitCount];
MPostHandle gPostSlots[kPostCount];

template <class Handle, int32_t N>
void vClearSlots(Handle (&slots)[N]) {
  for (Handle& h : slots) h = Handle();
}

}  // namespace

MWorld gWorld;

MWorld::MWorld()
    : houses(gHouseSlots, kHouseCount),
      castles(gCastleSlots, kCastleCount),
      commanders(gCommanderSlots, kCommanderCount),
      treasures(gTreasureSlots, kTreasureCount),
      courtRanks(gCourtRankSlots, kCourtRankCount),
      units(gUnitSlots, kUnitCount),
      posts(gPostSlots, kPostCount),
      turnOrder(kHouseCount) {
  // Position 0 is a real place in the list, so an empty entry needs kNoSlot (0xFFFF) and
  // zero-filling would not do.
  for (uint16_t& entry : unitIndex) entry = kNoSlot;
}

MUnitHandle MWorld::pUnit(int32_t n) const {
  const int32_t slot = iUnitSlot(n);
  return slot < 0 ? MUnitHandle() : units.pAt(slot);
}

// Entries of numbers that no unit carries any more are cleared first, so that a
// stale entry can never name another unit.
void MWorld::vIndexUnits() {
  for (uint16_t& entry : unitIndex) entry = kNoSlot;
  unitsInUse = 0;
  for (int32_t i = 0; i < units.iCount(); ++i) {
    const MUnitHandle unit = units.pAt(i);
    // The walk ends at the first none handle, so a unit behind such a gap is neither indexed nor
    // counted.
    if (unit.bIsNone()) break;
    const int32_t n = unit->iNumber();
    // A number outside 1..kUnitCount gets no entry, yet the unit still counts as in use below if
    // it is valid.
    if (n >= 1 && n <= kUnitCount) unitIndex[n] = static_cast<uint16_t>(i);
    if (unit->bIsValid()) ++unitsInUse;
  }
}

// Closes the gaps by swapping, so no handle is lost. Every slot from firstFree up to i is free,
// which is why firstFree moves on by just one after a swap. With A, free, free, B, C: B swaps into
// position 1, C into position 2, and the list ends as A, B, C, free, free.
void MWorld::vCompactUnitsAfterLoad() {
  int32_t firstFree = -1;
  for (int32_t i = 0; i < units.iCount(); ++i) {
    const MUnitHandle unit = units.pAt(i);
    if (unit.bIsNone() || !unit->bIsValid()) {
      if (firstFree < 0) firstFree = i;
      continue;
    }
    if (firstFree < 0) continue;
    const MUnitHandle free = units.pAt(firstFree);
    units.pSetAt(firstFree, unit);
    units.pSetAt(i, free);
    ++firstFree;
  }
  // The swaps changed positions in the list, so both indexes are built anew.
  vIndexUnits();
  gUnitCellIndex.vRebuild();
}

namespace {

MUnitHandle pWalkFreeUnitRecord(const MUnitList& units) {
  for (int32_t i = 0; i < units.iCount(); ++i) {
    const MUnitHandle unit = units.pAt(i);
    if (!unit->bIsValid()) return unit;
  }
  return MUnitHandle();
}

}  // namespace

// The first entry of the list not in use. The walk starts where the last one ended
// (the index keeps that every entry before it is still in use) rather than at the
// front, except while every record of a table counts as in use.
MUnitHandle MWorld::pFreeUnitRecord() const {
  if (gAllUnitsValid != 0 || gCommanderAllValid != 0) return pWalkFreeUnitRecord(units);
  const int32_t n = units.iCount();
  // The hint is held to the list's length, so the walk starts at most one past the last record.
  int32_t i = std::min(gUnitCellIndex.iFreeHint(), n);
  while (i < n && units.pAt(i)->bIsValid()) ++i;
  // Everything before i has just been found in use or was so by the hint's rule, so i is a valid
  // new hint. With every record taken i equals n, and pAt answers the none unit.
  gUnitCellIndex.vSetFreeHint(i);
  const MUnitHandle answer = units.pAt(i);
  // With the check on, each search also pays for the full walk, and a difference ends the program
  // at once.
  if (gCheckUnitIndex != 0 && answer != pWalkFreeUnitRecord(units)) {
    std::fprintf(stderr, "unit cell index: the first free unit record is at %d, the walk finds another\n", i);
    std::abort();
  }
  return answer;
}

MHouseHandle MWorld::pFreeHouseRecord() const {
  for (int32_t i = 0; i < houses.iCount(); ++i) {
    const MHouseHandle house = houses.pAt(i);
    if (!house.bIsNone() && !house->bIsValid()) return house;
  }
  return MHouseHandle();
}

int32_t MWorld::iUnitSlot(int32_t n) const {
  if (n < 1 || n > kUnitCount || unitIndex[n] == kNoSlot) return -1;
  return unitIndex[n];
}

int32_t MWorld::iSetUnitSlot(int32_t n, int32_t position) {
  if (n < 1 || n > kUnitCount) return -1;
  // A position outside the list clears the entry, and the answer is then -1, as for a number with
  // no unit.
  unitIndex[n] = position >= 0 && position < kUnitCount ? static_cast<uint16_t>(position) : kNoSlot;
  return iUnitSlot(n);
}

void MWorld::vTogglePlayerHouse(const MHouseHandle& house) {
  for (MHouseHandle& slot : playerSlots) {
    if (slot.bIsNone()) {
      slot = house;
      house->bMarkPlayer();
      break;
    }
    if (slot == house) {
      slot = MHouseHandle();
      house->bUnmarkPlayer();
      break;
    }
    if (!slot->bIsValid()) slot = MHouseHandle();
  }
  vRefreshPlayerItems();
}

// There is no break: the house leaves every slot that holds it.
void MWorld::vRemovePlayerHouse(const MHouseHandle& house) {
  for (MHouseHandle& slot : playerSlots) {
    if (slot == house) {
      slot = MHouseHandle();
      house->bUnmarkPlayer();
    }
  }
  vRefreshPlayerItems();
}

MHouseHandle MWorld::pPlayerSlot(int32_t i) const {
  return i >= 0 && i < kPlayerSlots ? playerSlots[i] : MHouseHandle();
}

// Sets the slot alone. The house's player mark and the menu items stay as they were, so a caller
// that needs them changed must do it.
void MWorld::vSetPlayerSlot(int32_t i, const MHouseHandle& house) {
  if (i >= 0 && i < kPlayerSlots) playerSlots[i] = house;
}

void MWorld::vResetForTest() {
  vClearSlots(gHouseSlots);
  vClearSlots(gCastleSlots);
  vClearSlots(gCommanderSlots);
  vClearSlots(gTreasureSlots);
  vClearSlots(gCourtRankSlots);
  vClearSlots(gUnitSlots);
  vClearSlots(gPostSlots);
  // The lists differ in type, so they are taken through their common base to clear them in one
  // loop.
  for (MHandleList* list : {static_cast<MHandleList*>(&houses), static_cast<MHandleList*>(&castles),
                            static_cast<MHandleList*>(&commanders), static_cast<MHandleList*>(&treasures),
                            static_cast<MHandleList*>(&courtRanks), static_cast<MHandleList*>(&units),
                            static_cast<MHandleList*>(&posts), static_cast<MHandleList*>(&turnOrder)}) {
    list->vClearForTest();
  }
  currentHouse = MHouseHandle();
  winner = MHouseHandle();
  for (MHouseHandle& slot : playerSlots) slot = MHouseHandle();
  state = STATE_UNIFIED;
  previousState = STATE_UNIFIED;
  vResetShellState();
  shownMenu = 2001;
  movieMenuShown = false;
  movieStopGreyed = false;
  vFreeWorkBlocks();
  for (uint16_t& entry : unitIndex) entry = kNoSlot;
  unitsInUse = 0;
}

void vResetWorldDatabaseForTest() {
  gWorld.vResetForTest();
  gGameState.vResetForTest();
  for (MTreasure& t : gTreasures) t = MTreasure();
  for (MCourtRank& r : gCourtRanks) r = MCourtRank();
  for (MPost& p : gPosts) p = MPost();
  gTreasureAllValid = 0;
  gCourtRankAllValid = 0;
  gPostAllValid = 0;
  vResetDataFaults();
}

// On failure the blocks already allocated stay; vFreeWorkBlocks lets go of them.
bool MWorld::bAllocWorkBlocks() {
  for (MMemBlock& block : workBlocks) {
    if (!block.bAllocate(65535, 1)) return false;
  }
  return true;
}

void MWorld::vFreeWorkBlocks() {
  for (MMemBlock& block : workBlocks) block.vFree();
}

// vHideWindows passes over the map window, so that one is closed by its own call. Windows are
// closed before they are destroyed. The function is declared noreturn, so vShutDown must not come
// back.
void vStandardTeardown(int32_t code) {
  vDestroyMainMenu();
  gWorld.vHideWindows(nullptr);
  gMapWindow.vClose();
  gWorld.vFreeWorkBlocks();
  gWorld.vDestroyWindows();
  vUnloadImagePacks();
  gGrpMgr.vClose();
  gAvMgr.vTerminate();
  gSystem.vShutDown(code, true);
}

void vUnloadImagePacks() {
  gMapTilePack.vUnload();
  gWinFramePack.vUnload();
}

// The standard teardown at once: no sound stop, no closing picture, no message.
void vFatalExit(int32_t code) { vStandardTeardown(code); }
