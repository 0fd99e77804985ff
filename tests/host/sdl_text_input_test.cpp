// Japanese text entry on the SDL back-end, without a display: SDL's editing and
// text events become the composition (code page 932) and committed character
// events, the second byte of a character can be taken on its own, and the caret
// and the composition are drawn over the picture without touching the game's
// pixels.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/scripted/scripted_host.h"
#include "host/sdl/sdl_host.h"
#include "host/text.h"

namespace {

// Each test gets a shown 768 x 512 window on SDL's dummy drivers. Input is pushed into SDL's own
// event queue and takes effect when the test polls the host.
class SdlTextInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // SDL reads the driver names when it initialises, so the variables are set before the host is
    // built.
    sdl = std::make_unique<host::SdlHost>(folder.root());
    ASSERT_TRUE(sdl->createMainWindow("test"));
    sdl->resizeWindow(kW, kH);
    sdl->showMainWindow();
    // Creating and showing the window may queue events of its own. They are taken out here so that
    // a test's first poll meets its own input.
    std::vector<host::Event> drained;
    host::Event e;
    while (sdl->pollEvent(e)) drained.push_back(e);
  }

  // SDL's text field has a fixed size. Copying at most one byte less into a zeroed event keeps the
  // terminator; longer text would be cut, so the strings here stay short.
  static void vPushEditing(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    std::strncpy(e.edit.text, utf8, sizeof e.edit.text - 1);
    SDL_PushEvent(&e);
  }
  // Stands for text the input method has finished with, where vPushEditing stands for text still
  // being composed.
  static void vPushCommit(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    SDL_PushEvent(&e);
  }

  // A plain picture in one colour.
  void vPresentPlain() {
    // Every pixel has index 5, so a red value of 10 read back later means that nothing is drawn
    // there.
    std::vector<uint8_t> bits(static_cast<size_t>(kW) * kH, 5);
    host::Rgb palette[256] = {};
    palette[5] = {10, 20, 30};
    sdl->present(bits.data(), kW, kW, kH, palette, 0, 0, kW, kH);
  }

  // Three bytes per pixel, rows of kW: 100, 200 lies at byte (200 * 768 + 100) * 3 = 461100. The
  // pointer goes into the caller's vector and must not be used after that vector is filled again.
  const uint8_t* pRgbAt(const std::vector<uint8_t>& rgb, int x, int y) const {
    return &rgb[(static_cast<size_t>(y) * kW + x) * 3];
  }

  static constexpr int kW = 768, kH = 512;
  // Declared before sdl, so the folder is still there while the host is destroyed.
  host::ScriptedHost folder;  // only for a temporary installation folder
  std::unique_ptr<host::SdlHost> sdl;
};

TEST_F(SdlTextInputTest, EditingEventsBecomeTheCompositionWhileTheInputMethodIsOpen) {
  // The same text is pushed closed and then open, so the open state alone makes the difference.
  vPushEditing("ひめ");
  host::Event e;
  while (sdl->pollEvent(e)) {
  }
  EXPECT_EQ(sdl->compositionText(), "") << "closed: no composition";

  sdl->setTextInputOpen(true);
  EXPECT_TRUE(sdl->textInputOpen());
  vPushEditing("ひめ");
  // The composition changes inside pollEvent, so the queue must be run dry before compositionText
  // is read.
  while (sdl->pollEvent(e)) {
  }
  EXPECT_EQ(sdl->compositionText(), host::utf8ToSjis("ひめ"));

  // One commit becomes three character events: the two bytes of the double-byte character, then
  // 'a'. The poll takes the first, and takeCharEvent takes the others one at a time until it
  // returns false.
  vPushCommit("姫a");
  ASSERT_TRUE(sdl->pollEvent(e));
  EXPECT_EQ(e.kind, host::EventKind::Char);
  const std::string committed = host::utf8ToSjis("姫");
  // char may be signed, and a lead byte above 0x7f would then compare as negative; event codes are
  // the unsigned byte.
  EXPECT_EQ(e.code, static_cast<uint8_t>(committed[0]));
  int second = 0;
  ASSERT_TRUE(sdl->takeCharEvent(second));
  EXPECT_EQ(second, static_cast<uint8_t>(committed[1]));
  EXPECT_EQ(sdl->compositionText(), "") << "committing ends the composition";
  ASSERT_TRUE(sdl->takeCharEvent(second));
  EXPECT_EQ(second, 'a');
  EXPECT_FALSE(sdl->takeCharEvent(second));

  sdl->setTextInputOpen(false);
  EXPECT_FALSE(sdl->textInputOpen());
}

