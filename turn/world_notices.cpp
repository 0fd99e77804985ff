/*
 * Passes the notices of the world steps on to the message box, speech, sound and map code. The
 * helpers answer with nothing, or false, when a handle names nobody, so callers need not test for
 * that.
 */
#include "turn/world_notices.h"

#include "map/map_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/geometry.h"
#include "ui/avmgr.h"
#include "ui/message_box.h"
#include "ui/speech.h"
#include "world/world.h"

void vWorldInfo(const char* text) { vInfoMessage(text, kNoSound); }

void vWorldSpeech(const MCommanderHandle& speaker, const char* text) {
  // bIsNone comes first, since the handle may be followed only once it names somebody.
  if (speaker.bIsNone() || !speaker->bIsValid()) return;
  vShowSpeech(speaker, text, SPEECH_PAUSE, kSpeechDefault, kSpeechDefault, SPEECH_TAIL_LEFT, SPEECH_ANCHOR_TOP_LEFT,
              MRect());
}

bool bAnyPlayer() {
  for (int32_t i = 0; i < kPlayerSlots; ++i) {
    if (!gWorld.pPlayerSlot(i).bIsNone()) return true;
  }
  return false;
}

MCommanderHandle pHousePolitician(const MHouseHandle& house) {
  if (house.bIsNone() || !house->bIsValid()) return MCommanderHandle();
  return house->pBestPoliticianIfAtLeast(0);
}

// The castle handle is followed untested, so it must name a castle; one without an owner gives
// false.
bool bPlayerCastle(const MCastleHandle& castle) {
  const MHouseHandle owner = castle->pOwner();
  return !owner.bIsNone() && owner->bIsPlayer();
}

void vWorldSound(int32_t effect) { gAvMgr.bPlaySound(effect, 0, 1, 0); }

void vMapScrollTo(MPoint cell) {
  if (gMapWindow.bShown()) gMapWindow.iScrollToCell(cell);
}

void vMapCentreOnCastle(const MCastleHandle& castle) {
  if (gMapWindow.bShown()) gMapWindow.vCentreOnCastle(castle, 0);
}
