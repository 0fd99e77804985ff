// Cell lists: storing and removing cells, and the picks with their filters.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "map/cell_list.h"
#include "map/hex_map.h"
#include "map/mark_layer.h"
#include "platform/util.h"
#include "tests/map/map_fixture.h"

namespace zmtest {
namespace {

using CellListTest = MapTest;

// A copy in list order, which stays as it was when the list is picked into again.
std::vector<MPoint> vCells(const MList& list) {
  std::vector<MPoint> out;
  for (int i = 0; i < list.iCount(); ++i) out.push_back(list.ptItem(i));
  return out;
}

bool bHas(const std::vector<MPoint>& cells, MPoint p) {
  return std::any_of(cells.begin(), cells.end(), [p](MPoint c) { return c == p; });
}

// An item packs its cell as x * 256 + y, so (3, 4) is stored as 772. Storing answers with the
// packed value, removing with the number of items left.
TEST_F(CellListTest, StoringAndRemovingItems) {
  MList list(4);
  EXPECT_EQ(list.iSetItem(0, 3, 4), 3 * 256 + 4);
  EXPECT_EQ(list.iSetItem(1, 5, 6), 5 * 256 + 6);
  EXPECT_EQ(list.iSetItem(2, 7, 8), 7 * 256 + 8);
  EXPECT_EQ(list.iCount(), 3);
  // Index 4 is past the capacity of 4 and is refused. Index 3 would fit but nothing is stored
  // there, so reading it gives -1 as well.
  EXPECT_EQ(list.iSetItem(4, 1, 1), -1);
  EXPECT_EQ(list.iItem(3), -1);
  EXPECT_EQ(list.ptItem(-1).x, -1);

  // A cell that is not in the list leaves all three items. Taking out the middle one moves (7, 8)
  // down from index 2 to index 1.
  EXPECT_EQ(list.iRemoveCell(9, 9), 3);
  EXPECT_EQ(list.iRemoveCell(5, 6), 2);
  EXPECT_EQ(list.ptItem(1).x, 7);
  // A bad index answers 0xFFFF, not a count; the successful removal after it leaves one item, (7,
  // 8).
  EXPECT_EQ(list.iRemoveAt(5), 0xFFFF);
  EXPECT_EQ(list.iRemoveAt(0), 1);
  EXPECT_EQ(list.ptItem(0).y, 8);

  list.iSetItem(1, 10, 10);
  list.iSetItem(2, 11, 11);
  EXPECT_EQ(list.iSetItem(1, -1, 0), 0xFFFF);  // no cell: cuts the list there
  EXPECT_EQ(list.iCount(), 1);
}

TEST_F(CellListTest, NeighbourPickStaysInsideTheMap) {
  MList list(8);
  // From an even row's first column only direction 3 stays inside.
  EXPECT_EQ(list.iPickNeighbours(0, 0, 0, -1, MHouseHandle(), 0), 1);
  EXPECT_EQ(list.ptItem(0).x, 0);
  EXPECT_EQ(list.ptItem(0).y, 1);
  // Odd rows are shifted the other way, so in column 0 all four neighbours are still inside the
  // map. A centre outside the map, as in the last pick, finds nothing and empties the list.
  EXPECT_EQ(list.iPickNeighbours(0, 1, 0, -1, MHouseHandle(), 0), 4);
  EXPECT_EQ(list.iPickNeighbours(60, 61, 0, -1, MHouseHandle(), 0), 4);
  EXPECT_EQ(list.iPickNeighbours(-1, 1, 0, -1, MHouseHandle(), 0), 0);
  EXPECT_EQ(list.iCount(), 0);
}

// Each cell has four neighbours, so the ring at distance d holds 4 * d cells and the discs grow 1,
// 5, 13 and so on. Radius 8 gives 145, which the list of 200 can hold whole.
TEST_F(CellListTest, DistancePickVisitsTheDisc) {
  MList list(200);
  EXPECT_EQ(list.iPickWithinDistance(80, 70, 0, 0, -1, MHouseHandle(), 0), 1);
  EXPECT_EQ(list.ptItem(0).x, 80);
  EXPECT_EQ(list.iPickWithinDistance(80, 70, 1, 0, -1, MHouseHandle(), 0), 5);
  for (const MPoint c : vCells(list)) EXPECT_LE(gHexMap.iDistance(c, MPoint(80, 70)), 1);
  for (int n = 0; n <= 8; ++n) {
    // Neighbour offsets depend on whether the row is even or odd, so both kinds of centre are
    // tried.
    for (const MPoint centre : {MPoint(80, 70), MPoint(81, 71)}) {
      const int got = list.iPickWithinDistance(centre.x, centre.y, n, 0, -1, MHouseHandle(), 0);
      EXPECT_EQ(got, iDiscCellCount(n));
      std::set<int> seen;
      for (const MPoint c : vCells(list)) {
        EXPECT_LE(gHexMap.iDistance(c, centre), n);
        seen.insert(iCellIndex(c));
      }
      // No cell comes twice. Together with the right count and every distance within n, this means
      // the disc is complete.
      EXPECT_EQ(seen.size(), static_cast<size_t>(got));
      for (int i = 0; i < n + 1; ++i) {
        // Going straight up, n rows are n steps, so the box must take in the column that far.
        EXPECT_TRUE(gHexMap.bInDistanceBox(centre.x, centre.y, n, MPoint(centre.x, centre.y - i)));
      }
    }
  }
  // Columns come first, then rows: the visiting order is x outer.
  list.iPickWithinDistance(80, 70, 2, 0, -1, MHouseHandle(), 0);
  // Packed values hold x in the high part, so values that never fall mean columns outside, rows
  // inside.
  for (int i = 1; i < list.iCount(); ++i) EXPECT_LE(list.iItem(i - 1), list.iItem(i));
}

// The distance pick answers with the number of matches, 13 here, even though only 4 are kept.
// Callers that walk the list must go by iCount(), not by the answer.
TEST_F(CellListTest, ASmallListKeepsTheFirstMatchesAndCountsAll) {
  MList list(4);
  EXPECT_EQ(list.iPickWithinDistance(80, 70, 2, 0, -1, MHouseHandle(), 0), 13);
  EXPECT_EQ(list.iCount(), 4);
  MList big(20);
  big.iPickWithinDistance(80, 70, 2, 0, -1, MHouseHandle(), 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(list.iItem(i), big.iItem(i));
  // The ring pick answers with what it kept.
  EXPECT_EQ(list.iPickCircle(80, 70, -1, 2, 0, -1), 4);
}

// The two radii may come in either order. The smaller one is left out and the larger one included,
// so (1, 0) gives 5 - 1 = 4 cells. A smaller radius of -1 leaves out nothing, not even the centre.
TEST_F(CellListTest, RingPick) {
  MList list(100);
  EXPECT_EQ(list.iPickCircle(80, 70, 2, 2, 0, -1), 0);
  EXPECT_EQ(list.iPickCircle(80, 70, -1, 2, 0, -1), 13);
  EXPECT_EQ(list.iPickCircle(80, 70, 1, 0, 0, -1), 4);
  for (const MPoint c : vCells(list)) EXPECT_EQ(gHexMap.iDistance(c, MPoint(80, 70)), 1);
  for (const MPoint centre : {MPoint(80, 70), MPoint(81, 71), MPoint(81, 70), MPoint(80, 71)}) {
    for (int inner = -1; inner <= 4; ++inner) {
      for (int outer = inner; outer <= 5; ++outer) {
        const int got = list.iPickCircle(centre.x, centre.y, outer, inner, 0, -1);
        // The largest ring tried, -1 to 5, has 61 cells and fits the list of 100. That matters
        // because this pick answers with what it kept; a smaller list would give a lower number.
        EXPECT_EQ(got, iDiscCellCount(outer) - iDiscCellCount(inner)) << inner << ".." << outer;
        for (const MPoint c : vCells(list)) {
          const int d = gHexMap.iDistance(c, centre);
          EXPECT_TRUE(d > inner && d <= outer);
        }
      }
    }
  }
  // Cut by the map's corner: only cells inside, each once.
  const int got = list.iPickCircle(0, 0, 0, 3, 0, -1);
  // The disc formula holds only where the whole disc lies on the map, so the expected number is
  // counted cell by cell.
  int expected = 0;
  for (int i = 0; i < kMapCells; ++i) {
    const int d = gHexMap.iDistance(ptCellOfIndex(i), MPoint(0, 0));
    expected += d > 0 && d <= 3;
  }
  EXPECT_EQ(got, expected);
  // Radii far beyond the map are cut to it.
  EXPECT_EQ(list.iPickCircle(80, 70, 1000, 2000, 0, -1), 0);
}

TEST_F(CellListTest, RingPickReportsAScratchBufferItCannotGet) {
  MList list(100);
  // Fills the list first, so the count of 0 after the failed pick shows that old cells are
  // dropped, not left behind.
  list.iPickCircle(80, 70, -1, 2, 0, -1);
  ASSERT_EQ(list.iCount(), 13);
  sh().failAllocationsAfter(0);
  EXPECT_EQ(list.iPickCircle(80, 70, 1, 3, 0, -1), 0);
  EXPECT_EQ(list.iCount(), 0);
  sh().failAllocationsAfter(-1);
  ASSERT_FALSE(sh().debugLines().empty());
  EXPECT_EQ(sh().debugLines().back(), sj("例外発生 : MList::iPickCircle() \n"));
  // Without an inner disc no scratch memory is needed.
  sh().failAllocationsAfter(0);
  EXPECT_EQ(list.iPickCircle(80, 70, -1, 1, 0, -1), 5);
  sh().failAllocationsAfter(-1);
}

TEST_F(CellListTest, FiltersByLayerAndMark) {
  vSet(MPoint(80, 69), TERRAIN_HILLS, FEATURE_FIELD);
  vSet(MPoint(79, 69), 20, FEATURE_TOWN_1);
  // The top four bits of the flag word are the cell's region: 0xB000 is region 11 and 0x3000 is
  // region 3. A region set has one bit per region, so 0x800 picks the first cell, 0x808 both, and
  // 1 the eleven other cells of the disc, in region 0.
  gHexMap.iSetFlags(MPoint(80, 71), CELL_SNOW | CELL_FLOODED | 0xB000);
  gHexMap.iSetFlags(MPoint(79, 71), CELL_STORM | 0x3000);
  MList list(50);
  struct FilterCase {
    uint32_t flags;
    int32_t value;
    int matches;
  };
  const FilterCase cases[] = {
      {PICK_TERRAIN, TERRAIN_HILLS, 1},       {PICK_FEATURE, FEATURE_TOWN_1, 1},
      {PICK_TERRAIN_CLASS, TCLASS_ROAD, 1},   {PICK_FEATURE_CLASS, FCLASS_FIELD, 1},
      {PICK_ROAD, -1, 1},                     {PICK_NO_FEATURE, -1, 11},
      {PICK_SNOW | PICK_FLOODED, -1, 1},      {PICK_STORM, -1, 1},
      {PICK_REGION_SET, 0x800, 1},            {PICK_REGION_SET, 0x808, 2},
      {PICK_REGION_SET, 1, 11},               {PICK_REGION_SET, 0x1000000, 0},
      {PICK_FIRST, 0, 1},                     {PICK_FIRST | PICK_TERRAIN, TERRAIN_SEA, 0},
      {PICK_TOWN_SITE, -1, 12},               {PICK_PASSABLE | PICK_NOT_WATER, -1, 13},
  };
  for (const FilterCase& f : cases) {
    EXPECT_EQ(list.iPickWithinDistance(80, 70, 2, f.flags, f.value, MHouseHandle(), 0), f.matches)
        << std::hex << f.flags << " " << f.value;
  }
  // The whole-map picks of the flag word's tests (the weather's and the
  // earthquake's) keep exactly the cells the filter passes, in the map's order; a
  // region number of 12..15 means no region, which bit 31 stands for.
  gHexMap.iSetFlags(MPoint(10, 10), CELL_SNOW | 0xD000);
  // Flags given together must all hold: the new cell has snow but no flood, so PICK_SNOW finds 2
  // and PICK_SNOW with PICK_FLOODED still 1. Its region number is 13, so it matches bit 31.
  // 0x80000800 with PICK_SNOW therefore takes it and the snowy cell of region 11.
  const FilterCase wholeMap[] = {
      {PICK_SNOW, -1, 2},
      {PICK_SNOW | PICK_FLOODED, -1, 1},
      {PICK_STORM | PICK_FIRST, -1, 1},
      {PICK_REGION_SET, 0x808, 2},
      {PICK_REGION_SET, static_cast<int32_t>(0x80000000u), 1},
      {PICK_REGION_SET | PICK_SNOW, static_cast<int32_t>(0x80000800u), 2},
      {PICK_REGION_SET, 1, kMapCells - 3},
  };
  for (const FilterCase& f : wholeMap) {
    MList whole(kMapCells);
    EXPECT_EQ(whole.iPickAllMatching(f.flags, MHouseHandle(), f.value), f.matches) << std::hex << f.flags;
    // Walks the map in order and expects each passing cell to be the next item. The walk ends once
    // the list is used up, so PICK_FIRST needs no case of its own, and the check after it fails if
    // an item was never matched.
    int32_t next = 0;
    for (int32_t x = 0; x < kMapWidth && next < whole.iCount(); ++x) {
      for (int32_t y = 0; y < kMapHeight && next < whole.iCount(); ++y) {
        // The list's own value is used because a case value of -1 is not stored; the filter is
        // then asked just what the pick asked.
        if (!bCellPassesFilter(x, y, f.flags, whole.iValue(), MHouseHandle(), MHouseHandle(), 0)) continue;
        EXPECT_EQ(whole.iItem(next), iPackCell(x, y)) << std::hex << f.flags << " item " << next;
        ++next;
      }
    }
    EXPECT_EQ(next, whole.iCount()) << std::hex << f.flags;
  }

  // A value of -1 keeps the stored one.
  list.iPickWithinDistance(80, 70, 2, PICK_TERRAIN, TERRAIN_HILLS, MHouseHandle(), 0);
  EXPECT_EQ(list.iPickWithinDistance(80, 70, 2, PICK_TERRAIN, -1, MHouseHandle(), 0), 1);
  EXPECT_EQ(list.iValue(), TERRAIN_HILLS);
}

TEST_F(CellListTest, UnitFilters) {
  const MPoint a(40, 40);
  const MPoint b(41, 40);
  pAddUnit({.position = a, .kind = UNIT_SPY, .house = 2});
  pAddUnit({.position = b, .kind = UNIT_ARMY, .house = 2});
  MList list(20);
  const uint32_t terrainPlain = PICK_TERRAIN;
  // Both cells are plain, so the terrain test lets them through and the unit flag alone decides.
  list.iPickWithinDistance(40, 40, 2, terrainPlain | PICK_NO_UNIT, TERRAIN_PLAIN, pHouse(1), 0);
  std::vector<MPoint> cells = vCells(list);
  EXPECT_TRUE(bHas(cells, a));  // an agent does not count
  EXPECT_FALSE(bHas(cells, b));
  list.iPickWithinDistance(40, 40, 2, terrainPlain | PICK_NO_ENEMY_ARMY, TERRAIN_PLAIN, pHouse(1), 0);
  EXPECT_FALSE(bHas(vCells(list), b));
  // The same army no longer bars the cell when its own house is asking.
  list.iPickWithinDistance(40, 40, 2, terrainPlain | PICK_NO_ENEMY_ARMY, TERRAIN_PLAIN, pHouse(2), 0);
  EXPECT_TRUE(bHas(vCells(list), b));
}

TEST_F(CellListTest, WholeMapPicksAndTheListOfAllCells) {
  MList list(kMapCells);
  EXPECT_EQ(list.iPickAllMatching(PICK_TERRAIN, MHouseHandle(), TERRAIN_PLAIN), kMapCells);
  EXPECT_EQ(list.iItem(0), iPackCell(0, 0));
  // The map has 151 rows, so item 151 is the first cell of the second column.
  EXPECT_EQ(list.iItem(151), iPackCell(1, 0));
  vSet(MPoint(100, 3), TERRAIN_HILLS);
  EXPECT_EQ(list.iPickAllMatching(PICK_TERRAIN | PICK_FIRST, MHouseHandle(), TERRAIN_HILLS), 1);
  EXPECT_EQ(list.ptItem(0).x, 100);

  // The list of all cells starts empty and is fixed once filled: picks answer 0 without touching
  // it, and shuffling leaves its order, so a cell's index stays valid for finding its item.
  EXPECT_EQ(gAllCells.iCount(), 0);
  gAllCells.vFillAllCells();
  ASSERT_EQ(gAllCells.iCount(), kMapCells);
  EXPECT_EQ(gAllCells.iItem(iCellIndex(7, 9)), iPackCell(7, 9));
  EXPECT_EQ(gAllCells.iPickWithinDistance(80, 70, 2, 0, -1, MHouseHandle(), 0), 0);
  EXPECT_EQ(gAllCells.iPickCircle(80, 70, 0, 2, 0, -1), 0);
  // (100, 3) is still hills, so the 0 comes from the list refusing the pick, not from a lack of
  // matches.
  EXPECT_EQ(gAllCells.iPickAllMatching(PICK_TERRAIN, MHouseHandle(), TERRAIN_HILLS), 0);
  gAllCells.vShuffle();
  EXPECT_EQ(gAllCells.iCount(), kMapCells);
  EXPECT_EQ(gAllCells.iItem(5), iPackCell(0, 5));
  list.vFillAllCells();  // only the list of all cells is filled
  // The one item is left from the PICK_FIRST pick above.
  EXPECT_EQ(list.iCount(), 1);
}

TEST_F(CellListTest, ShuffleKeepsTheCells) {
  // A fixed random sequence makes the shuffle repeatable, so the order cannot come out unchanged
  // by chance in some runs.
  vResetRandomForTest();
  MList list(50);
  list.iPickWithinDistance(80, 70, 4, 0, -1, MHouseHandle(), 0);
  std::vector<int> before;
  for (int i = 0; i < list.iCount(); ++i) before.push_back(list.iItem(i));
  list.vShuffle();
  std::vector<int> after;
  for (int i = 0; i < list.iCount(); ++i) after.push_back(list.iItem(i));
  EXPECT_NE(before, after);
  // The pick stored the cells in rising packed order, so sorting must give back the first list
  // exactly if no cell was lost or doubled.
  std::sort(after.begin(), after.end());
  EXPECT_EQ(before, after);
}

// The pick reads the marks left in the global mark layer, so the search has to come first, and
// another search in between would change the answer.
TEST_F(CellListTest, MarkedAreaIsWhatTheLastReachSearchReached) {
  const MUnitHandle army = pAddUnit({.position = {80, 70}, .budget = 6});
  MPoint friendCell(80, 70);
  bStepCell(friendCell, DIR_UP_RIGHT);
  pAddUnit({.position = friendCell, .kind = UNIT_FARMING});
  ASSERT_TRUE(gMarkLayer.bSearchFromUnit(army, false));
  MList list(50);
  const int got = list.iPickInMarkedArea(0, MHouseHandle(), -1);
  // Cost 3 a step, budget 6: the disc of radius 2, less the friend's cell.
  EXPECT_EQ(got, 12);
  const std::vector<MPoint> cells = vCells(list);
  EXPECT_TRUE(bHas(cells, MPoint(80, 70)));
  EXPECT_FALSE(bHas(cells, friendCell));
}

}  // namespace
}  // namespace zmtest
