// The computer's choice of work cells: the budget and the halved price, the own
// cell first, the nearest otherwise, the works that choose nothing, ports and repairs.
#include "map/cell_list.h"
#include "tests/units/turn_fixture.h"

namespace zmtest {
namespace {

class AutoWork : public TurnTest {
 protected:
  void SetUp() override {
    TurnTest::SetUp();
    // Castle A's land: a strip east of it, within its scale of 8.
    castleA->iSetScaleMax(kHighestScale);
    castleA->iSetDefenceMax(5000);
    castleA->iSetDefence(1000);
    for (int32_t x = 21; x <= 23; ++x) {
      for (int32_t y = 17; y <= 23; ++y) gHexMap.iSetCastleNo(MPoint(x, y), castleA->iId());
    }
    worker = &rRetainer(3, *castleA);
  }
  MUnit& rWorker(int32_t kind, int32_t work, MPoint at) {
    MUnit& u = rUnit(1, *worker, castleA, kind, at);
    u.iSetAutoWork(work);
    return u;
  }
  // Castle A's land, as the turn collects it.
  void vFillLand(MList& cells) { cells.iPickCastleArea(*castleA, PICK_NO_UNIT, -1, *houseA); }
  MCommander* worker = nullptr;
};

TEST_F(AutoWork, AComputerHousePaysHalfAndTheOwnCellComesFirst) {
  const MPoint at(22, 20);
  MUnit& u = rWorker(UNIT_FARMING, AUTO_RECLAIM, at);
  MList cells(kMapCells);
  vFillLand(cells);
  int32_t budget = 200;
  ASSERT_TRUE(u.iChooseReclaimCell(cells, budget));
  EXPECT_EQ(budget, 100);
  EXPECT_EQ(u.iMission(), COMMAND_RECLAIM);
  EXPECT_EQ(u.iTargetKind(), TARGET_CELL);
  EXPECT_EQ(u.iTargetId(), iPackCell(at)) << "its own cell, though every neighbour would do";
  EXPECT_EQ(u.iWorkLeft(), 0);

  houseA->bMarkPlayer();
  u.iSetMission(COMMAND_NONE, TARGET_NONE, 0, 0);
  budget = 199;
  EXPECT_FALSE(u.iChooseReclaimCell(cells, budget)) << "a player's house pays the whole 200";
}

TEST_F(AutoWork, OffItsOwnLandAUnitTakesTheNearestSuitableCell) {
  const MPoint at(24, 20);  // beside castle A's land
  MUnit& u = rWorker(UNIT_FARMING, AUTO_RECLAIM, at);
  u.vChooseAutoWorkTarget();
  ASSERT_EQ(u.iMission(), COMMAND_RECLAIM);
  const MPoint cell = u.ptTargetCell();
  EXPECT_EQ(gHexMap.iCastleNo(cell), castleA->iId());
  EXPECT_EQ(gHexMap.iDistance(at, cell), 1) << "a neighbour at the land's edge";
}

TEST_F(AutoWork, SomeWorksChooseNothing) {
  for (const int32_t work : {AUTO_ABOLISH_BARRIER, AUTO_BUILD_CHURCH}) {
    SCOPED_TRACE(work);
    MUnit& u = rWorker(UNIT_BUILDING, work, MPoint(22, 20));
    u.vChooseAutoWorkTarget();
    EXPECT_EQ(u.iMission(), COMMAND_NONE);
  }
}

TEST_F(AutoWork, ACommerceUnitThatFindsNoTownCellStaysWithoutAMission) {
  for (int32_t x = 21; x <= 23; ++x) {
    for (int32_t y = 17; y <= 23; ++y) gHexMap.iSetTerrain(MPoint(x, y), TERRAIN_HILLS);
  }
  MUnit& u = rWorker(UNIT_COMMERCE, AUTO_ALL_WORKS, MPoint(22, 20));
  u.vChooseAutoWorkTarget();
  EXPECT_EQ(u.iMission(), COMMAND_NONE);
  EXPECT_EQ(u.iTargetKind(), TARGET_NONE);
  EXPECT_EQ(u.iWorkLeft(), 0);
}

TEST_F(AutoWork, APortIsPlannedOnTheFirstFreeBayOfTheLandHoweverFar) {
  // In list order: a port, a bay with works under way, a free bay, and last a free
  // bay right beside the unit.
  const MPoint port(21, 17);
  const MPoint worked(21, 18);
  const MPoint free(21, 19);
  gHexMap.iSetTerrain(MPoint(23, 22), TERRAIN_BAY_FIRST);
  for (const MPoint& p : {worked, free, port}) gHexMap.iSetTerrain(p, TERRAIN_BAY_FIRST);
  gHexMap.iSetFeature(port, FEATURE_PORT);
  gHexMap.iSetFlags(worked, CELL_PORT_WORKS);
  MUnit& u = rWorker(UNIT_BUILDING, AUTO_BUILD_PORT, MPoint(23, 23));
  MList cells(kMapCells);
  vFillLand(cells);
  int32_t budget = 1500;
  ASSERT_TRUE(u.iChoosePortCell(cells, budget));
  EXPECT_EQ(budget, 750);
  EXPECT_EQ(u.iTargetId(), iPackCell(free));
}

TEST_F(AutoWork, ARepairerFallsBackToItsHomeCastleAndChoosesNothingWhenAllIsWhole) {
  MCastle& near = rCastleOnMap(3, houseA, MPoint(27, 33));
  near.iSetDefenceMax(500);
  near.iSetDefence(500);
  castleA->iSetDefenceMax(500);
  const MPoint at = ptStep(near.pPosition(), DIR_UP_RIGHT);
  MList cells(kMapCells);
  const struct {
    int32_t nearDefence;
    int32_t homeDefence;
    int32_t target;  // castle id, 0 for none
  } cases[] = {{100, 100, 3}, {500, 100, 1}, {500, 500, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    near.iSetDefence(c.nearDefence);
    castleA->iSetDefence(c.homeDefence);
    MUnit& u = rWorker(UNIT_BUILDING, AUTO_REPAIR, at);
    EXPECT_EQ(u.iChooseRepairStep(cells), c.target != 0);
    EXPECT_EQ(u.iMission(), c.target != 0 ? COMMAND_REPAIR : COMMAND_NONE);
    if (c.target != 0) {
      EXPECT_EQ(u.iTargetId(), c.target);
    }
  }
}

}  // namespace
}  // namespace zmtest
