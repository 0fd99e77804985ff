// What a person's treasures give him: the skills and professions that treasure
// numbers grant, the aptitude bonuses, and the ability bonuses that move with a
// treasure when it changes hands.
#include "people/commander.h"
#include "world/handle_list.h"
#include "world/treasure.h"
#include "world/world.h"

namespace {

// Treasure numbers (inclusive) and what they grant.
struct MNumberRange {
  int32_t first;
  int32_t last;
};
constexpr MNumberRange kTeaTreasures[] = {{1, 41}};
constexpr MNumberRange kFootTreasures[] = {{42, 74}};
constexpr MNumberRange kChargeTreasures[] = {{75, 84}, {97, 98}};
constexpr MNumberRange kMountedGunTreasures[] = {{85, 89}};
constexpr MNumberRange kSwordTreasures[] = {{90, 96}};
constexpr MNumberRange kVolleyTreasures[] = {{99, 108}};
// The mounted-gun and volley ranges together; a change to either of those must be repeated here,
// or the skill and the aptitude bonus part ways.
constexpr MNumberRange kGunTreasures[] = {{85, 89}, {99, 108}};
constexpr MNumberRange kLongLifeTreasures[] = {{114, 118}};
constexpr MNumberRange kNinjaTreasures[] = {{119, 123}};
constexpr MNumberRange kRecruitTreasures[] = {{124, 131}};
constexpr MNumberRange kAgricultureTreasures[] = {{132, 135}};
constexpr MNumberRange kDiplomacyTreasures[] = {{136, 138}};
constexpr MNumberRange kTunnelTreasures[] = {{139, 140}};
constexpr MNumberRange kBuildingTreasures[] = {{141, 147}};
constexpr MNumberRange kChristianTreasures[] = {{150, 151}, {194, 194}};
constexpr MNumberRange kMonkTreasures[] = {{159, 165}};
constexpr MNumberRange kFirePotTreasures[] = {{166, 171}};
constexpr MNumberRange kCommerceTreasures[] = {{172, 176}, {193, 193}};
constexpr MNumberRange kMapTreasures[] = {{185, 189}};
constexpr int32_t kNavyTreasure = 190;

// Single bits in the order politics, combat, intelligence. vShiftBestBonuses rebuilds them as 1 <<
// i for its three results, so both the values and the order must stay.
constexpr int32_t kAbilityPolitics = 1;
constexpr int32_t kAbilityCombat = 2;
constexpr int32_t kAbilityIntelligence = 4;
constexpr int32_t kHighestAptitude = 6;

MCommanderHandle pSelf(const MCommander& c) { return MCommanderHandle(const_cast<MCommander&>(c)); }

template <size_t N>
bool bOwnsAny(const MCommander& person, const MNumberRange (&ranges)[N]) {
  for (const MNumberRange& r : ranges) {
    if (person.bOwnsTreasureInRange(r.first, r.last)) return true;
  }
  return false;
}

// The largest aptitude bonus (second value) among the treasures he owns in the
// ranges.
template <size_t N>
int32_t iBestAptitudeBonus(const MCommander& person, const MNumberRange (&ranges)[N]) {
  // Bonuses do not add up: treasures worth 1 and 2 give 2. Starting at 0 means a bonus below zero
  // is never returned.
  int32_t best = 0;
  for (const MNumberRange& r : ranges) {
    for (int32_t n = r.first; n <= r.last; ++n) {
      const MTreasureHandle t = gWorld.pTreasure(n);
      // Ends only this range; the next one is still searched.
      if (t.bIsNone()) break;
      if (person.bOwnsTreasure(t) && t->iSecondValue() > best) best = t->iSecondValue();
    }
  }
  return best;
}

}  // namespace

// --- Holding -------------------------------------------------------------------------

// A treasure released for good counts for nobody, whatever its holder field says.
bool MCommander::bOwnsTreasure(const MTreasureHandle& treasure) const {
  if (!bIsValid() || treasure.bIsNone()) return false;
  // The holder rules out nearly every treasure, so it is asked first.
  return treasure->pHolder().pGet() == this && treasure->bIsValid() && !treasure->bFlag20();
}

