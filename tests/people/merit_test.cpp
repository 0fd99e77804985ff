// Merit and rank, loyalty rolls and the monthly loyalty, age and service, the
// affinity distance and the order of aptitudes.
#include <gtest/gtest.h>

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "units/unit.h"
#include "platform/util.h"
#include "world/game_state.h"
#include "world/world.h"
#include "tests/support/world_builder.h"
#include "ui/message.h"
#include "tests/support/game_test.h"

namespace {

// Exercises the rules that move a retainer's merit, rank and loyalty, along with his age, affinity
// distance and aptitude order, on one house with a daimyo and a retainer in a single castle in
// 1560. The tests set fields on the records, call one rule and compare both its return value and
// what it stored, since some rules only return a figure. Merit gains depend on who plays the house
// and on the global hard level, so the fixture resets the game state afterwards. Loyalty rules
// also read the castle's gold and the daimyo's affinity, so the tests set those before the call.
class Merit : public zmtest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // No message data: a promotion's words come out empty and show nothing.
    vResetMessagesForTest();
    vLoadResidentMessages(1);
    // The loyalty rolls draw from a shared generator, and a fixed start makes the same draws come
    // in each run.
    vResetRandomForTest();
    world.calendar(1560, 5);
    head = &world.person(1, "織田", "信長");
    oda = &world.house(4, *head);
    castle = &world.castle(5, "岐阜", oda);
    // Both persons stay in the same castle because its pay points are summed over the people
    // there, which the unpaid months below depend on.
    world.stay(*head, *castle);
    retainer = &world.person(10, "羽柴", "秀吉");
    world.stay(*retainer, *castle);
  }
  void TearDown() override {
    vResetMessagesForTest();
    // The game state is global, so a hard level set by one test would otherwise change the merit
    // gains of the next.
    gGameState.vResetForTest();
    GameTest::TearDown();
  }

  zmtest::WorldBuilder world;
  MCommander* head = nullptr;
  MHouse* oda = nullptr;
  MCastle* castle = nullptr;
  MCommander* retainer = nullptr;
};

TEST_F(Merit, ComputerHousesGainMeritFasterAtTheUpperDifficultyFasterStill) {
  struct Case {
    bool player;
    bool hard;
    int32_t gained;
  };
  // A gain of 30 is doubled for a computer house and tripled at the hard level, while a player's
  // house gets the plain 30 at either level.
  for (const Case& k : {Case{false, false, 60}, Case{false, true, 90}, Case{true, false, 30}, Case{true, true, 30}}) {
    if (k.player) {
      oda->bMarkPlayer();
    } else {
      oda->bUnmarkPlayer();
    }
    if (k.hard) {
      gGameState.iSetHardLevel();
    } else {
      gGameState.iClearHardLevel();
    }
    retainer->iSetMerit(100);
    EXPECT_EQ(retainer->iGainMerit(30, false), 100 + k.gained) << k.player << k.hard;
  }
  // The loop ends on a player's house, so this gain is 480 + 30 = 510, which is cut to 500.
  retainer->iSetMerit(480);
  EXPECT_EQ(retainer->iGainMerit(30, false), 500) << "capped at the limit";
  EXPECT_EQ(gCommanders[99].iGainMerit(30, false), 0) << "a record not in use";
}

