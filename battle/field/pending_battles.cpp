// Temporary: the command popups and the battle window are not built yet, and these
// bodies go when they are. Until then the command menu reads as closed and the pick
// prompt as cancelled, and nothing is said, animated or drawn.
#include "battle/field/field_battle.h"
#include "people/commander.h"

int32_t MFieldBattle::iOnIdle(MEvent& event) { return MWindow::iOnIdle(event); }

int32_t MFieldBattle::iDrawSelf() { return MWindow::iDrawSelf(); }

void MFieldBattle::vPrepareWindow() {}

void MFieldBattle::vDrawHeader() {}

void vRedrawFieldBattle(bool quick) {
  if (!quick) gFieldBattle.iDrawSelf();
}

void vRemoveTroopFromBoard(const MTroopHandle&) {}

// The popups: the menu reads as closed and the pick prompt as cancelled.
int32_t iRunBattleCommandMenu(const int32_t*, const int32_t*, int32_t) { return kNoBattleValue; }
int32_t bPickBattleCell(int32_t&, int32_t&, const char*) { return -1; }
MTroopHandle pPickBattleTarget(const char*) { return MTroopHandle(); }

// The presentation: nothing is said, sounded or shown.
void vBattleMessage(const char*) {}
void vResultMessage(const char*) {}
void vBattleSpeech(const MTroopHandle&, const MTroopHandle&, int32_t) {}
void vSpeechTextTo(const MTroopHandle&, const MTroopHandle&, const char*) {}
int32_t iPlayBattleSound(int32_t, int32_t) { return 0; }
void vWaitBattleSound(int32_t) {}
void vAnimCritical(const MTroopHandle&, const MTroopHandle&) {}
void vAnimNormalAttack(const MTroopHandle&, const MTroopHandle&, bool) {}
void vAnimVolley(const MTroopHandle*, const MTroopHandle&, int32_t) {}
void vAnimBow(const MTroopHandle&, const MTroopHandle&, int32_t) {}
void vAnimGuns(const MTroopHandle&, const MTroopHandle&, int32_t) {}
void vAnimCharge(const MTroopHandle&, const MTroopHandle&) {}
void vAnimCannon(const MTroopHandle&, const MPoint&) {}
void vAnimExplosionOnTroop(const MTroopHandle&) {}
void vAnimProvoke(const MTroopHandle&, const MTroopHandle&) {}
void vAnimConfuse(const MTroopHandle&, const MTroopHandle&) {}
void vAnimFeast(const MTroopHandle&, const MTroopHandle&) {}
void vAnimRally(const MTroopHandle&, const MTroopHandle&) {}
void vAnimDestroy(const MTroopHandle&, const MTroopHandle&) {}
void vAnimFire(const MTroopHandle&, const MTroopHandle&) {}
void vPairMessage(const MTroopHandle&, const MTroopHandle&, int32_t) {}
void vTroopNameMessage(const MTroopHandle&, const MTroopHandle&, int32_t) {}
