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
// The orderly end: sounds stopped, the closing picture, the teardown with the
// normal exit status. Never returns. The code chooses the closing picture's wait:
// 2 until a key or a click (after a victory), any other 15 ticks.
[[noreturn]] void vQuitGame(int32_t code);
// The teardown: menu gone, windows hidden and destroyed, work blocks freed,
// graphics and sound managers ended, and the program leaves with the code.
[[noreturn]] void vStandardTeardown(int32_t code);
// The image packs hold memory of the host's: they let go of it before the host
// goes, not in the program's exit.
void vUnloadImagePacks();
// The custom-glyph step of start-up: the eight glyphs of "A:GAIJI.KDX", if there.
void vRegisterCustomGlyphs();
// The game's menu commands from the main window.
void vOnMenuCommand(int32_t id);

// The steps start-up took, by name, in order (for the start-up tests).
const std::vector<std::string>& sStartUpSteps();
void vResetShellForTest();
