// Ties between houses: relations, alliance counters and their monthly decay,
// marriages, relief pairings and borders.
#include <gtest/gtest.h>

#include <vector>

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "people/people_tables.h"
#include "tests/support/world_builder.h"
#include "tests/support/game_test.h"

namespace {

// Checks the ties one house record keeps towards another: relation, alliance counter, marriage
// tie, relief pairing and shared borders. The fixture gives each test three houses that have heads
// but no castles, so border tests place their own. Ties are stored per side, so a test sets one
// side, calls a one-sided or both-sided form, and then reads both houses to see which changed.
// Marriage lifts the cap on alliance counters, and affinity, relation and court enmity set how
// fast they decay. Index 40 of gHouses stays unused throughout and stands for a house that must be
// refused.
class HouseTies : public zmtest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    world.calendar(1560, 5);
    oda = &world.house(1, world.person(1, "織田", "信長"));
    imagawa = &world.house(2, world.person(2, "今川", "義元"));
    takeda = &world.house(3, world.person(3, "武田", "信玄"));
  }

  zmtest::WorldBuilder world;
  MHouse* oda = nullptr;
  MHouse* imagawa = nullptr;
  MHouse* takeda = nullptr;
};

TEST_F(HouseTies, RelationsStayWithinZeroToFifteen) {
  struct Case {
    int32_t start;
    int32_t add;
    int32_t sub;
    int32_t expected;
  };
  // Each row runs start, then add, then sub. A zero amount means the step is skipped, so a row
  // tries one operation at a time.
  const Case cases[] = {
      {13, 5, 0, 15},  // raised to the top
      {3, 0, 5, 0},    // lowered to the bottom
      {9, 0, 4, 5},
      {9, 0, -1, 0},   // a negative amount taken away counts as huge
      {9, -20, 0, 0},  // a negative amount added never goes below 0
  };
  for (const Case& c : cases) {
    // The setter answers the value it stored. Setting it again for each row also keeps the
    // previous row's result from leaking in.
    ASSERT_EQ(oda->iSetRelation(*imagawa, c.start), c.start);
    if (c.add != 0) oda->iAddRelation(*imagawa, c.add);
    if (c.sub != 0) oda->iSubRelation(*imagawa, c.sub);
    EXPECT_EQ(oda->iRelation(*imagawa), c.expected) << c.start << " + " << c.add << " - " << c.sub;
  }
  EXPECT_EQ(imagawa->iRelation(*oda), 0) << "one-sided forms leave the other side alone";
}

TEST_F(HouseTies, SettersRefuseValuesOutsideTheirRange) {
  oda->iSetRelation(*imagawa, 7);
  // A refusal answers 0, which is also a legal relation, so the answer alone can't prove that
  // nothing was written. The 7 set before must still be read back afterwards.
  EXPECT_EQ(oda->iSetRelation(*imagawa, 16), 0);
  EXPECT_EQ(oda->iSetRelation(*imagawa, -1), 0);
  EXPECT_EQ(oda->iRelation(*imagawa), 7);

  // Only Oda's side of the tie is set, and that is enough to lift Oda's cap towards Imagawa from
  // 36 to 255. Takeda stays unmarried and shows the lower cap.
  oda->iSetMarriageTie(*imagawa, 1);
  EXPECT_EQ(oda->iSetMarriageTie(*imagawa, 2), 0);
  EXPECT_EQ(oda->iMarriageTie(*imagawa), 1);

  EXPECT_EQ(oda->iSetAlliancePoints(*takeda, 37), 0) << "36 is the cap without a marriage";
  EXPECT_EQ(oda->iSetAlliancePoints(*takeda, -1), 0);
  EXPECT_EQ(oda->iAlliancePoints(*takeda), 0);
  EXPECT_EQ(oda->iSetAlliancePoints(*imagawa, 255), 255) << "a marriage raises the cap";
  EXPECT_EQ(oda->iSetAlliancePoints(*imagawa, 256), 0);
  EXPECT_EQ(oda->iAlliancePoints(*imagawa), 255);

  // The none house and a house not in use take nothing.
  EXPECT_EQ(oda->iSetRelation(MHouseHandle(), 5), 0);
  EXPECT_EQ(oda->iSetAlliancePoints(gHouses[40], 10), 0);
  EXPECT_EQ(gHouses[40].iSetRelation(*oda, 5), 0);
  EXPECT_EQ(gHouses[40].iRelation(*oda), 0);
}

