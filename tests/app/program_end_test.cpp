// The program's entry as main runs it, through the scripted host, and the exit
// status the system sees: an orderly quit is a success, a start-up that fails is
// not.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/main_window.h"
#include "app/shell.h"
#include "app/program_services.h"
#include "app/startup.h"
#include "app/title_window.h"
#include "platform/system.h"
#include "tests/app/shell_fixture.h"
#include "ui/ui_reset.h"
#include "tests/support/game_reset.h"

namespace zmtest {
namespace {

namespace fs = std::filesystem;

class ProgramEnd : public ShellTest {
 protected:
  // The sample installed and the engine's services in place, as main leaves them
  // before the entry runs.
  void vInstall() {
    vLinkSample();
    vInstallProgramServices();
    vPlayerAtTheReady();
  }
  size_t iExitQuestions() {
    size_t n = 0;
    for (const auto& box : sh().messageBoxes()) {
      n += box.caption == sj("Ormadan　Koridan for Windows95 の終了") ? 1 : 0;
    }
    return n;
  }
};

// The player quits from the set-up screen's menu: Cancel keeps the game, OK ends
// it in order, and the shell sees success.
TEST_F(ProgramEnd, QuittingFromTheMenuEndsWithStatusZero) {
  vInstall();
  sh().queueMessageBoxAnswer(host::MessageBoxAnswer::Cancel);
  sh().queueMessageBoxAnswer(host::MessageBoxAnswer::Ok);
  vPlay([this] {
    if (!bOnTop(gTitleWindow)) return false;
    EXPECT_TRUE(sh().clickMenuItem(181)) << "exit";
    return true;
  });
  vPlay([this] {
    // Still on the set-up screen after Cancel; the second try is answered OK.
    if (iExitQuestions() != 1 || !bOnTop(gTitleWindow)) return false;
    EXPECT_TRUE(sh().clickMenuItem(181)) << "exit again";
    return true;
  });
  EXPECT_EQ(iWinMain(), kExitNormal);
  EXPECT_TRUE(bScriptDone());
  EXPECT_EQ(iExitQuestions(), 2u);
  EXPECT_FALSE(sh().mainWindowExists());
  EXPECT_EQ(sh().messageBoxes().size(), 2u) << sBoxesForHumans();
}

// Each start-up that cannot go on says why once and ends with a status the shell
// reads as failure.
TEST_F(ProgramEnd, AStartUpThatFailsEndsWithANonZeroStatus) {
  struct Case {
    const char* name;
    const char* remove;  // a file of the installation taken away, or none
    bool windowFails;
  };
  const Case cases[] = {
      {"no window", nullptr, true},
      {"no window frames", "WINFRAME.KDX", false},
      {"no faces pack", "KAODATA.KDX", false},
  };
  // Each case starts afresh; the resets close windows, which asks the services.
  vInstallProgramServices();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vResetGameForTest();
    vResetUiForTest();
    host::install(std::make_unique<host::ScriptedHost>());
    vResetPlatformForTest();
    vResetGameServicesForTest();
    vInstall();
    if (c.remove != nullptr) fs::remove(sh().root() / c.remove);
    if (c.windowFails) sh().failNextWindow();
    EXPECT_NE(iWinMain(), kExitNormal);
    ASSERT_EQ(sh().messageBoxes().size(), 1u) << sBoxesForHumans();
    EXPECT_EQ(sh().messageBoxes()[0].caption, sStartUpErrorCaption());
    EXPECT_FALSE(sh().mainWindowExists());
  }
}

}  // namespace
}  // namespace zmtest
