// The proposals between houses run through their builders as the unit commands and
// the envoys' arrivals run them: the outcomes on houses, persons, units and gold,
// the refusals before any scene, and the gift the computer chooses.
#include <algorithm>
#include <string>

#include "diplomacy/diplomatic_actions.h"
#include "diplomacy/house_proposal.h"
#include "host/scripted/scripted_media.h"
#include "platform/sjis.h"
#include "tests/diplomacy/proposal_fixture.h"
#include "platform/util.h"
#include "ui/month_random.h"
#include "world/court_rank.h"
#include "world/post.h"
#include "units/unit_commands.h"
#include "world/treasure.h"

namespace zmtest {
namespace {

// Computer houses: merit counts double.
constexpr int32_t kComputerMerit = 2;

// Fixture for running the proposal builders directly. Its envoy has fixed figures, so the relation
// sums in the tests can be worked by hand. Both houses start at relation 6 and belong to the
// computer until a test calls vMakePlayer.
class Proposals : public ProposalTest {
 protected:
  // Envoy of standing 40 (politics 80), 2 apart from B's head.
  MUnit& rStandingEnvoy(int32_t money, MPoint cell = MPoint(-1, -1)) {
    // This 2 is the "- 2" in the relation sums worked out in the tests below; another value would
    // shift all of them.
    lordB->iSetAffinity(2);
    MUnit& unit = rEnvoy(1, 80, 0, money, cell);
    // The sums below are built on a standing of 40, so a change in how standing is computed shows
    // up here first.
    EXPECT_EQ(MDiplomacyEvent::iEnvoyStanding(unit.pLeader()), 40);
    return unit;
  }
  // Another envoy of A, on a mission to a house.
  MUnit& rEnvoyOnMission(int32_t number, int32_t mission, MHouse& target) {
    MUnit& unit = rEnvoy(number);
    unit.iSetMission(mission, TARGET_HOUSE, target.iNumber(), 0);
    return unit;
  }
  // What a computer envoy offers of his unit's gold: the month's draw below half
  // of it, and a quarter.
  static int32_t iComputerGold(const MUnit& unit, const MCommander& counterpart) {
    const int32_t money = unit.iMoney();
    // For 1000 gold this gives 250 from the quarter plus a draw of 0 to 499, so 250 to 749. The
    // draw depends on the two persons' numbers and can be repeated, which lets a test work out the
    // gift before the builder makes it.
    return std::min(iGameRandom(money / 2, unit.pLeader()->iNumber(), counterpart.iNumber()) + (money + 3) / 4, 1000);
  }
  // Nothing of the scene was shown, heard or played.
  void vExpectNoScene(int32_t musicBefore) {
    EXPECT_TRUE(log->lines.empty()) << log->sAll();
    // A scene that had opened and closed again would also pass this check, so the title text and
    // the music are compared as well.
    EXPECT_FALSE(gEnvoyPanel.bShown());
    EXPECT_TRUE(gEnvoyPanel.sTitleText().empty()) << "the panel was never given the parties";
    EXPECT_EQ(gAvMgr.currentMusic, musicBefore);
  }
};

TEST_F(Proposals, AnAcceptedAllianceBetweenComputerHousesIsAppliedUnseen) {
  MUnit& unit = rStandingEnvoy(1000);
  unit.pLeader()->bSetDiplomacySkill();
  // These two envoys differ from each other in their mission but share house and target, so their
  // different fates at the end come from the mission.
  MUnit& sameErrand = rEnvoyOnMission(2, COMMAND_ALLIANCE, *houseB);
  MUnit& otherErrand = rEnvoyOnMission(3, COMMAND_MARRIAGE, *houseB);
  // A second approach: the mark goes with the acceptance, though no sound is heard
  // in a computer house's turn.
  unit.bSetDiplomaticApproach();
  // Worked out before the call, because the sum reads the unit's gold and the acceptance takes the
  // gift out of it.
  const int32_t gold = iComputerGold(unit, *lordB);
  const int32_t musicBefore = gAvMgr.currentMusic;

  // A result of 1 means that the proposal was carried through to an answer, not that the answer
  // was yes: the refused proposals further down return 1 too. The checks that stop a proposal
  // before its scene return 0.
  EXPECT_EQ(vSendAllianceProposal(unit, COMMAND_MODE_ARRIVAL, *lordB, MCastleHandle()), 1);
  EXPECT_FALSE(unit.bOnDiplomaticApproach());

  EXPECT_TRUE(houseA->bIsAlliedWith(*houseB));
  // 26 x 25 = 650, and the whole-number division by 500 leaves 1, so the starting relation of 6
  // becomes 7.
  EXPECT_EQ(houseA->iRelation(*houseB), 7) << "(20 - 2 + 8) x (31 - 6) / 500 = 1";
  EXPECT_EQ(houseB->iRelation(*houseA), 7);
  EXPECT_EQ(unit.pLeader()->iMerit(), 10 * kComputerMerit);
  EXPECT_EQ(sameErrand.iMission(), COMMAND_ENTER_CASTLE) << "the other alliance envoy goes home";
  EXPECT_EQ(sameErrand.pTargetCastle().pGet(), castleA);
  EXPECT_EQ(otherErrand.iMission(), COMMAND_MARRIAGE) << "another errand goes on";
  // The unit loses exactly what castle B gains in the next check, so no gold is made or lost on
  // the way.
  EXPECT_EQ(unit.iMoney(), 1000 - gold);
  EXPECT_EQ(castleB->iGold(), 1000 + gold) << "the gift goes to the capital";
  vExpectNoScene(musicBefore);
}

TEST_F(Proposals, AnAcceptedMarriageTiesTheHousesAndTheSpouses) {
  MUnit& unit = rStandingEnvoy(0);
  unit.pLeader()->bSetDiplomacySkill();
  MCommander& princess = world.person(705, "北条", "姫", STATUS_PRINCESS);
  princess.iSetSex(1);
  // She is tied to A's head as his daughter. The wife in the refusal cases below is tied to him by
  // marriage alone and cannot be offered.
  princess.iSetFatherNumber(lordA->iNumber());
  // The shogun case carries the score over 130 whatever the month's draws.
  world.post(kShogunPost, "将軍", 0, houseA);
  // Post, lineage and event flags together make up the shogun case; the tribute test sets the same
  // three.
  lordA->iSetLineage(kLineage42);
  lordB->iSetEventFlags(4);

  EXPECT_EQ(vSendMarriageProposal(unit, COMMAND_MODE_ARRIVAL, *lordB, MCastleHandle()), 1);

  // The marriage is stored on both persons, so both links are checked; one alone would leave the
  // couple half tied.
  EXPECT_EQ(princess.pSpouse().pGet(), lordB);
  EXPECT_EQ(lordB->pSpouse().pGet(), &princess);
  EXPECT_TRUE(houseA->bIsMarriedTo(*houseB));
  // 46 x 25 = 1150, and 1150 / 300 leaves 3, so the relation goes from 6 to 9.
  EXPECT_EQ(houseA->iRelation(*houseB), 9) << "(40 - 2 + 8) x 25 / 300 = 3";
  EXPECT_EQ(houseB->iRelation(*houseA), 9);
  EXPECT_EQ(unit.pLeader()->iMerit(), 15 * kComputerMerit);
}

TEST_F(Proposals, ABreakOffBetweenComputerHousesEndsTheAlliance) {
  MUnit& unit = rStandingEnvoy(0);
  world.ally(*houseA, *houseB, 20);
  // The break-off costs 7 here. From the usual 6 that would pass below zero; from 10 the whole
  // fall can be seen.
  houseA->vSetRelationBoth(*houseB, 10);
  MCommander& dutiful = rRetainer(50, *castleA);
  // Duty 5 and affinity 3 are the two figures added together in the loyalty loss checked below.
  dutiful.iSetDuty(5);
  dutiful.iSetAffinity(3);
  dutiful.iSetLoyalty(80);
  const int32_t musicBefore = gAvMgr.currentMusic;

  EXPECT_EQ(vSendBreakOff(unit, COMMAND_MODE_ARRIVAL, *lordB, MCastleHandle()), 1);

  // 8 x 20 + 9 = 169, and 169 / 10 leaves 16, so loyalty ends at 64. The 9 rounds the division up,
  // which makes no difference here because 160 divides evenly.
  EXPECT_EQ(dutiful.iLoyalty(), 80 - 16) << "((5 + 3) x 20 + 9) / 10";
  EXPECT_FALSE(houseA->bIsAlliedWith(*houseB));
  EXPECT_FALSE(houseB->bIsAlliedWith(*houseA));
  // 26 / 2 = 13 and 20 - 13 = 7, so 10 falls to 3. A larger sum in the brackets makes the loss
  // smaller.
  EXPECT_EQ(houseA->iRelation(*houseB), 3) << "20 - (20 - 2 + 8) / 2 = 7 lower";
  EXPECT_EQ(houseB->iRelation(*houseA), 3);
  EXPECT_EQ(unit.pLeader()->iMerit(), 10 * kComputerMerit);
  vExpectNoScene(musicBefore);
}

TEST_F(Proposals, AnAcceptedTributeAndRecommendationRaiseTheRelation) {
  MUnit& unit = rStandingEnvoy(900);
  // The shogun case: both are accepted at once.
  world.post(kShogunPost, "将軍", 0, houseA);
  lordA->iSetLineage(kLineage42);
  lordB->iSetEventFlags(4);
  houseA->vSetRelationBoth(*houseB, 10);
  const int32_t gold = iComputerGold(unit, *lordB);
  const int32_t root = static_cast<int32_t>(iSquareRoot(static_cast<uint32_t>(gold)));

  EXPECT_EQ(vSendTribute(unit, COMMAND_MODE_ARRIVAL, *lordB, MCastleHandle()), 1);
  // The gift from 900 gold lies between 225 and 674, so its root is about 15 to 26. Six times that
  // stays under 200, the middle term is 0 and the relation becomes 11 whatever the month's draw.
  const int32_t afterTribute = 10 + (16 - 10) * root / 200 + 1;
  EXPECT_EQ(houseA->iRelation(*houseB), afterTribute);
  EXPECT_EQ(castleB->iGold(), 1000 + gold);
  EXPECT_EQ(unit.pLeader()->iMerit(), 5 * kComputerMerit);

  world.courtRank(1, "大納言", 12, lordA);
  // A's head holds two ranks so that the check can tell which one is handed over: this one of 9,
  // not the first of 12.
  MCourtRank& second = world.courtRank(2, "中納言", 9, lordA);
  EXPECT_EQ(vSendRecommendationRequest(unit, COMMAND_MODE_ARRIVAL, *lordB, MCastleHandle()), 1);
  EXPECT_EQ(second.pHolder().pGet(), lordB) << "A's head's second rank goes to B's head";
  // 10 x 9 / 30 = 3, so 11 + 3 + 1 = 15. That just reaches the limit of 15 without being cut by
  // it.
  EXPECT_EQ(houseA->iRelation(*houseB), std::min(15, afterTribute + (40 / 10 - 2 + 8) * 9 / 30 + 1));
  // Merit adds up over the two proposals of the same envoy: 5 for the tribute and 5 for the
  // recommendation, each doubled, make 20.
  EXPECT_EQ(unit.pLeader()->iMerit(), 10 * kComputerMerit);
}

TEST_F(Proposals, ATargetCastleStandsForItsOwnersHead) {
  MUnit& unit = rStandingEnvoy(0);
  world.ally(*houseA, *houseB, 20);
  // The commander handle is empty, so the castle is the one thing that tells the builder whom to
  // address.
  EXPECT_EQ(vSendBreakOff(unit, COMMAND_MODE_ARRIVAL, MCommanderHandle(), MCastleHandle(*castleB)), 1);
  EXPECT_FALSE(houseA->bIsAlliedWith(*houseB));
}

TEST_F(Proposals, TheCommandTableAndTheEnvoysArrivalCarryProposalsOut) {
  MPoint beside = castleB->pPosition();
  // Moves the copied cell one step in direction 3, so that the envoy starts next to B's castle.
  bStepCell(beside, 3);
  MUnit& unit = rStandingEnvoy(0, beside);
  unit.pLeader()->bSetDiplomacySkill();
  // iMissionAlliance is given no target, so the house has to be named in the unit's mission.
  unit.iSetMission(COMMAND_ALLIANCE, TARGET_HOUSE, houseB->iNumber(), 0);
  EXPECT_EQ(iMissionAlliance(unit, true), 1);
  EXPECT_TRUE(houseA->bIsAlliedWith(*houseB)) << "the arrival concluded the alliance";
  // This relies on the alliance concluded just above; without it there would be nothing to break.
  EXPECT_EQ(iDoBreakAlliance(unit, COMMAND_MODE_ARRIVAL, MCommanderHandle(), MCastleHandle(*castleB)), 1);
  EXPECT_FALSE(houseA->bIsAlliedWith(*houseB)) << "the command table's row ended it";
}

TEST_F(Proposals, AThreatResistedWhenTwoHousesRemainIsAnsweredAsTheLastStand) {
  // With A as the player's house the scene is shown and its texts reach the log, which the checks
  // below read.
  vMakePlayer(*houseA, 0);
  world.post(1, "管領", 0, houseB);
  MUnit& unit = rStandingEnvoy(0);
  unit.iSetMission(COMMAND_THREATEN, TARGET_HOUSE, houseB->iNumber(), 0);
  unit.bSetDiplomaticApproach();

  EXPECT_EQ(vSendThreat(unit, COMMAND_MODE_INPUT, *lordB, MCastleHandle()), 1);

  EXPECT_TRUE(bTold(sText(25051, *lordB, unit.pLeader()))) << "whatever posts are held: " << log->sAll();
  // Both texts are filled with the same two persons, so this pair of checks tells which of the two
  // answers was spoken.
  EXPECT_FALSE(bTold(sText(25052, *lordB, unit.pLeader())));
  EXPECT_TRUE(bTold(sText(25019, *lordB))) << "the refusal reported to the player";
  EXPECT_EQ(houseA->iRelation(*houseB), 5);
  // The refused requests for reinforcements and tribute below differ: they leave the mission and
  // the approach mark in place.
  EXPECT_EQ(unit.iMission(), COMMAND_NONE) << "a threat ends the errand either way";
  EXPECT_FALSE(unit.bOnDiplomaticApproach());
  EXPECT_FALSE(gEnvoyPanel.bShown()) << "the scene is closed";
}

// --- Refusals before any scene --------------------------------------------------------------

struct MRefusalCase {
  const char* what;
  // The proposal builders share this signature, so one loop can run them all.
  int32_t (*builder)(MUnit&, int32_t, const MCommanderHandle&, const MCastleHandle&);
  uint16_t warning;
  // The lambdas convert to a plain function pointer because they capture nothing; what they change
  // comes in as arguments.
  void (*arrange)(WorldBuilder& world, MHouse& a, MHouse& b, MCommander& headB);
};

TEST_F(Proposals, EachCheckWarnsThePlayerAndChangesNothing) {
  // The cases run in this order on one world, and what one arranges stays for the next unless it
  // is undone. A new case has to allow for the persons and marriages left by those before it.
  const MRefusalCase cases[] = {
      {"an alliance with 18 months or more left", vSendAllianceProposal, 25020,
       [](WorldBuilder&, MHouse& a, MHouse& b, MCommander&) {
         a.vSetAlliancePointsBoth(b, 36);
         // A failed ASSERT here leaves the lambda alone; the loop still goes on to call the
         // builder.
         ASSERT_GE(a.iAllianceMonthsLeft(b), 18);
       }},
      {"a marriage to a married head, though A has no princess", vSendMarriageProposal, 25029,
       [](WorldBuilder& world, MHouse&, MHouse&, MCommander& headB) {
         MCommander& wife = world.person(706, "武田", "妻", STATUS_PRINCESS);
         wife.iSetSex(1);
         // A has no princess either at this point, so the warning expected here also shows that
         // the head's marriage is checked first.
         headB.pSetSpouse(wife);
         wife.pSetSpouse(headB);
       }},
      {"a marriage when the only princess is the daimyo's own wife", vSendMarriageProposal, 25030,
       [](WorldBuilder& world, MHouse& a, MHouse&, MCommander& headB) {
         // Undoes the marriage from the case before, which would otherwise bring up warning 25029
         // again instead of 25030.
         headB.pSetSpouse(MCommanderHandle());
         // Only the head names her: she passes the head's count of princesses
         // (wives allowed) but not the chooser's list (wives left out).
         MCommander& wife = world.person(707, "北条", "妻", STATUS_PRINCESS);
         wife.iSetSex(1);
         a.pHead()->pSetSpouse(wife);
         ASSERT_EQ(a.iHeadPrincessCount(kHeadPrincessesToMarry), 1) << "the head's count sees her";
       }},
      {"reinforcements from a house that is no ally", vSendReinforcementRequest, 25062,
       [](WorldBuilder&, MHouse&, MHouse&, MCommander&) {}},
  };
  vMakePlayer(*houseA, 0);
  MUnit& unit = rStandingEnvoy(500);
  for (const MRefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    log->lines.clear();
    // Clears the 36 points left by the first case; the last case needs a house that is no ally.
    houseA->vSetAlliancePointsBoth(*houseB, 0);
    c.arrange(world, *houseA, *houseB, *lordB);
    // Read after the arranging, since the first case sets the points itself; the builder must
    // leave them as they are now.
    const int32_t points = houseA->iAlliancePoints(*houseB);
    EXPECT_EQ(c.builder(unit, COMMAND_MODE_INPUT, *lordB, MCastleHandle()), 0);
    // An ASSERT, because the next lines read the first entry and must not run on an empty log.
    ASSERT_EQ(log->lines.size(), 1u) << log->sAll();
    EXPECT_EQ(log->lines[0].caption, "警告！");
    EXPECT_EQ(log->lines[0].text, sText(c.warning, unit.pLeader(), *lordB));
    EXPECT_TRUE(gEnvoyPanel.sTitleText().empty()) << "no scene was opened";
    EXPECT_EQ(houseA->iRelation(*houseB), 6);
    EXPECT_EQ(houseA->iAlliancePoints(*houseB), points);
    EXPECT_EQ(unit.iMoney(), 500);
  }
}

TEST_F(Proposals, ARefusedRequestForReinforcementsLeavesTheEnvoyOnHisErrand) {
  MUnit& unit = rStandingEnvoy(0);
  world.ally(*houseA, *houseB, 36);
  MCommander& lordC = world.person(3, "今川", "義元", STATUS_DAIMYO);
  MHouse& houseC = world.house(3, lordC);
  // B is already paired with C for relief, which is the ground arranged for its refusal. The
  // alliance made above gets the request past the check that stopped the last refusal case.
  houseC.vPairRelief(*houseB);
  unit.iSetMission(COMMAND_REINFORCE, TARGET_HOUSE, houseB->iNumber(), 0);
  unit.bSetDiplomaticApproach();

  EXPECT_EQ(vSendReinforcementRequest(unit, COMMAND_MODE_ARRIVAL, *lordB, MCastleHandle()), 1);

  EXPECT_EQ(unit.iMission(), COMMAND_REINFORCE);
  EXPECT_TRUE(unit.bOnDiplomaticApproach());
  EXPECT_EQ(houseA->iRelation(*houseB), 5) << "a refusal costs one step of relation";
  EXPECT_TRUE(houseA->pReliefHouse().bIsNone());
}

TEST_F(Proposals, ARefusedTributeCostsNoFavourAndPlaysNoSound) {
  // A human house's turn, so that the answers' sounds are heard.
  MCommander& lordC = world.person(3, "今川", "義元", STATUS_DAIMYO);
  MHouse& houseC = world.house(3, lordC);
  vMakePlayer(houseC, 0);
  gWorld.currentHouse = houseC;
  houseA->vSetRelationBoth(*houseB, 10);
  houseB->pSetTargetHouse(*houseA);
  // Politics 0 instead of the standing envoy's 80, with B's target house set to A, arranges for a
  // refusal.
  MUnit& unit = rEnvoy(1, 0, 0, 600);
  unit.iSetMission(COMMAND_TRIBUTE, TARGET_HOUSE, houseB->iNumber(), 0);
  const std::string refusal = std::string("sound open ") + sSoundFileName(kRefuseSound);

  EXPECT_EQ(vSendTribute(unit, COMMAND_MODE_ARRIVAL, *lordB, MCastleHandle()), 1);
  EXPECT_EQ(houseA->iRelation(*houseB), 10);
  EXPECT_EQ(sh().media().count(refusal), 0);
  EXPECT_EQ(unit.iMoney(), 600) << "the gold goes home";
  EXPECT_EQ(unit.iMission(), COMMAND_TRIBUTE) << "gold was offered: the envoy stays on his errand";
  EXPECT_TRUE(unit.bOnDiplomaticApproach()) << "and comes again with a treasure";

  // This is the counterpart to the silent tribute: the same refusal sound is counted once here, so
  // the 0 above did not come from a wrong file name or a muted turn.
  EXPECT_EQ(vSendAllianceProposal(unit, COMMAND_MODE_ARRIVAL, *lordB, MCastleHandle()), 1);
  EXPECT_EQ(houseA->iRelation(*houseB), 9) << "a refused alliance does cost favour";
  EXPECT_EQ(sh().media().count(refusal), 1) << "and is heard";
}

// --- The gift the computer chooses --------------------------------------------------------------

class GiftChooser : public ProposalTest {
 protected:
  void SetUp() override {
    ProposalTest::SetUp();
    // The base SetUp has to run first, as it prepares the world in which the envoy is made.
    unit = &rEnvoy(1);
  }
  MTreasure& rTreasure(int32_t number, int32_t grade) {
    TreasureFields form;
    form.grade = grade;
    form.holder = lordA;
    return world.treasure(number, form);
  }
  bool bChoose(uint32_t flags) {
    MAllianceProposal proposal(unit->pLeader(), *lordB);
    // Both results are reset before each call, so a value left from an earlier choice cannot pass
    // for a new one, and a chosen 0 differs from a gold never set.
    gold = -1;
    treasure = MTreasureHandle();
    return iChooseFromList(proposal, gold, treasure, SJ("手土産選択"), MGiftMessages{25000, 25001, 25002}, flags);
  }
  MUnit* unit = nullptr;
  int32_t gold = -1;
  MTreasureHandle treasure;
};

TEST_F(GiftChooser, FourGoldWithoutTreasuresGiveOneOrTwoAllMonth) {
  rTreasure(1, 3);
  unit->iSetGoods(GOODS_MONEY, 4);
  ASSERT_TRUE(bChoose(GIFT_GOLD));
  const int32_t first = gold;
  // The quarter is (4 + 3) / 4 = 1 and the draw below 4 / 2 is 0 or 1, so the gift is 1 or 2.
  EXPECT_TRUE(first == 1 || first == 2) << first;
  for (int32_t i = 0; i < 5; ++i) {
    ASSERT_TRUE(bChoose(GIFT_GOLD));
    EXPECT_EQ(gold, first) << "the same draw all month";
  }
  unit->iSetGoods(GOODS_MONEY, 0);
  // A's head still holds the grade 3 treasure, but GIFT_GOLD alone does not allow it as a gift.
  EXPECT_FALSE(bChoose(GIFT_GOLD)) << "nothing to give";
}

TEST_F(GiftChooser, TheApproachMarkBringsTheCheapestFinePresent) {
  rTreasure(1, 3);
  rTreasure(2, 9);
  rTreasure(3, 7);
  unit->iSetGoods(GOODS_MONEY, 500);
  unit->bSetDiplomaticApproach();
  ASSERT_TRUE(bChoose(GIFT_GOLD | GIFT_TREASURE));
  ASSERT_FALSE(treasure.bIsNone());
  // Worth falls as the grade number rises, so of the three treasures grade 7 is the cheapest that
  // is still fine enough.
  EXPECT_EQ(treasure->iGrade(), 7) << "grade 9 is not worth 1000, grade 3 costs more";
  // The unit carries 500 gold, yet none goes along with the treasure; the chooser has replaced the
  // preset -1 with 0.
  EXPECT_EQ(gold, 0);
}

TEST_F(GiftChooser, CheapTreasuresOnlyOfGrades9And10) {
  rTreasure(1, 3);
  rTreasure(2, 7);
  rTreasure(3, 8);
  // Without gold the chooser cannot fall back on it, so the result depends on the treasures alone.
  unit->iSetGoods(GOODS_MONEY, 0);
  EXPECT_FALSE(bChoose(GIFT_REQUIRED | GIFT_CHEAP_TREASURES | GIFT_GOLD | GIFT_TREASURE))
      << "grade 8 is worth 1000 exactly: no treasure qualifies";
  rTreasure(4, 9);
  rTreasure(5, 10);
  ASSERT_TRUE(bChoose(GIFT_REQUIRED | GIFT_CHEAP_TREASURES | GIFT_GOLD | GIFT_TREASURE));
  ASSERT_FALSE(treasure.bIsNone());
  // Grades 9 and 10 both qualify, so the check accepts either and does not fix which one is
  // picked.
  EXPECT_GE(treasure->iGrade(), 9);
}

}  // namespace
}  // namespace zmtest
