// The unit walk: the month's budget and its last overdrawing step, stops in an
// enemy's zone, the put-back of a unit that may not stay, army and navy at ports,
// trampled works, unreachable targets, given-up works and where attackers stand.
#include "tests/units/turn_fixture.h"
#include "units/reach_reuse.h"

namespace zmtest {
namespace {

class Walk : public TurnTest {
 protected:
  MCommander& rLeader(int32_t number, MCastle& castle) { return rRetainer(number, castle); }
};

TEST_F(Walk, AStepOverdrawsTheBudgetWhenAtLeastOnePointIsLeft) {
  const MPoint start(30, 30);
  const MPoint next = ptStep(start, DIR_DOWN_RIGHT);
  const MPoint goal = ptStep(next, DIR_DOWN_RIGHT);
  gHexMap.iSetTerrain(next, TERRAIN_MARSH);
  gHexMap.iSetTerrain(goal, TERRAIN_MARSH);
  MUnit& u = rUnit(1, rLeader(3, *castleA), castleA, UNIT_ARMY, start, {100});
  ASSERT_TRUE(gMarkLayer.bSearchUnitToTarget(u, goal, MARK_PASS_ENEMY | 0x40));
  int32_t budget = 1;
  EXPECT_TRUE(u.bStepToward(goal, budget));
  EXPECT_TRUE(bAt(u, next));
  EXPECT_EQ(budget, 1 - 6);
  EXPECT_FALSE(u.bStepToward(goal, budget)) << "nothing is left";
  EXPECT_TRUE(bAt(u, next));
  EXPECT_TRUE(gHexMap.bHasUnit(next));
  EXPECT_FALSE(gHexMap.bHasUnit(start));
}

TEST_F(Walk, AWalkEndsOnTheFirstCellNextToAnUnprotectedEnemyWithBudgetLeft) {
  houseA->bMarkPlayer();
  // A pass through the mountains: start, one cell, the cell by the enemy, two more.
  for (int32_t x = 24; x < 44; ++x) {
    for (int32_t y = 18; y < 40; ++y) gHexMap.iSetTerrain(MPoint(x, y), TERRAIN_MOUNTAINS);
  }
  MPoint pass[5] = {MPoint(30, 36)};
  for (int32_t i = 1; i < 5; ++i) pass[i] = ptStep(pass[i - 1], DIR_UP_RIGHT);
  for (const MPoint& p : pass) gHexMap.iSetTerrain(p, TERRAIN_PLAIN);
  MCommander& a = rLeader(3, *castleA);
  MCommander& b = rLeader(4, *castleB);
  for (const bool enemy : {false, true}) {
    SCOPED_TRACE(enemy ? "enemy by the pass" : "free pass");
    MUnit& u = rUnit(1, a, castleA, UNIT_ARMY, pass[0], {100});
    if (enemy) rUnit(2, b, castleB, UNIT_ARMY, ptStep(pass[2], DIR_UP_LEFT), {100});
    u.iMoveAlongPath(pass[4]);
    // Four plain cells cost the whole budget of twelve; by the enemy it stops after two.
    EXPECT_TRUE(bAt(u, enemy ? pass[2] : pass[4]));
    gHexMap.iClearFlags(u.ptPosition(), CELL_UNIT);
  }
}

// Moved at once onto a port, the army became a navy; put back on land it is an army
// again, not a navy ashore.
TEST_F(Walk, AnArmyThatMayNotStayIsPutBackAsItWasWhenTheMonthBegan) {
  const MPoint start(30, 30);
  const MPoint goal(32, 30);
  gHexMap.iSetTerrain(goal, TERRAIN_BAY_FIRST);
  gHexMap.iSetFeature(goal, FEATURE_PORT);
  MUnit& u = rUnit(1, rLeader(3, *castleA), castleA, UNIT_ARMY, start, {100});
  u.bSetFacing(DIR_DOWN_LEFT);
  // Another army stands on the goal before the map knows of it.
  rUnit(2, rLeader(4, *castleA), castleA, UNIT_NAVY, goal, {100});
  gHexMap.iClearFlags(goal, CELL_UNIT);
  EXPECT_EQ(u.iMoveAlongPath(goal), 0);
  EXPECT_TRUE(bAt(u, start));
  EXPECT_EQ(u.iFacing(), DIR_DOWN_LEFT);
  EXPECT_EQ(u.iKind(), UNIT_ARMY);
  EXPECT_TRUE(gHexMap.bHasUnit(start));
}

TEST_F(Walk, WhoMayShareACell) {
  const struct {
    int32_t kind;
    int32_t other;
    bool may;
  } cases[] = {
      {UNIT_ARMY, UNIT_ARMY, false}, {UNIT_ARMY, UNIT_FARMING, false}, {UNIT_ARMY, UNIT_SPY, true},
      {UNIT_SPY, UNIT_ARMY, true},   {UNIT_MOVER, UNIT_NAVY, true},    {UNIT_TRANSPORT, UNIT_BUILDING, false},
  };
  MCommander& a = rLeader(3, *castleA);
  MCommander& b = rLeader(4, *castleA);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " with " + std::to_string(c.other));
    MUnit& u = rUnit(1, a, nullptr, c.kind, MPoint(30, 30));
    rUnit(2, b, nullptr, c.other, MPoint(30, 30));
    EXPECT_EQ(u.bMayStayOnCell(), c.may);
  }
}

