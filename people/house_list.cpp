// The house list's filter, shuffle and removal, and the owner test that the lists
// of houses, castles, persons and units share.
#include <cstdio>
#include <cstdlib>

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

// The owners of the castles that border the house, each once, from one walk of the
// castle table: bHousesBorder(h, house) for every h while no castle changes.
struct MOwnersBordering {
  int32_t count = 0;
  const MHouse* owners[kCastleCount] = {};

  explicit MOwnersBordering(const MHouseHandle& house) {
    for (int32_t i = 0; i < kCastleCount; ++i) {
      const MCastleHandle castle = gWorld.castles.pAt(i);
      if (castle.bIsNone()) break;
      if (!castle->bBordersHouse(house)) continue;
      const MHouse* owner = castle->pOwner().pGet();
      if (!bHas(owner)) owners[count++] = owner;
    }
  }
  bool bHas(const MHouse* owner) const {
    for (int32_t i = 0; i < count; ++i) {
      if (owners[i] == owner) return true;
    }
    return false;
  }
};

}  // namespace

template <class Borders>
bool MHouseList::bPassesWith(const MHouseHandle& house, const MHouseHandle& reference, Borders borders) const {
  if (!bPassesOwnerTest(flags, ownerHouse, house)) return false;
  const bool married = reference->bIsMarriedTo(house);
  if ((flags & 0x8) && !married) return false;
  if ((flags & 0x10) && married) return false;
  if ((flags & 0x20) && !house->bIsPlayer()) return false;
  if ((flags & 0x40) && house->bIsPlayer()) return false;
  if ((flags & 0x80) && !borders(house)) return false;
  if ((flags & 0x100) && house->iNumber() == key) return false;
  if ((flags & 0x200) && house->pHead()->bEventFlag4()) return false;
  return true;
}

bool MHouseList::bPasses(const MHouseHandle& house, const MHouseHandle& reference) const {
  return bPassesWith(house, reference, [&reference](const MHouseHandle& h) { return bHousesBorder(h, reference); });
}

int32_t MHouseList::iRebuild() {
  if (bIsMasterList()) return 0;
  const MHouseHandle reference = pReferenceHouse();
  if ((flags & 0x80) == 0) {
    return iWalkMaster(false, [this, &reference](const MHouseHandle& h) { return bPasses(h, reference); });
  }
  // The filter changes no castle, so the castles bordering the reference are found
  // once instead of once for each house.
  const MOwnersBordering bordering(reference);
  const auto borders = [&bordering, &reference](const MHouseHandle& h) {
    const bool answer = bordering.bHas(h.pGet());
    if (gCheckHouseBorders != 0 && answer != bHousesBorder(h, reference)) {
      std::fprintf(stderr, "house list: the castles bordering house %d are stale\n", reference->iNumber());
      std::abort();
    }
    return answer;
  };
  return iWalkMaster(false, [&](const MHouseHandle& h) { return bPassesWith(h, reference, borders); });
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
