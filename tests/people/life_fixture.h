// A world for the life events of persons: the Takeda house at two castles on
// their map cells, a retainer, a ronin with his unit on the road and a free castle.
// The castle, house and unit rules these events call run themselves.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "map/hex_map.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "units/unit.h"
#include "world/data_faults.h"
#include "world/world.h"
#include "world/world_check.h"
#include "tests/support/game_test.h"
#include "tests/support/world_builder.h"

class LifeTest : public zmtest::GameTest {
 protected:
  const MPoint kKofu{60, 40};
  const MPoint kKaizu{58, 42};
  const MPoint kFree{50, 50};
  const MPoint kRoad{55, 45};

  void SetUp() override {
    GameTest::SetUp();
    vResetMapForTest();
    world.calendar(1560, 5).unitRecords();
    head = &world.person(1, "武田", "信玄");
    retainer = &world.person(2, "高坂", "昌信");
    ronin = &world.person(3, "山本", "勘助", STATUS_RONIN);
    takeda = &world.house(4, *head);
    kofu = &world.castle(10, "躑躅ヶ崎", takeda, kKofu);
    kaizu = &world.castle(11, "海津", takeda, kKaizu);
    freeCastle = &world.castle(12, "岩櫃", nullptr, kFree);
    world.stay(*head, *kofu).stay(*retainer, *kaizu);
    retainer->iSetRank(RANK_ELDER);
    retainer->iSetMerit(320);
    retainer->iSetLoyalty(70);
    retainer->pSetLord(*head);
    roninUnit = &world.unit(1, *ronin, nullptr, UNIT_RONIN, kRoad);
    ronin->iSetRank(RANK_COMMANDER);
    ronin->iSetMerit(200);
    gHexMap.iSetCastleNo(kKofu, 10);
    gHexMap.iSetCastleNo(kKaizu, 11);
    gHexMap.iSetCastleNo(kFree, 12);
    world.current(takeda).finish();
    // Every house record carries its number and every person record its limits, as
    // a load leaves the records that are not in use.
    for (int32_t n = 1; n <= kHouseCount; ++n) {
      gHouses[n - 1].vSetNumberMax(kHouseCount);
      gHouses[n - 1].iSetNumber(n);
    }
    for (int32_t n = 701; n <= 744; ++n) vSpareRecord(n);
    vResetDataFaults();
  }

  static void vSpareRecord(int32_t n) {
    MCommander& p = gCommanders[n - 1];
    gCommanderAllValid = 1;
    p.vSetNumberLimit(kCommanderCount);
    p.iSetNumber(n);
    p.vSetUnitNumberLimit(kUnitCount);
    p.iSetMeritLimit(500);
    p.iSetLoyaltyLimit(100);
    p.iSetPoliticsLimit(110);
    p.iSetCombatLimit(110);
    p.iSetIntelligenceLimit(110);
    gCommanderAllValid = 0;
  }

  void TearDown() override {
    GameTest::TearDown();
  }

  static bool bInChain(const MCastle& castle, const MCommander& person) {
    return castle.pCommanderChain()->bContains(MCommanderHandle(const_cast<MCommander&>(person)));
  }

  zmtest::WorldBuilder world;
  MCommander* head = nullptr;
  MCommander* retainer = nullptr;
  MCommander* ronin = nullptr;
  MHouse* takeda = nullptr;
  MCastle* kofu = nullptr;
  MCastle* kaizu = nullptr;
  MCastle* freeCastle = nullptr;
  MUnit* roninUnit = nullptr;
};
