// Program entry of the game.
//
// For now it brings up the platform layer on a real window, shows a greeting
// screen and waits until the player closes the window; the game shell takes over
// this entry as it grows.
#include <exception>
#include <memory>

#include "host/sdl/sdl_host.h"
#include "host/sdl/sdl_startup.h"
#include "host/startup_error.h"
#include "host/text.h"
#include "platform/desktop.h"
#include "platform/draw.h"
#include "platform/draw_context.h"
#include "platform/input.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "platform/system.h"

namespace {

constexpr int32_t kScreenWidth = 768;
constexpr int32_t kScreenHeight = 512;

const char* sErrorCaption() { return SJ("Ormadan　Koridan for Windows95 - 実行エラー"); }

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
    if (!host::get().createMainWindow(SJ("Ormadan　Koridan for Windows95"))) {
      throw host::StartupError(host::sjisToUtf8(SJ("ウィンドウを作成できませんでした。")));
    }
    iRegisterWindow(1, kScreenWidth, kScreenHeight, true);
    if (!gSystem.bStartUp()) {
      host::get().messageBox(sErrorCaption(), SJ("グラフィックドライバの初期化に失敗しました"),
                             host::MessageBoxButtons::Ok);
      gSystem.vShutDown(1, false);
    }
    vSetCloseHandler([] { gSystem.vShutDown(0, true); });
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
  host::showStartupError(sErrorCaption(), reason);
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
