// Succession: who inherits, what he keeps of the old head's court ranks, what the
// retainers and the outlying castles make of him, and the crest and banner colour
// of a house with a new line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/util.h"
#include "world/court_rank.h"
#include "world/post.h"
#include "world/world.h"
#include "world/world_check.h"
#include "tests/people/house_fate_fixture.h"

namespace {

// House 1, whose head 1 has just died, holds castles 10 and 11; house 2 (head 5)
// holds castle 20.
class Succession : public zmtest::HouseFateTest {
 protected:
  // Leaves head 1 alive and in his castle, so a test adds its kin and retainers first and then
  // calls vHeadDies. Castles are given to houses that already exist, both heads are lodged in
  // castles that already exist, and world.finish() comes after all of that. Tests looping over
  // cases call this again for a fresh world, so marks such as bMarkPlayer have to be set anew in
  // each round.
  void SetUp() override {
    HouseFateTest::SetUp();
    head = &world.person(1, "毛利", "元就");
    head->iSetBirthYear(1500);
    mori = &world.house(1, *head);
    other = &world.person(5, "大友", "宗麟");
    otomo = &world.house(2, *other);
    yoshida = &castleAt(10, "吉田", mori, MPoint(40, 40));
    hiroshima = &castleAt(11, "広島", mori, MPoint(44, 40));
    funai = &castleAt(20, "府内", otomo, MPoint(60, 40));
    world.stay(*head, *yoshida).stay(*other, *funai);
    world.finish();
  }

  // Takes the head off his castle's roster, marks him dead and clears his own link to the castle,
  // so neither side still names the other. The house is left pointing at the dead man; filling the
  // seat is left to the bSuccession call that follows.
  void vHeadDies() {
    yoshida->bRemoveCommander(*head);
    head->iSetStatus(STATUS_DEAD);
    head->pSetCastle(MCastleHandle());
  }

  // Makes a kinsman of rank 1 who serves whichever house owns the castle: at funai he belongs to
  // house 2 though his father is head 1. The father number sets the tie: the default 1 gives a
  // son, 2 a grandson through commander 2, and 40 a brother once the head's own father is set to
  // 40.
  MCommander& child(int32_t number, const char* given, MCastle& at, int32_t born, int32_t father = 1) {
    MCommander& c = retainer(number, "毛利", given, at, 1);
    c.iSetFatherNumber(father);
    c.iSetBirthYear(born);
    return c;
  }

  MCommander* head = nullptr;
  MCommander* other = nullptr;
  MHouse* mori = nullptr;
  MHouse* otomo = nullptr;
  MCastle* yoshida = nullptr;
  MCastle* hiroshima = nullptr;
  MCastle* funai = nullptr;
};

TEST_F(Succession, AHeadInPlaceNeedsNoSuccession) {
  retainer(2, "吉川", "元春", *hiroshima);
  EXPECT_FALSE(mori->bSuccession(true));
  EXPECT_EQ(mori->pHead().pGet(), head);
  EXPECT_TRUE(head->bIsDaimyo());
  // Commander numbers start at 1 and the array at 0, so index 1 is commander 2, the retainer made
  // above.
  EXPECT_TRUE(gCommanders[1].bIsRetainer());
}

TEST_F(Succession, AHouseWithNobodyOrNoCastleIsDestroyedAnnouncedOnlyWhenAsked) {
  struct Case {
    bool withRetainer;
    bool show;
  };
  for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}}) {
    // gtest has already run SetUp before the body, and each round builds its own world and tears
    // it down. The SetUp after the loop leaves a built world for the TearDown that gtest runs at
    // the end.
    SetUp();
    vHeadDies();
    if (c.withRetainer) {
      retainer(2, "吉川", "元春", *hiroshima);
      // Both castles must change hands, since one left to the house would keep it alive with
      // commander 2 to inherit.
      yoshida->bChangeOwner(CAUSE_EVENT, *otomo);
      hiroshima->bChangeOwner(CAUSE_EVENT, *otomo);
      // A retainer of the house without a castle of it: none stays in its service.
    }
    int32_t ticks = 0;
    bool result = false;
    ticks = iTicksTaken([&] { result = mori->bSuccession(c.show); });
    // True here means the empty seat was dealt with, even by ending the house; a head still in
    // place gives false.
    EXPECT_TRUE(result);
    EXPECT_FALSE(mori->bIsValid());
    EXPECT_EQ(ticks > 0, c.show) << "the destruction notice only when asked";
    TearDown();
  }
  SetUp();
}

