// The tactics' and the computer side's fixture: the commands' armies staged on the
// board, with helpers that set the two leaders and the sides' morale as a case
// needs them, empty the troops a case leaves off the board, set the battle day, and
// find the men that make a month-stable roll pass or fail.
#pragma once

#include <gtest/gtest.h>

#include "battle/field/attack_damage.h"
#include "battle/field/battle_ai.h"
#include "battle/field/board_path.h"
#include "battle/field/field_battle.h"
#include "battle/field/tactics.h"
#include "tests/battle/field/battle_commands_fixture.h"

namespace zmtest {

class ComputerSideTest : public BattleCommandTest {
 protected:
  // The leader of side 0 (defender) or 1 (attacker).
  MCommander& rLeaderOf(int32_t side) { return side == 1 ? *attackerLeader : *defenderLeader; }
  void vSetLeader(int32_t side, int32_t combat, int32_t wits) {
    rLeaderOf(side).iSetCombat(combat);
    rLeaderOf(side).iSetIntelligence(wits);
  }

  // The troops a case did not put on the board have no men.
  static void vEmptyTheRest() {
    for (MTroop& t : gTroops) {
      if (t.bIsOffBoard()) t.iSetSoldiers(0);
    }
  }

  // Only this troop of its side carries the general flag.
  static void vMakeGeneral(const MTroopHandle& troop) {
    for (MTroop& t : gTroops) {
      if (t.iSideIndex() == troop->iSideIndex()) t.vClearGeneral();
    }
    troop->vSetGeneral();
  }

  // The actor (attacker's section 1) one row in front of the target (defender's
  // section 1).
  struct Duel {
    MTroopHandle actor;
    MTroopHandle target;
  };
  Duel dStageDuel() {
    vStageArmies();
    return Duel{pPut(1, 1, 1, 3), pPut(0, 1, 1, 2)};
  }

  // The attacker's general alone in its front row before two enemy troops, with a
  // friend on the board: its back rows are safer.
  struct Threatened {
    MTroopHandle general;
    MTroopHandle friendly;
  };
  Threatened tStageThreat() {
    vStageArmies();
    Threatened t{pPut(1, 0, 1, 3), pPut(1, 1, 2, 5)};
    pPut(0, 1, 1, 2);
    pPut(0, 2, 0, 2);
    vEmptyTheRest();
    vMakeGeneral(t.general);
    gOwnGeneralTroop = t.general;
    return t;
  }

  static void vSetDay(int32_t d) {
    struct Day : MFieldBattle {
      static int32_t MFieldBattle::*pDay() { return &Day::day; }
    };
    gFieldBattle.*Day::pDay() = d;
  }

  // The first number of men from `from` on with which the month-stable roll of the
  // chance, the actor against the troop, passes (or fails).
  static int32_t iMenWhereRoll(const MTroopHandle& actor, const MTroopHandle& troop, int32_t chance, bool passes,
                               int32_t from = 500) {
    for (int32_t men = from; men < from + 400; ++men) {
      troop->iSetSoldiers(men);
      if (iCombatPercent(chance, actor, troop) == passes) return men;
    }
    ADD_FAILURE() << "no men make the roll of " << chance << " go that way";
    return from;
  }
};

}  // namespace zmtest
