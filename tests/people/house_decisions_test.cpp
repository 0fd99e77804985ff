// The computer's house decisions, drawn with a seeded generator: the target and the
// plan of the turn, the relief candidate, spare court ranks and their reward, the
// princess offered in marriage and the envoy.
#include <gtest/gtest.h>

#include <string>

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/util.h"
#include "ui/avmgr.h"
#include "world/court_rank.h"
#include "world/game_state.h"
#include "world/post.h"
#include "world/world.h"
#include "tests/people/house_fate_fixture.h"

namespace {

// House 1 holds castle 1; its neighbours 2, 3 and 4 belong to houses 2, 3 and 4;
// house 5 holds castle 20, far away.
class HouseDecisions : public zmtest::HouseFateTest {
 protected:
  void SetUp() override {
    HouseFateTest::SetUp();
    // House n, its head and their place in the arrays share the number n. Only the castle differs:
    // house 5 gets castle 20, so that it borders none of the others.
    for (int32_t n = 1; n <= 5; ++n) {
      MCommander& h = world.person(n, "家", "主");
      houses[n] = &world.house(n, h);
      const int32_t id = n == 5 ? 20 : n;
      castles[n] = &castleAt(id, "城", houses[n], MPoint(10 + 6 * n, 30));
      world.stay(h, *castles[n]);
    }
    me = houses[1];
    world.finish();
  }

  // Six places for five houses: index 0 stays null so that the index equals the house number.
  MHouse* houses[6] = {};
  MCastle* castles[6] = {};
  MHouse* me = nullptr;
};

TEST_F(HouseDecisions, AValidNeighbourTargetIsKeptWithOrWithoutAPlan) {
  me->pSetTargetHouse(*houses[2]);
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    gRandomSeed = seed;
    // A plan left over from the previous seed would change the next turn, so each seed starts with
    // clear flags.
    me->iSetFlags(0);
    // The result tells whether a new target was chosen, so keeping the old one answers false.
    EXPECT_FALSE(me->bChooseTarget());
    EXPECT_EQ(me->pTargetHouse().pGet(), houses[2]);
  }
}

TEST_F(HouseDecisions, APlannedThreatLeavesNothingMoreToPlan) {
  me->pSetTargetHouse(*houses[2]);
  me->bMarkPlansThreat();
  // An unchanged seed shows that the method returned before any draw, not that a draw happened to
  // have no effect.
  const uint32_t seed = gRandomSeed;
  EXPECT_FALSE(me->bChooseTarget());
  EXPECT_EQ(me->iFlags(), HOUSE_PLANS_THREAT);
  EXPECT_EQ(gRandomSeed, seed) << "nothing is drawn";
}

// Over many seeds: four times the target's troops always takes the strength branch,
// which plans threats (about one turn in six) and never a court petition.
TEST_F(HouseDecisions, OverwhelmingStrengthPlansThreatsAndNeverPetitions) {
  world.courtRankTable();
  // The head holds a high court rank, so a missing petition in the first loop comes from the
  // strength branch and not from a lack of rank.
  gWorld.pCourtRank(1)->pSetHolder(*me->pHead());
  castles[1]->iSetSoldiers(40000);
  castles[2]->iSetSoldiers(10000);
  me->pSetTargetHouse(*houses[2]);
  int32_t threats = 0;
  for (uint32_t seed = 1; seed <= 600; ++seed) {
    gRandomSeed = seed;
    me->iSetFlags(0);
    me->bChooseTarget();
    EXPECT_FALSE(me->bPlansCourtPetition()) << "seed " << seed;
    threats += me->bPlansThreat() ? 1 : 0;
  }
  // One turn in six over 600 seeds gives about 100 threats; the bounds leave 40 either way.
  EXPECT_GT(threats, 60);
  EXPECT_LT(threats, 140);

  // Both castles now hold 10000, which closes the strength branch: threats must stop and petitions
  // must appear.
  castles[1]->iSetSoldiers(10000);
  int32_t petitions = 0;
  for (uint32_t seed = 1; seed <= 600; ++seed) {
    gRandomSeed = seed;
    me->iSetFlags(0);
    me->bChooseTarget();
    EXPECT_FALSE(me->bPlansThreat()) << "seed " << seed;
    petitions += me->bPlansCourtPetition() ? 1 : 0;
  }
  EXPECT_GT(petitions, 60) << "an equal house with a high court rank petitions";
}

TEST_F(HouseDecisions, NoCourtPetitionAgainstAPlayerOnTheLowerLevel) {
  world.courtRankTable();
  gWorld.pCourtRank(1)->pSetHolder(*me->pHead());
  houses[2]->bMarkPlayer();
  me->pSetTargetHouse(*houses[2]);
  // The lower level has to be tried first, because the hard level stays set once it is switched
  // on.
  for (const bool hard : {false, true}) {
    if (hard) gGameState.iSetHardLevel();
    int32_t petitions = 0;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
      gRandomSeed = seed;
      me->iSetFlags(0);
      me->bChooseTarget();
      petitions += me->bPlansCourtPetition() ? 1 : 0;
    }
    // No petition in 300 seeds on the lower level, and at least one on the hard level.
    EXPECT_EQ(petitions > 0, hard);
  }
}

