#include "people/life_links.h"

#include "people/castle.h"
#include "people/house.h"

#include "world/data_faults.h"

namespace {

MPersonLifeLinks* gLifeLinks = nullptr;
MHouseFoundingLinks* gFoundingLinks = nullptr;

bool bLifeLinked(const char* what) {
  if (gLifeLinks != nullptr) return true;
  vReportDataFault(what);
  return false;
}

}  // namespace

void vInstallPersonLifeLinks(MPersonLifeLinks* links) { gLifeLinks = links; }
void vInstallHouseFoundingLinks(MHouseFoundingLinks* links) { gFoundingLinks = links; }

void vRemoveUnitFromMap(const MUnitHandle& unit, bool leaderHandled) {
  if (bLifeLinked("unit removal asked with no unit endings installed")) gLifeLinks->vRemoveUnit(unit, leaderHandled);
}

bool bUnitEntersCastle(const MUnitHandle& unit, const MCastleHandle& castle) {
  if (!bLifeLinked("unit entering a castle asked with no unit endings installed")) return false;
  return gLifeLinks->bEnterCastleAndRefresh(unit, castle);
}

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
