#include "world/game_reset.h"

#include "map/hex_map.h"
#include "people/people_tables.h"
#include "units/unit.h"
#include "units/unit_command_outside.h"
#include "world/data_faults.h"
#include "world/world.h"

void vResetGameForTest() {
  vResetWorldDatabaseForTest();
  vResetPeopleForTest();
  vResetUnitsForTest();
  vResetMapForTest();
  vResetDataFaults();
  vInstallUnitCommandOutside(nullptr);
}
