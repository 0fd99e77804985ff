/*
 * Orders persons by the property value each one returns for the column.
 */
#include "people/commander.h"
#include "world/handle_list.h"
#include "people/commander_list.h"

void MCommanderList::vSortByColumn(int32_t column, bool ascending) {
  vBubbleSort(ascending, [column](const MCommanderHandle& p) { return p->iPropertyValue(column); });
}
