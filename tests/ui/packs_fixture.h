// The base of the pack, image-pack and graphics-manager tests: a scripted host
// whose installation folder the test fills with files it writes itself, a 768 x 512
// screen surface, and the managers of this layer back at their start state.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/draw_context.h"
#include "platform/surface.h"
#include "tests/support/engine_test.h"
#include "tools/pack_writer.h"
#include "ui/grpmgr.h"
#include "ui/image_pack.h"

namespace zmtest {

class PacksTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    vResetGrpMgrForTest();
    vResetImagePacksForTest();
  }

  void TearDown() override {
    // Both managers hold memory of the host; they give it back before it goes.
    vResetGrpMgrForTest();
    vResetImagePacksForTest();
    EngineTest::TearDown();
  }

  // A 768 x 512 screen, reset as start-up resets it.
  void vMakeScreen() {
    ASSERT_TRUE(sh().createMainWindow("test"));
    ASSERT_EQ(iRegisterWindow(1, 768, 512, true), 0);
    ASSERT_EQ(iCreateSurfaces(), 0);
    gDrawContext.vReset();
    // The game draws its pictures in the 256-colour mode.
    gText.colourMode = COLOUR_MODE_256;
    vSetColourMode(COLOUR_MODE_256);
    vSetPalettePrecision(8);
    vClearSurface();
  }

  // Writes a file of the installation folder (name without drive prefix).
  void vWrite(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(sh().root() / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << name;
  }

  // A screen pixel; a point off the screen is a failure of the test, not a stray read.
  static uint8_t iPixel(int32_t x, int32_t y) {
    if (!gSurface || !gSurface->bits || x < 0 || y < 0 || x >= gSurface->width || y >= gSurface->height) {
      ADD_FAILURE() << "pixel (" << x << ", " << y << ") is off the screen";
      return 0;
    }
    return *pPixelAddress(x, y);
  }

  // A picture whose every pixel is `seed` plus its index (mod 255, never 0).
  static zmtools::MPicture pPattern(int32_t w, int32_t h, int32_t seed, bool tagged = false) {
    zmtools::MPicture p(w, h);
    for (size_t i = 0; i < p.pixels.size(); ++i) {
      p.pixels[i] = static_cast<uint8_t>(1 + (static_cast<size_t>(seed) + i) % 255);
    }
    p.tagged = tagged;
    return p;
  }
};

}  // namespace zmtest
