// Drawing primitives: exact line stepping, patterns and the middle-point clip rule,
// boxes, images and 1-bit bitmaps in every raster mode, area copies and reads,
// glyph rendering with the custom rows, and palette ranges and fades.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "host/common/system_palette.h"
#include "platform/draw.h"
#include "platform/surface.h"
#include "platform/util.h"
#include "tests/platform/surface_fixture.h"

namespace zmtest {
namespace {

constexpr uint8_t kPaper = 16;  // colour 0 in the 16-colour mode
constexpr uint8_t kInk = 31;    // colour 15

// --- Lines ----------------------------------------------------------------------------

using Lines = SurfaceTest;

TEST_F(Lines, SlantedLinesStepExactlyByTheErrorTerm) {
  struct Case {
    int32_t x1, y1, x2, y2;
    int32_t w, h;
    // Rows end in '|'. '#' is the first colour given to sPicture, '.' the second and '?' anything
    // else.
    const char* picture;
  };
  // For 0,0 - 6,2 the error runs 3, 1, -1: the row changes after two pixels and 6 is added back,
  // giving 5, 3, 1, -1 and three pixels in the next row. A line given backwards yields the same
  // picture, so its ends are put in order first. Stepping 4,1 - 0,0 from its own start would put
  // three pixels in the lower row.
  const Case cases[] = {
      // The error starts at |dx| / 2, so the step comes at the middle, not before.
      {0, 0, 4, 1, 5, 2, "###..|...##|"},
      {4, 1, 0, 0, 5, 2, "###..|...##|"},
      {0, 1, 4, 0, 5, 2, "...##|###..|"},
      {0, 0, 6, 2, 7, 3, "##.....|..###..|.....##|"},
      {0, 0, 1, 4, 2, 5, "#.|#.|#.|.#|.#|"},
      {1, 4, 0, 0, 2, 5, "#.|#.|#.|.#|.#|"},
      {0, 0, 3, 3, 4, 4, "#...|.#..|..#.|...#|"},
  };
  for (const Case& c : cases) {
    // The surface is wiped for each case, since sPicture would otherwise show the lines of earlier
    // cases too.
    vFillAll(kPaper);
    EXPECT_EQ(iDrawLine(c.x1, c.y1, c.x2, c.y2, 0xFFFF), 1);
    EXPECT_EQ(sPicture(0, 0, c.w, c.h, kInk, kPaper), c.picture)
        << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
  }
}

TEST_F(Lines, PatternEntriesRunFromTheStartOfTheSteppedAxis) {
  vSetLineColours(RASTER_COPY, 9, 2);  // stored as 25 and 18
  // |dx| = |dy| is stepped along y: entry 0 lands on the upper end whichever end
  // comes first.
  for (auto [x1, y1, x2, y2] : {std::array{3, 0, 0, 3}, std::array{0, 3, 3, 0}}) {
    vFillAll(kPaper);
    // 0x8000 sets pattern entry 0 alone, so the one pixel in colour 25 marks where the pattern
    // began. It must be 3,0 for both directions.
    iDrawLine(x1, y1, x2, y2, 0x8000);
    EXPECT_EQ(sPicture(0, 0, 4, 4, 25, 18), "???#|??.?|?.??|.???|") << x1 << "," << y1;
  }
}

TEST_F(Lines, PatternWordRepeatsEverySixteenPixelsInEachRasterMode) {
  struct Case {
    int32_t mode;
    uint8_t set, clear;
  };
  const Case cases[] = {
      {RASTER_COPY, 25, 18},
      {RASTER_TRANSPARENT, 25, kPaper},  // clear bits leave the surface
      {RASTER_INVERSE, 18, 25},          // colours exchanged
  };
  for (const Case& c : cases) {
    vFillAll(kPaper);
    vSetLineColours(c.mode, 9, 2);
    // Twenty pixels go past one pattern word, so entry 0 has to come round again at x 16.
    iDrawLine(0, 0, 19, 0, 0x8000);
    for (int32_t x = 0; x < 20; ++x) {
      EXPECT_EQ(px(x, 0), (x % 16 == 0) ? c.set : c.clear) << "mode " << c.mode << " x " << x;
    }
    // The end point 19 belongs to the line; the pixel after it does not.
    EXPECT_EQ(px(20, 0), kPaper);
  }
}

TEST_F(Lines, APointIsAVerticalLineWithPatternEntryZero) {
  vSetLineColours(RASTER_COPY, 9, 2);
  iDrawLine(10, 5, 10, 5, 0x8000);
  EXPECT_TRUE(bOnlyRect(10, 5, 1, 1, 25, kPaper));
  // 0x7FFF clears entry 0 and sets the other fifteen, so the point must take the background
  // colour.
  iDrawLine(10, 5, 10, 5, 0x7FFF);
  EXPECT_TRUE(bOnlyRect(10, 5, 1, 1, 18, kPaper));
}

TEST_F(Lines, ClippedStraightLinesStartThePatternAtTheClipEdge) {
  vSetLineColours(RASTER_COPY, 9, 2);
  iSetClipCorners(0, 3, kW - 1, kH - 1);
  // The line runs upwards from row 6 and is cut at row 3. The inked entry 0 lands on row 3, so the
  // pattern counts from the upper end of the visible part, not from either given end.
  iDrawLine(2, 6, 2, 0, 0x8000);
  EXPECT_EQ(px(2, 2), kPaper);
  EXPECT_EQ(px(2, 3), 25);
  EXPECT_EQ(px(2, 4), 18);
  EXPECT_EQ(px(2, 6), 18);
  // Zero is returned when nothing of the line lies inside the clip, here above it and then right
  // of the surface.
  EXPECT_EQ(iDrawLine(5, 0, 9, 0, 0xFFFF), 0);  // above the clip
  EXPECT_EQ(iDrawLine(kW, 3, kW, 9, 0xFFFF), 0);
}

TEST_F(Lines, SlantedLinesClipPixelByPixelAndReportTheClippedBox) {
  vSetLineColours(RASTER_COPY, 9, 2);
  iSetClipCorners(2, 0, kW - 1, kH - 1);
  // Holding the screen keeps the changed area in the dirty fields, where it can be read, instead
  // of sending it on to the window.
  bHoldScreen(0);
  // Unlike a straight line, a slanted one counts its hidden pixels too: pixels 0 and 1 lie left of
  // the clip, yet entry 2 still belongs to 2,1.
  iDrawLine(0, 0, 6, 2, 0x2000);  // entry 2 inked: pixel k = 2 is (2, 1)
  EXPECT_EQ(sPicture(0, 0, 7, 3, 25, 18), "???????|??#..??|?????..|");
  // The reported box is the line's own box, 0 to 6 by 0 to 2, cut at x 2. It includes row 0
  // although both of that row's pixels were hidden.
  EXPECT_EQ((std::vector<int32_t>{gSurface->dirtyX, gSurface->dirtyY, gSurface->dirtyW,
                                  gSurface->dirtyH}),
            (std::vector<int32_t>{2, 0, 5, 3}));
  bHoldScreen(1);
}

TEST_F(Lines, OriginMovesEveryCoordinate) {
  vSetSurfaceOrigin(20, 10);
  iDrawLine(0, 0, 3, 0, 0xFFFF);
  EXPECT_TRUE(bOnlyRect(20, 10, 4, 1, kInk, kPaper));
}

// --- The middle-point rule -------------------------------------------------------------

TEST(ClipBounds, RectanglesOverlapWhenTheMiddleOfTheirIntersectionLiesInBoth) {
  struct Case {
    MClipBounds a, b;
    bool overlap;
    MClipBounds result;
  };
  // The intersection takes the larger of the low corners and the smaller of the high ones. For
  // 0..9 and 10..14 it is 10..9, whose middle rounds to 9 and misses the second range. For 0..9
  // and 9..14 it is 9..9, and the middle 9 lies in both.
  const Case cases[] = {
      {{0, 0, 9, 9}, {9, 0, 14, 4}, true, {9, 0, 9, 4}},      // touching at one edge
      {{0, 0, 9, 9}, {10, 0, 14, 4}, false, {10, 0, 9, 4}},   // one pixel apart
      {{0, 0, 9, 9}, {9, 9, 12, 12}, true, {9, 9, 9, 9}},     // one corner pixel
      {{0, 0, 9, 9}, {2, 3, 4, 5}, true, {2, 3, 4, 5}},       // inside
      {{-10, -10, -1, -1}, {0, 0, 5, 5}, false, {0, 0, -1, -1}},
      {{-10, -10, 0, 0}, {0, 0, 5, 5}, true, {0, 0, 0, 0}},
      {{0, 0, 9, 9}, {0, 12, 9, 20}, false, {0, 12, 9, 9}},
  };
  for (const Case& c : cases) {
    // The result is filled in even when there is no overlap. Its corners are then crossed, as in
    // 10..9, so the return value has to be looked at before the bounds are used.
    MClipBounds out;
    EXPECT_EQ(bClipBounds(out, c.a, c.b), c.overlap) << c.b.x1 << "," << c.b.y1;
    EXPECT_EQ((std::vector<int32_t>{out.x1, out.y1, out.x2, out.y2}),
              (std::vector<int32_t>{c.result.x1, c.result.y1, c.result.x2, c.result.y2}));
  }
}

TEST_F(Lines, ALineWhoseBoxMissesTheClipByOnePixelDrawsAndReportsNothing) {
  iSetClipCorners(10, 10, 20, 20);
  const int before = sh().presentCount();
  // The line's box ends at x 9 and the clip begins at 10. Nothing may be drawn, and the window
  // must not be refreshed either.
  EXPECT_EQ(iDrawLine(0, 0, 9, 5, 0xFFFF), 0);
  EXPECT_EQ(sh().presentCount(), before);
  // One pixel further the box touches the clip, and the end point 10,10 is the single pixel that
  // shows.
  EXPECT_EQ(iDrawLine(0, 0, 10, 10, 0xFFFF), 1);
  EXPECT_TRUE(bOnlyRect(10, 10, 1, 1, kInk, kPaper));
}

// --- Boxes -----------------------------------------------------------------------------

using Boxes = SurfaceTest;

TEST_F(Boxes, FilledBoxesInEveryRasterMode) {
  struct Case {
    int32_t colourMode;
    uint8_t before;
    int32_t fg, bg;
    int32_t raster;
    uint8_t after;
  };
  // In the 16-colour mode the operation works on the colour numbers and 16 is added afterwards: 21
  // holds colour 5, so AND with 3 gives 1, stored as 17, and OR gives 7, stored as 23. In the
  // 256-colour mode the bytes are combined as they are: 0x0F ^ 0x3C = 0x33.
  const Case cases[] = {
      {COLOUR_MODE_16, 21, 3, 6, RASTER_COPY, 19},
      {COLOUR_MODE_16, 21, 3, 6, RASTER_TRANSPARENT, 19},  // fills like copy
      {COLOUR_MODE_16, 21, 3, 6, RASTER_INVERSE, 22},      // fills with the background
      {COLOUR_MODE_16, 21, 3, 6, RASTER_XOR, 22},          // 16 + (5 ^ 3)
      {COLOUR_MODE_16, 21, 3, 6, RASTER_AND, 17},
      {COLOUR_MODE_16, 21, 3, 6, RASTER_OR, 23},
      {COLOUR_MODE_256, 0x0F, 0x3C, 0x40, RASTER_COPY, 0x3C},
      {COLOUR_MODE_256, 0x0F, 0x3C, 0x40, RASTER_XOR, 0x33},
      {COLOUR_MODE_256, 0x0F, 0x3C, 0x40, RASTER_AND, 0x0C},
      {COLOUR_MODE_256, 0x0F, 0x3C, 0x40, RASTER_OR, 0x3F},
      {COLOUR_MODE_256, 0x0F, 0x3C, 0x40, RASTER_INVERSE, 0x40},
  };
  for (const Case& c : cases) {
    vSetColourMode(c.colourMode);
    vFillAll(c.before);
    vSetLineColours(c.raster, c.fg, c.bg);
    // Both corners belong to the box, so 2 to 6 by 3 to 5 is 5 pixels wide and 3 high.
    EXPECT_EQ(iDrawBox(6, 5, 2, 3, BOX_FILLED), 1);  // corners put in order
    EXPECT_TRUE(bOnlyRect(2, 3, 5, 3, c.after, c.before))
        << "colour mode " << c.colourMode << " raster " << c.raster;
  }
}

TEST_F(Boxes, AFrameDrawsOnlyTheEdgesInsideTheClipAndIsAlwaysSolid) {
  // A frame drawn with this leftover pattern would show one pixel in sixteen, so the solid frame
  // below proves that the pattern is not taken over.
  iDrawLine(0, 0, 10, 0, 0x8000);  // leaves a patterned line pattern behind
  vFillAll(kPaper);
  // The clip starts one row below the frame's top edge. That edge must vanish rather than slide
  // down to row 3, where only the two sides may show.
  iSetClipCorners(0, 3, kW - 1, kH - 1);
  EXPECT_EQ(iDrawBox(2, 2, 6, 5, BOX_FRAME), 1);
  EXPECT_EQ(sPicture(1, 2, 7, 4, kInk, kPaper), ".......|.#...#.|.#...#.|.#####.|");
}

TEST_F(Boxes, AFrameInXorModeInvertsEachFramePixelOnce) {
  // A second XOR on the same pixel brings the paper back, so a corner drawn by two edges would
  // appear as a hole.
  vSetLineColours(RASTER_XOR, 3, 0);
  iDrawBox(2, 2, 6, 5, BOX_FRAME);
  EXPECT_EQ(sPicture(2, 2, 5, 4, 19, kPaper), "#####|#...#|#...#|#####|");
  vFillAll(kPaper);
  // Here the top and bottom edges are the same row; drawing both would cancel the whole frame.
  iDrawBox(2, 2, 6, 2, BOX_FRAME);  // one row high
  EXPECT_EQ(sPicture(2, 2, 5, 1, 19, kPaper), "#####|");
}

TEST_F(Boxes, PatternBoxesRepeatRowsAndColumnsInSurfaceCoordinates) {
  // Two rows of four bytes, with two colours in each byte and the left pixel in the high half. Row
  // 0 is colours 1 to 8; row 1 is 9 to 15 followed by 0.
  const uint8_t packed[8] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
  vSetFillPattern(2, packed);
  EXPECT_EQ(gFillPattern[0][0], 17);
  EXPECT_EQ(gFillPattern[1][7], 16);
  // The origin moves the box to 3..12 by 1..3 without moving the pattern, so the box's first pixel
  // takes row 1, column 3: colour 12, stored as 28.
  vSetSurfaceOrigin(3, 1);
  EXPECT_EQ(iDrawBox(0, 0, 9, 2, BOX_PATTERN), 1);
  // Pixel (x, y) takes row y mod 2 and column x & 7 of the absolute position.
  EXPECT_EQ(px(3, 1), 28);   // row 1, column 3
  EXPECT_EQ(px(8, 2), 17);   // row 0, column 0
  EXPECT_EQ(px(12, 3), 29);  // row 1, column 4
  EXPECT_EQ(px(2, 1), kPaper);
  EXPECT_EQ(px(13, 1), kPaper);

  // In the 256-colour mode the pattern is taken as it is, and transparent leaves 0.
  vSetColourMode(COLOUR_MODE_256);
  const uint8_t bytes[8] = {0, 40, 0, 41, 0, 42, 0, 43};
  vSetFillPattern(1, bytes);
  vSetLineColours(RASTER_TRANSPARENT, 1, 1);
  vFillAll(7);
  // With the origin still at 3,1 this covers x 0 to 7 of row 0. The zero bytes in the even columns
  // leave the 7 in place, and the odd columns take 40 to 43.
  iDrawBox(-3, -1, 4, -1, BOX_PATTERN);
  EXPECT_EQ(sPicture(0, 0, 8, 1, 7, 0), "#?#?#?#?|");
  EXPECT_EQ(px(1, 0), 40);
}

TEST_F(Boxes, APatternBoxWithoutPatternRowsDrawsNothing) {
  // A null pointer goes with zero rows: there is nothing to read, and the fill that follows must
  // return 0.
  vSetFillPattern(0, nullptr);
  EXPECT_EQ(iDrawBox(0, 0, 10, 10, BOX_PATTERN), 0);
  EXPECT_TRUE(bOnlyRect(0, 0, 0, 0, kPaper, kPaper));
  // More rows than the table holds are cut to the table.
  std::vector<uint8_t> many(1000 * 4, 0x11);
  // In the 16-colour mode a pattern row is four bytes, so the buffer really holds the thousand
  // rows it claims.
  vSetFillPattern(1000, many.data());
  EXPECT_EQ(gFillPatternRows, kMaxFillPatternRows);
}

TEST_F(Boxes, UnknownBoxTypesDrawNothing) {
  EXPECT_EQ(iDrawBox(0, 0, 5, 5, 3), 0);
  EXPECT_EQ(iDrawBox(0, 0, 5, 5, -1), 0);
  EXPECT_TRUE(bOnlyRect(0, 0, 0, 0, kPaper, kPaper));
}

// --- Images ---------------------------------------------------------------------------

using Images = SurfaceTest;

TEST_F(Images, AnImageIsCutToTheClip) {
  vSetColourMode(COLOUR_MODE_256);
  vFillAll(0);
  std::vector<uint8_t> image(12);
  for (int i = 0; i < 12; ++i) image[i] = static_cast<uint8_t>(i + 1);
  // The image hangs over the left edge by one column and over the bottom by one row. The first
  // visible pixel is therefore byte 2 of row 0, and the next row starts with 6; cutting must not
  // shift the rows against each other.
  EXPECT_EQ(iPutImage(-1, kH - 2, 4, 3, image.data()), 1);
  EXPECT_EQ(px(0, kH - 2), 2);
  EXPECT_EQ(px(2, kH - 2), 4);
  EXPECT_EQ(px(0, kH - 1), 6);
  EXPECT_EQ(px(2, kH - 1), 8);
  EXPECT_EQ(px(3, kH - 1), 0);
  EXPECT_EQ(iPutImage(kW, 0, 4, 3, image.data()), 0);
}

TEST_F(Images, SixteenColourImagesArePackedAndCombinedByTheLineRasterMode) {
  struct Case {
    int32_t raster;
    std::vector<uint8_t> result;
  };
  // Packed 3 x 2: 1 2 0 / 4 5 6; the surface holds 21 (colour 5).
  const uint8_t packed[4] = {0x12, 0x00, 0x45, 0x60};
  // Transparent skips colour 0, so the third pixel keeps 21. XOR works on colour numbers: 1 ^ 5 =
  // 4 is stored as 20, and 5 ^ 5 = 0 as 16. Inverse gives the same result as copy for images.
  const Case cases[] = {
      {RASTER_COPY, {17, 18, 16, 20, 21, 22}},
      {RASTER_INVERSE, {17, 18, 16, 20, 21, 22}},
      {RASTER_TRANSPARENT, {17, 18, 21, 20, 21, 22}},
      {RASTER_XOR, {20, 23, 21, 17, 16, 19}},
      {RASTER_OR, {21, 23, 21, 21, 21, 23}},
  };
  for (const Case& c : cases) {
    vFillAll(21);
    // Both line colours are 0, yet the results differ by mode: an image takes just the raster mode
    // from these settings and brings its own colours.
    vSetLineColours(c.raster, 0, 0);
    iPutImage(5, 5, 3, 2, packed);
    const std::vector<uint8_t> got = {px(5, 5), px(6, 5), px(7, 5), px(5, 6), px(6, 6), px(7, 6)};
    EXPECT_EQ(got, c.result) << "raster " << c.raster;
    // The padding half byte must not be drawn as a fourth pixel.
    EXPECT_EQ(px(8, 5), 21);
  }
}

TEST_F(Images, ReadingIsLimitedByTheSurfaceNotTheClip) {
  vSetColourMode(COLOUR_MODE_256);
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) vSetPx(x, y, static_cast<uint8_t>(x + y));
  // This clip lies away from the area read below; if reading obeyed it, the buffer would stay
  // untouched.
  iSetClipCorners(40, 10, 41, 11);
  // 0xEE marks bytes that were not written. Pixels off the surface keep their place in the buffer,
  // so the first pixel read lands at index 2 and not at 0.
  std::vector<uint8_t> buffer(16, 0xEE);
  EXPECT_EQ(pGetImage(-2, kH - 2, 4, 4, buffer.data()), buffer.data());
  const std::vector<uint8_t> expected = {0xEE, 0xEE, kH - 2, kH - 1,  //
                                         0xEE, 0xEE, kH - 1, kH,      //
                                         0xEE, 0xEE, 0xEE, 0xEE,      //
                                         0xEE, 0xEE, 0xEE, 0xEE};
  EXPECT_EQ(buffer, expected);
}

TEST_F(Images, PackedReadsChangeOnlyTheNibblesOfPixelsOnTheSurface) {
  vSetPx(kW - 3, 0, 17);
  vSetPx(kW - 2, 0, 18);
  vSetPx(kW - 1, 0, 19);
  uint8_t buffer[2] = {0xEE, 0xEE};
  // The fourth pixel is right of the surface. It shares its byte with colour 3, so 0xEE must
  // become 0x3E: the high half is written and the low half kept.
  pGetImage(kW - 3, 0, 4, 1, buffer);
  EXPECT_EQ(buffer[0], 0x12);
  EXPECT_EQ(buffer[1], 0x3E);
}

TEST_F(Images, CopyingAreasHandlesOverlapAndKeepsTheSourceOnTheSurface) {
  vSetColourMode(COLOUR_MODE_256);
  vFillAll(0);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 4; ++x) vSetPx(x, y, static_cast<uint8_t>(10 * y + x + 1));
  // Source and target share a 3 by 3 area. Copying forwards from the top left would overwrite
  // source pixels before they were read.
  vCopyArea(0, 0, 4, 4, 1, 1);  // down and right, overlapping
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(px(x + 1, y + 1), 10 * y + x + 1) << x << "," << y;
  // This is the opposite direction, where copying backwards from the bottom right would do the
  // same damage, so both orders are put to the test.
  vCopyArea(1, 1, 4, 4, 0, 0);  // and back up
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(px(x, y), 10 * y + x + 1) << x << "," << y;

