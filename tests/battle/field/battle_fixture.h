// The battle manager's fixture: the sample installation's message texts and siege
// maps on the scripted host, two houses of one castle each on plain land (the
// defender with a second castle), units made on the map, and what the player is
// shown (every text of a box and of a speech) collected as it shows.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "battle/field/battle_manager.h"
#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/util.h"
#include "platform/sjis.h"
#include "tests/map/map_window_fixture.h"
#include "tests/support/world_builder.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/speech.h"
#include "units/unit.h"
#include "world/world.h"
#include "world/world_check.h"

namespace zmtest {

class BattleTest : public MapWindowTest {
 protected:
  void SetUp() override {
    MapWindowTest::SetUp();
    gMessageBox.vCreate();
    vLoadResidentMessages(0);
    world.calendar(1570, 5, 1).unitRecords();
    for (int32_t x = 10; x < 60; ++x) {
      for (int32_t y = 10; y < 40; ++y) gHexMap.iSetTerrain(MPoint(x, y), TERRAIN_PLAIN);
    }
    lordA = &world.person(1, "織田", "信長", STATUS_DAIMYO);
    lordB = &world.person(2, "武田", "信玄", STATUS_DAIMYO);
    houseA = &world.house(1, *lordA);
    houseB = &world.house(2, *lordB);
    castleA = &rCastleOnMap(1, houseA, MPoint(20, 20));
    castleB = &rCastleOnMap(2, houseB, MPoint(40, 20));
    castleB2 = &rCastleOnMap(3, houseB, MPoint(50, 30));
    world.stay(*lordA, *castleA).stay(*lordB, *castleB2);
    gWorld.currentHouse = *houseA;

    sh().setIdleHook([this] {
      if (gSpeechWindow.sText() != nullptr && gSpeechWindow.bShown()) vNote(gSpeechWindow.sText());
      if (gMessageBox.bShown() && gMessageBox.sText() != nullptr) vNote(gMessageBox.sText());
    });
  }
  void TearDown() override {
    sh().setIdleHook(nullptr);
    gModalTestControl.step = nullptr;
    vResetMessageBoxForTest();
    vResetSpeechForTest();
    MapWindowTest::TearDown();
  }

  void vNote(const std::string& text) {
    if (shown.empty() || shown.back() != text) shown.push_back(text);
  }
  bool bWasShown(const std::string& text) const {
    for (const std::string& s : shown) {
      if (s == text) return true;
    }
    return false;
  }
  // The text of message n as it is formatted for two persons.
  static std::string sTwo(uint16_t n, const MCommanderHandle& a, const MCommanderHandle& b) {
    return sMessageOfTwoCommanders(n, a, b, "", "");
  }

  MCastle& rCastleOnMap(int32_t id, MHouse* owner, MPoint cell) { return world.castleOnMap(id, "城", owner, cell); }

  MCommander& rRetainer(int32_t number, MCastle& castle, int32_t status = STATUS_RETAINER) {
    MCommander& p = world.person(number, "家臣", "某", status);
    world.stay(p, castle);
    p.iSetLoyalty(100);
    return p;
  }

  // A unit of the kind led by the person, standing on its cell with sections of
  // foot soldiers; its leader is out of his castle's chain, as a unit's leader is.
  MUnit& rUnit(int32_t number, MCommander& leader, MCastle* home, int32_t kind, MPoint cell,
               std::initializer_list<int32_t> soldiers = {}) {
    MUnit& u = world.unitOnMap(number, leader, home, kind, cell, soldiers);
    world.finish();
    return u;
  }

  // After every battle: nobody is left in the battle's chains, the record is no
  // longer active, and the world breaks none of its rules.
  static void vExpectSettled() {
    EXPECT_TRUE(gBattleManager.pAttackerChain()->bIsEmpty());
    EXPECT_TRUE(gBattleManager.pDefenderChain()->bIsEmpty());
    EXPECT_TRUE(gBattleManager.pAttackerCaptiveChain()->bIsEmpty());
    EXPECT_TRUE(gBattleManager.pDefenderCaptiveChain()->bIsEmpty());
    EXPECT_TRUE(gBattleManager.pFallenChain()->bIsEmpty());
    EXPECT_FALSE(gBattleManager.bIsActive());
    vExpectSoundWorld();
  }

  // A seed whose next draw below 100 is the given value, so that a percent test
  // passes exactly when its chance is above it.
  static uint32_t iSeedDrawing(int32_t value) {
    for (uint32_t seed = 1;; ++seed) {
      gRandomSeed = seed;
      if (iRandomBelow(100) == value) {
        gRandomSeed = seed;
        return seed;
      }
    }
  }

  WorldBuilder world;
  MCommander* lordA = nullptr;
  MCommander* lordB = nullptr;
  MHouse* houseA = nullptr;
  MHouse* houseB = nullptr;
  MCastle* castleA = nullptr;
  MCastle* castleB = nullptr;
  MCastle* castleB2 = nullptr;
  std::vector<std::string> shown;
};

}  // namespace zmtest
