// The damage model of the six attack kinds: the month-stable rolls every chance of a
// battle goes through, the critical chance, attack and defence strength, the core
// exchange of two troops, the bonuses for the target's status, the attacker's facing
// and the target's ground, each kind's estimate (the computer ranks its targets by
// them) and each kind's target test.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "world/handles.h"

// Weight of an aptitude level 0..6.
extern const int32_t gAptitudeWeights[7];
// Cover of the ground by the terrain of a side's cell, 0..15.
extern const int32_t gTerrainCover[16];
// Bonus percent by status code 0..4 (none, provoked, confused, burning, feasting).
extern const int32_t gStatusBonus[5];

// Commanders the data gives fixed roles.
constexpr int32_t kCavalryChampion = 350;
constexpr int32_t kFootChampion = 316;
constexpr int32_t kFootChampion2 = 686;
constexpr int32_t kWildChargeCommander = 237;
constexpr int32_t kWildChargeTreasure = 76;
constexpr int32_t kBaneLineage = 20;
constexpr int32_t kBaneTreasure = 46;

// --- Month-stable rolls -----------------------------------------------------------------------
// The seeds are the actor's commander, its board code, the target's men and board code,
// the battle day and the weather: the same question asked again gets the same answer
// until one of them (or the month) changes.
bool bGamePercentToday(int32_t p, int32_t seedA, int32_t seedB);
int32_t iCombatRandom(int32_t n, const MTroopHandle& actor, const MTroopHandle& target);
// Month-stable percent test of an actor against a target.
bool iCombatPercent(int32_t p, const MTroopHandle& actor, const MTroopHandle& target);
int32_t iCriticalChance(const MTroopHandle& actor, const MTroopHandle& target);
bool bCriticalRoll(const MTroopHandle& actor, const MTroopHandle& target);
bool bHasLineageBane(const MTroopHandle& actor, const MTroopHandle& target);

// --- Small board rules ----------------------------------------------------------------------------
bool bIsWet();
int32_t iAbsDifference(int32_t a, int32_t b);
// Steps between two cells of the board (up, down, left, right).
int32_t iCellDistance(const MPoint& a, const MPoint& b);
int32_t iTroopDistance(const MTroopHandle& a, const MTroopHandle& b);
int32_t iRowDistance(const MTroopHandle& a, const MTroopHandle& b);
// Rows a bow or a gun reaches, and how far a cannonball strays, by aptitude.
int32_t iBowRange(const MTroopHandle& troop);
int32_t iGunRange(const MTroopHandle& troop);
int32_t iCannonSpread(const MTroopHandle& troop);

// --- Strengths and the exchange ---------------------------------------------------------------------
bool bIsChampion(const MTroopHandle& troop);
int32_t iAttackStrength(const MTroopHandle& troop);
int32_t iDefenceStrength(const MTroopHandle& troop);
int32_t iExchangeDamage(const MTroopHandle& actor, const MTroopHandle& target, int32_t attack, int32_t defence,
                        int32_t divisor, int32_t ratio);

// --- Modifiers ----------------------------------------------------------------------------------------
int32_t iStatusCode(const MTroopHandle& troop);
int32_t iStatusBonus(const MTroopHandle& target, int32_t damage);
// 0 front, 1 flank, 2 rear: how a side facing `facing` meets one facing `other`.
int32_t iFacingRelation(int32_t facing, int32_t other);
int32_t iFacingBonus(const MTroopHandle& actor, const MTroopHandle& target, int32_t damage);
int32_t iTerrainValue(const MTroopHandle& troop);
// Status and facing bonus, then the ground's cover with divisor m.
int32_t iApplyTerrain(const MTroopHandle& actor, const MTroopHandle& target, int32_t damage, int32_t divisor);
// x 3/2 (x 4/2 for a provoked actor) on a critical roll.
int32_t iApplyCritical(const MTroopHandle& actor, const MTroopHandle& target, int32_t damage);
// At most the target's men, at least 1.
int32_t iFinalDamage(const MTroopHandle& target, int32_t damage);

// --- Estimates ------------------------------------------------------------------------------------------
int32_t iDamageNormal(const MTroopHandle& actor, const MTroopHandle& target);
int32_t iDamageVolley(const MTroopHandle& actor, const MTroopHandle& target);
int32_t iDamageBow(const MTroopHandle& actor, const MTroopHandle& target);
int32_t iDamageCharge(const MTroopHandle& actor, const MTroopHandle& target);
int32_t iDamageGuns(const MTroopHandle& actor, const MTroopHandle& target);
int32_t iDamageCannon(const MTroopHandle& actor, const MTroopHandle& target);
int32_t iChargeWaves(const MTroopHandle& actor);
int32_t iChargeBonus(const MTroopHandle& actor, const MTroopHandle& target, int32_t damage);
int32_t iChargeRoundDamage(const MTroopHandle& actor, const MTroopHandle& target);
int32_t iFixedAttackDamage(const MTroopHandle& actor, const MTroopHandle& target, int32_t attack, int32_t defence);
int32_t iCannonHitDamage(const MTroopHandle& actor, const MTroopHandle& target);
int32_t iCannonSplashDamage(const MTroopHandle& actor, const MTroopHandle& target);
// A plain ship (not an ironclad) hit by cannon goes down.
bool bShipSinkRoll(const MTroopHandle& actor, const MTroopHandle& target);

// --- Target tests -------------------------------------------------------------------------------------------
// A troop that would join the reference troop's volley.
bool bJoinsVolley(const MTroopHandle& reference, const MTroopHandle& troop);
int32_t iCountVolleyJoiners(const MTroopHandle& actor);
bool bCanAttackNormal(const MTroopHandle& actor, const MTroopHandle& target);
bool bCanAttackVolley(const MTroopHandle& actor, const MTroopHandle& target);
bool bCanAttackBow(const MTroopHandle& actor, const MTroopHandle& target);
bool bCanAttackCharge(const MTroopHandle& actor, const MTroopHandle& target);
bool bCanAttackGuns(const MTroopHandle& actor, const MTroopHandle& target);
bool bCanAttackCannon(const MTroopHandle& actor, const MTroopHandle& target);
