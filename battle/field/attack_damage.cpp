/*
 * Decides whether one troop may attack another on the battle board and how many men the attack
 * would cost. The usual path weighs attack against defence strength, turns the odds and the men of
 * both sides into a base loss, adjusts it for status, facing and terrain, and ends with a critical
 * roll and a limit at the target's men. The functions read the troops and gFieldBattle but change
 * neither, so taking the men away is left to the caller. The damage functions do not repeat the
 * range, weather and kind tests of the bCanAttack functions, so those must be asked first.
 */
#include "battle/field/attack_damage.h"

#include <algorithm>

#include "battle/field/field_battle.h"
#include "battle/field/troop.h"
#include "people/commander.h"
#include "platform/util.h"
#include "ui/month_random.h"

// Indexed by aptitude level 0 to 6; levels 0 and 1 both weigh nothing. Read it through iWeightOf,
// which keeps the index in range.
const int32_t gAptitudeWeights[7] = {0, 0, 1, 2, 3, 4, 5};
// Indexed by terrain code. A higher value means less damage, with 12 as the neutral point in
// iApplyTerrain; 0 is no cover value but sends iTerrainValue to its default.
const int32_t gTerrainCover[16] = {0, 16, 12, 5, 8, 10, 10, 5, 20, 0, 0, 10, 32, 20, 20, 0};
// Percent of extra damage the target suffers, indexed by iStatusCode: confused 25, burning 15,
// feasting 50, while a provoked target suffers none.
const int32_t gStatusBonus[5] = {0, 0, 25, 15, 50};

namespace {

// The seeds of a roll are sums of record numbers, board codes, men, the day and the
// weather; they are kept as unsigned 32-bit words (the calendar multiplies them) and
// handed on as the same bits.
uint32_t iActorSeed(const MTroopHandle& actor) {
  // A handle not in use must not be followed, so it gets the fixed seed 1.
  if (!bInUse(actor)) return 1u;
  return static_cast<uint32_t>(actor->pCommander()->iNumber()) + static_cast<uint32_t>(actor->iBoardCode()) + 1u;
}

// The men are part of the seed, so a target that has lost men gives a different seed for the next
// roll.
uint32_t iTargetSeed(const MTroopHandle& target) {
  if (!bInUse(target)) return 1u;
  return static_cast<uint32_t>(target->iSoldiers()) + static_cast<uint32_t>(target->iBoardCode()) + 1u;
}

uint32_t iTodayTerms() {
  return static_cast<uint32_t>(gFieldBattle.iDay()) + static_cast<uint32_t>(gFieldBattle.iWeather());
}

int32_t iAsSeed(uint32_t v) { return static_cast<int32_t>(v); }

// The level an aptitude counts as: a value outside 0..6 (-1 for a commander not in
// use) counts as 0.
int32_t iLevel(int32_t aptitude) { return aptitude >= 0 && aptitude <= 6 ? aptitude : 0; }

int32_t iWeightOf(int32_t aptitude) { return gAptitudeWeights[iLevel(aptitude)]; }

// Ranges by the three aptitude bands 0-2, 3-4, 5-6.
int32_t iByBand(int32_t aptitude, int32_t low, int32_t middle, int32_t high) {
  // An invalid aptitude lands in the low band, because iLevel has already made it 0.
  const int32_t level = iLevel(aptitude);
  if (level <= 2) return low;
  return level <= 4 ? middle : high;
}

bool bBothFight(const MTroopHandle& actor, const MTroopHandle& target) {
  // The in-use tests must stay first, since the later ones follow the handles.
  return bInUse(actor) && bInUse(target) && actor->bHasMen() && target->bHasMen() &&
         actor->iSideIndex() != target->iSideIndex();
}

// The odds of the defence: p = D x 100 / (D + S), 1..99; 50 when both are 0.
int32_t iDefenceOdds(int32_t attack, int32_t defence) {
  // Attack 60 against defence 40 gives 40. The limits leave both sides some chance and keep the
  // divisor in iShareAtOdds above zero.
  const int32_t sum = attack + defence;
  const int32_t p = sum == 0 ? 50 : defence * 100 / sum;
  return std::clamp(p, 1, 99);
}

// The share of n that the attacker takes at defence odds p.
int32_t iShareAtOdds(int32_t n, int32_t p) {
  // Squaring favours the stronger side: with n = 41 and p = 40, 41 x 3600 / 5200 gives 28 rather
  // than 24. The 64-bit q keeps the products from overflowing.
  const int64_t q = 100 - p;
  return static_cast<int32_t>(n * q * q / (q * q + static_cast<int64_t>(p) * p));
}

}  // namespace

