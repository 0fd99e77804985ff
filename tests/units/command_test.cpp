// The command table's rows, the menus of the unit kinds and the availability tests,
// family by family, from the menu and on arrival.
#include <algorithm>
#include <set>
#include <vector>

#include "world/game_state.h"
#include "tests/units/unit_fixture.h"
#include "units/unit_commands.h"

namespace zmtest {
namespace {

// Checks the command tables, which share one row number per command, and asks the availability
// tests what a unit may do. One test function serves both modes: the menu asks what the unit's
// place and state allow, while arrival may also ask for gold, gifts or diplomatic standing. The
// tests place units on a prepared map, call world.finish(), and then change one condition at a
// time, so each changed answer has a single cause.
constexpr int32_t kMenu = COMMAND_MODE_INPUT;
constexpr int32_t kArrival = COMMAND_MODE_ARRIVAL;

// The cell is a copy that bStepCell moves in place, so the caller's own cell stays put. The step's
// result is dropped, so use this only where a neighbour exists in that direction.
MPoint ptStep(MPoint cell, int32_t dir) {
  bStepCell(cell, dir);
  return cell;
}

// The array has room for every row of the table; only the first n entries are filled, and the rest
// must not be read.
std::vector<int32_t> Offered(const MUnit& unit) {
  int32_t rows[kUnitCommandCount];
  const int32_t n = iOfferedCommands(unit, rows);
  return std::vector<int32_t>(rows, rows + n);
}

// Left-out targets are passed as empty handles, and the test then looks for a target around the
// unit. The row is used as an index unchecked, so it must lie below kUnitCommandCount;
// TheTableRows checks that no entry in that range is null.
bool bTest(int32_t row, const MUnit& unit, int32_t mode, const MCommanderHandle& person = MCommanderHandle(),
           const MCastleHandle& castle = MCastleHandle()) {
  return gCommandTests[row](unit, mode, person, castle);
}

class Commands : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    for (int32_t x = 10; x < 60; ++x) {
      for (int32_t y = 10; y < 40; ++y) {
        const MPoint cell(x, y);
        // Only cells still unset are filled, so terrain and land that the base fixture gave out
        // survive. The rest is split at column 30: a free cell at x 25 goes to castle 1, one at x
        // 40 to castle 2.
        if (gHexMap.iTerrain(cell) == TERRAIN_NONE) gHexMap.iSetTerrain(cell, TERRAIN_PLAIN);
        if (gHexMap.iCastleNo(cell) == 0) gHexMap.iSetCastleNo(cell, x < 30 ? 1 : 2);
      }
    }
    // April lies outside the flood season, so FloodAttack has to set its own month.
    gGameState.iSetMonth(4);
  }
  // A unit of the castle's house standing on the cell, marked on the map.
  MUnit& rUnit(int32_t number, MCastle& home, int32_t kind, MPoint cell) {
    // Leaders are numbered from 101 up, clear of the persons 50, 60 and 70 that single tests
    // create.
    MUnit& u = world.unit(number, rRetainer(100 + number, home), &home, kind, cell);
    // The flag belongs to the map, not to the unit. A test that moves an army away must clear it
    // separately, as FloodAttack does.
    gHexMap.iSetFlags(cell, CELL_UNIT);
    // This relies on the order of the kinds: those up to UNIT_NAVY get soldiers here, the later
    // ones none.
    if (kind <= UNIT_NAVY) {
      u.iSetSectionTroopType(0, TROOP_FOOT);
      u.iSetSectionSoldiers(0, 100);
    }
    return u;
  }
};

