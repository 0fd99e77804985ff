// A person's links through his castle to his house and its head, his former house,
// the post of a daimyo's house, the unit he leads and where he stands on the map.
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "world/handle_list.h"
#include "world/post.h"
#include "world/world.h"
#include "ui/grpmgr.h"
#include "units/unit.h"

MHouseHandle MCommander::pHouse() const { return bIsValid() ? castle->pOwner() : MHouseHandle(); }

bool MCommander::bHouseIsPlayerControlled() const { return pHouse()->bIsPlayer(); }

int32_t MCommander::iHouseCrestPicture() const { return bIsValid() ? pHouse()->iCrestGraphic() : -1; }

MCommanderHandle MCommander::pDaimyo() const { return bIsValid() ? pHouse()->pHead() : MCommanderHandle(); }

MCommanderHandle MCommander::pCastleLord() const { return pCastle()->pLord(); }

bool MCommander::bIsCastleLord() const { return bIsValid() && pCastleLord().pGet() == this; }

MCommanderHandle MCommander::pFormerHouseHead() const { return pFormerHouse()->pHead(); }

int32_t MCommander::iFormerHouseCrestPicture() const { return bIsValid() ? pFormerHouse()->iCrestGraphic() : -1; }

namespace {

// The posts held by the house with the given number, in post order.
constexpr uint32_t kPostsHeldByKeyHouse = 0x8;

}  // namespace

MPostHandle MCommander::pHousePost() const {
  if (!bIsDaimyo()) return MPostHandle();
  MPostList posts(kPostCount);
  posts.iSelect(kPostsHeldByKeyHouse, MHouseHandle(), pHouse()->iNumber());
  return posts.pAt(0);
}

bool MCommander::bHouseHoldsPost() const { return !pHousePost().bIsNone(); }

MUnitHandle MCommander::pUnit() const { return iUnitNumber() == 0 ? MUnitHandle() : gWorld.pUnit(unitNumber); }

MPoint MCommander::ptMapPosition() const {
  if (bIsValid() && !bIsDead() && !bIsPrincess()) {
    const MUnitHandle unit = pUnit();
    if (!unit.bIsNone() && unit->bIsValid()) return unit->ptPosition();
    if (bIsDaimyoOrRetainer() && !castle.bIsNone()) return castle->pPosition();
  }
  return MPoint(-1, -1);
}

bool MCommander::bDrawPortrait(int32_t x, int32_t y) const {
  return gGrpMgr.iDrawPicture(iPortrait(), x, y, 0, 23, 16) != 0;
}

int32_t MCommander::iMaxTroops() const { return iMaxTroopsForRank(iRank()); }