// Walks the part of the range that lies within 1 to kTreasureCount, so a first of -3 starts at 1
// and a range with last below first gives 0. With stopAtFirst the result is just 0 or 1.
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

bool MCommander::bOwnsTreasureNumber(int32_t n) const {
  return n >= 1 && n <= kTreasureCount && bOwnsTreasure(gWorld.pTreasure(n));
}

// These questions search their ranges anew on each call and keep no answer, so a change of holder
// shows at once, with no flag to update.
bool MCommander::bOwnsTeaTreasure() const { return bOwnsAny(*this, kTeaTreasures); }
bool MCommander::bOwnsChargeTreasure() const { return bOwnsAny(*this, kChargeTreasures); }
bool MCommander::bOwnsMountedGunTreasure() const { return bOwnsAny(*this, kMountedGunTreasures); }
bool MCommander::bOwnsSwordTreasure() const { return bOwnsAny(*this, kSwordTreasures); }
bool MCommander::bOwnsVolleyTreasure() const { return bOwnsAny(*this, kVolleyTreasures); }
bool MCommander::bOwnsLongLifeTreasure() const { return bOwnsAny(*this, kLongLifeTreasures); }
bool MCommander::bOwnsNinjaTreasure() const { return bOwnsAny(*this, kNinjaTreasures); }
bool MCommander::bOwnsRecruitTreasure() const { return bOwnsAny(*this, kRecruitTreasures); }
bool MCommander::bOwnsAgricultureTreasure() const { return bOwnsAny(*this, kAgricultureTreasures); }
bool MCommander::bOwnsDiplomacyTreasure() const { return bOwnsAny(*this, kDiplomacyTreasures); }
bool MCommander::bOwnsTunnelTreasure() const { return bOwnsAny(*this, kTunnelTreasures); }
bool MCommander::bOwnsBuildingTreasure() const { return bOwnsAny(*this, kBuildingTreasures); }
bool MCommander::bOwnsChristianTreasure() const { return bOwnsAny(*this, kChristianTreasures); }
bool MCommander::bOwnsMonkTreasure() const { return bOwnsAny(*this, kMonkTreasures); }
bool MCommander::bOwnsFirePotTreasure() const { return bOwnsAny(*this, kFirePotTreasures); }
bool MCommander::bOwnsCommerceTreasure() const { return bOwnsAny(*this, kCommerceTreasures); }
bool MCommander::bOwnsMapTreasure() const { return bOwnsAny(*this, kMapTreasures); }

// --- Effective aptitudes -------------------------------------------------------------

int32_t MCommander::iFootTreasureBonus() const { return iBestAptitudeBonus(*this, kFootTreasures); }
// The charge treasures serve twice: they grant the charge skill and raise the cavalry aptitude.
int32_t MCommander::iCavalryTreasureBonus() const { return iBestAptitudeBonus(*this, kChargeTreasures); }
int32_t MCommander::iGunTreasureBonus() const { return iBestAptitudeBonus(*this, kGunTreasures); }

int32_t MCommander::iNavyTreasureBonus() const {
  const MTreasureHandle t = gWorld.pTreasure(kNavyTreasure);
  // The ownership test also refuses a none handle, so it must come before iSecondValue is read.
  return bOwnsTreasure(t) ? t->iSecondValue() : 0;
}

// Only the best bonus counts, and no bonus lifts an aptitude above 6.
int32_t MCommander::iEffectiveAptitude(int32_t base, int32_t bonus) const {
  // An unused record gives -1, which stays apart from aptitude 0. Otherwise base 5 with bonus 2
  // gives 6, and base 3 with bonus 2 gives 5.
  if (!bIsValid()) return -1;
  const int32_t v = bonus > 0 ? base + bonus : base;
  return v > kHighestAptitude ? kHighestAptitude : v;
}

