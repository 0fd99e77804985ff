// The value bar: the split of its width into fill and rest, set-up, range,
// position and steps, the value an offset stands for, and its drawing from the
// window-frame pack with the printed value changing colour where the fill ends.

#include <gtest/gtest.h>

#include "tests/ui/list_window_fixture.h"
#include "ui/value_bar.h"

namespace zmtest {
namespace {

class ValueBarTest : public FramePackTest {
 protected:
  static constexpr int32_t kWinX = 64;
  static constexpr int32_t kWinY = 48;
  // The bar's screen position in the window below.
  static constexpr int32_t kBarX = kWinX + 10;
  static constexpr int32_t kBarY = kWinY + 10;

  void SetUp() override {
    FramePackTest::SetUp();
    bar.vSetup(10, 10, 100, 24, 0, 23, 16, 0);
    window.vAddChild(&bar);
  }
  void TearDown() override {
    window.vRemoveChild(&bar);
    FramePackTest::TearDown();
  }

  // Draws the bar as its window's handlers do, with the window's drawing origin.
  void vDrawBar() {
    MDrawingStateScope saved;
    window.vSetDrawingOrigin();
    bar.vDraw();
  }
  void vShowPosition(int32_t v) {
    MDrawingStateScope saved;
    window.vSetDrawingOrigin();
    bar.vSetPositionAndDraw(v);
  }

  // The leftmost column of the bar's inside that holds one of the two colours, and
  // which colour it holds there (-1 when neither shows).
  static int iLeftmostInk(int32_t a, int32_t b) {
    for (int32_t x = kBarX + 1; x < kBarX + 99; ++x) {
      for (int32_t y = kBarY + 1; y < kBarY + 23; ++y) {
        const int p = iPixel(x, y);
        if (p == a || p == b) return p;
      }
    }
    return -1;
  }

