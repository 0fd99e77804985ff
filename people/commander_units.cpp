// What a person's rank means for the army or navy he leads.
#include "people/commander.h"
#include "people/people_tables.h"
#include "units/unit.h"
#include "world/handle_list.h"

namespace {

constexpr int32_t kSections = 5;

bool bLeadsFightingUnit(const MUnitHandle& unit) {
  const int32_t kind = unit->iKind();
  return !unit.bIsNone() && unit->bIsValid() && (kind == 0 || kind == 1);
}

// The rank whose merit step the merit reaches (0..4; the daimyo's rank is never
// reached by merit).
int32_t iRankForMerit(int32_t merit) {
  int32_t rank = 0;
  for (int32_t r = 1; r <= RANK_SENIOR_ELDER; ++r) {
    if (gMeritForRank[r] <= merit) rank = r;
  }
  return rank;
}

}  // namespace

int32_t MCommander::iUnitSectionTroops() const {
  const MUnitHandle unit = pUnit();
  return bLeadsFightingUnit(unit) ? unit->iSoldiersOfTypes(15) : 0;
}

// A retainer who loses a battle or whose castle submits keeps half his merit and
// the rank it earns; his army shrinks to what that rank may lead.
int32_t MCommander::iHalveMeritAndRerank() {
  if (!bIsValid()) return -1;
  if (!bIsRetainer()) return rank;
  const int32_t half = merit / 2;
  rank = iRankForMerit(half);
  merit = half;
  const MUnitHandle unit = pUnit();
  if (bLeadsFightingUnit(unit)) {
    const int32_t perSection = iMaxTroopsForRank(rank) / kSections;
    for (int32_t i = 0; i < kSections; ++i) {
      if (unit->iSectionSoldiers(i) > perSection) unit->iSetSectionSoldiers(i, perSection);
    }
  }
  return rank;
}
