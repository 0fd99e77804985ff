/*
 * Passes the life events of persons on to one of two receivers. While gEvents is set, a call goes
 * to that object with the person as first argument; otherwise it goes to the person's own member
 * with the remaining arguments in the same order. Just one of the two runs, so with an object
 * installed the person's own rule does not take effect unless that object calls it. Results come
 * back unchanged and can steer what the caller does next.
 */
#include "people/life_events.h"

#include "people/commander.h"

namespace {

// Shared by all the calls below and not owned here; null selects the person's own rules.
MLifeEvents* gEvents = nullptr;

// Tests put a recorder in place of the person's own rules.
bool bInstalled() { return gEvents != nullptr; }

}  // namespace

// Replaces whatever was installed before without keeping it, so installations do not nest.
void vInstallLifeEvents(MLifeEvents* events) { gEvents = events; }

bool bLifeDie(const MCommanderHandle& person, const MHouseHandle& house) {
  return bInstalled() ? gEvents->bDie(person, house) : person->bDie(house);
}

bool bLifeEnterService(const MCommanderHandle& person, const MCastleHandle& castle, int32_t loyalty,
                       const MCommanderHandle& lord, int32_t rank) {
  return bInstalled() ? gEvents->bEnterService(person, castle, loyalty, lord, rank) : person->bEnterService(castle, loyalty, lord, rank);
}

void vLifeBecomeRonin(const MCommanderHandle& person) {
  if (bInstalled()) {
    gEvents->vBecomeRonin(person);
  } else {
    person->vBecomeRonin();
  }
}

bool bLifePlaceUnit(const MCommanderHandle& person, const MUnitHandle& unit, const MPoint& cell) {
  return bInstalled() ? gEvents->bPlaceUnit(person, unit, cell) : person->bPlaceUnit(unit, cell);
}

bool bLifeBecomeDaimyo(const MCommanderHandle& person, const MHouseHandle& house) {
  return bInstalled() ? gEvents->bBecomeDaimyo(person, house) : person->bBecomeDaimyo(house);
}

bool bLifeFoundHouse(const MCommanderHandle& person, const MHouseHandle& house, const MCastleHandle& castle) {
  return bInstalled() ? gEvents->bFoundHouse(person, house, castle) : person->bFoundHouse(house, castle);
}

void vLifePassTreasuresOnDeath(const MCommanderHandle& person, const MHouseHandle& house,
                               const MCommanderHandle& heir) {
  if (bInstalled()) {
    gEvents->vPassTreasuresOnDeath(person, house, heir);
  } else {
    person->vPassTreasuresOnDeath(house, heir);
  }
}

void vLifeReassignPrincesses(const MCommanderHandle& person) {
  if (bInstalled()) {
    gEvents->vReassignPrincesses(person);
  } else {
    person->vReassignPrincesses();
  }
}

int32_t iLifeRecruitLoyalty(const MCommanderHandle& person, const MCommanderHandle& recruiter,
                            const MCommanderHandle& head) {
  return bInstalled() ? gEvents->iRecruitLoyalty(person, recruiter, head) : person->iRecruitLoyalty(recruiter, head);
}

// An installed object can settle this decision either way, since its answer is returned as it
// stands.
bool bLifeJoinsConqueror(const MCommanderHandle& person, const MHouseHandle& newHouse, const MHouseHandle& formerOwner) {
  return bInstalled() ? gEvents->bJoinsConqueror(person, newHouse, formerOwner) : person->bJoinsConqueror(newHouse, formerOwner);
}

int32_t iLifeLoyaltyOnJoining(const MCommanderHandle& person, const MHouseHandle& newHouse, int32_t a) {
  return bInstalled() ? gEvents->iLoyaltyOnJoining(person, newHouse, a) : person->iLoyaltyOnJoining(newHouse, a);
}
