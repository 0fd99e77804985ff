// The program's start-up through the scripted host: the composition root leaves no
// service of the engine unanswered.
#include <gtest/gtest.h>

#include "app/startup.h"
#include "tests/support/game_test.h"
#include "ui/game_services.h"
#include "ui/ui_reset.h"

namespace zmtest {
namespace {

class StartUp : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Start from nothing installed, as the program does.
    vResetGameServicesForTest();
  }
};

TEST_F(StartUp, EveryServiceIsInstalled) {
  ASSERT_FALSE(sMissingGameServices().empty());
  ASSERT_TRUE(bStartProgram());
  EXPECT_EQ(sMissingGameServices(), std::vector<std::string>{});
  EXPECT_EQ(iMissingServiceReports(), 0);
}

TEST_F(StartUp, AWindowThatCannotOpenIsAStartUpError) {
  sh().failNextWindow();
  EXPECT_FALSE(bStartProgram());
  ASSERT_FALSE(sh().messageBoxes().empty());
  EXPECT_EQ(sh().messageBoxes().back().caption, sStartUpErrorCaption());
}

// A service left out is reported by name the first time the engine asks it.
TEST_F(StartUp, AMissingServiceIsReportedByName) {
  ASSERT_TRUE(bStartProgram());
  gGameServices.dialogs.messageSpeed = nullptr;
  EXPECT_EQ(sMissingGameServices(), std::vector<std::string>{"dialogs.messageSpeed"});
  EXPECT_DEBUG_DEATH(iDialogMessageSpeed(), "game service not installed: dialogs.messageSpeed");
}

}  // namespace
}  // namespace zmtest
