// Recruiting, defection and plots: the loyalty a person brings, the decisions to go
// over, a ronin's month-stable answer, the plot chances (which pay nothing), the
// outcome of sabotage, and the computer's choice of an agent's mission.
#include <gtest/gtest.h>

#include "platform/util.h"
#include "world/game_state.h"
#include "tests/people/life_fixture.h"

namespace {

// Adds a second house, Uesugi, to the base fixture, as the side that tempts retainers away in some
// tests and is plotted against in others.
class Recruiting : public LifeTest {
 protected:
  void SetUp() override {
    LifeTest::SetUp();
    uesugiHead = &world.person(60, "上杉", "謙信");
    uesugi = &world.house(5, *uesugiHead);
    kasugayama = &world.castle(13, "春日山", uesugi, MPoint(70, 30));
    gHexMap.iSetCastleNo(MPoint(70, 30), 13);
    target = &world.person(61, "直江", "景綱");
    world.stay(*uesugiHead, *kasugayama).stay(*target, *kasugayama);
    // The target starts out hard to turn: high loyalty, and his own daimyo as lord. Tests that
    // need a plot to have a chance lower his loyalty and duty and take the lord away.
    target->iSetLoyalty(95);
    target->iSetDuty(5);
    target->pSetLord(*uesugiHead);
    target->iSetPolitics(60);
    target->iSetCombat(60);
    target->iSetIntelligence(60);
  }

  // A spy's unit for the agent, with money.
  MUnit& agentUnit(MCommander& agent, int32_t money) {
    MUnit& u = world.unit(2, agent, kaizu, UNIT_SPY, MPoint(65, 35));
    u.iSetGoodsCap(GOODS_MONEY, 10000);
    u.iSetGoods(GOODS_MONEY, money);
    return u;
  }

