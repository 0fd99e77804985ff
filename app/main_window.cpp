/*
 * Checks that the machine can run the game, creates the main window and then hands control to
 * vGameMain. iWinMain calls bInitApplication first; only after the display, single-copy and
 * work-area checks pass does the window exist and iMainWindowProc receive its messages. That
 * procedure serves name typing, pointer moves, help and the About box itself, sends other menu
 * commands to vOnMenuCommand, and leaves the remaining work to iSurfaceWindowProc. Closing the
 * window goes through a confirmation, installed as the close handler during start-up.
 */
#include "app/main_window.h"

#include <cstdarg>
#include <cstdio>

#include "world/menu_bar.h"
#include "app/shell.h"
#include "host/host.h"
#include "map/map_window.h"
#include "platform/draw_context.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "platform/system.h"
#include "ui/grpmgr.h"
#include "ui/help_context.h"
#include "ui/ime_editor.h"
#include "ui/movie.h"
#include "ui/still_window.h"
#include "ui/ui_hooks.h"
#include "world/world.h"

// Stays 0 until bInitApplication has created the window, then holds 1, the value under which the
// window is registered.
intptr_t gMainWindow = 0;

namespace {

constexpr const char* kHelpFile = "KORIDAN.HLP";
// The game's picture: the host scales it into whatever window the player gives it.
constexpr int32_t kSurfaceWidth = 768;
constexpr int32_t kSurfaceHeight = 512;
// The interaction word's bit of a drag in progress.
constexpr uint32_t kDragInProgress = 0x0002;
// Key states of a mouse message under which the map does not follow the pointer.
constexpr uintptr_t kKeyRightButton = 0x02;
constexpr uintptr_t kKeyShift = 0x04;
constexpr uintptr_t kKeyControl = 0x08;
constexpr uintptr_t kKeyMiddleButton = 0x10;

// A mouse move handled from inside the handling of another is let go.
bool gInMouseMove = false;

// Keeps at most 256 bytes of the result; anything longer is cut off. The caller still owns args
// and must call va_end itself.
std::string sFormat(const char* format, va_list args) {
  char text[257];
  std::vsnprintf(text, sizeof text, format, args);
  return text;
}

void vHelp(host::HelpRequest request, int32_t context) {
  host::get().showHelp(kHelpFile, request, context);
}

}  // namespace

const char* sMainWindowTitle() { return SJ("Ormadan　Koridan for Windows95"); }
const char* sStartUpErrorCaption() { return SJ("Ormadan　Koridan for Windows95 - 実行エラー"); }

// The first argument is a printf format, so fixed texts are passed through "%s"; a percent sign
// inside them would otherwise be read as a conversion.
void vFatalErrorBox(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = sFormat(format, args);
  va_end(args);
  host::get().messageBox(sStartUpErrorCaption(), text, host::MessageBoxButtons::Ok);
}

bool bRetryBox(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = sFormat(format, args);
  va_end(args);
  return host::get().messageBox(sStartUpErrorCaption(), text, host::MessageBoxButtons::RetryCancel) ==
         host::MessageBoxAnswer::Retry;
}

void vShowAboutBox() {
  const std::string text = std::string(SJ("Ormadan　Koridan　ｆｏｒ　Ｗｉｎｄｏｗｓ９５")) + "\n" +
                           SJ("Ｖｅｒｓｉｏｎ　１．０");
  host::get().messageBox(SJ("Ormadan Koridan for Windows95 のバージョン情報"), text,
                         host::MessageBoxButtons::Ok);
}

bool bConfirmExit() {
  const host::MessageBoxAnswer answer =
      host::get().messageBox(SJ("Ormadan　Koridan for Windows95 の終了"),
                             SJ("Ormadan　Koridan for Windows95 を終了します。"), host::MessageBoxButtons::OkCancel);
  return answer == host::MessageBoxAnswer::Ok;
}

void vConfirmExitOnClose() {
  if (!bConfirmExit()) return;
  // A movie may still be running when the player confirms, so it is closed and the screen restored
  // before the game quits. On Cancel none of this happens and play goes on.
  vCloseMovie(gMainWindow);
  vRestoreScreenAfterMovie();
  vQuitGame(1);
}

void vOnMouseMove() {
  if (gInMouseMove || (gWorld.iInteractionWord() & kDragInProgress) != 0) return;
  gInMouseMove = true;
  const MPoint at = gMouse.pScreenPosition();
  if (gMapWindow.bShown()) {
    gMapWindow.bOnIdleEdge(at);
  } else {
    // Without the map, the arrow shows only while a still picture is up; otherwise the busy cursor
    // tells the player to wait.
    vShowCursor(gStillWindow.bShown() ? UI_CURSOR_ARROW : UI_CURSOR_WAIT);
  }
  gInMouseMove = false;
}

void vOnMouseDrag(uintptr_t keys, intptr_t position) {
  // The whole key word is compared, so one of these keys alone holds the map still: 0x04 returns
  // here, while 0 or a combination such as 0x06 goes on to the map.
  if (keys == kKeyRightButton || keys == kKeyShift || keys == kKeyControl || keys == kKeyMiddleButton) return;
  gMapWindow.vTrackPointer(MPoint(iParamX(position), iParamY(position)));
}

