// The world of the tests of the fate of houses and castles: the real rules of
// persons, units, castles and houses run, and the tests read the world they leave.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "map/hex_map.h"
#include "map/map_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/input.h"
#include "units/unit.h"
#include "world/world.h"
#include "world/world_check.h"
#include "tests/map/map_window_fixture.h"
#include "tests/support/game_test.h"
#include "tests/support/world_builder.h"

namespace zmtest {

// A game test with a builder, on the scripted screen with
// the sample's map window at hand.
class HouseFateTest : public MapWindowTest {
 protected:
  void SetUp() override {
    MapWindowTest::SetUp();
    vResetMapForTest();
    world.calendar(1560, 5).unitRecords();
  }
  // Opens the map window and marks a point of it that only a redraw of the whole
  // window paints again (no cell of these worlds lies under it).
  void vOpenMapWithMark() {
    vOpenMap();
    *pPixelAddress(kMarkX, kMarkY) = kMark;
  }
  static bool bMapRedrawn() { return iPixel(kMarkX, kMarkY) != kMark; }
  static constexpr int32_t kMarkX = 400;
  static constexpr int32_t kMarkY = 300;
  static constexpr uint8_t kMark = 0xAB;

  // A castle with its own cell on the map and passable land around it.
  MCastle& castleAt(int32_t id, const char* name, MHouse* owner, MPoint cell) {
    MCastle& c = world.castle(id, name, owner, cell);
    gHexMap.iSetCastleNo(cell, id);
    gHexMap.iSetTerrain(cell, TERRAIN_MAIN_CASTLE);
    for (int32_t dx = -1; dx <= 1; ++dx) {
      for (int32_t dy = -1; dy <= 1; ++dy) {
        if (dx != 0 || dy != 0) gHexMap.iSetTerrain(MPoint(cell.x + dx, cell.y + dy), TERRAIN_PLAIN);
      }
    }
    world.region(cell, 3);
    return c;
  }

  MCommander& retainer(int32_t number, const char* family, const char* given, MCastle& at, int32_t rank = 1) {
    MCommander& p = world.person(number, family, given);
    p.iSetRank(rank);
    p.iSetLoyalty(60);
    world.stay(p, at);
    return p;
  }

  // The ticks a call takes on the scripted clock: every notice shown while no
  // player takes part is a timed box of the same length.
  static int32_t iTicksTaken(const std::function<void()>& call) {
    const int32_t start = iTickCount();
    call();
    return iTicksSince(iTickCount(), start);
  }

  WorldBuilder world;
};

}  // namespace zmtest
