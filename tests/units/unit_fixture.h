// The unit tests' fixture: a scripted host, a fresh world whose unit records are as
// a load leaves them, an empty map that knows the real units, and two houses with a
// castle each.
#pragma once

#include <gtest/gtest.h>

#include "map/hex_map.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/util.h"
#include "world/world.h"
#include "tests/support/game_test.h"
#include "tests/support/world_builder.h"
#include "units/unit.h"

namespace zmtest {

class UnitTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    vResetRandomForTest();
    world.calendar(1560, 4).unitRecords().finish();
    lordA = &world.person(1, "北条", "氏康", STATUS_DAIMYO);
    lordB = &world.person(2, "武田", "信玄", STATUS_DAIMYO);
    houseA = &world.house(1, *lordA);
    houseB = &world.house(2, *lordB);
    castleA = &rCastleOnMap(1, houseA, MPoint(20, 20));
    castleB = &rCastleOnMap(2, houseB, MPoint(40, 20));
    world.stay(*lordA, *castleA).stay(*lordB, *castleB);
  }
  void TearDown() override {
    GameTest::TearDown();
  }

  // A castle standing on its own cell of the map.
  MCastle& rCastleOnMap(int32_t id, MHouse* owner, MPoint cell) { return world.castleOnMap(id, "城", owner, cell); }

  // A person staying at the castle (a retainer unless told otherwise).
  MCommander& rRetainer(int32_t number, MCastle& castle, int32_t status = STATUS_RETAINER) {
    MCommander& p = world.person(number, "家臣", "某", status);
    world.stay(p, castle);
    return p;
  }

  // A person out of any castle (ronin, rebels, monks).
  MCommander& rLoner(int32_t number, int32_t status) { return world.person(number, "浪人", "某", status); }

  WorldBuilder world;
  MCommander* lordA = nullptr;
  MCommander* lordB = nullptr;
  MHouse* houseA = nullptr;
  MHouse* houseB = nullptr;
  MCastle* castleA = nullptr;
  MCastle* castleB = nullptr;
};

}  // namespace zmtest
