/*
 * Decides whom a tactic may be tried on, how likely it is to work and what it does to the troops.
 * A player's runner finds a target, either the best one from pBestTacticTarget or one picked on
 * the board, tests it again and calls the executor through the command tables. The executor passes
 * the tactic's chance to iCombatPercent, except in the rally, and then changes troop status, side
 * morale or the unit's cannon. Morale belongs to the side and feeds back into the confusion and
 * feast chances, so the order of these changes matters.
 */
#include "battle/field/tactics.h"

#include <algorithm>
#include <string>

#include "battle/field/attack_damage.h"
#include "battle/field/attack_execution.h"
#include "battle/field/battle_ai.h"
#include "battle/field/battle_commands.h"
#include "battle/field/battle_presentation.h"
#include "battle/field/battle_window.h"
#include "battle/field/field_battle.h"
#include "battle/field/pick_prompt.h"
#include "battle/field/troop.h"
#include "people/commander.h"
#include "platform/format.h"
#include "platform/sjis.h"
#include "platform/util.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "units/unit.h"

// A larger entry makes fire less likely, because iChanceFire divides by the entry plus 2: an entry
// of 0 halves the value and one of 4 leaves a sixth.
const int32_t gFireTable[16] = {2, 1, 1, 4, 3, 1, 0, 3, 0, 2, 4, 2, 1, 0, 0, 0};

namespace {

bool bQuick() { return gFieldBattle.bIsQuick(); }
void vRedraw() { vRedrawFieldBattle(bQuick()); }

// x - y, or 0 when y is the larger.
int32_t iMonus(int32_t x, int32_t y) { return std::max(0, x - y); }

bool bIsEnemy(const MTroopHandle& actor, const MTroopHandle& troop) {
  return actor->iSideIndex() != troop->iSideIndex();
}

// What every tactic asks first: an actor free to act and a candidate with men.
bool bCanTry(const MTroopHandle& actor, const MTroopHandle& troop) {
  return bInUse(actor) && bInUse(troop) && !actor->bIsHeld() && troop->bHasMen();
}

// Compares handles, so this holds just for the one troop that pGeneralTroopOfSide names for the
// side.
bool bIsSideGeneral(const MTroopHandle& troop) { return pGeneralTroopOfSide(troop->iSideIndex()) == troop; }

// The loss falls on the whole side's morale, not on this troop alone, and is base plus a random
// part bounded by spread.
void vLowerMorale(const MTroopHandle& troop, int32_t base, int32_t spread) {
  troop->iLowerSideMorale(base + iRandomBelow(spread));
}

// Every enemy of the actor with men that is not held yet gets the status.
void vHoldEnemies(const MTroopHandle& actor, int32_t status) {
  const MTroopList& all = gFieldBattle.rTroops();
  for (int32_t i = 0; i < all.iCount(); ++i) {
    const MTroopHandle t = all.pAt(i);
    if (bInUse(t) && bIsEnemy(actor, t) && t->bHasMen() && !t->bIsHeld()) t->iSetFlagBits(status);
  }
}

// Confused, burning and their morale loss, as the tactics and their spreading give it.
void vConfuseTroop(const MTroopHandle& troop) {
  troop->vSetConfused();
  vLowerMorale(troop, 3, 3);
}

// The burning status and the morale loss are in place before vBurnTroop is called.
void vSetTroopOnFire(const MTroopHandle& troop) {
  troop->vSetBurning();
  vLowerMorale(troop, 3, 3);
  vBurnTroop(troop, true);
}

// The explosion that foretells a confusion: a commander's treasure in the clouds or rain.
bool bOmenOfExplosion(const MTroopHandle& actor) {
  const int32_t w = gFieldBattle.iWeather();
  const MCommanderHandle c = actor->pCommander();
  return (w == WEATHER_CLOUDY || w == WEATHER_RAIN) && c->iNumber() == kOmenCommander &&
         c->bOwnsTreasureNumber(kOmenTreasure);
}

std::string sNoTargetText(int32_t command) {
  return sFormat(SJ("%sを仕掛けられる\n相手がいません"), gTacticNames[command - TACTIC_PROVOKE]);
}

std::string sConfirmText(int32_t command) {
  return sFormat(SJ("%sを仕掛けます\nよろしいですか"), gTacticNames[command - TACTIC_PROVOKE]);
}

// 挑発, 酒盛, 一喝 and 破壊: the player never picks their target, the best one is taken.
bool bRunOnBestTarget(const MTroopHandle& troop, int32_t command, bool askTargets) {
  const MBattleTest test = gBattleCommandTests[command];
  // With askTargets off, the caller vouches that there is a target and the message for having none
  // is skipped.
  if (askTargets && iCountTargets(troop, test, false) == 0) {
    vBattleMessage(sNoTargetText(command).c_str());
    return false;
  }
  if (!bAskYesNo(sConfirmText(command).c_str())) return false;
  const MTroopHandle target = pBestTacticTarget(troop, command - TACTIC_PROVOKE);
  // The test is repeated because pBestTacticTarget answers the battle's first troop when no troop
  // passes; without it the tactic could run on a troop of the actor's own side.
  if (!bInUse(target) || !test(troop, target)) return false;
  gBattleCommandExecutors[command](troop, target);
  return true;
}

// 混乱 and 放火: the player picks the target on the board among the marked troops.
bool bRunOnPickedTarget(const MTroopHandle& troop, int32_t command, uint16_t prompt) {
  const MBattleTest test = gBattleCommandTests[command];
  // The count runs with true here, where bRunOnBestTarget passes false, so that the possible
  // targets are marked on the board for the player to choose from.
  if (iCountTargets(troop, test, true) == 0) {
    vBattleMessage(sNoTargetText(command).c_str());
    return false;
  }
  vRedraw();
  // The string must live until the pick returns, since the prompt keeps the bare pointer and draws
  // from it.
  const std::string text = sMessageText(prompt, nullptr, nullptr, nullptr, nullptr, nullptr);
  const MTroopHandle target = pPickBattleTarget(text.c_str());
  // The marks are cleared before a cancelled or unsuitable pick leaves the method, so none stay on
  // the board.
  gFieldBattle.vClearFlagOnAllCells(CELL_TARGET_MARK);
  vRedraw();
  // The player may click any cell, so an empty one, an own troop or an unsuitable enemy ends the
  // command here without using the turn.
  if (!bInUse(target) || !test(troop, target)) return false;
  gBattleCommandExecutors[command](troop, target);
  return true;
}

}  // namespace

