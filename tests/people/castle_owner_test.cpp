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
#include "tests/people/house_fate_fixture.h"

namespace {

// House 1 (head 1) holds castles 10 (the head's) and 11; house 2 (head 5) holds 20.
class CastleOwner : public zmtest::HouseFateTest {
 protected:
  // Builds persons first, then the houses they head, then the castles those houses own, because
  // each step takes the records of the one before. The last argument of retainer is the rank:
  // stayer has 3, leaver and outlier 2. One test also calls this by hand to get a new world.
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

  void expectSoundWorld() const { vExpectSoundWorld(); }

  // A farming party of Kaizu (the third unit) reclaiming a field of the castle's
  // land: a work on Takeda's land that a check drops once the land is Uesugi's.
  MUnit& rReclaimer() {
    // The field lies beside Tsutsujigasaki at (40, 40). It gets the castle's number by hand, so
    // the work counts as done on Takeda's land for as long as Takeda holds that castle.
    const MPoint field(41, 39);
    gHexMap.iSetCastleNo(field, tsutsujigasaki->iId());
    MCommander& farmer = retainer(8, "飯富", "昌景", *kaizu);
    MUnit& party = world.unit(3, farmer, kaizu, UNIT_FARMING, MPoint(49, 39));
    // The farmer is out with his party, so he must not stay on the castle's chain of persons as
    // well. The other tests do the same for each leader they send out.
    kaizu->bRemoveCommander(farmer);
    world.finish();
    // A cell target is packed into one number as x * 256 + y: (41, 39) becomes 41 * 256 + 39 =
    // 10535.
    party.iSetMission(COMMAND_RECLAIM, TARGET_CELL, field.x * 256 + field.y, 100);
    EXPECT_TRUE(party.bCheckMission()) << "a work on the house's own land";
    return party;
  }

