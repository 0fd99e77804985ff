// The commands' fixture: two armies staged on the board in view orientation 0 (the
// defender, side 0, on rows 0-2 facing the attacker; the attacker, side 1, on rows
// 3-5), with helpers that set a troop up as a case needs it (kind, men, cell,
// leader's aptitude), and the player's answers to the battle's questions.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "battle/field/attack_damage.h"
#include "battle/field/attack_execution.h"
#include "battle/field/battle_commands.h"
#include "battle/field/field_battle.h"
#include "battle/field/troop.h"
#include "tests/battle/field/field_battle_fixture.h"
#include "tests/support/screen_log.h"
#include "world/world.h"

namespace zmtest {

class BattleCommandTest : public FieldBattleTest {
 protected:
  void SetUp() override {
    FieldBattleTest::SetUp();
    gModalTestControl.pumpLimit = 3000;
  }
  void TearDown() override {
    log.reset();
    FieldBattleTest::TearDown();
  }

  // Leaders of combat 80 with every aptitude at E (weight 0), and their armies of five
  // foot sections of 1,000 men: the attacker facing 0 (view orientation 0), the
  // defender facing it.
  void vMakeArmies() {
    attackerLeader = &rLeader(10, *castleA, 80, 50, 1);
    defenderLeader = &rLeader(11, *castleB, 80, 50, 1);
    const std::initializer_list<SectionForm> five = {{TROOP_FOOT, 1000, 0},
                                                     {TROOP_FOOT, 1000, 1},
                                                     {TROOP_FOOT, 1000, 2},
                                                     {TROOP_FOOT, 1000, 3},
                                                     {TROOP_FOOT, 1000, 4}};
    attacker = &rArmy(1, *attackerLeader, castleA, MPoint(30, 20), 0, five);
    defender = &rArmy(2, *defenderLeader, castleB, MPoint(31, 20), 2, five);
  }

  // A leader of another record number for a side's army (before staging).
  MCommander& rLeadWith(int32_t side, int32_t number) {
    MCommander& leader = rLeader(number, side == 1 ? *castleA : *castleB, 80, 50, 1);
    leader.pCastle()->bRemoveCommander(leader);
    (side == 1 ? attacker : defender)->pSetLeader(MCommanderHandle(leader));
    (side == 1 ? attackerLeader : defenderLeader) = &leader;
    return leader;
  }

  static void vSetAptitudes(MCommander& leader, int32_t level) {
    leader.iSetFootAptitude(level);
    leader.iSetCavalryAptitude(level);
    leader.iSetGunAptitude(level);
    leader.iSetNavyAptitude(level);
  }

  // The battle staged afresh (the armies made when not yet); every troop then stands
  // off the board, with its men, until a case puts it on a cell.
  void vStageArmies() {
    if (attacker == nullptr) vMakeArmies();
    vStage(*attacker, *defender);
    ASSERT_EQ(gFieldBattle.iViewOrientation(), 0);
    ASSERT_TRUE(rSide(0).bOnNearRows());
    ASSERT_FALSE(rSide(1).bOnNearRows());
    for (MTroop& t : gTroops) {
      gFieldBattle.vVacateCell(t.pPosition().x, t.pPosition().y);
      t.vSetPosition(MPoint(-1, -1));
    }
  }

  // Puts troop (side, section) on a free cell with its kind and men.
  static MTroopHandle pPut(int32_t side, int32_t section, int32_t column, int32_t row, int32_t kind = TROOP_KIND_FOOT,
                           int32_t men = 1000) {
    MTroop& t = rTroop(side, section);
    gFieldBattle.vVacateCell(t.pPosition().x, t.pPosition().y);
    t.iSetKind(kind);
    t.iSetSoldiers(men);
    t.vSetPosition(MPoint(column, row));
    gFieldBattle.vPutTroopOnCell(MTroopHandle(t));
    return MTroopHandle(t);
  }
  static MTroopHandle pTroop(int32_t side, int32_t section) { return MTroopHandle(rTroop(side, section)); }

  // The player's next answers to yes/no questions (then always this one).
  ScreenLog& rAnswers(std::initializer_list<bool> answers, bool afterwards = false) {
    log = std::make_unique<ScreenLog>(sh());
    log->answers.assign(answers.begin(), answers.end());
    log->whenNoneLeft = afterwards;
    return *log;
  }

  MCommander* attackerLeader = nullptr;
  MCommander* defenderLeader = nullptr;
  MUnit* attacker = nullptr;
  MUnit* defender = nullptr;
  std::unique_ptr<ScreenLog> log;
};

}  // namespace zmtest