  // The target is clipped and the source moves with it.
  iSetClipCorners(22, 0, kW - 1, kH - 1);
  vCopyArea(0, 0, 4, 1, 20, 10);
  EXPECT_EQ((std::vector<uint8_t>{px(20, 10), px(21, 10), px(22, 10), px(23, 10)}),
            (std::vector<uint8_t>{0, 0, 3, 4}));
  // A source reaching off the surface copies only what is on it.
  iSetClipCorners(0, 0, kW - 1, kH - 1);
  // Source columns -2 and -1 do not exist, so their targets 30 and 31 stay 0 and column 32 gets
  // source column 0.
  vCopyArea(-2, 0, 4, 1, 30, 12);
  EXPECT_EQ((std::vector<uint8_t>{px(30, 12), px(31, 12), px(32, 12), px(33, 12)}),
            (std::vector<uint8_t>{0, 0, 1, 2}));
  // The source begins on the last row, so one of its three rows exists and target row 1 is left
  // alone.
  vCopyArea(0, kH - 1, 1, 3, 40, 0);
  EXPECT_EQ(px(40, 1), 0);
}

// --- 1-bit bitmaps ---------------------------------------------------------------------

using MonoBitmaps = SurfaceTest;

TEST_F(MonoBitmaps, EveryRasterModeClippedOrNot) {
  // 10 x 2: row 0 sets pixels 0, 2, 8, 9; row 1 sets pixels 7, 8, 9.
  const uint8_t bits[4] = {0xA0, 0xC0, 0x01, 0xC0};
  const bool ink[2][10] = {{1, 0, 1, 0, 0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 1, 1, 1}};
  struct Case {
    int32_t raster;
    uint8_t set, clear;  // on a surface of 21, with colours 9 (25) and 2 (18)
  };
  // The surface holds colour 5. With XOR a set bit gives 5 ^ 9 = 12, stored as 28, and a clear bit
  // 5 ^ 2 = 7, stored as 23. With AND they give 1 and 0, stored as 17 and 16.
  const Case cases[] = {
      {RASTER_COPY, 25, 18}, {RASTER_XOR, 28, 23},         {RASTER_AND, 17, 16},
      {RASTER_OR, 29, 23},   {RASTER_TRANSPARENT, 25, 21}, {RASTER_INVERSE, 18, 25},
  };
  for (const Case& c : cases) {
    for (bool clipped : {false, true}) {
      vFillAll(21);
      // The clip is set in both passes, which also undoes the narrow one of the pass before. At 6
      // it hides bitmap columns 0 and 1, so drawing starts in the middle of a byte.
      iSetClipCorners(clipped ? 6 : 0, 0, kW - 1, kH - 1);
      vSetBitmapColours(c.raster, 9, 2);
      vPutMonoBitmap(4, 4, 10, 2, bits);
      for (int32_t y = 0; y < 2; ++y) {
        for (int32_t x = 0; x < 10; ++x) {
          const bool hidden = clipped && x < 2;
          const uint8_t want = hidden ? 21 : ink[y][x] ? c.set : c.clear;
          EXPECT_EQ(px(4 + x, 4 + y), want)
              << "raster " << c.raster << (clipped ? " clipped" : "") << " at " << x << "," << y;
        }
      }
      // The pixel right of the bitmap and the one below it must keep their value, so the unused
      // bits of a row are not drawn.
      EXPECT_EQ(px(14, 4), 21);
      EXPECT_EQ(px(4, 6), 21);
    }
  }
}

