// Month-stable random draws: one step of the platform's generator from a seed made
// of the calendar, the game counter and the caller's terms, so that the same
// question asked again within one month gets the same answer. It is the one random
// source of the game that does not depend on input timing.
#pragma once

#include <cstdint>

// The calendar the draws are seeded with: the game-state record's, part of the
// game services (ui/game_services.h).
struct MDrawCalendar {
  int32_t (*year)() = nullptr;
  int32_t (*month)() = nullptr;
  int32_t (*counter)() = nullptr;
  // Stores a new game counter (saved with the game).
  void (*setCounter)(int32_t counter) = nullptr;
};

// 0..n-1, the same for the same arguments throughout a month; 0 when n < 2.
int32_t iGameRandom(int32_t n, int32_t a, int32_t b);
// True with a chance of p percent, stable within a month; false when p is 0.
bool bGamePercent(int32_t p, int32_t a, int32_t b);
// Draws a new game counter from the platform's generator (a game start calls it).
// The counter is 15 bits; it may be 0.
void vReseedGameCounter();