// --- Target tests -------------------------------------------------------------------------------

bool bCanProvoke(const MTroopHandle& actor, const MTroopHandle& troop) {
  return bCanTry(actor, troop) && bIsEnemy(actor, troop) && !troop->bIsHeld();
}

bool bCanConfuse(const MTroopHandle& actor, const MTroopHandle& troop) { return bCanProvoke(actor, troop); }

bool bCanFeast(const MTroopHandle& actor, const MTroopHandle& troop) { return bCanProvoke(actor, troop); }

// Only the side's general may rally, and the target must be of the same side and carry a
// recoverable status. A held general cannot free himself, since bCanTry turns down a held actor.
bool bCanRally(const MTroopHandle& actor, const MTroopHandle& troop) {
  return bCanTry(actor, troop) && bIsSideGeneral(actor) && !bIsEnemy(actor, troop) &&
         troop->bHasFlagBits(TROOP_RECOVERABLE);
}

// The cannon belongs to the map unit, so while it has one, each of its troops with men is a
// possible target.
bool bCanDestroy(const MTroopHandle& actor, const MTroopHandle& troop) {
  return bCanTry(actor, troop) && bIsEnemy(actor, troop) && troop->pMapUnit()->bHasCannon();
}

// Unlike the provocation, this accepts a troop that is already held; iChanceFire even adds 20 for
// it.
bool bCanSetFire(const MTroopHandle& actor, const MTroopHandle& troop) {
  return bCanTry(actor, troop) && bIsEnemy(actor, troop) && !troop->bIsBurning() && !bIsWet();
}

// Distance is measured from the first target, not from troops confused after it, so confusion
// reaches its direct neighbours and goes no further.
bool bSpreadsConfusion(const MTroopHandle& target, const MTroopHandle& troop) {
  return bInUse(troop) && troop->iSideIndex() == target->iSideIndex() && troop->bHasMen() && !troop->bIsHeld() &&
         !troop->bIsOffBoard() && iTroopDistance(target, troop) == 1;
}

