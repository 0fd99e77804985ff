// A unit's month: feeding and starving, recovering sections, transports' cargo, the
// work arithmetic, finished works and the leaders' experience, castle repairs.
#include <vector>

#include "people/work_experience.h"
#include "world/game_state.h"
#include "map/map_window.h"
#include "tests/map/sample_map_window.h"
#include "tests/units/unit_fixture.h"

namespace zmtest {
namespace {

// Takes the cell by value, so bStepCell moves the copy and the caller's cell stays as it was. The
// step's own result is dropped, so pass a cell that has a neighbour in that direction.
MPoint ptNext(MPoint p, int32_t dir) {
  bStepCell(p, dir);
  return p;
}

// A month of upkeep is tried on one unit at a time: the helpers build unit number 1 at kCell under
// the same leader, and a test then calls vMonthlyUpkeep and reads back the unit, castle, leader
// and map. Since the number is fixed, a second helper call in a test works on the same record, so
// tests with several parties create the others themselves.
class Upkeep : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    // Gives the block around both castles plain ground to work and walk on. Cells that already
    // have a terrain are left alone, so whatever the base fixture laid down survives.
    for (int32_t x = 10; x < 60; ++x) {
      for (int32_t y = 10; y < 40; ++y) {
        if (gHexMap.iTerrain(MPoint(x, y)) == TERRAIN_NONE) gHexMap.iSetTerrain(MPoint(x, y), TERRAIN_PLAIN);
      }
    }
    leader = &rRetainer(3, *castleA);
  }
  // Fills sections from 0 upwards in list order, with foot soldiers throughout. Sections past the
  // end of the list are not written. The home castle may be null, for an army that belongs
  // nowhere.
  MUnit& rArmy(MCommander& who, MCastle* home, std::initializer_list<int32_t> soldiers, int32_t provisions) {
    MUnit& u = world.unit(1, who, home, UNIT_ARMY, kCell);
    int32_t i = 0;
    for (int32_t n : soldiers) {
      u.iSetSectionTroopType(i, TROOP_FOOT);
      u.iSetSectionSoldiers(i++, n);
    }
    u.iSetGoods(GOODS_PROVISIONS, provisions);
    return u;
  }
  MUnit& rWorker(int32_t kind, int32_t state, int32_t work) {
    MUnit& u = world.unit(1, *leader, castleA, kind, kCell);
    // The party's target is the cell it stands on, so the work can go on at once without a walk.
    u.iSetMission(state, TARGET_CELL, iPackCell(kCell), work);
    return u;
  }
  const MPoint kCell{22, 22};
  MCommander* leader = nullptr;
};

