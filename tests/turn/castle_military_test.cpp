// The computer castle's monthly military rules: whom its agents go after, how it
// sends its idle armies out, calls its units home, supplies its armies and
// sabotages its front.

#include <gtest/gtest.h>

#include "tests/turn/world_steps_fixture.h"
#include "turn/castle_turn.h"
#include "turn/house_evaluation.h"
#include "units/unit_commands.h"

namespace zmtest {
namespace {

class CastleMilitary : public WorldStepsTest {
 protected:
  void SetUp() override {
    WorldStepsTest::SetUp();
    vResetRandomForTest();
    // Each castle holds the land on its side of the map's middle.
    for (int32_t x = 5; x < 60; ++x) {
      for (int32_t y = 5; y < 40; ++y) {
        const MPoint cell(x, y);
        if (gHexMap.iTerrain(cell) != TERRAIN_MAIN_CASTLE) gHexMap.iSetCastleNo(cell, x < 30 ? 1 : 2);
      }
    }
    world.current(houseA);
  }

  MUnit& rArmy(int32_t number, MCommander& leader, MCastle& home, MPoint cell, int32_t soldiers, int32_t sections = 1) {
    MUnit& u = world.unit(number, leader, &home, UNIT_ARMY, cell);
    for (int32_t i = 0; i < sections; ++i) {
      u.iSetSectionTroopType(i, TROOP_FOOT);
      u.iSetSectionSoldiers(i, soldiers / sections);
    }
    gHexMap.iSetFlags(cell, CELL_UNIT);
    return u;
  }

