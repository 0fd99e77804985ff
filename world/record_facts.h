// The few facts of houses, castles, persons and units that the world database
// itself reads: record numbers for the save forms, in-use tests, names for list
// texts, and the person's side of holding treasures and court ranks. Declared here,
// defined by each record's own library (people/, units/), so that a layer can also
// ask these of a layer above it.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "world/handles.h"

// Record numbers as files write them: 1..table size, 0 for a none record.
int32_t iRecordNumber(const MHouseHandle& house);
int32_t iRecordNumber(const MCastleHandle& castle);
int32_t iRecordNumber(const MCommanderHandle& person);
int32_t iRecordNumber(const MUnitHandle& unit);

bool bRecordInUse(const MHouseHandle& house);
bool bRecordInUse(const MCommanderHandle& person);
bool bRecordInUse(const MUnitHandle& unit);

// A unit's cell and leader, and its home castle's setter.
MPoint ptUnitPosition(const MUnitHandle& unit);
MCommanderHandle pUnitLeader(const MUnitHandle& unit);
MCastleHandle pSetUnitHomeCastle(const MUnitHandle& unit, const MCastleHandle& castle);

// The person's full name and the family name that names a house ("%s家"); the
// empty text for a record not in use.
const char* sFullNameOf(const MCommanderHandle& person);
const char* sHouseFamilyName(const MHouseHandle& house);
MPoint ptCastlePosition(const MCastleHandle& castle);

// The player mark of a house (set when it enters a player slot).
bool bSetPlayerMark(const MHouseHandle& house, bool player);

// The person's side of court ranks and treasures.
void vMarkCourtRankHolder(const MCommanderHandle& person);
MCourtRankHandle pBestCourtRankOf(const MCommanderHandle& person);
void vTakeTreasureFrom(const MCommanderHandle& holder, const MTreasureHandle& treasure);
void vGiveTreasureTo(const MCommanderHandle& person, const MTreasureHandle& treasure);