TEST_F(HouseTies, BothSidedFormsChangeBothAndAnswerTheOthersSide) {
  oda->iSetRelation(*imagawa, 10);
  imagawa->iSetRelation(*oda, 2);
  // Both sides move by the same amount and the answer is Imagawa's new value: Oda goes 10 to 13
  // and Imagawa 2 to 5. Taking 4 away then leaves 9 and 1, and answers 1.
  EXPECT_EQ(oda->iAddRelationBoth(*imagawa, 3), 5);
  EXPECT_EQ(oda->iRelation(*imagawa), 13);
  EXPECT_EQ(oda->iSubRelationBoth(*imagawa, 4), 1);
  EXPECT_EQ(oda->iRelation(*imagawa), 9);
  oda->vSetRelationBoth(*imagawa, 6);
  EXPECT_EQ(imagawa->iRelation(*oda), 6);
  // The first value is for this house and the second for the other. Since 20 is above 15, Imagawa
  // keeps the 6 it had, while the 3 for Oda is accepted and answered.
  EXPECT_EQ(oda->iSetRelationPair(*imagawa, 3, 20), 3) << "each side is refused on its own";
  EXPECT_EQ(imagawa->iRelation(*oda), 6);
}

TEST_F(HouseTies, FriendshipPercentOfEachRelation) {
  // The scale has two slopes: 10 percent a step up to relation 5, then 5 percent a step up to 15.
  // Relation 7 gives 50 + 2 x 5 = 60.
  const int32_t expected[16] = {0, 10, 20, 30, 40, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 100};
  for (int32_t r = 0; r <= 15; ++r) {
    oda->iSetRelation(*imagawa, r);
    EXPECT_EQ(oda->iFriendshipPercent(*imagawa), expected[r]) << "relation " << r;
  }
  EXPECT_EQ(oda->iFriendshipPercent(MHouseHandle()), 0);
}

TEST_F(HouseTies, ConcludingAnAllianceAddsUpToThePairsCap) {
  oda->pSetTargetHouse(*imagawa);
  imagawa->pSetTargetHouse(*oda);
  // Takeda aims at Oda too but is no party to the alliance, so its target shows that only plans
  // between the two partners are dropped.
  takeda->pSetTargetHouse(*oda);
  EXPECT_TRUE(oda->bConcludeAlliance(*imagawa));
  EXPECT_EQ(oda->iAlliancePoints(*imagawa), 36);
  EXPECT_EQ(imagawa->iAlliancePoints(*oda), 36);
  EXPECT_TRUE(oda->pTargetHouse().bIsNone()) << "a house gives up its plans against its new ally";
  EXPECT_TRUE(imagawa->pTargetHouse().bIsNone());
  EXPECT_EQ(takeda->pTargetHouse().pGet(), oda) << "a third house keeps its target";
  EXPECT_TRUE(oda->bIsAllianceFull(*imagawa));

  oda->bConcludeAlliance(*imagawa);
  EXPECT_EQ(oda->iAlliancePoints(*imagawa), 36) << "unmarried houses stay at 36";

  // With the marriage cap of 255, two conclusions add up from 0 to 36 and then 72. The unmarried
  // pair above stopped at 36 on its second one.
  world.marry(*oda, *takeda);
  oda->bConcludeAlliance(*takeda);
  oda->bConcludeAlliance(*takeda);
  EXPECT_EQ(oda->iAlliancePoints(*takeda), 72);
  EXPECT_EQ(takeda->iAlliancePoints(*oda), 72);

  EXPECT_FALSE(oda->bConcludeAlliance(gHouses[40])) << "a house not in use is refused";
}

