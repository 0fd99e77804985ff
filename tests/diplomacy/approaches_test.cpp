// Winning a commander over and persuading his unit to disperse, run through their
// builders: the chance and its terms, the soldiers he brings or loses, the gold,
// and the envoy's merit.
#include <string>

#include "diplomacy/diplomatic_actions.h"
#include "diplomacy/gift_diplomacy_event.h"
#include "people/castle.h"
#include "people/commander.h"
#include "tests/diplomacy/proposal_fixture.h"
#include "ui/month_random.h"
#include "units/unit_commands.h"

namespace zmtest {
namespace {

// Computer houses: merit counts double.
constexpr int32_t kComputerMerit = 2;

// Tests pair an envoy from rEnvoy with an independent commander from rLeader, then either read the
// chance from an attempt object or run the builder and compare unit, castle and merit with values
// noted before the call.
class Approaches : public ProposalTest {
 protected:
  // An independent commander with a unit of his own holding the soldiers, spread
  // over the five sections with the remainder in the first.
  MCommander& rLeader(int32_t number, int32_t soldiers, int32_t affinity = 3) {
    MCommander& leader = world.person(number, "一揆", "頭", STATUS_INDEPENDENT);
    leader.iSetAffinity(affinity);
    MUnit& unit = world.unit(number, leader, nullptr, UNIT_ARMY, MPoint(40, 25));
    for (int32_t i = 0; i < 5; ++i) unit.iSetSectionSoldiers(i, soldiers / 5);
    // Overwrites the plain fifth the loop gave section 0: 1,003 soldiers become 203, 200, 200, 200
    // and 200.
    unit.iSetSectionSoldiers(0, soldiers / 5 + soldiers % 5);
    EXPECT_EQ(unit.iSoldiersOfTypes(15), soldiers);
    return leader;
  }
  static std::vector<int32_t> vSections(const MUnit& unit) {
    std::vector<int32_t> sections;
    for (int32_t i = 0; i < 5; ++i) sections.push_back(unit.iSectionSoldiers(i));
    return sections;
  }
};

TEST_F(Approaches, TheWinOverChanceCountsStandingGoldSkillAndDistances) {
  MUnit& unit = rEnvoy(1, 60, 0, 500);
  MCommander& envoy = *unit.pLeader();
  envoy.bSetDiplomacySkill();
  envoy.iSetAffinity(1);
  MCommander& leader = rLeader(20, 300, 3);
  ASSERT_EQ(MDiplomacyEvent::iEnvoyStanding(unit.pLeader()), 30);
  // One attempt serves all three checks: the chance is worked out anew on each call, so later
  // changes to the gold and the former house show in it.
  MWinOverAttempt attempt(unit.pLeader(), leader);
  attempt.goldOffered = 100;
  EXPECT_EQ(attempt.iWinOverChance(), 50) << "30 + 10 / 2 + 20 - 2 - 3";
  leader.pSetFormerHouse(*houseA);
  // The former house halves the finished sum, not a single term: 50 / 2 = 25.
  EXPECT_EQ(attempt.iWinOverChance(), 25) << "a man who left the house once";
  attempt.goldOffered = 0;
  EXPECT_EQ(attempt.iWinOverChance(), 22) << "no gold adds nothing: 45 / 2";
}

TEST_F(Approaches, AWonOverCommanderBringsWhatHisLimitHoldsAndTheRestAreWounded) {
  struct Case {
    const char* what;
    int32_t soldiers;
    int32_t section;
    int32_t wounded;
  } cases[] = {
      {"1,003 under a limit of 2,000: 3 are lost in the division", 1003, 200, 0},
      {"2,503 under a limit of 2,000: 503 go to the envoy's castle", 2503, 400, 503},
  };
  // Keeps the cases apart in one world: envoys take units 1 and 2, commanders and their units take
  // 20 and 21.
  int32_t number = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Abilities count up to their limit of 110: standing 77, the skill and at
    // least 100 gold make the chance pass a hundred.
    MUnit& unit = rEnvoy(number - 19, 120, 120, 400);
    ASSERT_EQ(MDiplomacyEvent::iEnvoyStanding(unit.pLeader()), 77);
    unit.pLeader()->bSetDiplomacySkill();
    MCommander& leader = rLeader(number, c.soldiers, 0);
    // The three abilities set here decide the merit below: 16, doubled to 32 for a computer house.
    leader.iSetIntelligence(60);
    leader.iSetCombat(50);
    leader.iSetPolitics(40);
    // Taken before the call, so that the same unit is examined afterwards whatever has become of
    // its leader.
    const MUnitHandle theirs = leader.pUnit();
    // Both cases share castleA, so its wounded are measured as a difference and not as a total.
    const int32_t woundedBefore = castleA->iWounded();
    const int32_t meritBefore = unit.pLeader()->iMerit();

    EXPECT_EQ(vSendWinOver(unit, COMMAND_MODE_ARRIVAL, leader, MCastleHandle()), 1);

    EXPECT_EQ(leader.pHouse(), MHouseHandle(*houseA));
    EXPECT_EQ(leader.pCastle(), MCastleHandle(*castleA));
    EXPECT_EQ(leader.iMaxTroops(), 2000);
    EXPECT_EQ(vSections(*theirs), std::vector<int32_t>(5, c.section));
    EXPECT_EQ(castleA->iWounded() - woundedBefore, c.wounded);
    EXPECT_EQ(unit.pLeader()->iMerit() - meritBefore, 16 * kComputerMerit) << "(60 + 50 + 40) / 10 + 1";
    EXPECT_LT(unit.iMoney(), 400) << "the gold went with the commander";
    ++number;
  }
}

TEST_F(Approaches, AFailedWinOverKeepsTheGoldAndChangesNothing) {
  // Standing 0, no skill, 3 from the envoy and his daimyo, and a former house:
  // the chance is below nothing.
  MUnit& unit = rEnvoy(1, 0, 0, 4);
  MCommander& leader = rLeader(20, 500, 3);
  leader.pSetFormerHouse(*houseA);
  const int32_t meritBefore = unit.pLeader()->iMerit();
  // The answer is 1 although the man refuses: it does not tell success from failure, which has to
  // be read from his status.
  EXPECT_EQ(vSendWinOver(unit, COMMAND_MODE_ARRIVAL, leader, MCastleHandle()), 1);
  EXPECT_EQ(leader.iStatus(), STATUS_INDEPENDENT);
  EXPECT_EQ(unit.iMoney(), 4);
  EXPECT_EQ(leader.pUnit()->iSoldiersOfTypes(15), 500);
  EXPECT_EQ(unit.pLeader()->iMerit(), meritBefore);
}

TEST_F(Approaches, PersuasionDrawsTheSameStrengthAllMonth) {
  MUnit& unit = rEnvoy(1, 40);
  MCommander& leader = rLeader(20, 300);
  MPersuasionAttempt attempt(unit.pLeader(), leader);
  ASSERT_EQ(attempt.iStrength(), 40);
  const int32_t q = attempt.iPersuasion();
  // The persuasion is ten times the strength plus a draw below the strength: 400 plus 0 to 39.
  EXPECT_GE(q, 400);
  EXPECT_LE(q, 439);
  // The draw depends on the strength and the two persons' numbers, so asking again within the
  // month cannot improve it.
  EXPECT_EQ(attempt.iPersuasion(), q);
  attempt.goldOffered = 100;
  unit.pLeader()->bSetDiplomacySkill();
  EXPECT_EQ(attempt.iStrength(), 150) << "40 + 100 / 10 + 100";
}

// Strength 40 persuades at least 10 x 40 = 400 men, so even the lowest draw is enough for this
// unit.
TEST_F(Approaches, AUnitOfFourHundredIsAlwaysDispersed) {
  MUnit& unit = rEnvoy(1, 40);
  MCommander& leader = rLeader(20, 400);
  MUnit& other = rEnvoy(2);
  other.iSetMission(COMMAND_PERSUADE, TARGET_CASTLE, castleB->iId(), 0);
  const MUnitHandle theirs = leader.pUnit();
  // The unit needs a target castle here, because the famine mark to be cleared is found through
  // its mission.
  theirs->iSetMission(COMMAND_NONE, TARGET_CASTLE, castleB->iId(), 0);
  castleB->bMarkFamine();
  const int32_t meritBefore = unit.pLeader()->iMerit();
  MPersuasionAttempt probe(unit.pLeader(), leader);
  // The builder repeats this draw as long as its own attempt has the same strength, so the merit
  // can be worked out from the probe.
  const int32_t q = probe.iPersuasion();

  EXPECT_EQ(vSendPersuasion(unit, COMMAND_MODE_ARRIVAL, leader, MCastleHandle()), 1);

  EXPECT_FALSE(bInUse(theirs)) << "the unit is gone";
  EXPECT_EQ(castleB->iFlags() & CASTLE_FAMINE, 0) << "its target castle's famine mark is cleared";
  EXPECT_EQ(other.iMission(), COMMAND_PERSUADE) << "a computer house's other envoys keep their errands";
  // With q from 400 to 439 the quotient is 2, so the merit is 7, doubled to 14.
  EXPECT_EQ(unit.pLeader()->iMerit() - meritBefore, (5 + (q + 249) / 250) * kComputerMerit);
}

TEST_F(Approaches, AShortPersuasionThinsTheUnitOutWithTheRemainderInFront) {
  // Find the strength and the commander's record for which the month draws Q = 512.
  const int32_t envoyNumber = 101;
  int32_t politics = 0;
  int32_t leaderNumber = 0;
  for (int32_t b = 20; b < 700 && leaderNumber == 0; ++b) {
    // No other strength can reach 512: 46 gives at most 460 + 45 = 505, and 52 starts at 520.
    for (int32_t p = 47; p <= 51; ++p) {
      if (iGameRandom(p, envoyNumber, b) + 10 * p == 512) {
        politics = p;
        leaderNumber = b;
        break;
      }
    }
  }
  ASSERT_NE(leaderNumber, 0);
  MUnit& unit = rEnvoy(1, politics, 0, 0);
  // The search used this record number in the draw; an envoy with another number would draw
  // another Q.
  ASSERT_EQ(unit.pLeader()->iNumber(), envoyNumber);
  MCommander& leader = rLeader(leaderNumber, 1000);
  const MUnitHandle theirs = leader.pUnit();
  const int32_t meritBefore = unit.pLeader()->iMerit();

  EXPECT_EQ(vSendPersuasion(unit, COMMAND_MODE_ARRIVAL, leader, MCastleHandle()), 1);

  ASSERT_TRUE(bInUse(theirs));
  // 1,000 - 512 = 488, which is 97 in each section and 3 over; the front section keeps the 3,
  // whereas a win-over loses its remainder.
  EXPECT_EQ(vSections(*theirs), (std::vector<int32_t>{100, 97, 97, 97, 97})) << "488 left";
  // The 5 points for a full dispersal are missing here, which leaves 3, doubled to 6.
  EXPECT_EQ(unit.pLeader()->iMerit() - meritBefore, 3 * kComputerMerit) << "(512 + 249) / 250";
}

TEST_F(Approaches, TheCommandTableAndTheArrivalApproachAUnitsLeader) {
  MUnit& unit = rEnvoy(1, 120, 120, 400);
  unit.pLeader()->bSetDiplomacySkill();
  MCommander& leader = rLeader(20, 300, 0);
  EXPECT_EQ(iDoWinOver(unit, COMMAND_MODE_ARRIVAL, leader, MCastleHandle()), 1);
  EXPECT_EQ(leader.pHouse(), MHouseHandle(*houseA));
  MCommander& other = rLeader(21, 200, 0);
  EXPECT_EQ(iDoPersuade(unit, COMMAND_MODE_ARRIVAL, other, MCastleHandle()), 1);
  // Politics 120 count as 110 and the skill adds 100, so the strength is at least 210 and the
  // persuasion at least 2,100.
  EXPECT_FALSE(other.bHasUnit()) << "200 soldiers are no match for a persuasion of 2,100 or more";
}

}  // namespace
}  // namespace zmtest
