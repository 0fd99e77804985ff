// The fixture of the unit turn, the walk, barriers, work-cell choices and the
// endings of units: the unit world on plain land, the game's screen with what the
// player is told, and the world checker at hand. No battle is fought yet: a unit
// that meets its enemy stops and acts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "map/mark_layer.h"
#include "tests/support/screen_log.h"
#include "tests/support/test_screen.h"
#include "tests/units/unit_fixture.h"
#include "ui/window.h"
#include "world/world_check.h"

namespace zmtest {

class TurnTest : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    for (int32_t x = 10; x < 60; ++x) {
      for (int32_t y = 10; y < 40; ++y) {
        if (gHexMap.iTerrain(MPoint(x, y)) == TERRAIN_NONE) gHexMap.iSetTerrain(MPoint(x, y), TERRAIN_PLAIN);
      }
    }
    gMarkLayer.vResetForTest();
    gWorld.currentHouse = *houseA;
    screen = std::make_unique<TestScreen>(sh());
    ASSERT_TRUE(screen->bReady());
    log = std::make_unique<ScreenLog>(sh());
    gModalTestControl.pumpLimit = 3000;
  }
  void TearDown() override {
    log.reset();
    screen.reset();
    UnitTest::TearDown();
  }

  // A unit standing on its cell with its sections of foot soldiers.
  MUnit& rUnit(int32_t number, MCommander& leader, MCastle* home, int32_t kind, MPoint cell,
               std::initializer_list<int32_t> soldiers = {}) {
    return world.unitOnMap(number, leader, home, kind, cell, soldiers);
  }

  static MPoint ptStep(MPoint p, int32_t dir) {
    bStepCell(p, dir);
    return p;
  }
  static bool bAt(const MUnit& u, MPoint p) { return u.ptPosition() == p; }

  // What the player is told, read off the screen.
  std::unique_ptr<TestScreen> screen;
  std::unique_ptr<ScreenLog> log;
};

}  // namespace zmtest
