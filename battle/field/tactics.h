// The six tactics of a field battle: 挑発 (provoke), 混乱 (confuse), 酒盛 (feast),
// 一喝 (rally), 破壊 (destroy cannon) and 放火 (set fire). A tactic does no harm by
// itself (but for the fire's losses): it holds enemy troops with a status, frees the
// own side of them, or takes the enemy's cannon. Each has a target test, a chance in
// percent, an executor the computer and the player's runner share, and the runner
// that asks the player.
#pragma once

#include <cstdint>

#include "world/handles.h"

// The fire table by the terrain code of the target side's ground.
extern const int32_t gFireTable[16];

// Messages of the tactics.
constexpr uint16_t kProvokeSpeech = 16073;
constexpr uint16_t kProvokedSpeech = 16075;
constexpr uint16_t kProvokedMessage = 16076;
constexpr uint16_t kProvokeFailedSpeech = 16077;
constexpr uint16_t kConfuseSpeech = 16079;
constexpr uint16_t kConfusedSpeech = 16086;
constexpr uint16_t kConfusedMessage = 16087;
constexpr uint16_t kConfusionSpreadsMessage = 16088;
constexpr uint16_t kConfuseFailedSpeech = 16089;
constexpr uint16_t kFeastSpeech = 16090;
constexpr uint16_t kFeastingSpeech = 16093;
constexpr uint16_t kFeastingMessage = 16094;
constexpr uint16_t kFeastFailedSpeech = 16096;
constexpr uint16_t kRallySpeech = 16099;
constexpr uint16_t kRalliedSpeech = 16100;
constexpr uint16_t kCannonLostSpeech = 16103;
constexpr uint16_t kCannonLostMessage = 16104;
constexpr uint16_t kDestroyFailedSpeech = 16105;
constexpr uint16_t kFireSpeech = 16106;
constexpr uint16_t kBurningSpeech = 16107;
constexpr uint16_t kBurningMessage = 16108;
constexpr uint16_t kFireFailedSpeech = 16110;
constexpr uint16_t kPickFireTarget = 16126;
constexpr uint16_t kPickConfuseTarget = 16129;

// --- Target tests -------------------------------------------------------------------------------
bool bCanProvoke(const MTroopHandle& actor, const MTroopHandle& troop);
bool bCanConfuse(const MTroopHandle& actor, const MTroopHandle& troop);
bool bCanFeast(const MTroopHandle& actor, const MTroopHandle& troop);
bool bCanRally(const MTroopHandle& actor, const MTroopHandle& troop);
bool bCanDestroy(const MTroopHandle& actor, const MTroopHandle& troop);
bool bCanSetFire(const MTroopHandle& actor, const MTroopHandle& troop);
// The neighbours of a confused or burning target that the status may spread to.
bool bSpreadsConfusion(const MTroopHandle& target, const MTroopHandle& troop);
bool bFireSpreads(const MTroopHandle& target, const MTroopHandle& troop);

// --- Chances in percent ------------------------------------------------------------------------
int32_t iChanceProvoke(const MTroopHandle& actor, const MTroopHandle& target);
int32_t iChanceConfuse(const MTroopHandle& actor, const MTroopHandle& target);
int32_t iChanceFeast(const MTroopHandle& actor, const MTroopHandle& target);
int32_t iChanceRally(const MTroopHandle& actor, const MTroopHandle& target);
int32_t iChanceDestroy(const MTroopHandle& actor, const MTroopHandle& target);
int32_t iChanceFire(const MTroopHandle& actor, const MTroopHandle& target);
// The confusion's reach e of the actor against a troop (uncapped), and the chance
// that confusion spreads to a troop next to the target.
int32_t iConfusionReach(const MTroopHandle& actor, const MTroopHandle& target);
int32_t iSpreadConfusionChance(const MTroopHandle& actor, const MTroopHandle& troop);

// --- Executors: always true (the troop has used its turn) -----------------------------------------
bool bProvoke(const MTroopHandle& actor, const MTroopHandle& target);
bool bConfuse(const MTroopHandle& actor, const MTroopHandle& target);
bool bFeast(const MTroopHandle& actor, const MTroopHandle& target);
bool bRally(const MTroopHandle& actor, const MTroopHandle& target);
bool bDestroyCannon(const MTroopHandle& actor, const MTroopHandle& target);
bool bSetFire(const MTroopHandle& actor, const MTroopHandle& target);
void vSpreadConfusion(const MTroopHandle& actor, const MTroopHandle& target);
void vSpreadFire(const MTroopHandle& actor, const MTroopHandle& target);

// --- The player's runners: true when the tactic was carried out ------------------------------------
bool bRunProvoke(const MTroopHandle& troop);
bool bRunConfuse(const MTroopHandle& troop);
bool bRunFeast(const MTroopHandle& troop);
bool bRunRally(const MTroopHandle& troop);
bool bRunDestroy(const MTroopHandle& troop);
bool bRunFire(const MTroopHandle& troop);

// The troop chosen for command 6 + t (t 0..9): one on which the tactic succeeds when
// there is such a troop; none for t outside 0..9.
MTroopHandle pBestTacticTarget(const MTroopHandle& actor, int32_t t);
