// The base of every test that runs interface-library code: a platform test whose
// interface library starts fresh, with game services that answer as a program with
// no game world would (no map, no menus, a human player, the calendar at 0), so
// that nothing the engine asks goes unanswered.
#pragma once

#include "tests/support/platform_test.h"

class MMessageRecords;

namespace zmtest {

class EngineTest : public PlatformTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// The services EngineTest installs; a test changes single ones through
// gGameServices and gets these back with the next test.
void vInstallEngineTestServices();

}  // namespace zmtest
