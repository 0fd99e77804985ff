/*
 * Puts the game's global state back by calling one reset for each module or window object, with no
 * conditions and no result. WorldBuilder::vStartFresh calls it before it binds the master lists,
 * and GameTest::TearDown calls it again after the test body, so it runs several times in one
 * process and has to cope with state that is already fresh. The window registry's reset is not
 * among the calls: GameTest makes that one itself.
 */
#include "tests/support/game_reset.h"

#include "windows/cell_info_window.h"
#include "diplomacy/marriage_dialog.h"
#include "diplomacy/recruit_dialog.h"
#include "diplomacy/envoy_panel.h"
#include "battle/field/battle_ai.h"
#include "battle/field/battle_manager.h"
#include "battle/field/field_battle.h"
#include "battle/siege/siege.h"
#include "app/main_window.h"
#include "world/menu_bar.h"
#include "app/music_choice.h"
#include "app/shell.h"
#include "diplomacy/reward_window.h"
#include "diplomacy/trade_window.h"
#include "app/title_window.h"
#include "map/hex_map.h"
#include "map/mini_map.h"
#include "map/overview_map.h"
#include "map/hover_tip.h"
#include "map/map_window.h"
#include "turn/event_pictures.h"
#include "turn/harvest.h"
#include "turn/event_stage.h"
#include "turn/house_evaluation.h"
#include "turn/persons_screen.h"
#include "turn/turn_helpers.h"
#include "people/people_tables.h"
#include "units/unit.h"
#include "units/unit_front_end.h"
#include "windows/army_detail_window.h"
#include "windows/biography_window.h"
#include "windows/castle_command_window.h"
#include "windows/command_input_window.h"
#include "windows/castle_detail_window.h"
#include "windows/commander_card_window.h"
#include "windows/commander_confirm_dialog.h"
#include "windows/commander_info_window.h"
#include "windows/notice_box.h"
#include "windows/princess_info_window.h"
#include "windows/record_list_window.h"
#include "windows/skill_info_window.h"
#include "windows/unit_detail_window.h"
#include "windows/unit_info_window.h"
#include "world/data_faults.h"
#include "world/window_registry.h"
#include "world/world.h"

// A module that gains a global needs its reset called from here, or what one test leaves in it is
// still there when the next test of the same process starts.
void vResetGameForTest() {
  vResetWorldDatabaseForTest();
  vResetPeopleForTest();
  vResetUnitsForTest();
  vResetSiegeForTest();
  vResetFieldBattleForTest();
  vResetBattleAIForTest();
  gBattleManager.vResetForTest();
  vResetMapForTest();
  vResetOverviewMapsForTest();
  vResetMiniMapForTest();
  vResetCellInfoWindowForTest();
  vResetRecordListsForTest();
  gMapWindow.vResetForTest();
  gHoverTip.vResetForTest();
  gCastleCommandWindow.vResetForTest();
  gEnvoyPanel.vResetForTest();
  gCommandInputWindow.vResetForTest();
  gCastleDetailWindow.vResetForTest();
  gUnitInfoWindow.vResetForTest();
  gUnitDetailWindow.vResetForTest();
  gUnitMissionWindow.vResetForTest();
  gArmyDetailWindow.vResetForTest();
  // The notice box is put back by destroying it, which also happens before a test has made one.
  gNoticeBox.vDestroy();
  vResetCommanderInfoWindowForTest();
  vResetCommanderCardWindowForTest();
  vResetPrincessInfoWindowForTest();
  vResetBiographyWindowForTest();
  vResetSkillInfoWindowForTest();
  vResetCommanderConfirmDialogForTest();
  vResetMarriageDialogsForTest();
  vResetRecruitDialogForTest();
  gTradeWindow.vResetForTest();
  gRewardWindow.vResetForTest();
  // A test that checks iDataFaultCount() after a load needs the faults of earlier loads gone
  // first.
  vResetDataFaults();
  vResetUnitWindowsForTest();
  vResetTurnCounters();
  vResetHouseEvaluationForTest();
  vResetMenuBarForTest();
  vResetMainWindowForTest();
  vResetShellForTest();
  gTitleWindow.vResetForTest();
  vResetEventPicturesForTest();
  vResetUprisingClock();
  vResetMusicChoiceForTest();
  vResetEventStageForTest();
}
