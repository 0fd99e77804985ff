// The window frame drawn from the generated window-frame pack (pixels read back),
// the title-bar parts, moving a window by its title bar, resizing it by its grip,
// and the free rubber-band drag.

#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/ui_fixture.h"
#include "ui/game_services.h"

namespace zmtest {
namespace {

// Drives windows with queued mouse input and checks them three ways: pixels read back from the
// screen, the rectangles the windows store, and the calls they make into gGameServices. FakeWorld
// replaces some of those service hooks with lambdas that log into static vectors, and
// FrameTest::SetUp resets and installs them before a test body runs. A typical test opens a
// LogWindow, delivers a press, a move and a release, then compares the outcome with the log. The
// static state outlives a test, so a field added to FakeWorld has to be reset in vInstall too.
struct FakeWorld {
  static inline uint32_t interaction = 0;
  static inline std::vector<uint32_t> interactionSets;
  static inline bool siegeShown = false;
  static inline std::vector<int32_t> siegeSelecting;
  static inline std::vector<int32_t> cursors;

  static void vInstall() {
    // Starts non-zero so that the 0 written during a window drag and the value put back afterwards
    // can be told apart in interactionSets.
    interaction = 0x0041;
    interactionSets.clear();
    siegeShown = false;
    siegeSelecting.clear();
    cursors.clear();
    gGameServices.ui.interactionWord = [] { return interaction; };
    // Stores the word as well as logging it, so a later read through interactionWord returns what
    // was last set.
    gGameServices.ui.setInteractionWord = [](uint32_t w) {
      interaction = w;
      interactionSets.push_back(w);
    };
    gGameServices.ui.siegeWindowShown = [] { return siegeShown; };
    gGameServices.ui.setSiegeSelecting = [](int32_t v) { siegeSelecting.push_back(v); };
    gGameServices.ui.setCursor = [](int32_t c) { cursors.push_back(c); };
  }
};

class FrameTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    FakeWorld::vInstall();
  }

  // Picture n at (x, y), compared only where `keep` does not cover it (the client
  // fill paints over the inner half of the border pieces).
  static bool bShowsPictureOutside(int32_t n, int32_t x, int32_t y, const MRect& keep) {
    const uint8_t* data = gWinFramePack.pEntryData(n);
    const MPoint size = gWinFramePack.pEntrySize(n);
    if (data == nullptr) return false;
    int32_t compared = 0;
    for (int32_t r = 0; r < size.y; ++r) {
      for (int32_t c = 0; c < size.x; ++c) {
        // Index 0 in the picture data is skipped as see-through, and so are points under `keep`;
        // the remaining pixels must match exactly.
        if (bPointInRect(MPoint(x + c, y + r), keep) || data[r * size.x + c] == 0) continue;
        if (iPixel(x + c, y + r) != data[r * size.x + c]) return false;
        ++compared;
      }
    }
    // A picture that is blank or lies wholly under `keep` compares nothing and counts as not
    // shown, so a badly chosen rectangle cannot pass unnoticed.
    return compared > 0;
  }

  // Presses at a point, moves by a distance and releases there.
  void vDrag(const MPoint& from, const MPoint& by) {
    // All three events are queued before delivery starts, so the move and the release are already
    // waiting when the press is handled.
    sh().queueMouseDown(from.x, from.y);
    sh().queueMouseMove(from.x + by.x, from.y + by.y);
    sh().queueMouseUp(from.x + by.x, from.y + by.y);
    vDeliverQueued();
  }
};

constexpr int32_t kFill = 3;  // a window colour no frame picture uses

