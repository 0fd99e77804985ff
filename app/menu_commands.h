// The map menu's commands and pickers, and the options the battles and message
// windows read.
#pragma once

#include <cstdint>

void vOnMapMenuCommand(int32_t id);
// The siege menu: command 248 takes both sides back from the computer, every other
// command is the map menu's. Answers 0.
int32_t vSiegeMenuHook(int32_t id);
constexpr int32_t kTakeBackSidesCommand = 248;
void vPickOwnUnit();
void vPickOwnCommander();
void vPickOwnCastle();
// Closes the game windows from the top of the stack down to the first one whose
// window number is 0.
void vHideTemporaryWindows();
bool bFieldBattlesShown();
bool bSiegesShown();
int32_t iMessageSpeedOption();
