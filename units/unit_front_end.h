// How a player commands a unit: the command menu, running a chosen command, the
// command input loop and the player's move to a cell. The loop drives the unit
// command input window (windows/command_input_window.h), which shows the menu and
// answers the code the player chose.
#pragma once

#include <cstdint>

// The codes the command input answers besides the command indices 0..43.
constexpr int32_t kInputCodeMove = 44;
constexpr int32_t kInputCodeNone = 0xFFFF;
// The menu state while the command input is up.
constexpr uint32_t kCommandInputMenuWord = 104;
constexpr uint32_t kCommandInputLockWord = 12;

// The unit windows (formation, transport, delegation) back at their start.
void vResetUnitWindowsForTest();