// An army eats one provision for 20 soldiers: 1000 men turn 120 into 70. With 49 they are one
// short of 50, which loses the whole army and the 49 as well, and 700 of the 1000 reach the home
// castle as wounded. In the rows where a few soldiers survive, the castle gets no wounded and the
// army keeps its kind.
TEST_F(Upkeep, FeedingAndStarving) {
  const struct {
    const char* name;
    std::vector<int32_t> soldiers;
    int32_t provisions;
    int32_t status;
    // Only the sections listed here are compared, so a row must name each section whose result
    // matters.
    std::vector<int32_t> after;
    int32_t provisionsAfter;
    int32_t wounded;
    bool sentHome;
  } cases[] = {
      {"all lost", {1000}, 49, STATUS_RETAINER, {0}, 0, 700, true},
      {"1010 survive with ten", {1000, 10}, 0, STATUS_RETAINER, {10, 0}, 0, 0, false},
      {"section 0 refilled", {10, 1000}, 0, STATUS_RETAINER, {1, 9}, 0, 0, false},
      {"smallest emptied first", {500, 500, 19}, 0, STATUS_RETAINER, {10, 10, 0}, 0, 0, false},
      {"fed", {1000}, 120, STATUS_RETAINER, {1000}, 70, 0, false},
      {"independent eats nothing", {1000}, 0, STATUS_INDEPENDENT, {1000}, 0, 0, false},
      {"peasants eat nothing", {1000}, 7, STATUS_PEASANT, {1000}, 7, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The castle is shared by the rows, and wounded left from an earlier one would be counted
    // again.
    castleA->iSetWounded(0);
    leader->iSetStatus(c.status);
    MUnit& u = world.unit(1, *leader, castleA, UNIT_ARMY, kCell);
    // Writes the unused sections to zero too, because the rows share unit number 1 and a longer
    // army must not leak into a shorter one.
    for (int32_t i = 0; i < kSectionCount; ++i) {
      u.iSetSectionTroopType(i, TROOP_FOOT);
      u.iSetSectionSoldiers(i, i < static_cast<int32_t>(c.soldiers.size()) ? c.soldiers[i] : 0);
    }
    u.iSetGoods(GOODS_PROVISIONS, c.provisions);
    u.vMonthlyUpkeep();
    for (size_t i = 0; i < c.after.size(); ++i) EXPECT_EQ(u.iSectionSoldiers(static_cast<int32_t>(i)), c.after[i]) << i;
    EXPECT_EQ(u.iProvisions(), c.provisionsAfter);
    EXPECT_EQ(castleA->iWounded(), c.wounded);
    // A lost army goes home as a mover.
    EXPECT_EQ(u.iKind(), c.sentHome ? UNIT_MOVER : UNIT_ARMY);
    if (c.sentHome) {
      EXPECT_TRUE(u.bTargetsCastle(*castleA));
    }
  }
}

// The unit has no home although its leader stays in castleA. It still becomes a mover, but with no
// command, and castleA must not receive wounded from an army that is not its own.
TEST_F(Upkeep, AStarvedArmyWithoutHomeCastleIsStillSentHome) {
  MUnit& u = rArmy(*leader, nullptr, {100}, 0);
  u.vMonthlyUpkeep();
  EXPECT_EQ(u.iSectionSoldiers(0), 0);
  EXPECT_EQ(u.iKind(), UNIT_MOVER);
  EXPECT_EQ(u.iMission(), COMMAND_NONE) << "with no castle to go to";
  EXPECT_EQ(castleA->iWounded(), 0);
}

TEST_F(Upkeep, ABranchCastleFeedsAnArmyFromItsSpareFood) {
  // Both settings are needed: the feature makes the cell a branch castle, and the castle number
  // says whose food it draws on.
  gHexMap.iSetFeature(kCell, FEATURE_BRANCH_CASTLE);
  gHexMap.iSetCastleNo(kCell, castleA->iId());
  castleA->iSetSoldiers(3000);  // 100 food a month
  castleA->iSetFood(5000);
  MUnit& u = rArmy(*leader, castleA, {1000}, 0);
  u.vMonthlyUpkeep();
  // The army's 50 come wholly from the castle, since 5000 is far above the reserve of 20 x 100 =
  // 2000. The army's own provisions stay at 0.
  EXPECT_EQ(castleA->iFood(), 4950);
  EXPECT_EQ(u.iSectionSoldiers(0), 1000);
  EXPECT_EQ(u.iProvisions(), 0);

  // Twenty months' reserve stays in the castle.
  castleA->iSetFood(2030);
  // Only 30 of the 2030 may be used, short of the 50 needed. The 30 are taken all the same, and
  // the army is still lost.
  u.vMonthlyUpkeep();
  EXPECT_EQ(castleA->iFood(), 2000);
  EXPECT_EQ(u.iSectionSoldiers(0), 1000 - 1000);
}

// Cargo soldiers eat less than an army's: 90 cost 3 provisions, one for 30. Even 29, fewer than
// one such group, are lost when there is nothing to eat. The wounded sent home are then four
// fifths, 29 x 4 / 5 = 23, not the seven tenths of an army.
TEST_F(Upkeep, ATransportFeedsItsCargoOrLosesIt) {
  MUnit& t = world.unit(1, *leader, castleA, UNIT_TRANSPORT, kCell);
  t.iSetGoods(GOODS_SOLDIERS, 90);
  t.iSetGoods(GOODS_PROVISIONS, 5);
  t.vMonthlyUpkeep();
  EXPECT_EQ(t.iProvisions(), 2);
  EXPECT_EQ(t.iSoldiers(), 90);
  t.iSetGoods(GOODS_SOLDIERS, 29);
  t.iSetGoods(GOODS_PROVISIONS, 0);
  t.vMonthlyUpkeep();
  EXPECT_EQ(t.iSoldiers(), 0);
  EXPECT_EQ(castleA->iWounded(), 23);
}

TEST_F(Upkeep, BrokenSectionsRecoverEvenUnderRebels) {
  // An independent leader's army skips feeding, so this shows that recovery does not depend on
  // that step. It also keeps the 100 soldiers alive with no provisions.
  leader->iSetStatus(STATUS_INDEPENDENT);
  leader->iSetCombat(100);
  leader->iSetFootAptitude(6);
  // Section 1 is empty on purpose: its spent mark has to go as well, or the unit could still count
  // as unable to act.
  MUnit& u = rArmy(*leader, castleA, {100, 0}, 0);
  u.bSetSectionSpent(0);
  u.bSetSectionSpent(1);
  u.vMonthlyUpkeep();
  EXPECT_FALSE(u.bSectionSpent(0));
  EXPECT_FALSE(u.bSectionSpent(1));
  EXPECT_FALSE(u.bCannotAct());
}

TEST_F(Upkeep, TheMonthClearsTheLeadersActedFlagAndTheMovedMarks) {
  // 100 provisions are plenty for 100 soldiers, so the marks are cleared in an ordinary month and
  // not because the army was lost and sent home.
  MUnit& u = rArmy(*leader, castleA, {100}, 100);
  leader->bSetActed();
  u.bSetMovedThisMonth();
  u.bSetPlacing();
  u.vMonthlyUpkeep();
  EXPECT_FALSE(leader->bHasActed());
  EXPECT_FALSE(u.bMovedThisMonth());
  EXPECT_FALSE(u.bIsPlacing());
}

// The cost depends on the order, the terrain and the feature already on the cell. For example,
// reclaiming costs 100 on bare plain but 165 in the hills. A cost of 0 for repair differs from -1,
// which is the answer for orders that have no work cost.
TEST_F(Upkeep, WorkCosts) {
  const struct {
    int32_t state;
    int32_t terrain;
    int32_t feature;
    int32_t cost;
  } cases[] = {
      {COMMAND_RECLAIM, TERRAIN_PLAIN, FEATURE_PADDY_2, 395},
      {COMMAND_RECLAIM, TERRAIN_PLAIN, FEATURE_PADDY_1, 197},
      {COMMAND_RECLAIM, TERRAIN_PLAIN, FEATURE_PADDY_3, 131},
      {COMMAND_RECLAIM, TERRAIN_HILLS, FEATURE_NONE, 165},
      {COMMAND_RECLAIM, TERRAIN_PLAIN, FEATURE_NONE, 100},
      {COMMAND_RECLAIM, TERRAIN_ROAD_FIRST, FEATURE_NONE, 100},
      {COMMAND_RECLAIM, TERRAIN_PLAIN, FEATURE_FIELD, 48},
      {COMMAND_RECLAIM, TERRAIN_MARSH, FEATURE_NONE, 131},
      {COMMAND_FLOOD_CONTROL, TERRAIN_PLAIN, 40, 100},
      {COMMAND_BUILD_TOWN, TERRAIN_PLAIN, FEATURE_TOWN_1, 197},
      {COMMAND_BUILD_TOWN, TERRAIN_PLAIN, FEATURE_TOWN_2, 395},
      {COMMAND_BUILD_TOWN, TERRAIN_PLAIN, FEATURE_NONE, 100},
      {COMMAND_BUILD_TOWN, TERRAIN_HILLS, FEATURE_NONE, 131},
      {COMMAND_BUILD_BARRIER, TERRAIN_ROAD_FIRST, FEATURE_NONE, 100},
      {COMMAND_BUILD_BARRIER, TERRAIN_PLAIN, FEATURE_NONE, 131},
      {COMMAND_BUILD_PORT, TERRAIN_BAY_FIRST, FEATURE_NONE, 197},
      {COMMAND_REPAIR, TERRAIN_PLAIN, FEATURE_NONE, 0},
      {COMMAND_BUILD_CASTLE, TERRAIN_HILLS, FEATURE_NONE, 230},
      {COMMAND_BUILD_CASTLE, TERRAIN_PLAIN, FEATURE_NONE, 165},
      {COMMAND_BUILD_CASTLE, TERRAIN_MARSH, FEATURE_NONE, 197},
      {COMMAND_BUILD_VILLAGE, TERRAIN_PLAIN, FEATURE_NONE, 100},
      {COMMAND_BUILD_SMITHY, TERRAIN_PLAIN, FEATURE_NONE, 165},
      {COMMAND_BUILD_SMITHY, TERRAIN_HILLS, FEATURE_NONE, 230},
      {COMMAND_DEMOLISH, TERRAIN_PLAIN, FEATURE_NONE, -1},
      {COMMAND_ABOLISH_BARRIER, TERRAIN_PLAIN, FEATURE_NONE, -1},
      {COMMAND_BUILD_CHURCH, TERRAIN_PLAIN, FEATURE_NONE, -1},
      {COMMAND_ATTACK, TERRAIN_PLAIN, FEATURE_NONE, -1},
  };
  // One farming party without a mission answers for castles, ports and towns too: iWorkCostAt goes
  // by the state and cell it is given, not by the unit's kind, place or orders.
  MUnit& u = rWorker(UNIT_FARMING, COMMAND_NONE, 0);
  const MPoint cell(30, 30);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " terrain " << c.terrain << " feature " << c.feature);
    gHexMap.iSetTerrain(cell, c.terrain);
    gHexMap.iSetFeature(cell, c.feature);
    EXPECT_EQ(u.iWorkCostAt(c.state, cell), c.cost);
  }
}

