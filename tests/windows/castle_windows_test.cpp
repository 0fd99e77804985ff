// The castle detail window (its size and button by the castle's training, the
// balances' colours) and the castle delegation dialog driven by the player: the
// policy cycle, the OK check, revert, cancel and right click, and what reaches the
// castle, with the attack target picked in the real castle chooser.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "people/castle.h"
#include "platform/draw_context.h"
#include "tests/units/unit_window_fixture.h"
#include "tests/windows/list_windows_fixture.h"
#include "ui/message.h"
#include "windows/castle_delegation_dialog.h"
#include "windows/castle_detail_window.h"
#include "ui/help_context.h"

namespace zmtest {
namespace {

class CastleDetailTest : public UnitWindowTest {
 protected:
  void SetUp() override {
    UnitWindowTest::SetUp();
    gCastleDetailWindow.vCreate();
  }
  // How many pixels of a colour a part of the screen holds.
  static int32_t iPixelsOf(uint8_t colour, const MRect& r) {
    int32_t n = 0;
    for (int32_t y = r.y; y < r.y + r.h; ++y) {
      for (int32_t x = r.x; x < r.x + r.w; ++x) n += iPixel(x, y) == colour ? 1 : 0;
    }
    return n;
  }
};

TEST_F(CastleDetailTest, TheTrainingMessageSizesTheWindowAndPlacesItsButton) {
  struct Case {
    int32_t castleId;
    int32_t message;
    int32_t height;
  } cases[] = {
      {2, -1, 320},      // no training
      {59, 27035, 404},  // kind 4, mounted guns
      {30, 27034, 404},  // kind 5, ninja
      {1, 27030, 404},   // kind 0, foot
  };
  MCastle& mounted = rCastleOnMap(59, houseA, MPoint(60, 40));
  MCastle& ninja = rCastleOnMap(30, houseA, MPoint(80, 40));
  world->finish();
  ASSERT_EQ(mounted.iTrainingKind(), TRAINING_MOUNTED_GUNS);
  ASSERT_EQ(ninja.iTrainingKind(), TRAINING_NINJA);
  for (const Case& c : cases) {
    gCastleDetailWindow.vSetCastle(gWorld.pCastle(c.castleId));
    gCastleDetailWindow.vOpen();
    ASSERT_TRUE(gCastleDetailWindow.bShown()) << c.castleId;
    EXPECT_EQ(gCastleDetailWindow.iTrainingMessage(), c.message) << c.castleId;
    EXPECT_EQ(gCastleDetailWindow.rect.w, 184);
    EXPECT_EQ(gCastleDetailWindow.rect.h, c.height) << c.castleId;
    const MRect button = gCastleDetailWindow.okButton->rect;
    EXPECT_EQ(button.x, 68);
    EXPECT_EQ(button.y, c.height - 32) << c.castleId;
    EXPECT_EQ(iHelpContext(), 5050);
  }
  const std::string title = sUtf8(gCastleDetailWindow.sTitle());
  EXPECT_EQ(title, "城詳細情報 " + sUtf8(gWorld.pCastle(1)->sDisplayName()));
  // The close button and nothing left posted.
  bool shownAfter = true;
  vPlayClick(gCastleDetailWindow, WINDOW_COMMAND_OK);
  vPlay([&] {
    shownAfter = gCastleDetailWindow.bShown();
    gModalDone = 1;
  });
  iRunModal();
  EXPECT_TRUE(bScriptDone());
  EXPECT_FALSE(shownAfter);
}

TEST_F(CastleDetailTest, TheNoneCastleOpensNothing) {
  gCastleDetailWindow.vSetCastle(MCastleHandle());
  gCastleDetailWindow.vOpen();
  EXPECT_FALSE(gCastleDetailWindow.bShown());
}

TEST_F(CastleDetailTest, ABalanceBelowNothingIsDrawnInTheLossColour) {
  // The food balance (y 220) goes below nothing with soldiers to feed and no
  // harvest; without soldiers it is 0 and drawn in the gain colour.
  struct Case {
    int32_t soldiers;
    uint8_t colour;
  } cases[] = {{6000, 18}, {0, 20}};
  MCastle& castle = *castleB;
  for (const Case& c : cases) {
    castle.iSetSoldiers(c.soldiers);
    ASSERT_EQ(castle.iYearlyFoodBalance() < 0, c.colour == 18);
    gCastleDetailWindow.vSetCastle(MCastleHandle(castle));
    gCastleDetailWindow.vOpen();
    const MPoint o = gCastleDetailWindow.origin;
    // The figure follows the 15 columns of its label.
    const MRect figure(o.x + 8 + 15 * 8, o.y + 220, 48, 16);
    EXPECT_GT(iPixelsOf(c.colour, figure), 0) << c.soldiers;
    EXPECT_EQ(iPixelsOf(c.colour == 18 ? 20 : 18, figure), 0) << c.soldiers;
    gCastleDetailWindow.vClose();
  }
}

TEST_F(CastleDetailTest, ARightClickClosesItOnTop) {
  gCastleDetailWindow.vSetCastle(MCastleHandle(*castleB));
  gCastleDetailWindow.vOpen();
  ASSERT_TRUE(gCastleDetailWindow.bShown());
  bool shownAfter = true;
  vPlayRightClick(gCastleDetailWindow);
  vPlay([&] {
    shownAfter = gCastleDetailWindow.bShown();
    gModalDone = 1;
  });
  iRunModal();
  EXPECT_TRUE(bScriptDone());
  EXPECT_FALSE(shownAfter);
}

// --- The delegation dialog ----------------------------------------------------------------------

// The list base creates the castle chooser the target button opens.
class CastleDelegationTest : public ListWindowsTest {
 protected:
  // The dialog is the window on top while it runs.
  static MCastleDelegationDialog* pDialog() { return dynamic_cast<MCastleDelegationDialog*>(gDesktop.pTop()); }
  void vPlayButton(int32_t id) {
    vPlay([this, id] {
      MCastleDelegationDialog* dialog = pDialog();
      ASSERT_NE(dialog, nullptr);
      vQueueClickAt(pControlCentre(*dialog, id));
    });
  }
  // Notes what the dialog shows.
  void vPlayLook() {
    vPlay([this] {
      MCastleDelegationDialog* dialog = pDialog();
      ASSERT_NE(dialog, nullptr);
      char text[64];
      dialog->vDescribe(text);
      looks.push_back(sUtf8(text));
    });
  }
  void vPlayRightClickOnDialog() {
    vPlay([this] {
      MCastleDelegationDialog* dialog = pDialog();
      ASSERT_NE(dialog, nullptr);
      const MRect r = dialog->pAbsoluteRect();
      vQueueHeldClick(MPoint(r.x + r.w / 2, r.y + 40), 60, true);
    });
  }

