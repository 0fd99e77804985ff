// The executors, the missions on arrival and the mission checks, on the game's
// screen: what the player is told is read from the message box and the speech
// window, and the questions are answered there.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "host/text.h"
#include "platform/util.h"
#include "tests/support/screen_log.h"
#include "tests/support/test_screen.h"
#include "tests/units/unit_fixture.h"
#include "ui/message.h"
#include "ui/window.h"
#include "units/unit_commands.h"
#include "units/unit_messages.h"
#include "world/game_state.h"

namespace zmtest {
namespace {

// The mode decides price and noise, not who owns the unit: the tests below find the full price and
// visible refusals with the input mode, half the price and silent refusals with the arrival mode.
constexpr int32_t kMenu = COMMAND_MODE_INPUT;
constexpr int32_t kArrival = COMMAND_MODE_ARRIVAL;

// bStepCell moves the cell it is given, so the parameter is taken by value: the caller's cell
// stays as it was and the moved copy is returned. The tests use directions 0, 1 and 2 to put units
// on different neighbours of one castle or bay.
MPoint ptStep(MPoint cell, int32_t dir) {
  bStepCell(cell, dir);
  return cell;
}

// The form in which a cell mission carries its target as one number: x in the high part, y in the
// low byte, so y must stay below 256. Cell (22, 25) becomes 22 * 256 + 25 = 5657.
int32_t iPack(const MPoint& cell) { return cell.x * 256 + cell.y; }

// Common ground of the executor, arrival and mission check tests: two castles with land around
// them, gold in castle A, a screen to play on and a log of what it showed. Neither house is marked
// as the player's here; a test that needs a player does so itself, before the event it examines.
class Missions : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    // Only cells without terrain or without a castle are filled, so whatever the base fixture laid
    // down stays. The land is split at x = 30: x 10 to 29 goes to castle number 1 and x 30 to 59
    // to number 2, which is why a mine or port at x = 35 counts as castle B's without further
    // setup.
    for (int32_t x = 10; x < 60; ++x) {
      for (int32_t y = 10; y < 40; ++y) {
        const MPoint cell(x, y);
        if (gHexMap.iTerrain(cell) == TERRAIN_NONE) gHexMap.iSetTerrain(cell, TERRAIN_PLAIN);
        if (gHexMap.iCastleNo(cell) == 0) gHexMap.iSetCastleNo(cell, x < 30 ? 1 : 2);
      }
    }
    gGameState.iSetMonth(4);
    // The limit is raised before the stock, so the 10000 lies below it from the start. The price
    // tests subtract from exactly this 10000; changing it here breaks their sums.
    castleA->iSetGoldMax(30000);
    castleA->iSetGold(10000);
    screen = std::make_unique<TestScreen>(sh());
    // A fatal failure in SetUp makes GoogleTest skip the test body but still run TearDown. The log
    // is then still null, and resetting a null unique_ptr does nothing.
    ASSERT_TRUE(screen->bReady());
    log = std::make_unique<ScreenLog>(sh());
    // Bounds the pumping of a modal wait, so that a message box nobody answers ends the test
    // instead of hanging it.
    gModalTestControl.pumpLimit = 3000;
  }
  // Taken down in the reverse order of SetUp: first the log, then the screen it listens to, and
  // the base fixture last, since both were built on its shell.
  void TearDown() override {
    log.reset();
    screen.reset();
    UnitTest::TearDown();
  }
  // The leader's number is 100 + number, so a unit number may be used once per test, and persons
  // made directly must keep clear of it: unit 1 takes person 101. The cell is flagged as occupied
  // here as well, so a test that calls world.unit itself has to see to that flag if it needs it.
  MUnit& rUnit(int32_t number, MCastle& home, int32_t kind, MPoint cell, int32_t intelligence = 50) {
    MCommander& leader = rRetainer(100 + number, home);
    leader.iSetIntelligence(intelligence);
    MUnit& u = world.unit(number, leader, &home, kind, cell);
    gHexMap.iSetFlags(cell, CELL_UNIT);
    // Relies on the order of the kinds: those up to UNIT_NAVY are the ones with sections. They get
    // 100 foot soldiers in section 0, a number the supply tests count on; other kinds get no
    // troops.
    if (kind <= UNIT_NAVY) {
      u.iSetSectionTroopType(0, TROOP_FOOT);
      u.iSetSectionSoldiers(0, 100);
    }
    return u;
  }

  // Message n as the game fills it, for finding it among what was shown.
  static std::string sShown(uint16_t n, MMessageCommander first = {}, MMessageCommander second = {},
                            MMessageCastle castle = {}) {
    // The game's text is Shift-JIS while the log and the literals here are UTF-8, so it is
    // converted before any comparison.
    return host::sjisToUtf8(sUnitMessage(n, first, second, castle));
  }
  // Looks for a line equal to the whole text, filled with the same persons and castle. Caption,
  // order and repetition are ignored; tests that care about those read log->lines themselves. The
  // text is built at the time of the call, so names must not change between the event and the
  // check.
  bool bTold(uint16_t n, MMessageCommander first = {}, MMessageCommander second = {},
             MMessageCastle castle = {}) const {
    const std::string text = sShown(n, first, second, castle);
    for (const ScreenLog::Line& line : log->lines) {
      if (line.text == text) return true;
    }
    return false;
  }

  std::unique_ptr<TestScreen> screen;
  std::unique_ptr<ScreenLog> log;
};

// --- Flood attack -------------------------------------------------------------------------------

TEST(FloodDamage, LoneArmyAndFellowArmies) {
  // The arguments are the leaders' summed intelligence, the number of armies, the castle's scale
  // and its defence. The order tests below rebuild the first two rows with real units: one leader
  // of 80 gives 110, leaders of 80 and 60 give 140 for two armies and so 170.
  EXPECT_EQ(iFloodDamage(80, 1, 3, 400), 110) << "80 / 4 = 20, x 400 / 100 = 80, + 30";
  EXPECT_EQ(iFloodDamage(140, 2, 3, 400), 170) << "140 x 2 / 1 = 280, / 8 = 35, x 4 = 140, + 30";
  EXPECT_EQ(iFloodDamage(0, 0, 3, 400), 0) << "no army, no flood";
}

// Pins castle B to the scale of 3 and the defence of 400 used in the damage sums above, so that
// the losses the tests expect can be taken straight from them.
class FloodAttackOrders : public Missions {
 protected:
  void SetUp() override {
    Missions::SetUp();
    castleB->iSetScaleMax(3);
    castleB->iSetDefenceMax(1000);
    castleB->iSetDefence(400);
    // Only the scale's maximum was set above, so the scale itself is confirmed first; with another
    // value the damage figures would fail for a reason hard to see.
    ASSERT_EQ(castleB->iScale(), 3);
  }
};

