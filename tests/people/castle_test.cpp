// Castles: scale and soldier capacity, stocks, flags and policies, names, the
// neighbour table and the distance over it, and how owners stand to each other.
#include "people/castle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "people/commander.h"
#include "people/house.h"
#include "people/people_tables.h"
#include "platform/sjis.h"
#include "world/world.h"
#include "tests/support/world_builder.h"
#include "tests/support/game_test.h"

namespace {

// Builds a small world of three houses, numbered 1 to 3 and led by persons 1 to 3, and checks
// castle records against it. Each test takes castles from the world builder, changes them through
// their setters and compares the returned value or a later read. Castle ids start at 1 while
// gCastles starts at 0, so castle 5 is gCastles[4]. gCastles[40] is left unbuilt by the plain
// castle tests and stands for a record not in use. The neighbour tests fill ids 1 to 64 first,
// because the distance search walks from record to record.
class Castles : public zmtest::GameTest {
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

// The expected scale is defence / 100 + 1, cut to the scale maximum. Defence 350 gives 3 + 1 = 4,
// and 799 gives 7 + 1 = 8. Defence 800 would give 9 and is held at 8.
TEST_F(Castles, TheScaleFollowsTheDefenceUpToEightAndTheScaleMaximum) {
  MCastle& c = world.castle(5, "岐阜", oda);
  struct Case {
    int32_t scaleMax;
    int32_t defence;
    int32_t scale;
  };
  const Case cases[] = {{8, 0, 1},   {8, 99, 1}, {8, 100, 2}, {8, 350, 4}, {8, 799, 8},
                        {8, 800, 8}, {3, 0, 1},  {3, 250, 3}, {3, 300, 3}};
  for (const Case& k : cases) {
    c.iSetScaleMax(k.scaleMax);
    // The maximum goes in before the defence because iSetDefence clamps to it. With a scale
    // maximum of 3 the defence may reach 300, which would give scale 4 and so tests the cut to 3.
    c.iSetDefenceMax(k.scaleMax * 100);
    c.iSetDefence(k.defence);
    EXPECT_EQ(c.iScale(), k.scale) << "scale maximum " << k.scaleMax << ", defence " << k.defence;
  }
  EXPECT_EQ(gCastles[40].iScale(), 1) << "a castle not in use";
  EXPECT_EQ(gCastles[40].iSoldierCapacity(), 0);
}

TEST_F(Castles, SoldierCapacityGrowsWithTheScale) {
  // Indexed by scale - 1. The steps between entries grow by 800 each time: 3600, 4400, 5200 and so
  // on up to 8400.
  const int32_t capacity[] = {8000, 11600, 16000, 21200, 27200, 34000, 41600, 50000};
  MCastle& c = world.castle(5, "岐阜", oda);
  for (int32_t scale = 1; scale <= 8; ++scale) {
    EXPECT_EQ(MCastle::iSoldierCapacityOfScale(scale), capacity[scale - 1]) << "scale " << scale;
    // This is the lowest defence that reaches the scale: 0 for scale 1, 700 for scale 8.
    c.iSetDefence((scale - 1) * 100);
    EXPECT_EQ(c.iSoldierCapacity(), capacity[scale - 1]);
    EXPECT_EQ(c.iSoldiersMax(), capacity[scale - 1]) << "the stored maximum is 50000";
  }
  c.iSetScaleMax(3);
  // Defence 700 alone would mean scale 8 and 50000 soldiers; the scale maximum of 3 holds the
  // capacity at 16000.
  c.iSetDefence(700);
  EXPECT_EQ(c.iSoldiersMax(), 16000);
  // iSoldiersMax answers the smaller of the stored maximum and the capacity of the scale, here
  // 12000 against 16000.
  c.iSetSoldiersMax(12000);
  EXPECT_EQ(c.iSoldiersMax(), 12000);
}

TEST_F(Castles, AddingSoldiersKeepsToTheScalesCapacitySettingThemDoesNot) {
  MCastle& c = world.castle(5, "岐阜", oda);
  c.iSetSoldiers(5000);
  // The castle stands at scale 1, so 5000 + 10000 is cut to its capacity of 8000.
  EXPECT_EQ(c.iAddSoldiers(10000), 8000);
  EXPECT_EQ(c.iSetSoldiers(20000), 20000);
  EXPECT_EQ(c.iAddSoldiers(1), 8000) << "adding brings an overfull castle down to its capacity";
  EXPECT_EQ(c.iSubSoldiers(9000), 0);
  // Setting ignores the scale but still respects the stored maximum of 50000.
  EXPECT_EQ(c.iSetSoldiers(70000), 50000);
}

TEST_F(Castles, StocksClampToTheirMaximaAndZero) {
  MCastle& c = world.castle(5, "岐阜", oda);
  EXPECT_EQ(c.iSetGold(60000), 50000);
  EXPECT_EQ(c.iSubGold(70000), 0);
  // The food starts at 0, so this fills it to 10 below the maximum and the next addition of 20 has
  // to be cut.
  EXPECT_EQ(c.iAddFood(49990), 49990);
  EXPECT_EQ(c.iAddFood(20), 50000);
  EXPECT_EQ(c.iSetCannon(40), 31);
  EXPECT_EQ(c.iAddForts(9), 8);
  EXPECT_EQ(c.iSetDefence(900), 800);
  EXPECT_EQ(c.iAddDefence(-1000), 0);
  MCastle& unused = gCastles[40];
  // On a record not in use a setter stores nothing and answers 0, even when the value asked for is
  // in range.
  EXPECT_EQ(unused.iSetGold(10), 0);
  EXPECT_EQ(unused.iGold(), 0);
  EXPECT_EQ(unused.iSetGoldMax(10), 0);
}

TEST_F(Castles, FlagsAndTheAttackPolicy) {
  MCastle& c = world.castle(4, "清洲", oda);
  // These calls answer the state of the flag after the change, so marking gives true and unmarking
  // gives false.
  EXPECT_TRUE(c.bMarkMerchantVisited());
  EXPECT_TRUE(c.bMerchantVisited());
  EXPECT_FALSE(c.bUnmarkMerchantVisited());
  EXPECT_FALSE(c.bMerchantVisited());
  // Here the result tells whether the castle can be attacked by water, not whether the flag is
  // set. That is why the flag itself is read separately on the next line.
  EXPECT_TRUE(c.bMarkFloodAttack()) << "castle 4 is open to a water attack";
  EXPECT_EQ(c.iFlags() & CASTLE_FLOOD_ATTACK, CASTLE_FLOOD_ATTACK);
  EXPECT_TRUE(c.bUnmarkFloodAttack()) << "clearing answers the same question";
  c.bMarkFlooded();
  c.bMarkFamine();
  // Comparing the whole word also shows that the merchant and flood attack marks cleared above
  // left no bits behind.
  EXPECT_EQ(c.iFlags(), CASTLE_FLOODED | CASTLE_FAMINE);

  // The flags just compared held no policy bits, so POLICY_ATTACK is the policy stored as zero.
  EXPECT_EQ(c.iAttackPolicy(), POLICY_ATTACK);
  EXPECT_EQ(c.iSetAttackPolicy(POLICY_NO_ATTACK), POLICY_NO_ATTACK);
  // The policy shares the flags word with the marks and is cut out with CASTLE_ATTACK_POLICY; no
  // attack is stored there as 0x80.
  EXPECT_EQ(c.iFlags() & CASTLE_ATTACK_POLICY, 0x80);
  EXPECT_FALSE(c.bDelegatedNoAttack()) << "not delegated";
  c.bMarkDelegated();
  EXPECT_TRUE(c.bDelegatedNoAttack());
  c.iSetAttackPolicy(POLICY_CAUTIOUS);
  EXPECT_TRUE(c.bDelegatedCautious());
  EXPECT_TRUE(c.bHasAttackPolicy(POLICY_CAUTIOUS));
  // Two changes of policy must leave the marks outside the policy bits as they were.
  EXPECT_EQ(c.iFlags() & ~CASTLE_ATTACK_POLICY, CASTLE_FLOODED | CASTLE_FAMINE | CASTLE_DELEGATED);

  // The neutral policy of an unused record is no attack, although zeroed policy bits would read as
  // attack.
  EXPECT_EQ(gCastles[40].iAttackPolicy(), POLICY_NO_ATTACK) << "a castle not in use";
  EXPECT_FALSE(gCastles[40].bMarkFamine());
  EXPECT_EQ(gCastles[40].iSetAttackPolicy(1), 0);
}

TEST_F(Castles, ADaimyoEnteringEndsTheDelegation) {
  MCastle& c = world.castle(4, "清洲", oda);
  c.bMarkDelegated();
  world.stay(world.person(10, "柴田", "勝家"), c);
  EXPECT_TRUE(c.bDelegated());
  // gCommanders[0] is person 1, the head of the owning house. The retainer who came in before him
  // did not end the delegation; he does, and he takes over as lord.
  world.stay(gCommanders[0], c);
  EXPECT_FALSE(c.bDelegated());
  EXPECT_TRUE(c.bLordIsDaimyo());
  EXPECT_TRUE(c.bHasRetainerLord()) << "the retainer behind the daimyo";
  EXPECT_TRUE(c.bIsCapital());
}

TEST_F(Castles, NamesSuffixesMerchantsAndTrainings) {
  struct Case {
    int32_t id;
    const char* suffix;
  };
  // The name is the same in each case, so the suffix can come only from the castle id.
  for (const Case& k : {Case{37, "御坊"}, Case{43, "館"}, Case{1, "城"}}) {
    MCastle& c = world.castle(k.id, "石山", nullptr);
    EXPECT_EQ(std::string(c.sDisplayName()), sjisFromUtf8(std::string("石山") + k.suffix));
  }
  EXPECT_EQ(std::string(gCastles[40].sDisplayName()), "");

  MCastle& sakai = world.castle(25, "堺", nullptr);
  sakai.vSetMerchantKind(MERCHANT_TEA);
  EXPECT_EQ(std::string(sakai.sMerchantName()), sjisFromUtf8("堺商人"));
  EXPECT_TRUE(sakai.bIsMerchantCity());
  MCastle& other = world.castle(26, "岸和田", nullptr);
  other.vSetMerchantKind(MERCHANT_BLACK_MARKET);
  EXPECT_EQ(std::string(other.sMerchantName()), sjisFromUtf8("闇商人"));
  EXPECT_TRUE(other.bHasBlackMarket());
  EXPECT_FALSE(other.bHasTeaMerchant());
  // A negative kind is stored as 0, which means no merchant.
  other.vSetMerchantKind(-3);
  EXPECT_EQ(other.iMerchantKind(), 0);
  EXPECT_FALSE(other.bHasMerchant());

  EXPECT_EQ(world.castle(59, "a", nullptr).iTrainingKind(), TRAINING_MOUNTED_GUNS);
  // gCastles[58] is the record of castle 59 built on the line above.
  EXPECT_EQ(std::string(gCastles[58].sTrainingName()), sjisFromUtf8("騎馬鉄砲"));
  EXPECT_EQ(world.castle(2, "b", nullptr).iTrainingKind(), TRAINING_NONE);
  EXPECT_EQ(std::string(gCastles[1].sTrainingName()), sjisFromUtf8("－－－－"));
  EXPECT_EQ(world.castle(30, "c", nullptr).iRebuildAsSpecial(), 11);
  EXPECT_EQ(world.castle(31, "d", nullptr).iRebuildAsSpecial(), 0);
}

// The limit counts Shift JIS bytes, two for each of these characters, so five are too many and
// four fit. A refused name leaves the old one in place.
TEST_F(Castles, NamesKeepTheirByteLimit) {
  MCastle& c = world.castle(5, "岐阜", oda);
  EXPECT_FALSE(c.bSetName(sjisFromUtf8("小田原城下").c_str())) << "10 bytes";
  EXPECT_EQ(std::string(c.sName()), sjisFromUtf8("岐阜"));
  EXPECT_TRUE(c.bSetName(sjisFromUtf8("小田原城").c_str())) << "8 bytes";
  EXPECT_FALSE(gCastles[40].bSetName("x")) << "a castle not in use is not named";
}

// --- Neighbours -----------------------------------------------------------------------

// Every castle of the table, so that the search may visit any of them.
class Neighbours : public Castles {
 protected:
  void SetUp() override {
    Castles::SetUp();
    // They are built without owners; a test that needs owners sets them itself.
    for (int32_t id = 1; id <= 64; ++id) world.castle(id, "城", nullptr);
  }
};

TEST_F(Neighbours, TheTableIsUsedAsItStandsInEachDirection) {
  EXPECT_TRUE(gCastles[51].bIsNeighbourOf(gCastles[54]));
  EXPECT_FALSE(gCastles[54].bIsNeighbourOf(gCastles[51]));
  // Castles 52 and 55: the row of 52 lists 55, but the row of 55 does not list 52. One direction
  // therefore takes a single step and the other has to go round.
  EXPECT_EQ(gCastles[51].iStepsTo(gCastles[54]), 1);
  EXPECT_EQ(gCastles[54].iStepsTo(gCastles[51]), 6) << "55, 56, 54, 51, 48, 47, 52";
  EXPECT_EQ(gCastles[0].iStepsTo(gCastles[0]), 0);
  // The none castle is also at distance 0, so a caller cannot take 0 as proof that both castles
  // are the same.
  EXPECT_EQ(gCastles[0].iStepsTo(MCastleHandle()), 0);
  EXPECT_EQ(gCastles[0].iStepsTo(gCastles[3]), 1);
  // Castle 8 does not border castle 1 but is reached through 3 or 4, which border both.
  EXPECT_EQ(gCastles[0].iStepsTo(gCastles[7]), 2);
}

TEST_F(Neighbours, OnePairIsOneSidedAndTheLongestDistanceIs19) {
  int32_t longest = 0;
  std::vector<std::pair<int32_t, int32_t>> oneSided;
  for (int32_t a = 1; a <= 64; ++a) {
    for (int32_t b = 1; b <= 64; ++b) {
      const int32_t there = gCastles[a - 1].iStepsTo(gCastles[b - 1]);
      if (a != b) {
        EXPECT_GT(there, 0) << a << " to " << b;
      }
      if (there > longest) longest = there;
      // A one-sided link is met twice, once from each end, so the single pair appears in the list
      // in both orders.
      if (gCastles[a - 1].bIsNeighbourOf(gCastles[b - 1]) != gCastles[b - 1].bIsNeighbourOf(gCastles[a - 1])) {
        oneSided.emplace_back(a, b);
      }
    }
  }
  EXPECT_EQ(longest, 19);
  EXPECT_EQ(oneSided, (std::vector<std::pair<int32_t, int32_t>>{{52, 55}, {55, 52}}));
  // The one-sided pair shortens the way south only.
  EXPECT_EQ(gCastles[0].iStepsTo(gCastles[63]), 18);
  EXPECT_EQ(gCastles[63].iStepsTo(gCastles[0]), 19);
}

TEST_F(Neighbours, NeighboursByPlaceInTheRow) {
  EXPECT_EQ(gCastles[0].iNeighbourId(0), 2);
  EXPECT_EQ(gCastles[0].iNeighbourId(2), 4);
  // Castle 1 has three neighbours in places 0 to 2. An empty place and a place outside the row
  // both answer -1.
  EXPECT_EQ(gCastles[0].iNeighbourId(3), -1);
  EXPECT_EQ(gCastles[0].iNeighbourId(5), -1);
  EXPECT_EQ(gCastles[0].iNeighbourId(-1), -1);
  EXPECT_EQ(gCastles[0].pNeighbour(1).pGet(), &gCastles[2]);
  EXPECT_TRUE(gCastles[0].pNeighbour(4).bIsNone());
}

TEST_F(Neighbours, OwnersOfNeighboursAndHowTheyStand) {
  // Castle 8 borders 3, 4, 7, 10 and 11.
  MCastle& c = gCastles[7];
  c.pSetOwner(*oda);
  gCastles[2].pSetOwner(*oda);
  gCastles[3].pSetOwner(*imagawa);
  gCastles[6].pSetOwner(*takeda);
  EXPECT_EQ(c.iNeighbourCountOwnedBy(*oda), 1);
  // Asked with the none house, the count takes in all five neighbours, not just the ownerless 10
  // and 11.
  EXPECT_EQ(c.iNeighbourCountOwnedBy(MHouseHandle()), 5);
  EXPECT_TRUE(c.bBordersHouse(*imagawa));
  EXPECT_TRUE(c.bHasHostileNeighbour());
  world.ally(*oda, *imagawa);
  world.ally(*oda, *takeda);
  // Ownerless neighbours do not count here, though bHostileToOwnerOf below does count an ownerless
  // castle as hostile.
  EXPECT_FALSE(c.bHasHostileNeighbour()) << "own, allied and ownerless neighbours";

  EXPECT_TRUE(c.bFriendlyTo(*imagawa));
  EXPECT_FALSE(c.bHostileTo(*imagawa));
  EXPECT_TRUE(c.bHostileTo(MHouseHandle()));
  EXPECT_FALSE(c.bFriendlyTo(MHouseHandle()));
  EXPECT_TRUE(c.bSameOwnerAs(gCastles[2]));
  EXPECT_TRUE(c.bOwnerAlliedWithOwnerOf(gCastles[3]));
  EXPECT_TRUE(c.bHostileToOwnerOf(gCastles[9])) << "an ownerless castle counts as hostile";
  EXPECT_FALSE(gCastles[9].bHostileToOwnerOf(c)) << "an ownerless castle is hostile to nobody";
  // Two castles without an owner do not share one.
  EXPECT_FALSE(gCastles[9].bSameOwnerAs(gCastles[10]));
  EXPECT_TRUE(gCastles[3].bFriendlyToOwnerOf(c));
}

}  // namespace
