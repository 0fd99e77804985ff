#include "app/shell.h"

#include "app/game_loop.h"
#include "app/main_window.h"
#include "app/menu_commands.h"
#include "world/menu_bar.h"
#include "map/map_window.h"
#include "platform/desktop.h"
#include "platform/draw.h"
#include "platform/draw_context.h"
#include "platform/file.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "platform/system.h"
#include "ui/avmgr.h"
#include "ui/data_file.h"
#include "ui/grpmgr.h"
#include "ui/image_pack.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/still_window.h"
#include "ui/waits.h"
#include "ui/window.h"
#include "world/world.h"

namespace {

std::vector<std::string> gSteps;

void vStep(const char* name) { gSteps.emplace_back(name); }

// The three-step end of the early failures.
[[noreturn]] void vEndEarly() {
  vUnloadImagePacks();
  gAvMgr.vTerminate();
  gGrpMgr.vClose();
  gSystem.vShutDown(kExitFailure, true);
}

constexpr const char* kGrpMgrFailure = "GRPMGRの初期化に失敗しました\nErrCode %d";

}  // namespace

const std::vector<std::string>& sStartUpSteps() { return gSteps; }

void vResetShellForTest() { gSteps.clear(); }

void vRegisterCustomGlyphs() {
  const MFileHandle file = pOpenExistingFile("A:GAIJI.KDX", 0);
  if (file == kInvalidFileHandle) return;
  uint8_t glyph[32];
  for (int32_t i = 0; i < 8; ++i) {
    if (iReadFile(file, glyph, sizeof glyph) != static_cast<int32_t>(sizeof glyph)) break;
    vStoreExternalGlyph(0x7621 + i, glyph);
  }
  bCloseFile(file);
}

bool bInitWorld() {
  MWorld& w = gWorld;
  w.vResetShellState();
  vStep("reset");

  vStep("system");
  if (!gSystem.bStartUp()) {
    if ((gSystem.capabilities & CAP_POINTER) == 0) vFatalErrorBox("%s", SJ("マウスのマウントに失敗しました"));
    if ((gSystem.capabilities & CAP_DISPLAY) == 0) {
      vFatalErrorBox("%s", SJ("グラフィックドライバの初期化に失敗しました"));
    }
    gSystem.vShutDown(kExitFailure, true);
  }

  vStep("sound");
  if (!gAvMgr.bInit(0, 0, 0)) vFatalErrorBox("%s", SJ("AVMGRで，エラーが発生しました"));
  gAvMgr.bOpenCdAudio();

  vStep("graphics");
  if (!gGrpMgr.bInit()) {
    vFatalErrorBox(SJ(kGrpMgrFailure), 1);
    vEndEarly();
  }

  vStep("opening");
  gAvMgr.bPlayMovie(8, 1, 1);
  gAvMgr.bPlayMusic(18, 1, 0);

  vStep("frames");
  if (!gWinFramePack.bLoad()) {
    vFatalErrorBox(SJ(kGrpMgrFailure), 2);
    vEndEarly();
  }

  vStep("blocks");
  if (!w.bAllocWorkBlocks()) {
    vFatalErrorBox("%s", SJ("メモリーの確保に失敗しました。\n他のアプリケーションを終了してから起動してみてください"));
    w.vFreeWorkBlocks();
    vEndEarly();
  }

  vStep("windows");
  vCreateWindows();
  // Without its picture the campaign has no map to show: the game cannot be played.
  if (gMapWindow.sError()[0] != '\0') {
    vFatalErrorBox("%s", gMapWindow.sError());
    w.vFreeWorkBlocks();
    w.vDestroyWindows();
    vEndEarly();
  }

  vStep("messages");
  // Without its texts the game would show every box empty: message data that is
  // missing or damaged ends the start-up with the file's name.
  if (iCheckMessageData() != MESSAGE_DATA_OK) {
    vFatalErrorBox("%s", sDataFileFault(kMessageFile).c_str());
    w.vFreeWorkBlocks();
    w.vDestroyWindows();
    vEndEarly();
  }
  vLoadResidentMessages(0);
  gGrpMgr.vBlackPalette();
  gMessageBox.vSetText(sMessageText(1005, nullptr, nullptr, nullptr, nullptr, nullptr), SJ("初期化中"), 0,
                       kMessageTextColour);
  gGrpMgr.vFadeInPalette(32, 1);

  vStep("tiles");
  if (!gMapTilePack.bLoad()) {
    vFatalErrorBox(SJ(kGrpMgrFailure), 3);
    w.vFreeWorkBlocks();
    w.vDestroyWindows();
    vEndEarly();
  }
  gMessageBox.vSetTitle(SJ("初期化中."));
  gMessageBox.vOpen();

  vStep("packs");
  // The packs name each file that fails in a box of its own; a second box saying
  // only that the graphics failed would tell the player nothing more.
  if (!gGrpMgr.bOpenPacks()) {
    w.vFreeWorkBlocks();
    w.vDestroyWindows();
    vEndEarly();
  }
  gMessageBox.vSetTitle(SJ("初期化中..............."));
  gMessageBox.vOpen();

  vStep("glyphs");
  vRegisterCustomGlyphs();

  gGrpMgr.vFadeOutPalette(32, 1);
  gMessageBox.vClose();
  gGrpMgr.vBlackPalette();
  vClearSurface();
  vStep("ready");
  return true;
}

void vQuitGame(int32_t code) {
  for (int32_t e = 0; e < kSoundEffectCount; ++e) gAvMgr.vStopSound(e, 0, 1);
  gAvMgr.iStopMusic(0);
  if (gGrpMgr.bReady()) {
    gGrpMgr.vFadeOutPalette(32, 1);
    // Every game window from the top down.
    for (MContainer* window = gDesktop.pTop(); window != nullptr;) {
      MContainer* below = MDesktop::pBelow(window);
      if ((window->idWord & kWindowMark) == kWindowMark) window->vClose();
      window = below;
    }
    for (int32_t i = 0; i < 5; ++i) gGrpMgr.iHoldScreen(0);
    gDrawContext.vReset();
    vSetColourMode(COLOUR_MODE_256);
    vSetPalettePrecision(8);
    vClearSurface();
    vSetLineColours(RASTER_COPY, 16, 16);
    const MRect usable = pUsableScreenRect();
    gDrawContext.vBox(usable.x, usable.y, usable.x + usable.w - 1, usable.y + usable.h - 1, BOX_FILLED);
    gGrpMgr.vSetPaletteNumber(1);
    gStillWindow.vClearQueue();
    gStillWindow.vPushPicture(kClosingPicture, 250);
    gStillWindow.vOpen();
    gGrpMgr.vFadeInPalette(32, 1);
    if (code == 2) {
      iWaitKeyOrClick();
    } else {
      iWaitTicks(15, false);
    }
    gGrpMgr.vFadeOutPalette(32, 1);
    gStillWindow.vClose();
  } else {
    vSetColourMode(COLOUR_MODE_256);
    vSetPalettePrecision(8);
    vClearSurface();
  }
  host::get().setCursor(host::Cursor::Arrow);
  // The code chose how long the closing picture stays; to the shell that started the
  // game an orderly end is a success.
  vStandardTeardown(kExitNormal);
}

void vGameMain() {
  bInitWorld();
  vRunWorld();
  // The state machine quits when the last playable year has passed: played out,
  // not failed.
  vStandardTeardown(kExitNormal);
}

void vOnMenuCommand(int32_t id) { vOnWorldCommand(id); }