TEST_F(HouseDecisions, WithoutUnalliedNeighboursABorderingAllyBecomesTheTarget) {
  world.ally(*me, *houses[2]).ally(*me, *houses[3]).ally(*me, *houses[4]);
  // Castles 3 and 4 pass to house 2, so every neighbour of castle 1 belongs to one ally. House 5
  // is not allied but too far away to be chosen.
  castles[3]->bChangeOwner(CAUSE_EVENT, *houses[2]);
  castles[4]->bChangeOwner(CAUSE_EVENT, *houses[2]);
  EXPECT_TRUE(me->bChooseTarget());
  EXPECT_EQ(me->pTargetHouse().pGet(), houses[2]);
}

TEST_F(HouseDecisions, TheWeakestLeastFriendlyNeighbourIsChosenAndAPlayerFirstWhenHard) {
  castles[2]->iSetSoldiers(3000);
  castles[3]->iSetSoldiers(1000);
  castles[4]->iSetSoldiers(2000);
  // Equal relations leave the troops to decide, and house 3 has the fewest with 1000.
  for (MHouse* h : {houses[2], houses[3], houses[4]}) me->iSetRelation(*h, 10);
  gRandomSeed = 11;
  EXPECT_TRUE(me->bChooseTarget());
  EXPECT_EQ(me->pTargetHouse().pGet(), houses[3]);

  houses[2]->bMarkPlayer();
  gGameState.iSetHardLevel();
  // A valid target would be kept, so it has to be cleared before a new choice can be seen. House 2
  // has the most soldiers of the three and would lose on troops.
  me->pSetTargetHouse(MHouseHandle());
  EXPECT_TRUE(me->bChooseTarget());
  EXPECT_EQ(me->pTargetHouse().pGet(), houses[2]) << "a player's house before any score";
}

TEST_F(HouseDecisions, AReliefCandidateAimingAtTheEnemyGoesBeforeAStrongerAlly) {
  // Castles 3 and 4 of houses 3 and 4 border castle 8 of the enemy.
  MCommander& enemyHead = world.person(6, "敵", "将");
  MHouse& enemy = world.house(6, enemyHead);
  world.stay(enemyHead, castleAt(8, "敵城", &enemy, MPoint(70, 30)));
  // Both candidates are allies of this house; they differ only in strength until house 3 takes the
  // enemy as its target.
  world.ally(*me, *houses[3]).ally(*me, *houses[4]);
  castles[3]->iSetSoldiers(1000);
  castles[4]->iSetSoldiers(9000);
  EXPECT_EQ(me->pReliefCandidateAgainst(enemy).pGet(), houses[4]) << "the strongest";
  houses[3]->pSetTargetHouse(enemy);
  EXPECT_EQ(me->pReliefCandidateAgainst(enemy).pGet(), houses[3]) << "already aiming at the enemy";
  me->pSetTargetHouse(enemy);
  EXPECT_EQ(me->pReliefCandidateAgainst(MHouseHandle()).pGet(), houses[3]) << "the target stands for none";
  // House 3 still aims at the enemy, but its aid to house 5 rules it out and the choice falls back
  // to house 4.
  houses[3]->pSetAidedHouse(*houses[5]);
  EXPECT_EQ(me->pReliefCandidateAgainst(enemy).pGet(), houses[4]) << "one already aiding is no candidate";
  EXPECT_TRUE(me->pReliefCandidateAgainst(*me).pGet() == houses[4]);
}

TEST_F(HouseDecisions, AHeadWithOneCourtRankHasNoneToSpare) {
  world.courtRankTable();
  MCommander& head = gCommanders[0];
  MCommander& wavering = retainer(10, "家", "臣", *castles[1], 1);
  wavering.iSetLoyalty(50);
  gWorld.pCourtRank(100)->pSetHolder(head);
  EXPECT_TRUE(me->pSpareCourtRank(MCommanderHandle()).bIsNone());
  // Whether a reward is given depends on the draw, so 30 seeds are tried to show that the only
  // rank stays with the head.
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    gRandomSeed = seed;
    me->vRewardRetainerWithRank();
  }
  EXPECT_EQ(wavering.iCourtRanksHeld(), 0);

  // With ranks 100, 150 and 200 the head can spare one. A higher number is a lower rank, so 200
  // goes first, which is gCourtRanks[199].
  gWorld.pCourtRank(150)->pSetHolder(head);
  gWorld.pCourtRank(200)->pSetHolder(head);
  EXPECT_EQ(me->pSpareCourtRank(MCommanderHandle()).pGet(), &gCourtRanks[199]) << "his lowest";
  EXPECT_EQ(me->pRetainerToReward(MCourtRankHandle()).pGet(), &wavering);
  // The loop ends at the first reward, so the retainer holds exactly one rank afterwards.
  for (uint32_t seed = 1; seed <= 30 && wavering.iCourtRanksHeld() == 0; ++seed) {
    gRandomSeed = seed;
    me->vRewardRetainerWithRank();
  }
  EXPECT_EQ(wavering.iCourtRanksHeld(), 1);
}