// The flag passed to iWorkRateFor decides whether snow and flood on the party's cell count. The
// cell's feature and the leader's skill count even when it is false. An order without a rate gives
// -1.
TEST_F(Upkeep, WorkRatesAndMonths) {
  leader->iSetPolitics(60);
  leader->pWorkExperience(WORK_AGRICULTURE)->level = 2;
  MUnit& u = rWorker(UNIT_FARMING, COMMAND_RECLAIM, 100);
  EXPECT_EQ(u.iWorkRateFor(COMMAND_RECLAIM, true), 34);
  EXPECT_EQ(u.iMonthlyWorkRate(true), 34);
  EXPECT_EQ(u.iWorkRateFor(COMMAND_FLOOD_CONTROL, false), 33);
  EXPECT_EQ(u.iWorkRateFor(COMMAND_DEMOLISH, false), -1);
  // Paddies of level 1 and 2 go faster.
  gHexMap.iSetFeature(kCell, FEATURE_PADDY_1);
  // The paddy raises the rate to 2 x 25 + 1 = 51.
  EXPECT_EQ(u.iWorkRateFor(COMMAND_RECLAIM, false), 2 * (100 / 4) + 1);
  gHexMap.iSetFeature(kCell, FEATURE_NONE);
  leader->bSetAgricultureSkill();
  // With the skill the rate is 66 + 1 = 67, about double the 34 of the same leader without it.
  EXPECT_EQ(u.iWorkRateFor(COMMAND_RECLAIM, false), 200 / 3 + 1);
  leader->bClearAgricultureSkill();

  // Snow halves 34 to 17, and only when the weather is asked for. The flag stays set for the rest
  // of the test, because the month table below relies on it.
  gHexMap.iSetFlags(kCell, CELL_SNOW);
  EXPECT_EQ(u.iWorkRateFor(COMMAND_RECLAIM, true), 17);
  EXPECT_EQ(u.iWorkRateFor(COMMAND_RECLAIM, false), 34);
  gHexMap.iSetFlags(kCell, CELL_FLOODED);
  // The flood comes on top of the snow, bringing 17 down to 9.
  EXPECT_EQ(u.iWorkRateFor(COMMAND_RECLAIM, true), 9);

  // Only the flood is lifted. The snow flag slows the work in the winter months, while from month
  // 3 the full rate applies. For example, 100 points begun in month 12 lose 17 in each of months
  // 12, 1 and 2, leaving 49, which take two more months at 34: five in total. Begun in month 3,
  // they take three.
  gHexMap.iClearFlags(kCell, CELL_FLOODED);
  const struct {
    int32_t month;
    int32_t work;
    int32_t months;
  } snowy[] = {{12, 100, 5}, {12, 40, 3}, {12, 10, 1}, {3, 100, 3}, {1, 100, 4}, {4, 400, 11 + 7}};
  for (const auto& c : snowy) {
    SCOPED_TRACE(testing::Message() << "month " << c.month << " work " << c.work);
    gGameState.iSetMonth(c.month);
    EXPECT_EQ(u.iWorkMonths(c.work, COMMAND_RECLAIM), c.months);
  }
  gGameState.iSetMonth(12);
  // No work gives -1, while an open-ended repair gives 0, so callers can tell the two apart. A
  // state of -1 stands for the unit's current order, hence the same 5 as for reclaiming.
  EXPECT_EQ(u.iWorkMonths(0, COMMAND_RECLAIM), -1);
  EXPECT_EQ(u.iWorkMonths(kOpenEndedRepair, COMMAND_RECLAIM), 0);
  EXPECT_EQ(u.iWorkMonths(100, -1), 5);
  EXPECT_EQ(u.iMonthsToFinish(), 5);
  EXPECT_EQ(gNoneUnit.iMonthsToFinish(), -1);
}