  static MPoint ptNear(const MCastle& castle, int32_t dx) {
    return MPoint(castle.pPosition().x + dx, castle.pPosition().y);
  }
};

// The agent goes for the leader of a unit in the castle's land first, the least
// loyal one who promised nothing yet; without such a leader, for the least loyal
// person staying in the castle who never served another house.
TEST_F(CastleMilitary, ThePlotTargetInACastle) {
  MCommander& loyal = rRetainer(10, *castleB);
  loyal.iSetLoyalty(50);
  MCommander& turncoat = rRetainer(11, *castleB);
  turncoat.iSetLoyalty(20);
  turncoat.pSetFormerHouse(MHouseHandle(*houseA));
  MCommander& wavering = rRetainer(12, *castleB);
  wavering.iSetLoyalty(40);
  world.finish();
  EXPECT_EQ(MCastleTurn::pBestCommanderPresent(MCastleHandle(*castleB)).pGet(), &wavering);

  MCommander& promised = rRetainer(13, *castleB);
  promised.iSetLoyalty(30);
  promised.bSetPromisedDefection();
  rArmy(1, promised, *castleB, ptNear(*castleB, 2), 1000);
  MCommander& steady = rRetainer(14, *castleB);
  steady.iSetLoyalty(90);
  rArmy(2, steady, *castleB, ptNear(*castleB, -2), 1000);
  world.finish();
  EXPECT_EQ(MCastleTurn::pBestCommanderPresent(MCastleHandle(*castleB)).pGet(), &steady)
      << "a leader in the land before those in the castle; one who promised gives way";
}

// Enemy armies near the castle, most soldiers first: the first leader open to a
// betrayal (a chance above 9) is its target; else the first army of three active
// sections or more is disrupted.
TEST_F(CastleMilitary, ThePlotTargetNearACastle) {
  MCommander& agent = rRetainer(10, *castleA);
  agent.iSetIntelligenceLimit(200);
  agent.iSetIntelligence(200);
  MCommander& big = rRetainer(20, *castleB);
  big.iSetLoyalty(100);
  MCommander& small = rRetainer(21, *castleB);
  small.iSetLoyalty(10);
  small.iSetDuty(0);
  rArmy(1, big, *castleB, ptNear(*castleA, 2), 3000, 3);
  rArmy(2, small, *castleB, ptNear(*castleA, -2), 500);
  world.finish();
  ASSERT_EQ(agent.iBetrayalPlotChance(MCommanderHandle(big), 0), 0);
  ASSERT_GT(agent.iBetrayalPlotChance(MCommanderHandle(small), 0), 9);
  int32_t mission = -1;
  EXPECT_EQ(MCastleTurn::pFindPlotTarget(MCastleHandle(*castleA), MCommanderHandle(agent), mission).pGet(), &small);
  EXPECT_EQ(mission, COMMAND_BETRAY);

  small.iSetLoyalty(100);
  mission = -1;
  EXPECT_EQ(MCastleTurn::pFindPlotTarget(MCastleHandle(*castleA), MCommanderHandle(agent), mission).pGet(), &big);
  EXPECT_EQ(mission, COMMAND_DISRUPT);
}

// An idle army whose leader has no skill the castle needs goes to a free branch
// castle of its land; with no branch castle free it goes into the castle.
TEST_F(CastleMilitary, IdleArmiesGarrisonTheBranchCastles) {
  // A castle whose land reaches four cells out.
  castleA->iSetScaleMax(8);
  castleA->iSetDefenceMax(1000);
  castleA->iSetDefence(300);
  ASSERT_EQ(castleA->iScale(), 4);
  MPoint branch = castleA->pPosition();
  bStepCell(branch, DIR_DOWN_LEFT);
  gHexMap.iSetFeature(branch, FEATURE_BRANCH_CASTLE);
  MCommander& leader = rRetainer(10, *castleA);
  MUnit& army = rArmy(1, leader, *castleA, ptNear(*castleA, 2), 1000);
  world.finish();
  MUnitList units(kUnitCount);
  units.pSetAt(0, MUnitHandle(army));
  MCommanderList commanders(kCommanderCount);
  // Leaders who have acted this month keep their orders for the next.
  leader.bSetActed();
  gHouseEvaluation.vGarrisonBranchCastles(MCastleHandle(*castleA), units, commanders);
  EXPECT_EQ(army.iMission(), COMMAND_ENTER_CASTLE);
  EXPECT_EQ(army.iTargetKind(), TARGET_CELL);
  EXPECT_EQ(army.iTargetId(), branch.x * 256 + branch.y);

  // The branch castle manned: the next idle army goes into the castle.
  gHexMap.iSetFeature(branch, -1);
  MCommander& other = rRetainer(11, *castleA);
  MUnit& second = rArmy(2, other, *castleA, ptNear(*castleA, -2), 1000);
  world.finish();
  other.bSetActed();
  units.pSetAt(0, MUnitHandle(second));
  gHouseEvaluation.vGarrisonBranchCastles(MCastleHandle(*castleA), units, commanders);
  EXPECT_EQ(second.iMission(), COMMAND_ENTER_CASTLE);
  EXPECT_EQ(second.iTargetKind(), TARGET_CASTLE);
  EXPECT_EQ(second.iTargetId(), castleA->iId());
}

// Called home: the idle work units of the castle's land; its armies stay out.
TEST_F(CastleMilitary, RecallingBringsTheIdleWorkUnitsHome) {
  MUnit& farmers = world.unit(1, rRetainer(10, *castleA), castleA, UNIT_FARMING, ptNear(*castleA, 1));
  gHexMap.iSetFlags(farmers.ptPosition(), CELL_UNIT);
  MUnit& army = rArmy(2, rRetainer(11, *castleA), *castleA, ptNear(*castleA, -1), 1000);
  world.finish();
  EXPECT_EQ(MCastleTurn::iRecallUnits(MCastleHandle(*castleA), 0), 1);
  EXPECT_FALSE(farmers.bIsValid()) << "the farmers went into the castle";
  EXPECT_TRUE(army.bIsValid());
  EXPECT_EQ(army.iMission(), COMMAND_NONE);
}

// The army shortest of provisions gets a transport with the soldiers asked for, the
// food the castle's remaining soldiers do not need, and the horses and guns above
// the castle's reserve of 3000.
TEST_F(CastleMilitary, ASupplyTransportLeavesForTheArmyShortestOfProvisions) {
  MCommander& general = rRetainer(10, *castleA);
  MUnit& army = rArmy(1, general, *castleA, ptNear(*castleA, 3), 2000);
  rRetainer(11, *castleA);
  castleA->iSetSoldiersMax(20000);
  castleA->iSetSoldiers(5000);
  castleA->iSetFoodMax(50000);
  castleA->iSetFood(10000);
  castleA->iSetHorsesMax(10000);
  castleA->iSetHorses(4000);
  castleA->iSetGunsMax(10000);
  castleA->iSetGuns(3500);
  world.finish();
  ASSERT_TRUE(MCastleTurn::bSendSupplyTransport(MCastleHandle(*castleA), 1000));
  MUnit* transport = nullptr;
  for (MUnit& u : gUnits) {
    if (u.bIsValid() && u.bIsTransport()) transport = &u;
  }
  ASSERT_NE(transport, nullptr);
  EXPECT_EQ(transport->iMission(), COMMAND_SUPPLY);
  EXPECT_EQ(transport->iTargetKind(), TARGET_UNIT);
  EXPECT_EQ(transport->iTargetId(), army.iNumber());
  // Food: 10000 - (4000 / 30) x 12 = 8404 leaves with it.
  EXPECT_EQ(castleA->iSoldiers(), 4000);
  EXPECT_EQ(castleA->iFood(), 1596);
  EXPECT_EQ(castleA->iHorses(), 3000);
  EXPECT_EQ(castleA->iGuns(), 3000);
}

// Sabotage of the front: the castle's cleverest free person sets out as an agent
// against a front castle of 300 defence or more; a player's castle only on the
// upper difficulty.
TEST_F(CastleMilitary, SabotageGoesAgainstAStrongFront) {
  castleA->pSetFrontCastle(MCastleHandle(*castleB));
  castleB->iSetDefenceMax(800);
  castleB->iSetDefence(500);
  castleA->iSetGoldMax(30000);
  castleA->iSetGold(5000);
  MCommander& dull = rRetainer(10, *castleA);
  dull.iSetIntelligence(20);
  MCommander& clever = rRetainer(11, *castleA);
  clever.iSetIntelligence(90);
  world.finish();

  houseB->bMarkPlayer();
  MCastleTurn::vPlot(MCastleHandle(*castleA));
  EXPECT_FALSE(clever.bHasUnit()) << "a player's castle is spared below the upper difficulty";

  houseB->bUnmarkPlayer();
  MCastleTurn::vPlot(MCastleHandle(*castleA));
  ASSERT_TRUE(clever.bHasUnit());
  const MUnitHandle agent = clever.pUnit();
  EXPECT_TRUE(agent->bIsSpyOrNinja());
  EXPECT_EQ(agent->iMission(), COMMAND_SCHEME);
  EXPECT_EQ(agent->iTargetKind(), TARGET_CASTLE);
  EXPECT_EQ(agent->iTargetId(), castleB->iId());
}

}  // namespace
}  // namespace zmtest
