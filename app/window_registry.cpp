// The table of the window registry: every screen window of the program, in the order
// of creation, and whether the registry shows it again after hiding it. Start-up
// creates them from here and enters them into the world's registry
// (world/window_registry.h). Windows of the later parts of the game join the table
// as they come.
#include <array>

#include "turn/event_pictures.h"
#include "app/music_choice.h"
#include "app/title_window.h"
#include "diplomacy/envoy_panel.h"
#include "battle/field/battle_window.h"
#include "battle/field/command_menu.h"
#include "battle/field/field_battle.h"
#include "battle/field/pick_prompt.h"
#include "battle/siege/garrison_window.h"
#include "battle/siege/siege_window.h"
#include "battle/siege/sortie_window.h"
#include "map/map_window.h"
#include "map/mini_map.h"
#include "map/overview_map.h"
#include "ui/amount_dialog.h"
#include "ui/message_box.h"
#include "ui/picture_menu.h"
#include "ui/popup_list.h"
#include "ui/speech.h"
#include "ui/still_window.h"
#include "ui/window.h"
#include "units/army_form_window.h"
#include "units/delegate_window.h"
#include "units/transport_window.h"
#include "people/commander.h"
#include "people/house.h"
#include "units/unit.h"
#include "windows/castle_list_window.h"
#include "windows/commander_list_window.h"
#include "windows/court_rank_list_window.h"
#include "windows/house_info_window.h"
#include "windows/house_list_window.h"
#include "windows/post_list_window.h"
#include "windows/treasure_info_window.h"
#include "windows/treasure_list_window.h"
#include "windows/unit_list_window.h"
#include "windows/army_detail_window.h"
#include "windows/castle_command_window.h"
#include "windows/castle_detail_window.h"
#include "windows/biography_window.h"
#include "windows/cell_info_window.h"
#include "windows/commander_confirm_dialog.h"
#include "windows/commander_info_window.h"
#include "windows/princess_info_window.h"
#include "windows/skill_info_window.h"
#include "windows/command_input_window.h"
#include "windows/notice_box.h"
#include "windows/unit_detail_window.h"
#include "windows/unit_info_window.h"
#include "app/shell.h"
#include "diplomacy/marriage_dialog.h"
#include "diplomacy/recruit_dialog.h"
#include "diplomacy/reward_window.h"
#include "diplomacy/trade_window.h"
#include "world/window_registry.h"