TEST_F(Merit, APromotionRaisesLoyaltyByRankAndAffinity) {
  // A player's house takes the gain unmultiplied, so 140 + 10 lands exactly on 150, the merit that
  // makes a commander here.
  oda->bMarkPlayer();
  head->iSetAffinity(0);
  struct Case {
    int32_t affinity;
    int32_t loyaltyGain;
  };
  // d = 8: 2 + (8 - 8) / 2 + 1; d = 0: 2 + (8 - 0) / 2 + 1.
  for (const Case& k : {Case{8, 3}, Case{0, 7}}) {
    retainer->iSetAffinity(k.affinity);
    retainer->iSetRank(RANK_SAMURAI_GENERAL);
    retainer->iSetMerit(140);
    retainer->iSetLoyalty(50);
    EXPECT_EQ(retainer->iGainMerit(10, true), 150);
    EXPECT_EQ(retainer->iRank(), RANK_COMMANDER);
    EXPECT_EQ(retainer->iLoyalty(), 50 + k.loyaltyGain) << "affinity " << k.affinity;
  }
  // No promotion, no loyalty; without the flag the rank stays.
  retainer->iSetLoyalty(50);
  // Merit goes on from the 150 left by the last case. He already is a commander, so 160 brings
  // neither a new rank nor loyalty.
  EXPECT_EQ(retainer->iGainMerit(10, true), 160);
  EXPECT_EQ(retainer->iLoyalty(), 50);
  retainer->iSetMerit(290);
  retainer->iGainMerit(20, false);
  EXPECT_EQ(retainer->iRank(), RANK_COMMANDER);
}

TEST_F(Merit, TheRankFollowsTheMeritOnlyWhenUpdated) {
  retainer->iSetRank(RANK_ELDER);
  retainer->iSetMerit(300);
  // Lowering merit leaves the rank alone; 299 no longer carries an elder, but that shows only
  // after the update, which returns the change in ranks rather than the new rank.
  retainer->iLowerMerit(1);
  EXPECT_EQ(retainer->iRank(), RANK_ELDER);
  EXPECT_EQ(retainer->iUpdateRankFromMerit(), -1);
  EXPECT_EQ(retainer->iRank(), RANK_COMMANDER);
  retainer->iSetMerit(500);
  EXPECT_EQ(retainer->iUpdateRankFromMerit(), 2);
  EXPECT_EQ(retainer->iRank(), RANK_SENIOR_ELDER) << "merit never makes a daimyo";

  // For a daimyo the update works the other way round: it puts the merit back to 500 and reports
  // no change.
  head->iSetMerit(10);
  EXPECT_EQ(head->iUpdateRankFromMerit(), 0);
  EXPECT_EQ(head->iMerit(), 500) << "a daimyo's merit is pinned";
  MCommander& ronin = world.person(11, "浪", "人", STATUS_RONIN);
  // A ronin is passed over, so even 400 merit leaves him at rank 0.
  ronin.iSetMerit(400);
  EXPECT_EQ(ronin.iUpdateRankFromMerit(), 0);
  EXPECT_EQ(ronin.iRank(), 0);
}

TEST_F(Merit, HalvingMeritReranksAndCutsTheArmy) {
  retainer->iSetRank(RANK_SENIOR_ELDER);
  retainer->iSetMerit(450);
  world.unit(1, *retainer, castle, 0, MPoint(3, 3));
  world.finish();
  const MUnitHandle army(gUnits[0]);
  army->iSetSectionSoldiers(0, 1000);
  army->iSetSectionSoldiers(1, 400);
  // 450 / 2 = 225 drops him two ranks, to commander. The unit he leads is cut in the same call:
  // the section of 1000 falls to the new limit of 600, while the one of 400 is under it and stays.
  EXPECT_EQ(retainer->iHalveMeritAndRerank(), RANK_COMMANDER);
  EXPECT_EQ(retainer->iMerit(), 225);
  EXPECT_EQ(army->iSectionSoldiers(0), 600) << "3000 / 5 for the new rank";
  EXPECT_EQ(army->iSectionSoldiers(1), 400);

  MCommander& ronin = world.person(11, "浪", "人", STATUS_RONIN);
  ronin.iSetRank(3);
  ronin.iSetMerit(300);
  // A ronin keeps both merit and rank, and the call returns the rank he has; -1 is kept for a
  // record not in use.
  EXPECT_EQ(ronin.iHalveMeritAndRerank(), 3);
  EXPECT_EQ(ronin.iMerit(), 300);
  EXPECT_EQ(gCommanders[99].iHalveMeritAndRerank(), -1);
}

