#include "world/game_reset.h"

#include "map/hex_map.h"
#include "turn/house_evaluation.h"
#include "turn/turn_helpers.h"
#include "turn/turn_links.h"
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
  vResetTurnCounters();
  vResetTurnLinksForTest();
  gHouseEvaluation.vFree();
}
