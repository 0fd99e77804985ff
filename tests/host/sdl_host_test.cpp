#include "host/sdl/sdl_host.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/common/key_store.h"
#include "host/common/system_places.h"
#include "host/scripted/scripted_host.h"
#include "host/text.h"

namespace {

// The SDL back-end end to end, without a display: a window, an 8-bit surface with
// Japanese text drawn from real glyphs, a palette, and the colours read back.
TEST(SdlHostSmoke, PresentsAnEightBitSurfaceThroughThePalette) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  host::ScriptedHost folder;  // only for a temporary installation folder
  host::SdlHost sdl(folder.root());
  ASSERT_TRUE(sdl.createMainWindow(host::utf8ToSjis("斬丸　テスト")));
  // The window's size holds the menu bar above the picture.
  sdl.resizeWindow(768, 512 + sdl.menuBarHeight());
  int cw = 0, ch = 0;
  sdl.clientSize(cw, ch);
  ASSERT_EQ(cw, 768);
  ASSERT_EQ(ch, 512);
  sdl.showMainWindow();

  // A bottom-up surface with the 16-row margin below the visible rows, as the
  // platform keeps it: visible row y is memory row (h + 15 - y).
  constexpr int kW = 768, kH = 512, kBack = 10, kInk = 200;
  std::vector<uint8_t> bits(static_cast<size_t>(kW) * (kH + 16), kBack);
  auto pixel = [&](int x, int y) -> uint8_t& {
    return bits[static_cast<size_t>(kH + 15 - y) * kW + x];
  };
  const std::string text = host::utf8ToSjis("戦国の世");
  int inked = 0;
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    host::GlyphCell cell;
    if (!sdl.renderGlyph(host::Face::Mincho, reinterpret_cast<const uint8_t*>(&text[i]), 2, cell)) {
      GTEST_SKIP() << "no Japanese font installed";
    }
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        if (cell.rows[y][x >> 3] & (0x80 >> (x & 7))) {
          pixel(300 + static_cast<int>(i) * 8 + x, 250 + y) = kInk;
          ++inked;
        }
      }
    }
  }
  ASSERT_GT(inked, 100);

  host::Rgb palette[256];
  for (int i = 0; i < 256; ++i) palette[i] = {static_cast<uint8_t>(i), 1, 2};
  palette[kBack] = {0, 0, 96};
  palette[kInk] = {255, 224, 0};
  const uint8_t* top = &pixel(0, 0);
  sdl.present(top, -kW, kW, kH, palette, 0, 0, kW, kH);

  auto expectPicture = [&](host::Rgb inkColour) {
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(sdl.readPixels(rgb, w, h));
    ASSERT_EQ(w, kW);
    ASSERT_EQ(h, kH);
    int wrong = 0;
    for (int y = 0; y < kH; ++y) {
      for (int x = 0; x < kW; ++x) {
        const host::Rgb want = pixel(x, y) == kInk ? inkColour : palette[kBack];
        const uint8_t* got = &rgb[(static_cast<size_t>(y) * kW + x) * 3];
        wrong += got[0] != want.r || got[1] != want.g || got[2] != want.b;
      }
    }
    EXPECT_EQ(wrong, 0);
  };
  expectPicture(palette[kInk]);

  // A palette change recolours the whole window, even when only one pixel is sent.
  palette[kInk] = {0, 255, 0};
  sdl.present(top, -kW, kW, kH, palette, 0, 0, 1, 1);
  expectPicture(palette[kInk]);

  host::Event e;
  for (int i = 0; i < 100 && sdl.pollEvent(e); ++i) {
  }
  sdl.destroyMainWindow();
  EXPECT_FALSE(sdl.mainWindowExists());
}

