// The end of a house: destruction in its order of steps, with nothing left that
// names the house; submission with the capital last; the chance of a submission.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "units/unit.h"
#include "world/post.h"
#include "world/world.h"
#include "world/world_check.h"
#include "tests/people/house_fate_fixture.h"

namespace {

// House 1 (head 1 at castle 10, retainer 2 at castle 11, retainer 3 leading army
// 1 of castle 11) beside house 2 (head 5 at castle 20, army 2).
class HouseFate : public zmtest::HouseFateTest {
 protected:
  void SetUp() override {
    HouseFateTest::SetUp();
    head = &world.person(1, "北条", "氏康");
    hojo = &world.house(1, *head);
    other = &world.person(5, "里見", "義堯");
    satomi = &world.house(2, *other);
    odawara = &castleAt(10, "小田原", hojo, MPoint(40, 40));
    edo = &castleAt(11, "江戸", hojo, MPoint(44, 40));
    kururi = &castleAt(20, "久留里", satomi, MPoint(60, 40));
    world.stay(*head, *odawara).stay(*other, *kururi);
    retainer(2, "北条", "綱成", *edo);
    leader = &retainer(3, "松田", "憲秀", *edo);
    world.unit(1, *leader, edo, UNIT_ARMY, MPoint(45, 40));
    edo->bRemoveCommander(*leader);
    MCommander& satomiLeader = retainer(6, "正木", "時茂", *kururi);
    world.unit(2, satomiLeader, kururi, UNIT_ARMY, MPoint(61, 40));
    kururi->bRemoveCommander(satomiLeader);
    world.finish();
  }

  void expectSoundWorld() const { vExpectSoundWorld(); }

  // Every unit record taken, by ronin of nobody's, so that nobody can be placed on
  // the map.
  void vTakeEveryUnitRecord() {
    for (int32_t n = 3; n <= kUnitCount; ++n) {
      MCommander& p = world.person(100 + n % 600, "足軽", "某", STATUS_RONIN);
      world.unit(n, p, nullptr, UNIT_RONIN, MPoint(1, 1));
    }
    world.finish();
    ASSERT_TRUE(gWorld.pFreeUnitRecord().bIsNone());
  }

