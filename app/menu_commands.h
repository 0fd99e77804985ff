// The map menu's commands and pickers, and the options the battles and message
// windows read.
#pragma once

#include <cstdint>

void vOnMapMenuCommand(int32_t id);
void vPickOwnUnit();
void vPickOwnCommander();
void vPickOwnCastle();
// Closes the game windows from the top of the stack down to the first one whose
// window number is 0.
void vHideTemporaryWindows();
bool bFieldBattlesShown();
bool bSiegesShown();
int32_t iMessageSpeedOption();