TEST_F(Merit, PromotingOneRankStopsBelowTheDaimyo) {
  retainer->iSetRank(RANK_ELDER);
  // The return value is the rank after the call, not the change, so a second call at the ceiling
  // gives the same answer.
  EXPECT_EQ(retainer->iPromoteOneRank(), RANK_SENIOR_ELDER);
  EXPECT_EQ(retainer->iPromoteOneRank(), RANK_SENIOR_ELDER);
  MCommander& ronin = world.person(11, "浪", "人", STATUS_RONIN);
  EXPECT_EQ(ronin.iPromoteOneRank(), 0);
  EXPECT_EQ(gCommanders[99].iPromoteOneRank(), -1);
}

TEST_F(Merit, AgeServiceAndDebut) {
  struct Case {
    int32_t born;
    int32_t age;
  };
  // The birth year counts as one: 1560 - 1530 + 1 = 31. A birth in 1565 would give -4 and is
  // raised to 1.
  for (const Case& k : {Case{1560, 1}, Case{1565, 1}, Case{1530, 31}}) {
    retainer->iSetBirthYear(k.born);
    EXPECT_EQ(retainer->iAge(), k.age) << k.born;
  }
  // Service counts its first year too, 1560 - 1550 + 1 = 11, and a ronin serves nobody.
  retainer->iSetServiceYear(1550);
  EXPECT_EQ(retainer->iYearsServed(), 11);
  MCommander& ronin = world.person(11, "浪", "人", STATUS_RONIN);
  EXPECT_EQ(ronin.iYearsServed(), 0);
  retainer->iSetDebutYear(1561);
  EXPECT_FALSE(retainer->bHasDebuted());
  retainer->iSetDebutYear(1560);
  EXPECT_TRUE(retainer->bHasDebuted());
}

TEST_F(Merit, TheAffinityDistanceRunsRoundACircleOf16) {
  struct Case {
    int32_t a;
    int32_t b;
    int32_t distance;
  };
  // The shorter way round counts, so 0 and 9 are 16 - 9 = 7 apart and no pair is further apart
  // than 8.
  for (const Case& k : {Case{0, 8, 8}, Case{0, 9, 7}, Case{15, 0, 1}, Case{3, 3, 0}, Case{2, 12, 6}}) {
    head->iSetAffinity(k.a);
    retainer->iSetAffinity(k.b);
    EXPECT_EQ(head->iAffinityDistance(*retainer), k.distance) << k.a << " " << k.b;
    EXPECT_EQ(retainer->iAffinityDistance(*head), k.distance);
  }
  EXPECT_EQ(head->iAffinityDistance(MCommanderHandle()), 0);
}

TEST_F(Merit, ALoyaltyRollLiesBetween40And77) {
  head->iSetAffinity(0);
  retainer->iSetAffinity(5);
  vResetRandomForTest();
  // The first draw is taken here and the generator set back, so the roll below uses the same
  // number.
  const int32_t draw = iRandomBelow(30);
  vResetRandomForTest();
  EXPECT_EQ(retainer->iRollLoyaltyFor(*oda), draw - 5 + 48);
  EXPECT_EQ(retainer->iLoyalty(), draw - 5 + 48);
  retainer->iSetAffinity(8);
  // At distance 8 the roll runs from 0 - 8 + 48 = 40 to 29 - 8 + 48 = 69; the upper bound of 77
  // needs distance 0.
  for (int32_t i = 0; i < 200; ++i) {
    const int32_t v = retainer->iRollLoyaltyFor(*oda);
    EXPECT_GE(v, 40);
    EXPECT_LE(v, 77);
  }
  retainer->iRollLoyaltyFor(MHouseHandle());
  EXPECT_GE(retainer->iLoyalty(), 48) << "no head: distance 0";
}

TEST_F(Merit, TheMonthlyLoyaltyOfAPaidCastleRisesToItsLevel) {
  castle->iSetGold(1000);
  head->iSetAffinity(0);
  retainer->iSetAffinity(0);
  retainer->iSetDuty(0);
  retainer->iSetLoyalty(99);
  EXPECT_EQ(retainer->iMonthlyLoyalty(), 99) << "no rise at or above 95 - distance";
  retainer->iSetLoyalty(50);
  EXPECT_EQ(retainer->iMonthlyLoyalty(), 52) << "50 + (0 - 0 + 7) / 7 + 1";
  retainer->iSetAffinity(7);
  retainer->iSetDuty(3);
  // Integer division turns 11 / 7 into 1, the same step as 7 / 7 above.
  EXPECT_EQ(retainer->iMonthlyLoyalty(), 52) << "50 + (7 - 3 + 7) / 7 + 1";
  EXPECT_EQ(retainer->iLoyalty(), 50) << "the castle's upkeep stores it, not this";
}