// A single upkeep must finish the work, change the feature, pay the leader's merit and clear the
// mission, its target and the remaining work. Later stages of paddies and towns earn more, 4, 7
// and then 12, while a church earns nothing.
TEST_F(Upkeep, FinishedWorksChangeTheMapAndEndTheMission) {
  leader->iSetPolitics(90);
  const struct {
    int32_t kind;
    int32_t state;
    int32_t terrain;
    int32_t featureBefore;
    int32_t featureAfter;
    int32_t merit;
  } cases[] = {
      {UNIT_FARMING, COMMAND_RECLAIM, TERRAIN_PLAIN, FEATURE_NONE, FEATURE_FIELD, 4},
      {UNIT_FARMING, COMMAND_RECLAIM, TERRAIN_MARSH, FEATURE_NONE, FEATURE_PADDY_1, 4},
      {UNIT_FARMING, COMMAND_RECLAIM, TERRAIN_MARSH, FEATURE_PADDY_1, FEATURE_PADDY_2, 7},
      {UNIT_FARMING, COMMAND_RECLAIM, TERRAIN_MARSH, FEATURE_PADDY_2, FEATURE_PADDY_3, 12},
      {UNIT_COMMERCE, COMMAND_BUILD_TOWN, TERRAIN_PLAIN, FEATURE_NONE, FEATURE_TOWN_1, 4},
      {UNIT_COMMERCE, COMMAND_BUILD_TOWN, TERRAIN_PLAIN, FEATURE_TOWN_1, FEATURE_TOWN_2, 7},
      {UNIT_COMMERCE, COMMAND_BUILD_TOWN, TERRAIN_PLAIN, FEATURE_TOWN_2, FEATURE_TOWN_3, 12},
      {UNIT_COMMERCE, COMMAND_BUILD_BARRIER, TERRAIN_ROAD_FIRST, FEATURE_NONE, FEATURE_BARRIER, 3},
      {UNIT_FARMING, COMMAND_FLOOD_CONTROL, TERRAIN_PLAIN, 40, 20, 6},
      {UNIT_FARMING, COMMAND_FLOOD_CONTROL, TERRAIN_PLAIN, 56, 64, 6},
      {UNIT_FARMING, COMMAND_FLOOD_CONTROL, TERRAIN_PLAIN, 50, 30, 6},
      {UNIT_FARMING, COMMAND_FLOOD_CONTROL, TERRAIN_PLAIN, 60, 68, 6},
      {UNIT_FARMING, COMMAND_FLOOD_CONTROL, TERRAIN_PLAIN, 20, 20, 6},
      {UNIT_BUILDING, COMMAND_BUILD_CASTLE, TERRAIN_PLAIN, FEATURE_NONE, FEATURE_BRANCH_CASTLE, 8},
      {UNIT_BUILDING, COMMAND_BUILD_VILLAGE, TERRAIN_PLAIN, FEATURE_NONE, FEATURE_VILLAGE, 6},
      {UNIT_BUILDING, COMMAND_BUILD_SMITHY, TERRAIN_PLAIN, FEATURE_NONE, FEATURE_SMITHY, 12},
      {UNIT_BUILDING, COMMAND_BUILD_CHURCH, TERRAIN_PLAIN, FEATURE_NONE, FEATURE_CHURCH, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " feature " << c.featureBefore);
    gHexMap.iSetTerrain(kCell, c.terrain);
    gHexMap.iSetFeature(kCell, c.featureBefore);
    // Merit adds up over the rows, so it starts from zero in each.
    leader->iSetMerit(0);
    // Five points are less than this leader does in a month, so the work ends in the first upkeep.
    MUnit& u = rWorker(c.kind, c.state, 5);
    u.vMonthlyUpkeep();
    EXPECT_EQ(gHexMap.iFeature(kCell), c.featureAfter);
    // A computer house's leader earns merit twice over.
    EXPECT_EQ(leader->iMerit(), 2 * c.merit);
    EXPECT_EQ(u.iMission(), COMMAND_NONE);
    EXPECT_EQ(u.iTargetKind(), TARGET_NONE);
    EXPECT_EQ(u.iWorkLeft(), 0);
  }
}