TEST_F(Walk, PortsTurnArmiesIntoNaviesAndBack) {
  const MPoint land(30, 30);
  const MPoint port = ptStep(land, DIR_UP_RIGHT);
  const MPoint shore = ptStep(port, DIR_UP_RIGHT);
  gHexMap.iSetTerrain(port, TERRAIN_BAY_FIRST);
  gHexMap.iSetFeature(port, FEATURE_PORT);
  MUnit& u = rUnit(1, rLeader(3, *castleA), castleA, UNIT_ARMY, land, {100});
  ASSERT_TRUE(gMarkLayer.bSearchUnitToTarget(u, shore, MARK_PASS_ENEMY | 0x40));
  int32_t budget = 12;
  ASSERT_TRUE(u.bStepToward(shore, budget));
  EXPECT_TRUE(bAt(u, port));
  EXPECT_EQ(u.iKind(), UNIT_NAVY) << "onto the port from land";
  EXPECT_FALSE(u.bStepToward(shore, budget)) << "arrived";
  EXPECT_TRUE(bAt(u, shore));
  EXPECT_EQ(u.iKind(), UNIT_ARMY) << "off the port onto land";
}

TEST_F(Walk, AForeignArmyTramplesTheWorksOfTheLandItEndsOnButNeverARoad) {
  const MPoint cell(30, 30);
  const struct {
    const char* name;
    int32_t kind;
    MCastle* land;
    bool road;
    int32_t after;
  } cases[] = {
      {"enemy land", UNIT_ARMY, nullptr, false, FEATURE_PADDY_2},
      {"no castle's land", UNIT_ARMY, nullptr, false, FEATURE_PADDY_2},
      {"a road", UNIT_ARMY, nullptr, true, FEATURE_PADDY_3},
      {"own land", UNIT_ARMY, castleA, false, FEATURE_PADDY_3},
      {"a navy", UNIT_NAVY, nullptr, false, FEATURE_PADDY_3},
  };
  MCommander& a = rLeader(3, *castleA);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.name);
    gHexMap.iSetTerrain(cell, c.road ? TERRAIN_ROAD_FIRST : TERRAIN_PLAIN);
    gHexMap.iSetFeature(cell, FEATURE_PADDY_3);
    gHexMap.iSetCastleNo(cell, c.land != nullptr ? c.land->iId() : i == 0 ? castleB->iId() : 0);
    MUnit& u = rUnit(1, a, castleA, c.kind, cell, {100});
    u.vTrampleFeature();
    EXPECT_EQ(gHexMap.iFeature(cell), c.after);
  }
}

// An earlier search's marks lead elsewhere; with no path to the island the unit takes
// at most the one step to a free neighbour that the walk allows.
TEST_F(Walk, AnUnreachableTargetNeverSendsTheUnitAlongAnEarlierSearchsMarks) {
  const MPoint island(50, 36);
  for (int32_t d = 0; d < 4; ++d) gHexMap.iSetTerrain(ptStep(island, d), TERRAIN_MOUNTAINS);
  MUnit& other = rUnit(2, rLeader(4, *castleA), castleA, UNIT_ARMY, MPoint(34, 30), {100});
  ASSERT_TRUE(gMarkLayer.bSearchUnitToTarget(other, MPoint(30, 30), MARK_PASS_ENEMY | 0x40));
  MUnit& u = rUnit(1, rLeader(3, *castleA), castleA, UNIT_ARMY, MPoint(30, 30), {100});
  u.iMoveAlongPath(island);
  EXPECT_LE(gHexMap.iDistance(u.ptPosition(), MPoint(30, 30)), 1);
  EXPECT_TRUE(gHexMap.bHasUnit(u.ptPosition()));
}

