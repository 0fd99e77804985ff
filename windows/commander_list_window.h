// Persons as a table: the commander list view beside the map and the commander
// chooser, the common step by which the player picks a person anywhere in the game.
// An empty title stands for the default one ("武将一覧", "武将選択").
#pragma once

#include <cstdint>

#include "world/handles.h"

class MCommanderList;

// Opens the list view over the persons that pass the filter; 0 when none passes
// (nothing opens), else 1.
int32_t vShowCommanderList(const MHouseHandle& owner, uint32_t filterFlags, int32_t filterKey, uint32_t flags,
                           uint32_t columnsLow, uint32_t columnsHigh, const char* title);
// Opens the princess list view over the princesses related to the person: 0, and
// nothing opens, when there is none; else 1.
int32_t vShowHousePrincesses(const MCommanderHandle& person, uint32_t flags, uint32_t columnsLow,
                             uint32_t columnsHigh, const char* title);
// One pick from the list: the person, or the none person when the player cancels
// (with LIST_PICK_REQUIRED among the flags he cannot).
MCommanderHandle pChooseCommander(MCommanderList& list, const MHouseHandle& owner, uint32_t flags, uint32_t columnsLow,
                                  uint32_t columnsHigh, const char* title);
