/*
 * Ties the typed handle lists to the siege's global state. Binding fills a list's slots with
 * handles onto the global record tables, and loading a map does this for every kind before it
 * fills a record. The sorts then reorder handles only, leaving the table records where they are.
 */
#include "battle/siege/siege_lists.h"

#include "battle/siege/siege.h"

// Each has room for its whole table, so a walk that takes no element twice fits. They are shared
// globals: a nested use would overwrite the outer one's contents.
MSiegeWallList gSiegeWallScratch(kSiegeWallCount);
MSiegePostList gSiegePostScratch(kSiegePostCount);
MSiegePieceList gSiegePieceScratch(kSiegePieceCount);

// Returned by reference, so a change made through it changes the siege's own list.
MSiegeKeepList& MSiegeKeepList::rMasterList() { return gSiege.keeps; }
MSiegeZoneList& MSiegeZoneList::rMasterList() { return gSiege.zones; }
MSiegeWallList& MSiegeWallList::rMasterList() { return gSiege.walls; }
MSiegeGateList& MSiegeGateList::rMasterList() { return gSiege.gates; }
MSiegePostList& MSiegePostList::rMasterList() { return gSiege.posts; }
MSiegePieceList& MSiegePieceList::rMasterList() { return gSiege.pieces; }
MSiegeSpotList& MSiegeSpotList::rMasterList() { return gSiege.spots; }

// Loading numbers records from 1, so number 1 sits in slot 0.
void MSiegeKeepList::vBindToTable() {
  vBindSlots(kSiegeKeepCount, [](int32_t i) { return MSiegeKeepHandle(gSiegeKeeps[i]); });
}

void MSiegeZoneList::vBindToTable() {
  vBindSlots(kSiegeZoneCount, [](int32_t i) { return MSiegeZoneHandle(gSiegeZones[i]); });
}

void MSiegeWallList::vBindToTable() {
  vBindSlots(kSiegeWallCount, [](int32_t i) { return MSiegeWallHandle(gSiegeWalls[i]); });
}

void MSiegeGateList::vBindToTable() {
  vBindSlots(kSiegeGateCount, [](int32_t i) { return MSiegeGateHandle(gSiegeGates[i]); });
}

void MSiegePostList::vBindToTable() {
  vBindSlots(kSiegePostCount, [](int32_t i) { return MSiegePostHandle(gSiegePosts[i]); });
}

void MSiegePieceList::vBindToTable() {
  vBindSlots(kSiegePieceCount, [](int32_t i) { return MSiegePieceHandle(gSiegePieces[i]); });
}

void MSiegeSpotList::vBindToTable() {
  vBindSlots(kSiegeSpotCount, [](int32_t i) { return MSiegeSpotHandle(gSiegeSpots[i]); });
}

void MSiegeWallList::vSortByStrength(int32_t key, int32_t order) {
  // With order 0, strengths 30, 80, 50 become 80, 50, 30.
  vBubbleSort(order != 0, [key](const MSiegeWallHandle& wall) { return wall->iPostStrength(key); });
}

void MSiegePostList::vSortBySoldiers(int32_t key, int32_t order) {
  vBubbleSort(order != 0, [key](const MSiegePostHandle& post) { return post->iSortValue(key); });
}

void MSiegePieceList::vSortByKey(int32_t key, int32_t order) {
  vBubbleSort(order != 0, [key](const MSiegePieceHandle& piece) { return piece->iSortValue(key); });
}
