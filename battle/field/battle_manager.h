// The one battle record of the game, through which every fight passes. The unit
// commands and missions reach it through its five entry points: a field battle is
// fought on the battle board, a siege by the siege. So far the record keeps whether
// the besieged castle surrendered, and the chains of the commanders who fight on
// each side: while a siege runs, the garrison's commanders stand in the defender
// chain and the attackers (with anyone won over to them) in the attacker chain,
// each out of any castle's chain, so that every person stands in exactly one place.
#pragma once

#include <cstdint>

#include "world/chains.h"
#include "world/handles.h"

class MBattleManager {
 public:
  MBattleManager() = default;
  ~MBattleManager() = default;
  MBattleManager(const MBattleManager&) = delete;
  MBattleManager& operator=(const MBattleManager&) = delete;

  // Two armies or navies fight it out; the aftermath settles losses, captives and
  // the beaten units.
  int32_t iRunFieldBattle(MUnit& attacker, MUnit& defender);
  // The attacker wins outright against a unit that is no army or navy.
  int32_t iOverrunUnit(MUnit& attacker, MUnit& defender);
  // Prepares, fights and settles the siege of the castle; false when it was called
  // off.
  bool bRunSiege(MUnit& attacker, const MCastleHandle& castle);
  // A caught agent's attack fails outright against the target's unit or castle: the
  // defender wins and the persons' fates are settled.
  int32_t iRepelUnitAttack(MUnit& agentUnit, const MUnitHandle& defender);
  int32_t iRepelCastleAttack(MUnit& agentUnit, const MCastleHandle& castle);

  MCommanderChain* pAttackerChain() { return &attackerChain; }
  const MCommanderChain* pAttackerChain() const { return &attackerChain; }
  MCommanderChain* pDefenderChain() { return &defenderChain; }
  const MCommanderChain* pDefenderChain() const { return &defenderChain; }

  // Each does nothing for the none commander or a person not in use; an add keeps
  // the chain's order of precedence.
  void vAddAttackerCommander(const MCommanderHandle& commander);
  void vAddDefenderCommander(const MCommanderHandle& commander);
  void vRemoveAttackerCommander(const MCommanderHandle& commander);
  void vRemoveDefenderCommander(const MCommanderHandle& commander);

  // The castle surrendered, or opened its gates to a negotiator.
  void vSetSurrendered() { surrendered = 1; }
  void vClearSurrendered() { surrendered = 0; }
  bool bIsSurrendered() const { return surrendered != 0; }

  // Both chains empty without touching the persons' links (their records are
  // reset apart), and no surrender.
  void vResetForTest();

 private:
  MCommanderChain attackerChain;
  MCommanderChain defenderChain;
  int32_t surrendered = 0;
};

extern MBattleManager gBattleManager;
