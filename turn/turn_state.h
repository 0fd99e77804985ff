// The state machine's states as the turn engine reads and sets them, kept in the
// world (the states' meanings are the state machine's own).
#pragma once

#include <cstdint>

#include "world/world.h"

enum ETurnState : int32_t {
  STATE_UNIFIED = 0,
  STATE_SHOGUN_WINS = 1,
  STATE_QUIT = 2,
  STATE_SETUP = 3,
  STATE_CALENDAR = 4,
  STATE_HOUSE_TURNS = 5,
  STATE_PHASE_ENDS = 6,
  STATE_LOAD = 7,
};