// The full price of 1000 comes from the input mode alone: house A is not marked as the player's.
// That is also why the merit is doubled, (3 + 3) x 2 = 12.
TEST_F(FloodAttackOrders, ALoneArmyAtFullPriceForThePlayer) {
  MUnit& army = rUnit(1, *castleA, UNIT_ARMY, ptStep(castleB->pPosition(), 0), 80);
  EXPECT_EQ(iDoFloodAttack(army, kMenu, MCommanderHandle(), MCastleHandle(*castleB)), 1);
  EXPECT_EQ(castleB->iDefence(), 400 - 110);
  EXPECT_EQ(castleA->iGold(), 10000 - 1000);
  EXPECT_EQ(army.pLeader()->iMerit(), 12) << "3 as one of the armies, 3 as the one acting, doubled for the computer";
}

// Three armies stand around the castle, but only the two of house A count: 80 + 60 = 140 with two
// armies gives 170. The defender's leader has 99, so counting him by mistake would change both the
// sum and the number of armies. Arrival costs 1000 / 2 = 500.
TEST_F(FloodAttackOrders, AFellowArmyAddsItsLeaderAndArrivalPaysHalf) {
  MUnit& army = rUnit(1, *castleA, UNIT_ARMY, ptStep(castleB->pPosition(), 0), 80);
  rUnit(2, *castleA, UNIT_ARMY, ptStep(castleB->pPosition(), 2), 60);
  rUnit(3, *castleB, UNIT_ARMY, ptStep(castleB->pPosition(), 1), 99);  // the defender's own: no help
  EXPECT_EQ(iDoFloodAttack(army, kArrival, MCommanderHandle(), MCastleHandle(*castleB)), 1);
  EXPECT_EQ(castleB->iDefence(), 400 - 170);
  EXPECT_EQ(castleA->iGold(), 10000 - 500);
  EXPECT_TRUE(log->lines.empty()) << "arrival is silent: " << log->sAll();
}

// Each refusal is isolated. 999 is one short of the full price; afterwards 5000 is more than the
// arrival's 500, so only the defence of 0 can be the cause. The log still holding one line shows
// that the second refusal added none, and the gold shows that it cost nothing.
TEST_F(FloodAttackOrders, RefusedWithoutGoldOrDefence) {
  MUnit& army = rUnit(1, *castleA, UNIT_ARMY, ptStep(castleB->pPosition(), 0), 80);
  castleA->iSetGold(999);
  EXPECT_EQ(iDoFloodAttack(army, kMenu, MCommanderHandle(), MCastleHandle(*castleB)), 0);
  EXPECT_TRUE(bTold(21002, army.pLeader())) << log->sAll();
  ASSERT_EQ(log->lines.size(), 1u);
  EXPECT_EQ(log->lines[0].caption, "警告！");
  castleA->iSetGold(5000);
  castleB->iSetDefence(0);
  EXPECT_EQ(iDoFloodAttack(army, kArrival, MCommanderHandle(), MCastleHandle(*castleB)), 0);
  EXPECT_EQ(log->lines.size(), 1u) << "the arrival's refusal is silent";
  EXPECT_EQ(castleA->iGold(), 5000);
}

// --- Works: the player's price and the arrival's half -----------------------------------------

struct MWorkCase {
  // The label goes into failure messages only; the test names are made from the index, because
  // GoogleTest allows no spaces in them.
  const char* name;
  int32_t kind;
  // TERRAIN_NONE means that the fixture's terrain is left alone, not that the cell is cleared.
  int32_t terrain;
  MCommandExecutor run;
  // The mission the unit must hold once the executor has accepted the work.
  int32_t state;
  // The full price. The arrival price is derived from it by integer division, so 50 for the
  // barrier becomes 25.
  int32_t price;
};

class WorkPrices : public Missions, public ::testing::WithParamInterface<MWorkCase> {};

// Each mode gets a fresh unit on a cell of its own and the gold is set back to 10000, so the
// second round is neither refused because of the first one's work nor measured against gold
// already spent. The two mode values must differ for this, since they number both the units and
// the cells.
TEST_P(WorkPrices, FullForThePlayerHalfOnArrival) {
  const MWorkCase& c = GetParam();
  for (int32_t mode : {kMenu, kArrival}) {
    castleA->iSetGold(10000);
    const MPoint at(22 + mode, 25);
    if (c.terrain != TERRAIN_NONE) gHexMap.iSetTerrain(at, c.terrain);
    MUnit& unit = rUnit(10 + mode, *castleA, c.kind, at);
    ASSERT_EQ(c.run(unit, mode, MCommanderHandle(), MCastleHandle()), 1) << c.name << " mode " << mode;
    EXPECT_EQ(castleA->iGold(), 10000 - (mode == kMenu ? c.price : c.price / 2)) << c.name << " mode " << mode;
    EXPECT_EQ(unit.iMission(), c.state);
    EXPECT_EQ(unit.iTargetKind(), TARGET_CELL);
  }
}

// The port is the one work here that needs special terrain, and its bay is laid on the builder's
// own cell; the port tests further down put the bay beside the builder instead.
INSTANTIATE_TEST_SUITE_P(
    Works, WorkPrices,
    ::testing::Values(MWorkCase{"flood control", UNIT_FARMING, TERRAIN_NONE, iDoFloodControl, COMMAND_FLOOD_CONTROL, 400},
                      MWorkCase{"branch castle", UNIT_BUILDING, TERRAIN_NONE, iDoBuildCastle, COMMAND_BUILD_CASTLE, 1000},
                      MWorkCase{"village", UNIT_BUILDING, TERRAIN_NONE, iDoBuildVillage, COMMAND_BUILD_VILLAGE, 400},
                      MWorkCase{"smithy", UNIT_BUILDING, TERRAIN_NONE, iDoBuildSmithy, COMMAND_BUILD_SMITHY, 400},
                      MWorkCase{"barrier", UNIT_COMMERCE, TERRAIN_NONE, iDoBuildBarrier, COMMAND_BUILD_BARRIER, 50},
                      MWorkCase{"port", UNIT_BUILDING, TERRAIN_BAY_FIRST, iDoBuildPort, COMMAND_BUILD_PORT, 1500}),
    [](const ::testing::TestParamInfo<MWorkCase>& info) { return std::string("Case") + std::to_string(info.index); });

// Two builders stand on different neighbours of one bay. The first is charged 1500 and marks the
// bay, and his mission points at the bay, not at the cell he stands on. The mark makes the second
// order fail, and the gold, down by a single 1500, shows that the refusal was free.
TEST_F(Missions, APortMarksItsBayAndABayAlreadyMarkedIsRefused) {
  const MPoint bay(22, 25);
  gHexMap.iSetTerrain(bay, TERRAIN_BAY_FIRST);
  MUnit& builder = rUnit(1, *castleA, UNIT_BUILDING, ptStep(bay, 0));
  ASSERT_EQ(iDoBuildPort(builder, kMenu, MCommanderHandle(), MCastleHandle()), 1);
  EXPECT_TRUE(gHexMap.bHasPortWorks(bay));
  EXPECT_EQ(builder.iTargetId(), iPack(bay)) << "the work cell is the bay next to the builder";
  MUnit& second = rUnit(2, *castleA, UNIT_BUILDING, ptStep(bay, 2));
  EXPECT_EQ(iDoBuildPort(second, kMenu, MCommanderHandle(), MCastleHandle()), 0);
  EXPECT_TRUE(bTold(21053, second.pLeader())) << log->sAll();
  EXPECT_EQ(castleA->iGold(), 10000 - 1500);
}