TEST_F(Succession, TheEldestSonInServiceInheritsWhateverTheAbilitiesOfTheOthers) {
  MCommander& eldest = child(2, "隆元", *hiroshima, 1523);
  MCommander& abler = child(3, "元春", *hiroshima, 1530);
  // The younger son is given rank 4 against 1 and high politics, so a choice by merit would pick
  // him and fail the test.
  abler.iSetRank(4);
  abler.iSetPolitics(100);
  for (int32_t n = 1; n <= 200; ++n) world.treasure(n, zmtest::TreasureFields{});
  zmtest::TreasureFields held;
  held.holder = head;
  // Record 9 is written a second time, now with the head as holder. This has to follow the loop,
  // whose blank fields would otherwise overwrite it.
  MTreasure& tea = world.treasure(9, held);
  MCommander& widow = world.person(720, "毛利", "妻", STATUS_PRINCESS);
  // The marriage is entered on both records, as each spouse carries the other's number.
  widow.iSetSpouseNumber(head->iNumber());
  head->iSetSpouseNumber(widow.iNumber());
  vHeadDies();

  EXPECT_TRUE(mori->bSuccession(false));

  EXPECT_EQ(mori->pHead().pGet(), &eldest);
  EXPECT_TRUE(eldest.bIsDaimyo());
  EXPECT_EQ(eldest.iRank(), RANK_DAIMYO);
  EXPECT_EQ(tea.pHolder().pGet(), &eldest) << "the dead head's treasure passes to the heir";
  EXPECT_TRUE(widow.bIsDead()) << "his widow without a guardian goes with him";
  vExpectSoundWorld();
}

TEST_F(Succession, AnEldestSonInAnotherHouseIsPassedOverForHisOwnEldestSon) {
  MCommander& away = child(2, "隆元", *funai, 1523);
  MCommander& grandson = child(3, "輝元", *hiroshima, 1553, 2);
  child(4, "元春", *hiroshima, 1530);
  vHeadDies();
  // Starts at a value the chooser is not expected to give, so the 1 checked below must have been
  // written by the call.
  int32_t kind = -1;
  MCommanderList kin(kCommanderCount);
  kin.iSelect(0x1019, *mori, 0);
  // Asking the chooser directly only names the heir and leaves the seat open, which is why
  // bSuccession below still has work to do and must reach the same man.
  EXPECT_EQ(mori->pChooseRelativeHeir(kin, kind).pGet(), &grandson);
  EXPECT_EQ(kind, 1);

  EXPECT_TRUE(mori->bSuccession(false));
  EXPECT_EQ(mori->pHead().pGet(), &grandson);
  EXPECT_EQ(away.pHouse().pGet(), otomo);
}