// The stored fields stay bare and the bonus is added on asking. iAptitudeByOrder compares the bare
// fields, so its order can differ from these results.
int32_t MCommander::iFootAptitude() const { return iEffectiveAptitude(footAptitude, iFootTreasureBonus()); }
int32_t MCommander::iCavalryAptitude() const { return iEffectiveAptitude(cavalryAptitude, iCavalryTreasureBonus()); }
int32_t MCommander::iGunAptitude() const { return iEffectiveAptitude(gunAptitude, iGunTreasureBonus()); }
int32_t MCommander::iNavyAptitude() const { return iEffectiveAptitude(navyAptitude, iNavyTreasureBonus()); }

// --- Professions and skills ----------------------------------------------------------

bool MCommander::bIsNinja() const {
  // Training is a third way to count as a ninja; the other professions have just the field and the
  // treasures.
  return bIsValid() && (profession == PROFESSION_NINJA || bOwnsNinjaTreasure() || bHasNinjaTraining());
}
bool MCommander::bIsTeaMaster() const {
  return bIsValid() && (profession == PROFESSION_TEA_MASTER || bOwnsTeaTreasure());
}
bool MCommander::bIsSwordmaster() const {
  return bIsValid() && (profession == PROFESSION_SWORDMASTER || bOwnsSwordTreasure());
}
bool MCommander::bIsMonk() const { return bIsValid() && (profession == PROFESSION_MONK || bOwnsMonkTreasure()); }
bool MCommander::bIsChristian() const {
  return bIsValid() && (profession == PROFESSION_CHRISTIAN || bOwnsChristianTreasure());
}

// A skill is his own through the flag or borrowed through a treasure, and a borrowed one ends when
// the treasure leaves him.
bool MCommander::bHasAgricultureSkill() const { return bAgricultureSkillFlag() || bOwnsAgricultureTreasure(); }
bool MCommander::bHasCommerceSkill() const { return bCommerceSkillFlag() || bOwnsCommerceTreasure(); }
bool MCommander::bHasBuildingSkill() const { return bBuildingSkillFlag() || bOwnsBuildingTreasure(); }
bool MCommander::bHasDiplomacySkill() const { return bDiplomacySkillFlag() || bOwnsDiplomacyTreasure(); }
bool MCommander::bHasRecruitSkill() const { return bRecruitSkillFlag() || bOwnsRecruitTreasure(); }
bool MCommander::bHasTunnelSkill() const { return bTunnelSkillFlag() || bOwnsTunnelTreasure(); }
bool MCommander::bHasChargeSkill() const { return bChargeSkillFlag() || bOwnsChargeTreasure(); }
bool MCommander::bHasVolleySkill() const { return bVolleySkillFlag() || bOwnsVolleyTreasure(); }
bool MCommander::bHasFirePotSkill() const { return bFirePotSkillFlag() || bOwnsFirePotTreasure(); }
bool MCommander::bHasMountedGunSkill() const { return bMountedGunSkillFlag() || bOwnsMountedGunTreasure(); }

// Only the six domestic skills have a case and other numbers answer false; the battle skills have
// their own questions above.
bool MCommander::bHasDomesticSkill(int32_t skill) const {
  switch (static_cast<ESkill>(skill)) {
    case ESkill::AGRICULTURE: return bHasAgricultureSkill();
    case ESkill::COMMERCE: return bHasCommerceSkill();
    case ESkill::BUILDING: return bHasBuildingSkill();
    case ESkill::DIPLOMACY: return bHasDiplomacySkill();
    case ESkill::RECRUIT: return bHasRecruitSkill();
    case ESkill::TUNNEL: return bHasTunnelSkill();
    default: return false;
  }
}

// --- Treasures changing hands --------------------------------------------------------

