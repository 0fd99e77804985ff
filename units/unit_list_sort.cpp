// The sort keys of the unit list's columns. Some columns tell a unit's errand and
// are answered only for units of the house whose turn it is.
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "world/handle_list.h"
#include "world/world.h"
#include "units/unit.h"

namespace {

// The last column iSortKey answers; a number above it, or below 0, gives key 0 for every unit.
constexpr int32_t kLastColumn = 38;
constexpr int32_t kNotApplicable = -1;

}  // namespace

// The column is captured by value, and the key is worked out from the unit's present state
// whenever the sort asks for it.
void MUnitList::vSortByColumn(int32_t column, bool ascending) {
  vBubbleSort(ascending, [column](const MUnitHandle& u) { return u->iSortKey(column); });
}

// Gives one number per column for vSortByColumn to compare. Keys built by subtraction turn the
// order round, so a lower kind, leader, house or castle number gives a higher key. kNotApplicable
// is -1 so that a unit the column does not fit stays apart from one that has 0.
int32_t MUnit::iSortKey(int32_t column) const {
  if (!bIsValid() || column < 0 || column > kLastColumn) return 0;
  const bool army = kind == UNIT_ARMY || kind == UNIT_NAVY;
  const MHouseHandle house = pHouse();
  const bool own = !house.bIsNone() && house == gWorld.currentHouse && kind != UNIT_RONIN;
  // Ronin and rebels show no house and no castle.
  const bool stateless = kind == UNIT_RONIN || bLeaderIsUprisingOrIndependent();
  // Three columns for each of five sections: column 30 gives section (30 - 23) / 3 = 2 and
  // remainder 1, so the soldiers of section 2.
  if (column >= 23 && column <= 37) {
    const int32_t section = (column - 23) / 3;
    switch ((column - 23) % 3) {
      case 0: return army ? sections[section].troopType : kNotApplicable;
      case 1: return army ? sections[section].soldiers : kNotApplicable;
      default: return army && (sections[section].flags & SECTION_BROKEN) != 0 ? 1 : 0;
    }
  }
  if (column >= 14 && column <= 19) return kind == UNIT_TRANSPORT ? goods[column - 14] : kNotApplicable;
  switch (column) {
    case 0: return kUnitKindCount - kind;
    case 1: return kUnitCount - leader->iNumber();
    // A unit that shows no house counts as number 0 and gets the full kHouseCount; the castle
    // column does likewise.
    case 2: return kHouseCount - (stateless || house.bIsNone() ? 0 : house->iNumber());
    case 3: return kCastleCount - (stateless || homeCastle.bIsNone() ? 0 : homeCastle->iId());
    case 4: return army ? goods[GOODS_PROVISIONS] : kNotApplicable;
    case 5: return army ? iSoldiersOfTypes(0xF) : kNotApplicable;
    case 6: return army ? iSoldiersOfTypes(1 << TROOP_FOOT) : kNotApplicable;
    case 7: return army ? iCavalry() : kNotApplicable;
    case 8: return army ? iGunners() : kNotApplicable;
    case 9: return army ? iMountedGunners() : kNotApplicable;
    case 10: return army ? iIroncladSections() : kNotApplicable;
    case 11:
      if (!own) return kNotApplicable;
      // Key 0 is kept for no mission; COMMAND_ENTER_CASTLE itself gives 1, and lower command
      // numbers give more.
      return missionState == COMMAND_NONE ? 0 : COMMAND_ENTER_CASTLE + 1 - missionState;
    case 12:
      if (!own) return kNotApplicable;
      if (missionState == COMMAND_NONE || targetKind == TARGET_NONE) return 0;
      return TARGET_CELL + 1 - targetKind;
    case 13: return own && bIsWorkUnit() ? iMonthsToFinish() : kNotApplicable;
    case 20: return army && bHasCannon() ? 1 : 0;
    case 21: return army && bHasIronclad() ? 1 : 0;
    case 22: return bLeaderHasActed() ? 0 : 1;
    case 38: return kind >= UNIT_SPY && kind <= UNIT_MOVER ? goods[GOODS_MONEY] : kNotApplicable;
    default: return 0;
  }
}
