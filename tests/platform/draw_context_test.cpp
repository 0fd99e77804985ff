// The drawing context: the text console with tabs, line feeds, escapes and
// double-byte characters, bold glyphs, column-limited printing, the clip that turns
// drawing off, saved drawing states, and the mouse relative to its origin.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/draw_context.h"
#include "platform/input.h"
#include "platform/surface.h"
#include "platform/util.h"
#include "tests/platform/surface_fixture.h"

namespace zmtest {
namespace {

// Colour 0 as the surface stores it in the 16-colour mode: colours sit 16 higher there, so text
// colour 14 is read back as 30 and the default ink 15 as 31.
constexpr uint8_t kPaper = 16;

// A context whose character slot notes what the console asks it to draw.
class RecordingContext : public MDrawContext {
 public:
  // `code` holds a whole character: one byte, or both bytes of a double-byte character joined as
  // in 0x8ABF.
  struct Put {
    int32_t x, y, code;
    bool operator==(const Put&) const = default;
  };
  std::vector<Put> puts;
  // The override notes the call and leaves textPos alone. The position still moves on in the tests
  // below, so advancing it is the console's work and not this slot's.
  void vPutChar(int32_t x, int32_t y, int32_t code) override { puts.push_back({x, y, code}); }

  void vSend(const std::string& bytes) {
    // The cast matters where char is signed: a lead byte such as 0x8A would otherwise reach the
    // console as a negative number.
    for (char c : bytes) iConsoleChar(static_cast<uint8_t>(c));
  }
};

using Console = SurfaceTest;

TEST_F(Console, TabsMoveToTheNextMultipleOfSixtyFour) {
  // A tab moves forward even from an exact stop: 64 goes to 128, while 63 goes to 64.
  for (auto [from, to] : {std::pair{70, 128}, std::pair{64, 128}, std::pair{0, 64}, std::pair{63, 64}}) {
    RecordingContext rc;
    rc.textPos = MPoint(from, 3);
    rc.vSend("\t");
    EXPECT_EQ(rc.textPos.x, to) << from;
    EXPECT_EQ(rc.textPos.y, 3);
    EXPECT_TRUE(rc.puts.empty());
  }
}

TEST_F(Console, LineFeedsAndReturnsGoToTheLeftMargin) {
  RecordingContext rc;
  // The margin differs from the starting x of 30, so a line feed that went back to the start of
  // the text would show. The feed also moves y from 5 to 25, and the return goes to x 8 without
  // changing y.
  gText.leftMargin = 8;
  rc.textPos = MPoint(30, 5);
  rc.vSend("ab\ncd\re");
  const std::vector<RecordingContext::Put> expected = {
      {30, 5, 'a'}, {38, 5, 'b'}, {8, 25, 'c'}, {16, 25, 'd'}, {8, 25, 'e'}};
  EXPECT_EQ(rc.puts, expected);
}

TEST_F(Console, DoubleByteCharactersTakeTwoBytesAndSixteenPixels) {
  RecordingContext rc;
  // The lead byte alone draws nothing; the character is put once its second byte arrives. The 'a'
  // then starts at 16 and leaves the position at 24.
  rc.vSend(sj("漢a"));
  const std::vector<RecordingContext::Put> expected = {{0, 0, 0x8ABF}, {16, 0, 'a'}};
  EXPECT_EQ(rc.puts, expected);
  EXPECT_EQ(rc.textPos.x, 24);
  EXPECT_EQ(gText.escapeState, 0);
}

TEST_F(Console, EscapeSequencesSetColoursAndTheRasterMode) {
  // A row gives the expected value of all three settings, so it also shows that a sequence leaves
  // the other two at their defaults of 15, 0 and 4.
  struct Case {
    const char* bytes;
    int32_t foreground, background, raster;
  };
  // The literals are split after \x1b because a hex escape takes in every hex digit that follows:
  // in "\x1bCf" the C and f would become part of the number.
  const Case cases[] = {
      {"\x1b" "Cf", 15, 0, 4},
      {"\x1b" "Ca", 10, 0, 4},
      {"\x1b" "CA", 10, 0, 4},
      {"\x1b" "B3", 15, 3, 4},
      {"\x1b" "M0", 15, 0, 0},
      {"\x1b" "M5", 15, 0, 5},
      {"\x1b" "M9", 15, 0, 4},  // no such raster mode: left as it was
      {"\x1b" "C?", 0, 0, 4},   // not a digit counts as 0
  };
  for (const Case& c : cases) {
    // Settings outlive a context because they are in gText, so without this a colour set by one
    // case would leak into the next.
    gText = MTextSettings{};
    RecordingContext rc;
    rc.vSend(c.bytes);
    // The + 1 skips the escape byte, which keeps the failure message readable.
    EXPECT_EQ(gText.foreground, c.foreground) << c.bytes + 1;
    EXPECT_EQ(gText.background, c.background) << c.bytes + 1;
    EXPECT_EQ(gText.rasterMode, c.raster) << c.bytes + 1;
    EXPECT_EQ(gText.escapeState, 0);
    EXPECT_TRUE(rc.puts.empty());
    EXPECT_EQ(rc.textPos.x, 0);
  }
}

TEST_F(Console, AnUnknownEscapeLetterEndsTheSequenceWithoutDrawing) {
  RecordingContext rc;
  // The X is swallowed with the escape, and the 'a' after it is ordinary text again, drawn at x 0.
  rc.vSend("\x1bXa");
  const std::vector<RecordingContext::Put> expected = {{0, 0, 'a'}};
  EXPECT_EQ(rc.puts, expected);
  EXPECT_EQ(gText.escapeState, 0);
}

TEST_F(Console, PrintCharsCountsColumnsWithTabsToMultiplesOfEight) {
  RecordingContext rc;
  // The 'a' takes column 1 and the tab then leads to column 8, past the limit of 3. The tab is
  // still sent, which puts x at 64, but the 'b' after it is not.
  rc.vPrintChars("a\tb", 3);
  const std::vector<RecordingContext::Put> expected = {{0, 0, 'a'}};
  EXPECT_EQ(rc.puts, expected);
  EXPECT_EQ(rc.textPos.x, 64);  // the tab was sent
  // A limit of zero columns sends nothing, not even the first character.
  rc.vPrintChars("xyz", 0);
  EXPECT_EQ(rc.puts.size(), 1u);
}

TEST_F(Console, PrintCharsNeverSplitsADoubleByteCharacter) {
  RecordingContext rc;
  // After the 'a' one column is left and the kanji needs two, so neither of its bytes is sent. A
  // lone lead byte would leave the console waiting and make it take the next 'b' as a second byte.
  rc.vPrintChars(sj("a漢").c_str(), 2);
  const std::vector<RecordingContext::Put> expected = {{0, 0, 'a'}};
  EXPECT_EQ(rc.puts, expected);
  EXPECT_EQ(gText.escapeState, 0);
  rc.vPrintChars("b", 5);
  EXPECT_EQ(rc.puts.back(), (RecordingContext::Put{8, 0, 'b'}));
}

TEST_F(Console, TextEndsAtItsZeroEvenInsideAnEscape) {
  RecordingContext rc;
  // Exactly as long as the text: a read past the zero would be caught.
  const std::vector<char> text = {'a', '\x1b', '\0'};
  rc.vPrintChars(text.data(), 100);
  EXPECT_EQ(rc.puts.size(), 1u);
  // The sequence stays open when the text ends: the console still waits for the letter after the
  // escape.
  EXPECT_EQ(gText.escapeState, 1);
}

TEST_F(Console, PrintfFormatsThroughTheConsoleTarget) {
  RecordingContext rc;
  // Text printed on gDrawContext is passed to this context instead, which is how the recorder sees
  // it.
  gText.consoleTarget = &rc;
  gDrawContext.vPrintf("%d!", 42);
  // The pointer has to be cleared before `rc` goes out of scope, or gText would keep pointing at a
  // dead object.
  gText.consoleTarget = nullptr;
  const std::vector<RecordingContext::Put> expected = {{0, 0, '4'}, {8, 0, '2'}, {16, 0, '!'}};
  EXPECT_EQ(rc.puts, expected);
}

TEST_F(Console, APrintedLineReachesTheWindowInOneCopy) {
  // Counting presents shows that the three glyphs of a string share one copy to the window instead
  // of causing one each.
  const int before = sh().presentCount();
  gDrawContext.vPrintChars("abc", 10);
  EXPECT_EQ(sh().presentCount(), before + 1);
  gDrawContext.vPrintf("%s", "xyz");
  EXPECT_EQ(sh().presentCount(), before + 2);
}

TEST(HexDigits, DigitsAndBothLetterCasesAnythingElseIsZero) {
  const std::pair<int32_t, int32_t> cases[] = {{'0', 0}, {'9', 9}, {'A', 10}, {'F', 15}, {'a', 10},
                                               {'f', 15}, {'G', 0}, {'g', 0},  {' ', 0},  {0x1B, 0}};
  for (auto [c, v] : cases) EXPECT_EQ(iHexDigitValue(c), v) << c;
}

// --- Glyphs on the surface --------------------------------------------------------------

TEST(Embolden, EachInkPixelAlsoInksItsLeftNeighbour) {
  // A wide row is two bytes read as one 16-bit value and joined with itself shifted left by one.
  // Row 0, 0x8001, gives 0x8003, as the leftmost pixel has no neighbour. Row 1, 0x0080, gives
  // 0x0180: the bit crosses into the first byte.
  uint8_t wide[32] = {};
  wide[0] = 0x80;
  wide[1] = 0x01;
  wide[2] = 0x00;
  wide[3] = 0x80;
  MDrawContext::vEmbolden(wide, false);
  EXPECT_EQ((std::vector<uint8_t>(wide, wide + 4)), (std::vector<uint8_t>{0x80, 0x03, 0x01, 0x80}));
  // With `true` a row is a single byte: 0x41 joined with 0x82 is 0xC3, and the top bit of 0x80 has
  // nowhere to go.
  uint8_t narrow[16] = {};
  narrow[0] = 0x41;
  narrow[15] = 0x80;
  MDrawContext::vEmbolden(narrow, true);
  EXPECT_EQ(narrow[0], 0xC3);
  EXPECT_EQ(narrow[15], 0x80);
}

using TextOnSurface = SurfaceTest;

// The ink of a glyph as drawn: true where the surface holds `ink`.
std::vector<bool> vInkAt(int32_t x, int32_t y, int32_t w, uint8_t ink) {
  // Pixels are listed row by row, in the same order as in vInkOf, so the two results can be
  // compared directly. Anything but `ink` counts as false, so a wrong background has to be checked
  // separately.
  std::vector<bool> out;
  for (int32_t r = 0; r < 16; ++r)
    for (int32_t c = 0; c < w; ++c) out.push_back(*pPixelAddress(x + c, y + r) == ink);
  return out;
}

std::vector<bool> vInkOf(const uint8_t* glyph, int32_t w) {
  std::vector<bool> out;
  const int32_t rowBytes = w / 8;
  // The highest bit is the leftmost pixel. In a 16-wide glyph, pixel 10 of row 3 is in byte 3 * 2
  // + 1 = 7 under the mask 0x20.
  for (int32_t r = 0; r < 16; ++r)
    for (int32_t c = 0; c < w; ++c) out.push_back((glyph[r * rowBytes + c / 8] & (0x80 >> (c % 8))) != 0);
  return out;
}

TEST_F(TextOnSurface, CharactersAreDrawnInTheTextColourOverTheSurface) {
  gDrawContext.vSetTextColours(14, 0, RASTER_TRANSPARENT);
  gDrawContext.vPutChar(4, 2, 'A');
  // The letter cell is 8 wide, so the kanji at x 12 starts right where the letter placed at 4
  // ends.
  gDrawContext.vPutChar(12, 2, 0x8ABF);
  uint8_t letter[16];
  uint8_t kanji[32];
  iRenderByteGlyph('A', letter);
  // vPutChar takes Shift-JIS while this renderer takes JIS, hence the conversion.
  iRenderJisGlyph(iSjisToJis(0x8ABF), kanji);
  EXPECT_EQ(vInkAt(4, 2, 8, 30), vInkOf(letter, 8));
  EXPECT_EQ(vInkAt(12, 2, 16, 30), vInkOf(kanji, 16));
  // Clear bits leave the surface in the transparent mode.
  for (int32_t x = 4; x < 28; ++x)
    for (int32_t y = 2; y < 18; ++y) ASSERT_TRUE(px(x, y) == 30 || px(x, y) == kPaper);
}

TEST_F(TextOnSurface, BoldAndOpaqueTextThroughTheConsole) {
  gText.bold = 1;
  // The three escapes choose raster mode 0, background 14 (stored as 30) and foreground 1 (stored
  // as 17) before the H is drawn.
  gDrawContext.vPrintChars("\x1b" "M0" "\x1b" "Be" "\x1b" "C1" "H", 20);
  uint8_t letter[16];
  iRenderByteGlyph('H', letter);
  MDrawContext::vEmbolden(letter, true);
  EXPECT_EQ(vInkAt(0, 0, 8, 17), vInkOf(letter, 8));
  // Opaque: every other pixel of the cell takes the background.
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 8; ++x) ASSERT_TRUE(px(x, y) == 17 || px(x, y) == 30) << x << "," << y;
  // Bold spreads to the left inside the cell, so the column right of it stays paper.
  EXPECT_EQ(px(8, 0), kPaper);
}

TEST_F(TextOnSurface, CustomGlyphsBeatTheFontOnTheScreen) {
  uint8_t custom[32];
  for (int i = 0; i < 32; ++i) custom[i] = static_cast<uint8_t>(i % 2 ? 0x0F : 0xF0);
  vStoreExternalGlyph(0x7621, custom);
  // The glyph is stored under its JIS code, but the context expects Shift-JIS, so the code is
  // converted back.
  gDrawContext.vPutChar(0, 0, iJisToSjis(0x7621));
  EXPECT_EQ(vInkAt(0, 0, 16, 31), vInkOf(custom, 16));
}

// --- Context set-up ---------------------------------------------------------------------

using Context = SurfaceTest;

TEST_F(Context, ResetGivesTheWholeScreenAndTheStartSettings) {
  // The values are first moved away from their start settings, so that the reset has something to
  // undo.
  gDrawContext.vSetOrigin(5, 5);
  gDrawContext.vSetClip(MRect(1, 1, 2, 2));
  gDrawContext.textPos = MPoint(9, 9);
  gText.bold = 1;
  vSetColourMode(COLOUR_MODE_256);
  gDrawContext.vReset();
  EXPECT_TRUE(bRectsEqual(gDrawContext.screen, MRect(0, 0, kW, kH)));
  EXPECT_TRUE(bRectsEqual(gDrawContext.clip, MRect(0, 0, kW, kH)));
  EXPECT_EQ(gDrawContext.origin.x, 0);
  EXPECT_EQ(gDrawContext.textPos.x, 0);
  EXPECT_EQ(gText.bold, 0);
  EXPECT_EQ(gText.colourMode, 3);
  EXPECT_EQ(gSurface->colourMode, COLOUR_MODE_16);
  // The surface keeps inclusive corners while MRect keeps a width, hence the - 1.
  EXPECT_EQ(gSurface->clipX2, kW - 1);
}

TEST_F(Context, ClipIsAbsoluteWhateverTheOrigin) {
  gDrawContext.vSetOrigin(10, 4);
  gDrawContext.vSetClip(MRect(12, 5, 3, 2));
  EXPECT_EQ((std::vector<int32_t>{gSurface->clipX1, gSurface->clipY1, gSurface->clipX2,
                                  gSurface->clipY2}),
            (std::vector<int32_t>{12, 5, 14, 6}));
  // The origin moves this box to 10,4 - 30,24, which covers the whole clip, so exactly the clip's
  // area must be filled.
  gDrawContext.vBox(0, 0, 20, 20, BOX_FILLED);
  EXPECT_TRUE(bOnlyRect(12, 5, 3, 2, 31, kPaper));
}

TEST_F(Context, AnEmptyClipTurnsAllDrawingOffUntilANonEmptyOneIsSet) {
  const uint8_t image[4] = {0x11, 0x11, 0x11, 0x11};
  const uint8_t bits[2] = {0xFF, 0xFF};
  // One side of zero is enough to make the clip empty, whatever the other side is.
  gDrawContext.vSetClip(MRect(0, 0, 0, 5));
  gDrawContext.vBox(0, 0, 10, 10, BOX_FILLED);
  gDrawContext.vLine(0, 0, 10, 10, 0xFFFF);
  gDrawContext.vPutMonoBitmap(0, 0, 8, 2, bits);
  gDrawContext.vPutChar(0, 0, 'A');
  EXPECT_EQ(gDrawContext.iPutImage(0, 0, 2, 2, image), 0);
  // A rectangle without area makes this a check that the whole surface is still paper.
  EXPECT_TRUE(bOnlyRect(0, 0, 0, 0, kPaper, kPaper));

  gDrawContext.vSetClip(MRect(0, 0, kW, kH));
  EXPECT_EQ(gDrawContext.iPutImage(0, 0, 2, 2, image), 1);
  EXPECT_EQ(px(0, 0), 17);
}

TEST_F(Context, ASavedStateRestoresOriginClipAndMouseOrigin) {
  gDrawContext.vSetOrigin(5, 6);
  gDrawContext.vSetClip(MRect(1, 2, 3, 4));
  gMouseOrigin = MPoint(7, 8);
  MDrawingState* saved = pSaveDrawingState();
  ASSERT_NE(saved, nullptr);
  gDrawContext.vSetOrigin(0, 0);
  // An empty clip also turns drawing off, so the restore has to turn it on again as well as bring
  // back the rectangle.
  gDrawContext.vSetClip(MRect(0, 0, 0, 0));
  gMouseOrigin = MPoint(0, 0);
  vRestoreDrawingState(saved);
  EXPECT_EQ(gDrawContext.origin.x, 5);
  // The origin is held by the context and by the surface, and the restore must set both.
  EXPECT_EQ(gSurface->originY, 6);
  EXPECT_TRUE(bRectsEqual(gDrawContext.clip, MRect(1, 2, 3, 4)));
  EXPECT_EQ(gSurface->clipX2, 3);
  EXPECT_EQ(gText.drawingEnabled, 1);
  EXPECT_EQ(gMouseOrigin.y, 8);
  // Restoring from null must be accepted.
  vRestoreDrawingState(nullptr);
}

TEST_F(Context, ImagesGoThroughTheContextOrigin) {
  vSetColourMode(COLOUR_MODE_256);
  vFillAll(0);
  const uint8_t image[4] = {1, 2, 3, 4};
  gDrawContext.vSetOrigin(10, 10);
  gDrawContext.vPutImage(MRect(1, 1, 2, 2), image);
  EXPECT_EQ(px(11, 11), 1);
  EXPECT_EQ(px(12, 12), 4);
  uint8_t back[4] = {};
  // Reading goes through the same origin as writing, so the same rectangle returns the same four
  // bytes.
  EXPECT_EQ(gDrawContext.pGetImage(MRect(1, 1, 2, 2), back), back);
  EXPECT_EQ((std::vector<uint8_t>(back, back + 4)), (std::vector<uint8_t>{1, 2, 3, 4}));
}

// --- Mouse -----------------------------------------------------------------------------

using Mouse = SurfaceTest;

TEST_F(Mouse, PositionIsRelativeToTheMouseOrigin) {
  sh().queueMouseMove(20, 10);
  // The origin is set after the move was queued and still counts, giving 20 - 5 = 15 and 10 - 3 =
  // 7.
  gMouseOrigin = MPoint(5, 3);
  const MPoint p = gMouse.pPosition();
  EXPECT_EQ(p.x, 15);
  EXPECT_EQ(p.y, 7);
  const MPoint s = gMouse.pScreenPosition();
  EXPECT_EQ(s.x, 20);
  EXPECT_EQ(s.y, 10);
  sh().queueMouseDown(20, 10);
  EXPECT_TRUE(gMouse.bLeftDown());
  EXPECT_FALSE(gMouse.bRightDown());
}

TEST_F(Mouse, HidingAndShowingOnlyCount) {
  EXPECT_EQ(gMouse.hideCount, 1);
  gMouse.vShowPointer();
  // The count is 1 at the start and stops at 0. If this second call took it to -1, the single hide
  // below would give 0 instead of 1.
  gMouse.vShowPointer();
  EXPECT_EQ(gMouse.hideCount, 0);
  gMouse.vHidePointer();
  EXPECT_EQ(gMouse.hideCount, 1);
}

}  // namespace
}  // namespace zmtest
