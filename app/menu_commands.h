// The map menu's commands and pickers, and the options the battles and message
// windows read.
#pragma once

#include <cstdint>

void vOnMapMenuCommand(int32_t id);
void vPickOwnUnit();
void vPickOwnCommander();
void vPickOwnCastle();
// The main window's menu commands in every mode: options, the music pages, the
// movie stop, and in map mode the map menu's commands.
void vOnWorldCommand(int32_t id);
void vOnMainThemeCommand();
void vOnBattleThemeCommand();
bool bFieldBattlesShown();
bool bSiegesShown();
int32_t iMessageSpeedOption();