// A question nobody could see is not answered Yes; other boxes keep their first
// button. Without a display no box can be shown.
TEST(SdlHostBoxes, AQuestionThatCannotBeShownIsNotAnswered) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string display, wayland;
  const bool hadDisplay = std::getenv("DISPLAY") != nullptr;
  const bool hadWayland = std::getenv("WAYLAND_DISPLAY") != nullptr;
  if (hadDisplay) display = std::getenv("DISPLAY");
  if (hadWayland) wayland = std::getenv("WAYLAND_DISPLAY");
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  {
    host::ScriptedHost folder;
    host::SdlHost sdl(folder.root());
    EXPECT_EQ(sdl.messageBox("c", "q", host::MessageBoxButtons::YesNo, host::MessageBoxIcon::Warning),
              host::MessageBoxAnswer::None);
    EXPECT_EQ(sdl.messageBox("c", "t", host::MessageBoxButtons::Ok, host::MessageBoxIcon::Error),
              host::MessageBoxAnswer::Ok);
    EXPECT_EQ(sdl.messageBox("c", "r", host::MessageBoxButtons::RetryCancel), host::MessageBoxAnswer::Cancel);
  }
  if (hadDisplay) ::setenv("DISPLAY", display.c_str(), 1);
  if (hadWayland) ::setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
}

TEST(SdlHostSystemPlaces, LocksKeysAndProgramsLiveInTheSystemFolder) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  host::ScriptedHost folder;
  host::SdlHost sdl(folder.root() / "install");
  std::filesystem::create_directories(folder.root() / "install");
  const auto system = folder.root() / "system";
  sdl.setSystemFolder(system);

  // The game's lock: looked at without being made, held while the game holds it.
  EXPECT_FALSE(sdl.instanceLockHeld(host::kInstanceLockName));
  EXPECT_FALSE(std::filesystem::exists(folder.root() / "install" / host::kInstanceLockName));
  ASSERT_TRUE(sdl.takeInstanceLock(host::kInstanceLockName));
  EXPECT_TRUE(sdl.instanceLockHeld(host::kInstanceLockName));

  ASSERT_TRUE(sdl.takeSystemLock("unVEXAMutex"));
  host::HeldLocks other;
  EXPECT_FALSE(other.take(system, "unVEXAMutex"));
  sdl.releaseSystemLock("unVEXAMutex");
  EXPECT_TRUE(other.take(system, "unVEXAMutex"));

  std::string programs;
  ASSERT_TRUE(sdl.programsFolder(programs));
  EXPECT_EQ(programs, (system / host::kProgramsFolderName).string());

  host::KeyStore store(system / host::kKeyStoreFileName);
  ASSERT_TRUE(store.create(host::RegistryRoot::CurrentUser, "Software\\VEXA\\Game"));
  std::string name;
  EXPECT_EQ(sdl.registrySubkey(host::RegistryRoot::CurrentUser, "Software\\VEXA", 0, name), host::RegistryEnum::Found);
  EXPECT_EQ(name, "Game");
  EXPECT_TRUE(sdl.deleteRegistryKey(host::RegistryRoot::CurrentUser, "Software\\VEXA\\Game"));
  EXPECT_FALSE(sdl.registryKeyExists(host::RegistryRoot::CurrentUser, "Software\\VEXA\\Game"));

  std::string self;
  ASSERT_TRUE(sdl.programPath(self));
  EXPECT_TRUE(std::filesystem::exists(self));
}

