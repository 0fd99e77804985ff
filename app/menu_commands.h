// The map menu's commands and pickers, and the options the battles and message
// windows read.
#pragma once

#include <cstdint>

void vOnMapMenuCommand(int32_t id);
// The siege menu: command 248 takes both sides back from the computer, every other
// command is the map menu's. Answers 0.
int32_t vSiegeMenuHook(int32_t id);
constexpr int32_t kTakeBackSidesCommand = 248;
// The field battle's menu: 155 lists the commanders of both sides, 158 takes a
// delegated side back, every other command is the map menu's.
void vBattleMenuHook(int32_t id);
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
