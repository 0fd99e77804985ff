// The scroll view: the mapping between positions and thumb offsets, line and page
// steps with their limits, placement of the parts, and the parts driven by the
// mouse through the desktop: a held arrow repeating, the thumb dragged, the track
// clicked, a second view with shifted ids.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/ui/list_window_fixture.h"
#include "ui/scroll_view.h"

namespace zmtest {
namespace {

using host::Event;
using host::EventKind;

// A window at (64, 48) holding a vertical view at (20, 20, 16, 200) over 30 items
// of which 10 are visible: the track runs from y 52 for 136 pixels, the page-down
// arrow sits at y 188 and the down arrow at y 204.
class ScrollViewTest : public FramePackTest {
 protected:
  static constexpr int32_t kWinX = 64;
  static constexpr int32_t kWinY = 48;

  void SetUp() override {
    FramePackTest::SetUp();
    vSetRange(view, 0, 30, 10);
    vGivePictures(view);
    view.vSetRect(20, 20, 16, 200);
    window.vAddChild(&view);
  }

  void TearDown() override {
    window.vRemoveChild(&view);
    FramePackTest::TearDown();
  }

  static void vSetRange(MScrollView& v, int32_t origin, int32_t extent, int32_t visible) {
    v.origin.y = origin;
    v.extent.y = extent;
    v.visible.y = visible;
    v.position.y = origin;
  }
  static void vGivePictures(MScrollView& v) {
    v.downArrow.normalPicture = 316;
    v.downArrow.pressedPicture = 324;
    v.pageDownArrow.normalPicture = 320;
    v.pageDownArrow.pressedPicture = 328;
    v.upArrow.normalPicture = 319;
    v.upArrow.pressedPicture = 327;
    v.pageUpArrow.normalPicture = 323;
    v.pageUpArrow.pressedPicture = 331;
  }

  // Sends a line or page command as an arrow would, and returns the position.
  int32_t iStep(int32_t code) {
    MEvent event;
    event.type = EVENT_LEFT_CLICK;
    event.code = code;
    view.iOnLineCommand(event);
    return view.position.y;
  }

  // The screen point at the middle of a part.
  static MPoint pCentre(const MComponent& part) {
    return MPoint(kWinX + part.rect.x + part.rect.w / 2, kWinY + part.rect.y + part.rect.h / 2);
  }
  void vPress(const MPoint& p) {
    sh().queueMouseMove(p.x, p.y);
    sh().queueMouseDown(p.x, p.y);
  }
  void vAfter(uint32_t ms, EventKind kind, const MPoint& p) {
    sh().queueEventAfter(Event{kind, 0, p.x, p.y}, ms);
  }

