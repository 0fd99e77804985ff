#include "tests/support/platform_test.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "host/text.h"
#include "platform/system.h"

namespace zmtest {

void PlatformTest::SetUp() {
  host::install(std::make_unique<host::ScriptedHost>());
  vResetPlatformForTest();
}

void PlatformTest::TearDown() {
  // Reset before the host goes, so that nothing the platform holds outlives it.
  vResetPlatformForTest();
  host::uninstall();
}

host::ScriptedHost& PlatformTest::sh() { return host::scripted(); }

void PlatformTest::vDump(const char* name) {
  if (const char* out = std::getenv("ZM_PNG_DIR")) sh().savePng(std::filesystem::path(out) / name);
}

std::string sj(const char* utf8) { return host::utf8ToSjis(utf8); }

}  // namespace zmtest
