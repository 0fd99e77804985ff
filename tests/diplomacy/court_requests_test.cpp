// The requests to the imperial court run through their builders: the noble who
// speaks for the court, the offering and its sum, the rank the court grants, the
// agreement values of mediation, subjugation and naming an enemy with their
// outcomes, the pardon's chance, and the refusals before any scene.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "diplomacy/court_request.h"
#include "diplomacy/diplomatic_actions.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/sjis.h"
#include "tests/diplomacy/proposal_fixture.h"
#include "ui/month_random.h"
#include "units/unit_commands.h"
#include "tools/message_compiler.h"
#include "ui/message.h"
#include "world/court_rank.h"

namespace zmtest {
namespace {

// Expected merits are written as for a player and multiplied by this, since the houses belong to
// the computer until vMakePlayer is called.
constexpr int32_t kComputerMerit = 2;

// The names are made public because the case tables arrange the world through a CourtRequests
// reference, and code in a test's derived class may not reach protected members through a
// reference to the base. Tests set standings and ranks, then ask a request object for its value or
// run the builder and check what it changed.
class CourtRequests : public ProposalTest {
 public:
  // What the arrangements of a table of cases reach.
  using ProposalTest::houseA;
  using ProposalTest::houseB;
  using ProposalTest::lordA;
  using ProposalTest::lordB;
  using ProposalTest::world;

 protected:
  void SetUp() override {
    ProposalTest::SetUp();
    // The record the nobles are played on, kept dead as the sample world keeps it.
    world.person(743, "予備", "某", STATUS_DEAD);
    for (MHouse* house : {houseA, houseB}) {
      house->iSetCourtStandingMax(200);
      house->iSetCourtStanding(100);
    }
  }
  // The gold a computer envoy offers from his unit's money (a required gift).
  static int32_t iComputerGold(int32_t money, int32_t envoyNumber) {
    // A draw below half the money is added to a quarter of it rounded up, with 1,000 as the
    // ceiling: 400 gives 100 plus 0 to 199.
    return std::min(iGameRandom(money / 2, envoyNumber, 1) + (money + 3) / 4, 1000);
  }
  // The money from which the computer envoy offers exactly the gold.
  static int32_t iMoneyFor(int32_t gold, int32_t envoyNumber) {
    // Beyond the upper bound the quarter alone exceeds the gold: for 400 gold, money of 1,601
    // already gives at least 401. Below the gold itself there is not enough money to offer it.
    for (int32_t money = gold; money <= 4 * gold + 4; ++money) {
      if (iComputerGold(money, envoyNumber) == gold) return money;
    }
    // The draws may skip an amount altogether, so callers have to check for -1 before they build
    // the envoy.
    return -1;
  }
  // A third house C, led by its own daimyo.
  MHouse& rHouseC() {
    // With C in the world B is no longer the one house a request can name, so tests that count on
    // B must rule C out or point A at B.
    MCommander& lordC = world.person(3, "今川", "義元", STATUS_DAIMYO);
    MHouse& houseC = world.house(3, lordC);
    houseC.iSetCourtStandingMax(200);
    return houseC;
  }

