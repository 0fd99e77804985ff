// The house list's filter, shuffle and removal, and the owner test that the lists
// of houses, castles, persons and units share.
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "world/handle_list.h"
#include "world/world.h"
#include "ui/month_random.h"

// Bit 0x1 admits the owner house itself, 0x2 its allies, 0x4 every other house.
// A house is never its own ally, so the alliance is looked up only for another
// house, and only when the bits set tell allies and others apart.
bool MHandleList::bPassesOwnerTest(uint32_t flags, const MHouseHandle& owner, const MHouseHandle& house) {
  if (house == owner) return (flags & OWNER_OWN) != 0;
  const uint32_t others = flags & (OWNER_ALLIES | OWNER_OTHERS);
  if (others == 0) return false;
  if (others == (OWNER_ALLIES | OWNER_OTHERS)) return true;
  const bool allied = owner->bIsAlliedWith(house);
  return others == OWNER_ALLIES ? allied : !allied;
}

namespace {

// A castle of the house borders a castle of the other house.
bool bHousesBorder(const MHouseHandle& house, const MHouseHandle& other) {
  for (int32_t i = 0; i < kCastleCount; ++i) {
    const MCastleHandle castle = gWorld.castles.pAt(i);
    if (castle.bIsNone()) break;
    if (castle->pOwner() == house && castle->bBordersHouse(other)) return true;
  }
  return false;
}

}  // namespace

bool MHouseList::bPasses(const MHouseHandle& house, const MHouseHandle& reference) const {
  if (!bPassesOwnerTest(flags, ownerHouse, house)) return false;
  const bool married = reference->bIsMarriedTo(house);
  if ((flags & 0x8) && !married) return false;
  if ((flags & 0x10) && married) return false;
  if ((flags & 0x20) && !house->bIsPlayer()) return false;
  if ((flags & 0x40) && house->bIsPlayer()) return false;
  if ((flags & 0x80) && !bHousesBorder(house, reference)) return false;
  if ((flags & 0x100) && house->iNumber() == key) return false;
  if ((flags & 0x200) && house->pHead()->bEventFlag4()) return false;
  return true;
}

int32_t MHouseList::iRebuild() {
  if (bIsMasterList()) return 0;
  const MHouseHandle reference = pReferenceHouse();
  return iWalkMaster(false, [this, &reference](const MHouseHandle& h) { return bPasses(h, reference); });
}

int32_t MHouseList::iRemove(const MHouseHandle& house) {
  if (house.bIsNone() || !house->bIsValid()) return count;
  return iRemoveFirst(house);
}

// Drawn with the month-stable draw, so that the order is the same whenever it is
// drawn within one month and game.
void MHouseList::vShuffle() {
  const int32_t units = gWorld.units.iCount();
  vSwapShuffle([this, units](int32_t i, int32_t& a, int32_t& b) {
    a = iGameRandom(count, i + 5, (units + 9) / 10);
    b = iGameRandom(count, a, count);
  });
}

void MHouseList::vBindToTable() {
  vBindSlots(kHouseCount, [](int32_t i) { return MHouseHandle(gHouses[i]); });
}
