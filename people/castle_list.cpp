// The castle list's filter and the castles of one house.
#include "people/castle.h"
#include "people/house.h"
#include "world/handle_list.h"
#include "map/hex_map.h"
#include "world/world.h"

namespace {

// Season-event kinds of the key of bit 0x800.
constexpr int32_t kBumperHarvest = 4;
constexpr int32_t kPoorHarvest = 5;
constexpr int32_t kFlood = 6;
constexpr int32_t kSnow = 7;

// Harvest events are flags on the castle itself, while flood and snow are asked of the map cell it
// stands on. A kind outside 4 to 7 matches no castle.
bool bHasSeasonEvent(const MCastle& castle, int32_t kind) {
  switch (kind) {
    case kBumperHarvest: return (castle.iFlags() & CASTLE_GOOD_HARVEST) != 0;
    case kPoorHarvest: return (castle.iFlags() & CASTLE_POOR_HARVEST) != 0;
    case kFlood: return gHexMap.bCellFlooded(castle.pPosition());
    case kSnow: return gHexMap.bCellSnow(castle.pPosition());
    default: return false;
  }
}

}  // namespace

// Each set bit can only reject. The one key serves as front castle id, house number or event kind,
// so setting two of those bits tests the same number in both senses.
bool MCastleList::bPasses(const MCastleHandle& castle, const MHouseHandle& reference) const {
  const MHouseHandle owner = castle->pOwner();
  if (!bPassesOwnerTest(flags, ownerHouse, owner)) return false;
  // A castle without an owner needs this bit even when the owner test above lets it through.
  if (owner.bIsNone() && !(flags & CASTLE_NO_OWNER)) return false;
  if (flags & CASTLE_FRONT_IS_KEY) {
    const MCastleHandle front = castle->pFrontCastle();
    if (front.bIsNone() || front->iId() != key) return false;
  }
  if ((flags & CASTLE_BORDERS_REFERENCE) && !castle->bBordersHouse(reference)) return false;
  // Ownerless castles stay in, since they cannot belong to the key house.
  if ((flags & CASTLE_NOT_OF_KEY_HOUSE) && !owner.bIsNone() && owner->iNumber() == key) return false;
  if ((flags & CASTLE_SEASON_EVENT) && !bHasSeasonEvent(*castle, key)) return false;
  return true;
}

// Without a reference house nothing is walked and the answer is 0, even when no set bit needs the
// reference.
int32_t MCastleList::iRebuild() {
  if (bIsMasterList()) return 0;
  const MHouseHandle reference = pReferenceHouse();
  if (reference.bIsNone()) return 0;
  return iWalkMaster(false, [this, &reference](const MCastleHandle& c) { return bPasses(c, reference); });
}

int32_t MCastleList::iSelectOfHouse(const MHouseHandle& house) {
  if (bIsMasterList()) return 0;
  return iWalkMaster(false, [&house](const MCastleHandle& c) { return c->pOwner() == house; });
}

void MCastleList::vBindToTable() {
  vBindSlots(kCastleCount, [](int32_t i) { return MCastleHandle(gCastles[i]); });
}
