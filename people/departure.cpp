/*
 * Answers true only when an in-use person leads no unit and no free unit record is left.
 */
#include "people/departure.h"

#include "people/commander.h"
#include "world/world.h"

bool bDepartureLacksUnitRecord(const MCommanderHandle& person) {
  if (!bInUse(person) || person->bHasUnit()) return false;
  return gWorld.pFreeUnitRecord().bIsNone();
}