// Cases that break also reach iSurfaceWindowProc at the end, so what is done here comes before the
// general handling and does not replace it. Menu commands are the exception: each returns 0 at
// once.
intptr_t iMainWindowProc(intptr_t window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  switch (message) {
    // Typing a princess's name: the editor takes focus, keys and characters while it
    // edits (it ignores them otherwise); they go on to the game's key queue as well.
    case MSG_SET_FOCUS:
      gImeEditor.vOnSetFocus(window);
      break;
    case MSG_KEY_DOWN:
      gImeEditor.vOnKeyDown(window, static_cast<uint32_t>(wparam));
      break;
    case MSG_CHAR:
      gImeEditor.vOnChar(window, static_cast<uint32_t>(wparam));
      break;
    case MSG_MOUSE_MOVE:
      vOnMouseMove();
      vOnMouseDrag(wparam, lparam);
      break;
    case MSG_DESTROY:
      vHelp(host::HelpRequest::Quit, 0);
      break;
    case MSG_ACTIVATE:
      // The palette is set again when the window comes back, unless a movie owns it.
      if (wparam != 0 && !bMoviePlaying() && gGrpMgr.bReady()) gGrpMgr.vSetPalette();
      break;
    case MSG_COMMAND:
      // The command number is the low 16 bits of wparam; the upper half is dropped, so 0x000100B5
      // is command 181.
      switch (static_cast<int32_t>(wparam & 0xFFFF)) {
        // Exit from the menu is passed on as MSG_CLOSE, the same way a real close message takes,
        // so both meet the same confirmation.
        case 181: iSurfaceWindowProc(window, MSG_CLOSE, 0, 0); return 0;
        case 190: vHelp(host::HelpRequest::Contents, 0); return 0;
        case 191: vHelp(host::HelpRequest::Search, 0); return 0;
        case 192: vHelp(host::HelpRequest::HelpOnHelp, 0); return 0;
        case 193: vShowAboutBox(); return 0;
        case 295: vHelp(host::HelpRequest::Context, iHelpContext()); return 0;
        default: vOnMenuCommand(static_cast<int32_t>(wparam & 0xFFFF)); return 0;
      }
    default:
      break;
  }
  return iSurfaceWindowProc(window, message, wparam, lparam);
}

bool bInitApplication(bool& failed) {
  // Set at the start so that each early return counts as a start-up error unless it clears the
  // flag first. It is still true after success, so it means something only when the function
  // returns false.
  failed = true;
  host::Host& hs = host::get();
  const host::DisplayInfo display = hs.displayInfo();
  if (!display.win95Family) {
    vFatalErrorBox("%s", SJ("アプリケーションを実行するには、Windows 95 が必要です。"));
    return false;
  }
  if (display.driverVersion < 0x300) {
    vFatalErrorBox("%s", SJ("ドライバのバージョンが3.0以降でなければ動作できません。"));
    return false;
  }
  const int32_t paletteSize = display.paletteDevice ? (1 << display.bitsPerPixel) : 0;
  // From 16 bits per pixel on, -1 stands for "enough" and avoids a shift by 32. A palette display
  // of 8 bits gives 256 and passes; one of 4 bits gives 16 and is refused.
  const int32_t colours = display.bitsPerPixel >= 16 ? -1 : (1 << display.bitsPerPixel);
  if (!(paletteSize == 256 || colours > 16 || colours == -1)) {
    vFatalErrorBox("%s", SJ("画面を256色以上に設定してから再起動してください"));
    return false;
  }
  // Another copy runs: it keeps the game, this one says so and ends.
  if (!hs.takeInstanceLock(kInstanceLockName)) {
    failed = false;
    hs.messageBox(sMainWindowTitle(), SJ("Ormadan　Koridan for Windows95 はすでに起動しています。"),
                  host::MessageBoxButtons::Ok);
    return false;
  }
  // The work area is read anew on each pass, so a resolution or task bar changed while the box is
  // open counts on Retry. Sizes are rounded down to multiples of 32: a height of 540 becomes 512
  // and passes, 511 becomes 480 and does not.
  for (;;) {
    int32_t w = 0;
    int32_t h = 0;
    vGetWorkArea(w, h);
    if ((w & ~31) >= 768 && (h & ~31) >= 512) break;
    if (!bRetryBox(SJ("%sを動作させるには「800 X 600」以上の解像度が必要です\n解像度を変更するか、すでに画面モードが「800 X 600」の場合は、タスクバーを調整してみてください"),
                   sMainWindowTitle())) {
      failed = false;
      return false;
    }
  }
  if (!hs.createMainWindow(sMainWindowTitle())) {
    vFatalErrorBox("%s", SJ("アプリケーションの初期化ができません。"));
    return false;
  }
  // The handle and procedure are set before the editor and the window registration use them; the
  // menu is loaded and drawn last.
  gMainWindow = 1;
  gWindowProc = iMainWindowProc;
  gImeEditor.vOnCreate(gMainWindow);
  iRegisterWindow(gMainWindow, kSurfaceWidth, kSurfaceHeight, true);
  vSetCloseHandler(vConfirmExitOnClose);
  vLoadMainMenu(kMapMenuResource);
  vDrawMenuBar();
  return true;
}

int iWinMain() {
  bool failed = false;
  // A start-up error ends with code 1; a second copy or a declined Retry ends with 0, since
  // nothing went wrong.
  if (!bInitApplication(failed)) return failed ? 1 : 0;
  host::get().setCursor(host::Cursor::Wait);
  try {
    vGameMain();
  } catch (const MProgramExit& exit) {
    return exit.code;
  }
  host::get().setCursor(host::Cursor::Arrow);
  return 0;
}

void vResetMainWindowForTest() {
  gMainWindow = 0;
  gInMouseMove = false;
}