// The window resized by the player: the picture shows below the menu bar at the
// largest whole factor that fits, centred there; the bar keeps its height; a click
// falls on the game pixel under it.
TEST(SdlHostWindow, APictureEnlargedByWholeStepsBelowABarOfFixedHeight) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  host::ScriptedHost folder;
  host::SdlHost sdl(folder.root());
  ASSERT_TRUE(sdl.createMainWindow("test"));
  if (sdl.scale() != 1) GTEST_SKIP() << "the dummy display is not the expected 1024 x 768";
  constexpr int kW = 768, kH = 512, kBar = 20;
  ASSERT_EQ(sdl.menuBarHeight(), kBar);
  sdl.resizeWindow(kW, kH + kBar);
  host::MenuBar bar;
  host::MenuItem file;
  file.kind = host::MenuItem::Kind::Popup;
  file.textSjis = "File(&F)";
  host::MenuItem quit;
  quit.id = 181;
  quit.textSjis = "Quit(&X)";
  file.items.push_back(quit);
  bar.entries.push_back(file);
  sdl.setMenuBar(&bar);
  sdl.showMainWindow();

  // A plain picture with one marked pixel in its top-left and bottom-right corners.
  constexpr uint8_t kPlain = 1, kTopLeft = 2, kBottomRight = 3;
  std::vector<uint8_t> bits(static_cast<size_t>(kW) * kH, kPlain);
  bits[0] = kTopLeft;
  bits.back() = kBottomRight;
  host::Rgb palette[256] = {};
  palette[kPlain] = {0, 0, 160};
  palette[kTopLeft] = {255, 0, 0};
  palette[kBottomRight] = {0, 255, 0};
  sdl.present(bits.data(), kW, kW, kH, palette, 0, 0, kW, kH);

  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 1000 && window == nullptr; ++id) window = SDL_GetWindowFromID(id);
  ASSERT_NE(window, nullptr);

  struct Case {
    int windowW, windowH;
    int scale, x, y;  // where the picture stands, in window pixels
  };
  const Case cases[] = {
      {768, 532, 1, 0, 20},      // the size the game asks for
      {1270, 940, 1, 251, 224},  // larger, not twice as large: centred at 1x below the bar
      {1600, 1100, 2, 32, 48},   // twice, with room to spare
      {2400, 1700, 3, 48, 92},   // three times
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.windowW) + " x " + std::to_string(c.windowH));
    SDL_SetWindowSize(window, c.windowW, c.windowH);
    host::Event e;
    while (sdl.pollEvent(e)) {
    }
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(sdl.readWindow(rgb, w, h));
    ASSERT_EQ(w, c.windowW);
    ASSERT_EQ(h, c.windowH);
    auto at = [&](int x, int y) {
      return host::Rgb{rgb[(static_cast<size_t>(y) * w + x) * 3], rgb[(static_cast<size_t>(y) * w + x) * 3 + 1],
                       rgb[(static_cast<size_t>(y) * w + x) * 3 + 2]};
    };
    auto same = [](host::Rgb a, host::Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
    // The box each marked pixel covers on the window.
    auto box = [&](host::Rgb colour, int& left, int& top, int& right, int& bottom) {
      left = top = INT32_MAX;
      right = bottom = -1;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          if (!same(at(x, y), colour)) continue;
          left = std::min(left, x);
          top = std::min(top, y);
          right = std::max(right, x);
          bottom = std::max(bottom, y);
        }
      }
    };
    int l = 0, t = 0, r = 0, b = 0;
    box(palette[kTopLeft], l, t, r, b);
    EXPECT_EQ(l, c.x);
    EXPECT_EQ(t, c.y);
    EXPECT_EQ(r - l + 1, c.scale) << "one game pixel is scale window pixels wide";
    EXPECT_EQ(b - t + 1, c.scale);
    box(palette[kBottomRight], l, t, r, b);
    EXPECT_EQ(r + 1, c.x + kW * c.scale);
    EXPECT_EQ(b + 1, c.y + kH * c.scale);
    // The bar: its rows at the window's right edge are neither the border's black nor
    // the picture.
    int barRows = 0;
    while (barRows < h && !same(at(w - 1, barRows), {0, 0, 0}) && !same(at(w - 1, barRows), palette[kPlain])) {
      ++barRows;
    }
    EXPECT_EQ(barRows, kBar) << "the menu bar keeps its height";

    // A click on the window lands on the game pixel under it; one on the bar is the
    // menu's.
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event click{};
      click.type = type;
      click.button.windowID = SDL_GetWindowID(window);
      click.button.button = SDL_BUTTON_LEFT;
      click.button.x = c.x + 100 * c.scale + c.scale - 1;
      click.button.y = c.y + 50 * c.scale;
      SDL_PushEvent(&click);
    }
    ASSERT_TRUE(sdl.pollEvent(e));
    EXPECT_EQ(e.kind, host::EventKind::MouseDown);
    EXPECT_EQ(e.x, 100);
    EXPECT_EQ(e.y, 50);
    while (sdl.pollEvent(e)) {
    }
  }
  sdl.setMenuBar(nullptr);
  sdl.destroyMainWindow();
}

}  // namespace
