// The naming of a princess born to a player's house: the player gives her a given
// name of one to three full-width characters, checked and confirmed before it is
// stored.
#pragma once

#include <cstdint>

#include "world/handles.h"

// Runs the dialog until a valid name is confirmed (a pause only, when no player
// takes part). Always 1.
int32_t vRunNamingDialog(const MCommanderHandle& person);
