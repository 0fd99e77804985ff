/*
 * Turns a chosen attack into its results. An executor works out damage and rolls while the
 * target's men are still untouched, shows speech and animation, takes off the soldiers, shifts
 * morale, tries confusion, lets the target strike back where the kind allows it, books the losses
 * and finally removes troops without men. The order matters because the combat rolls are seeded
 * with the target's men: a question repeated before the losses gets the same answer, while one
 * asked after them may not. Normal, bow and gun attacks may answer true for a follow-up; volley,
 * charge and cannon answer false.
 */
#include "battle/field/attack_execution.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "battle/field/attack_damage.h"
#include "battle/field/battle_commands.h"
#include "battle/field/battle_manager.h"
#include "battle/field/battle_presentation.h"
#include "battle/field/battle_window.h"
#include "battle/field/field_battle.h"
#include "battle/field/troop.h"
#include "people/commander.h"
#include "platform/sjis.h"
#include "platform/util.h"
#include "ui/message.h"
#include "units/unit.h"

// Any name serves: she is found by it in the data.
const char* const kBattleCryCommanderName = SJ("桐島鈴");
const char* const kBattleCryText = SJ("当り屋の実力を\n見せてあげるわ！");

namespace {

constexpr int32_t kConfusionSound = 25;
constexpr int32_t kFireSound = 18;

constexpr uint16_t kConfusedSpeech = 16086;
constexpr uint16_t kGeneralFleesMessage = 16050;
constexpr uint16_t kCriticalSpeech = 16056;
constexpr uint16_t kNormalKillSpeech = 16060;
constexpr uint16_t kVolleyKillSpeech = 16061;
constexpr uint16_t kBowKillSpeech = 16062;
constexpr uint16_t kChargeKillSpeech = 16064;
constexpr uint16_t kGunsKillSpeech = 16065;
constexpr uint16_t kCannonSpeech = 16066;
constexpr uint16_t kCannonLostSpeech = 16067;
constexpr uint16_t kShipSunkSpeech = 16068;
constexpr uint16_t kBurningSpeech = 16107;
constexpr uint16_t kFleeNormalSpeech = 16116;
constexpr uint16_t kTauntSpeech = 16117;
constexpr uint16_t kFleeChargeSpeech = 16119;
constexpr uint16_t kChargeRoutsSpeech = 16121;
constexpr uint16_t kFleeGunsSpeech = 16122;
constexpr uint16_t kGeneralFallsSpeech = 16125;
constexpr uint16_t kNewGeneralSpeech = 16131;

bool bQuick() { return gFieldBattle.bIsQuick(); }
void vRedraw() { vRedrawFieldBattle(bQuick()); }

// The morale shift of a confusion or a fire: the winner's side gains, the loser's loses.
void vStatusMoraleShift(const MTroopHandle& attacker, const MTroopHandle& target) {
  // Each side moves by its own roll of 3 to 5 points.
  attacker->iRaiseSideMorale(3 + iRandomBelow(3));
  target->iLowerSideMorale(3 + iRandomBelow(3));
}

// The omen needs cloud or rain, the one commander and his treasure together. It adds an animation
// and has no effect on the odds.
bool bOmenApplies(const MTroopHandle& attacker) {
  const int32_t w = gFieldBattle.iWeather();
  const MCommanderHandle c = attacker->pCommander();
  return (w == WEATHER_CLOUDY || w == WEATHER_RAIN) && c->iNumber() == kOmenCommander &&
         c->bOwnsTreasureNumber(kOmenTreasure);
}

// The confusion step with the explosion omen of the hand-to-hand attacks.
void vConfusionStepWithOmen(const MTroopHandle& attacker, const MTroopHandle& target, int32_t damage, int32_t factor,
                            bool critical, bool omen) {
  if (!bCanBeConfused(attacker, target)) return;
  // Morale 100 gives a divisor of 150, so 100 damage with factor 5 makes 500 / 150 = 3 percent,
  // and with factor 30 makes 20 percent. The lower bound of 1 keeps the divisor positive when
  // morale is very low.
  const int32_t chance = damage * factor / std::max(1, target->iSideMorale() + 50);
  if (!critical && !iCombatPercent(chance, attacker, target)) return;
  if (omen && bOmenApplies(attacker)) vAnimExplosionOnTroop(target);
  vConfuseInFight(attacker, target);
}

// Asked after the actor's blow has landed, so men lost, confusion or rout from that same blow can
// already silence the answer.
bool bCanCounter(const MTroopHandle& target) {
  return target->bHasMen() && !target->bCannotAct() && !target->bIsFeasting() && !target->bIsRouted();
}

// The target strikes back at the actor; the damage the actor took.
int32_t iCounterAttack(const MTroopHandle& actor, const MTroopHandle& target, int32_t factor, bool omen) {
  // The roles are swapped here: the target is the attacker in each call below. Damage and critical
  // are settled before the actor loses men, because his men are now part of the seed. The returned
  // damage is for the caller to book through vRecordLosses.
  if (!bCanCounter(target)) return 0;
  const int32_t damage = iDamageNormal(target, actor);
  const bool critical = bCriticalRoll(target, actor);
  actor->iLoseSoldiers(damage);
  if (critical) vCriticalMoraleLoss(actor);
  vConfusionStepWithOmen(target, actor, damage, factor, critical, omen);
  return damage;
}

// Which of the two fell need not be known: vTroopDestroyed returns at once for a troop that still
// has men.
void vDestroyedBothWays(const MTroopHandle& actor, const MTroopHandle& target) {
  vTroopDestroyed(actor, target);
  vTroopDestroyed(target, actor);
}

// The joiners of a volley, most men first, ties in battle order.
int32_t iVolleyJoiners(const MTroopHandle& actor, std::array<MTroopHandle, kTroopCount>& out) {
  const MTroopList& all = gFieldBattle.rTroops();
  int32_t n = 0;
  // The bound on n keeps the writes inside the array. The order gathered here is what the stable
  // sort preserves between troops of equal size.
  for (int32_t i = 0; i < all.iCount() && n < kTroopCount; ++i) {
    const MTroopHandle t = all.pInOrder(i);
    if (bJoinsVolley(actor, t)) out[n++] = t;
  }
  std::stable_sort(out.begin(), out.begin() + n,
                   [](const MTroopHandle& a, const MTroopHandle& b) { return a->iSoldiers() > b->iSoldiers(); });
  return n;
}

// The match is byte for byte, so the constant must be in the same encoding as the names in the
// data.
bool bHasTheFixedName(const MCommanderHandle& c) {
  return bInUse(c) && std::strcmp(c->sFullName(), kBattleCryCommanderName) == 0;
}

}  // namespace

