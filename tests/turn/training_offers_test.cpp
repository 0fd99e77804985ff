// The training offers: when the ten places offer, when trainees come back raised
// in the discipline, and who is sent by a computer house or a player.

#include "turn/training_offers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ui/month_random.h"
#include "world/world.h"
#include "host/scripted/scripted_media.h"
#include "tests/turn/persons_fixture.h"
#include "ui/avmgr.h"
#include "ui/buttons.h"
#include "windows/commander_list_window.h"

namespace {

using zmtest::vPlayMonthsUpTo;

// The foot place of castle 1 with an offer that never fails its draw.
class SureFootTraining : public MFootTrainingA {
 public:
  // With the draw certain, a missing offer in these tests comes from the month, from returning
  // trainees or from the candidates.
  int32_t iChance() const override { return 100; }
};

class SureMovementTraining : public MMovementTrainingA {
 public:
  int32_t iChance() const override { return 100; }
};

class Training : public zmtest::PersonsWorld {
 protected:
  void SetUp() override {
    PersonsWorld::SetUp();
    // The daimyo has learnt all there is to learn on foot; castle 2 next door is
    // an ally's.
    gCommanders[0].iSetFootAptitude(6);
    // While the alliance stands castle 1 has no hostile neighbour; the computer castle test ends
    // it to reach the stricter rule.
    world.ally(*house1, *house2);
  }
  MCommander& pupil(int32_t number, int32_t footAptitude, MCastle& at) {
    MCommander& p = retainer(number, at);
    p.iSetFootAptitude(footAptitude);
    return p;
  }
  int32_t iInTraining() const {
    int32_t n = 0;
    // The conditional takes in the whole && expression, so a record that is not valid adds 0 even
    // if its training mark is set.
    for (const MCommander& p : gCommanders) n += p.bIsValid() && p.bIsTraining() ? 1 : 0;
    return n;
  }
};

TEST_F(Training, EachPlaceOffersInEveryEighthMonthSpreadByItsDiscipline) {
  std::unique_ptr<MTrainingOffer> places[] = {
      std::make_unique<MFootTrainingA>(),     std::make_unique<MFootTrainingB>(),
      std::make_unique<MCavalryTraining>(),   std::make_unique<MNinjutsuTraining>(),
      std::make_unique<MMovementTrainingA>(), std::make_unique<MNavyTrainingB>(),
  };
  // Twenty-four months cover three full rounds of eight. Navy, with discipline 3, offers in months
  // 5, 13 and 21, since 3 + 5, 3 + 13 and 3 + 21 are multiples of 8.
  for (int32_t m = 1; m <= 24; ++m) {
    vPlayMonthsUpTo(m);
    for (const auto& place : places) {
      const bool offerMonth = (place->iDiscipline() + m) % 8 == 0;
      EXPECT_EQ(place->iOfferChance(), offerMonth ? 80 : 0) << "month " << m << " discipline " << place->iDiscipline();
    }
  }
}

TEST_F(Training, NothingIsOfferedOrFinishedInTheFirstThreeMonths) {
  MCastle& place = castleAt(61, "修", house1, MPoint(100, 60));
  for (int32_t n = 10; n < 16; ++n) retainer(n, place);
  // Index 9 is person 10, the first of the six retainers. He is put in training by hand, with the
  // acted mark a trainee carries.
  gCommanders[9].bSetTraining();
  gCommanders[9].bSetActed();
  SureMovementTraining offer;
  vPlayMonthsUpTo(2);  // an offer month of the movement places, and a training month
  offer.vRunMonth();
  // The one counted is person 10 himself: month 2 neither sent another of the six nor brought him
  // back.
  EXPECT_EQ(iInTraining(), 1);
  EXPECT_FALSE(gCommanders[9].bHasMovementTraining());

  // Month 10 is an offer month too, eight after month 2. vRunMonth must deal with the returning
  // trainee first, because his return cancels the offer.
  vPlayMonthsUpTo(10);
  offer.vRunMonth();
  EXPECT_TRUE(gCommanders[9].bHasMovementTraining()) << "back, trained, in the next training month";
  EXPECT_EQ(iInTraining(), 0) << "a place where somebody came back makes no offer";

  vPlayMonthsUpTo(18);
  offer.vRunMonth();
  EXPECT_EQ(iInTraining(), 1) << "the next offer month sends one of the five others";
  EXPECT_FALSE(gCommanders[9].bIsTraining());
}

TEST_F(Training, TraineesComeBackAfterTheIntervalOfTheirGrade) {
  const struct {
    int32_t number;
    int32_t grade;
    // The month in which he is expected back. Counted from month 8, grade 1 takes 2 months, grades
    // 2 and 3 take 4, and grades 4 and 5 take 8.
    int32_t back;
  } cases[] = {{10, 1, 10}, {11, 2, 12}, {12, 3, 12}, {13, 4, 16}, {14, 5, 16}};
  vPlayMonthsUpTo(8);
  for (const auto& k : cases) {
    MCommander& p = pupil(k.number, k.grade, *castle1);
    p.bSetTraining();
    p.bSetActed();
  }
  // A candidate who stays at home throughout, so that the missing offer of month 16 cannot be put
  // down to a lack of pupils.
  MCommander& idle = pupil(20, 2, *castle1);
  SureFootTraining offer;
  // The months are run one by one, since a trainee comes back in the vRunMonth call of his own
  // month. The grade 3 pupil reads 3 in months 9 to 11 and 4 from month 12 on.
  for (int32_t m = 9; m <= 16; ++m) {
    vPlayMonthsUpTo(m);
    offer.vRunMonth();
    for (const auto& k : cases) {
      const MCommander& p = gCommanders[k.number - 1];
      EXPECT_EQ(p.bIsTraining(), m < k.back) << "grade " << k.grade << " month " << m;
      EXPECT_EQ(p.bHasActed(), m < k.back);
      EXPECT_EQ(p.iFootAptitudeBase(), m < k.back ? k.grade : k.grade + 1);
    }
  }
  EXPECT_FALSE(idle.bIsTraining()) << "the offer month in which trainees came back offers nothing";

  vPlayMonthsUpTo(24);
  offer.vRunMonth();
  EXPECT_EQ(iInTraining(), 1);
}

TEST_F(Training, AComputerCastleWithAHostileNeighbourSendsSomebodyOnlyFromSixCandidates) {
  ASSERT_FALSE(castle1->bHasHostileNeighbour());
  ASSERT_EQ(castle1->iNeighbourId(0), 2);
  house1->bEndAlliance(*house2);
  ASSERT_TRUE(castle1->bHasHostileNeighbour());
  // Persons 10 to 14 make five candidates, one short of the six needed, although month 8 and the
  // draw both allow an offer.
  for (int32_t n = 10; n < 15; ++n) pupil(n, 1, *castle1);
  vPlayMonthsUpTo(8);
  SureFootTraining offer;
  EXPECT_FALSE(offer.bOffer());
  EXPECT_EQ(iInTraining(), 0);

  pupil(15, 1, *castle1);
  EXPECT_TRUE(offer.bOffer());
  EXPECT_EQ(iInTraining(), 1);
  EXPECT_TRUE(offer.pTrainee()->bHasActed());
}

TEST_F(Training, APlayerDecidesWhoGoesOrThatNobodyGoes) {
  vSeatPlayer(*house1);
  MCommander& only = pupil(10, 2, *castle1);
  vPlayMonthsUpTo(8);
  SureFootTraining offer;
  const char* foot = sDisciplineName(DISCIPLINE_FOOT);
  // Scripted answers are used up in order, one for each question. A no to the place itself ends
  // the offer before any candidate is asked about.
  seen->answers = {false};
  EXPECT_FALSE(offer.bOffer());
  EXPECT_EQ(seen->questions.size(), 1u);
  EXPECT_TRUE(bAsked(MTurnMessage(23025, {}).withCastle(*castle1).withText(0, foot))) << seen->sAll();
  EXPECT_FALSE(only.bIsTraining());

  // Yes to the place, no to the one candidate beside his card, no to giving up, then
  // yes beside his card.
  seen->questions.clear();
  seen->answers = {true, false, false, true};
  EXPECT_TRUE(offer.bOffer());
  EXPECT_EQ(iAsked(MTurnMessage(23028, {only}).withText(0, foot)), 2) << "asked twice beside his card";
  // Refusing to give up leads back to the same candidate, so person 10 is shown twice. With the
  // questions about the place and about giving up that makes four, matching the four answers.
  EXPECT_EQ(cardsAsked(), (std::vector<int32_t>{10, 10}));
  EXPECT_TRUE(bAsked(MTurnMessage(23027, {}).withText(0, foot))) << seen->sAll();
  EXPECT_TRUE(seen->answers.empty());
  EXPECT_TRUE(only.bIsTraining());
  const MCommanderHandle head(gCommanders[0]);
  EXPECT_TRUE(bSpoken(MTurnMessage(23029, {only, head}))) << seen->sAll();
  EXPECT_TRUE(bBoxed(MTurnMessage(23034, {only, head}).withText(0, foot))) << seen->sAll();

  // Several candidates: the player is told to choose; the chooser cancelled asks
  // whether to give up, and yes ends it.
  only.bClearTraining();
  // Both marks set by the sending are taken off again; the two rows expected in the chooser below
  // need him as a candidate beside person 11.
  only.bClearActed();
  MCommander& second = pupil(11, 3, *castle1);
  seen->questions.clear();
  seen->lines.clear();
  seen->answers = {true, true};
  gCommanderChooser.vCreateWindow(0, 24);
  bool cancelled = false;
  seen->alsoWatch = [&] {
    // The hook may run many times while bOffer waits for the player, so it does nothing until the
    // chooser is up and queues its click once.
    if (cancelled || !gCommanderChooser.bShown()) return;
    EXPECT_EQ(gCommanderChooser.rowCount, 2);
    const MRect r = pScreenRect(*gCommanderChooser.cancelButton);
    sh().queueClick(r.x + r.w / 2, r.y + r.h / 2);
    cancelled = true;
  };
  EXPECT_FALSE(offer.bOffer());
  EXPECT_TRUE(bBoxed(MTurnMessage(23026, {}).withText(0, foot))) << seen->sAll();
  EXPECT_TRUE(bAsked(MTurnMessage(23027, {}).withText(0, foot))) << seen->sAll();
  EXPECT_TRUE(cancelled) << "the chooser opened on both candidates";
  // The hook refers to locals of this test and must not outlive them.
  seen->alsoWatch = nullptr;
  EXPECT_FALSE(second.bIsTraining());
  EXPECT_EQ(iInTraining(), 0);
  EXPECT_EQ(seen->questions.size(), 2u) << "no card without a pick";
}

TEST_F(Training, ANavyTraineeWhoHasTheFirePotSkillIsNotToldOfItAgain) {
  MCastle& port = castleAt(11, "港", house1, MPoint(100, 60));
  house1->bMarkPlayer();
  MCommander& sailor = retainer(10, port);
  sailor.iSetNavyAptitude(5);
  sailor.bSetFirePotSkill();
  sailor.bSetTraining();
  vPlayMonthsUpTo(13);  // (3 + 13) is a multiple of 8
  MNavyTrainingA offer;
  EXPECT_EQ(offer.iCompleteTraining(), 1);
  EXPECT_EQ(sailor.iNavyAptitudeBase(), 6);
  const char* navy = sDisciplineName(DISCIPLINE_NAVY);
  const int32_t told = iBoxed(MTurnMessage(23039, {sailor}).withText(0, navy).withText(1, sGradeLetter(6)));
  EXPECT_EQ(told, 1) << "one line: the navy grade: " << seen->sAll();
  // The discipline name is held in Shift-JIS while the record of what was seen is searched as
  // UTF-8, hence the conversion.
  EXPECT_EQ(seen->iCount(host::sjisToUtf8(sDisciplineName(DISCIPLINE_FIRE_POT))), 0)
      << "nothing of the fire pot: " << seen->sAll();
  EXPECT_EQ(sh().media().count(std::string("sound open ") + sSoundFileName(4)), 1) << "the report's sound";
}

}  // namespace

