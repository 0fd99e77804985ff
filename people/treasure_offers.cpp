// What a castle's merchant offers: the treasure list filled by the merchant's kind,
// the castle and its owner.
#include "people/castle.h"
#include "people/house.h"
#include "world/handle_list.h"
#include "world/table_lists.h"

namespace {

// The resident merchants of the three merchant cities offer one third each.
uint32_t iMerchantCityThird(int32_t castleId) {
  switch (castleId) {
    case 6: return 0x800;
    case 25: return 0x1000;
    case 27: return 0x2000;
    default: return 0;
  }
}

// The treasure-filter bits a merchant kind offers; 0 for a merchant who sells no
// treasures.
uint32_t iMerchantOffer(int32_t kind, int32_t castleId) {
  switch (kind) {
    case MERCHANT_RESIDENT: return 0x408F | iMerchantCityThird(castleId);
    case MERCHANT_TEA: return 0x1;
    case MERCHANT_WEAPONS: return 0x2;
    case MERCHANT_BOOKS: return 0x4;
    case MERCHANT_CURIOS: return 0x8;
    case MERCHANT_LUXURY: return 0x48F;
    default: return 0;
  }
}

}  // namespace

int32_t MTreasureList::iSelectForSaleAt(const MCastleHandle& castle, int32_t budget) {
  if (castle.bIsNone() || !castle->pOwner()->bIsValid()) return 0;
  if (budget == -1) {
    budget = castle->iGold();
    if (budget <= 0) return 0;
  }
  const uint32_t offer = iMerchantOffer(castle->iMerchantKind(), castle->iId());
  if (offer == 0 || bIsMasterList()) return 0;
  uint32_t newFlags = 0x80 | offer;
  if (budget > 0) {
    newFlags |= 0x100;
    key = budget;
  }
  if (castle->pOwner()->bEventAccepted()) newFlags |= 0x200;
  flags = newFlags;
  return iRebuild();
}