  // Whether the person serves the house at the castle.
  static bool bServes(const MCommander& p, const MHouse& house, const MCastle& castle) {
    // Service is recorded at both ends, in the person's own house and castle and in the castle's
    // chain, and a change of owner must keep them in step, so both are checked. The cast is there
    // because the handle wants a non-const person; the chain is only searched.
    return p.bIsValid() && !p.bIsDead() && p.pHouse().pGet() == &house && p.pCastle().pGet() == &castle &&
           p.pCastle()->pCommanderChain()->bContains(MCommanderHandle(const_cast<MCommander&>(p)));
  }
  // SetUp fills all of these. Stayer and leaver both start in Tsutsujigasaki with the head, and
  // outlier in Kaizu; the names tell only how each fares in the defection test.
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

// Giving a castle to the house that already holds it must return false before anything happens.
// The cause is a defection, which would otherwise kill the head, so his survival shows that the
// change stopped early.
TEST_F(CastleOwner, ToTheSameHouseNothingChanges) {
  // An attack of Takeda's own on its own castle, which any check would end.
  MCommander& general = retainer(8, "飯富", "虎昌", *kaizu);
  MUnit& attacker = world.unit(1, general, kaizu, UNIT_ARMY, MPoint(49, 40));
  kaizu->bRemoveCommander(general);
  attacker.iSetMission(COMMAND_ATTACK, TARGET_CASTLE, tsutsujigasaki->iId(), 0);
  world.finish();
  EXPECT_FALSE(tsutsujigasaki->bChangeOwner(CAUSE_DEFECTION, *takeda));
  EXPECT_EQ(tsutsujigasaki->pOwner().pGet(), takeda);
  EXPECT_TRUE(head->bIsDaimyo());
  EXPECT_TRUE(bServes(*stayer, *takeda, *tsutsujigasaki));
  EXPECT_EQ(attacker.iMission(), COMMAND_ATTACK) << "no mission is checked";
}

TEST_F(CastleOwner, ACaptureLeavesThePersonsAndSendsTheUnitsToARemainingCastle) {
  MCommander& farmer = retainer(6, "内藤", "昌豊", *tsutsujigasaki);
  MUnit& army = world.unit(1, *stayer, tsutsujigasaki, UNIT_ARMY, MPoint(41, 40));
  // With the stayer and the farmer out leading units, only the head and the leaver remain inside,
  // which is why the loop over persons below names just those two.
  tsutsujigasaki->bRemoveCommander(*stayer);
  MUnit& farming = world.unit(2, farmer, tsutsujigasaki, UNIT_FARMING, MPoint(41, 41));
  tsutsujigasaki->bRemoveCommander(farmer);
  world.finish();
  // The front castle link and the delegation mark are set only so that the capture has something
  // to clear.
  kasugayama->pSetFrontCastle(*tsutsujigasaki);
  tsutsujigasaki->bMarkDelegated();
  // Has to come before the capture, since the helper expects the mission to hold while the land is
  // still Takeda's. It uses unit 3, as 1 and 2 are taken above.
  MUnit& reclaimer = rReclaimer();

  EXPECT_TRUE(tsutsujigasaki->bCapture(*uesugi));

  EXPECT_EQ(tsutsujigasaki->pOwner().pGet(), uesugi);
  EXPECT_TRUE(uesugi->pCastleChain()->bContains(*tsutsujigasaki));
  EXPECT_FALSE(takeda->pCastleChain()->bContains(*tsutsujigasaki));
  // No person decides, dies or serves after a capture: those staying are the
  // battle's business.
  for (MCommander* p : {head, leaver}) {
    EXPECT_FALSE(p->bIsDead()) << p->iNumber();
    EXPECT_EQ(p->pCastle().pGet(), tsutsujigasaki) << p->iNumber();
  }
  EXPECT_TRUE(head->bIsDaimyo());
  EXPECT_TRUE(leaver->bIsRetainer());
  EXPECT_EQ(army.pHomeCastle().pGet(), kaizu);
  EXPECT_EQ(farming.pHomeCastle().pGet(), kaizu);
  EXPECT_TRUE(farming.bIsMover()) << "a work party whose castle fell goes home as a mover";
  EXPECT_TRUE(army.bIsArmy());
  EXPECT_TRUE(tsutsujigasaki->pUnitChain()->bIsEmpty());
  EXPECT_TRUE(kasugayama->pFrontCastle().bIsNone()) << "a castle whose front castle fell has none";
  EXPECT_FALSE(tsutsujigasaki->bDelegated());
  EXPECT_EQ(reclaimer.iMission(), COMMAND_NONE) << "every unit re-checks its mission: the field is not Takeda's now";
}

TEST_F(CastleOwner, ACaptureOfTheLastCastleMakesItsUnitsRonin) {
  // Kaizu goes over first, so Tsutsujigasaki is Takeda's last castle and the army has no other
  // home to be sent to.
  kaizu->bChangeOwner(CAUSE_EVENT, *uesugi);
  MUnit& army = world.unit(1, *stayer, tsutsujigasaki, UNIT_ARMY, MPoint(41, 40));
  tsutsujigasaki->bRemoveCommander(*stayer);
  world.finish();

  EXPECT_TRUE(tsutsujigasaki->bCapture(*uesugi));

  EXPECT_TRUE(army.bIsValid());
  EXPECT_TRUE(army.bIsRonin());
  EXPECT_TRUE(army.pHomeCastle().bIsNone());
  EXPECT_TRUE(stayer->bIsRonin());
  EXPECT_EQ(stayer->pFormerHouse().pGet(), uesugi) << "a leader without a lord in the captor's house";
}

TEST_F(CastleOwner, ASubmissionTakesTheOldHeadIntoServiceAndEndsTheHouseQuietly) {
  kaizu->bChangeOwner(CAUSE_EVENT, *uesugi);
  world.stay(*outlier, *kaizu);
  head->iSetMerit(400);
  stayer->iSetMerit(300);
  // Opened before the change, so that bMapRedrawn can tell afterwards whether the map was drawn
  // again.
  vOpenMapWithMark();

  EXPECT_TRUE(tsutsujigasaki->bChangeOwner(CAUSE_SUBMISSION, *uesugi));

  // Every person follows his castle into the new house with the loyalty his
  // recruitment by its head would give, his merit halved and his rank to match.
  for (MCommander* p : {head, stayer, leaver}) {
    EXPECT_TRUE(bServes(*p, *uesugi, *tsutsujigasaki)) << p->iNumber();
    EXPECT_EQ(p->iLoyalty(), p->iRecruitLoyalty(*conqueror, *conqueror)) << p->iNumber();
  }
  EXPECT_EQ(stayer->iMerit(), 150);
  EXPECT_TRUE(bMapRedrawn()) << "the house's end redraws the map";
  EXPECT_EQ(head->iStatus(), STATUS_RETAINER);
  EXPECT_EQ(head->iMerit(), 200) << "the old head's merit is halved";
  EXPECT_FALSE(takeda->bIsValid()) << "the house without castles was destroyed by its succession";
  expectSoundWorld();
}

// The stayer's lord is the conqueror's head: he joins; the leaver's is the old
// head: he will not.
TEST_F(CastleOwner, ADefectionKillsTheOldHeadLetsEachPersonDecideAndRunsTheSuccession) {
  stayer->pSetLord(*conqueror);
  stayer->iSetLoyalty(40);
  leaver->pSetLord(*head);
  // Rank 3 puts the outlier above the leaver, who has rank 2 and also remains with Takeda, when
  // the succession looks for a new head.
  outlier->iSetRank(3);
  // Taken while he still serves Takeda, because the change itself alters his house and loyalty; he
  // must end with exactly this figure.
  const int32_t joining = stayer->iLoyaltyOnJoining(*uesugi, 0);
  vOpenMapWithMark();

  EXPECT_TRUE(tsutsujigasaki->bChangeOwner(CAUSE_DEFECTION, *uesugi));

  EXPECT_TRUE(head->bIsDead()) << "the old head dies";
  EXPECT_TRUE(bServes(*stayer, *uesugi, *tsutsujigasaki)) << "the one who joins serves the conqueror";
  EXPECT_EQ(stayer->iLoyalty(), joining);
  EXPECT_EQ(stayer->iRank(), 3) << "with his rank";
  EXPECT_EQ(leaver->pHouse().pGet(), takeda) << "the one who will not stays with his house";
  EXPECT_TRUE(outlier->bIsDaimyo()) << "the succession makes the outlying retainer head";
  EXPECT_TRUE(bMapRedrawn()) << "the succession redraws the map";
  EXPECT_EQ(takeda->pHead().pGet(), outlier);
  const MUnitHandle mover = leaver->pUnit();
  ASSERT_TRUE(mover->bIsValid()) << "a person who will not serve leaves as a mover";
  EXPECT_TRUE(mover->bIsMover());
  // Kaizu is the one castle Takeda has left, so it is both the mover's new home and the place he
  // travels to.
  EXPECT_EQ(mover->pHomeCastle().pGet(), kaizu);
  EXPECT_EQ(mover->pTargetCastle().pGet(), kaizu);
  EXPECT_FALSE(tsutsujigasaki->pUnitChain()->bContains(mover));
  EXPECT_FALSE(stayer->bNoUnitNotice()) << "the no-notice mark lasts only for the change";
  expectSoundWorld();
}

// Abandonment and independence decide like a defection; without a castle left a
// person who will not serve is put on the map as a ronin with his unit, and dies
// when no unit record is left for him.
TEST_F(CastleOwner, APersonWithNowhereToGoIsPlacedOnTheMapOrDies) {
  struct Case {
    int32_t cause;
    bool unitRecordsLeft;
  };
  for (const Case& c : {Case{CAUSE_ABANDONED, true}, Case{CAUSE_INDEPENDENCE, false}}) {
    // Each case needs a new world, because the change leaves the head dead and the house gone.
    // SetUp also points the fixture's members at the new records.
    SetUp();
    kaizu->bChangeOwner(CAUSE_EVENT, *uesugi);
    // Loyal to the old head, neither would join.
    for (MCommander* p : {stayer, leaver}) p->pSetLord(*head);
    if (!c.unitRecordsLeft) {
      // Fills every unit record with a ronin, so that none is free for the persons who leave. The
      // numbers 100 + n % 600 run from 100 to 699, clear of the persons SetUp creates.
      for (int32_t n = 1; n <= kUnitCount; ++n) {
        MCommander& p = world.person(100 + n % 600, "足軽", "某", STATUS_RONIN);
        world.unit(n, p, nullptr, UNIT_RONIN, MPoint(1, 1));
      }
      // If a record were still free, this case would quietly test the outcome of the other one.
      ASSERT_TRUE(gWorld.pFreeUnitRecord().bIsNone());
    }
    // An abandoned castle passes to nobody, hence the empty handle; for independence Uesugi stands
    // in as the new owner.
    const MHouseHandle to = c.cause == CAUSE_ABANDONED ? MHouseHandle() : MHouseHandle(*uesugi);
    EXPECT_TRUE(tsutsujigasaki->bChangeOwner(c.cause, to));
    EXPECT_TRUE(head->bIsDead()) << "cause " << c.cause;
    for (MCommander* p : {stayer, leaver}) {
      if (c.unitRecordsLeft) {
        EXPECT_TRUE(p->bIsRonin()) << "cause " << c.cause << " person " << p->iNumber();
        EXPECT_TRUE(bInUse(p->pUnit())) << "placed on the map with his unit";
      } else {
        EXPECT_TRUE(p->bIsDead()) << "cause " << c.cause << " person " << p->iNumber();
      }
    }
    EXPECT_FALSE(takeda->bIsValid()) << "cause " << c.cause;
    TearDown();
  }
  // The loop has torn down its last world, and the test framework will still call TearDown once
  // more, so a world is built for it.
  SetUp();
}

TEST_F(CastleOwner, TheNewOwnersHeadStayingInTheCastleIsLeftAsHeIs) {
  // The two heads change places: Takeda's moves out to Kaizu, and Uesugi's sits in the castle his
  // house is about to receive. He must not be handled like the retainers there, who are asked
  // whether they join.
  tsutsujigasaki->bRemoveCommander(*head);
  world.stay(*head, *kaizu);
  kasugayama->bRemoveCommander(*conqueror);
  world.stay(*conqueror, *tsutsujigasaki);
  conqueror->pSetCastle(*tsutsujigasaki);

  EXPECT_TRUE(tsutsujigasaki->bChangeOwner(CAUSE_DEFECTION, *uesugi));

  EXPECT_EQ(conqueror->iStatus(), STATUS_DAIMYO) << "the conqueror's own head is not asked";
  EXPECT_EQ(conqueror->pHouse().pGet(), uesugi);
  EXPECT_FALSE(conqueror->bIsDead());
  EXPECT_EQ(conqueror->pCastle().pGet(), tsutsujigasaki);
}

TEST_F(CastleOwner, AnEventTakesPersonsAndUnitsAlongWithTheirRanks) {
  MCommander& leader = retainer(6, "内藤", "昌豊", *kaizu, 2);
  world.unit(1, leader, kaizu, UNIT_ARMY, MPoint(51, 40));
  kaizu->bRemoveCommander(leader);
  world.finish();

  // Worked out before the change, while the outlier still belongs to Takeda. Unlike in a
  // defection, nobody is asked here, so no loyalty or lord has to be arranged first.
  const int32_t loyalty = outlier->iRecruitLoyalty(*conqueror, *conqueror);
  EXPECT_TRUE(kaizu->bChangeOwner(CAUSE_EVENT, *uesugi));

  EXPECT_TRUE(bServes(*outlier, *uesugi, *kaizu));
  EXPECT_EQ(outlier->iRank(), 2) << "with his rank";
  EXPECT_EQ(outlier->iLoyalty(), loyalty);
  EXPECT_EQ(leader.pHouse().pGet(), uesugi) << "his unit goes along, into the castle";
  EXPECT_TRUE(bServes(leader, *uesugi, *kaizu));
  expectSoundWorld();
}

TEST_F(CastleOwner, TheLeadingRetainerIsTheHighestRankThenTheBestAbilities) {
  EXPECT_TRUE(tsutsujigasaki->pSeniorCommander().bIsNone()) << "the capital has none";
  EXPECT_EQ(kaizu->pSeniorCommander().pGet(), outlier) << "a single retainer";
  MCommander& second = retainer(6, "内藤", "昌豊", *kaizu, 3);
  MCommander& third = retainer(7, "真田", "幸隆", *kaizu, 3);
  // Equal politics keep the two rank 3 retainers level, so the order decides; the single point of
  // combat given to the third afterwards is enough to reverse the result.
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
  // Number 1 is the head's own, which makes this retainer his son and so kin. From loyalty 90 a
  // distance d of 5 already reaches the cap: 90 + 4 x 3 = 102, held to 100.
  son.iSetFatherNumber(1);
  son.iSetLoyalty(90);
  MCommander& sworn = retainer(7, "真田", "幸隆", *kaizu, 2);
  sworn.pSetLord(*head);
  sworn.iSetLoyalty(50);
  outlier->iSetLoyalty(100);
  // Sharing the head's affinity makes d zero, so the drop from 100 to 98 comes from e alone: 2 x
  // (1 + 0) = 2.
  outlier->iSetAffinity(head->iAffinity());

  // Called directly, without a succession, so the head they react to is still Takeda's present
  // one.
  kaizu->vCommandersReact(2);

  EXPECT_EQ(son.iLoyalty(), 100) << "kin: +4 x (8 - d), at most 100";
  // The same e of 1 lowers the gain of a sworn retainer: at distance 0 he would rise by 2 x 7,
  // from 50 to 64.
  EXPECT_EQ(sworn.iLoyalty(), 50 + 2 * (8 - 1 - sworn.iAffinityDistance(*head)));
  EXPECT_EQ(outlier->iLoyalty(), 98) << "others lose 2 x (e + d)";
  EXPECT_FALSE(outlier->bHasPromisedDefection()) << "a wise head keeps a loyal retainer";
}

}  // namespace
