// How each of the six attack kinds is carried out: the speech before the blow, the
// losses, the critical morale loss, confusion in a fight, the counter-attack, the
// flight of an enemy general, a troop's destruction and the roll for a second
// attack, and the cannon's landing cell, splash and wear. Each executor takes the
// actor and the target and answers whether a follow-up attack is due.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "world/handles.h"

// Generals whose men carry them off the field when their troop falls.
constexpr int32_t kEscapingGeneral = 292;
constexpr int32_t kEscapingGeneral2 = 316;
// The commander whose treasure foretells an explosion, and the treasure.
constexpr int32_t kOmenCommander = 614;
constexpr int32_t kOmenTreasure = 50;
// The commander with her own battle cry, known by her full name (Shift-JIS).
extern const char* const kBattleCryCommanderName;
extern const char* const kBattleCryText;

// Confusion factors of a hit, by what struck.
constexpr int32_t kConfuseFactorNormal = 5;
constexpr int32_t kConfuseFactorCounter = 2;
constexpr int32_t kConfuseFactorBow = 5;
constexpr int32_t kConfuseFactorCharge = 30;
constexpr int32_t kConfuseFactorChargeCounter = 5;
constexpr int32_t kConfuseFactorGuns = 30;

bool bAttackNormal(const MTroopHandle& actor, const MTroopHandle& target);
bool bAttackVolley(const MTroopHandle& actor, const MTroopHandle& target);
bool bAttackBow(const MTroopHandle& actor, const MTroopHandle& target);
bool bAttackCharge(const MTroopHandle& actor, const MTroopHandle& target);
bool bAttackGuns(const MTroopHandle& actor, const MTroopHandle& target);
bool bAttackCannon(const MTroopHandle& actor, const MTroopHandle& target);

void vTroopDestroyed(const MTroopHandle& winner, const MTroopHandle& loser);
void vGeneralFlees(const MTroopHandle& actor, const MTroopHandle& target);
// Type 1 needs a ninja on the actor, type 2 the charge skill, type 0 nothing more.
bool bGeneralFleesRoll(const MTroopHandle& actor, const MTroopHandle& target, int32_t type);
void vBattleCry(const MTroopHandle& actor, const MTroopHandle& target, bool taunt, int32_t type);
bool bFollowUpRoll(const MTroopHandle& troop);
bool bCanBeConfused(const MTroopHandle& attacker, const MTroopHandle& target);
// Confuses the loser of a fight with the sound, the speech and the morale shift.
void vConfuseInFight(const MTroopHandle& winner, const MTroopHandle& loser);
bool bDeflectsArrows(const MTroopHandle& actor, const MTroopHandle& target);
// A foot or gun target takes cover against arrows and shot (halves the damage);
// never against a critical shot.
bool bFirePotRoll(const MTroopHandle& actor, const MTroopHandle& target, bool critical);
MPoint pCannonLandingCell(const MTroopHandle& actor, const MTroopHandle& target, int32_t spread);
bool bCannonHit(const MTroopHandle& actor, const MTroopHandle& victim);
void vCannonWear(const MTroopHandle& actor);
void vCannonSplashAround(const MTroopHandle& actor, const MPoint& cell);
bool bCannonSplash(const MTroopHandle& actor, const MTroopHandle& troop);
int32_t iCountSplashTargets(const MTroopHandle& actor, const MTroopHandle& target);

// The morale a critical hit costs the target's side, and the confusion step after a
// hit with a factor; a critical hit always confuses.
void vCriticalMoraleLoss(const MTroopHandle& target);
void vConfusionStep(const MTroopHandle& attacker, const MTroopHandle& target, int32_t damage, int32_t factor,
                    bool critical, bool quiet);
// Records the damage each troop took on its side's counters.
void vRecordLosses(const MTroopHandle& actor, int32_t actorLost, const MTroopHandle& target, int32_t targetLost);