// The penalty of an heir other than the recommended one shows in the loyalty of a
// retainer sworn to the new head: it rises by 2 x (8 - e) - penalty. A computer
// house takes the recommended heir; a player's house whose chooser closes without a
// pick (as it does while the chooser is missing) takes the computer's choice over
// the kin, here the higher-ranked brother.
TEST_F(Succession, AnHeirAwayFromTheRecommendedOneCostsLoyalty) {
  // These refer to fixed slots of the global array, so they can be taken before the records are
  // filled. Each round's SetUp and child calls then write commanders 2 and 3 into them.
  MCommander& recommended = gCommanders[1];
  MCommander& brother = gCommanders[2];
  struct Case {
    bool player;
    MCommander* heir;
    int32_t penalty;
  };
  for (const Case c : {Case{false, &recommended, 2}, Case{true, &brother, 5 - 2}}) {
    SetUp();
    // The house is played by a player but no slot holds it, so that notices pass as
    // timed boxes instead of waiting for a click.
    if (c.player) mori->bMarkPlayer();
    // Sharing father 40 with commander 3 is what makes that man the dead head's brother.
    head->iSetFatherNumber(40);
    world.person(40, "毛利", "弘元", STATUS_DEAD);
    child(9, "隆元", *funai, 1523);  // the eldest, serving elsewhere
    child(2, "元春", *hiroshima, 1530);
    child(3, "元綱", *hiroshima, 1505, 40).iSetRank(4);
    MCommander& sworn = retainer(4, "小早川", "隆景", *hiroshima);
    sworn.pSetLord(*c.heir);
    sworn.iSetLoyalty(50);
    // Copying the heir's affinity makes the difference e zero, so the rise before the penalty is 2
    // x 8 = 16. It must come after the child calls, which fill in the heir's record.
    sworn.iSetAffinity(c.heir->iAffinity());
    vHeadDies();

    EXPECT_TRUE(mori->bSuccession(false));

    EXPECT_EQ(mori->pHead().pGet(), c.heir);
    // The computer house gives 50 + 16 - 2 = 64 and the player's house 50 + 16 - 3 = 63.
    EXPECT_EQ(sworn.iLoyalty(), 50 + 16 - c.penalty);
    TearDown();
  }
  SetUp();
}

TEST_F(Succession, AChooserEndingWithoutAPickFallsBackToTheComputersChoice) {
  mori->bMarkPlayer();
  MCommander& son = child(2, "隆元", *hiroshima, 1523);
  vHeadDies();

  EXPECT_TRUE(mori->bSuccession(false));
  EXPECT_EQ(mori->pHead().pGet(), &son);
  EXPECT_TRUE(son.bIsDaimyo()) << "nobody else was made daimyo";
}

TEST_F(Succession, TheHeirKeepsCourtRanksUpToTheGradeHisTiesAndAbilitiesAllow) {
  struct Case {
    bool kin;
    int32_t keptUpTo;
  };
  for (const Case c : {Case{true, 18}, Case{false, 12}}) {
    SetUp();
    world.courtRankTable();
    mori->iSetCourtStandingMax(200);
    mori->iSetCourtStanding(200);
    MCommander& heir = c.kin ? child(2, "隆元", *hiroshima, 1523) : retainer(2, "吉川", "元春", *hiroshima);
    heir.iSetPolitics(100);
    heir.iSetIntelligence(80);
    std::vector<MCourtRankHandle> held;
    // Gives the dead head one rank at the limit and one a grade above: 18 and 19 for a son, 12 and
    // 13 for an unrelated retainer. The search takes the first rank of the grade without a holder,
    // so the table must offer one for both grades, or held would have fewer than the two entries
    // read below.
    for (int32_t grade : {c.keptUpTo, c.keptUpTo + 1}) {
      for (int32_t n = 1; n <= kCourtRankCount; ++n) {
        const MCourtRankHandle r = gWorld.pCourtRank(n);
        if (r->iGrade() == grade && r->pHolder().bIsNone()) {
          r->pSetHolder(*head);
          held.push_back(r);
          break;
        }
      }
    }
    vHeadDies();

    EXPECT_TRUE(mori->bSuccession(false));

    EXPECT_EQ(held[0]->pHolder().pGet(), &heir) << "grade " << c.keptUpTo;
    EXPECT_TRUE(held[1]->pHolder().bIsNone()) << "grade " << c.keptUpTo + 1 << " is given up";
    TearDown();
  }
  SetUp();
}

