// The game keeps answers it would otherwise work out again and again (indexes of
// units and persons, castle areas, map answers, reused searches). Each kind has a
// switch that, while on, works every kept answer out again the plain way at its
// use and stops the program on a difference, so that a stale answer fails a test
// instead of quietly changing the game. They are on in debug builds and off in the
// optimised build; tests may switch each on.
#pragma once

#include <cstdint>

#ifdef NDEBUG
constexpr int32_t kKeptAnswerChecksByDefault = 0;
#else
constexpr int32_t kKeptAnswerChecksByDefault = 1;
#endif
