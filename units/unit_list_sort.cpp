#include "shell/handle_list.h"
#include "units/unit.h"

void MUnitList::vSortByColumn(int32_t column, bool ascending) {
  vBubbleSort(ascending, [column](const MUnitHandle& u) { return u->iSortKey(column); });
}
