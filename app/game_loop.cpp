// The game state machine between start-up and shut-down, the end-of-game test and
// the victory announcement.
#include "app/menu_bar.h"
#include "app/shell.h"
#include "app/title_window.h"
#include "map/map_window.h"
#include "turn/house_turns.h"
#include "turn/turn_engine.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/sjis.h"
#include "platform/system.h"
#include "ui/avmgr.h"
#include "ui/grpmgr.h"
#include "ui/message_box.h"
#include "world/post.h"
#include "world/save_game.h"
#include "windows/save_slot_window.h"
#include "world/world.h"

int32_t MWorld::iSetState(int32_t s) {
  if (s < 0 || s > 7) {
    state = 2;
    return s;
  }
  previousState = state;
  state = s;
  return s;
}

bool MWorld::bLeavingPlay() const {
  return state == 0 || state == 1 || state == 2 || state == 3 || state == 7;
}

bool MWorld::bCheckGameEnd() {
  winner = MHouseHandle();
  MHouseList valid(kHouseCount);
  const int32_t n = valid.iSelect(7, MHouseHandle(), 0);
  if (n == 0) {
    iSetState(3);
    return false;
  }
  if (n == 1) {
    winner = valid.pAt(0);
    iSetState(0);
    return true;
  }
  const MHouseHandle holder = pPost(1)->pHolder();
  if (holder.bIsNone() || !holder->bIsValid()) return false;
  for (int32_t i = 0; i < n; ++i) {
    const MHouseHandle house = valid.pAt(i);
    if (house == holder) continue;
    if (!house->bIsAlliedWith(holder)) return false;
  }
  winner = holder;
  iSetState(1);
  return true;
}

int32_t MWorld::iRunMonthStep() {
  iSetState(gTurnEngine.iRunMonth());
  if (state == 5) bCheckGameEnd();
  return state;
}

void MWorld::vRunHouseTurns() { ::vRunHouseTurns(); }

void MWorld::vShowVictory() {
  if (winner.bIsNone() || !winner->bIsValid()) return;
  rModeMenuWord() = 0;
  vRebuildMenu();
  interactionWord = 0;
  vRebuildMenu();
  gAvMgr.iStopMusic(0);
  const char* format = state == 0 ? SJ("%sが全国統一を果たしました") : SJ("征夷大将軍%sが全国を掌握しました");
  char text[256];
  std::snprintf(text, sizeof text, format, winner->pHead()->sFullName());
  vConfirmMessage(text, 19);
  for (int32_t e = 0; e < kSoundEffectCount; ++e) gAvMgr.vStopSound(e, 0, 1);
  vHideWindows(nullptr);
  gMapWindow.vClose();
  if (winner->bIsPlayer()) {
    gTitleWindow.bWriteCompletionMarker(true);
    gAvMgr.bPlayMovie(9, 0, 0);
  }
  vQuitGame(2);
}

// The campaign's screen comes up with the first month of a started game (the
// window fades the palette in itself).
void MWorld::vOpenMapWindow() {
  if (!gMapWindow.bShown()) gMapWindow.vOpen();
}

void MWorld::vRun() {
  const int32_t loaded = iLoadGame(0, true);
  if (loaded != 0) {
    vShowFileError(loaded);
    vFreeWorkBlocks();
    vDestroyWindows();
    vUnloadImagePacks();
    gGrpMgr.vClose();
    gAvMgr.vTerminate();
    gSystem.vShutDown(kExitFailure, true);
  }
  iSetState(3);
  while (state != 2) {
    switch (state) {
      case 0:
      case 1:
        vShowVictory();
        // A winner no longer valid announces nothing: back to the set-up screen.
        if (state == 0 || state == 1) iSetState(3);
        break;
      case 3:
        vRunTitleScreen();
        break;
      case 4: {
        vOpenMapWindow();
        if ((iMenuBits() & 0x0004) != 0) {
          iClearMenuBits(0x0004);
          iRunMonthStep();
          iSetMenuBits(0x0004);
        } else {
          iRunMonthStep();
        }
        break;
      }
      case 5:
        vRunHouseTurns();
        break;
      case 7: {
        const int32_t before = previousState;
        const int32_t result = iLoadGame(0, false);
        if (result == 0) {
          gGrpMgr.vFadeOutPalette(32, 1);
          vOpenMapWindow();
          gGrpMgr.vFadeInPalette(32, 1);
          iSetState(5);
        } else {
          vShowFileError(result);
          state = before == 2 || before == 6 ? 5 : before;
          previousState = 2;
        }
        break;
      }
      default:
        previousState = state;
        state = 2;
        break;
    }
  }
}