TEST_F(HouseTies, AllianceTestsReadThisHousesSideOnly) {
  oda->iSetAlliancePoints(*imagawa, 5);
  EXPECT_TRUE(oda->bIsAlliedWith(*imagawa));
  EXPECT_FALSE(imagawa->bIsAlliedWith(*oda));
  EXPECT_TRUE(imagawa->bIsNotAllied(*oda));
  EXPECT_FALSE(oda->bIsAllianceFull(*imagawa));
  EXPECT_FALSE(oda->bIsAlliedWith(*oda)) << "no house is allied with itself";
  // For the house itself both tests answer no, so bIsNotAllied can't be replaced by the negation
  // of bIsAlliedWith.
  EXPECT_FALSE(oda->bIsNotAllied(*oda));
  EXPECT_EQ(oda->iAllianceMax(*oda), 36);

  EXPECT_FALSE(oda->bIsAlliedWithAll());
  // A single point counts as an alliance. Takeda was the last house in use without one, so the
  // answer turns to yes.
  oda->iSetAlliancePoints(*takeda, 1);
  EXPECT_TRUE(oda->bIsAlliedWithAll());
  EXPECT_FALSE(gHouses[40].bIsAlliedWithAll());
}

TEST_F(HouseTies, TheOnlyHouseLeftIsAlliedWithAll) {
  // Taking the heads away is enough to put both houses out of use. Oda has no alliance points with
  // either, yet the answer is yes because no other house is left to ask about. The asking house
  // must itself be in use, as the free record above shows.
  imagawa->pSetHeadRaw(MCommanderHandle());
  takeda->pSetHeadRaw(MCommanderHandle());
  EXPECT_TRUE(oda->bIsAlliedWithAll());
}

TEST_F(HouseTies, AlliancesAddAndLoseCountersWithinTheirCaps) {
  // The 50 is cut to the cap of 36 on both sides. Taking 30 from both leaves 6 each, and the
  // one-sided form then takes 10 from Oda's 6 and stops at 0, leaving Imagawa's 6 alone.
  EXPECT_EQ(oda->iAddAlliancePointsBoth(*imagawa, 50), 36);
  EXPECT_EQ(oda->iSubAlliancePointsBoth(*imagawa, 30), 6);
  EXPECT_EQ(oda->iSubAlliancePoints(*imagawa, 10), 0);
  EXPECT_EQ(imagawa->iAlliancePoints(*oda), 6);
}

TEST_F(HouseTies, MonthlyDecayAndMonthsLeft) {
  // Affinities 0 and 8 lie as far apart as the circle allows.
  oda->pHead()->iSetAffinity(0);
  imagawa->pHead()->iSetAffinity(8);
  ASSERT_EQ(oda->iHeadAffinity(*imagawa), 8);
  struct Case {
    int32_t counter;
    int32_t relation;
    bool odaCourtEnemy;
    bool imagawaCourtEnemy;
    int32_t decay;
    int32_t months;
  };
  // Months left are the counter divided by the decay, rounded up: 36 / 8 gives 5 and 1 / 4 gives
  // 1. Relation 15 lowers the decay to (8 - 15 + 15) / 7 + 1 = 2. The decay doesn't depend on the
  // counter, so an empty one still answers 4, with 0 months left.
  const Case cases[] = {
      {36, 0, false, false, 4, 9},  // (8 - 0 + 15) / 7 + 1
      {36, 0, true, false, 8, 5},   // one court enemy doubles it
      {36, 0, false, true, 8, 5},
      {36, 0, true, true, 4, 9},    // both branded: no doubling
      {36, 15, false, false, 2, 18},
      {0, 0, false, false, 4, 0},
      {1, 0, false, false, 4, 1},
  };
  for (const Case& c : cases) {
    oda->iSetAlliancePoints(*imagawa, c.counter);
    oda->iSetRelation(*imagawa, c.relation);
    // Each row marks or unmarks both houses explicitly, since a brand left over from the row
    // before would change the doubling.
    c.odaCourtEnemy ? oda->bMarkCourtEnemy() : oda->bUnmarkCourtEnemy();
    c.imagawaCourtEnemy ? imagawa->bMarkCourtEnemy() : imagawa->bUnmarkCourtEnemy();
    EXPECT_EQ(oda->iAllianceMonthlyDecay(*imagawa), c.decay) << "counter " << c.counter << " relation " << c.relation;
    EXPECT_EQ(oda->iAllianceMonthsLeft(*imagawa), c.months) << "counter " << c.counter << " relation " << c.relation;
  }
  // Equal affinities are 0 apart, so the decay is (0 - 15 + 15) / 7 + 1 = 1.
  oda->pHead()->iSetAffinity(3);
  imagawa->pHead()->iSetAffinity(3);
  oda->iSetRelation(*imagawa, 15);
  oda->bUnmarkCourtEnemy();
  imagawa->bUnmarkCourtEnemy();
  EXPECT_EQ(oda->iAllianceMonthlyDecay(*imagawa), 1) << "a close, friendly pair loses 1";
  EXPECT_EQ(oda->iAllianceMonthlyDecay(gHouses[40]), 0);
  EXPECT_EQ(oda->iAllianceMonthsLeft(gHouses[40]), 0);
}

