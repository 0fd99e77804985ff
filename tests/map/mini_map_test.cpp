/*
 * Checks the mini-map window against a sample map window with a view of 768 by 512. One mini-map
 * pixel stands for 32 map pixels, and a cell is 64 by 16 map pixels, so expected values follow by
 * division. Clicks pass through the queue to the mini-map, which scrolls the shared map window;
 * the tests then read that window's origin. The map window must exist before the mini-map is set
 * up, and both are reset after each test because they are globals.
 */
#include "map/mini_map.h"

#include <gtest/gtest.h>

#include <vector>

#include "map/map_window.h"
#include "tests/map/sample_map_window.h"
#include "platform/desktop.h"
#include "tests/ui/dialogs_fixture.h"

namespace {

class MiniMap : public zmtest::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    zmtest::vCreateSampleMapWindow(sh().root());
    // The expected numbers below rest on this size: half the view is 384 by 256, the distance from
    // a view's origin to its centre.
    ASSERT_EQ(gMapWindow.ptViewSize().x, 768);
    ASSERT_EQ(gMapWindow.ptViewSize().y, 512);
    ASSERT_TRUE(gMiniMapWindow.bInit());
  }
  void TearDown() override {
    vResetMiniMapForTest();
    gMapWindow.vResetForTest();
    DialogTest::TearDown();
  }
  // The map window was scrolled to bring the cell into view.
  static void vExpectScrolledTo(MPoint cell) {
    const MPoint wanted = zmtest::ptOriginForCell(cell);
    EXPECT_EQ(gMapWindow.mapOrigin.x, wanted.x) << cell.x << "," << cell.y;
    EXPECT_EQ(gMapWindow.mapOrigin.y, wanted.y) << cell.x << "," << cell.y;
  }
  // A click on mini-map pixel p (relative to the map picture).
  void vClickPicture(MPoint p) {
    const MMiniMapWindow& m = gMiniMapWindow;
    // The picture starts 4 pixels right of and 24 below the window's origin, so p is shifted by
    // that much.
    vQueueClickAt(MPoint(m.origin.x + 4 + p.x, m.origin.y + 24 + p.y));
    vDeliverQueued();
  }
};

TEST_F(MiniMap, IsCreatedHiddenAtTheTopRight) {
  const MMiniMapWindow& m = gMiniMapWindow;
  EXPECT_FALSE(m.flags & CONTAINER_SHOWN);
  EXPECT_EQ(m.rect.w, 360);
  EXPECT_EQ(m.rect.h, 103);
  EXPECT_EQ(m.origin.x, pUsableScreenRect().w - 344);
  EXPECT_EQ(std::string(m.sTitle()), zmtest::sj("小地図"));
}

TEST_F(MiniMap, TheViewCentreIsClampedAndSnapped) {
  MMiniMapWindow& m = gMiniMapWindow;
  struct Case {
    MPoint origin;
    MPoint centre;
  };
  for (const Case& c : {Case{MPoint(0, 0), MPoint(384, 256)}, Case{MPoint(-50, -9), MPoint(384, 256)},
                        Case{MPoint(20000, 5000), MPoint(10528 + 384, 1920 + 256)},
                        Case{MPoint(1000, 100), MPoint(1384, 356)}}) {
    // The origin is clamped first and half the view added after: -50 becomes 0 and gives 384,
    // while 20000 becomes 10528 and gives 10912.
    const MPoint centre = m.ptToMapOrigin(c.origin);
    EXPECT_EQ(centre.x, c.centre.x) << c.origin.x;
    EXPECT_EQ(centre.y, c.centre.y) << c.origin.y;
  }
  // An odd window size snaps the half view down to whole steps of 64 and 16.
  gMapWindow.rect.w = 700;
  gMapWindow.rect.h = 500;
  const MPoint centre = m.ptToMapOrigin(MPoint(0, 0));
  // Half of 700 is 350, which drops to 5 * 64 = 320; half of 500 is 250, which drops to 15 * 16 =
  // 240.
  EXPECT_EQ(centre.x, 320);
  EXPECT_EQ(centre.y, 240);
  EXPECT_EQ(m.ptCentreToCell().x, 5);
  EXPECT_EQ(m.ptCentreToCell().y, 15);
}

