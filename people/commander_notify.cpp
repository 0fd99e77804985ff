// Units whose missions aim at a person, or at the unit he leads, give them up when
// he changes.
#include "people/commander.h"
#include "units/unit.h"
#include "world/handle_list.h"
#include "world/world.h"

void vNotifyUnitsOfCommander(const MCommanderHandle& person) {
  if (person.bIsNone() || person->bNoUnitNotice()) return;
  for (int32_t i = 0; i < kUnitCount; ++i) {
    const MUnitHandle unit = gWorld.units.pAt(i);
    if (unit.bIsNone() || !unit->bIsValid()) return;
    unit->bForgetCommander(person);
  }
}