TEST_F(HouseTies, EndingAnAllianceDissolvesReliefBetweenThePairOnly) {
  // Oda is relieved by Imagawa; Takeda is relieved by Oda.
  oda->bConcludeAlliance(*imagawa);
  oda->vPairRelief(*imagawa);
  // Oda now stands in two pairings at once, relieved by Imagawa and aiding Takeda. Ending one must
  // look at who the partner is, not just clear Oda's fields.
  takeda->vPairRelief(*oda);
  ASSERT_TRUE(oda->bIsRelievedBy(*imagawa));
  ASSERT_TRUE(takeda->bIsRelievedBy(*oda));

  // The call does its work and still answers false, so the result must not be read as a failure.
  EXPECT_FALSE(imagawa->bEndAlliance(*oda)) << "ending answers no";
  EXPECT_EQ(oda->iAlliancePoints(*imagawa), 0);
  EXPECT_EQ(imagawa->iAlliancePoints(*oda), 0);
  EXPECT_TRUE(oda->pReliefHouse().bIsNone()) << "the pairing ends from the aiding side too";
  EXPECT_TRUE(imagawa->pAidedHouse().bIsNone());
  EXPECT_TRUE(takeda->bIsRelievedBy(*oda)) << "a pairing with a third house stays";

  // These two never concluded an alliance, yet the call still dissolves their relief pairing, this
  // time called from the relieved side.
  takeda->bEndAlliance(*oda);
  EXPECT_FALSE(takeda->bIsRelievedBy(*oda));
  EXPECT_TRUE(oda->pAidedHouse().bIsNone());
}

TEST_F(HouseTies, ANewReliefPairingReplacesTheOldOne) {
  oda->vPairRelief(*imagawa);
  // A house has one reliever at a time. The new pairing must also clear Imagawa's link back, or
  // Imagawa would still name Oda as the house it aids.
  oda->vPairRelief(*takeda);
  EXPECT_TRUE(oda->bIsRelievedBy(*takeda));
  EXPECT_FALSE(oda->bIsRelievedBy(*imagawa));
  EXPECT_TRUE(imagawa->pAidedHouse().bIsNone());
  oda->vEndRelief();
  EXPECT_TRUE(oda->pReliefHouse().bIsNone());
  EXPECT_TRUE(takeda->pAidedHouse().bIsNone());
}

TEST_F(HouseTies, MarriagesRaiseTheCapAndEndOnBothSides) {
  takeda->pSetTargetHouse(*oda);
  EXPECT_TRUE(oda->bConcludeMarriage(*takeda));
  EXPECT_TRUE(oda->bIsMarriedTo(*takeda));
  EXPECT_TRUE(takeda->bIsMarriedTo(*oda));
  EXPECT_TRUE(takeda->pTargetHouse().bIsNone());
  EXPECT_FALSE(oda->bIsAlliedWith(*takeda)) << "a marriage makes no alliance";
  EXPECT_EQ(oda->iAllianceMax(*takeda), 255);
  EXPECT_TRUE(oda->bConcludeMarriageSetRelations(*imagawa, 12, 9));
  EXPECT_EQ(oda->iRelation(*imagawa), 12);
  EXPECT_EQ(imagawa->iRelation(*oda), 9);

  EXPECT_FALSE(takeda->bEndMarriage(*oda));
  EXPECT_FALSE(oda->bIsMarriedTo(*takeda));
  EXPECT_FALSE(takeda->bIsMarriedTo(*oda));
  // The tie with Takeda is already gone, so this ends the one with Imagawa, and the check reads it
  // from Imagawa's side.
  oda->bEndAllMarriages();
  EXPECT_EQ(imagawa->iMarriageTie(*oda), 0);
}