TEST_F(SdlTextInputTest, ModesAreKept) {
  // The two values differ, so returning them in the wrong order would fail.
  sdl->setTextInputModes(0x0019, 0x0008);
  int conversion = 0, sentence = 0;
  sdl->textInputModes(conversion, sentence);
  EXPECT_EQ(conversion, 0x0019);
  EXPECT_EQ(sentence, 0x0008);
}

TEST_F(SdlTextInputTest, TheCaretIsDrawnOverThePictureAndGoesAgain) {
  vPresentPlain();
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(sdl->readPixels(rgb, w, h));
  const uint8_t* plain = pRgbAt(rgb, 100, 200);
  EXPECT_EQ(plain[0], 10);

  // The caret covers columns 100 to 107 and rows 200 to 215. The point 103, 207 lies inside, while
  // column 108 and row 216 are the first ones outside.
  sdl->setTextCaret(true, 100, 200, 8, 16);
  ASSERT_TRUE(sdl->readPixels(rgb, w, h));
  const uint8_t* inverted = pRgbAt(rgb, 103, 207);
  // The caret inverts what is under it: 10, 20, 30 becomes 245, 235, 225.
  EXPECT_EQ(inverted[0], 255 - 10);
  EXPECT_EQ(inverted[1], 255 - 20);
  EXPECT_EQ(inverted[2], 255 - 30);
  EXPECT_EQ(pRgbAt(rgb, 108, 207)[0], 10) << "one cell wide";
  EXPECT_EQ(pRgbAt(rgb, 103, 216)[0], 10) << "one cell high";

  sdl->setTextCaret(false, 0, 0, 0, 0);
  ASSERT_TRUE(sdl->readPixels(rgb, w, h));
  EXPECT_EQ(pRgbAt(rgb, 103, 207)[0], 10) << "the game's picture was never changed";
}

TEST_F(SdlTextInputTest, TheCompositionIsShownAtItsPlace) {
  host::GlyphCell cell;
  const std::string a = host::utf8ToSjis("あ");
  // Drawn only to find out whether a font is present; the cell itself is not used.
  if (!sdl->renderGlyph(host::Face::Gothic, reinterpret_cast<const uint8_t*>(a.data()), 2, cell)) {
    GTEST_SKIP() << "no Japanese font installed";
  }
  vPresentPlain();
  sdl->setTextInputOpen(true);
  // The position is the top-left corner of the text, and one double-byte character fills 16 x 16
  // pixels from there, the square counted below.
  sdl->setCompositionPosition(200, 100);
  vPushEditing("あ");
  host::Event e;
  while (sdl->pollEvent(e)) {
  }
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(sdl->readPixels(rgb, w, h));
  int white = 0, black = 0;
  for (int y = 100; y < 116; ++y) {
    for (int x = 200; x < 216; ++x) {
      const uint8_t* p = pRgbAt(rgb, x, y);
      white += p[0] == 255 && p[1] == 255 && p[2] == 255;
      black += p[0] == 0 && p[1] == 0 && p[2] == 0;
    }
  }
  // Of 256 pixels, the limits ask for a mostly light box with some ink, so they do not depend on
  // one font's exact shapes.
  EXPECT_GT(white, 100) << "the composition's box";
  EXPECT_GT(black, 10) << "and its text";
  // Column 220 is past the single cell, which ends at 215, so the plain picture must show.
  EXPECT_EQ(pRgbAt(rgb, 220, 108)[0], 10) << "nothing beyond it";
}

}  // namespace
