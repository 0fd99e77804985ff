// The calls the window framework makes into the game above it: the world's menu
// state and interaction word, the map's hover tip and window, the siege window's
// piece selection, the main window's screen-size check and the mouse cursor. They
// are part of the game services (ui/game_services.h) that the program installs at
// start-up.
#pragma once

#include <cstdint>

#include "platform/component.h"

// Cursors the framework shows.
enum EUiCursor : int32_t {
  UI_CURSOR_ARROW = 0,
  UI_CURSOR_WAIT = 1,     // the system's busy cursor, while a file is read or written
  // The program's cursor resources of the map's scrolling edges.
  UI_CURSOR_SCROLL_UP = 2001,
  UI_CURSOR_SCROLL_DOWN = 2002,
  UI_CURSOR_SCROLL_LEFT = 2003,
  UI_CURSOR_SCROLL_RIGHT = 2004,
  UI_CURSOR_SCROLL_DOWN_RIGHT = 2005,
  UI_CURSOR_SCROLL_DOWN_LEFT = 2006,
  UI_CURSOR_SCROLL_UP_RIGHT = 2007,
  UI_CURSOR_SCROLL_UP_LEFT = 2008,
  UI_CURSOR_DRAG = 2009,  // the program's cursor resource for rubber-band drags
};

struct MUiServices {
  // --- World (menu words and interaction word) ---
  bool (*inMapMode)() = nullptr;
  // The current mode's menu word and the interaction word.
  void (*saveMenuState)(uint32_t& menuWord, uint32_t& interaction) = nullptr;
  void (*restoreMenuState)(uint32_t menuWord, uint32_t interaction) = nullptr;
  uint32_t (*interactionWord)() = nullptr;
  void (*setInteractionWord)(uint32_t word) = nullptr;

  // --- The map's hover tip ---
  void (*hideHoverTip)() = nullptr;
  int32_t (*hoverTipSuppression)() = nullptr;
  void (*setHoverTipSuppression)(int32_t value) = nullptr;

  // --- The strategic map window ---
  bool (*mapWindowShown)() = nullptr;
  // Bit 0x0001 of its mode word: a unit or castle is being ordered.
  bool (*mapWindowInCommandMode)() = nullptr;
  // Its own answer to a right click.
  bool (*mapWindowRightButton)(MEvent& event) = nullptr;

  // --- The siege window ---
  bool (*siegeWindowShown)() = nullptr;
  void (*setSiegeSelecting)(int32_t value) = nullptr;

  // --- The main window ---
  // Asks the player to enlarge a screen that is too small, or ends the program.
  void (*checkScreenAndResize)(int32_t w, int32_t h) = nullptr;
  void (*setCursor)(int32_t cursor) = nullptr;
};

// What the framework calls; each goes to the installed service.
bool bWorldInMapMode();
void vSaveWorldMenuState(uint32_t& menuWord, uint32_t& interaction);
void vRestoreWorldMenuState(uint32_t menuWord, uint32_t interaction);
uint32_t iWorldInteractionWord();
void vSetWorldInteractionWord(uint32_t word);

void vHideHoverTip();
int32_t iHoverTipSuppression();
void vSetHoverTipSuppression(int32_t value);

bool bMapWindowShown();
bool bMapWindowInCommandMode();
bool bMapWindowRightButton(MEvent& event);

bool bSiegeWindowShown();
void vSetSiegeSelecting(int32_t value);

void vRequestScreenCheck(int32_t w, int32_t h);
void vShowCursor(int32_t cursor);
