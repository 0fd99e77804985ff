// The world's menu state: which of the three menu bars is current, the items each
// one enables, and the interaction word that modal windows save and restore.
#include "world/world.h"

#include "world/menu_bar.h"
#include "map/map_window.h"
#include "people/house.h"
#include "ui/avmgr.h"
#include "world/game_state.h"

namespace {

constexpr int32_t kMovieMenu = 130;
constexpr int32_t kMapMenu = 2001;
constexpr int32_t kFieldBattleMenu = 2002;
constexpr int32_t kSiegeMenu = 2003;

// While the bar is rebuilt it is shown once, at the end: a rebuild passes through
// states (every entry greyed) that the player should never be handed.
bool gRebuildingMenu = false;

// The map's figures blink exactly while the animation option is on.
void vMatchMapBlinkToOption() {
  // The bit is cleared only when the call answers false; the mask leaves the window's other state
  // bits as they are.
  if (!gMapWindow.bEnableBlinkIfAnimated()) gMapWindow.state &= static_cast<uint8_t>(~MAPSTATE_BLINK_ENABLED);
}

}  // namespace

// Hands out a reference, so a write lands in the word of the current mode alone. The other two
// words keep their bits until modeWord selects them again.
uint16_t& MWorld::rModeMenuWord() {
  if (bInFieldBattleMode()) return menuWords[1];
  if (bInSiegeMode()) return menuWords[2];
  return menuWords[0];
}

void MWorld::vClearModeMenuWord() { rModeMenuWord() = 0; }

// The cast only reuses the selection above; nothing is written through it.
int32_t MWorld::iMenuBits() const { return const_cast<MWorld*>(this)->rModeMenuWord(); }

// Builds the bar from the mode, its menu word and the game options, so callers change those first
// and then call this.
void MWorld::vRebuildMenu() {
  if (movieMenuShown) {
    // The movie keeps its own menu; the game's is built again when it ends.
    if (shownMenu != kMovieMenu || !bHasMainMenu()) {
      // Loaded only when another menu, or none, is up; later rebuilds during the movie merely
      // redraw.
      vLoadMainMenu(kMovieMenu);
      if (movieStopGreyed) vEnableMenuItemGray(1, false);
    }
    shownMenu = kMovieMenu;
    vDrawMenuBar();
    return;
  }
  int32_t entries = 8;
  if (bInFieldBattleMode()) {
    shownMenu = kFieldBattleMenu;
    entries = 5;
  } else if (bInSiegeMode()) {
    shownMenu = kSiegeMenu;
    entries = 4;
  } else {
    shownMenu = kMapMenu;
  }
  vLoadMainMenu(shownMenu);
  // Everything starts grey, so a clear bit in the word needs no handling of its own further down.
  for (int32_t pos = 0; pos < entries; ++pos) vEnableMenuItemGray(pos, false);

  const bool music = gGameState.bMusicOn();
  iCheckMenuItem(185, music);
  iCheckMenuItem(186, !music);
  gAvMgr.vSetMusicOn(music);
  const bool effects = gGameState.bEffectsOn();
  iCheckMenuItem(119, effects);
  iCheckMenuItem(120, !effects);
  gAvMgr.soundEffectsOn = effects ? 1 : 0;

  // All three marks go first, so a speed outside 0..2 leaves none checked.
  iCheckMenuItem(189, false);
  iCheckMenuItem(188, false);
  iCheckMenuItem(223, false);
  switch (gGameState.iMessageSpeed()) {
    case 0: iCheckMenuItem(188, true); break;
    case 1: iCheckMenuItem(223, true); break;
    case 2: iCheckMenuItem(189, true); break;
    default: break;
  }

  if (bInMapMode()) {
    const bool animation = gGameState.bAnimationOn();
    iCheckMenuItem(183, animation);
    iCheckMenuItem(184, !animation);
    vMatchMapBlinkToOption();
    iCheckMenuItem(164, gGameState.bShowFieldBattles());
    iCheckMenuItem(165, !gGameState.bShowFieldBattles());
    iCheckMenuItem(166, gGameState.bShowSieges());
    iCheckMenuItem(167, !gGameState.bShowSieges());
  }

  gRebuildingMenu = true;
  // Called for its side effect, the refresh of items 149 and 109; the answer is dropped. The flag
  // around it holds back the draw inside that refresh.
  bAllComputer();
  gRebuildingMenu = false;

  // In map mode a word of 0x0048, for example, enables position 1 (0x0008) and positions 3 and 4
  // (0x0040), while 2, 5 and 6 stay grey.
  const uint16_t word = rModeMenuWord();
  if (bInMapMode()) {
    vEnableMenuItemGray(0, true);
    vEnableMenuItemGray(7, true);
    vEnableSubMenuItem(0, 0, false);
    vEnableMenuItem(104, false);
    vEnableMenuItem(180, false);
    for (int32_t pos = 1; pos <= 6; ++pos) vEnableMenuItemGray(pos, false);
    if (word & 0x0001) vEnableSubMenuItem(0, 0, true);
    if (word & 0x0002) vEnableMenuItem(104, true);
    if (word & 0x0004) vEnableMenuItem(180, true);
    if (word & 0x0008) vEnableMenuItemGray(1, true);
    if (word & 0x0020) vEnableMenuItemGray(2, true);
    if (word & 0x0040) {
      vEnableMenuItemGray(3, true);
      vEnableMenuItemGray(4, true);
    }
    if (word & 0x0100) vEnableMenuItemGray(5, true);
    if (word & 0x0200) vEnableMenuItemGray(6, true);
  } else if (bInFieldBattleMode()) {
    vEnableMenuItemGray(0, true);
    vEnableMenuItemGray(4, true);
    vEnableMenuItemGray(3, true);
    vEnableMenuItem(155, (word & 0x1000) != 0);
    vEnableMenuItem(158, (word & 0x2000) != 0);
    vEnableMenuItemGray(1, (word & 0x1000) != 0);
    vEnableMenuItemGray(2, (word & 0x2000) != 0);
  } else {
    vEnableMenuItemGray(0, true);
    vEnableMenuItemGray(3, true);
    vEnableMenuItemGray(2, true);
    vEnableMenuItem(248, (word & 0x4000) != 0);
    vEnableMenuItemGray(1, (word & 0x4000) != 0);
  }
  vDrawMenuBar();
}