TEST_F(Commands, TheTableRows) {
  // A few fixed ids spread over the table: a row inserted or dropped above one of them would shift
  // it and fail here.
  EXPECT_EQ(gUnitCommandIds[COMMAND_ATTACK], 186);
  EXPECT_EQ(gUnitCommandIds[COMMAND_SCHEME], 282);
  EXPECT_EQ(gUnitCommandIds[COMMAND_PERSUADE], 231);
  EXPECT_EQ(gUnitCommandIds[COMMAND_END], 272);
  EXPECT_EQ(gUnitCommandIds[COMMAND_ENTER_CASTLE], 277);
  for (int32_t row = 0; row < kUnitCommandCount; ++row) {
    EXPECT_NE(gCommandTests[row], nullptr) << row;
    // Landing and embarking are never executed through the table; attacks, the church
    // and the commands 38 to 43 have no mission to carry on arrival.
    const bool noExecutor = row == COMMAND_LAND || row == COMMAND_EMBARK;
    const bool noHandler = row == COMMAND_ATTACK || row == COMMAND_BUILD_CHURCH || row >= COMMAND_LAND;
    // Comparing the two truth values catches both mistakes, a missing function and one where none
    // belongs.
    EXPECT_EQ(gCommandExecutors[row] == nullptr, noExecutor) << row;
    EXPECT_EQ(gCommandArrivalHandlers[row] == nullptr, noHandler) << row;
  }
}

TEST_F(Commands, MenuRangesPerKind) {
  for (int32_t kind = 0; kind < kUnitKindCount; ++kind) {
    SCOPED_TRACE(kind);
    int32_t rows[kUnitCommandCount];
    const int32_t n = iCommandMenuRows(kind, rows);
    const std::vector<int32_t> got(rows, rows + n);
    std::vector<int32_t> want;
    // Agent kinds start at UNIT_SPY and have 28 rows, 16 to 43. The other kinds have 22: rows 0 to
    // 15, then the shared rows 38 to 43. The comparison below checks the order too.
    if (kind >= UNIT_SPY) {
      for (int32_t r = 16; r <= 43; ++r) want.push_back(r);
    } else {
      for (int32_t r = 0; r <= 15; ++r) want.push_back(r);
      for (int32_t r = 38; r <= 43; ++r) want.push_back(r);
    }
    EXPECT_EQ(got, want);
  }
}

