// The life events of persons that the fate of houses and castles sets off: death,
// service, a unit of his own on the map, becoming daimyo or founding a house, and
// the two decisions of a person whose castle changes hands, as the owner change,
// the destruction and the succession call them. Each goes to the person's own
// member; tests of the fate of houses put a recorder in its place, so that the order
// of the steps can be read.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "world/handles.h"

class MLifeEvents {
 public:
  virtual ~MLifeEvents() = default;
  virtual bool bDie(const MCommanderHandle& person, const MHouseHandle& house) = 0;
  virtual bool bEnterService(const MCommanderHandle& person, const MCastleHandle& castle, int32_t loyalty,
                             const MCommanderHandle& lord, int32_t rank) = 0;
  virtual void vBecomeRonin(const MCommanderHandle& person) = 0;
  virtual bool bPlaceUnit(const MCommanderHandle& person, const MUnitHandle& unit, const MPoint& cell) = 0;
  virtual bool bBecomeDaimyo(const MCommanderHandle& person, const MHouseHandle& house) = 0;
  virtual bool bFoundHouse(const MCommanderHandle& person, const MHouseHandle& house, const MCastleHandle& castle) = 0;
  virtual void vPassTreasuresOnDeath(const MCommanderHandle& person, const MHouseHandle& house,
                                     const MCommanderHandle& heir) = 0;
  virtual void vReassignPrincesses(const MCommanderHandle& person) = 0;
  virtual int32_t iRecruitLoyalty(const MCommanderHandle& person, const MCommanderHandle& recruiter,
                                  const MCommanderHandle& head) = 0;
  virtual bool bJoinsConqueror(const MCommanderHandle& person, const MHouseHandle& newHouse,
                               const MHouseHandle& formerOwner) = 0;
  virtual int32_t iLoyaltyOnJoining(const MCommanderHandle& person, const MHouseHandle& newHouse, int32_t a) = 0;
};

// nullptr removes it. The object must outlive its use.
void vInstallLifeEvents(MLifeEvents* events);

// The calls of the fate of houses: the recorder when one is installed, else the
// person's own rule.
bool bLifeDie(const MCommanderHandle& person, const MHouseHandle& house);
bool bLifeEnterService(const MCommanderHandle& person, const MCastleHandle& castle, int32_t loyalty,
                       const MCommanderHandle& lord, int32_t rank);
void vLifeBecomeRonin(const MCommanderHandle& person);
bool bLifePlaceUnit(const MCommanderHandle& person, const MUnitHandle& unit, const MPoint& cell);
bool bLifeBecomeDaimyo(const MCommanderHandle& person, const MHouseHandle& house);
bool bLifeFoundHouse(const MCommanderHandle& person, const MHouseHandle& house, const MCastleHandle& castle);
void vLifePassTreasuresOnDeath(const MCommanderHandle& person, const MHouseHandle& house, const MCommanderHandle& heir);
void vLifeReassignPrincesses(const MCommanderHandle& person);
int32_t iLifeRecruitLoyalty(const MCommanderHandle& person, const MCommanderHandle& recruiter,
                            const MCommanderHandle& head);
bool bLifeJoinsConqueror(const MCommanderHandle& person, const MHouseHandle& newHouse, const MHouseHandle& formerOwner);
int32_t iLifeLoyaltyOnJoining(const MCommanderHandle& person, const MHouseHandle& newHouse, int32_t a);
