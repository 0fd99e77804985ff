// The computer's castle turn: which deciders a delegated castle of a player's house
// runs, and the capital that is never delegated.

#include "turn/castle_turn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/hex_map.h"
#include "turn/house_evaluation.h"
#include "units/unit_types.h"
#include "world/world.h"
#include "tests/support/game_test.h"
#include "tests/support/world_builder.h"

namespace {

// A fixture with one house, its capital and a branch castle, and two retainers who stay nowhere
// until a test places them. A test staffs a castle, sets the player and delegation marks, runs
// MCastleTurn::vTakeTurn and reads the outcome from the retainers' acted marks and the castle's
// unit count.
class CastleTurn : public zmtest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    world.calendar(1560, 4).unitRecords();
    // The plain spans both castles and the neighbour that one test adds at (50, 40).
    for (int32_t x = 30; x < 60; ++x) {
      for (int32_t y = 30; y < 50; ++y) gHexMap.iSetTerrain(MPoint(x, y), TERRAIN_PLAIN);
    }
    MCommander& head = world.person(1, "織田", "信長", STATUS_DAIMYO);
    house = &world.house(1, head);
    capital = &world.castle(4, "清洲", house, MPoint(40, 40));
    branch = &world.castle(8, "岐阜", house, MPoint(44, 40));
    world.stay(head, *capital);
    retainers[0] = &world.person(2, "柴田", "勝家");
    retainers[1] = &world.person(3, "丹羽", "長秀");
    // Rank 1 lets a retainer be drawn for the castle's work; the first test raises both to 4 to
    // show the opposite.
    for (MCommander* r : retainers) r->iSetRank(1);
    world.current(house);
  }

  // Whether any of the two retainers of the castle was put to work this month.
  bool bAnyRetainerActed() const { return retainers[0]->bHasActed() || retainers[1]->bHasActed(); }

  void vStaffBranch() { world.stay(*retainers[0], *branch).stay(*retainers[1], *branch).finish(); }

  zmtest::WorldBuilder world;
  MHouse* house = nullptr;
  MCastle* capital = nullptr;
  MCastle* branch = nullptr;
  MCommander* retainers[2] = {};
};

// With nothing else to do, the castle puts its retainers to work: of two, one draw
// picks one, who gains 2 merit (twice that for a computer's man on the normal
// level) and has acted; a senior retainer is never drawn.
TEST_F(CastleTurn, AComputerCastleKeepsItsCommandersBusy) {
  vStaffBranch();
  const int32_t merit[2] = {retainers[0]->iMerit(), retainers[1]->iMerit()};
  MCastleTurn::vTakeTurn(*branch);
  // The two marks differ only if exactly one man acted, so the next line may take the other as the
  // idle one.
  ASSERT_NE(retainers[0]->bHasActed(), retainers[1]->bHasActed()) << "one draw for two retainers";
  const int32_t worker = retainers[0]->bHasActed() ? 0 : 1;
  EXPECT_EQ(retainers[worker]->iMerit(), merit[worker] + 4);
  EXPECT_EQ(retainers[1 - worker]->iMerit(), merit[1 - worker]);
  EXPECT_EQ(branch->iUnitCount(), 0) << "the work is done in the castle";

  // The mark of the first turn must go, or bAnyRetainerActed would stay true whatever the second
  // turn did.
  retainers[worker]->bClearActed();
  retainers[worker]->iSetRank(4);
  retainers[1 - worker]->iSetRank(4);
  MCastleTurn::vTakeTurn(*branch);
  EXPECT_FALSE(bAnyRetainerActed()) << "senior retainers are not put to work";
}

TEST_F(CastleTurn, AHumanCapitalNeverActsAsDelegated) {
  world.stay(*retainers[0], *capital).stay(*retainers[1], *capital).finish();
  house->bMarkPlayer();
  capital->bMarkDelegated();
  MCastleTurn::vTakeTurn(*capital);
  EXPECT_FALSE(capital->bDelegated()) << "the marking goes at the capital's first turn";
  EXPECT_FALSE(bAnyRetainerActed());
}