TEST_F(Commands, MenusOfferWhatTheKindMay) {
  // Everything a map can hold around the units: towns, barriers, churches, a bay.
  gHexMap.iSetTerrain(MPoint(24, 21), TERRAIN_ROAD_FIRST);
  // The builder is placed on this very cell, so abolishing a barrier is missing from his menu even
  // where a barrier stands.
  gHexMap.iSetFeature(MPoint(25, 22), FEATURE_BARRIER);
  gHexMap.iSetFeature(MPoint(26, 22), FEATURE_CHURCH);
  gHexMap.iSetTerrain(MPoint(27, 22), TERRAIN_BAY_FIRST);
  MUnit& army = rUnit(1, *castleA, UNIT_ARMY, MPoint(21, 21));
  MUnit& farm = rUnit(2, *castleA, UNIT_FARMING, MPoint(23, 22));
  MUnit& spy = rUnit(3, *castleA, UNIT_SPY, MPoint(39, 20));
  MUnit& builder = rUnit(4, *castleA, UNIT_BUILDING, MPoint(25, 22));
  MUnit& mover = rUnit(5, *castleA, UNIT_MOVER, MPoint(26, 23));
  MUnit& merchant = rUnit(6, *castleA, UNIT_COMMERCE, MPoint(24, 21));
  // Without this army beside the spy there would be no unit for the plot checked further down.
  MUnit& enemy = rUnit(7, *castleB, UNIT_ARMY, ptStep(spy.ptPosition(), 3));
  world.finish();

  const std::set<int32_t> always = {COMMAND_DELEGATE, COMMAND_DETAILS, COMMAND_CANCEL, COMMAND_END};
  for (MUnit* u : {&army, &farm, &spy, &builder, &mover, &merchant, &enemy}) {
    SCOPED_TRACE(u->iKind());
    const std::vector<int32_t> rows = Offered(*u);
    const std::set<int32_t> got(rows.begin(), rows.end());
    for (int32_t r : always) EXPECT_TRUE(got.count(r)) << r;
    for (int32_t r : {COMMAND_ABOLISH_BARRIER, COMMAND_BUILD_CHURCH, COMMAND_LAND, COMMAND_EMBARK}) {
      EXPECT_FALSE(got.count(r)) << r;
    }
    for (int32_t r : rows) {
      // These are bounds on each family rather than full lists, because what else is offered
      // depends on the surroundings.
      if (u->bIsAgentKind()) {
        EXPECT_GE(r, COMMAND_BETRAY);
      }
      if (u->bIsArmyOrNavy()) {
        EXPECT_FALSE(r >= COMMAND_BETRAY && r <= COMMAND_WIN_OVER) << r;
      }
      if (u->bIsFarming()) {
        EXPECT_TRUE(r == COMMAND_RECLAIM || r == COMMAND_FLOOD_CONTROL || always.count(r)) << r;
      }
    }
  }
  // The mover has no works or plots of its own, so exactly the four rows every unit gets remain,
  // in table order.
  EXPECT_EQ(Offered(mover), std::vector<int32_t>({40, 41, 42, 43}));
  // The spy beside the enemy army may plot against it.
  const std::vector<int32_t> spyRows = Offered(spy);
  EXPECT_NE(std::find(spyRows.begin(), spyRows.end(), COMMAND_DISRUPT), spyRows.end());
  // The commerce party on a road of its own land may raise a barrier.
  const std::vector<int32_t> merchantRows = Offered(merchant);
  EXPECT_NE(std::find(merchantRows.begin(), merchantRows.end(), COMMAND_BUILD_BARRIER), merchantRows.end());

  // Once the leader has acted only 委任, 詳細 and 終了 remain.
  for (MUnit* u : {&army, &farm, &spy, &builder, &mover}) {
    // The mark is set on the leader, not on the unit. Row 42, cancel, is the one of the four
    // common rows that then disappears.
    u->pLeader()->bSetActed();
    EXPECT_EQ(Offered(*u), std::vector<int32_t>({40, 41, 43})) << u->iKind();
  }
}

// Surrounds a castle of house B with armies of house A so that a flood attack is possible, then
// lets each test take away one condition. Four armies, in directions 0 to 3, are enough here to
// close every way out.
class FloodAttack : public Commands {
 protected:
  void SetUp() override {
    Commands::SetUp();
    floodable = &rCastleOnMap(4, houseB, MPoint(40, 30));
    // Unit 1 + dir ends up in gUnits[dir], so gUnits[0] is the attacker and gUnits[3] holds
    // direction 3. The tests below depend on this.
    for (int32_t dir = 0; dir < 4; ++dir) rUnit(1 + dir, *castleA, UNIT_ARMY, ptStep(floodable->pPosition(), dir));
    world.finish();
    // Gold, defence and month all start well inside what the attack needs, so a refusal can only
    // come from what a test changes.
    castleA->iSetGold(2000);
    floodable->iSetDefence(50);
    gGameState.iSetMonth(7);
  }
  MUnit& attacker() { return gUnits[0]; }
  MCastle* floodable = nullptr;
};