// --- Glyphs -----------------------------------------------------------------------------

// A font with chosen metrics whose cell rows are numbered, and that notes what it
// was asked to draw.
class NumberedFontHost : public host::ScriptedHost {
 public:
  // Tests change this before the glyph font is created, to try other placements.
  host::FontMetrics metrics;
  // The character bytes of each request, in order. An empty list proves that a glyph was made
  // without the font.
  std::vector<std::vector<uint8_t>> asked;

  host::FontMetrics fontMetrics(host::Face) const override { return metrics; }
  bool renderGlyph(host::Face, const uint8_t* sjis, int length, host::GlyphCell& out) override {
    asked.emplace_back(sjis, sjis + length);
    for (int r = 0; r < 16; ++r) {
      // Rows are numbered from 1 so that cell row 0 differs from an empty glyph row. Bytes 2 and 3
      // lie beyond the 16 pixels of a glyph, and 0xFF there would stand out if it were copied.
      out.rows[r][0] = static_cast<uint8_t>(r + 1);
      out.rows[r][1] = 0xA5;
      out.rows[r][2] = 0xFF;
      out.rows[r][3] = 0xFF;
    }
    return true;
  }
};

class Glyphs : public ::testing::Test {
 protected:
  void SetUp() override {
    auto owned = std::make_unique<NumberedFontHost>();
    // Ownership passes to the host layer in the next step, so this plain pointer is good until
    // uninstall in TearDown.
    font = owned.get();
    host::install(std::move(owned));
    vResetDrawingForTest();
  }
  void TearDown() override {
    // The drawing state is reset while the font host is still installed, so anything the reset
    // asks of the host still has an answer.
    vResetDrawingForTest();
    host::uninstall();
  }
  NumberedFontHost* font = nullptr;
};

