// Castles and units on cells: lookups, a castle's land, hostility, and the search's
// castle rules.
#include <gtest/gtest.h>

#include "map/cell_list.h"
#include "map/hex_map.h"
#include "map/mark_layer.h"
#include "world/world.h"
#include "tests/map/map_fixture.h"

namespace zmtest {
namespace {

using CastleMapTest = MapTest;

MPoint ptStep(MPoint p, int dir) {
  bStepCell(p, dir);
  return p;
}

int iMark(MPoint p) { return gMarkLayer.iCell(p, 0xFFFF); }

TEST_F(CastleMapTest, CastleLookups) {
  const MPoint at(50, 50);
  const MCastleHandle castle = pMakeCastle(7, at, 1);
  const MPoint land = ptStep(at, DIR_DOWN_LEFT);
  gHexMap.iSetCastleNo(land, 7);

  EXPECT_EQ(gHexMap.pCastleAt(at), castle);
  EXPECT_EQ(gHexMap.pCastleOnCell(at), castle);
  EXPECT_EQ(gHexMap.pCastleAt(land), castle);
  EXPECT_TRUE(gHexMap.pCastleOnCell(land).bIsNone());
  EXPECT_EQ(gHexMap.pAdjacentCastle(land), castle);
  EXPECT_TRUE(gHexMap.pAdjacentCastle(at).bIsNone());
  EXPECT_TRUE(gHexMap.bCastleOwnedBy(land, pHouse(1)));
  EXPECT_FALSE(gHexMap.bCastleOwnedBy(land, pHouse(2)));
  EXPECT_FALSE(gHexMap.bCastleOwnedBy(land, MHouseHandle()));
  EXPECT_TRUE(gHexMap.bCastleIs(land, castle));
  EXPECT_FALSE(gHexMap.bCastleIs(ptStep(at, DIR_UP_LEFT), castle));
  EXPECT_FALSE(gHexMap.bCastleIs(ptStep(at, DIR_UP_LEFT), MCastleHandle()));
  // A castle number whose record is not in use names no castle.
  gHexMap.iSetCastleNo(land, 9);
  EXPECT_TRUE(gHexMap.pCastleAt(land).bIsNone());

  vSet(ptStep(at, DIR_UP_RIGHT), 11);
  const MPoint bay = gHexMap.ptAdjacentBay(at);
  EXPECT_EQ(bay.x, ptStep(at, DIR_UP_RIGHT).x);
  EXPECT_EQ(gHexMap.ptAdjacentBay(MPoint(10, 10)).x, -1);
}

TEST_F(CastleMapTest, CastleAreaPicksOnlyTheCastlesOwnLand) {
  const MPoint at(60, 60);
  const MCastleHandle castle = pMakeCastle(3, at, 2);
  // Defence 100 makes a castle of scale 2, whose land reaches two cells out.
  castle->iSetDefence(100);
  ASSERT_EQ(castle->iScale(), 2);
  MList list(30);
  list.iPickWithinDistance(at.x, at.y, 2, 0, -1, MHouseHandle(), 0);
  for (int i = 0; i < list.iCount(); ++i) gHexMap.iSetCastleNo(list.ptItem(i), 3);
  gHexMap.iSetCastleNo(ptStep(at, DIR_UP_LEFT), 4);

  EXPECT_EQ(list.iPickCastleArea(castle, 0, -1, MHouseHandle()), 12);
  EXPECT_EQ(list.iFlags() & PICK_SAME_CASTLE, PICK_SAME_CASTLE);
  EXPECT_EQ(list.iPickCastleArea(castle, PICK_OWNER, -1, pHouse(2)), 12);
  EXPECT_EQ(list.iPickCastleArea(castle, PICK_OWNER, -1, pHouse(1)), 0);
  EXPECT_EQ(list.iPickCastleArea(MCastleHandle(), 0, -1, MHouseHandle()), 0);
  EXPECT_EQ(list.iCount(), 0);
}

TEST_F(CastleMapTest, UnitLookupSkipsRecordsNotInUse) {
  const MPoint c(30, 30);
  vAddFreeRecord();
  const MUnitHandle spy = pAddUnit({.position = c, .kind = UNIT_SPY});
  vAddFreeRecord();
  const MUnitHandle farmer = pAddUnit({.position = c, .kind = UNIT_FARMING});
  const MUnitHandle navy = pAddUnit({.position = c, .kind = UNIT_NAVY});

  EXPECT_EQ(gHexMap.pUnitAt(c, 0), spy);
  EXPECT_EQ(gHexMap.pUnitAt(c, MHexMap::UNIT_NOT_AGENT), farmer);
  EXPECT_EQ(gHexMap.pUnitAt(c, MHexMap::UNIT_ARMY_OR_NAVY), navy);
  EXPECT_EQ(gHexMap.pUnitAt(c, MHexMap::UNIT_ARMY_OR_NAVY | MHexMap::UNIT_NOT_AGENT), farmer);
  EXPECT_TRUE(gHexMap.pUnitAt(ptStep(c, 0), 0).bIsNone());
  // The cell's unit mark gates the lookup.
  gHexMap.iClearFlags(c, CELL_UNIT);
  EXPECT_TRUE(gHexMap.pUnitAt(c, 0).bIsNone());
  EXPECT_FALSE(gHexMap.bHasUnit(c));
}

TEST_F(CastleMapTest, HostilityAcrossTheShore) {
  const MPoint land(40, 40);
  const MPoint sea = ptStep(land, DIR_UP_RIGHT);
  vSet(sea, TERRAIN_SEA);
  const MUnitHandle army = pAddUnit({.position = land, .house = 1});
  pAddUnit({.position = sea, .kind = UNIT_NAVY, .house = 2});
  EXPECT_TRUE(gHexMap.bHostileAt(sea, army, MHexMap::UNIT_ARMY_OR_NAVY));
  EXPECT_FALSE(gHexMap.bHostileAt(sea, MUnitHandle(), MHexMap::UNIT_ARMY_OR_NAVY));
  EXPECT_FALSE(gHexMap.bHostileAdjacent(land, army));  // plain and sea do not touch
  vSet(land, TERRAIN_BEACH);
  EXPECT_TRUE(gHexMap.bHostileAdjacent(land, army));
  vAlly(1, 2);
  EXPECT_FALSE(gHexMap.bHostileAdjacent(land, army));
}

TEST_F(CastleMapTest, EnemyCastlesRefuseAndMakeZones) {
  const MPoint home(40, 40);
  const MPoint next = ptStep(home, DIR_UP_RIGHT);
  const MPoint castleCell = ptStep(next, DIR_UP_RIGHT);
  pMakeCastle(5, castleCell, 2);
  const MUnitHandle army = pAddUnit({.position = home, .house = 1, .budget = 30});
  ASSERT_TRUE(gMarkLayer.bSearchFromUnit(army, false));
  EXPECT_EQ(iMark(castleCell), kMarkUnreached);  // only zone cells touch it
  EXPECT_EQ(iMark(next), 3 | MARK_ZONE);

  // Going on through zones, the castle itself refuses entry.
  ASSERT_TRUE(gMarkLayer.bSearch(home, MPoint(0, 0), army, 1, MARK_ENEMY_REFUSED | MARK_NO_REACH_BITS));
  EXPECT_EQ(iMark(castleCell), kMarkRefused);
  // The far side is reached by a detour around the castle, without a penalty.
  EXPECT_EQ(iMark(ptStep(castleCell, DIR_UP_RIGHT)), 15 | MARK_ZONE);

  // A friendly army on the cell cancels the zone there.
  pAddUnit({.position = next, .house = 1});
  ASSERT_TRUE(gMarkLayer.bSearchFromUnit(army, false));
  EXPECT_EQ(iMark(next), 3 | MARK_FRIEND_UNIT);
}

struct EntryCase {
  const char* what;
  int owner;
  int kind;
  bool rebel;
  int mark;  // of the castle cell, next to the unit
};

TEST_F(CastleMapTest, WhoMayEnterACastle) {
  const MPoint home(40, 40);
  const MPoint castleCell = ptStep(home, DIR_DOWN_RIGHT);
  vAlly(1, 3);
  const EntryCase cases[] = {
      {"own castle", 1, UNIT_ARMY, false, 2},
      {"ally's castle", 3, UNIT_ARMY, false, 2 | MARK_FOREIGN_CASTLE},
      {"enemy castle", 2, UNIT_TRANSPORT, false, kMarkRefused},
      {"ownerless castle, army", 0, UNIT_ARMY, false, 2},
      {"ownerless castle, work party", 0, UNIT_FARMING, false, 2 | MARK_FOREIGN_CASTLE},
      {"own castle, rebel leader", 1, UNIT_ARMY, true, kMarkRefused},
  };
  int castleId = 9;
  for (const EntryCase& c : cases) {
    // A fresh castle record for each case, on the same cell.
    pMakeCastle(castleId++, castleCell, c.owner);
    const MUnitHandle unit = pAddUnit({.position = home, .kind = c.kind, .house = 1, .rebel = c.rebel, .budget = 30});
    ASSERT_TRUE(gMarkLayer.bSearchFromUnit(unit, false)) << c.what;
    EXPECT_EQ(iMark(castleCell), c.mark) << c.what;
    vRetire(unit);
  }
  // Reach marks leave out castles that are not the unit's own.
  pMakeCastle(castleId, castleCell, 3);
  const MUnitHandle army = pAddUnit({.position = home, .house = 1, .budget = 30});
  ASSERT_TRUE(gMarkLayer.bSearchFromUnit(army, true));
  EXPECT_FALSE(gHexMap.bInReach(castleCell));
  EXPECT_TRUE(gHexMap.bInReach(ptStep(home, DIR_UP_LEFT)));
  EXPECT_FALSE(gHexMap.bInReach(home));
}

// Rows of enemy castles with a band of snowy paddies between them: every step of
// the band costs 8 and, in the zones, 16 more for a transport passing through. The
// costs outgrow what the twelve bits of a mark can hold long before the far end.
TEST_F(CastleMapTest, CostsBeyondTwelveBitsCountAsOutOfReach) {
  pMakeCastle(5, MPoint(0, 1), 2);
  for (int i = 0; i < kMapCells; ++i) {
    const MPoint c = ptCellOfIndex(i);
    if (c.y % 3 == 1) {
      vSet(c, TERRAIN_MAIN_CASTLE);
      gHexMap.iSetCastleNo(c, 5);
    } else {
      vSet(c, TERRAIN_PLAIN, FEATURE_PADDY_1);
      gHexMap.iSetFlags(c, CELL_SNOW);
    }
  }
  const MUnitHandle transport = pAddUnit({.position = {0, 2}, .kind = UNIT_TRANSPORT, .house = 1});
  ASSERT_TRUE(gMarkLayer.bSearchUnitToTarget(transport, MPoint(175, 3), MARK_PASS_ENEMY));
  EXPECT_EQ(iMark(MPoint(0, 2)), kMarkUnreached);
  int overBudget = 0;
  for (int i = 0; i < kMapCells; ++i) {
    const int mark = iMark(ptCellOfIndex(i));
    if (mark >= kMarkOverBudget && mark <= kMarkUnreached) {
      overBudget += mark == kMarkOverBudget;
      continue;
    }
    ASSERT_EQ(mark & ~(kMarkCostMask | MARK_ZONE), 0) << i;
    ASSERT_EQ((mark & kMarkCostMask) % 24, 0) << i;
  }
  EXPECT_GT(overBudget, 0);
}

// With the window open the answer is the window's (the map window tests).
TEST_F(CastleMapTest, WithoutTheMapWindowNoCellIsOnScreen) {
  EXPECT_FALSE(gHexMap.bCellOnScreen(MPoint(3, 3)));
  EXPECT_FALSE(gHexMap.bCellOnScreen(MPoint(-3, 3)));
}

TEST_F(CastleMapTest, AreaTestsAndTheWorldsView) {
  const MPoint c(70, 70);
  vSet(MPoint(70, 67), TERRAIN_HILLS, FEATURE_GOLD_1);
  EXPECT_TRUE(gHexMap.bAnyWithinDistanceTerrain(c, 3, TERRAIN_HILLS));
  EXPECT_FALSE(gHexMap.bAnyWithinDistanceTerrain(c, 2, TERRAIN_HILLS));
  EXPECT_TRUE(gHexMap.bAnyWithinDistanceFeature(c, 3, FEATURE_GOLD_1));
  EXPECT_TRUE(gHexMap.bAnyWithinDistanceTerrainClass(c, 3, TCLASS_HILLS));
  EXPECT_TRUE(gHexMap.bAnyWithinDistanceFeatureClass(c, 3, FCLASS_GOLD_MINE));
  EXPECT_FALSE(gHexMap.bAnyNeighbourTerrain(c, TERRAIN_HILLS));
  vSet(ptStep(c, DIR_DOWN_LEFT), 22, FEATURE_VILLAGE);
  EXPECT_TRUE(gHexMap.bAnyNeighbourTerrain(c, 22));
  EXPECT_TRUE(gHexMap.bAnyNeighbourFeature(c, FEATURE_VILLAGE));
  EXPECT_TRUE(gHexMap.bAnyNeighbourTerrainClass(c, TCLASS_ROAD));
  EXPECT_TRUE(gHexMap.bAnyNeighbourFeatureClass(c, FCLASS_VILLAGE));
  EXPECT_FALSE(gHexMap.bAnyNeighbourFeatureClass(c, FCLASS_TOWN));
}

}  // namespace
}  // namespace zmtest
