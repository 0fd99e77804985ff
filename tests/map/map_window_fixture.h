// The base of the map window tests: a game test with a 768 x 512 screen on the
// scripted host whose installation folder holds the generated sample installation
// (ZM_SAMPLE_DIR, linked file by file, so that a test may replace single files), the
// window-frame and map tile packs loaded, and bounded modal runs.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "map/hover_tip.h"
#include "map/map_window.h"
#include "platform/desktop.h"
#include "platform/draw_context.h"
#include "platform/surface.h"
#include "tests/support/game_test.h"
#include "ui/grpmgr.h"
#include "ui/image_pack.h"
#include "ui/window.h"

namespace zmtest {

class MapWindowTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    vResetGrpMgrForTest();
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
    vLinkSample();
    ASSERT_TRUE(gWinFramePack.bLoad());
    ASSERT_TRUE(gMapTilePack.bLoad());
    gModalTestControl.pumpLimit = 3000;
  }

  void TearDown() override {
    gMapWindow.vResetForTest();
    gHoverTip.vResetForTest();
    vResetDesktopForTest();
    vResetWindowsForTest();
    vResetImagePacksForTest();
    vResetGrpMgrForTest();
    GameTest::TearDown();
  }

  static std::filesystem::path sampleDir() {
    const char* dir = std::getenv("ZM_SAMPLE_DIR");
    return dir != nullptr ? std::filesystem::path(dir) : std::filesystem::path();
  }

  void vLinkSample() {
    const std::filesystem::path dir = sampleDir();
    ASSERT_FALSE(dir.empty()) << "ZM_SAMPLE_DIR is not set (run through ctest)";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (!entry.is_regular_file()) continue;
      std::error_code error;
      std::filesystem::create_symlink(entry.path(), sh().root() / entry.path().filename(), error);
      ASSERT_FALSE(error) << entry.path() << ": " << error.message();
    }
  }

  // Replaces a linked file of the installation by these bytes.
  void vWriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::filesystem::remove(sh().root() / name);
    std::ofstream out(sh().root() / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // Bytes of the sample's landscape picture file.
  static std::vector<uint8_t> mainMapBytes(int64_t offset, int64_t n) {
    std::ifstream in(sampleDir() / "Mainmap.kdx", std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(n));
    in.seekg(offset);
    in.read(reinterpret_cast<char*>(bytes.data()), n);
    return bytes;
  }

  static uint8_t iPixel(int32_t x, int32_t y) { return *pPixelAddress(x, y); }

  // Creates and opens the map window.
  void vOpenMap() {
    ASSERT_TRUE(gMapWindow.bInit()) << gMapWindow.sError();
    gMapWindow.vOpen();
    ASSERT_TRUE(gMapWindow.bShown());
  }
};

}  // namespace zmtest