// --- Month-stable rolls -----------------------------------------------------------------------

bool iCombatPercent(int32_t p, const MTroopHandle& actor, const MTroopHandle& target) {
  // Without a target the second seed is a plain 1, and day and weather stay out of the roll.
  if (!bInUse(target)) return bGamePercent(p, iAsSeed(iActorSeed(actor)), 1);
  return bGamePercentToday(p, iAsSeed(iActorSeed(actor)), iAsSeed(iTargetSeed(target)));
}

bool bGamePercentToday(int32_t p, int32_t seedA, int32_t seedB) {
  return bGamePercent(p, seedA, iAsSeed(static_cast<uint32_t>(seedB) + iTodayTerms()));
}

int32_t iCombatRandom(int32_t n, const MTroopHandle& actor, const MTroopHandle& target) {
  // The same seeds as iCombatPercent uses, so both kinds of roll depend on the same state.
  const uint32_t b = bInUse(target) ? iTargetSeed(target) + iTodayTerms() : 1u;
  return iGameRandom(n, iAsSeed(iActorSeed(actor)), iAsSeed(b));
}

// Follows both handles unchecked, so both troops must be in use.
bool bHasLineageBane(const MTroopHandle& actor, const MTroopHandle& target) {
  return target->pCommander()->iLineage() == kBaneLineage && actor->pCommander()->bOwnsTreasureNumber(kBaneTreasure);
}

int32_t iCriticalChance(const MTroopHandle& actor, const MTroopHandle& target) {
  const int32_t morale = actor->iSideMorale();
  const int32_t combat = actor->iCommanderCombat();
  // Morale 100 gives 6 percent at combat 80, but 5 + 2 + 2 = 9 at combat 95.
  int32_t k = combat < 90 ? morale / 20 + 1 : morale / 20 + (combat - 90) / 2 + 2;
  if (bHasLineageBane(actor, target)) k += 20;
  return k;
}

bool bCriticalRoll(const MTroopHandle& actor, const MTroopHandle& target) {
  return iCombatPercent(iCriticalChance(actor, target), actor, target);
}

// --- Small board rules ----------------------------------------------------------------------------

bool bIsWet() {
  const int32_t w = gFieldBattle.iWeather();
  return w == WEATHER_RAIN || w == WEATHER_SNOW;
}

int32_t iAbsDifference(int32_t a, int32_t b) { return a > b ? a - b : b - a; }

// Steps along rows and columns, without diagonals: (2,3) to (5,1) is 5.
int32_t iCellDistance(const MPoint& a, const MPoint& b) { return iAbsDifference(a.x, b.x) + iAbsDifference(a.y, b.y); }

int32_t iTroopDistance(const MTroopHandle& a, const MTroopHandle& b) {
  return iCellDistance(a->pPosition(), b->pPosition());
}

// Attack ranges and the loss of force over distance count rows only; columns play no part.
int32_t iRowDistance(const MTroopHandle& a, const MTroopHandle& b) {
  return iAbsDifference(a->pPosition().y, b->pPosition().y);
}

int32_t iBowRange(const MTroopHandle& troop) {
  // Foot archers draw by their foot aptitude, ships' archers by the navy's.
  const int32_t aptitude = troop->bIsShip() ? troop->iAptitude(TROOP_KIND_SHIP) : troop->iAptitude(TROOP_KIND_FOOT);
  return iByBand(aptitude, 2, 3, 4);
}

int32_t iGunRange(const MTroopHandle& troop) { return iByBand(troop->iAptitude(TROOP_KIND_GUNS), 3, 4, 5); }