TEST_F(Succession, MarriageTiesEndWhileAlliancesStay) {
  child(2, "隆元", *hiroshima, 1523);
  world.ally(*mori, *otomo).marry(*mori, *otomo);
  vHeadDies();

  EXPECT_TRUE(mori->bSuccession(false));

  // Each house is asked about the other, so a tie cleared on one side only would be caught.
  EXPECT_EQ(mori->iMarriageTie(*otomo), 0);
  EXPECT_EQ(otomo->iMarriageTie(*mori), 0);
  EXPECT_EQ(mori->iAlliancePoints(*otomo), 36);
  EXPECT_EQ(otomo->iAlliancePoints(*mori), 36);
}

TEST_F(Succession, OutsideTheFamilyTheHouseTakesANewCrest) {
  mori->iSetCrest(5);
  MCommander& senior = retainer(2, "吉川", "元春", *hiroshima, 4);
  // Neither retainer has a father in the house, so rank decides, 4 against 2.
  retainer(3, "宍戸", "隆家", *hiroshima, 2);
  senior.iSetLineage(33);
  world.post(3, "管領", 0, mori);
  vHeadDies();

  EXPECT_TRUE(mori->bSuccession(false));

  EXPECT_EQ(mori->pHead().pGet(), &senior) << "the highest rank";
  EXPECT_EQ(mori->iCrest(), 17) << "lineage 33 holding post 3 bears crest 17 while it is free";
  mori->iSetBannerColourMax();
}

TEST_F(Succession, CrestAndBannerColourAreFreeOnesOfTheTable) {
  MCommander& senior = retainer(2, "吉川", "元春", *hiroshima, 4);
  mori->iSetBannerColourMax();
  otomo->iSetBannerColourMax();
  otomo->iSetCrest(18);
  senior.iSetLineage(18);
  // Puts the new head in place without running a succession, so that vChooseCrest can be tried
  // alone.
  mori->pSetHeadRaw(senior);
  // A fixed seed makes the draw repeatable; the checks still ask only for the range, not for one
  // particular crest.
  gRandomSeed = 7;

  mori->vChooseCrest();

  EXPECT_GE(mori->iCrest(), 75) << "the lineage's crest is taken: a free one 75..146 is drawn";
  EXPECT_LE(mori->iCrest(), 146);
  senior.iSetLineage(20);
  mori->vChooseCrest();
  EXPECT_EQ(mori->iCrest(), 20);
  // Choosing the crest also sets the banner colour: crest 20 brings index 40, which nobody else
  // bears yet.
  EXPECT_EQ(mori->iBannerColourIndex(), 40);
  otomo->iSetBannerColourIndex(40);
  mori->vChooseBannerColour();
  EXPECT_EQ(mori->iBannerColourIndex(), 0) << "a taken colour gives the lowest free one";
}

TEST_F(Succession, AmongManyTakenBannerColoursTheLowestFreeOneIsGiven) {
  mori->iSetBannerColourMax();
  mori->iSetBannerColourIndex(30);
  otomo->iSetBannerColourMax();
  otomo->iSetBannerColourIndex(62);
  // Houses 3 to 64 take colours 0 to 61 and house 2 has 62, so 63 is the lowest one left. House 1
  // starts on 30, which house 33 also bears, and therefore has to move.
  for (int32_t n = 0; n < 62; ++n) {
    MCommander& h = world.person(100 + n, "某", "某");
    MHouse& house = world.house(3 + n, h);
    house.iSetBannerColourMax();
    house.iSetBannerColourIndex(n);
  }
  mori->vChooseBannerColour();
  EXPECT_EQ(mori->iBannerColourIndex(), 63);
  // Index 2 is house 3, the bearer of colour 0. Even with that house headless, house 1 must stay
  // on 63 and not drop to a lower colour.
  gHouses[2].pSetHeadRaw(MCommanderHandle());
  mori->vChooseBannerColour();
  EXPECT_EQ(mori->iBannerColourIndex(), 63) << "a colour of its own that nobody else bears stays";
}