  MCommander* uesugiHead = nullptr;
  MHouse* uesugi = nullptr;
  MCastle* kasugayama = nullptr;
  MCommander* target = nullptr;
};

// --- Loyalty brought to a house ----------------------------------------------------------

TEST_F(Recruiting, RecruitLoyaltyWeighsTheOldLordAgainstTheNewHead) {
  MCommander& oldLord = world.person(70, "村上", "義清");
  struct Case {
    bool hasLord;
    int32_t lordAffinity;
    int32_t headAffinity;
    int32_t recruiterAffinity;
    int32_t want;
  };
  // The result is 77 + 3 x (distance to the old lord - distance to the new head - distance to the
  // recruiter), capped at 90. Having no old lord counts as a distance of 9, which is why the first
  // case reaches 104.
  const Case cases[] = {
      {false, 0, 0, 0, 90},  // 77 + 27 = 104, capped
      {true, 2, 0, 0, 83},   // 77 + 3 x 2
      {false, 0, 4, 4, 80},  // 77 + 3 x (9 - 8)
      {true, 0, 8, 8, 29},   // 77 + 3 x (0 - 16)
  };
  for (const Case& c : cases) {
    // With the ronin at 0, each affinity in the table is also the distance from him.
    ronin->iSetAffinity(0);
    ronin->pSetLord(c.hasLord ? MCommanderHandle(oldLord) : MCommanderHandle());
    oldLord.iSetAffinity(c.lordAffinity);
    head->iSetAffinity(c.headAffinity);
    retainer->iSetAffinity(c.recruiterAffinity);
    EXPECT_EQ(ronin->iRecruitLoyalty(*retainer, *head), c.want) << "want " << c.want;
  }
  // If either the recruiter or the head is missing there is nothing to weigh, and the answer is 0.
  EXPECT_EQ(ronin->iRecruitLoyalty(MCommanderHandle(), *head), 0);
  EXPECT_EQ(ronin->iRecruitLoyalty(*retainer, MCommanderHandle()), 0);
}

TEST_F(Recruiting, ARecruitedRoninServesWithThatLoyalty) {
  // Joining goes through the same loyalty rule as above and ends at its cap of 90. It also clears
  // the personal lord.
  ASSERT_TRUE(ronin->bRecruitInto(*kaizu, *retainer));
  EXPECT_EQ(ronin->iLoyalty(), 90);
  EXPECT_EQ(ronin->iStatus(), STATUS_RETAINER);
  EXPECT_TRUE(ronin->pLord().bIsNone());
  EXPECT_FALSE(ronin->bRecruitInto(MCastleHandle(), *retainer));
  vExpectSoundWorld();
}

TEST_F(Recruiting, LoyaltyOnJoiningFallsWithLoyaltyAndYearsServed) {
  retainer->iSetLoyalty(100);
  // Twenty years of service take off 5, one point for every four years. Duty 10 takes off 7, as 30
  // / 4 is rounded down.
  retainer->iSetServiceYear(1541);  // 20 years
  retainer->iSetDuty(10);
  EXPECT_EQ(retainer->iLoyaltyOnJoining(*uesugi, 0), 25);
  // Returning to a former house is judged by how near its head is: the 3 set on the next line
  // comes off 21, which gives 18 + 18 = 36.
  retainer->pSetFormerHouse(*uesugi);
  uesugiHead->iSetAffinity(3);
  // 130 - 100 - 5 - 10 x 3 / 4 = 18, then 21 - 3 for his former house.
  EXPECT_EQ(retainer->iLoyaltyOnJoining(*uesugi, 0), 36);
  // The second argument counts against him. Ten of it would use up more than the 36 he had, so the
  // result stops at the floor.
  EXPECT_EQ(retainer->iLoyaltyOnJoining(*uesugi, 10), 0) << "never below 0";
}

// --- Going over -----------------------------------------------------------------------------

TEST_F(Recruiting, APromiseToDefectHoldsUnlessKinOrUtterlyDutiful) {
  retainer->iSetLoyalty(100);
  EXPECT_FALSE(retainer->bWillDefectTo(*uesugi)) << "loyalty 100 always stays";
  // The promise is looked at before loyalty, so even a loyalty of 100 no longer holds him.
  retainer->bSetPromisedDefection();
  EXPECT_TRUE(retainer->bWillDefectTo(*uesugi));
  retainer->iSetDuty(15);
  EXPECT_FALSE(retainer->bWillDefectTo(*uesugi)) << "duty 15 under his daimyo";
  // Back below the duty limit, so that the refusal that follows can come only from his father
  // being the daimyo.
  retainer->iSetDuty(14);
  retainer->iSetFatherNumber(1);
  EXPECT_FALSE(retainer->bWillDefectTo(*uesugi)) << "the daimyo's son";
}

TEST_F(Recruiting, ARetainerWhoseLordIsHisDaimyoDoesNotJoinTheConqueror) {
  // Even at loyalty 0 he refuses, because the lord he follows is the head of the house that lost
  // the castle. The first argument is the conqueror, the second the former owner.
  retainer->iSetLoyalty(0);
  EXPECT_FALSE(retainer->bJoinsConqueror(*uesugi, *takeda));
  // Asked after the castle has passed: the former owner given is the new house,
  // whose head is not his lord.
  retainer->pSetLord(*uesugiHead);
  EXPECT_TRUE(retainer->bJoinsConqueror(*uesugi, *takeda)) << "his lord is the new head";
  EXPECT_FALSE(retainer->bJoinsConqueror(*uesugi, *uesugi)) << "the former owner's head is his lord";
  // Loyalty outweighs the tie to his lord: with the same arguments that succeeded two checks
  // earlier he now stays.
  retainer->iSetLoyalty(90);
  EXPECT_FALSE(retainer->bJoinsConqueror(*uesugi, *takeda)) << "loyalty 90 stays";
  EXPECT_FALSE(ronin->bJoinsConqueror(*uesugi, *takeda)) << "only retainers";
}

// --- A ronin's answer -----------------------------------------------------------------------

TEST_F(Recruiting, ARoninRefusesHisFormerHouseAndJoinsHisKin) {
  // A recruiter this strong rules out a refusal by chance, so it must come from the former house.
  retainer->iSetPolitics(110);
  retainer->bSetRecruitSkill();
  ronin->pSetFormerHouse(*takeda);
  EXPECT_FALSE(ronin->bRoninAccepts(*retainer));
  // The former house has to go first, since it would refuse him before his kinship could show.
  ronin->bClearFormerHouse();
  ronin->iSetFatherNumber(1);
  EXPECT_TRUE(ronin->bRoninAccepts(*retainer)) << "his father heads the recruiter's house";
  EXPECT_FALSE(retainer->bRoninAccepts(*head)) << "only a ronin answers";
}

TEST_F(Recruiting, ADutifulRoninWhoseLordServesNeverAccepts) {
  MCommander& lord = world.person(70, "村上", "義清");
  // The old lord is placed in a castle so that he counts as serving. A ronin of duty 15 waits for
  // such a lord, however able the recruiter is.
  world.stay(lord, *kasugayama);
  ronin->pSetLord(lord);
  ronin->iSetDuty(15);
  ronin->iSetAffinity(0);
  lord.iSetAffinity(1);
  retainer->iSetPolitics(110);
  retainer->bSetRecruitSkill();
  // Answers are drawn anew each month, so a single refusal could be luck; twelve in a row show the
  // rule.
  for (int32_t month = 1; month <= 12; ++month) {
    world.calendar(1560, month);
    EXPECT_FALSE(ronin->bRoninAccepts(*retainer)) << "month " << month;
  }
}

TEST_F(Recruiting, ARoninsAnswerStaysTheSameForTheMonth) {
  // pol / 2 + 2 x 9 = 50: an even chance, drawn once a month.
  int32_t accepted = 0;
  int32_t refused = 0;
  for (int32_t month = 1; month <= 12; ++month) {
    world.calendar(1561, month, 1234);
    // Two recruiters over twelve months give 24 separate answers. Equal affinity earns the full 9,
    // so the chance is 64 / 2 + 18 = 50.
    for (MCommander* recruiter : {retainer, head}) {
      recruiter->iSetPolitics(64);
      recruiter->iSetAffinity(ronin->iAffinity());
      const bool first = ronin->bRoninAccepts(*recruiter);
      for (int32_t again = 0; again < 3; ++again) {
        // Moves the shared random sequence on between questions. An answer drawn from that
        // sequence would change; one tied to the month does not.
        iRandomNext();
        EXPECT_EQ(ronin->bRoninAccepts(*recruiter), first) << "month " << month;
      }
      (first ? accepted : refused) += 1;
    }
  }
  // A function that gave one fixed answer would also pass the check for stability, so both answers
  // must occur among the 24.
  EXPECT_GT(accepted, 0);
  EXPECT_GT(refused, 0);
}

// --- Plots ------------------------------------------------------------------------------------

TEST_F(Recruiting, PlotChancesPayNothingTheAttemptPaysOnce) {
  // Only the agent of a player's house pays for plots; without this mark the payment checked below
  // would leave the money at 300.
  takeda->bMarkPlayer();
  target->iSetLoyalty(30);
  target->pSetLord(MCommanderHandle());
  target->iSetDuty(0);
  retainer->iSetIntelligence(100);
  MUnit& unit = agentUnit(*retainer, 300);

  // An amount of -1 means that the agent's unit supplies the money. At most 200 of it counts,
  // divided by 6, so 300 carried equals an explicit 33.
  const int32_t chance = retainer->iBetrayalPlotChance(*target, -1);
  EXPECT_GT(chance, 0);
  EXPECT_EQ(retainer->iBetrayalPlotChance(*target, -1), chance);
  EXPECT_EQ(retainer->iBetrayalPlotChance(*target, 33), chance) << "300 carried counts as 200 / 6";
  EXPECT_EQ(retainer->iRebellionChance(*target, -1), retainer->iRebellionChance(*target, 33));
  EXPECT_EQ(unit.iMoney(), 300) << "asking costs nothing";

  // The return value is the money left, not the price: 300 - 200 = 100. The second call returns
  // 100 again because nothing was taken.
  EXPECT_EQ(retainer->iPayForPlotAttempt(), 100);
  takeda->bUnmarkPlayer();
  EXPECT_EQ(retainer->iPayForPlotAttempt(), 100) << "a computer house's agent pays nothing";
  EXPECT_EQ(head->iBetrayalPlotChance(*target, -1), 0) << "no unit to pay from";
}

TEST_F(Recruiting, PlotsSpareTheLoyalAndThoseWhoServedAnotherHouse) {
  // The agent has the highest intelligence used here, so a chance of 0 comes from the target's
  // side and not from a weak plotter.
  retainer->iSetIntelligence(110);
  // Loyalty 95 under his daimyo: 95 + 5 + 8 reaches the gate.
  EXPECT_EQ(retainer->iBetrayalPlotChance(*target, 0), 0);
  target->iSetLoyalty(96);
  EXPECT_EQ(retainer->iRebellionChance(*target, 200), 0);
  // Loyalty drops far below the gate, which leaves the former house as the reason for the refusal.
  target->iSetLoyalty(20);
  target->pSetFormerHouse(*takeda);
  EXPECT_EQ(retainer->iBetrayalPlotChance(*target, 0), 0);
  target->bSetPromisedDefection();
  EXPECT_EQ(retainer->iRebellionChance(*target, 200), 0);
}

TEST_F(Recruiting, SabotageByTheFeebleFailsAndLeavesNoLoss) {
  target->iSetIntelligence(100);  // the castle's lord is its daimyo
  uesugiHead->iSetIntelligence(100);
  retainer->iSetIntelligence(0);
  // Both start at -1 to show that a failed attempt still writes them: the caller can subtract the
  // losses without first looking at the outcome.
  int32_t defence = -1;
  int32_t food = -1;
  EXPECT_EQ(retainer->iSabotageOutcome(*kasugayama, 0, defence, food), 0);
  EXPECT_EQ(defence, 0);
  EXPECT_EQ(food, 0);
}

TEST_F(Recruiting, SabotageDamagesByTheAgentsCombat) {
  uesugiHead->iSetIntelligence(0);
  kasugayama->iSetDefence(500);  // scale 6
  kasugayama->iSetFood(13000);
  // Intelligence 110 and an amount of 110, added to 30, make the chance 100. The attempt cannot
  // fail, so outcome 0 is ruled out below.
  retainer->iSetProfession(PROFESSION_NINJA);
  retainer->iSetIntelligence(110);
  retainer->iSetCombat(100);
  int32_t defence = 0;
  int32_t food = 0;
  // (30 + 110 + 110) x 2 / 5 = 100: damage is certain.
  const int32_t outcome = retainer->iSabotageOutcome(*kasugayama, 110, defence, food);
  // How heavy the damage is remains a draw, so both results are accepted and each is checked
  // against its own sums. Outcome 2 hits food and defence, outcome 1 defence only.
  if (outcome == 2) {
    // 110 / 3 is 36, so 64 per cent stays: 8320, less a further 1000, is 7320, and 13000 - 7320 =
    // 5680. The result is the loss, not the food that remains.
    EXPECT_EQ(food, 5680);  // q = 110 / 3; 13000 - (13000 x 64 / 100 - 1000)
    EXPECT_EQ(defence, 100);  // 500 - (500 x 86 / 100 - 30)
  } else {
    ASSERT_EQ(outcome, 1);
    EXPECT_EQ(food, 0);
    EXPECT_EQ(defence, 55);  // 500 - (500 x 92 / 100 - 15)
  }
  EXPECT_EQ(kasugayama->iDefence(), 500) << "the caller applies the losses";
}

TEST_F(Recruiting, SabotageFromAUnitsMoneyPaysOnce) {
  takeda->bMarkPlayer();
  MUnit& unit = agentUnit(*retainer, 450);
  int32_t defence = 0;
  int32_t food = 0;
  // The amount -1 makes the attempt pay from the unit. The outcome is ignored because the 200 is
  // due whichever way the sabotage goes: 450 - 200 = 250.
  retainer->iSabotageOutcome(*kasugayama, -1, defence, food);
  EXPECT_EQ(unit.iMoney(), 250);
}

// --- The computer's choice ------------------------------------------------------------------

TEST_F(Recruiting, ANinjaMayBeSentToKillALoyalRetainerOnADraw) {
  retainer->iSetProfession(PROFESSION_NINJA);
  retainer->iSetIntelligence(10);
  retainer->iSetPolitics(10);
  // The draw between assassination and rumour is reached only when neither plot is promising.
  // These two checks hold that condition, so a change in the chance formulas fails here and not in
  // the loop.
  ASSERT_LT(retainer->iBetrayalPlotChance(*target, 0), 10);
  ASSERT_LT(retainer->iRebellionChance(*target, 0), 10);
  bool sawAssassination = false;
  bool sawRumour = false;
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    // The test makes the draw itself, then puts the seed back so that the function makes the same
    // one. This works only while the choice uses exactly one draw below 3 and makes it first; 0
    // means assassination.
    gRandomSeed = seed;
    const int32_t want = iRandomBelow(3) == 0 ? COMMAND_ASSASSINATE : COMMAND_RUMOUR;
    gRandomSeed = seed;
    EXPECT_EQ(retainer->iChooseAgentMission(*target), want) << "seed " << seed;
    sawAssassination = sawAssassination || want == COMMAND_ASSASSINATE;
    sawRumour = sawRumour || want == COMMAND_RUMOUR;
  }
  // Thirty seeds must bring up both missions, otherwise the loop would have tested only one
  // branch.
  EXPECT_TRUE(sawAssassination && sawRumour);

