// The sort key of each castle property (0..25) of the castle lists, also the value
// message texts quote. The castle's income, balances, harvest and food use
// (16, 17, 19, 20, 21) are not kept by the castle record and sort as equal (0) for
// a castle with an owner.
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "world/handle_list.h"
#include "world/world.h"

int32_t MCastle::iColumnSortKey(int32_t column) const {
  if (!bIsValid()) return 0;
  const MHouseHandle o = pOwner();
  const bool owned = !o.bIsNone();
  switch (column) {
    case 0: return 64 - id;
    case 1: return owned ? 64 - o->iNumber() : -1;
    case 2: {
      const MCommanderHandle lord = pLord();
      return lord.bIsNone() ? -1 : kCommanderCount - lord->iNumber();
    }
    case 3: return owned ? iPersonCount() : -1;
    case 4: return owned ? iIdleCommanderCount() : -1;
    case 5: return iScale();
    case 6: return defence.value;
    case 7: return gold.value;
    case 8: return food.value;
    case 9: return horses.value;
    case 10: return guns.value;
    case 13: return cannon.value;
    case 14: return soldiers.value;
    case 16:
    case 17:
    case 19:
    case 20:
    case 21: return owned ? 0 : -1;
    case 18: return owned ? iGoldExpense() : -1;
    case 22: return merchantKind;
    case 23: return forts.value;
    case 24: {
      // Only the current house's castles show a policy: none for its capital or a
      // castle it has not delegated.
      if (o.bIsNone() || o != gWorld.currentHouse) return -2;
      return bDelegated() && !bIsCapital() ? iAttackPolicy() : -1;
    }
    case 25: return iTrainingKind();
    default: return 0;
  }
}
