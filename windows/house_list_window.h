// Daimyo houses as a table: the house list view beside the map and the house
// chooser through which the game lets the player pick one house or mark several.
// An empty title stands for the default one ("大名一覧", "大名選択").
#pragma once

#include <cstdint>

#include "world/handles.h"

class MHouseList;

// Opens the list view over the houses that pass the filter.
void vShowHouseList(const MHouseHandle& owner, uint32_t filterFlags, int32_t filterKey, uint32_t flags,
                    uint32_t columnsLow, uint32_t columnsHigh, const char* title);
// The player marks up to markLimit houses of the list: the row picked (mark limit
// 1) or the number marked, kNoModalResult (0xFFFF) for none. A given result array
// receives the picked house numbers, ended by 0xFFFF; it holds markLimit + 1
// entries.
int32_t iChooseHouses(MHouseList& list, const MHouseHandle& owner, int32_t markLimit, uint32_t flags, uint16_t* result,
                      uint32_t columnsLow, uint32_t columnsHigh, const char* title);
// One pick from the list: the house, or the none house when the player cancels.
MHouseHandle pChooseHouse(MHouseList& list, const MHouseHandle& owner, uint32_t flags, uint32_t columnsLow,
                          uint32_t columnsHigh, const char* title);
