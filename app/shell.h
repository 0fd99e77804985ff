// The game main: the world's start-up, the state machine's run and the orderly and
// fatal ends of the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The program's exit status as the system reads it: every orderly end (the player
// quits, a victory, the last year played out) is a success; a start-up that fails
// is not.
constexpr int32_t kExitNormal = 0;
constexpr int32_t kExitFailure = 1;

// Start-up, the state machine, then the teardown with the normal exit status.
void vGameMain();
// The world's start-up: the managers, the work blocks, every screen window, the
// messages, tiles, packs and glyphs. A failure says why and ends the program.
bool bInitWorld();
// Creates every screen window of the registry's table, in order, and enters each
// into the world's registry.
void vCreateWindows();
// How many windows that table holds.
int32_t iWindowTableSize();
// The orderly end: sounds stopped, the closing picture, the teardown with the
// normal exit status. Never returns. The code chooses the closing picture's wait:
// 2 until a key or a click (after a victory), any other 15 ticks.
[[noreturn]] void vQuitGame(int32_t code);
// The custom-glyph step of start-up: the eight glyphs of "A:GAIJI.KDX", if there.
void vRegisterCustomGlyphs();
// The game's menu commands from the main window.
void vOnMenuCommand(int32_t id);

// The steps start-up took, by name, in order (for the start-up tests).
const std::vector<std::string>& sStartUpSteps();
void vResetShellForTest();
