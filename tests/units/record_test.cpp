// The unit record's accessors: validity, kinds, names, missions and targets, work in
// progress, and what the map learns of units.
#include <string>
#include <vector>

#include "map/map_window.h"
#include "platform/sjis.h"
#include "tests/map/map_window_fixture.h"
#include "tests/units/unit_fixture.h"

namespace zmtest {
namespace {

bool bAt(const MPoint& p, int32_t x, int32_t y) { return p == MPoint(x, y); }

// The cell comes in as a copy, so bStepCell moves only that copy and the caller's cell stays put.
// Calls can be nested for longer ways, as ptNext(ptNext(bay, 0), 0) does for a cell two steps off.
MPoint ptNext(MPoint p, int32_t dir) {
  bStepCell(p, dir);
  return p;
}

using UnitRecord = UnitTest;

TEST_F(UnitRecord, ARecordWhoseLeaderIsGoneAnswersNeutrally) {
  // Person 3 sits at index 2 of gCommanders, one below his number, so the record emptied below is
  // this leader's.
  MCommander& p = rRetainer(3, *castleA);
  MUnit& u = gUnits[0];
  ASSERT_TRUE(u.bCreateSpy(p, MPoint(21, 20), 1, 500, TARGET_CASTLE, 2));
  // The person's record stops being in use: his unit goes with it everywhere.
  gCommanders[2] = MCommander();
  // Nothing is written to the unit record itself after its creation. Emptying the leader's record
  // is enough to make every getter below give its neutral answer, which is -1, zero, a none handle
  // or an empty text depending on the type.
  EXPECT_FALSE(u.bIsValid());
  EXPECT_EQ(u.iKind(), -1);
  EXPECT_EQ(u.iMission(), -1);
  EXPECT_EQ(u.iTargetKind(), -1);
  EXPECT_EQ(u.iFacing(), -1);
  EXPECT_EQ(u.iMoney(), 0);
  EXPECT_TRUE(bAt(u.ptPosition(), 0, 0));
  EXPECT_TRUE(bAt(u.ptTargetPosition(), -1, -1));
  EXPECT_TRUE(u.pHomeCastle().bIsNone());
  EXPECT_STREQ(u.sKindName(), "");
  EXPECT_FALSE(u.bIsSpy());
  EXPECT_TRUE(u.bIsNotAgentKind());
  // Setters are refused too, and the record counts as free again: the search for a free unit
  // record hands out this same slot.
  EXPECT_EQ(u.iSetKind(UNIT_ARMY), -1);
  EXPECT_EQ(gWorld.pFreeUnitRecord().pGet(), &u);
}

TEST_F(UnitRecord, KindsAndTheirNames) {
  MUnit& u = gUnits[0];
  ASSERT_TRUE(u.bCreate(rRetainer(3, *castleA), UNIT_TRANSPORT, MPoint(21, 20), 0));
  // Three refusals in a row: a kind too high, a negative one, and a toggle on a unit that is
  // neither army nor navy. Each returns -1, and the check of iKind after them shows that none
  // changed the transport.
  EXPECT_EQ(u.iSetKind(11), -1);
  EXPECT_EQ(u.iSetKind(-1), -1);
  EXPECT_EQ(u.iToggleArmyNavy(), -1);
  EXPECT_EQ(u.iKind(), UNIT_TRANSPORT);
  EXPECT_TRUE(u.bIsArmyNavyOrTransport());
  EXPECT_FALSE(u.bIsArmyOrNavy());
  EXPECT_STREQ(u.sKindName(), SJ("輸送"));
  u.iSetKind(UNIT_ARMY);
  EXPECT_EQ(u.iToggleArmyNavy(), UNIT_NAVY);
  EXPECT_TRUE(u.bIsNavy());
  EXPECT_TRUE(u.bIsFighting());
  // Ronin count as agents, and the longer predicate also answers false for them although its name
  // does not mention them.
  u.iSetKind(UNIT_RONIN);
  EXPECT_TRUE(u.bIsAgentKind());
  EXPECT_FALSE(u.bIsNotNinjaSpyEnvoyMover());
  EXPECT_STREQ(u.sKindName(), SJ("浪人"));
}

TEST_F(UnitRecord, MissionNamesAndAutomaticWork) {
  MUnit& u = gUnits[0];
  ASSERT_TRUE(u.bCreate(rRetainer(3, *castleA), UNIT_BUILDING, MPoint(21, 20), 0));
  // The states cover both ends: 44 still has a name, while 45 and -1 get the dashes instead of a
  // read outside the names.
  const struct {
    int32_t state;
    const char* name;
  } names[] = {{44, "移動"}, {45, "－－"}, {-1, "－－"}, {0, "攻撃"}, {37, "取込"}};
  for (const auto& n : names) {
    u.iSetMissionState(n.state);
    EXPECT_STREQ(u.sMissionName(), SJ(n.name)) << n.state;
  }
  // One state can belong to several groups: 30 is both diplomatic and a persuasion, but it is not
  // work.
  u.iSetMissionState(30);
  EXPECT_TRUE(u.bOnDiplomaticMission());
  EXPECT_TRUE(u.bMissionPersuade());
  EXPECT_FALSE(u.bMissionIsWork());

  // 12 is out of range and is refused, so the unit still has no automatic work and does not count
  // as delegated.
  EXPECT_EQ(u.iSetAutoWork(12), -1);
  EXPECT_EQ(u.iAutoWork(), -1);
  EXPECT_FALSE(u.bIsDelegated());
  u.iSetAutoWork(AUTO_ABOLISH_BARRIER);
  EXPECT_TRUE(u.bAutoAbolishBarrier());
  EXPECT_STREQ(u.sAutoWorkName(), SJ("関廃"));
  EXPECT_EQ(u.iAutoWorkTextId(), 281);
  // A negative value clears the work set just before. The getter then gives -1 rather than the -4
  // passed in, with an empty name and no text id.
  u.iSetAutoWork(-4);
  EXPECT_EQ(u.iAutoWork(), -1);
  EXPECT_STREQ(u.sAutoWorkName(), "");
  EXPECT_EQ(u.iAutoWorkTextId(), -1);
  EXPECT_FALSE(u.bSetFacing(0));
  EXPECT_TRUE(u.bSetFacing(3));
  EXPECT_FALSE(u.bSetFacing(4));
}

TEST_F(UnitRecord, TargetPositionsByKindOfTarget) {
  MUnit& u = gUnits[0];
  ASSERT_TRUE(u.bCreate(rRetainer(3, *castleA), UNIT_ENVOY, MPoint(21, 20), 0));
  // The expected cell for each kind of target. A cell target packs its position as x * 256 + y, so
  // 100 * 256 + 20 = 25620 unpacks to (100, 20). House 2 and person 2 both lead to castle B at
  // (40, 20). A target that cannot be resolved gives the unit's own cell (21, 20), not an error
  // value.
  const struct {
    int32_t kind;
    int32_t id;
    int32_t x;
    int32_t y;
  } cases[] = {
      {TARGET_CASTLE, 2, 40, 20},
      {TARGET_CASTLE, 9, 21, 20},  // a castle not in use: own cell
      {TARGET_HOUSE, 2, 40, 20},
      {TARGET_PALACE, 0, 72, 72},
      {TARGET_CELL, 100 * 256 + 20, 100, 20},
      {TARGET_COMMANDER, 2, 40, 20},
      {TARGET_UNIT, 300, 21, 20},  // no such unit
      {-1, 0, 21, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << "/" << c.id);
    u.iSetMission(COMMAND_ALLIANCE, c.kind, c.id, 0);
    EXPECT_TRUE(bAt(u.ptTargetPosition(), c.x, c.y));
  }
  u.iSetMission(COMMAND_ALLIANCE, TARGET_CELL, 100 * 256 + 20, 0);
  // ptTargetCell answers only for a cell target and gives (-1, -1) for a castle, whereas
  // ptTargetPosition resolves both.
  EXPECT_TRUE(bAt(u.ptTargetCell(), 100, 20));
  u.iSetMission(COMMAND_ALLIANCE, TARGET_CASTLE, 2, 0);
  EXPECT_TRUE(bAt(u.ptTargetCell(), -1, -1));
  EXPECT_EQ(u.pTargetCastle().pGet(), castleB);
  // With false a castle target yields no house; with true the castle's owner is given.
  EXPECT_EQ(u.pTargetHouse(false).bIsNone(), true);
  EXPECT_EQ(u.pTargetHouse(true).pGet(), houseB);
}

TEST_F(UnitRecord, AgentsAreLocatedOnlyByTheirOwnHouse) {
  MCommander& spyLeader = rRetainer(4, *castleB);
  MUnit& spy = gUnits[1];
  ASSERT_TRUE(spy.bCreateSpy(spyLeader, MPoint(30, 30), 0, 0, -1, 0));
  MUnit& hunter = gUnits[0];
  ASSERT_TRUE(hunter.bCreateArmy(rRetainer(3, *castleA), MPoint(21, 20), 0, MArmyFormation{}));
  MUnit& friendOfSpy = gUnits[2];
  ASSERT_TRUE(friendOfSpy.bCreateArmy(rRetainer(5, *castleB), MPoint(41, 20), 0, MArmyFormation{}));

  // The spy stands at (30, 30), but a unit of another house gets its own cell (21, 20) back, the
  // same answer as for a target that does not exist. Naming the spy's leader instead of his unit
  // must not reveal him either.
  hunter.iSetMission(COMMAND_ATTACK, TARGET_UNIT, spy.iNumber(), 0);
  EXPECT_TRUE(bAt(hunter.ptTargetPosition(), 21, 20));
  hunter.iSetMission(COMMAND_ATTACK, TARGET_COMMANDER, spyLeader.iNumber(), 0);
  EXPECT_TRUE(bAt(hunter.ptTargetPosition(), 21, 20));
  // The same target asked for by a unit of the spy's own house gives the real cell.
  friendOfSpy.iSetMission(COMMAND_SUPPLY, TARGET_UNIT, spy.iNumber(), 0);
  EXPECT_TRUE(bAt(friendOfSpy.ptTargetPosition(), 30, 30));
  // An army is seen by everyone.
  spy.iSetMission(COMMAND_DISRUPT, TARGET_UNIT, hunter.iNumber(), 0);
  EXPECT_TRUE(bAt(spy.ptTargetPosition(), 21, 20));
}

TEST_F(UnitRecord, IncitingAHouseLeadsToItsHeadsArmy) {
  MUnit& ninja = gUnits[0];
  ASSERT_TRUE(ninja.bCreateNinja(rRetainer(3, *castleA), MPoint(21, 20), 0, 0, -1, 0));
  // Incitement stores the house, not a place. The position is worked out anew at each call, so the
  // same mission gives different cells below as the head's situation changes.
  ninja.vSetPlotTarget(COMMAND_INCITE, *lordB);
  EXPECT_EQ(ninja.iTargetKind(), TARGET_HOUSE);
  EXPECT_EQ(ninja.iTargetId(), 2);
  EXPECT_TRUE(bAt(ninja.ptTargetPosition(), 40, 20));  // the capital while he leads nothing

  MUnit& headArmy = gUnits[1];
  ASSERT_TRUE(headArmy.bCreateArmy(*lordB, MPoint(45, 25), 0, MArmyFormation{}));
  EXPECT_TRUE(bAt(ninja.ptTargetPosition(), 45, 25));
  // The head still leads a unit, but no longer an army. The answer is then neither that unit's
  // cell (45, 25) nor the capital (40, 20), but the ninja's own cell.
  headArmy.iSetKind(UNIT_ENVOY);
  EXPECT_TRUE(bAt(ninja.ptTargetPosition(), 21, 20));

  // The plot decides how the same person is recorded: as his house for incitement, as the unit he
  // leads for disruption, and as himself for assassination. Disruption therefore relies on
  // headArmy created above.
  ninja.vSetPlotTarget(COMMAND_DISRUPT, *lordB);
  EXPECT_EQ(ninja.iTargetKind(), TARGET_UNIT);
  EXPECT_EQ(ninja.iTargetId(), headArmy.iNumber());
  ninja.vSetPlotTarget(COMMAND_ASSASSINATE, *lordB);
  EXPECT_EQ(ninja.iTargetKind(), TARGET_COMMANDER);
  EXPECT_EQ(ninja.iTargetId(), 2);
}

TEST_F(UnitRecord, HarbourWorksAndRepairsNeedTheRightPlace) {
  const MPoint bay(30, 30);
  MUnit& u = gUnits[0];
  ASSERT_TRUE(u.bCreateBuilding(rRetainer(3, *castleA), bay, 0, COMMAND_BUILD_PORT, bay));
  u.iSetWorkLeft(1500);
  EXPECT_TRUE(u.bWorkingBuildPort());
  // The works go on from the four cells next to the site as well as from the site itself, but not
  // from two steps away.
  for (int32_t dir = 0; dir < 4; ++dir) {
    u.vSetPosition(ptNext(bay, dir));
    EXPECT_TRUE(u.bWorkingBuildPort()) << dir;
  }
  u.vSetPosition(ptNext(ptNext(bay, 0), 0));
  EXPECT_FALSE(u.bWorkingBuildPort());

  // A new mission given while the harbour works go on takes the works' mark away.
  u.vSetPosition(bay);
  // The mark is set by hand so that its removal by iSetMission can be seen.
  gHexMap.iSetFlags(bay, CELL_PORT_WORKS);
  // The amount of 5000 comes back as 4095, the largest value that fits in 12 bits, so callers
  // cannot count on the full figure being kept.
  EXPECT_EQ(u.iSetMission(COMMAND_REPAIR, TARGET_CASTLE, 1, 5000), 4095);
  EXPECT_FALSE(gHexMap.bHasPortWorks(bay));

  // Repairs do not count while the party stands on the castle's own cell; it has to be on a cell
  // beside it.
  u.vSetPosition(castleA->pPosition());
  EXPECT_FALSE(u.bRepairingHere());
  u.vSetPosition(ptNext(castleA->pPosition(), 2));
  EXPECT_TRUE(u.bRepairingHere());
  EXPECT_TRUE(u.bIsWorking());
}

TEST_F(UnitRecord, WorkPartiesOfALostCastleGoHome) {
  const MPoint bay(30, 30);
  MUnit& u = gUnits[0];
  ASSERT_TRUE(u.bCreateBuilding(rRetainer(3, *castleA), bay, 0, COMMAND_BUILD_PORT, bay));
  u.iSetWorkLeft(1500);
  gHexMap.iSetFlags(bay, CELL_PORT_WORKS);
  // Becoming a mover also drops the mission, the target, the work left and the harbour mark on the
  // map. The second call at the end returns false because the unit is a mover already.
  EXPECT_TRUE(u.bBecomeMover());
  EXPECT_EQ(u.iKind(), UNIT_MOVER);
  EXPECT_EQ(u.iMission(), -1);
  EXPECT_EQ(u.iTargetKind(), -1);
  EXPECT_EQ(u.iWorkLeft(), 0);
  EXPECT_FALSE(gHexMap.bHasPortWorks(bay));
  EXPECT_FALSE(u.bBecomeMover());
}

TEST_F(UnitRecord, ReturningOnlyToAnOwnOrOwnerlessCastle) {
  MUnit& u = gUnits[0];
  ASSERT_TRUE(u.bCreateArmy(rRetainer(3, *castleA), MPoint(30, 20), 0, MArmyFormation{}));
  // Castle B belongs to another house, so the order is ignored without a result to check, and the
  // unit keeps having no mission.
  u.vReturnToCastle(*castleB);
  EXPECT_EQ(u.iMission(), -1);
  u.vReturnToCastle(*castleA);
  // A none handle matches a return to the unit's own castle A. It does not match the ownerless
  // castle 3 below, which has to be named.
  EXPECT_TRUE(u.bTargetsCastle(MCastleHandle()));
  EXPECT_TRUE(u.bGoingIntoCastle());
  MCastle& empty = rCastleOnMap(3, nullptr, MPoint(60, 60));
  u.vReturnToCastle(empty);
  EXPECT_TRUE(u.bTargetsCastle(empty));
  EXPECT_FALSE(u.bTargetsCastle(MCastleHandle()));
}

TEST_F(UnitRecord, NamesOfTheLeaderAndTheDestination) {
  MCommander& p = rRetainer(3, *castleA);
  MUnit& u = gUnits[0];
  ASSERT_TRUE(u.bCreateEnvoy(p, MPoint(21, 20), 0, 0, TARGET_PALACE, MHouseHandle()));
  EXPECT_STREQ(u.sLeaderName(), p.sFullName());
  EXPECT_STREQ(u.sLocationName(), SJ("京都御所"));
  u.iSetMission(COMMAND_ALLIANCE, TARGET_COMMANDER, 2, 0);
  EXPECT_STREQ(u.sLocationName(), lordB->sFullName());
  u.iSetMission(COMMAND_ALLIANCE, TARGET_HOUSE, 2, 0);
  EXPECT_EQ(std::string(u.sLocationName()), std::string(houseB->sName()));
  u.iSetMission(COMMAND_ALLIANCE, TARGET_CASTLE, 2, 0);
  EXPECT_EQ(std::string(u.sLocationName()), std::string(castleB->sDisplayName()));
  u.iSetMission(COMMAND_ALLIANCE, TARGET_HOUSE, 9, 0);  // a house not in use
  // The answer is an empty string and not a null pointer; EXPECT_STREQ tells the two apart.
  EXPECT_STREQ(u.sLocationName(), "");
  u.iSetMission(COMMAND_NONE, TARGET_NONE, 0, 0);
  EXPECT_STREQ(u.sLocationName(), "");
}

TEST_F(UnitRecord, ActingMarksTheLeader) {
  MCommander& p = rRetainer(3, *castleA);
  MUnit& u = gUnits[0];
  ASSERT_TRUE(u.bCreateSpy(p, MPoint(21, 20), 0, 0, -1, 0));
  EXPECT_FALSE(u.bLeaderHasActed());
  // The mark lands on the person's record, and the unit reads it from there.
  EXPECT_TRUE(u.bSetLeaderActed());
  EXPECT_TRUE(p.bHasActed());
  EXPECT_TRUE(u.bLeaderHasActed());
}

// On the open map window of the sample installation.
class UnitOnTheMap : public MapWindowTest {
 protected:
  // MapWindowTest brings no houses or castles like those of UnitTest, so the test builds its small
  // world here.
  WorldBuilder world;
};

TEST_F(UnitOnTheMap, ActingRedrawsTheUnitsCell) {
  world.calendar(1560, 4).unitRecords();
  MCommander& p = world.person(3, "柴田", "勝家");
  const MPoint cell(5, 10);
  MUnit& u = world.unit(1, p, nullptr, UNIT_ARMY, cell);
  world.finish();
  vOpenMap();
  const MPoint at = gMapWindow.ptCellToScreen(cell);
  const MPoint middle(at.x + 32, at.y + 16);
  *pPixelAddress(middle.x, middle.y) = 0xAB;
  // The pixel was overwritten with 0xAB in the middle of the unit's cell. Nothing else draws
  // between that and the check, so a changed value means that this call redrew the cell.
  EXPECT_TRUE(u.bSetLeaderActed());
  EXPECT_NE(iPixel(middle.x, middle.y), 0xAB) << "the cell was drawn again";
}

TEST_F(UnitRecord, FlagsAnswerTheirOwnBitOnly) {
  MUnit& u = gUnits[0];
  ASSERT_TRUE(u.bCreate(rRetainer(3, *castleA), UNIT_ARMY, MPoint(21, 20), 0));
  EXPECT_TRUE(u.bSetWithdrawing());
  EXPECT_TRUE(u.bSetPlacing());
  EXPECT_EQ(u.iFlags(), UNIT_FLAG_WITHDRAWING | UNIT_FLAG_PLACING);
  // False is the flag's state after the call, not a failure: the flag is cleared, and the
  // withdrawing flag beside it survives.
  EXPECT_FALSE(u.bClearPlacing());
  EXPECT_TRUE(u.bIsWithdrawing());
  EXPECT_FALSE(u.bIsPlacing());
  EXPECT_EQ(gUnitFlagMasks[4], 0x0800);
}

// --- Relations ---------------------------------------------------------------------------

class UnitRelations : public UnitTest {
 protected:
  // Houses A and B become allies while C stays outside, each with one army in the field. The base
  // class has to run first, since it provides the houses and castles used here.
  void SetUp() override {
    UnitTest::SetUp();
    lordC = &world.person(30, "上杉", "謙信", STATUS_DAIMYO);
    houseC = &world.house(3, *lordC);
    castleC = &rCastleOnMap(3, houseC, MPoint(60, 20));
    world.stay(*lordC, *castleC).ally(*houseA, *houseB);
    ASSERT_TRUE(a().bCreateArmy(rRetainer(3, *castleA), MPoint(21, 20), 0, MArmyFormation{}));
    ASSERT_TRUE(b().bCreateArmy(rRetainer(4, *castleB), MPoint(41, 20), 0, MArmyFormation{}));
    ASSERT_TRUE(c().bCreateArmy(rRetainer(5, *castleC), MPoint(61, 20), 0, MArmyFormation{}));
  }
  // The armies take records 0 to 2, so tests that need further units start at gUnits[3].
  MUnit& a() { return gUnits[0]; }
  MUnit& b() { return gUnits[1]; }
  MUnit& c() { return gUnits[2]; }
  MCommander* lordC = nullptr;
  MHouse* houseC = nullptr;
  MCastle* castleC = nullptr;
};

TEST_F(UnitRelations, AlliesAreFriendsAndOthersEnemies) {
  EXPECT_TRUE(a().bFriendUnit(b()));
  EXPECT_FALSE(a().bEnemyUnit(b()));
  EXPECT_TRUE(a().bEnemyUnit(c()));
  // Neither the unit itself nor a none handle is an enemy, so callers need not rule them out
  // first.
  EXPECT_FALSE(a().bEnemyUnit(a()));
  EXPECT_FALSE(a().bEnemyUnit(MUnitHandle()));
  EXPECT_TRUE(a().bFriendCastle(*castleB));
  EXPECT_FALSE(a().bEnemyCastle(*castleB));
  EXPECT_TRUE(a().bEnemyCastle(*castleC));
  EXPECT_FALSE(a().bEnemyCastle(*castleA));
  EXPECT_TRUE(a().bOwnCastle(*castleA));
  EXPECT_TRUE(a().bEnemyOfHouse(*houseC));
  EXPECT_FALSE(a().bEnemyOfHouse(*houseA));
  EXPECT_FALSE(a().bEnemyOfHouse(MHouseHandle()));
  // An ownerless castle is neither enemy nor friend; one answer cannot be had by negating the
  // other.
  MCastle& ownerless = rCastleOnMap(9, nullptr, MPoint(80, 80));
  EXPECT_FALSE(a().bEnemyCastle(ownerless));
  EXPECT_FALSE(a().bFriendCastle(ownerless));
  EXPECT_TRUE(a().bCellOfOwnHouse(castleA->pPosition()));
  EXPECT_FALSE(a().bCellOfOwnHouse(castleB->pPosition()));
  // A cell off the map is answered with false.
  EXPECT_FALSE(a().bCellOfOwnHouse(MPoint(-1, 3)));
}

TEST_F(UnitRelations, RebelsFightEveryoneButTheIkkoSpareSome) {
  MUnit& ikko = gUnits[3];
  ASSERT_TRUE(ikko.bCreateRaidArmy(rLoner(733, STATUS_IKKO), MPoint(50, 50), 0, 1100));
  MUnit& rebel = gUnits[4];
  ASSERT_TRUE(rebel.bPlaceArmyRandom(rLoner(60, STATUS_RONIN), MPoint(52, 50), 1000));

  EXPECT_TRUE(rebel.bEnemyOfHouse(*houseA));
  EXPECT_TRUE(rebel.bEnemyCastle(*castleA));
  EXPECT_TRUE(rebel.bEnemyUnit(a()));
  EXPECT_TRUE(ikko.bEnemyUnit(a()));
  EXPECT_TRUE(a().bEnemyUnit(ikko));
  // Two armies without a house leave each other alone, although both fight the houses. Each
  // relation is asked from both sides because the answers have to agree.
  EXPECT_FALSE(ikko.bEnemyUnit(rebel));
  EXPECT_FALSE(rebel.bEnemyUnit(ikko));

  // The lineage is set on the head of house C, yet it changes how his retainer's army c stands to
  // the Ikko: they become friends. House A remains their enemy.
  lordC->iSetLineage(37);
  EXPECT_FALSE(ikko.bEnemyUnit(c()));
  EXPECT_FALSE(c().bEnemyUnit(ikko));
  EXPECT_TRUE(c().bFriendUnit(ikko));
  EXPECT_TRUE(ikko.bEnemyUnit(a()));
}

TEST_F(UnitRelations, TheMapSeesTheRealUnits) {
  EXPECT_EQ(gHexMap.pUnitAt(a().ptPosition(), 0).pGet(), &a());
  EXPECT_EQ(gHexMap.pUnitAt(MPoint(41, 20), MHexMap::UNIT_ARMY_OR_NAVY).pGet(), &b());

  MUnit& spy = gUnits[3];
  ASSERT_TRUE(spy.bCreateSpy(rRetainer(6, *castleC), MPoint(70, 70), 0, 0, -1, 0));
  // The filter hides the spy, while 0 finds a unit of either sort on the cell.
  EXPECT_TRUE(gHexMap.pUnitAt(MPoint(70, 70), MHexMap::UNIT_NOT_AGENT).bIsNone());
  EXPECT_EQ(gHexMap.pUnitAt(MPoint(70, 70), 0).pGet(), &spy);

  // Armies of house C around unit A.
  const MPoint at = a().ptPosition();
  // The unit is moved directly, so its new cell is marked as occupied by hand.
  c().vSetPosition(ptNext(at, 0));
  gHexMap.iSetFlags(c().ptPosition(), CELL_UNIT);
  spy.vSetPosition(ptNext(at, 1));
  gHexMap.iSetFlags(spy.ptPosition(), CELL_UNIT);
  // The army and the spy of house C both stand beside unit A, but only the army is counted.
  EXPECT_EQ(a().iAdjacentArmiesOfHouse(*houseC), 1);
  EXPECT_EQ(a().iAdjacentArmiesOfHouse(*houseB), 0);
}

}  // namespace
}  // namespace zmtest
