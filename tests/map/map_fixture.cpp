#include "tests/map/map_fixture.h"

#include "map/map_world.h"
#include "people/castle.h"
#include "people/house.h"
#include "people/people_tables.h"
#include "world/world.h"

namespace zmtest {

MHouseHandle pFakeHouse(int n) { return MHouseHandle(gHouses[n - 1]); }

int FakeUnits::iHouseOf(MHouseHandle house) {
  if (house.bIsNone()) return 0;
  return static_cast<int>(house.pGet() - &gHouses[0]) + 1;
}

MUnitHandle FakeUnits::pAdd(const FakeUnit& unit) {
  units.push_back(unit);
  list.push_back(&units.back());
  gHexMap.iSetFlags(unit.position, CELL_UNIT);
  return pHandleOf(units.back());
}

void FakeUnits::vAddInvalidEntry() {
  FakeUnit unit;
  unit.valid = false;
  invalid.push_back(unit);
  list.push_back(&invalid.back());
}

int FakeUnits::iCastleOwner(MCastleHandle castle) const { return iHouseOf(pCastleOwner(castle)); }

MUnitHandle FakeUnits::pListedUnit(int32_t slot) const {
  if (slot < 0 || slot >= static_cast<int32_t>(list.size())) return MUnitHandle();
  return pHandleOf(*list[static_cast<size_t>(slot)]);
}

bool FakeUnits::bIsValid(MUnitHandle unit) const { return !unit.bIsNone() && rUnit(unit).valid; }

MPoint FakeUnits::ptPosition(MUnitHandle unit) const {
  return bIsValid(unit) ? rUnit(unit).position : MPoint(0, 0);
}

MPoint FakeUnits::ptTargetPosition(MUnitHandle unit) const {
  return bIsValid(unit) ? rUnit(unit).target : MPoint(-1, -1);
}

int32_t FakeUnits::iMoveBudget(MUnitHandle unit) const { return bIsValid(unit) ? rUnit(unit).budget : 0; }

bool FakeUnits::bIsArmyOrNavy(MUnitHandle unit) const {
  return bIsValid(unit) && (rUnit(unit).kind == FAKE_ARMY || rUnit(unit).kind == FAKE_NAVY);
}

bool FakeUnits::bIsArmyNavyOrTransport(MUnitHandle unit) const {
  return bIsValid(unit) && rUnit(unit).kind <= FAKE_TRANSPORT;
}

bool FakeUnits::bIsAgentKind(MUnitHandle unit) const { return bIsValid(unit) && rUnit(unit).kind >= FAKE_SPY; }

bool FakeUnits::bLeaderIsUprisingOrIndependent(MUnitHandle unit) const {
  return bIsValid(unit) && rUnit(unit).rebel;
}

bool FakeUnits::bOwnCastle(MUnitHandle unit, MCastleHandle castle) const {
  return bIsValid(unit) && iCastleOwner(castle) == rUnit(unit).house;
}

bool FakeUnits::bFriendCastle(MUnitHandle unit, MCastleHandle castle) const {
  const int owner = iCastleOwner(castle);
  return bIsValid(unit) && owner != 0 && bHousesFriendly(owner, rUnit(unit).house);
}

bool FakeUnits::bEnemyCastle(MUnitHandle unit, MCastleHandle castle) const {
  const int owner = iCastleOwner(castle);
  if (!bIsValid(unit) || owner == 0) return false;
  return rUnit(unit).rebel || !bHousesFriendly(owner, rUnit(unit).house);
}

bool FakeUnits::bEnemyOfHouse(MUnitHandle unit, MHouseHandle house) const {
  const int n = iHouseOf(house);
  if (!bIsValid(unit) || n == 0) return false;
  return rUnit(unit).rebel || !bHousesFriendly(n, rUnit(unit).house);
}

bool FakeUnits::bEnemyUnit(MUnitHandle unit, MUnitHandle other) const {
  if (!bIsValid(unit) || !bIsValid(other) || unit == other) return false;
  return !bHousesFriendly(rUnit(unit).house, rUnit(other).house);
}

bool FakeUnits::bFriendUnit(MUnitHandle unit, MUnitHandle other) const {
  if (!bIsValid(unit) || !bIsValid(other)) return false;
  return unit == other || bHousesFriendly(rUnit(unit).house, rUnit(other).house);
}

void MapTest::SetUp() {
  PlatformTest::SetUp();
  vResetPeopleForTest();
  vResetWorldDatabaseForTest();
  vResetMapForTest();
  vInstallMapUnitFacts(&fakes);
  vFillTerrain(TERRAIN_PLAIN);
}

void MapTest::TearDown() {
  vResetMapForTest();
  vResetWorldDatabaseForTest();
  vResetPeopleForTest();
  PlatformTest::TearDown();
}

void MapTest::vFillTerrain(int32_t terrain) {
  for (int i = 0; i < kMapCells; ++i) {
    const MPoint c = ptCellOfIndex(i);
    gHexMap.iSetTerrain(c, terrain);
    gHexMap.iSetFeature(c, FEATURE_NONE);
    gHexMap.iSetCastleNo(c, 0);
    gHexMap.iClearFlags(c, 0xFFFF);
  }
}

MCastleHandle MapTest::pMakeCastle(int id, MPoint at, int ownerHouse) {
  MCastle& castle = gCastles[id - 1];
  gCastleAllValid = 1;
  castle.bSetName("castle");
  castle.vSetIdMax(kCastleCount);
  castle.iSetId(id);
  castle.pSetOwner(ownerHouse == 0 ? MHouseHandle() : pFakeHouse(ownerHouse));
  castle.pSetPosition(at);
  gCastleAllValid = 0;
  gWorld.castles.vBindToTable();
  vSet(at, TERRAIN_MAIN_CASTLE);
  gHexMap.iSetCastleNo(at, id);
  return MCastleHandle(castle);
}

}  // namespace zmtest
