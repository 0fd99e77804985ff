#include "tests/support/game_test.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/program_services.h"
#include "tests/support/world_builder.h"
#include "tests/support/game_reset.h"
#include "world/window_registry.h"
#include "world/world_check.h"

namespace zmtest {

// The window registry lives for the whole program, as its windows do: a test that
// starts the program keeps it while building its world, and the next test starts
// with it empty.
void GameTest::SetUp() {
  EngineTest::SetUp();
  vResetWindowRegistryForTest();
  WorldBuilder::vStartFresh();
  vInstallProgramServices();
}

void GameTest::TearDown() {
  vResetGameForTest();
  vResetWindowRegistryForTest();
  EngineTest::TearDown();
}

void GameTest::vExpectSoundWorld() {
  std::vector<MWorldViolation> found;
  EXPECT_EQ(iCheckWorld(&found), 0);
  for (const MWorldViolation& v : found) ADD_FAILURE() << sWorldRuleName(v.rule) << ": " << v.text;
}

}  // namespace zmtest