  CommandWindow window{1, MRect(kWinX, kWinY, 200, 260)};
  MScrollView view;
};

TEST_F(ScrollViewTest, ThumbOffsetFollowsThePositionAcrossTheTrack) {
  struct Case {
    int32_t at, origin, extent, visible, length, offset;
  };
  const Case cases[] = {
      {0, 0, 30, 10, 100, 0},     {5, 0, 30, 10, 100, 25},  {10, 0, 30, 10, 100, 50},
      {20, 0, 30, 10, 100, 100},  {30, 0, 30, 10, 100, 100},  // at the extent: the track's end
      {-3, 0, 30, 10, 100, 0},    {4, 2, 12, 5, 60, 24},      // origin 2: (2 * 60 + 2) / 5
      {3, 0, 5, 10, 100, 0},      // empty range
      {3, 0, 30, 10, 0, 0},       // no track
  };
  for (const Case& c : cases) {
    view.origin.y = c.origin;
    view.extent.y = c.extent;
    view.visible.y = c.visible;
    EXPECT_EQ(view.pThumbOffset(MPoint(0, c.at), MPoint(0, c.length)).y, c.offset)
        << "position " << c.at << " of " << c.origin << ".." << c.extent - c.visible;
  }
}

TEST_F(ScrollViewTest, ThumbOffsetMapsBackToAPositionWithinTheRange) {
  struct Case {
    int32_t offset, origin, extent, visible, length, at;
  };
  // With a thumb the travel is the track less the thumb's 16 pixels.
  const Case cases[] = {
      {0, 0, 30, 10, 100, 0},   {42, 0, 30, 10, 100, 10},  {21, 0, 30, 10, 100, 5},
      {84, 0, 30, 10, 100, 20}, {99, 0, 30, 10, 100, 20},  {-8, 0, 30, 10, 100, 0},
      {20, 1, 9, 2, 56, 4},     // origin 1, last 7: 1 + (6 * 20 + 20) / 40
      {40, 1, 9, 2, 56, 7},     // the whole travel: the last position
      {50, 0, 5, 10, 100, 0},   // empty range: the origin
      {10, 0, 30, 10, 16, 0},   // a track no longer than the thumb: the origin
  };
  for (const Case& c : cases) {
    view.origin.y = c.origin;
    view.extent.y = c.extent;
    view.visible.y = c.visible;
    EXPECT_EQ(view.pScrollFromThumb(MPoint(0, c.offset), MPoint(0, c.length)).y, c.at)
        << "offset " << c.offset << " on a track of " << c.length;
  }
  // A view without a thumb travels the whole track.
  MScrollViewBase bare;
  bare.extent.y = 30;
  bare.visible.y = 10;
  EXPECT_EQ(bare.pScrollFromThumb(MPoint(0, 50), MPoint(0, 100)).y, 10);
}

TEST_F(ScrollViewTest, LineAndPageStepsStopAtTheEndsOfTheRange) {
  view.position.y = 19;
  EXPECT_EQ(iStep(SCROLL_LINE_DOWN), 20);
  EXPECT_EQ(iStep(SCROLL_LINE_DOWN), 20) << "the down arrow stops at extent - visible";
  view.position.y = 15;
  EXPECT_EQ(iStep(SCROLL_PAGE_DOWN), 20);
  view.position.y = 5;
  EXPECT_EQ(iStep(SCROLL_PAGE_UP), 0);
  EXPECT_EQ(iStep(SCROLL_LINE_UP), 0);
  view.position.y = 3;
  EXPECT_EQ(iStep(SCROLL_PAGE_DOWN), 13);
  // The window hears of every step, also of those that changed nothing.
  EXPECT_EQ(window.codes, (std::vector<int32_t>{SCROLL_LINE_DOWN, SCROLL_LINE_DOWN,
                                                SCROLL_PAGE_DOWN, SCROLL_PAGE_UP, SCROLL_LINE_UP,
                                                SCROLL_PAGE_DOWN}));
  // Page down on an empty range does not go below the origin.
  vSetRange(view, 2, 5, 10);
  EXPECT_EQ(iStep(SCROLL_PAGE_DOWN), 2);
}

TEST_F(ScrollViewTest, PartsArePlacedAroundTheTrack) {
  EXPECT_EQ(view.rect.h, 200);
  EXPECT_TRUE(bRectsEqual(view.trackPart.rect, MRect(20, 52, 16, 136)));
  EXPECT_TRUE(bRectsEqual(view.upArrow.rect, MRect(20, 20, 16, 16)));
  EXPECT_TRUE(bRectsEqual(view.pageUpArrow.rect, MRect(20, 36, 16, 16)));
  EXPECT_TRUE(bRectsEqual(view.pageDownArrow.rect, MRect(20, 188, 16, 16)));
  EXPECT_TRUE(bRectsEqual(view.downArrow.rect, MRect(20, 204, 16, 16)));
  EXPECT_EQ(view.trackPart.vertical, 1);
  EXPECT_TRUE(bRectsEqual(view.thumbPart.rect, MRect(20, 52, 16, 16)));
  // Position 10 puts the thumb's middle 68 pixels down the track.
  view.position.y = 10;
  view.vSetRect(20, 20, 16, 200);
  EXPECT_EQ(view.thumbPart.rect.y, 52 + 68 - 8);
  // The last position would centre it on the track's end; it stays inside.
  view.position.y = 20;
  view.vSetRect(20, 20, 16, 200);
  EXPECT_EQ(view.thumbPart.rect.y, 52 + 136 - 16);
}

TEST_F(ScrollViewTest, AViewTooShortForItsArrowsGrows) {
  view.vSetRect(0, 0, 16, 40);
  EXPECT_TRUE(bRectsEqual(view.rect, MRect(0, 0, 16, 80)));
  EXPECT_TRUE(bRectsEqual(view.trackPart.rect, MRect(0, 32, 16, 16)));
  EXPECT_TRUE(bRectsEqual(view.downArrow.rect, MRect(0, 64, 16, 16)));

  MListScrollView across;
  across.vSetRect(0, 0, 40, 16);
  EXPECT_TRUE(bRectsEqual(across.rect, MRect(0, 0, 80, 16)));
  EXPECT_TRUE(bRectsEqual(across.trackPart.rect, MRect(32, 0, 16, 16)));
  EXPECT_EQ(across.trackPart.vertical, 0);
  EXPECT_TRUE(bRectsEqual(across.leftArrow.rect, MRect(0, 0, 16, 16)));
  EXPECT_TRUE(bRectsEqual(across.pageLeftArrow.rect, MRect(16, 0, 16, 16)));
  EXPECT_TRUE(bRectsEqual(across.pageRightArrow.rect, MRect(48, 0, 16, 16)));
  EXPECT_TRUE(bRectsEqual(across.rightArrow.rect, MRect(64, 0, 16, 16)));
}

TEST_F(ScrollViewTest, DrawsItsPartsFromTheWindowFramePack) {
  window.vOpen();
  EXPECT_TRUE(bShowsPicture(319, kWinX + 20, kWinY + 20));
  EXPECT_TRUE(bShowsPicture(323, kWinX + 20, kWinY + 36));
  EXPECT_TRUE(bShowsPicture(320, kWinX + 20, kWinY + 188));
  EXPECT_TRUE(bShowsPicture(316, kWinX + 20, kWinY + 204));
  EXPECT_TRUE(bShowsPicture(332, kWinX + 20, kWinY + 52));
  EXPECT_TRUE(bShowsPicture(333, kWinX + 20, kWinY + 68));
  // A disabled view draws nothing.
  window.vClose();
  view.enabled = 0;
  window.vOpen();
  EXPECT_EQ(iPixel(kWinX + 20, kWinY + 204), 185);
}

TEST_F(ScrollViewTest, AnArrowWithoutPicturesIsABevelledBox) {
  view.downArrow.normalPicture = -1;
  view.downArrow.colour = 7;
  window.vOpen();
  const int32_t x = kWinX + 20;
  const int32_t y = kWinY + 204;
  EXPECT_EQ(iPixel(x, y), 0) << "frame";
  EXPECT_EQ(iPixel(x + 2, y + 1), 15) << "light top line";
  EXPECT_EQ(iPixel(x + 1, y + 2), 15) << "light left line";
  EXPECT_EQ(iPixel(x + 5, y + 14), 0) << "dark bottom line";
  EXPECT_EQ(iPixel(x + 8, y + 8), 7) << "face";
}

TEST_F(ScrollViewTest, AHeldArrowStepsAtOnceThenAfterTenTicksThenEveryTick) {
  window.vOpen();
  std::vector<int32_t> repeats;
  bool drawnPressed = false;
  window.onCommand = [&](MEvent& e) {
    if (e.code != SCROLL_LINE_DOWN) return;
    repeats.push_back(view.arrowRepeat);
    drawnPressed = bShowsPicture(324, kWinX + 20, kWinY + 204);
  };
  view.extent.y = 500;
  const MPoint arrow = pCentre(view.downArrow);
  vPress(arrow);
  vAfter(50 * 14 + 25, EventKind::MouseUp, arrow);
  vRunQueue();

  ASSERT_GE(window.codes.size(), 5u);
  EXPECT_EQ(window.codes.back(), SCROLL_ARROW_RELEASED);
  std::vector<int32_t> steps;
  for (size_t i = 0; i + 1 < window.codes.size(); ++i) {
    EXPECT_EQ(window.codes[i], SCROLL_LINE_DOWN);
    steps.push_back(window.ticks[i] - window.ticks[0]);
  }
  EXPECT_EQ(steps, (std::vector<int32_t>{0, 10, 11, 12, 13, 14}));
  EXPECT_EQ(repeats, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(view.position.y, 6);
  EXPECT_TRUE(drawnPressed);
  EXPECT_TRUE(bShowsPicture(316, kWinX + 20, kWinY + 204)) << "released look after the press";
  EXPECT_EQ(view.downArrow.repeatCount, 0);
}

TEST_F(ScrollViewTest, MovingOffAHeldArrowPausesTheStepsWithoutEndingThePress) {
  window.vOpen();
  std::vector<int32_t> repeats;
  window.onCommand = [&](MEvent& e) {
    if (e.code == SCROLL_LINE_DOWN) repeats.push_back(view.arrowRepeat);
  };
  view.extent.y = 500;
  const MPoint arrow = pCentre(view.downArrow);
  const MPoint off(arrow.x + 40, arrow.y);
  vPress(arrow);
  vAfter(50 * 12 + 25, EventKind::MouseMove, off);   // after the first repeat at tick 10
  vAfter(50 * 20, EventKind::MouseMove, arrow);      // back 20 ticks later
  vAfter(50 * 2 + 25, EventKind::MouseUp, arrow);
  vRunQueue();

  ASSERT_GE(window.codes.size(), 4u);
  EXPECT_EQ(window.codes.back(), SCROLL_ARROW_RELEASED);
  EXPECT_EQ(std::count(window.codes.begin(), window.codes.end(), SCROLL_ARROW_RELEASED), 1);
  std::vector<int32_t> steps;
  for (size_t i = 0; i + 1 < window.codes.size(); ++i) {
    steps.push_back(window.ticks[i] - window.ticks[0]);
  }
  // Steps at 0, 10, 11, 12; none while off the arrow; one a tick again once back,
  // counting repeats from 0 (the first delay is not waited again).
  ASSERT_GE(steps.size(), 6u);
  EXPECT_EQ(std::vector<int32_t>(steps.begin(), steps.begin() + 4),
            (std::vector<int32_t>{0, 10, 11, 12}));
  EXPECT_GE(steps[4] - steps[3], 19);
  for (size_t i = 5; i < steps.size(); ++i) EXPECT_EQ(steps[i] - steps[i - 1], 1);
  EXPECT_EQ(repeats[4], 0);
  EXPECT_EQ(repeats[5], 1);
}

TEST_F(ScrollViewTest, DraggingTheThumbSetsThePositionItWasLetGoAt) {
  window.vOpen();
  int32_t seen = -1;
  window.onCommand = [&](MEvent& e) {
    if (e.code == SCROLL_THUMB_MOVED) seen = view.position.y;
  };
  const MPoint grab = pCentre(view.thumbPart);
  vPress(grab);
  vAfter(60, EventKind::MouseMove, MPoint(grab.x + 30, grab.y + 68));
  vAfter(60, EventKind::MouseUp, MPoint(grab.x + 30, grab.y + 68));
  vRunQueue();
  ASSERT_EQ(window.codes, (std::vector<int32_t>{SCROLL_THUMB_MOVED}));
  // 68 pixels of a travel of 136 - 16: (20 * 68 + 60) / 120.
  EXPECT_EQ(seen, 11);
  // Redrawn from the position: the thumb is centred on its offset.
  const int32_t offset = (11 * 136 + 10) / 20;
  EXPECT_EQ(view.thumbPart.rect.y, 52 + offset - 8);
  EXPECT_TRUE(bShowsPicture(332, kWinX + 20, kWinY + 52 + offset - 8));

  // Dragged past the track's end it stops at the last position.
  window.codes.clear();
  const MPoint again = pCentre(view.thumbPart);
  vPress(again);
  vAfter(60, EventKind::MouseMove, MPoint(again.x, again.y + 150));
  vAfter(60, EventKind::MouseUp, MPoint(again.x, again.y + 150));
  vRunQueue();
  EXPECT_EQ(seen, 20);
}

TEST_F(ScrollViewTest, ClickingTheTrackJumpsToThePoint) {
  window.vOpen();
  int32_t seen = -1;
  window.onCommand = [&](MEvent& e) {
    if (e.code == SCROLL_TRACK_CLICKED) seen = view.position.y;
  };
  sh().queueClick(kWinX + 28, kWinY + 52 + 100);
  vRunQueue();
  ASSERT_EQ(window.codes, (std::vector<int32_t>{SCROLL_TRACK_CLICKED}));
  // 100 pixels less half a thumb, of a travel of 120: (20 * 92 + 60) / 120.
  EXPECT_EQ(seen, 15);

  // A press that leaves the track before its release is no click.
  window.codes.clear();
  const MPoint on(kWinX + 28, kWinY + 52 + 20);
  vPress(on);
  vAfter(60, EventKind::MouseMove, MPoint(on.x + 60, on.y));
  vAfter(60, EventKind::MouseUp, MPoint(on.x + 60, on.y));
  vRunQueue();
  EXPECT_TRUE(window.codes.empty());
  EXPECT_EQ(view.position.y, 15);
}

TEST_F(ScrollViewTest, AnEmptyRangeKeepsTheThumbAtTheStartAndGivesTheOrigin) {
  vSetRange(view, 3, 5, 10);
  view.vSetRect(20, 20, 16, 200);
  window.vOpen();
  EXPECT_EQ(view.thumbPart.rect.y, 52);
  sh().queueClick(kWinX + 28, kWinY + 150);
  vRunQueue();
  EXPECT_EQ(view.position.y, 3);
  const MPoint grab = pCentre(view.thumbPart);
  vPress(grab);
  vAfter(60, EventKind::MouseMove, MPoint(grab.x, grab.y + 50));
  vAfter(60, EventKind::MouseUp, MPoint(grab.x, grab.y + 50));
  vRunQueue();
  EXPECT_EQ(view.position.y, 3);
  EXPECT_EQ(view.thumbPart.rect.y, 52);
  EXPECT_EQ(window.codes, (std::vector<int32_t>{SCROLL_TRACK_CLICKED, SCROLL_THUMB_MOVED}));
}

TEST_F(ScrollViewTest, TheListWindowsViewReportsItsOwnThumbAndTrackCodes) {
  MListScrollView across;
  across.origin.x = 1;
  across.extent.x = 9;
  across.visible.x = 1;
  across.position.x = 1;
  across.vSetRect(20, 240, 160, 16);
  window.vAddChild(&across);
  window.vOpen();
  // Track: x 52 .. 148 (96 pixels); a click 56 pixels in.
  sh().queueClick(kWinX + 52 + 56, kWinY + 248);
  vRunQueue();
  sh().queueClick(kWinX + across.rightArrow.rect.x + 4, kWinY + 248);
  vRunQueue();
  EXPECT_EQ(window.codes, (std::vector<int32_t>{SCROLL_LIST_TRACK_CLICKED, SCROLL_LINE_RIGHT,
                                                SCROLL_ARROW_RELEASED}));
  // 1 + (7 * 48 + 40) / 80 = 5, then one column right.
  EXPECT_EQ(across.position.x, 6);
  window.vRemoveChild(&across);
}

TEST_F(ScrollViewTest, ASecondViewWithShiftedIdsReportsThem) {
  MScrollView second;
  second.vSetArrow1Id(0xE101);
  second.vSetArrow2Id(0xE10C);
  second.vSetArrow3Id(0xE102);
  second.vSetArrow4Id(0xE10D);
  second.vSetThumbId(0xE105);
  second.vSetTrackId(0xE108);
  vSetRange(second, 0, 30, 10);
  second.position.y = 10;
  second.vSetRect(60, 20, 16, 200);
  window.vAddChild(&second);
  window.vOpen();
  std::vector<int32_t> positions;
  window.onCommand = [&](MEvent& e) {
    if (e.code != SCROLL_ARROW_RELEASED) positions.push_back(second.position.y);
  };
  for (MScrollArrow* arrow : {&second.downArrow, &second.upArrow, &second.pageDownArrow,
                              &second.pageUpArrow}) {
    sh().queueClick(kWinX + arrow->rect.x + 8, kWinY + arrow->rect.y + 8);
    vRunQueue();
  }
  EXPECT_EQ(window.codes, (std::vector<int32_t>{0xE101, SCROLL_ARROW_RELEASED, 0xE102,
                                                SCROLL_ARROW_RELEASED, 0xE10C,
                                                SCROLL_ARROW_RELEASED, 0xE10D,
                                                SCROLL_ARROW_RELEASED}));
  EXPECT_EQ(positions, (std::vector<int32_t>{11, 10, 20, 10}));
  window.vRemoveChild(&second);
}

TEST_F(ScrollViewTest, AWindowCanKeepTheViewFromRedrawing) {
  window.vOpen();
  view.position.y = 10;
  // Paint over the track; a redraw would put the track and thumb back.
  const auto vSmear = [] {
    vSetLineColours(RASTER_COPY, 7, 0);
    gDrawContext.vSetOrigin(0, 0);
    gDrawContext.vSetClip(gDrawContext.screen);
    gDrawContext.vBox(kWinX + 20, kWinY + 52, kWinX + 35, kWinY + 187, BOX_FILLED);
  };
  vSmear();
  window.onCommand = [](MEvent& e) { e.code = 0xFFFF; };
  iStep(SCROLL_LINE_DOWN);
  EXPECT_EQ(view.position.y, 11);
  EXPECT_EQ(iPixel(kWinX + 24, kWinY + 60), 7);
  window.onCommand = nullptr;
  iStep(SCROLL_LINE_DOWN);
  EXPECT_NE(iPixel(kWinX + 24, kWinY + 60), 7);
  const int32_t offset = (12 * 136 + 10) / 20;
  EXPECT_TRUE(bShowsPicture(332, kWinX + 20, kWinY + 52 + offset - 8));
}

}  // namespace
}  // namespace zmtest