TEST_F(FrameTest, BorderPiecesRunEveryEightPixelsWithTheCornersOverThem) {
  LogWindow w(MRect(64, 48, 200, 100), 0x0001);
  w.windowColour = kFill;
  w.vOpen();
  // The border is 4 pixels wide on all sides: 200 - 8 = 192 and 100 - 8 = 92. The pieces sit on an
  // 8-pixel grid, so their inner half falls under this rectangle.
  const MRect fill(64 + 4, 48 + 4, 192, 92);
  for (int32_t x = 8; x <= 184; x += 8) {
    EXPECT_TRUE(bShowsPictureOutside(FRAME_TOP, 64 + x, 48, fill)) << x;
    EXPECT_TRUE(bShowsPictureOutside(FRAME_BOTTOM, 64 + x, 48 + 92, fill)) << x;
  }
  for (int32_t y = 8; y <= 80; y += 8) {  // the bottom corners at 92 cover part of 88
    EXPECT_TRUE(bShowsPictureOutside(FRAME_LEFT, 64, 48 + y, fill)) << y;
    EXPECT_TRUE(bShowsPictureOutside(FRAME_RIGHT, 64 + 192, 48 + y, fill)) << y;
  }
  EXPECT_TRUE(bShowsPictureOutside(FRAME_TOP_LEFT, 64, 48, fill));
  EXPECT_TRUE(bShowsPictureOutside(FRAME_TOP_RIGHT, 64 + 192, 48, fill));
  EXPECT_TRUE(bShowsPictureOutside(FRAME_BOTTOM_LEFT, 64, 48 + 92, fill));
  EXPECT_TRUE(bShowsPictureOutside(FRAME_BOTTOM_RIGHT, 64 + 192, 48 + 92, fill));
  // The client background starts inside the border.
  EXPECT_EQ(iPixel(64 + 4, 48 + 4), kFill);
  // The last client pixel is 4 + 192 - 1 = 195 across and 4 + 92 - 1 = 95 down; column 196 below
  // already belongs to the border.
  EXPECT_EQ(iPixel(64 + 195, 48 + 95), kFill);
  EXPECT_NE(iPixel(64 + 3, 48 + 4), kFill);
  EXPECT_NE(iPixel(64 + 4, 48 + 3), kFill);
  EXPECT_NE(iPixel(64 + 196, 48 + 95), kFill);
}

TEST_F(FrameTest, TitlePlateSpansTheTopAndTheClientStartsBelowIt) {
  LogWindow w(MRect(64, 48, 200, 100), 0x0001, sj("城一覧"));
  w.windowColour = kFill;
  w.vOpen();
  // The plate is three consecutive pictures: the left end at 0, the middle one sampled at 160, and
  // the right end at 200 - 8 = 192.
  EXPECT_TRUE(bShowsPicture(FRAME_TITLE_ACTIVE, 64, 48, true));
  EXPECT_TRUE(bShowsPicture(FRAME_TITLE_ACTIVE + 2, 64 + 192, 48, true));
  EXPECT_TRUE(bShowsPicture(FRAME_TITLE_ACTIVE + 1, 64 + 160, 48, true)) << "past the title text";
  // The background starts directly under the 24-pixel plate, although the client rectangle of such
  // a window begins 4 pixels lower, at 28.
  EXPECT_EQ(iPixel(64 + 4, 48 + 24), kFill);
  EXPECT_NE(iPixel(64 + 4, 48 + 23), kFill);
  EXPECT_NE(iPixel(64 + 3, 48 + 24), kFill);

  LogWindow bare(MRect(400, 48, 200, 100), 0x1000);  // no border, a title bar
  bare.windowColour = kFill;
  bare.vOpen();
  // Without a border the fill reaches column 0 and the last pixel at (199, 99); the title bar
  // alone limits it.
  EXPECT_EQ(iPixel(400, 48 + 24), kFill);
  EXPECT_EQ(iPixel(400 + 199, 48 + 99), kFill);
  EXPECT_TRUE(bShowsPicture(FRAME_TITLE_ACTIVE, 400, 48, true));
}