TEST_F(Upkeep, ABranchCastleAddsAFortUpToTheCastlesScale) {
  leader->iSetPolitics(90);
  gHexMap.iSetCastleNo(kCell, castleA->iId());
  castleA->iSetFortsMax(10);
  // One below the scale leaves room for exactly one fort: the first branch castle adds it, and the
  // second is finished without adding another.
  castleA->iSetForts(castleA->iScale() - 1);
  MUnit& u = rWorker(UNIT_BUILDING, COMMAND_BUILD_CASTLE, 5);
  u.vMonthlyUpkeep();
  EXPECT_EQ(castleA->iForts(), castleA->iScale());
  // Takes away the branch castle just built, so that the same cell is a bare site again.
  gHexMap.iSetFeature(kCell, FEATURE_NONE);
  MUnit& again = rWorker(UNIT_BUILDING, COMMAND_BUILD_CASTLE, 5);
  again.vMonthlyUpkeep();
  EXPECT_EQ(castleA->iForts(), castleA->iScale());
}

// The leader has the same politics and level as in the rate test, so one month does 34 of the 100
// points and leaves 66. The order stands until nothing is left.
TEST_F(Upkeep, WorkInProgressCountsDownAndTeachesTheLeader) {
  leader->iSetPolitics(60);
  leader->pWorkExperience(WORK_AGRICULTURE)->level = 2;
  MUnit& u = rWorker(UNIT_FARMING, COMMAND_RECLAIM, 100);
  u.vMonthlyUpkeep();
  EXPECT_EQ(u.iWorkLeft(), 66);
  EXPECT_EQ(u.iMission(), COMMAND_RECLAIM);
  // Two steps a month without the skill.
  EXPECT_EQ(leader->pWorkExperience(WORK_AGRICULTURE)->steps, 2);

  // A party without work left does nothing.
  u.iSetWorkLeft(0);
  u.vMonthlyUpkeep();
  EXPECT_EQ(leader->pWorkExperience(WORK_AGRICULTURE)->steps, 2);
}

