// What the unit's month asks of castles beyond their stocks: whether a castle is
// besieged, how much food it eats in a month, and marking its land anew after its
// scale rose. Kept in one place so that the castle records' own rules answer them.
#pragma once

#include <cstdint>

#include "world/handles.h"

bool bCastleIsSurrounded(const MCastleHandle& castle);
int32_t iCastleMonthlyFoodUse(const MCastleHandle& castle);
void vCastleMarkTerritory(const MCastleHandle& castle);