TEST_F(FloodAttack, OnlyInSummerWithEveryWayOutHeld) {
  for (int32_t month = 1; month <= 12; ++month) {
    gGameState.iSetMonth(month);
    // Only months 6, 7 and 8 pass, in the menu and on arrival alike.
    const bool summer = month >= 6 && month <= 8;
    EXPECT_EQ(bTest(COMMAND_FLOOD_ATTACK, attacker(), kMenu), summer) << month;
    EXPECT_EQ(bTest(COMMAND_FLOOD_ATTACK, attacker(), kArrival, MCommanderHandle(), *floodable), summer) << month;
  }
  // The loop ends in December. Without this reset, every refusal below would come from the season
  // and prove nothing.
  gGameState.iSetMonth(7);
  // A target person alone names no castle.
  EXPECT_FALSE(bTest(COMMAND_FLOOD_ATTACK, attacker(), kMenu, *lordB));
  // On arrival the castle must still stand and the home castle pay.
  castleA->iSetGold(999);
  // The menu does not look at the gold, so 999 still offers the attack, while arrival needs 1000.
  EXPECT_TRUE(bTest(COMMAND_FLOOD_ATTACK, attacker(), kMenu));
  EXPECT_FALSE(bTest(COMMAND_FLOOD_ATTACK, attacker(), kArrival));
  castleA->iSetGold(1000);
  // The gold is back at 1000 first, so a defence of 1 is the only reason left for the refusal.
  floodable->iSetDefence(1);
  EXPECT_FALSE(bTest(COMMAND_FLOOD_ATTACK, attacker(), kArrival));
  floodable->iSetDefence(50);
  EXPECT_TRUE(bTest(COMMAND_FLOOD_ATTACK, attacker(), kArrival));
  // A player's army that moved this month cannot flood.
  attacker().bSetMovedThisMonth();
  // This comes last because the moved mark is not cleared again.
  EXPECT_FALSE(bTest(COMMAND_FLOOD_ATTACK, attacker(), kMenu));
}

TEST_F(FloodAttack, OneOpenMeadowOrFriendlyArmyIsEnough) {
  MUnit& last = gUnits[3];
  const MPoint cell = last.ptPosition();
  last.vSetPosition(MPoint(12, 12));
  // Moving the army and clearing the cell's flag are two separate steps; together they leave one
  // way out open while the other three stay held.
  gHexMap.iClearFlags(cell, CELL_UNIT);
  EXPECT_FALSE(bTest(COMMAND_FLOOD_ATTACK, attacker(), kMenu));
  // An impassable cell needs no army.
  gHexMap.iSetTerrain(cell, TERRAIN_MOUNTAINS);
  EXPECT_TRUE(bTest(COMMAND_FLOOD_ATTACK, attacker(), kMenu));
  // An army of the castle's own house there keeps a way open.
  gHexMap.iSetTerrain(cell, TERRAIN_PLAIN);
  // The cell is occupied again, but by house B, so the answer depends on whose army stands there
  // and not just on the flag.
  rUnit(5, *castleB, UNIT_ARMY, cell);
  world.finish();
  EXPECT_FALSE(bTest(COMMAND_FLOOD_ATTACK, attacker(), kMenu));
}

TEST_F(Commands, AttackAfterMovingOnlyAtUnits) {
  // The army stands between castle B and the enemy army, next to both, so either can be named as
  // its target from the same cell.
  MUnit& army = rUnit(1, *castleA, UNIT_ARMY, ptStep(castleB->pPosition(), 0));
  MUnit& enemy = rUnit(2, *castleB, UNIT_ARMY, ptStep(army.ptPosition(), 0));
  world.finish();
  ASSERT_TRUE(gHexMap.bAdjacent(army.ptPosition(), enemy.ptPosition()));
  EXPECT_TRUE(bTest(COMMAND_ATTACK, army, kMenu, MCommanderHandle(), *castleB));
  EXPECT_TRUE(bTest(COMMAND_ATTACK, army, kMenu, enemy.pLeader()));
  // From here the castle drops out as a target while the enemy unit stays one. With no target
  // named, the attack is still offered because of that unit.
  army.bSetMovedThisMonth();
  EXPECT_FALSE(bTest(COMMAND_ATTACK, army, kMenu, MCommanderHandle(), *castleB));
  EXPECT_TRUE(bTest(COMMAND_ATTACK, army, kMenu, enemy.pLeader()));
  EXPECT_TRUE(bTest(COMMAND_ATTACK, army, kMenu));
  // An own house's person or a castle of the own house is no target.
  EXPECT_FALSE(bTest(COMMAND_ATTACK, army, kMenu, *lordA));
  // A unit unable to act attacks nothing.
  army.bSetCannotAct();
  // Being unable to act goes further than having moved: the unit target that was still allowed
  // above is now refused too.
  EXPECT_FALSE(bTest(COMMAND_ATTACK, army, kMenu, enemy.pLeader()));
}