 public:
  // The court rank n of the grade, held by the person (or by no one).
  MCourtRank& rRank(int32_t number, int32_t grade, MCommander* holder) {
    // Tests call this again with the same number to change a rank between cases. The name made
    // here, such as "rank 2", is what the scene texts print.
    MCourtRank& rank = world.courtRank(number, ("rank " + std::to_string(number)).c_str(), grade, holder);
    if (holder != nullptr) rank.pSetHolder(*holder);
    return rank;
  }
};

TEST_F(CourtRequests, TheNobleIsOneOfThreeOnTheSameRecord) {
  MUnit& unit = rEnvoy(1, 88);
  MCourtOffering offering(unit.pLeader());
  const MCommanderHandle noble = offering.courtNoble;
  ASSERT_EQ(noble->iNumber(), 743);
  EXPECT_EQ(noble->iSex(), 0);
  EXPECT_EQ(noble->iSpeechCode(), 3);
  // Which of the three nobles appears is left to the draw, so the portrait is checked as a range.
  EXPECT_GE(noble->iPortrait(), 745);
  EXPECT_LE(noble->iPortrait(), 747);
  EXPECT_LE(std::string(noble->sFamilyName()).size(), 6u);
  EXPECT_TRUE(offering.counterpart.bIsNone());
  EXPECT_TRUE(offering.counterpartHouse.bIsNone());
  EXPECT_EQ(noble->iStatus(), STATUS_DEAD) << "only the identity is the court's";
}

TEST_F(CourtRequests, TheCourtEnvoyTermCountsPoliticsRanksAndSkill) {
  MUnit& unit = rEnvoy(1, 88);
  MCourtOffering offering(unit.pLeader());
  // Politics give one point for each 11: 88 / 11 = 8, with neither rank nor skill yet.
  EXPECT_EQ(offering.iBaseChance(), 8);
  unit.pLeader()->bSetDiplomacySkill();
  rRank(1, 22, lordA);
  rRank(2, 22, unit.pLeader().pGet());
  EXPECT_EQ(offering.iBaseChance(), 46) << "8 + (22 + 22) / 2 + 16";
  unit.pLeader()->iSetPolitics(150);
  // 150 counts as 110, so politics give 10, and 10 + 22 + 16 = 48.
  EXPECT_EQ(offering.iBaseChance(), 48) << "politics count up to their limit, and W to 48";
}

TEST_F(CourtRequests, AnOfferingIsAcceptedFromASumOfFifteen) {
  struct Case {
    int32_t gold;
    int32_t sum;
    bool accepted;
    int32_t standingChange;
    int32_t merit;
  } cases[] = {
      {400, 12, false, -13, 0},  // (1000 - 400) / 50 - 8 / 12 = 12, and one more
      {676, 15, true, 15, 2},
  };
  int32_t number = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gold);
    // The refused offering of the first case leaves 87, so the standing is put back before each
    // case.
    houseA->iSetCourtStanding(100);
    const int32_t envoyNumber = 100 + number;
    // A computer envoy picks his own gift, so the case sets the gold by searching for money that
    // leads to it. The search needs the envoy's record number, which must be the one rEnvoy gives
    // him.
    const int32_t money = iMoneyFor(c.gold, envoyNumber);
    ASSERT_GT(money, 0);
    MUnit& unit = rEnvoy(number, 88, 0, money);
    ++number;
    MCourtOffering probe(unit.pLeader());
    probe.goldOffered = c.gold;
    EXPECT_EQ(probe.iOfferingSum(), c.sum);
    const int32_t meritBefore = unit.pLeader()->iMerit();

    EXPECT_EQ(vSendCourtOffering(unit, COMMAND_MODE_ARRIVAL, MCommanderHandle(), MCastleHandle()), 1);

    EXPECT_EQ(houseA->iCourtStanding(), 100 + c.standingChange);
    EXPECT_EQ(unit.iMoney(), money - c.gold) << "the court keeps the gold either way";
    EXPECT_EQ(unit.pLeader()->iMerit() - meritBefore, c.merit * kComputerMerit);
  }
}

