/*
 * Brings the game's globals back to their start-up state by calling the reset of one module after
 * another. The database, people and units go first, then battle, map and windows, and last the
 * turn, menu, shell, music and event stage. Modules that take outside hooks are handed null
 * instead of a reset call. A module with new global state needs its own line here, or that state
 * carries over from one test to the next.
 */
#include "world/game_reset.h"

#include "windows/cell_info_window.h"
#include "battle/field/battle_manager.h"
#include "battle/siege/siege.h"
#include "app/main_window.h"
#include "app/menu_bar.h"
#include "app/music_choice.h"
#include "app/shell.h"
#include "app/title_window.h"
#include "map/hex_map.h"
#include "map/mini_map.h"
#include "map/overview_map.h"
#include "map/hover_tip.h"
#include "map/map_window.h"
#include "people/life_links.h"
#include "people/life_events.h"
#include "turn/event_pictures.h"
#include "turn/harvest.h"
#include "turn/event_stage.h"
#include "turn/house_evaluation.h"
#include "turn/persons_screen.h"
#include "turn/turn_helpers.h"
#include "turn/turn_links.h"
#include "people/people_tables.h"
#include "units/unit.h"
#include "units/unit_missions.h"
#include "units/unit_command_outside.h"
#include "units/unit_front_end.h"
#include "windows/biography_window.h"
#include "windows/castle_command_window.h"
#include "windows/commander_card_window.h"
#include "windows/commander_confirm_dialog.h"
#include "windows/commander_info_window.h"
#include "windows/princess_info_window.h"
#include "windows/skill_info_window.h"
#include "world/data_faults.h"
#include "world/world.h"

void vResetGameForTest() {
  vResetWorldDatabaseForTest();
  vResetPeopleForTest();
  vResetUnitsForTest();
  vResetSiegeForTest();
  gBattleManager.vResetForTest();
  vResetMapForTest();
  vResetOverviewMapsForTest();
  vResetMiniMapForTest();
  vResetCellInfoWindowForTest();
  gMapWindow.vResetForTest();
  gHoverTip.vResetForTest();
  gCastleCommandWindow.vResetForTest();
  vResetCommanderInfoWindowForTest();
  vResetCommanderCardWindowForTest();
  vResetPrincessInfoWindowForTest();
  vResetBiographyWindowForTest();
  vResetSkillInfoWindowForTest();
  vResetCommanderConfirmDialogForTest();
  // Comes after the world, people and unit resets, so a fault reported during those does not stay
  // in the count.
  vResetDataFaults();
  // A test that needs hooks of its own has to install them after this reset, because null replaces
  // them here.
  vInstallUnitMissionChecks(nullptr);
  vInstallHouseFoundingLinks(nullptr);
  vInstallLifeEvents(nullptr);
  vInstallUnitCommandOutside(nullptr);
  vResetUnitWindowsForTest();
  vResetTurnCounters();
  vResetTurnLinksForTest();
  vInstallPersonsScreen(nullptr);
  gHouseEvaluation.vFree();
  vResetMenuBarForTest();
  vResetMainWindowForTest();
  vResetShellForTest();
  gTitleWindow.vResetForTest();
  vResetEventPicturesForTest();
  vResetUprisingClockForTest();
  vResetMusicChoiceForTest();
  vResetEventStageForTest();
}
