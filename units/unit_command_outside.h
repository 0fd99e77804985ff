// What the unit commands ask of the parts of the game that are not built yet: the
// battle manager, the windows a command opens, the diplomatic builders, the rules of
// persons' plots and the screen (messages, speech, sounds, the map's animations).
// Until those land, a quiet stand-in answers: no battle is fought, no window opens,
// nothing is shown, and a plot's chances are nil. Tests install recording ones.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "world/handles.h"

class MUnit;

class MUnitCommandOutside {
 public:
  virtual ~MUnitCommandOutside() = default;

  // --- Battles ---------------------------------------------------------------------
  virtual int32_t iRunFieldBattle(MUnit& attacker, MUnit& defender) = 0;
  virtual int32_t iOverrunUnit(MUnit& attacker, MUnit& defender) = 0;
  virtual bool bRunSiege(MUnit& attacker, const MCastleHandle& castle) = 0;
  // A caught agent's unit is beaten by the target's unit or castle.
  virtual int32_t iRepelUnitAttack(MUnit& agentUnit, const MUnitHandle& defender) = 0;
  virtual int32_t iRepelCastleAttack(MUnit& agentUnit, const MCastleHandle& castle) = 0;

  // --- Windows ---------------------------------------------------------------------
  virtual bool bAskYesNo(const char* question) = 0;

  // --- Diplomacy: the builder of the envoy command row, run with the unit's leader
  // as envoy toward the person -------------------------------------------------------
  virtual int32_t iSendEnvoy(int32_t row, MUnit& unit, int32_t mode, const MCommanderHandle& person) = 0;

  // --- Persons' plots and the unit turn -------------------------------------------------
  virtual int32_t iBetrayalPlotChance(const MCommanderHandle& agent, const MCommanderHandle& target) = 0;
  virtual int32_t iRebellionChance(const MCommanderHandle& agent, const MCommanderHandle& target) = 0;
  virtual bool bEnterService(const MCommanderHandle& person, const MCastleHandle& castle, int32_t loyalty,
                             const MCommanderHandle& lord) = 0;
  virtual bool bDie(const MCommanderHandle& person) = 0;
  virtual bool bSuccession(const MHouseHandle& house) = 0;
  // 2 great success, 1 success, 0 failure; the defence and food the castle loses.
  virtual int32_t iSabotageOutcome(const MCommanderHandle& agent, const MCastleHandle& castle, int32_t& defenceLoss,
                                   int32_t& foodLoss) = 0;
  // The command an agent takes up against the person, -1 for none.
  virtual int32_t iChooseAgentMission(const MCommanderHandle& agent, const MCommanderHandle& person) = 0;
  virtual MCommanderHandle pBestCommanderPresent(const MCastleHandle& castle) = 0;
  virtual MCommanderHandle pFindPlotTarget(const MCastleHandle& home) = 0;
  // The house's rules an envoy's next mission depends on: a princess it can marry
  // off, a spare court rank of its head for the person, an ally fit to help against
  // the other house.
  virtual MCommanderHandle pFirstPrincessForMarriage(const MHouseHandle& house) = 0;
  virtual bool bSpareCourtRank(const MHouseHandle& house, const MCommanderHandle& person) = 0;
  virtual MHouseHandle pReliefCandidateAgainst(const MHouseHandle& house, const MHouseHandle& against) = 0;

  // --- The screen ------------------------------------------------------------------------
  // Message n with the person as its first person: an information box, a warning,
  // or a speech balloon over the person.
  virtual void vInform(uint16_t n, const MCommanderHandle& person) = 0;
  virtual void vWarn(uint16_t n, const MCommanderHandle& person) = 0;
  virtual void vSpeak(const MCommanderHandle& speaker, uint16_t n) = 0;
  // A text of the program's own.
  virtual void vInformText(const char* text) = 0;
  // A text of the program's own in a box the player closes with OK.
  virtual void vConfirmText(const char* text) = 0;
  virtual void vPlaySound(int32_t effect) = 0;
  // The map brings the unit into view and flashes its cell.
  virtual void vShowUnit(const MUnit& unit) = 0;
  virtual void vAnimateFlood(const MCastleHandle& castle) = 0;
  virtual void vShowCastleArea(const MCastleHandle& castle, int32_t scale) = 0;
  virtual void vRedrawCell(const MPoint& cell) = 0;
};

// The stand-in: messages, warnings and speech go to the screen; everything that
// belongs to a part not yet built answers "nothing happened". Tests derive their
// recording ones from it.
class MQuietCommandOutside : public MUnitCommandOutside {
 public:
  int32_t iRunFieldBattle(MUnit&, MUnit&) override { return 0; }
  int32_t iOverrunUnit(MUnit&, MUnit&) override { return 0; }
  bool bRunSiege(MUnit&, const MCastleHandle&) override { return false; }
  int32_t iRepelUnitAttack(MUnit&, const MUnitHandle&) override { return 0; }
  int32_t iRepelCastleAttack(MUnit&, const MCastleHandle&) override { return 0; }
  bool bAskYesNo(const char*) override { return false; }
  int32_t iSendEnvoy(int32_t, MUnit&, int32_t, const MCommanderHandle&) override { return 0; }
  // The rules of persons and houses exist: these answer from them.
  int32_t iBetrayalPlotChance(const MCommanderHandle& agent, const MCommanderHandle& target) override;
  int32_t iRebellionChance(const MCommanderHandle& agent, const MCommanderHandle& target) override;
  bool bEnterService(const MCommanderHandle& person, const MCastleHandle& castle, int32_t loyalty,
                     const MCommanderHandle& lord) override;
  bool bDie(const MCommanderHandle& person) override;
  bool bSuccession(const MHouseHandle& house) override;
  int32_t iSabotageOutcome(const MCommanderHandle& agent, const MCastleHandle& castle, int32_t& defenceLoss,
                           int32_t& foodLoss) override;
  int32_t iChooseAgentMission(const MCommanderHandle& agent, const MCommanderHandle& person) override;
  MCommanderHandle pBestCommanderPresent(const MCastleHandle&) override { return MCommanderHandle(); }
  MCommanderHandle pFindPlotTarget(const MCastleHandle&) override { return MCommanderHandle(); }
  MCommanderHandle pFirstPrincessForMarriage(const MHouseHandle& house) override;
  bool bSpareCourtRank(const MHouseHandle& house, const MCommanderHandle& person) override;
  MHouseHandle pReliefCandidateAgainst(const MHouseHandle& house, const MHouseHandle& against) override;
  void vInform(uint16_t n, const MCommanderHandle& person) override;
  void vWarn(uint16_t n, const MCommanderHandle& person) override;
  void vSpeak(const MCommanderHandle& speaker, uint16_t n) override;
  void vInformText(const char* text) override;
  void vConfirmText(const char* text) override;
  void vPlaySound(int32_t) override {}
  void vShowUnit(const MUnit&) override {}
  void vAnimateFlood(const MCastleHandle&) override {}
  void vShowCastleArea(const MCastleHandle&, int32_t) override {}
  void vRedrawCell(const MPoint&) override {}
};


// nullptr puts the quiet stand-in back.
void vInstallUnitCommandOutside(MUnitCommandOutside* outside);
MUnitCommandOutside& rCommandOutside();