// The house is given to a player because a computer's refusal shows no message, and the builders
// run in input mode, where a request is stopped before its scene.
TEST_F(CourtRequests, ChecksWarnThePlayerBeforeAnyScene) {
  vMakePlayer(*houseA, 0);
  struct Case {
    const char* what;
    int32_t (*builder)(MUnit&, int32_t, const MCommanderHandle&, const MCastleHandle&);
    std::string warning;
    void (*arrange)(CourtRequests& t);
  } cases[] = {
      {"an offering at standing 200", vSendCourtOffering, "これ以上朝廷友好度を上げることは出来ません",
       [](CourtRequests& t) { t.houseA->iSetCourtStanding(200); }},
      {"an offering with nothing to give", vSendCourtOffering, sText(25085, {}), [](CourtRequests&) {}},
      {"a rank when every rank is held", vSendCourtRankRequest, sText(25086, {}),
       [](CourtRequests& t) { t.rRank(1, 3, t.lordB); }},
      {"mediation by a daimyo of grade 5", vSendMediationRequest, sText(25168, {}),
       [](CourtRequests& t) { t.rRank(1, 5, t.lordA); }},
      {"subjugation by a daimyo of grade 12", vSendSubjugationRequest, sText(25169, {}),
       [](CourtRequests& t) { t.rRank(1, 12, t.lordA); }},
      {"an enemy named by a daimyo of grade 14", vSendEnemyOfCourtRequest, sText(25170, {}),
       [](CourtRequests& t) { t.rRank(1, 14, t.lordA); }},
      {"mediation when allied with every house", vSendMediationRequest, sText(25087, {}),
       [](CourtRequests& t) {
         // Grade 20 gets past the grade check that stops the three cases above, so the answer
         // comes from the check on alliances.
         t.rRank(1, 20, t.lordA);
         t.world.ally(*t.houseA, *t.houseB);
       }},
      {"subjugation when allied with every house", vSendSubjugationRequest, sText(25088, {}),
       [](CourtRequests& t) {
         t.rRank(1, 20, t.lordA);
         t.world.ally(*t.houseA, *t.houseB);
       }},
      {"a pardon for a house that is no enemy", vSendPardonRequest, sText(25090, {}), [](CourtRequests&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log->lines.clear();
    // Standing and alliance are put back because earlier cases change them. Rank 1 needs no reset:
    // the cases that depend on it write it anew.
    houseA->iSetCourtStanding(100);
    houseA->vSetAlliancePointsBoth(*houseB, 0);
    c.arrange(*this);
    // Read after the arrangement, which may itself have moved the standing to 200.
    const int32_t standing = houseA->iCourtStanding();
    MUnit& unit = rEnvoy(1, 88);
    EXPECT_EQ(c.builder(unit, COMMAND_MODE_INPUT, MCommanderHandle(), MCastleHandle()), 0);
    ASSERT_EQ(log->lines.size(), 1u) << log->sAll();
    EXPECT_EQ(log->lines[0].caption, "警告！");
    // The warning written out in the table is compared whole. Those from sText are compared over
    // their own length, so the shown text may run on after them.
    if (c.warning.find("これ以上") == 0) {
      EXPECT_EQ(log->lines[0].text, c.warning);
    } else {
      // The warnings name no one but the sample's placeholder; compare the text.
      EXPECT_EQ(log->lines[0].text.substr(0, c.warning.size()), c.warning);
    }
    EXPECT_TRUE(gEnvoyPanel.sTitleText().empty()) << "no scene was opened";
    EXPECT_EQ(houseA->iCourtStanding(), standing);
  }
}

// The first pass offers grades above 0 up to standing / 9, which is nothing at standing 0, so the
// free rank of grade 5 cannot be chosen and the ranks of grade 0 are left.
TEST_F(CourtRequests, ARankRequestAtStandingZeroRunsOnlyTheSecondPass) {
  houseA->iSetCourtStanding(0);
  rRank(1, 5, nullptr);
  rRank(2, 0, nullptr);
  rRank(3, 0, nullptr);
  // A daimyo envoy adds nothing of a head without rank; W = 8 + 16.
  MUnit& unit = rEnvoy(1, 88);
  unit.pLeader()->bSetDiplomacySkill();
  MCourtTitleRequest request(unit.pLeader());
  EXPECT_EQ(request.iRankChance(0), 24);
  const MCourtRankHandle rank = request.pChooseRank();
  // Repeats the draw the choice makes, since whether 24 percent passes depends on the month and
  // the envoy's record. The test then holds for either outcome.
  const bool passes = bGamePercent(24, unit.pLeader()->iNumber(), 1);
  EXPECT_EQ(bInUse(rank), passes);
  if (passes) {
    // Position 0 is the first of the two; at standing 200 the same formula would give position 1,
    // which is rank 3.
    EXPECT_EQ(rank->iNumber(), 2) << "position (2 - 1) x 0 / 200 of the ranks of grade 0";
  }
}

TEST_F(CourtRequests, AGrantedRankCostsNineHalvesOfItsGrade) {
  houseA->iSetCourtStanding(200);
  // The first pass offers the grades above 0 up to 200 / 9 = 22; with the skill
  // the chance of grade 4 is 200 + 24 - 36 and always passes.
  rRank(1, 4, nullptr);
  rRank(2, 4, nullptr);
  // A held rank is not on offer, so two grants are enough to use up the free ones.
  rRank(3, 1, lordB);
  MUnit& unit = rEnvoy(1, 88);
  unit.pLeader()->bSetDiplomacySkill();
  MUnit& errand = rEnvoy(2);
  errand.iSetMission(COMMAND_COURT_RANK, TARGET_CASTLE, castleA->iId(), 0);
  const int32_t meritBefore = unit.pLeader()->iMerit();

  EXPECT_EQ(vSendCourtRankRequest(unit, COMMAND_MODE_ARRIVAL, MCommanderHandle(), MCastleHandle()), 1);

  // The rank goes to the daimyo, not to the envoy who asked for it.
  EXPECT_EQ(iCourtRankGrade(*lordA), 4);
  EXPECT_EQ(houseA->iCourtStanding(), 200 - 4 * 9 / 2);
  EXPECT_EQ(unit.pLeader()->iMerit() - meritBefore, 4 * kComputerMerit);
  EXPECT_EQ(errand.iMission(), COMMAND_COURT_RANK) << "a rank is still free";
  // The second request passes as surely as the first: the new rank raises W to 26, and 182 + 26 -
  // 36 = 172.
  EXPECT_EQ(vSendCourtRankRequest(unit, COMMAND_MODE_ARRIVAL, MCommanderHandle(), MCastleHandle()), 1);
  EXPECT_NE(errand.iMission(), COMMAND_COURT_RANK) << "the last free rank recalls the house's envoys";
}

struct MAgreementCase {
  const char* what;
  int32_t kind;
  int32_t politics;
  bool skill;
  // Grades of the envoy's daimyo, the envoy himself and the daimyo of the other house, in that
  // order; 0 means that he holds no rank.
  int32_t gradeD, gradeV, gradeH;
  // Court standings of the envoy's house and of the other house.
  int32_t standingE, standingT;
  // What bCourtAgrees answers: a chance in percent, despite its name, and 0 when the sum falls
  // below nothing.
  int32_t expected;
};

// All three values start from the standing of the envoy's house plus W and take off what the
// request costs, 160 for mediation and subjugation and 190 for naming an enemy. The first case
// gives 200 + 20 - 10 - 160 = 50.
TEST_F(CourtRequests, AgreementValuesOfTheHighRequests) {
  // Politics count up to their limit of 110 (10 of W).
  const MAgreementCase cases[] = {
      // W = 88 / 11 + (8 + 16) / 2 = 20; min(22 - 10, 90 / 9) = 10.
      {"mediation", DIPLOMACY_MEDIATION, 88, false, 16, 8, 10, 200, 110, 50},
      // W = 10 + 22 + 16 = 48: min(22, 0) = 0, the cap reached.
      {"mediation at the cap", DIPLOMACY_MEDIATION, 120, true, 22, 22, 0, 200, 200, 88},
      // W = 4 + 10 + 16 = 30: 200 + 30 - max(150, 90) / 2 - 10 - 160 < 0.
      {"subjugation of a house in favour", DIPLOMACY_SUBJUGATION, 44, true, 20, 0, 10, 200, 150, 0},
      // 200 + 30 - max(20, 90) / 2 - 10 - 160.
      {"subjugation of a house out of favour", DIPLOMACY_SUBJUGATION, 44, true, 20, 0, 10, 200, 20, 15},
      // W = 48: 200 + 48 - 0 - 0 - 190, at its cap of 58.
      {"an enemy at the cap", DIPLOMACY_COURT_ENEMY, 120, true, 22, 22, 0, 200, 0, 58},
      // W = (22 + 22) / 2 = 22.
      {"an enemy", DIPLOMACY_COURT_ENEMY, 0, false, 22, 22, 0, 200, 0, 32},
      // 100 + 4 x 15 falls short of 200 + 4 x 0.
      {"an enemy in better favour than the envoy's house", DIPLOMACY_COURT_ENEMY, 120, true, 15, 0, 0, 100, 200, 0},
  };
  MUnit& unit = rEnvoy(1);
  for (const MAgreementCase& c : cases) {
    SCOPED_TRACE(c.what);
    MCommander& envoy = *unit.pLeader();
    envoy.iSetPolitics(c.politics);
    if (c.skill) {
      envoy.bSetDiplomacySkill();
    } else {
      // One envoy serves all the cases, so the skill has to be taken away as well as given, or it
      // would carry over from the case before.
      envoy.bClearDiplomacySkill();
    }
    // A grade of 0 is written with no holder, which replaces the rank the previous case may have
    // left with him.
    rRank(1, c.gradeD, c.gradeD > 0 ? lordA : nullptr);
    rRank(2, c.gradeV, c.gradeV > 0 ? &envoy : nullptr);
    rRank(3, c.gradeH, c.gradeH > 0 ? lordB : nullptr);
    houseA->iSetCourtStanding(c.standingE);
    houseB->iSetCourtStanding(c.standingT);
    // The values do not go below 0, so -1 cannot be taken for a result.
    int32_t value = -1;
    if (c.kind == DIPLOMACY_MEDIATION) {
      MMediationRequest r(unit.pLeader());
      // No builder runs here to choose the other side, so the test names both the person and his
      // house.
      r.counterpart = *lordB;
      r.counterpartHouse = *houseB;
      value = r.bCourtAgrees();
    } else if (c.kind == DIPLOMACY_SUBJUGATION) {
      MSubjugationRequest r(unit.pLeader());
      r.counterpart = *lordB;
      r.counterpartHouse = *houseB;
      value = r.bCourtAgrees();
    } else {
      MCourtEnemyRequest r(unit.pLeader());
      r.counterpart = *lordB;
      r.counterpartHouse = *houseB;
      value = r.bCourtAgrees();
    }
    EXPECT_EQ(value, c.expected);
  }
}

// The chances come out as 8 + 200 - 190 = 18, exactly 0 at standing 182, 0 again in place of -32
// at 150, and 48 + 200 - 190 = 58.
TEST_F(CourtRequests, APardonsChanceIsWPlusStandingLess190) {
  const struct {
    int32_t politics;
    bool skillAndRanks;
    int32_t standing, chance;
  } cases[] = {{88, false, 200, 18}, {88, false, 182, 0}, {88, false, 150, 0}, {120, true, 200, 58}};
  MUnit& unit = rEnvoy(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.standing);
    unit.pLeader()->iSetPolitics(c.politics);
    // Nothing takes the skill and the ranks away again, so a case that has them must come after
    // those that do not.
    if (c.skillAndRanks) {
      unit.pLeader()->bSetDiplomacySkill();
      rRank(1, 22, lordA);
      rRank(2, 22, unit.pLeader().pGet());
    }
    houseA->iSetCourtStanding(c.standing);
    MCourtPardonRequest pardon(unit.pLeader());
    EXPECT_EQ(pardon.iPardonChance(), c.chance);
  }
}

// --- Outcomes, with an envoy for whom the month's draw agrees ----------------------------------

class CourtOutcomes : public CourtRequests {
 protected:
  // An envoy of politics 110 with the skill (W = 26 and half the ranks' grades)
  // on unit 1, whose record is one for which the court's draw of the value with
  // the other side's person passes.
  MUnit& rLuckyEnvoy(int32_t value, int32_t otherSide) {
    // The draw depends on the percentage, the envoy's record and the other person, so a record
    // that passes here passes in the builder too. That holds only if the value given is exactly
    // the one the builder will reach, and callers must set ranks and standings to match.
    int32_t number = 101;
    while (number < 700 && !bGamePercent(value, number, otherSide)) ++number;
    EXPECT_LT(number, 700) << "no envoy's draw passes " << value;
    MCommander& leader = rRetainer(number, *castleA);
    leader.iSetPolitics(120);
    leader.iSetAffinity(0);
    leader.bSetDiplomacySkill();
    // The unit is made by hand because its leader's record comes from the search, so the map flag
    // and the goods caps have to be set here as well.
    MUnit& unit = world.unit(1, leader, castleA, UNIT_ENVOY, MPoint(31, 20));
    gHexMap.iSetFlags(unit.ptPosition(), CELL_UNIT);
    for (int32_t i = 0; i < kGoodsCount; ++i) unit.iSetGoodsCap(i, kGoodsCapDefault);
    return unit;
  }
};

TEST_F(CourtOutcomes, AnAcceptedMediationAlliesTheHouses) {
  rRank(1, 8, lordA);
  houseA->iSetCourtStanding(200);
  // The deduction is a ninth of what the other house lacks to 200. Here that is (200 - 200) / 9 =
  // 0, which makes the value the 70 the envoy is searched for.
  houseB->iSetCourtStanding(200);
  // W = 10 + 8 / 2 + 16: 200 + 30 - min(22, 0) - 160.
  MUnit& unit = rLuckyEnvoy(70, lordB->iNumber());
  const int32_t meritBefore = unit.pLeader()->iMerit();
  // No person is passed in, so the builder chooses the house itself, and B is the only one there
  // is.
  EXPECT_EQ(vSendMediationRequest(unit, COMMAND_MODE_ARRIVAL, MCommanderHandle(), MCastleHandle()), 1);
  EXPECT_TRUE(houseA->bIsAlliedWith(*houseB));
  // The price of an accepted mediation is the 160 already taken off in its value.
  EXPECT_EQ(houseA->iCourtStanding(), 40);
  EXPECT_EQ(unit.pLeader()->iMerit() - meritBefore, 8 * kComputerMerit);
}

TEST_F(CourtOutcomes, ASubjugationHalvesTheStandingAndLoosensTheAlliances) {
  MHouse& houseC = rHouseC();
  world.ally(houseC, *houseB, 9);
  world.ally(*houseA, houseC, 36);  // so that B is the one house to name
  houseB->pSetTargetHouse(*houseA);
  rRank(1, 22, lordA);
  houseA->iSetCourtStanding(200);
  // An odd standing shows the rounding: 101 / 2 = 50 is both the deduction from the value and what
  // B has left.
  houseB->iSetCourtStanding(101);
  // W = 10 + 22 / 2 + 16: 200 + 37 - 101 / 2 - 0 - 160.
  MUnit& unit = rLuckyEnvoy(27, lordB->iNumber());
  EXPECT_EQ(vSendSubjugationRequest(unit, COMMAND_MODE_ARRIVAL, MCommanderHandle(), MCastleHandle()), 1);
  EXPECT_EQ(houseB->iCourtStanding(), 50);
  EXPECT_EQ(houseA->iCourtStanding(), 40);
  // The loss is half of the points plus one, so 9 loses 5; the least loss of 1 lets even the
  // weakest alliance give way.
  EXPECT_EQ(houseB->iAlliancePoints(houseC), 4) << "9 less max(1, 10 / 2)";
  EXPECT_EQ(houseC.iAlliancePoints(*houseB), 4);
}

TEST_F(CourtOutcomes, NamingAnEnemyCostsEveryHousesFavourWithIt) {
  MHouse& houseC = rHouseC();
  houseC.vSetRelationBoth(*houseB, 10);
  // B and C could both be named, and the checks below need B, the house that A has as its target.
  houseA->pSetTargetHouse(*houseB);
  rRank(1, 22, lordA);
  houseA->iSetCourtStanding(200);
  houseB->iSetCourtStanding(0);
  // 200 + 37 - 0 - 0 - 190.
  MUnit& unit = rLuckyEnvoy(47, lordB->iNumber());
  MUnit& errand = rEnvoy(2);
  errand.iSetMission(COMMAND_IMPERIAL_ENEMY, TARGET_CASTLE, castleA->iId(), 0);
  EXPECT_EQ(vSendEnemyOfCourtRequest(unit, COMMAND_MODE_ARRIVAL, MCommanderHandle(), MCastleHandle()), 1);
  EXPECT_TRUE(houseB->bIsCourtEnemy());
  EXPECT_EQ(houseB->iCourtStanding(), 0);
  EXPECT_EQ(houseA->iCourtStanding(), 10);
  // The loss is a quarter of the relation rounded up: 13 / 4 = 3, which leaves 7.
  EXPECT_EQ(houseC.iRelation(*houseB), 10 - 13 / 4);
  // The two losses follow each other, the second taken from what the first leaves: 6 falls by 2 to
  // 4, then by 1 to 3.
  EXPECT_EQ(houseA->iRelation(*houseB), 6 - 9 / 4 - 7 / 4) << "the envoy's house loses twice";
  EXPECT_NE(errand.iMission(), COMMAND_IMPERIAL_ENEMY) << "envoys on the same errand are recalled";
}

TEST_F(CourtOutcomes, AnEnemyCannotBeNamedWhenEveryOtherHouseIsAnAlly) {
  // C is already an enemy and B an ally: no house is left for the chooser.
  MHouse& houseC = rHouseC();
  houseC.bMarkCourtEnemy();
  world.ally(*houseA, *houseB);
  rRank(1, 22, lordA);
  houseA->iSetCourtStanding(200);
  // The computer goes first because vMakePlayer is not undone within the test.
  for (bool human : {false, true}) {
    SCOPED_TRACE(human ? "a player's envoy" : "a computer's envoy");
    if (human) vMakePlayer(*houseA, 0);
    log->lines.clear();
    MUnit& unit = rEnvoy(human ? 2 : 1, 528);
    // The answer is 0 even on arrival: with no house to name there is no request, so the standing
    // is not charged.
    EXPECT_EQ(vSendEnemyOfCourtRequest(unit, COMMAND_MODE_ARRIVAL, MCommanderHandle(), MCastleHandle()), 0);
    EXPECT_FALSE(houseB->bIsCourtEnemy());
    EXPECT_EQ(houseA->iCourtStanding(), 200);
    if (human) {
      ASSERT_EQ(log->lines.size(), 1u) << log->sAll();
      EXPECT_EQ(log->lines[0].text, sText(25089, unit.pLeader()));
    } else {
      EXPECT_TRUE(log->lines.empty()) << log->sAll();
    }
  }
}

TEST_F(CourtOutcomes, APardonLiftsTheMarkForAPlayerWithTheRankInTheOpening) {
  vMakePlayer(*houseA, 0);
  houseA->bMarkCourtEnemy();
  houseA->iSetCourtStanding(200);
  // The pardon's draw is taken with no one on the other side; W = 10 + 9 / 2 + 16.
  MUnit& lucky = rLuckyEnvoy(30 + 200 - 190, 1);
  // Given after the search because the holder is the envoy it creates. The 40 passed to the search
  // already counts this rank as 9 / 2 = 4 in W.
  rRank(2, 9, lucky.pLeader().pGet());
  // With ZM_PNG_DIR set, the court scene with the noble and the report are saved.
  gEnvoyPanel.vCreate();
  // Counts the pictures taken and so tells which of the three moments to wait for: the scene after
  // two lines, the scene after four, then the report.
  int32_t shots = 0;
  log->alsoWatch = [&] {
    const char* out = std::getenv("ZM_PNG_DIR");
    if (out == nullptr || log->lines.empty()) return;
    const bool report = log->lines.back().caption == "情報";
    if ((shots == 0 && gEnvoyPanel.bShown() && log->lines.size() >= 2) || (shots == 1 && log->lines.size() >= 4) || (shots == 2 && report)) {
      sh().savePng(std::filesystem::path(out) / ("court_pardon_" + std::to_string(shots++) + ".png"));
    }
  };
  EXPECT_EQ(vSendPardonRequest(lucky, COMMAND_MODE_INPUT, MCommanderHandle(), MCastleHandle()), 1);
  // The watcher refers to the local counter, so it is removed before that goes out of scope.
  log->alsoWatch = nullptr;
  EXPECT_FALSE(houseA->bIsCourtEnemy());
  EXPECT_EQ(houseA->iCourtStanding(), 10);
  EXPECT_TRUE(log->bShown("（rank 2）")) << "the opening names the envoy's rank: " << log->sAll();
  EXPECT_TRUE(bTold(sText(25145, lucky.pLeader()))) << log->sAll();
}

TEST_F(CourtOutcomes, TheOpeningFillsOnlyTheNameMarkOfItsText) {
  // The sample's opening keeps one "%s" for the rank's name; this one carries two
  // more marks that must print as they stand.
  zmtools::MMessageCatalogue catalogue;
  std::string error;
  ASSERT_TRUE(zmtools::bReadCatalogueFolder(zmtools::sMessageCatalogueFolder(), catalogue, error)) << error;
  // Replaces the script in the full catalogue just read, so that the rebuilt block 25 differs in
  // this message alone.
  ASSERT_TRUE(zmtools::bCompileMessage("{p0.name}%d%s%n", catalogue.scripts[25081], error)) << error;
  std::vector<zmtools::MBytes> blocks;
  ASSERT_TRUE(zmtools::bBuildMessageBlocks(catalogue, blocks, error)) << error;
  // Makes sure that block 25 exists before it is taken out by index.
  ASSERT_GT(blocks.size(), 25u);
  ASSERT_TRUE(bPlaceMessageBlock(25, blocks[25]));

  vMakePlayer(*houseA, 0);
  MUnit& unit = rEnvoy(1, 88);
  rRank(2, 9, unit.pLeader().pGet());
  EXPECT_EQ(vSendPardonRequest(unit, COMMAND_MODE_INPUT, MCommanderHandle(), MCastleHandle()), 0)
      << "a house that is no enemy is refused";
  houseA->bMarkCourtEnemy();
  // Drops the warning of the refused call, so that the first line left is the opening.
  log->lines.clear();
  // The answer is not checked: the court's draw may go either way, and the opening has been shown
  // by then.
  vSendPardonRequest(unit, COMMAND_MODE_INPUT, MCommanderHandle(), MCastleHandle());
  ASSERT_FALSE(log->lines.empty());
  EXPECT_EQ(log->lines[0].text, "家臣某%drank 2%n") << log->sAll();
}

// The text is read from left to right and the first real mark is filled. A doubled percent sign is
// passed over as a pair, so in "100%%s" the s is plain text, while in "%%%s" the third sign starts
// a mark.
TEST(CourtTexts, OnlyTheNameMarkIsFilled) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"%d%s%n", "%dNAME%n"},
      {"(%s) %s", "(NAME) %s"},
      {"no mark", "no mark"},
      {"100%%s", "100%%s"},
      {"%%%s", "%%NAME"},
      // The second byte of a double-byte character is never the mark's start.
      {"\x81%s", "\x81%s"},
      {"\x81\x40%s", "\x81\x40NAME"},
  };
  for (const auto& c : cases) EXPECT_EQ(sFillName(c.text, "NAME"), c.expected) << c.text;
}

}  // namespace
}  // namespace zmtest
