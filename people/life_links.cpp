/*
 * Lets one installed object stand in for three steps of founding a house. Each free function looks
 * at the shared pointer first: when it is set the object alone answers, otherwise the castle or
 * house does. The pointer is borrowed and never deleted here.
 */
#include "people/life_links.h"

#include "people/castle.h"
#include "people/house.h"

namespace {

MHouseFoundingLinks* gFoundingLinks = nullptr;

}  // namespace

void vInstallHouseFoundingLinks(MHouseFoundingLinks* links) { gFoundingLinks = links; }

bool bCastleChangesOwner(const MCastleHandle& castle, int32_t cause, const MHouseHandle& newOwner) {
  if (gFoundingLinks != nullptr) return gFoundingLinks->bChangeOwner(castle, cause, newOwner);
  return castle->bChangeOwner(cause, newOwner);
}

void vHouseCourtStandingFromRank(const MHouseHandle& house) {
  if (gFoundingLinks != nullptr) {
    gFoundingLinks->vCourtStandingFromRank(house);
  } else {
    house->vCourtStandingFromRank();
  }
}

void vHouseChoosesCrest(const MHouseHandle& house) {
  if (gFoundingLinks != nullptr) {
    gFoundingLinks->vChooseCrest(house);
  } else {
    house->vChooseCrest();
  }
}
