// Surfaces: registration and geometry, reset values and colour re-marking, the
// dirty rectangle with nested holds, presenting, the row operations in every
// raster mode, and the shared palette with its system entries.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/common/system_palette.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/surface.h"
#include "tests/platform/surface_fixture.h"

namespace zmtest {
namespace {

using SurfaceManagement = SurfaceTest;

// The bitmap is stored with its bottom row first. With a height of 32, row 0 starts at memory row
// 32 + 15 = 47 and row 31 at 47 - 31 = 16, just above the margin. One row down on the screen is
// therefore 64 bytes back in memory.
TEST_F(SurfaceManagement, RegistrationSizesTheWindowAndCreationBuildsABottomUpBitmap) {
  int cw = 0, ch = 0;
  sh().clientSize(cw, ch);
  EXPECT_EQ(cw, kW);
  EXPECT_EQ(ch, kH);
  EXPECT_EQ(gSurfaceCount, 1);
  EXPECT_EQ(gSurfaces[0].window, 1);

  // Visible row y lies at memory row height + 15 - y; 16 margin rows sit below.
  uint8_t* bits = gSurfaces[0].bits;
  ASSERT_NE(bits, nullptr);
  EXPECT_EQ(pPixelAddress(0, 0), bits + (kH + 15) * kW);
  EXPECT_EQ(pPixelAddress(3, kH - 1), bits + 16 * kW + 3);
  EXPECT_EQ(gSurfaces[0].rowStep, -kW);

  // A second creation does nothing.
  EXPECT_EQ(iCreateSurfaces(), 0);
  // The bitmap stays at the same address, so pointers into it remain valid after a second call.
  EXPECT_EQ(gSurfaces[0].bits, bits);
}

TEST_F(SurfaceManagement, ResetGivesTheStartValuesAndClearsTheMarginToo) {
  // Each of these values differs from its start value, so the checks below can tell a reset from a
  // field that was never touched.
  gSurface->lineForeground = 3;
  gSurface->originX = 9;
  gSurface->clipX2 = 4;
  gSurface->paletteShift = 0;
  vSetColourMode(COLOUR_MODE_256);
  // Covers the 32 visible rows and the 16 margin rows, 64 * 48 = 3072 bytes.
  std::memset(gSurface->bits, 0x55, static_cast<size_t>(kW) * (kH + 16));
  gKeyQueue.count = 3;
  gMouseButtons = 1;
  bHoldScreen(0);  // the hold counter is left alone
  vResetSurfaces();

  const MSurface& s = *gSurface;
  EXPECT_EQ(s.colourMode, COLOUR_MODE_16);
  EXPECT_EQ(s.colourMask, 15);
  EXPECT_EQ(s.lineRaster, RASTER_COPY);
  // Colours are stored as entries of the sixteen-colour block that begins at 16, so 31 is colour
  // 15 and 16 is colour 0.
  EXPECT_EQ(s.lineForeground, 31);
  EXPECT_EQ(s.lineBackground, 16);
  EXPECT_EQ(s.bitmapForeground, 31);
  EXPECT_EQ(s.bitmapBackground, 16);
  EXPECT_EQ(s.paletteShift, 4);
  EXPECT_EQ(s.originX, 0);
  EXPECT_EQ((std::vector<int32_t>{s.clipX1, s.clipY1, s.clipX2, s.clipY2}),
            (std::vector<int32_t>{0, 0, kW - 1, kH - 1}));
  EXPECT_EQ((std::vector<int32_t>{s.limitX1, s.limitY1, s.limitX2, s.limitY2}),
            (std::vector<int32_t>{0, 0, kW - 1, kH - 1}));
  // The reset reaches past the surfaces: waiting keys and held buttons are forgotten too.
  EXPECT_EQ(gKeyQueue.count, 0);
  EXPECT_EQ(gMouseButtons, 0);
  EXPECT_EQ(gHoldCount, 1);
  for (int32_t i = 0; i < kW * (kH + 16); ++i) ASSERT_EQ(s.bits[i], 16) << i;
  // Gives back the hold taken before the reset, which the reset left in place.
  bHoldScreen(1);
}

// Below 256 colours a setter keeps the low four bits and adds 16: 5 becomes 21, 0x25 also becomes
// 21, and 16 stays 16. The mask of the mode plays no part in this, as 5 gives 21 even in
// two-colour mode, where the mask is 1. In 256-colour mode the number is stored as given.
TEST_F(SurfaceManagement, ColourSettersReMarkIntoTheSixteenColourEntries) {
  struct Case {
    int32_t mode;
    int32_t mask;
    int32_t given;
    int32_t stored;
  };
  const Case cases[] = {
      {COLOUR_MODE_2, 1, 5, 21},      {COLOUR_MODE_4, 3, 0x25, 21},
      {COLOUR_MODE_8, 7, 15, 31},     {COLOUR_MODE_16, 15, 5, 21},
      {COLOUR_MODE_16, 15, 16, 16},   {COLOUR_MODE_256, 15, 5, 5},
      {COLOUR_MODE_256, 15, 200, 200},
  };
  for (const Case& c : cases) {
    // Every case starts from sixteen colours and mask 15, whatever the case before left behind. 15
    // is also the mask expected in 256-colour mode.
    vSetColourMode(COLOUR_MODE_16);
    vSetColourMode(c.mode);
    EXPECT_EQ(gSurface->colourMask, c.mask) << c.mode;
    vSetLineColours(RASTER_XOR, c.given, c.given);
    vSetBitmapColours(RASTER_OR, c.given, c.given);
    EXPECT_EQ(gSurface->lineForeground, c.stored) << c.mode << " " << c.given;
    EXPECT_EQ(gSurface->lineBackground, c.stored);
    EXPECT_EQ(gSurface->bitmapForeground, c.stored);
    EXPECT_EQ(gSurface->bitmapBackground, c.stored);
    EXPECT_EQ(gSurface->lineRaster, RASTER_XOR);
    EXPECT_EQ(gSurface->bitmapRaster, RASTER_OR);
  }
  // A mode the library does not know changes nothing.
  vSetColourMode(COLOUR_MODE_8);
  // Neither the mode nor its mask moves, so the two cannot get out of step.
  vSetColourMode(5);
  EXPECT_EQ(gSurface->colourMode, COLOUR_MODE_8);
  EXPECT_EQ(gSurface->colourMask, 7);
}

// The shift is 8 minus the number of bits, so 8 gives 0 and 4 gives 4. A precision of 6 is ignored
// and the earlier shift stays.
TEST_F(SurfaceManagement, PalettePrecisionTakesFourOrEightBitsOnly) {
  vSetPalettePrecision(8);
  EXPECT_EQ(gSurface->paletteShift, 0);
  vSetPalettePrecision(6);
  EXPECT_EQ(gSurface->paletteShift, 0);
  vSetPalettePrecision(4);
  EXPECT_EQ(gSurface->paletteShift, 4);
}

// The origin is added first and the result is then limited. In x, -20 + 10 = -10 becomes 0 and 100
// + 10 = 110 becomes 63; in y, 2 + 5 = 7 and 6 + 5 = 11 are already on the surface.
TEST_F(SurfaceManagement, ClipCornersAreRelativeToTheOriginAndLimitedToTheSurface) {
  vSetSurfaceOrigin(10, 5);
  iSetClipCorners(-20, 2, 100, 6);
  EXPECT_EQ((std::vector<int32_t>{gSurface->clipX1, gSurface->clipY1, gSurface->clipX2,
                                  gSurface->clipY2}),
            (std::vector<int32_t>{0, 7, kW - 1, 11}));
}

// Only index 0 is registered. The selected index and the pixel pointer have to stay together, so a
// refused call changes neither.
TEST_F(SurfaceManagement, SelectingAnUnregisteredSurfaceIsIgnored) {
  vSelectSurface(1);
  vSelectSurface(-1);
  EXPECT_EQ(gSurfaceIndex, 0);
  EXPECT_EQ(gSurfacePixels, gSurfaces[0].bits);
}

TEST_F(SurfaceManagement, ResizingRecreatesTheBitmapsAndKeepsTheClipOnTheSurface) {
  // Changes the first program colour, so the check of entry 16 below can tell whether the palette
  // was really built again.
  vSetPaletteColours(0, 1, std::vector<uint8_t>{1, 2, 3}.data());
  ASSERT_TRUE(bResizeSurface(40, 20));
  EXPECT_EQ(gSurface->width, 40);
  EXPECT_EQ(gSurface->height, 20);
  EXPECT_NE(gSurfacePixels, nullptr);
  // The clip and limit corners are inclusive, so 40 by 20 pixels end at 39 and 19.
  EXPECT_EQ(gSurface->clipX2, 39);
  EXPECT_EQ(gSurface->clipY2, 19);
  EXPECT_EQ(gSurface->limitX2, 39);
  // The recreated palette is the default one again.
  EXPECT_EQ(gColourTable[16].red, 0);
  EXPECT_EQ(gColourTable[17].blue, 160);
  // Drawing at the old far corner stays inside the smaller bitmap.
  iDrawBox(0, 0, kW - 1, kH - 1, BOX_FILLED);
  EXPECT_EQ(px(39, 19), 31);
  // A width of 0 is refused.
  EXPECT_FALSE(bResizeSurface(0, 20));
}

// Uses no fixture, because it needs an empty table to fill. It therefore installs its own host and
// clears the global table before and after, so that no registrations are left for other tests.
TEST(SurfaceRegistration, TheHundredAndFirstWindowIsRefused) {
  host::install(std::make_unique<host::ScriptedHost>());
  vResetSurfacesForTest();
  for (int i = 0; i < kMaxSurfaces; ++i) ASSERT_EQ(iRegisterWindow(1, 8, 8, false), i);
  // A full table answers -1 and the count stays as it was.
  EXPECT_EQ(iRegisterWindow(1, 8, 8, false), -1);
  EXPECT_EQ(gSurfaceCount, kMaxSurfaces);
  vResetSurfacesForTest();
  host::uninstall();
}

// --- Screen updates ---------------------------------------------------------------------

using ScreenUpdates = SurfaceTest;

TEST_F(ScreenUpdates, WithoutAHoldEveryChangeIsPresentedAtOnce) {
  const int before = sh().presentCount();
  vSetLineColours(RASTER_COPY, 9, 0);
  // Both corners are part of the box: columns 2 to 5 and rows 3 to 4. Column 6 therefore keeps the
  // background, 16. Colour 9 is stored as 16 + 9 = 25.
  iDrawBox(2, 3, 5, 4, BOX_FILLED);
  EXPECT_EQ(sh().presentCount(), before + 1);
  EXPECT_EQ(sh().framePixel(2, 3), 25);
  EXPECT_EQ(sh().framePixel(5, 4), 25);
  EXPECT_EQ(sh().framePixel(6, 4), 16);
  // An empty area is no change.
  vUpdateArea(1, 1, 0, 5);
  vUpdateArea(1, 1, 5, 0);
  EXPECT_EQ(sh().presentCount(), before + 1);
}

// An argument of 0 takes a hold and 1 gives one back; the result is true while a hold remains.
// Drawing changes the bitmap at once, but the window shows it only after the last release.
TEST_F(ScreenUpdates, NestedHoldsPresentTheUnionOnceAtTheLastRelease) {
  const int before = sh().presentCount();
  EXPECT_TRUE(bHoldScreen(0));
  EXPECT_TRUE(bHoldScreen(0));
  vSetLineColours(RASTER_COPY, 9, 0);
  iDrawBox(2, 3, 4, 4, BOX_FILLED);
  iDrawBox(10, 1, 11, 8, BOX_FILLED);
  EXPECT_TRUE(bHoldScreen(1));
  EXPECT_EQ(sh().presentCount(), before);
  EXPECT_EQ(sh().framePixel(2, 3), 16);
  // The first box covers columns 2 to 4 and the second 10 to 11, together 2 to 11, which is 10
  // wide. Rows 3 to 4 and 1 to 8 join to 1 to 8, which is 8 high.
  EXPECT_EQ((std::vector<int32_t>{gSurface->dirtyX, gSurface->dirtyY, gSurface->dirtyW,
                                  gSurface->dirtyH}),
            (std::vector<int32_t>{2, 1, 10, 8}));

  EXPECT_FALSE(bHoldScreen(1));
  EXPECT_EQ(sh().presentCount(), before + 1);
  EXPECT_EQ(sh().framePixel(2, 3), 25);
  EXPECT_EQ(sh().framePixel(11, 8), 25);
  // The empty state. The corner lies just past the surface and the size is 0, so the start of any
  // area on the surface is smaller and takes its place.
  EXPECT_EQ((std::vector<int32_t>{gSurface->dirtyX, gSurface->dirtyY, gSurface->dirtyW,
                                  gSurface->dirtyH}),
            (std::vector<int32_t>{kW, kH, 0, 0}));
}

// The counter stops at 0. If it went to -1, the next hold would only bring it back to 0, and
// drawing would be presented in spite of the hold.
TEST_F(ScreenUpdates, AReleaseWithoutAHoldCopiesNothing) {
  const int before = sh().presentCount();
  EXPECT_FALSE(bHoldScreen(1));
  EXPECT_EQ(gHoldCount, 0);
  EXPECT_EQ(sh().presentCount(), before);
  // And the next hold still nests from zero.
  bHoldScreen(0);
  EXPECT_FALSE(bHoldScreen(1));
}

TEST_F(ScreenUpdates, DirtyRectangleMergeFollowsTheLibraryRule) {
  struct Case {
    MRect first, second, merged;
  };
  // Each merged rectangle is the smallest one that holds both. In the second case, columns 5 to 8
  // and 7 to 16 give 5 to 16, a width of 12. In the last, rows 5 to 8 and 8 to 17 give 5 to 17, a
  // height of 13.
  const Case cases[] = {
      {{5, 5, 4, 4}, {6, 6, 1, 1}, {5, 5, 4, 4}},      // inside
      {{5, 5, 4, 4}, {7, 7, 10, 2}, {5, 5, 12, 4}},    // reaches right
      {{5, 5, 4, 4}, {1, 2, 2, 2}, {1, 2, 8, 7}},      // before, no overlap
      {{5, 5, 4, 4}, {2, 8, 20, 10}, {2, 5, 20, 13}},  // around on one axis
  };
  for (const Case& c : cases) {
    // Without a hold each area would be presented at once and there would be no merged rectangle
    // to look at. The release at the end of the loop empties it for the next case.
    bHoldScreen(0);
    vUpdateArea(c.first.x, c.first.y, c.first.w, c.first.h);
    vUpdateArea(c.second.x, c.second.y, c.second.w, c.second.h);
    EXPECT_EQ((std::vector<int32_t>{gSurface->dirtyX, gSurface->dirtyY, gSurface->dirtyW,
                                    gSurface->dirtyH}),
              (std::vector<int32_t>{c.merged.x, c.merged.y, c.merged.w, c.merged.h}));
    bHoldScreen(1);
  }
}

TEST_F(ScreenUpdates, NothingIsPresentedWhileMinimisedOrOutsideTheSurface) {
  const int before = sh().presentCount();
  sh().queueEvent(host::Event{host::EventKind::Minimise});
  host::Event e;
  // The event is taken from the host directly and does not pass through iPumpMessage or a window
  // procedure.
  sh().pollEvent(e);
  EXPECT_EQ(iCopySurfaceToWindow(0, 0, 0, kW, kH), 0);
  EXPECT_EQ(iCopySurfaceToWindow(0, kW, 0, 5, 5), 0);
  EXPECT_EQ(iCopySurfaceToWindow(3, 0, 0, 5, 5), 0);
  EXPECT_EQ(sh().presentCount(), before);
}

TEST_F(ScreenUpdates, PresentingShowsTheVisibleRowsThroughTheColourTable) {
  vSetPx(0, 0, 40);
  vSetPx(kW - 1, kH - 1, 41);
  // The members are in the order blue, green, red, so 1, 2, 3 is shown as red 3, green 2, blue 1.
  gColourTable[40] = MColourQuad{1, 2, 3, 0};
  // Twice the surface size is asked for. The copy is limited to the surface and still reports 1
  // for something presented.
  EXPECT_EQ(iCopySurfaceToWindow(0, 0, 0, kW * 2, kH * 2), 1);
  EXPECT_EQ(sh().framePixel(0, 0), 40);
  EXPECT_EQ(sh().framePixel(kW - 1, kH - 1), 41);
  const host::Rgb c = sh().frameColour(0, 0);
  EXPECT_EQ((std::vector<int>{c.r, c.g, c.b}), (std::vector<int>{3, 2, 1}));
}

// --- Row operations ----------------------------------------------------------------------

TEST(PixelRows, EveryRasterModeCombinesAsTheLibraryDefines) {
  struct Case {
    const char* name;
    int32_t mode;
    uint8_t source, target, result;
  };
  // In sixteen-colour mode XOR drops the high bits of the target first: 19 & 15 = 3, and 3 ^ 21 =
  // 22, which is still inside the block from 16 to 31. Equal colours give 16, the block's colour
  // 0. The transparent copy skips a source pixel whose low four bits are 0, so 32 is skipped there
  // but drawn in 256-colour mode, where only 0 is skipped.
  const Case cases[] = {
      {"and", COLOUR_MODE_256, 0x3C, 0x0F, 0x0C},
      {"or", COLOUR_MODE_256, 0x30, 0x0F, 0x3F},
      {"xor 256", COLOUR_MODE_256, 21, 19, 21 ^ 19},
      {"xor 16 re-marks", COLOUR_MODE_16, 21, 19, 22},
      {"xor 16 of equal colours", COLOUR_MODE_16, 21, 21, 16},
      {"transparent 256 key", COLOUR_MODE_256, 0, 77, 77},
      {"transparent 256 ink", COLOUR_MODE_256, 32, 77, 32},
      {"transparent 16 key", COLOUR_MODE_16, 16, 25, 25},
      {"transparent 16 low bits 0", COLOUR_MODE_16, 32, 25, 25},
      {"transparent 16 ink", COLOUR_MODE_16, 17, 25, 17},
  };
  for (const Case& c : cases) {
    // Two rows of 3, the target rows 8 bytes apart and running upwards in memory.
    const uint8_t source[6] = {c.source, c.source, c.source, c.source, c.source, c.source};
    uint8_t target[16];
    std::memset(target, c.target, sizeof target);
    std::string name = c.name;
    // The name chooses the function, so a new case needs one of these names or prefixes; with any
    // other name, no function runs.
    if (name == "and") vAndRows(source, 3, target + 8, -8, 3, 2);
    if (name == "or") vOrRows(source, 3, target + 8, -8, 3, 2);
    if (name.starts_with("xor")) vXorRows(source, 3, target + 8, -8, 3, 2, c.mode);
    if (name.starts_with("transparent")) vTransparentRows(source, 3, target + 8, -8, 3, 2, c.mode);
    // The first row is written at bytes 8 to 10, and the step of -8 puts the second at 0 to 2. The
    // bytes just past each row must keep the fill value.
    for (int i : {0, 1, 2, 8, 9, 10}) EXPECT_EQ(target[i], c.result) << c.name << " at " << i;
    for (int i : {3, 7, 11, 15}) EXPECT_EQ(target[i], c.target) << c.name << " at " << i;
  }
}

TEST(PixelRows, WideRowsFollowThePixelRuleInTheirBodyAndTheirTail) {
  // 37 pixels: two blocks of sixteen and a tail of five, with keys scattered in.
  constexpr int32_t w = 37, n = 3;
  std::vector<uint8_t> source(w * n), start(w * n);
  // A fixed seed gives the same pixels on every run, so a failing index can be found again. The
  // unsigned arithmetic wraps in a defined way.
  uint32_t seed = 7;
  for (int32_t i = 0; i < w * n; ++i) {
    seed = seed * 1103515245u + 12345u;
    // About one pixel in four gets a low half of 0. That makes it a key in sixteen-colour mode,
    // but in 256-colour mode only if its high half is 0 as well.
    source[i] = (seed >> 20) % 4 == 0 ? static_cast<uint8_t>(((seed >> 8) & 0xF0)) : static_cast<uint8_t>(seed >> 16);
    start[i] = static_cast<uint8_t>(seed >> 24);
  }
  for (int32_t mode : {COLOUR_MODE_16, COLOUR_MODE_256}) {
    // Each operation works on its own copy, so all four start from the same target pixels.
    std::vector<uint8_t> transparent = start, exclusive = start, both = start, either = start;
    vTransparentRows(source.data(), w, transparent.data(), w, w, n, mode);
    vXorRows(source.data(), w, exclusive.data(), w, w, n, mode);
    vAndRows(source.data(), w, both.data(), w, w, n);
    vOrRows(source.data(), w, either.data(), w, w, n);
    const uint8_t key = mode == COLOUR_MODE_256 ? 0xFF : 0x0F;
    const uint8_t kept = mode == COLOUR_MODE_256 ? 0xFF : 0x0F;
    for (int32_t i = 0; i < w * n; ++i) {
      // The expected value is worked out one pixel at a time, which holds the blocks of sixteen
      // and the tail to the same rule.
      EXPECT_EQ(transparent[i], (source[i] & key) ? source[i] : start[i]) << mode << " at " << i;
      EXPECT_EQ(exclusive[i], static_cast<uint8_t>((start[i] & kept) ^ source[i])) << mode << " at " << i;
      EXPECT_EQ(both[i], start[i] & source[i]) << i;
      EXPECT_EQ(either[i], start[i] | source[i]) << i;
    }
  }
}

TEST(PixelRows, CopyFillReadAndClear) {
  const uint8_t source[6] = {1, 2, 3, 4, 5, 6};
  uint8_t target[8] = {};
  // The first source row goes to offset 4 and the second to offset 0, which turns the picture
  // over. Reading with the same start and step below gives back the original order.
  vCopyRows(source, 3, target + 4, -4, 3, 2);
  EXPECT_EQ((std::vector<uint8_t>(target, target + 8)), (std::vector<uint8_t>{4, 5, 6, 0, 1, 2, 3, 0}));
  uint8_t read[6] = {};
  vReadRows(target + 4, -4, read, 3, 3, 2);
  EXPECT_EQ((std::vector<uint8_t>(read, read + 6)), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
  // Two rows of two pixels, 4 bytes apart: offsets 0, 1, 4 and 5. The others keep what the copy
  // left there.
  vFillRows(target, 4, 2, 2, 9);
  EXPECT_EQ((std::vector<uint8_t>(target, target + 8)), (std::vector<uint8_t>{9, 9, 6, 0, 9, 9, 3, 0}));

  // Two rows plus the 16 margin rows make 18 * 4 = 72 bytes. The one byte after them is a guard
  // that the clearing must not touch.
  std::vector<uint8_t> clear(4 * (2 + 16) + 1, 0xEE);
  vClearPixels(clear.data(), 4, 2, COLOUR_MODE_16);
  EXPECT_EQ(clear[4 * 18 - 1], 16);
  EXPECT_EQ(clear[4 * 18], 0xEE);
  // The clearing value depends on the mode: 16 below 256 colours, 0 with 256.
  vClearPixels(clear.data(), 4, 2, COLOUR_MODE_256);
  EXPECT_EQ(clear[0], 0);
}

TEST(PixelRows, MonoRowsExpandBitSevenFirstWithRowsOfWholeBytes) {
  // 10 pixels a row: 2 bytes, of which the last 6 bits are not used.
  const uint8_t bits[4] = {0xA0, 0xC0, 0x01, 0xFF};
  uint8_t opaque[20];
  vMonoRowsOpaque(bits, opaque, 10, 10, 2, 7, 1);
  EXPECT_EQ((std::vector<uint8_t>(opaque, opaque + 20)),
            (std::vector<uint8_t>{7, 1, 7, 1, 1, 1, 1, 1, 7, 7,  //
                                  1, 1, 1, 1, 1, 1, 1, 7, 7, 7}));
  uint8_t transparent[20];
  std::memset(transparent, 5, sizeof transparent);
  vMonoRowsTransparent(bits, transparent, 10, 10, 2, 7);
  // Clear bits leave the 5 that was there, where the opaque version writes the paper colour.
  EXPECT_EQ((std::vector<uint8_t>(transparent, transparent + 20)),
            (std::vector<uint8_t>{7, 5, 7, 5, 5, 5, 5, 5, 7, 7,  //
                                  5, 5, 5, 5, 5, 5, 5, 7, 7, 7}));
}

TEST(PixelRows, NibblesPackHighFirstAndAnOddLastPixelTakesTheHighNibble) {
  // Only the low half of each pixel is packed: 0x11 and 0x2F become 0x1F. The third pixel fills a
  // high half with 0 below it, so the next row starts on a whole byte.
  const uint8_t pixels[6] = {0x11, 0x2F, 0x13, 0x14, 0x15, 0x16};
  uint8_t packed[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  vPackNibbles(pixels, packed, 3, 2);
  EXPECT_EQ((std::vector<uint8_t>(packed, packed + 4)), (std::vector<uint8_t>{0x1F, 0x30, 0x45, 0x60}));
  uint8_t back[6] = {};
  vUnpackNibbles(packed, back, 3, 2);
  // Unpacking adds 16 to each half, so the pixel that was 0x2F comes back as 31. The high half it
  // had before is not kept.
  EXPECT_EQ((std::vector<uint8_t>(back, back + 6)), (std::vector<uint8_t>{17, 31, 19, 20, 21, 22}));
}

// --- Palette -----------------------------------------------------------------------------

using SharedPalette = SurfaceTest;

TEST_F(SharedPalette, DefaultColoursAroundTheStaticEntries) {
  host::Rgb system[256];
  host::standardSystemPalette(system);
  struct Case {
    int entry;
    uint8_t red, green, blue;
  };
  // From entry 16 on, the lowest bit of the number stands for blue, the next for red and the next
  // for green: 17 is blue, 18 red and 20 green. The same order is seen from 32 on, and 245 - 16 =
  // 229 ends in binary 101, which is green with blue.
  const Case cases[] = {
      {16, 0, 0, 0},       {17, 0, 0, 160},  {18, 160, 0, 0},   {20, 0, 160, 0},
      {24, 128, 128, 128}, {31, 255, 255, 255}, {32, 32, 32, 32}, {33, 0, 0, 39},
      {34, 39, 0, 0},      {36, 0, 39, 0},   {39, 39, 39, 39},  {245, 0, 247, 247},
  };
  for (const Case& c : cases) {
    const MColourQuad& q = gColourTable[c.entry];
    EXPECT_EQ((std::vector<int>{q.red, q.green, q.blue}), (std::vector<int>{c.red, c.green, c.blue}))
        << c.entry;
  }
  const MPaletteEntry* logical = pLogicalPalette();
  for (int e = 0; e < 256; ++e) {
    // Ten entries at each end, 0 to 9 and 246 to 255, belong to the system. Their flags are 0 and
    // their colours come from the system palette, while the program's entries are marked reserved.
    const bool systemEntry = e < 10 || e > 245;
    EXPECT_EQ(logical[e].flags, systemEntry ? 0 : kPaletteReserved) << e;
    if (systemEntry) {
      EXPECT_EQ(gColourTable[e].red, system[e].r) << e;
      EXPECT_EQ(gColourTable[e].green, system[e].g) << e;
      EXPECT_EQ(gColourTable[e].blue, system[e].b) << e;
    }
  }
}

TEST_F(SharedPalette, MoreSystemColoursTakeMoreEntriesAtBothEnds) {
  host::DisplayInfo info;
  // Forty system colours are shared between the two ends, twenty each, so the program's part
  // shrinks to entries 20 to 235. The palette has to be created again to take up the new count.
  info.systemColourCount = 40;
  sh().setDisplayInfo(info);
  pCreateLogicalPalette(0, 256, gPaletteEntries);
  EXPECT_EQ(pLogicalPalette()[19].flags, 0);
  EXPECT_EQ(pLogicalPalette()[20].flags, kPaletteReserved);
  EXPECT_EQ(pLogicalPalette()[235].flags, kPaletteReserved);
  EXPECT_EQ(pLogicalPalette()[236].flags, 0);
  // A range narrower than the program's part leaves the rest to the system too.
  pCreateLogicalPalette(50, 10, gPaletteEntries);
  EXPECT_EQ(pLogicalPalette()[49].flags, 0);
  EXPECT_EQ(pLogicalPalette()[50].flags, kPaletteReserved);
  EXPECT_EQ(pLogicalPalette()[59].flags, kPaletteReserved);
  EXPECT_EQ(pLogicalPalette()[60].flags, 0);
}

TEST_F(SharedPalette, RecreatingKeepsTheProgramsColoursAndRemembersTheRange) {
  // With 256 colours the entry number is used as given, and with 8 bits the values are stored
  // without a shift, so entry 100 holds exactly 10, 20 and 30.
  vSetColourMode(COLOUR_MODE_256);
  vSetPalettePrecision(8);
  const uint8_t colour[3] = {10, 20, 30};
  vSetPaletteColours(100, 1, colour);
  gColourTable[100] = MColourQuad{};  // as if a display change had lost it
  const int before = sh().presentCount();
  vRecreatePalette(0, 256);
  // The three bytes of a colour are in the order blue, red, green. They come back although the
  // table entry was wiped, so the recreation does not depend on gColourTable for them.
  EXPECT_EQ(gColourTable[100].blue, 10);
  EXPECT_EQ(gColourTable[100].red, 20);
  EXPECT_EQ(gColourTable[100].green, 30);
  EXPECT_EQ(gPaletteFirst, 0);
  EXPECT_EQ(gPaletteCount, 256);
  EXPECT_EQ(sh().presentCount(), before + 1);  // a colour changed: painted again
  vRecreatePalette(0, 256);
  EXPECT_EQ(sh().presentCount(), before + 1);  // nothing changed
}

}  // namespace
}  // namespace zmtest
