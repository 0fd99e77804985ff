// The base of the tests of the shell's own windows: a game test with a 768 x 512
// screen on the scripted host, the sample's window-frame pack, bounded modal runs,
// and a script of player actions that a modal run plays one by one, each once the
// input of the one before has been taken.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>

#include "platform/desktop.h"
#include "platform/draw_context.h"
#include "platform/surface.h"
#include "tests/support/game_test.h"
#include "ui/buttons.h"
#include "ui/image_pack.h"
#include "ui/window.h"

namespace zmtest {

class ShellWindowTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    vResetImagePacksForTest();
    vResetWindowsForTest();
    ASSERT_TRUE(sh().createMainWindow("test"));
    ASSERT_EQ(iRegisterWindow(1, 768, 512, true), 0);
    ASSERT_EQ(iCreateSurfaces(), 0);
    gDrawContext.vReset();
    gText.colourMode = COLOUR_MODE_256;
    vSetColourMode(COLOUR_MODE_256);
    vSetPalettePrecision(8);
    vClearSurface();
    const char* dir = std::getenv("ZM_SAMPLE_DIR");
    ASSERT_NE(dir, nullptr) << "ZM_SAMPLE_DIR is not set (run through ctest)";
    std::filesystem::create_symlink(std::filesystem::path(dir) / "WINFRAME.KDX", sh().root() / "WINFRAME.KDX");
    ASSERT_TRUE(gWinFramePack.bLoad());
    gModalTestControl.pumpLimit = 3000;
    gModalTestControl.step = [this] {
      if (sh().pendingEvents() > 0 || script.empty()) return;
      auto next = std::move(script.front());
      script.pop_front();
      next();
    };
  }

  void TearDown() override {
    EXPECT_EQ(gModalTestControl.limitHits, 0) << "a modal run never ended";
    vResetDesktopForTest();
    vResetWindowsForTest();
    vResetImagePacksForTest();
    GameTest::TearDown();
  }

  // A click on the middle of a control, played when the script reaches it.
  void vPlayClick(const MComponent& control) {
    script.push_back([this, &control] {
      const MRect r = pScreenRect(control);
      sh().queueClick(r.x + r.w / 2, r.y + r.h / 2);
    });
  }
  void vPlayRightClick(MPoint at) {
    script.push_back([this, at] {
      sh().queueMouseDown(at.x, at.y, true);
      sh().queueMouseUp(at.x, at.y, true);
    });
  }
  void vPlay(std::function<void()> action) { script.push_back(std::move(action)); }

  static uint8_t iPixel(int32_t x, int32_t y) { return *pPixelAddress(x, y); }

  std::deque<std::function<void()>> script;
};

}  // namespace zmtest