TEST_F(Glyphs, TheFontsCellIsPlacedByItsMetrics) {
  struct Case {
    int height, descent, leading;
    int shift, rows;  // glyph row shift + k shows cell row k for k < rows
  };
  // A shift of 2 with 12 rows puts cell rows 0 to 11 on glyph rows 2 to 13 and leaves rows 0, 1,
  // 14 and 15 empty.
  const Case cases[] = {
      {16, 2, 0, 0, 16},  {16, 4, 6, 2, 12}, {16, 5, 3, 1, 13},
      {20, 2, 2, 0, 16},  // negative: no shift
      {10, 30, 30, 0, 0},  // 16 rows or more: nothing left
  };
  for (const Case& c : cases) {
    font->metrics = host::FontMetrics{c.height, c.height - c.descent, c.descent, c.leading};
    // The font is made anew after the metrics change, so that the case does not run with the
    // placement of the one before.
    vFreeGlyphFont();
    ASSERT_TRUE(bCreateGlyphFont());
    uint8_t wide[32];
    uint8_t narrow[16];
    iRenderSjisGlyph(0x8ABF, wide);
    iRenderByteGlyph('A', narrow);
    // Glyph row g shows cell row g - shift, whose number is one higher: with a shift of 2, glyph
    // row 5 must hold 4. The narrow glyph follows the same rule with one byte a row.
    for (int g = 0; g < 16; ++g) {
      const int k = g - c.shift;
      const bool shown = k >= 0 && k < c.rows;
      EXPECT_EQ(wide[2 * g], shown ? k + 1 : 0) << "descent " << c.descent << " row " << g;
      EXPECT_EQ(wide[2 * g + 1], shown ? 0xA5 : 0);
      EXPECT_EQ(narrow[g], shown ? k + 1 : 0);
    }
  }
}

