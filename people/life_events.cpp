#include "people/life_events.h"

#include "world/data_faults.h"

namespace {

MLifeEvents* gEvents = nullptr;

bool bInstalled(const char* what) {
  if (gEvents != nullptr) return true;
  vReportDataFault(what);
  return false;
}

}  // namespace

void vInstallLifeEvents(MLifeEvents* events) { gEvents = events; }

bool bLifeDie(const MCommanderHandle& person, const MHouseHandle& house) {
  return bInstalled("a death with no life events installed") && gEvents->bDie(person, house);
}

bool bLifeEnterService(const MCommanderHandle& person, const MCastleHandle& castle, int32_t loyalty,
                       const MCommanderHandle& lord, int32_t rank) {
  return bInstalled("an entry into service with no life events installed") &&
         gEvents->bEnterService(person, castle, loyalty, lord, rank);
}

void vLifeBecomeRonin(const MCommanderHandle& person) {
  if (bInstalled("a person made ronin with no life events installed")) gEvents->vBecomeRonin(person);
}

bool bLifePlaceUnit(const MCommanderHandle& person, const MUnitHandle& unit, const MPoint& cell) {
  return bInstalled("a unit placed with no life events installed") && gEvents->bPlaceUnit(person, unit, cell);
}

bool bLifeBecomeDaimyo(const MCommanderHandle& person, const MHouseHandle& house) {
  return bInstalled("a new daimyo with no life events installed") && gEvents->bBecomeDaimyo(person, house);
}

bool bLifeFoundHouse(const MCommanderHandle& person, const MHouseHandle& house, const MCastleHandle& castle) {
  return bInstalled("a house founded with no life events installed") && gEvents->bFoundHouse(person, house, castle);
}

void vLifePassTreasuresOnDeath(const MCommanderHandle& person, const MHouseHandle& house,
                               const MCommanderHandle& heir) {
  if (bInstalled("treasures passed with no life events installed")) gEvents->vPassTreasuresOnDeath(person, house, heir);
}

void vLifeReassignPrincesses(const MCommanderHandle& person) {
  if (bInstalled("princesses reassigned with no life events installed")) gEvents->vReassignPrincesses(person);
}

int32_t iLifeRecruitLoyalty(const MCommanderHandle& person, const MCommanderHandle& recruiter,
                            const MCommanderHandle& head) {
  return bInstalled("a recruit loyalty with no life events installed") ? gEvents->iRecruitLoyalty(person, recruiter, head)
                                                                       : 0;
}

bool bLifeJoinsConqueror(const MCommanderHandle& person, const MHouseHandle& newHouse, const MHouseHandle& formerOwner) {
  return bInstalled("a conqueror's offer with no life events installed") &&
         gEvents->bJoinsConqueror(person, newHouse, formerOwner);
}

int32_t iLifeLoyaltyOnJoining(const MCommanderHandle& person, const MHouseHandle& newHouse, int32_t a) {
  return bInstalled("a joining loyalty with no life events installed") ? gEvents->iLoyaltyOnJoining(person, newHouse, a)
                                                                       : 0;
}
