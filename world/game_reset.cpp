#include "world/game_reset.h"

#include "map/hex_map.h"
#include "people/commander_chooser.h"
#include "people/life_events.h"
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
  vInstallLifeEvents(nullptr);
  vInstallCommanderChooser(nullptr);
}
