// The house evaluation: which soldiers count for which castle, the commanders and
// the need flags, and the empty evaluation of a house without castles.

#include "turn/house_evaluation.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "map/hex_map.h"
#include "world/world.h"
#include "tests/support/game_test.h"
#include "tests/support/world_builder.h"

namespace {

// These tests drive the one global gHouseEvaluation: SetUp lays out two houses at a distance, each
// test adds its soldiers, units or land, and iBuild then gathers the result for one house. The
// queries that follow read what the last build left, so a build must come before them and its
// return value is checked first. SetUp leaves the world open: each test calls world.finish() once
// its people, castles and units are in place, and before it builds.
class HouseEvaluation : public zmtest::GameTest {
 protected:
  // House 1 holds castles 4 and 5, six columns apart, and house 2 holds castle 6 forty rows and
  // columns from castle 4. Both heads stay in a castle, so Komaki begins without a commander.
  void SetUp() override {
    GameTest::SetUp();
    vResetMapForTest();
    world.calendar(1560, 4).unitRecords();
    MCommander& head = world.person(1, "織田", "信長", STATUS_DAIMYO);
    MCommander& enemyHead = world.person(2, "斎藤", "龍興", STATUS_DAIMYO);
    oda = &world.house(1, head);
    saito = &world.house(2, enemyHead);
    kiyosu = &world.castle(4, "清洲", oda, MPoint(40, 40));
    komaki = &world.castle(5, "小牧", oda, MPoint(46, 40));
    gifu = &world.castle(6, "岐阜", saito, MPoint(80, 80));
    // Only the castles' own cells get a castle number here; a test that needs more land for a
    // castle assigns those cells itself.
    for (MCastle* c : {kiyosu, komaki, gifu}) {
      gHexMap.iSetTerrain(c->pPosition(), TERRAIN_MAIN_CASTLE);
      gHexMap.iSetCastleNo(c->pPosition(), c->iId());
    }
    world.stay(head, *kiyosu).stay(enemyHead, *gifu);
    world.current(oda);
  }

