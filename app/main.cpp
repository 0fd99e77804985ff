// Program entry of the game.
#include <exception>
#include <memory>

#include "app/main_window.h"
#include "app/program_services.h"
#include "app/startup.h"
#include "host/sdl/sdl_host.h"
#include "host/sdl/sdl_startup.h"
#include "host/startup_error.h"
#include "platform/input.h"

namespace {

// Brings the game up on a real window and runs it; the exit code when it ends.
// Throws host::StartupError when it cannot start.
int iRun() {
  auto sdl = std::make_unique<host::SdlHost>();
  sdl->requireJapaneseText();
  host::install(std::move(sdl));
  // Services first: whatever the start-up shows may already ask them.
  vInstallProgramServices();
  try {
    return iWinMain();
  } catch (const MProgramExit& exit) {
    return exit.code;
  }
}

// Says why the program stops, once its window is gone.
void vReportFailure(const char* reason) {
  host::uninstall();
  host::showStartupError(sStartUpErrorCaption(), reason);
}

}  // namespace

int main() {
  int exitCode = 1;
  try {
    exitCode = iRun();
  } catch (const host::StartupError& error) {
    vReportFailure(error.what());
  } catch (const std::exception& error) {
    vReportFailure(error.what());
  } catch (...) {
    vReportFailure("unknown error");
  }
  host::uninstall();
  return exitCode;
}
