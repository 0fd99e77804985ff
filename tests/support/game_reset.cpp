#include "tests/support/game_reset.h"

#include "map/cell_info_window.h"
#include "app/main_window.h"
#include "world/menu_bar.h"
#include "app/music_choice.h"
#include "app/shell.h"
#include "app/shell_windows.h"
#include "app/title_window.h"
#include "map/hex_map.h"
#include "map/mini_map.h"
#include "map/overview_map.h"
#include "map/hover_tip.h"
#include "map/map_window.h"
#include "people/commander_chooser.h"
#include "turn/event_pictures.h"
#include "turn/harvest.h"
#include "turn/event_stage.h"
#include "turn/house_evaluation.h"
#include "turn/persons_screen.h"
#include "turn/turn_helpers.h"
#include "turn/turn_links.h"
#include "people/people_tables.h"
#include "units/unit.h"
#include "units/unit_command_outside.h"
#include "units/unit_windows.h"
#include "units/unit_front_end.h"
#include "world/data_faults.h"
#include "world/window_registry.h"
#include "world/world.h"

void vResetGameForTest() {
  vResetWorldDatabaseForTest();
  vResetWindowRegistryForTest();
  vResetPeopleForTest();
  vResetUnitsForTest();
  vResetMapForTest();
  vResetOverviewMapsForTest();
  vResetMiniMapForTest();
  vResetCellInfoWindowForTest();
  gMapWindow.vResetForTest();
  gHoverTip.vResetForTest();
  vResetDataFaults();
  vInstallUnitWindows(nullptr);
  vInstallCommanderChooser(nullptr);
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
  vInstallShellWindows(nullptr);
  vResetEventPicturesForTest();
  vResetUprisingClockForTest();
  vResetMusicChoiceForTest();
  vResetEventStageForTest();
}
