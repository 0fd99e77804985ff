// The course of a siege: the order of its phases over fifteen turns, the end test
// and its order, ongoing damage, a side handed to the computer in the middle of its
// phase, the cannon commanders and a lost cannon, the end with its troops handed
// back and the defence lost, and a castle without soldiers.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "battle/field/battle_manager.h"
#include "battle/siege/siege_turns.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/sjis.h"
#include "platform/util.h"
#include "tests/battle/siege/siege_actions_fixture.h"
#include "tests/support/screen_log.h"
#include "ui/speech.h"
#include "units/unit.h"
#include "world/world.h"

namespace zmtest {
namespace {

class SiegeLoop : public SiegeActionTest {
 protected:
  // A player watches: the full window with its buttons.
  void vWatch() {
    gSiege.vSetPlayerNotInvolved(false);
    gSiegeWindow.vClose();
    vOpenWindow();
  }
  // An army of house 2 next to the castle with the soldiers in its first sections.
  MUnit& rArmy(std::initializer_list<int32_t> soldiers, const MPoint& cell = MPoint(41, 20)) {
    MUnit& u = rUnit(UNIT_ARMY, *castleB, cell);
    int32_t i = 0;
    for (int32_t n : soldiers) {
      u.iSetSectionTroopType(i, TROOP_FOOT);
      u.iSetSectionSoldiers(i++, n);
    }
    return u;
  }
  // The percent of a yes-or-no rule on one bChance draw, as the siege tests read it.
  static int32_t iImpliedChance(const std::function<bool()>& rule) { return iImpliedChanceOf(rule); }
  int32_t iCount(const std::string& text) const {
    return static_cast<int32_t>(std::count(boxes.begin(), boxes.end(), text));
  }
};

// --- The order of the phases ------------------------------------------------------------------------

// Both sides played by people who end every phase at once: fifteen attack phases and
// fourteen interceptions, the last turn ending after its attack, the castle held.
TEST_F(SiegeLoop, FifteenTurnsEndAfterTheLastAttackWithTheCastleHeld) {
  houseA->bMarkPlayer();
  houseB->bMarkPlayer();
  gSiegeWindow.vClose();
  vStartSiege(true);
  manned(1, 500);
  pieceAt(1, spot(1)->pPosition(), 300);
  vWatchBoxes();
  vPlayClick(gSiegeWindow, SIEGE_END_DEPLOYMENT);
  for (int32_t t = 0; t < kSiegeTurnCount; ++t) {
    vPlayClick(gSiegeWindow, SIEGE_END_PHASE);
    if (t < kSiegeTurnCount - 1) vPlayClick(gSiegeWindow, SIEGE_END_PHASE);
  }

  gSiege.vTurnLoop(*houseB, *castleA);

  EXPECT_TRUE(bScriptDone());
  EXPECT_EQ(gSiege.iOutcome(), 0);
  EXPECT_EQ(gSiege.iTurn(), kSiegeTurnCount - 1);
  EXPECT_EQ(iCount("攻撃してください"), kSiegeTurnCount);
  EXPECT_EQ(iCount("迎撃してください"), kSiegeTurnCount - 1);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back(), "攻撃してください");
  EXPECT_FALSE(gSiegeWindow.bShown());
}

// The defender hands his deployment to the computer in its middle: the loop runs the
// phase again for the computer, which mans the posts.
TEST_F(SiegeLoop, ADeploymentHandedOverMidwayIsFinishedByTheComputer) {
  houseA->bMarkPlayer();
  gSiegeWindow.vClose();
  vStartSiege(true);
  vWatchBoxes();
  vPlayClick(gSiegeWindow, SIEGE_DELEGATE);
  vPlayAnswer(true);

  // Nobody attacks, so the first end test closes the siege.
  gSiege.vTurnLoop(*houseB, *castleA);

  EXPECT_TRUE(bScriptDone());
  EXPECT_TRUE(gSiege.bDefenderByComputer());
  EXPECT_GT(gSiege.iGarrisonCount(), 0);
  EXPECT_EQ(gSiege.iOutcome(), 0);
  EXPECT_EQ(iCount("攻撃側は全滅しました"), 1);
}

// --- The end test ------------------------------------------------------------------------------------

// The keep's fall wins before an empty garrison, which wins before an attacker wiped
// out is looked at; each is reported.
TEST_F(SiegeLoop, TheEndTestLooksAtTheKeepThenTheGarrisonThenTheAttacker) {
  vWatch();
  vWatchBoxes();
  struct Case {
    const char* name;
    int32_t keepDefence;
    int32_t garrison;
    int32_t attackers;
    bool ends;
    int32_t outcome;
    std::string report;
  } cases[] = {
      {"keep fallen", 0, 0, 0, true, 1, sUtf8(sMessageText(28038, nullptr, nullptr, nullptr, nullptr, nullptr))},
      {"garrison gone", 10, 0, 0, true, 1, sUtf8(sMessageText(28040, nullptr, nullptr, nullptr, nullptr, nullptr))},
      {"attacker wiped out", 10, 100, 0, true, 0, "攻撃側は全滅しました"},
      {"going on", 10, 100, 100, false, 7, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    boxes.clear();
    gSiege.iSetOutcome(7);
    keep()->iSetDefence(k.keepDefence);
    post(2)->vEmpty(false);
    if (k.garrison > 0) manned(2, k.garrison);
    piece(1)->vReset();
    if (k.attackers > 0) pieceAt(1, spot(1)->pPosition(), k.attackers);

    EXPECT_EQ(gSiege.bTurnEndTest(), k.ends);
    EXPECT_EQ(gSiege.iOutcome(), k.outcome);
    if (k.ends) {
      EXPECT_EQ(iCount(k.report), 1);
    } else {
      EXPECT_TRUE(boxes.empty());
    }
  }
}

// Ongoing damage stops with an even chance, else hits: 20 to 59 off a gate or the
// keep, 100 to 199 soldiers off the keep's post.
TEST_F(SiegeLoop, OngoingDamageStopsAtEvenOddsOrHits) {
  manned(1, 5000);
  pieceAt(1, spot(1)->pPosition(), 300);
  const auto keepBurns = [] {
    keep()->iSetDefence(500);
    keep()->pPost()->iSetSoldiers(5000);
    keep()->vSetOngoingDamage();
    gSiege.bTurnEndTest();
    return !keep()->bHasOngoingDamage();
  };
  EXPECT_EQ(iImpliedChance(keepBurns), 50);

  std::vector<int32_t> keepLoss;
  std::vector<int32_t> postLoss;
  std::vector<int32_t> gateLoss;
  const int32_t full = keep()->pPost()->iSoldiers();
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    gRandomSeed = seed;
    if (keepBurns()) continue;
    keepLoss.push_back(500 - keep()->iDefence());
    postLoss.push_back(full - keep()->pPost()->iSoldiers());
  }
  keep()->vClearOngoingDamage();
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    gRandomSeed = seed;
    gate(2)->iSetDefence(500);
    gate(2)->vSetOngoingDamage();
    gSiege.bTurnEndTest();
    if (gate(2)->bHasOngoingDamage()) gateLoss.push_back(500 - gate(2)->iDefence());
  }
  for (const std::vector<int32_t>* losses : {&keepLoss, &gateLoss}) {
    ASSERT_FALSE(losses->empty());
    EXPECT_EQ(*std::min_element(losses->begin(), losses->end()), 20);
    EXPECT_EQ(*std::max_element(losses->begin(), losses->end()), 59);
  }
  EXPECT_EQ(*std::min_element(postLoss.begin(), postLoss.end()), 100);
  EXPECT_EQ(*std::max_element(postLoss.begin(), postLoss.end()), 199);
}

