// The steps every decision of the computer's castle turn shares: the start cell of
// a new unit beside its castle, letting the unit act at once, and the small tests
// the deciders repeat.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "world/handles.h"

class MCommanderList;

namespace decision {

// Commander filters of the deciders (the person list's status bits).
constexpr uint32_t kFreeToAct = 0x2C018;          // serve, no unit, not acted (daimyo too)
constexpr uint32_t kFreeRetainersToAct = 0x2C010;  // the same without the daimyo
constexpr uint32_t kWithoutUnit = 0x28018;         // serve, no unit, acted or not
constexpr uint32_t kRetainersWithoutUnit = 0x28010;
constexpr uint32_t kRetainersWithUnit = 0x18010;
constexpr uint32_t kFreeDiplomats = 0x82C010;
constexpr uint32_t kFreeDiplomatsAndDaimyo = 0x82C018;
constexpr uint32_t kFreeNinjas = 0x402C010;
constexpr uint32_t kFreeNinjasAndDaimyo = 0x402C018;
constexpr uint32_t kFreeRecruiters = 0x102C018;

// Person properties the lists sort by.
constexpr int32_t kPolitics = 19;
constexpr int32_t kCombat = 20;
constexpr int32_t kIntelligence = 21;

// The fewest soldiers a castle keeps back from an army and the troop limit of the
// lowest rank.
constexpr int32_t kCastleReserve = 3000;
constexpr int32_t kLowestTroopLimit = 2000;

bool bCurrentHouseInUse();
// The shogun house: its head is of lineage 42 and holds the shogun post.
bool bIsShogunHouse(const MHouseHandle& house);
// The castle's radius: its scale (defence / 100 + 1, at most 8 and its maximum).
int32_t iCastleRadius(const MCastleHandle& castle);
// One random step from the castle's cell to a passable cell (occupied allowed with
// the flag): the facing, or -1 when there is none.
int32_t iStartCell(const MCastleHandle& castle, MPoint& cell, bool allowOccupied);
// The unit acts at once and the cell it was formed on is redrawn.
void vActNow(const MUnitHandle& unit, const MPoint& formedAt);
// Selects the castle's commanders by the filter; the count.
int32_t iSelect(MCommanderList& list, const MCastleHandle& castle, uint32_t filter);

}  // namespace decision