// Runs against the other two bands: the better the gunner, the smaller the spread.
int32_t iCannonSpread(const MTroopHandle& troop) { return iByBand(troop->iAptitude(TROOP_KIND_GUNS), 3, 2, 1); }

// --- Strengths and the exchange ---------------------------------------------------------------------

bool bIsChampion(const MTroopHandle& troop) {
  // The number counts only together with the right kind: the cavalry champion leading foot is no
  // champion.
  if (!bInUse(troop)) return false;
  const int32_t n = troop->pCommander()->iNumber();
  if (troop->iKind() == TROOP_KIND_CAVALRY) return n == kCavalryChampion;
  if (troop->iKind() == TROOP_KIND_FOOT) return n == kFootChampion || n == kFootChampion2;
  return false;
}

int32_t iAttackStrength(const MTroopHandle& troop) {
  // Combat 80, morale 100 and 1000 men give 120 + 50 + 1 = 171. Morale 50 leaves the combat value
  // as it is. A champion who is also the general counts fourfold.
  int32_t s = troop->iCommanderCombat() * (troop->iSideMorale() + 50) / 100 + troop->iSoldiers() / 20 + 1;
  if (troop->bIsGeneral()) s *= 2;
  if (bIsChampion(troop)) s *= 2;
  return s;
}

int32_t iDefenceStrength(const MTroopHandle& troop) {
  // The men do not count here. Weight 3 at morale 100 gives 92 x 150 / 100 = 138, and weight 0
  // still leaves a base of 23.
  int32_t d = (23 * iWeightOf(troop->iOwnAptitude()) + 23) * (troop->iSideMorale() + 50) / 100;
  if (troop->bIsGeneral()) d *= 2;
  if (bIsChampion(troop)) d *= 2;
  return d;
}

// Adds the share won at the odds to a term for the ratio of men. With 1000 men against 800, attack
// 171, defence 138, divisor 5 and ratio 50: p = 44, na = 201, nt = 161, so 99 + 62 = 161. A larger
// divisor shrinks the first term and hardly moves the second.
int32_t iExchangeDamage(const MTroopHandle& actor, const MTroopHandle& target, int32_t attack, int32_t defence,
                        int32_t divisor, int32_t ratio) {
  const int32_t p = iDefenceOdds(attack, defence);
  const int32_t k = std::max(1, divisor);
  const int32_t na = actor->iSoldiers() / k + 1;
  // The added 1 keeps nt above zero for the division below.
  const int32_t nt = target->iSoldiers() / k + 1;
  int32_t base = iShareAtOdds(nt, p) + na * ratio / nt;
  // A provoked attacker keeps two thirds, so 161 becomes 107; the halvings below come on top of
  // that.
  base = base * (actor->bIsProvoked() ? 2 : 3) / 3;
  if (actor->bIsConfused()) base /= 2;
  if (actor->bIsBurning()) base /= 2;
  return base;
}

// --- Modifiers ----------------------------------------------------------------------------------------

int32_t iStatusCode(const MTroopHandle& troop) {
  // The order decides when several states hold: a troop both confused and burning counts as
  // confused and takes 25 percent, not 40.
  if (troop->bIsFeasting()) return 4;
  if (troop->bIsConfused()) return 2;
  if (troop->bIsBurning()) return 3;
  if (troop->bIsProvoked()) return 1;
  return 0;
}

int32_t iStatusBonus(const MTroopHandle& target, int32_t damage) {
  return damage * gStatusBonus[iStatusCode(target)] / 100;
}

int32_t iFacingBonus(const MTroopHandle& actor, const MTroopHandle& target, int32_t damage) {
  switch (iFacingRelation(actor->iSideFacing(), target->iSideFacing())) {
    case 2:
      return damage * 40 / 100;
    case 1:
      return damage * 20 / 100;
    default:
      return 0;
  }
}