// --- Shared steps ---------------------------------------------------------------------------------

void vCriticalMoraleLoss(const MTroopHandle& target) { target->iLowerSideMorale(5 + iRandomBelow(6)); }

// The quiet form makes the same test with the same chance but leaves out sound, speech and redraw.
// The volley uses it so that its many hits don't each stop for a scene.
void vConfusionStep(const MTroopHandle& attacker, const MTroopHandle& target, int32_t damage, int32_t factor,
                    bool critical, bool quiet) {
  if (!quiet) {
    vConfusionStepWithOmen(attacker, target, damage, factor, critical, false);
    return;
  }
  if (!bCanBeConfused(attacker, target)) return;
  const int32_t chance = damage * factor / std::max(1, target->iSideMorale() + 50);
  if (!critical && !iCombatPercent(chance, attacker, target)) return;
  target->vSetConfused();
  vStatusMoraleShift(attacker, target);
}

// Both troops must have men left, so this belongs after the losses: a wiped-out target is not
// confused, and a counter-attack that destroys the actor does not confuse him either.
bool bCanBeConfused(const MTroopHandle& attacker, const MTroopHandle& target) {
  return !attacker->bIsHeld() && !target->bIsHeld() && attacker->bHasMen() && target->bHasMen() && !target->bIsRouted();
}

void vConfuseInFight(const MTroopHandle& winner, const MTroopHandle& loser) {
  if (loser->bIsHeld()) return;
  // The sound starts first and is waited for last, so the speech and the redraw come while it is
  // under way.
  iPlayBattleSound(kConfusionSound, 1);
  vBattleSpeech(loser, winner, kConfusedSpeech);
  loser->vSetConfused();
  vStatusMoraleShift(winner, loser);
  vRedraw();
  vWaitBattleSound(kConfusionSound);
}

// Takes totals as well as single hits; the charge passes the sums of all its waves in one call.
void vRecordLosses(const MTroopHandle& actor, int32_t actorLost, const MTroopHandle& target, int32_t targetLost) {
  if (actorLost > 0) actor->vCountCasualties(actorLost);
  if (targetLost > 0) target->vCountCasualties(targetLost);
}

