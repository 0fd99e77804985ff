// The program entry and the main window: the start-up checks, the window procedure
// with the commands that are not the game's (exit, help, About), the exit
// confirmation and the start-up error boxes.
#pragma once

#include <cstdint>

#include "host/host.h"
#include "platform/input.h"

extern intptr_t gMainWindow;

// The program: the start-up checks, then the game; the exit code.
int iWinMain();
// True when the main window exists and the game may start; false after saying why
// (or, when the player gave up or another copy runs, quietly). `failed` tells a
// start-up error (shown in the error box) from a refusal.
bool bInitApplication(bool& failed);
intptr_t iMainWindowProc(intptr_t window, uint32_t message, uintptr_t wparam, intptr_t lparam);
// A pointer move: the map's edge cursors (or the arrow or busy cursor without the
// map), then the map follows the pointer.
void vOnMouseMove();
void vOnMouseDrag(uintptr_t keys, intptr_t position);
// The close handler: asks, and quits in order on OK.
void vConfirmExitOnClose();
bool bConfirmExit();

// The start-up error box (error icon) and the Retry/Cancel box (true: Retry).
void vFatalErrorBox(const char* format, ...);
bool bRetryBox(const char* format, ...);
const char* sMainWindowTitle();
const char* sStartUpErrorCaption();

void vShowAboutBox();

// The lock file that only one running copy holds.
using host::kInstanceLockName;

void vResetMainWindowForTest();
