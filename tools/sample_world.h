// The five scenarios of the sample installation: the starting worlds, built with
// the game's own record classes into the game's tables and written with the game's
// own section writers.
//
// Every scenario has 64 castles on the sample map, houses with their capitals,
// persons in records 1 to 700 (in service, waiting for their debut, or dead by the
// scenario's year), records 701 to 716 as waiting daughters, 717 to 732 free, 733 to
// 742 free uprising leaders, 743 the spare speaker of the historical events. Where
// the historical events name persons, castles and posts, the scenario of a year
// that allows the event sets the world up so that its condition can be met.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "tools/sample_map.h"

namespace zmtools {

constexpr int32_t kSampleScenarioCount = 5;

struct MSampleScenarioDate {
  int32_t year;
  int32_t month;
};
// The calendar of each scenario's title.
constexpr MSampleScenarioDate kSampleScenarioDates[kSampleScenarioCount] = {
    {1551, 4}, {1560, 5}, {1570, 10}, {1582, 2}, {1582, 6}};

// Puts scenario `scenario` (0..4) into the game's tables, the game state and the
// map, replacing whatever they held.
void vBuildSampleWorld(int32_t scenario, const MSampleMap& map);

// Writes "SNDATA01.KDX" to "SNDATA05.KDX" into the folder.
bool bWriteSampleScenarios(const std::filesystem::path& folder, const MSampleMap& map, std::string& error);

}  // namespace zmtools