  MCommander* head = nullptr;
  MCommander* other = nullptr;
  MCommander* leader = nullptr;
  MHouse* hojo = nullptr;
  MHouse* satomi = nullptr;
  MCastle* odawara = nullptr;
  MCastle* edo = nullptr;
  MCastle* kururi = nullptr;
};

TEST_F(HouseFate, DestructionScattersThePeopleAbandonsTheCastlesAndForgetsTheHouse) {
  world.ally(*hojo, *satomi).marry(*hojo, *satomi);
  hojo->vPairRelief(*satomi);
  satomi->pSetTargetHouse(*hojo);
  hojo->pSetTargetHouse(*satomi);
  hojo->iSetCourtStandingMax(200);
  hojo->iSetCourtStanding(40);
  world.post(1, "将軍", 0, hojo);
  MCommander& wanderer = world.person(7, "風魔", "小太郎", STATUS_RONIN);
  wanderer.pSetFormerHouse(*hojo);
  // Satomi's army marching on Hojo's house, which will be gone.
  MUnit& satomiArmy = gUnits[1];
  satomiArmy.iSetMission(COMMAND_THREATEN, TARGET_HOUSE, hojo->iNumber(), 0);
  const MHouseHandle gone(*hojo);
  vOpenMapWithMark();

  EXPECT_TRUE(hojo->bDestroy(false));

  // The persons in the castles leave as ronin with units of their own; the army's
  // leader becomes a ronin with it.
  for (MCommander* p : {head, &gCommanders[1]}) {
    EXPECT_TRUE(p->bIsRonin()) << p->iNumber();
    EXPECT_TRUE(bInUse(p->pUnit())) << "placed on the map: " << p->iNumber();
  }
  EXPECT_TRUE(leader->bIsRonin());
  EXPECT_TRUE(gUnits[0].bIsRonin()) << "the army became a ronin unit";
  EXPECT_EQ(satomiArmy.iMission(), COMMAND_NONE) << "no mission aims at the house that is gone";
  EXPECT_TRUE(bMapRedrawn()) << "the end of the house redraws the map";
  EXPECT_FALSE(hojo->bIsValid());
  EXPECT_TRUE(odawara->bHasNoOwner());
  EXPECT_TRUE(edo->bHasNoOwner());
  EXPECT_TRUE(satomi->pTargetHouse().bIsNone());
  EXPECT_TRUE(satomi->pAidedHouse().bIsNone());
  EXPECT_TRUE(satomi->pReliefHouse().bIsNone());
  EXPECT_EQ(satomi->iAlliancePoints(gone), 0);
  EXPECT_EQ(satomi->iMarriageTie(gone), 0);
  EXPECT_TRUE(gPosts[0].pHolder().bIsNone());
  EXPECT_FALSE(wanderer.bHasFormerHouse());
  EXPECT_EQ(hojo->iNumber(), 1) << "the number stays with the free record";
  hojo->pSetHeadRaw(*head);
  EXPECT_EQ(hojo->iCrest(), -1);
  EXPECT_EQ(hojo->iCourtStanding(), 0);
  EXPECT_TRUE(hojo->pTargetHouse().bIsNone());
  hojo->pSetHeadRaw(MCommanderHandle());
  expectSoundWorld();
}

// The head's treasure and his wife without a guardian of her own: a living head
// leaves with both, a dead one's treasure goes (to nobody: no heir of his house is
// left) and his widow with him.
TEST_F(HouseFate, ADeadHeadsRanksTreasuresAndPrincessesPassOnlyWhenHeIsDead) {
  for (const bool dead : {false, true}) {
    SetUp();
    for (int32_t n = 1; n <= 200; ++n) world.treasure(n, zmtest::TreasureFields{});
    zmtest::TreasureFields held;
    held.holder = head;
    MTreasure& tea = world.treasure(9, held);
    MCommander& wife = world.person(720, "北条", "妻", STATUS_PRINCESS);
    wife.iSetSpouseNumber(head->iNumber());
    head->iSetSpouseNumber(wife.iNumber());
    if (dead) head->iSetStatus(STATUS_DEAD);
    hojo->bDestroy(false);
    EXPECT_EQ(tea.pHolder().pGet() == head, !dead) << (dead ? "dead" : "alive");
    EXPECT_EQ(wife.bIsDead(), dead) << (dead ? "dead" : "alive");
    TearDown();
  }
  SetUp();
}

TEST_F(HouseFate, APersonWhoCannotBePlacedBecomesARoninWithoutAUnit) {
  vTakeEveryUnitRecord();

  EXPECT_TRUE(hojo->bDestroy(false));

  for (MCommander* p : {head, &gCommanders[1]}) {
    EXPECT_TRUE(p->bIsRonin()) << p->iNumber();
    EXPECT_FALSE(bInUse(p->pUnit())) << "no unit of his own: " << p->iNumber();
    EXPECT_TRUE(p->pCastle().bIsNone());
  }
  EXPECT_FALSE(hojo->bIsValid());
  EXPECT_TRUE(odawara->pCommanderChain()->bIsEmpty());
  // The filler units share their leaders (the unit records outnumber the persons),
  // which no world allows: they go before the world is judged.
  for (int32_t n = 3; n <= kUnitCount; ++n) {
    if (gUnits[n - 1].bIsValid()) gUnits[n - 1].vRemove(false);
  }
  expectSoundWorld();
}

TEST_F(HouseFate, TheLastPlayerHouseDestroyedSendsTheGameToTheSetUpScreen) {
  gWorld.vSetPlayerSlot(0, *hojo);
  hojo->bMarkPlayer();
  gWorld.state = STATE_LOAD;

  hojo->bDestroy(false);

  EXPECT_TRUE(gWorld.pPlayerSlot(0).bIsNone());
  EXPECT_EQ(gWorld.state, STATE_SETUP);
  EXPECT_EQ(gWorld.previousState, STATE_LOAD);
}

TEST_F(HouseFate, AFreeRecordIsNotDestroyedAgain) {
  EXPECT_TRUE(hojo->bDestroy(false));
  const int32_t ronin = head->iStatus();
  EXPECT_FALSE(hojo->bDestroy(true));
  EXPECT_EQ(head->iStatus(), ronin) << "nothing happens to anybody again";
  expectSoundWorld();
}

// While its notice is up the destruction is under way: the house may be neither
// destroyed again nor passed on from anything the wait lets run.
TEST_F(HouseFate, ADestructionUnderWayIsNotStartedAgainNorTheHousePassedOn) {
  bool tried = false;
  bool again = true;
  bool passed = true;
  sh().setIdleHook([&] {
    if (tried) return;
    tried = true;
    again = hojo->bDestroy(true);
    passed = hojo->bSuccession(true);
  });

  EXPECT_TRUE(hojo->bDestroy(true));
  sh().setIdleHook(nullptr);

  ASSERT_TRUE(tried) << "the notice waited";
  EXPECT_FALSE(again);
  EXPECT_FALSE(passed);
  EXPECT_FALSE(hojo->bIsValid());
  expectSoundWorld();
}

TEST_F(HouseFate, ASubmissionHandsOverEveryCastleWithTheCapitalLast) {
  MCastle& kawagoe = castleAt(12, "河越", hojo, MPoint(48, 40));
  retainer(4, "北条", "氏照", kawagoe);
  world.finish();
  vOpenMapWithMark();

  EXPECT_TRUE(hojo->bSubmitTo(*satomi));

  // Everyone serves Satomi where he was, the head in his capital, which went last.
  const struct {
    int32_t person;
    MCastle* at;
  } served[] = {{2, edo}, {3, edo}, {4, &kawagoe}, {1, odawara}};
  for (const auto& c : served) {
    const MCommander& p = gCommanders[c.person - 1];
    EXPECT_EQ(p.pHouse().pGet(), satomi) << c.person;
    EXPECT_TRUE(p.bIsRetainer()) << c.person;
    EXPECT_EQ(p.pCastle().pGet() == c.at || (p.pUnit()->bIsValid() && p.pUnit()->pHomeCastle().pGet() == c.at), true)
        << c.person;
  }
  EXPECT_TRUE(bMapRedrawn()) << "the end of the house redraws the map";
  for (MCastle* c : {odawara, edo, &kawagoe}) EXPECT_EQ(c->pOwner().pGet(), satomi);
  EXPECT_FALSE(hojo->bIsValid()) << "the house without castles ended through its succession";
  EXPECT_EQ(head->iStatus(), STATUS_RETAINER);
  expectSoundWorld();
}

TEST_F(HouseFate, SubmissionRefusesItselfAndFreeHouses) {
  EXPECT_FALSE(hojo->bSubmitTo(*hojo));
  EXPECT_FALSE(hojo->bSubmitTo(MHouseHandle()));
  EXPECT_FALSE(gHouses[9].bSubmitTo(*satomi));
  EXPECT_TRUE(hojo->bIsValid());
  EXPECT_EQ(odawara->pOwner().pGet(), hojo);
  EXPECT_TRUE(head->bIsDaimyo());
}

// Castle 11 borders castles 8, 10, 15 and 16: the threatened house holds 11 and
// the threatening house the four around it.
class SubmissionChance : public zmtest::HouseFateTest {
 protected:
  void SetUp() override {
    HouseFateTest::SetUp();
    MCommander& a = world.person(1, "織田", "信長");
    strong = &world.house(1, a);
    MCommander& b = world.person(2, "斎藤", "龍興");
    weak = &world.house(2, b);
    MCommander& c = world.person(3, "浅井", "長政");
    world.house(3, c);
    for (int32_t id : {8, 10, 15, 16}) castleAt(id, "城", strong, MPoint(10 + 4 * id, 20));
    world.stay(a, gCastles[7]);
    // Its one neighbouring cell of land keeps the castle from counting as surrounded.
    MCastle& inaba = world.castle(11, "稲葉山", weak, MPoint(100, 100));
    gHexMap.iSetCastleNo(MPoint(100, 100), 11);
    world.region(MPoint(100, 100), 3);
    gHexMap.iSetTerrain(MPoint(100, 101), TERRAIN_PLAIN);
    world.stay(b, inaba);
    MCastle& odani = castleAt(30, "小谷", gHouses + 2, MPoint(100, 20));
    world.stay(c, odani);
    // Strength: 4 x 1600 + 500 + 35100 = 42000 against 1600 + 500 = 2100.
    gCastles[7].iSetSoldiers(35100);
  }