TEST_F(Missions, ABarrierIsNeverBegunWithoutItsHomeCastleOrGold) {
  MUnit& merchant = rUnit(1, *castleA, UNIT_COMMERCE, MPoint(22, 25));
  // One short of the barrier's full price of 50. A refusal has to leave both the gold and the
  // mission untouched, or the merchant would go on with a work nobody paid for.
  castleA->iSetGold(49);
  EXPECT_EQ(iDoBuildBarrier(merchant, kMenu, MCommanderHandle(), MCastleHandle()), 0);
  EXPECT_EQ(merchant.iMission(), COMMAND_NONE) << "no unpaid barrier mission";
  EXPECT_EQ(castleA->iGold(), 49);
}

// The same order is given twice on the same cell with only the answer changed. On no, it returns 0
// and the village stays; on yes, it returns 1 and the village goes.
TEST_F(Missions, DemolishingAsksThePlayerFirst) {
  const MPoint at(22, 25);
  gHexMap.iSetFeature(at, FEATURE_VILLAGE);
  MUnit& builder = rUnit(1, *castleA, UNIT_BUILDING, at);
  log->answers = {false};
  EXPECT_EQ(iDoDemolish(builder, kMenu, MCommanderHandle(), MCastleHandle()), 0);
  EXPECT_EQ(gHexMap.iFeature(at), FEATURE_VILLAGE);
  log->answers = {true};
  EXPECT_EQ(iDoDemolish(builder, kMenu, MCommanderHandle(), MCastleHandle()), 1);
  EXPECT_EQ(gHexMap.iFeature(at), FEATURE_NONE);
  ASSERT_EQ(log->questions.size(), 2u) << "the player was asked each time";
  // Only the end of the question is compared, so the test does not depend on how the thing to be
  // demolished is named in front of it.
  EXPECT_NE(log->questions[0].find("を廃止しますか？"), std::string::npos) << log->questions[0];
}

// --- Supplies: nothing made, nothing lost ------------------------------------------------------

TEST_F(Missions, ASupplyToACastleStopsAtItsRoom) {
  // The room in the castle limits each kind of goods separately. Gold: 11000 - 10000 leaves room
  // for 1000 of the 3000, so 2000 stay on the transport. Food: 5000 - 4500 leaves room for 500 of
  // the 2000, so 1500 stay. The mission ends although goods are left over.
  MUnit& transport = rUnit(1, *castleA, UNIT_TRANSPORT, ptStep(castleA->pPosition(), 0));
  transport.iSetGoodsCap(GOODS_MONEY, 5000);
  transport.iSetGoodsCap(GOODS_PROVISIONS, 5000);
  transport.iSetGoods(GOODS_MONEY, 3000);
  transport.iSetGoods(GOODS_PROVISIONS, 2000);
  castleA->iSetGoldMax(11000);
  castleA->iSetFoodMax(5000);
  castleA->iSetFood(4500);
  transport.iSetMission(COMMAND_SUPPLY, TARGET_CASTLE, castleA->iId(), 0);
  EXPECT_EQ(iMissionSupply(transport, true), 1);
  EXPECT_EQ(castleA->iGold(), 11000);
  EXPECT_EQ(transport.iMoney(), 2000) << "what did not fit stays on the transport";
  EXPECT_EQ(castleA->iFood(), 5000);
  EXPECT_EQ(transport.iProvisions(), 1500);
  EXPECT_EQ(transport.iMission(), COMMAND_NONE);
}

TEST_F(Missions, ASupplyToAnotherHousesUnitDoesNothing) {
  // The two units stand side by side across the border at x = 30, so the refusal comes from the
  // house and not from the distance. The stranger's 100 soldiers are those rUnit gave it.
  MUnit& transport = rUnit(1, *castleA, UNIT_TRANSPORT, MPoint(29, 25));
  transport.iSetGoodsCap(GOODS_SOLDIERS, 5000);
  transport.iSetGoods(GOODS_SOLDIERS, 500);
  MUnit& stranger = rUnit(2, *castleB, UNIT_ARMY, MPoint(30, 25));
  transport.iSetMission(COMMAND_SUPPLY, TARGET_UNIT, stranger.iNumber(), 0);
  EXPECT_EQ(iMissionSupply(transport, true), 0);
  EXPECT_EQ(transport.iSoldiers(), 500);
  EXPECT_EQ(stranger.iSectionSoldiers(0), 100);
}

TEST_F(Missions, TwoCavalrySectionsShareTheHorses) {
  // Both sections draw on one stock of 150 horses. If each were measured against the full stock,
  // up to 300 riders could appear, so the gains of both, beyond their first 10 men each, are added
  // and must come to 150 exactly.
  MUnit& transport = rUnit(1, *castleA, UNIT_TRANSPORT, MPoint(22, 25));
  for (int32_t g : {GOODS_HORSES, GOODS_SOLDIERS}) transport.iSetGoodsCap(g, 5000);
  transport.iSetGoods(GOODS_HORSES, 150);
  transport.iSetGoods(GOODS_SOLDIERS, 1000);
  MUnit& army = rUnit(2, *castleA, UNIT_ARMY, MPoint(23, 25));
  army.iSetSectionTroopType(0, TROOP_CAVALRY);
  army.iSetSectionSoldiers(0, 10);
  army.iSetSectionTroopType(1, TROOP_CAVALRY);
  army.iSetSectionSoldiers(1, 10);
  transport.iSetMission(COMMAND_SUPPLY, TARGET_UNIT, army.iNumber(), 0);
  // Counts the men aboard and in every section, including those the test does not set, so that men
  // who land in an unexpected section are still found and only real gains or losses change the
  // sum.
  auto total = [&] {
    int32_t n = transport.iSoldiers();
    for (int32_t i = 0; i < kSectionCount; ++i) n += army.iSectionSoldiers(i);
    return n;
  };
  const int32_t before = total();
  EXPECT_EQ(iMissionSupply(transport, true), 1);
  EXPECT_EQ(army.iSectionSoldiers(0) - 10 + army.iSectionSoldiers(1) - 10, 150) << "no more riders than horses";
  EXPECT_EQ(transport.iHorses(), 0);
  EXPECT_EQ(total(), before) << "soldiers move, none are made or lost";
}

TEST_F(Missions, AStaleTargetNumberCancelsTheMissionOnArrival) {
  // Being the player's matters for the spy: a stale target simply clears his mission, where the
  // computer's agents below are given the way home. The transport must also keep its 500 soldiers,
  // since there is nobody to unload them to.
  houseA->bMarkPlayer();
  MUnit& transport = rUnit(1, *castleA, UNIT_TRANSPORT, MPoint(22, 25));
  transport.iSetGoodsCap(GOODS_SOLDIERS, 5000);
  transport.iSetGoods(GOODS_SOLDIERS, 500);
  transport.iSetMission(COMMAND_SUPPLY, TARGET_UNIT, 600, 0);  // a record not in use
  EXPECT_EQ(transport.iOnArrival(), 0);
  EXPECT_EQ(transport.iMission(), COMMAND_NONE);
  EXPECT_EQ(transport.iSoldiers(), 500);
  MUnit& spy = rUnit(2, *castleA, UNIT_SPY, MPoint(23, 25));
  spy.iSetMission(COMMAND_BETRAY, TARGET_COMMANDER, 700, 0);
  EXPECT_EQ(spy.iOnArrival(), 0);
  EXPECT_EQ(spy.iMission(), COMMAND_NONE) << "the player's agent drops it instead of going home";
}

