// The computer's castle turn: the deciders in their fixed order, which of them a
// delegated castle of a player's house runs, and the capital that is never
// delegated.

#include "turn/castle_turn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "turn/turn_links.h"
#include "units/unit_types.h"
#include "world/world.h"
#include "tests/support/game_test.h"
#include "tests/support/world_builder.h"

namespace {

class RecordingDeciders : public MComputerDecisions {
 public:
  std::vector<std::string> calls;
  bool defend = true;
  bool campaign = false;

  bool bDefendCastle(const MCastleHandle&) override {
    calls.push_back("defend");
    return defend;
  }
  bool bRecruitRonin(const MCastleHandle&) override {
    calls.push_back("recruit");
    return false;
  }
  void vDiplomacy(const MCastleHandle&) override { calls.push_back("diplomacy"); }
  bool bCanCampaign(const MCastleHandle&) override {
    calls.push_back("can campaign");
    return campaign;
  }
  void vCampaign(const MCastleHandle&) override { calls.push_back("campaign"); }
  void vAgentsAgainstFront(const MCastleHandle&) override { calls.push_back("agents"); }
  void vDeployUnits(const MCastleHandle&) override { calls.push_back("deploy"); }
  void vComputerManage(const MCastleHandle&) override { calls.push_back("manage"); }
  void vComputerEconomy(const MCastleHandle&) override { calls.push_back("economy"); }
  void vCourtRelations(const MCastleHandle&) override { calls.push_back("court"); }
  void vAssignCommanderWork(const MCastleHandle&) override { calls.push_back("work"); }
};

class CastleTurn : public zmtest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    vInstallComputerDecisions(&deciders);
    MCommander& head = world.person(1, "織田", "信長", STATUS_DAIMYO);
    house = &world.house(1, head);
    capital = &world.castle(4, "清洲", house, MPoint(40, 40));
    branch = &world.castle(5, "岐阜", house, MPoint(44, 40));
    world.stay(head, *capital);
    world.current(house);
  }
  void TearDown() override {
    vInstallComputerDecisions(nullptr);
    GameTest::TearDown();
  }

  zmtest::WorldBuilder world;
  RecordingDeciders deciders;
  MHouse* house = nullptr;
  MCastle* capital = nullptr;
  MCastle* branch = nullptr;
};

TEST_F(CastleTurn, AComputerCastleRunsEveryDeciderInOrder) {
  MCastleTurn::vTakeTurn(*branch);
  const std::vector<std::string> expected = {"defend", "recruit", "diplomacy", "can campaign", "agents",
                                             "deploy", "manage",  "economy",   "court",        "work"};
  EXPECT_EQ(deciders.calls, expected);

  deciders.calls.clear();
  deciders.campaign = true;
  MCastleTurn::vTakeTurn(*branch);
  EXPECT_EQ(deciders.calls[4], "campaign");
}

TEST_F(CastleTurn, TheTurnEndsWhenTheCastleCannotBeDefended) {
  deciders.defend = false;
  MCastleTurn::vTakeTurn(*branch);
  EXPECT_EQ(deciders.calls, std::vector<std::string>{"defend"});
}

TEST_F(CastleTurn, AHumanCapitalNeverActsAsDelegated) {
  house->bMarkPlayer();
  capital->bMarkDelegated();
  MCastleTurn::vTakeTurn(*capital);
  EXPECT_FALSE(capital->bDelegated()) << "the marking goes at the capital's first turn";
  EXPECT_TRUE(deciders.calls.empty());

  MCastleTurn::vTakeTurn(*branch);
  EXPECT_TRUE(deciders.calls.empty()) << "a castle the player keeps does not act";
}

TEST_F(CastleTurn, ADelegatedCastleOfAPlayerRunsNoHouseLevelDecider) {
  house->bMarkPlayer();
  branch->bMarkDelegated();
  MCastleTurn::vTakeTurn(*branch);
  const std::vector<std::string> expected = {"defend", "recruit", "can campaign", "agents", "deploy", "economy"};
  EXPECT_EQ(deciders.calls, expected);
}

TEST_F(CastleTurn, ADelegatedCastleWithoutLeaveToAttackNeverCampaigns) {
  house->bMarkPlayer();
  branch->bMarkDelegated();
  branch->iSetAttackPolicy(POLICY_NO_ATTACK);
  deciders.campaign = true;
  MCastleTurn::vTakeTurn(*branch);
  const std::vector<std::string> expected = {"defend", "recruit", "deploy", "economy"};
  EXPECT_EQ(deciders.calls, expected);
}

TEST_F(CastleTurn, ACommanderIsPickedAmongThoseFreeToAct) {
  EXPECT_TRUE(MCastleTurn::pRandomCommander(*branch, -1, false).bIsNone());
  MCommander& a = world.person(2, "柴田", "勝家");
  MCommander& b = world.person(3, "丹羽", "長秀");
  world.stay(a, *branch).stay(b, *branch);
  a.iSetPolitics(30);
  b.iSetPolitics(80);
  EXPECT_EQ(MCastleTurn::pRandomCommander(*branch, 19, false).pGet(), &b);
  EXPECT_EQ(MCastleTurn::pRandomCommander(*branch, 19, true).pGet(), &a);
  b.bSetActed();
  EXPECT_EQ(MCastleTurn::pRandomCommander(*branch, 19, false).pGet(), &a) << "the only one left";
}

}  // namespace

namespace {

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