  MHouse* strong = nullptr;
  MHouse* weak = nullptr;
};

TEST_F(SubmissionChance, FollowsTheStrengthAndTheBorders) {
  ASSERT_EQ(weak->pCapital()->iStrengthEstimate(), 2100);
  EXPECT_EQ(strong->iSubmissionChance(*weak), 50) << "(42000 - 21000) x 4 x 100 / (4 x 42000)";
  gHexMap.iSetTerrain(MPoint(100, 101), TERRAIN_NONE);
  EXPECT_EQ(strong->iSubmissionChance(*weak), 60) << "a besieged capital adds ten";
  gHexMap.iSetTerrain(MPoint(100, 101), TERRAIN_PLAIN);

  gCastles[7].iSetSoldiers(14000);
  EXPECT_EQ(strong->iSubmissionChance(*weak), 0) << "not more than ten times stronger";
  gCastles[7].iSetSoldiers(35100);

  gCastles[14].bChangeOwner(CAUSE_EVENT, MHouseHandle());
  gCastles[15].bChangeOwner(CAUSE_EVENT, MHouseHandle());
  EXPECT_EQ(strong->iSubmissionChance(*weak), 0) << "only half the borders face the threat";
}

TEST_F(SubmissionChance, IsZeroWhenOnlyTheTwoHousesRemainOrAHouseIsMissing) {
  gCastles[29].bChangeOwner(CAUSE_EVENT, MHouseHandle());
  gHouses[2].bDestroy(false);
  EXPECT_EQ(strong->iSubmissionChance(*weak), 0);
  EXPECT_EQ(strong->iSubmissionChance(MHouseHandle()), 0);
}

}  // namespace
