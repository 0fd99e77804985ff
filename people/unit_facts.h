// What houses, castles and persons ask of the unit records: a house's totals over
// its units, the troop sections a rank change cuts, and the missions that follow a
// person or a castle. The unit records sit in the layer above this one and define
// these functions (units/), each as the unit record's own accessor of the same
// meaning; this layer never includes units/.
//
// Every function answers for a unit not in use (and the none unit) as the unit
// record's accessor does: 0, false, the none house, or -1 for the kind.
#pragma once

#include <cstdint>

#include "world/handles.h"

// MUnit::iKind: 0 army, 1 navy, 2 transport, ... 10 ronin; -1 for a unit not in use.
int32_t iUnitKind(const MUnitHandle& unit);
// MUnit::pHouse: the owner of the unit's home castle.
MHouseHandle pUnitHouse(const MUnitHandle& unit);

// MUnit::iSoldiersOfTypes: the soldiers of the troop sections whose troop-type bit
// lies in the mask (15 covers all four types).
int32_t iUnitSoldiersOfTypes(const MUnitHandle& unit, int32_t mask);
// MUnit::iCavalry, MUnit::iGunners, MUnit::iMountedGunners: the soldiers of the
// sections of troop type 1, 2 and 3.
int32_t iUnitCavalry(const MUnitHandle& unit);
int32_t iUnitGunners(const MUnitHandle& unit);
int32_t iUnitMountedGunners(const MUnitHandle& unit);
// MUnit::iSectionsWithBit2: for a navy, the ironclads it carries.
int32_t iUnitSectionsWithBit2(const MUnitHandle& unit);
// MUnit::iSectionSoldiers and MUnit::iSetSectionSoldiers: section 0..4.
int32_t iUnitSectionSoldiers(const MUnitHandle& unit, int32_t section);
int32_t iSetUnitSectionSoldiers(const MUnitHandle& unit, int32_t section, int32_t soldiers);

// Goods carried: MUnit::iSoldiers, MUnit::iHorses, MUnit::iGuns, MUnit::iCannons,
// and the cannon flag MUnit::bHasCannon.
int32_t iUnitGoodsSoldiers(const MUnitHandle& unit);
int32_t iUnitGoodsHorses(const MUnitHandle& unit);
int32_t iUnitGoodsGuns(const MUnitHandle& unit);
int32_t iUnitGoodsCannons(const MUnitHandle& unit);
bool bUnitHasCannon(const MUnitHandle& unit);

// MUnit::bCheckMission: re-checks the unit's mission against its target.
bool bCheckUnitMission(const MUnitHandle& unit);
// MUnit::bRetargetToCommander: a mission aimed at the person follows him.
bool bRetargetUnitToCommander(const MUnitHandle& unit, const MCommanderHandle& person);
