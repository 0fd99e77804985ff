#include "app/startup.h"

#include "app/program_services.h"
#include "host/host.h"
#include "platform/input.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "platform/system.h"

const char* sStartUpErrorCaption() { return SJ("Ormadan　Koridan for Windows95 - 実行エラー"); }

bool bStartProgram() {
  // Services first: whatever the start-up shows may already ask them.
  vInstallProgramServices();
  if (!host::get().createMainWindow(SJ("Ormadan　Koridan for Windows95"))) {
    host::get().messageBox(sStartUpErrorCaption(), SJ("ウィンドウを作成できませんでした。"),
                           host::MessageBoxButtons::Ok);
    return false;
  }
  iRegisterWindow(1, kScreenWidth, kScreenHeight, true);
  if (!gSystem.bStartUp()) {
    host::get().messageBox(sStartUpErrorCaption(), SJ("グラフィックドライバの初期化に失敗しました"),
                           host::MessageBoxButtons::Ok);
    return false;
  }
  vSetCloseHandler([] { gSystem.vShutDown(0, true); });
  return true;
}
