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
#include "world/save_slot_window.h"
#include "world/world.h"

int32_t MWorld::iSetState(int32_t s) {
  if (s < STATE_UNIFIED || s > STATE_LOAD) {
    state = STATE_QUIT;
    return s;
  }
  previousState = state;
  state = s;
  return s;
}

bool MWorld::bLeavingPlay() const {
  return state == STATE_UNIFIED || state == STATE_SHOGUN_WINS || state == STATE_QUIT || state == STATE_SETUP ||
         state == STATE_LOAD;
}

bool MWorld::bCheckGameEnd() {
  winner = MHouseHandle();
  MHouseList valid(kHouseCount);
  const int32_t n = valid.iSelect(7, MHouseHandle(), 0);
  if (n == 0) {
    iSetState(STATE_SETUP);
    return false;
  }
  if (n == 1) {
    winner = valid.pAt(0);
    iSetState(STATE_UNIFIED);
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
  iSetState(STATE_SHOGUN_WINS);
  return true;
}

int32_t MWorld::iRunMonthStep() {
  iSetState(gTurnEngine.iRunMonth());
  if (state == STATE_HOUSE_TURNS) bCheckGameEnd();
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
  const char* format = state == STATE_UNIFIED ? SJ("%sが全国統一を果たしました") : SJ("征夷大将軍%sが全国を掌握しました");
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
    gSystem.vShutDown(1, true);
  }
  iSetState(STATE_SETUP);
  while (state != STATE_QUIT) {
    switch (state) {
      case STATE_UNIFIED:
      case STATE_SHOGUN_WINS:
        vShowVictory();
        // A winner no longer valid announces nothing: back to the set-up screen.
        if (state == STATE_UNIFIED || state == STATE_SHOGUN_WINS) iSetState(STATE_SETUP);
        break;
      case STATE_SETUP:
        vRunTitleScreen();
        break;
      case STATE_CALENDAR: {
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
      case STATE_HOUSE_TURNS:
        vRunHouseTurns();
        break;
      case STATE_LOAD: {
        const int32_t before = previousState;
        const int32_t result = iLoadGame(0, false);
        if (result == 0) {
          gGrpMgr.vFadeOutPalette(32, 1);
          vOpenMapWindow();
          gGrpMgr.vFadeInPalette(32, 1);
          iSetState(STATE_HOUSE_TURNS);
        } else {
          vShowFileError(result);
          state = before == STATE_QUIT || before == STATE_PHASE_ENDS ? STATE_HOUSE_TURNS : before;
          previousState = STATE_QUIT;
        }
        break;
      }
      default:
        previousState = state;
        state = STATE_QUIT;
        break;
    }
  }
}
