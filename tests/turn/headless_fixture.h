// The headless runs' tests play the sample installation's scenarios on the scripted
// host; without the sample they are skipped.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "host/host.h"
#include "host/scripted/scripted_host.h"
#include "platform/system.h"
#include "tests/support/game_test.h"
#include "world/save_game.h"

namespace zmtest {

class HeadlessTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    const char* dir = std::getenv("ZM_SAMPLE_DIR");
    if (dir == nullptr || !std::filesystem::exists(std::filesystem::path(dir) / "SNDATA01.KDX")) {
      GTEST_SKIP() << "no sample scenarios written";
    }
    sample = dir;
    host::install(std::make_unique<host::ScriptedHost>(sample));
    vResetPlatformForTest();
  }

  // The scenario file's name (from 0), and whether the sample holds that file.
  static std::string sScenarioName(int32_t scenario) {
    char name[kSaveFileNameBytes];
    vScenarioFileName(scenario, name);
    return name;
  }
  bool bScenarioWritten(int32_t scenario) const {
    return std::filesystem::exists(sample / sScenarioName(scenario).substr(2));
  }

  std::filesystem::path sample;
};

}  // namespace zmtest
