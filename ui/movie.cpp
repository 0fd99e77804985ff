#include "ui/movie.h"

#include <string>

#include "host/host.h"
#include "platform/desktop.h"
#include "platform/sjis.h"
#include "platform/surface.h"
#include "ui/avmgr.h"
#include "ui/game_services.h"
#include "ui/grpmgr.h"
#include "ui/vexa_audio.h"

MMovieState gMovie;

namespace {

// A device that will not open at once may be busy with the movie just closed.
constexpr int32_t kOpenAttempts = 5;
constexpr int32_t kFadeSteps = 16;
constexpr int32_t kFadeDelay = 1;  // sixtieths of a second after each fade step
constexpr int32_t kMouseButtons = 3;

uint16_t gLastDeviceId = 0;

// Shows the main window's surface again, at once rather than at the next idle poll.
void vRepaintMainWindow() {
  vInvalidateWindow();
  if (gSurfaceCount > 0) iCopySurfaceToWindow(0, 0, 0, gSurfaces[0].width, gSurfaces[0].height);
}

void vInstallHook() {
  if (gWindowProc == iMovieHookProc) return;
  gMovie.hookNext = gWindowProc ? gWindowProc : iSurfaceWindowProc;
  gWindowProc = iMovieHookProc;
}

void vRemoveHook() {
  if (gWindowProc != iMovieHookProc) return;
  gWindowProc = gMovie.hookNext ? gMovie.hookNext : iSurfaceWindowProc;
  gMovie.hookNext = nullptr;
}

void vCloseDevice() {
  vRemoveHook();
  host::get().closeMovie();
  gMovie.open = 0;
  gMovie.playing = 0;
  gMovie.shown = false;
}

// The device's end-of-movie report, which the host gives when asked.
void vPollMovieDevice() {
  if (gMovie.open && gMovie.playing && !host::get().advanceMovie()) {
    bOnMovieNotify(MOVIE_NOTIFY_SUCCESSFUL, gMovie.deviceId);
  }
}

// Closes the device when the program's exit unwinds through a playing movie.
struct MMovieCloser {
  ~MMovieCloser() {
    if (gMovie.open) vCloseDevice();
  }
};

}  // namespace

intptr_t iMainWindowHandle() { return gSurfaceCount > 0 ? gSurfaces[0].window : 0; }

bool bMoviePlaying() { return gMovie.open != 0; }

void vRequestMovieStop() {
  if (gMovie.open) gMovie.stopRequest = 1;
}

// --- The device --------------------------------------------------------------------------

bool bMovieDeviceAvailable() {
  // Every host decodes movies itself; there is no device that could be missing.
  return host::installed();
}

bool bOpenMovie(intptr_t parent, const char* path) {
  if (gMovie.open) {
    vCloseDevice();
    vRepaintMainWindow();
  }
  bool opened = false;
  for (int32_t attempt = 0; attempt < kOpenAttempts && !opened; ++attempt) {
    opened = host::get().openMovie(path);
  }
  if (!opened) {
    gMovie.open = 0;
    return false;
  }
  gLastDeviceId = static_cast<uint16_t>(gLastDeviceId == 0xFFFF ? 1 : gLastDeviceId + 1);
  gMovie.deviceId = gLastDeviceId;
  gMovie.open = 1;
  gMovie.window = parent;
  vPlaceMovieWindow(parent);
  vRepaintMainWindow();
  vInstallHook();
  return true;
}

void vPlaceMovieWindow(intptr_t mainWindow) {
  (void)mainWindow;  // the movie is shown in the one main window
  if (!gMovie.open) return;
  host::Host& system = host::get();
  int w = 0, h = 0;
  if (!system.movieSize(w, h)) return;
  if (system.minimised()) {
    gMovie.shown = false;
    system.placeMovie(gMovie.windowRect.x, gMovie.windowRect.y, false);
    return;
  }
  int clientW = 0, clientH = 0;
  system.clientSize(clientW, clientH);
  gMovie.windowRect = MRect((clientW - w) / 2, (clientH - h) / 2, w, h);
  gMovie.shown = true;
  system.placeMovie(gMovie.windowRect.x, gMovie.windowRect.y, true);
}

intptr_t iMovieHookProc(intptr_t window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  if (message == MSG_LEFT_DOWN && gMovie.open) {
    if (!gMovie.openingMode) {
      // Play on, so that no click ever holds up an event or ending movie.
      host::get().playMovie();
    } else if (bIsMovieClick(window, message, lparam)) {
      gMovie.stopRequest = 1;
    }
  }
  MWindowProc next = gMovie.hookNext ? gMovie.hookNext : iSurfaceWindowProc;
  return next(window, message, wparam, lparam);
}

