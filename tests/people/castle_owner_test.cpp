// A castle changes hands: what becomes of its persons and units by cause, in the
// order the change takes them, and the two rules it gives a succession.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "units/unit.h"
#include "world/world.h"
#include "world/world_check.h"
#include "tests/people/house_fate_fakes.h"

namespace {

using zmtest::Log;

// House 1 (head 1) holds castles 10 (the head's) and 11; house 2 (head 5) holds 20.
class CastleOwner : public zmtest::HouseFateTest {
 protected:
  void SetUp() override {
    HouseFateTest::SetUp();
    head = &world.person(1, "武田", "信玄");
    takeda = &world.house(1, *head);
    conqueror = &world.person(5, "上杉", "謙信");
    uesugi = &world.house(2, *conqueror);
    tsutsujigasaki = &castleAt(10, "躑躅", takeda, MPoint(40, 40));
    kaizu = &castleAt(11, "海津", takeda, MPoint(50, 40));
    kasugayama = &castleAt(20, "春日山", uesugi, MPoint(60, 40));
    world.stay(*head, *tsutsujigasaki).stay(*conqueror, *kasugayama);
    stayer = &retainer(2, "馬場", "信春", *tsutsujigasaki, 3);
    leaver = &retainer(3, "山県", "昌景", *tsutsujigasaki, 2);
    outlier = &retainer(4, "高坂", "昌信", *kaizu, 2);
    world.finish();
  }

  void expectSoundWorld() const {
    std::vector<MWorldViolation> found;
    EXPECT_EQ(iCheckWorld(&found), 0);
    for (const MWorldViolation& v : found) ADD_FAILURE() << sWorldRuleName(v.rule) << ": " << v.text;
  }