TEST_F(Upkeep, AComputerLeaderLearnsTheSkillSilentlyAtLevelFive) {
  MWorkExperience* pair = leader->pWorkExperience(WORK_COMMERCE);
  // One step short of the end of level 4. The figures fit twelve steps to a level: 11 + 2 passes
  // it with 1 over, level five is turned into the skill and the level goes back to 0, and the next
  // month's single step makes 2.
  pair->level = 4;
  pair->steps = 11;
  MUnit& u = rWorker(UNIT_COMMERCE, COMMAND_NONE, 0);
  // Called directly, since a party without an order gets no experience through the monthly
  // upkeep's work.
  u.vCommerceExperience();
  EXPECT_TRUE(leader->bHasCommerceSkill());
  EXPECT_EQ(pair->level, 0);
  // With the skill only one step a month.
  u.vCommerceExperience();
  EXPECT_EQ(pair->steps, 2);
}

// The builders stay on land and the port rises on the bay cell they target. The finished port must
// drop the works mark and take the number of the unit's home castle, which the test never writes
// to the bay itself.
TEST_F(Upkeep, ABuiltPortBelongsToTheHomeCastle) {
  const MPoint bay(23, 22);
  gHexMap.iSetTerrain(bay, TERRAIN_BAY_FIRST);
  gHexMap.iSetFlags(bay, CELL_PORT_WORKS);
  leader->iSetPolitics(90);
  MUnit& u = world.unit(1, *leader, castleA, UNIT_BUILDING, kCell);
  u.iSetMission(COMMAND_BUILD_PORT, TARGET_CELL, iPackCell(bay), 1);
  u.vMonthlyUpkeep();
  EXPECT_EQ(gHexMap.iFeature(bay), FEATURE_PORT);
  EXPECT_FALSE(gHexMap.bHasPortWorks(bay));
  EXPECT_EQ(gHexMap.iCastleNo(bay), castleA->iId());
  EXPECT_EQ(u.iMission(), COMMAND_NONE);
}