// --- Occupation ----------------------------------------------------------------------------------

// The player hears who took it, whose land it was and from whom: every slot of the
// message carries its name, none is left empty.
TEST_F(Missions, AComputerTakingAPlayersGoldMineTellsThePlayerWhoTookItFromWhichCastle) {
  houseB->bMarkPlayer();
  // The name is set without the ending 城; the message shows the castle's display name, which adds
  // it, so the test looks for 甲斐城.
  castleB->bSetName(sj("甲斐").c_str());
  const MPoint mine(35, 25);
  gHexMap.iSetFeature(mine, FEATURE_GOLD_1);
  // Made by hand rather than through rUnit, because the message is searched for his name. He first
  // stays in castle A, which ties him to it, and is then taken off its list of commanders because
  // he leads a unit outside.
  MCommander& general = world.person(150, "真田", "昌幸");
  world.stay(general, *castleA);
  castleA->bRemoveCommander(general);
  MUnit& army = world.unit(1, general, castleA, UNIT_ARMY, mine);
  ASSERT_FALSE(army.bHouseIsPlayer());
  EXPECT_EQ(iMissionAutoOccupy(army), 1);
  EXPECT_EQ(gHexMap.iCastleNo(mine), castleA->iId());
  ASSERT_EQ(log->lines.size(), 1u) << log->sAll();
  const std::string told = log->lines[0].text;
  EXPECT_EQ(log->lines[0].caption, "情報");
  for (const char* name : {"武田信玄", "真田昌幸", "甲斐城"}) {
    EXPECT_NE(told.find(name), std::string::npos) << name << " in " << told;
  }
  EXPECT_EQ(told.find("、0"), std::string::npos) << "no empty slot: " << told;
  // The mine now belongs to castle A, so a second run finds nothing to take and returns 0.
  EXPECT_EQ(iMissionAutoOccupy(army), 0) << "its own mine is not taken again";
}

// The port at x = 35 is castle B's through the fixture's split of the land. With the houses allied
// the order is refused, the message names the ally's lord, and the land keeps its owner.
TEST_F(Missions, ThePlayerIsWarnedOffAnAlliesPort) {
  houseA->bMarkPlayer();
  world.ally(*houseA, *houseB);
  const MPoint port(35, 25);
  gHexMap.iSetFeature(port, FEATURE_PORT);
  MUnit& army = rUnit(1, *castleA, UNIT_ARMY, port);
  EXPECT_EQ(iDoOccupy(army, kMenu, MCommanderHandle(), MCastleHandle()), 0);
  EXPECT_TRUE(bTold(21082, lordB)) << log->sAll();
  EXPECT_EQ(gHexMap.iCastleNo(port), castleB->iId());
}

// --- Mission checks and the arrival dispatch, as one table --------------------------------------

struct MArrivalCase {
  // Used in failure messages to tell which situation went wrong.
  const char* name;
  // Builds the situation and returns the unit; the check runs before the dispatch.
  MUnit* (*build)(Missions& m);
  // Judged after both the check and the dispatch: COMMAND_NONE means that one of them dropped the
  // mission, any other value that it survived both.
  int32_t missionAfter;
};

// The builders of the situations are free functions and cannot reach the protected members of
// Missions, so this class hands them out through public methods.
class Arrival : public Missions, public ::testing::WithParamInterface<MArrivalCase> {
 public:
  MUnit& Unit(int32_t number, MCastle& home, int32_t kind, MPoint cell) { return rUnit(number, home, kind, cell); }
  MCastle& A() { return *castleA; }
  MCastle& B() { return *castleB; }
  MHouse& HouseA() { return *houseA; }
  MHouse& HouseB() { return *houseB; }
  WorldBuilder& World() { return world; }
};

TEST_P(Arrival, CheckThenDispatch) {
  const MArrivalCase& c = GetParam();
  MUnit* unit = c.build(*static_cast<Missions*>(this));
  ASSERT_NE(unit, nullptr);
  // The result is ignored on purpose: a failed check shows in the mission it leaves behind. The
  // dispatch then acts on whatever the check has left, so swapping the two calls would test
  // something else.
  unit->bCheckMission();
  unit->iOnArrival();
  EXPECT_EQ(unit->iMission(), c.missionAfter) << c.name;
}

// A downcast without a check at run time. It is valid because the builders are called from the
// Arrival test, whose object really is an Arrival; calling one from a plain Missions test would be
// undefined behaviour.
Arrival& Fixture(Missions& m) { return static_cast<Arrival&>(m); }

// The owner is removed only after the order, so the attack begins against a castle of house B and
// loses its enemy on the way.
MUnit* AttackOnOwnerlessCastle(Missions& m) {
  Arrival& f = Fixture(m);
  MUnit& army = f.Unit(1, f.A(), UNIT_ARMY, MPoint(35, 20));
  army.iSetMission(COMMAND_ATTACK, TARGET_CASTLE, f.B().iId(), 0);
  f.B().pSetOwner(MHouseHandle());
  return &army;
}

// The alliance is made after the order was given, so it is the mission check that has to notice
// that the target is no longer an enemy.
MUnit* AttackOnAlliedCastle(Missions& m) {
  Arrival& f = Fixture(m);
  MUnit& army = f.Unit(1, f.A(), UNIT_ARMY, MPoint(35, 20));
  army.iSetMission(COMMAND_ATTACK, TARGET_CASTLE, f.B().iId(), 0);
  f.World().ally(f.HouseA(), f.HouseB());
  return &army;
}

// The counterpart of the two cases above: same army, same cell, same order, but nothing about the
// castle changes, so the attack must still stand.
MUnit* AttackOnEnemyCastle(Missions& m) {
  Arrival& f = Fixture(m);
  MUnit& army = f.Unit(1, f.A(), UNIT_ARMY, MPoint(35, 20));
  army.iSetMission(COMMAND_ATTACK, TARGET_CASTLE, f.B().iId(), 0);
  return &army;
}

// Both farmers hold the same order for the same cell, packed as 5657. The second one is returned,
// as it is the one that has to give way to work already in hand.
MUnit* SecondReclaimer(Missions& m) {
  Arrival& f = Fixture(m);
  const MPoint cell(22, 25);
  MUnit& first = f.Unit(1, f.A(), UNIT_FARMING, cell);
  first.iSetMission(COMMAND_RECLAIM, TARGET_CELL, iPack(cell), 100);
  MUnit& second = f.Unit(2, f.A(), UNIT_FARMING, cell);
  second.iSetMission(COMMAND_RECLAIM, TARGET_CELL, iPack(cell), 100);
  return &second;
}

