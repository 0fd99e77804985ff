#include "tests/support/game_test.h"

#include "app/program_services.h"
#include "tests/support/world_builder.h"
#include "tests/support/game_reset.h"
#include "world/window_registry.h"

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

}  // namespace zmtest
