// Castles as a table: the castle list view beside the map and the castle chooser
// through which the game lets the player pick one castle. An empty title stands for
// the default one ("城一覧", "城選択").
#pragma once

#include <cstdint>

#include "world/handles.h"

class MCastleList;

// Opens the list view over the castles that pass the filter.
void vShowCastleList(const MHouseHandle& owner, uint32_t filterFlags, int32_t filterKey, uint32_t flags,
                     uint32_t columnsLow, uint32_t columnsHigh, const char* title);
// One pick from the list: the castle, or the none castle when the player cancels.
MCastleHandle pChooseCastle(MCastleList& list, const MHouseHandle& owner, uint32_t flags, uint32_t columnsLow,
                            uint32_t columnsHigh, const char* title);
