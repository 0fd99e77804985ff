// The base of the monthly world-step tests: the unit tests' world (two houses with
// a castle each on an empty map) with a stretch of plain around them, castles that
// claim their land, and helpers for the cells and records the steps read.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "map/hex_map.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "tests/units/unit_fixture.h"
#include "turn/turn_engine.h"
#include "units/unit.h"
#include "world/game_state.h"
#include "world/world.h"

namespace zmtest {

class WorldStepsTest : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    // Every unit record numbered by its place, as a loaded world has them, so that a
    // unit made during a step is found by its leader.
    for (int32_t i = 0; i < kUnitCount; ++i) {
      gUnits[i].vSetNumberCap(kUnitCount);
      gUnits[i].iSetNumber(i + 1);
    }
    world.finish();
    // The generated persons' records (733..742) free, with the limits a load gives
    // every record.
    gCommanderAllValid = 1;
    for (int32_t i = 732; i <= 741; ++i) {
      MCommander& p = gCommanders[i];
      p.vSetNumberLimit(kCommanderCount);
      p.iSetNumber(i + 1);
      p.vSetUnitNumberLimit(kUnitCount);
      p.iSetMeritLimit(500);
      p.iSetLoyaltyLimit(100);
      p.iSetPoliticsLimit(110);
      p.iSetCombatLimit(110);
      p.iSetIntelligenceLimit(110);
    }
    gCommanderAllValid = 0;
    vFill(MRect(0, 0, kMapWidth, kMapHeight), TERRAIN_PLAIN);
    for (MCastle* c : {castleA, castleB}) {
      gHexMap.iSetTerrain(c->pPosition(), TERRAIN_MAIN_CASTLE);
      gHexMap.iSetCastleNo(c->pPosition(), c->iId());
      // A castle of some size, whose land reaches a few cells.
      c->iSetDefence(300);
    }
  }

  static void vFill(const MRect& r, int32_t terrain) {
    for (int32_t x = r.x; x < r.x + r.w; ++x) {
      for (int32_t y = r.y; y < r.y + r.h; ++y) gHexMap.iSetTerrain(MPoint(x, y), terrain);
    }
  }

  // The cells at exactly distance d from a cell, inside the map.
  static std::vector<MPoint> vRing(MPoint centre, int32_t d) {
    std::vector<MPoint> ring;
    for (int32_t x = centre.x - d - 1; x <= centre.x + d + 1; ++x) {
      for (int32_t y = centre.y - 2 * d - 2; y <= centre.y + 2 * d + 2; ++y) {
        const MPoint p(x, y);
        if (bCellInside(p) && gHexMap.iDistance(centre, p) == d) ring.push_back(p);
      }
    }
    return ring;
  }

  static int32_t iCellsWith(int32_t mask) {
    int32_t n = 0;
    for (int32_t x = 0; x < kMapWidth; ++x) {
      for (int32_t y = 0; y < kMapHeight; ++y) n += gHexMap.iTestFlags(MPoint(x, y), mask) != 0 ? 1 : 0;
    }
    return n;
  }

  // The cell belongs to the castle's land.
  static void vGiveLand(MPoint cell, const MCastle& castle) { gHexMap.iSetCastleNo(cell, castle.iId()); }

  // A navy led by the person with these soldiers in its sections.
  MUnit& rNavy(int32_t number, MCommander& leader, MPoint cell, std::initializer_list<int32_t> soldiers) {
    MUnit& u = world.unit(number, leader, castleA, UNIT_NAVY, cell);
    int32_t i = 0;
    for (int32_t n : soldiers) {
      u.iSetSectionTroopType(i, TROOP_FOOT);
      u.iSetSectionSoldiers(i++, n);
    }
    gHexMap.iSetFlags(cell, CELL_UNIT);
    world.finish();
    return u;
  }

  MTurnEngine engine;
};

}  // namespace zmtest