  uesugi->bMarkPlayer();
  gRandomSeed = 1;
  EXPECT_EQ(retainer->iChooseAgentMission(*target), COMMAND_RUMOUR) << "a player's retainer, not at the upper level";
  // At loyalty 9 even this weak agent is sent to turn him.
  target->iSetLoyalty(9);
  EXPECT_EQ(retainer->iChooseAgentMission(*target), COMMAND_BETRAY);
}

TEST_F(Recruiting, TheChoiceAgainstDaimyosAndWeakRetainers) {
  retainer->iSetIntelligence(10);
  retainer->iSetPolitics(10);
  // Against a daimyo there is no draw. A computer house's daimyo is marked for assassination, but
  // a player's daimyo is spared unless the hard level is set.
  EXPECT_EQ(retainer->iChooseAgentMission(*uesugiHead), COMMAND_ASSASSINATE);
  uesugi->bMarkPlayer();
  EXPECT_EQ(retainer->iChooseAgentMission(*uesugiHead), -1);
  gGameState.iSetHardLevel();
  EXPECT_EQ(retainer->iChooseAgentMission(*uesugiHead), COMMAND_ASSASSINATE);

  MUnit& army = world.unit(2, *uesugiHead, kasugayama, UNIT_ARMY, MPoint(70, 31));
  // Sections 0 and 1 only. The third, filled below, makes the army worth disrupting, and until
  // then a daimyo in the field gets no mission at all.
  for (int32_t i = 0; i < 2; ++i) army.iSetSectionSoldiers(i, 100);
  EXPECT_EQ(retainer->iChooseAgentMission(*uesugiHead), -1) << "two sections are not enough";
  army.iSetSectionSoldiers(2, 100);
  EXPECT_EQ(retainer->iChooseAgentMission(*uesugiHead), COMMAND_DISRUPT);

  // The same easy target as in the plot tests, now with a capable agent, so betrayal comes ahead
  // of the other missions.
  target->iSetLoyalty(30);
  target->pSetLord(MCommanderHandle());
  target->iSetDuty(0);
  retainer->iSetIntelligence(100);
  EXPECT_EQ(retainer->iChooseAgentMission(*target), COMMAND_BETRAY);
  EXPECT_EQ(retainer->iChooseAgentMission(MCommanderHandle()), -1);
}

}  // namespace