TEST_F(Commands, ALineageThirtySevenArmySparesIkkoOnArrivalOnly) {
  MUnit& army = rUnit(1, *castleA, UNIT_ARMY, MPoint(25, 25));
  MCommander& monk = rLoner(50, STATUS_IKKO);
  // This army has no home castle, which the fixture's helper requires, so its soldiers and the map
  // flag are set by hand.
  MUnit& ikko = world.unit(2, monk, nullptr, UNIT_ARMY, ptStep(army.ptPosition(), 1));
  ikko.iSetSectionSoldiers(0, 100);
  gHexMap.iSetFlags(ikko.ptPosition(), CELL_UNIT);
  world.finish();
  army.pLeader()->iSetLineage(37);
  EXPECT_TRUE(bTest(COMMAND_ATTACK, army, kMenu, monk));
  EXPECT_FALSE(bTest(COMMAND_ATTACK, army, kArrival, monk));
  // Only the lineage changes between the two arrival checks, so it alone explains why the second
  // is allowed.
  army.pLeader()->iSetLineage(3);
  EXPECT_TRUE(bTest(COMMAND_ATTACK, army, kArrival, monk));
}

TEST_F(Commands, OccupyingAnAlliedPortIsOfferedButRefusedOnArrival) {
  MCastle& allied = rCastleOnMap(5, houseB, MPoint(50, 35));
  // The alliance has to stand before the port is tested, since it is what separates the menu's yes
  // from the refusal on arrival.
  world.ally(*houseA, *houseB);
  const MPoint port(45, 33);
  gHexMap.iSetFeature(port, FEATURE_PORT);
  gHexMap.iSetCastleNo(port, allied.iId());
  MUnit& army = rUnit(1, *castleA, UNIT_ARMY, port);
  world.finish();
  EXPECT_TRUE(bTest(COMMAND_OCCUPY, army, kMenu));
  EXPECT_FALSE(bTest(COMMAND_OCCUPY, army, kArrival));
  // The port now lies in the army's own land, so there is nothing to occupy.
  gHexMap.iSetCastleNo(port, castleA->iId());
  EXPECT_FALSE(bTest(COMMAND_OCCUPY, army, kMenu));
  gHexMap.iSetFeature(port, FEATURE_NONE);
  // The land goes back to the ally, so this refusal can only come from the missing port.
  gHexMap.iSetCastleNo(port, allied.iId());
  EXPECT_FALSE(bTest(COMMAND_OCCUPY, army, kMenu));
}