bool bOnMovieNotify(uintptr_t code, intptr_t deviceId) {
  if (!gMovie.open || deviceId != gMovie.deviceId || code != MOVIE_NOTIFY_SUCCESSFUL) return false;
  gMovie.playing = 0;
  return true;
}

bool bIsMovieClick(intptr_t window, uint32_t message, intptr_t lparam) {
  return gMovie.open && gMovie.shown && window == gMovie.window && message == MSG_LEFT_DOWN &&
         bPointInRect(MPoint(iParamX(lparam), iParamY(lparam)), gMovie.windowRect);
}

void vCloseMovie(intptr_t mainWindow) {
  (void)mainWindow;
  if (!gMovie.open) return;
  vCloseDevice();
  vRepaintMainWindow();
}

// --- Playing -------------------------------------------------------------------------------

bool bPlayMovieFile(const char* path, int32_t loop, int32_t skippable, int32_t opening) {
  const intptr_t mainWindow = iMainWindowHandle();
  bOpenMovie(mainWindow, path);
  if (!gMovie.open) return false;
  MMovieCloser closer;
  gMovie.stopRequest = 0;
  gMovie.openingMode = opening;

  host::Host& system = host::get();
  bool stopped = false;
  do {
    gMovie.playing = 1;
    system.rewindMovie();
    system.playMovie();
    vPlaceMovieWindow(mainWindow);
    while (gMovie.playing) {
      iPumpMessage();
      vPollMovieDevice();
      if ((skippable && opening && (gMouseButtons & kMouseButtons)) || gMovie.stopRequest) {
        stopped = true;
        break;
      }
      vIdleWait();
    }
  } while (loop && !stopped);

  if (gMovie.open) {
    vCloseDevice();
    vRepaintMainWindow();
  }
  return true;
}

void vPrepareScreenForMovie() {
  gGrpMgr.vFadeOutPalette(kFadeSteps, kFadeDelay);
  vClearSurface();
  vRecreatePalette(0, 0);
}

void vRestoreScreenAfterMovie() {
  vRecreatePalette(0, 256);
  vSetColourMode(COLOUR_MODE_256);
  vSetPalettePrecision(8);
  if (gSurfaceCount > 0) gDesktop.vRedrawArea(MRect(0, 0, gSurfaces[0].width, gSurfaces[0].height));
  gGrpMgr.vFadeInPalette(kFadeSteps, kFadeDelay);
}

bool MAvMgr::bRunMovie(int32_t m, int32_t loop, int32_t skippable) {
  const char* name = sMovieFileName(m);
  if (name == nullptr) return false;  // no such movie: nothing to prepare for

  // The movie's sound needs the audio device: the sound library makes way.
  const bool effectsSwitchedOff = soundHandle != 0 && !soundEffectsOn;
  if (soundHandle != 0) DSoundTerminate(soundHandle);
  soundHandle = 0;
  soundEffectsOn = 0;
  vClearChannels();

  bMovieDeviceAvailable();
  MMovieMenuServices& menu = gGameServices.movieMenu;
  if (bServiceInstalled(menu.showMovieMenu, "movieMenu.showMovieMenu")) menu.showMovieMenu(m == kEndingMovie);
  const int32_t opening = m == kOpeningMovie ? 1 : 0;
  vPrepareScreenForMovie();

  bool played = bPlayMovieFile(name, loop, skippable, opening);
  if (!played) {
    // Not installed: the disc has the movies too.
    std::string onDisc = std::string("A:\\") + name;
    const char drive = CDAudioGetDriveLetter(cdDevice);
    if (drive != '\0') onDisc[0] = drive;
    played = bPlayMovieFile(onDisc.c_str(), loop, skippable, opening);
  }

  vRestoreScreenAfterMovie();
  if (!played) {
    host::get().messageBox("", SJ("動画ファイルが開けません"), host::MessageBoxButtons::Ok);
  }
  if (bServiceInstalled(menu.restoreGameMenu, "movieMenu.restoreGameMenu")) menu.restoreGameMenu();

  vClearChannels();
  soundHandle = DSoundInitialize(iMainWindowHandle(), 0);
  // The player's choice to hear no effects outlasts the movie.
  soundEffectsOn = soundHandle != 0 && !effectsSwitchedOff ? 1 : 0;
  return played;
}

void vResetMovieForTest() {
  vRemoveHook();
  gMovie = MMovieState{};
  gLastDeviceId = 0;
}