TEST_F(Succession, CourtStandingComesFromTheHeadsBestRank) {
  world.courtRankTable();
  mori->iSetCourtStandingMax(200);
  mori->vCourtStandingFromRank();
  EXPECT_EQ(mori->iCourtStanding(), 0);
  gWorld.pCourtRank(30)->pSetHolder(*head);
  // A second, lesser rank shows that the standing follows the best one and is not a sum: a best
  // grade of 5 would give 2 x 5 + 2 = 12.
  gWorld.pCourtRank(200)->pSetHolder(*head);
  mori->vCourtStandingFromRank();
  EXPECT_EQ(mori->iCourtStanding(), 2 * gWorld.pCourtRank(30)->iGrade() + 2);
}

// Castle 20 lies far from castle 1 over the neighbour table, so the chance of its
// unrelated leader breaking away reaches 100.
class Independence : public zmtest::HouseFateTest {
 protected:
  // The old head is lodged first and commander 2 is then put in his place by hand, so the tests
  // can call vIndependenceCheck without a succession before it. Affinities 8 and 0 set the leader
  // far apart from the new head.
  void SetUp() override {
    HouseFateTest::SetUp();
    MCommander& old = world.person(1, "尼子", "晴久");
    amago = &world.house(1, old);
    capital = &castleAt(1, "月山", amago, MPoint(20, 20));
    far = &castleAt(20, "白鹿", amago, MPoint(80, 80));
    world.stay(old, *capital);
    heir = &retainer(2, "山中", "幸盛", *capital, 0);
    leader = &retainer(3, "亀井", "秀綱", *far, 4);
    leader->iSetAffinity(8);
    heir->iSetAffinity(0);
    amago->pSetHeadRaw(*heir);
    heir->iSetStatus(STATUS_DAIMYO);
    world.finish();
  }
  MHouse* amago = nullptr;
  MCastle* capital = nullptr;
  MCastle* far = nullptr;
  MCommander* heir = nullptr;
  MCommander* leader = nullptr;
};

TEST_F(Independence, AnUnrelatedLeaderFarAwayBreaksAwayAndIsAnnouncedOnlyWhenHeFounded) {
  // Stops the test if the castles lie closer, since the outcome would then depend on chance.
  ASSERT_GE(far->iStepsTo(*capital), 5);
  // Every other house record taken: the leader cannot found his house and stays.
  for (int32_t n = 2; n <= kHouseCount; ++n) world.house(n, world.person(100 + n, "某", "某", STATUS_DAIMYO));
  const int32_t quiet = iTicksTaken([&] { amago->vIndependenceCheck(0); });
  EXPECT_TRUE(leader->bIsRetainer());
  EXPECT_EQ(far->pOwner().pGet(), amago);
  EXPECT_EQ(quiet, 0) << "no notice for a house that was not founded";

  // A free record: he founds his house at his castle, and it is announced.
  gCommanders[100 + kHouseCount - 1].iSetStatus(STATUS_DEAD);
  // Frees the last house record, whose head, commander 100 + kHouseCount, was marked dead just
  // above. The leader is still in service after the first check, so the second finds him again,
  // now with a record to found his house in.
  gHouses[kHouseCount - 1].vClear();
  const int32_t announced = iTicksTaken([&] { amago->vIndependenceCheck(0); });
  EXPECT_TRUE(leader->bIsDaimyo());
  EXPECT_EQ(far->pOwner().pGet(), leader->pHouse().pGet());
  EXPECT_NE(far->pOwner().pGet(), amago);
  EXPECT_GT(announced, 0);
}

TEST_F(Independence, TheHeadsSonReactsInsteadOfBreakingAway) {
  // Commander 2 is the new head, so this number makes the leader his son.
  leader->iSetFatherNumber(2);
  leader->iSetLoyalty(50);
  leader->iSetAffinity(1);
  amago->vIndependenceCheck(0);
  EXPECT_TRUE(leader->bIsRetainer()) << "no house of his own";
  EXPECT_EQ(far->pOwner().pGet(), amago);
  // Affinity 1 against the head's 0 leaves 8 - 1 = 7, and 50 + 4 x 7 = 78.
  EXPECT_EQ(leader->iLoyalty(), 50 + 4 * 7) << "the castle's commanders react to the new head";
}

}  // namespace
