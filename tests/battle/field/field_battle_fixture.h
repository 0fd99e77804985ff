// The field battle's fixture: the battle manager's two houses on plain land, and
// armies made to order for the battle board, with helpers that stage a battle (set
// up, nothing fought) or read what a fought one left behind.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "battle/field/field_battle.h"
#include "battle/field/troop.h"
#include "tests/battle/field/battle_fixture.h"
#include "world/game_state.h"

namespace zmtest {

// One section of an army made for a battle: its troop type, men and formation cell.
struct SectionForm {
  int32_t type = TROOP_FOOT;
  int32_t men = 0;
  int32_t cell = 0;
};

class FieldBattleTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    gGameState.iClearShowFieldBattles();
  }

  // A commander of the given combat and intelligence, with every aptitude at E
  // (weight 0) unless told otherwise.
  MCommander& rLeader(int32_t number, MCastle& castle, int32_t combat = 50, int32_t wits = 50, int32_t aptitude = 1) {
    MCommander& p = rRetainer(number, castle);
    p.iSetCombatLimit(100);
    p.iSetCombat(combat);
    p.iSetIntelligenceLimit(100);
    p.iSetIntelligence(wits);
    p.iSetFootAptitude(aptitude);
    p.iSetCavalryAptitude(aptitude);
    p.iSetGunAptitude(aptitude);
    p.iSetNavyAptitude(aptitude);
    p.iSetBattleSkills(SKILL_MOUNTED_GUN);
    return p;
  }

  // An army facing `facing` with the sections given (the others empty) and enough
  // provisions for the battle.
  MUnit& rArmy(int32_t number, MCommander& leader, MCastle* home, MPoint cell, int32_t facing,
               std::initializer_list<SectionForm> forms, int32_t kind = UNIT_ARMY) {
    MUnit& u = rUnit(number, leader, home, kind, cell);
    int32_t i = 0;
    for (const SectionForm& f : forms) {
      u.iSetSectionTroopType(i, f.type);
      u.iSetSectionSoldiers(i, f.men);
      u.iSetSectionCell(i, f.cell);
      ++i;
    }
    u.bSetFacing(facing);
    u.iSetGoods(GOODS_PROVISIONS, 1000);
    return u;
  }

  // Set-up only: the board, the sides and the troops as the opening finds them.
  static void vStage(MUnit& attacker, MUnit& defender) {
    gFieldBattle.vResetState();
    gFieldBattle.vSetUp(attacker, defender);
  }

  static MTroop& rTroop(int32_t side, int32_t section) { return gTroops[side * kTroopsPerSide + section]; }
  static MBattleSide& rSide(int32_t side) { return gBattleSides[side]; }

  // What a fought battle leaves for a digest: the decision, every troop's men and
  // both sides' counters.
  static std::vector<int32_t> vDigest() {
    std::vector<int32_t> d = {gFieldBattle.iWinner(), gFieldBattle.iOutcome(), gFieldBattle.iDay(),
                              gFieldBattle.iWeather()};
    for (const MTroop& t : gTroops) d.push_back(t.iSoldiers());
    for (const MBattleSide& s : gBattleSides) {
      d.push_back(s.iMorale());
      d.push_back(s.iWounded());
      d.push_back(s.iGunsReturned());
      d.push_back(s.iHorsesReturned());
      d.push_back(s.iProvisions());
    }
    return d;
  }
};

}  // namespace zmtest
