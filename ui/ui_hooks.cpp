/*
 * Passes the window framework's questions and requests on to functions held in the game services.
 * Each wrapper asks bServiceInstalled first and calls the function only if that answers true.
 * Otherwise questions answer false or 0 and requests do nothing, so callers need no checks of
 * their own.
 */
#include "ui/ui_hooks.h"

#include "ui/game_services.h"

namespace {

// Returns a reference, so each call sees the services as they are installed at that moment.
MUiServices& rUi() { return gGameServices.ui; }

}  // namespace

bool bWorldInMapMode() { return bServiceInstalled(rUi().inMapMode, "ui.inMapMode") && rUi().inMapMode(); }

void vSaveWorldMenuState(uint32_t& menuWord, uint32_t& interaction) {
  // Cleared first, so the caller has defined words to hand to vRestoreWorldMenuState even when no
  // service fills them.
  menuWord = 0;
  interaction = 0;
  if (bServiceInstalled(rUi().saveMenuState, "ui.saveMenuState")) rUi().saveMenuState(menuWord, interaction);
}

void vRestoreWorldMenuState(uint32_t menuWord, uint32_t interaction) {
  if (bServiceInstalled(rUi().restoreMenuState, "ui.restoreMenuState")) rUi().restoreMenuState(menuWord, interaction);
}

uint32_t iWorldInteractionWord() {
  // A 0 can be the service's own answer or stand for no service; callers cannot tell the two
  // apart.
  return bServiceInstalled(rUi().interactionWord, "ui.interactionWord") ? rUi().interactionWord() : 0;
}

void vSetWorldInteractionWord(uint32_t word) {
  if (bServiceInstalled(rUi().setInteractionWord, "ui.setInteractionWord")) rUi().setInteractionWord(word);
}

void vHideHoverTip() {
  if (bServiceInstalled(rUi().hideHoverTip, "ui.hideHoverTip")) rUi().hideHoverTip();
}

int32_t iHoverTipSuppression() {
  return bServiceInstalled(rUi().hoverTipSuppression, "ui.hoverTipSuppression") ? rUi().hoverTipSuppression() : 0;
}

void vSetHoverTipSuppression(int32_t value) {
  if (bServiceInstalled(rUi().setHoverTipSuppression, "ui.setHoverTipSuppression")) rUi().setHoverTipSuppression(value);
}

bool bMapWindowShown() { return bServiceInstalled(rUi().mapWindowShown, "ui.mapWindowShown") && rUi().mapWindowShown(); }

bool bMapWindowInCommandMode() {
  return bServiceInstalled(rUi().mapWindowInCommandMode, "ui.mapWindowInCommandMode") && rUi().mapWindowInCommandMode();
}

bool bMapWindowRightButton(MEvent& event) {
  // The event goes on by reference, so the service works on the caller's own event.
  return bServiceInstalled(rUi().mapWindowRightButton, "ui.mapWindowRightButton") && rUi().mapWindowRightButton(event);
}

bool bSiegeWindowShown() {
  return bServiceInstalled(rUi().siegeWindowShown, "ui.siegeWindowShown") && rUi().siegeWindowShown();
}

void vSetSiegeSelecting(int32_t value) {
  if (bServiceInstalled(rUi().setSiegeSelecting, "ui.setSiegeSelecting")) rUi().setSiegeSelecting(value);
}

void vRequestScreenCheck(int32_t w, int32_t h) {
  if (bServiceInstalled(rUi().checkScreenAndResize, "ui.checkScreenAndResize")) rUi().checkScreenAndResize(w, h);
}

void vShowCursor(int32_t cursor) {
  if (bServiceInstalled(rUi().setCursor, "ui.setCursor")) rUi().setCursor(cursor);
}
