// The one battle record of the game, through which every fight between a unit and
// another unit or a castle passes. The unit commands and missions reach it through
// its five entry points; it records who fights whom, hands the fight to the battle
// board or to the siege, keeps the chains of the commanders who take part, are
// captured or fall, and at the end settles what the fight changed: the land, the
// relations between houses, the castle, the units, and the fates of the captives.
//
// Every person taking part stands in exactly one of the five chains while the
// battle is resolved, out of any castle's chain, so that every person stands in
// exactly one place; after the battle all five chains are empty again.
#pragma once

#include <cstdint>

#include "people/commander_list.h"
#include "people/house_list.h"
#include "world/chains.h"
#include "world/handles.h"

enum EBattleKind : uint8_t {
  BATTLE_FIELD = 0,  // unit against unit, on the battle board
  BATTLE_SIEGE = 1,  // unit against castle
  BATTLE_NONE = 2,   // an attempt that failed outright: no fight, the agent is caught
};

// Bits of the result word; neither bit: undecided.
constexpr uint16_t kAttackerWon = 0x8000;
constexpr uint16_t kDefenderWon = 0x4000;

// The fates of a captive, as the computer and the commander card choose them.
enum ECaptiveFate : int32_t {
  FATE_RELEASE = 0,
  FATE_DEATH = 1,
  FATE_SERVICE = 2,
};

// What the winning leader is rewarded for.
enum EVictorMerit : int32_t {
  MERIT_FOR_CAPTIVE = 0,  // a captive or a fallen commander
  MERIT_FOR_ESCAPE = 1,   // a loser who got away
};

class MBattleManager {
 public:
  MBattleManager();
  // The chains let go of their heads as they end.
  ~MBattleManager() = default;
  MBattleManager(const MBattleManager&) = delete;
  MBattleManager& operator=(const MBattleManager&) = delete;

  // --- Entry points ----------------------------------------------------------------
  // Two armies or navies fight it out on the battle board; answers the aftermath's
  // result (0 when no battle could be fought: a unit not in use).
  int32_t iRunFieldBattle(MUnit& attacker, MUnit& defender);
  // The attacker wins outright against a unit that is no army or navy, and loots a
  // transport; answers the aftermath's result.
  int32_t iOverrunUnit(MUnit& attacker, MUnit& defender);
  // Prepares, fights and settles the siege of the castle; false when it was called
  // off (by the player, or because the castle's siege map could not be read).
  bool bRunSiege(MUnit& attacker, const MCastleHandle& castle);
  // A caught agent's attempt fails outright against the target's unit or castle:
  // the defender wins and the agent's fate is decided. 1 when nobody was put to
  // death or taken into service.
  int32_t iRepelUnitAttack(MUnit& agentUnit, const MUnitHandle& defender);
  int32_t iRepelCastleAttack(MUnit& agentUnit, const MCastleHandle& castle);

  // --- Set-ups -----------------------------------------------------------------------
  void vSetUpFieldBattle(MUnit& attacker, MUnit& defender);
  // False when the siege is called off: its map could not be read, or the sortie
  // preparation was cancelled.
  bool bSetUpSiege(MUnit& attacker, const MCastleHandle& castle);
  // The failed attempts leave the active flag as the caller set it.
  void vSetUpCastleWithoutBattle(MUnit& attacker, const MCastleHandle& castle);
  void vSetUpUnitWithoutBattle(MUnit& attacker, const MUnitHandle& target);
  // Loads the castle's siege map; on failure warns the player and answers false.
  bool bLoadSiegeMap();

  // --- The siege's reports ------------------------------------------------------------
  void vSetReliefHouse(const MHouseHandle& house) { reliefHouse = house; }
  // A house already listed is not listed again.
  void vAddAlliedHouse(const MHouseHandle& house);
  void vAddReturnedTroops(int32_t n) { reliefTroopsReturned += n; }
  // The castle surrendered, or opened its gates to a negotiator.
  void vSetSurrendered() { surrendered = 1; }
  void vClearSurrendered() { surrendered = 0; }
  bool bIsSurrendered() const { return surrendered != 0; }
  // A battle is set up and not yet settled: the windows that could change an army
  // (its formation, its commander) leave it alone meanwhile.
  void vSetActive() { active = 1; }
  void vClearActive() { active = 0; }
  bool bIsActive() const { return active != 0; }

