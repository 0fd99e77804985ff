// A world with one house, led by person 1, in the fifth month of 1560: the common
// starting point of the record tests.
#pragma once

#include <gtest/gtest.h>

#include "people/commander.h"
#include "people/house.h"
#include "tests/support/world_builder.h"
#include "tests/support/game_test.h"

class OdaHouseTest : public zmtest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    world.calendar(1560, 5);
    head = &world.person(1, "織田", "信長");
    oda = &world.house(4, *head);
  }

  zmtest::WorldBuilder world;
  MCommander* head = nullptr;
  MHouse* oda = nullptr;
};