bool bFireSpreads(const MTroopHandle& target, const MTroopHandle& troop) {
  return bInUse(troop) && troop->iSideIndex() == target->iSideIndex() && troop->bHasMen() && !troop->bIsBurning() &&
         !troop->bIsOffBoard() && iTroopDistance(target, troop) == 1 && !bIsWet();
}

// --- Chances ----------------------------------------------------------------------------------------

int32_t iChanceProvoke(const MTroopHandle& actor, const MTroopHandle& target) {
  const int32_t ca = actor->iCommanderCombat();
  const int32_t ct = target->iCommanderCombat();
  const int32_t wa = actor->iCommanderWits();
  const int32_t wt = target->iCommanderWits();
  const int32_t e = (iMonus(ct, wt) + iMonus(ct, ca) + iMonus(wa, wt)) / 3;
  return std::min(100, e * iMonus(110, ct) / 110);
}

// Starts from how far the target side's morale is below 90, then adds the actor's lead in wits or
// takes off its lag, stopping at 0. Morale 30 with wits 90 against 40 gives 60 + 50 = 110.
int32_t iConfusionReach(const MTroopHandle& actor, const MTroopHandle& target) {
  const int32_t wa = actor->iCommanderWits();
  const int32_t wt = target->iCommanderWits();
  const int32_t base = iMonus(90, target->iSideMorale());
  return wa >= wt ? base + (wa - wt) : iMonus(base, wt - wa);
}

// Half the reach is squared, so small reaches count for little. A reach of 110 gives 55 x 55 / 100
// = 30 percent, and 15 against the side's general, whose divisor is doubled.
int32_t iChanceConfuse(const MTroopHandle& actor, const MTroopHandle& target) {
  const int32_t half = iConfusionReach(actor, target) / 2;
  return std::min(100, half * half / (bIsSideGeneral(target) ? 200 : 100));
}

// The divisors are twice those of iChanceConfuse: a reach of 110 gives 3025 / 200 = 15 percent, or
// 7 for the side's general. There is no cap at 100 here.
int32_t iSpreadConfusionChance(const MTroopHandle& actor, const MTroopHandle& troop) {
  const int32_t half = iConfusionReach(actor, troop) / 2;
  return half * half / (bIsSideGeneral(troop) ? 400 : 200);
}

int32_t iChanceFeast(const MTroopHandle& actor, const MTroopHandle& target) {
  const int32_t ma = actor->iSideMorale();
  const int32_t mt = target->iSideMorale();
  // The feast works only on a confident enemy: its morale must be at least 100, or at least 50
  // above the actor's side.
  if (mt < ma + 50 && mt < 100) return 0;
  const int32_t wa = actor->iCommanderWits();
  const int32_t wt = target->iCommanderWits();
  int32_t e = iMonus(mt, ma) / 2;
  e = wt < wa ? e + (wa - wt) : iMonus(e, wt - wa);
  // With morale 40 against 100 and wits 80 against 60, e is 30 + 20 = 50, which gives 25 percent.
  return e < 200 ? std::min(100, e / 2) : 100;
}

int32_t iChanceRally(const MTroopHandle&, const MTroopHandle&) { return 100; }

int32_t iChanceDestroy(const MTroopHandle& actor, const MTroopHandle& target) {
  return std::min(100, iMonus(actor->iCommanderWits(), target->iCommanderWits()) / 2);
}

int32_t iChanceFire(const MTroopHandle& actor, const MTroopHandle& target) {
  const int32_t terrain = gFieldBattle.iSideTerrain(target->iSideIndex());
  // A terrain code outside the table counts as entry 0, which also keeps the read inside its 16
  // entries.
  const int32_t damp = terrain >= 0 && terrain < 16 ? gFireTable[terrain] : 0;
  // A lead in wits weighs four times a lead in combat. Leads of 20 in both give 10 + 40 = 50; with
  // a table entry of 4 that is 50 / 6 = 8 percent, and 28 if the target is held.
  const int32_t e = iMonus(actor->iCommanderCombat(), target->iCommanderCombat()) / 2 +
                    2 * iMonus(actor->iCommanderWits(), target->iCommanderWits());
  return std::min(100, e / (damp + 2) + (target->bIsHeld() ? 20 : 0));
}

