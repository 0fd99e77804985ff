// The map tests' fixture: a fresh map of one terrain, the mark layer and the cell
// lists back at their start, and a small world of real records around it: houses
// 1 to 4, each led by its daimyo and owning a home castle off the test area, whose
// units the tests place on the map.
#pragma once

#include "map/cell_list.h"
#include "map/hex_map.h"
#include "map/mark_layer.h"
#include "tests/support/game_test.h"
#include "tests/support/world_builder.h"
#include "units/unit.h"

namespace zmtest {

// A unit to place: its cell, kind, house (1..4), whether its leader leads a rising,
// the budget the searches give it in place of its kind's (-1: its own), and where its
// mission leads ((-1, -1): no mission).
struct UnitSpec {
  MPoint position;
  int kind = UNIT_ARMY;
  int house = 1;
  bool rebel = false;
  int budget = -1;
  MPoint target{-1, -1};
};

class MapTest : public GameTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Every cell gets this terrain, no feature, no castle, no flags.
  void vFillTerrain(int32_t terrain);
  void vSet(MPoint cell, int32_t terrain, int32_t feature = FEATURE_NONE) {
    gHexMap.iSetTerrain(cell, terrain);
    gHexMap.iSetFeature(cell, feature);
  }
  // A unit record in use, numbered after the units made before it, standing on its
  // cell (which gets the unit flag).
  MUnitHandle pAddUnit(const UnitSpec& wanted);
  // A unit record between the live ones that is not in use.
  void vAddFreeRecord();
  // The unit's leader leaves it, so that the record is no longer in use.
  void vRetire(MUnitHandle unit);
  // Sends the unit to a cell, as a mission with a cell target does.
  void vTarget(MUnitHandle unit, MPoint cell);
  // Houses a and b become allies.
  void vAlly(int a, int b);
  // A castle record in use with this id, owner house (0: none) and cell, which
  // becomes a main-castle cell of its land.
  MCastleHandle pMakeCastle(int id, MPoint at, int ownerHouse);
  MHouseHandle pHouse(int n) const { return MHouseHandle(gHouses[n - 1]); }

  WorldBuilder* world = nullptr;

 private:
  int32_t nextUnit = 1;
  int32_t nextPerson = 10;
};

}  // namespace zmtest