// A gate worn down to nothing by the fire breaks.
TEST_F(SiegeLoop, AGateBurntDownBreaks) {
  manned(1, 5000);
  pieceAt(1, spot(1)->pPosition(), 300);
  gate(3)->iSetDefence(1);
  for (uint32_t seed = 1; !gate(3)->bIsBroken() && seed < 100; ++seed) {
    gRandomSeed = seed;
    gate(3)->vSetOngoingDamage();
    gSiege.bTurnEndTest();
  }
  EXPECT_TRUE(gate(3)->bIsBroken());
  EXPECT_EQ(gate(3)->iDefence(), 0);
}

// --- Cannon fire -------------------------------------------------------------------------------------

// Each leader of a unit with cannon once, in the order of his first piece with
// soldiers.
TEST_F(SiegeLoop, TheCannonCommandersAreTheLeadersOfUnitsWithCannonEachOnce) {
  MUnit& first = rArmy({300, 300}, MPoint(41, 20));
  MUnit& without = rArmy({300}, MPoint(41, 21));
  MUnit& second = rArmy({300}, MPoint(41, 22));
  first.bSetCannon();
  second.bSetCannon();
  const auto from = [](int32_t n, MUnit& unit, int32_t section) {
    const MSiegePieceHandle p = fresh(n, spot(n)->pPosition(), 100, unit.pLeader());
    p->pSetMapUnit(unit);
    p->iSetSection(section);
  };
  from(1, second, 0);
  from(2, first, 0);
  from(3, without, 0);
  from(4, first, 1);
  piece(1)->iSetSoldiers(0);  // the second unit's only piece has nobody left yet

  MCommanderList list(kSiegePieceCount);
  ASSERT_EQ(gSiege.iCannonCommanders(list), 1);
  EXPECT_EQ(list.pAt(0), first.pLeader());

  piece(1)->iSetSoldiers(100);
  ASSERT_EQ(gSiege.iCannonCommanders(list), 2);
  EXPECT_EQ(list.pAt(0), second.pLeader());
  EXPECT_EQ(list.pAt(1), first.pLeader());
}