  MCommander* head = nullptr;
  MCommander* conqueror = nullptr;
  MCommander* stayer = nullptr;
  MCommander* leaver = nullptr;
  MCommander* outlier = nullptr;
  MHouse* takeda = nullptr;
  MHouse* uesugi = nullptr;
  MCastle* tsutsujigasaki = nullptr;
  MCastle* kaizu = nullptr;
  MCastle* kasugayama = nullptr;
};

TEST_F(CastleOwner, ToTheSameHouseNothingChanges) {
  EXPECT_FALSE(tsutsujigasaki->bChangeOwner(CAUSE_DEFECTION, *takeda));
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(tsutsujigasaki->pOwner().pGet(), takeda);
  EXPECT_EQ(units.checks, 0);
}

TEST_F(CastleOwner, ACaptureLeavesThePersonsAndSendsTheUnitsToARemainingCastle) {
  MCommander& farmer = retainer(6, "内藤", "昌豊", *tsutsujigasaki);
  MUnit& army = world.unit(1, *stayer, tsutsujigasaki, UNIT_ARMY, MPoint(41, 40));
  tsutsujigasaki->bRemoveCommander(*stayer);
  MUnit& farming = world.unit(2, farmer, tsutsujigasaki, UNIT_FARMING, MPoint(41, 41));
  tsutsujigasaki->bRemoveCommander(farmer);
  world.finish();
  kasugayama->pSetFrontCastle(*tsutsujigasaki);
  tsutsujigasaki->bMarkDelegated();

  EXPECT_TRUE(tsutsujigasaki->bCapture(*uesugi));

  EXPECT_EQ(tsutsujigasaki->pOwner().pGet(), uesugi);
  EXPECT_TRUE(uesugi->pCastleChain()->bContains(*tsutsujigasaki));
  EXPECT_FALSE(takeda->pCastleChain()->bContains(*tsutsujigasaki));
  EXPECT_TRUE(log.empty()) << "no person decides, dies or serves after a capture: " << log.front();
  EXPECT_EQ(leaver->pCastle().pGet(), tsutsujigasaki) << "persons staying are the battle's business";
  EXPECT_EQ(army.pHomeCastle().pGet(), kaizu);
  EXPECT_EQ(farming.pHomeCastle().pGet(), kaizu);
  EXPECT_TRUE(farming.bIsMover()) << "a work party whose castle fell goes home as a mover";
  EXPECT_TRUE(army.bIsArmy());
  EXPECT_TRUE(tsutsujigasaki->pUnitChain()->bIsEmpty());
  EXPECT_TRUE(kasugayama->pFrontCastle().bIsNone()) << "a castle whose front castle fell has none";
  EXPECT_FALSE(tsutsujigasaki->bDelegated());
  EXPECT_EQ(units.checks, 2) << "every unit re-checks its mission";
}

TEST_F(CastleOwner, ACaptureOfTheLastCastleMakesItsUnitsRonin) {
  kaizu->bChangeOwner(CAUSE_EVENT, *uesugi);
  log.clear();
  MUnit& army = world.unit(1, *stayer, tsutsujigasaki, UNIT_ARMY, MPoint(41, 40));
  tsutsujigasaki->bRemoveCommander(*stayer);
  world.finish();

  EXPECT_TRUE(tsutsujigasaki->bCapture(*uesugi));

  EXPECT_EQ(log, (Log{"ronin unit 1"}));
  EXPECT_TRUE(army.bIsRonin());
  EXPECT_EQ(stayer->pFormerHouse().pGet(), uesugi) << "a leader without a lord in the captor's house";
}

TEST_F(CastleOwner, ASubmissionTakesTheOldHeadIntoServiceAndEndsTheHouseQuietly) {
  kaizu->bChangeOwner(CAUSE_EVENT, *uesugi);
  world.stay(*outlier, *kaizu);
  log.clear();
  head->iSetMerit(400);
  vOpenMapWithMark();

  EXPECT_TRUE(tsutsujigasaki->bChangeOwner(CAUSE_SUBMISSION, *uesugi));

  EXPECT_EQ(log, (Log{"serve 1 at 10 loyalty 70 rank -1", "serve 2 at 10 loyalty 70 rank -1",
                      "serve 3 at 10 loyalty 70 rank -1"}));
  EXPECT_TRUE(bMapRedrawn()) << "the house's end redraws the map";
  EXPECT_EQ(head->iStatus(), STATUS_RETAINER);
  EXPECT_EQ(head->iMerit(), 200) << "the old head's merit is halved";
  EXPECT_FALSE(takeda->bIsValid()) << "the house without castles was destroyed by its succession";
  expectSoundWorld();
}

TEST_F(CastleOwner, ADefectionKillsTheOldHeadLetsEachPersonDecideAndRunsTheSuccession) {
  life.joiners = {2};
  outlier->iSetRank(3);
  vOpenMapWithMark();

  EXPECT_TRUE(tsutsujigasaki->bChangeOwner(CAUSE_DEFECTION, *uesugi));

  EXPECT_EQ(log, (Log{"die 1", "asked 2", "serve 2 at 10 loyalty 40 rank 3", "asked 3", "daimyo 4",
                      "treasures 1 to 4", "princesses 1"}));
  EXPECT_TRUE(bMapRedrawn()) << "the succession redraws the map";
  EXPECT_EQ(takeda->pHead().pGet(), outlier);
  const MUnitHandle mover = leaver->pUnit();
  ASSERT_TRUE(mover->bIsValid()) << "a person who will not serve leaves as a mover";
  EXPECT_TRUE(mover->bIsMover());
  EXPECT_EQ(mover->pHomeCastle().pGet(), kaizu);
  EXPECT_EQ(mover->pTargetCastle().pGet(), kaizu);
  EXPECT_FALSE(tsutsujigasaki->pUnitChain()->bContains(mover));
  EXPECT_FALSE(stayer->bNoUnitNotice()) << "the no-notice mark lasts only for the change";
  expectSoundWorld();
}

// Abandonment and independence decide like a defection; without a castle left a
// person who will not serve is put on the map, and dies when that fails.
TEST_F(CastleOwner, APersonWithNowhereToGoIsPlacedOnTheMapOrDies) {
  struct Case {
    int32_t cause;
    bool placeSucceeds;
    Log expected;
  };
  const std::vector<Case> cases = {
      {CAUSE_ABANDONED, true, {"die 1", "asked 2", "place 2", "asked 3", "place 3"}},
      {CAUSE_INDEPENDENCE, false, {"die 1", "asked 2", "place 2", "die 2", "asked 3", "place 3", "die 3"}},
  };
  for (const Case& c : cases) {
    SetUp();
    kaizu->bChangeOwner(CAUSE_EVENT, *uesugi);
    log.clear();
    life.placeSucceeds = c.placeSucceeds;
    const MHouseHandle to = c.cause == CAUSE_ABANDONED ? MHouseHandle() : MHouseHandle(*uesugi);
    EXPECT_TRUE(tsutsujigasaki->bChangeOwner(c.cause, to));
    const Log head(log.begin(), log.begin() + static_cast<long>(std::min(log.size(), c.expected.size())));
    EXPECT_EQ(head, c.expected) << "cause " << c.cause;
    EXPECT_FALSE(takeda->bIsValid()) << "cause " << c.cause;
    TearDown();
  }
  SetUp();
}

TEST_F(CastleOwner, TheNewOwnersHeadStayingInTheCastleIsLeftAsHeIs) {
  tsutsujigasaki->bRemoveCommander(*head);
  world.stay(*head, *kaizu);
  kasugayama->bRemoveCommander(*conqueror);
  world.stay(*conqueror, *tsutsujigasaki);
  conqueror->pSetCastle(*tsutsujigasaki);

  EXPECT_TRUE(tsutsujigasaki->bChangeOwner(CAUSE_DEFECTION, *uesugi));

  EXPECT_EQ(log.front(), "asked 2") << "the conqueror's own head is not asked";
  EXPECT_EQ(conqueror->iStatus(), STATUS_DAIMYO);
}

TEST_F(CastleOwner, AnEventTakesPersonsAndUnitsAlongWithTheirRanks) {
  MCommander& leader = retainer(6, "内藤", "昌豊", *kaizu, 2);
  world.unit(1, leader, kaizu, UNIT_ARMY, MPoint(51, 40));
  kaizu->bRemoveCommander(leader);
  world.finish();

  EXPECT_TRUE(kaizu->bChangeOwner(CAUSE_EVENT, *uesugi));

  EXPECT_EQ(log, (Log{"serve 4 at 11 loyalty 70 rank 2", "enter unit 1 into 11"}));
}

TEST_F(CastleOwner, TheLeadingRetainerIsTheHighestRankThenTheBestAbilities) {
  EXPECT_TRUE(tsutsujigasaki->pSeniorCommander().bIsNone()) << "the capital has none";
  EXPECT_EQ(kaizu->pSeniorCommander().pGet(), outlier) << "a single retainer";
  MCommander& second = retainer(6, "内藤", "昌豊", *kaizu, 3);
  MCommander& third = retainer(7, "真田", "幸隆", *kaizu, 3);
  second.iSetPolitics(50);
  third.iSetPolitics(50);
  EXPECT_EQ(kaizu->pSeniorCommander().pGet(), &second) << "rank 3 before rank 2; the earlier on a tie";
  third.iSetCombat(1);
  EXPECT_EQ(kaizu->pSeniorCommander().pGet(), &third) << "the greater sum among equal ranks";
  MCastle& empty = castleAt(12, "深志", takeda, MPoint(44, 44));
  EXPECT_TRUE(empty.pSeniorCommander().bIsNone());
}

TEST_F(CastleOwner, RetainersReactToANewHeadByKinshipAndLordship) {
  head->iSetPolitics(110);
  head->iSetIntelligence(110);
  MCommander& son = retainer(6, "武田", "勝頼", *kaizu, 2);
  son.iSetFatherNumber(1);
  son.iSetLoyalty(90);
  MCommander& sworn = retainer(7, "真田", "幸隆", *kaizu, 2);
  sworn.pSetLord(*head);
  sworn.iSetLoyalty(50);
  outlier->iSetLoyalty(100);
  outlier->iSetAffinity(head->iAffinity());

  kaizu->vCommandersReact(2);

  EXPECT_EQ(son.iLoyalty(), 100) << "kin: +4 x (8 - d), at most 100";
  EXPECT_EQ(sworn.iLoyalty(), 50 + 2 * (8 - 1 - sworn.iAffinityDistance(*head)));
  EXPECT_EQ(outlier->iLoyalty(), 98) << "others lose 2 x (e + d)";
  EXPECT_FALSE(outlier->bHasPromisedDefection()) << "a wise head keeps a loyal retainer";
}

}  // namespace
