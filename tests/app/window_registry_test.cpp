// The window registry through the program's own start-up: the siege window and
// the garrison window are made with the other screen windows, hidden with them
// before a full-screen scene, and never shown again afterwards: a siege opens them
// itself when it needs them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/shell.h"
#include "app/startup.h"
#include "battle/siege/garrison_window.h"
#include "battle/siege/siege_window.h"
#include "platform/input.h"
#include "platform/sjis.h"
#include "tests/support/game_test.h"
#include "ui/game_services.h"
#include "world/world.h"

namespace zmtest {
namespace {

namespace fs = std::filesystem;

class WindowRegistry : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    vResetGameServicesForTest();
    vInstallShellServices();
    const char* dir = std::getenv("ZM_SAMPLE_DIR");
    ASSERT_NE(dir, nullptr) << "ZM_SAMPLE_DIR is not set (run through ctest)";
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
      if (entry.is_regular_file()) fs::create_symlink(entry.path(), sh().root() / entry.path().filename());
    }
    fs::create_directory_symlink(fs::path(dir) / "Movie", sh().root() / "Movie");
    // The opening movie repeats until the player clicks on it.
    sh().queueClick(384, 256);
    ASSERT_TRUE(bStartProgram());
    try {
      ASSERT_TRUE(bInitWorld());
    } catch (const MProgramExit& exit) {
      FAIL() << "start-up ended with " << exit.code;
    }
  }
};

TEST_F(WindowRegistry, TheSiegeWindowsAreMadeAtStartUpAndNeverShownAgain) {
  EXPECT_EQ(static_cast<int32_t>(gSiegeWindow.iCommandId()), kSiegeWindowId);
  EXPECT_EQ(gSiegeWindow.rect.w, kSiegeWindowWidth);
  EXPECT_EQ(gSiegeWindow.rect.h, kSiegeWindowHeight);
  EXPECT_EQ(static_cast<int32_t>(gGarrisonWindow.iCommandId()), kGarrisonWindowId);
  EXPECT_STREQ(gGarrisonWindow.sTitle(), SJ("守備隊配置"));
  EXPECT_EQ(gGarrisonWindow.rect.w, kGarrisonWidth);
  EXPECT_EQ(gGarrisonWindow.rect.h, kGarrisonHeight);

  gSiegeWindow.vOpen();
  gGarrisonWindow.vOpen();
  ASSERT_TRUE(gSiegeWindow.bShown());
  ASSERT_TRUE(gGarrisonWindow.bShown());
  gWorld.vHideWindows(nullptr);
  EXPECT_FALSE(gSiegeWindow.bShown());
  EXPECT_FALSE(gGarrisonWindow.bShown());
  gWorld.vReshowWindows();
  EXPECT_FALSE(gSiegeWindow.bShown());
  EXPECT_FALSE(gGarrisonWindow.bShown());
  gWorld.vClearHiddenMarks();
}

}  // namespace
}  // namespace zmtest
