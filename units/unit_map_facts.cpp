/*
 * Answers the map's questions about units from the live records. The lookup by slot goes to the
 * world's unit list, and the other questions go straight to the unit behind the handle. The class
 * holds no data of its own, so an answer reflects the unit at the moment of the call. Installing
 * hands the map the address of one shared object.
 */
#include "units/unit_map_facts.h"

#include "map/map_units.h"
#include "world/world.h"
#include "units/unit.h"

namespace {

class MUnitMapFacts : public MMapUnitFacts {
 public:
  // The slot is a position in the world's list, which need not equal the unit's record number in
  // gUnits.
  MUnitHandle pListedUnit(int32_t slot) const override { return gWorld.units.pAt(slot); }
  bool bIsValid(MUnitHandle unit) const override { return unit->bIsValid(); }
  MPoint ptPosition(MUnitHandle unit) const override { return unit->ptPosition(); }
  MPoint ptTargetPosition(MUnitHandle unit) const override { return unit->ptTargetPosition(); }
  int32_t iMoveBudget(MUnitHandle unit) const override { return unit->iMoveBudget(); }
  bool bIsArmyOrNavy(MUnitHandle unit) const override { return unit->bIsArmyOrNavy(); }
  bool bIsArmyNavyOrTransport(MUnitHandle unit) const override { return unit->bIsArmyNavyOrTransport(); }
  bool bIsAgentKind(MUnitHandle unit) const override { return unit->bIsAgentKind(); }
  bool bLeaderIsUprisingOrIndependent(MUnitHandle unit) const override {
    return unit->bLeaderIsUprisingOrIndependent();
  }
  bool bOwnCastle(MUnitHandle unit, MCastleHandle castle) const override { return unit->bOwnCastle(castle); }
  bool bFriendCastle(MUnitHandle unit, MCastleHandle castle) const override { return unit->bFriendCastle(castle); }
  bool bEnemyCastle(MUnitHandle unit, MCastleHandle castle) const override { return unit->bEnemyCastle(castle); }
  bool bEnemyOfHouse(MUnitHandle unit, MHouseHandle house) const override { return unit->bEnemyOfHouse(house); }
  bool bEnemyUnit(MUnitHandle unit, MUnitHandle other) const override { return unit->bEnemyUnit(other); }
  bool bFriendUnit(MUnitHandle unit, MUnitHandle other) const override { return unit->bFriendUnit(other); }
};

// Lives at namespace scope because the map is given its address, which must outlast the installing
// call.
const MUnitMapFacts kUnitMapFacts;

}  // namespace

void vInstallUnitsOnMap() { vInstallMapUnitFacts(&kUnitMapFacts); }