// A month's repair costs 10 gold for each point of the castle's scale. It restores a fortieth of
// the missing defence plus 2: 900 / 40 + 2 = 24, so 100 becomes 124. The party keeps its order
// while defence is still missing.
TEST_F(Upkeep, CastleRepairs) {
  castleA->iSetDefenceMax(1000);
  castleA->iSetDefence(100);
  castleA->iSetGold(1000);
  const int32_t scale = castleA->iScale();
  MUnit& u = world.unit(1, *leader, castleA, UNIT_BUILDING, MPoint(21, 20));
  u.iSetMission(COMMAND_REPAIR, TARGET_CASTLE, castleA->iId(), kOpenEndedRepair);
  u.vMonthlyUpkeep();
  EXPECT_EQ(castleA->iGold(), 1000 - 10 * scale);
  EXPECT_EQ(castleA->iDefence(), 100 + 900 / 40 + 2);
  EXPECT_EQ(u.iMission(), COMMAND_REPAIR);

  // The computer's party goes home when the castle cannot pay.
  castleA->iSetGold(0);
  u.vMonthlyUpkeep();
  EXPECT_EQ(u.iMission(), COMMAND_ENTER_CASTLE);
  EXPECT_EQ(u.iTargetId(), castleA->iId());

  // A repair mission without the open-ended marker simply ends.
  u.iSetMission(COMMAND_REPAIR, TARGET_CASTLE, castleA->iId(), 10);
  u.vMonthlyUpkeep();
  EXPECT_EQ(u.iMission(), COMMAND_NONE);
}

TEST_F(Upkeep, AFinishedRepairSendsTheOtherRepairersOff) {
  castleA->iSetDefenceMax(1000);
  castleA->iSetDefence(998);  // (1000 - 998) / 40 + 2 = 2 more
  castleA->iSetGold(1000);
  const MPoint site = castleA->pPosition();
  // This party and the next stand on cells beside the castle, while the third is well away from
  // it. Only the place differs, as the three share the same order.
  MUnit& u = world.unit(1, *leader, castleA, UNIT_BUILDING, ptNext(site, 0));
  MUnit& other = world.unit(2, rRetainer(4, *castleA), castleA, UNIT_BUILDING, ptNext(site, 1));
  MUnit& far = world.unit(3, rRetainer(5, *castleA), castleA, UNIT_BUILDING, MPoint(30, 30));
  for (MUnit* w : {&u, &other, &far}) w->iSetMission(COMMAND_REPAIR, TARGET_CASTLE, castleA->iId(), kOpenEndedRepair);
  leader->iSetMerit(0);
  u.vMonthlyUpkeep();
  EXPECT_EQ(castleA->iDefence(), 1000);
  EXPECT_EQ(u.iMission(), COMMAND_NONE);
  EXPECT_EQ(other.iMission(), COMMAND_NONE);
  // Completion releases the repairers next to the castle only; a party elsewhere keeps its order.
  EXPECT_EQ(far.iMission(), COMMAND_REPAIR);
  // 2 for the repair and 2 for the other party, each doubled for the computer.
  EXPECT_EQ(leader->iMerit(), 8);
}

