// What the field battle says and shows while troops act: messages and speech
// balloons, sounds, the effects and the animation of every attack kind and tactic,
// the dissolve of a destroyed troop and the explosion. Nothing of it waits or draws
// while the battle is fought unseen, except the result message.
#pragma once

#include <cstdint>

#include "battle/field/troop.h"
#include "platform/geometry.h"

// The effects' first pictures: provoke, confuse, feast, rally, destroy, fire, critical.
constexpr int32_t kBattleEffectCount = 7;
extern const int32_t gEffectPictures[kBattleEffectCount];
// The dissolve's step 0..7 of each pixel by (row mod 8, column mod 8).
extern const uint8_t gDissolveOrder[8][8];

// An effect or pose area: 144 x 104 at a cell's point moved by (8, -24).
constexpr int32_t kEffectAreaWidth = 144;
constexpr int32_t kEffectAreaHeight = 104;
constexpr int32_t kEffectAreaBytes = kEffectAreaWidth * kEffectAreaHeight;

// --- Messages and speech ---------------------------------------------------------------------------
void vBattleMessage(const char* text);
void vPairMessage(const MTroopHandle& a, const MTroopHandle& b, int32_t message);
// Shown also when the battle is not.
void vResultMessage(const char* text);
// "第１部隊" .. "第５部隊" by the board code modulo 5 (Shift-JIS).
const char* sTroopName(const MTroopHandle& troop);
void vTroopNameMessage(const MTroopHandle& troop, const MTroopHandle& other, int32_t message);
// Nothing is said by a routed troop's commander.
void vBattleSpeech(const MTroopHandle& speaker, const MTroopHandle& addressee, int32_t message);
void vSpeechText(const MTroopHandle& troop, const char* text);
void vSpeechTextTo(const MTroopHandle& troop, const MTroopHandle& other, const char* text);

// --- Sounds ----------------------------------------------------------------------------------------
int32_t iPlayBattleSound(int32_t effect, int32_t instances);
void vWaitBattleSound(int32_t effect);

// --- Animations ------------------------------------------------------------------------------------
void vAnimCritical(const MTroopHandle& actor, const MTroopHandle& target);
void vAnimProvoke(const MTroopHandle& actor, const MTroopHandle& target);
void vAnimConfuse(const MTroopHandle& actor, const MTroopHandle& target);
void vAnimFeast(const MTroopHandle& actor, const MTroopHandle& target);
void vAnimRally(const MTroopHandle& actor, const MTroopHandle& target);
void vAnimDestroy(const MTroopHandle& actor, const MTroopHandle& target);
void vAnimFire(const MTroopHandle& actor, const MTroopHandle& target);
void vAnimNormalAttack(const MTroopHandle& actor, const MTroopHandle& target, bool shielded);
void vAnimVolley(const MTroopHandle* joiners, const MTroopHandle& target, int32_t count);
void vAnimBow(const MTroopHandle& actor, const MTroopHandle& target, int32_t shield);
void vAnimGuns(const MTroopHandle& actor, const MTroopHandle& target, int32_t cover);
void vAnimCharge(const MTroopHandle& actor, const MTroopHandle& target);
void vAnimCannon(const MTroopHandle& actor, const MPoint& cell);
// The arrows of a bow attack: soldiers / 100, at least 3 and at most 9.
int32_t iArrowCount(const MTroopHandle& archer);
int32_t iArrowPicture(const MTroopHandle& archer, int32_t dx, int32_t dy);
void vAnimArrows(const MTroopHandle& archer, const MTroopHandle& target);
// Step e of g of a flight from one point to another, raised by an arc of height h.
MPoint ptArcPoint(const MPoint& from, const MPoint& to, int32_t e, int32_t g, int32_t h);
// The vanishing of a destroyed troop; it stays recorded on its cell.
void vRemoveTroopFromBoard(const MTroopHandle& troop);
// From the scratch image to the new one in 8 steps of 3 ticks (w x h bytes each).
void vDissolveArea(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* newImage, uint8_t* scratch);
void vAnimExplosion(const MPoint& cell);
void vAnimExplosionOnTroop(const MTroopHandle& troop);