// After each shot the cannon is lost with a chance of one in a hundred: the unit no
// longer carries it.
TEST_F(SiegeLoop, ACannonIsLostAfterAShotOnceInAHundred) {
  manned(1, 5000);
  MUnit& gunners = rArmy({300});
  const MSiegePieceHandle p = fresh(1, spot(1)->pPosition(), 300, gunners.pLeader());
  p->pSetMapUnit(gunners);
  gunners.bSetCannon();
  MCommanderList list(kSiegePieceCount);
  ASSERT_EQ(gSiege.iCannonCommanders(list), 1);
  int32_t lost = 0;
  constexpr int32_t kShots = 3000;
  for (uint32_t seed = 1; seed <= kShots; ++seed) {
    gRandomSeed = seed;
    gunners.bSetCannon();
    keep()->iSetDefence(1000);
    keep()->pPost()->iSetSoldiers(5000);
    p->iSetSoldiers(300);
    ASSERT_FALSE(gSiege.bCannonPhase(false));
    if (!gunners.bHasCannon()) ++lost;
  }
  EXPECT_GT(lost, kShots / 100 / 3);
  EXPECT_LT(lost, kShots / 100 * 3);
}

// A shot that loses the cannon unseen loses it the same way in front of the player,
// who hears the gunner say so; a shot that keeps it says nothing of a loss.
TEST_F(SiegeLoop, ALostCannonIsSpokenOfWhenThePlayerWatches) {
  manned(1, 5000);
  MUnit& gunners = rArmy({300});
  const MCommanderHandle leader = gunners.pLeader();
  MSiegePieceHandle p;
  const auto shoot = [&](uint32_t seed) {
    p = fresh(1, spot(1)->pPosition(), 300, leader);
    p->pSetMapUnit(gunners);
    gunners.bSetCannon();
    keep()->iSetDefence(1000);
    keep()->pPost()->iSetSoldiers(5000);
    gRandomSeed = seed;
    EXPECT_FALSE(gSiege.bCannonPhase(false));
    return !gunners.bHasCannon();
  };
  uint32_t losing = 0;
  uint32_t keeping = 0;
  for (uint32_t seed = 1; seed <= 3000 && (losing == 0 || keeping == 0); ++seed) {
    (shoot(seed) ? losing : keeping) = seed;
  }
  ASSERT_NE(losing, 0U);
  ASSERT_NE(keeping, 0U);

  // The gunner's word that his cannon is lost, built as the phase builds it.
  constexpr uint16_t kCannonLost = 16067;
  const std::string lostText = sUtf8(sMessageOfCommander(kCannonLost, leader));
  // The speech window as the game's window registry makes it.
  gSpeechWindow.vCreate(kSpeechWindowId);
  vWatch();
  struct Case {
    uint32_t seed;
    bool lost;
  } cases[] = {{losing, true}, {keeping, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.seed);
    ScreenLog seen(sh());
    EXPECT_EQ(shoot(k.seed), k.lost);
    EXPECT_EQ(seen.iCount(lostText), k.lost ? 1 : 0) << seen.sAll();
    const auto said = std::find_if(seen.lines.begin(), seen.lines.end(),
                                   [&](const ScreenLog::Line& l) { return l.bSpeech() && l.text == lostText; });
    ASSERT_EQ(said != seen.lines.end(), k.lost) << "as a speech balloon";
    if (k.lost) {
      EXPECT_EQ(said->speaker, leader.pGet()) << "the gunner himself says it";
    }
    EXPECT_EQ(gModalTestControl.limitHits, 0);
  }
}

// --- The end ------------------------------------------------------------------------------------------

// The castle loses 15 percent of its defence and 2 more for each gate broken,
// counted zone by zone out to the open ground.
TEST_F(SiegeLoop, TheWrapUpTakesDefenceForTheBrokenGates) {
  struct Case {
    int32_t broken;
    int32_t left;
  } cases[] = {{3, 158}, {1, 166}, {0, 170}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.broken);
    castleA->iSetDefence(200);
    for (int32_t g = 1; g <= 3; ++g) {
      gate(g)->vClearBroken();
      if (g <= k.broken) gate(g)->iBreak();
    }
    gSiege.vWrapUp();
    EXPECT_EQ(castleA->iDefence(), k.left);
  }
}