TEST_F(Commands, WorksInProgressAreNotOfferedAgainButDemolitionIs) {
  const MPoint cell(22, 25);
  gHexMap.iSetFeature(cell, FEATURE_VILLAGE);
  MUnit& builder = rUnit(1, *castleA, UNIT_BUILDING, MPoint(22, 24));
  world.finish();
  // The builder starts on the neighbouring cell and is moved here directly, so the checks below
  // ask about this cell.
  builder.vSetPosition(cell);
  gHexMap.iSetFeature(cell, FEATURE_NONE);
  EXPECT_TRUE(bTest(COMMAND_BUILD_VILLAGE, builder, kMenu));
  builder.iSetMission(COMMAND_BUILD_VILLAGE, TARGET_CELL, iPackCell(cell), 50);
  // The cell would still take a village; the builder's own mission for the same work is what
  // removes the offer.
  EXPECT_FALSE(bTest(COMMAND_BUILD_VILLAGE, builder, kMenu));
  gHexMap.iSetFeature(cell, FEATURE_VILLAGE);
  builder.iSetMission(COMMAND_DEMOLISH, TARGET_CELL, iPackCell(cell), 50);
  // Demolition under way on the same cell is still offered, unlike the building work above.
  EXPECT_TRUE(bTest(COMMAND_DEMOLISH, builder, kMenu));
  // The village's gold is asked only on arrival.
  gHexMap.iSetFeature(cell, FEATURE_NONE);
  // The mission is cleared first, or the work in progress would refuse the village whatever the
  // gold.
  builder.iSetMission(COMMAND_NONE, TARGET_NONE, 0, 0);
  castleA->iSetGold(399);
  EXPECT_TRUE(bTest(COMMAND_BUILD_VILLAGE, builder, kMenu));
  EXPECT_FALSE(bTest(COMMAND_BUILD_VILLAGE, builder, kArrival));
  // The price is met exactly: 399 is refused on arrival and 400 is enough.
  castleA->iSetGold(400);
  EXPECT_TRUE(bTest(COMMAND_BUILD_VILLAGE, builder, kArrival));
  // Not in another house's land, and gunsmiths only for a house that has them.
  gHexMap.iSetCastleNo(cell, castleB->iId());
  EXPECT_FALSE(bTest(COMMAND_BUILD_VILLAGE, builder, kMenu));
  // The land is given back before the smithy is asked about, so only the missing gunsmith mark can
  // refuse it.
  gHexMap.iSetCastleNo(cell, castleA->iId());
  EXPECT_FALSE(bTest(COMMAND_BUILD_SMITHY, builder, kMenu));
  houseA->bMarkGunsmiths();
  EXPECT_TRUE(bTest(COMMAND_BUILD_SMITHY, builder, kMenu));
}

TEST_F(Commands, ReclaimCosts) {
  const struct {
    int32_t terrain;
    int32_t feature;
    int32_t result;
  } cases[] = {
      {TERRAIN_HILLS, FEATURE_NONE, FEATURE_FIELD},
      {TERRAIN_HILLS, FEATURE_PADDY_3, FEATURE_FIELD},
      {TERRAIN_PLAIN, FEATURE_NONE, FEATURE_FIELD},
      {TERRAIN_PLAIN, FEATURE_FIELD, -1},
      {TERRAIN_PLAIN, FEATURE_PADDY_3, -1},
      {TERRAIN_MOUNTAINS, FEATURE_NONE, -1},
      {TERRAIN_PLAIN, FEATURE_GOLD_1, -1},
  };
  const MPoint cell(25, 30);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "terrain " << c.terrain << " feature " << c.feature);
    gHexMap.iSetTerrain(cell, c.terrain);
    gHexMap.iSetFeature(cell, c.feature);
    // The start value of -5 is neither of the expected costs, so the function has to write the
    // cost even when it refuses.
    int32_t cost = -5;
    EXPECT_EQ(iReclaimCost(cell, cost), c.result);
    // A refusal costs 0 and any reclaiming 200. A third-level paddy becomes a field on hills for
    // 200, but on plain it is left alone, with result -1 and cost 0.
    EXPECT_EQ(cost, c.result == -1 ? 0 : 200);
  }
  gHexMap.iSetTerrain(cell, TERRAIN_PLAIN);
  gHexMap.iSetFeature(cell, FEATURE_TOWN_3);
  int32_t cost = 0;
  // Towns grow one step at a time: level 3 has no next step, level 1 becomes level 2 for 200, and
  // a paddy starts at level 1.
  EXPECT_EQ(iBuildTownCost(cell, cost), -1);
  gHexMap.iSetFeature(cell, FEATURE_TOWN_1);
  EXPECT_EQ(iBuildTownCost(cell, cost), FEATURE_TOWN_2);
  EXPECT_EQ(cost, 200);
  gHexMap.iSetFeature(cell, FEATURE_PADDY_2);
  EXPECT_EQ(iBuildTownCost(cell, cost), FEATURE_TOWN_1);
}

