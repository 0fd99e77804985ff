/*
 * Builds the text of a numbered unit message and passes it on for display. The box, the warning
 * and the balloon share one formatter, so their arguments fill the slots alike; boxes and warnings
 * come without sound. Showing a unit centres the map first, so that the flash falls on a cell in
 * view.
 */
#include "units/unit_messages.h"

#include "map/map_window.h"
#include "people/commander.h"
#include "platform/geometry.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/speech.h"
#include "units/unit.h"

const char* sUnitMessage(uint16_t n, MMessageCommander first, MMessageCommander second, MMessageCastle castle) {
  // The formatter takes two castles; unit messages name at most one.
  return sMessageOfTwoCommandersCastles(n, first, second, castle, MMessageCastle());
}

void vUnitInform(uint16_t n, MMessageCommander first, MMessageCommander second, MMessageCastle castle) {
  vInfoMessage(sUnitMessage(n, first, second, castle), kNoSound);
}

void vUnitWarn(uint16_t n, MMessageCommander first, MMessageCommander second, MMessageCastle castle) {
  vWarningMessage(sUnitMessage(n, first, second, castle), kNoSound);
}

void vShowUnitOnMap(MUnit& unit) {
  gMapWindow.vCentreOnUnit(MUnitHandle(unit), 0);
  gMapWindow.vFlashCell(unit.ptPosition());
}

void vUnitSpeak(const MCommanderHandle& speaker, uint16_t n, MMessageCommander other, MMessageCastle castle) {
  vShowSpeech(speaker, sUnitMessage(n, speaker, other, castle), SPEECH_PAUSE, kSpeechDefault, kSpeechDefault,
              SPEECH_TAIL_LEFT, SPEECH_ANCHOR_TOP_LEFT, MRect());
}