// Posts give their soldiers to the castle, armed posts as many guns; a unit's piece
// writes its soldiers into its section (spent when the piece was held) and sends its
// wounded home; a relief piece brings soldiers and wounded back to its castle and
// into the battle's count of returned troops.
TEST_F(SiegeLoop, TheWrapUpHandsEveryonesTroopsBack) {
  const int32_t soldiersA = castleA->iSoldiers();
  const int32_t gunsA = castleA->iGuns();
  manned(2, 300)->vSetGuns();
  manned(3, 200);

  MUnit& army = rArmy({400, 400});
  MCastle& home = *castleB;
  home.iSetWoundedMax(30000);
  home.iSetGunsMax(30000);
  home.iSetSoldiersMax(30000);
  const int32_t homeWounded = home.iWounded();
  const int32_t homeGuns = home.iGuns();
  const MSiegePieceHandle held = fresh(1, spot(1)->pPosition(), 250, army.pLeader());
  held->pSetMapUnit(army);
  held->iSetSection(1);
  held->iSetWounded(40);
  held->vSetGuns();
  held->vSetHeld();
  const MSiegePieceHandle free = fresh(2, spot(2)->pPosition(), 120, army.pLeader());
  free->pSetMapUnit(army);
  free->iSetSection(0);
  army.bSetSectionSpent(0);

  MCastle& relief = world->castle(3, "援", houseB, MPoint(60, 20));
  relief.iSetSoldiersMax(30000);
  relief.iSetWoundedMax(30000);
  relief.iSetGunsMax(30000);
  const MSiegePieceHandle aid = fresh(3, spot(3)->pPosition(), 500, MCommanderHandle());
  aid->pSetCastle(relief);
  aid->iSetWounded(60);
  aid->vSetGuns();

  gSiege.vWrapUp();

  EXPECT_EQ(castleA->iSoldiers(), soldiersA + 500);
  EXPECT_EQ(castleA->iGuns(), gunsA + 300);
  EXPECT_EQ(army.iSectionSoldiers(1), 250);
  EXPECT_TRUE(army.bSectionSpent(1));
  EXPECT_EQ(army.iSectionSoldiers(0), 120);
  EXPECT_FALSE(army.bSectionSpent(0));
  EXPECT_EQ(home.iWounded(), homeWounded + 40);
  EXPECT_EQ(home.iGuns(), homeGuns + 40);
  EXPECT_EQ(relief.iSoldiers(), 500);
  EXPECT_EQ(relief.iWounded(), 60);
  EXPECT_EQ(relief.iGuns(), 560);
  EXPECT_EQ(gBattleManager.iReliefTroopsReturned(), 560);
  for (int32_t n = 1; n <= 3; ++n) {
    EXPECT_EQ(piece(n)->iSoldiers(), 0);
    EXPECT_EQ(piece(n)->pPosition().x, -1);
    EXPECT_TRUE(piece(n)->pCastle().bIsNone());
    EXPECT_TRUE(piece(n)->pMapUnit().bIsNone());
  }
}

// A castle without soldiers falls without a fight and keeps its defence; the relief
// troops still go back to their castle, which would otherwise lose them to pieces
// the next siege reuses.
TEST_F(SiegeLoop, ACastleWithoutSoldiersFallsAndTheReliefGoesHome) {
  vWatchBoxes();
  castleA->iSetSoldiers(0);
  castleA->iSetDefence(400);
  MCastle& relief = world->castle(3, "援", houseB, MPoint(60, 20));
  relief.iSetSoldiersMax(30000);
  relief.iSetGunsMax(30000);
  relief.iSetSoldiers(1000);
  relief.iSetGuns(0);
  const MSiegePieceHandle aid = fresh(1, spot(1)->pPosition(), 800, MCommanderHandle());
  aid->pSetCastle(relief);
  aid->vSetGuns();

  EXPECT_TRUE(gSiege.bRunSiege(*houseB, *castleA));

  char expected[128] = {};
  iFormatText(expected, SJ("%sには籠城兵がいません"), castleA->sDisplayName());
  EXPECT_EQ(iCount(sUtf8(expected)), 1);
  EXPECT_EQ(castleA->iDefence(), 400);
  EXPECT_EQ(relief.iSoldiers(), 1800);
  EXPECT_EQ(relief.iGuns(), 800);
  EXPECT_EQ(aid->iSoldiers(), 0);
  EXPECT_EQ(gBattleManager.iReliefTroopsReturned(), 800);
}

}  // namespace
}  // namespace zmtest
