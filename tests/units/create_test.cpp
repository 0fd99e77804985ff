// Forming units: the common set-up, its refusals, and what each kind of unit takes
// from its creator.
#include "tests/units/unit_fixture.h"

namespace zmtest {
namespace {

using UnitCreation = UnitTest;

TEST_F(UnitCreation, AUnitLeavesItsLeadersCastleAndJoinsTheCastlesChain) {
  MCommander& p = rRetainer(3, *castleA);
  MUnit& u = gUnits[4];
  const int32_t before = gWorld.iUnitsInUse();
  ASSERT_TRUE(u.bCreate(p, UNIT_FARMING, MPoint(21, 20), 2));

  EXPECT_TRUE(u.bIsValid());
  EXPECT_EQ(u.pHomeCastle().pGet(), castleA);
  EXPECT_EQ(u.pHouse().pGet(), houseA);
  EXPECT_TRUE(castleA->pUnitChain()->bContains(u));
  EXPECT_FALSE(castleA->pCommanderChain()->bContains(p));
  // A commander stores his unit's record index plus one: gUnits[4] gives 5. That leaves 0 for a
  // leader without a unit, which the refusal tests below rely on.
  EXPECT_EQ(p.iUnitNumber(), 5);
  EXPECT_EQ(p.pUnit().pGet(), &u);
  EXPECT_TRUE(gHexMap.bHasUnit(MPoint(21, 20)));
  EXPECT_EQ(gWorld.iUnitsInUse(), before + 1);

  // Empty, without a mission, sections unplaced.
  EXPECT_EQ(u.iFacing(), 2);
  EXPECT_EQ(u.iMission(), -1);
  // -1 is the empty value for mission, target kind, automatic work and section cell, but the
  // target id rests at 0. Test the kind, not the id, to learn whether there is a target.
  EXPECT_EQ(u.iTargetKind(), -1);
  EXPECT_EQ(u.iTargetId(), 0);
  EXPECT_EQ(u.iAutoWork(), -1);
  EXPECT_EQ(u.iGoodsTotal(), 0);
  EXPECT_EQ(u.iGoodsCap(GOODS_PROVISIONS), 50000);
  EXPECT_EQ(u.iFlags(), 0);
  for (int32_t i = 0; i < kSectionCount; ++i) {
    EXPECT_EQ(u.iSectionTroopType(i), TROOP_FOOT);
    EXPECT_EQ(u.iSectionCell(i), -1);
    EXPECT_EQ(u.iSectionSoldiers(i), 0);
  }
}

// Each case spoils one argument of a call that is otherwise in order, and all six go to the same
// record. One wrongly accepted case would leave gUnits[7] taken.
TEST_F(UnitCreation, RefusedCreationsLeaveTheRecordFree) {
  MCommander& p = rRetainer(3, *castleA);
  MCommander& stranger = gCommanders[99];  // never made: not in use
  const MPoint cell(25, 25);
  struct Case {
    const char* what;
    MCommanderHandle leader;
    int32_t kind;
    int32_t facing;
  };
  const Case cases[] = {
      {"no leader", MCommanderHandle(), UNIT_ARMY, 0},
      {"leader not in use", stranger, UNIT_ARMY, 0},
      {"kind 11", p, 11, 0},
      {"kind -1", p, -1, 0},
      {"facing 4", p, UNIT_ARMY, 4},
      {"facing -1", p, UNIT_ARMY, -1},
  };
  const int32_t before = gWorld.iUnitsInUse();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MUnit& u = gUnits[7];
    EXPECT_FALSE(u.bCreate(c.leader, c.kind, cell, c.facing));
    EXPECT_FALSE(u.bIsValid());
    EXPECT_TRUE(u.pLeader().bIsNone());
  }
  EXPECT_FALSE(gNoneUnit.bCreate(p, UNIT_ARMY, cell, 0));
  EXPECT_FALSE(gNoneUnit.bIsValid());
  // After seven refused calls the world must look untouched: same unit count, empty cell, and a
  // leader who has no unit number and still stands in his castle's commander chain.
  EXPECT_EQ(gWorld.iUnitsInUse(), before);
  EXPECT_FALSE(gHexMap.bHasUnit(cell));
  EXPECT_EQ(p.iUnitNumber(), 0);
  EXPECT_TRUE(castleA->pCommanderChain()->bContains(p));
}

TEST_F(UnitCreation, ARecordInUseIsNotTakenAgain) {
  MCommander& first = rRetainer(3, *castleA);
  MCommander& second = rRetainer(4, *castleA);
  MUnit& u = gUnits[0];
  ASSERT_TRUE(u.bCreateMover(first, MPoint(21, 20), 1, MCastleHandle()));
  // The second leader is free and his cell is a different one, so what stands in the way is the
  // record already in use. The first unit must keep its leader and kind.
  EXPECT_FALSE(u.bCreateArmy(second, MPoint(22, 20), 0, MArmyFormation{}));
  EXPECT_EQ(u.pLeader().pGet(), &first);
  EXPECT_EQ(u.iKind(), UNIT_MOVER);
  EXPECT_EQ(second.iUnitNumber(), 0);
  EXPECT_EQ(gWorld.pFreeUnitRecord().pGet(), &gUnits[1]);
}

TEST_F(UnitCreation, TheArmyTakesWhatItsFormationAllows) {
  MCommander& p = rRetainer(3, *castleA);
  MArmyFormation f;
  // Goods over the cap are cut down to it: 60000 money becomes 50000 and 5000 provisions become
  // 3000, while 120 horses pass unchanged. Soldiers are treated differently: 1200 becomes 0 and is
  // not cut to a limit.
  f.goods[GOODS_MONEY] = 60000;
  f.goods[GOODS_PROVISIONS] = 5000;
  f.goods[GOODS_HORSES] = 120;
  f.troopTypes[0] = TROOP_CAVALRY;
  f.troopTypes[1] = TROOP_MOUNTED_GUNS;  // the leader may not lead them: foot
  f.troopTypes[2] = 7;                   // no such type: an empty section
  f.formationCells[0] = 4;
  f.formationCells[1] = 9;  // off the grid: stays unplaced
  f.soldiers[0] = 800;
  f.soldiers[1] = 1200;  // too many: stays empty
  f.cannon = 1;
  f.mission = COMMAND_ATTACK;
  f.targetKind = TARGET_COMMANDER;  // only castles and units are taken
  f.targetId = 2;
  MUnit& u = gUnits[2];
  ASSERT_TRUE(u.bCreateArmy(p, MPoint(21, 20), 0, f));

  EXPECT_EQ(u.iKind(), UNIT_ARMY);
  EXPECT_EQ(u.iGoodsCap(GOODS_PROVISIONS), 3000);
  EXPECT_EQ(u.iProvisions(), 3000);
  EXPECT_EQ(u.iMoney(), 50000);
  EXPECT_EQ(u.iHorses(), 120);
  EXPECT_EQ(u.iSectionTroopType(0), TROOP_CAVALRY);
  EXPECT_EQ(u.iSectionTroopType(1), TROOP_FOOT);
  EXPECT_EQ(u.iSectionTroopType(2), TROOP_NONE);
  EXPECT_EQ(u.iSectionCell(0), 4);
  EXPECT_EQ(u.iSectionCell(1), -1);
  EXPECT_EQ(u.iSectionSoldiers(0), 800);
  EXPECT_EQ(u.iSectionSoldiers(1), 0);
  EXPECT_TRUE(u.bHasCannon());
  EXPECT_FALSE(u.bHasIronclad());
  // The mission survives although its target was refused, so an army can hold COMMAND_ATTACK with
  // no target kind.
  EXPECT_EQ(u.iMission(), COMMAND_ATTACK);
  EXPECT_EQ(u.iTargetKind(), -1);

  f.targetKind = TARGET_CASTLE;
  MUnit& transport = gUnits[3];
  ASSERT_TRUE(transport.bCreateTransport(rRetainer(4, *castleA), MPoint(22, 20), 0, f));
  // A transport is not bound by the army's cap of 3000, so all 5000 provisions stay, while the
  // formation's soldiers and cannon are ignored.
  EXPECT_EQ(transport.iProvisions(), 5000);
  EXPECT_EQ(transport.iSectionSoldiers(0), 0);
  EXPECT_FALSE(transport.bHasCannon());
  EXPECT_EQ(transport.iTargetKind(), TARGET_CASTLE);
  EXPECT_EQ(transport.iTargetId(), 2);
}

TEST_F(UnitCreation, AgentsAndEnvoysTakeMoneyAndTheirKindOfTarget) {
  MUnit& spy = gUnits[0];
  ASSERT_TRUE(spy.bCreateSpy(rRetainer(3, *castleA), MPoint(21, 20), 0, 300, TARGET_COMMANDER, 2));
  EXPECT_EQ(spy.iMoney(), 300);
  EXPECT_EQ(spy.iTargetKind(), TARGET_COMMANDER);
  EXPECT_EQ(spy.iTargetId(), 2);
  EXPECT_EQ(spy.iMission(), -1);

  MUnit& ninja = gUnits[1];
  // A cell is no target for a ninja here: the call succeeds, but the target kind stays -1. An
  // unsuitable target does not refuse the creation.
  ASSERT_TRUE(ninja.bCreateNinja(rRetainer(4, *castleA), MPoint(21, 21), 0, 0, TARGET_CELL, 0x1010));
  EXPECT_EQ(ninja.iTargetKind(), -1);

  MUnit& envoy = gUnits[2];
  ASSERT_TRUE(envoy.bCreateEnvoy(rRetainer(5, *castleA), MPoint(21, 22), 0, 100, TARGET_HOUSE, *houseB));
  EXPECT_EQ(envoy.iTargetKind(), TARGET_HOUSE);
  EXPECT_EQ(envoy.iTargetId(), 2);

  MUnit& courtEnvoy = gUnits[3];
  // For the palace the house handed in is dropped and the id is 0, whereas TARGET_HOUSE above
  // stores the house's number, 2.
  ASSERT_TRUE(courtEnvoy.bCreateEnvoy(rRetainer(6, *castleA), MPoint(21, 23), 0, 100, TARGET_PALACE, *houseB));
  EXPECT_EQ(courtEnvoy.iTargetKind(), TARGET_PALACE);
  EXPECT_EQ(courtEnvoy.iTargetId(), 0);
}

TEST_F(UnitCreation, WorkPartiesTakeOnlyTheirOwnWorks) {
  MUnit& farmers = gUnits[0];
  // Building a town is not farmers' work, so the mission stays -1, yet the cell is kept, packed as
  // x * 256 + y: 100 * 256 + 20 = 25620.
  ASSERT_TRUE(farmers.bCreateFarming(rRetainer(3, *castleA), MPoint(21, 20), 0, COMMAND_BUILD_TOWN, MPoint(100, 20)));
  EXPECT_EQ(farmers.iMission(), -1);
  EXPECT_EQ(farmers.iTargetKind(), TARGET_CELL);
  EXPECT_EQ(farmers.iTargetId(), 100 * 256 + 20);

  MUnit& traders = gUnits[1];
  // The reverse of the farmers: the mission is the traders' own and is kept, while x = -1 lies off
  // the map and leaves no target.
  ASSERT_TRUE(traders.bCreateCommerce(rRetainer(4, *castleA), MPoint(21, 21), 0, COMMAND_BUILD_TOWN, MPoint(-1, 5)));
  EXPECT_EQ(traders.iMission(), COMMAND_BUILD_TOWN);
  EXPECT_EQ(traders.iTargetKind(), -1);

  MUnit& builders = gUnits[2];
  ASSERT_TRUE(builders.bCreateBuilding(rRetainer(5, *castleA), MPoint(21, 22), 0, COMMAND_BUILD_PORT, MPoint(22, 22)));
  EXPECT_EQ(builders.iMission(), COMMAND_BUILD_PORT);
  EXPECT_EQ(builders.ptTargetCell().x, 22);

  MUnit& villagers = gUnits[3];
  // A village is refused to builders formed this way, and unlike the farmers' case the cell is
  // dropped along with the mission.
  ASSERT_TRUE(
      villagers.bCreateBuilding(rRetainer(6, *castleA), MPoint(21, 23), 0, COMMAND_BUILD_VILLAGE, MPoint(22, 23)));
  EXPECT_EQ(villagers.iMission(), -1);
  EXPECT_EQ(villagers.iTargetKind(), -1);
}

TEST_F(UnitCreation, ARepairAimsAtTheCastleOnTheWorkCell) {
  MUnit& u = gUnits[0];
  // The work cell is the castle's position, and the unit stores the castle's id, 1, instead of the
  // packed cell.
  ASSERT_TRUE(u.bCreateBuilding(rRetainer(3, *castleA), MPoint(21, 20), 0, COMMAND_REPAIR, castleA->pPosition()));
  EXPECT_EQ(u.iMission(), COMMAND_REPAIR);
  EXPECT_EQ(u.iTargetKind(), TARGET_CASTLE);
  EXPECT_EQ(u.iTargetId(), 1);
}

TEST_F(UnitCreation, ARepairWithoutACastleIsTakenBack) {
  MCommander& p = rRetainer(3, *castleA);
  const int32_t before = gWorld.iUnitsInUse();
  MUnit& u = gUnits[0];
  // No castle stands on (60, 60). The failure must undo the whole set-up: the record, the unit
  // count, both castle chains, the leader's link and the map cell.
  EXPECT_FALSE(u.bCreateBuilding(p, MPoint(21, 20), 0, COMMAND_REPAIR, MPoint(60, 60)));

  EXPECT_FALSE(u.bIsValid());
  EXPECT_EQ(gWorld.iUnitsInUse(), before);
  EXPECT_TRUE(castleA->pCommanderChain()->bContains(p));
  EXPECT_FALSE(castleA->pUnitChain()->bContains(u));
  // The leader leads nothing and the cell holds no unit any more.
  EXPECT_EQ(p.iUnitNumber(), 0);
  EXPECT_FALSE(p.bHasUnit());
  EXPECT_FALSE(gHexMap.bHasUnit(MPoint(21, 20)));
}

TEST_F(UnitCreation, MoversAndRonin) {
  MUnit& mover = gUnits[0];
  ASSERT_TRUE(mover.bCreateMover(rRetainer(3, *castleA), MPoint(21, 20), 0, MCastleHandle()));
  EXPECT_EQ(mover.iMission(), -1);
  EXPECT_EQ(mover.iTargetKind(), -1);

  MUnit& travelling = gUnits[1];
  // Naming a castle gives the mover its mission, COMMAND_ENTER_CASTLE aimed there. With the none
  // handle above it has neither mission nor target.
  ASSERT_TRUE(travelling.bCreateMover(rRetainer(4, *castleA), MPoint(21, 21), 0, *castleB));
  EXPECT_EQ(travelling.iMission(), COMMAND_ENTER_CASTLE);
  EXPECT_TRUE(travelling.bTargetsCastle(*castleB));
  EXPECT_FALSE(travelling.bTargetsCastle(MCastleHandle()));  // its home is castle A

  // A retainer leaving as a ronin still has a castle, yet his unit belongs nowhere.
  MCommander& leaving = rRetainer(5, *castleA);
  MUnit& ronin = gUnits[2];
  ASSERT_TRUE(ronin.bCreateRonin(leaving, MPoint(21, 22)));
  EXPECT_EQ(ronin.iKind(), UNIT_RONIN);
  EXPECT_TRUE(ronin.pHomeCastle().bIsNone());
  EXPECT_FALSE(castleA->pUnitChain()->bContains(ronin));
  // bCreateRonin takes no facing argument, so the test asks only for a legal one, 0 to 3.
  EXPECT_GE(ronin.iFacing(), 0);
  EXPECT_LE(ronin.iFacing(), 3);

  // A person out of service forms a unit of no castle.
  MUnit& wanderer = gUnits[3];
  ASSERT_TRUE(wanderer.bCreateMover(rLoner(6, STATUS_RONIN), MPoint(30, 30), 0, MCastleHandle()));
  EXPECT_TRUE(wanderer.pHomeCastle().bIsNone());
}

}  // namespace
}  // namespace zmtest
