// The main window's menu bar: the four menu resources (the movie menu 130, the map
// menu 2001, the field-battle menu 2002, the siege menu 2003) and the helpers that
// enable, grey and check their items. The bar is held here and handed to the host,
// which draws it above the game's picture.
#pragma once

#include <cstdint>

#include "host/host.h"
#include "world/kept_answer_checks.h"

// While on, every item found through a bar's index is looked up again by walking the
// bar, a bar loaded again is compared with one built afresh, and a bar not handed to
// the host again is compared with the one last handed; a difference stops the program.
extern int32_t gCheckMenuBar;

constexpr int32_t kMapMenuResource = 2001;
constexpr int32_t kFieldBattleMenuResource = 2002;
constexpr int32_t kSiegeMenuResource = 2003;
constexpr int32_t kMovieMenuResource = 130;

// The resource's bar as loaded: every entry and item enabled and unchecked; an
// unknown id gives an empty bar.
host::MenuBar mLoadMenuResource(int32_t resource);

// Replaces the main window's menu by the resource, as loaded.
void vLoadMainMenu(int32_t resource);
// Takes the menu off the main window.
void vDestroyMainMenu();
bool bHasMainMenu();
// The resource of the menu on the main window, 0 when none.
int32_t iMainMenuResource();
const host::MenuBar* pMainMenu();

// Each does nothing when the window has no menu.
void vEnableMenuItem(int32_t id, bool on);
void vEnableMenuItemGray(int32_t pos, bool on);
void vEnableSubMenuItem(int32_t pos, int32_t item, bool on);
int32_t iCheckMenuItem(int32_t id, bool on);
bool bMenuItemChecked(int32_t id);
// Shows the menu's present state on the window; the host is handed the bar only when
// it differs from the one it holds.
void vDrawMenuBar();

void vResetMenuBarForTest();