  // --- The five chains: add and remove do nothing for the none commander or a
  // person not in use; an add keeps the chain's order of precedence; a clear
  // unlinks everyone. ------------------------------------------------------------------
  MCommanderChain* pAttackerChain() { return &attackerChain; }
  const MCommanderChain* pAttackerChain() const { return &attackerChain; }
  MCommanderChain* pDefenderChain() { return &defenderChain; }
  const MCommanderChain* pDefenderChain() const { return &defenderChain; }
  MCommanderChain* pAttackerCaptiveChain() { return &attackerCaptives; }
  const MCommanderChain* pAttackerCaptiveChain() const { return &attackerCaptives; }
  MCommanderChain* pDefenderCaptiveChain() { return &defenderCaptives; }
  const MCommanderChain* pDefenderCaptiveChain() const { return &defenderCaptives; }
  MCommanderChain* pFallenChain() { return &fallenChain; }
  const MCommanderChain* pFallenChain() const { return &fallenChain; }
  void vAddAttackerCommander(const MCommanderHandle& commander) { vAddTo(attackerChain, commander); }
  void vAddDefenderCommander(const MCommanderHandle& commander) { vAddTo(defenderChain, commander); }
  void vAddAttackerCaptive(const MCommanderHandle& commander) { vAddCaptive(attackerCaptives, commander); }
  void vAddDefenderCaptive(const MCommanderHandle& commander) { vAddCaptive(defenderCaptives, commander); }
  void vAddFallen(const MCommanderHandle& commander) { vAddTo(fallenChain, commander); }
  void vRemoveAttackerCommander(const MCommanderHandle& commander) { vRemoveFrom(attackerChain, commander); }
  void vRemoveDefenderCommander(const MCommanderHandle& commander) { vRemoveFrom(defenderChain, commander); }
  void vRemoveAttackerCaptive(const MCommanderHandle& commander) { vRemoveFrom(attackerCaptives, commander); }
  void vRemoveDefenderCaptive(const MCommanderHandle& commander) { vRemoveFrom(defenderCaptives, commander); }
  void vRemoveFallen(const MCommanderHandle& commander) { vRemoveFrom(fallenChain, commander); }
  void vClearAttackerChain() { vClear(attackerChain); }
  void vClearDefenderChain() { vClear(defenderChain); }
  void vClearAttackerCaptives() { vClear(attackerCaptives); }
  void vClearDefenderCaptives() { vClear(defenderCaptives); }
  void vClearFallen() { vClear(fallenChain); }
  // From the attacker chain, else from the defender chain, into the fallen chain;
  // a commander in neither chain is still added to it.
  void vMoveToFallen(const MCommanderHandle& commander);

  // --- The record ---------------------------------------------------------------------
  MCastleHandle pCastle() const { return castle; }
  MCommanderHandle pAttackerHead() const { return attackerHead; }
  MCommanderHandle pDefenderHead() const { return defenderHead; }
  MHouseHandle pFallenHouse() const { return fallenHouse; }
  const MCommanderList& rCaptives() const { return captives; }
  uint16_t iResult() const { return result; }
  // The siege and the battle board report their outcome into the result word.
  void vSetResult(uint16_t word) { result = word; }
  bool bAttackerWon() const { return (result & kAttackerWon) != 0; }
  bool bDefenderWon() const { return (result & kDefenderWon) != 0; }
  MUnitHandle pAttackingUnit() const { return attackingUnit; }
  MUnitHandle pDefendingUnit() const { return defendingUnit; }
  MHouseHandle pCastleOwner() const { return castleOwner; }
  const MHouseList& rAlliedHouses() const { return alliedHouses; }
  int32_t iAlliedCount() const { return alliedCount; }
  MHouseHandle pReliefHouse() const { return reliefHouse; }
  int32_t iReliefTroopsReturned() const { return reliefTroopsReturned; }
  EBattleKind iKind() const { return kind; }

  // --- Tallies of the whole run, which nothing in the game reads: the headless run
  // counts what the battles did from them. ----------------------------------------------
  int32_t iFieldBattlesFought() const { return fieldBattlesFought; }
  int32_t iSiegesFought() const { return siegesFought; }
  int32_t iSiegesWon() const { return siegesWon; }
  int32_t iCaptivesTaken() const { return captivesTaken; }

  // --- The siege's course ---------------------------------------------------------------
  void vFightSiege();
  void vAnnounceSiegeResult();
  void vReportAllyAid();
  // Empties the defending unit of the goods it carries, to the attacker with loot.
  void vOverrunUnit(MUnit& attacker, MUnit& defender, bool loot);