void vTroopDestroyed(const MTroopHandle& winner, const MTroopHandle& loser) {
  // A troop already off the board is passed over, so repeated calls for one loser shift morale and
  // speak once. The volley relies on this when it reports the same target for every joiner.
  if (!bInUse(loser) || loser->bIsOffBoard() || loser->bHasMen()) return;
  winner->iRaiseSideMorale(5);
  loser->iLowerSideMorale(10);
  vRemoveTroopFromBoard(loser);
  // A routed general was already dealt with by vGeneralFlees, so he gets neither a successor nor a
  // last speech here.
  if (loser->bIsGeneral() && !loser->bIsRouted()) {
    const int32_t n = loser->pCommander()->iNumber();
    if ((n == kEscapingGeneral || n == kEscapingGeneral2) && bChance(90)) {
      // His men carry him off, and the next troop of his side in the day's order
      // takes up the banner.
      loser->vTakeOffBoard();
      const MTroopList& all = gFieldBattle.rTroops();
      for (int32_t i = 0; i < all.iCount(); ++i) {
        const MTroopHandle t = all.pInOrder(i);
        // The fallen troop has no men, so it cannot be chosen as its own successor. If no troop of
        // the side has men, the banner passes to nobody.
        if (t->iSideIndex() != loser->iSideIndex() || !t->bHasMen()) continue;
        t->vSetGeneral();
        vBattleSpeech(t, winner, kNewGeneralSpeech);
        break;
      }
    } else if (iSideSoldiers(loser->iSideIndex()) > 0) {
      // Spoken while the side still has soldiers elsewhere; when the last troop falls there is no
      // such speech.
      vBattleSpeech(loser, winner, kGeneralFallsSpeech);
    }
  }
  loser->vTakeOffBoard();
}

bool bGeneralFleesRoll(const MTroopHandle& actor, const MTroopHandle& target, int32_t type) {
  if (!bInUse(actor) || !bInUse(target) || !target->bIsGeneral()) return false;
  const MCommanderHandle a = actor->pCommander();
  if (type == 1 && !a->bIsNinja()) return false;
  if (type == 2 && !a->bHasChargeSkill()) return false;
  const int32_t ca = actor->iCommanderCombat();
  const int32_t ct = target->iCommanderCombat();
  // The actor must lead by at least 10 points of combat before any chance is worked out.
  if (ca < ct + 10) return false;
  // With combat 90 against 60, weight 3 and 300 men on the target, this is 3 + 3 - (2 + 2) = 2. A
  // ninja raises it to 3, which is also the cap, so the chance stays between 0 and 3 percent.
  int32_t d = std::max(0, actor->iAptitudeWeight() + ca / 30 - (ct / 30 + target->iSoldiers() / 150));
  if (a->bIsNinja()) d += 1;
  return iCombatPercent(std::min(d, 3), actor, target);
}

// The battle's result is set here, yet the executor runs on and still takes the losses. The routed
// mark is what then stops confusion, the counter-attack and the naming of a new general, so it
// must be set before those steps.
void vGeneralFlees(const MTroopHandle& actor, const MTroopHandle& target) {
  gFieldBattle.vSetResult(actor->iSideIndex(), OUTCOME_GENERAL_SLAIN);
  actor->vSetActed();
  target->vSetRouted();
  vResultMessage(sMessageOfTwoCommanders(kGeneralFleesMessage, target->pCommander(), actor->pCommander(), "", ""));
  if ((gFieldBattle.iBattleFlags() & BATTLE_SLAIN_NOT_FALLEN) == 0) {
    gBattleManager.vMoveToFallen(target->pCommander());
  }
}

void vBattleCry(const MTroopHandle& actor, const MTroopHandle& target, bool taunt, int32_t type) {
  // The taunt foretells the flight: with the target's men unchanged, the executor's own roll of
  // the same type afterwards agrees with this one. It takes the place of the critical cry.
  if (taunt && bGeneralFleesRoll(actor, target, type)) {
    vBattleSpeech(actor, target, kTauntSpeech);
    return;
  }
  if (!bCriticalRoll(actor, target)) return;
  vAnimCritical(actor, target);
  if (bHasTheFixedName(actor->pCommander()) && bChance(80)) {
    vSpeechTextTo(actor, target, kBattleCryText);
  } else {
    vBattleSpeech(actor, target, kCriticalSpeech);
  }
}