// At 300 of 300 there is nothing to mend. The same large amount of work is ordered as in the next
// case, so the defence alone makes the difference.
MUnit* RepairAtFullDefence(Missions& m) {
  Arrival& f = Fixture(m);
  f.A().iSetDefenceMax(300);
  f.A().iSetDefence(300);
  MUnit& builder = f.Unit(1, f.A(), UNIT_BUILDING, ptStep(f.A().pPosition(), 0));
  builder.iSetMission(COMMAND_REPAIR, TARGET_CASTLE, f.A().iId(), 4095);
  return &builder;
}

// Differs from the case above only in the defence, 200 of 300, which leaves something to mend and
// so keeps the mission.
MUnit* RepairBelowFullDefence(Missions& m) {
  Arrival& f = Fixture(m);
  f.A().iSetDefenceMax(300);
  f.A().iSetDefence(200);
  MUnit& builder = f.Unit(1, f.A(), UNIT_BUILDING, ptStep(f.A().pPosition(), 0));
  builder.iSetMission(COMMAND_REPAIR, TARGET_CASTLE, f.A().iId(), 4095);
  return &builder;
}

// A plain move to a cell is expressed as COMMAND_ENTER_CASTLE with a cell as its target. The army
// already stands on that cell, so the move is over.
MUnit* MoveReachesItsCell(Missions& m) {
  Arrival& f = Fixture(m);
  const MPoint cell(22, 25);
  MUnit& army = f.Unit(1, f.A(), UNIT_ARMY, cell);
  army.iSetMission(COMMAND_ENTER_CASTLE, TARGET_CELL, iPack(cell), 0);
  return &army;
}

// The goal lies three cells further along x, so neither the check nor the dispatch may end the
// move.
MUnit* MoveOnItsWay(Missions& m) {
  Arrival& f = Fixture(m);
  MUnit& army = f.Unit(1, f.A(), UNIT_ARMY, MPoint(22, 25));
  army.iSetMission(COMMAND_ENTER_CASTLE, TARGET_CELL, iPack(MPoint(25, 25)), 0);
  return &army;
}

MUnit* StaleTargetNumber(Missions& m) {
  Arrival& f = Fixture(m);
  MUnit& transport = f.Unit(1, f.A(), UNIT_TRANSPORT, MPoint(22, 25));
  transport.iSetMission(COMMAND_SUPPLY, TARGET_UNIT, 600, 0);  // a record not in use
  return &transport;
}

// The rows that keep their mission matter as much as those that lose it: a check that cancelled
// everything would pass six of the nine and fail on the enemy castle, the repair below full
// defence and the move on its way.
INSTANTIATE_TEST_SUITE_P(
    Cases, Arrival,
    ::testing::Values(MArrivalCase{"attack on an ownerless castle", AttackOnOwnerlessCastle, COMMAND_NONE},
                      MArrivalCase{"attack on an allied castle", AttackOnAlliedCastle, COMMAND_NONE},
                      MArrivalCase{"attack on an enemy castle", AttackOnEnemyCastle, COMMAND_ATTACK},
                      MArrivalCase{"the second reclaimer of a cell", SecondReclaimer, COMMAND_NONE},
                      MArrivalCase{"a repair at full defence", RepairAtFullDefence, COMMAND_NONE},
                      MArrivalCase{"a repair below full defence", RepairBelowFullDefence, COMMAND_REPAIR},
                      MArrivalCase{"a move that reached its cell", MoveReachesItsCell, COMMAND_NONE},
                      MArrivalCase{"a move on its way", MoveOnItsWay, COMMAND_ENTER_CASTLE},
                      MArrivalCase{"a supply to a record not in use", StaleTargetNumber, COMMAND_NONE}));

// The first check passes while house B owns the castle, so the second can only fail through the
// change of owner. Here the check alone must clear the target, as no arrival follows.
TEST_F(Missions, AnOwnCastleDecidesBeforeTheCheckOfAnAttack) {
  MUnit& army = rUnit(1, *castleA, UNIT_ARMY, MPoint(35, 20));
  army.iSetMission(COMMAND_ATTACK, TARGET_CASTLE, castleB->iId(), 0);
  EXPECT_TRUE(army.bCheckMission());
  castleB->pSetOwner(MHouseHandle(*houseA));
  EXPECT_FALSE(army.bCheckMission());
  EXPECT_EQ(army.iTargetKind(), TARGET_NONE);
}

// The works mark on the bay does not say by itself whose it is. The builder who set it must not be
// stopped by his own mark, while another unit aiming at the same bay must be. The other unit's
// mission is set directly, so it has neither paid nor marked anything.
TEST_F(Missions, APortWorkMarkedByItselfHoldsAndByAnotherDoesNot) {
  const MPoint bay(22, 25);
  gHexMap.iSetTerrain(bay, TERRAIN_BAY_FIRST);
  MUnit& builder = rUnit(1, *castleA, UNIT_BUILDING, ptStep(bay, 0));
  ASSERT_EQ(iDoBuildPort(builder, kMenu, MCommanderHandle(), MCastleHandle()), 1);
  EXPECT_TRUE(builder.bMissionStillValidBuildPort());
  MUnit& other = rUnit(2, *castleA, UNIT_BUILDING, MPoint(26, 25));
  other.iSetMission(COMMAND_BUILD_PORT, TARGET_CELL, iPack(bay), 0);
  EXPECT_FALSE(other.bMissionStillValidBuildPort());
}

TEST_F(Missions, APortBuilderNextToItsBayActs) {
  const MPoint bay(22, 25);
  gHexMap.iSetTerrain(bay, TERRAIN_BAY_FIRST);
  // A step between land and water needs a beach on one side.
  gHexMap.iSetTerrain(ptStep(bay, 0), TERRAIN_BEACH);
  // He stands on the beach beside the bay. His mission is set directly, without the executor, so
  // nothing is paid or marked until iOnArrival runs; the works mark and the 1500 / 2 = 750 both
  // come from there.
  MUnit& builder = rUnit(1, *castleA, UNIT_BUILDING, ptStep(bay, 0));
  builder.iSetMission(COMMAND_BUILD_PORT, TARGET_CELL, iPack(bay), 0);
  builder.iOnArrival();
  EXPECT_TRUE(gHexMap.bHasPortWorks(bay));
  EXPECT_EQ(castleA->iGold(), 10000 - 750) << "half price on arrival";
}