TEST_F(Glyphs, CustomGlyphsBeatTheFont) {
  uint8_t custom[32];
  std::memset(custom, 0x5A, sizeof custom);
  vStoreExternalGlyph(0x7621, custom);
  uint8_t out[32] = {};
  iRenderJisGlyph(0x7621, out);
  EXPECT_EQ(std::memcmp(out, custom, 32), 0);
  // The stored cell must be found before the font is asked, not laid over the font's glyph
  // afterwards.
  EXPECT_TRUE(font->asked.empty());

  // Cell 0x20 of the custom row is no custom cell: the font draws it.
  iRenderJisGlyph(0x7620, out);
  ASSERT_EQ(font->asked.size(), 1u);
  EXPECT_EQ(font->asked[0], (std::vector<uint8_t>{0xEB, 0x9E}));
  // 1 is the number of the font's first cell row, so the custom bytes left in `out` were replaced.
  EXPECT_EQ(out[0], 1);

  // Ordinary codes go to the font as Shift-JIS.
  iRenderJisGlyph(0x3441, out);
  EXPECT_EQ(font->asked.back(), (std::vector<uint8_t>{0x8A, 0xBF}));
}

TEST_F(Glyphs, OnlyTheTwoCustomRowsCanBeStored) {
  uint8_t custom[32];
  std::memset(custom, 0x77, sizeof custom);
  // The codes lie just before and just after a row's cells 0x21 to 0x7E, and in the rows on either
  // side. 0x17621 would pass as 0x7621 if it were cut to 16 bits, and -1 tests a negative code.
  for (int32_t jis : {0x7620, 0x767F, 0x7521, 0x7821, 0x17621, -1}) vStoreExternalGlyph(jis, custom);
  for (const auto& glyph : gExternalGlyphs)
    for (uint8_t b : glyph) ASSERT_EQ(b, 0);
  vStoreExternalGlyph(0x767E, custom);
  vStoreExternalGlyph(0x7721, custom);
  vStoreExternalGlyph(0x777E, custom);
  // A row has 94 cells, and the table runs on from one row to the next: 0x767E is 0x7E - 0x21 =
  // 93, 0x7721 is 94 and 0x777E is 187.
  EXPECT_EQ(gExternalGlyphs[93][0], 0x77);
  EXPECT_EQ(gExternalGlyphs[94][31], 0x77);
  EXPECT_EQ(gExternalGlyphs[187][0], 0x77);
  EXPECT_EQ(gExternalGlyphs[92][0], 0);
}

