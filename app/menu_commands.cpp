// The game's menu commands: options, the music pages, the movie stop, and the map
// menu's commands with their three pickers.
#include "app/menu_commands.h"

#include "world/menu_bar.h"
#include "app/shell.h"
#include "app/music_choice.h"
#include "battle/field/battle_commands.h"
#include "battle/field/field_battle.h"
#include "battle/siege/siege.h"
#include "battle/siege/siege_window.h"
#include "map/map_window.h"
#include "map/overview_map.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/component.h"
#include "platform/desktop.h"
#include "platform/sjis.h"
#include "ui/avmgr.h"
#include "ui/message_box.h"
#include "ui/movie.h"
#include "ui/window.h"
#include "units/unit.h"
#include "world/game_state.h"
#include "world/save_game.h"
#include "windows/castle_list_window.h"
#include "windows/commander_list_window.h"
#include "windows/court_rank_list_window.h"
#include "windows/house_list_window.h"
#include "windows/post_list_window.h"
#include "windows/save_slot_window.h"
#include "windows/treasure_list_window.h"
#include "windows/unit_list_window.h"
#include "world/window_registry.h"
#include "world/world.h"

namespace {

// The map word with some bits cleared while a command runs; the kept bits come back
// at the end.
class MMenuBitsHeld {
 public:
  // The member is initialised before the body runs, so kept holds the word as it was before the
  // bits were cleared.
  explicit MMenuBitsHeld(int32_t clear) : kept(gWorld.iMenuBits()) { gWorld.iClearMenuBits(clear); }
  // Runs on every way out of the scope, which is why the pickers can return early without putting
  // the bits back themselves.
  ~MMenuBitsHeld() { gWorld.iSetMenuBits(kept); }
  // A copy would put the bits back a second time, at the end of its own life.
  MMenuBitsHeld(const MMenuBitsHeld&) = delete;
  MMenuBitsHeld& operator=(const MMenuBitsHeld&) = delete;

 private:
  int32_t kept;
};

// The none test comes first, because only a handle that names a house may be asked whether it is
// valid and a player's.
bool bCurrentHouseIsPlayers() {
  const MHouseHandle house = gWorld.currentHouse;
  return !house.bIsNone() && house->bIsValid() && house->bIsPlayer();
}

// The picked unit or castle comes into view (unless it is well inside it) and its
// cell flashes.
void vShowUnitOnMap(const MUnitHandle& unit) {
  gMapWindow.vCentreOnUnit(unit, 0);
  gMapWindow.vFlashCell(unit->ptPosition());
}

void vShowCastleOnMap(const MCastleHandle& castle) {
  gMapWindow.vCentreOnCastle(castle, 0);
  gMapWindow.vFlashCell(castle->pPosition());
}

// With nothing on the desktop there is no top container, and the answer is false.
bool bModalOnTop() {
  const MContainer* top = gDesktop.pTop();
  return top != nullptr && (top->flags & CONTAINER_MODAL) != 0;
}

}  // namespace

// An empty list gives a warning, a single unit is taken without asking, and only two or more open
// the chooser. A none or invalid answer leaves the map where it is.
void vPickOwnUnit() {
  MMenuBitsHeld held(0x0346);
  if (!bCurrentHouseIsPlayers()) return;
  MUnitList units(kUnitCount);
  const int32_t n = units.iSelect(0x3FF9, gWorld.currentHouse, 0);
  MUnitHandle chosen;
  if (n == 0) {
    vWarningMessage(SJ("ユニットがいません"), 0);
    return;
  }
  // The chooser is skipped for a single unit, as there is nothing to choose between.
  chosen = n == 1 ? units.pAt(0) : pChooseUnit(units, gWorld.currentHouse, 0, 0, 0, gEmptyText);
  if (!chosen.bIsNone() && chosen->bIsValid()) vShowUnitOnMap(chosen);
}

void vPickOwnCommander() {
  MMenuBitsHeld held(0x0346);
  if (!bCurrentHouseIsPlayers()) return;
  MCommanderList people(kCommanderCount);
  const int32_t n = people.iSelect(0x19, gWorld.currentHouse, 0);
  if (n == 0) {
    vWarningMessage(SJ("武将がいません"), 0);
    return;
  }
  const MCommanderHandle chosen =
      n == 1 ? people.pAt(0) : pChooseCommander(people, gWorld.currentHouse, 0, 0, 0, gEmptyText);
  if (chosen.bIsNone() || !chosen->bIsValid()) return;
  // Where a commander is shown depends on the unit: one in a valid unit is shown there, one
  // without a unit at the castle. If neither place is valid, the map does not move.
  const MUnitHandle unit = chosen->pUnit();
  if (unit.bIsNone()) {
    const MCastleHandle castle = chosen->pCastle();
    if (!castle.bIsNone() && castle->bIsValid()) vShowCastleOnMap(castle);
  } else if (unit->bIsValid()) {
    vShowUnitOnMap(unit);
  }
}