  CommandWindow window{1, MRect(kWinX, kWinY, 200, 100)};
  MValueBar bar;
};

TEST_F(ValueBarTest, FillAndRestSplitTheWidthByThePosition) {
  struct Case {
    int32_t w, a, b, at, fill, rest;
  };
  const Case cases[] = {
      {100, 0, 200, 50, 25, 75},   // rest = trunc(0.5 * 150)
      {100, 0, 200, 200, 100, 0},  // at the maximum: no rest
      {100, 0, 200, 0, 0, 100},    // at the minimum: no fill
      {100, -50, 50, 0, 50, 50},
      {7, 0, 3, 1, 3, 4},          // trunc(7 / 3 * 2) = 4
      {100, 0, 3, 1, 34, 66},      // trunc(33.33... * 2) = 66
  };
  for (const Case& c : cases) {
    MValueBar b;
    b.vSetup(0, 0, c.w, 16, 0, 23, 16, 1);
    b.iSetRange(c.a, c.b);
    b.iSetPosition(c.at);
    int32_t fill = -1;
    int32_t rest = -1;
    b.vSplit(fill, rest);
    EXPECT_EQ(fill, c.fill) << c.w << " wide over " << c.a << ".." << c.b << " at " << c.at;
    EXPECT_EQ(rest, c.rest) << c.w << " wide over " << c.a << ".." << c.b << " at " << c.at;
  }
}

TEST_F(ValueBarTest, SetupTakesOnlyTheTwoHeights) {
  MValueBar b;
  EXPECT_EQ(b.maximum, 100);
  EXPECT_EQ(b.minimum, 0);
  EXPECT_EQ(b.position, 0);
  EXPECT_FALSE(b.bHasRange());
  b.vSetup(5, 6, 80, 20, 1, 23, 16, 1);
  EXPECT_TRUE(bRectsEqual(b.rect, MRect(0, 0, 0, 0))) << "height 20 changes nothing";
  EXPECT_EQ(b.options, 0);
  b.vSetup(5, 6, 80, 16, 7, 23, 16, 1);
  EXPECT_TRUE(bRectsEqual(b.rect, MRect(5, 6, 80, 16)));
  EXPECT_EQ(b.kind, 0) << "a kind above 2 becomes 0";
  EXPECT_EQ(b.options & VALUE_BAR_PRINT_VALUE, VALUE_BAR_PRINT_VALUE);
  b.vSetup(5, 6, 80, 24, 2, 30, 31, 0);
  EXPECT_EQ(b.kind, 2);
  EXPECT_EQ(b.firstColour, 30);
  EXPECT_EQ(b.options & VALUE_BAR_PRINT_VALUE, VALUE_BAR_PRINT_VALUE) << "the print option stays";
  b.vSetKind(3);
  b.vSetKind(-1);
  EXPECT_EQ(b.kind, 2);
  b.vSetKind(1);
  EXPECT_EQ(b.kind, 1);
}

TEST_F(ValueBarTest, RangePositionAndStepsStayWithinTheBounds) {
  EXPECT_EQ(bar.iSetRange(300, 100), 1);
  EXPECT_EQ(bar.maximum, 300);
  EXPECT_EQ(bar.minimum, 100);
  EXPECT_EQ(bar.iSetPosition(50), 100);
  EXPECT_EQ(bar.iSetPosition(400), 300);
  bar.vStepDown(30);
  EXPECT_EQ(bar.position, 270);
  bar.vStepUp(50);
  EXPECT_EQ(bar.position, 300);
  bar.iSetPosition(110);
  bar.vStepDown(50);
  EXPECT_EQ(bar.position, 100);

  // An empty range: inactive; steps and positions change nothing.
  EXPECT_EQ(bar.iSetRange(40, 40), 0);
  EXPECT_FALSE(bar.bHasRange());
  bar.vStepUp(5);
  bar.vStepDown(5);
  EXPECT_EQ(bar.iSetPosition(7), 100);
  EXPECT_EQ(bar.iValueAtOffset(MPoint(50, 0)), 0);
}

TEST_F(ValueBarTest, AnOffsetStandsForItsShareOfTheRange) {
  bar.iSetRange(0, 200);
  EXPECT_EQ(bar.iValueAtOffset(MPoint(25, 0)), 50);
  EXPECT_EQ(bar.iValueAtOffset(MPoint(33, 0)), 66);  // trunc(0.33 * 200)
  EXPECT_EQ(bar.iValueAtOffset(MPoint(-1, 0)), -2);  // towards zero
  EXPECT_EQ(bar.iValueAtOffset(MPoint(100, 0)), 200);
  bar.iSetRange(-2000000000, 2000000000);
  EXPECT_EQ(bar.iValueAtOffset(MPoint(50, 0)), 2000000000) << "a range wider than 32 bits";
  // A bar without width stands for nothing instead of dividing by zero.
  MValueBar flat;
  flat.vSetup(0, 0, 0, 16, 0, 23, 16, 0);
  flat.iSetRange(0, 100);
  EXPECT_EQ(flat.iValueAtOffset(MPoint(10, 0)), 0);
}

TEST_F(ValueBarTest, DrawsTheFillAndTheRestFromTheirPictures) {
  window.vOpen();
  bar.iSetRange(0, 200);
  vShowPosition(50);
  const uint8_t* fill = gWinFramePack.pEntryData(0);
  const uint8_t* rest = gWinFramePack.pEntryData(3);
  const int32_t fillW = gWinFramePack.pEntrySize(0).x;
  const int32_t restW = gWinFramePack.pEntrySize(3).x;
  ASSERT_NE(fill, nullptr);
  ASSERT_NE(rest, nullptr);
  // Inside the frame: columns 1-24 from the fill picture, 25-98 from the rest
  // picture drawn at the fill's end.
  for (int32_t x : {1, 12, 24}) EXPECT_EQ(iPixel(kBarX + x, kBarY + 5), fill[5 * fillW + x]) << x;
  for (int32_t x : {25, 60, 98}) {
    EXPECT_EQ(iPixel(kBarX + x, kBarY + 5), rest[5 * restW + (x - 25)]) << x;
  }
  EXPECT_EQ(iPixel(kBarX, kBarY + 5), 16) << "frame";
  EXPECT_EQ(iPixel(kBarX + 99, kBarY + 23), 16) << "frame";
  EXPECT_EQ(iPixel(kBarX + 100, kBarY + 5), 185) << "nothing past the bar";

  // An empty range draws picture 2.
  bar.iSetRange(10, 10);
  vDrawBar();
  const uint8_t* empty = gWinFramePack.pEntryData(2);
  const int32_t emptyW = gWinFramePack.pEntrySize(2).x;
  EXPECT_EQ(iPixel(kBarX + 50, kBarY + 5), empty[5 * emptyW + 50]);
}

TEST_F(ValueBarTest, ThePrintedValueChangesColourWhereTheFillEnds) {
  window.vOpen();
  bar.vSetup(10, 10, 100, 24, 0, 200, 201, 1);
  bar.iSetRange(0, 500);
  // Full: the number lies on the fill, text in the first colour left of its shadow.
  vShowPosition(500);
  EXPECT_EQ(iLeftmostInk(200, 201), 200);
  // Empty: on the rest, the colours exchanged.
  vShowPosition(0);
  EXPECT_EQ(iLeftmostInk(200, 201), 201);
  // Without the print option no number shows.
  MValueBar quiet;
  quiet.vSetup(10, 10, 100, 24, 0, 200, 201, 0);
  window.vRemoveChild(&bar);
  window.vAddChild(&quiet);
  quiet.iSetRange(0, 500);
  {
    MDrawingStateScope saved;
    window.vSetDrawingOrigin();
    quiet.vSetPositionAndDraw(250);
  }
  EXPECT_EQ(iLeftmostInk(200, 201), -1);
  window.vRemoveChild(&quiet);
  window.vAddChild(&bar);
}

TEST_F(ValueBarTest, DrawingStaysInsideTheClip) {
  window.vOpen();
  bar.iSetRange(0, 100);
  bar.iSetPosition(100);
  {
    MDrawingStateScope saved;
    window.vSetDrawingOrigin();
    vSetLineColours(RASTER_COPY, 7, 0);
    gDrawContext.vBox(0, 0, 199, 99, BOX_FILLED);
    gDrawContext.vSetClip(MRect(kBarX, kBarY, 40, 24));
    bar.vDraw();
    EXPECT_TRUE(bRectsEqual(gDrawContext.clip, MRect(kBarX, kBarY, 40, 24))) << "clip restored";
  }
  EXPECT_NE(iPixel(kBarX + 20, kBarY + 5), 7);
  EXPECT_EQ(iPixel(kBarX + 60, kBarY + 5), 7);
}

}  // namespace
}  // namespace zmtest