namespace {

TEST_F(Training, EachNavyTraineeIsToldOnlyOfHisOwnFirePotSkill) {
  MCastle& port = castleAt(11, "港", house1, MPoint(100, 60));
  house1->bMarkPlayer();
  vPlayMonthsUpTo(13);
  // One whose month-stable draw at grade 6 teaches him the skill, one whose does not.
  int32_t lucky = 0;
  int32_t unlucky = 0;
  for (int32_t n = 10; n < 200; ++n) {
    // The reference selects the slot this person would fill, and 0 marks a slot still empty, so
    // the lowest number of each kind is kept. The draw holds for one month, so the search has to
    // follow the move to month 13.
    int32_t& slot = bGamePercent(60, 11, n) ? lucky : unlucky;
    if (slot == 0) slot = n;
  }
  ASSERT_NE(lucky, 0);
  ASSERT_NE(unlucky, 0);
  MCommander& first = retainer(lucky, port);
  MCommander& second = retainer(unlucky, port);
  // The rank puts him ahead of the second in the castle's chain, and so first to return. If his
  // lesson were carried over to the next trainee, the second would be told of a skill he lacks.
  first.iSetRank(4);
  for (MCommander* p : {&first, &second}) {
    p->iSetNavyAptitude(5);
    p->bSetTraining();
  }
  ASSERT_EQ(port.pCommanderChain()->pHead().pGet(), &first) << "he comes back first";
  MNavyTrainingA offer;
  EXPECT_EQ(offer.iCompleteTraining(), 2);
  EXPECT_TRUE(first.bFirePotSkillFlag());
  EXPECT_FALSE(second.bFirePotSkillFlag());
  const char* firePot = sDisciplineName(DISCIPLINE_FIRE_POT);
  EXPECT_EQ(iBoxed(MTurnMessage(23041, {first}).withText(0, firePot)), 1) << seen->sAll();
  EXPECT_EQ(iBoxed(MTurnMessage(23041, {second}).withText(0, firePot)), 0);
}

}  // namespace