// Works like vPickOwnUnit, with the list filled from the castles of the current house.
void vPickOwnCastle() {
  MMenuBitsHeld held(0x0346);
  if (!bCurrentHouseIsPlayers()) return;
  MCastleList castles(kCastleCount);
  const int32_t n = castles.iSelectOfHouse(gWorld.currentHouse);
  if (n == 0) {
    vWarningMessage(SJ("自国の城がありません"), 0);
    return;
  }
  const MCastleHandle chosen =
      n == 1 ? castles.pAt(0) : pChooseCastle(castles, gWorld.currentHouse, 0, 0x001711EE, 0, gEmptyText);
  if (!chosen.bIsNone() && chosen->bIsValid()) vShowCastleOnMap(chosen);
}

// Acts on the current house as it is when the command arrives. Numbers without a case are ignored,
// so the siege and battle menus can pass on whatever they do not handle themselves.
void vOnMapMenuCommand(int32_t id) {
  // The lists of the current house with their default titles.
  const MHouseHandle house = gWorld.currentHouse;
  switch (id) {
    case 101: vShowCourtRankList(house, 0, 0, 0, 0, 0, gEmptyText); break;
    case 125: vShowHouseList(house, 7, 0, 0, 0, 0, gEmptyText); break;
    case 126: vShowCommanderList(house, 0x3F, 0, 0, 0, 0, gEmptyText); break;
    case 127: vShowCastleList(house, 0x0F, 0, 0, 0, 0, gEmptyText); break;
    case 128: vShowUnitList(house, 0x1FFF, 0, 0, 0, 0, gEmptyText); break;
    case 129: vShowTreasureList(house, 0x23F, 0, 0, 0, 0, gEmptyText); break;
    case 182: vShowPostList(house, 7, 0, 0, 0, 0, gEmptyText); break;
    case 104: {
      // iSaveGame answers 0 on success; other values are error codes for the file error box.
      const int32_t code = gWorld.iSaveGame();
      if (code != 0) vShowFileError(code);
      break;
    }
    // Only the state changes here. The loading itself is done by vRunWorld when it next reaches
    // STATE_LOAD.
    case 180: gWorld.iSetState(STATE_LOAD); break;
    case 135: gWorld.iSetState(STATE_SETUP); break;
    case 109:
      // Takes the houses of all player slots out of the players' hands, skipping empty slots;
      // command 149 does this for the current house alone. Both then end the phase and redraw the
      // map.
      for (int32_t i = 0; i < kPlayerSlots; ++i) {
        const MHouseHandle house = gWorld.pPlayerSlot(i);
        if (!house.bIsNone()) gWorld.vRemovePlayerHouse(house);
      }
      gWorld.iSetState(STATE_PHASE_ENDS);
      gMapWindow.vRedrawWhole();
      break;
    case 149:
      gWorld.vRemovePlayerHouse(gWorld.currentHouse);
      gWorld.iSetState(STATE_PHASE_ENDS);
      gMapWindow.vRedrawWhole();
      break;
    case 110: {
      MMenuBitsHeld held(0x0200);
      // Only Yes ends the phase and runs the end test. After No the state is unchanged, and the
      // held bit comes back in both cases.
      if (bAskYesNo(SJ("静観してもよろしいですか？"))) {
        gWorld.iSetState(STATE_PHASE_ENDS);
        gWorld.bCheckGameEnd();
      }
      break;
    }
    case 111: vPickOwnCastle(); break;
    case 115: MOverviewMapWindow::vRunOverview(); break;
    case 226: vPickOwnUnit(); break;
    case 247: vPickOwnCommander(); break;
    case 299: {
      MMenuBitsHeld held(0x0100);
      vHideTemporaryWindows();
      break;
    }
    default: break;
  }
}

