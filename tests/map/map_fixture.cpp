/*
 * Builds the small world the map tests run in and takes it down afterwards. SetUp makes four
 * houses and an all-plain map through the WorldBuilder, and the helpers then add units, castles
 * and alliances to it. A cell's terrain, flags and castle number live in gHexMap apart from the
 * records, so the helpers write both sides to keep them in step.
 */
#include "tests/map/map_fixture.h"

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "world/world.h"

namespace zmtest {

namespace {

constexpr int kHouses = 4;
// The houses' home castles: records whose cells lie outside every test's area.
constexpr int kFirstHomeCastle = 61;

}  // namespace

void MapTest::SetUp() {
  GameTest::SetUp();
  world = new WorldBuilder();
  world->unitRecords();
  for (int n = 1; n <= kHouses; ++n) {
    MCommander& head = world->person(n, "家", "主", STATUS_DAIMYO);
    MHouse& house = world->house(n, head);
    MCastle& home = world->castle(kFirstHomeCastle + n - 1, "本城", &house, MPoint(170 - n, 145));
    world->stay(head, home);
  }
  vFillTerrain(TERRAIN_PLAIN);
}

void MapTest::TearDown() {
  // The budget set by pAddUnit is held by the global mark layer, not by world, so deleting world
  // would not undo it.
  gMarkLayer.vSetBudgetForTest(-1);
  delete world;
  world = nullptr;
  GameTest::TearDown();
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

MUnitHandle MapTest::pAddUnit(const UnitSpec& wanted) {
  MCommander& leader = world->person(nextPerson++, "部", "将", wanted.rebel ? STATUS_INDEPENDENT : STATUS_RETAINER);
  // Ids count from 1 and the array from 0: house 1's home castle has id 61 and is gCastles[60],
  // hence the 2.
  MCastle& home = gCastles[kFirstHomeCastle + wanted.house - 2];
  MUnit& unit = world->unit(nextUnit++, leader, &home, wanted.kind, wanted.position);
  world->finish();
  gHexMap.iSetFlags(wanted.position, CELL_UNIT);
  if (wanted.target.x >= 0) vTarget(unit, wanted.target);
  // One budget serves all searches, so the last unit added with a budget sets it for the earlier
  // ones too.
  if (wanted.budget >= 0) gMarkLayer.vSetBudgetForTest(wanted.budget);
  return MUnitHandle(unit);
}

void MapTest::vAddFreeRecord() { ++nextUnit; }

void MapTest::vRetire(MUnitHandle unit) { unit->pSetLeader(MCommanderHandle()); }

void MapTest::vTarget(MUnitHandle unit, MPoint cell) {
  unit->iSetMission(COMMAND_ENTER_CASTLE, TARGET_CELL, (cell.x << 8) | cell.y, 0);
}

void MapTest::vAlly(int a, int b) { world->ally(gHouses[a - 1], gHouses[b - 1]); }

MCastleHandle MapTest::pMakeCastle(int id, MPoint at, int ownerHouse) {
  MCastle& castle = world->castle(id, "castle", ownerHouse == 0 ? nullptr : &gHouses[ownerHouse - 1], at);
  vSet(at, TERRAIN_MAIN_CASTLE);
  gHexMap.iSetCastleNo(at, id);
  return MCastleHandle(castle);
}

}  // namespace zmtest
