// The garrison window as the defending player uses it: an empty post opens filled,
// soldiers and guns move between the post and the castle's pools within what each
// holds, held buttons take growing steps, only commanders at hand are offered, and
// only OK writes: the post, the castle and the defenders' chain, with every person
// in one place afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/battle/siege/siege_window_fixture.h"
#include "ui/amount_dialog.h"

namespace zmtest {
namespace {

class GarrisonWindowPlay : public SiegeWindowTest {
 protected:
  void SetUp() override {
    SiegeWindowTest::SetUp();
    vUseFortress();
    vStartSiege();
  }

  static MEvent eCommand(int32_t id) {
    MEvent event;
    event.type = EVENT_LEFT_CLICK;
    event.code = id;
    return event;
  }
  // The places a person stands in: castle chains and the battle's chains.
  static int32_t iPlacesOf(const MCommander& person) {
    const MCommanderHandle h(const_cast<MCommander&>(person));
    int32_t n = 0;
    for (MCastle& c : gCastles) {
      if (c.bIsValid() && c.pCommanderChain()->bContains(h)) ++n;
    }
    if (gBattleManager.pAttackerChain()->bContains(h)) ++n;
    if (gBattleManager.pDefenderChain()->bContains(h)) ++n;
    return n;
  }
  static bool bDefends(const MCommander& person) {
    return gBattleManager.pDefenderChain()->bContains(MCommanderHandle(const_cast<MCommander&>(person)));
  }
  bool bInCastle(const MCommander& person) const {
    return castleA->pCommanderChain()->bContains(MCommanderHandle(const_cast<MCommander&>(person)));
  }
};

TEST_F(GarrisonWindowPlay, AnEmptyPostOpensFilledAsFarAsThePostAndTheCastleAllow) {
  struct Case {
    const char* name;
    int32_t postMax;
    int32_t onPost;
    int32_t inCastle;
    int32_t shown;
  } cases[] = {
      {"the castle holds less than the post takes", 1000, 0, 600, 600},
      {"the post takes less than the castle holds", 300, 0, 600, 300},
      {"an empty castle", 1000, 0, 0, 0},
      {"a manned post keeps its own", 1000, 150, 600, 150},
  };
  for (const Case& c : cases) {
    post(2)->iSetMaxSoldiers(c.postMax);
    post(2)->iSetSoldiers(c.onPost);
    castleA->iSetSoldiers(c.inCastle);
    castleA->iSetGuns(700);
    gGarrisonWindow.vLoadPost(post(2), *castleA);
    EXPECT_EQ(gGarrisonWindow.postSoldiers, c.shown) << c.name;
    EXPECT_EQ(gGarrisonWindow.garrisonPool, c.inCastle - (c.onPost > 0 ? 0 : c.shown)) << c.name;
    EXPECT_EQ(gGarrisonWindow.gunsPool, 700) << c.name << ": the filled post carries no guns";
    EXPECT_EQ(gGarrisonWindow.postBar.position, c.shown) << c.name;
    EXPECT_EQ(gGarrisonWindow.postBar.maximum, c.postMax) << c.name;
    EXPECT_EQ(gGarrisonWindow.garrisonBar.maximum, gSiege.iGarrisonSoldiers()) << c.name;
    EXPECT_EQ(gGarrisonWindow.gunsBar.maximum, gSiege.iCastleGuns()) << c.name;
    EXPECT_EQ(post(2)->iSoldiers(), c.onPost) << c.name << ": loading writes nothing";
    EXPECT_EQ(castleA->iSoldiers(), c.inCastle) << c.name;
  }
}

// OK with no soldiers on the post empties it; its commander goes back into the
// castle and leaves the defenders, and an armed post's guns go back with its men.
TEST_F(GarrisonWindowPlay, OkWithNoSoldiersEmptiesThePostAndSendsItsCommanderHome) {
  MCommander& retainer = rStationed(20, 2, 200);
  post(2)->vSetGuns();
  castleA->iSetSoldiers(5000);
  castleA->iSetGuns(1000);
  ASSERT_TRUE(bDefends(retainer));
  int32_t shown = -1;
  // The less button held until the post is empty (the steps grow to 10 after 20).
  vPlay([this] { vQueueHeldClick(pControlCentre(gGarrisonWindow, GARRISON_LESS), 4000); });
  vPlay([&shown] { shown = gGarrisonWindow.postSoldiers; });
  vPlayClick(gGarrisonWindow, WINDOW_COMMAND_OK);
  gGarrisonWindow.vRun(post(2), *castleA);
  EXPECT_TRUE(bScriptDone());
  EXPECT_EQ(shown, 0);
  EXPECT_FALSE(gGarrisonWindow.bShown());
  EXPECT_EQ(post(2)->iSoldiers(), 0);
  EXPECT_FALSE(post(2)->bHasGuns());
  EXPECT_TRUE(post(2)->pCommander().bIsNone());
  EXPECT_EQ(post(2)->iActionsLeft(), 0);
  EXPECT_EQ(castleA->iSoldiers(), 5200);
  EXPECT_EQ(castleA->iGuns(), 1200);
  EXPECT_TRUE(bInCastle(retainer));
  EXPECT_FALSE(bDefends(retainer));
  EXPECT_EQ(iPlacesOf(retainer), 1);
  EXPECT_EQ(gModalDone, 0) << "the run that opened the window goes on";
  EXPECT_EQ(gModalResult, kNoModalResult);
}

TEST_F(GarrisonWindowPlay, DisarmingGivesTheGunsBackAndArmingNeedsAGunPerSoldier) {
  struct Case {
    const char* name;
    bool armed;
    int32_t gunsInCastle;
    bool armedAfter;
    int32_t poolAfter;
  } cases[] = {
      {"disarming 300", true, 0, false, 300},
      {"arming 300 with 299 guns", false, 299, false, 299},
      {"arming 300 with 300 guns", false, 300, true, 0},
  };
  for (const Case& c : cases) {
    post(2)->iSetFlags(0);
    post(2)->iSetSoldiers(300);
    if (c.armed) post(2)->vSetGuns();
    castleA->iSetGuns(c.gunsInCastle);
    gGarrisonWindow.vLoadPost(post(2), *castleA);
    MEvent event = eCommand(GARRISON_GUNS);
    gGarrisonWindow.iOnCommand(event);
    EXPECT_EQ(gGarrisonWindow.postGuns != 0, c.armedAfter) << c.name;
    EXPECT_EQ(gGarrisonWindow.gunsPool, c.poolAfter) << c.name;
    EXPECT_EQ(gGarrisonWindow.gunsBar.position, c.poolAfter) << c.name;
    EXPECT_EQ(gGarrisonWindow.gunsButton.picture, c.armedAfter ? 157 : 155) << c.name;
    EXPECT_EQ(gGarrisonWindow.postSoldiers, 300) << c.name;
  }
}

// Each press of a held button: the step (10000 from the 80th repeat on), cut to the
// castle's soldiers, for an armed post to its guns, and to the room at the post.
TEST_F(GarrisonWindowPlay, HeldButtonsTakeGrowingStepsWithinThePoolsAndThePost) {
  const int32_t repeats[] = {0, 20, 40, 60, 80, 80, 80, 80};
  for (const bool armed : {false, true}) {
    post(2)->iSetFlags(0);
    post(2)->iSetMaxSoldiers(30000);
    post(2)->iSetSoldiers(1);
    if (armed) post(2)->vSetGuns();
    castleA->iSetSoldiers(25000);
    castleA->iSetGuns(18000);
    gGarrisonWindow.vLoadPost(post(2), *castleA);
    for (const int32_t r : repeats) {
      const int32_t before = gGarrisonWindow.postSoldiers;
      const int32_t room = 30000 - before;
      int32_t expected = std::min({iRepeatStep(r), gGarrisonWindow.garrisonPool, room});
      if (armed) expected = std::min(expected, gGarrisonWindow.gunsPool);
      gGarrisonWindow.moreButton.repeatCount = r;
      MEvent event = eCommand(GARRISON_MORE);
      gGarrisonWindow.iOnCommand(event);
      EXPECT_EQ(gGarrisonWindow.postSoldiers - before, expected) << (armed ? "armed, " : "") << r << " repeats";
      EXPECT_EQ(gGarrisonWindow.postSoldiers + gGarrisonWindow.garrisonPool, 25001);
      EXPECT_EQ(gGarrisonWindow.gunsPool + (armed ? gGarrisonWindow.postSoldiers : 0), 18000 + (armed ? 1 : 0));
      EXPECT_GE(gGarrisonWindow.garrisonPool, 0);
      EXPECT_GE(gGarrisonWindow.gunsPool, 0);
    }
    EXPECT_EQ(iRepeatStep(80), 10000);
    // Back down by the same steps, never below nothing.
    for (const int32_t r : repeats) {
      const int32_t before = gGarrisonWindow.postSoldiers;
      gGarrisonWindow.lessButton.repeatCount = r;
      MEvent event = eCommand(GARRISON_LESS);
      gGarrisonWindow.iOnCommand(event);
      EXPECT_EQ(before - gGarrisonWindow.postSoldiers, std::min(iRepeatStep(r), before));
    }
    EXPECT_EQ(gGarrisonWindow.postSoldiers + gGarrisonWindow.garrisonPool, 25001);
  }
  // Held on the screen: the post fills to the castle's last soldier.
  post(2)->iSetFlags(0);
  post(2)->iSetSoldiers(1);
  castleA->iSetSoldiers(23456);
  vPlay([this] { vQueueHeldClick(pControlCentre(gGarrisonWindow, GARRISON_MORE), 6000); });
  vPlayClick(gGarrisonWindow, WINDOW_COMMAND_OK);
  gGarrisonWindow.vRun(post(2), *castleA);
  EXPECT_TRUE(bScriptDone());
  EXPECT_EQ(post(2)->iSoldiers(), 23457);
  EXPECT_EQ(castleA->iSoldiers(), 0);
}

// Dragging along the post bar sets the post's soldiers by the pointer's place; past
// either end the bar's ends count.
TEST_F(GarrisonWindowPlay, DraggingAlongThePostBarSetsTheSoldiers) {
  castleA->iSetSoldiers(5000);
  struct Case {
    const char* name;
    int32_t dx;  // from the bar's centre
    int32_t soldiers;
  } cases[] = {
      {"past the left end", -200, 0},
      {"past the right end", 200, 1000},
      {"a quarter from the left", -24, 250},
  };
  for (const Case& c : cases) {
    post(2)->iSetSoldiers(500);
    int32_t shown = -1;
    vPlay([this, &c] {
      const MRect bar = pScreenRect(gGarrisonWindow.postBar);
      const MPoint centre(bar.x + bar.w / 2, bar.y + bar.h / 2);
      vHookDrag(MPoint(centre.x + c.dx, centre.y));
      vStartDrag(centre);
    });
    vPlay([&shown] { shown = gGarrisonWindow.postSoldiers; });
    vPlayClick(gGarrisonWindow, WINDOW_COMMAND_OK);
    gGarrisonWindow.vRun(post(2), *castleA);
    sh().setIdleHook(nullptr);
    EXPECT_TRUE(bDragDone()) << c.name;
    EXPECT_EQ(shown, c.soldiers) << c.name;
    EXPECT_EQ(post(2)->iSoldiers(), c.soldiers) << c.name;
    EXPECT_EQ(post(2)->iSoldiers() + castleA->iSoldiers(), 5500) << c.name;
    castleA->iSetSoldiers(5000);
  }
}

TEST_F(GarrisonWindowPlay, OnlyCommandersAtHandAreOffered) {
  MCommander& trainee = world->person(30, "本多", "忠勝");
  trainee.iSetRank(RANK_COMMANDER);
  world->stay(trainee, *castleA);
  trainee.bSetTraining();
  MCommander& onPost = rStationed(20, 2, 100);
  gGarrisonWindow.vLoadPost(post(2), *castleA);
  std::vector<int32_t> offered;
  const int32_t n = gGarrisonWindow.iCollectCommanders();
  for (int32_t i = 0; i < gGarrisonWindow.candidates.iCount(); ++i) {
    offered.push_back(gGarrisonWindow.candidates.pAt(i)->iNumber());
  }
  EXPECT_EQ(n, static_cast<int32_t>(offered.size()));
  EXPECT_EQ(std::count(offered.begin(), offered.end(), trainee.iNumber()), 0) << "away in training";
  EXPECT_EQ(std::count(offered.begin(), offered.end(), lordA->iNumber()), 1);
  EXPECT_EQ(std::count(offered.begin(), offered.end(), captain->iNumber()), 1);
  ASSERT_FALSE(offered.empty());
  EXPECT_EQ(offered.back(), onPost.iNumber()) << "the post's own commander comes last";

  // With nobody at hand the button only warns.
  castleA->bRemoveCommander(*lordA);
  castleA->bRemoveCommander(*captain);
  post(2)->vSetCommander(MCommanderHandle());
  std::string caption;
  vPlay([&caption] { caption = sUtf8(gGarrisonWindow.commanderButton.caption); });
  vPlayClick(gGarrisonWindow, GARRISON_COMMANDER);
  vPlayAnswer(true);
  vPlayClick(gGarrisonWindow, WINDOW_COMMAND_CANCEL);
  gGarrisonWindow.vRun(post(2), *castleA);
  EXPECT_TRUE(bScriptDone());
  EXPECT_EQ(shownTexts, std::vector<std::string>{"武将がいません"});
  EXPECT_EQ(caption, "指揮武将なし");
  EXPECT_EQ(sUtf8(gGarrisonWindow.commanderButton.caption), caption);
  EXPECT_TRUE(gGarrisonWindow.commander.bIsNone());
}

TEST_F(GarrisonWindowPlay, CancelAndARightClickWriteNothing) {
  MCommander& retainer = rStationed(20, 2, 100);
  castleA->iSetSoldiers(5000);
  castleA->iSetGuns(1000);
  for (const bool rightClick : {false, true}) {
    vPlay([this] { vQueueHeldClick(pControlCentre(gGarrisonWindow, GARRISON_MORE), 2000); });
    vPlayClick(gGarrisonWindow, GARRISON_GUNS);
    vPlayClick(gGarrisonWindow, GARRISON_COMMANDER);  // takes the retainer off
    if (rightClick) {
      vPlayRightClick(gGarrisonWindow);
    } else {
      vPlayClick(gGarrisonWindow, WINDOW_COMMAND_CANCEL);
    }
    gGarrisonWindow.vRun(post(2), *castleA);
    EXPECT_TRUE(bScriptDone());
    EXPECT_EQ(post(2)->iSoldiers(), 100) << rightClick;
    EXPECT_FALSE(post(2)->bHasGuns()) << rightClick;
    EXPECT_EQ(post(2)->pCommander(), MCommanderHandle(retainer)) << rightClick;
    EXPECT_EQ(castleA->iSoldiers(), 5000) << rightClick;
    EXPECT_EQ(castleA->iGuns(), 1000) << rightClick;
    EXPECT_TRUE(bDefends(retainer)) << rightClick;
    EXPECT_FALSE(bInCastle(retainer)) << rightClick;
  }
}

// OK writes the post and moves the persons: the post's old commander back into the
// castle, the chosen one out of it into the defenders; taken off and chosen again,
// the same commander stays at his post.
TEST_F(GarrisonWindowPlay, OkMovesTheChosenCommanderToThePost) {
  MCommander& retainer = rStationed(20, 2, 100);
  castleA->iSetSoldiers(5000);
  struct Case {
    const char* name;
    MCommander* chosen;
  } cases[] = {
      {"another commander", captain},
      {"the same commander again", captain},
      {"the old one back", &retainer},
  };
  for (const Case& c : cases) {
    const MCommanderHandle before = post(2)->pCommander();
    vPlayClick(gGarrisonWindow, GARRISON_COMMANDER);  // takes the post's commander off
    // The commander chooser's pick.
    vPlay([&c] { gGarrisonWindow.commander = MCommanderHandle(*c.chosen); });
    vPlay([this] { vQueueHeldClick(pControlCentre(gGarrisonWindow, GARRISON_MORE), 1000); });
    vPlayClick(gGarrisonWindow, WINDOW_COMMAND_OK);
    const int32_t inCastle = castleA->iSoldiers();
    const int32_t onPost = post(2)->iSoldiers();
    gGarrisonWindow.vRun(post(2), *castleA);
    EXPECT_TRUE(bScriptDone()) << c.name;
    EXPECT_EQ(post(2)->pCommander(), MCommanderHandle(*c.chosen)) << c.name;
    EXPECT_TRUE(bDefends(*c.chosen)) << c.name;
    EXPECT_FALSE(bInCastle(*c.chosen)) << c.name;
    if (before != MCommanderHandle(*c.chosen)) {
      EXPECT_TRUE(bInCastle(*before)) << c.name << ": the old commander went home";
      EXPECT_FALSE(bDefends(*before)) << c.name;
    }
    EXPECT_GT(post(2)->iSoldiers(), onPost) << c.name;
    EXPECT_EQ(post(2)->iSoldiers() + castleA->iSoldiers(), onPost + inCastle) << c.name;
    EXPECT_EQ(post(2)->iActionsLeft(), gSiege.iPostAptitude(post(2))) << c.name;
    for (MCommander* p : {lordA, captain, &retainer}) EXPECT_EQ(iPlacesOf(*p), 1) << c.name;
  }
}

// The deployment on the siege window: a click on a post opens the window with that
// post; after OK the post is manned and loses its mark, and the deployment ends
// without a question.
TEST_F(GarrisonWindowPlay, ThePlayerDeploysThroughTheSiegeWindow) {
  vOpenWindow();
  gSiege.vMarkManned(false);
  bool opened = false;
  const MRect topPanel(pOnScreen(rcSiegeTopPanel().pPos()), rcSiegeTopPanel().pSize());
  const std::vector<uint8_t> panelBefore = vPixels(topPanel);
  bool panelFollowed = false;
  vPlay([this] { vQueueClickAt(pCentre(zone(1)->pPoint())); });
  vPlay([&opened] { opened = gGarrisonWindow.bShown() && gGarrisonWindow.post == post(2); });
  vPlayClick(gGarrisonWindow, WINDOW_COMMAND_OK);
  vPlay([&] { panelFollowed = vPixels(topPanel) != panelBefore; });
  vPlayClick(gSiegeWindow, SIEGE_END_DEPLOYMENT);
  EXPECT_EQ(iRunPhase(ROLE_DEPLOY), kSiegeGoesOn);
  EXPECT_TRUE(bScriptDone());
  EXPECT_TRUE(opened);
  EXPECT_TRUE(panelFollowed) << "the top panel counts the garrison placed";
  EXPECT_TRUE(shownTexts.empty());
  EXPECT_EQ(post(2)->iSoldiers(), 1000);
  EXPECT_EQ(castleA->iSoldiers(), 4000);
  EXPECT_FALSE(zone(1)->bIsMarked()) << "manned";
  EXPECT_TRUE(zone(2)->bIsMarked()) << "still waiting";
  EXPECT_TRUE(keep()->bIsMarked());
}

}  // namespace
}  // namespace zmtest