bool bFollowUpRoll(const MTroopHandle& troop) {
  // Side morale below 110 rules out a second attack whatever the aptitude. Above that, weight 3
  // gives 10 * 3 + 10 = 40 percent.
  if (!bInUse(troop) || troop->bIsHeld() || !troop->bHasMen() || troop->iSideMorale() < 110) return false;
  return bChance(static_cast<uint32_t>(10 * troop->iAptitudeWeight() + 10));
}

bool bDeflectsArrows(const MTroopHandle& actor, const MTroopHandle& target) {
  if (!target->bHasMen() || target->bIsShip() || target->bCannotAct() || target->bIsHeld()) return false;
  if (bCriticalRoll(actor, target)) return false;
  const int32_t combat = target->iCommanderCombat();
  // Combat below 80 leaves 1 percent. From 80 the chance climbs by 8 for every 5 points: 80 gives
  // 8, 95 gives 32, and 110 or more stays at 56.
  const int32_t q = combat < 80 ? 1 : 8 * std::min((combat - 80) / 5 + 1, 7);
  return bChance(static_cast<uint32_t>(q));
}

bool bFirePotRoll(const MTroopHandle& actor, const MTroopHandle& target, bool critical) {
  // Foot and gun troops of more than two men take cover behind their shields.
  const int32_t k = target->iKind();
  if (target->iSoldiers() <= 2 || (k != TROOP_KIND_FOOT && k != TROOP_KIND_GUNS)) return false;
  if (target->bCannotAct() || target->bIsHeld() || critical) return false;
  (void)actor;
  // Weight 0 still leaves 1 percent, and weight 3 gives 16.
  return bChance(static_cast<uint32_t>(5 * target->iAptitudeWeight() + 1));
}

// --- The six executors ----------------------------------------------------------------------------------

bool bAttackNormal(const MTroopHandle& actor, const MTroopHandle& target) {
  // Damage and critical are fixed before anything is shown or lost, so the speech, the animation
  // and the losses all rest on one result.
  const int32_t a = iDamageNormal(actor, target);
  const bool critical = bCriticalRoll(actor, target);
  if (a < target->iSoldiers()) {
    vBattleCry(actor, target, true, 1);
  } else {
    vBattleSpeech(actor, target, kNormalKillSpeech);
  }
  vAnimNormalAttack(actor, target, false);
  // Must come before iLoseSoldiers: the target's men count both in the chance and in the seed, and
  // a changed number could contradict a taunt already spoken. The roll is also made when the blow
  // is deadly and no cry was given.
  if (bGeneralFleesRoll(actor, target, 1)) {
    vBattleSpeech(target, actor, kFleeNormalSpeech);
    vGeneralFlees(actor, target);
  }
  target->iLoseSoldiers(a);
  if (critical) vCriticalMoraleLoss(target);
  vConfusionStepWithOmen(actor, target, a, kConfuseFactorNormal, critical, true);
  // The counter follows the confusion step on purpose of order: a target routed or emptied by the
  // blow gives back 0.
  const int32_t back = iCounterAttack(actor, target, kConfuseFactorCounter, true);
  vRecordLosses(actor, back, target, a);
  vDestroyedBothWays(actor, target);
  return bFollowUpRoll(actor);
}

