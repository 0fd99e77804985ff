// The one reset of the game library for tests: every global of every game folder
// and of the program (world and tables, houses, castles, persons and units, the map
// and its windows, the battle record and the siege, the turn engine's counters,
// the shell) back at its start-up state. It lives with the tests because it reaches
// into every folder, the program's own included.
#pragma once

void vResetGameForTest();
