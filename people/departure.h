// Leaving a house: a commander who leads no unit stands on the map as a ronin with
// a unit of his own, which takes a free unit record. A departure that cannot have
// one is refused before anything of it changes, instead of letting him die for
// want of a record.
#pragma once

#include "world/handles.h"

// He leads no unit and every unit record is taken.
bool bDepartureLacksUnitRecord(const MCommanderHandle& person);
