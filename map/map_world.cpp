/*
 * Answers the map's questions about castles and houses by forwarding to the world and the castle
 * records; only the scale takes a detour, through a replaceable function pointer.
 */
#include "map/map_world.h"

#include "people/castle.h"
#include "world/world.h"

namespace {

int32_t iNoScale(MCastleHandle) { return 1; }

// Never null, since vInstallCastleScale puts iNoScale in place of null, so iCastleScaleOf calls it
// unchecked.
MCastleScaleFn gCastleScale = iNoScale;

}  // namespace

// A castle record that is not in use answers as no castle.
MCastleHandle pWorldCastle(int32_t castleNo) {
  const MCastleHandle castle = gWorld.pCastle(castleNo);
  return castle->bIsValid() ? castle : MCastleHandle();
}

MHouseHandle pCurrentHouse() { return gWorld.currentHouse; }

// These accessors do not test the handle, so ruling out the none castle is left to the caller.
MHouseHandle pCastleOwner(MCastleHandle castle) { return castle->pOwner(); }
bool bCastleHasNoOwner(MCastleHandle castle) { return castle->bHasNoOwner(); }
MPoint ptCastlePositionOf(MCastleHandle castle) { return castle->pPosition(); }
int32_t iCastleScaleOf(MCastleHandle castle) { return gCastleScale(castle); }
int32_t iCastleIdOf(MCastleHandle castle) { return castle->iId(); }

void vInstallCastleScale(MCastleScaleFn scale) { gCastleScale = scale != nullptr ? scale : iNoScale; }