TEST_F(Glyphs, SpacesAreEmptyWithoutAskingTheFont) {
  uint8_t wide[32];
  uint8_t narrow[16];
  // The buffers start full of ink, so the zeros below must come from the renderer clearing them.
  std::memset(wide, 0xFF, sizeof wide);
  std::memset(narrow, 0xFF, sizeof narrow);
  iRenderSjisGlyph(0x8140, wide);
  iRenderByteGlyph(' ', narrow);
  EXPECT_TRUE(font->asked.empty());
  for (uint8_t b : wide) EXPECT_EQ(b, 0);
  for (uint8_t b : narrow) EXPECT_EQ(b, 0);
}

using RealGlyphs = SurfaceTest;

TEST_F(RealGlyphs, TheMinchoFaceDrawsKanjiAndLatinLetters) {
  uint8_t kanji[32];
  uint8_t letter[16];
  iRenderSjisGlyph(0x8ABF, kanji);  // 漢
  iRenderByteGlyph('A', letter);
  int inkKanji = 0, inkLetter = 0;
  for (uint8_t b : kanji) inkKanji += __builtin_popcount(b);
  for (uint8_t b : letter) inkLetter += __builtin_popcount(b);
  // The bounds are loose on purpose of the check: they tell drawn glyphs from blank ones without
  // tying the test to exact shapes.
  EXPECT_GT(inkKanji, 30);
  EXPECT_GT(inkLetter, 8);
}

