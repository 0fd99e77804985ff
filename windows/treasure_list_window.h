// Treasures as a table: the treasure list view beside the map. An empty title
// stands for the default one ("家宝一覧").
#pragma once

#include <cstdint>

#include "world/handles.h"

// Opens the list view over the treasures that pass the filter.
void vShowTreasureList(const MHouseHandle& owner, uint32_t filterFlags, int32_t filterKey, uint32_t flags,
                       uint32_t columnsLow, uint32_t columnsHigh, const char* title);
// Opens the list view over the treasures the commander holds: 0, and nothing
// opens, when he holds none; else 1.
int32_t vShowCommanderTreasures(const MCommanderHandle& commander, uint32_t flags, uint32_t columnsLow,
                                uint32_t columnsHigh, const char* title);