int32_t vSiegeMenuHook(int32_t id) {
  // A command that comes while a phase handles a click must not start another.
  const bool accepted = gSiegeWindow.bInputEnabled();
  gSiegeWindow.vDisableInput();
  if (id == kTakeBackSidesCommand) {
    gSiege.vTakeBackSides();
  } else {
    vOnMapMenuCommand(id);
  }
  if (accepted) gSiegeWindow.vEnableInput();
  return 0;
}

void vBattleMenuHook(int32_t id) {
  // The pick prompt's hover cursor rests while a menu command runs.
  gFieldBattle.vSetTargetPicking(static_cast<uint16_t>(gFieldBattle.iTargetPicking() & ~1u));
  if (id == kListCommandersCommand) {
    gFieldBattle.vListCommanders();
  } else if (id == kRecallDelegationCommand) {
    gFieldBattle.vRecallDelegation();
  } else {
    vOnMapMenuCommand(id);
  }
  gFieldBattle.vSetTargetPicking(static_cast<uint16_t>(gFieldBattle.iTargetPicking() | 1u));
}

// The choice is stored under the current house's player slot, so the page opens only while that
// house is a player's; otherwise a warning says why not.
void vOnMainThemeCommand() {
  if (bCurrentHouseIsPlayers()) {
    iRunMusicChoice(0);
  } else {
    vWarningMessage(SJ("ユーザーコマンド中のみ変更可能です"), 0);
  }
}

void vOnBattleThemeCommand() {
  // Page 1 is the battle theme, page 0 the main theme.
  if (bCurrentHouseIsPlayers()) {
    iRunMusicChoice(1);
  } else {
    vWarningMessage(SJ("ユーザーコマンド中のみ変更可能です"), 0);
  }
}

// Options, music pages and the movie stop are handled the same in every mode; other numbers go to
// the menu of the mode that is active, tested in the order map, siege, field battle. If none is
// active, the command is dropped.
void vOnWorldCommand(int32_t id) {
  switch (id) {
    // The sound manager's switch and the stored option change together; setting just one would let
    // what is heard differ from what the game state says. The music commands 185 and 186 follow
    // the same rule.
    case 119: gAvMgr.soundEffectsOn = 1; gGameState.bSetEffectsOn(); break;
    case 120: gAvMgr.soundEffectsOn = 0; gGameState.bSetEffectsOff(); break;
    case 164: gGameState.iSetShowFieldBattles(); break;
    case 165: gGameState.iClearShowFieldBattles(); break;
    case 166: gGameState.iSetShowSieges(); break;
    case 167: gGameState.iClearShowSieges(); break;
    case 183: gGameState.bSetAnimationOn(); break;
    case 184: gGameState.bSetAnimationOff(); break;
    case 185: gAvMgr.vSetMusicOn(true); gGameState.bSetMusicOn(); break;
    case 186: gAvMgr.vSetMusicOn(false); gGameState.bSetMusicOff(); break;
    // The numbers are not in order of speed: 188, 223 and 189 set 0, 1 and 2.
    case 188: gGameState.iSetMessageSpeed(0); break;
    case 223: gGameState.iSetMessageSpeed(1); break;
    case 189: gGameState.iSetMessageSpeed(2); break;
    case 252: vOnMainThemeCommand(); break;
    case 275: vOnBattleThemeCommand(); break;
    case 301:
      if (bMoviePlaying()) {
        // The menu item is greyed and the bar redrawn before the stop is requested, and only while
        // a movie plays.
        vEnableMenuItemGray(1, false);
        vDrawMenuBar();
        vRequestMovieStop();
      }
      break;
    default:
      if (gWorld.bInMapMode()) {
        // While a modal window is on top, map commands are dropped, so a second list or picker
        // cannot open over the first.
        if (!bModalOnTop()) vOnMapMenuCommand(id);
      } else if (gWorld.bInSiegeMode()) {
        vSiegeMenuHook(id);
      } else if (gWorld.bInFieldBattleMode()) {
        vBattleMenuHook(id);
      }
      break;
  }
  // Runs after every command, handled or not, so the menu shows the options and state the command
  // left behind.
  gWorld.vRebuildMenu();
}

// Options read by the battles and the message windows.
bool bFieldBattlesShown() { return gGameState.bShowFieldBattles(); }
// Read from the game state on each call, so a change made in the menu counts from the next
// question on.
bool bSiegesShown() { return gGameState.bShowSieges(); }
int32_t iMessageSpeedOption() { return gGameState.iMessageSpeed(); }
