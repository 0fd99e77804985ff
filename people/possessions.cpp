// What a person's treasures and court ranks give him: the skills and professions
// that treasure numbers grant, the ability bonuses that move with a treasure, and
// the court ranks he holds.
#include "people/commander.h"
#include "shell/court_rank.h"
#include "shell/treasure.h"
#include "shell/world.h"

namespace {

// Treasure numbers and what they grant.
struct MNumberRange {
  int32_t first;
  int32_t last;
};
constexpr MNumberRange kNinjaTreasures{119, 123};
constexpr MNumberRange kRecruitTreasures{124, 131};
constexpr MNumberRange kAgricultureTreasures{132, 135};
constexpr MNumberRange kDiplomacyTreasures{136, 138};
constexpr MNumberRange kTunnelTreasures{139, 140};
constexpr MNumberRange kBuildingTreasures{141, 147};
constexpr MNumberRange kCommerceTreasures{172, 176};
constexpr int32_t kCommerceTreasureExtra = 193;

constexpr int32_t kAbilityPolitics = 1;
constexpr int32_t kAbilityCombat = 2;
constexpr int32_t kAbilityIntelligence = 4;

MCommanderHandle pSelf(const MCommander& c) { return MCommanderHandle(const_cast<MCommander&>(c)); }

}  // namespace

bool MCommander::bOwnsTreasure(const MTreasureHandle& treasure) const {
  if (!bIsValid() || treasure.bIsNone() || !treasure->bIsValid()) return false;
  return !treasure->bFlag20() && treasure->pHolder().pGet() == this;
}

int32_t MCommander::iTreasuresOwnedInRange(bool stopAtFirst, int32_t first, int32_t last) const {
  if (!bIsValid()) return 0;
  int32_t owned = 0;
  for (int32_t n = first < 1 ? 1 : first; n <= last && n <= kTreasureCount; ++n) {
    const MTreasureHandle t = gWorld.pTreasure(n);
    if (t.bIsNone()) break;
    if (!bOwnsTreasure(t)) continue;
    if (stopAtFirst) return 1;
    ++owned;
  }
  return owned;
}

bool MCommander::bOwnsTreasureInRange(int32_t first, int32_t last) const {
  return iTreasuresOwnedInRange(true, first, last) > 0;
}

bool MCommander::bIsNinja() const {
  if (!bIsValid()) return false;
  return profession == PROFESSION_NINJA || bOwnsTreasureInRange(kNinjaTreasures.first, kNinjaTreasures.last) ||
         bHasNinjaTraining();
}

bool MCommander::bHasAgricultureSkill() const {
  return (iDomesticSkills() & SKILL_AGRICULTURE) ||
         bOwnsTreasureInRange(kAgricultureTreasures.first, kAgricultureTreasures.last);
}

bool MCommander::bHasCommerceSkill() const {
  return (iDomesticSkills() & SKILL_COMMERCE) ||
         bOwnsTreasureInRange(kCommerceTreasures.first, kCommerceTreasures.last) ||
         bOwnsTreasureInRange(kCommerceTreasureExtra, kCommerceTreasureExtra);
}

bool MCommander::bHasBuildingSkill() const {
  return (iDomesticSkills() & SKILL_BUILDING) ||
         bOwnsTreasureInRange(kBuildingTreasures.first, kBuildingTreasures.last);
}

bool MCommander::bHasDiplomacySkill() const {
  return (iDomesticSkills() & SKILL_DIPLOMACY) ||
         bOwnsTreasureInRange(kDiplomacyTreasures.first, kDiplomacyTreasures.last);
}

bool MCommander::bHasRecruitSkill() const {
  return (iDomesticSkills() & SKILL_RECRUIT) ||
         bOwnsTreasureInRange(kRecruitTreasures.first, kRecruitTreasures.last);
}

bool MCommander::bHasTunnelSkill() const {
  return (iDomesticSkills() & SKILL_TUNNEL) || bOwnsTreasureInRange(kTunnelTreasures.first, kTunnelTreasures.last);
}

