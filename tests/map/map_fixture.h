// The map tests' fixture: a fresh map of one terrain, the mark layer and the cell
// lists back at their start, and fake units standing in for the unit records.
#pragma once

#include <deque>
#include <set>
#include <utility>
#include <vector>

#include "map/cell_list.h"
#include "map/hex_map.h"
#include "map/map_units.h"
#include "map/mark_layer.h"
#include "tests/support/platform_test.h"

namespace zmtest {

enum EFakeKind {
  FAKE_ARMY = 0,
  FAKE_NAVY = 1,
  FAKE_TRANSPORT = 2,
  FAKE_FARMING = 3,
  FAKE_SPY = 6,
  FAKE_RONIN = 10,
};

struct FakeUnit {
  MPoint position;
  int kind = FAKE_ARMY;
  int house = 1;
  bool valid = true;
  bool rebel = false;
  int budget = 12;
  MPoint target{-1, -1};
};

// Units by house number: houses are enemies unless equal or allied; castles
// belong to the house their record names (pFakeHouse).
class FakeUnits : public MMapUnitFacts {
 public:
  // Adds a unit to the world's list and marks its cell.
  MUnitHandle pAdd(const FakeUnit& unit);
  // Adds a list entry that is not in use, between the live ones.
  void vAddInvalidEntry();
  void vAlly(int a, int b) { allies.insert({std::min(a, b), std::max(a, b)}); }
  FakeUnit& rUnit(MUnitHandle unit) const { return *reinterpret_cast<FakeUnit*>(unit.pGet()); }
  static MUnitHandle pHandleOf(FakeUnit& unit) { return MUnitHandle(*reinterpret_cast<MUnit*>(&unit)); }

  MUnitHandle pListedUnit(int32_t slot) const override;
  bool bIsValid(MUnitHandle unit) const override;
  MPoint ptPosition(MUnitHandle unit) const override;
  MPoint ptTargetPosition(MUnitHandle unit) const override;
  int32_t iMoveBudget(MUnitHandle unit) const override;
  bool bIsArmyOrNavy(MUnitHandle unit) const override;
  bool bIsArmyNavyOrTransport(MUnitHandle unit) const override;
  bool bIsAgentKind(MUnitHandle unit) const override;
  bool bLeaderIsUprisingOrIndependent(MUnitHandle unit) const override;
  bool bOwnCastle(MUnitHandle unit, MCastleHandle castle) const override;
  bool bFriendCastle(MUnitHandle unit, MCastleHandle castle) const override;
  bool bEnemyCastle(MUnitHandle unit, MCastleHandle castle) const override;
  bool bEnemyOfHouse(MUnitHandle unit, MHouseHandle house) const override;
  bool bEnemyUnit(MUnitHandle unit, MUnitHandle other) const override;
  bool bFriendUnit(MUnitHandle unit, MUnitHandle other) const override;

  bool bHousesFriendly(int a, int b) const { return a == b || allies.count({std::min(a, b), std::max(a, b)}) != 0; }
  int iCastleOwner(MCastleHandle castle) const;
  // The house number a fake house handle stands for (see pFakeHouse).
  static int iHouseOf(MHouseHandle house);

 private:
  std::deque<FakeUnit> units;
  std::deque<FakeUnit> invalid;
  std::vector<FakeUnit*> list;
  std::set<std::pair<int, int>> allies;
};

// A house handle that stands for house number n in the fake's relations.
MHouseHandle pFakeHouse(int n);

class MapTest : public PlatformTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Every cell gets this terrain, no feature, no castle, no flags.
  void vFillTerrain(int32_t terrain);
  void vSet(MPoint cell, int32_t terrain, int32_t feature = FEATURE_NONE) {
    gHexMap.iSetTerrain(cell, terrain);
    gHexMap.iSetFeature(cell, feature);
  }
  MUnitHandle pAddUnit(const FakeUnit& unit) { return fakes.pAdd(unit); }
  // A castle record in use with this id, owner house (0: none) and cell, which
  // becomes a main-castle cell of its land.
  MCastleHandle pMakeCastle(int id, MPoint at, int ownerHouse);

  FakeUnits fakes;
};

}  // namespace zmtest
