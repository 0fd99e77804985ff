/*
 * Orders houses by the key each returns for the chosen column.
 */
#include "people/house.h"
#include "world/handle_list.h"
#include "people/house_list.h"

void MHouseList::vSortByColumn(int32_t column, bool ascending) {
  vBubbleSort(ascending, [column](const MHouseHandle& h) { return h->iColumnSortKey(column); });
}
