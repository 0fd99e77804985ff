#include "tests/support/game_test.h"

#include "app/program_services.h"
#include "tests/support/world_builder.h"
#include "tests/support/game_reset.h"

namespace zmtest {

void GameTest::SetUp() {
  EngineTest::SetUp();
  WorldBuilder::vStartFresh();
  vInstallProgramServices();
}

void GameTest::TearDown() {
  vResetGameForTest();
  EngineTest::TearDown();
}

}  // namespace zmtest
