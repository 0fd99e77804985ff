// The unit-at-cell index answers what the walk over the world's unit list answers:
// the first entry of the list on the cell that passes the options, records not in
// use passed over, whatever order the list holds the records in; and a record that
// moved behind the index's back is caught by the check against the walk.
#include <gtest/gtest.h>

#include <vector>

#include "map/hex_map.h"
#include "units/unit_cell_index.h"
#include "units/unit_list.h"
#include "world/world.h"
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

// The units next to a cell come from the index alone here (the check is off), in
// the order of the world's list, and the walk's end at the first record out of use
// is kept: the rows are staggered, so (21, 19), (20, 19), (21, 21) and (20, 21) touch
// (21, 20) and (22, 20) does not.
TEST_F(UnitCellIndex, TheUnitsNextToACellComeInTheListsOrderUpToTheFirstRecordOutOfUse) {
  gCheckUnitIndex = 0;
  MUnit& army = gUnits[0];
  MUnit& spy = gUnits[1];
  MUnit& other = gUnits[2];
  ASSERT_TRUE(army.bCreateArmy(rRetainer(3, *castleA), MPoint(21, 19), 0, MArmyFormation{}));
  ASSERT_TRUE(spy.bCreateSpy(rRetainer(4, *castleA), MPoint(20, 21), 0, 300, TARGET_COMMANDER, 2));
  ASSERT_TRUE(other.bCreateArmy(rRetainer(5, *castleA), MPoint(22, 20), 0, MArmyFormation{}));
  const uint32_t any = OWNER_ANY | 0x3FF8;
  MUnitList near(16);
  auto numbers = [&near] {
    std::vector<int32_t> n;
    for (int32_t i = 0; i < near.iCount(); ++i) n.push_back(near.pAt(i)->iTableSlot());
    return n;
  };
  EXPECT_EQ(near.iSelectAdjacentTo(kCell, any, MHouseHandle(), -1), 2);
  EXPECT_EQ(numbers(), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(near.iSelectAdjacentTo(kCell, OWNER_ANY | 0x8, MHouseHandle(), -1), 1) << "armies only";

  other.vSetPosition(MPoint(20, 19));
  gWorld.units.pSetAt(0, MUnitHandle(other));
  gWorld.units.pSetAt(2, MUnitHandle(army));
  EXPECT_EQ(near.iSelectAdjacentTo(kCell, any, MHouseHandle(), -1), 3);
  EXPECT_EQ(numbers(), (std::vector<int32_t>{2, 1, 0}));

  // The record listed second goes out of use: the walk never sees the third.
  spy.vRemove(false);
  EXPECT_EQ(near.iSelectAdjacentTo(kCell, any, MHouseHandle(), -1), 1);
  EXPECT_EQ(numbers(), (std::vector<int32_t>{2}));

  gCheckUnitIndex = 1;
  EXPECT_EQ(near.iSelectAdjacentTo(kCell, any, MHouseHandle(), -1), 1) << "the walk agrees";
}

// A removed unit's cell keeps its unit mark while another unit in use stands there
// (found through the index, checked against the walk), and loses it with the last.
TEST_F(UnitCellIndex, ARemovedUnitsCellKeepsItsMarkWhileAnotherUnitStandsThere) {
  gCheckUnitIndex = 1;
  MUnit& army = gUnits[0];
  MUnit& spy = gUnits[1];
  MUnit& elsewhere = gUnits[2];
  ASSERT_TRUE(army.bCreateArmy(rRetainer(3, *castleA), kCell, 0, MArmyFormation{}));
  ASSERT_TRUE(spy.bCreateSpy(rRetainer(4, *castleA), MPoint(22, 20), 0, 300, TARGET_COMMANDER, 2));
  ASSERT_TRUE(elsewhere.bCreateArmy(rRetainer(5, *castleA), MPoint(23, 20), 0, MArmyFormation{}));
  spy.vSetPosition(kCell);
  gHexMap.iSetFlags(kCell, CELL_UNIT);

  army.vRemove(false);
  EXPECT_NE(gHexMap.iTestFlags(kCell, CELL_UNIT), 0) << "the spy still stands there";
  spy.vRemove(false);
  EXPECT_EQ(gHexMap.iTestFlags(kCell, CELL_UNIT), 0);
  EXPECT_NE(gHexMap.iTestFlags(MPoint(23, 20), CELL_UNIT), 0) << "another cell is left alone";
}

// Whether another party already works a site comes from the units on the site,
// and keeps the rule of the walk it replaces: the walk over the world's list ends
// at the first record out of use, so a worker listed behind it is not seen.
TEST_F(UnitCellIndex, AnotherWorkerOnTheSiteCountsOnlyAheadOfTheListsFirstRecordOutOfUse) {
  const MPoint site(25, 22);
  gHexMap.iSetTerrain(site, 20);
  gHexMap.iSetCastleNo(site, castleA->iId());
  const int32_t target = site.x * 256 + site.y;
  // The answer from the index alone, then again with the walk beside it.
  const auto holds = [](MUnit& u) {
    gCheckUnitIndex = 0;
    const bool answer = u.bMissionStillValidBuildBarrier();
    gCheckUnitIndex = 1;
    EXPECT_EQ(u.bMissionStillValidBuildBarrier(), answer) << "the walk agrees";
    return answer;
  };
  MUnit& first = gUnits[0];
  MUnit& army = gUnits[1];
  MUnit& second = gUnits[2];
  ASSERT_TRUE(first.bCreateBuilding(rRetainer(3, *castleA), site, 0, 100, site));
  ASSERT_TRUE(army.bCreateArmy(rRetainer(4, *castleA), MPoint(30, 30), 0, MArmyFormation{}));
  ASSERT_TRUE(second.bCreateBuilding(rRetainer(5, *castleA), site, 0, 100, site));
  for (MUnit* u : {&first, &second}) u->iSetMission(COMMAND_BUILD_BARRIER, TARGET_CELL, target, 100);
  EXPECT_FALSE(holds(first)) << "the second works the site";
  EXPECT_FALSE(holds(second)) << "the first works the site";

  second.iSetWorkLeft(0);
  EXPECT_TRUE(holds(first)) << "a party with no work left does not count";
  second.iSetMission(COMMAND_BUILD_TOWN, TARGET_CELL, target, 100);
  EXPECT_TRUE(holds(first)) << "nor one on another mission";
  second.iSetMission(COMMAND_BUILD_BARRIER, TARGET_CELL, target, 100);
  EXPECT_FALSE(holds(first));

  // The army, listed between the two, goes out of use: the second is behind the
  // walk's end and no longer seen, while the first, ahead of it, still is.
  army.vRemove(false);
  EXPECT_TRUE(holds(first));
  EXPECT_FALSE(holds(second));

  // A worker the index lost track of is caught by the walk beside it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  gCheckUnitIndex = 1;
  gUnitCellIndex.vMove(0, site, MPoint(30, 31));
  EXPECT_DEATH(second.bMissionStillValidBuildBarrier(), "unit cell index");
}

// The walks over the table in its own order end past the last record ever given a
// leader, which the records raise themselves; one given a leader behind their back
// is caught while the checks are on.
TEST_F(UnitCellIndex, TableWalksEndPastTheLastRecordGivenALeader) {
  gCheckUnitIndex = 1;
  EXPECT_EQ(gUnitCellIndex.iTableWalkEnd(), 0);
  ASSERT_TRUE(gUnits[5].bCreateArmy(rRetainer(3, *castleA), kCell, 0, MArmyFormation{}));
  EXPECT_EQ(gUnitCellIndex.iTableWalkEnd(), 6);
  gUnits[9].pSetLeader(rRetainer(4, *castleA));
  EXPECT_EQ(gUnitCellIndex.iTableWalkEnd(), 10);
  gUnits[5].vRemove(false);
  gUnits[9].pSetLeader(MCommanderHandle());
  EXPECT_EQ(gUnitCellIndex.iTableWalkEnd(), 10) << "it only rises until the table is indexed again";
  gUnitCellIndex.vRebuild();
  EXPECT_EQ(gUnitCellIndex.iTableWalkEnd(), 0);

  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ASSERT_TRUE(gUnits[2].bCreateArmy(rRetainer(5, *castleA), kCell, 0, MArmyFormation{}));
  gUnits[40] = gUnits[2];
  EXPECT_DEATH(gUnitCellIndex.iTableWalkEnd(), "unit cell index");
  gCheckUnitIndex = 0;
  EXPECT_EQ(gUnitCellIndex.iTableWalkEnd(), 3) << "unchecked, the kept end is answered";
}

// The walk for a free record starts where the last one ended; every way a record
// before that goes out of use sends it back to the front, and a list changed
// behind the index's back is caught while the checks are on.
TEST_F(UnitCellIndex, TheFirstFreeRecordFollowsRecordsGoingOutOfUse) {
  gCheckUnitIndex = 0;
  const auto firstFree = [] { return gWorld.pFreeUnitRecord()->iTableSlot(); };
  for (int32_t slot = 0; slot < 3; ++slot) {
    ASSERT_TRUE(gUnits[slot].bCreateArmy(rRetainer(3 + slot, *castleA), MPoint(30 + slot, 30), 0, MArmyFormation{}));
  }
  EXPECT_EQ(firstFree(), 3);
  gUnits[1].vRemove(false);
  EXPECT_EQ(firstFree(), 1) << "removed";
  ASSERT_TRUE(gUnits[1].bCreateArmy(rRetainer(4, *castleA), MPoint(31, 30), 0, MArmyFormation{}));
  EXPECT_EQ(firstFree(), 3);
  gUnits[2].pSetLeader(MCommanderHandle());
  EXPECT_EQ(firstFree(), 2) << "its leader taken away";
  gUnits[2].pSetLeader(rRetainer(5, *castleA));
  EXPECT_EQ(firstFree(), 3);
  // A free record put into the list behind the index's back.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  gCheckUnitIndex = 1;
  gWorld.units.pSetAt(1, MUnitHandle(gUnits[7]));
  EXPECT_DEATH(gWorld.pFreeUnitRecord(), "unit cell index");
  gWorld.units.pSetAt(1, MUnitHandle(gUnits[1]));
  gCheckUnitIndex = 0;
  EXPECT_EQ(firstFree(), 3);

  MCommander& leader = *gUnits[0].pLeader();
  leader.sSetGivenName("");
  leader.sSetFamilyName("");
  EXPECT_EQ(firstFree(), 0) << "its leader's record emptied";
  gCheckUnitIndex = 1;
  EXPECT_EQ(firstFree(), 0) << "the walk agrees";
}

TEST_F(UnitCellIndex, ARecordMovedBehindTheIndexsBackStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  MUnit& army = gUnits[0];
  MUnit& spy = gUnits[1];
  ASSERT_TRUE(army.bCreateArmy(rRetainer(3, *castleA), kCell, 0, MArmyFormation{}));
  ASSERT_TRUE(spy.bCreateSpy(rRetainer(4, *castleA), kCell, 0, 300, TARGET_COMMANDER, 2));
  gUnitCellIndex.vMove(0, kCell, MPoint(30, 30));
  gCheckUnitIndex = 1;
  EXPECT_DEATH(at(0), "unit cell index");
  MUnitList near(16);
  EXPECT_DEATH(near.iSelectAdjacentTo(MPoint(30, 31), OWNER_ANY | 0x3FF8, MHouseHandle(), -1), "unit cell index");

  // A removal from the cell the army really stands on asks the index too.
  EXPECT_DEATH(spy.vRemove(false), "unit cell index");
}

}  // namespace
}  // namespace zmtest
