/*
 * Ties the lists to the world object: selections fall back on its current house, and each kind's
 * master list is a member of it.
 */
#include "world/handle_list.h"

#include "world/world.h"

void MHandleList::vStoreSelection(uint32_t newFlags, MHouseHandle owner, int32_t newKey) {
  flags = newFlags;
  if (owner.bIsNone()) owner = gWorld.currentHouse;
  // With no current house either, the owner from the previous selection stays in force.
  if (!owner.bIsNone()) ownerHouse = owner;
  if (newKey != -1) key = newKey;
}

MHouseHandle MHandleList::pReferenceHouse() const {
  // Looked up at each call, so an ownerless list follows the current house.
  return ownerHouse.bIsNone() ? gWorld.currentHouse : ownerHouse;
}

MHouseList& MHouseList::rMasterList() { return gWorld.houses; }
MCastleList& MCastleList::rMasterList() { return gWorld.castles; }
MCommanderList& MCommanderList::rMasterList() { return gWorld.commanders; }
MTreasureList& MTreasureList::rMasterList() { return gWorld.treasures; }
MCourtRankList& MCourtRankList::rMasterList() { return gWorld.courtRanks; }
MUnitList& MUnitList::rMasterList() { return gWorld.units; }
MPostList& MPostList::rMasterList() { return gWorld.posts; }