  std::vector<std::string> looks;
};

TEST_F(CastleDelegationTest, ThePlayerEditsCopiesAndOnlyAPassingOkWritesThem) {
  const std::string targetName = sUtf8(castleB->sDisplayName());
  struct Case {
    const char* what;
    // Stored before the dialog: delegated, policy, front castle.
    bool delegated;
    int32_t policy;
    bool front;
    std::vector<int32_t> clicks;  // -1: a look at the dialog; -2: a right click
    std::vector<std::string> looks;
    size_t warnings;
    // Stored after it.
    bool delegatedAfter;
    int32_t policyAfter;
    bool frontAfter;
  } cases[] = {
      {"a fresh castle, cancelled",
       false,
       POLICY_NO_ATTACK,
       false,
       {-1, WINDOW_COMMAND_CANCEL},
       {"しない\n禁止\n－－－－－"},
       0,
       false,
       POLICY_NO_ATTACK,
       false},
      {"on, then the policy once",
       false,
       POLICY_NO_ATTACK,
       false,
       {DELEGATION_TOGGLE, -1, DELEGATION_POLICY, -1, WINDOW_COMMAND_CANCEL},
       {"する\n禁止\n－－－－－", "する\n積極\n－－－－－"},
       0,
       false,
       POLICY_NO_ATTACK,
       false},
      {"attacking without a target is refused",
       false,
       POLICY_NO_ATTACK,
       false,
       {DELEGATION_TOGGLE, DELEGATION_POLICY, WINDOW_COMMAND_OK, -1, WINDOW_COMMAND_CANCEL},
       {"する\n積極\n－－－－－"},
       1,
       false,
       POLICY_NO_ATTACK,
       false},
      {"on without attacking is accepted",
       false,
       POLICY_NO_ATTACK,
       false,
       {DELEGATION_TOGGLE, WINDOW_COMMAND_OK},
       {},
       0,
       true,
       POLICY_NO_ATTACK,
       false},
      {"the stored target with its policy",
       true,
       POLICY_CAUTIOUS,
       true,
       {-1, WINDOW_COMMAND_OK},
       {"する\n消極\n" + targetName},
       0,
       true,
       POLICY_CAUTIOUS,
       true},
      {"off and on again loses the target",
       true,
       POLICY_ATTACK,
       true,
       {DELEGATION_TOGGLE, -1, DELEGATION_TOGGLE, -1, WINDOW_COMMAND_CANCEL},
       {"しない\n禁止\n－－－－－", "する\n禁止\n－－－－－"},
       0,
       true,
       POLICY_ATTACK,
       true},
      {"off, then 2451 restores the stored values",
       true,
       POLICY_ATTACK,
       true,
       {DELEGATION_TOGGLE, WINDOW_COMMAND_THIRD, -1, WINDOW_COMMAND_OK},
       {"する\n積極\n" + targetName},
       0,
       true,
       POLICY_ATTACK,
       true},
      {"turned off and confirmed",
       true,
       POLICY_ATTACK,
       true,
       {DELEGATION_TOGGLE, WINDOW_COMMAND_OK},
       {},
       0,
       false,
       POLICY_NO_ATTACK,
       false},
      {"a right click writes nothing",
       false,
       POLICY_NO_ATTACK,
       false,
       {DELEGATION_TOGGLE, -2},
       {},
       0,
       false,
       POLICY_NO_ATTACK,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.delegated) {
      castleA->bMarkDelegated();
    } else {
      castleA->bUnmarkDelegated();
    }
    castleA->iSetAttackPolicy(c.policy);
    castleA->pSetFrontCastle(c.front ? MCastleHandle(*castleB) : MCastleHandle());
    looks.clear();
    shownTexts.clear();
    for (int32_t click : c.clicks) {
      if (click == -1) {
        vPlayLook();
      } else if (click == -2) {
        vPlayRightClickOnDialog();
      } else {
        vPlayButton(click);
        if (click == WINDOW_COMMAND_OK && c.warnings > 0) vPlayAnswer(true);
      }
    }
    vRunCastleDelegationDialog(MCastleHandle(*castleA));
    EXPECT_TRUE(bScriptDone());
    EXPECT_EQ(looks, c.looks);
    EXPECT_EQ(shownTexts.size(), c.warnings);
    if (c.warnings > 0 && !shownTexts.empty()) {
      EXPECT_EQ(shownTexts[0], sUtf8(sMessageText(22021, nullptr, nullptr, nullptr, nullptr, nullptr)));
    }
    EXPECT_EQ(castleA->bDelegated(), c.delegatedAfter);
    EXPECT_EQ(castleA->iAttackPolicy(), c.policyAfter);
    EXPECT_EQ(castleA->pFrontCastle() == MCastleHandle(*castleB), c.frontAfter);
    EXPECT_EQ(gDesktop.pTop() == nullptr || pDialog() == nullptr, true) << "the dialog is gone";
    EXPECT_EQ(gModalResult, kNoModalResult);
    EXPECT_EQ(gModalDone, 0);
  }
}

// The target is picked like a player picks it: the target button opens the castle
// chooser on the enemy castles, a click on castle B's row picks it (a one-pick
// chooser ends on the click, it has no OK of its own), and OK on the dialog writes
// it. Picking leaves the policy as it stands, so the player who wants an attack
// turns the policy to 積極 as well.
TEST_F(CastleDelegationTest, ATargetPickedInTheChooserIsWrittenByOk) {
  // A second enemy castle, under another name, makes the pick a real choice.
  const MPoint cellC(60, 20);
  MCastle& castleC = world->castle(3, "岐阜", houseB, cellC);
  gHexMap.iSetTerrain(cellC, TERRAIN_MAIN_CASTLE);
  gHexMap.iSetCastleNo(cellC, 3);
  world->finish();
  ASSERT_NE(sUtf8(castleC.sDisplayName()), sUtf8(castleB->sDisplayName()));
  const std::string nameB = sUtf8(castleB->sDisplayName());
  struct Case {
    const char* what;
    int32_t policyPresses;
    std::string look;
    int32_t policyAfter;
  } cases[] = {
      {"attacking the picked castle", 1, "する\n積極\n" + nameB, POLICY_ATTACK},
      {"the policy left alone", 0, "する\n禁止\n" + nameB, POLICY_NO_ATTACK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    castleA->bUnmarkDelegated();
    castleA->iSetAttackPolicy(POLICY_NO_ATTACK);
    castleA->pSetFrontCastle(MCastleHandle());
    looks.clear();
    shownTexts.clear();
    std::vector<MCastleHandle> rows;
    bool chooserShown = false;
    vPlayButton(DELEGATION_TOGGLE);
    for (int32_t i = 0; i < c.policyPresses; ++i) vPlayButton(DELEGATION_POLICY);
    vPlayButton(DELEGATION_TARGET);
    // In the chooser: note the castles offered and click castle B's row.
    vPlay([&] {
      chooserShown = gCastleChooser.bShown() && gDesktop.pTop() == &gCastleChooser;
      for (int32_t row = 0; row < gCastleChooser.rowCount; ++row) rows.push_back(gCastleChooser.pRecordAt(row));
      const auto b = std::find(rows.begin(), rows.end(), MCastleHandle(*castleB));
      ASSERT_NE(b, rows.end());
      vQueueClickAt(pRowPoint(gCastleChooser, static_cast<int32_t>(b - rows.begin())));
    });
    vPlayLook();
    vPlayButton(WINDOW_COMMAND_OK);
    vRunCastleDelegationDialog(MCastleHandle(*castleA));
    EXPECT_TRUE(bScriptDone());
    EXPECT_TRUE(chooserShown);
    EXPECT_EQ(rows.size(), 2u) << "only the enemy castles are offered";
    EXPECT_NE(std::find(rows.begin(), rows.end(), MCastleHandle(castleC)), rows.end());
    EXPECT_EQ(looks, std::vector<std::string>{c.look});
    EXPECT_TRUE(shownTexts.empty()) << "OK passes with a target";
    EXPECT_TRUE(castleA->bDelegated());
    EXPECT_EQ(castleA->iAttackPolicy(), c.policyAfter);
    EXPECT_EQ(castleA->pFrontCastle(), MCastleHandle(*castleB));
    EXPECT_EQ(pDialog(), nullptr) << "the dialog is gone";
    EXPECT_FALSE(gCastleChooser.bShown());
  }
}

TEST_F(CastleDelegationTest, WithoutAnEnemyCastleTheTargetIsRefused) {
  // House B becomes house A's ally: no castle is left to aim at.
  houseA->bConcludeAlliance(MHouseHandle(*houseB));
  ASSERT_TRUE(houseA->bIsAlliedWith(MHouseHandle(*houseB)));
  vPlayButton(DELEGATION_TARGET);  // nothing while not delegated
  vPlayButton(DELEGATION_TOGGLE);
  vPlayButton(DELEGATION_TARGET);
  vPlayAnswer(true);
  vPlayLook();
  vPlayButton(WINDOW_COMMAND_CANCEL);
  vRunCastleDelegationDialog(MCastleHandle(*castleA));
  EXPECT_TRUE(bScriptDone());
  ASSERT_EQ(shownTexts.size(), 1u);
  EXPECT_EQ(shownTexts[0], "攻撃目標となる敵城がありません");
  EXPECT_EQ(looks, std::vector<std::string>{"する\n禁止\n－－－－－"});
}

TEST_F(CastleDelegationTest, TheMenusAreLockedWhileItRunsAndRestoredAfter) {
  uint32_t before = 0;
  uint32_t beforeLock = 0;
  gWorld.vSaveMenuState(before, beforeLock);
  uint32_t during = 0xFFFF;
  uint32_t duringLock = 0xFFFF;
  vPlay([&] { gWorld.vSaveMenuState(during, duringLock); });
  vPlayButton(WINDOW_COMMAND_CANCEL);
  vRunCastleDelegationDialog(MCastleHandle(*castleA));
  EXPECT_EQ(during & 8, 8u);
  EXPECT_EQ(duringLock & 12, 12u);
  uint32_t after = 0;
  uint32_t afterLock = 0;
  gWorld.vSaveMenuState(after, afterLock);
  EXPECT_EQ(after, before);
  EXPECT_EQ(afterLock, beforeLock);
}

}  // namespace
}  // namespace zmtest
