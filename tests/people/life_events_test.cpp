// The life events of persons: entering service, becoming a ronin, leaving a house,
// death with what passes on, becoming daimyo, founding a house, and the persons
// made during play. Each event leaves a world that keeps every rule of the
// world checker.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/sjis.h"
#include "platform/util.h"
#include "world/court_rank.h"
#include "world/game_state.h"
#include "world/treasure.h"
#include "tests/people/life_fixture.h"

namespace {

// Life events are called on single persons in a small prepared world, and their effects are then
// read from the records they touch: status and rank, castle chains, units on the map, houses,
// treasures and court ranks. Many links are stored on two sides, such as a castle's owner and the
// house's castle chain, so tests look at both ends or let vExpectSoundWorld check the whole world.
// The Death fixture adds treasures and a court rank for the events that pass them on. Persons made
// during play depend on the calendar and on gRandomSeed, which therefore have to be set before the
// creating call.
class LifeEvents : public LifeTest {};

// --- Entering service ------------------------------------------------------------------

TEST_F(LifeEvents, ARoninEntersServiceWithoutRankOrMeritAndLeavesTheMap) {
  // Loyalty 85 is enough for the given lord to be accepted. The requested rank 3 is ignored
  // because he comes in as a ronin, and he starts at rank 0 with no merit.
  ASSERT_TRUE(ronin->bEnterService(*kaizu, 85, *head, 3));

  EXPECT_FALSE(roninUnit->bIsValid()) << "his unit left the map";
  EXPECT_FALSE(gHexMap.bHasUnit(kRoad));
  EXPECT_TRUE(bInChain(*kaizu, *ronin)) << "the service took him in, not the removal";
  EXPECT_EQ(ronin->iStatus(), STATUS_RETAINER);
  EXPECT_EQ(ronin->iRank(), 0) << "whatever rank was asked";
  EXPECT_EQ(ronin->iMerit(), 0);
  EXPECT_EQ(ronin->pCastle().pGet(), kaizu);
  EXPECT_TRUE(bInChain(*kaizu, *ronin));
  EXPECT_EQ(ronin->iLoyalty(), 85);
  EXPECT_EQ(ronin->pLord().pGet(), head);
  EXPECT_EQ(ronin->iServiceYear(), 1560);
  EXPECT_TRUE(ronin->bHasActed());
  vExpectSoundWorld();
}

TEST_F(LifeEvents, ARetainerMovedKeepsOrTakesRankAndMerit) {
  struct Case {
    int32_t rank;
    int32_t wantRank;
    int32_t wantMerit;
  };
  // An agent of another house sent to turn him: whenever he moves, the agent's
  // units are told of it and give the plot up.
  MCommander& rival = world.person(30, "上杉", "謙信", STATUS_DAIMYO);
  MHouse& uesugi = world.house(5, rival);
  MCastle& kasugayama = world.castle(13, "春日山", &uesugi, MPoint(70, 40));
  // The castle's number is written into the map cell as well, so that the map and the castle
  // record agree on where it stands.
  gHexMap.iSetCastleNo(MPoint(70, 40), 13);
  world.stay(rival, kasugayama);
  MCommander& agent = world.person(31, "軒猿", "某");
  MUnit& spy = world.unit(2, agent, &kasugayama, UNIT_SPY, MPoint(66, 40));
  world.finish();
  // A rank of -1 means keep what he has, so elder and merit 320 survive the move. An explicit rank
  // of 1 replaces both, and his merit becomes 50.
  for (const Case c : {Case{-1, RANK_ELDER, 320}, Case{1, 1, 50}}) {
    // The mission is given anew in each round because the move clears it. Rank and merit are reset
    // for the same reason, since the second case overwrites them.
    spy.iSetMission(COMMAND_BETRAY, TARGET_COMMANDER, retainer->iNumber(), 0);
    retainer->iSetRank(RANK_ELDER);
    retainer->iSetMerit(320);
    ASSERT_TRUE(retainer->bEnterService(*kofu, 60, MCommanderHandle(), c.rank));
    EXPECT_EQ(retainer->iRank(), c.wantRank) << "rank argument " << c.rank;
    EXPECT_EQ(retainer->iMerit(), c.wantMerit) << "rank argument " << c.rank;
    EXPECT_TRUE(bInChain(*kofu, *retainer));
    EXPECT_FALSE(bInChain(*kaizu, *retainer));
    EXPECT_EQ(spy.iMission(), COMMAND_NONE) << "the units are told of him";
    vExpectSoundWorld();
    // He goes back to his first castle, with -1 so that his rank is left alone, and the next round
    // again has a real move from one chain to another.
    ASSERT_TRUE(retainer->bEnterService(*kaizu, 60, MCommanderHandle(), -1));
  }
}

TEST_F(LifeEvents, ALordIsTakenOnlyWithLoyaltyOfEightyOrMore) {
  // His present lord is removed first, otherwise the refusal at 79 could not be told from an old
  // link left in place. One point more, 80, is accepted.
  retainer->pSetLord(MCommanderHandle());
  retainer->bEnterService(*kaizu, 79, *head, -1);
  EXPECT_TRUE(retainer->pLord().bIsNone());
  retainer->bEnterService(*kaizu, 80, *head, -1);
  EXPECT_EQ(retainer->pLord().pGet(), head);
}

TEST_F(LifeEvents, ServiceWithoutACastleMakesAnIndependentOfRankFour) {
  // The promise and the former house are set beforehand so that their clearing can be seen.
  // Entering service has to wipe both, or traces of an earlier allegiance would follow him.
  retainer->bSetPromisedDefection();
  retainer->pSetFormerHouse(*takeda);
  ASSERT_TRUE(retainer->bEnterService(MCastleHandle(), 50, MCommanderHandle(), 1));
  EXPECT_EQ(retainer->iStatus(), STATUS_INDEPENDENT);
  EXPECT_EQ(retainer->iRank(), RANK_SENIOR_ELDER);
  EXPECT_FALSE(bInChain(*kaizu, *retainer));
  EXPECT_FALSE(retainer->bHasPromisedDefection());
  EXPECT_TRUE(retainer->pFormerHouse().bIsNone());
}

TEST_F(LifeEvents, AnIndependentArrivesWithHisUnitGoingHome) {
  // Status and unit kind are changed together, making him an independent who leads an army. Unlike
  // a ronin's unit, this one is kept: it joins the castle's unit chain and is ordered into castle
  // 11, and he himself is not in the commander chain while it is on the way.
  ronin->iSetStatus(STATUS_INDEPENDENT);
  roninUnit->iSetKind(UNIT_ARMY);
  ASSERT_TRUE(ronin->bEnterService(*kaizu, 70, MCommanderHandle(), -1));
  EXPECT_TRUE(roninUnit->bIsValid());
  EXPECT_TRUE(kaizu->pUnitChain()->bContains(*roninUnit));
  EXPECT_FALSE(bInChain(*kaizu, *ronin)) << "he arrives with his unit";
  EXPECT_EQ(roninUnit->iMission(), COMMAND_ENTER_CASTLE);
  EXPECT_EQ(roninUnit->iTargetId(), 11);
  EXPECT_EQ(ronin->iRank(), 0);
  vExpectSoundWorld();
}

// --- Becoming a ronin and leaving a house ---------------------------------------------

TEST_F(LifeEvents, LeavingTheHousePlacesARoninUnitByHisCastle) {
  // He had been sitting in a castle, so leaving has to give him a unit of his own: a ronin lives
  // on the map and belongs to no castle.
  ASSERT_TRUE(retainer->bLeaveHouse());
  const MUnitHandle unit = retainer->pUnit();
  ASSERT_TRUE(unit->bIsValid());
  EXPECT_TRUE(unit->bIsRonin());
  EXPECT_EQ(unit->ptPosition().x, kKaizu.x) << "no passable land around: he stays on the castle's cell";
  EXPECT_EQ(retainer->iStatus(), STATUS_RONIN);
  EXPECT_TRUE(retainer->pCastle().bIsNone());
  EXPECT_EQ(retainer->iLoyalty(), 50);
  EXPECT_EQ(retainer->iRank(), 0);
  EXPECT_EQ(retainer->iMerit(), 0);
  EXPECT_EQ(retainer->pFormerHouse().pGet(), takeda);
  EXPECT_TRUE(retainer->pLord().bIsNone()) << "his lord was the head of the house he left";
  EXPECT_FALSE(bInChain(*kaizu, *retainer));
  vExpectSoundWorld();
}

TEST_F(LifeEvents, APlacedUnitStepsOntoPassableLandNextToTheCastle) {
  // A block of five by five cells around the castle is turned into plain, giving the search land
  // to choose from. The unit must still take a direct neighbour, at distance 1, and not a cell of
  // the outer ring.
  for (int32_t x = kKaizu.x - 2; x <= kKaizu.x + 2; ++x) {
    for (int32_t y = kKaizu.y - 2; y <= kKaizu.y + 2; ++y) gHexMap.iSetTerrain(MPoint(x, y), TERRAIN_PLAIN);
  }
  // The none handle and the point (-1, -1) give neither a unit nor a place, so both have to be
  // found: a unit record for him and a cell near his castle.
  ASSERT_TRUE(retainer->bPlaceUnit(MUnitHandle(), MPoint(-1, -1)));
  const MPoint at = retainer->pUnit()->ptPosition();
  EXPECT_EQ(gHexMap.iDistance(at, kKaizu), 1);
}

TEST_F(LifeEvents, LeavingWithEveryUnitRecordTakenKillsHimAndReportsIt) {
  // Record 1 is already in use, so filling starts at 2. Leader numbers run from 100 to 699 and
  // begin again after that, unit 602 sharing person 102 with unit 2, which keeps them away from
  // the low numbers of the main persons.
  for (int32_t n = 2; n <= kUnitCount; ++n) {
    MCommander& p = world.person(n % 600 + 100, "足軽", "某");
    world.unit(n, p, nullptr, UNIT_RONIN, MPoint(1, 1));
  }
  ASSERT_TRUE(gWorld.pFreeUnitRecord().bIsNone());
  // The call still answers true although he dies: he did leave the house. With no unit record for
  // him he cannot live on as a ronin, and exactly one data fault is counted.
  EXPECT_TRUE(retainer->bLeaveHouse());
  EXPECT_EQ(retainer->iStatus(), STATUS_DEAD);
  EXPECT_FALSE(bInChain(*kaizu, *retainer));
  EXPECT_EQ(iDataFaultCount(), 1);
}

// --- Death ------------------------------------------------------------------------------

class Death : public LifeEvents {
 protected:
  void SetUp() override {
    LifeEvents::SetUp();
    // Treasures 1 to 200 get blank fields, so a test only has to give a holder to the one it
    // follows.
    for (int32_t n = 1; n <= 200; ++n) world.treasure(n, zmtest::TreasureFields{});
    world.courtRank(1, "従五位下", 4);
  }
};

TEST_F(Death, ARetainersRanksAndTreasuresPassWithinHisHouse) {
  MCommander& son = world.person(20, "高坂", "昌澄");
  world.stay(son, *kofu);
  son.iSetFatherNumber(2);
  zmtest::TreasureFields held;
  held.holder = retainer;
  MTreasure& sword = world.treasure(7, held);
  // Holding a court rank is recorded twice, as the holder in the rank and as a mark on the person.
  // Both are set here so that the death starts from a consistent state.
  gWorld.pCourtRank(1)->pSetHolder(*retainer);
  retainer->bSetHoldsCourtRank();

  ASSERT_TRUE(retainer->bDie(MHouseHandle()));
  EXPECT_EQ(retainer->iStatus(), STATUS_DEAD);
  EXPECT_TRUE(retainer->pCastle().bIsNone());
  EXPECT_FALSE(bInChain(*kaizu, *retainer));
  EXPECT_EQ(sword.pHolder().pGet(), &son) << "his son inherits the treasure";
  EXPECT_EQ(gWorld.pCourtRank(1)->pHolder().pGet(), head) << "the rank goes to the head of the house";
  vExpectSoundWorld();
}

TEST_F(Death, ADaimyoKeepsHisRanksAndTreasuresForTheSuccession) {
  zmtest::TreasureFields held;
  held.holder = head;
  MTreasure& tea = world.treasure(9, held);
  gWorld.pCourtRank(1)->pSetHolder(*head);
  head->bSetHoldsCourtRank();
  // The dead head remains the holder of his treasure and his rank on purpose. Passing them on at
  // this point, as happens for a retainer, would leave nothing for the succession to hand over.
  ASSERT_TRUE(head->bDie(MHouseHandle()));
  EXPECT_EQ(tea.pHolder().pGet(), head);
  EXPECT_EQ(gWorld.pCourtRank(1)->pHolder().pGet(), head);
  EXPECT_FALSE(bInChain(*kofu, *head));
}

TEST_F(Death, ARoninWhoDiesLeavesTheMap) {
  ASSERT_TRUE(ronin->bDie(MHouseHandle()));
  EXPECT_FALSE(gHexMap.bHasUnit(kRoad));
  EXPECT_FALSE(roninUnit->bIsValid());
  vExpectSoundWorld();
}

// With no son in the house his brother inherits, and with no brother his father;
// persons outside the house never do.
TEST_F(Death, TreasuresGoToAChildElseASiblingElseTheFather) {
  MCommander& father = world.person(40, "高坂", "昌父");
  world.stay(father, *kofu);
  retainer->iSetFatherNumber(40);
  MCommander& brother = world.person(41, "高坂", "昌弟");
  brother.iSetFatherNumber(40);
  world.stay(brother, *kaizu);
  // This son stays in a castle without an owner, so he is outside the house. He is a child and
  // would come before the brother if kinship alone decided.
  MCommander& sonAbroad = world.person(42, "高坂", "昌外");
  sonAbroad.iSetFatherNumber(2);
  world.stay(sonAbroad, *freeCastle);
  zmtest::TreasureFields held;
  held.holder = retainer;
  MTreasure& sword = world.treasure(7, held);

  // The passing is called on its own, without bDie, so the retainer stays alive and can be given
  // the sword back for the next round.
  retainer->vPassTreasuresOnDeath(*takeda, MCommanderHandle());
  EXPECT_EQ(sword.pHolder().pGet(), &brother) << "his son serves no castle of the house";
  sword.vGiveTo(*retainer);
  brother.iSetStatus(STATUS_DEAD);
  retainer->vPassTreasuresOnDeath(*takeda, MCommanderHandle());
  EXPECT_EQ(sword.pHolder().pGet(), &father);
  sword.vGiveTo(*retainer);
  // The father is still eligible and received the sword a moment ago, yet the named heir comes
  // first and no relative is searched for.
  retainer->vPassTreasuresOnDeath(*takeda, *head);
  EXPECT_EQ(sword.pHolder().pGet(), head) << "an heir given is taken as he is";
}

// The widow of a man who dies is removed when no guardian is left to her (her
// father and brothers dead); with a brother in service she is only widowed.
TEST_F(Death, AWidowWithoutGuardianIsRemovedAndOneWithABrotherIsWidowed) {
  struct Case {
    int32_t widowNumber;
    int32_t fatherNumber;
    bool brotherServes;
    int32_t wantStatus;
  };
  // Father and brother have neighbouring numbers, 30 and 31 and then 40 and 41, and each round
  // uses its own widow and husband. The first round's deaths therefore cannot affect the second.
  const Case cases[] = {{701, 30, false, STATUS_DEAD}, {702, 40, true, STATUS_PRINCESS}};
  int32_t husbandNumber = 50;
  for (const Case& c : cases) {
    world.person(c.fatherNumber, "真田", "幸隆", STATUS_DEAD);
    MCommander& brother =
        world.person(c.fatherNumber + 1, "真田", "昌幸", c.brotherServes ? STATUS_RETAINER : STATUS_DEAD);
    brother.iSetFatherNumber(c.fatherNumber);
    if (c.brotherServes) world.stay(brother, *kofu);
    MCommander& widow = world.person(c.widowNumber, "真田", "松", STATUS_PRINCESS);
    widow.iSetFatherNumber(c.fatherNumber);
    MCommander& husband = world.person(husbandNumber++, "内藤", "昌豊");
    world.stay(husband, *kaizu);
    widow.pSetSpouse(husband);
    husband.pSetSpouse(widow);

    ASSERT_TRUE(husband.bDie(MHouseHandle()));
    EXPECT_EQ(widow.iStatus(), c.wantStatus) << "widow " << c.widowNumber;
    // The marriage is dissolved on both sides whether she lives or not, so no record keeps
    // pointing at a dead spouse.
    EXPECT_EQ(widow.iSpouseNumber(), 0) << "widow " << c.widowNumber;
    EXPECT_EQ(husband.iSpouseNumber(), 0);
  }
  vExpectSoundWorld();
}

// A daughter without husband or guardian goes with her father.
TEST_F(Death, AnUnmarriedDaughterWithoutGuardianGoesWithHerFather) {
  MCommander& daughter = world.person(703, "高坂", "菊", STATUS_PRINCESS);
  daughter.iSetFatherNumber(2);
  MCommander& married = world.person(704, "高坂", "竹", STATUS_PRINCESS);
  married.iSetFatherNumber(2);
  // Both daughters lose the same father and have no brother, so the husband is the only difference
  // that can save this one.
  married.pSetSpouse(*head);
  head->pSetSpouse(married);
  ASSERT_TRUE(retainer->bDie(MHouseHandle()));
  EXPECT_EQ(daughter.iStatus(), STATUS_DEAD);
  EXPECT_EQ(married.iStatus(), STATUS_PRINCESS) << "her husband is alive";
}

// --- Heads of houses -------------------------------------------------------------------

TEST_F(LifeEvents, ARetainerBecomingDaimyoGoesFirstInHisCastle) {
  MCommander& other = world.person(21, "馬場", "信春");
  // The higher rank puts this man first in the castle, as the assertion confirms. The retainer's
  // rise therefore has to reorder the chain, and would go unnoticed if he were already its lord.
  other.iSetRank(RANK_SENIOR_ELDER);
  world.stay(other, *kaizu);
  ASSERT_EQ(kaizu->pLord().pGet(), &other);
  // The old head is taken out by hand, by status and by castle chain, so that only bBecomeDaimyo
  // is at work afterwards. The capital is simply the first castle in the house's chain, and that
  // place passes to the new head's castle.
  head->iSetStatus(STATUS_DEAD);
  kofu->bRemoveCommander(*head);
  ASSERT_TRUE(retainer->bBecomeDaimyo(*takeda));
  EXPECT_EQ(takeda->pHead().pGet(), retainer);
  EXPECT_EQ(retainer->iRank(), RANK_DAIMYO);
  EXPECT_EQ(retainer->iMerit(), 500);
  EXPECT_EQ(kaizu->pLord().pGet(), retainer);
  EXPECT_EQ(takeda->pCastleChain()->pHead().pGet(), kaizu) << "his castle becomes the capital";
  vExpectSoundWorld();
}

TEST_F(LifeEvents, ARoninFoundsAHouseAtAFreeCastle) {
  // The none house asks for a free record, and the search finds the first one. Ownership then has
  // to change in the castle as well as in the new house's chain.
  ASSERT_TRUE(ronin->bFoundHouse(MHouseHandle(), *freeCastle));
  const MHouseHandle house = ronin->pHouse();
  ASSERT_FALSE(house.bIsNone());
  EXPECT_EQ(house.pGet(), &gHouses[0]) << "the first free house record";
  EXPECT_EQ(house->pHead().pGet(), ronin);
  EXPECT_EQ(ronin->iStatus(), STATUS_DAIMYO);
  EXPECT_EQ(freeCastle->pLord().pGet(), ronin);
  EXPECT_FALSE(roninUnit->bIsValid());
  EXPECT_EQ(freeCastle->pOwner(), house) << "the castle became the new house's";
  EXPECT_TRUE(house->pCastleChain()->bContains(*freeCastle));
  EXPECT_EQ(house->iCourtStanding(), 0) << "a head without a court rank brings no standing";
  EXPECT_GE(house->iCrest(), 0) << "the new house took a crest";
  EXPECT_NE(house->iCrest(), takeda->iCrest());
  vExpectSoundWorld();
}

TEST_F(LifeEvents, ARetainerRisesInHisOwnCastle) {
  // With neither house nor castle given, he takes the castle he serves in. A ronin has none to
  // fall back on, so the same call fails for him.
  ASSERT_TRUE(retainer->bFoundHouse(MHouseHandle(), MCastleHandle()));
  EXPECT_GE(retainer->pHouse()->iCrest(), 0);
  EXPECT_EQ(kaizu->pOwner()->pHead().pGet(), retainer);
  EXPECT_NE(kaizu->pOwner().pGet(), takeda);
  EXPECT_EQ(kaizu->pLord().pGet(), retainer);
  vExpectSoundWorld();
}

TEST_F(LifeEvents, NoHouseIsFoundedWithoutAFreeRecordOrACastle) {
  EXPECT_FALSE(ronin->bFoundHouse(MHouseHandle(), MCastleHandle())) << "a ronin has no castle";
  // Every house record except 4, which is already in use, gets a head, leaving none free. The
  // refusal has to come before anything is changed: castle, owner and status are all as they were.
  for (int32_t n = 1; n <= kHouseCount; ++n) {
    if (n != 4) world.house(n, world.person(200 + n, "某", "某"));
  }
  EXPECT_FALSE(ronin->bFoundHouse(MHouseHandle(), *freeCastle));
  EXPECT_TRUE(freeCastle->bHasNoOwner()) << "no castle changed hands";
  EXPECT_EQ(kaizu->pOwner().pGet(), takeda);
  EXPECT_EQ(ronin->iStatus(), STATUS_RONIN);
}

// --- Persons made during play ----------------------------------------------------------

TEST_F(LifeEvents, ADaughterFillsAFreeRecordFromHerFather) {
  head->iSetPolitics(90);
  head->iSetCombat(90);
  head->iSetIntelligence(90);
  // The two rounds differ in year and in the kind of daughter: a princess in 1564, a retainer in
  // 1565. With a father at 90 in all three abilities, the first draws 90 to 95 and the second 81
  // to 90.
  for (const int32_t year : {1564, 1565}) {
    world.calendar(year, 5);
    // The array counts from 0, so index 716 is record 717. The second round writes over the
    // daughter made in the first, which is why the check for an unused record applies to 1564
    // alone.
    MCommander& d = gCommanders[716];
    ASSERT_FALSE(d.bIsValid() && year == 1564) << "record 717 waits without a name";
    gRandomSeed = 5;
    ASSERT_TRUE(d.bCreateDaughter(*head, SJ("梅"), 716, year == 1565));
    EXPECT_STREQ(d.sFullName(), SJ("武田梅"));
    EXPECT_EQ(d.iBirthYear(), year - 11);
    for (const int32_t v : {d.iPolitics(), d.iCombat(), d.iIntelligence()}) {
      if (year == 1564) {
        EXPECT_TRUE(v >= 90 && v <= 95) << v;
      } else {
        EXPECT_TRUE(v >= 81 && v <= 90) << v;
      }
    }
    EXPECT_EQ(d.iFatherNumber(), 1);
    EXPECT_EQ(d.pLord().pGet(), head);
    EXPECT_TRUE(d.bIsFemale());
    EXPECT_NE(d.iDomesticSkills(), 0);
    EXPECT_EQ(d.iStatus(), year == 1565 ? STATUS_RETAINER : STATUS_PRINCESS);
    EXPECT_EQ(bInChain(*kofu, d), year == 1565) << "only a retainer joins her father's castle";
  }
  vExpectSoundWorld();
}

TEST_F(LifeEvents, GeneratedLeadersNeverShareANameWhileTheyLive) {
  for (int32_t n = 733; n <= 742; ++n) {
    gRandomSeed = 7;  // every leader draws the same first name, which is then taken
    MCommander& leader = gCommanders[n - 1];
    // Records 733 to 737 become peasant leaders and 738 to 742 monk leaders. One seed for all of
    // them forces a name clash every time, across both kinds, and the set must still hold ten
    // different names.
    ASSERT_TRUE(n < 738 ? leader.bCreatePeasantLeader() : leader.bCreateMonkLeader(*head));
  }
  std::set<std::string> names;
  for (int32_t n = 733; n <= 742; ++n) names.insert(gCommanders[n - 1].sGivenName());
  EXPECT_EQ(names.size(), 10u);
  const MCommander& monk = gCommanders[740];
  EXPECT_EQ(monk.iStatus(), STATUS_IKKO);
  EXPECT_EQ(monk.pLord().pGet(), head);
  EXPECT_STREQ(monk.sFamilyName(), SJ("僧侶"));
  EXPECT_EQ(gCommanders[733].iStatus(), STATUS_PEASANT);
  EXPECT_STREQ(gCommanders[733].sFamilyName(), SJ("農民"));

  // A dead leader's name is free again: the same draw gives it back.
  const std::string first = gCommanders[732].sGivenName();
  gCommanders[732].iSetStatus(STATUS_DEAD);
  gRandomSeed = 7;
  ASSERT_TRUE(gCommanders[732].bCreatePeasantLeader());
  EXPECT_EQ(first, gCommanders[732].sGivenName());
  EXPECT_EQ(iDataFaultCount(), 0);
}

TEST_F(LifeEvents, APeasantLeaderOfHighSummerIsStronger) {
  for (const int32_t month : {5, 7}) {
    world.calendar(1561, month);
    gRandomSeed = 99;
    MCommander& leader = gCommanders[733];
    // The record is marked dead before each use, so the second round can fill it again.
    leader.iSetStatus(STATUS_DEAD);
    ASSERT_TRUE(leader.bCreatePeasantLeader());
    // The sum of the three abilities lies between 108 and 135 in month 5, while in month 7 the
    // upper bound rises to 162. The lower bound is the same in both.
    const int32_t sum = leader.iPolitics() + leader.iCombat() + leader.iIntelligence();
    if (month == 5) {
      EXPECT_TRUE(sum >= 108 && sum <= 135) << sum;
    } else {
      EXPECT_TRUE(sum >= 108 && sum <= 162) << sum;
    }
    EXPECT_EQ(leader.iRank(), RANK_SENIOR_ELDER);
    EXPECT_EQ(leader.iPortrait(), 740);
  }
}

TEST_F(LifeEvents, AMonkLeaderOfALeapYearIsAGunner) {
  // 1564 divides by four and gives gun and foot aptitudes of at least 5. The following year does
  // not, and the same record, once dead, is made again with exactly 3 in both.
  world.calendar(1564, 3);
  MCommander& monk = gCommanders[738];
  ASSERT_TRUE(monk.bCreateMonkLeader(*head));
  EXPECT_GE(monk.iGunAptitudeBase(), 5);
  EXPECT_GE(monk.iFootAptitudeBase(), 5);
  EXPECT_EQ(monk.iCavalryAptitudeBase(), 1);
  EXPECT_TRUE(monk.iPortrait() >= 741 && monk.iPortrait() <= 744);
  EXPECT_EQ(monk.iLoyalty(), 100);
  EXPECT_TRUE(monk.bVolleySkillFlag());
  world.calendar(1565, 3);
  monk.iSetStatus(STATUS_DEAD);
  ASSERT_TRUE(monk.bCreateMonkLeader(*head));
  EXPECT_EQ(monk.iGunAptitudeBase(), 3);
  EXPECT_EQ(monk.iFootAptitudeBase(), 3);
}

TEST_F(LifeEvents, TheUnitCastleAndHouseRulesRunThemselves) {
  ASSERT_TRUE(ronin->bEnterService(*kaizu, 60, MCommanderHandle(), -1));
  EXPECT_FALSE(roninUnit->bIsValid());
  ASSERT_TRUE(retainer->bFoundHouse(MHouseHandle(), MCastleHandle()));
  EXPECT_EQ(iDataFaultCount(), 0);
  vExpectSoundWorld();
  // The castle's owner and the founder's house are reached by different links and have to meet in
  // the same record.
  EXPECT_EQ(retainer->pCastle()->pOwner(), retainer->pHouse());
  EXPECT_TRUE(retainer->bIsDaimyo());
}

TEST_F(LifeEvents, IdentityNamesAreSetOnlyWhenGivenAndShortEnough) {
  MCommander& spare = world.person(743, "使者", "某", STATUS_DEAD);
  // A null given name leaves the old one in place. The three characters of the family name take
  // six bytes in Shift-JIS and are accepted.
  spare.vSetIdentity(SJ("鍛冶屋"), nullptr, 0, 757, 7);
  EXPECT_STREQ(spare.sFullName(), SJ("鍛冶屋某"));
  // Only the name is refused for its length. Sex, portrait and speech code from the same call are
  // still stored.
  spare.vSetIdentity(nullptr, "ABCDEFG", 1, 745, 3);
  EXPECT_STREQ(spare.sGivenName(), SJ("某")) << "seven bytes are too long";
  EXPECT_EQ(spare.iPortrait(), 745);
  EXPECT_EQ(spare.iSpeechCode(), 3);
  EXPECT_EQ(spare.iSex(), 1);
}

}  // namespace