// Items 149 and 109 are touched only while the map menu is up. With one slot held 109 is enabled
// and 149 is grey; a second held slot enables both.
void MWorld::vRefreshPlayerItems() {
  if (!bInMapMode() || movieMenuShown) return;
  int32_t held = 0;
  for (const MHouseHandle& slot : playerSlots) {
    if (!slot.bIsNone()) ++held;
  }
  vEnableMenuItem(149, held >= 2);
  vEnableMenuItem(109, held >= 1);
  if (!gRebuildingMenu) vDrawMenuBar();
}

// True when no slot holds a house. Asking also refreshes the player items, and redraws the bar in
// map mode unless a rebuild is running.
bool MWorld::bAllComputer() {
  vRefreshPlayerItems();
  for (const MHouseHandle& slot : playerSlots) {
    if (!slot.bIsNone()) return false;
  }
  return true;
}

MHouseHandle MWorld::pFirstPlayerHouse() {
  vRefreshPlayerItems();
  for (const MHouseHandle& slot : playerSlots) {
    if (!slot.bIsNone()) return slot;
  }
  return MHouseHandle();
}

void MWorld::vSuspendEnvMenus() {
  iClearMenuBits(0x0300);
  // Must follow the call above: in map mode its rebuild matches the blink to the option and could
  // switch it on again.
  gMapWindow.state &= static_cast<uint8_t>(~MAPSTATE_BLINK_ENABLED);
  ++menuSuspension;
}

// Suspensions nest: after two suspends the first resume leaves the count at 1 and changes nothing,
// and the second brings back the bits and the blink.
void MWorld::vResumeEnvMenus() {
  if (menuSuspension < 0) menuSuspension = 0;
  if (menuSuspension > 0) --menuSuspension;
  if (menuSuspension == 0) {
    iSetMenuBits(0x0300);
    vMatchMapBlinkToOption();
  }
}

// Resets the values without rebuilding the bar, so the old menu stays on screen until the next
// rebuild.
void MWorld::vResetShellState() {
  for (uint16_t& word : menuWords) word = 0;
  for (MHouseHandle& slot : playerSlots) slot = MHouseHandle();
  currentHouse = MHouseHandle();
  menuSuspension = 0;
  interactionWord = 0;
  chooserViewWord = 0;
  modeWord = kMapMode;
}

int32_t MWorld::iSetMenuBits(int32_t bits) {
  uint16_t& word = rModeMenuWord();
  word = static_cast<uint16_t>(word | bits);
  vRebuildMenu();
  return word;
}

// Clearing 0x0300 from 0x0348, for example, leaves 0x0048, which is also the answer.
int32_t MWorld::iClearMenuBits(int32_t bits) {
  uint16_t& word = rModeMenuWord();
  word = static_cast<uint16_t>(word & ~bits);
  vRebuildMenu();
  return word;
}

// Saves the current mode's word only, so the restore belongs in the same mode.
void MWorld::vSaveMenuState(uint32_t& word, uint32_t& interaction) const {
  word = static_cast<uint32_t>(iMenuBits());
  interaction = interactionWord;
}

void MWorld::vRestoreMenuState(uint32_t word, uint32_t interaction) {
  // Starting from zero makes the restored word exactly the saved one; bits set since the save are
  // dropped.
  rModeMenuWord() = 0;
  vRebuildMenu();
  interactionWord = 0;
  iSetMenuBits(static_cast<int32_t>(word & 0xFFFF));
  interactionWord |= interaction;
}

int32_t MWorld::iEnterMapMode() {
  // Set before the rebuild, which picks both the menu and the word by it.
  modeWord = kMapMode;
  vRebuildMenu();
  return modeWord;
}

int32_t MWorld::iEnterFieldBattleMode() {
  modeWord = kFieldBattleMode;
  vRebuildMenu();
  return modeWord;
}

int32_t MWorld::iEnterSiegeMode() {
  modeWord = kSiegeMode;
  vRebuildMenu();
  return modeWord;
}

void MWorld::vShowMovieMenu(bool stopGreyed) {
  // Saved before the word is zeroed below. There is one saved pair, so each call is matched by one
  // vRestoreGameMenu.
  vSaveMenuState(savedMenuWord, savedInteraction);
  rModeMenuWord() = 0;
  movieMenuShown = true;
  movieStopGreyed = stopGreyed;
  vRebuildMenu();
}

void MWorld::vRestoreGameMenu() {
  // Cleared before the restore, whose rebuilds would otherwise take the movie branch and leave the
  // game's menu unloaded.
  movieMenuShown = false;
  movieStopGreyed = false;
  vRestoreMenuState(savedMenuWord, savedInteraction);
}
