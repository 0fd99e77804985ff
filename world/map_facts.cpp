/*
 * Supplies the answers for a world without a map and the pointer to whichever object answers now,
 * which is never null.
 */
#include "world/map_facts.h"

namespace {

const MMapFacts kNoMap;
const MMapFacts* gInstalled = &kNoMap;

}  // namespace

bool MMapFacts::bIsOutside(const MPoint&) const { return true; }
bool MMapFacts::bAdjacent(const MPoint&, const MPoint&) const { return false; }
int32_t MMapFacts::iDistance(const MPoint&, const MPoint&) const { return 0; }
int32_t MMapFacts::iRegion(const MPoint&) const { return -1; }
bool MMapFacts::bCellFlooded(const MPoint&) const { return false; }
bool MMapFacts::bCellSnow(const MPoint&) const { return false; }
// Under mask 0xFFF this gives 4095, which is not below 4094, so no cell counts as reached.
int32_t MMapFacts::iMarkBits(const MPoint&, int32_t mask) const { return 4095 & mask; }

void vInstallMapFacts(const MMapFacts* facts) { gInstalled = facts != nullptr ? facts : &kNoMap; }

const MMapFacts& gMapFacts() { return *gInstalled; }
