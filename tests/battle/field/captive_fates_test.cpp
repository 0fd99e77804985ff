// The fates of captives: who would serve the captor, how the computer chooses,
// who is spared, the risings' ways with captives and theirs with risings, and a
// captured head who changes sides; after each the battle is settled and the world
// sound.

#include <gtest/gtest.h>

#include "battle/field/battle_manager.h"
#include "tests/battle/field/battle_fixture.h"
#include "ui/month_random.h"
#include "world/game_state.h"

namespace zmtest {
namespace {

class CaptiveFatesTest : public BattleTest {
 protected:
  // A retainer of house B whose affinities lie 6 from the captor's head and 2 from
  // his own daimyo.
  MCommander& rCaptive(int32_t number) {
    MCommander& c = rRetainer(number, *castleB);
    lordA->iSetAffinity(0);
    lordB->iSetAffinity(4);
    c.iSetAffinity(6);
    return c;
  }
};

TEST_F(CaptiveFatesTest, TheServiceOfferWeighsLoyaltyAffinitiesDutyAndYears) {
  MCommander& c = rCaptive(20);
  c.iSetLoyalty(60);
  c.iSetDuty(4);
  c.iSetServiceYear(1561);
  ASSERT_EQ(c.iAffinityDistance(*lordA), 6);
  ASSERT_EQ(c.iAffinityDistance(*lordB), 2);
  ASSERT_EQ(c.iYearsServed(), 10);
  EXPECT_EQ(gBattleManager.iServiceRefusalChance(*houseA, c), 42);

  // From 100 on he always refuses, from 0 down he always accepts, whatever is drawn.
  c.iSetDuty(15);
  c.iSetLoyalty(100);
  c.iSetServiceYear(1530);
  c.iSetAffinity(0);
  lordA->iSetAffinity(8);
  lordB->iSetAffinity(0);
  EXPECT_GE(gBattleManager.iServiceRefusalChance(*houseA, c), 100);
  for (int32_t draw : {0, 99}) {
    iSeedDrawing(draw);
    EXPECT_FALSE(gBattleManager.bCommanderDefects(*houseA, c));
  }
  c.iSetDuty(0);
  c.iSetLoyalty(0);
  c.iSetServiceYear(1570);
  c.iSetAffinity(4);
  lordA->iSetAffinity(4);
  lordB->iSetAffinity(8);
  EXPECT_LE(gBattleManager.iServiceRefusalChance(*houseA, c), 0);
  for (int32_t draw : {0, 99}) {
    iSeedDrawing(draw);
    EXPECT_TRUE(gBattleManager.bCommanderDefects(*houseA, c));
  }
}

// Relation 5 and affinity distance 4: ((15 - 5)^2 + 4 (8 - 4)^2) / 20 + 1 = 9.
TEST_F(CaptiveFatesTest, TheComputersDeathChanceGrowsWithEnmityAndDistance) {
  MCommander& c = rCaptive(20);
  c.iSetRank(RANK_DAIMYO);  // he refuses service without a draw
  c.iSetAffinity(4);
  c.iSetPolitics(0);
  c.iSetCombat(0);
  c.iSetIntelligence(0);
  c.iSetBirthYear(1560);  // young: no death for his age
  houseA->iSetRelation(*houseB, 5);
  ASSERT_EQ(c.iAffinityDistance(*lordA), 4);
  ASSERT_FALSE(gBattleManager.bIsExemptCommander(c));

  iSeedDrawing(8);
  EXPECT_EQ(gBattleManager.iChooseCaptiveFate(*houseA, c), FATE_DEATH);
  iSeedDrawing(9);
  EXPECT_EQ(gBattleManager.iChooseCaptiveFate(*houseA, c), FATE_RELEASE);
}

TEST_F(CaptiveFatesTest, AnExemptCommanderIsSparedUnlessTheMonthsTestLiftsIt) {
  MCommander& spared = world.person(11, "木下", "藤吉郎");
  MCommander& other = world.person(12, "某", "某");
  MCommander& born = world.person(720, "織田", "信忠");
  int32_t lifted = 0;
  int32_t kept = 0;
  for (int32_t counter = 1; counter <= 40; ++counter) {
    world.calendar(1570, 5, counter);
    const bool lift = bGamePercent(10, 11, 2147483647);
    EXPECT_EQ(gBattleManager.bIsExemptCommander(spared), !lift) << counter;
    (lift ? lifted : kept)++;
    if (!bGamePercent(10, 12, 2147483647)) {
      EXPECT_FALSE(gBattleManager.bIsExemptCommander(other)) << counter;
    }
    if (!bGamePercent(10, 720, 2147483647)) {
      EXPECT_TRUE(gBattleManager.bIsExemptCommander(born)) << counter;
    }
  }
  EXPECT_GT(lifted, 0);
  EXPECT_GT(kept, 0);

  // At the upper level a player's commander is never spared.
  int32_t counter = 1;
  for (world.calendar(1570, 5, counter); bGamePercent(10, 11, 2147483647);) world.calendar(1570, 5, ++counter);
  world.stay(spared, *castleB);
  houseB->bMarkPlayer();
  gWorld.vSetPlayerSlot(0, *houseB);
  gGameState.iSetHardLevel();
  EXPECT_FALSE(gBattleManager.bIsExemptCommander(spared));
}

TEST_F(CaptiveFatesTest, ARisingPutsItsCaptivesToDeathNineTimesInTenWithoutAWord) {
  for (int32_t draw : {89, 90}) {
    SCOPED_TRACE(draw);
    TearDown();
    SetUp();
    MCommander& monk = world.person(10, "一向", "宗", STATUS_IKKO);
    MCommander& agent = rRetainer(20, *castleB);
    MUnit& rising = rUnit(1, monk, nullptr, UNIT_ARMY, MPoint(30, 20), {500});
    MUnit& spy = rUnit(2, agent, castleB, UNIT_SPY, MPoint(31, 20));
    gBattleManager.vSetActive();
    gBattleManager.vSetUpUnitWithoutBattle(spy, MUnitHandle(rising));
    gBattleManager.vSetResult(kDefenderWon);
    iSeedDrawing(draw);
    EXPECT_EQ(gBattleManager.iDecideCommanderFates(monk), draw < 90 ? 0 : 1);
    gBattleManager.vSettleFallen();
    gBattleManager.vClearDefenderChain();
    gBattleManager.vClearActive();
    EXPECT_EQ(agent.bIsDead(), draw < 90);
    for (uint16_t n : {17015, 17019, 17024}) EXPECT_FALSE(bWasShown(sTwo(n, agent, monk))) << n;
    vExpectSettled();
  }
}

TEST_F(CaptiveFatesTest, ACaptiveUprisingLeaderIsPutToDeathWithItsReport) {
  MCommander& peasant = world.person(733, "百姓", "某", STATUS_PEASANT);
  MCommander& guard = rRetainer(20, *castleB);
  MUnit& rising = rUnit(1, peasant, nullptr, UNIT_ARMY, MPoint(30, 20), {500});
  rUnit(2, guard, castleB, UNIT_ARMY, MPoint(31, 20), {500});

  EXPECT_EQ(gBattleManager.iRepelCastleAttack(rising, *castleB), 0);

  EXPECT_TRUE(peasant.bIsDead());
  EXPECT_TRUE(bWasShown(sMessageOfText(17020, peasant.sFullName())));
  vExpectSettled();
}

// The head of house B is taken in the siege of his last castle and goes over to
// house A; his house runs its succession at the end, and with no castle left it is
// gone.
TEST_F(CaptiveFatesTest, AHeadWhoAcceptsServiceLeavesHisHouseToItsSuccession) {
  houseB->bRemoveCastle(*castleB2);
  castleB2->pSetOwner(MHouseHandle());
  castleB2->bRemoveCommander(*lordB);
  world.stay(*lordB, *castleB);
  lordB->iSetLoyalty(0);
  lordB->iSetDuty(0);
  lordA->iSetAffinity(0);
  lordB->iSetAffinity(0);
  MCommander& general = rRetainer(10, *castleA);
  MUnit& army = rUnit(1, general, castleA, UNIT_ARMY, MPoint(39, 20), {500});
  ASSERT_LE(gBattleManager.iServiceRefusalChance(*houseA, *lordB), 0);

  ASSERT_TRUE(gBattleManager.bSetUpSiege(army, *castleB));
  gBattleManager.vAddAttackerCommander(general);
  gBattleManager.vSetResult(kAttackerWon);
  ASSERT_TRUE(gBattleManager.bCommanderDefects(*houseA, *lordB));
  EXPECT_EQ(gBattleManager.iSettleAftermath(), 1);

  EXPECT_EQ(gBattleManager.pFallenHouse(), MHouseHandle(*houseB));
  EXPECT_EQ(lordB->pHouse(), MHouseHandle(*houseA));
  EXPECT_TRUE(lordB->bIsRetainer());
  EXPECT_TRUE(castleB->pCommanderChain()->bContains(*lordB));
  EXPECT_FALSE(houseB->bIsValid());
  EXPECT_TRUE(bWasShown(sTwo(17024, *lordB, *lordA)));
  vExpectSettled();
}

TEST_F(CaptiveFatesTest, TheSiegeTestHoldsOnlyForAHouseLeftWithOneCastleAfterAWonSiege) {
  MCommander& general = rRetainer(10, *castleA);
  MCommander& keeper = rRetainer(20, *castleB);
  MUnit& army = rUnit(1, general, castleA, UNIT_ARMY, MPoint(39, 20), {500});
  ASSERT_TRUE(gBattleManager.bSetUpSiege(army, *castleB));
  gBattleManager.vSetResult(kAttackerWon);
  EXPECT_FALSE(gBattleManager.bSiegeWonOverHouse(keeper));
  houseB->bRemoveCastle(*castleB2);
  castleB2->pSetOwner(MHouseHandle());
  EXPECT_TRUE(gBattleManager.bSiegeWonOverHouse(keeper));
  gBattleManager.vSetResult(kDefenderWon);
  EXPECT_FALSE(gBattleManager.bSiegeWonOverHouse(keeper));
  gBattleManager.vClearActive();
}

}  // namespace
}  // namespace zmtest
