/*
 * Sets the screen up in one constructor that returns at the first step found to fail, so ready,
 * set on its last line, is true only when the steps it checks have passed. The files are linked
 * before the packs and messages are loaded, since those are read from the host's folder.
 */
#include "tests/support/test_screen.h"

#include <cstdlib>
#include <filesystem>

#include "host/scripted/scripted_host.h"
#include "map/map_window.h"
#include "platform/desktop.h"
#include "platform/draw_context.h"
#include "platform/surface.h"
#include "ui/avmgr.h"
#include "ui/grpmgr.h"
#include "ui/image_pack.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/speech.h"
#include "ui/window.h"

namespace zmtest {

TestScreen::TestScreen(host::ScriptedHost& host) {
  vResetGrpMgrForTest();
  vResetImagePacksForTest();
  vResetWindowsForTest();
  if (!host.createMainWindow("test") || iRegisterWindow(1, 768, 512, true) != 0 || iCreateSurfaces() != 0) return;
  gDrawContext.vReset();
  gText.colourMode = COLOUR_MODE_256;
  vSetColourMode(COLOUR_MODE_256);
  vSetPalettePrecision(8);
  vClearSurface();
  const char* dir = std::getenv("ZM_SAMPLE_DIR");
  if (dir == nullptr) return;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::error_code error;
    // A name that already exists in the host's folder makes the link fail, which ends the setup
    // here.
    std::filesystem::create_symlink(entry.path(), host.root() / entry.path().filename(), error);
    if (error) return;
  }
  if (!gWinFramePack.bLoad() || !gMapTilePack.bLoad()) return;
  vLoadResidentMessages(0);
  // Sound effects as the program starts them, so that a test hears what is played.
  gAvMgr.bInit(0, 0, 0);
  gMessageBox.vCreate();
  gSpeechWindow.vCreate(kSpeechWindowId);
  ready = true;
}

TestScreen::~TestScreen() {
  // This runs after an early return too, so each of these calls has to cope with a part that was
  // never started.
  gAvMgr.vTerminate();
  vResetSpeechForTest();
  vResetMessageBoxForTest();
  gMapWindow.vResetForTest();
  vResetDesktopForTest();
  vResetWindowsForTest();
  vResetImagePacksForTest();
  vResetGrpMgrForTest();
}

}  // namespace zmtest
