// The few facts of the world, its castles and houses that the map reads, in one
// place.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "world/handles.h"

// Castle n (1..64) of the world; the none castle for any other number.
MCastleHandle pWorldCastle(int32_t castleNo);
// The house whose turn it is; the none house when there is none.
MHouseHandle pCurrentHouse();

MHouseHandle pCastleOwner(MCastleHandle castle);
bool bCastleHasNoOwner(MCastleHandle castle);
MPoint ptCastlePositionOf(MCastleHandle castle);
int32_t iCastleScaleOf(MCastleHandle castle);
int32_t iCastleIdOf(MCastleHandle castle);

// The castle record does not tell its scale yet; until it does, the scale comes
// from this function (1, the scale of a castle not in use, when none is installed).
using MCastleScaleFn = int32_t (*)(MCastleHandle castle);
void vInstallCastleScale(MCastleScaleFn scale);