TEST_F(FrameTest, StandardPartsShowTheirPictures) {
  LogWindow w(MRect(64, 48, 320, 240), 0x1D01, sj("部品"));  // OK, close box, grip
  w.vOpen();
  // Parts are placed from the far corner: the close box at 320 - 24 = 296, the grip at 320 - 20 =
  // 300 and 240 - 20 = 220.
  EXPECT_TRUE(bShowsPicture(FRAME_CLOSE_BOX, 64 + 296, 48 + 4));
  EXPECT_TRUE(bShowsPicture(FRAME_SIZE_GRIP, 64 + 300, 48 + 220));
  // The OK button: its frame strip, and its label centred on it.
  const MRect ok = pScreenRect(*w.okButton);
  EXPECT_TRUE(bShowsPicture(kButtonStripReleased, ok.x, ok.y));
  EXPECT_TRUE(bShowsPicture(kButtonStripReleased + 2, ok.x + 40, ok.y));
  const MPoint label = gWinFramePack.pEntrySize(FRAME_OK_ICON);
  EXPECT_TRUE(bShowsPicture(FRAME_OK_ICON, ok.x + (48 - label.x) / 2, ok.y + (24 - label.y) / 2, true));

  // Part rectangles are relative to the window, so the drawing origin must be set before
  // vDrawState is called directly, outside a normal window redraw.
  w.vSetDrawingOrigin();
  w.closeBox->vDrawState(1);
  EXPECT_TRUE(bShowsPicture(FRAME_CLOSE_BOX_PRESSED, 64 + 296, 48 + 4));
  w.okButton->vDrawState(1);
  EXPECT_TRUE(bShowsPicture(kButtonStripPressed, ok.x, ok.y));
  // The pressed label moves one pixel right and down from its centred place, while the button
  // strip stays where it was.
  EXPECT_TRUE(bShowsPicture(FRAME_OK_ICON, ok.x + (48 - label.x) / 2 + 1, ok.y + (24 - label.y) / 2 + 1, true));
}

TEST_F(FrameTest, TextBoxesRefillTheirFieldInTheWindowColour) {
  LogWindow w(MRect(64, 48, 320, 240), 0x1001, sj("欄"));
  w.vOpen();
  w.vSetDrawingOrigin();
  // Changed after opening, so the screen still holds the old colour and kFill in the field can
  // only come from vDrawTextBox.
  w.windowColour = kFill;
  w.vDrawTextBox(MRect(20, 40, 100, 20), gEmptyText, -1, -1, -1);
  EXPECT_EQ(iPixel(64 + 20, 48 + 40), kFill);
  EXPECT_EQ(iPixel(64 + 119, 48 + 59), kFill);
  w.vDrawTextBox(MRect(20, 40, 100, 20), "AB", 24, 42, 200);
  int32_t ink = 0;
  // Counts pixels in the text colour near the text position. More than zero is enough, which keeps
  // the test independent of the glyph shapes.
  for (uint8_t p : pixels(MRect(64 + 24, 48 + 42, 16, 16))) ink += p == 200;
  EXPECT_GT(ink, 0);
}

// --- Moving ----------------------------------------------------------------------------

TEST_F(FrameTest, DraggingTheTitleBarMovesTheWindowWithXSnapped) {
  // Needed for the siegeSelecting check at the end, which expects selecting to be switched off (0)
  // and then on again (1) around the drag.
  FakeWorld::siegeShown = true;
  LogWindow w(MRect(96, 64, 320, 240), 0x1001, sj("移動"));
  w.vOpen();
  vDrag(MPoint(200, 70), MPoint(13, 7));
  // x is 96 + 13 = 109, whose nearest multiple of 8 is 112; y is 64 + 7 = 71 and is not snapped.
  EXPECT_EQ(w.origin.x, 112);
  EXPECT_EQ(w.origin.y, 71);
  EXPECT_EQ(w.commands, std::vector<int32_t>{WINDOW_COMMAND_DRAG});
  EXPECT_TRUE(bShowsPicture(FRAME_TITLE_ACTIVE, 112, 71, true)) << "drawn at its new place";
  EXPECT_EQ(FakeWorld::interactionSets, (std::vector<uint32_t>{0, 0x0041}));
  EXPECT_EQ(FakeWorld::siegeSelecting, (std::vector<int32_t>{0, 1}));
}

