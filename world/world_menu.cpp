// The world's menu state: which of the three menu bars is current, the items each
// one enables, and the interaction word that modal windows save and restore.
#include "world/world.h"

namespace {

constexpr int32_t kMovieMenu = 130;
constexpr int32_t kMapMenu = 2001;
constexpr int32_t kFieldBattleMenu = 2002;
constexpr int32_t kSiegeMenu = 2003;

}  // namespace

uint16_t& MWorld::rModeMenuWord() {
  if (bInFieldBattleMode()) return menuWords[1];
  if (bInSiegeMode()) return menuWords[2];
  return menuWords[0];
}

int32_t MWorld::iMenuBits() const { return const_cast<MWorld*>(this)->rModeMenuWord(); }

void MWorld::vRebuildMenu() {
  if (movieMenuShown) {
    shownMenu = kMovieMenu;
  } else if (bInFieldBattleMode()) {
    shownMenu = kFieldBattleMenu;
  } else if (bInSiegeMode()) {
    shownMenu = kSiegeMenu;
  } else {
    shownMenu = kMapMenu;
  }
}

int32_t MWorld::iSetMenuBits(int32_t bits) {
  uint16_t& word = rModeMenuWord();
  word = static_cast<uint16_t>(word | bits);
  vRebuildMenu();
  return word;
}

int32_t MWorld::iClearMenuBits(int32_t bits) {
  uint16_t& word = rModeMenuWord();
  word = static_cast<uint16_t>(word & ~bits);
  vRebuildMenu();
  return word;
}

void MWorld::vSaveMenuState(uint32_t& word, uint32_t& interaction) const {
  word = static_cast<uint32_t>(iMenuBits());
  interaction = interactionWord;
}

void MWorld::vRestoreMenuState(uint32_t word, uint32_t interaction) {
  rModeMenuWord() = 0;
  vRebuildMenu();
  interactionWord = 0;
  iSetMenuBits(static_cast<int32_t>(word & 0xFFFF));
  interactionWord |= interaction;
}

int32_t MWorld::iEnterMapMode() {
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
  vSaveMenuState(savedMenuWord, savedInteraction);
  rModeMenuWord() = 0;
  movieMenuShown = true;
  movieStopGreyed = stopGreyed;
  vRebuildMenu();
}

void MWorld::vRestoreGameMenu() {
  movieMenuShown = false;
  movieStopGreyed = false;
  vRestoreMenuState(savedMenuWord, savedInteraction);
}