// Person and unit both bear the number 50, so a mission must be matched by the kind of its target
// as well as by the number. The spy aims at the man, the ninja at his unit, and both are
// cancelled; the envoy aims at the house, which the man's removal does not concern.
TEST_F(Missions, ForgettingAPersonCancelsMissionsAimedAtHimOrHisUnit) {
  MCommander& target = rRetainer(50, *castleB);
  MUnit& targetUnit = world.unit(50, target, castleB, UNIT_ARMY, MPoint(35, 20));
  MUnit& spy = rUnit(1, *castleA, UNIT_SPY, MPoint(22, 25));
  spy.iSetMission(COMMAND_BETRAY, TARGET_COMMANDER, target.iNumber(), 0);
  MUnit& ninja = rUnit(2, *castleA, UNIT_NINJA, MPoint(23, 25));
  ninja.iSetMission(COMMAND_DISRUPT, TARGET_UNIT, targetUnit.iNumber(), 0);
  MUnit& envoy = rUnit(3, *castleA, UNIT_ENVOY, MPoint(24, 25));
  envoy.iSetMission(COMMAND_ALLIANCE, TARGET_HOUSE, houseB->iNumber(), 0);
  vNotifyUnitsOfCommander(MCommanderHandle(target));
  EXPECT_EQ(spy.iMission(), COMMAND_NONE);
  EXPECT_EQ(ninja.iMission(), COMMAND_NONE);
  EXPECT_EQ(envoy.iMission(), COMMAND_ALLIANCE);
}

// --- A computer spy after a successful plot ------------------------------------------------------

// Castle B holds the target (disloyal, far from his lord, new in service) and two
// others: 61, loyal to the end and without a former house, and 62, less loyal but
// with one. A spy of the computer's house A stands next to the castle with money
// for more.
class ComputerSpy : public Missions {
 protected:
  void SetUp() override {
    Missions::SetUp();
    // The outcome of a plot is drawn at random, so the sequence is restarted before each test to
    // make the draws repeat. Adding a draw in the setup below would shift those that the plot
    // receives.
    vResetRandomForTest();
    target = &rRetainer(60, *castleB);
    target->iSetLoyalty(0);
    target->iSetDuty(0);
    target->iSetAffinity(0);
    lordB->iSetAffinity(8);
    next = &rRetainer(61, *castleB);
    next->iSetLoyalty(100);
    other = &rRetainer(62, *castleB);
    other->iSetLoyalty(20);
    other->pSetFormerHouse(*houseA);
    // Intelligence, politics and combat are all at 100 and the target's loyalty at 0, which puts
    // the odds of the plot as far as possible on the spy's side.
    spy = &rUnit(1, *castleA, UNIT_SPY, ptStep(castleB->pPosition(), 0), 100);
    spy->pLeader()->iSetPolitics(100);
    spy->pLeader()->iSetCombat(100);
    spy->iSetGoodsCap(GOODS_MONEY, 5000);
    spy->iSetGoods(GOODS_MONEY, 300);
    spy->iSetMission(COMMAND_BETRAY, TARGET_COMMANDER, target->iNumber(), 0);
    ASSERT_FALSE(spy->bHouseIsPlayer());
  }
  MCommander* target = nullptr;
  MCommander* next = nullptr;
  MCommander* other = nullptr;
  MUnit* spy = nullptr;
};

// The plot succeeds; the next target is the castle's best commander by the castle's
// own rule (no former house goes first, however loyal), and the mission the agent's
// rule gives against him (too loyal to turn: rumours).
TEST_F(ComputerSpy, GoesOnToTheNextTargetTheCastlesRuleChooses) {
  // This one call carries out the betrayal and then sets the next mission, so the target's new
  // house and castle and the spy's new orders can both be read after it.
  EXPECT_EQ(spy->iOnArrival(), 1);
  EXPECT_EQ(target->pHouse().pGet(), houseA) << "the target defected";
  EXPECT_EQ(target->pCastle().pGet(), castleA);
  EXPECT_EQ(spy->iMission(), COMMAND_RUMOUR);
  EXPECT_EQ(spy->iTargetKind(), TARGET_COMMANDER);
  EXPECT_EQ(spy->iTargetId(), next->iNumber());
  EXPECT_TRUE(spy->pLeader()->bHasActed());
  EXPECT_TRUE(bTold(21016, spy->pLeader(), target)) << "every house hears of it: " << log->sAll();
}

TEST_F(ComputerSpy, GoesHomeWhenNobodyIsLeftToPlotAgainst) {
  // Moves 61 and 62 out of castle B beforehand. Once the plot has taken the target away too, no
  // candidate is left there, and the spy's mission turns to his home castle.
  world.stay(*next, *castleA);
  world.stay(*other, *castleA);
  spy->iOnArrival();
  EXPECT_EQ(target->pHouse().pGet(), houseA);
  EXPECT_EQ(spy->iMission(), COMMAND_ENTER_CASTLE);
  EXPECT_EQ(spy->iTargetId(), castleA->iId());
}

TEST_F(ComputerSpy, WithLittleMoneyGoesHome) {
  // Candidates are still present in castle B, so the money decides: with the 300 of the setup the
  // spy goes on plotting, with 99 he turns home.
  spy->iSetGoods(GOODS_MONEY, 99);
  spy->iOnArrival();
  EXPECT_EQ(spy->iMission(), COMMAND_ENTER_CASTLE);
}

TEST_F(ComputerSpy, APlotAgainstADaimyoIsRefusedAndTheAgentSentBack) {
  spy->iSetMission(COMMAND_BETRAY, TARGET_COMMANDER, lordB->iNumber(), 0);
  world.stay(*spy->pLeader(), *castleA);
  // Called directly and in the input mode, so that the refusal appears on the screen. It returns 0
  // and leaves the lord in his house, but it still replaces the spy's mission with the way home.
  EXPECT_EQ(iPlotBetrayal(*spy, MCommanderHandle(*lordB), kMenu), 0);
  EXPECT_TRUE(log->bShown("大名に内応はできません")) << log->sAll();
  EXPECT_EQ(lordB->pHouse().pGet(), houseB);
  EXPECT_EQ(spy->iMission(), COMMAND_ENTER_CASTLE);
  EXPECT_EQ(spy->iTargetId(), castleA->iId());
}

// --- What the messages of the commands and plots name ------------------------------------------

// Each message of a command or a plot names every person, castle and text its
// text has a slot for: the case brings the message about on the screen, the test
// finds it there filled with them, and no slot is left empty.
struct MNamedMessage {
  std::string text;                // as the game fills it
  std::vector<std::string> names;  // what it must name
};

class MessageNames;
struct MMessageCase {
  const char* name;
  // Runs the event and returns the messages it should have shown, built afterwards from the state
  // it left. An empty list means that the event could not be brought about, and the test fails on
  // it.
  std::vector<MNamedMessage> (*bring)(MessageNames& f);
};
// GoogleTest finds this by argument-dependent lookup and prints the label when a case fails,
// instead of the raw bytes of the struct.
void PrintTo(const MMessageCase& c, std::ostream* out) { *out << c.name; }

