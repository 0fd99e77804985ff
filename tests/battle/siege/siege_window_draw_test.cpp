// The siege window's drawing on the scripted host's screen: the progress panel that
// is all a siege shows when nobody watches, the elements and markers the map shows,
// the panel that follows the pointer only when the element under it changes, and
// the turns left in the top panel.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw_context.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "tests/battle/siege/siege_window_fixture.h"

namespace zmtest {
namespace {

class SiegeWindowDraw : public SiegeWindowTest {
 protected:
  void SetUp() override {
    SiegeWindowTest::SetUp();
    vUseFortress();
  }

  // Draws with the siege window's origin, as its own drawing does.
  template <typename Draw>
  static void vDrawInWindow(Draw draw) {
    MDrawingStateScope saved;
    gSiegeWindow.vSetDrawingOrigin();
    draw();
  }
};

// With nobody watching, the window is the bordered 240 x 112 panel over what lay
// below it, and nothing else of the siege is ever drawn.
TEST_F(SiegeWindowDraw, WithNobodyWatchingOnlyTheProgressPanelIsDrawn) {
  vStartSiege(false);
  // Something under the panel that the panel's veil lets show through.
  for (int32_t y = 0; y < 512; ++y) {
    for (int32_t x = 0; x < 768; ++x) *pPixelAddress(x, y) = static_cast<uint8_t>(40 + (x / 8 + y / 8) % 8);
  }
  const std::vector<uint8_t> before = vScreen();
  pieceAt(1, spot(1)->pPosition());
  post(2)->iSetSoldiers(300);
  vOpenWindow();

  const MRect panel(pOnScreen(MPoint()).x, pOnScreen(MPoint()).y, gSiegeWindow.rect.w, gSiegeWindow.rect.h);
  EXPECT_EQ(panel.w, 240);
  EXPECT_EQ(panel.h, 112);
  EXPECT_EQ(panel.x, 264) << "centred, on a multiple of 8";
  EXPECT_EQ(panel.y, 200);
  EXPECT_EQ(gSiegeWindow.iBorderWidth(), 4) << "the panel has a border";
  for (const MIconButton& b : gSiegeWindow.buttons) EXPECT_FALSE(b.bShown());
  ASSERT_NE(gSiegeWindow.pSavedPanel(), nullptr);
  const std::vector<uint8_t> drawn = vScreen();
  int32_t changedOutside = 0;
  int32_t changedInside = 0;
  int32_t showingThrough = 0;
  for (int32_t y = 0; y < 512; ++y) {
    for (int32_t x = 0; x < 768; ++x) {
      const size_t i = static_cast<size_t>(y * 768 + x);
      const bool inside = bPointInRect(MPoint(x, y), panel);
      if (drawn[i] != before[i]) ++(inside ? changedInside : changedOutside);
      if (inside && bPointInRect(MPoint(x, y), MRect(panel.x + 8, panel.y + 8, panel.w - 16, panel.h - 16)) &&
          drawn[i] == before[i]) {
        ++showingThrough;
      }
    }
  }
  EXPECT_EQ(changedOutside, 0);
  EXPECT_GT(changedInside, 0);
  EXPECT_GT(showingThrough, 0) << "the veil lets the screen below show";

  // No redraw and no pointer-following reaches the screen.
  const int32_t presents = sh().presentCount();
  sh().queueMouseMove(pCentre(zone(1)->pPoint()).x, pCentre(zone(1)->pPoint()).y);
  gSiegeWindow.vDrawKeepMark(true);
  gSiegeWindow.vDrawZoneMark(zone(1), true);
  gSiegeWindow.vDrawWallMark(wall(1), true);
  gSiegeWindow.vDrawGateArea(gate(1));
  gSiegeWindow.vDrawZoneAtPoint(zone(1)->pCell(0));
  gSiegeWindow.vDrawPiece(piece(1), true);
  gSiegeWindow.vDrawSpot(spot(1));
  gSiegeWindow.vDrawPost(post(2), true);
  gSiegeWindow.vRedrawAll();
  gSiegeWindow.vRedrawPiecePanel();
  gSiegeWindow.vRedrawTopPanel();
  sh().advance(2000);
  gSiegeWindow.pPieceUnderPointer();
  EXPECT_EQ(vScreen(), drawn);
  EXPECT_EQ(sh().presentCount(), presents);
  EXPECT_FALSE(post(1)->bIsHighlighted());
  EXPECT_FALSE(post(2)->bIsHighlighted());
  EXPECT_FALSE(piece(1)->bIsSelected());
  EXPECT_TRUE(gSiegeWindow.hoveredPost.bIsNone());

  gSiegeWindow.vClose();
  EXPECT_EQ(gSiegeWindow.pSavedPanel(), nullptr) << "closing lets go of the saved screen";
}

// A wall section absent at this castle's scale draws nothing, not even the piece
// standing at its place; a present one draws itself with its post and that piece.
TEST_F(SiegeWindowDraw, AnAbsentWallSectionDrawsNothing) {
  vStartSiege();
  vOpenWindow();
  post(5)->iSetSoldiers(400);  // wall 1's post
  pieceAt(1, wall(1)->pPosition());
  wall(1)->vSetAbsent();
  vClearSurface();
  vDrawInWindow([] { gSiegeWindow.vDrawWall(wall(1)); });
  EXPECT_EQ(vScreen(), std::vector<uint8_t>(768 * 512, 0));

  wall(1)->iSetFlags(0);
  const MPoint at = pOnScreen(wall(1)->pPosition());
  vDrawInWindow([] { gSiegeWindow.vDrawWall(wall(1)); });
  EXPECT_TRUE(bShowsSiegePicture(piece(1)->iPicture(1), at.x, at.y)) << "the piece on the wall, in its wall form";
}

TEST_F(SiegeWindowDraw, AZoneEntranceIsMarkedOnceTheGateInsideItIsBroken) {
  vStartSiege();
  vOpenWindow();
  struct Case {
    const char* name;
    bool innerGateBroken;
    MPoint entry;
    bool marked;
  } cases[] = {
      {"the inner gate broken", true, MPoint(220, 250), true},
      {"the inner gate standing", false, MPoint(220, 250), false},
      {"no entrance on this map", true, MPoint(-1, 250), false},
  };
  for (const Case& c : cases) {
    if (c.innerGateBroken) {
      gate(1)->iBreak();
    } else {
      gate(1)->vClearBroken();
      gate(1)->iSetDefence(100);
    }
    zone(2)->pSetEntryMark(c.entry);
    gSiegeWindow.vRedrawAll();
    const MPoint at = pOnScreen(MPoint(220, 250));
    EXPECT_EQ(bShowsSiegePicture(2482 + gSiegeWindow.animationFrame, at.x, at.y), c.marked) << c.name;
  }
}

// The piece panel follows the element under the pointer: moving within one element
// redraws nothing, moving onto another element shows it.
TEST_F(SiegeWindowDraw, ThePiecePanelChangesOnlyWithTheElementUnderThePointer) {
  vStartSiege();
  const MCommander& retainer = rStationed(20, 2, 300);
  pieceAt(1, spot(10)->pPosition());
  vOpenWindow();
  const MSiegePostHandle manned = post(2);
  struct Step {
    const char* name;
    MPoint at;  // on the map
    bool redrawn;
    bool postShown;
    bool pieceShown;
  } steps[] = {
      {"onto zone 1's post", MPoint(105, 405), true, true, false},
      {"within the same post", MPoint(130, 430), false, true, false},
      {"onto the piece", MPoint(285, 475), true, false, true},
      {"within the same piece", MPoint(295, 495), false, false, true},
      {"off every element", MPoint(600, 300), true, false, false},
      {"still off", MPoint(610, 310), false, false, false},
  };
  for (const Step& s : steps) {
    const std::vector<uint8_t> panelBefore = vPixels(MRect(pOnScreen(MPoint(440, 8)), MPoint(152, 104)));
    const int32_t presents = sh().presentCount();
    sh().queueMouseMove(pOnScreen(s.at).x, pOnScreen(s.at).y);
    gSiegeWindow.pPieceUnderPointer();
    EXPECT_EQ(sh().presentCount() != presents, s.redrawn) << s.name;
    if (!s.redrawn) {
      EXPECT_EQ(vPixels(MRect(pOnScreen(MPoint(440, 8)), MPoint(152, 104))), panelBefore) << s.name;
    }
    EXPECT_EQ(gSiegeWindow.hoveredPost == manned, s.postShown) << s.name;
    EXPECT_EQ(gSiegeWindow.hoveredPiece == piece(1), s.pieceShown) << s.name;
  }
  EXPECT_EQ(retainer.iNumber(), 20);
}

// The top panel counts the turns left: 15 on turn 0, 1 on the last turn.
TEST_F(SiegeWindowDraw, TheTopPanelShowsTheTurnsLeft) {
  vStartSiege();
  vOpenWindow();
  const MRect area(pOnScreen(MPoint(692, 16)), MPoint(8 * 7 + 1, 17));
  // The text as the panel prints it, over the map picture alone.
  const auto reference = [this, &area](const char* text) {
    MDrawingStateScope saved;
    gSiegeWindow.vSetDrawingOrigin();
    gGrpMgr.iDrawPicture(2467 + castleA->iSiegeMapKind(), 0, 0, RASTER_COPY, 23, 16);
    gDrawContext.vSetTextColours(16, 23, RASTER_TRANSPARENT);
    gDrawContext.textPos = MPoint(693, 17);
    gDrawContext.vPrintf("%s", text);
    gDrawContext.vSetTextColours(23, 16, RASTER_TRANSPARENT);
    gDrawContext.textPos = MPoint(692, 16);
    gDrawContext.vPrintf("%s", text);
    return vPixels(area);
  };
  struct Case {
    int32_t turn;
    const char* text;
    const char* other;
  } cases[] = {{0, "残15ﾀｰﾝ", "残14ﾀｰﾝ"}, {14, "残 1ﾀｰﾝ", "残15ﾀｰﾝ"}};
  for (const Case& c : cases) {
    gSiege.iSetTurn(c.turn);
    gSiegeWindow.vRedrawAll();
    const std::vector<uint8_t> shown = vPixels(area);
    EXPECT_EQ(shown, reference(SJ(c.text))) << c.text;
    EXPECT_NE(shown, reference(SJ(c.other))) << c.text;
  }
}

}  // namespace
}  // namespace zmtest
