// The computer's castle decisions: the front castle, campaigns and armies, agents,
// envoys and the house's plan of the month, the market and the transfers between
// castles.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "map/hex_map.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/commander_list.h"
#include "people/house.h"
#include "platform/util.h"
#include "turn/castle_turn.h"
#include "turn/house_evaluation.h"
#include "units/unit.h"
#include "world/game_state.h"
#include "world/world.h"
#include "tests/support/game_test.h"
#include "tests/support/world_builder.h"

namespace {

// Castle 8's neighbours in the fixed table are 3, 4, 7, 10 and 11; castle 4's are
// 1, 2 and 8.
class Decisions : public zmtest::GameTest {
 protected:
  // Builds four houses but only one castle. Tests add the neighbours under their numbers from the
  // fixed table, because the number decides which castles adjoin; the cell only decides where a
  // castle stands on the map.
  void SetUp() override {
    GameTest::SetUp();
    world.calendar(1561, 4).unitRecords();
    // Open plain around the castles, so that units can be formed beside them.
    for (int32_t x = 20; x < 70; ++x) {
      for (int32_t y = 20; y < 60; ++y) gHexMap.iSetTerrain(MPoint(x, y), TERRAIN_PLAIN);
    }
    // Houses and their heads share the numbers 1 to 4, so slot 0 of the array stays null and other
    // people take higher numbers.
    for (int32_t n = 1; n <= 4; ++n) {
      MCommander& head = world.person(n, "家", std::to_string(n).c_str(), STATUS_DAIMYO);
      houses[n] = &world.house(n, head);
    }
    own = &world.castle(8, "本城", houses[1], MPoint(40, 40));
    world.stay(*houses[1]->pHead(), *own);
    world.current(houses[1]);
  }
  // Frees the global evaluation even when a failed ASSERT left a test early. It also runs after
  // tests that never built one, so vFree has to cope with that.
  void TearDown() override {
    gHouseEvaluation.vFree();
    GameTest::TearDown();
  }

  // Makes a person who stays inside the castle. Leaders of units already in the field are made by
  // hand with pSetCastle instead of a stay.
  MCommander& retainer(int32_t number, MCastle& castle, int32_t rank = 1) {
    MCommander& c = world.person(number, "家臣", std::to_string(number).c_str());
    c.iSetRank(rank);
    world.stay(c, castle);
    return c;
  }

  // Collects the units by home castle, wherever they stand. Unused records are skipped before
  // their home is asked for. The pointers lead into gUnits and the list is a snapshot: a unit
  // formed later is missing from it, so tests call this after the step they check.
  std::vector<MUnit*> unitsOf(const MCastle& castle) const {
    std::vector<MUnit*> found;
    for (MUnit& u : gUnits) {
      if (u.bIsValid() && u.pHomeCastle().pGet() == &castle) found.push_back(&u);
    }
    return found;
  }

