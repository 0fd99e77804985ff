// The base of every test that runs game code: an engine test whose game library
// starts fresh, with the services the program itself installs at start-up.
#pragma once

#include "tests/support/engine_test.h"

namespace zmtest {

class GameTest : public EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The world breaks none of its rules; each rule it breaks fails the test by name.
  static void vExpectSoundWorld();
};

}  // namespace zmtest
