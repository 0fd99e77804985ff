// The posts of the shogunate as a table: the post list view beside the map. An
// empty title stands for the default one ("役職一覧").
#pragma once

#include <cstdint>

#include "world/handles.h"

// Opens the list view over the posts that pass the filter.
void vShowPostList(const MHouseHandle& owner, uint32_t filterFlags, int32_t filterKey, uint32_t flags,
                   uint32_t columnsLow, uint32_t columnsHigh, const char* title);