TEST_F(Walk, AMoveAwayFromTheSiteGivesUpTheWorkExceptAbolishingAndDemolishing) {
  const struct {
    int32_t state;
    int32_t workAfter;
  } cases[] = {{COMMAND_RECLAIM, 0}, {COMMAND_BUILD_TOWN, 0}, {COMMAND_ABOLISH_BARRIER, 50}, {COMMAND_DEMOLISH, 50}};
  MCommander& a = rLeader(3, *castleA);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    const MPoint start(30, 30);
    MUnit& u = rUnit(1, a, castleA, UNIT_BUILDING, start);
    u.iSetMission(c.state, TARGET_CELL, iPackCell(start), 50);
    u.iMoveAlongPath(MPoint(30, 26));
    EXPECT_FALSE(bAt(u, start));
    EXPECT_EQ(u.iWorkLeft(), c.workAfter);
    gHexMap.iClearFlags(u.ptPosition(), CELL_UNIT);
  }
}

TEST_F(Walk, AnAttackerOrderedAgainstAUnitStandsBehindItWhenItCan) {
  const MPoint enemyAt(32, 30);
  MUnit& enemy = rUnit(2, rLeader(4, *castleB), castleB, UNIT_ARMY, enemyAt, {100});
  enemy.bSetFacing(DIR_UP_RIGHT);
  MUnit& u = rUnit(1, rLeader(3, *castleA), castleA, UNIT_ARMY, MPoint(30, 30), {1000});
  u.iSetMission(COMMAND_ATTACK, TARGET_UNIT, 2, 0);
  u.bSetOwnDestination();
  const MPoint chosen = u.ptChooseDestination(enemyAt);
  const MPoint behind = ptStep(enemyAt, (DIR_UP_RIGHT + 2) % 4);
  EXPECT_EQ(chosen.x, behind.x);
  EXPECT_EQ(chosen.y, behind.y);
}

// The choice of where to stand notes its reach search for the walk; the note holds
// only while the layer is untouched and the unit still stands where it searched, and
// a walk that uses it ends where the walk that searches again ends.
TEST_F(Walk, TheReachMarksOfTheDestinationChoiceServeTheWalkOnlyWhileUntouched) {
  const MPoint enemyAt(32, 30);
  const MPoint start(30, 30);
  MUnit& enemy = rUnit(2, rLeader(4, *castleB), castleB, UNIT_ARMY, enemyAt, {100});
  enemy.bSetFacing(DIR_UP_RIGHT);
  MUnit& u = rUnit(1, rLeader(3, *castleA), castleA, UNIT_ARMY, start, {1000});
  u.iSetMission(COMMAND_ATTACK, TARGET_UNIT, 2, 0);
  u.bSetOwnDestination();

  MReachNote note;
  bool answer = false;
  EXPECT_FALSE(note.bHolds(u, answer)) << "nothing noted yet";
  const MPoint chosen = u.ptChooseDestination(enemyAt, &note);
  ASSERT_TRUE(note.bHolds(u, answer));
  EXPECT_TRUE(answer);
  EXPECT_FALSE(note.bHolds(enemy, answer)) << "another unit's walk";
  const uint64_t kept = gMarkLayer.uDigest();
  ASSERT_TRUE(gMarkLayer.bSearchFromUnit(u, false));
  EXPECT_EQ(gMarkLayer.uDigest(), kept) << "the walk's own search leaves the same marks";
  EXPECT_FALSE(note.bHolds(u, answer)) << "a later search";

  // The walk with the note (checked against a search again) and without it.
  gCheckReachReuse = 1;
  MReachNote fresh;
  EXPECT_EQ(u.ptChooseDestination(enemyAt, &fresh), chosen);
  u.iMoveAlongPath(chosen, fresh);
  const MPoint withNote = u.ptPosition();
  EXPECT_NE(withNote, start);
  EXPECT_FALSE(fresh.bHolds(u, answer)) << "the unit stands elsewhere and the layer moved on";
}

}  // namespace
}  // namespace zmtest
