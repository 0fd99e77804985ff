// A player's troop in a shown battle, commanded through the real popups on the
// scripted host: the command menu, a target or a cell picked on the board with the
// pick prompt, and what the player then sees (the speeches, the messages).
#include <gtest/gtest.h>

#include <string>

#include "battle/field/attack_damage.h"
#include "battle/field/battle_ai.h"
#include "battle/field/battle_commands.h"
#include "battle/field/battle_window.h"
#include "battle/field/command_menu.h"
#include "battle/field/field_battle.h"
#include "battle/field/pick_prompt.h"
#include "battle/field/tactics.h"
#include "battle/field/troop.h"
#include "host/text.h"
#include "people/commander.h"
#include "platform/util.h"
#include "tests/battle/field/battle_popups_fixture.h"
#include "tests/battle/field/computer_side_fixture.h"
#include "tests/support/screen_log.h"

namespace zmtest {
namespace {

class PlayerPopups : public WithBattlePopups<ComputerSideTest> {
 protected:
  void SetUp() override {
    WithBattlePopups<ComputerSideTest>::SetUp();
    // The battle rectangle, which staging alone leaves unset.
    gFieldBattle.vReset();
  }

  // The staged board opened as a shown battle opens it, the troop to act current.
  static void vShow(const MTroopHandle& current) {
    gFieldBattle.vClearBattleFlags(BATTLE_QUICK);
    gFieldBattle.vPrepareWindow();
    gFieldBattle.vOpen();
    gFieldBattle.vSetCurrentTroop(current);
    vRedrawFieldBattle(false);
  }

