#include "units/unit_command_outside.h"

#include "people/commander.h"
#include "people/house.h"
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
void MQuietCommandOutside::vConfirmText(const char* text) { vConfirmMessage(text, kNoSound); }

int32_t MQuietCommandOutside::iBetrayalPlotChance(const MCommanderHandle& agent, const MCommanderHandle& target) {
  return agent->iBetrayalPlotChance(target, -1);
}
int32_t MQuietCommandOutside::iRebellionChance(const MCommanderHandle& agent, const MCommanderHandle& target) {
  return agent->iRebellionChance(target, -1);
}
bool MQuietCommandOutside::bEnterService(const MCommanderHandle& person, const MCastleHandle& castle, int32_t loyalty,
                                         const MCommanderHandle& lord) {
  return person->bEnterService(castle, loyalty, lord, -1);
}
bool MQuietCommandOutside::bDie(const MCommanderHandle& person) { return person->bDie(MHouseHandle()); }
bool MQuietCommandOutside::bSuccession(const MHouseHandle& house) { return house->bSuccession(true); }
int32_t MQuietCommandOutside::iSabotageOutcome(const MCommanderHandle& agent, const MCastleHandle& castle,
                                               int32_t& defenceLoss, int32_t& foodLoss) {
  return agent->iSabotageOutcome(castle, -1, defenceLoss, foodLoss);
}
int32_t MQuietCommandOutside::iChooseAgentMission(const MCommanderHandle& agent, const MCommanderHandle& person) {
  return agent->iChooseAgentMission(person);
}
MCommanderHandle MQuietCommandOutside::pFirstPrincessForMarriage(const MHouseHandle& house) {
  return house->pFirstPrincessForMarriage();
}
bool MQuietCommandOutside::bSpareCourtRank(const MHouseHandle& house, const MCommanderHandle& person) {
  return !house->pSpareCourtRank(person).bIsNone();
}
MHouseHandle MQuietCommandOutside::pReliefCandidateAgainst(const MHouseHandle& house, const MHouseHandle& against) {
  return house->pReliefCandidateAgainst(against);
}

void vInstallUnitCommandOutside(MUnitCommandOutside* outside) {
  gOutside = outside != nullptr ? outside : &gQuietOutside;
}

MUnitCommandOutside& rCommandOutside() { return *gOutside; }