TEST_F(FrameTest, AWindowCanBeDraggedPartlyOffTheScreen) {
  LogWindow w(MRect(400, 64, 320, 240), 0x1001, sj("端"));
  w.vOpen();
  // The pointer ends at 560 + 207 = 767, the last column of a 768-pixel screen. The window's x
  // becomes 400 + 207 = 607 and snaps to 608, so its right edge lies at 928.
  vDrag(MPoint(560, 76), MPoint(207, 300));  // the pointer stops at the screen's edge
  EXPECT_EQ(w.origin.x, 608);
  EXPECT_EQ(w.origin.y, 64 + 300);
  EXPECT_GT(w.origin.x + w.rect.w, 768);
}

TEST_F(FrameTest, ReleasingADragWhereItStartedRedrawsNothing) {
  LogWindow w(MRect(96, 64, 320, 240), 0x1001, sj("静"));
  w.vOpen();
  const std::vector<uint8_t> before = pixels(MRect(0, 0, 768, 512));
  const int32_t draws = w.draws;
  vDrag(MPoint(200, 70), MPoint(0, 0));
  EXPECT_EQ(w.draws, draws);
  EXPECT_EQ(w.origin.x, 96);
  // The drag command is still sent when the window has not moved, so a handler cannot take it as
  // proof of a new position.
  EXPECT_EQ(w.commands, std::vector<int32_t>{WINDOW_COMMAND_DRAG});
  EXPECT_TRUE(pixels(MRect(0, 0, 768, 512)) == before) << "the outline was erased";
}

TEST_F(FrameTest, ATitleBarUnderAnotherWindowDoesNotDrag) {
  // CONTAINER_NO_RAISE matters here: otherwise the press could bring `low` to the top and uncover
  // its bar before the drag is decided.
  LogWindow low(MRect(96, 64, 320, 240), 0x1001, sj("下"), 1, CONTAINER_NO_RAISE);
  LogWindow high(MRect(300, 40, 200, 100), 0x1001, sj("上"));
  low.vOpen();
  high.vOpen();
  // The bar spans x 96 to 415 and `high` covers it from 300 on. The press at 200 hits a free part,
  // yet the drag must be refused.
  vDrag(MPoint(200, 70), MPoint(40, 40));  // the bar lies partly under `high`
  EXPECT_EQ(low.origin.x, 96);
  EXPECT_EQ(low.iCount(WINDOW_COMMAND_DRAG), 0);
}

// --- Resizing ------------------------------------------------------------------------------

TEST_F(FrameTest, AGripWithoutARangeReportsTheSizeButKeepsIt) {
  LogWindow w(MRect(96, 64, 320, 240), 0x1901, sj("固定"));
  w.vOpen();
  const int32_t draws = w.draws;
  // (308, 228) is the middle of the 16 by 16 grip at (300, 220). With no range set, both limits
  // equal the created size, so the result is held at 320 by 240.
  vDrag(MPoint(96 + 308, 64 + 228), MPoint(40, 30));
  EXPECT_EQ(w.commands, std::vector<int32_t>{WINDOW_COMMAND_SIZE});
  EXPECT_EQ(w.rect.w, 320);
  EXPECT_EQ(w.rect.h, 240);
  EXPECT_EQ(w.draws, draws) << "only the grip is drawn again";
  EXPECT_TRUE(bShowsPicture(FRAME_SIZE_GRIP, 96 + 300, 64 + 220));
  EXPECT_EQ(FakeWorld::interactionSets, (std::vector<uint32_t>{0, 0x0041}));
}