TEST_F(HouseDecisions, TheRetainerToRewardIsOfThisHouseWhoseeverTurnItIs) {
  MCommander& mine = retainer(10, "家", "臣", *castles[1], 1);
  mine.iSetLoyalty(50);
  MCommander& theirs = retainer(11, "他", "臣", *castles[2], 1);
  theirs.iSetLoyalty(10);
  // It is house 2's turn, and its retainer has the lower loyalty, 10 against 50. A search that
  // followed the current house would pick him.
  world.current(houses[2]);
  EXPECT_EQ(me->pRetainerToReward(MCourtRankHandle()).pGet(), &mine);
  mine.iSetLoyalty(80);
  EXPECT_TRUE(me->pRetainerToReward(MCourtRankHandle()).bIsNone()) << "loyalty 80 does not waver";
}

TEST_F(HouseDecisions, TheEnvoyIsTheBestPoliticianWithoutAUnitIfGoodEnough) {
  MCommander& a = retainer(10, "家", "甲", *castles[1], 1);
  MCommander& b = retainer(11, "家", "乙", *castles[1], 1);
  a.iSetPolitics(60);
  b.iSetPolitics(80);
  // The head has the highest politics of all, so he would be returned if he were not left out.
  gCommanders[0].iSetPolitics(100);
  EXPECT_EQ(me->pBestPoliticianIfAtLeast(70).pGet(), &b) << "the daimyo is no envoy";
  EXPECT_TRUE(me->pBestPoliticianIfAtLeast(81).bIsNone());
  // A minimum of 0 excludes nobody by ability; house 5 has only its head, who does not count.
  EXPECT_TRUE(houses[5]->pBestPoliticianIfAtLeast(0).bIsNone()) << "a house without retainers";
}

TEST_F(HouseDecisions, ThePrincessOfferedIsTheOldest) {
  MCommander& head = gCommanders[0];
  MCommander& younger = world.person(705, "家", "若", STATUS_PRINCESS);
  MCommander& elder = world.person(706, "家", "姉", STATUS_PRINCESS);
  // Father number 1 is the head of this house, and this is what ties both princesses to it.
  younger.iSetFatherNumber(1);
  elder.iSetFatherNumber(1);
  younger.iSetBirthYear(1550);
  // The older princess sits in the later record, so taking the first one found would give the
  // wrong answer.
  elder.iSetBirthYear(1545);
  EXPECT_EQ(me->pFirstPrincessForMarriage().pGet(), &elder);
  (void)head;
  EXPECT_TRUE(houses[2]->pFirstPrincessForMarriage().bIsNone());
}

// The music is only remembered while it is switched off, which shows what was
// asked of the manager: played now or queued as the next piece.
TEST_F(HouseDecisions, TheHousesThemeComesFromItsSlotOrItsRegion) {
  vResetAvMgrForTest();
  world.region(castles[1]->pPosition(), 4);
  world.region(castles[2]->pPosition(), 8);
  gWorld.vSetPlayerSlot(0, *me);
  me->bMarkPlayer();
  // -1 means that no theme is chosen for slot 0, so the region of the castle decides: region 4
  // gives theme 5.
  gGameState.iSetMainTheme(0, -1);
  EXPECT_EQ(me->iPlayRegionTheme(), 5);
  EXPECT_EQ(gAvMgr.currentMusic, 5) << "a player's house plays its theme now";

  gGameState.iSetMainTheme(0, 11);
  EXPECT_EQ(me->iPlayRegionTheme(), 11) << "the theme chosen for the slot";

  // The slot is emptied and the player mark removed, so that no house is played by a person and
  // the queueing branch is reached.
  gWorld.vSetPlayerSlot(0, MHouseHandle());
  me->bUnmarkPlayer();
  gWorld.turnOrder.pSetAt(0, *me);
  gWorld.turnOrder.pSetAt(1, *houses[2]);
  // The reset drops the music asked for above, so currentMusic at -1 shows that the computer's
  // house only queued its theme.
  vResetAvMgrForTest();
  EXPECT_EQ(houses[2]->iPlayRegionTheme(), 7);
  EXPECT_EQ(gAvMgr.queuedMusic, 7) << "a computer house queues its theme when nobody plays";
  EXPECT_EQ(gAvMgr.currentMusic, -1);

  world.region(castles[2]->pPosition(), 12);
  EXPECT_EQ(houses[2]->iPlayRegionTheme(), -1) << "a cell outside the regions plays nothing";
}

}  // namespace
