// Houses: validity and neutral answers, names, caps, flags, posts, the head's court
// ranks and the sums over castles, persons and units.
#include "people/house.h"

#include <gtest/gtest.h>

#include <string>

#include "people/castle.h"
#include "people/commander.h"
#include "people/people_tables.h"
#include "units/unit.h"
#include "platform/sjis.h"
#include "platform/util.h"
#include "world/world.h"
#include "tests/people/oda_house_fixture.h"
#include "tests/support/world_builder.h"

namespace {

using Houses = OdaHouseTest;

// One occupied house, oda, is changed through its setters or through the castles, persons and
// units tied to it, and its answers are read back. Setters return the value that was kept, so one
// call both changes the house and checks it. Unused records such as gHouses[9], gHouses[20] and
// gHouses[30] take the same calls and must stay neutral: zero, -1, an empty name or a none handle.
// Tables such as posts and court ranks have to be filled before a test hands out their entries.
TEST_F(Houses, AFreeRecordAnswersNeutrally) {
  MHouse& free = gHouses[9];
  free.vSetNumberMax(64);
  free.iSetNumber(10);
  // Castle 3 is handed to the unused record, so the count of zero below comes from the house being
  // invalid and not from a map without castles.
  world.castle(3, "城", nullptr).pSetOwner(free);
  EXPECT_FALSE(free.bIsValid());
  EXPECT_EQ(free.iNumber(), 10) << "the number answers without the test";
  EXPECT_EQ(free.iCastleCount(), 0);
  EXPECT_EQ(free.iCrest(), -1);
  EXPECT_EQ(free.iCrestGraphic(), -1);
  EXPECT_EQ(free.iPlayerSlot(), -1);
  EXPECT_TRUE(free.pTargetHouse().bIsNone());
  EXPECT_TRUE(free.pHead().bIsNone());
  EXPECT_EQ(std::string(free.sName()), "");
  EXPECT_EQ(std::string(free.sHeadName()), "");
  EXPECT_EQ(free.iBannerColour(), gBannerColours[0]);
  EXPECT_FALSE(free.bMarkPlayer()) << "setting a flag of a free house changes nothing";
  EXPECT_EQ(free.iFlags(), 0);
  EXPECT_TRUE(free.pSetTargetHouse(*oda).bIsNone());
}

// The status is written directly, without running a death event, so the house keeps its link to
// the dead man. Validity must not depend on the head being alive, and both names must still be
// readable until a successor is in place.
TEST_F(Houses, AHouseWhoseHeadDiedStaysInUse) {
  head->iSetStatus(STATUS_DEAD);
  EXPECT_TRUE(oda->bIsValid());
  EXPECT_EQ(std::string(oda->sName()), sjisFromUtf8("織田家"));
  EXPECT_EQ(std::string(oda->sHeadName()), sjisFromUtf8("織田信長"));
}

TEST_F(Houses, EveryFlagHasATestASetAndAClear) {
  using Test = bool (*)(const MHouse&);
  using Change = bool (*)(MHouse&);
  struct Flag {
    Test test;
    Change set;
    Change clear;
    uint16_t mask;
  };
// The lambdas capture nothing, so they convert to the plain function pointers of Flag. The macro
// is needed because the member names have to be pasted into three separate bodies, and it is
// undefined right after the table.
#define ZM_HOUSE_FLAG(test, set, clear, mask)                                                                         \
  Flag {                                                                                                              \
    [](const MHouse& h) { return h.test(); }, [](MHouse& h) { return h.set(); }, [](MHouse& h) { return h.clear(); }, \
        mask                                                                                                          \
  }
  // Row order matters: row n is compared with gHouseFlagMasks[n], so a new flag belongs at the
  // position of its bit, and the loop bound of 12 has to grow with the table.
  const Flag flags[] = {
      ZM_HOUSE_FLAG(bIsPlayer, bMarkPlayer, bUnmarkPlayer, HOUSE_PLAYER),
      ZM_HOUSE_FLAG(bHadEvent2, bMarkHadEvent2, bUnmarkHadEvent2, HOUSE_HAD_EVENT2),
      ZM_HOUSE_FLAG(bIsCourtEnemy, bMarkCourtEnemy, bUnmarkCourtEnemy, HOUSE_COURT_ENEMY),
      ZM_HOUSE_FLAG(bHasGunsmiths, bMarkGunsmiths, bUnmarkGunsmiths, HOUSE_GUNSMITHS),
      ZM_HOUSE_FLAG(bEventAccepted, bMarkEventAccepted, bUnmarkEventAccepted, HOUSE_EVENT16_ACCEPTED),
      ZM_HOUSE_FLAG(bFlag5, bMarkFlag5, bUnmarkFlag5, HOUSE_FLAG5),
      ZM_HOUSE_FLAG(bFlag6, bMarkFlag6, bUnmarkFlag6, HOUSE_FLAG6),
      ZM_HOUSE_FLAG(bHasMerchant, bMarkHasMerchant, bUnmarkHasMerchant, HOUSE_MERCHANT_THIS_TURN),
      ZM_HOUSE_FLAG(bEventRefused, bMarkEventRefused, bUnmarkEventRefused, HOUSE_EVENT16_REFUSED),
      ZM_HOUSE_FLAG(bPlansThreat, bMarkPlansThreat, bUnmarkPlansThreat, HOUSE_PLANS_THREAT),
      ZM_HOUSE_FLAG(bPlansReliefRequest, bMarkPlansReliefRequest, bUnmarkPlansReliefRequest,
                    HOUSE_PLANS_RELIEF_REQUEST),
      ZM_HOUSE_FLAG(bPlansCourtPetition, bMarkPlansCourtPetition, bUnmarkPlansCourtPetition,
                    HOUSE_PLANS_COURT_PETITION),
  };
#undef ZM_HOUSE_FLAG
  for (int32_t bit = 0; bit < 12; ++bit) {
    const Flag& f = flags[bit];
    EXPECT_EQ(f.mask, gHouseFlagMasks[bit]);
    // The four high bits start set and must survive both changes. A setter that assigned its mask
    // instead of or-ing it in would lose 0xF000, and a clear that wiped the whole word would leave
    // 0. Set and clear both return the state after the call, hence true and then false.
    oda->iSetFlags(0xF000);
    EXPECT_FALSE(f.test(*oda));
    EXPECT_TRUE(f.set(*oda));
    EXPECT_EQ(oda->iFlags(), 0xF000 | f.mask) << "bit " << bit;
    EXPECT_TRUE(f.test(*oda));
    EXPECT_FALSE(f.clear(*oda));
    EXPECT_EQ(oda->iFlags(), 0xF000);
    EXPECT_FALSE(f.set(gHouses[30])) << "a free house";
  }
}

TEST_F(Houses, CappedValuesAndTheBannerColour) {
  // Values stop at both ends instead of wrapping: with a limit of 200, setting 250 keeps 200,
  // taking 300 away gives 0, and adding 15 then gives 15. Ironclads follow the same rule: 0 plus 9
  // stops at 7, and minus 2 leaves 5.
  oda->iSetCourtStandingMax(200);
  EXPECT_EQ(oda->iSetCourtStanding(250), 200);
  EXPECT_EQ(oda->iSubCourtStanding(300), 0);
  EXPECT_EQ(oda->iAddCourtStanding(15), 15);
  oda->iSetIroncladsMax(7);
  EXPECT_EQ(oda->iAddIronclads(9), 7);
  EXPECT_EQ(oda->iSubIronclads(2), 5);
  EXPECT_EQ(oda->iSetBannerColourIndex(10), 0) << "no cap before one is set";
  oda->iSetBannerColourMax();
  // Index 70 stops at 63, the highest banner colour. The index is not the colour itself:
  // iBannerColour looks it up, so 63 reads as 184, and two different indexes may give the same
  // result.
  EXPECT_EQ(oda->iSetBannerColourIndex(70), 63);
  EXPECT_EQ(oda->iBannerColour(), 184);
  oda->iSetBannerColourIndex(7);
  EXPECT_EQ(oda->iBannerColour(), 27);
  oda->iSetBannerColourIndex(35);
  EXPECT_EQ(oda->iBannerColour(), 27) << "colours 7 and 35 share a palette index";
  oda->iSetCrest(146);
  EXPECT_EQ(oda->iCrestGraphic(), 965);
  oda->iSetCrest(500);
  EXPECT_EQ(oda->iCrestGraphic(), -1) << "a crest without a picture";
}

TEST_F(Houses, PlayerSlotsAndLinks) {
  MHouse& other = world.house(6, world.person(2, "今川", "義元"));
  // The house toggled first gets slot 0 and the next one slot 1. Toggling also sets the player
  // flag, as oda->bIsPlayer() shows without any call to bMarkPlayer.
  gWorld.vTogglePlayerHouse(other);
  gWorld.vTogglePlayerHouse(*oda);
  EXPECT_EQ(other.iPlayerSlot(), 0);
  EXPECT_EQ(oda->iPlayerSlot(), 1);
  EXPECT_TRUE(oda->bIsPlayer());
  EXPECT_EQ(oda->pSetTargetHouse(other).pGet(), &other);
  EXPECT_EQ(oda->pTargetHouse().pGet(), &other);
  // Relief and aid are separate links: naming the house that relieves oda does not fill oda's own
  // aided house.
  EXPECT_EQ(oda->pSetReliefHouse(other).pGet(), &other);
  EXPECT_TRUE(oda->pAidedHouse().bIsNone());
}

TEST_F(Houses, PostsHeldInNumberOrder) {
  for (int32_t n = 1; n <= 7; ++n) world.post(n, "役職");
  EXPECT_TRUE(oda->pPostHeld().bIsNone());
  EXPECT_FALSE(oda->bHoldsShogunPost());
  // Post 5 is given before post 3, so the answer 3 proves that pPostHeld returns the lowest number
  // held and not the first post received.
  oda->pGivePost(gWorld.pPost(5));
  oda->pGivePost(gWorld.pPost(3));
  EXPECT_EQ(oda->pPostHeld()->iNumber(), 3);
  EXPECT_EQ(oda->iPostCount(), 2);
  oda->pGivePost(gWorld.pPost(1));
  EXPECT_TRUE(oda->bHoldsShogunPost());
  EXPECT_TRUE(gHouses[20].pGivePost(gWorld.pPost(2)).bIsNone()) << "a free house holds nothing";
}

TEST_F(Houses, ACourtRankIsAvailableFromTheLevelOfTheCourtStanding) {
  world.courtRankTable();
  oda->iSetCourtStandingMax(200);
  struct Case {
    int32_t standing;
    int32_t firstIndex;
  };
  // The cases sit on both sides of a step: standings 0 and 8 reach down to index 248, while 9
  // already opens 245. At the top, 197 stops at index 1 and 198 opens index 0, which the limit of
  // 200 cannot better. Lower indexes are the higher ranks.
  for (const Case& k : {Case{0, 248}, Case{8, 248}, Case{9, 245}, Case{197, 1}, Case{198, 0}, Case{200, 0}}) {
    oda->iSetCourtStanding(k.standing);
    // Every rank from the first index on is held: none is available; then the
    // first index alone is freed.
    for (int32_t i = 0; i < 250; ++i) gWorld.courtRanks.pAt(i)->pSetHolder(gCommanders[0]);
    EXPECT_FALSE(oda->bCourtRankAvailable()) << k.standing;
    gWorld.courtRanks.pAt(k.firstIndex)->pSetHolder(MCommanderHandle());
    EXPECT_TRUE(oda->bCourtRankAvailable()) << k.standing;
    if (k.firstIndex > 0) {
      // The first index is taken again before its better neighbour is freed. Otherwise the free
      // rank within reach would keep the answer true and hide a wrong boundary. Index 0 has no
      // better neighbour, hence the guard.
      gWorld.courtRanks.pAt(k.firstIndex)->pSetHolder(gCommanders[0]);
      gWorld.courtRanks.pAt(k.firstIndex - 1)->pSetHolder(MCommanderHandle());
      EXPECT_FALSE(oda->bCourtRankAvailable()) << "a rank above reach, standing " << k.standing;
    }
  }
}

TEST_F(Houses, TheHeadsCourtRanks) {
  world.courtRankTable();
  EXPECT_FALSE(oda->bHeadHasCourtRank());
  head->vGrantCourtRank(gWorld.pCourtRank(60));  // grade 12
  head->vGrantCourtRank(gWorld.pCourtRank(200));
  EXPECT_EQ(oda->iHeadCourtRankCount(), 2);
  EXPECT_EQ(oda->pHeadCourtRank(1)->iNumber(), 60);
  EXPECT_EQ(oda->pHeadCourtRank(2)->iNumber(), 200);
  EXPECT_TRUE(oda->bHeadRankGrade6());
  EXPECT_FALSE(oda->bHeadRankGrade13());
  // The comparison includes the grade itself: rank 60 is of grade 12, and asking for at least 12
  // succeeds.
  EXPECT_TRUE(oda->bHeadRankAtLeast(12));
}

TEST_F(Houses, SumsOverTheHousesCastlesAndPersons) {
  MCastle& a = world.castle(1, "甲", oda);
  MCastle& b = world.castle(2, "乙", oda);
  // An unowned castle with 999 gold must stay out of the sum: 1000 + 2500 gives 3500, where a walk
  // over all castles would give 4499. The ronin further down plays the same part for the commander
  // count.
  world.castle(3, "丙", nullptr).iSetGold(999);
  a.iSetGold(1000);
  b.iSetGold(2500);
  a.iSetWounded(30);
  b.iSetFood(700);
  world.stay(*head, a);
  world.stay(world.person(10, "柴田", "勝家"), a);
  world.stay(world.person(11, "丹羽", "長秀"), b);
  world.person(12, "浪人", "者", STATUS_RONIN);
  EXPECT_EQ(oda->iCastleCount(), 2);
  EXPECT_EQ(oda->iCommanderCount(), 3);
  EXPECT_EQ(oda->iTotalGold(), 3500);
  EXPECT_EQ(oda->iTotalWounded(), 30);
  EXPECT_EQ(oda->iTotalFood(), 700);
  EXPECT_EQ(oda->iTotalGoldExpense(), 12) << "two retainers of rank 0, 6 each";
}

TEST_F(Houses, SumsTakeInTheHousesUnits) {
  MCastle& a = world.castle(1, "甲", oda);
  a.iSetSoldiers(4000);
  a.iSetWounded(100);
  a.iSetHorses(50);
  a.iSetGuns(60);
  a.iSetCannon(2);
  MCommander& leader = world.person(10, "柴田", "勝家");
  world.stay(leader, a);
  world.unit(1, leader, &a, 0, MPoint(10, 10));
  MCommander& stranger = world.person(20, "他", "家");
  MHouse& other = world.house(6, world.person(2, "今川", "義元"));
  MCastle& c = world.castle(9, "乙", &other);
  // This unit belongs to a castle of the other house, so its 700 soldiers must not show up in
  // oda's totals.
  world.unit(2, stranger, &c, 0, MPoint(20, 20));
  world.finish();
  EXPECT_EQ(oda->iTotalSoldiers(), 4000) << "a unit without troops adds nothing";
  MUnitHandle(gUnits[0])->iSetSectionSoldiers(0, 500);
  MUnitHandle(gUnits[1])->iSetSectionSoldiers(0, 700);
  // 4000 in the castle plus 500 in the unit make 4500. iTotalTroops adds the 100 wounded and gives
  // 4600.
  EXPECT_EQ(oda->iTotalSoldiers(), 4500);
  EXPECT_EQ(oda->iTotalTroops(), 4600);
  EXPECT_EQ(oda->iTotalHorses(), 50);
  EXPECT_EQ(oda->iTotalGuns(), 60);
  EXPECT_EQ(oda->iTotalCannon(), 2);
  oda->iSetIroncladsMax(7);
  oda->iSetIronclads(2);
  EXPECT_EQ(oda->iTotalIronclads(), 2);
}

TEST_F(Houses, HeadPredicates) {
  EXPECT_FALSE(oda->bHeadIsListedDaimyo());
  MHouse& listed = world.house(8, world.person(163, "毛利", "元就"));
  EXPECT_TRUE(listed.bHeadIsListedDaimyo());
  EXPECT_FALSE(oda->bHeadOfLineage42());
  MCommander& wife = world.person(701, "足利", "姫", STATUS_PRINCESS);
  wife.iSetLineage(42);
  head->pSetSpouse(wife);
  wife.pSetSpouse(*head);
  EXPECT_TRUE(oda->bHeadOfLineage42()) << "through his spouse";
}

TEST_F(Houses, RaisingTheRetainersLoyaltyCountsThoseWhoRose) {
  MCastle& a = world.castle(1, "甲", oda);
  world.stay(*head, a);
  MCommander& r1 = world.person(10, "柴田", "勝家");
  MCommander& r2 = world.person(11, "丹羽", "長秀");
  world.stay(r1, a);
  world.stay(r2, a);
  r1.iSetLoyalty(50);
  r2.iSetLoyalty(100);
  // The head stands at 10, far below the limit, so he would rise to 15 if he were treated as a
  // retainer. The count of 1 covers only r1, who goes from 50 to 55.
  head->iSetLoyalty(10);
  vResetRandomForTest();
  EXPECT_EQ(oda->iRaiseVassalLoyalty(5, 1), 1) << "the one at the limit does not rise";
  EXPECT_EQ(r1.iLoyalty(), 55);
  EXPECT_EQ(r2.iLoyalty(), 100);
  EXPECT_EQ(head->iLoyalty(), 10) << "the head is not his own retainer";
}

}  // namespace
