// The game main: the world's start-up, the state machine's run and the orderly and
// fatal ends of the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Start-up, the state machine, then the teardown with exit code 1.
void vGameMain();
// The orderly end: sounds stopped, the closing picture, the teardown. Never returns.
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
