// The unit-at-cell index answers what the walk over the world's unit list answers:
// the first entry of the list on the cell that passes the options, records not in
// use passed over, whatever order the list holds the records in; and a record that
// moved behind the index's back is caught by the check against the walk.
#include <gtest/gtest.h>

#include "map/hex_map.h"
#include "units/unit_cell_index.h"
#include "tests/units/unit_fixture.h"

namespace zmtest {
namespace {

class UnitCellIndex : public UnitTest {
 protected:
  const MPoint kCell = MPoint(21, 20);
  MUnitHandle at(int32_t options) const { return gHexMap.pUnitAt(kCell, options); }
};

TEST_F(UnitCellIndex, AnswersTheFirstEntryOfTheListOnTheCellThatPassesTheOptions) {
  gCheckUnitIndex = 1;
  MUnit& spy = gUnits[1];
  MUnit& army = gUnits[3];
  ASSERT_TRUE(spy.bCreateSpy(rRetainer(3, *castleA), kCell, 0, 300, TARGET_COMMANDER, 2));
  ASSERT_TRUE(army.bCreateArmy(rRetainer(4, *castleA), MPoint(22, 20), 0, MArmyFormation{}));
  army.vSetPosition(kCell);

  EXPECT_EQ(at(0), MUnitHandle(spy));
  EXPECT_EQ(at(MHexMap::UNIT_ARMY_OR_NAVY), MUnitHandle(army));
  EXPECT_EQ(at(MHexMap::UNIT_NOT_AGENT), MUnitHandle(army));

  // The list's order rules, not the table's.
  gWorld.units.pSetAt(1, MUnitHandle(army));
  gWorld.units.pSetAt(3, MUnitHandle(spy));
  EXPECT_EQ(at(0), MUnitHandle(army));
  gWorld.units.pSetAt(1, MUnitHandle(spy));
  gWorld.units.pSetAt(3, MUnitHandle(army));
  EXPECT_EQ(at(0), MUnitHandle(spy));

  // Moved away and removed: the cell answers what is left, the new cell the mover.
  army.vSetPosition(MPoint(23, 20));
  gHexMap.iSetFlags(MPoint(23, 20), CELL_UNIT);
  EXPECT_EQ(at(MHexMap::UNIT_NOT_AGENT), MUnitHandle());
  EXPECT_EQ(gHexMap.pUnitAt(MPoint(23, 20), 0), MUnitHandle(army));
  spy.vRemove(false);
  gHexMap.iSetFlags(kCell, CELL_UNIT);
  EXPECT_EQ(at(0), MUnitHandle());
}

TEST_F(UnitCellIndex, ArmiesAndWorkPartiesMayNotShareACellAgentsMay) {
  gCheckUnitIndex = 1;
  MUnit& army = gUnits[0];
  MUnit& spy = gUnits[1];
  MUnit& other = gUnits[2];
  ASSERT_TRUE(army.bCreateArmy(rRetainer(3, *castleA), kCell, 0, MArmyFormation{}));
  ASSERT_TRUE(spy.bCreateSpy(rRetainer(4, *castleA), MPoint(22, 20), 0, 300, TARGET_COMMANDER, 2));
  ASSERT_TRUE(other.bCreateArmy(rRetainer(5, *castleA), MPoint(23, 20), 0, MArmyFormation{}));
  spy.vSetPosition(kCell);
  EXPECT_TRUE(army.bMayStayOnCell());
  EXPECT_TRUE(spy.bMayStayOnCell());
  other.vSetPosition(kCell);
  EXPECT_FALSE(army.bMayStayOnCell());
  EXPECT_FALSE(other.bMayStayOnCell());
  EXPECT_TRUE(spy.bMayStayOnCell());
}

TEST_F(UnitCellIndex, ARecordMovedBehindTheIndexsBackStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  MUnit& army = gUnits[0];
  ASSERT_TRUE(army.bCreateArmy(rRetainer(3, *castleA), kCell, 0, MArmyFormation{}));
  gUnitCellIndex.vMove(0, kCell, MPoint(30, 30));
  gCheckUnitIndex = 1;
  EXPECT_DEATH(at(0), "unit cell index");
}

}  // namespace
}  // namespace zmtest