TEST_F(Merit, TheMonthlyLoyaltyOfAnUnpaidCastleFallsByRank) {
  castle->iSetGold(0);
  head->iSetRank(RANK_DAIMYO);
  retainer->iSetRank(RANK_COMMANDER);
  retainer->iSetLoyalty(50);
  // Expense 6 × 3 = 18 against no gold; pay points 6 (daimyo) + 3.
  EXPECT_EQ(castle->iGoldExpense(), 18);
  EXPECT_EQ(castle->iPayPoints(3), 9);
  // The loss is his rank's share of the shortfall and one more: 3 * 18 / 9 + 1 = 7, leaving 43.
  EXPECT_EQ(retainer->iMonthlyLoyalty(), 50 + 3 * (0 - 18) / 9 - 1);
}

TEST_F(Merit, NoPayPointsNeverDivideByZero) {
  // Ranks out of their range, as a damaged file may hold them: the daimyo's -3
  // cancels the retainer's pay points, and a third person has no rank at all.
  castle->iSetGold(0);
  head->iSetRank(-3);
  retainer->iSetRank(1);
  MCommander& nobody = world.person(11, "無", "位");
  world.stay(nobody, *castle);
  nobody.iSetRank(-1);
  nobody.iSetLoyalty(40);
  // These two checks make sure the call really meets a shortfall with zero points to share it
  // over; only the flat loss of 1 then remains.
  ASSERT_EQ(castle->iPayPoints(3), 0);
  ASSERT_GT(castle->iGoldExpense(), castle->iGold());
  EXPECT_EQ(nobody.iMonthlyLoyalty(), 39);
}

TEST_F(Merit, APromiseToDefectWeighsOnlyWithDistanceAndLittleDuty) {
  castle->iSetGold(1000);
  retainer->iSetLoyalty(90);  // at or above 95 - 8: no monthly rise
  retainer->bSetPromisedDefection();
  retainer->iSetDuty(15);
  retainer->iSetAffinity(8);
  head->iSetAffinity(0);
  for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(retainer->iMonthlyLoyalty(), 90) << "full duty never falls";
  retainer->iSetDuty(0);
  bool fell = false;
  // The monthly figure is not stored, so each call starts from 90 again and one fall in 50 tries
  // is enough.
  for (int32_t i = 0; i < 50; ++i) fell = fell || retainer->iMonthlyLoyalty() < 90;
  EXPECT_TRUE(fell);
}

TEST_F(Merit, AptitudesInOrder) {
  struct Case {
    int32_t foot;
    int32_t cavalry;
    int32_t gun;
    int32_t first;
    int32_t second;
    int32_t third;
  };
  // The results are 0 for foot, 1 for cavalry and 2 for gun. Equal aptitudes keep that order, so
  // 1, 6, 1 gives cavalry, foot, gun.
  const Case cases[] = {{5, 5, 3, 0, 1, 2}, {2, 4, 6, 2, 1, 0}, {4, 2, 6, 2, 0, 1}, {1, 6, 1, 1, 0, 2}};
  for (const Case& k : cases) {
    retainer->iSetFootAptitude(k.foot);
    retainer->iSetCavalryAptitude(k.cavalry);
    retainer->iSetGunAptitude(k.gun);
    EXPECT_EQ(retainer->iAptitudeByOrder(0), k.first);
    EXPECT_EQ(retainer->iAptitudeByOrder(1), k.second);
    EXPECT_EQ(retainer->iAptitudeByOrder(2), k.third);
  }
  EXPECT_EQ(gCommanders[99].iAptitudeByOrder(0), 0);
}

}  // namespace
