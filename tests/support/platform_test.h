// The base of every test that runs platform code: a fresh scripted host with its own
// temporary installation folder, and the platform globals back at their start values.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host/scripted/scripted_host.h"

namespace zmtest {

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The host every platform call of this test goes to.
  host::ScriptedHost& sh();
  // The screen as a picture file named name, when ZM_PNG_DIR names a folder for
  // them; nothing otherwise.
  void vDump(const char* name);
};

// The Shift-JIS bytes of a UTF-8 text, for building expected values.
std::string sj(const char* utf8);

}  // namespace zmtest
