// The answers the map gets from the layers above it until they install their own.
#include "map/map_units.h"
#include "map/map_view.h"

namespace {

// Two file-level pointers link the map to the unit layer and the map window. The unit pointer
// starts at a default object and never becomes null, so gMapUnits() returns a reference that needs
// no test. The view pointer starts null and may return to null, so callers of pMapView() must test
// it.
const MMapUnitFacts kNoUnits;
const MMapUnitFacts* gUnitFacts = &kNoUnits;
MMapView* gView = nullptr;

}  // namespace

// These are ordinary virtuals, not pure ones: an installed class that overrides only some keeps
// these answers for the rest.
MUnitHandle MMapUnitFacts::pListedUnit(int32_t) const { return MUnitHandle(); }
bool MMapUnitFacts::bIsValid(MUnitHandle) const { return false; }
MPoint MMapUnitFacts::ptPosition(MUnitHandle) const { return MPoint(0, 0); }
// (-1, -1) fails bCellInside, whereas the (0, 0) of ptPosition is a real cell, so only bIsValid
// tells that no unit stands there.
MPoint MMapUnitFacts::ptTargetPosition(MUnitHandle) const { return MPoint(-1, -1); }
int32_t MMapUnitFacts::iMoveBudget(MUnitHandle) const { return 0; }
bool MMapUnitFacts::bIsArmyOrNavy(MUnitHandle) const { return false; }
bool MMapUnitFacts::bIsArmyNavyOrTransport(MUnitHandle) const { return false; }
bool MMapUnitFacts::bIsAgentKind(MUnitHandle) const { return false; }
bool MMapUnitFacts::bLeaderIsUprisingOrIndependent(MUnitHandle) const { return false; }
bool MMapUnitFacts::bOwnCastle(MUnitHandle, MCastleHandle) const { return false; }
bool MMapUnitFacts::bFriendCastle(MUnitHandle, MCastleHandle) const { return false; }
bool MMapUnitFacts::bEnemyCastle(MUnitHandle, MCastleHandle) const { return false; }
bool MMapUnitFacts::bEnemyOfHouse(MUnitHandle, MHouseHandle) const { return false; }
bool MMapUnitFacts::bEnemyUnit(MUnitHandle, MUnitHandle) const { return false; }
bool MMapUnitFacts::bFriendUnit(MUnitHandle, MUnitHandle) const { return false; }

void vInstallMapUnitFacts(const MMapUnitFacts* facts) { gUnitFacts = facts != nullptr ? facts : &kNoUnits; }
const MMapUnitFacts& gMapUnits() { return *gUnitFacts; }

void vInstallMapView(MMapView* view) { gView = view; }
MMapView* pMapView() { return gView; }
