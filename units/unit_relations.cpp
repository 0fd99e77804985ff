// Who a unit may fight: its relations to houses, castles and other units, and the
// armies of a house around it.
#include "map/hex_map.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "units/unit.h"

namespace {

// Code of the lineage whose house heads the Ikko sect treats as friends.
constexpr int32_t kIkkoFriendLineage = 37;


// The other house is in use, not ours, and not allied with ours.
bool bHostileHouses(const MHouseHandle& ours, const MHouseHandle& other) {
  return bInUse(ours) && bInUse(other) && ours != other && !other->bIsAlliedWith(ours);
}

bool bHeadOfIkkoFriendLineage(const MHouseHandle& house) {
  return bInUse(house) && house->pHead()->iLineage() == kIkkoFriendLineage;
}

}  // namespace

bool MUnit::bOfHouse(const MHouseHandle& house) const { return bInUse(house) && pHouse() == house; }

bool MUnit::bOwnCastle(const MCastleHandle& castle) const { return bInUse(castle) && bOfHouse(castle->pOwner()); }

bool MUnit::bSameHouseUnit(const MUnitHandle& other) const {
  if (!bIsValid() || !bInUse(other)) return false;
  return other.pGet() == this || bOfHouse(other->pHouse());
}

bool MUnit::bAlliedWithHouse(const MHouseHandle& house) const {
  const MHouseHandle ours = pHouse();
  return bInUse(ours) && bInUse(house) && ours->bIsAlliedWith(house);
}

bool MUnit::bAlliedWithCastle(const MCastleHandle& castle) const {
  return bInUse(castle) && bAlliedWithHouse(castle->pOwner());
}

bool MUnit::bFriendOfHouse(const MHouseHandle& house) const { return bOfHouse(house) || bAlliedWithHouse(house); }

bool MUnit::bFriendCastle(const MCastleHandle& castle) const {
  return bInUse(castle) && bFriendOfHouse(castle->pOwner());
}

// Rebels are at war with every house.
bool MUnit::bEnemyOfHouse(const MHouseHandle& house) const {
  if (!bIsValid() || !bInUse(house)) return false;
  if (bLeaderIsUprisingOrIndependent()) return true;
  return bHostileHouses(pHouse(), house);
}

bool MUnit::bEnemyCastle(const MCastleHandle& castle) const {
  if (!bInUse(castle)) return false;
  return bEnemyOfHouse(castle->pOwner());
}

// The Ikko sect spares rebels and the houses whose head is of the lineage it
// favours; everyone else spares only allies.
bool MUnit::bNotEnemyUnit(const MUnitHandle& other) const {
  if (!bIsValid() || !bInUse(other)) return false;
  if (bLeaderIsIkko()) {
    return other->bLeaderIsUprisingOrIndependent() || bHeadOfIkkoFriendLineage(other->pHouse());
  }
  if (other->bLeaderIsIkko()) return bLeaderIsUprisingOrIndependent() || bHeadOfIkkoFriendLineage(pHouse());
  return bAlliedWithHouse(other->pHouse());
}

bool MUnit::bEnemyUnit(const MUnitHandle& other) const {
  if (!bIsValid() || !bInUse(other) || other.pGet() == this) return false;
  if (bSameHouseUnit(other)) return false;
  return !bNotEnemyUnit(other);
}

bool MUnit::bFriendUnit(const MUnitHandle& other) const {
  if (!bIsValid() || !bInUse(other)) return false;
  return bSameHouseUnit(other) || bNotEnemyUnit(other);
}

bool MUnit::bCellOfOwnHouse(const MPoint& cell) const {
  if (!bIsValid() || !bCellInside(cell)) return false;
  return bOwnCastle(gHexMap.pCastleAt(cell));
}

int32_t MUnit::iAdjacentArmiesOfHouse(const MHouseHandle& house) const {
  if (!bIsValid() || !bInUse(house)) return 0;
  int32_t n = 0;
  for (int32_t dir = 0; dir < 4; ++dir) {
    MPoint cell = position;
    if (!bStepCell(cell, dir)) continue;
    const MUnitHandle army = gHexMap.pUnitAt(cell, MHexMap::UNIT_ARMY_OR_NAVY);
    if (!army.bIsNone() && army->pLeader()->pHouse() == house) ++n;
  }
  return n;
}
