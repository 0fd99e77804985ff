// The unit's monthly turn: who acts at all, contact before and after the move
// (sieges, field battles, overruns), the rebels' step and their recruiting.
#include "tests/support/screen_log.h"
#include "tests/units/turn_fixture.h"

namespace zmtest {
namespace {

// Runs single turns of units on a small map and checks whether they act, fight, step or stay. A
// table of TurnCase rows feeds one parameterised test, which builds an actor from the row, calls
// vTakeTurn and compares the leader's acted mark and the unit's position. The other tests set up
// one situation each for repairers, rebels, uprisings and transports, some asking a step method
// for its choice without a whole turn. Loops reuse unit 1 and its leader, so marks left by one
// pass must be cleared before the next.
struct TurnCase {
  const char* name;
  bool human;
  int32_t kind;
  int32_t mission;  // attack: on castle B, or on unit 2 when there is an enemy
  int32_t work;
  bool cannotAct;
  bool nextToCastle;
  int32_t enemyKind;  // unit 2 of house B next to the actor; -1 for none
  // The actor goes to its fight (a siege, a field battle or an overrun) from where
  // it stands and takes no step.
  bool fights;
  // Read from the leader, since the acted mark is kept on the commander and not on the unit.
  bool acted;
};

class UnitTurnCases : public TurnTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(UnitTurnCases, ActsAsItsKindHouseAndMissionSay) {
  const TurnCase& c = GetParam();
  if (c.human) houseA->bMarkPlayer();
  MCommander& a = rRetainer(3, *castleA);
  MCommander& b = rRetainer(4, *castleB);
  // Castle rows start on a neighbouring cell of castle B, so a siege needs no step; the others
  // start in the open at (30, 30).
  const MPoint at = c.nextToCastle ? ptStep(castleB->pPosition(), DIR_DOWN_LEFT) : MPoint(30, 30);
  MUnit& actor = rUnit(1, a, castleA, c.kind, at, {1000, 1000, 1000, 1000, 1000});
  // The cap is raised first because iSetGoods cuts an amount to the cap in force.
  actor.iSetGoodsCap(GOODS_PROVISIONS, kArmyProvisionsCap);
  actor.iSetGoods(GOODS_PROVISIONS, kArmyProvisionsCap);
  if (c.enemyKind >= 0) rUnit(2, b, castleB, c.enemyKind, ptStep(at, DIR_DOWN_RIGHT), {500});
  if (c.mission == COMMAND_ATTACK) {
    if (c.enemyKind >= 0) {
      actor.iSetMission(COMMAND_ATTACK, TARGET_UNIT, 2, 0);
    } else {
      actor.iSetMission(COMMAND_ATTACK, TARGET_CASTLE, castleB->iId(), 0);
    }
  } else if (c.mission != COMMAND_NONE) {
    // The target is the actor's own cell, so a work party already stands on its site. Only the
    // reclaiming row comes here, with 100 work left, and it ends without having acted.
    actor.iSetMission(c.mission, TARGET_CELL, iPackCell(at), c.work);
  }
  // No section is marked spent, so bUpdateCannotAct would take this flag off again; the row relies
  // on the turn honouring the flag as it stands.
  if (c.cannotAct) actor.bSetCannotAct();

  // A player's field battle is shown and asks him for his troops' commands: each of
  // them waits.
  ScreenLog seen(sh());
  seen.whenNoneLeft = true;
  actor.vTakeTurn();

