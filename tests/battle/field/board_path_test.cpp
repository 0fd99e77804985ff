#include <set>
#include <vector>

#include "battle/field/board_path.h"
#include "tests/battle/field/computer_side_fixture.h"

namespace zmtest {
namespace {

using BoardPath = ComputerSideTest;

std::vector<int32_t> vLabels() { return std::vector<int32_t>(std::begin(gBoardLabels), std::end(gBoardLabels)); }

TEST_F(BoardPath, BoardStepsStayOnTheBoard) {
  int32_t c = 0;
  int32_t r = 0;
  EXPECT_FALSE(bBoardStep(c, r, 1));
  EXPECT_EQ(MPoint(c, r), MPoint(0, 0));
  EXPECT_TRUE(bBoardStep(c, r, 6));
  EXPECT_EQ(MPoint(c, r), MPoint(1, 1));
  EXPECT_TRUE(bBoardStep(c, r, 11));
  EXPECT_EQ(MPoint(c, r), MPoint(1, 3));
  for (const int32_t bad : {13, 99, -1}) {
    c = 1;
    r = 1;
    EXPECT_FALSE(bBoardStep(c, r, bad)) << bad;
    EXPECT_EQ(MPoint(c, r), MPoint(-1, -1)) << bad;
  }
}

TEST_F(BoardPath, CellCostsByRowsOccupantsAndTheFreeCellsFlag) {
  vStageArmies();
  const MTroopHandle mover = pPut(1, 1, 1, 4);
  pPut(1, 2, 0, 4, TROOP_KIND_FOOT, 450);
  const MTroopHandle general = pPut(1, 0, 2, 4, TROOP_KIND_FOOT, 720);
  pPut(0, 1, 1, 2);
  vEmptyTheRest();
  vMakeGeneral(general);
  struct Case {
    int32_t column;
    int32_t row;
    int32_t flags;
    int32_t cost;
    const char* what;
  };
  const Case cases[] = {
      {1, 2, 0, 65535, "the enemy's rows"},
      {1, 0, PATH_FREE_CELLS, 65535, "the enemy's rows, free cells only"},
      {0, 3, PATH_FREE_CELLS, 2, "free"},
      {0, 4, PATH_FREE_CELLS, 65535, "occupied"},
      {1, 4, PATH_FREE_CELLS, 65535, "the mover's own cell"},
      {0, 3, 0, 2 + 3, "free, front row: 6 - 3"},
      {0, 5, PATH_STOP_AT_TROOP | PATH_PASS_OCCUPIED, 2 + 1, "free, back row"},
      {0, 4, 0, 2 + 2 + 4 + 1, "450 men"},
      {2, 4, 0, 2 + 2 + 7 + 6, "the general's 720 men"},
      {1, 4, 0, 2 + 2 + 10 + 1, "the mover itself"},
  };
  for (const Case& c : cases) EXPECT_EQ(iBoardCellCost(c.column, c.row, c.flags, mover), c.cost) << c.what;
  // On the near rows the row itself is the row term.
  const MTroopHandle near = rTroop(0, 1);
  EXPECT_EQ(iBoardCellCost(0, 0, 0, near), 2);
  EXPECT_EQ(iBoardCellCost(0, 2, 0, near), 4);
}

TEST_F(BoardPath, TheSearchLabelsTheCheapestCostFromTheGoal) {
  vStageArmies();
  const MTroopHandle mover = pPut(1, 1, 2, 5);
  pPut(1, 2, 1, 4, TROOP_KIND_FOOT, 300);
  vEmptyTheRest();
  // From (0, 3): row terms 3, 2, 1 on rows 3, 4, 5; (1, 4) holds 300 men (+3 + 1).
  EXPECT_EQ(iBoardPathSearch(0, 3, PATH_PASS_OCCUPIED, 2, mover), 0);
  // The enemy's front row is blocked, the rows behind it never reached; (1, 4) is
  // first labelled from (0, 4) and (2, 5), the mover's own cell of 1000 men, last.
  const int32_t b = kLabelBlocked;
  const int32_t u = kLabelUnvisited;
  EXPECT_EQ(vLabels(), (std::vector<int32_t>{u, u, u, u, u, u, b, b, b,  //
                                             0, 5, 10,                   // row 3
                                             4, 12, 14,                  // row 4
                                             7, 10, 24}));               // row 5
  EXPECT_EQ(iBoardLabelAt(-1, 0), kLabelBlocked);
  EXPECT_EQ(iBoardLabelAt(3, 5), kLabelBlocked);

  // Stopping at the mover leaves its cell unlabelled and answers 1.
  EXPECT_EQ(iBoardPathSearch(0, 3, PATH_STOP_AT_TROOP, 2, mover), 1);
  EXPECT_EQ(iBoardLabelAt(2, 5), kLabelUnvisited);
  // Free cells only, with limit 2: the goal and its free neighbours.
  EXPECT_EQ(iBoardPathSearch(0, 3, PATH_STOP_AT_TROOP | PATH_FREE_CELLS, 2, mover), 1);
  EXPECT_EQ(iBoardLabelAt(1, 3), 2);
  EXPECT_EQ(iBoardLabelAt(0, 4), 2);
  EXPECT_EQ(iBoardLabelAt(0, 5), kLabelUnvisited);
  EXPECT_EQ(iBoardLabelAt(2, 3), kLabelUnvisited);
  // A troop without men searches nothing.
  mover->iSetSoldiers(0);
  EXPECT_EQ(iBoardPathSearch(0, 3, 0, 2, mover), 0);
  EXPECT_EQ(iBoardLabelAt(0, 3), kLabelUnvisited);
}

TEST_F(BoardPath, ATroopOnTheGoalGetsNoStep) {
  vStageArmies();
  const MTroopHandle mover = pPut(1, 1, 1, 4);
  vEmptyTheRest();
  EXPECT_EQ(iBoardPathSearch(1, 4, PATH_STOP_AT_TROOP, 2, mover), 1);
  EXPECT_EQ(iBoardLabelAt(1, 4), 0);
  EXPECT_EQ(iBestStepToward(1, 4), kNoBattleValue);
  EXPECT_EQ(pFreeCellOnPath(mover, 1, 4), MPoint(-1, -1));
  EXPECT_FALSE(bStepAlongPath(mover, 1, 4));
  EXPECT_EQ(iWalkTowardCell(mover, 1, 4), 2);
  EXPECT_EQ(iWalkTowardCell(mover, -1, 4), 2);
  EXPECT_EQ(mover->pPosition(), MPoint(1, 4));
}

TEST_F(BoardPath, AWalkMovesOneCellAtMostAndNeverLeavesTheTroopsRows) {
  vStageArmies();
  const MTroopHandle mover = pPut(1, 1, 1, 5);
  vEmptyTheRest();
  // Two cells ahead: one step, then the budget is spent.
  EXPECT_TRUE(bStepAlongPath(mover, 1, 3));
  EXPECT_EQ(mover->pPosition(), MPoint(1, 4));
  EXPECT_TRUE(gFieldBattle.bCellHasFlag(1, 4, CELL_OCCUPIED));
  EXPECT_FALSE(gFieldBattle.bCellHasFlag(1, 5, CELL_OCCUPIED));
  // A goal in the enemy's rows is never reached: the walk stays home.
  for (int32_t seed = 1; seed <= 20; ++seed) {
    gRandomSeed = static_cast<uint32_t>(seed);
    const MPoint before = mover->pPosition();
    iWalkTowardCell(mover, 1, 2);
    EXPECT_GE(mover->pPosition().y, 3);
    EXPECT_LE(iCellDistance(before, mover->pPosition()), 1);
  }
  // Far from the goal the walk's own search labels only the goal's neighbours: the
  // troop takes the first free neighbour in the drawn order, up first.
  vStageArmies();
  const MTroopHandle far = pPut(1, 1, 0, 5);
  vEmptyTheRest();
  EXPECT_EQ(iWalkTowardCell(far, 2, 3), 0);
  EXPECT_EQ(far->pPosition(), MPoint(0, 4));
}

TEST_F(BoardPath, TiesBetweenRightAndLeftFallEitherWayUpAlwaysBeforeDown) {
  vStageArmies();
  const MTroopHandle mover = pPut(1, 1, 1, 4);
  vEmptyTheRest();
  // Every neighbour of (1, 4) costs the same from outside: make them all equal.
  std::fill(std::begin(gBoardLabels), std::end(gBoardLabels), uint16_t{9});
  std::set<int32_t> sideways;
  for (int32_t seed = 1; seed <= 40; ++seed) {
    gRandomSeed = static_cast<uint32_t>(seed);
    EXPECT_EQ(iBestStepToward(1, 4), 1) << "up before everything";
  }
  gBoardLabels[1 * 1 + 3 * 3] = kLabelBlocked;  // (1, 3), up, blocked
  for (int32_t seed = 1; seed <= 40; ++seed) {
    gRandomSeed = static_cast<uint32_t>(seed);
    EXPECT_EQ(iBestStepToward(1, 4), 3) << "down before right and left";
  }
  gBoardLabels[1 + 5 * 3] = kLabelBlocked;  // (1, 5), down, blocked
  for (int32_t seed = 1; seed <= 40; ++seed) {
    gRandomSeed = static_cast<uint32_t>(seed);
    sideways.insert(iBestStepToward(1, 4));
  }
  EXPECT_EQ(sideways, (std::set<int32_t>{2, 4}));
  // The two orders.
  std::set<const int32_t*> orders;
  for (int32_t seed = 1; seed <= 40; ++seed) {
    gRandomSeed = static_cast<uint32_t>(seed);
    orders.insert(iCoinFlipValue());
  }
  EXPECT_EQ(orders, (std::set<const int32_t*>{gStepOrderA, gStepOrderB}));
  EXPECT_EQ(std::vector<int32_t>(gStepOrderA, gStepOrderA + 4), (std::vector<int32_t>{1, 3, 2, 4}));
  EXPECT_EQ(std::vector<int32_t>(gStepOrderB, gStepOrderB + 4), (std::vector<int32_t>{1, 3, 4, 2}));
  EXPECT_TRUE(mover->bHasMen());
}

TEST_F(BoardPath, TheFreeCellOnThePathIsTheOneNearestTheGoal) {
  vStageArmies();
  const MTroopHandle mover = pPut(1, 1, 1, 5);
  pPut(1, 2, 1, 3);  // the goal is taken
  vEmptyTheRest();
  // From (1, 5) to (1, 3): through (1, 4), free; the goal itself holds a troop.
  EXPECT_EQ(pFreeCellOnPath(mover, 1, 3), MPoint(1, 4));
  EXPECT_TRUE(bStepAlongPath(mover, 1, 3));
  EXPECT_EQ(mover->pPosition(), MPoint(1, 4));
  // Now every cell of the path holds a troop.
  EXPECT_EQ(pFreeCellOnPath(mover, 1, 3), MPoint(-1, -1));
  EXPECT_FALSE(bStepAlongPath(mover, 1, 3));
}

}  // namespace
}  // namespace zmtest
