// Movie playback: one AVI movie at a time, shown centred in the main window while
// the game's own picture is faded to black and the menu bar is the movie menu. The
// opening movie repeats until the player clicks; event movies can only be stopped
// from the menu; the ending cannot be stopped at all.
//
// The host plays the movie's picture and sound; this module drives it the way the
// game drove its video device: a message hook sees the clicks, the device reports
// the end of the movie, and the playing loop pumps messages until then.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "platform/input.h"

// The device's report that a movie has played to its end.
constexpr uintptr_t MOVIE_NOTIFY_SUCCESSFUL = 1;
// The movie menu's resource and its stop command.
constexpr int32_t kMovieMenu = 130;
constexpr int32_t kMovieStopCommand = 301;

struct MMovieState {
  uint16_t deviceId = 0;
  int32_t open = 0;
  int32_t playing = 0;
  int32_t stopRequest = 0;
  int32_t openingMode = 0;
  MWindowProc hookNext = nullptr;  // the hook: the procedure it passes messages on to
  intptr_t window = 0;             // the window the movie is shown in
  MRect windowRect;                // where in its client area, while shown
  bool shown = false;
};
extern MMovieState gMovie;

// The menu bar belongs to the game above this library: part of the game services
// (ui/game_services.h).
struct MMovieMenuServices {
  // Saves the menu state, sets it to state 0 without lock bits and shows the movie
  // menu (130), with its stop item greyed for a movie that cannot be stopped.
  void (*showMovieMenu)(bool stopGreyed) = nullptr;
  // Restores the saved menu state and rebuilds the game's menu bar.
  void (*restoreGameMenu)() = nullptr;
};

// The main window, which shows the movie too.
intptr_t iMainWindowHandle();

bool bPlayMovieFile(const char* path, int32_t loop, int32_t skippable, int32_t opening);
bool bOpenMovie(intptr_t parent, const char* path);
void vPlaceMovieWindow(intptr_t mainWindow);
intptr_t iMovieHookProc(intptr_t window, uint32_t message, uintptr_t wparam, intptr_t lparam);
bool bOnMovieNotify(uintptr_t code, intptr_t deviceId);
// A left-button press on the movie's picture while a movie is open.
bool bIsMovieClick(intptr_t window, uint32_t message, intptr_t lparam);
void vCloseMovie(intptr_t mainWindow);
bool bMovieDeviceAvailable();
void vPrepareScreenForMovie();
void vRestoreScreenAfterMovie();

// For the shell: whether a movie is open (its menu bar stays the movie menu), and
// the movie-stop command.
bool bMoviePlaying();
void vRequestMovieStop();

void vResetMovieForTest();
