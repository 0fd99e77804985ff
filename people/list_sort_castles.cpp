/*
 * Orders castles by the key each one returns for the chosen column.
 */
#include "people/castle.h"
#include "world/handle_list.h"
#include "people/castle_list.h"

void MCastleList::vSortByColumn(int32_t column, bool ascending) {
  vBubbleSort(ascending, [column](const MCastleHandle& c) { return c->iColumnSortKey(column); });
}
