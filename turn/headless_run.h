// The whole game played by the computer alone, without a window: a scenario is
// loaded, every house goes to the computer, and the months run through the
// calendar step and the cycle of house turns. The benchmark program and the tests
// share it; the host must already be installed over a folder with the scenarios.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

struct MHeadlessOptions {
  int32_t scenario = 0;  // 0..4
  int32_t months = 12;
  uint32_t seed = 1;
};

struct MHeadlessResult {
  int32_t loadResult = 0;  // ESaveResult of loading the scenario
  int32_t monthsRun = 0;
  // Over the years completed: units formed and castles that changed hands.
  int32_t unitsFormed = 0;
  int32_t castlesTaken = 0;
  // The world as a saved game at the end (header and sections).
  std::vector<uint8_t> save;
};

// Runs the months; a line of world totals at the start and one per year of play
// go to `out`.
// `afterMonth`, when given, is called after every month and may stop the run by
// answering false.
MHeadlessResult runHeadless(const MHeadlessOptions& options, std::ostream& out,
                            const std::function<bool()>& afterMonth = {});

// The world's totals, without the line's end: the date, the houses in use, the
// castles of each house, the soldiers and the gold (in castles and units), and the
// units on the map by kind. The yearly line adds the units formed and the castles
// taken that year.
void vWriteWorldTotals(std::ostream& out);
