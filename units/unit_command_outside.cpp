#include "units/unit_command_outside.h"

#include "people/commander.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/speech.h"

namespace {

MQuietCommandOutside gQuietOutside;
MUnitCommandOutside* gOutside = &gQuietOutside;

}  // namespace

void MQuietCommandOutside::vInform(uint16_t n, const MCommanderHandle& person) {
  vInfoMessage(sMessageOfCommander(n, person), kNoSound);
}
void MQuietCommandOutside::vWarn(uint16_t n, const MCommanderHandle& person) {
  vWarningMessage(sMessageOfCommander(n, person), kNoSound);
}
void MQuietCommandOutside::vSpeak(const MCommanderHandle& speaker, uint16_t n) {
  vShowSpeech(speaker, sMessageOfCommander(n, speaker), SPEECH_PAUSE, kSpeechDefault, kSpeechDefault,
              SPEECH_TAIL_LEFT, SPEECH_ANCHOR_TOP_LEFT, MRect());
}
void MQuietCommandOutside::vInformText(const char* text) { vInfoMessage(text, kNoSound); }

void vInstallUnitCommandOutside(MUnitCommandOutside* outside) {
  gOutside = outside != nullptr ? outside : &gQuietOutside;
}

MUnitCommandOutside& rCommandOutside() { return *gOutside; }
