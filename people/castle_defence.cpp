// Lowering a castle's defence: when the scale drops, the castle releases the cells
// of its old scale, claims those of the new one, every unit checks its mission
// again (its target's land may have changed hands) and the soldiers are cut to
// what the smaller castle can house.
#include "people/castle.h"
#include "units/unit.h"
#include "world/handle_list.h"
#include "world/saturating.h"
#include "world/world.h"

int32_t MCastle::iSubDefence(int32_t v) {
  if (!bIsValid()) return 0;
  const int32_t oldScale = iScale();
  defence.value = iSatSub(defence.value, v);
  if (iScale() >= oldScale) return defence.value;
  vUnmarkTerritory(oldScale);
  vMarkTerritory();
  vRefreshAllUnits();
  const int32_t capacity = iSoldierCapacity();
  soldiers.value = iSatSet(soldiers.value < capacity ? soldiers.value : capacity, soldiers.max);
  return defence.value;
}

// The units in use stand at the front of the world's unit list.
void vRefreshAllUnits() {
  for (int32_t i = 0; i < kUnitCount; ++i) {
    const MUnitHandle unit = gWorld.units.pAt(i);
    if (unit.bIsNone() || !unit->bIsValid()) return;
    unit->bCheckMission();
  }
}
