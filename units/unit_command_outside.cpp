#include "units/unit_command_outside.h"

#include "people/commander.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/speech.h"

namespace {

// Messages go to the screen; everything that belongs to a part not yet built
// answers "nothing happened".
class MQuietOutside final : public MUnitCommandOutside {
 public:
  int32_t iRunFieldBattle(MUnit&, MUnit&) override { return 0; }
  int32_t iOverrunUnit(MUnit&, MUnit&) override { return 0; }
  bool bRunSiege(MUnit&, const MCastleHandle&) override { return false; }
  int32_t iRepelUnitAttack(MUnit&, const MUnitHandle&) override { return 0; }
  int32_t iRepelCastleAttack(MUnit&, const MCastleHandle&) override { return 0; }
  int32_t iRunTransportWindow(MUnit&, const MCastleHandle&) override { return 0; }
  bool bRunSupplyWindow(MUnit&, MUnit&) override { return false; }
  int32_t iRunDelegationWindow(MUnit&) override { return 0; }
  MCommanderHandle pChooseCommander(const MCommanderHandle*, int32_t) override { return MCommanderHandle(); }
  MHouseHandle pChooseHouse(const MHouseHandle*, int32_t, uint16_t) override { return MHouseHandle(); }
  bool bAskYesNo(const char*) override { return false; }
  int32_t iSendEnvoy(int32_t, MUnit&, int32_t, const MCommanderHandle&) override { return 0; }
  int32_t iBetrayalPlotChance(const MCommanderHandle&, const MCommanderHandle&) override { return 0; }
  int32_t iRebellionChance(const MCommanderHandle&, const MCommanderHandle&) override { return 0; }
  bool bEnterService(const MCommanderHandle&, const MCastleHandle&, int32_t, const MCommanderHandle&) override {
    return false;
  }
  bool bDie(const MCommanderHandle&) override { return false; }
  bool bSuccession(const MHouseHandle&) override { return false; }
  int32_t iSabotageOutcome(const MCommanderHandle&, const MCastleHandle&, int32_t& defenceLoss,
                           int32_t& foodLoss) override {
    defenceLoss = foodLoss = 0;
    return 0;
  }
  int32_t iChooseAgentMission(const MCommanderHandle&, const MCommanderHandle&) override { return -1; }
  MCommanderHandle pBestCommanderPresent(const MCastleHandle&) override { return MCommanderHandle(); }
  MCommanderHandle pFindPlotTarget(const MCastleHandle&) override { return MCommanderHandle(); }
  void vRemoveUnit(MUnit&) override {}
  bool bBarrierStops(MUnit&) override { return false; }
  void vTransportIdleStep(MUnit&) override {}
  bool bNeedsSupplies(const MUnit&) override { return true; }
  void vInform(uint16_t n, const MCommanderHandle& person) override {
    vInfoMessage(sMessageOfCommander(n, person), kNoSound);
  }
  void vWarn(uint16_t n, const MCommanderHandle& person) override {
    vWarningMessage(sMessageOfCommander(n, person), kNoSound);
  }
  void vSpeak(const MCommanderHandle& speaker, uint16_t n) override {
    vShowSpeech(speaker, sMessageOfCommander(n, speaker), SPEECH_PAUSE, kSpeechDefault, kSpeechDefault,
                SPEECH_TAIL_LEFT, SPEECH_ANCHOR_TOP_LEFT, MRect());
  }
  void vInformText(const char* text) override { vInfoMessage(text, kNoSound); }
  void vPlaySound(int32_t) override {}
  void vShowUnit(const MUnit&) override {}
  void vAnimateFlood(const MCastleHandle&) override {}
  void vShowCastleArea(const MCastleHandle&, int32_t) override {}
  void vRedrawCell(const MPoint&) override {}
};

MQuietOutside gQuietOutside;
MUnitCommandOutside* gOutside = &gQuietOutside;

}  // namespace

void vInstallUnitCommandOutside(MUnitCommandOutside* outside) {
  gOutside = outside != nullptr ? outside : &gQuietOutside;
}

MUnitCommandOutside& rCommandOutside() { return *gOutside; }
