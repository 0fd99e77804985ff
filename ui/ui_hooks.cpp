#include "ui/ui_hooks.h"

MUiServices gUiServices;

bool bWorldInMapMode() { return gUiServices.inMapMode != nullptr && gUiServices.inMapMode(); }

void vSaveWorldMenuState(uint32_t& menuWord, uint32_t& interaction) {
  menuWord = 0;
  interaction = 0;
  if (gUiServices.saveMenuState != nullptr) gUiServices.saveMenuState(menuWord, interaction);
}

void vRestoreWorldMenuState(uint32_t menuWord, uint32_t interaction) {
  if (gUiServices.restoreMenuState != nullptr) gUiServices.restoreMenuState(menuWord, interaction);
}

uint32_t iWorldInteractionWord() {
  return gUiServices.interactionWord != nullptr ? gUiServices.interactionWord() : 0;
}

void vSetWorldInteractionWord(uint32_t word) {
  if (gUiServices.setInteractionWord != nullptr) gUiServices.setInteractionWord(word);
}

void vHideHoverTip() {
  if (gUiServices.hideHoverTip != nullptr) gUiServices.hideHoverTip();
}

int32_t iHoverTipSuppression() {
  return gUiServices.hoverTipSuppression != nullptr ? gUiServices.hoverTipSuppression() : 0;
}

void vSetHoverTipSuppression(int32_t value) {
  if (gUiServices.setHoverTipSuppression != nullptr) gUiServices.setHoverTipSuppression(value);
}

bool bMapWindowShown() { return gUiServices.mapWindowShown != nullptr && gUiServices.mapWindowShown(); }

bool bMapWindowInCommandMode() {
  return gUiServices.mapWindowInCommandMode != nullptr && gUiServices.mapWindowInCommandMode();
}

bool bMapWindowRightButton(MEvent& event) {
  return gUiServices.mapWindowRightButton != nullptr && gUiServices.mapWindowRightButton(event);
}

bool bSiegeWindowShown() {
  return gUiServices.siegeWindowShown != nullptr && gUiServices.siegeWindowShown();
}

void vSetSiegeSelecting(int32_t value) {
  if (gUiServices.setSiegeSelecting != nullptr) gUiServices.setSiegeSelecting(value);
}

void vRequestScreenCheck(int32_t w, int32_t h) {
  if (gUiServices.checkScreenAndResize != nullptr) gUiServices.checkScreenAndResize(w, h);
}

void vShowCursor(int32_t cursor) {
  if (gUiServices.setCursor != nullptr) gUiServices.setCursor(cursor);
}

void vResetUiServicesForTest() { gUiServices = MUiServices{}; }
