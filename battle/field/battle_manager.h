// The one battle record of the game, through which every fight passes. So far it
// keeps whether a battle is under way, whether the besieged castle surrendered, and
// the chains of the commanders who fight on each side: while a siege runs, the
// garrison's commanders stand in the defender chain and the attackers (with anyone
// won over to them) in the attacker chain, each out of any castle's chain, so that
// every person stands in exactly one place.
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

  // A battle is set up and not yet settled: the windows that could change an army
  // (its formation, its commander) leave it alone meanwhile.
  void vSetActive() { active = 1; }
  void vClearActive() { active = 0; }
  bool bIsActive() const { return active != 0; }

  // The castle surrendered, or opened its gates to a negotiator.
  void vSetSurrendered() { surrendered = 1; }
  void vClearSurrendered() { surrendered = 0; }
  bool bIsSurrendered() const { return surrendered != 0; }

  // Both chains empty without touching the persons' links (their records are
  // reset apart), no surrender and no battle under way.
  void vResetForTest();

 private:
  MCommanderChain attackerChain;
  MCommanderChain defenderChain;
  int32_t surrendered = 0;
  int32_t active = 0;
};

extern MBattleManager gBattleManager;