// The helpers are public because the cases are lambdas outside the class. The base class fixes the
// screen and the land; this one adds named castles and persons, so that each filled slot can be
// recognised in the text.
class MessageNames : public Missions, public ::testing::WithParamInterface<MMessageCase> {
 public:
  void SetUp() override {
    Missions::SetUp();
    castleA->bSetName(sj("小田原").c_str());
    castleB->bSetName(sj("甲斐").c_str());
    // Defence and food both start well above zero, since the scheme cases tell their outcome from
    // which of the two went down.
    castleB->iSetDefenceMax(1000);
    castleB->iSetDefence(400);
    castleB->iSetFoodMax(50000);
    castleB->iSetFood(20000);
  }
  // A unit of the house's castle led by a person of his own name.
  MUnit& Unit(int32_t number, MCastle& home, int32_t kind, MPoint cell, const char* family, const char* given) {
    MCommander& leader = world.person(100 + number, family, given);
    world.stay(leader, home);
    home.bRemoveCommander(leader);
    leader.iSetIntelligence(100);
    leader.iSetCombat(100);
    MUnit& u = world.unit(number, leader, &home, kind, cell);
    gHexMap.iSetFlags(cell, CELL_UNIT);
    if (kind <= UNIT_NAVY) {
      u.iSetSectionTroopType(0, TROOP_FOOT);
      u.iSetSectionSoldiers(0, 1000);
    }
    u.iSetGoodsCap(GOODS_MONEY, 5000);
    u.iSetGoods(GOODS_MONEY, 3000);
    world.finish();
    return u;
  }
  // A retainer of castle B, disloyal and new in service: a target any plot can turn.
  MCommander& Target(int32_t number, const char* family, const char* given) {
    MCommander& t = world.person(number, family, given);
    world.stay(t, *castleB);
    t.iSetLoyalty(0);
    t.iSetDuty(0);
    t.iSetAffinity(0);
    lordB->iSetAffinity(8);
    world.finish();
    return t;
  }
  // A null pointer leaves that slot out of both the text and the list of names. The const_cast is
  // there because the message types take pointers to non-const. Call it after the event, so that
  // the text is built from the same state as the one shown.
  static MNamedMessage Named(uint16_t n, const MCommander* first, const MCommander* second,
                             const MCastle* castle) {
    MNamedMessage m;
    m.text = sShown(n, first != nullptr ? MMessageCommander(const_cast<MCommander*>(first)) : MMessageCommander(),
                    second != nullptr ? MMessageCommander(const_cast<MCommander*>(second)) : MMessageCommander(),
                    castle != nullptr ? MMessageCastle(const_cast<MCastle*>(castle)) : MMessageCastle());
    for (const MCommander* p : {first, second}) {
      if (p != nullptr) m.names.push_back(host::sjisToUtf8(p->sFullName()));
    }
    if (castle != nullptr) m.names.push_back(host::sjisToUtf8(castle->sDisplayName()));
    return m;
  }
  MCastle& A() { return *castleA; }
  MCastle& B() { return *castleB; }
  MHouse& HouseA() { return *houseA; }
  MHouse& HouseB() { return *houseB; }
  MCommander& LordB() { return *lordB; }
  ScreenLog& Log() { return *log; }
};

TEST_P(MessageNames, EveryArgumentIsFilled) {
  const MMessageCase& c = GetParam();
  const std::vector<MNamedMessage> expected = c.bring(*this);
  ASSERT_FALSE(expected.empty()) << c.name;
  // Two separate checks are needed. The first finds the expected text on the screen; but a slot
  // left empty by the formatter would be empty in the expected text too, and the two would still
  // agree. So the expected text is itself searched for each name and for the sign of an empty
  // slot.
  for (const MNamedMessage& m : expected) {
    bool found = false;
    for (const ScreenLog::Line& line : log->lines) found = found || line.text == m.text;
    EXPECT_TRUE(found) << c.name << ": " << m.text << " among\n" << log->sAll();
    for (const std::string& name : m.names) {
      EXPECT_NE(m.text.find(name), std::string::npos) << c.name << ": " << name << " in " << m.text;
    }
    EXPECT_EQ(m.text.find("、0"), std::string::npos) << c.name << ": an empty slot in " << m.text;
  }
}

// Tries agents numbered from 20 on until the scheme against castle B ends as
// wanted (2 great success, 1 success): the outcome is the month's draw.
MUnit* pSchemer(MessageNames& f, int32_t wanted) {
  for (int32_t n = 20; n < 60; ++n) {
    MUnit& agent = f.Unit(n, f.A(), UNIT_NINJA, ptStep(f.B().pPosition(), 0), "風魔", "小太郎");
    // Read anew for each agent, because losses from earlier tries are not restored.
    const int32_t food = f.B().iFood();
    const int32_t defence = f.B().iDefence();
    // Drops the messages of earlier tries, so that what the test finds belongs to the agent
    // returned.
    f.Log().lines.clear();
    iPlotScheme(agent, f.B(), COMMAND_MODE_INPUT);
    const bool great = f.B().iFood() < food;
    const bool success = f.B().iDefence() < defence;
    if ((wanted == 2 && great) || (wanted == 1 && success && !great)) return &agent;
    // Clears the cell beside the castle for the next agent, who is placed on the same one.
    agent.vRemove(false);
  }
  ADD_FAILURE() << "no draw of forty gave the outcome " << wanted;
  return nullptr;
}