  EXPECT_EQ(a.bHasActed(), c.acted);
  // Rows that do not fight are checked for the acted mark alone.
  if (c.fights) {
    // A won siege takes the attacker into the castle; otherwise it stands where it
    // fought from.
    const bool tookTheCastle = c.nextToCastle && castleB->pOwner().pGet() == houseA;
    EXPECT_TRUE(bAt(actor, at) || tookTheCastle) << "the fight comes before any step";
    if (c.nextToCastle) {
      EXPECT_TRUE(tookTheCastle) << "five thousand take an ungarrisoned castle";
    }
  }
}

// Some rows differ in one input, which shows what decides. An idle army beside an enemy fights for
// a computer house but not for a player's, and not when it cannot act; an army besieges the castle
// where a navy does not. The lambda turns each row's name into the test's suffix, so names must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Turn, UnitTurnCases,
                         ::testing::Values(TurnCase{"PlayersIdleUnitIsNotTouchedNextToAnEnemy", true, UNIT_ARMY,
                                                    COMMAND_NONE, 0, false, false, UNIT_ARMY, false, false},
                                           TurnCase{"AttackerNextToEnemyCastleBesiegesBeforeMoving", false, UNIT_ARMY,
                                                    COMMAND_ATTACK, 0, false, true, -1, true, true},
                                           TurnCase{"NavyNeverBesieges", false, UNIT_NAVY, COMMAND_ATTACK, 0, false,
                                                    true, -1, false, true},
                                           TurnCase{"WorkLeftMeansNothingToDo", false, UNIT_FARMING, COMMAND_RECLAIM,
                                                    100, false, false, -1, false, false},
                                           TurnCase{"AUnitThatCannotActIsSkipped", false, UNIT_ARMY, COMMAND_NONE, 0,
                                                    true, false, UNIT_ARMY, false, false},
                                           TurnCase{"AnArmyAttackingAnArmyFightsItOnContact", true, UNIT_ARMY,
                                                    COMMAND_ATTACK, 0, false, false, UNIT_ARMY, true, true},
                                           TurnCase{"AWorkPartyIsOverrunNotFought", true, UNIT_ARMY, COMMAND_ATTACK, 0,
                                                    false, false, UNIT_FARMING, true, true},
                                           TurnCase{"AnIdleComputerArmyFightsTheEnemyNextToIt", false, UNIT_ARMY,
                                                    COMMAND_NONE, 0, false, false, UNIT_ARMY, true, true}),
                         [](const ::testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

TEST_F(TurnTest, ARepairerStaysWhileItsCastleCanPayAndAComputerOneGoesHomeWhenItCannot) {
  const struct {
    const char* name;
    bool human;
    int32_t gold;
    bool goesIn;
  } cases[] = {
      {"computer, gold enough", false, 5000, false},
      {"player, no gold", true, 0, false},
      {"computer, no gold", false, 0, true},
  };
  MCommander& a = rRetainer(3, *castleA);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The same commander leads in all three passes, so an acted mark from the last turn must not
    // carry over.
    a.bClearActed();
    if (c.human) {
      houseA->bMarkPlayer();
    } else {
      // The player's case comes before the last one and would otherwise leave house A marked as a
      // player's.
      houseA->bUnmarkPlayer();
    }
    castleA->iSetGoldMax(50000);
    castleA->iSetGold(c.gold);
    castleA->iSetDefenceMax(500);
    // Defence 100 of 500 leaves repair work to do, so the gold and the kind of house decide the
    // outcome.
    castleA->iSetDefence(100);
    MUnit& u = rUnit(1, a, nullptr, UNIT_BUILDING, ptStep(castleA->pPosition(), DIR_UP_RIGHT));
    u.pSetHomeCastle(*castleA);
    u.iSetMission(COMMAND_REPAIR, TARGET_CASTLE, castleA->iId(), kOpenEndedRepair);
    u.vTakeTurn();
    if (c.goesIn) {
      // The reference is to the unit's record, which can still be asked after the unit has gone
      // out of use.
      EXPECT_FALSE(u.bIsValid()) << "sent into its castle next door, it enters at once";
      EXPECT_EQ(a.pCastle().pGet(), castleA);
      vExpectSoundWorld();
    } else {
      EXPECT_EQ(u.iMission(), COMMAND_REPAIR);
      EXPECT_TRUE(bAt(u, ptStep(castleA->pPosition(), DIR_UP_RIGHT)));
    }
  }
}

TEST_F(TurnTest, TheIkkoSpareTheHousesOfTheirFavouredLineageWhenTheyMerelyMeet) {
  MCommander& monk = rLoner(3, STATUS_IKKO);
  MCommander& b = rRetainer(4, *castleB);
  lordB->iSetLineage(37);
  MUnit& rebels = rUnit(1, monk, nullptr, UNIT_ARMY, MPoint(30, 30), {500});
  rUnit(2, b, castleB, UNIT_ARMY, ptStep(MPoint(30, 30), DIR_UP_LEFT), {500});
  EXPECT_EQ(rebels.iAttackOnContact(true), 0);
  // Only the lineage of lordB changes between the two calls, not that of the commander in the
  // field. The rebels have no mission, so contact alone leads to the fight.
  lordB->iSetLineage(1);
  EXPECT_EQ(rebels.iAttackOnContact(true), 1) << "any other house's army is fought";
}

TEST_F(TurnTest, ARebelOnABranchCastleStaysAndRecruitsFiveHundredAMonthUpTo4500) {
  const MPoint hold(30, 30);
  gHexMap.iSetFeature(hold, FEATURE_BRANCH_CASTLE);
  const struct {
    int32_t before;
    int32_t after;
  } cases[] = {{1000, 1500}, {4000, 4500}, {4300, 4500}, {4500, 4500}};
  MCommander& leader = rLoner(3, STATUS_PEASANT);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    leader.bClearActed();
    MUnit& u = rUnit(1, leader, nullptr, UNIT_ARMY, hold);
    for (int32_t i = 0; i < kSectionCount; ++i) {
      u.iSetSectionTroopType(i, TROOP_FOOT);
      // The totals divide evenly by five sections, so no men are lost: 4300 gives 860 in each.
      u.iSetSectionSoldiers(i, c.before / kSectionCount);
    }
    u.vTakeRebelTurn();
    EXPECT_TRUE(bAt(u, hold));
    EXPECT_EQ(u.iSoldiersOfTypes(0xF), c.after);
    EXPECT_EQ(u.iSectionSoldiers(1), c.after / kSectionCount) << "spread evenly";
    EXPECT_TRUE(leader.bHasActed());
    // The leader's acted mark is left standing for this second call. The first row is the telling
    // one: recruiting again would give 2000, while the others are already at the limit.
    u.vTakeRebelTurn();
    EXPECT_EQ(u.iSoldiersOfTypes(0xF), c.after) << "once a month";
  }
}

TEST_F(TurnTest, AnIndependentsArmyStepsOntoTheBestWorkAround) {
  MCommander& leader = rLoner(3, STATUS_INDEPENDENT);
  const MPoint at(30, 30);
  gHexMap.iSetFeature(ptStep(at, DIR_UP_RIGHT), FEATURE_PADDY_3);
  gHexMap.iSetFeature(ptStep(at, DIR_UP_LEFT), FEATURE_VILLAGE);
  gHexMap.iSetFeature(ptStep(at, DIR_DOWN_LEFT), FEATURE_FIELD);
  for (int32_t seed = 1; seed <= 8; ++seed) {
    // Eight seeds show that the village wins over the paddy and the field whatever the draw.
    gRandomSeed = static_cast<uint32_t>(seed);
    MUnit& u = rUnit(1, leader, nullptr, UNIT_ARMY, at, {500});
    const MPoint next = u.ptRebelStep();
    EXPECT_EQ(next.x, ptStep(at, DIR_UP_LEFT).x);
    EXPECT_EQ(next.y, ptStep(at, DIR_UP_LEFT).y);
  }
}

TEST_F(TurnTest, AnUprisingClosesInOnItsCastleAndStopsTwoCellsShort) {
  MCommander& leader = rLoner(3, STATUS_PEASANT);
  const MPoint goal = castleB->pPosition();
  const struct {
    MPoint at;
    bool moves;
  } cases[] = {{MPoint(30, 20), true}, {MPoint(38, 20), true}, {MPoint(39, 20), false}, {MPoint(40, 18), false}};
  for (const auto& c : cases) {
    MUnit& u = rUnit(1, leader, nullptr, UNIT_ARMY, c.at, {500});
    u.iSetMission(COMMAND_ATTACK, TARGET_CASTLE, castleB->iId(), 0);
    const MPoint next = u.ptUprisingStep();
    const int32_t before = gHexMap.iDistance(c.at, goal);
    const int32_t after = gHexMap.iDistance(next, goal);
    SCOPED_TRACE(before);
    if (c.moves) {
      EXPECT_LT(after, before);
      // A step must not end right beside the castle.
      EXPECT_NE(after, 1);
    } else {
      EXPECT_TRUE(next == c.at);
    }
    // The next pass places unit 1 elsewhere, and a mark left here would make the cell look
    // occupied.
    gHexMap.iClearFlags(c.at, CELL_UNIT);
  }
}

TEST_F(TurnTest, AComputerTransportWithGoodsSuppliesTheNearestWithdrawingArmy) {
  MCommander& a = rRetainer(3, *castleA);
  MCommander& far = rRetainer(4, *castleA);
  MCommander& near = rRetainer(5, *castleA);
  MUnit& t = rUnit(1, a, castleA, UNIT_TRANSPORT, MPoint(30, 30));
  t.iSetGoods(GOODS_PROVISIONS, 500);
  // The farther army has the lower unit number, so picking the first one found would give 2
  // instead of 3.
  rUnit(2, far, castleA, UNIT_ARMY, MPoint(50, 30), {500}).bSetWithdrawing();
  rUnit(3, near, castleA, UNIT_ARMY, MPoint(34, 30), {500}).bSetWithdrawing();
  t.vTransportIdleStep();
  EXPECT_EQ(t.iMission(), COMMAND_SUPPLY);
  EXPECT_EQ(t.iTargetKind(), TARGET_UNIT);
  EXPECT_EQ(t.iTargetId(), 3);

  // Both withdrawing armies are still on the map, so it is the lack of goods that turns this
  // transport towards castle A.
  MUnit& empty = rUnit(4, *lordA, castleA, UNIT_TRANSPORT, MPoint(32, 32));
  empty.vTransportIdleStep();
  EXPECT_TRUE(empty.bTargetsCastle(*castleA)) << "an empty transport goes home";
}

}  // namespace
}  // namespace zmtest