namespace {

// One row of the table, tying a global window to the way it is built and the way it is shown
// again. The windows' set-up calls differ in name, arguments and result, so each row wraps its own
// in a function without parameters, and vCreateWindows can treat all the rows alike.
struct MRegistryEntry {
  // Address of a window with static storage. The table does not own it and must not delete it.
  MWindow* window;
  // Filled with lambdas that capture nothing, since only those convert to a plain function
  // pointer. A result such as that of bInit or bCreate is dropped inside the lambda, so a failure
  // has to be read from the window itself.
  void (*create)();
  // Never is used for the map, still, title, message, speech, popup and picture menu windows and
  // for the battle windows. The other rows take Open, except the three that carry a runEntry.
  EReshow reshow;
  // Set only in the RunEntry row (gTransportWindow) and the two ForCommander rows
  // (gMarriageDialog, gBanishDialog). The default null lets the other rows leave it out, so a new
  // row with either of those modes must name its function as well.
  void (*runEntry)() = nullptr;
};

// In creation order. The map window comes first; when its picture file cannot be
// read it stays uncreated and start-up ends with the reason (gMapWindow.sError()).
// The map window is never hidden with the others: the state machine opens it when
// a campaign starts and closes it on leaving for the set-up screen, a victory or
// the end.
const std::array<MRegistryEntry, 61>& rTable() {
  // Built on the first call; the rows only take addresses, so no window needs to be ready by then.
  // The size must be kept equal to the number of rows: one row too many does not compile, but one
  // too few leaves an empty entry at the end, whose null create would be called by vCreateWindows.
  // The second argument of vCreateWindow differs in each list row, 31 to 38 for the LIST_BROWSE
  // lists and 22 to 26 and 28 to 30 for the choosers, and does not follow the row order.
  static const std::array<MRegistryEntry, 61> table = {{
      {&gMapWindow, [] { gMapWindow.bInit(); }, EReshow::Never},
      {&gCastleDetailWindow, [] { gCastleDetailWindow.vCreate(); }, EReshow::Open},
      {&gCellInfoWindow, [] { gCellInfoWindow.vInit(); }, EReshow::Open},
      {&gMiniMapWindow, [] { gMiniMapWindow.bInit(); }, EReshow::Open},
      {&gTreasureInfoWindow, [] { gTreasureInfoWindow.vCreate(); }, EReshow::Open},
      {&gUnitInfoWindow, [] { gUnitInfoWindow.vCreate(); }, EReshow::Open},
      {&gUnitDetailWindow, [] { gUnitDetailWindow.vCreate(0); }, EReshow::Open},
      {&gArmyDetailWindow, [] { gArmyDetailWindow.vCreate(); }, EReshow::Open},
      {&gMoneyDialog, [] { gMoneyDialog.vCreate(); }, EReshow::Open},
      {&gHouseInfoWindow, [] { gHouseInfoWindow.vCreate(); }, EReshow::Open},
      {&gStillWindow, [] { gStillWindow.vCreate(); }, EReshow::Never},
      {&gTitleWindow, [] { gTitleWindow.vCreate(); }, EReshow::Never},
      {&gHouseListView, [] { gHouseListView.vCreateWindow(LIST_BROWSE, 31); }, EReshow::Open},
      {&gCastleListView, [] { gCastleListView.vCreateWindow(LIST_BROWSE, 32); }, EReshow::Open},
      {&gCommanderListView, [] { gCommanderListView.vCreateWindow(LIST_BROWSE, 33); }, EReshow::Open},
      {&gPrincessListView, [] { gPrincessListView.vCreateWindow(LIST_BROWSE | LIST_PRINCESS_FORM, 34); },
       EReshow::Open},
      {&gTreasureListView, [] { gTreasureListView.vCreateWindow(LIST_BROWSE, 35); }, EReshow::Open},
      {&gCourtRankListView, [] { gCourtRankListView.vCreateWindow(LIST_BROWSE, 36); }, EReshow::Open},
      {&gUnitListView, [] { gUnitListView.vCreateWindow(LIST_BROWSE, 38); }, EReshow::Open},
      {&gPostListView, [] { gPostListView.vCreateWindow(LIST_BROWSE, 37); }, EReshow::Open},
      {&gUnitMissionWindow, [] { gUnitMissionWindow.vCreate(); }, EReshow::Open},
      {&gNoticeBox, [] { gNoticeBox.vCreate(); }, EReshow::Open},
      {&gOverviewChooser, [] { gOverviewChooser.vInit(0); }, EReshow::Open},
      {&gHouseChooser, [] { gHouseChooser.vCreateWindow(0, 22); }, EReshow::Open},
      {&gCommanderChooser, [] { gCommanderChooser.vCreateWindow(0, 24); }, EReshow::Open},
      {&gPrincessChooser, [] { gPrincessChooser.vCreateWindow(LIST_PRINCESS_FORM, 25); }, EReshow::Open},
      {&gTreasureChooser, [] { gTreasureChooser.vCreateWindow(0, 26); }, EReshow::Open},
      {&gCourtRankChooser, [] { gCourtRankChooser.vCreateWindow(0, 28); }, EReshow::Open},
      {&gCastleChooser, [] { gCastleChooser.vCreateWindow(0, 23); }, EReshow::Open},
      {&gUnitChooser, [] { gUnitChooser.vCreateWindow(0, 30); }, EReshow::Open},
      {&gPostChooser, [] { gPostChooser.vCreateWindow(0, 29); }, EReshow::Open},
      {&gMessageBox, [] { gMessageBox.vCreate(); }, EReshow::Never},
      {&gSpeechWindow, [] { gSpeechWindow.vCreate(4); }, EReshow::Never},
      {&gPopupList, [] { gPopupList.vCreate(CONTAINER_MODAL); }, EReshow::Never},
      {&gOverviewMap, [] { gOverviewMap.vInit(1); }, EReshow::Open},
      {&gPictureMenu, [] { gPictureMenu.vCreate(); }, EReshow::Never},
      {&gEventPictureWindow, [] { gEventPictureWindow.vCreate(); }, EReshow::Open},
      {&gArmyFormWindow, [] { gArmyFormWindow.vCreate(); }, EReshow::Open},
      {&gTransportWindow, [] { gTransportWindow.vCreate(); }, EReshow::RunEntry, [] { gTransportWindow.iRun(); }},
      {&gDelegateWindow, [] { gDelegateWindow.bCreate(); }, EReshow::Open},
      {&gMusicChoiceWindow, [] { gMusicChoiceWindow.vCreate(); }, EReshow::Open},
      {&gGarrisonWindow, [] { gGarrisonWindow.vInit(); }, EReshow::Never},
      {&gSiegeWindow, [] { gSiegeWindow.vInit(); }, EReshow::Never},
      {&gSortieWindow, [] { gSortieWindow.vInit(); }, EReshow::Never},
      {&gFieldBattle, [] { gFieldBattle.vInit(); }, EReshow::Never},
      {&gPickPrompt, [] { gPickPrompt.vCreate(); }, EReshow::Never},
      {&gCommandMenu, [] { gCommandMenu.vCreate(); }, EReshow::Never},
      {&gBattleSidePanel, [] { gBattleSidePanel.vInit(); }, EReshow::Never},
      {&gCommanderInfoWindow, [] { gCommanderInfoWindow.vCreate(); }, EReshow::Open},
      {&gSkillInfoWindow, [] { gSkillInfoWindow.vCreate(); }, EReshow::Open},
      {&gBiographyWindow, [] { gBiographyWindow.vCreate(); }, EReshow::Open},
      {&gPrincessInfoWindow, [] { gPrincessInfoWindow.vCreate(); }, EReshow::Open},
      {&gCommanderConfirmDialog, [] { gCommanderConfirmDialog.vCreate(); }, EReshow::Open},
      {&gCommandInputWindow, [] { gCommandInputWindow.vCreate(); }, EReshow::Open},
      {&gCastleCommandWindow, [] { gCastleCommandWindow.vCreate(); }, EReshow::Open},
      {&gRecruitDialog, [] { gRecruitDialog.vCreate(); }, EReshow::Open},
      {&gMarriageDialog, [] { gMarriageDialog.vCreate(); }, EReshow::ForCommander, vReshowMarriageDialog},
      {&gBanishDialog, [] { gBanishDialog.vCreate(); }, EReshow::ForCommander, vReshowBanishDialog},
      {&gEnvoyPanel, [] { gEnvoyPanel.vCreate(); }, EReshow::Open},
      {&gTradeWindow, [] { gTradeWindow.vCreate(); }, EReshow::Open},
      {&gRewardWindow, [] { gRewardWindow.vCreate(); }, EReshow::Open},
  }};
  // The table has static storage, so the reference stays good after the return and every caller
  // sees the same rows.
  return table;
}

}  // namespace

// Can be asked before the windows exist: it may build the table but runs none of the create
// functions.
int32_t iWindowTableSize() { return static_cast<int32_t>(rTable().size()); }

// Meant for one call at start-up. Nothing here remembers an earlier run, so a second call would
// reset the list states and then create and register each window again.
void vCreateWindows() {
  // The lists' remembered places depend on nothing the windows before them set up,
  // so they start here, before any window exists.
  vResetListStates();
  // Table order is both creation order and registration order, so moving a row changes both.
  for (const MRegistryEntry& entry : rTable()) {
    // Creation goes first, so a window has been through its own set-up when the registry gets its
    // address. The loop does not stop on a failure: if the map window stays uncreated, the
    // remaining windows are still created and the map window is still registered.
    entry.create();
    // For the Open and Never rows the last argument is null.
    vRegisterWindow(entry.window, entry.reshow, entry.runEntry);
  }
}