// The house marked as the player's decides which side of an event is told: house A where the
// player acts, house B where the computer acts against him. The mark is set before the event in
// each case. The lambdas capture nothing, which lets them convert to the function pointer of
// MMessageCase.
const MMessageCase kMessageCases[] = {
    {"21080 flood attack: the castle and its defence left",
     [](MessageNames& f) {
       f.HouseA().bMarkPlayer();
       MUnit& army = f.Unit(1, f.A(), UNIT_ARMY, ptStep(f.B().pPosition(), 0), "北条", "綱成");
       iDoFloodAttack(army, COMMAND_MODE_INPUT, MCommanderHandle(), f.B());
       MNamedMessage m;
       // This message also carries a number, which Named cannot fill. The defence is read after
       // the attack, since the text gives what is left and not the 400 it began with.
       m.text = host::sjisToUtf8(sMessageOfTwoCommandersCastlesNumber(
           21080, MMessageCommander(), MMessageCommander(), &f.B(), MMessageCastle(),
           static_cast<uint16_t>(f.B().iDefence())));
       m.names = {host::sjisToUtf8(f.B().sDisplayName()), std::to_string(f.B().iDefence())};
       return std::vector<MNamedMessage>{m};
     }},
    {"21003 flood attack on a castle without defence",
     [](MessageNames& f) {
       f.HouseA().bMarkPlayer();
       f.B().iSetDefence(0);
       MUnit& army = f.Unit(1, f.A(), UNIT_ARMY, ptStep(f.B().pPosition(), 0), "北条", "綱成");
       iDoFloodAttack(army, COMMAND_MODE_INPUT, MCommanderHandle(), f.B());
       return std::vector<MNamedMessage>{MessageNames::Named(21003, nullptr, nullptr, &f.B())};
     }},
    {"21009 a plot on a castle with nobody to turn",
     [](MessageNames& f) {
       f.HouseA().bMarkPlayer();
       MUnit& spy = f.Unit(1, f.A(), UNIT_SPY, ptStep(f.B().pPosition(), 0), "服部", "半蔵");
       // No retainer was made for castle B, so the order finds nobody to turn, and the message
       // names the agent and the castle's lord.
       iDoBetray(spy, COMMAND_MODE_INPUT, MCommanderHandle(), f.B());
       return std::vector<MNamedMessage>{MessageNames::Named(21009, spy.pLeader().pGet(), &f.LordB(), nullptr)};
     }},
    {"21013 the target speaks to a player's agent who tries to get away",
     [](MessageNames& f) {
       f.HouseA().bMarkPlayer();
       MUnit& spy = f.Unit(1, f.A(), UNIT_SPY, ptStep(f.B().pPosition(), 0), "服部", "半蔵");
       MCommander& target = f.Target(60, "真田", "昌幸");
       // Only the speech matters here, so the result of the escape is dropped. The speaker is the
       // target, which is why he comes first in the message and the agent second.
       bAgentEscapes(spy.pLeader(), target, COMMAND_MODE_INPUT);
       return std::vector<MNamedMessage>{MessageNames::Named(21013, &target, spy.pLeader().pGet(), nullptr)};
     }},
    {"21016 and 21017 a player's agent turns his target",
     [](MessageNames& f) {
       f.HouseA().bMarkPlayer();
       MUnit& spy = f.Unit(1, f.A(), UNIT_SPY, ptStep(f.B().pPosition(), 0), "服部", "半蔵");
       MCommander& target = f.Target(60, "真田", "昌幸");
       iPlotBetrayal(spy, target, COMMAND_MODE_INPUT);
       // EXPECT rather than ASSERT, because GoogleTest's fatal assertions return without a value
       // and cannot be used in a function that returns one.
       EXPECT_EQ(target.pHouse().pGet(), &f.HouseA()) << "he defected";
       return std::vector<MNamedMessage>{MessageNames::Named(21016, spy.pLeader().pGet(), &target, nullptr),
                                         MessageNames::Named(21017, spy.pLeader().pGet(), &target, nullptr)};
     }},
    {"21061 and 21018 a player's retainer turned by the computer",
     [](MessageNames& f) {
       f.HouseB().bMarkPlayer();
       MUnit& spy = f.Unit(1, f.A(), UNIT_SPY, ptStep(f.B().pPosition(), 0), "服部", "半蔵");
       MCommander& target = f.Target(60, "真田", "昌幸");
       iPlotBetrayal(spy, target, COMMAND_MODE_ARRIVAL);
       EXPECT_EQ(target.pHouse().pGet(), &f.HouseA()) << "he defected";
       // By now the target belongs to house A, so the lord and castle he left are taken from the
       // fixture and not from him.
       return std::vector<MNamedMessage>{MessageNames::Named(21061, &target, &f.LordB(), &f.B()),
                                         MessageNames::Named(21018, spy.pLeader().pGet(), &target, nullptr)};
     }},
    {"21059 a smithy the castle cannot pay",
     [](MessageNames& f) {
       f.HouseA().bMarkPlayer();
       // One short of the smithy's full price of 400, so the order is refused and the message
       // names the work in its text slot.
       f.A().iSetGold(399);
       MUnit& builder = f.Unit(1, f.A(), UNIT_BUILDING, MPoint(25, 25), "後藤", "又兵衛");
       iDoBuildSmithy(builder, COMMAND_MODE_INPUT, MCommanderHandle(), MCastleHandle());
       MNamedMessage m;
       m.text = host::sjisToUtf8(sMessageOfText(21059, sj("鉄砲鍛冶村").c_str()));
       m.names = {"鉄砲鍛冶村"};
       return std::vector<MNamedMessage>{m};
     }},
    {"21062 rumours of the computer about a player's retainer",
     [](MessageNames& f) {
       f.HouseB().bMarkPlayer();
       MUnit& spy = f.Unit(1, f.A(), UNIT_SPY, ptStep(f.B().pPosition(), 0), "服部", "半蔵");
       MCommander& target = f.Target(60, "真田", "昌幸");
       iPlotRumour(spy, target, COMMAND_MODE_ARRIVAL);
       // The message names the lord and the castle but not the retainer the rumours are about, so
       // he is not among the expected names.
       return std::vector<MNamedMessage>{MessageNames::Named(21062, &f.LordB(), nullptr, &f.B())};
     }},
    {"21063 the computer's assassin comes for a player's retainer",
     [](MessageNames& f) {
       f.HouseB().bMarkPlayer();
       MUnit& ninja = f.Unit(1, f.A(), UNIT_NINJA, ptStep(f.B().pPosition(), 0), "風魔", "小太郎");
       MCommander& target = f.Target(60, "真田", "昌幸");
       iPlotAssassination(ninja, target, COMMAND_MODE_ARRIVAL);
       return std::vector<MNamedMessage>{MessageNames::Named(21063, &target, ninja.pLeader().pGet(), nullptr)};
     }},
    {"21064 the computer disrupts a player's army",
     [](MessageNames& f) {
       f.HouseB().bMarkPlayer();
       // Both units are in the open on neighbouring cells, and the plot is aimed at the army
       // through its leader.
       MUnit& ninja = f.Unit(1, f.A(), UNIT_NINJA, MPoint(30, 30), "風魔", "小太郎");
       MUnit& army = f.Unit(2, f.B(), UNIT_ARMY, MPoint(31, 30), "真田", "昌幸");
       iPlotDisruption(ninja, army.pLeader(), COMMAND_MODE_ARRIVAL);
       return std::vector<MNamedMessage>{
           MessageNames::Named(21064, army.pLeader().pGet(), ninja.pLeader().pGet(), nullptr)};
     }},
    {"21065 the computer's scheme against a player's castle",
     [](MessageNames& f) {
       f.HouseB().bMarkPlayer();
       // pSchemer runs the scheme in the input mode here too; the message to the victim appears
       // because house B is marked as the player's.
       MUnit* agent = pSchemer(f, 1);
       if (agent == nullptr) return std::vector<MNamedMessage>{};
       return std::vector<MNamedMessage>{MessageNames::Named(21065, agent->pLeader().pGet(), nullptr, &f.B())};
     }},
    {"21073 a player's scheme succeeds greatly",
     [](MessageNames& f) {
       f.HouseA().bMarkPlayer();
       // Asks for the great success, the outcome that also costs the castle food; the next case
       // asks for the plain one, which must leave the food alone.
       MUnit* agent = pSchemer(f, 2);
       if (agent == nullptr) return std::vector<MNamedMessage>{};
       return std::vector<MNamedMessage>{MessageNames::Named(21073, agent->pLeader().pGet(), nullptr, &f.B())};
     }},
    {"21074 a player's scheme succeeds",
     [](MessageNames& f) {
       f.HouseA().bMarkPlayer();
       MUnit* agent = pSchemer(f, 1);
       if (agent == nullptr) return std::vector<MNamedMessage>{};
       return std::vector<MNamedMessage>{MessageNames::Named(21074, agent->pLeader().pGet(), nullptr, &f.B())};
     }},
};

INSTANTIATE_TEST_SUITE_P(Messages, MessageNames, ::testing::ValuesIn(kMessageCases),
                         [](const ::testing::TestParamInfo<MMessageCase>& info) {
                           return std::string("Message") + std::to_string(info.index);
                         });

}  // namespace
}  // namespace zmtest
