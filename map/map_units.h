// What the map needs to know about units. The unit records live in a layer above
// the map, so they install these answers at start-up (tests install a fake); until
// then the map sees no units at all and every unit answers as the none unit would.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "world/handles.h"

class MMapUnitFacts {
 public:
  virtual ~MMapUnitFacts() = default;

  // The world's list of units, slot by slot: the none unit at and past its end.
  virtual MUnitHandle pListedUnit(int32_t slot) const;

  virtual bool bIsValid(MUnitHandle unit) const;
  virtual MPoint ptPosition(MUnitHandle unit) const;
  // Where the unit's mission leads; (-1, -1) when the unit is not valid.
  virtual MPoint ptTargetPosition(MUnitHandle unit) const;
  // The unit's movement budget for a month.
  virtual int32_t iMoveBudget(MUnitHandle unit) const;

  // Kinds: armies and navies fight; armies, navies and transports keep zones of
  // control; spies, ninjas, envoys, movers and ronin are agents.
  virtual bool bIsArmyOrNavy(MUnitHandle unit) const;
  virtual bool bIsArmyNavyOrTransport(MUnitHandle unit) const;
  virtual bool bIsAgentKind(MUnitHandle unit) const;
  // The leader is independent or leads a rising.
  virtual bool bLeaderIsUprisingOrIndependent(MUnitHandle unit) const;

  // Relations of the unit to castles, houses and other units.
  virtual bool bOwnCastle(MUnitHandle unit, MCastleHandle castle) const;
  virtual bool bFriendCastle(MUnitHandle unit, MCastleHandle castle) const;
  virtual bool bEnemyCastle(MUnitHandle unit, MCastleHandle castle) const;
  virtual bool bEnemyOfHouse(MUnitHandle unit, MHouseHandle house) const;
  virtual bool bEnemyUnit(MUnitHandle unit, MUnitHandle other) const;
  virtual bool bFriendUnit(MUnitHandle unit, MUnitHandle other) const;
};

// Installs the unit layer's answers; nullptr goes back to the answers without units.
// The object must outlive its use.
void vInstallMapUnitFacts(const MMapUnitFacts* facts);
const MMapUnitFacts& gMapUnits();
