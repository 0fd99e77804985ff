// The program's start-up as it stands: the main window, the platform layer, and the
// services the engine asks of the game. The program entry runs it with the real
// host; the start-up test runs it with the scripted one.
#pragma once

#include <cstdint>

constexpr int32_t kScreenWidth = 768;
constexpr int32_t kScreenHeight = 512;

// The caption of every start-up error box.
const char* sStartUpErrorCaption();

// False, after showing why in a start-up error box, when the program cannot run.
bool bStartProgram();
