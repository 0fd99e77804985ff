// How a computer house answers a proposal: the shared score of alliance, marriage
// and reinforcements, the tribute's and the recommendation's rules, each checked on
// the worked figures of houses without target houses and an envoy of standing 0
// (whose draws are then all 0).
#include <string>

#include "diplomacy/house_proposal.h"
#include "diplomacy/proposal_decisions.h"
#include "tests/diplomacy/proposal_fixture.h"
#include "world/court_rank.h"
#include "world/post.h"
#include "world/treasure.h"

namespace zmtest {
namespace {

// Builds small worlds in which house A's envoy puts a proposal to B's head, then compares the
// decision functions' answers with sums worked out by hand. The base fixture supplies the houses
// and their heads, SetUp adds the envoy, and each test changes relations, targets, posts or skills
// before asking. The decisions read that state when they are called, so one proposal object can be
// judged again after a change. Most figures sit right beside a limit, so a small change in a
// formula turns an answer round.
class Decisions : public ProposalTest {
 protected:
  void SetUp() override {
    ProposalTest::SetUp();
    envoy = &rEnvoy(1);
    envoy->pLeader()->iSetAffinity(2);
  }
  // The shogun case: A holds the shogun post, its head is of lineage 42 and B's
  // head carries event flag 4.
  void vMakeShogunCase() {
    world.post(kShogunPost, "将軍", 0, houseA);
    lordA->iSetLineage(kLineage42);
    lordB->iSetEventFlags(4);
    // An ASSERT in a helper leaves only the helper, so the calling test would still run on after a
    // failure here.
    ASSERT_TRUE(houseA->bHoldsShogunPost());
  }
  MUnit* envoy = nullptr;
};

// The threshold bears on accepted alone, not on score: the same 93 passes for an alliance and
// fails for a marriage.
struct MProposalCase {
  const char* what;
  int32_t threshold;
  bool skill;
  int32_t gold;
  bool shogun;
  bool targetAimsAtEnvoy;
  int32_t score;
  bool accepted;
};

TEST_F(Decisions, TheSharedScoreAgainstItsThresholds) {
  // The base score is 23 for friendship plus 50 for the same aim, 73. When B aims at A the 50 is
  // lost and 40 comes off, 23 - 40 = -17, which the shogun case doubles to -34.
  const MProposalCase cases[] = {
      {"alliance, F = 23 and the same aim of two aimless houses", kAllianceThreshold, false, 0, false, false, 73,
       false},
      {"the diplomacy skill adds 20", kAllianceThreshold, true, 0, false, false, 93, true},
      {"400 gold add their square root", kAllianceThreshold, false, 400, false, false, 93, true},
      {"a marriage needs more than 130", kMarriageThreshold, true, 0, false, false, 93, false},
      {"the shogun case doubles 73", kMarriageThreshold, false, 0, true, false, 146, true},
      {"a target aiming at the envoy's house", kAllianceThreshold, false, 0, false, true, -17, false},
      {"the shogun case doubles a negative score too", kAllianceThreshold, false, 0, true, true, -34, false},
  };
  for (const MProposalCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.skill) {
      envoy->pLeader()->bSetDiplomacySkill();
    } else {
      // The rows share one world, so whatever an earlier row switched on has to be switched off
      // again here and below.
      envoy->pLeader()->bClearDiplomacySkill();
    }
    world.post(kShogunPost, "将軍", 0, c.shogun ? houseA : nullptr);
    lordA->iSetLineage(c.shogun ? kLineage42 : 0);
    lordB->iSetEventFlags(c.shogun ? 4 : 0);
    houseB->pSetTargetHouse(c.targetAimsAtEnvoy ? MHouseHandle(*houseA) : MHouseHandle());
    MAllianceProposal proposal(envoy->pLeader(), *lordB);
    // The exact scores hold only while the draws are 0, so a standing other than 0 stops the test
    // here.
    ASSERT_EQ(MDiplomacyEvent::iEnvoyStanding(proposal.envoy), 0);
    EXPECT_EQ(iFriendshipTerm(proposal), 23) << "(0 + 55 - 3 x 3) / 2";
    EXPECT_EQ(iProposalScore(proposal, c.gold, MTreasureHandle()), c.score);
    EXPECT_EQ(bDecideProposal(proposal, c.threshold, c.gold, MTreasureHandle()), c.accepted);
  }
}

TEST_F(Decisions, TheFriendshipTermIsHeldBetween0And86) {
  houseA->vSetRelationBoth(*houseB, 15);
  world.marry(*houseA, *houseB);
  // Alliance points count twice in the sum, 2 x 255 = 510, so the term would be 300 without its
  // upper limit.
  houseA->vSetAlliancePointsBoth(*houseB, 255);
  MAllianceProposal proposal(envoy->pLeader(), *lordB);
  EXPECT_EQ(iFriendshipTerm(proposal), 86) << "(510 + 100 - 9) / 2 is above 85";
  // The marriage is not undone, yet with the relation and the points at 0 the sum is just -9.
  houseA->vSetRelationBoth(*houseB, 0);
  houseA->vSetAlliancePointsBoth(*houseB, 0);
  EXPECT_EQ(iFriendshipTerm(proposal), 0) << "(0 + 0 - 9) / 2 is not above 0";
}

TEST_F(Decisions, ATributeIsWeighedAgainstTheRelation) {
  houseA->vSetRelationBoth(*houseB, 10);
  MTributeProposal proposal(envoy->pLeader(), *lordB);
  EXPECT_TRUE(bDecideTribute(proposal, 600, MTreasureHandle())) << "600 / 10 = 60 > 80 - 30";
  // Aiming at A raises the divisor from 10 to 12, which brings the same 600 gold down to exactly
  // the limit, and equal is not enough.
  houseB->pSetTargetHouse(*houseA);
  EXPECT_FALSE(bDecideTribute(proposal, 600, MTreasureHandle())) << "600 / 12 = 50 is not above 50";
  vMakeShogunCase();
  EXPECT_TRUE(bDecideTribute(proposal, 0, MTreasureHandle())) << "the shogun case accepts at once";
}

TEST_F(Decisions, ARecommendationNeedsFriendshipAndTheEnvoysSkill) {
  houseA->vSetRelationBoth(*houseB, 8);
  // This affinity cuts the deduction from 9 to 3, which puts the term at 31, just enough for the
  // skill's 20 to pass 50.
  lordB->iSetAffinity(1);
  MRecommendationRequest proposal(envoy->pLeader(), *lordB);
  EXPECT_EQ(iFriendshipTerm(proposal), 31) << "(65 - 3) / 2";
  EXPECT_FALSE(bDecideRecommendation(proposal, MCourtRankHandle())) << "31 is not above 50";
  envoy->pLeader()->bSetDiplomacySkill();
  EXPECT_TRUE(bDecideRecommendation(proposal, MCourtRankHandle())) << "20 + 31 = 51 > 50";
  // B's aim at A lifts the limit from 50 to 75 and leaves the sum at 51.
  houseB->pSetTargetHouse(*houseA);
  EXPECT_FALSE(bDecideRecommendation(proposal, MCourtRankHandle())) << "51 is not above 75";
}

TEST_F(Decisions, ASubmissionNeedsTheDiplomacySkill) {
  MThreatProposal proposal(envoy->pLeader(), *lordB);
  EXPECT_FALSE(bDecideSubmission(proposal)) << "without the skill nobody submits";
}

TEST_F(Decisions, AComputerHouseAidingAnotherRefusesReinforcements) {
  MCommander& lordC = world.person(3, "今川", "義元", STATUS_DAIMYO);
  MHouse& houseC = world.house(3, lordC);
  // The pairing has a direction: C is the house being aided and B the one that aids it.
  houseC.vPairRelief(*houseB);
  ASSERT_EQ(houseB->pAidedHouse().pGet(), &houseC);
  // Skill and shogun case lift the score over the threshold, so the refusal below can come only
  // from the pairing.
  envoy->pLeader()->bSetDiplomacySkill();
  vMakeShogunCase();
  MReinforcementRequest proposal(envoy->pLeader(), *lordB);
  EXPECT_GT(iProposalScore(proposal, 0, MTreasureHandle()), kReinforcementThreshold);
  EXPECT_FALSE(bDecideReinforcement(proposal, 0, MTreasureHandle())) << "whatever the score";
  houseC.vEndRelief();
  EXPECT_TRUE(bDecideReinforcement(proposal, 0, MTreasureHandle())) << "a free house takes the score";
}

TEST_F(Decisions, APlayerAidingAnotherHouseCanOnlyRefuseReinforcements) {
  MCommander& lordC = world.person(3, "今川", "義元", STATUS_DAIMYO);
  MHouse& houseC = world.house(3, lordC);
  houseC.vPairRelief(*houseB);
  vMakePlayer(*houseA, 0);
  vMakePlayer(*houseB, 1);
  MReinforcementRequest proposal(envoy->pLeader(), *lordB);
  // A yes is not taken while B aids C, so the closing no is what ends the questions.
  log->answers = {true, true, false};
  EXPECT_FALSE(bDecideReinforcement(proposal, 0, MTreasureHandle()));
  ASSERT_EQ(log->questions.size(), 3u) << "each yes asks again: " << log->sAll();
  EXPECT_EQ(log->questions[0], "北条家からの援軍要請を受け入れますか？");
  EXPECT_EQ(log->iCount(sText(25063, lordC)), 2) << "each yes is told why not";
}

}  // namespace
}  // namespace zmtest