int32_t iTerrainValue(const MTroopHandle& troop) {
  const int32_t terrain = gFieldBattle.iSideTerrain(troop->iSideIndex());
  const int32_t cover = terrain >= 0 && terrain < 16 ? gTerrainCover[terrain] : 0;
  // Terrain without a value, or with a code outside the table, counts as 10, slightly open, but as
  // 26 for an ironclad.
  if (cover != 0) return cover;
  return troop->iKind() == TROOP_KIND_IRONCLAD ? 26 : 10;
}

int32_t iApplyTerrain(const MTroopHandle& actor, const MTroopHandle& target, int32_t damage, int32_t divisor) {
  const int32_t u = iTerrainValue(target);
  const int32_t m = std::max(1, divisor);
  // Both bonuses are taken from the incoming damage and do not build on each other: 100 against a
  // confused target from behind becomes 100 + 25 + 40 = 165.
  const int32_t y = damage + iStatusBonus(target, damage) + iFacingBonus(actor, target, damage);
  // Below 12 the ground adds damage, from 12 on it takes some away. With divisor 48, y = 100
  // becomes 112 at u = 10 and 84 at u = 20; a smaller divisor makes the ground matter more.
  if (u < 12) return std::min(y + y * (36 - 3 * u) / m, 10000);
  return std::max(0, y - y * (u - 12) / m);
}

int32_t iApplyCritical(const MTroopHandle& actor, const MTroopHandle& target, int32_t damage) {
  if (!bCriticalRoll(actor, target)) return damage;
  // Half as much again, or double for a provoked attacker.
  return damage * (actor->bIsProvoked() ? 4 : 3) / 2;
}

int32_t iFinalDamage(const MTroopHandle& target, int32_t damage) {
  // The floor of 1 is applied last, so the result is 1 even when the damage came out as 0.
  return std::max(1, std::min(damage, target->iSoldiers()));
}

// --- Estimates ------------------------------------------------------------------------------------------

int32_t iDamageNormal(const MTroopHandle& actor, const MTroopHandle& target) {
  if (actor->bCannotAct()) return 0;
  int32_t x = iExchangeDamage(actor, target, iAttackStrength(actor), iDefenceStrength(target), 5, 50);
  x = iApplyTerrain(actor, target, x, 48);
  // Limited to the attacker's men before the critical roll, so a critical hit may still exceed
  // them.
  x = std::min(x, actor->iSoldiers());
  return iFinalDamage(target, iApplyCritical(actor, target, x));
}

int32_t iDamageBow(const MTroopHandle& actor, const MTroopHandle& target) {
  int32_t x = iExchangeDamage(actor, target, iAttackStrength(actor), iDefenceStrength(target), 10, 50);
  x = iApplyTerrain(actor, target, x, 32);
  // Full force at row distance 1, five eighths at 4, nothing from 9 on.
  x = x * std::max(0, 9 - iRowDistance(actor, target)) / 8;
  x = std::min(x, actor->iSoldiers());
  return iFinalDamage(target, iApplyCritical(actor, target, x));
}

int32_t iDamageGuns(const MTroopHandle& actor, const MTroopHandle& target) {
  int32_t x = iExchangeDamage(actor, target, iAttackStrength(actor), iDefenceStrength(target), 5, 100);
  x = iApplyTerrain(actor, target, x, 32);
  // Full force at row distance 1, six tenths at 5.
  x = x * std::max(0, 11 - iRowDistance(actor, target)) / 10;
  x = std::min(x, actor->iSoldiers());
  return iFinalDamage(target, iApplyCritical(actor, target, x));
}

int32_t iDamageVolley(const MTroopHandle& actor, const MTroopHandle& target) {
  const MTroopList& all = gFieldBattle.rTroops();
  int32_t total = 0;
  int32_t joiners = 0;
  for (int32_t i = 0; i < all.iCount(); ++i) {
    const MTroopHandle t = all.pAt(i);
    if (!bJoinsVolley(actor, t)) continue;
    ++joiners;
    // Each joiner is reckoned against the target's full men, as nothing is taken off in between;
    // only the sum is limited.
    total += iDamageNormal(t, target);
  }
  if (joiners == 0) return 0;
  return std::min(total, target->iSoldiers());
}

// Morale 100 gives 2 waves, and from 400 on the limit of 6 holds.
int32_t iChargeWaves(const MTroopHandle& actor) { return std::min(actor->iSideMorale() / 80 + 1, 6); }

