#include "world/game_reset.h"

#include "app/main_window.h"
#include "app/menu_bar.h"
#include "app/shell.h"
#include "app/shell_windows.h"
#include "app/turn_engine.h"
#include "map/hex_map.h"
#include "people/people_tables.h"
#include "units/unit.h"
#include "units/unit_missions.h"
#include "world/data_faults.h"
#include "world/world.h"

void vResetGameForTest() {
  vResetWorldDatabaseForTest();
  vResetPeopleForTest();
  vResetUnitsForTest();
  vResetMapForTest();
  vResetDataFaults();
  vInstallUnitMissionChecks(nullptr);
  vResetMenuBarForTest();
  vResetMainWindowForTest();
  vResetShellForTest();
  vInstallTurnEngine(nullptr);
  vInstallTitleScreen(nullptr);
  vInstallShellWindows(nullptr);
}