void MCommander::vBestTreasureBonuses(int32_t abilityMask, int32_t& politicsBonus, int32_t& combatBonus,
                                      int32_t& intelligenceBonus) const {
  politicsBonus = combatBonus = intelligenceBonus = 0;
  if (!bIsValid() || abilityMask == 0) return;
  for (int32_t n = 1; n <= kTreasureCount; ++n) {
    const MTreasureHandle t = gWorld.pTreasure(n);
    if (t.bIsNone()) break;
    if (!bOwnsTreasure(t) || (t->iAbilityBits() & abilityMask) == 0) continue;
    const int32_t bits = t->iAbilityBits() & abilityMask;
    const int32_t v = t->iValue();
    if ((bits & kAbilityPolitics) && v > politicsBonus) politicsBonus = v;
    if ((bits & kAbilityCombat) && v > combatBonus) combatBonus = v;
    if ((bits & kAbilityIntelligence) && v > intelligenceBonus) intelligenceBonus = v;
  }
}

void MCommander::vReplaceBonus(int32_t abilityBit, int32_t lose, int32_t gain) {
  switch (abilityBit) {
    case kAbilityPolitics:
      iLowerPolitics(lose);
      iRaisePolitics(gain);
      break;
    case kAbilityCombat:
      iLowerCombat(lose);
      iRaiseCombat(gain);
      break;
    case kAbilityIntelligence:
      iLowerIntelligence(lose);
      iRaiseIntelligence(gain);
      break;
    default: break;
  }
}

// Only the best treasure of each ability counts: a gift that beats the best bonus
// so far replaces it, and a loss of the best one falls back to the next best.
MTreasureHandle MCommander::pGiveTreasure(const MTreasureHandle& treasure) {
  if (!bIsValid() || treasure.bIsNone()) return treasure;
  if (bIsRetainer()) iRaiseLoyalty(treasure->iGradeBonus());
  const int32_t bits = treasure->iAbilityBits();
  if (bits != 0) {
    int32_t best[3];
    vBestTreasureBonuses(bits, best[0], best[1], best[2]);
    const int32_t v = treasure->iValue();
    for (int32_t i = 0; i < 3; ++i) {
      const int32_t bit = 1 << i;
      if ((bits & bit) && best[i] < v) vReplaceBonus(bit, best[i], v);
    }
  }
  treasure->pSetHolder(pSelf(*this));
  return treasure;
}

void MCommander::vTakeTreasure(const MTreasureHandle& treasure, bool toDaimyo) {
  if (!bIsValid() || treasure.bIsNone()) return;
  treasure->pSetHolder(MCommanderHandle());
  const int32_t bits = treasure->iAbilityBits();
  if (bits != 0) {
    int32_t best[3];
    vBestTreasureBonuses(bits, best[0], best[1], best[2]);
    const int32_t v = treasure->iValue();
    for (int32_t i = 0; i < 3; ++i) {
      const int32_t bit = 1 << i;
      if ((bits & bit) && best[i] < v) vReplaceBonus(bit, v, best[i]);
    }
  }
  if (toDaimyo) {
    const MCommanderHandle d = pDaimyo();
    if (d->bIsValid() && d.pGet() != this) {
      if (bIsRetainer()) iLowerLoyalty(treasure->iGradeWeight());
      d->pGiveTreasure(treasure);
    }
  }
}

MCourtRankHandle MCommander::pCourtRankHeld(int32_t n) const {
  if (!bIsValid() || !bHoldsCourtRankFlag()) return MCourtRankHandle();
  const int32_t wanted = n <= 0 ? 1 : n;
  int32_t found = 0;
  for (int32_t i = 0; i < kCourtRankCount; ++i) {
    const MCourtRankHandle r = gWorld.courtRanks.pAt(i);
    if (r.bIsNone()) break;
    if (r->bIsValid() && r->pHolder().pGet() == this && ++found == wanted) return r;
  }
  return MCourtRankHandle();
}

int32_t MCommander::iCourtRanksHeld() const {
  if (!bIsValid() || !bHoldsCourtRankFlag()) return 0;
  int32_t held = 0;
  for (int32_t i = 0; i < kCourtRankCount; ++i) {
    const MCourtRankHandle r = gWorld.courtRanks.pAt(i);
    if (r.bIsNone()) break;
    if (r->bIsValid() && r->pHolder().pGet() == this) ++held;
  }
  return held;
}
