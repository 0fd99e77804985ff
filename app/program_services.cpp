/*
 * Wires the engine's questions to the game by filling one MGameServices record with small lambdas
 * and passing it to vInstallGameServices. Three builder functions each return one section of the
 * record, and the shorter sections are filled in place. The lambdas capture nothing: they look up
 * globals such as gWorld, gGameState and gMapWindow when they are called, so an answer reflects
 * the state at that moment and not at installation.
 */
#include "app/program_services.h"

#include "app/message_records.h"
#include "battle/siege/siege_window.h"
#include "host/host.h"
#include "map/hover_tip.h"
#include "map/map_window.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/input.h"
#include "platform/sjis.h"
#include "ui/game_services.h"
#include "ui/message_box.h"
#include "world/game_state.h"
#include "world/world.h"

namespace {

const char* sErrorCaption() { return SJ("Ormadan　Koridan for Windows95 - 実行エラー"); }

// A null pointer becomes a default handle, so the dialog callbacks go through the handle instead
// of testing the pointer themselves.
MCommanderHandle hFace(MCommander* face) { return face == nullptr ? MCommanderHandle() : MCommanderHandle(*face); }

// The host's pointer shape of a cursor the game asks for; an unknown one is the arrow.
host::Cursor hostCursor(int32_t cursor) {
  switch (cursor) {
    case UI_CURSOR_WAIT: return host::Cursor::Wait;
    case UI_CURSOR_DRAG: return host::Cursor::Drag;
    case UI_CURSOR_SCROLL_UP: return host::Cursor::ScrollUp;
    case UI_CURSOR_SCROLL_DOWN: return host::Cursor::ScrollDown;
    case UI_CURSOR_SCROLL_LEFT: return host::Cursor::ScrollLeft;
    case UI_CURSOR_SCROLL_RIGHT: return host::Cursor::ScrollRight;
    case UI_CURSOR_SCROLL_UP_LEFT: return host::Cursor::ScrollUpLeft;
    case UI_CURSOR_SCROLL_UP_RIGHT: return host::Cursor::ScrollUpRight;
    case UI_CURSOR_SCROLL_DOWN_LEFT: return host::Cursor::ScrollDownLeft;
    case UI_CURSOR_SCROLL_DOWN_RIGHT: return host::Cursor::ScrollDownRight;
    default: return host::Cursor::Arrow;
  }
}

MUiServices uiServices() {
  MUiServices s;
  s.inMapMode = [] { return gWorld.bInMapMode(); };
  // Both parameters are references that vSaveMenuState fills in; the caller keeps the two words
  // and hands them back by value to restoreMenuState.
  s.saveMenuState = [](uint32_t& word, uint32_t& interaction) { gWorld.vSaveMenuState(word, interaction); };
  s.restoreMenuState = [](uint32_t word, uint32_t interaction) { gWorld.vRestoreMenuState(word, interaction); };
  s.interactionWord = [] { return gWorld.iInteractionWord(); };
  s.setInteractionWord = [](uint32_t word) { gWorld.vSetInteractionWord(word); };
  s.hideHoverTip = [] { gHoverTip.vHide(); };
  s.hoverTipSuppression = [] { return gHoverTip.iSuppression(); };
  s.setHoverTipSuppression = [](int32_t value) { gHoverTip.vSetSuppression(value); };
  s.mapWindowShown = [] { return gMapWindow.bShown(); };
  // Only the MAPMODE_REACH bit counts here; the other bits of modes do not affect the answer.
  s.mapWindowInCommandMode = [] { return (gMapWindow.modes & MAPMODE_REACH) != 0; };
  s.mapWindowRightButton = [](MEvent& event) { return gMapWindow.bOnRightButton(event); };
  s.siegeWindowShown = [] { return gSiegeWindow.bShown(); };
  s.setSiegeSelecting = [](int32_t value) { gSiegeWindow.vSetSelecting(value); };
  // The host scales the 768 x 512 picture into whatever window the player gives it,
  // so a small window never needs the game to ask for a larger screen.
  s.checkScreenAndResize = [](int32_t, int32_t) {};
  s.setCursor = [](int32_t cursor) { host::get().setCursor(hostCursor(cursor)); };
  return s;
}

MDialogServices dialogServices() {
  MDialogServices s;
  s.allComputer = [] { return gWorld.bAllComputer(); };
  s.messageSpeed = [] { return gGameState.iMessageSpeed(); };
  // The sense is turned round: the service asks whether there is no face, while the record answers
  // whether it is valid.
  s.faceIsNone = [](MCommander* face) { return !hFace(face)->bIsValid(); };
  // The name is copied into a string, so the dialog's text does not depend on the buffer behind
  // sFullName.
  s.faceFullName = [](MCommander* face) { return std::string(hFace(face)->sFullName()); };
  s.drawPortrait = [](MCommander* face, int32_t x, int32_t y) { return hFace(face)->bDrawPortrait(x, y); };
  return s;
}

MGrpMgrServices grpMgrServices() {
  MGrpMgrServices s;
  s.errorBox = [](const char* text) { host::get().messageBox(sErrorCaption(), text, host::MessageBoxButtons::Ok); };
  s.quitGame = [](int32_t code) { vExitProgram(code); };
  // The start-up progress window is the message box captioned "初期化中": each pack
  // opened adds a dot to its caption.
  s.progressCaption = [](const char* caption) {
    // With the box closed the caption is dropped. The vOpen below is there to bring the new title
    // onto a box that is already up.
    if (!gMessageBox.bShown()) return;
    gMessageBox.vSetTitle(caption);
    gMessageBox.vOpen();
  };
  return s;
}

}  // namespace

void vInstallProgramServices() {
  MGameServices services;
  services.ui = uiServices();
  services.dialogs = dialogServices();
  services.movieMenu.showMovieMenu = [](bool stopGreyed) { gWorld.vShowMovieMenu(stopGreyed); };
  services.movieMenu.restoreGameMenu = [] { gWorld.vRestoreGameMenu(); };
  services.grpMgr = grpMgrServices();
  services.calendar.year = [] { return gGameState.iYear(); };
  services.calendar.month = [] { return gGameState.iMonth(); };
  services.calendar.counter = [] { return gGameState.iRandomCounter(); };
  // The engine's counter is the game state's own random counter, so a value stored here is also
  // the one the game reads next.
  services.calendar.setCounter = [](int32_t counter) { gGameState.iSetRandomCounter(counter); };
  // This is a pointer to an object and not a callback, so the records must outlive the engine's
  // use of them.
  services.messageRecords = &rWorldMessageRecords();
  vInstallGameServices(services);
}
