// The tables of houses, castles and persons as a whole.
#pragma once

// Puts every house, castle and person record (and the none records and all-valid
// switches) back to its start-up state.
void vResetPeopleForTest();
