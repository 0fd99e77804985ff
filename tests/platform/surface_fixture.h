// A registered and created surface, reset the way start-up resets it, for the
// tests of surfaces, drawing primitives and the drawing context.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw_context.h"
#include "platform/surface.h"
#include "tests/support/platform_test.h"

namespace zmtest {

class SurfaceTest : public PlatformTest {
 protected:
  static constexpr int32_t kW = 64;
  static constexpr int32_t kH = 32;

  void SetUp() override {
    PlatformTest::SetUp();
    sh().createMainWindow("");
    ASSERT_EQ(iRegisterWindow(1, kW, kH, true), 0);
    ASSERT_EQ(iCreateSurfaces(), 0);
    gDrawContext.vReset();
  }

  static uint8_t px(int32_t x, int32_t y) { return *pPixelAddress(x, y); }
  static void vSetPx(int32_t x, int32_t y, uint8_t v) { *pPixelAddress(x, y) = v; }
  static void vFillAll(uint8_t v) {
    for (int32_t y = 0; y < kH; ++y)
      for (int32_t x = 0; x < kW; ++x) vSetPx(x, y, v);
  }

  // The surface as text, one character per pixel of a rectangle: '#' for `ink`,
  // '.' for `paper`, '?' for anything else. Rows end with '|'.
  static std::string sPicture(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t ink,
                              uint8_t paper) {
    std::string out;
    for (int32_t r = y; r < y + h; ++r) {
      for (int32_t c = x; c < x + w; ++c) {
        const uint8_t v = px(c, r);
        out += v == ink ? '#' : v == paper ? '.' : '?';
      }
      out += '|';
    }
    return out;
  }

  // Every pixel set to `v` inside the rectangle, and `outside` elsewhere.
  static bool bOnlyRect(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t v, uint8_t outside) {
    for (int32_t r = 0; r < kH; ++r) {
      for (int32_t c = 0; c < kW; ++c) {
        const bool in = c >= x && c < x + w && r >= y && r < y + h;
        if (px(c, r) != (in ? v : outside)) return false;
      }
    }
    return true;
  }
};

}  // namespace zmtest