bool bAttackVolley(const MTroopHandle& actor, const MTroopHandle& target) {
  // If no troop qualifies, the attack ends here with nothing shown and nothing lost.
  std::array<MTroopHandle, kTroopCount> joiners{};
  const int32_t n = iVolleyJoiners(actor, joiners);
  if (n == 0) return false;
  // This estimate only picks between cry and kill speech. The real losses come from the joiners'
  // own normal damage in the loop below.
  const int32_t g = iDamageVolley(actor, target);
  if (g < target->iSoldiers()) {
    // The cry rolls the same critical chance and flashes with it.
    vBattleCry(actor, target, false, 0);
  } else {
    vBattleSpeech(actor, target, kVolleyKillSpeech);
  }
  vAnimVolley(joiners.data(), target, n);
  for (int32_t i = 0; i < n; ++i) {
    const MTroopHandle joiner = joiners[i];
    // Rolled anew for each joiner, and before his hit, since the hit changes the target's men and
    // with them the seed.
    const bool critical = bCriticalRoll(joiner, target);
    const int32_t hit = iDamageNormal(joiner, target);
    target->iLoseSoldiers(hit);
    if (critical) vCriticalMoraleLoss(target);
    vConfusionStep(joiner, target, hit, kConfuseFactorNormal, critical, true);
    if (!target->bHasMen()) {
      vRecordLosses(joiner, 0, target, hit);
      break;
    }
    int32_t back = 0;
    // The answer to a volley is plain damage, without the critical roll and confusion step of
    // iCounterAttack.
    if (bCanCounter(target)) {
      back = iDamageNormal(target, joiner);
      joiner->iLoseSoldiers(back);
    }
    vRecordLosses(joiner, back, target, hit);
    // The loss of the joiners' general ends the volley, even if others have not yet struck.
    if (joiner->bIsGeneral() && !joiner->bHasMen()) break;
  }
  // Removal waits until all blows are done. Joiners who still have men are passed over, and the
  // target is taken off on the first call, so that joiner's call brings the morale gain.
  for (int32_t i = 0; i < n; ++i) vDestroyedBothWays(joiners[i], target);
  return false;
}

bool bAttackBow(const MTroopHandle& actor, const MTroopHandle& target) {
  // Rolled first because a critical shot can be neither deflected nor covered against. Deflection
  // is tried before cover, so at most one of them applies.
  const bool critical = bCriticalRoll(actor, target);
  int32_t shield = 0;
  if (bDeflectsArrows(actor, target)) {
    shield = 1;
  } else if (bFirePotRoll(actor, target, critical)) {
    shield = 2;
  }
  int32_t a = iDamageBow(actor, target);
  if (a >= target->iSoldiers()) {
    vBattleSpeech(actor, target, kBowKillSpeech);
  } else if (critical) {
    vBattleCry(actor, target, false, 0);
  }
  vAnimBow(actor, target, shield);
  // A hit of 250 becomes 25 when deflected and 125 behind cover; integer division can bring a very
  // small hit to 0.
  if (shield == 1) a /= 10;
  if (shield == 2) a /= 2;
  bool fire = false;
  // Fire needs an unhindered shot and dry weather, and an ironclad cannot set it even with the
  // skill.
  if (shield == 0 && actor->pCommander()->bHasFirePotSkill() && actor->iKind() != TROOP_KIND_IRONCLAD &&
      !target->bIsHeld() && target->bHasMen() && !bIsWet()) {
    // The chance grows with the square: weight 0 gives 1 percent, weight 3 gives 16. The added
    // fire loss is capped so that the total does not exceed the target's men.
    const int32_t w = actor->iAptitudeWeight() + 1;
    if (iCombatPercent(w * w, actor, target)) {
      fire = true;
      a = std::min(a + iFireLoss(target), target->iSoldiers());
    }
  }
  if (critical) vCriticalMoraleLoss(target);
  if (fire) {
    iPlayBattleSound(kFireSound, 1);
    vBattleSpeech(target, actor, kBurningSpeech);
    target->vSetBurning();
    vStatusMoraleShift(actor, target);
    vRedraw();
    vWaitBattleSound(kFireSound);
  }
  target->iLoseSoldiers(a);
  vConfusionStep(actor, target, a, kConfuseFactorBow, critical, false);
  vRecordLosses(actor, 0, target, a);
  vDestroyedBothWays(actor, target);
  return bFollowUpRoll(actor);
}

bool bAttackCharge(const MTroopHandle& actor, const MTroopHandle& target) {
  const int32_t waves = iChargeWaves(actor);
  if (iDamageCharge(actor, target) < target->iSoldiers()) {
    vBattleCry(actor, target, false, 0);
  } else {
    vBattleSpeech(actor, target, kChargeKillSpeech);
  }
  vAnimCharge(actor, target);
  int32_t dealt = 0;
  int32_t taken = 0;
  // Every wave asks again for critical, damage and flight, because the men of both troops may have
  // changed since the last one.
  for (int32_t r = 0; r < waves; ++r) {
    const bool critical = bCriticalRoll(actor, target);
    const int32_t t = iChargeRoundDamage(actor, target);
    // Cannot happen twice in one charge: the routed mark ends the loop at the bottom of this wave.
    if (bGeneralFleesRoll(actor, target, 2)) {
      vBattleSpeech(target, actor, kFleeChargeSpeech);
      vBattleSpeech(actor, target, kChargeRoutsSpeech);
      vGeneralFlees(actor, target);
    }
    target->iLoseSoldiers(t);
    dealt += t;
    if (critical) vCriticalMoraleLoss(target);
    vConfusionStep(actor, target, t, kConfuseFactorCharge, critical, false);
    taken += iCounterAttack(actor, target, kConfuseFactorChargeCounter, false);
    // The charge breaks off when either troop is empty, the actor has been confused by a
    // counter-attack, or the enemy general has fled. The sums so far are then booked once.
    if (!actor->bHasMen() || !target->bHasMen() || actor->bIsConfused() || target->bIsRouted()) break;
  }
  vRecordLosses(actor, taken, target, dealt);
  vDestroyedBothWays(actor, target);
  return false;
}

