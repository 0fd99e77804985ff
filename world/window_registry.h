// The window registry: every screen window is a global that lives for the whole
// run. The program creates them once at start-up in a fixed order (the table of
// app/window_registry.cpp) and enters each here as it does; the world then hides
// the open ones before a full-screen scene, shows again those it hid, and destroys
// them all at the end.
#pragma once

#include <cstdint>

class MWindow;

// The most screen windows the registry holds.
constexpr int32_t kRegistryCapacity = 64;

// How the registry shows again a window it hid: never, by the window's own open, by
// running the entry that fills it (the window keeps what it was given), or for the
// house and commander it had (the entry opens it for them).
enum class EReshow { Never, Open, RunEntry, ForCommander };

// Enters a created window; `runEntry` is what shows a RunEntry or ForCommander
// window again. A window entered twice keeps its first entry.
void vRegisterWindow(MWindow* window, EReshow reshow, void (*runEntry)() = nullptr);
int32_t iRegisteredWindows();

// Closes the game windows from the top of the stack down to the first one whose
// window number is 0.
void vHideTemporaryWindows();

// The registry emptied (the windows themselves are left as they are).
void vResetWindowRegistryForTest();
