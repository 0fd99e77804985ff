// The game state machine between start-up and shut-down and the victory
// announcement.
#include "app/game_loop.h"

#include <cstdio>

#include "app/shell.h"
#include "app/title_window.h"
#include "map/map_window.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/sjis.h"
#include "platform/system.h"
#include "turn/house_turns.h"
#include "turn/turn_engine.h"
#include "ui/avmgr.h"
#include "ui/grpmgr.h"
#include "ui/message_box.h"
#include "world/save_game.h"
#include "windows/save_slot_window.h"
#include "world/world.h"

// The end test runs only when the month leads into the house turns; other results go back to
// vRunWorld as they are. The state is read again for the return value, so a change made during the
// test reaches the caller.
int32_t iRunMonthStep() {
  gWorld.iSetState(gTurnEngine.iRunMonth());
  if (gWorld.state == STATE_HOUSE_TURNS) gWorld.bCheckGameEnd();
  return gWorld.state;
}

void vShowVictory() {
  const MHouseHandle winner = gWorld.winner;
  // Without a winner in use nothing is announced and the state stays as it is; vRunWorld notices
  // that and goes back to STATE_SETUP.
  if (!bInUse(winner)) return;
  gWorld.vClearModeMenuWord();
  gWorld.vRebuildMenu();
  gWorld.vSetInteractionWord(0);
  gWorld.vRebuildMenu();
  gAvMgr.iStopMusic(0);
  const char* format =
      gWorld.state == STATE_UNIFIED ? SJ("%sが全国統一を果たしました") : SJ("征夷大将軍%sが全国を掌握しました");
  char text[256];
  std::snprintf(text, sizeof text, format, winner->pHead()->sFullName());
  vConfirmMessage(text, 19);
  for (int32_t e = 0; e < kSoundEffectCount; ++e) gAvMgr.vStopSound(e, 0, 1);
  gWorld.vHideWindows(nullptr);
  gMapWindow.vClose();
  if (winner->bIsPlayer()) {
    gTitleWindow.bWriteCompletionMarker(true);
    gAvMgr.bPlayMovie(9, 0, 0);
  }
  vQuitGame(2);
}

// The campaign's screen comes up with the first month of a started game (the
// window fades the palette in itself).
void vOpenMapWindow() {
  if (!gMapWindow.bShown()) gMapWindow.vOpen();
}

void vRunWorld() {
  MWorld& w = gWorld;
  const int32_t loaded = w.iLoadGame(0, true);
  // A result other than 0 is a file error. It is shown first, before the windows and graphics go;
  // then work blocks, windows, images, graphics, sound and system are taken down in that order.
  if (loaded != 0) {
    vShowFileError(loaded);
    w.vFreeWorkBlocks();
    w.vDestroyWindows();
    vUnloadImagePacks();
    gGrpMgr.vClose();
    gAvMgr.vTerminate();
    gSystem.vShutDown(kExitFailure, true);
  }
  w.iSetState(STATE_SETUP);
  while (w.state != STATE_QUIT) {
    switch (w.state) {
      case STATE_UNIFIED:
      case STATE_SHOGUN_WINS:
        vShowVictory();
        // A winner no longer valid announces nothing: back to the set-up screen.
        if (w.state == STATE_UNIFIED || w.state == STATE_SHOGUN_WINS) w.iSetState(STATE_SETUP);
        break;
      case STATE_SETUP:
        vRunTitleScreen();
        break;
      case STATE_CALENDAR: {
        vOpenMapWindow();
        // Bit 0x0004 is off while the month runs. It is set again only if it was set before, so a
        // clear bit is not turned on by accident.
        if ((w.iMenuBits() & 0x0004) != 0) {
          w.iClearMenuBits(0x0004);
          iRunMonthStep();
          w.iSetMenuBits(0x0004);
        } else {
          iRunMonthStep();
        }
        break;
      }
      case STATE_HOUSE_TURNS:
        ::vRunHouseTurns();
        break;
      case STATE_LOAD: {
        // Taken before the load, so the way back after a failure does not depend on what iLoadGame
        // does to previousState.
        const int32_t before = w.previousState;
        const int32_t result = w.iLoadGame(0, false);
        if (result == 0) {
          gGrpMgr.vFadeOutPalette(32, 1);
          vOpenMapWindow();
          gGrpMgr.vFadeInPalette(32, 1);
          w.iSetState(STATE_HOUSE_TURNS);
        } else {
          vShowFileError(result);
          // A failed load returns to the state it came from, for example STATE_SETUP. STATE_QUIT
          // would end the loop and STATE_PHASE_ENDS has no case in this switch, so both become
          // STATE_HOUSE_TURNS instead.
          w.state = before == STATE_QUIT || before == STATE_PHASE_ENDS ? STATE_HOUSE_TURNS : before;
          w.previousState = STATE_QUIT;
        }
        break;
      }
      default:
        w.previousState = w.state;
        w.state = STATE_QUIT;
        break;
    }
  }
}
