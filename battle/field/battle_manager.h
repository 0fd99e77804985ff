// The one battle record of the game, through which every fight passes. So far it
// keeps whether the besieged castle surrendered, and the chains of the commanders
// who fight on each side: while a siege runs, the garrison's commanders stand in
// the defender chain and the attackers (with anyone won over to them) in the
// attacker chain, each out of any castle's chain, so that every person stands in
// exactly one place.
#pragma once

#include <cstdint>

#include "world/chains.h"
#include "world/handles.h"

// What the battle is: two units meeting, a siege, or an attempt that failed outright
// (no fight, the attacker's leader is caught).
enum EBattleKind : uint8_t {
  BATTLE_FIELD = 0,
  BATTLE_SIEGE = 1,
  BATTLE_NONE = 2,
};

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

  // The castle surrendered, or opened its gates to a negotiator.
  void vSetSurrendered() { surrendered = 1; }
  void vClearSurrendered() { surrendered = 0; }
  bool bIsSurrendered() const { return surrendered != 0; }

  // A battle is set up and not yet settled: while it is, the windows take no orders
  // that would change the persons or units fighting it.
  void vSetActive() { active = 1; }
  void vClearActive() { active = 0; }
  bool bIsActive() const { return active != 0; }

  EBattleKind iKind() const { return kind; }
  void vSetKind(EBattleKind newKind) { kind = newKind; }

  // The captive tests the fates and the captive's card ask: the battle was a siege
  // the attacker won and the commander's house is left with exactly one castle; the
  // captive would serve the captor's house.
  bool bSiegeWonOverHouse(const MCommanderHandle& commander) const;
  bool bCommanderDefects(const MHouseHandle& captor, const MCommanderHandle& captive) const;

  // Both chains empty without touching the persons' links (their records are
  // reset apart), no surrender, no battle active, a field battle's kind.
  void vResetForTest();

 private:
  MCommanderChain attackerChain;
  MCommanderChain defenderChain;
  int32_t surrendered = 0;
  EBattleKind kind = BATTLE_FIELD;
  int32_t active = 0;
};

extern MBattleManager gBattleManager;