TEST_F(Commands, ASpyOnWaterPlotsOnlyAgainstUnits) {
  const MPoint water = ptStep(castleB->pPosition(), 2);
  // The cell beside castle B is turned to sea and back under a spy who does not move, so the
  // terrain alone decides the answers.
  gHexMap.iSetTerrain(water, TERRAIN_SEA);
  MUnit& spy = rUnit(1, *castleA, UNIT_SPY, water);
  MCommander& general = rRetainer(60, *castleB);
  world.finish();
  // Castle B is held by its daimyo: incite is the plot against it, from land only.
  EXPECT_FALSE(bTest(COMMAND_INCITE, spy, kMenu, MCommanderHandle(), *castleB));
  EXPECT_FALSE(bTest(COMMAND_BETRAY, spy, kMenu, MCommanderHandle(), *castleB));
  EXPECT_FALSE(bTest(COMMAND_BETRAY, spy, kMenu));
  gHexMap.iSetTerrain(water, TERRAIN_PLAIN);
  // On land, both plots against castle B open up from the same cell that refused them as sea.
  EXPECT_TRUE(bTest(COMMAND_INCITE, spy, kMenu, MCommanderHandle(), *castleB));
  EXPECT_TRUE(bTest(COMMAND_BETRAY, spy, kMenu, MCommanderHandle(), *castleB));
  gHexMap.iSetTerrain(water, TERRAIN_SEA);
  // An enemy navy beside the spy on the water can be plotted against.
  const MPoint sea = ptStep(water, 2);
  gHexMap.iSetTerrain(sea, TERRAIN_SEA);
  // The navy needs this particular general as its leader, so the fixture's helper, which makes its
  // own, cannot be used. Soldiers and flag follow by hand, and finish is called again for the
  // added unit.
  MUnit& navy = world.unit(2, general, castleB, UNIT_NAVY, sea);
  navy.iSetSectionSoldiers(0, 100);
  gHexMap.iSetFlags(sea, CELL_UNIT);
  world.finish();
  EXPECT_TRUE(bTest(COMMAND_BETRAY, spy, kMenu));
  EXPECT_TRUE(bTest(COMMAND_BETRAY, spy, kMenu, general));
  EXPECT_TRUE(bTest(COMMAND_DISRUPT, spy, kMenu, general));
  // Betrayal and disruption work against the navy's leader from the water, but incitement does
  // not, even with an enemy right beside the spy.
  EXPECT_FALSE(bTest(COMMAND_INCITE, spy, kMenu, general));
  EXPECT_FALSE(bTest(COMMAND_SCHEME, spy, kMenu));
}

TEST_F(Commands, AnEnvoyAtThePalaceAsksTheCourt) {
  const MPoint palace(45, 25);
  gHexMap.iSetTerrain(palace, TERRAIN_PALACE);
  MUnit& envoy = rUnit(1, *castleA, UNIT_ENVOY, ptStep(palace, 3));
  world.finish();
  // The loop takes the court commands as one unbroken run of rows, so a row placed between them
  // would be tested here too.
  for (int32_t row = COMMAND_OFFER; row <= COMMAND_IMPERIAL_ENEMY; ++row) {
    EXPECT_TRUE(bTest(row, envoy, kMenu)) << row;
  }
  // House A is not yet marked as an enemy of the court, so there is nothing to lift.
  EXPECT_FALSE(bTest(COMMAND_LIFT_ENEMY, envoy, kMenu));
  // On arrival the gift, the ranks and the court's standing count.
  EXPECT_FALSE(bTest(COMMAND_OFFER, envoy, kArrival));
  // The gift alone turns the offer's answer on arrival. It does not help mediation or naming an
  // enemy, which stay refused below.
  envoy.iSetGoods(GOODS_MONEY, 100);
  EXPECT_TRUE(bTest(COMMAND_OFFER, envoy, kArrival));
  EXPECT_FALSE(bTest(COMMAND_MEDIATE, envoy, kArrival));
  EXPECT_FALSE(bTest(COMMAND_IMPERIAL_ENEMY, envoy, kArrival));
  houseA->bMarkCourtEnemy();
  EXPECT_TRUE(bTest(COMMAND_LIFT_ENEMY, envoy, kMenu));
  EXPECT_TRUE(bTest(COMMAND_LIFT_ENEMY, envoy, kArrival));
  // Away from the palace nothing of the court is offered.
  envoy.vSetPosition(MPoint(20, 30));
  // The envoy still carries the gift and his house the mark, so only the distance from the palace
  // explains the refusal.
  EXPECT_FALSE(bTest(COMMAND_OFFER, envoy, kMenu));
}

