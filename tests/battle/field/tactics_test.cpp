/*
 * Plays the battle tactics on small staged boards and checks their chances, their permission
 * tests, what a success or a failure leaves on the troops, the sides and the castle, and the
 * tables that dispatch them. A test stages troops, sets leaders and morale, and only then works
 * out a chance, because the chance follows from those values. Rolls repeat for the same troops and
 * men, so an outcome is arranged beforehand through soldier counts and then met again inside the
 * executor or the target search. Permission tests and executors take the actor first and the
 * target second.
 */
#include <string>
#include <vector>

#include "battle/field/attack_damage.h"
#include "battle/field/battle_commands.h"
#include "battle/field/tactics.h"
#include "map/hex_map.h"
#include "tests/battle/field/computer_side_fixture.h"
#include "units/unit.h"

namespace zmtest {
namespace {

using Tactics = ComputerSideTest;

TEST_F(Tactics, ChancesOfTheWorkedExample) {
  // Actor: combat 60, wits 80, side morale 60; target: combat 70, wits 40, morale 70.
  gHexMap.iSetTerrain(MPoint(31, 20), TERRAIN_BEACH);
  const Duel d = dStageDuel();
  vEmptyTheRest();
  vSetLeader(1, 60, 80);
  vSetLeader(0, 70, 40);
  rSide(1).iSetMorale(60);
  rSide(0).iSetMorale(70);
  // The two fire rows below, 16 and 36, hold for this ground class, and the plain confusion row's
  // 9 holds only while the target is no general: against one it is 4.
  ASSERT_EQ(gFieldBattle.iSideTerrain(0), 4);
  ASSERT_FALSE(bIsOwnSideGeneral(d.target));

  struct Case {
    const char* what;
    int32_t (*chance)(const MTroopHandle&, const MTroopHandle&);
    void (*tamper)(const MTroopHandle& target);
    int32_t expected;
  };
  // Feasting depends on the target side's morale: with these leaders the chance is 0 at morale 70
  // and 30 at morale 100.
  const Case cases[] = {
      {"挑発", iChanceProvoke, [](const MTroopHandle&) {}, 9},
      {"混乱", iChanceConfuse, [](const MTroopHandle&) {}, 9},
      {"混乱 against the general", iChanceConfuse, [](const MTroopHandle& t) { vMakeGeneral(t); }, 4},
      {"酒盛", iChanceFeast, [](const MTroopHandle&) {}, 0},
      {"酒盛 at morale 100", iChanceFeast, [](const MTroopHandle&) { rSide(0).iSetMorale(100); }, 30},
      {"一喝", iChanceRally, [](const MTroopHandle&) {}, 100},
      {"破壊", iChanceDestroy, [](const MTroopHandle&) {}, 20},
      {"放火 on ground of class 4", iChanceFire, [](const MTroopHandle&) {}, 16},
      {"放火 against a held troop", iChanceFire, [](const MTroopHandle& t) { t->vSetFeasting(); }, 36},
  };
  for (const Case& c : cases) {
    // The reset comes before the row's own change, so a general's rank, a held status or a morale
    // of 100 from an earlier row cannot shift the next expected value.
    d.target->vClearGeneral();
    d.target->vClearHeld();
    rSide(0).iSetMorale(70);
    c.tamper(d.target);
    EXPECT_EQ(c.chance(d.actor, d.target), c.expected) << c.what;
    // The tables hand the same chances to the computer.
    bool listed = false;
    // Function pointers are compared over the whole tactic range, so this shows that the chance is
    // in the table, not which slot it has.
    for (int32_t k = TACTIC_PROVOKE; k <= TACTIC_FIRE; ++k) listed = listed || gCommandChances[k] == c.chance;
    EXPECT_TRUE(listed) << c.what;
  }
}

TEST_F(Tactics, ASuccessfulProvokeOrFeastHoldsEveryFreeEnemyTroopWithMen) {
  struct Case {
    const char* what;
    bool (*executor)(const MTroopHandle&, const MTroopHandle&);
    int32_t (*chance)(const MTroopHandle&, const MTroopHandle&);
    int32_t status;
  };
  for (const Case& c :
       {Case{"挑発", bProvoke, iChanceProvoke, TROOP_PROVOKED}, Case{"酒盛", bFeast, iChanceFeast, TROOP_FEASTING}}) {
    // Success and failure each get a freshly staged board, since a success leaves statuses on the
    // troops and a feast also lowers morale.
    for (const bool success : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (success ? " succeeds" : " fails"));
      const Duel d = dStageDuel();
      const MTroopHandle free = pPut(0, 2, 0, 2);
      const MTroopHandle burning = pPut(0, 3, 2, 2);
      const MTroopHandle own = pPut(1, 2, 0, 3);
      vEmptyTheRest();
      burning->vSetBurning();
      // The wide gap in wits and the enemy morale of 100 keep both chances above 0; with a chance
      // of 0 no successful roll could be arranged.
      vSetLeader(1, 30, 100);
      vSetLeader(0, 90, 10);
      rSide(1).iSetMorale(40);
      rSide(0).iSetMorale(100);
      const int32_t chance = c.chance(d.actor, d.target);
      ASSERT_GT(chance, 0);
      iMenWhereRoll(d.actor, d.target, chance, success);
      const int32_t morale = rSide(0).iMorale();

      EXPECT_TRUE(c.executor(d.actor, d.target)) << "the troop has used its turn";
      // Masking with TROOP_HELD and comparing for equality also rules out a second held status
      // beside the expected one.
      EXPECT_EQ(d.target->iFlags() & TROOP_HELD, success ? c.status : 0);
      EXPECT_EQ(free->iFlags() & TROOP_HELD, success ? c.status : 0);
      EXPECT_EQ(burning->iFlags() & TROOP_HELD, TROOP_BURNING) << "a held troop keeps what it has";
      EXPECT_FALSE(own->bIsHeld());
      EXPECT_FALSE(rTroop(0, 4).bIsHeld()) << "no men, no status";
      // Only a successful feast costs the enemy side morale, between 5 and 10 points; a provoke or
      // a failed feast leaves it alone.
      if (c.status == TROOP_FEASTING && success) {
        EXPECT_GE(morale - rSide(0).iMorale(), 5);
        EXPECT_LE(morale - rSide(0).iMorale(), 10);
      } else {
        EXPECT_EQ(rSide(0).iMorale(), morale);
      }
    }
  }
}

TEST_F(Tactics, ConfusionTakesTheTargetAndMaySpreadToItsNeighbours) {
  const Duel d = dStageDuel();
  const MTroopHandle beside = pPut(0, 2, 0, 2);
  const MTroopHandle behind = pPut(0, 3, 1, 1);
  const MTroopHandle far = pPut(0, 4, 2, 0);
  vEmptyTheRest();
  vSetLeader(1, 50, 100);
  vSetLeader(0, 50, 0);
  rSide(0).iSetMorale(0);
  // e = 90 + 100: the chance (e / 2)^2 / 100 is 90, the spread's / 200 is 45.
  ASSERT_EQ(iChanceConfuse(d.actor, d.target), 90);
  // Half of 190 is 95, and 95 x 95 is 9025: divided by 100 that gives 90, by 200 it gives 45,
  // fractions dropped. The rolls below are arranged for exactly these two chances.
  ASSERT_EQ(iSpreadConfusionChance(d.actor, beside), 45);
  iMenWhereRoll(d.actor, d.target, 90, true);
  iMenWhereRoll(d.actor, beside, 45, true);
  // This neighbour is within reach, so only its failed roll spares it. The far troop gets no
  // arranged roll, because distance alone must keep it out.
  iMenWhereRoll(d.actor, behind, 45, false);
  EXPECT_TRUE(bConfuse(d.actor, d.target));
  EXPECT_TRUE(d.target->bIsConfused());
  EXPECT_TRUE(beside->bIsConfused());
  EXPECT_FALSE(behind->bIsConfused()) << "its roll fails";
  EXPECT_FALSE(far->bIsConfused()) << "two steps away";
}

TEST_F(Tactics, RallyIsTheGeneralsAndNeverPutsOutAFire) {
  vStageArmies();
  const MTroopHandle general = pPut(1, 0, 1, 5);
  const MTroopHandle other = pPut(1, 1, 1, 4);
  const MTroopHandle confused = pPut(1, 2, 0, 3);
  const MTroopHandle burning = pPut(1, 3, 2, 3);
  pPut(0, 0, 1, 2);
  vEmptyTheRest();
  vMakeGeneral(general);
  // Three statuses at once, which a single rally has to clear together.
  confused->iSetFlagBits(TROOP_CONFUSED | TROOP_PROVOKED | TROOP_FEASTING);
  // The feasting bit is what makes this burning troop a valid target.
  burning->iSetFlagBits(TROOP_BURNING | TROOP_FEASTING);

  EXPECT_FALSE(bCanRally(other, confused)) << "only the general rallies";
  EXPECT_TRUE(bCanRally(general, confused));
  EXPECT_TRUE(bCanRally(general, burning));
  EXPECT_FALSE(bCanRally(general, other)) << "nothing to rally";
  EXPECT_FALSE(bCanRally(general, rTroop(0, 0))) << "not an enemy";
  // The search takes the tactic's offset from TACTIC_PROVOKE, not the command number. Both held
  // troops qualify, and the one earlier in battle order is expected.
  EXPECT_EQ(pBestTacticTarget(general, TACTIC_RALLY - TACTIC_PROVOKE), confused);

  // Only the confused troop is passed, yet the burning one loses its feasting too: a rally works
  // beyond the target it is given.
  EXPECT_TRUE(bRally(general, confused));
  EXPECT_FALSE(confused->bIsHeld());
  EXPECT_EQ(burning->iFlags() & TROOP_HELD, TROOP_BURNING);
  // Burning alone is nothing a rally clears.
  EXPECT_FALSE(bCanRally(general, burning));
}

TEST_F(Tactics, FireNeedsDryWeatherAndSpreadsOnlyFromANinjasFireToTheTargetsNeighbours) {
  for (const bool ninja : {false, true}) {
    SCOPED_TRACE(ninja ? "a ninja" : "no ninja");
    const Duel d = dStageDuel();
    const MTroopHandle beside = pPut(0, 2, 0, 2);
    const MTroopHandle far = pPut(0, 3, 2, 0);
    vEmptyTheRest();
    vSetLeader(1, 100, 100);
    vSetLeader(0, 0, 0);
    if (ninja) attackerLeader->bSetNinjaTraining();
    // Rain and snow forbid both lighting a fire and its spreading, before any roll matters.
    for (const int32_t w : {WEATHER_RAIN, WEATHER_SNOW}) {
      gFieldBattle.vSetWeather(w);
      EXPECT_FALSE(bCanSetFire(d.actor, d.target)) << w;
      EXPECT_FALSE(bFireSpreads(d.target, beside)) << w;
    }
    gFieldBattle.vSetWeather(WEATHER_FINE);
    ASSERT_TRUE(bCanSetFire(d.actor, d.target));
    // (100 / 2 + 2 x 100) / (1 + 2) on plain ground.
    ASSERT_EQ(iChanceFire(d.actor, d.target), 83);
    // Both other troops get successful rolls at half their own fire chance, with or without the
    // ninja. So what stays unburnt is spared by the missing training or by distance, not by luck.
    iMenWhereRoll(d.actor, d.target, 83, true);
    iMenWhereRoll(d.actor, beside, iChanceFire(d.actor, beside) / 2, true);
    iMenWhereRoll(d.actor, far, iChanceFire(d.actor, far) / 2, true);
    // Read after the rolls are arranged, so the loss measured below is the executor's alone.
    const int32_t men = d.target->iSoldiers();

    EXPECT_TRUE(bSetFire(d.actor, d.target));
    EXPECT_TRUE(d.target->bIsBurning());
    EXPECT_LT(d.target->iSoldiers(), men) << "it burns once at once";
    EXPECT_EQ(beside->bIsBurning(), ninja);
    EXPECT_FALSE(far->bIsBurning());
    EXPECT_FALSE(bCanSetFire(d.actor, d.target)) << "already burning";
  }
}

TEST_F(Tactics, DestroyingTheCannonWithChanceZeroFailsButUsesTheTurn) {
  const Duel d = dStageDuel();
  vEmptyTheRest();
  // The cannon is recorded on both the castle and the side; the two are set together here and must
  // be lost together.
  defender->bSetCannon();
  rSide(0).vSetCannon();
  ASSERT_TRUE(bCanDestroy(d.actor, d.target));
  ASSERT_FALSE(bCanDestroy(d.target, d.actor)) << "the attacker has no cannon";
  // Equal leaders bring the chance to 0, but the command is still carried out and spends the turn.
  vSetLeader(1, 50, 40);
  vSetLeader(0, 50, 40);
  ASSERT_EQ(iChanceDestroy(d.actor, d.target), 0);
  rAnswers({}, true);
  EXPECT_TRUE(gFieldBattle.bDoCommand(d.actor, TACTIC_DESTROY));
  EXPECT_TRUE(d.actor->bHasActed());
  EXPECT_TRUE(defender->bHasCannon());
  EXPECT_TRUE(rSide(0).bHasCannon());

  vSetLeader(1, 50, 100);
  iMenWhereRoll(d.actor, d.target, iChanceDestroy(d.actor, d.target), true);
  // The executor is called directly, so the actor's mark from the command above need not be
  // cleared first.
  EXPECT_TRUE(bDestroyCannon(d.actor, d.target));
  EXPECT_FALSE(defender->bHasCannon());
  EXPECT_FALSE(rSide(0).bHasCannon());
}

// The player's 挑発, 酒盛, 一喝 and 破壊 never pick: the target on which the month's
// roll succeeds is taken when there is one, the earliest in battle order of equals.
TEST_F(Tactics, ThePlayersProvokeTakesTheTargetOnWhichTheRollSucceeds) {
  vStageArmies();
  const MTroopHandle actor = pPut(1, 1, 1, 3);
  const MTroopHandle enemies[3] = {pPut(0, 1, 0, 2), pPut(0, 2, 1, 2), pPut(0, 3, 2, 2)};
  vEmptyTheRest();
  vSetLeader(1, 30, 100);
  vSetLeader(0, 90, 10);
  const int32_t chance = iChanceProvoke(actor, enemies[0]);
  // A middling chance lets the rounds below meet both successes and failures.
  ASSERT_GT(chance, 10);
  ASSERT_LT(chance, 90);
  int32_t withSuccess = 0;
  for (int32_t round = 0; round < 40; ++round) {
    // New soldier counts give new rolls: in round 2 the middle enemy has 300 + 74 + 11 = 385 men.
    for (int32_t i = 0; i < 3; ++i) enemies[i]->iSetSoldiers(300 + 37 * round + 11 * i);
    // When no roll succeeds, the first enemy in battle order is expected.
    MTroopHandle expected = enemies[0];
    for (const MTroopHandle& e : enemies) {
      if (iCombatPercent(chance, actor, e)) {
        expected = e;
        ++withSuccess;
        break;
      }
    }
    EXPECT_EQ(pBestTacticTarget(actor, TACTIC_PROVOKE - TACTIC_PROVOKE), expected) << round;
  }
  // Guards against the rounds passing on the fallback alone.
  EXPECT_GT(withSuccess, 0);
  EXPECT_FALSE(bInUse(pBestTacticTarget(actor, kTacticCommandCount)));

  // Through the menu: a target whose roll succeeds provokes the whole side.
  for (int32_t men = 300;; ++men) {
    // Men are added until the first enemy's roll fails, so the fallback choice would not succeed.
    enemies[0]->iSetSoldiers(men);
    if (!iCombatPercent(chance, actor, enemies[0])) break;
  }
  int32_t men = 300;
  // The last enemy is given a count on which its roll succeeds. The middle one keeps 1754 men from
  // the last round, and its roll may go either way, since one success holds the whole side.
  for (; iCombatPercent(chance, actor, enemies[2]) == false; ++men) enemies[2]->iSetSoldiers(men);
  // The first question is answered no and the second yes; a refusal returns false and provokes
  // nobody.
  ScreenLog& answers = rAnswers({false, true});
  EXPECT_FALSE(bRunProvoke(actor)) << "the player says no";
  EXPECT_FALSE(enemies[0]->bIsProvoked());
  EXPECT_TRUE(bRunProvoke(actor));
  for (const MTroopHandle& e : enemies) EXPECT_TRUE(e->bIsProvoked());
  ASSERT_EQ(answers.questions.size(), 2u);
  EXPECT_EQ(answers.questions[0], "挑発を仕掛けます\nよろしいですか");

  // Every enemy is held now: nobody is left to provoke and nothing is asked.
  EXPECT_FALSE(bRunProvoke(actor));
  EXPECT_EQ(answers.questions.size(), 2u);
}

TEST_F(Tactics, TheTablesHoldTheTacticsForThePlayerAndTheComputer) {
  const MBattleTest tests[6] = {bCanProvoke, bCanConfuse, bCanFeast, bCanRally, bCanDestroy, bCanSetFire};
  const MBattleExecutor executors[6] = {bProvoke, bConfuse, bFeast, bRally, bDestroyCannon, bSetFire};
  const MBattleRunner runners[6] = {bRunProvoke, bRunConfuse, bRunFeast, bRunRally, bRunDestroy, bRunFire};
  for (int32_t t = 0; t < 6; ++t) {
    // The command tables are indexed by command number, the computer's tables and the runners by
    // offset: t = 5 compares gBattleCommandTests[TACTIC_PROVOKE + 5] and gTacticTestsAI[5] with
    // bCanSetFire.
    EXPECT_EQ(gBattleCommandTests[TACTIC_PROVOKE + t], tests[t]) << t;
    EXPECT_EQ(gTacticTestsAI[t], tests[t]) << t;
    EXPECT_EQ(gBattleCommandExecutors[TACTIC_PROVOKE + t], executors[t]) << t;
    EXPECT_EQ(gCommandRunners[t], runners[t]) << t;
    EXPECT_EQ(gTacticChancesAI[t], gCommandChances[TACTIC_PROVOKE + t]) << t;
  }
}

}  // namespace
}  // namespace zmtest