int32_t iDamageCharge(const MTroopHandle& actor, const MTroopHandle& target) {
  int32_t total = 0;
  for (int32_t r = iChargeWaves(actor); r > 0; --r) total += iChargeRoundDamage(actor, target);
  return std::min(total, target->iSoldiers());
}

int32_t iChargeBonus(const MTroopHandle& actor, const MTroopHandle& target, int32_t x) {
  // With x = 90 the fixed part is 61 when only the actor has the charge skill, 31 when only the
  // target has it and 46 otherwise; the random part is weighted the other way round.
  const int32_t c = x + 1;
  const MCommanderHandle a = actor->pCommander();
  const MCommanderHandle t = target->pCommander();
  if (a->iNumber() == kWildChargeCommander && a->bOwnsTreasureNumber(kWildChargeTreasure)) return c + iRandomBelow(x);
  const bool actorCharges = a->bHasChargeSkill();
  const bool targetCharges = t->bHasChargeSkill();
  if (actorCharges && !targetCharges) return iRandomBelow(c) / 3 + x * 2 / 3 + 1;
  if (targetCharges && !actorCharges) return iRandomBelow(c) * 2 / 3 + x / 3 + 1;
  return iRandomBelow(c) / 2 + x / 2 + 1;
}

int32_t iChargeRoundDamage(const MTroopHandle& actor, const MTroopHandle& target) {
  if (actor->bCannotAct()) return 0;
  const int32_t x = iExchangeDamage(actor, target, iAttackStrength(actor), iDefenceStrength(target), 5, 50);
  // The spread comes before terrain and the critical roll, so both act on the varied value. Unlike
  // iDamageNormal, a wave is not limited to the attacker's men.
  const int32_t spread = iChargeBonus(actor, target, x);
  const int32_t y = iApplyTerrain(actor, target, spread, 48);
  return iFinalDamage(target, iApplyCritical(actor, target, y));
}

// For attacks whose force does not depend on the attacker's men or commander; the actor matters
// only for facing, and there is no critical roll. Attack 96 against defence 138 and 800 men gives
// p = 58 and a share of 55 before terrain.
int32_t iFixedAttackDamage(const MTroopHandle& actor, const MTroopHandle& target, int32_t attack, int32_t defence) {
  const int32_t p = iDefenceOdds(attack, defence);
  int32_t x = iShareAtOdds(target->iSoldiers() / 5 + 1, p);
  x = iApplyTerrain(actor, target, x, 32);
  return std::max(1, std::min(x, target->iSoldiers()));
}

bool bShipSinkRoll(const MTroopHandle& actor, const MTroopHandle& target) {
  if (target->iKind() != TROOP_KIND_SHIP) return false;
  // The chance is 2 percent up to weight 3 and one more for each step above, so weight 5 gives 4.
  return iCombatPercent(2 + std::max(0, actor->iAptitudeWeight() - 3), actor, target);
}

int32_t iDamageCannon(const MTroopHandle& actor, const MTroopHandle& target) {
  // A sunk ship loses all its men at once.
  if (bShipSinkRoll(actor, target)) return std::max(1, target->iSoldiers());
  return iFixedAttackDamage(actor, target, 96, iDefenceStrength(target));
}

int32_t iCannonHitDamage(const MTroopHandle& actor, const MTroopHandle& target) {
  return iFinalDamage(target, iFixedAttackDamage(actor, target, 96, iDefenceStrength(target)));
}

// A quarter of the direct hit's attack value, against the same defence.
int32_t iCannonSplashDamage(const MTroopHandle& actor, const MTroopHandle& target) {
  return iFinalDamage(target, iFixedAttackDamage(actor, target, 24, iDefenceStrength(target)));
}

// --- Target tests -------------------------------------------------------------------------------------------

