// A siege of the sample installation's castle as a player sees it: the deployment
// with the garrison window, the attack phase with a piece dragged, and the progress
// panel over the strategic map when nobody watches. With ZM_PNG_DIR set, the screen
// of each moment is written there to be looked at.

#include <gtest/gtest.h>

#include <string>

#include "battle/siege/siege_turns.h"
#include "tests/battle/siege/siege_window_fixture.h"
#include "ui/picture_menu.h"

namespace zmtest {
namespace {

class SiegeWindowLook : public SiegeWindowTest {
 protected:
  void SetUp() override {
    SiegeWindowTest::SetUp();
    gGrpMgr.vSetPaletteNumber(0);
    gGrpMgr.vSetPalette();
    vUseSampleMap();
    vStartSiege();
    // House 2's army around the castle: its leader's piece, gunners and foot.
    const int32_t soldiers[] = {800, 650, 400, 300, 150, 900};
    for (int32_t i = 0; i < 6; ++i) {
      const MSiegePieceHandle p = pieceAt(i + 1, spot(i + 1)->pPosition(), soldiers[i]);
      if (i == 0) {
        p->vSetLeader();
        p->vSetNegotiator();
      }
      if (i % 2 == 1) p->vSetGuns();
    }
  }
};

TEST_F(SiegeWindowLook, ADeploymentAndAnAttackOnTheSampleCastle) {
  vOpenWindow();
  gSiege.vMarkManned(false);
  gSiegeWindow.vRedrawAll();
  vDump("siege_0_deployment.png");

  // The keep, the outermost zone and its first wall section are manned.
  const MSiegeZoneHandle outer = gSiege.pInnerZone(gSiege.pOpenGroundZone());
  const MSiegeWallHandle outerWall = outer->pWallChain().pHead();
  ASSERT_FALSE(outer.bIsNone());
  ASSERT_FALSE(outerWall.bIsNone());
  const char* const garrisonShots[] = {"siege_1_garrison_keep.png", "siege_1_garrison_zone.png",
                                       "siege_1_garrison_wall.png"};
  int32_t shot = 0;
  for (const MPoint& at : {keep()->pPosition(), outer->pPoint(), outerWall->pPosition()}) {
    vPlay([this, at] { vQueueClickAt(pCentre(at)); });
    vPlay([this, &garrisonShots, &shot] { vDump(garrisonShots[shot++]); });
    vPlayClick(gGarrisonWindow, WINDOW_COMMAND_OK);
  }
  vPlay([this] { vDump("siege_2_deployed.png"); });
  vPlayClick(gSiegeWindow, SIEGE_END_DEPLOYMENT);
  EXPECT_EQ(iRunPhase(ROLE_DEPLOY), kSiegeGoesOn);
  EXPECT_TRUE(bScriptDone());
  EXPECT_GT(keep()->pPost()->iSoldiers(), 0);
  EXPECT_GT(outer->pPost()->iSoldiers(), 0);
  EXPECT_GT(outerWall->pPost()->iSoldiers(), 0);
  gSiege.vMarkManned(true);

  // The attack: the leader's piece is picked up and carried towards the walls; the
  // screen is kept while it is under way.
  const MSiegePieceHandle leader = piece(1);
  const MPoint towards = pCentre(outer->pCell(0));
  bool draggedOnScreen = false;
  vHookDrag(towards, [this, &draggedOnScreen] {
    if (dragStage != 2) return;
    draggedOnScreen = true;
    vDump("siege_3_drag.png");
  });
  vPlay([this, leader] { vStartDrag(pCentre(leader->pPosition())); });
  // The panel shows the manned post under the pointer.
  vPlay([this, outer] {
    sh().setIdleHook(nullptr);
    sh().queueMouseMove(pCentre(outer->pPoint()).x, pCentre(outer->pPoint()).y);
  });
  vPlay([this] {
    gSiegeWindow.pPieceUnderPointer();
    vDump("siege_4_attack.png");
  });
  vPlayClick(gSiegeWindow, SIEGE_END_PHASE);
  EXPECT_EQ(iRunPhase(ROLE_ATTACK), kNoModalResult);
  EXPECT_TRUE(bScriptDone());
  EXPECT_TRUE(draggedOnScreen);
  EXPECT_EQ(gSiegeWindow.hoveredPost, outer->pPost());
  gSiegeWindow.vClose();

  // Nobody watching: the progress panel over the strategic map.
  vOpenMap();
  vStartSiege(false);
  vOpenWindow();
  vDump("siege_5_panel.png");
  EXPECT_EQ(gSiegeWindow.rect.w, kSiegePanelWidth);
  EXPECT_EQ(gSiegeWindow.rect.h, kSiegePanelHeight);
  gSiegeWindow.vClose();
}

// The attack of a scripted player: the leader's piece carried onto the outermost
// gate, the menu of actions, the strike at the gate and its report.
TEST_F(SiegeWindowLook, AStrikeAtTheOuterGate) {
  // House 2, which besieges the castle, is the player's; the computer has manned the
  // castle.
  houseB->bMarkPlayer();
  vOpenWindow();
  iComputerDeployment(gSiegeWindow);
  const MSiegeZoneHandle outer = gSiege.pInnerZone(gSiege.pOpenGroundZone());
  const MSiegeGateHandle target = outer->pGate();
  ASSERT_FALSE(target.bIsNone());
  const int32_t defence = target->iDefence();
  const MSiegePieceHandle leader = piece(1);
  const MPoint home = leader->pPosition();

  vHookDrag(pCentre(target->pPosition()), [this] {
    if (dragStage == 2) vDump("siege_6_drag_to_gate.png");
  });
  vPlay([this, leader] { vStartDrag(pCentre(leader->pPosition())); });
  bool menuShown = false;
  bool reportShown = false;
  int32_t idles = 0;
  vPlay([&] {
    menuShown = gPictureMenu.bShown();
    vDump("siege_7_action_menu.png");
    // The strike, then the screen while it lands and while its report is up.
    sh().setIdleHook([&] {
      ++idles;
      if (idles == 12) vDump("siege_8_strike.png");
      if (!reportShown && gMessageBox.bShown() && sUtf8(gMessageBox.sText()).find("防御度") != std::string::npos) {
        reportShown = true;
        vDump("siege_9_report.png");
      }
    });
    vQueueClickAt(pControlCentre(gPictureMenu, ACTION_STRIKE));
  });
  vPlay([this] { vDump("siege_10_after.png"); });
  vPlayClick(gSiegeWindow, SIEGE_END_PHASE);
  EXPECT_EQ(iRunPhase(ROLE_ATTACK), kNoModalResult);
  sh().setIdleHook(nullptr);
  EXPECT_TRUE(bScriptDone());
  EXPECT_TRUE(menuShown);
  EXPECT_TRUE(reportShown);
  EXPECT_LT(target->iDefence(), defence);
  EXPECT_TRUE(leader->bHasActed());
  EXPECT_TRUE(bSamePoint(leader->pPosition(), home)) << "it struck from the open ground";
}

}  // namespace
}  // namespace zmtest