TEST_F(HouseTies, ANewHousesRelationsComeFromTheHeadsAffinities) {
  oda->pHead()->iSetAffinity(0);
  imagawa->pHead()->iSetAffinity(3);
  takeda->pHead()->iSetAffinity(8);
  // The argument names the house the new one broke away from, and that pair gets 0 although its
  // heads are closer (3 apart) than Oda's and Takeda's (8 apart), who get 4 on both sides.
  oda->vRelationsFromAffinity(*imagawa);
  EXPECT_EQ(oda->iRelation(*imagawa), 0) << "the house it left";
  EXPECT_EQ(imagawa->iRelation(*oda), 0);
  EXPECT_EQ(oda->iRelation(*takeda), 4);
  EXPECT_EQ(takeda->iRelation(*oda), 4);
}

TEST_F(HouseTies, HousesBorderThroughTheirCastles) {
  const int32_t id = 1;
  // The table is indexed by castle number less one and holds castle numbers. Taking the neighbour
  // from it keeps the test free of a fixed map, and the assertion stops the test before a 0 could
  // be used as a castle number.
  const int32_t neighbour = gCastleNeighbours[id - 1][0];
  ASSERT_GT(neighbour, 0);
  EXPECT_FALSE(oda->bBordersHouse(*imagawa)) << "a house without castles borders nobody";
  world.castle(id, "城", oda);
  world.castle(neighbour, "隣", imagawa);
  EXPECT_TRUE(oda->bBordersHouse(*imagawa));
  EXPECT_FALSE(oda->bBordersHouse(*takeda));
  EXPECT_FALSE(oda->bBordersHouse(gHouses[40]));
}

// A walk that asks about every house takes the house's border owners once: they
// answer as bBordersHouse for each house, follow a castle changing hands when taken
// again, and taken before the change they are caught by the check.
TEST_F(HouseTies, BorderOwnersTakenOnceAnswerAsTheWalk) {
  // In this style the death test runs the test again from its start in a child process, so all the
  // set-up below is repeated there before the statement that must die.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  gCheckHouseBorders = 0;
  // Castle 1 neighbours 2, 3 and 4; castle 5 neighbours 3 and 6.
  MCastle& home = world.castle(1, "城", oda);
  MCastle& second = world.castle(2, "隣", imagawa);
  // Castle 5 shares neighbour 3 with castle 1 but doesn't touch it, so Takeda borders Oda only
  // once it gets castle 2.
  world.castle(5, "遠", takeda);
  const std::vector<MHouseHandle> houses = {*oda, *imagawa, *takeda, gHouses[40], MHouseHandle()};
  const auto expectAsTheWalk = [&](const char* when) {
    // The owners are taken afresh on every call, which is what keeps them valid after a castle has
    // changed hands.
    const MHouse::MBorderOwners owners = oda->mBorderOwners();
    for (const MHouseHandle& h : houses) {
      EXPECT_EQ(oda->bBordersHouse(h, owners), oda->bBordersHouse(h)) << when << ", house record " << h.pGet() - gHouses;
    }
  };
  expectAsTheWalk("at the start");
  EXPECT_TRUE(oda->bBordersHouse(*imagawa, oda->mBorderOwners()));
  EXPECT_FALSE(oda->bBordersHouse(*takeda, oda->mBorderOwners()));
  second.pSetOwner(*takeda);
  expectAsTheWalk("the neighbour taken");
  EXPECT_TRUE(oda->bBordersHouse(*takeda, oda->mBorderOwners()));
  EXPECT_FALSE(oda->bBordersHouse(*imagawa, oda->mBorderOwners()));
  ASSERT_TRUE(oda->bRemoveCastle(home));
  expectAsTheWalk("without castles");
  EXPECT_FALSE(oda->bBordersHouse(*takeda, oda->mBorderOwners()));

  // Oda needs a castle again, since without one it borders nobody and the change of owner below
  // would make no difference.
  ASSERT_TRUE(oda->bAddCastle(home));
  // Taken while castle 2 is Takeda's, these owners are out of date once Imagawa gets it: they lack
  // Imagawa, while a fresh walk finds it. The check is switched on only now, just before the call
  // that must trip it.
  const MHouse::MBorderOwners before = oda->mBorderOwners();
  second.pSetOwner(*imagawa);
  gCheckHouseBorders = 1;
  EXPECT_DEATH(oda->bBordersHouse(*imagawa, before), "house borders");
}

}  // namespace