TEST_F(Commands, EnvoysToASeatAndTheirArrivalFilters) {
  MUnit& envoy = rUnit(1, *castleA, UNIT_ENVOY, ptStep(castleB->pPosition(), 1));
  world.finish();
  // The envoy's commands are aimed at a house's seat, so the checks below mean something only if
  // castle B is one.
  ASSERT_TRUE(castleB->bIsCapital());
  EXPECT_TRUE(bTest(COMMAND_ALLIANCE, envoy, kMenu));
  EXPECT_TRUE(bTest(COMMAND_ALLIANCE, envoy, kArrival, MCommanderHandle(), *castleB));
  EXPECT_FALSE(bTest(COMMAND_BREAK_ALLIANCE, envoy, kArrival, MCommanderHandle(), *castleB));
  EXPECT_TRUE(bTest(COMMAND_THREATEN, envoy, kArrival, MCommanderHandle(), *castleB));
  // The alliance swaps the arrival answers: making one is now refused, and breaking one or asking
  // for reinforcements is allowed.
  world.ally(*houseA, *houseB);
  EXPECT_FALSE(bTest(COMMAND_ALLIANCE, envoy, kArrival, MCommanderHandle(), *castleB));
  EXPECT_TRUE(bTest(COMMAND_BREAK_ALLIANCE, envoy, kArrival, MCommanderHandle(), *castleB));
  EXPECT_TRUE(bTest(COMMAND_REINFORCE, envoy, kArrival, MCommanderHandle(), *castleB));
  // An own castle is no seat to send an envoy to.
  EXPECT_FALSE(bTest(COMMAND_ALLIANCE, envoy, kMenu, MCommanderHandle(), *castleA));
}

TEST_F(Commands, TargetsNotInUseCountAsNone) {
  MUnit& transport = rUnit(1, *castleA, UNIT_TRANSPORT, ptStep(castleA->pPosition(), 0));
  world.finish();
  MCommander& gone = world.person(70, "", "", STATUS_RETAINER);
  // The next check depends on this person not being in use; a valid one would be taken as the
  // target himself.
  ASSERT_FALSE(gone.bIsValid());
  // With no valid person the transport falls back to the castle beside it.
  EXPECT_TRUE(bTest(COMMAND_SUPPLY, transport, kMenu, gone));
  // Naming castle A gives the same answer as the fallback, while castle B is refused although the
  // transport could supply the castle beside it.
  EXPECT_TRUE(bTest(COMMAND_SUPPLY, transport, kMenu, MCommanderHandle(), *castleA));
  EXPECT_FALSE(bTest(COMMAND_SUPPLY, transport, kMenu, MCommanderHandle(), *castleB));
  // The none unit is refused by the test itself, so callers may pass it.
  EXPECT_FALSE(bTest(COMMAND_SUPPLY, gNoneUnit, kMenu));
}

}  // namespace
}  // namespace zmtest
