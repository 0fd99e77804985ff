// Units as a table: the unit list view beside the map and the unit chooser through
// which the game lets the player pick one unit. An empty title stands for the
// default one ("ﾕﾆｯﾄ一覧", "ﾕﾆｯﾄ選択").
#pragma once

#include <cstdint>

#include "world/handles.h"

class MUnitList;

// Opens the list view over the units that pass the filter.
void vShowUnitList(const MHouseHandle& owner, uint32_t filterFlags, int32_t filterKey, uint32_t flags,
                   uint32_t columnsLow, uint32_t columnsHigh, const char* title);
// One pick from the list: the unit, or the none unit when the player cancels.
MUnitHandle pChooseUnit(MUnitList& list, const MHouseHandle& owner, uint32_t flags, uint32_t columnsLow,
                        uint32_t columnsHigh, const char* title);
