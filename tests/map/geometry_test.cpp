// Steps, distances and directions on the staggered grid.
#include <gtest/gtest.h>

#include "map/cell_list.h"
#include "map/hex_map.h"
#include "platform/util.h"
#include "tests/map/map_fixture.h"

namespace zmtest {
namespace {

// When ok is false, to repeats from: a refused step must leave the point where it was.
struct StepCase {
  MPoint from;
  int dir;
  bool ok;
  MPoint to;
};

// Odd rows sit half a cell to the right. Going up from row 10, direction 0 keeps the column and 1
// lowers it; from row 11, direction 0 raises the column and 1 keeps it. Directions outside 0 to 3
// are refused like a step over the edge.
TEST(MapGeometry, StepsFollowTheStaggerAndStopAtTheEdges) {
  const StepCase cases[] = {
      {{10, 10}, 0, true, {10, 9}},   {{10, 10}, 1, true, {9, 9}},   {{10, 10}, 2, true, {9, 11}},
      {{10, 10}, 3, true, {10, 11}},  {{10, 11}, 0, true, {11, 10}}, {{10, 11}, 1, true, {10, 10}},
      {{10, 11}, 2, true, {10, 12}},  {{10, 11}, 3, true, {11, 12}}, {{0, 1}, 1, true, {0, 0}},
      {{0, 0}, 1, false, {0, 0}},     {{175, 1}, 0, false, {175, 1}}, {{0, 150}, 2, false, {0, 150}},
      {{0, 2}, 2, false, {0, 2}},     {{5, 5}, 4, false, {5, 5}},    {{5, 5}, -1, false, {5, 5}},
  };
  for (const StepCase& c : cases) {
    MPoint p = c.from;
    EXPECT_EQ(bStepCell(p, c.dir), c.ok) << c.from.x << "," << c.from.y << " dir " << c.dir;
    EXPECT_EQ(p.x, c.to.x);
    EXPECT_EQ(p.y, c.to.y);
  }
}

struct DistanceCase {
  MPoint a;
  MPoint b;
  int distance;
};

// There is no sideways step, so the next column in the same row is 2 away. From (0, 0) to (175,
// 150), 150 diagonal steps cover 75 columns and the other 100 cost two each: 150 + 200 = 350. A
// point outside the map gives 0, the same as equal cells, so 0 alone does not prove that two cells
// match.
TEST(MapGeometry, DistanceCountsSteps) {
  const DistanceCase cases[] = {
      {{10, 10}, {11, 10}, 2}, {{10, 10}, {10, 11}, 1}, {{10, 11}, {11, 10}, 1}, {{10, 10}, {10, 12}, 2},
      {{10, 10}, {10, 10}, 0}, {{0, 0}, {175, 150}, 350}, {{0, 0}, {0, 150}, 150}, {{-1, 0}, {3, 3}, 0},
      {{3, 3}, {3, 151}, 0},
  };
  for (const DistanceCase& c : cases) {
    EXPECT_EQ(gHexMap.iDistance(c.a, c.b), c.distance) << c.a.x << "," << c.a.y << " " << c.b.x << "," << c.b.y;
    EXPECT_EQ(gHexMap.iDistance(c.b, c.a), c.distance);
  }
}

// The distance agrees with a breadth-first count of steps from a cell.
TEST(MapGeometry, DistanceMatchesStepCountsAndDiscSizes) {
  // One origin on an even row, one on an odd row, and two opposite corners where steps are cut
  // off.
  for (const MPoint origin : {MPoint(50, 40), MPoint(51, 41), MPoint(0, 0), MPoint(175, 150)}) {
    std::vector<int> steps(kMapCells, -1);
    std::vector<MPoint> frontier{origin};
    steps[iCellIndex(origin)] = 0;
    // Walks by index because push_back may move the vector's storage while the loop is running. A
    // step count of -1 also marks a cell as not yet reached.
    for (size_t i = 0; i < frontier.size(); ++i) {
      for (int dir = 0; dir < 4; ++dir) {
        MPoint n = frontier[i];
        if (!bStepCell(n, dir) || steps[iCellIndex(n)] >= 0) continue;
        steps[iCellIndex(n)] = steps[iCellIndex(frontier[i])] + 1;
        frontier.push_back(n);
      }
    }
    for (int i = 0; i < kMapCells; ++i) ASSERT_EQ(gHexMap.iDistance(origin, ptCellOfIndex(i)), steps[i]);
  }
  // Away from the edges the cells within distance n number 1 + 2n(n + 1).
  for (int n = 0; n <= 20; ++n) {
    int inside = 0;
    for (int i = 0; i < kMapCells; ++i) inside += gHexMap.iDistance(MPoint(80, 70), ptCellOfIndex(i)) <= n;
    EXPECT_EQ(inside, iDiscCellCount(n)) << n;
  }
}

TEST(MapGeometry, NeighbourDirectionAndAdjacency) {
  const MPoint centre(20, 21);
  for (int dir = 0; dir < 4; ++dir) {
    MPoint n = centre;
    ASSERT_TRUE(bStepCell(n, dir));
    EXPECT_EQ(gHexMap.iNeighbourDirection(centre, n), dir);
    EXPECT_TRUE(gHexMap.bAdjacent(centre, n));
  }
  // The next cell in the same row is two steps away, so it is no neighbour. The cell itself and a
  // start outside the map also give -1.
  EXPECT_EQ(gHexMap.iNeighbourDirection(centre, MPoint(21, 21)), -1);
  EXPECT_FALSE(gHexMap.bAdjacent(centre, MPoint(21, 21)));
  EXPECT_EQ(gHexMap.iNeighbourDirection(centre, centre), -1);
  EXPECT_EQ(gHexMap.iNeighbourDirection(MPoint(-1, 0), MPoint(0, 1)), -1);
}

struct TowardCase {
  MPoint from;
  MPoint to;
  int dir;
};

// The column difference picks left or right and the row difference up or down. In the same column
// the stagger decides: even rows use 0 and 3, odd rows 1 and 2, the directions that keep the
// column.
TEST(MapGeometry, DirectionTowardAnotherRow) {
  const TowardCase cases[] = {
      {{10, 10}, {5, 3}, 1},  {{10, 10}, {5, 13}, 2},  {{10, 10}, {12, 3}, 0}, {{10, 10}, {12, 13}, 3},
      {{10, 11}, {10, 3}, 1}, {{10, 11}, {10, 20}, 2}, {{10, 10}, {10, 3}, 0}, {{10, 10}, {10, 20}, 3},
  };
  for (const TowardCase& c : cases) {
    EXPECT_EQ(gHexMap.iDirectionToward(c.from.x, c.from.y, c.to.x, c.to.y), c.dir);
  }
  EXPECT_EQ(gHexMap.iDirectionToward(4, 4, 4, 4), -1);
}

TEST(MapGeometry, DirectionAlongARowIsOneOfTheTwoSideways) {
  // Along a row either of two directions will do and the choice is random. The reset fixes the
  // sequence, so 40 draws show both in every run.
  vResetRandomForTest();
  std::set<int> left;
  std::set<int> right;
  for (int i = 0; i < 40; ++i) {
    left.insert(gHexMap.iDirectionToward(10, 10, 3, 10));
    right.insert(gHexMap.iDirectionToward(10, 10, 30, 10));
  }
  EXPECT_EQ(left, (std::set<int>{1, 2}));
  EXPECT_EQ(right, (std::set<int>{3, 0}));
}

TEST(MapGeometry, PackedCells) {
  // The column fills the high byte and the row the low one, which works because both stay below
  // 256. The cell index instead multiplies the column by the 151 rows.
  EXPECT_EQ(iPackCell(100, 20), 100 * 256 + 20);
  const MPoint p = ptUnpackCell(iPackCell(175, 150));
  EXPECT_EQ(p.x, 175);
  EXPECT_EQ(p.y, 150);
  EXPECT_EQ(iCellIndex(3, 4), 3 * 151 + 4);
}

}  // namespace
}  // namespace zmtest