TEST_F(MiniMap, TheViewFrameOfA768By512MapWindow) {
  MMiniMapWindow& m = gMiniMapWindow;
  m.ptToMapOrigin(MPoint(2000, 800));
  m.vOpen();
  const MRect frame = m.pViewFrame();
  EXPECT_EQ(frame.w, 24);
  EXPECT_EQ(frame.h, 16);
  // The centre 2384 / 32 gives 74, less half the frame and plus the picture's offset: 66. Down the
  // screen it is 33 - 8 + 24 = 49.
  EXPECT_EQ(frame.x, (2000 + 384) / 32 - 12 + 4);
  EXPECT_EQ(frame.y, (800 + 256) / 32 - 8 + 24);
  EXPECT_EQ(iPixel(m.origin.x + frame.x, m.origin.y + frame.y), 23);
}

TEST_F(MiniMap, AClickScrollsTheMapOnceUntilTheMapIsDrawnAgain) {
  MMiniMapWindow& m = gMiniMapWindow;
  m.vOpen();
  // Pixel 100, 40 is map point 3200, 1280. Taking off half the view and adding it back changes
  // nothing, so the cell is 50, 80.
  const MPoint cell((3200 - 384 + 384) / 64, (1280 - 256 + 256) / 16);
  vClickPicture(MPoint(100, 40));
  vExpectScrolledTo(cell);
  // The map scrolled elsewhere in between shows whether a click scrolled it again.
  auto moveMapAway = [] { gMapWindow.iScrollToCell(MPoint(0, 0)); };
  moveMapAway();
  vClickPicture(MPoint(100, 40));
  EXPECT_EQ(gMapWindow.mapOrigin.x, 0) << "the same point again does nothing";
  m.vForgetLastClick();
  vClickPicture(MPoint(100, 40));
  vExpectScrolledTo(cell);
  moveMapAway();
  m.vOpen();
  EXPECT_EQ(m.ptLastClick().x, 0);
  vClickPicture(MPoint(100, 40));
  vExpectScrolledTo(cell);
  // Also proves that the wanted origin is not 0, without which the check that a repeated click
  // does nothing would show nothing.
  EXPECT_NE(gMapWindow.mapOrigin.x, 0) << "reopening forgets the last click";
}

TEST_F(MiniMap, AClickAtTheFarCornerLeavesTheMapAtItsLargestOrigin) {
  MMiniMapWindow& m = gMiniMapWindow;
  m.vOpen();
  // The click asks for 351 * 32 - 384 = 10848 and 74 * 32 - 256 = 2112, both beyond the largest
  // origin, so both are clamped.
  vClickPicture(MPoint(351, 74));
  // The largest origin (10528, 1920) centres the view on (10912, 2176).
  EXPECT_EQ(m.ptViewCentre().x, 10912);
  EXPECT_EQ(m.ptViewCentre().y, 2176);
  vExpectScrolledTo(MPoint(10912 / 64, 2176 / 16));
  EXPECT_EQ(gMapWindow.mapOrigin.x, gMapWindow.mapOriginMax.x / 32 * 32);
}

TEST_F(MiniMap, TheCloseBoxAndARightClickCloseIt) {
  MMiniMapWindow& m = gMiniMapWindow;
  m.vOpen();
  vQueueClickOn(m, WINDOW_COMMAND_CLOSE);
  vDeliverQueued();
  EXPECT_FALSE(m.flags & CONTAINER_SHOWN);
  m.vOpen();
  // This point lies inside the picture, where a left click would scroll the map, so the unchanged
  // origin below shows that the right button only closes.
  sh().queueMouseDown(m.origin.x + 200, m.origin.y + 50, true);
  sh().queueMouseUp(m.origin.x + 200, m.origin.y + 50, true);
  vDeliverQueued();
  EXPECT_FALSE(m.flags & CONTAINER_SHOWN);
  EXPECT_EQ(gMapWindow.mapOrigin.x, 0) << "closing scrolls nothing";
  EXPECT_EQ(gMapWindow.mapOrigin.y, 0);
}

}  // namespace
