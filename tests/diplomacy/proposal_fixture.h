// The fixture of the proposals between houses: two computer houses A (the envoy's)
// and B (the target) with a castle each, relation 6 (friendship 55) and heads whose
// affinities lie 3 apart, an envoy unit of A on the map, and the game's screen with
// what the player is told and asked.
#pragma once

#include <memory>
#include <string>

#include "diplomacy/diplomatic_event.h"
#include "diplomacy/envoy_panel.h"
#include "host/text.h"
#include "tests/support/screen_log.h"
#include "tests/support/test_screen.h"
#include "tests/units/unit_fixture.h"
#include "ui/avmgr.h"
#include "ui/window.h"
#include "units/unit_types.h"

namespace zmtest {

class ProposalTest : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    for (int32_t x = 10; x < 60; ++x) {
      for (int32_t y = 10; y < 40; ++y) {
        if (gHexMap.iTerrain(MPoint(x, y)) == TERRAIN_NONE) gHexMap.iSetTerrain(MPoint(x, y), TERRAIN_PLAIN);
      }
    }
    gWorld.currentHouse = *houseA;
    lordA->iSetAffinity(0);
    lordB->iSetAffinity(3);
    houseA->vSetRelationBoth(*houseB, 6);
    castleB->iSetGoldMax(30000);
    castleB->iSetGold(1000);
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

  // An envoy of house A with the abilities that make his standing, on his unit.
  MUnit& rEnvoy(int32_t number, int32_t politics = 0, int32_t intelligence = 0, int32_t money = 0,
                MPoint cell = MPoint(-1, -1)) {
    MCommander& leader = rRetainer(100 + number, *castleA);
    leader.iSetPolitics(politics);
    leader.iSetIntelligence(intelligence);
    leader.iSetAffinity(0);
    MUnit& u = world.unit(number, leader, castleA, UNIT_ENVOY, cell.x < 0 ? MPoint(30 + number, 20) : cell);
    gHexMap.iSetFlags(u.ptPosition(), CELL_UNIT);
    for (int32_t i = 0; i < kGoodsCount; ++i) u.iSetGoodsCap(i, kGoodsCapDefault);
    u.iSetGoods(GOODS_MONEY, money);
    return u;
  }

  // A house played by a person, in one of the player slots.
  static void vMakePlayer(MHouse& house, int32_t slot) {
    house.bMarkPlayer();
    gWorld.vSetPlayerSlot(slot, MHouseHandle(house));
  }

  // Message n with the diplomacy's slots, as the player reads it.
  static std::string sText(uint16_t n, const MCommanderHandle& first, const MCommanderHandle& second = {},
                           const MCommanderHandle& third = {}) {
    return host::sjisToUtf8(sDiplomacyMessage(n, first, second, third));
  }
  bool bTold(const std::string& text) const {
    for (const ScreenLog::Line& line : log->lines) {
      if (line.text == text) return true;
    }
    return false;
  }

  std::unique_ptr<TestScreen> screen;
  std::unique_ptr<ScreenLog> log;
};

}  // namespace zmtest