// --- Executors ----------------------------------------------------------------------------------------

bool bProvoke(const MTroopHandle& actor, const MTroopHandle& target) {
  vBattleSpeech(actor, target, kProvokeSpeech);
  if (!iCombatPercent(iChanceProvoke(actor, target), actor, target)) {
    vBattleSpeech(target, actor, kProvokeFailedSpeech);
    return true;
  }
  vAnimProvoke(actor, target);
  vBattleSpeech(target, actor, kProvokedSpeech);
  vPairMessage(target, actor, kProvokedMessage);
  // The roll is made against one target, but success holds the enemy's other free troops with men
  // too.
  vHoldEnemies(actor, TROOP_PROVOKED);
  return true;
}

bool bConfuse(const MTroopHandle& actor, const MTroopHandle& target) {
  vBattleSpeech(actor, target, kConfuseSpeech);
  if (!iCombatPercent(iChanceConfuse(actor, target), actor, target)) {
    vBattleSpeech(target, actor, kConfuseFailedSpeech);
    return true;
  }
  // The omen adds an explosion to the show and nothing else; the roll has already been won.
  if (bOmenOfExplosion(actor)) vAnimExplosionOnTroop(target);
  vAnimConfuse(actor, target);
  vBattleSpeech(target, actor, kConfusedSpeech);
  vTroopNameMessage(target, actor, kConfusedMessage);
  // The target is confused before the spreading starts, so its side's morale loss already counts
  // in the neighbours' chances.
  vConfuseTroop(target);
  vRedraw();
  vSpreadConfusion(actor, target);
  return true;
}

void vSpreadConfusion(const MTroopHandle& actor, const MTroopHandle& target) {
  const MTroopList& all = gFieldBattle.rTroops();
  int32_t spread = 0;
  for (int32_t i = 0; i < all.iCount(); ++i) {
    const MTroopHandle t = all.pAt(i);
    if (!bSpreadsConfusion(target, t)) continue;
    if (!iCombatPercent(iSpreadConfusionChance(actor, t), actor, t)) continue;
    // Each confused neighbour lowers the side's morale again, which raises the reach against the
    // troops still to come. The list order therefore affects the outcome.
    vConfuseTroop(t);
    ++spread;
  }
  if (spread == 0) return;
  vRedraw();
  vTroopNameMessage(target, actor, kConfusionSpreadsMessage);
}

bool bFeast(const MTroopHandle& actor, const MTroopHandle& target) {
  vBattleSpeech(actor, target, kFeastSpeech);
  if (!iCombatPercent(iChanceFeast(actor, target), actor, target)) {
    vBattleSpeech(target, actor, kFeastFailedSpeech);
    return true;
  }
  vAnimFeast(actor, target);
  vBattleSpeech(target, actor, kFeastingSpeech);
  vPairMessage(target, actor, kFeastingMessage);
  vLowerMorale(target, 5, 6);
  vHoldEnemies(actor, TROOP_FEASTING);
  return true;
}

// No roll is made. The target matters for the speeches and the animation, while the recovery
// covers each troop with men on the actor's side.
bool bRally(const MTroopHandle& actor, const MTroopHandle& target) {
  vBattleSpeech(actor, target, kRallySpeech);
  vAnimRally(actor, target);
  const MTroopList& all = gFieldBattle.rTroops();
  for (int32_t i = 0; i < all.iCount(); ++i) {
    const MTroopHandle t = all.pAt(i);
    // A fire is not put out by words.
    if (bInUse(t) && !bIsEnemy(actor, t) && t->bHasMen()) t->vClearFlagBits(TROOP_RECOVERABLE);
  }
  vRedraw();
  vBattleSpeech(actor, target, kRalliedSpeech);
  return true;
}

bool bDestroyCannon(const MTroopHandle& actor, const MTroopHandle& target) {
  if (!iCombatPercent(iChanceDestroy(actor, target), actor, target)) {
    vBattleSpeech(target, actor, kDestroyFailedSpeech);
    return true;
  }
  vAnimDestroy(actor, target);
  vBattleSpeech(target, actor, kCannonLostSpeech);
  // Once the unit's cannon is cleared, bCanDestroy turns down all of its troops, so a second
  // attempt finds no target.
  target->pMapUnit()->bClearCannon();
  target->pSide()->vLoseCannon();
  vPairMessage(target, actor, kCannonLostMessage);
  return true;
}