void MCommander::vBestTreasureBonuses(int32_t abilityMask, int32_t& politicsBonus, int32_t& combatBonus,
                                      int32_t& intelligenceBonus) const {
  // Set before the early return, so the caller reads zeros and not unset values for an unused
  // record or an empty mask.
  politicsBonus = combatBonus = intelligenceBonus = 0;
  if (!bIsValid() || abilityMask == 0) return;
  for (int32_t n = 1; n <= kTreasureCount; ++n) {
    const MTreasureHandle t = gWorld.pTreasure(n);
    if (t.bIsNone()) break;
    const int32_t bits = t->iAbilityBits() & abilityMask;
    if (bits == 0 || !bOwnsTreasure(t)) continue;
    // A treasure that serves several abilities offers the same value to each, so one piece can be
    // the best for two at once.
    const int32_t v = t->iValue();
    if ((bits & kAbilityPolitics) && v > politicsBonus) politicsBonus = v;
    if ((bits & kAbilityCombat) && v > combatBonus) combatBonus = v;
    if ((bits & kAbilityIntelligence) && v > intelligenceBonus) intelligenceBonus = v;
  }
}

// abilityBit must be exactly one bit; a combined mask matches no case and changes nothing.
// Replacing 3 by 5 lowers the ability by 3 and then raises it by 5.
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

// The treasure must not count as his while this runs, so that best holds the strongest of his
// other treasures. With value 5 against a best of 3, a gain swaps 3 for 5 and a loss swaps 5 for
// 3. If the treasure itself were counted, best would be at least 5 and nothing would move.
void MCommander::vShiftBestBonuses(const MTreasureHandle& treasure, bool gained) {
  const int32_t bits = treasure->iAbilityBits();
  if (bits == 0) return;
  int32_t best[3];
  vBestTreasureBonuses(bits, best[0], best[1], best[2]);
  const int32_t v = treasure->iValue();
  for (int32_t i = 0; i < 3; ++i) {
    const int32_t bit = 1 << i;
    // Another treasure of equal value already gives the same bonus, so neither a gain nor a loss
    // changes the ability.
    if (!(bits & bit) || best[i] >= v) continue;
    if (gained) {
      vReplaceBonus(bit, best[i], v);
    } else {
      vReplaceBonus(bit, v, best[i]);
    }
  }
}

// Only the best treasure of each ability counts: a gift that beats the best bonus
// so far replaces it, and a loss of the best one falls back to the next best.
MTreasureHandle MCommander::pGiveTreasure(const MTreasureHandle& treasure) {
  // The same handle comes back whether or not anything was given, so the result does not tell if
  // the gift took place.
  if (!bIsValid() || treasure.bIsNone()) return treasure;
  if (bIsRetainer()) iRaiseLoyalty(treasure->iGradeBonus());
  // Must come before pSetHolder: once he holds the treasure it would count among his best, and its
  // own bonus would be passed over. Only the receiver's abilities change here; vTakeTreasure takes
  // the bonus off a former holder.
  vShiftBestBonuses(treasure, true);
  treasure->pSetHolder(pSelf(*this));
  return treasure;
}

void MCommander::vTakeTreasure(const MTreasureHandle& treasure, bool toDaimyo) {
  if (!bIsValid() || treasure.bIsNone()) return;
  // Cleared before the bonuses are worked out, the reverse of the order in pGiveTreasure, so that
  // the lost piece no longer counts.
  treasure->pSetHolder(MCommanderHandle());
  vShiftBestBonuses(treasure, false);
  if (toDaimyo) {
    const MCommanderHandle d = pDaimyo();
    // A daimyo does not hand a treasure to himself: if he is the one losing it, or there is no
    // valid daimyo, it stays without a holder.
    if (d->bIsValid() && d.pGet() != this) {
      // Loyalty falls only when the treasure goes on to the daimyo, and only for a retainer; a
      // plain taking leaves it alone.
      if (bIsRetainer()) iLowerLoyalty(treasure->iGradeWeight());
      d->pGiveTreasure(treasure);
    }
  }
}

void MCommander::vGiveAllTreasuresTo(const MCommanderHandle& person) {
  if (!bIsValid()) return;
  for (int32_t n = 1; n <= kTreasureCount; ++n) {
    const MTreasureHandle t = gWorld.pTreasure(n);
    if (t.bIsNone()) break;
    // The walk goes by treasure number and not by a list of his holdings, so moving a piece during
    // the loop skips none.
    if (bOwnsTreasure(t)) t->vGiveTo(person);
  }
}