bool bJoinsVolley(const MTroopHandle& reference, const MTroopHandle& troop) {
  // The reference troop passes its own test when it has men, is on the board, has not acted and is
  // not held.
  if (!bInUse(reference) || !bInUse(troop)) return false;
  return troop->iSideIndex() == reference->iSideIndex() && troop->iKind() == reference->iKind() &&
         !troop->bIsOffBoard() && troop->pPosition().y == reference->pPosition().y && troop->bHasMen() &&
         !troop->bHasActed() && !troop->bIsHeld();
}

int32_t iCountVolleyJoiners(const MTroopHandle& actor) {
  const MTroopList& all = gFieldBattle.rTroops();
  int32_t n = 0;
  for (int32_t i = 0; i < all.iCount(); ++i) {
    if (bJoinsVolley(actor, all.pAt(i))) ++n;
  }
  return n;
}

bool bCanAttackNormal(const MTroopHandle& actor, const MTroopHandle& target) {
  if (!bBothFight(actor, target)) return false;
  return actor->bIsShip() == target->bIsShip() && iRowDistance(actor, target) == 1;
}

bool bCanAttackVolley(const MTroopHandle& actor, const MTroopHandle& target) {
  if (!bBothFight(actor, target)) return false;
  // A range test on the kind codes, so it depends on their numeric order.
  if (actor->iKind() < TROOP_KIND_FOOT || actor->iKind() > TROOP_KIND_MOUNTED_GUNS || target->bIsShip()) return false;
  // The count includes the actor when it can join, so 2 then means one comrade in the same row.
  return iRowDistance(actor, target) == 1 && iCountVolleyJoiners(actor) >= 2;
}

bool bCanAttackBow(const MTroopHandle& actor, const MTroopHandle& target) {
  if (!bBothFight(actor, target)) return false;
  const int32_t k = actor->iKind();
  if (k != TROOP_KIND_FOOT && k != TROOP_KIND_SHIP && k != TROOP_KIND_IRONCLAD) return false;
  return iRowDistance(actor, target) <= iBowRange(actor);
}

bool bCanAttackCharge(const MTroopHandle& actor, const MTroopHandle& target) {
  if (!bBothFight(actor, target)) return false;
  const int32_t k = actor->iKind();
  if ((k != TROOP_KIND_CAVALRY && k != TROOP_KIND_MOUNTED_GUNS) || target->bIsShip()) return false;
  if (iRowDistance(actor, target) == 1) return true;
  const MPoint a = actor->pPosition();
  const MPoint t = target->pPosition();
  if (a.x != t.x) return false;
  // From a distance the charge needs the same column and free cells strictly between the two: from
  // row 2 to row 6 it checks 3, 4 and 5, in either direction.
  for (int32_t row = std::min(a.y, t.y) + 1; row < std::max(a.y, t.y); ++row) {
    if (gFieldBattle.bCellHasFlag(a.x, row, CELL_OCCUPIED)) return false;
  }
  return true;
}

bool bCanAttackGuns(const MTroopHandle& actor, const MTroopHandle& target) {
  if (!bBothFight(actor, target) || bIsWet()) return false;
  const int32_t k = actor->iKind();
  if (k != TROOP_KIND_GUNS && k != TROOP_KIND_MOUNTED_GUNS && k != TROOP_KIND_IRONCLAD) return false;
  return iRowDistance(actor, target) <= iGunRange(actor);
}

bool bCanAttackCannon(const MTroopHandle& actor, const MTroopHandle& target) {
  if (!bBothFight(actor, target) || bIsWet()) return false;
  const int32_t k = actor->iKind();
  // No range test follows: a cannon reaches any row.
  if (!actor->pSide()->bHasCannon() && k != TROOP_KIND_IRONCLAD) return false;
  return k != TROOP_KIND_CAVALRY && k != TROOP_KIND_MOUNTED_GUNS && k != TROOP_KIND_SHIP;
}

int32_t iFacingRelation(int32_t facing, int32_t other) {
  // The same facing means the attacker stands at the target's back; facings a quarter
  // turn apart (an odd sum) meet at the flank.
  if (facing == other) return 2;
  // Facings 1 and 2 add up to 3 and meet at the flank; 1 and 3 add up to 4 and stand face to face,
  // without a bonus.
  return ((facing + other) & 1) != 0 ? 1 : 0;
}