  zmtest::WorldBuilder world;
  MHouse* houses[5] = {};
  MCastle* own = nullptr;
};

// --- The front castle ------------------------------------------------------------------

TEST_F(Decisions, TheFrontCastleIsChosenByClassSizeAndSoldiers) {
  struct Case {
    const char* what;
    bool ownerless3;     // castle 3 in use without owner
    int32_t owner4;      // house of castle 4
    int32_t owner7;      // house of castle 7
    int32_t soldiers4;
    int32_t soldiers7;
    int32_t expected;
  };
  // The soldiers work against the rule under test where they can. In the second row castle 4 has
  // 9000 against 100 and still wins, as house 2 is the target; in the third castle 7 wins with
  // 9000 against 100, as castle 4 belongs to an ally.
  const Case cases[] = {
      {"an ownerless neighbour goes first", true, 2, 3, 100, 100, 3},
      {"the target house before any other", false, 2, 3, 9000, 100, 4},
      {"another house before an ally", false, 4, 3, 100, 9000, 7},
      {"fewer soldiers at equal size", false, 3, 3, 5000, 4000, 7},
  };
  world.ally(*houses[1], *houses[4]);
  // A neighbour not in use would be taken at once: the other two are the house's own.
  world.castle(10, "十", houses[1], MPoint(36, 30));
  world.castle(11, "十一", houses[1], MPoint(38, 30));
  for (const Case& c : cases) {
    // In the rows without an ownerless neighbour castle 3 goes to house 1, which takes it out of
    // the choice.
    MCastle& three = world.castle(3, "三", c.ownerless3 ? nullptr : houses[1], MPoint(30, 30));
    MCastle& four = world.castle(4, "四", houses[c.owner4], MPoint(32, 30));
    MCastle& seven = world.castle(7, "七", houses[c.owner7], MPoint(34, 30));
    four.iSetSoldiers(c.soldiers4);
    seven.iSetSoldiers(c.soldiers7);
    (void)three;
    // A front left over from the row before could be kept instead of chosen. The third row ends
    // with castle 7, which is just what the fourth expects, so without the reset that row would
    // prove nothing.
    own->pSetFrontCastle(MCastleHandle());
    MCastleTurn::vChooseFrontCastle(*own, *houses[2], 0, 0);
    ASSERT_FALSE(own->pFrontCastle().bIsNone()) << c.what;
    EXPECT_EQ(own->pFrontCastle()->iId(), c.expected) << c.what;
  }
}

TEST_F(Decisions, AFrontOfTheTargetHouseIsKeptAndAnAlliedOneDropped) {
  world.castle(3, "三", houses[1], MPoint(30, 30));
  world.castle(10, "十", houses[1], MPoint(36, 30));
  world.castle(11, "十一", houses[1], MPoint(38, 30));
  MCastle& four = world.castle(4, "四", houses[2], MPoint(32, 30));
  MCastle& seven = world.castle(7, "七", houses[3], MPoint(34, 30));
  (void)four;
  // The front is set by hand to a castle of house 3. The first call names house 3 as the target,
  // so the front stays; the second names house 2 after the alliance, so castle 4 takes its place.
  own->pSetFrontCastle(seven);
  MCastleTurn::vChooseFrontCastle(*own, *houses[3], 0, 0);
  EXPECT_EQ(own->pFrontCastle().pGet(), &seven) << "a front of the target house stays";
  world.ally(*houses[1], *houses[3]);
  MCastleTurn::vChooseFrontCastle(*own, *houses[2], 0, 0);
  EXPECT_EQ(own->pFrontCastle()->iId(), 4) << "a front now allied gives way";
}

// --- Campaigns --------------------------------------------------------------------------

class Campaign : public Decisions {
 protected:
  // The base setup must run first, as it makes the castle that is staffed here. Four leaders and
  // ample stocks keep shortages out of the way; tests about a shortage lower the one stock they
  // need.
  void SetUp() override {
    Decisions::SetUp();
    for (int32_t n = 10; n < 14; ++n) retainer(n, *own);
    own->iSetSoldiers(40000);
    own->iSetFood(40000);
    own->iSetGold(5000);
  }
};

TEST_F(Campaign, AnOwnerlessFrontGetsAtMostTwoArmiesThatMoveIn) {
  MCastle& empty = world.castle(3, "空", nullptr, MPoint(46, 40));
  world.finish();
  own->pSetFrontCastle(empty);
  // The 1 is no count of castles: tests where house 1 holds two castles expect it as well.
  ASSERT_EQ(gHouseEvaluation.iBuild(*houses[1]), 1);
  ASSERT_TRUE(MCastleTurn::bCanCampaign(*own));
  MCastleTurn::vCampaign(*own);
  int32_t armies = 0;
  for (MUnit* u : unitsOf(*own)) {
    if (!u->bIsArmy()) continue;
    ++armies;
    EXPECT_EQ(u->iMission(), COMMAND_ENTER_CASTLE);
    EXPECT_EQ(u->pTargetCastle().pGet(), &empty);
  }
  // Four retainers and 40000 soldiers are at hand, so it is the rule for an ownerless front that
  // stops at two.
  EXPECT_EQ(armies, 2);
}

TEST_F(Campaign, SnowOnEitherCastleStartsNoCampaignButSendsAnAgent) {
  MCastle& enemy = world.castle(4, "敵", houses[2], MPoint(46, 40));
  // House 3 borders house 2 through castle 2, a neighbour of castle 4.
  MCastle& beside = world.castle(2, "隣", houses[3], MPoint(50, 40));
  world.stay(*houses[3]->pHead(), beside);
  enemy.iSetSoldiers(100);
  MCommander& spy = world.person(30, "忍", "者");
  spy.pSetCastle(*own);
  world.unit(1, spy, own, UNIT_SPY, MPoint(41, 40));
  MCastle& empty = world.castle(3, "空", nullptr, MPoint(36, 40));
  world.finish();
  ASSERT_EQ(gHouseEvaluation.iBuild(*houses[1]), 1);
  // An ownerless front would be marched on at once, but for the snow.
  own->pSetFrontCastle(empty);
  // This is the control: without snow the campaign is possible, so each refusal in the loop comes
  // from the snow.
  ASSERT_TRUE(MCastleTurn::bCanCampaign(*own));
  for (const MPoint cell : {own->pPosition(), empty.pPosition()}) {
    world.snow(cell);
    EXPECT_FALSE(MCastleTurn::bCanCampaign(*own));
    // Clearing the flag leaves one snowy cell at a time. Each castle is thus shown to block the
    // campaign by itself, and no snow remains on either for the turn below.
    gHexMap.iClearFlags(cell, CELL_SNOW);
  }
  own->pSetFrontCastle(enemy);
  // Now only the enemy's castle lies under snow, and that must be enough to hold back every army
  // of the full turn.
  world.snow(enemy.pPosition());
  MCastleTurn::vTakeTurn(*own);

  int32_t armies = 0;
  int32_t incitements = 0;
  for (MUnit* u : unitsOf(*own)) {
    armies += u->bIsArmy() ? 1 : 0;
    // House 3 is the expected target: it holds castle 2, which borders the front castle 4.
    incitements += u->bIsSpyOrNinja() && u->iMission() == COMMAND_INCITE && u->iTargetId() == 3 ? 1 : 0;
  }
  EXPECT_EQ(armies, 0);
  EXPECT_EQ(incitements, 1) << "an agent incites the front's neighbour instead";
}

TEST_F(Campaign, AttackFactorsFollowThePolicy) {
  struct Case {
    const char* what;
    bool delegated;
    int32_t policy;
    int32_t low;
    int32_t high;
  };
  const Case cases[] = {
      {"computer castle", false, POLICY_ATTACK, 80, 120},
      {"delegated, bold", true, POLICY_ATTACK, 100, 120},
      {"delegated, cautious", true, POLICY_CAUTIOUS, 60, 80},
  };
  for (const Case& c : cases) {
    // The mark is set anew in each row because the same policy gives different ranges:
    // POLICY_ATTACK yields 80 to 120 without delegation and 100 to 120 with it.
    if (c.delegated) {
      own->bMarkDelegated();
    } else {
      own->bUnmarkDelegated();
    }
    own->iSetAttackPolicy(c.policy);
    int32_t least = INT_MAX;
    int32_t most = INT_MIN;
    // The factor is random, yet both ends are compared exactly, so there must be enough draws to
    // meet them. If the 41 values from 80 to 120 were equally likely, the chance to miss a given
    // end in 3000 draws would be (40/41)^3000, less than one in 10^30.
    for (int32_t i = 0; i < 3000; ++i) {
      const int32_t f = MCastleTurn::iAttackFactor(*own);
      least = std::min(least, f);
      most = std::max(most, f);
    }
    EXPECT_EQ(least, c.low) << c.what;
    EXPECT_EQ(most, c.high) << c.what;
  }
}

TEST_F(Campaign, AnArmyShortOfHorsesFallsBackToTheNextAptitude) {
  MCommander& general = retainer(20, *own, 5);
  general.iSetCombat(100);
  general.iSetCavalryAptitude(6);
  general.iSetGunAptitude(4);
  general.iSetFootAptitude(2);
  own->iSetHorses(1000);
  own->iSetGuns(100);
  world.finish();
  ASSERT_EQ(general.iAptitudeByOrder(0), TROOP_CAVALRY);
  const int32_t section = iMaxTroopsForRank(5) / 5;
  // These two checks pin the section size between 501 and 1000, so 1000 horses mount one section
  // and the rest cannot mount a second. The 100 guns are too few for any section.
  ASSERT_GE(1000, section);
  ASSERT_LT(1000, 2 * section) << "horses for one cavalry section only";
  // The budget is passed by reference and comes back reduced by the soldiers placed, five full
  // sections here. A caller forming several armies can hand the remainder on.
  int32_t budget = 30000;
  const MUnitHandle army = MCastleTurn::pFormArmy(*own, budget, false);
  ASSERT_TRUE(army->bIsValid());
  EXPECT_EQ(army->pLeader().pGet(), &general) << "the highest rank leads";
  EXPECT_EQ(army->iSectionTroopType(0), TROOP_CAVALRY);
  // No guns for the next aptitude either: foot for the rest.
  for (int32_t s = 1; s < kSectionCount; ++s) EXPECT_EQ(army->iSectionTroopType(s), TROOP_FOOT) << s;
  EXPECT_EQ(budget, 30000 - 5 * section);
  // The horses leave the castle's stock as the army is formed, and only for the section that
  // really rides.
  EXPECT_EQ(own->iHorses(), 1000 - section);
}

TEST_F(Campaign, ArmyLeadersFitTheBudgetAndTheFood) {
  retainer(20, *own, 5);
  world.finish();
  // Food caps the leader's troop limit one for one. The test before puts rank 5 at five sections
  // of at least 501, or 2505 men, so 2500 food rules out the general although the budget of 30000
  // would allow him.
  own->iSetFood(2500);
  const MCommanderHandle leader = MCastleTurn::pBestArmyLeader(*own, 30000);
  ASSERT_FALSE(leader.bIsNone());
  EXPECT_LE(iMaxTroopsForRank(leader->iRank()), 2500);
}

TEST_F(Campaign, TheSupplyShareSkipsAUnitWhoseLeaderHasNoTroopLimit) {
  MCommander& odd = world.person(31, "奇", "人");
  odd.pSetCastle(*own);
  MCommander& fine = world.person(32, "普", "通");
  fine.pSetCastle(*own);
  fine.iSetRank(1);
  world.unit(1, odd, own, UNIT_ARMY, MPoint(41, 40));
  world.unit(2, fine, own, UNIT_ARMY, MPoint(42, 40));
  world.finish();
  // Rank 9 has a troop limit of 0, against which no share of soldiers can be worked out. The walk
  // meets this unit's number first and must pass on to the second unit.
  odd.iSetRank(9);
  ASSERT_EQ(iMaxTroopsForRank(odd.iRank()), 0);
  const MUnitHandle needy = MCastleTurn::pUnitMostShortOfSoldiers(*own);
  ASSERT_FALSE(needy.bIsNone());
  EXPECT_EQ(needy->pLeader().pGet(), &fine);
}

// --- Defence ----------------------------------------------------------------------------

class Defence : public Campaign {
 protected:
  // Adds an enemy army to the well-stocked castle. The land runs from 34 to 46 both ways, so the
  // raider at (42, 40) stands inside it while its home at (60, 40) lies outside. It gets no
  // mission here; each test decides whether it attacks.
  void SetUp() override {
    Campaign::SetUp();
    // The castle's land around it.
    for (int32_t x = 34; x <= 46; ++x) {
      for (int32_t y = 34; y <= 46; ++y) gHexMap.iSetCastleNo(MPoint(x, y), 8);
    }
    enemyCastle = &world.castle(4, "敵", houses[2], MPoint(60, 40));
    MCommander& general = world.person(60, "敵", "将");
    general.pSetCastle(*enemyCastle);
    general.iSetRank(2);
    raider = &world.unit(1, general, enemyCastle, UNIT_ARMY, MPoint(42, 40));
    raider->iSetSectionSoldiers(0, 900);
  }

