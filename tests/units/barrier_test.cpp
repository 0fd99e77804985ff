// Barrier inspection: who is stopped at a barrier of another house's land, and what
// the player's or the computer's inspection makes of him.
#include "tests/units/turn_fixture.h"

namespace zmtest {
namespace {

// Puts a unit of house A on a barrier in castle B's land, then checks who is stopped and what a
// computer house's inspection does to the leader. SetUp prepares the cell and one retainer; rAgent
// gives him unit number 1 again for each case, so the cases share leader, slot and cell. The
// inspection tests first assert that the barrier stops the unit, then run the inspection and read
// its outcome from the unit, the leader and the log.
class Barrier : public TurnTest {
 protected:
  void SetUp() override {
    TurnTest::SetUp();
    gHexMap.iSetTerrain(kBarrier, TERRAIN_ROAD_FIRST);
    gHexMap.iSetFeature(kBarrier, FEATURE_BARRIER);
    gHexMap.iSetCastleNo(kBarrier, castleB->iId());
    agent = &rRetainer(3, *castleA);
    // The limit of 110 leaves room above 100, the highest intelligence the cases set.
    agent->iSetIntelligenceLimit(110);
  }
  // A unit of house A on the barrier of house B's land.
  MUnit& rAgent(int32_t kind, int32_t mission, int32_t targetKind, int32_t targetId, int32_t intelligence) {
    agent->iSetIntelligence(intelligence);
    MUnit& u = rUnit(1, *agent, castleA, kind, kBarrier);
    u.iSetMission(mission, targetKind, targetId, 0);
    return u;
  }
  const MPoint kBarrier{30, 30};
  MCommander* agent = nullptr;
};

TEST_F(Barrier, WhoIsStopped) {
  // House 5 has to exist before the table runs, because one envoy row names it by the literal 5.
  // The assertion after the table ties that literal to this house.
  MHouse& third = world.house(5, rLoner(5, STATUS_DAIMYO));
  const struct {
    const char* name;
    int32_t kind;
    int32_t mission;
    int32_t targetKind;
    int32_t targetId;
    int32_t intelligence;
    bool bothHuman;
    bool stopped;
  } cases[] = {
      {"a spy on a plot, intelligence 0", UNIT_SPY, COMMAND_RUMOUR, TARGET_COMMANDER, 2, 0, false, true},
      {"a spy on a plot, intelligence 100", UNIT_SPY, COMMAND_RUMOUR, TARGET_COMMANDER, 2, 100, false, false},
      {"a ninja on a plot", UNIT_NINJA, COMMAND_RUMOUR, TARGET_COMMANDER, 2, 0, false, false},
      {"a spy going home", UNIT_SPY, COMMAND_ENTER_CASTLE, TARGET_CASTLE, 1, 0, false, false},
      {"an envoy to the barrier's house", UNIT_ENVOY, COMMAND_ALLIANCE, TARGET_HOUSE, 2, 0, false, false},
      {"an envoy to a third house", UNIT_ENVOY, COMMAND_ALLIANCE, TARGET_HOUSE, 5, 0, false, true},
      {"two players' houses", UNIT_SPY, COMMAND_RUMOUR, TARGET_COMMANDER, 2, 0, true, false},
      {"an army", UNIT_ARMY, COMMAND_ATTACK, TARGET_CASTLE, 2, 0, false, false},
  };
  ASSERT_EQ(third.iNumber(), 5);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // This row repeats the spy with intelligence 0 from the first row, who is stopped, so the
    // player marks alone explain the opposite answer. Both marks are removed after the tries,
    // leaving computer houses for the next row.
    if (c.bothHuman) {
      houseA->bMarkPlayer();
      houseB->bMarkPlayer();
    }
    // The chance is drawn afresh every time: ten tries give the same answer.
    for (int32_t i = 0; i < 10; ++i) {
      // The unit is set up again on each try, and the question comes before the mark is read,
      // since the mark is expected to agree with the answer.
      MUnit& u = rAgent(c.kind, c.mission, c.targetKind, c.targetId, c.intelligence);
      EXPECT_EQ(u.bBarrierStops(), c.stopped);
      EXPECT_EQ(u.bStoppedAtBarrier(), c.stopped);
      // A mark left over from this try would make the next check of it meaningless.
      u.bClearStoppedAtBarrier();
    }
    houseA->bUnmarkPlayer();
    houseB->bUnmarkPlayer();
  }
}

TEST_F(Barrier, AnAlliedHousesBarrierStopsNobody) {
  world.ally(*houseA, *houseB);
  // The same spy is stopped in the first row of WhoIsStopped; only the alliance differs.
  MUnit& u = rAgent(UNIT_SPY, COMMAND_RUMOUR, TARGET_COMMANDER, 2, 0);
  EXPECT_FALSE(u.bBarrierStops());
}

// The player's barrier question, with both its answers, is driven through its
// window in tests/windows/unit_windows_test.cpp.

TEST_F(Barrier, AComputerInspectorTurnsALeaderWhoWouldDefectAndHisUnitEndsInItsCastle) {
  agent->bSetPromisedDefection();
  MUnit& u = rAgent(UNIT_SPY, COMMAND_RUMOUR, TARGET_COMMANDER, 2, 0);
  ASSERT_TRUE(u.bBarrierStops());
  // A result of 1 goes with the leader changing sides, 0 with his being sent back.
  EXPECT_EQ(u.iBarrierInspection(), 1);
  EXPECT_FALSE(u.bIsValid()) << "the unit went into the inspecting house's castle";
  // The unit is gone by now, so the remaining checks go through the leader, who outlives it. He
  // lands in castle B because the barrier cell belongs to it.
  EXPECT_EQ(agent->pCastle().pGet(), castleB);
  EXPECT_EQ(agent->pHouse().pGet(), houseB);
  EXPECT_TRUE(agent->bHasActed());
  EXPECT_FALSE(gHexMap.bHasUnit(kBarrier));
  vExpectSoundWorld();
}

TEST_F(Barrier, AComputerInspectorSendsBackALoyalLeader) {
  agent->iSetLoyaltyLimit(100);
  agent->iSetLoyalty(100);
  MUnit& u = rAgent(UNIT_SPY, COMMAND_RUMOUR, TARGET_COMMANDER, 2, 0);
  ASSERT_TRUE(u.bBarrierStops());
  EXPECT_EQ(u.iBarrierInspection(), 0);
  // Unlike the defector's unit, this one stays in the field: it loses its spy kind and becomes a
  // mover bound for its home castle.
  EXPECT_EQ(u.iKind(), UNIT_MOVER);
  EXPECT_TRUE(u.bTargetsCastle(*castleA));
  EXPECT_TRUE(log->lines.empty()) << "between two computer houses nobody is told: " << log->sAll();
}

// The player whose man was inspected hears where, and how it ended.
TEST_F(Barrier, APlayersManInspectedHearsHowItEnded) {
  // The only difference from the loyal leader above is this mark: the inspection still returns 0,
  // but now messages are expected.
  houseA->bMarkPlayer();
  agent->iSetLoyaltyLimit(100);
  agent->iSetLoyalty(100);
  MUnit& u = rAgent(UNIT_SPY, COMMAND_RUMOUR, TARGET_COMMANDER, 2, 0);
  ASSERT_TRUE(u.bBarrierStops());
  EXPECT_EQ(u.iBarrierInspection(), 0);
  EXPECT_TRUE(log->bShown("関所において\n取り調べを受けました") || log->bShown("取り調べを受けました")) << log->sAll();
  EXPECT_TRUE(log->bShown("どうやら逃げ帰ってくるようです")) << log->sAll();
}

}  // namespace
}  // namespace zmtest