// --- Palette ranges -------------------------------------------------------------------

using PaletteRanges = SurfaceTest;

TEST_F(PaletteRanges, EntriesZeroToNineAndTheLastTenNeverChange) {
  host::Rgb system[256];
  host::standardSystemPalette(system);
  vSetColourMode(COLOUR_MODE_256);
  vSetPalettePrecision(8);
  std::vector<uint8_t> triples(256 * 3);
  for (int e = 0; e < 256; ++e) {
    triples[e * 3] = 1;      // blue
    triples[e * 3 + 1] = 2;  // red
    triples[e * 3 + 2] = 3;  // green
  }
  const int before = sh().presentCount();
  // The call asks for all 256 entries, and the fixed ones must be passed over without an error and
  // without shifting the triples of the rest.
  vSetPaletteColours(0, 256, triples.data());
  EXPECT_EQ(sh().presentCount(), before + 1);  // the player sees the change
  for (int e = 0; e < 256; ++e) {
    const bool fixed = e < 10 || e > 245;
    // The triple 1, 2, 3 is blue, red, green, which in the red, green, blue order of Rgb is 2, 3,
    // 1.
    const host::Rgb want = fixed ? system[e] : host::Rgb{2, 3, 1};
    EXPECT_EQ((std::vector<int>{gColourTable[e].red, gColourTable[e].green, gColourTable[e].blue}),
              (std::vector<int>{want.r, want.g, want.b}))
        << e;
    // The change has to arrive in the colour table, in the palette of the frame shown and in the
    // logical palette alike.
    const host::Rgb shown = sh().framePalette()[e];
    EXPECT_EQ((std::vector<int>{shown.r, shown.g, shown.b}), (std::vector<int>{want.r, want.g, want.b}))
        << e;
    EXPECT_EQ(pLogicalPalette()[e].red, want.r) << e;
  }
}

TEST_F(PaletteRanges, TriplesAreBlueRedGreenAndTheRangeFollowsTheColourMode) {
  struct Case {
    int32_t colourMode;
    int32_t precision;
    int32_t first, count;
    std::vector<uint8_t> triples;
    int entry;
    uint8_t red, green, blue;
  };
  // A 4-bit component is multiplied by 16: 15, 8, 1 becomes blue 240, red 128 and green 16. In the
  // last case entries 8 and 9 are fixed but still use up their triples, so entry 10 gets the third
  // one.
  const Case cases[] = {
      {COLOUR_MODE_256, 8, 100, 1, {255, 0, 0}, 100, 0, 0, 255},      // pure blue
      {COLOUR_MODE_256, 8, 100, 1, {0, 255, 0}, 100, 255, 0, 0},      // pure red
      {COLOUR_MODE_16, 8, 0, 1, {10, 20, 30}, 16, 20, 30, 10},        // first 0 is entry 16
      {COLOUR_MODE_16, 4, 2, 1, {15, 8, 1}, 18, 128, 16, 240},        // 4-bit components
      {COLOUR_MODE_256, 8, 8, 3, {1, 1, 1, 2, 2, 2, 7, 8, 9}, 10, 8, 9, 7},  // 8, 9 skipped
  };
  for (const Case& c : cases) {
    vSetColourMode(c.colourMode);
    vSetPalettePrecision(c.precision);
    vSetPaletteColours(c.first, c.count, c.triples.data());
    const MColourQuad& q = gColourTable[c.entry];
    EXPECT_EQ((std::vector<int>{q.red, q.green, q.blue}), (std::vector<int>{c.red, c.green, c.blue}))
        << "entry " << c.entry;
    // The palette entries are a second table that must stay in step with the colour table.
    EXPECT_EQ(gPaletteEntries[c.entry].blue, c.blue);
  }
}