  // Counts armies only, so envoys, agents and transports of the castle do not pass for a sally.
  int32_t iArmiesOf(const MCastle& castle) const {
    int32_t n = 0;
    for (MUnit* u : unitsOf(castle)) n += u->bIsArmy() ? 1 : 0;
    return n;
  }

  // An army of the castle's house beside the raider, fed and idle; the world is
  // finished, the castle too weak to sally and its house's turn begun, so that the
  // counter-attack is all the defence has left.
  MUnit& rIdleGuard() {
    MCommander& captain = world.person(61, "味", "方");
    captain.pSetCastle(*own);
    captain.iSetRank(1);
    MUnit& guard = world.unit(2, captain, own, UNIT_ARMY, MPoint(43, 41));
    guard.iSetSectionSoldiers(0, 400);
    guard.iAddProvisions(1000);
    world.finish();
    own->iSetSoldiers(1000);
    // The turn is given to house 1 by hand, as no turn loop runs in these tests.
    gWorld.currentHouse = *houses[1];
    return guard;
  }

  MCastle* enemyCastle = nullptr;
  MUnit* raider = nullptr;
};

TEST_F(Defence, ACastleSalliesAgainstAnArmyAttackingIt) {
  world.finish();
  // The call returns true here without sending anyone and again below after a sally, so the result
  // does not tell whether an army went out. Only the count of armies does.
  EXPECT_TRUE(MCastleTurn::bDefendCastle(*own));
  EXPECT_EQ(iArmiesOf(*own), 0) << "an army passing by draws no sally";
  // The order against castle 8 is all that changes: the raider stays on its cell and turns from a
  // passer-by into an attacker.
  raider->iSetMission(COMMAND_ATTACK, TARGET_CASTLE, own->iId(), 0);
  EXPECT_FALSE(MCastleTurn::bWinOverUprisings(*own)) << "a hostile army stands in the area";
  EXPECT_TRUE(MCastleTurn::bDefendCastle(*own));
  ASSERT_GE(iArmiesOf(*own), 1);
  // A sally sets out at once: an army next to the raider has already fought it out.
  const bool fought = raider->iSectionSoldiers(0) < 900;
  for (MUnit* u : unitsOf(*own)) {
    if (!u->bIsArmy()) continue;
    // An army that has fought may have lost its order, so it is let off, but only once the raider
    // has lost men. While the raider still has all 900, every army must carry the attack.
    if (fought && u->iMission() != COMMAND_ATTACK) continue;
    EXPECT_EQ(u->iMission(), COMMAND_ATTACK);
    EXPECT_EQ(u->pTargetUnit().pGet(), raider);
    EXPECT_TRUE(u->bChoosesOwnDestination());
  }
}

TEST_F(Defence, AnIdleArmyOfTheHouseCounterAttacks) {
  MUnit& guard = rIdleGuard();
  // Checked beforehand, so that a raider out of reach fails here and is not taken for a fault of
  // the defence.
  ASSERT_EQ(guard.pChooseEnemyUnit().pGet(), raider) << "the raider is within the guard's reach";
  EXPECT_TRUE(MCastleTurn::bDefendCastle(*own));
  // Sent at the raider, the guard acts at once: what its own turn makes of the
  // attack is the unit turn's business; here it must have set out.
  EXPECT_TRUE(guard.bLeaderHasActed());
  EXPECT_FALSE(guard.ptPosition().x == 43 && guard.ptPosition().y == 41);
}

// The walks of the defence pass over records from their stored kind, mission and
// cell before the full test. An army on a mission is passed over; once the mission
// is gone the same army answers again.
TEST_F(Defence, AnArmyWhoseMissionEndedCountsAgain) {
  MUnit& guard = rIdleGuard();
  // The order points at the enemy's castle, so the guard is busy although it stands beside the
  // raider.
  guard.iSetMission(COMMAND_ATTACK, TARGET_CASTLE, enemyCastle->iId(), 0);
  EXPECT_TRUE(MCastleTurn::bDefendCastle(*own));
  EXPECT_FALSE(guard.bLeaderHasActed()) << "an army on a mission is left to it";
  EXPECT_EQ(guard.iMission(), COMMAND_ATTACK);
  // The record, its cell and the raider stay as they were; only the mission goes. The check above
  // that the leader had not acted matters here, since a mark left by the first call would satisfy
  // the last line by itself.
  guard.iSetMission(COMMAND_NONE, TARGET_NONE, 0, 0);
  EXPECT_TRUE(MCastleTurn::bDefendCastle(*own));
  EXPECT_TRUE(guard.bLeaderHasActed()) << "without its mission the army counter-attacks";
}

// An envoy of the castle counts wherever it stands, its cell outside the castle's
// land: the walk must not pass it over for its cell.
TEST_F(Defence, AnIdleEnvoyOutsideTheAreaGoesToTheUprisingInIt) {
  MCommander& rebel = world.person(62, "一揆", "衆", STATUS_PEASANT);
  rebel.pSetCastle(*own);
  // The rising has no home castle and a peasant for its leader, and stands at (38, 38) within the
  // castle's land.
  MUnit& rising = world.unit(3, rebel, nullptr, UNIT_ARMY, MPoint(38, 38));
  rising.iSetSectionSoldiers(0, 300);
  MCommander& diplomat = world.person(63, "使", "者");
  diplomat.pSetCastle(*own);
  diplomat.iSetRank(1);
  MUnit& envoy = world.unit(4, diplomat, own, UNIT_ENVOY, MPoint(50, 40));
  // The raider stands in the land too. Its order points at its own castle, unlike in the sally
  // test, where a raider attacking castle 8 makes bWinOverUprisings return false.
  raider->iSetMission(COMMAND_ATTACK, TARGET_CASTLE, enemyCastle->iId(), 0);
  world.finish();
  // The envoy at x = 50 is beyond the land's edge at 46, while the rising is within. Without both
  // facts the test would not reach the case it is about.
  ASSERT_NE(gHexMap.iCastleNo(envoy.ptPosition()), own->iId());
  ASSERT_EQ(gHexMap.iCastleNo(rising.ptPosition()), own->iId());
  const auto inUse = [] {
    int32_t n = 0;
    for (const MUnit& u : gUnits) n += u.bIsValid() ? 1 : 0;
    return n;
  };
  const int32_t before = inUse();
  MCastleTurn::bWinOverUprisings(*own);
  EXPECT_EQ(inUse(), before) << "the idle envoy goes; no new one is made";
  // An equal count would also result if one unit vanished and another was formed, so the envoy's
  // own mark has to show that he was the one sent.
  EXPECT_TRUE(envoy.bLeaderHasActed());
}

// --- Management and commanders' work -----------------------------------------------------

TEST_F(Campaign, SurplusSoldiersGoToTheCastleFacingAnEnemyButNeverLeaveOne) {
  MCastle& second = world.castle(7, "前線", houses[1], MPoint(34, 40));
  MCastle& enemy = world.castle(4, "敵", houses[2], MPoint(60, 40));
  // Only castle 7 has an enemy front. The sending castle has none yet, which is what makes its
  // soldiers surplus.
  second.pSetFrontCastle(enemy);
  own->iSetSoldiers(20000);
  own->iSetFood(20000);
  world.finish();
  MCastleTurn::vComputerManage(*own);
  std::vector<MUnit*> transports;
  for (MUnit* u : unitsOf(*own)) {
    if (u->bIsTransport()) transports.push_back(u);
  }
  ASSERT_EQ(transports.size(), 1u);
  EXPECT_EQ(transports[0]->pTargetCastle().pGet(), &second);
  EXPECT_GE(transports[0]->iSoldiers(), 1000);
  // The men aboard come out of the castle's stock one for one, so none are lost or made on the
  // way.
  EXPECT_EQ(own->iSoldiers(), 20000 - transports[0]->iSoldiers());

  // A castle with an enemy front of its own keeps its soldiers.
  own->pSetFrontCastle(enemy);
  // Read again because the first transport has already taken its share of the 20000.
  const int32_t soldiers = own->iSoldiers();
  MCastleTurn::vComputerManage(*own);
  EXPECT_EQ(own->iSoldiers(), soldiers);
}

// Two of four juniors is the upper limit. The draw is random, so the test asks only that at least
// one worked, that each who did gained merit, and that the man of rank 4 was left out.
TEST_F(Decisions, HalfTheCommandersWorkAndTheSeniorsRest) {
  MCommander* workers[4];
  for (int32_t i = 0; i < 4; ++i) workers[i] = &retainer(70 + i, *own);
  MCommander& senior = retainer(80, *own, 4);
  world.finish();
  int32_t merit[4];
  for (int32_t i = 0; i < 4; ++i) merit[i] = workers[i]->iMerit();
  MCastleTurn::vAssignCommanderWork(*own);
  int32_t worked = 0;
  for (int32_t i = 0; i < 4; ++i) {
    if (!workers[i]->bHasActed()) continue;
    ++worked;
    EXPECT_GT(workers[i]->iMerit(), merit[i]);
  }
  EXPECT_GE(worked, 1);
  EXPECT_LE(worked, 2);
  EXPECT_FALSE(senior.bHasActed());
}

// --- Envoys and the house's plan ---------------------------------------------------------

TEST_F(Decisions, AHouseSendsOneEnvoyPerHouseInATurn) {
  // Both castles have gold and three diplomats each, so either could send an envoy. A rule applied
  // per castle instead of per house would let two go.
  MCastle& second = world.castle(7, "支", houses[1], MPoint(36, 40));
  MCastle& strong = world.castle(4, "強", houses[2], MPoint(46, 40));
  strong.iSetSoldiers(30000);
  own->iSetGold(9000);
  second.iSetGold(9000);
  for (int32_t n = 40; n < 43; ++n) retainer(n, *own).bSetDiplomacySkill();
  for (int32_t n = 43; n < 46; ++n) retainer(n, second).bSetDiplomacySkill();
  world.finish();
  ASSERT_EQ(gHouseEvaluation.iBuild(*houses[1]), 1);
  gHouseEvaluation.vSendEnvoys();
  int32_t envoys = 0;
  for (const MUnit& u : gUnits) {
    // Acting at once, the envoy may already have delivered his gift and turned home.
    if (u.bIsValid() && u.bIsEnvoy() && u.iHouseNo() == 1) ++envoys;
  }
  EXPECT_EQ(envoys, 1);
  EXPECT_EQ(gHouseEvaluation.iEnvoysUnderWay(1), 1);
  // Either castle may be the one that pays, so the test compares the sum, 2 x 9000 = 18000.
  EXPECT_LT(own->iGold() + second.iGold(), 18000) << "the castle pays the gift";
}

TEST_F(Decisions, OneDiplomatSendsOnlyTheThreat) {
  world.castle(4, "敵", houses[2], MPoint(46, 40));
  houses[1]->pSetTargetHouse(*houses[2]);
  houses[1]->bMarkPlansThreat();
  houses[1]->bMarkPlansCourtPetition();
  houses[1]->bMarkPlansReliefRequest();
  // Three plans are marked but only this man has the diplomacy skill; retainer 41 is in the castle
  // without it.
  retainer(40, *own).bSetDiplomacySkill();
  retainer(41, *own);
  own->iSetGold(9000);
  world.finish();
  MCastleTurn::vDiplomacy(*own);
  // One envoy, who acts at once: he threatens, or has threatened and heads home.
  std::vector<int32_t> missions;
  for (MUnit* u : unitsOf(*own)) {
    if (u->bIsEnvoy()) missions.push_back(u->iMission());
  }
  ASSERT_EQ(missions.size(), 1u);
  EXPECT_TRUE(missions[0] == COMMAND_THREATEN || missions[0] == COMMAND_ENTER_CASTLE) << missions[0];
  // A plan's mark goes when its envoy leaves. The other two must stay set, or the house would
  // forget plans nobody has carried out.
  EXPECT_FALSE(houses[1]->bPlansThreat());
  EXPECT_TRUE(houses[1]->bPlansCourtPetition());
  EXPECT_TRUE(houses[1]->bPlansReliefRequest());
}

TEST_F(Decisions, AReliefEnvoyCarriesMoneyItsCastleDoesNotPay) {
  MCastle& enemy = world.castle(4, "敵", houses[2], MPoint(46, 40));
  MCastle& friendCastle = world.castle(2, "友", houses[3], MPoint(50, 40));
  world.stay(*houses[2]->pHead(), enemy).stay(*houses[3]->pHead(), friendCastle);
  world.ally(*houses[1], *houses[3]);
  houses[1]->pSetTargetHouse(*houses[2]);
  houses[1]->bMarkPlansReliefRequest();
  retainer(40, *own).bSetDiplomacySkill();
  retainer(41, *own);
  own->iSetGold(9000);
  world.finish();
  MCastleTurn::vDiplomacy(*own);
  std::vector<MUnit*> envoys;
  for (MUnit* u : unitsOf(*own)) {
    if (u->bIsEnvoy()) envoys.push_back(u);
  }
  ASSERT_EQ(envoys.size(), 1u);
  EXPECT_EQ(envoys[0]->iMission(), COMMAND_REINFORCE);
  // The 3 is the allied house, not its castle, which has the number 2.
  EXPECT_EQ(envoys[0]->iTargetId(), 3);
  EXPECT_GE(envoys[0]->iMoney(), 600);
  // The envoy holds at least 600 while the castle still has its full 9000. This differs from the
  // gift envoy above, whose money the castle does pay.
  EXPECT_EQ(own->iGold(), 9000) << "the computer's relief envoy brings money of its own";
  EXPECT_FALSE(houses[1]->bPlansReliefRequest());
}

// --- The market ------------------------------------------------------------------------

class Market : public Decisions {
 protected:
  // Food of 100 for 9000 soldiers gives the castle a reason to buy, and 20000 gold the means. The
  // rates are set outright so that no test depends on the builder's defaults.
  void SetUp() override {
    Decisions::SetUp();
    world.calendar(1563, 4);
    retainer(50, *own);
    world.finish();
    own->iSetGold(20000);
    own->iSetSoldiers(9000);
    own->iSetFood(100);
    gGameState.iSetFoodTradeRate(15);
    gGameState.iSetHorseTradeRate(50);
    gGameState.iSetGunTradeRate(200);
  }
};

TEST_F(Market, NoTradeWithoutAMerchant) {
  own->vSetMerchantKind(MERCHANT_NONE);
  MCastleTurn::vComputerEconomy(*own);
  EXPECT_EQ(own->iGold(), 20000);
  EXPECT_EQ(own->iFood(), 100);
  // Stocks and rates are still those of the first call, as just checked, so the purchase comes
  // from the merchant alone.
  own->vSetMerchantKind(MERCHANT_RESIDENT);
  MCastleTurn::vComputerEconomy(*own);
  EXPECT_GT(own->iFood(), 100) << "with a merchant the castle buys food";
  EXPECT_LT(own->iGold(), 20000);
}

TEST_F(Market, ARateOfZeroRefusesTheTrade) {
  // A merchant is present and the money suffices, so each refusal must come from the rate. The
  // food rate stops both food trades and the gun rate the cannons, and a refusal leaves gold and
  // food untouched.
  own->vSetMerchantKind(MERCHANT_RESIDENT);
  gGameState.iSetFoodTradeRate(0);
  EXPECT_FALSE(MCastleTurn::bBuyFood(*own, MCommanderHandle(), 500));
  int32_t budget = 5000;
  EXPECT_FALSE(MCastleTurn::bTradeFood(*own, MCommanderHandle(), budget, 0));
  gGameState.iSetGunTradeRate(0);
  EXPECT_FALSE(MCastleTurn::bBuyCannons(*own, MCommanderHandle(), budget));
  EXPECT_EQ(own->iGold(), 20000);
  EXPECT_EQ(own->iFood(), 100);
}

// --- Transfers ---------------------------------------------------------------------------

TEST_F(Decisions, TheWeakestCastleNeedingBuildersIsFound) {
  MCastle& second = world.castle(7, "支", houses[1], MPoint(36, 40));
  world.finish();
  ASSERT_EQ(gHouseEvaluation.iBuild(*houses[1]), 1);
  // The records exist only after iBuild, and a castle without one gives null, so both pointers are
  // checked before their flags are changed.
  MCastleEvaluation* a = gHouseEvaluation.pFindCastleRecord(*own);
  MCastleEvaluation* b = gHouseEvaluation.pFindCastleRecord(second);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Both records get the same bit, added without disturbing the others, so that defence alone
  // separates them: 300 against 500 makes castle 7 the needier.
  a->flags |= 0x0100;
  b->flags |= 0x0100;
  own->iSetDefence(500);
  second.iSetDefence(300);
  MTransferNeeds needs;
  gHouseEvaluation.iRankCastles(needs);
  // The entry holds the castle's number, not its place in the evaluation.
  EXPECT_EQ(needs.needy[TRANSFER_BUILDING], 7);
}

}  // namespace