  void vClickCell(const MPoint& cell) {
    const MPoint q = iBattleCellToScreen(cell.x, cell.y);
    const MRect r = gFieldBattle.pAbsoluteRect();
    vQueueClickAt(MPoint(r.x + q.x + 80, r.y + q.y + 40));
  }
  // A click on the open menu's button for the command; a failure when it is not
  // offered.
  void vClickCommand(int32_t command) {
    const MRect r = gCommandMenu.pAbsoluteRect();
    for (int32_t i = 0; i < gCommandMenu.iButtonCount(); ++i) {
      const MIconButton& b = gCommandMenu.rButton(i);
      if (static_cast<int32_t>(b.idWord & 0xFFF) != command) continue;
      vQueueClickAt(MPoint(r.x + b.rect.x + b.rect.w / 2, r.y + b.rect.y + b.rect.h / 2));
      return;
    }
    ADD_FAILURE() << "command " << command << " is not on the menu";
  }
  static int32_t iSpeechesBy(const ScreenLog& seen, const MTroopHandle& troop) {
    int32_t n = 0;
    for (const ScreenLog::Line& l : seen.lines) {
      if (l.bSpeech() && l.speaker == troop->pCommander().pGet()) ++n;
    }
    return n;
  }
};

// The menu, a bow shot picked on the board and a move, as a player plays them.
TEST_F(PlayerPopups, TheMenuABowShotPickedOnTheBoardAndAMove) {
  vStageArmies();
  const MTroopHandle archer = pPut(1, 1, 1, 3);
  const MTroopHandle target = pPut(0, 1, 1, 1);
  ASSERT_TRUE(bCanAttackBow(archer, target));
  vShow(archer);
  ScreenLog& seen = rAnswers({}, true);
  vPlay([this] {
    vDump("player_menu.png");
    vClickCommand(ATTACK_BOW);
  });
  vPlay([this, target] {
    vDump("player_bow_pick.png");
    EXPECT_TRUE(gFieldBattle.bCellHasFlag(target->pPosition().x, target->pPosition().y, CELL_TARGET_MARK));
    vClickCell(target->pPosition());
  });
  EXPECT_FALSE(gFieldBattle.bPlayerCommand(archer));
  EXPECT_TRUE(archer->bHasActed());
  EXPECT_LT(target->iSoldiers(), 1000) << seen.sAll();
  EXPECT_FALSE(gFieldBattle.bCellHasFlag(1, 1, CELL_TARGET_MARK));
  vDump("player_bow_after.png");

  archer->vClearActed();
  vPlay([this] { vClickCommand(MOVE); });
  vPlay([this] {
    vDump("player_move_pick.png");
    vClickCell(MPoint(2, 3));
  });
  EXPECT_FALSE(gFieldBattle.bPlayerCommand(archer));
  EXPECT_EQ(archer->pPosition(), MPoint(2, 3));
  EXPECT_EQ(gFieldBattle.pTroopAtCell(2, 3), archer);
  EXPECT_TRUE(gFieldBattle.pTroopAtCell(1, 3).bIsNone());
  vDump("player_move_after.png");
  EXPECT_TRUE(script.empty());
}

// Guns of a leader with the 三段 skill always follow up; the first shot destroys
// the small troop picked on the board and trains the gunner, the follow-up strikes
// the one enemy left.
TEST_F(PlayerPopups, AnAttackPickedOnTheBoardFollowsUpAndRaisesTheAptitude) {
  vStageArmies();
  const MTroopHandle gunner = pPut(1, 1, 1, 3, TROOP_KIND_GUNS);
  const MTroopHandle small = pPut(0, 1, 1, 2, TROOP_KIND_FOOT, 5);
  const MTroopHandle other = pPut(0, 2, 0, 2);
  attackerLeader->iSetBattleSkills(SKILL_VOLLEY);
  vSetAptitudes(*attackerLeader, 1);
  ASSERT_TRUE(bCanAttackGuns(gunner, small));
  ASSERT_TRUE(bCanAttackGuns(gunner, other));
  ASSERT_EQ(iAptitudeGainChance(gunner, false), 3);
  vShow(gunner);
  ScreenLog& seen = rAnswers({}, true);
  constexpr uint32_t kGainingSeed = 46;
  vPlay([this, small] {
    vClickCell(small->pPosition());
    // The draws from here on are the shot's own and then the gain's: with this
    // seed the gain's falls below its 3 percent.
    gRandomSeed = kGainingSeed;
  });
  EXPECT_TRUE(gFieldBattle.bPlayerAttack(gunner, ATTACK_GUNS));
  EXPECT_FALSE(small->bHasMen());
  EXPECT_LT(other->iSoldiers(), 1000) << "the follow-up";
  EXPECT_EQ(attackerLeader->iGunAptitudeBase(), 2) << seen.sAll();
  EXPECT_TRUE(gunner->bHasActed());
  EXPECT_GE(iSpeechesBy(seen, gunner), 1) << seen.sAll();
  EXPECT_TRUE(script.empty());
}

TEST_F(PlayerPopups, ARetreatIsSpokenToTheOtherSidesGeneral) {
  vStageArmies();
  const MTroopHandle troop = pPut(1, 1, 1, 3);
  const MTroopHandle general = pPut(0, 0, 1, 2);
  ASSERT_EQ(pGeneralTroopOfSide(kDefenderSide), general);
  vShow(troop);
  ScreenLog& seen = rAnswers({true});
  EXPECT_TRUE(gFieldBattle.bDoCommand(troop, RETREAT));
  EXPECT_EQ(gFieldBattle.iOutcome(), OUTCOME_RETREAT);
  EXPECT_EQ(iSpeechesBy(seen, troop), 1) << seen.sAll();
  EXPECT_TRUE(seen.bShown(utf8FromSjis(general->pCommander()->sFullName()))) << seen.sAll();
}

// 混乱 and 放火 take the target the player picks with the prompt, not another one
// the tactic could also reach.
TEST_F(PlayerPopups, ConfusionAndFireTakeTheTargetPickedOnTheBoard) {
  const Duel d = dStageDuel();
  const MTroopHandle second = pPut(0, 2, 0, 2);
  vSetLeader(1, 100, 100);
  vSetLeader(0, 0, 0);
  gFieldBattle.vSetWeather(WEATHER_FINE);
  struct Case {
    int32_t command;
    int32_t (*chance)(const MTroopHandle&, const MTroopHandle&);
    bool (MTroop::*held)() const;
    MTroopHandle picked;
    MTroopHandle spared;
  };
  for (const Case& c : {Case{TACTIC_CONFUSE, iChanceConfuse, &MTroop::bIsConfused, d.target, second},
                        Case{TACTIC_FIRE, iChanceFire, &MTroop::bIsBurning, second, d.target}}) {
    SCOPED_TRACE(c.command);
    d.actor->vClearActed();
    iMenWhereRoll(d.actor, c.picked, c.chance(d.actor, c.picked), true);
    vShow(d.actor);
    rAnswers({}, true);
    vPlay([this, &c] {
      vDump("player_tactic_" + std::to_string(c.command) + ".png");
      vClickCell(c.picked->pPosition());
    });
    EXPECT_TRUE(gFieldBattle.bDoCommand(d.actor, c.command));
    EXPECT_TRUE(((*c.picked).*c.held)());
    EXPECT_FALSE(((*c.spared).*c.held)()) << "not the one picked";
    EXPECT_TRUE(d.actor->bHasActed());
    EXPECT_TRUE(script.empty());
  }
}

}  // namespace
}  // namespace zmtest