// The same staffing puts one man to work in a computer's branch, as the first test shows. Here the
// player's mark stops it twice: first because the castle is not delegated, then although it is.
TEST_F(CastleTurn, ADelegatedCastleOfAPlayerRunsNoHouseLevelDecider) {
  vStaffBranch();
  house->bMarkPlayer();
  MCastleTurn::vTakeTurn(*branch);
  EXPECT_FALSE(bAnyRetainerActed()) << "a castle the player keeps does not act";
  branch->bMarkDelegated();
  MCastleTurn::vTakeTurn(*branch);
  EXPECT_FALSE(bAnyRetainerActed()) << "no commanders' work for a player's delegated castle";
}

TEST_F(CastleTurn, ADelegatedCastleWithoutLeaveToAttackNeverCampaigns) {
  // An ownerless neighbour is a front the castle would march on at once.
  world.castle(3, "空城", nullptr, MPoint(50, 40));
  MCommander& third = world.person(5, "前田", "利家");
  third.iSetRank(1);
  vStaffBranch();
  world.stay(third, *branch);
  branch->iSetSoldiers(20000);
  branch->iSetFood(20000);
  branch->pSetFrontCastle(gWorld.pCastle(3));
  // The evaluation is global and this fixture has no teardown of its own, so the test frees it at
  // its end.
  gHouseEvaluation.iBuild(*house);
  house->bMarkPlayer();
  branch->bMarkDelegated();
  branch->iSetAttackPolicy(POLICY_NO_ATTACK);
  MCastleTurn::vTakeTurn(*branch);
  EXPECT_EQ(branch->iUnitCount(), 0) << "no army leaves a castle that may not attack";

  // Nothing but the policy changes between the two turns, so the armies of the second one come
  // from the leave to attack.
  branch->iSetAttackPolicy(POLICY_ATTACK);
  MCastleTurn::vTakeTurn(*branch);
  EXPECT_GT(branch->iUnitCount(), 0) << "with leave to attack it marches";
  gHouseEvaluation.vFree();
}

TEST_F(CastleTurn, ACommanderIsPickedAmongThoseFreeToAct) {
  // A castle with nobody in it gives an empty handle, so a caller has to ask bIsNone before using
  // the result.
  EXPECT_TRUE(MCastleTurn::pRandomCommander(*branch, -1, false).bIsNone());
  MCommander& a = world.person(2, "柴田", "勝家");
  MCommander& b = world.person(3, "丹羽", "長秀");
  world.stay(a, *branch).stay(b, *branch);
  a.iSetPolitics(30);
  b.iSetPolitics(80);
  // The last argument turns the order round: of politics 30 and 80, false gives the man with 80
  // and true the one with 30.
  EXPECT_EQ(MCastleTurn::pRandomCommander(*branch, 19, false).pGet(), &b);
  EXPECT_EQ(MCastleTurn::pRandomCommander(*branch, 19, true).pGet(), &a);
  // Whoever has acted drops out before the comparison, so the 80 no longer wins.
  b.bSetActed();
  EXPECT_EQ(MCastleTurn::pRandomCommander(*branch, 19, false).pGet(), &a) << "the only one left";
}

}  // namespace

namespace {

// The order is filled with used-looking values first, so that a field vClear forgot would show.
// Amounts are cleared to 0, but troop types, formation cells, mission and target to -1, and code
// that tests for an unset one must compare with -1.
TEST(ArmyFormation, AClearedOrderHasNoGoodsNoSectionsAndNoMission) {
  MArmyFormation order;
  order.goods[GOODS_SOLDIERS] = 900;
  order.troopTypes[2] = TROOP_GUNS;
  order.soldiers[2] = 300;
  order.cannon = 1;
  order.mission = COMMAND_ATTACK;
  order.targetKind = TARGET_CASTLE;
  order.targetId = 12;
  order.vClear();
  for (int32_t i = 0; i < kGoodsCount; ++i) EXPECT_EQ(order.goods[i], 0);
  for (int32_t i = 0; i < kSectionCount; ++i) {
    EXPECT_EQ(order.troopTypes[i], -1);
    EXPECT_EQ(order.formationCells[i], -1);
    EXPECT_EQ(order.soldiers[i], 0);
  }
  EXPECT_EQ(order.cannon, 0);
  EXPECT_EQ(order.ironclad, 0);
  EXPECT_EQ(order.mission, -1);
  EXPECT_EQ(order.targetKind, -1);
  EXPECT_EQ(order.targetId, -1);
}

}  // namespace