bool bSetFire(const MTroopHandle& actor, const MTroopHandle& target) {
  vBattleSpeech(actor, target, kFireSpeech);
  if (!iCombatPercent(iChanceFire(actor, target), actor, target)) {
    vBattleSpeech(target, actor, kFireFailedSpeech);
    return true;
  }
  vAnimFire(actor, target);
  vBattleSpeech(target, actor, kBurningSpeech);
  vTroopNameMessage(target, actor, kBurningMessage);
  vSetTroopOnFire(target);
  vSpreadFire(actor, target);
  vRedraw();
  return true;
}

void vSpreadFire(const MTroopHandle& actor, const MTroopHandle& target) {
  // Fire spreads only when the actor's commander is a ninja, whereas confusion may spread from any
  // actor.
  if (!actor->pCommander()->bIsNinja()) return;
  const MTroopList& all = gFieldBattle.rTroops();
  for (int32_t i = 0; i < all.iCount(); ++i) {
    const MTroopHandle t = all.pAt(i);
    if (!bFireSpreads(target, t)) continue;
    // A neighbour catches fire at half the chance computed for that neighbour itself, so 28
    // percent becomes 14. Newly burning troops are not used as sources for further spreading.
    if (iCombatPercent(iChanceFire(actor, t) / 2, actor, t)) vSetTroopOnFire(t);
  }
}

// --- The player's runners --------------------------------------------------------------------------------

bool bRunProvoke(const MTroopHandle& troop) { return bRunOnBestTarget(troop, TACTIC_PROVOKE, true); }

bool bRunFeast(const MTroopHandle& troop) { return bRunOnBestTarget(troop, TACTIC_FEAST, true); }

bool bRunRally(const MTroopHandle& troop) { return bRunOnBestTarget(troop, TACTIC_RALLY, true); }

bool bRunDestroy(const MTroopHandle& troop) {
  // The menu offers 破壊 only when there is a cannon to destroy.
  if (!bRunOnBestTarget(troop, TACTIC_DESTROY, false)) return false;
  vRedraw();
  return true;
}

bool bRunConfuse(const MTroopHandle& troop) { return bRunOnPickedTarget(troop, TACTIC_CONFUSE, kPickConfuseTarget); }

bool bRunFire(const MTroopHandle& troop) { return bRunOnPickedTarget(troop, TACTIC_FIRE, kPickFireTarget); }

// --- The target of a tactic --------------------------------------------------------------------------------

MTroopHandle pBestTacticTarget(const MTroopHandle& actor, int32_t t) {
  if (t < 0 || t >= kTacticCommandCount) return MTroopHandle();
  const MBattleTest test = gTacticTestsAI[t];
  const MBattleValue chanceOf = gTacticChancesAI[t];
  const MTroopList& all = gFieldBattle.rTroops();
  MTroopHandle candidates[kTroopCount];
  int32_t keys[kTroopCount] = {};
  int32_t n = 0;
  for (int32_t i = 0; i < all.iCount() && n < kTroopCount; ++i) {
    const MTroopHandle troop = all.pAt(i);
    int32_t key = 0;
    if (test != nullptr && chanceOf != nullptr && test(actor, troop)) {
      const int32_t chance = chanceOf(actor, troop);
      // The executor rolls the same month-stable test again, so a troop that passes
      // here is one on which the tactic succeeds.
      key = iCombatPercent(chance, actor, troop) ? chance + 101 : chance + 1;
    }
    // Troops that fail the test are stored too, with key 0. If nobody passes, the first troop is
    // answered, so callers must test the result themselves.
    candidates[n] = troop;
    keys[n] = key;
    ++n;
  }
  if (n == 0) return MTroopHandle();
  // The first highest key: ties keep the battle's order.
  int32_t best = 0;
  for (int32_t i = 1; i < n; ++i) {
    if (keys[i] > keys[best]) best = i;
  }
  return candidates[best];
}