TEST_F(FrameTest, AGripResizesWithinItsRangeAfterTellingTheWindow) {
  // From 320 by 240, moving by (37, 20) gives 357 by 260, and the width snaps to 360. Moving by
  // (-200, -200) gives 120 by 40, raised to 200 by 100; (300, 190) gives 620 by 430, cut to 480 by
  // 400. The pointer stays on the screen in all of them.
  struct Case {
    MPoint by;
    MPoint adjusted;  // what the window's handler proposes instead; (0, 0) none
    MPoint size;
  } cases[] = {
      {{37, 20}, {0, 0}, {360, 260}},     // width to the nearest multiple of 8
      {{-200, -200}, {0, 0}, {200, 100}},  // not below the smallest size
      {{300, 190}, {0, 0}, {480, 400}},    // nor past the largest
      {{37, 20}, {352, 248}, {352, 248}},  // the window may change the proposal
  };
  for (const Case& c : cases) {
    LogWindow w(MRect(96, 64, 320, 240), 0x1901, sj("可変"));
    // The first size is the lower limit and the second the upper one. Both must be set before the
    // drag, or the grip keeps the window at its created size.
    w.sizeGrip->vSetFirstSize(MPoint(200, 100));
    w.sizeGrip->vSetSecondSize(MPoint(480, 400));
    MPoint sizeWhenTold;
    MPoint proposedWhenTold;
    // Runs while the drag is being finished: the window still has its old size, and a size passed
    // to iSetProposedSize here replaces the proposal.
    w.onCommand = [&](MEvent& e) {
      if (e.type != EVENT_LEFT_CLICK || e.code != WINDOW_COMMAND_SIZE) return;
      sizeWhenTold = w.rect.pSize();
      proposedWhenTold = w.sizeGrip->proposed;
      if (c.adjusted.x != 0) w.sizeGrip->iSetProposedSize(c.adjusted);
    };
    w.vOpen();
    vDrag(MPoint(96 + 308, 64 + 228), c.by);
    EXPECT_EQ(w.iCount(WINDOW_COMMAND_SIZE), 1);
    EXPECT_EQ(sizeWhenTold.x, 320) << "told before the resize";
    // Skipped for the adjusted case, where c.size holds the handler's answer of 352 and not the
    // 360 first proposed.
    if (c.adjusted.x == 0) {
      EXPECT_EQ(proposedWhenTold.x, c.size.x);
    }
    EXPECT_EQ(w.rect.w, c.size.x) << c.by.x;
    EXPECT_EQ(w.rect.h, c.size.y) << c.by.y;
    // The grip must follow the new corner, 20 pixels in from both edges, or the next press on it
    // would miss.
    EXPECT_TRUE(bRectsEqual(w.sizeGrip->rect, MRect(c.size.x - 20, c.size.y - 20, 16, 16)));
    EXPECT_TRUE(bShowsPicture(FRAME_SIZE_GRIP, 96 + c.size.x - 20, 64 + c.size.y - 20));
    w.vClose();
  }
}

// --- The free rubber band ---------------------------------------------------------------

TEST_F(FrameTest, ARubberBandFollowsThePointerAndLeavesTheScreenAsItWas) {
  const std::vector<uint8_t> before = pixels(MRect(0, 0, 768, 512));
  // The events are queued first because pDragFrame does not return until it has consumed the
  // release.
  sh().queueMouseDown(100, 100);
  sh().queueMouseMove(120, 95);
  sh().queueMouseMove(130, 90);
  sh().queueMouseUp(130, 90);
  const MPoint end = pDragFrame(MRect(0, 0, 768, 512), MRect(40, 60, 216, 20), MPoint(100, 100));
  // The pointer moves from (100, 100) to (130, 90), so the frame's corner goes from (40, 60) to
  // (70, 50). Unlike a window drag, x is not snapped to 8.
  EXPECT_EQ(end.x, 70);
  EXPECT_EQ(end.y, 50);
  EXPECT_EQ(FakeWorld::interactionSets, (std::vector<uint32_t>{0x0002, 0x0041}));
  EXPECT_EQ(FakeWorld::cursors, (std::vector<int32_t>{UI_CURSOR_DRAG, UI_CURSOR_ARROW}));
  EXPECT_TRUE(pixels(MRect(0, 0, 768, 512)) == before);
}

}  // namespace
}  // namespace zmtest