  zmtest::WorldBuilder world;
  // Filled from the builder's references in SetUp; googletest makes a new fixture object for each
  // test, so no pointer carries over.
  MHouse* oda = nullptr;
  MHouse* saito = nullptr;
  MCastle* kiyosu = nullptr;
  MCastle* komaki = nullptr;
  MCastle* gifu = nullptr;
};

TEST_F(HouseEvaluation, AHouseWithoutCastlesGetsAnEmptyEvaluation) {
  MCommander& head = world.person(3, "浅井", "長政", STATUS_DAIMYO);
  MHouse& landless = world.house(3, head);
  world.finish();
  EXPECT_EQ(gHouseEvaluation.iBuild(landless), 0);
  EXPECT_EQ(gHouseEvaluation.iRecordCount(), 0);
  // Kiyosu belongs to another house and has no record, so these queries must answer zero or false
  // instead of relying on a record being there.
  EXPECT_EQ(gHouseEvaluation.iCastleFlags(*kiyosu, 0xFFFF), 0);
  EXPECT_EQ(gHouseEvaluation.iCommanderCount(*kiyosu), 0);
  EXPECT_EQ(gHouseEvaluation.iNetThreat(*kiyosu, *gifu), 0);
  EXPECT_FALSE(gHouseEvaluation.bFoodMarginOk(*kiyosu));
  EXPECT_FALSE(gHouseEvaluation.bGoldMarginOk(*kiyosu));
  // A handle to no house is accepted as well and gives the same 0 as a house without land.
  EXPECT_EQ(gHouseEvaluation.iBuild(MHouseHandle()), 0);
}

TEST_F(HouseEvaluation, EveryCastleOfTheHouseGetsARecordAndTheWorldsSoldiersAreSummed) {
  kiyosu->iSetSoldiers(3000);
  komaki->iSetSoldiers(1000);
  gifu->iSetSoldiers(5000);
  world.finish();
  ASSERT_EQ(gHouseEvaluation.iBuild(*oda), 1);
  EXPECT_EQ(gHouseEvaluation.iRecordCount(), 2);
  EXPECT_NE(gHouseEvaluation.pFindCastleRecord(*kiyosu), nullptr);
  EXPECT_EQ(gHouseEvaluation.pFindCastleRecord(*gifu), nullptr);
  // The index is the house number less one: 3000 + 1000 for house 1 at index 0, and 5000 for house
  // 2 at index 1, although Gifu got no record of its own.
  EXPECT_EQ(gHouseEvaluation.iHouseStrength(0), 4000);
  EXPECT_EQ(gHouseEvaluation.iHouseStrength(1), 5000);
  gHouseEvaluation.vFree();
  EXPECT_EQ(gHouseEvaluation.iRecordCount(), 0);
}

TEST_F(HouseEvaluation, TheCastlesOwnSoldiersCountAsGarrisonAndAgainAsACastleInRange) {
  kiyosu->iSetSoldiers(1500);  // below the daimyo's troop limit
  world.finish();
  ASSERT_EQ(gHouseEvaluation.iBuild(*oda), 1);
  const MCastleEvaluation* r = gHouseEvaluation.pFindCastleRecord(*kiyosu);
  ASSERT_NE(r, nullptr);
  // Komaki (0 soldiers) lies within range too.
  EXPECT_EQ(r->strength[0], 3000);
  EXPECT_EQ(r->friendlyTotal, 3000);
  EXPECT_EQ(gHouseEvaluation.iCommanderCount(*kiyosu), 1) << "the daimyo is counted";
  EXPECT_EQ(r->castleId, 4);
  EXPECT_EQ(r->flags & NEED_OUTNUMBERED, 0);
  EXPECT_EQ(r->flags & NEED_COMMANDERS, 0) << "a castle not outnumbered never keeps it";
}

TEST_F(HouseEvaluation, AnArmyInTheCastlesAreaCountsForItAndAnArmyInOpenCountryForNone) {
  MCommander& enemy = world.person(20, "稲葉", "一鉄");
  enemy.pSetCastle(*gifu);
  // This cell's castle number, 4, is what ties the army to Kiyosu; four columns from Komaki, it
  // still adds nothing there.
  gHexMap.iSetCastleNo(MPoint(42, 40), 4);
  world.unit(1, enemy, gifu, UNIT_ARMY, MPoint(42, 40)).iSetSectionSoldiers(0, 800);
  MCommander& far = world.person(21, "安藤", "守就");
  far.pSetCastle(*gifu);
  world.unit(2, far, gifu, UNIT_ARMY, MPoint(120, 120)).iSetSectionSoldiers(0, 700);
  world.finish();
  ASSERT_EQ(gHouseEvaluation.iBuild(*oda), 1);
  const MCastleEvaluation* r = gHouseEvaluation.pFindCastleRecord(*kiyosu);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->hostileTotal, 800);
  EXPECT_EQ(r->strength[1], 800);
  EXPECT_EQ(r->unitKindCount[UNIT_ARMY], 1);
  EXPECT_EQ(gHouseEvaluation.iCountKind(*komaki, UNIT_ARMY), 0);
  // 800 + 700: the army at (120, 120) is missing from Kiyosu's hostile total of 800 but not from
  // its house's strength.
  EXPECT_EQ(gHouseEvaluation.iHouseStrength(1), 1500) << "every army counts for its house";
  // Kiyosu is given no soldiers in this test, so 800 hostile men are enough to set the flag.
  EXPECT_NE(r->flags & NEED_OUTNUMBERED, 0);
}

TEST_F(HouseEvaluation, AUnitOnAPortCountsForEveryOwnCastleClose) {
  MCommander& leader = world.person(20, "滝川", "一益");
  world.stay(leader, *kiyosu);
  // The port lies three columns from both castles, and the test assigns its cell to neither, so
  // the one unit is counted once for each.
  gHexMap.iSetFeature(MPoint(43, 40), FEATURE_PORT);
  MUnit& unit = world.unit(1, leader, kiyosu, UNIT_ARMY, MPoint(43, 40));
  world.finish();
  // The leader was placed in Kiyosu for the setup; he has to leave before the build so that the
  // castle no longer holds him while his unit stands on the port.
  kiyosu->bRemoveCommander(leader);
  unit.iSetSectionSoldiers(0, 500);
  ASSERT_EQ(gHouseEvaluation.iBuild(*oda), 1);
  EXPECT_EQ(gHouseEvaluation.iCountKind(*kiyosu, UNIT_ARMY), 1);
  EXPECT_EQ(gHouseEvaluation.iCountKind(*komaki, UNIT_ARMY), 1);
}