TEST_F(PaletteRanges, AFadeMovesInEqualStepsAndEndsOnTheTarget) {
  vSetColourMode(COLOUR_MODE_256);
  vSetPalettePrecision(8);
  const uint8_t black[3] = {0, 0, 0};
  vSetPaletteColours(100, 1, black);
  std::vector<std::vector<int>> seen;
  // The hook runs while the fade waits and notes the colour when it has changed, so `seen` holds
  // one entry for each step.
  sh().setIdleHook([&] {
    const std::vector<int> now = {gColourTable[100].blue, gColourTable[100].red,
                                  gColourTable[100].green};
    if (seen.empty() || seen.back() != now) seen.push_back(now);
  });
  const uint64_t start = sh().milliseconds();
  const uint8_t target[3] = {100, 40, 7};
  vFadePalette(100, 1, target, 4, 3);
  // The hook refers to the local `seen`, so it is taken out before that goes out of scope.
  sh().setIdleHook(nullptr);
  // Steps are counted from the start, which keeps rounding from adding up: green is 7 * k / 4, cut
  // to 1, 3, 5 and 7. The first colour seen is 25 and not 0, so a step is set before its wait.
  EXPECT_EQ(seen, (std::vector<std::vector<int>>{{25, 10, 1}, {50, 20, 3}, {75, 30, 5}, {100, 40, 7}}));
  EXPECT_GE(sh().milliseconds() - start, 4u * 50u);

  // No steps, no change.
  const uint8_t white[3] = {255, 255, 255};
  // Zero steps must not jump to the target: the entry keeps its 100 instead of turning white.
  vFadePalette(100, 1, white, 0, 3);
  EXPECT_EQ(gColourTable[100].blue, 100);
}

TEST_F(PaletteRanges, AFadeWorksInTheCallersPrecision) {
  vSetColourMode(COLOUR_MODE_256);
  vSetPalettePrecision(4);
  const uint8_t bright[3] = {15, 15, 15};
  vSetPaletteColours(50, 1, bright);
  EXPECT_EQ(gColourTable[50].blue, 240);
  std::vector<int> seen;
  sh().setIdleHook([&] {
    if (seen.empty() || seen.back() != gColourTable[50].blue) seen.push_back(gColourTable[50].blue);
  });
  const uint8_t dark[3] = {0, 0, 0};
  vFadePalette(50, 1, dark, 3, 1);
  sh().setIdleHook(nullptr);
  // In 4-bit units the fade goes 15, 10, 5, 0, and each value is multiplied by 16 for the table:
  // 160, 80, 0.
  EXPECT_EQ(seen, (std::vector<int>{160, 80, 0}));
}

// A screen that takes 40 ms of the clock to show each frame, as a large window on a
// display without acceleration does.
// It notes the red of entry 100 in each frame it shows.
class SlowScreenHost : public host::ScriptedHost {
 public:
  static constexpr uint64_t kFrameMs = 40;
  void present(const uint8_t* topRow, int rowStep, int surfaceW, int surfaceH, const host::Rgb palette[256], int x,
               int y, int w, int h) override {
    // The frame is passed on first, so the presents are still counted and kept as usual; the clock
    // moves afterwards, as if showing the frame had taken that long.
    ScriptedHost::present(topRow, rowStep, surfaceW, surfaceH, palette, x, y, w, h);
    shown.push_back(palette[100].r);
    advance(kFrameMs);
  }
  std::vector<int> shown;
};

class SlowScreenFade : public PlatformTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, and the slow host then takes the place of the one in use. The
    // window and surfaces are created after that, so they belong to the slow host.
    PlatformTest::SetUp();
    host::install(std::make_unique<SlowScreenHost>());
    sh().createMainWindow("");
    ASSERT_EQ(iRegisterWindow(1, 64, 32, true), 0);
    ASSERT_EQ(iCreateSurfaces(), 0);
    gDrawContext.vReset();
  }
};

// A fade lasts its steps times its delay however slowly the screen shows each step:
// the steps whose time is over are passed over, the colours still only move towards
// the target, and the last step sets it.
TEST_F(SlowScreenFade, AFadeKeepsItsLengthAndEndsOnTheTarget) {
  vSetColourMode(COLOUR_MODE_256);
  vSetPalettePrecision(8);
  const uint8_t black[3] = {0, 0, 0};
  vSetPaletteColours(100, 1, black);
  // The cast holds because SetUp installed a SlowScreenHost.
  auto& screen = static_cast<SlowScreenHost&>(sh());
  // Frames from the set-up and from setting black are dropped, so that `shown` covers the fade
  // alone.
  screen.shown.clear();
  const uint64_t start = sh().milliseconds();
  const uint8_t target[3] = {0, 255, 0};
  // Showing all 32 steps would take 32 * 40 = 1280 ms, while the fade is meant to last about 512
  // ms, so most steps have to be passed over.
  vFadePalette(100, 1, target, 32, 1);
  const uint64_t took = sh().milliseconds() - start;
  const std::vector<int>& seen = screen.shown;
  // 32 sixtieths are 32 waits of 16 ms on the clock; the last step, always shown,
  // may come after the frame under way and add its own.
  EXPECT_GE(took, 32u * 16u);
  // The two extra frames allow for one still being shown when the time runs out and for the last
  // step's own.
  EXPECT_LE(took, 32u * 16u + 2 * SlowScreenHost::kFrameMs);
  EXPECT_EQ(gColourTable[100].red, 255);
  // More than two frames rule out a fade that just waits and then jumps to the target.
  ASSERT_GT(seen.size(), 2u);
  EXPECT_LT(seen.size(), 32u) << "steps whose time was over are left out";
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), 255);
}

}  // namespace
}  // namespace zmtest
