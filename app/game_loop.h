// The game state machine: from the set-up screen through the months and the house
// turns to a victory or the end, with loading a saved game on the way. The state
// itself is the world's (ETurnState, world/world.h).
#pragma once

#include <cstdint>

// Runs the state machine from the set-up screen until the quit state.
void vRunWorld();
// The calendar step: the month's result becomes the state, and the end test runs
// after a normal month. Returns the new state.
int32_t iRunMonthStep();
// The winner's announcement, the completion marker for a human winner and the end.
void vShowVictory();
// Opens the strategic map window unless it is shown, fading the palette in.
void vOpenMapWindow();
