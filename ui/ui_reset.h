// Puts every global of the interface library back at its start-up state, for tests:
// one call that each test fixture makes, so that no fixture has to know the
// library's globals one by one. The game services stay as they are: resetting the
// windows may still ask them (vResetGameServicesForTest clears them).
#pragma once

void vResetUiForTest();
