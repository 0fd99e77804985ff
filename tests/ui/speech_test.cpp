// The speech window: balloon fitting for each tail direction, the window's size and
// place (with and without a face, by anchor corner and area), the tail's place, the
// painting of a balloon, and the pauses vShowSpeech takes by its flags.

#include <gtest/gtest.h>

#include <string>

#include "platform/draw_context.h"
#include "tests/ui/dialogs_fixture.h"
#include "ui/game_services.h"

namespace zmtest {
namespace {

// Puts speeches into the global gSpeechWindow and compares the resulting sizes, positions and
// pixels with figures worked out by hand. SpeechTest::vSpeak converts a text to Shift-JIS and
// opens the window; the test then reads its rect and origin and closes it before the next speech.
// The measuring, tail and balloon tests bypass the window and call those functions directly, while
// the last test runs the blocking vShowSpeech against the scripted clock. Rectangles are compared
// as text, so that a failure prints both in full.
std::string sRect(const MRect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
         std::to_string(r.h);
}

class SpeechTest : public DialogTest {
 protected:
  // The zero-sized default area stands for the whole 768 x 512 screen: the face test below expects
  // its window centred on those sizes.
  void vSpeak(const char* text, int32_t kind, int32_t x, int32_t y, MCommander* face,
              int32_t anchor = SPEECH_ANCHOR_TOP_LEFT, const MRect& area = MRect(0, 0, 0, 0)) {
    const std::string sjis = sj(text);
    gSpeechWindow.vSetSpeech(sjis.c_str(), kind, x, y, face, kSpeechWidth, kSpeechHeight,
                             kSpeechDefault, 0, anchor, area);
  }
};

TEST_F(SpeechTest, ABalloonIsFittedToItsTextByItsKind) {
  // Box (100, 50, 200, 80); the text "あいう\nab" is two lines, the longest 6 bytes.
  struct Case {
    int32_t kind;
    MRect fitted;
  } cases[] = {
      // 17 x 2 + 7 = 41 high, 8 x 6 + 24 = 72 wide, centred on the height.
      {SPEECH_TAIL_LEFT, MRect(100, 50 + (80 - 41) / 2, 72, 41)},
      // The same, flush with the box's right edge.
      {SPEECH_TAIL_RIGHT, MRect(100 + 200 - 72, 50 + (80 - 41) / 2, 72, 41)},
      // 8 higher for the tail and 8 x 6 + 16 = 64 wide, centred on the width.
      {SPEECH_TAIL_UP, MRect(100 + (200 - 64) / 2, 50, 64, 49)},
      // The same, flush with the bottom.
      {SPEECH_TAIL_DOWN, MRect(100 + (200 - 64) / 2, 50 + 80 - 49, 64, 49)},
  };
  // The width is counted in bytes, so the conversion matters: あいう is 6 bytes in Shift-JIS but 9 in
  // UTF-8, which would give 8 x 9 + 24 = 96 instead of 72.
  const std::string text = sj("あいう\nab");
  for (const Case& c : cases) {
    // The box is set anew for each case because vMeasureText overwrites all four values with the
    // fitted ones. Halves are cut by integer division: (80 - 41) / 2 is 19, so y becomes 69.
    int32_t x = 100, y = 50, w = 200, h = 80;
    MSpeechWindow::vMeasureText(x, y, w, h, text.c_str(), c.kind);
    EXPECT_EQ(sRect(MRect(x, y, w, h)), sRect(c.fitted)) << "kind " << c.kind;
  }
  // Four different values, so that a swapped or altered one shows.
  int32_t x = 1, y = 2, w = 3, h = 4;
  MSpeechWindow::vMeasureText(x, y, w, h, "", SPEECH_TAIL_LEFT);
  EXPECT_EQ(sRect(MRect(x, y, w, h)), sRect(MRect(1, 2, 3, 4))) << "no text changes nothing";
  // The box is still 1, 2, 3, 4. One line needs 17 + 7 = 24, so the balloon outgrows a box only 4
  // high instead of being cut to it.
  MSpeechWindow::vMeasureText(x, y, w, h, sj("あ").c_str(), SPEECH_TAIL_LEFT);
  EXPECT_EQ(h, 24) << "a balloon is at least 24 high";
}

TEST_F(SpeechTest, AWindowWithAFaceMakesRoomForThePortraitAndName) {
  vSpeak("はい", SPEECH_TAIL_LEFT, kSpeechDefault, kSpeechDefault, pFakeFace());
  ASSERT_TRUE(gSpeechWindow.bShown());
  // The face adds 80 to the plain width of 272 and 56 to the plain height of 80.
  EXPECT_EQ(gSpeechWindow.rect.w, 352);
  EXPECT_EQ(gSpeechWindow.rect.h, 136);
  // Only x is rounded, to the nearest multiple of 8: (768 - 352) / 2 = 208, and (208 + 4) & ~7
  // stays 208.
  EXPECT_EQ(gSpeechWindow.origin.x, ((768 - 352) / 2 + 4) & ~7);
  EXPECT_EQ(gSpeechWindow.origin.y, (512 - 136) / 2);
  // Stops the test here when no portrait was drawn, since back() on an empty list is undefined.
  ASSERT_FALSE(FakeDialogGame::portraits.empty());
  EXPECT_EQ(FakeDialogGame::portraits.back(), std::make_pair(8, 28));
  gSpeechWindow.vClose();
  EXPECT_EQ(gSpeechWindow.sText(), nullptr);

  // Without this, back() could still report the portrait of the first speech.
  FakeDialogGame::portraits.clear();
  vSpeak("はい", SPEECH_TAIL_RIGHT, kSpeechDefault, kSpeechDefault, pFakeFace());
  ASSERT_FALSE(FakeDialogGame::portraits.empty());
  // The portrait changes sides with the tail: x is 280 here against 8 for a left tail.
  EXPECT_EQ(FakeDialogGame::portraits.back(), std::make_pair(352 - 72, 28));
  gSpeechWindow.vClose();
}

TEST_F(SpeechTest, AWindowWithoutAFaceIsTheBalloonAlone) {
  // A long line outgrows the default 272 x 80.
  const std::string longLine(40, 'a');
  vSpeak(longLine.c_str(), SPEECH_TAIL_LEFT, 0, 0, nullptr);
  // Width and height grow independently: 344 exceeds 272, while one line leaves the height at 80.
  // The five lines below do the reverse, with 92 high and 272 wide.
  EXPECT_EQ(gSpeechWindow.rect.w, 8 * 40 + 24);
  EXPECT_EQ(gSpeechWindow.rect.h, 80);
  gSpeechWindow.vClose();
  vSpeak("a\nb\nc\nd\ne", SPEECH_TAIL_LEFT, 0, 0, nullptr);
  EXPECT_EQ(gSpeechWindow.rect.w, 272);
  EXPECT_EQ(gSpeechWindow.rect.h, 17 * 5 + 7);
  EXPECT_TRUE(FakeDialogGame::portraits.empty());
  gSpeechWindow.vClose();

  // The face pointer passed next is not null, so only this answer can keep the width from growing
  // by 80.
  gGameServices.dialogs.faceIsNone = [](MCommander*) { return true; };
  vSpeak("a", SPEECH_TAIL_LEFT, 0, 0, pFakeFace());
  EXPECT_EQ(gSpeechWindow.rect.w, 272) << "the none record is no face";
  gSpeechWindow.vClose();
}

TEST_F(SpeechTest, ThePositionCountsFromTheAnchorCornerOfTheArea) {
  // None of the area's edges lie on the screen's edges, so an offset counted from the screen would
  // give other numbers.
  const MRect area(96, 48, 480, 320);
  struct Case {
    int32_t anchor;
    // Offsets run inwards from the anchor corner: at the bottom right, 16 and 20 give x = 576 - 16
    // - 272 = 288 and y = 368 - 80 - 20 = 268. With kSpeechDefault even that anchor gives the
    // middle of the area.
    int32_t x, y;
    MPoint at;
  } cases[] = {
      {SPEECH_ANCHOR_TOP_LEFT, 16, 20, MPoint(96 + 16, 48 + 20)},
      {SPEECH_ANCHOR_BOTTOM_LEFT, 16, 20, MPoint(96 + 16, 48 + 320 - 80 - 20)},
      {SPEECH_ANCHOR_TOP_RIGHT, 16, 20, MPoint(96 + 480 - 16 - 272, 48 + 20)},
      {SPEECH_ANCHOR_BOTTOM_RIGHT, 16, 20, MPoint(96 + 480 - 16 - 272, 48 + 320 - 80 - 20)},
      {SPEECH_ANCHOR_BOTTOM_RIGHT, kSpeechDefault, kSpeechDefault,
       MPoint(96 + (480 - 272) / 2, 48 + (320 - 80) / 2)},
  };
  for (const Case& c : cases) {
    vSpeak("a", SPEECH_TAIL_LEFT, c.x, c.y, nullptr, c.anchor, area);
    EXPECT_EQ(gSpeechWindow.origin.x, (c.at.x + 4) & ~7) << "anchor " << c.anchor;
    EXPECT_EQ(gSpeechWindow.origin.y, c.at.y) << "anchor " << c.anchor;
    gSpeechWindow.vClose();
  }
}

TEST_F(SpeechTest, TheTailStandsWhereGivenOnlyWhenItFits) {
  struct Case {
    // The tail moves along the height for left and right and along the width for up and down. A
    // given place counts from 8 to side - 16; outside that, the default is 8 plus 75 or 50 percent
    // of side - 24. For a side of 48 the limits are 8 and 32 and the default is 8 + 18 = 26.
    int32_t w, h, kind, given, expected;
  } cases[] = {
      {100, 48, SPEECH_TAIL_LEFT, 4, 8 + 24 * 75 / 100},  // 26
      {100, 48, SPEECH_TAIL_LEFT, 10, 10},
      {100, 48, SPEECH_TAIL_RIGHT, 32, 32},
      {100, 48, SPEECH_TAIL_RIGHT, 33, 26},  // beyond side - 16
      {100, 48, SPEECH_TAIL_UP, kSpeechDefault, 8 + 76 * 50 / 100},
      {100, 48, SPEECH_TAIL_DOWN, 84, 84},
      {100, 10, SPEECH_TAIL_LEFT, 8, 8},  // a short side: the default is 8
  };
  for (const Case& c : cases) {
    EXPECT_EQ(iBalloonTailPosition(c.w, c.h, c.kind, c.given), c.expected)
        << c.w << " x " << c.h << " kind " << c.kind << " given " << c.given;
  }
}

TEST_F(SpeechTest, TheBalloonIsDrawnFromCornersEdgesTailAndFill) {
  // With the origin at 0 and the full clip, balloon coordinates equal the screen coordinates that
  // iPixel reads.
  gDrawContext.vSetOrigin(0, 0);
  gDrawContext.vSetClip(MRect(0, 0, 768, 512));
  // "ab" in a box of kind 0: fitted to 40 x 24 at (100, 200 + (48 - 24) / 2).
  vDrawSpeechBalloon(100, 200, 300, 48, SPEECH_TAIL_LEFT, "ab", kSpeechDefault, 0);
  const int32_t x = 100, y = 212, w = 40, h = 24;
  // The left 8 columns of the fitted box are left to the tail, so the frame covers columns 108 to
  // 139 and rows 212 to 235. right = 132 and bottom = 228 are where the last 8 x 8 corners start.
  const int32_t left = x + 8, top = y, right = left + w - 16, bottom = top + h - 8;
  EXPECT_TRUE(bShowsPicture(BALLOON_TOP_LEFT, left, top, true));
  EXPECT_TRUE(bShowsPicture(BALLOON_TOP_RIGHT, right, top, true));
  EXPECT_TRUE(bShowsPicture(BALLOON_BOTTOM_LEFT, left, bottom, true));
  EXPECT_TRUE(bShowsPicture(BALLOON_BOTTOM_RIGHT, right, bottom, true));
  EXPECT_EQ(iPixel(left + 9, top), 16) << "top edge";
  EXPECT_EQ(iPixel(left + 9, bottom + 7), 16) << "bottom edge";
  EXPECT_EQ(iPixel(left, top + 8), 16) << "left edge";
  EXPECT_EQ(iPixel(right + 7, top + 8), 16) << "right edge";
  EXPECT_EQ(iPixel(left + 2, top + 8), 23) << "fill";
  EXPECT_EQ(iPixel(right + 6, top + 9), 23) << "fill";
  // The height of 24 leaves 24 - 24 = 0 to share out, so t is 8 and the tail starts at row 220.
  const int32_t t = iBalloonTailPosition(w, h, SPEECH_TAIL_LEFT, kSpeechDefault);
  EXPECT_TRUE(bShowsPicture(BALLOON_TAIL, x + 1, y + t, true));
  // Counting ink avoids depending on glyph shapes. The square covers columns 116 to 131 and rows
  // 216 to 231, clear of the frame's lines in the same colour 16.
  int32_t ink = 0;
  for (uint8_t p : pixels(MRect(left + 8, top + 4, 16, 16))) ink += p == 16;
  EXPECT_GT(ink, 0) << "the text from (left + 8, top + 4)";
}

TEST_F(SpeechTest, ShowingASpeechPausesByItsFlags) {
  struct Case {
    uint16_t flags;
    int32_t ticks;
  } cases[] = {
      {0, 0},
      {SPEECH_PAUSE, 96},
      {SPEECH_PAUSE_FIRST, 96},
      {SPEECH_PAUSE_FIRST | SPEECH_PAUSE, 192},
      {SPEECH_PAUSE_FIRST | SPEECH_PAUSE_LIVE | SPEECH_PAUSE, 191},  // the live pause counts events
  };
  for (const Case& c : cases) {
    // Stays false with flags 0, because the call returns before the first tick at which the window
    // could be looked at.
    bool shownDuringPause = false;
    vAtTick(1, [&] { shownDuringPause = gSpeechWindow.bShown(); });
    const int32_t ticks = iTicksTaken([&] {
      vShowSpeech(pFakeFace(), sj("参る").c_str(), c.flags, kSpeechDefault, kSpeechDefault,
                  SPEECH_TAIL_LEFT, SPEECH_ANCHOR_TOP_LEFT, MRect(0, 0, 0, 0));
    });
    // One tick either way is accepted, so an expected 192 passes with 191 to 193.
    EXPECT_GE(ticks, c.ticks - 1) << std::hex << c.flags;
    EXPECT_LE(ticks, c.ticks + 1) << std::hex << c.flags;
    EXPECT_EQ(shownDuringPause, c.ticks > 0) << std::hex << c.flags;
    EXPECT_FALSE(gSpeechWindow.bShown());
    EXPECT_EQ(gSpeechWindow.sText(), nullptr);
  }
  // SPEECH_PAUSE is set and still no tick passes, so an empty text skips the pause as well as the
  // window.
  EXPECT_EQ(iTicksTaken([] {
              vShowSpeech(nullptr, "", SPEECH_PAUSE, 0, 0, 0, 0, MRect(0, 0, 0, 0));
            }),
            0)
      << "an empty speech shows nothing";
}

}  // namespace
}  // namespace zmtest