bool bAttackGuns(const MTroopHandle& actor, const MTroopHandle& target) {
  const bool critical = bCriticalRoll(actor, target);
  // Shot can be covered against but not deflected, so the value is 2 or 0, with the same meaning
  // the bow attack gives its shield.
  const int32_t cover = bFirePotRoll(actor, target, critical) ? 2 : 0;
  int32_t l = iDamageGuns(actor, target);
  if (l >= target->iSoldiers()) {
    vBattleSpeech(actor, target, kGunsKillSpeech);
  } else if (critical) {
    vBattleCry(actor, target, false, 0);
  }
  vAnimGuns(actor, target, cover);
  // Type 0 asks for no skill, and the roll comes before the losses for the same reason as in the
  // normal attack.
  if (bGeneralFleesRoll(actor, target, 0)) {
    vBattleSpeech(target, actor, kFleeGunsSpeech);
    vGeneralFlees(actor, target);
  }
  if (cover == 2) l /= 2;
  target->iLoseSoldiers(l);
  if (critical) vCriticalMoraleLoss(target);
  vConfusionStep(actor, target, l, kConfuseFactorGuns, critical, false);
  vRecordLosses(actor, 0, target, l);
  vDestroyedBothWays(actor, target);
  // The volley skill grants the follow-up outright, without the morale and aptitude test, so long
  // as the actor is not held and has men.
  if (actor->pCommander()->bHasVolleySkill() && !actor->bIsHeld() && actor->bHasMen()) return true;
  return bFollowUpRoll(actor);
}

// --- The cannon -----------------------------------------------------------------------------------------

bool bAttackCannon(const MTroopHandle& actor, const MTroopHandle& target) {
  // Done before the aim is rolled, so a miss costs the side as much as a hit. An ironclad is
  // exempt.
  if (actor->iKind() != TROOP_KIND_IRONCLAD) actor->pSide()->vLoseCannon();
  // Combat 80 gives 40 + 8 = 48 percent.
  const int32_t accuracy = std::min(100, actor->iCommanderCombat() / 2 + 8);
  if (iCombatPercent(accuracy, actor, target)) return bCannonHit(actor, target);
  const MPoint cell = pCannonLandingCell(actor, target, iCannonSpread(actor));
  const MTroopHandle victim = gFieldBattle.pTroopAtCell(cell.x, cell.y);
  // A stray ball that lands on an enemy, the intended target included, counts as a full hit. On a
  // friend it is treated like empty ground, and the splash spares him too.
  if (bInUse(victim) && victim->iSideIndex() != actor->iSideIndex()) return bCannonHit(actor, victim);
  // bCannonHit does its own animation, splash and wear, so these calls belong to the miss alone.
  vAnimCannon(actor, cell);
  vCannonSplashAround(actor, cell);
  vCannonWear(actor);
  return false;
}

MPoint pCannonLandingCell(const MTroopHandle& actor, const MTroopHandle& target, int32_t spread) {
  const MPoint aim = target->pPosition();
  if (target->bIsOffBoard()) return aim;
  // The ball stays within one block of three rows: 3 to 5 for an actor on the near rows, otherwise
  // 0 to 2.
  const int32_t firstRow = actor->bOnNearRows() ? 3 : 0;
  MPoint cells[kBoardCells];
  int32_t n = 0;
  for (int32_t row = firstRow; row < firstRow + 3; ++row) {
    for (int32_t column = 0; column < kBoardColumns; ++column) {
      const MPoint cell(column, row);
      if (iCellDistance(cell, aim) <= spread) cells[n++] = cell;
    }
  }
  // Nothing was in reach inside the block, so the aimed cell itself is used and iRandomBelow is
  // not asked for a choice among zero cells.
  if (n == 0) return aim;
  return cells[iRandomBelow(n)];
}