  // --- The aftermath ----------------------------------------------------------------------
  // 1 when a succession ran for the fallen house, else 0; the battle is settled.
  int32_t iSettleAftermath();
  void vDevastateFieldLand();
  void vDevastateSiegeLand();
  // The chance (percent) that a battle devastates the land of the commander whose
  // politics is p; q is the other side's.
  int32_t iDevastationChance(int32_t p, int32_t q) const;
  void vStrainRelations();
  // The winner's head; the none commander when undecided.
  MCommanderHandle pSettleLosers();
  bool bEscapesCapture(const MCommanderHandle& commander) const;
  static int32_t iEscapeTerrainBonus(const MPoint& cell);
  static int32_t iEscapeAbility(const MCommanderHandle& commander);
  static int32_t iEnemyArmiesPenalty(int32_t armies);
  void vTakeCastleCaptives();
  void vSendCommanderHome(const MCommanderHandle& commander, const MHouseHandle& house);
  bool bWalkToCapital(const MCommanderHandle& commander);
  void vSettleCommanderChains();
  void vSettleFallen();
  void vPutToDeath(const MCommanderHandle& commander, const MCommanderHandle& victorHead);
  void vAwardVictorMerit(EVictorMerit cause);
  void vAwardDrawMerit();
  void vLearnAptitude(const MCommanderHandle& learner, const MCommanderHandle& teacher);
  void vLearnSkill(const MCommanderHandle& learner, const MCommanderHandle& teacher);
  void vSeizeProvisions(const MUnitHandle& loser, const MUnitHandle& winner);

  // --- The fates of captives ----------------------------------------------------------------
  // 1 when nobody was put to death or taken into service, else 0.
  int32_t iDecideCommanderFates(const MCommanderHandle& captorHead);
  int32_t iGatherCaptives();
  ECaptiveFate iChooseCaptiveFate(const MHouseHandle& captorHouse, const MCommanderHandle& captive);
  bool bIsExemptCommander(const MCommanderHandle& captive) const;
  // A siege the attacker won, and the commander's house is left with one castle.
  bool bSiegeWonOverHouse(const MCommanderHandle& commander) const;
  // b of the service offer: the loyalty, the affinities, the duty and the years
  // that keep the captive with his own house (the percent chance that he refuses).
  int32_t iServiceRefusalChance(const MHouseHandle& captorHouse, const MCommanderHandle& captive) const;
  // The captive would accept service with the captor.
  bool bCommanderDefects(const MHouseHandle& captorHouse, const MCommanderHandle& captive) const;
  void vMoveCommanderToCastle(const MCommanderHandle& commander, const MHouseHandle& captorHouse);

  // Everything back to a new record without touching the persons' links (their
  // records are reset apart).
  void vResetForTest();

 private:
  static void vAddTo(MCommanderChain& chain, const MCommanderHandle& commander);
  static void vRemoveFrom(MCommanderChain& chain, const MCommanderHandle& commander);
  static void vClear(MCommanderChain& chain);
  void vAddCaptive(MCommanderChain& chain, const MCommanderHandle& commander);
  // The fields every set-up starts from.
  void vClearSides();
  bool bSiegeAttackerWon() const { return kind == BATTLE_SIEGE && bAttackerWon(); }
  // The house left with the castles that count for the siege test of a captive.
  bool bHouseHasOneCastle(const MCommanderHandle& commander) const;
  bool bAnyHeadIsPlayer() const;

  MCastleHandle castle;
  MCommanderHandle attackerHead;
  MCommanderHandle defenderHead;
  MHouseHandle fallenHouse;
  MCommanderList captives;
  uint16_t result = 0;
  MUnitHandle attackingUnit;
  MUnitHandle defendingUnit;
  MHouseHandle castleOwner;
  MHouseList alliedHouses;
  MHouseHandle reliefHouse;
  int32_t alliedCount = 0;
  int32_t reliefTroopsReturned = 0;
  int32_t surrendered = 0;
  EBattleKind kind = BATTLE_FIELD;
  int32_t active = 0;
  MCommanderChain attackerChain;
  MCommanderChain defenderChain;
  MCommanderChain attackerCaptives;
  MCommanderChain defenderCaptives;
  MCommanderChain fallenChain;
  int32_t fieldBattlesFought = 0;
  int32_t siegesFought = 0;
  int32_t siegesWon = 0;
  int32_t captivesTaken = 0;
};

extern MBattleManager gBattleManager;
