// Puts every global of the game library back at its start-up state, for tests: the
// world and its tables, houses, castles, persons and units, the map and its search
// layer, the battle record's chains, the siege state with its element tables, the
// data-fault count and the unit mission checks.
#pragma once

void vResetGameForTest();