// The same empty treasury sends a computer's party home. A player's order must not be changed for
// him, so the party stays on it and the defence does not rise without payment.
TEST_F(Upkeep, APlayersRepairersWaitForGold) {
  houseA->bMarkPlayer();
  castleA->iSetDefenceMax(1000);
  castleA->iSetDefence(100);
  castleA->iSetGold(0);
  MUnit& u = world.unit(1, *leader, castleA, UNIT_BUILDING, MPoint(21, 20));
  u.iSetMission(COMMAND_REPAIR, TARGET_CASTLE, castleA->iId(), kOpenEndedRepair);
  u.vMonthlyUpkeep();
  EXPECT_EQ(u.iMission(), COMMAND_REPAIR);
  EXPECT_EQ(castleA->iDefence(), 100);
}

TEST_F(Upkeep, ARoninAtHisTargetPicksTheNextAndWalks) {
  MCommander& ronin = rLoner(9, STATUS_RONIN);
  MUnit& u = world.unit(1, ronin, nullptr, UNIT_RONIN, kCell);
  // The target is the cell he already stands on, so he counts as arrived when the month begins.
  u.iSetMission(COMMAND_ENTER_CASTLE, TARGET_CELL, iPackCell(kCell), 0);
  u.vMonthlyUpkeep();
  EXPECT_EQ(u.iMission(), COMMAND_ENTER_CASTLE);
  EXPECT_EQ(u.iTargetKind(), TARGET_CELL);
  // Which cell comes next is left open; the test asks only that it is a new one and that he has
  // left the old.
  EXPECT_NE(u.iTargetId(), iPackCell(kCell));
  EXPECT_FALSE(u.ptPosition() == kCell) << "he walks toward it at once";
}

}  // namespace
}  // namespace zmtest

namespace zmtest {
namespace {

// The real map window (made, not opened) shows where it was asked to look.
TEST_F(Upkeep, APlayersStarvingArmyIsShownOnTheMap) {
  // The window has to exist before the upkeep, since the test reads the change from its map
  // origin.
  vCreateSampleMapWindow(sh().root());
  houseA->bMarkPlayer();
  MUnit& u = rArmy(*leader, castleA, {100}, 0);
  u.vMonthlyUpkeep();
  // The map looked at the army's cell as it starved and was lost.
  const MPoint wanted = ptOriginForCell(kCell);
  // The origin is 0 when nothing has moved the map. If the wanted origin were 0 as well, the
  // comparisons below would pass without the map having turned to the army.
  ASSERT_NE(wanted.x, 0);
  EXPECT_EQ(gMapWindow.mapOrigin.x, wanted.x);
  EXPECT_EQ(gMapWindow.mapOrigin.y, wanted.y);
  EXPECT_EQ(u.iKind(), UNIT_MOVER);
}

// The same loss as in the test before, but houseA is not marked as a player's, so the map must
// stay at its first origin.
TEST_F(Upkeep, AComputerArmyIsNotShown) {
  vCreateSampleMapWindow(sh().root());
  MUnit& u = rArmy(*leader, castleA, {100}, 0);
  u.vMonthlyUpkeep();
  EXPECT_EQ(gMapWindow.mapOrigin.x, 0);
  EXPECT_EQ(gMapWindow.mapOrigin.y, 0);
}

}  // namespace
}  // namespace zmtest
