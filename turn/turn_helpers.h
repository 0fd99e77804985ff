// What the monthly steps, the units' monthly work and the naming of new persons
// share: the religious house, a main castle near a point, where a wandering ronin
// goes next, the flashing arrival on the main map, and the names of generated
// persons with the spare given names.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "world/handles.h"

// The number of spare given names.
constexpr int32_t kSpareNameCount = 109;

// The first house in use whose head, or the head's spouse, is of lineage 37.
MHouseHandle pFirstHouseWithMarkedHead();
// A random main castle of the nearest ring around the point that holds one (the
// point's own cell never counts); the none castle outside the map or without one.
MCastleHandle pObjectNearRandomCell(MPoint point);
// Where a ronin goes once he has reached his target's cell; anywhere else his own
// cell.
MPoint ptRoninDestination(const MUnit& unit);

// Flashes the cells on the main map four times (with the sound when asked).
int32_t iAnimateArrival(const MPoint* points, int32_t count, bool withSound);
int32_t iAnimateArrivalAtPoint(MPoint point, bool withSound);
void vAnimateArrivalAtCastle(const MCastleHandle& castle, bool withSound);

// No living uprising leader (records 733..742) bears the given name; never for the
// empty name.
bool bExtraNameFree(const char* givenName);
// The person's family name with this given name is no other person's full name
// (records 1..732 with allRecords, else 717..732); with livingOnly the dead do not
// count, since a name may be given again once its bearer is gone.
bool bFullNameFree(const MCommanderHandle& person, const char* givenName, bool allRecords, bool livingOnly = false);
// The next spare given name (Shift-JIS) that no person of the next generation
// (records 717..732) bears.
const char* sNextSpareName();
// The spare name at an index 0..108 (Shift-JIS); empty outside.
const char* sSpareName(int32_t index);

// The counters the turn keeps between calls, back to their start: a game that
// starts or loads plays on as it was saved.
void vResetTurnCounters();
