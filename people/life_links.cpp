#include "people/life_links.h"

#include "world/data_faults.h"

namespace {

MPersonLifeLinks* gLifeLinks = nullptr;
MHouseFoundingLinks* gFoundingLinks = nullptr;

bool bLifeLinked(const char* what) {
  if (gLifeLinks != nullptr) return true;
  vReportDataFault(what);
  return false;
}

bool bFoundingLinked(const char* what) {
  if (gFoundingLinks != nullptr) return true;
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

bool bExtraNameFree(const char* givenName) {
  if (!bLifeLinked("uprising leader's name asked with no name check installed")) return false;
  return gLifeLinks->bExtraNameFree(givenName);
}

bool bCastleChangesOwner(const MCastleHandle& castle, int32_t cause, const MHouseHandle& newOwner) {
  if (!bFoundingLinked("castle owner change asked with no owner change installed")) return false;
  return gFoundingLinks->bChangeOwner(castle, cause, newOwner);
}

void vHouseCourtStandingFromRank(const MHouseHandle& house) {
  if (bFoundingLinked("court standing of a new house asked with no house rules installed")) {
    gFoundingLinks->vCourtStandingFromRank(house);
  }
}

void vHouseChoosesCrest(const MHouseHandle& house) {
  if (bFoundingLinked("crest of a new house asked with no house rules installed")) gFoundingLinks->vChooseCrest(house);
}