// The scan of a castle's area for sites and works is kept between evaluations; after
// each change that reaches it, from inside its land or from the water next to it,
// the kept scan equals one made afresh, and the change did change it.
TEST_F(HouseEvaluation, TheKeptAreaScanFollowsEveryChangeThatReachesIt) {
  constexpr int32_t kWildRiver = 40;
  constexpr int32_t kTamedRiver = 20;
  for (int32_t x = 30; x <= 52; ++x) {
    for (int32_t y = 30; y <= 50; ++y) {
      const MPoint p(x, y);
      // The castle cells keep the terrain and number that SetUp gave them; the loop would turn
      // them into plain land.
      if (p == kiyosu->pPosition() || p == komaki->pPosition()) continue;
      gHexMap.iSetTerrain(p, TERRAIN_PLAIN);
      // Kiyosu's land up to column 41, then Komaki's; fields on every third cell.
      gHexMap.iSetCastleNo(p, x <= 41 ? 4 : 5);
      // For example, (41, 43) sums to 84 and gets a field, while (39, 41) sums to 80 and stays
      // bare, which leaves a later step room to put a field there.
      if ((x + y) % 3 == 0) gHexMap.iSetFeature(p, FEATURE_FIELD);
    }
  }
  kiyosu->iSetScaleMax(8);
  kiyosu->iSetDefenceMax(1000);
  kiyosu->iSetDefence(200);
  world.finish();
  gCheckAreaScans = 0;
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  // The changes pile up and their order matters: the paddy step needs the river laid just before
  // it, and the last step removes the river that the first one placed.
  const Step steps[] = {
      {"a tamed river on the neighbour's land, two columns off", [] { gHexMap.iSetFeature(MPoint(43, 40), kTamedRiver); }},
      {"a wild river beyond the land's corner", [] { gHexMap.iSetFeature(MPoint(40, 45), kWildRiver); }},
      {"a field it may flood becomes a paddy", [] { gHexMap.iSetFeature(MPoint(41, 43), FEATURE_PADDY_1); }},
      {"a plain cell becomes a field", [] { gHexMap.iSetFeature(MPoint(39, 41), FEATURE_FIELD); }},
      {"a village is built", [] { gHexMap.iSetFeature(MPoint(38, 39), FEATURE_VILLAGE); }},
      {"a smithy is built", [] { gHexMap.iSetFeature(MPoint(39, 40), FEATURE_SMITHY); }},
      {"the castle grows a scale", [&] { kiyosu->iSetDefence(300); }},
      {"a cell of the neighbour's land joins", [] { gHexMap.iSetCastleNo(MPoint(42, 40), 4); }},
      {"a cell turns to marsh", [] { gHexMap.iSetTerrain(MPoint(38, 38), TERRAIN_MARSH); }},
      {"the tamed river is trampled away", [] { gHexMap.iSetFeature(MPoint(43, 40), FEATURE_NONE); }},
  };
  // Builds for house 1 and returns the area results of Kiyosu's record. With afresh set, the
  // evaluation is reset first, so nothing kept can be reused; otherwise the build may draw on the
  // earlier scan.
  const auto scan = [&](bool afresh) {
    if (afresh) {
      vResetHouseEvaluationForTest();
      gCheckAreaScans = 0;
    }
    EXPECT_EQ(gHouseEvaluation.iBuild(*oda), 1);
    const MCastleEvaluation* r = gHouseEvaluation.pFindCastleRecord(*kiyosu);
    // A fatal ASSERT needs a function returning void, so this lambda records the failure and hands
    // back an empty list.
    EXPECT_NE(r, nullptr);
    if (r == nullptr) return std::vector<int32_t>();
    // The mask keeps just the two flags that depend on buildings in the area, so other flags
    // cannot disturb the comparison.
    return std::vector<int32_t>{r->townSites, r->reclaimSites, r->drySites, r->floodSites,
                                r->flags & (NEED_HAS_SMITHY | NEED_HAS_VILLAGE)};
  };
  std::vector<int32_t> before = scan(true);
  for (const Step& step : steps) {
    scan(false);  // the scan kept before the change
    step.change();
    // The kept result must be taken before the fresh one, because the reset in scan(true) throws
    // the kept scan away.
    const std::vector<int32_t> kept = scan(false);
    const std::vector<int32_t> afresh = scan(true);
    EXPECT_EQ(kept, afresh) << step.what;
    // Without this check a step that altered nothing would pass, since a stale scan would equal
    // the fresh one too.
    EXPECT_NE(afresh, before) << step.what << " changes nothing the scan finds";
    // Each step is measured against the state its predecessor left, not against the starting map.
    before = afresh;
  }
}

}  // namespace
