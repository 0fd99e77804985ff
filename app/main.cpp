// Program entry of the game.
//
// For now it starts the program, shows a greeting screen and waits until the player
// closes the window; the game shell takes over this entry as it grows.
#include <exception>
#include <memory>

#include "app/startup.h"
#include "host/sdl/sdl_host.h"
#include "host/sdl/sdl_startup.h"
#include "host/startup_error.h"
#include "platform/desktop.h"
#include "platform/draw.h"
#include "platform/draw_context.h"
#include "platform/input.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "platform/system.h"

namespace {

void vDrawGreeting() {
  bHoldScreen(0);
  vSetColourMode(COLOUR_MODE_16);
  vSetLineColours(RASTER_COPY, 1, 0);
  gDrawContext.vBox(0, 0, kScreenWidth - 1, kScreenHeight - 1, BOX_FILLED);
  vSetLineColours(RASTER_COPY, 15, 0);
  gDrawContext.vBox(16, 16, kScreenWidth - 17, kScreenHeight - 17, BOX_FRAME);
  gDrawContext.vSetTextColours(15, 0, RASTER_TRANSPARENT);
  gDrawContext.textPos = MPoint(48, 48);
  gText.leftMargin = 48;
  gDrawContext.vPrintf("%s\n\n", SJ("Ormadan　Koridan for Windows95"));
  gDrawContext.vPrintf("%s\n", SJ("戦国の世へようこそ。"));
  gDrawContext.vPrintf("%s\n", SJ("ゲーム本体は準備中です。ウィンドウを閉じると終了します。"));
  bHoldScreen(1);
}

// Brings the game up on a real window and runs it; the exit code when it ends.
// Throws host::StartupError when it cannot start.
int iRun() {
  try {
    auto sdl = std::make_unique<host::SdlHost>();
    sdl->requireJapaneseText();
    host::install(std::move(sdl));
    if (!bStartProgram()) {
      gSystem.vShutDown(1, false);
      return 1;
    }
    vDrawGreeting();
    for (;;) {
      MEvent event;
      gDesktop.vWaitEvent(event);
    }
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
