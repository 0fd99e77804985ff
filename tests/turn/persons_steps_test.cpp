// The persons' monthly and yearly steps: deaths by age, promotions by merit,
// risings of ronin, ronin entering service at castles and on the road, debuts,
// and daughters coming of age and born.

#include "turn/persons_steps.h"

#include <gtest/gtest.h>

#include "map/map_geometry.h"
#include "platform/input.h"
#include "turn/turn_engine.h"
#include "units/unit.h"
#include "world/world.h"
#include "windows/promotion_list.h"
#include "platform/desktop.h"
#include "tests/turn/persons_fixture.h"
#include "diplomacy/naming_dialog.h"
#include "ui/ime_editor.h"

namespace {

using zmtest::vPlayMonthsUpTo;

// Adds ronin in the field to the two-house world of the base. The tests set up persons and units,
// then call a single step of the engine directly, so the other steps of a turn cannot blur the
// result. A person's record sits one below his number: person 12 is gCommanders[11].
class PersonsSteps : public zmtest::PersonsWorld {
 protected:
  // A ronin with a ronin unit on the cell.
  MCommander& ronin(int32_t number, int32_t unitNumber, MPoint cell, MUnit** unit = nullptr) {
    // The number doubles as the given name, so two ronin in one test never share a name.
    MCommander& r = world.person(number, "浪", std::to_string(number).c_str(), STATUS_RONIN);
    MUnit& u = world.unit(unitNumber, r, nullptr, UNIT_RONIN, cell);
    if (unit != nullptr) *unit = &u;
    return r;
  }
  // The cell next to castle 2 on the way down to the left.
  static MPoint ptBesideCastle2() {
    // The cell must stay the one SetUp gives castle 2, since it is written out here and not read
    // from the castle.
    MPoint p(60, 20);
    // The step moves p itself, so p holds the neighbouring cell afterwards.
    bStepCell(p, DIR_DOWN_LEFT);
    return p;
  }
  MTurnEngine engine;
};

// The death needs no luck: by the figures below the chance is 5 x (100 - 30) = 350 percent, well
// over 100. Only the count of months played changes between the two calls, because vPlayMonthsUpTo
// puts the date back and so leaves the man's age alone.
TEST_F(PersonsSteps, NobodyDiesOfAgeInTheFirstYearAndAnOldMansUnitGoesToHisCastle) {
  MCommander& old = retainer(10, *castle1);
  old.iSetBirthYear(1560 - 99);
  old.iSetLifespanClass(0);
  // retainer() has put him in the castle; he must leave it before he can lead a unit outside.
  castle1->bRemoveCommander(old);
  MUnit& transport = world.unit(1, old, castle1, UNIT_TRANSPORT, MPoint(22, 22));
  world.finish();
  transport.iSetGoods(GOODS_MONEY, 100);
  transport.iSetGoods(GOODS_PROVISIONS, 50);
  transport.iSetGoods(GOODS_SOLDIERS, 10);
  ASSERT_EQ(iLifeLimit(old), 30);

  vPlayMonthsUpTo(12);
  engine.vStepDeathsByAge();
  EXPECT_FALSE(old.bIsDead()) << "the first year of play";

  vPlayMonthsUpTo(13);
  engine.vStepDeathsByAge();
  EXPECT_TRUE(old.bIsDead()) << "5 x (100 - 30) percent";
  // The goods of the dead man's unit reach the castle he belonged to, where its 10 soldiers are
  // counted among the wounded.
  EXPECT_EQ(castle1->iGold(), 100);
  EXPECT_EQ(castle1->iFood(), 50);
  EXPECT_EQ(castle1->iWounded(), 10);
  EXPECT_TRUE(seen->lines.empty()) << "a computer house's retainer dies silently: " << seen->sAll();
}

TEST_F(PersonsSteps, RanksFollowMeritAndOnlyAPromotionIsToldAndRewarded) {
  // The merits sit on the edges of the ranks: 49 and 50 on either side of the first, 499 and 500
  // on either side of the fourth, 150 and 300 exactly on theirs. They go to persons 10 to 15 in
  // this order.
  const struct {
    int32_t merit;
    int32_t rank;
  } cases[] = {{49, 0}, {50, 1}, {150, 2}, {300, 3}, {499, 3}, {500, 4}};
  int32_t number = 10;
  for (const auto& k : cases) retainer(number++, *castle1).iSetMerit(k.merit);
  // Person 16 starts above his merit: 100 lies between 50 and 150, so rank 3 has to fall to 1.
  MCommander& demoted = retainer(number, *castle1);
  demoted.iSetRank(3);
  demoted.iSetMerit(100);
  gCommanders[11].iSetAffinity(2);  // merit 150, 2 from his daimyo's 0
  // Starting the daimyo at zero shows that the 500 expected below comes from the step itself.
  gCommanders[0].iSetMerit(0);

  engine.vStepMeritPromotions();
  number = 10;
  for (const auto& k : cases) EXPECT_EQ(gCommanders[number++ - 1].iRank(), k.rank) << "merit " << k.merit;
  EXPECT_EQ(demoted.iRank(), 1);
  EXPECT_EQ(demoted.iLoyalty(), 60) << "a lost rank costs nothing and gives nothing";
  // Person 12 gains 2 + (8 - 2) / 2 + 1 = 6, which takes his loyalty from 60 to 66.
  EXPECT_EQ(gCommanders[11].iLoyalty(), 60 + 2 + (8 - 2) / 2 + 1);
  EXPECT_EQ(gCommanders[0].iMerit(), 500) << "a daimyo's merit";
  EXPECT_TRUE(seen->lines.empty()) << "no report for a computer house: " << seen->sAll();

  // The house is a player's but sits in no player slot: the list of promotions, when
  // one opens, stays for a pause instead of waiting for its OK.
  house1->bMarkPlayer();
  bool listShown = false;
  // The step returns only after its windows have closed, so the list has to be caught by a watcher
  // while it is open. With no window on top the cast yields null and nothing is noted.
  seen->alsoWatch = [&listShown] {
    if (dynamic_cast<MPromotionListWindow*>(gDesktop.pTop()) != nullptr) listShown = true;
  };
  // The persons of the first run already hold the rank their merit gives, so this run promotes
  // person 30 alone.
  MCommander& first = retainer(30, *castle1);
  first.iSetMerit(60);
  engine.vStepMeritPromotions();
  const MCommanderHandle head(gCommanders[0]);
  EXPECT_TRUE(bSpoken(MTurnMessage(18013, {head, first}).withText(0, first.sRankName()))) << seen->sAll();
  EXPECT_TRUE(bSpoken(MTurnMessage(18016, {first, head}))) << seen->sAll();
  EXPECT_FALSE(listShown) << "one promotion opens no list";

  // Without the clearing, a line of the run before could satisfy the check below. Two promotions
  // at once bring message 18014 and the list in place of a message for each man.
  seen->lines.clear();
  retainer(31, *castle1).iSetMerit(60);
  retainer(32, *castle1).iSetMerit(60);
  engine.vStepMeritPromotions();
  EXPECT_TRUE(bSpoken(MTurnMessage(18014, {head}))) << seen->sAll();
  EXPECT_TRUE(listShown) << "the list of the two was shown";
}

// The two are related only through the father number they share. The castle counts as empty
// because nobody stays in it, although house 2 owns it.
TEST_F(PersonsSteps, ARoninWithARelativeInServiceNeverTakesAnEmptyCastle) {
  MCastle& empty = castleAt(5, "空", house2, MPoint(40, 40));
  MCommander& r = ronin(20, 1, MPoint(40, 41));
  MCommander& brother = retainer(10, *castle1);
  r.iSetFatherNumber(3);
  brother.iSetFatherNumber(3);
  world.person(3, "父", "上", STATUS_DEAD);
  world.finish();
  // Once the tie is cut a single run is enough for him to rise, so twenty runs without a rising
  // show that the relative holds him back.
  for (int32_t i = 0; i < 20; ++i) engine.vStepIndependentRisings();
  EXPECT_TRUE(r.bIsRonin());
  EXPECT_EQ(empty.pOwner().pGet(), house2);

  // Clearing one father number ends the kinship; nothing else about the ronin or the castle
  // changes.
  brother.iSetFatherNumber(0);
  engine.vStepIndependentRisings();
  EXPECT_TRUE(r.bIsDaimyo());
  EXPECT_EQ(empty.pOwner().pGet(), r.pHouse().pGet());
  EXPECT_TRUE(bSpoken(MTurnMessage(18064, {r}).withCastle(empty))) << seen->sAll();
}

// A ronin takes an empty castle of a computer's house: the player hears it from
// that house's politician, to the player's own head.
TEST_F(PersonsSteps, AComputerCastleTakenByARoninIsToldByItsOwnersPolitician) {
  MCastle& taken = castleAt(5, "空", house2, MPoint(40, 40));
  MCommander& r = ronin(20, 1, MPoint(40, 41));
  MCommander& clerk = retainer(11, *castle2);
  clerk.iSetPolitics(90);
  // A better politician in the player's house: if the speaker were sought outside the house that
  // lost the castle, this man would be chosen instead of the clerk.
  retainer(12, *castle1).iSetPolitics(100);
  world.finish();
  gWorld.vTogglePlayerHouse(MHouseHandle(*house1));
  ASSERT_EQ(house2->pBestPoliticianIfAtLeast(0).pGet(), &clerk);
  engine.vStepIndependentRisings();
  ASSERT_TRUE(r.bIsDaimyo());
  const MCommanderHandle playerHead(*house1->pHead());
  // The clerk speaks first, to the player's head; the head then speaks 18068, which names the
  // ronin and the head of the house that lost the castle.
  EXPECT_TRUE(bSpoken(MTurnMessage(18067, {MCommanderHandle(clerk), playerHead, MCommanderHandle(r)}).withCastle(taken)))
      << seen->sAll();
  EXPECT_TRUE(bSpoken(MTurnMessage(18068, {playerHead, MCommanderHandle(r), MCommanderHandle(*house2->pHead())})
                          .withCastle(taken)))
      << seen->sAll();
}

TEST_F(PersonsSteps, ARoninAtAComputerCastleOfHisLordsHouseIsTakenIn) {
  MUnit* unit = nullptr;
  const MPoint beside = ptBesideCastle2();
  MCommander& r = ronin(20, 1, beside, &unit);
  world.finish();
  // A target cell is packed into one number as x * 256 + y; cell (60, 20), for example, would be
  // 60 * 256 + 20 = 15380.
  unit->iSetMission(COMMAND_ENTER_CASTLE, TARGET_CELL, beside.x * 256 + beside.y, 0);
  r.pSetLord(gCommanders[1]);
  r.iSetAffinity(4);
  // His lord already heads house 2, so the former house is all that keeps him out; the second run
  // clears it and changes nothing else.
  r.pSetFormerHouse(*house2);
  engine.vStepServiceAtCastles();
  EXPECT_TRUE(r.bIsRonin()) << "not back to the house he left";

  r.pSetFormerHouse(MHouseHandle());
  engine.vStepServiceAtCastles();
  EXPECT_EQ(r.pHouse().pGet(), house2);
  EXPECT_EQ(r.iRank(), 0);
  // With an affinity of 4 this comes to 2 * 41 = 82.
  EXPECT_EQ(r.iLoyalty(), 2 * (49 - 4 - 4));
  EXPECT_EQ(r.pLord().pGet(), &gCommanders[1]);
}

TEST_F(PersonsSteps, APlayerWhoRefusesSendsTheRoninOnToAnotherCastle) {
  MUnit* unit = nullptr;
  const MPoint beside = ptBesideCastle2();
  MCommander& r = ronin(20, 1, beside, &unit);
  world.finish();
  unit->iSetMission(COMMAND_ENTER_CASTLE, TARGET_CELL, beside.x * 256 + beside.y, 0);
  vSeatPlayer(*house2);
  // The script is used up in order, one answer for each question, so an empty script afterwards
  // proves that the question was asked.
  seen->answers = {false};
  engine.vStepServiceAtCastles();
  EXPECT_TRUE(r.bIsRonin());
  EXPECT_TRUE(bAsked(MTurnMessage(18052, {*house2->pHead()}))) << "asked beside the ronin's card";
  EXPECT_EQ(cardsAsked(), std::vector<int32_t>{20});
  EXPECT_TRUE(bSpoken(MTurnMessage(18054, {r, *house2->pHead()}))) << seen->sAll();
  // The refused ronin keeps the same kind of mission, but its target is now a cell next to castle
  // 1.
  EXPECT_EQ(unit->iMission(), COMMAND_ENTER_CASTLE);
  EXPECT_TRUE(unit->bTargetIsCell());
  EXPECT_EQ(gHexMap.iDistance(unit->ptTargetCell(), castle1->pPosition()), 1) << "the other house's castle";

  seen->answers = {true};
  // The refusal has turned his mission towards castle 1, so it must be pointed back at castle 2
  // before he can ask there again.
  unit->iSetMission(COMMAND_ENTER_CASTLE, TARGET_CELL, beside.x * 256 + beside.y, 0);
  engine.vStepServiceAtCastles();
  EXPECT_TRUE(seen->answers.empty());
  EXPECT_EQ(r.pHouse().pGet(), house2);
}

// Two recruiters of house 1, persons 10 and 11 with units 1 and 2, stand two rows from two ronin,
// persons 20 and 21 with units 3 and 4. Both ronin have the head of house 1 as their lord.
class OnTheRoad : public PersonsSteps {
 protected:
  void SetUp() override {
    PersonsSteps::SetUp();
    for (int32_t n = 10; n <= 11; ++n) {
      MCommander& q = retainer(n, *castle1);
      q.bSetRecruitSkill();
      // As a unit leader on the road he may not stay in the castle as well.
      castle1->bRemoveCommander(q);
      world.unit(n - 9, q, castle1, UNIT_MOVER, MPoint(22 + (n - 10), 22));
    }
    for (int32_t n = 20; n <= 21; ++n) {
      ronin(n, n - 17, MPoint(22 + (n - 20), 24)).pSetLord(gCommanders[0]);
    }
    world.finish();
  }
};

TEST_F(OnTheRoad, EachRecruiterTakesOnOneRoninAndNoRoninIsTakenTwice) {
  // Units 1 and 2 are the recruiters, 3 and 4 the ronin. Each recruiter is within reach of both
  // ronin, so distance alone does not settle who takes whom.
  for (int32_t q = 0; q < 2; ++q) {
    for (int32_t r = 2; r < 4; ++r) ASSERT_LE(gHexMap.iDistance(gUnits[q].ptPosition(), gUnits[r].ptPosition()), 2);
  }
  engine.vStepServiceOnTheRoad();
  for (int32_t i = 0; i < 2; ++i) {
    const MCommander& r = gCommanders[19 + i];
    EXPECT_TRUE(r.bIsRetainer());
    EXPECT_EQ(r.pHouse().pGet(), house1);
    // The lord changes from the head of the house to the recruiter: person 20 goes to 10, person
    // 21 to 11.
    EXPECT_EQ(r.pLord().pGet(), &gCommanders[9 + i]) << "the recruiter who approached him";
    EXPECT_TRUE(r.bHasActed());
    ASSERT_TRUE(r.pUnit()->bIsValid());
    EXPECT_TRUE(r.pUnit()->bIsMover());
    // He does not appear in the castle at once; his unit becomes a mover on its way there.
    EXPECT_TRUE(r.pUnit()->bTargetsCastle(*castle1));
  }
}

// Recruiter 10 approaches ronin 20 and the player says no; recruiter 11 then approaches the same
// man and gets a yes. Both recruiters have had their turn by then, so ronin 21 is left as he was.
TEST_F(OnTheRoad, APlayerIsAskedForEveryRoninHisRecruitersApproach) {
  vSeatPlayer(*house1);
  seen->answers = {false, true};
  engine.vStepServiceOnTheRoad();
  EXPECT_EQ(iAsked(MTurnMessage(18052, {h(1)})), 2) << "asked beside each ronin's card";
  EXPECT_EQ(cardsAsked(), (std::vector<int32_t>{20, 20})) << "the same ronin, approached by each recruiter";
  EXPECT_TRUE(seen->answers.empty());
  EXPECT_TRUE(bSpoken(MTurnMessage(18058, {h(1), h(10), h(20)}))) << "the refusal: " << seen->sAll();
  EXPECT_EQ(gCommanders[19].pLord().pGet(), &gCommanders[10]) << "refused by the first, taken by the second";
  EXPECT_TRUE(gCommanders[20].bIsRonin());
}

TEST_F(PersonsSteps, DebutsInTheirYearWaitingWithoutAFreeCell) {
  MCommander& father = retainer(10, *castle1);
  MCommander& son = world.person(30, "子", "一", STATUS_WAITING);
  son.iSetFatherNumber(father.iNumber());
  son.iSetDebutYear(1560);
  // Set beforehand so that the check after the step shows that a debut clears it.
  son.bSetActed();
  MCommander& late = world.person(31, "子", "二", STATUS_WAITING);
  late.iSetFatherNumber(father.iNumber());
  late.iSetDebutYear(1561);
  // His debut year is long past and his father serves, so only his number, outside the scenario's
  // persons, can keep him waiting.
  MCommander& spare = world.person(701, "子", "三", STATUS_WAITING);
  spare.iSetFatherNumber(father.iNumber());
  spare.iSetDebutYear(1500);
  // No father, and a castle with no passable land around it.
  MCastle& island = world.castle(6, "島", house2, MPoint(100, 100));
  MCommander& orphan = world.person(32, "孤", "児", STATUS_WAITING);
  orphan.iSetDebutYear(1560);
  orphan.pSetCastle(island);
  world.finish();

  engine.vStepCommanderDebuts(1560);
  EXPECT_TRUE(son.bIsRetainer());
  // He was given no castle of his own; he appears in the one where his father stays.
  EXPECT_EQ(son.pCastle().pGet(), castle1);
  EXPECT_EQ(son.iRank(), 0);
  EXPECT_FALSE(son.bHasActed());
  EXPECT_TRUE(late.bIsWaiting());
  EXPECT_TRUE(spare.bIsWaiting()) << "only the scenario's persons debut here";
  EXPECT_TRUE(orphan.bIsWaiting()) << "no free cell: he waits";
  EXPECT_FALSE(orphan.bHasUnit());

  // One passable cell beside the castle is enough. The orphan's debut year was 1560, so this also
  // shows that a missed debut is made up in a later year.
  gHexMap.iSetTerrain(MPoint(101, 100), TERRAIN_PLAIN);
  engine.vStepCommanderDebuts(1561);
  EXPECT_TRUE(orphan.bIsRonin());
  ASSERT_TRUE(orphan.pUnit()->bIsValid());
  EXPECT_EQ(orphan.pUnit()->ptPosition().x, 101);
  // The castle only marked where he would appear; as a ronin he belongs to his unit and no longer
  // to a castle.
  EXPECT_TRUE(orphan.pCastle().bIsNone());
}

TEST_F(PersonsSteps, ADaughterWithoutALivingGuardianIsRemovedAtComingOfAge) {
  world.person(3, "亡", "父", STATUS_DEAD);
  // In 1560 those born in 1548 come of age and the one born in 1550 does not. Of the first two,
  // the daughter of the dead man 3 is removed and the daughter of the living daimyo becomes a
  // princess; the third waits although her father lives.
  const struct {
    int32_t number;
    int32_t father;
    int32_t born;
    int32_t status;
  } cases[] = {
      {701, 3, 1548, STATUS_DEAD},
      {702, 1, 1548, STATUS_PRINCESS},
      {703, 1, 1550, STATUS_WAITING},
  };
  for (const auto& k : cases) {
    MCommander& d = world.person(k.number, "娘", std::to_string(k.number).c_str(), STATUS_WAITING);
    d.iSetSex(1);
    d.iSetFatherNumber(k.father);
    d.iSetBirthYear(k.born);
  }
  engine.vStepComingOfAge();
  for (const auto& k : cases) EXPECT_EQ(gCommanders[k.number - 1].iStatus(), k.status) << k.number;
}

TEST_F(PersonsSteps, AtMostTwoDaughtersAreBornAYearAndAComputersStaysAPrincess) {
  // Six more houses join the two of SetUp, which gives the eight counted on at the end.
  for (int32_t n = 3; n <= 8; ++n) {
    MCommander& head = world.person(n, "当", std::to_string(n).c_str(), STATUS_DAIMYO);
    MHouse& house = world.house(n, head);
    world.stay(head, castleAt(n, "城", &house, MPoint(20 + 10 * n, 100)));
  }
  int32_t born = 0;
  for (int32_t year = 0; year < 3; ++year) {
    engine.vStepComingOfAge();
    // Each pass counts all daughters again, those of earlier passes included, so the limit grows
    // to 2, 4 and 6.
    born = 0;
    for (int32_t n = 717; n <= 732; ++n) {
      const MCommander& d = gCommanders[n - 1];
      // A record that is not valid belongs to a daughter not yet born.
      if (!d.bIsValid()) continue;
      ++born;
      EXPECT_TRUE(d.bIsPrincess()) << "no sisters: the computer keeps her at home";
      // She has a castle as her home but is not in the chain of commanders who serve there.
      EXPECT_FALSE(d.pCastle()->pCommanderChain()->bContains(MCommanderHandle(const_cast<MCommander&>(d))));
      const MCommanderHandle father = d.pFather();
      EXPECT_TRUE(father->bIsDaimyo());
    }
    EXPECT_LE(born, 2 * (year + 1));
  }
  EXPECT_GE(born, 2) << "eight houses, each with a chance of 80 percent a year";
}

// A daughter born to a player's house is named by the player in the naming dialog,
// which offers her the built-in name she was born with (he keeps it: OK, then Yes),
// and the player decides beside her card whether she stays in her father's castle
// or becomes a princess.
TEST_F(PersonsSteps, APlayersDaughterIsNamedAndStaysOnlyWhenThePlayerSaysYes) {
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes);
    if (!yes) {
      // The framework runs these once for a whole test, so the second case rebuilds the world by
      // hand. The watcher below has to be set after this, because SetUp makes a new screen log.
      TearDown();
      SetUp();
    }
    vSeatPlayer(*house1);
    std::string offered;
    seen->alsoWatch = [this, &offered] {
      auto* naming = dynamic_cast<MNamingDialog*>(gDesktop.pTop());
      // The watcher runs again and again while the dialog is open. It waits until earlier events
      // are used up and no button is held, so that clicks do not pile up.
      if (naming == nullptr || naming->okButton == nullptr || sh().pendingEvents() > 0 || gMouseButtons != 0) return;
      offered = host::sjisToUtf8(gImeEditor.sText());
      const MRect ok = pScreenRect(*naming->okButton);
      sh().queueClick(ok.x + ok.w / 2, ok.y + ok.h / 2);
    };
    MCommanderHandle daughter;
    // A birth is a matter of chance, and other houses may have daughters too, so the step is
    // repeated until one has person 1 as her father.
    for (int32_t attempt = 0; attempt < 20 && daughter.bIsNone(); ++attempt) {
      // Questions and answers start afresh with each attempt, so the two questions checked below
      // belong to the attempt that brought the birth. The first answer confirms the name, the
      // second decides whether she stays.
      seen->questions.clear();
      seen->answers = {true, yes};
      engine.vStepComingOfAge();
      for (int32_t n = 717; n <= 732; ++n) {
        const MCommanderHandle d = h(n);
        if (d->bIsValid() && d->pFather() == h(1)) daughter = d;
      }
    }
    ASSERT_FALSE(daughter.bIsNone()) << "a birth in twenty tries at 80 percent";
    EXPECT_EQ(gModalTestControl.limitHits, 0) << "the naming dialog ended by its OK";
    const std::string name = host::sjisToUtf8(daughter->sGivenName());
    EXPECT_NE(name, "");
    EXPECT_EQ(offered, name) << "the line held her built-in name, and it was kept";
    ASSERT_EQ(seen->questions.size(), 2u) << "the name's confirmation, then beside her card";
    EXPECT_EQ(seen->questions[0], "「" + name + "姫」でよろしいですか？");
    EXPECT_EQ(daughter->bIsPrincess(), !yes);
    EXPECT_EQ(castle1->pCommanderChain()->bContains(daughter), yes);
  }
}

}  // namespace