bool bCannonHit(const MTroopHandle& actor, const MTroopHandle& victim) {
  // Kept now because the victim may be off the board by the time the splash needs the cell.
  const MPoint cell = victim->pPosition();
  const bool sinks = bShipSinkRoll(actor, victim);
  // Sinking costs all the men aboard, so the ship is removed by the ordinary destruction step
  // below.
  const int32_t b = sinks ? victim->iSoldiers() : iCannonHitDamage(actor, victim);
  // An ironclad speaks only for a deadly shot; other gunners speak at every hit.
  if (b >= victim->iSoldiers() || actor->iKind() != TROOP_KIND_IRONCLAD) vBattleSpeech(actor, victim, kCannonSpeech);
  vAnimCannon(actor, cell);
  if (sinks) vBattleSpeech(victim, actor, kShipSunkSpeech);
  victim->iLoseSoldiers(b);
  // A cannonball always throws an unheld troop into confusion.
  if (bCanBeConfused(actor, victim)) vConfuseInFight(actor, victim);
  vRecordLosses(actor, 0, victim, b);
  vCannonWear(actor);
  vAptitudeAfterFight(actor, victim);
  vDestroyedBothWays(actor, victim);
  // The splash reaches cells exactly one step away, so the victim on the cell itself is not struck
  // a second time.
  vCannonSplashAround(actor, cell);
  return false;
}

void vCannonWear(const MTroopHandle& actor) {
  if (actor->iKind() == TROOP_KIND_IRONCLAD) return;
  // A 1 percent chance per shot, from which the volley skill exempts the gunner.
  if (!bChance(1) || actor->pCommander()->bHasVolleySkill()) return;
  actor->pMapUnit()->bClearCannon();
  vBattleSpeech(actor, actor, kCannonLostSpeech);
}

namespace {

// Shared by the real splash and by iCountSplashTargets, so that the count and the effect follow
// one rule. Ships, friends and troops on diagonal cells are left out.
bool bInSplash(const MTroopHandle& actor, const MTroopHandle& troop, const MPoint& cell) {
  return bInUse(troop) && troop->iSideIndex() != actor->iSideIndex() && troop->bHasMen() && !troop->bIsShip() &&
         !troop->bIsOffBoard() && iCellDistance(troop->pPosition(), cell) == 1;
}

}  // namespace

void vCannonSplashAround(const MTroopHandle& actor, const MPoint& cell) {
  const MTroopList& all = gFieldBattle.rTroops();
  for (int32_t i = 0; i < all.iCount(); ++i) {
    const MTroopHandle t = all.pAt(i);
    if (bInSplash(actor, t, cell)) bCannonSplash(actor, t);
  }
}

bool bCannonSplash(const MTroopHandle& actor, const MTroopHandle& troop) {
  const int32_t damage = iCannonSplashDamage(actor, troop);
  troop->iLoseSoldiers(damage);
  if (bCanBeConfused(actor, troop)) {
    // Unlike the other attacks, the chance ignores the damage. Morale 80 and weight 3 give 20 + 8
    // + 20 = 48 percent; morale of 120 or more with weight 5 or more leaves the base of 20.
    const int32_t chance =
        std::max(0, 120 - troop->iSideMorale()) / 2 + std::max(0, 5 - troop->iAptitudeWeight()) * 4 + 20;
    if (iCombatPercent(chance, actor, troop)) {
      troop->vSetConfused();
      vStatusMoraleShift(actor, troop);
    }
  }
  vRecordLosses(actor, 0, troop, damage);
  vDestroyedBothWays(actor, troop);
  return true;
}

// Counts the enemies around the target but not the target itself, and assumes the ball lands where
// it is aimed. An unused or off-board target gives 0.
int32_t iCountSplashTargets(const MTroopHandle& actor, const MTroopHandle& target) {
  if (!bInUse(target) || target->bIsOffBoard()) return 0;
  const MPoint cell = target->pPosition();
  const MTroopList& all = gFieldBattle.rTroops();
  int32_t n = 0;
  for (int32_t i = 0; i < all.iCount(); ++i) {
    if (bInSplash(actor, all.pAt(i), cell)) ++n;
  }
  return n;
}
