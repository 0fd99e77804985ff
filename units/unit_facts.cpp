// What houses, castles and persons read of units, answered by the unit records.
#include "people/unit_facts.h"

#include "units/unit.h"

// These functions let callers ask about a unit through its handle without knowing the unit record.
// They pass the handle straight on, so it must refer to a record.
int32_t iUnitKind(const MUnitHandle& unit) { return unit->iKind(); }
MHouseHandle pUnitHouse(const MUnitHandle& unit) { return unit->pHouse(); }

int32_t iUnitSoldiersOfTypes(const MUnitHandle& unit, int32_t mask) { return unit->iSoldiersOfTypes(mask); }
int32_t iUnitCavalry(const MUnitHandle& unit) { return unit->iCavalry(); }
int32_t iUnitGunners(const MUnitHandle& unit) { return unit->iGunners(); }
int32_t iUnitMountedGunners(const MUnitHandle& unit) { return unit->iMountedGunners(); }
// The sections in question are the ones the unit record counts as ironclads.
int32_t iUnitSectionsWithBit2(const MUnitHandle& unit) { return unit->iIroncladSections(); }
int32_t iUnitSectionSoldiers(const MUnitHandle& unit, int32_t section) { return unit->iSectionSoldiers(section); }
// Writes through to the unit record and hands back that record's own answer.
int32_t iSetUnitSectionSoldiers(const MUnitHandle& unit, int32_t section, int32_t soldiers) {
  return unit->iSetSectionSoldiers(section, soldiers);
}

// This group reads the totals of the whole unit, not of one section.
int32_t iUnitGoodsSoldiers(const MUnitHandle& unit) { return unit->iSoldiers(); }
int32_t iUnitGoodsHorses(const MUnitHandle& unit) { return unit->iHorses(); }
int32_t iUnitGoodsGuns(const MUnitHandle& unit) { return unit->iGuns(); }
int32_t iUnitGoodsCannons(const MUnitHandle& unit) { return unit->iCannons(); }
bool bUnitHasCannon(const MUnitHandle& unit) { return unit->bHasCannon(); }
