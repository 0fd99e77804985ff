// The one battle record of the game, through which every fight passes. So far it
// keeps whether the besieged castle surrendered, and the chains of the commanders
// who fight on each side: while a siege runs, the garrison's commanders stand in
// the defender chain and the attackers (with anyone won over to them) in the
// attacker chain, each out of any castle's chain, so that every person stands in
// exactly one place.
#pragma once

#include <cstdint>

#include "people/house_list.h"
#include "world/chains.h"
#include "world/handles.h"

class MBattleManager {
 public:
  MBattleManager();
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

  // --- The siege's reports ------------------------------------------------------------
  void vSetReliefHouse(const MHouseHandle& house) { reliefHouse = house; }
  // A house already listed is not listed again.
  void vAddAlliedHouse(const MHouseHandle& house);
  void vAddReturnedTroops(int32_t n) { reliefTroopsReturned += n; }
  const MHouseList& rAlliedHouses() const { return alliedHouses; }
  int32_t iAlliedCount() const { return alliedCount; }
  MHouseHandle pReliefHouse() const { return reliefHouse; }
  int32_t iReliefTroopsReturned() const { return reliefTroopsReturned; }

  // The castle surrendered, or opened its gates to a negotiator.
  void vSetSurrendered() { surrendered = 1; }
  void vClearSurrendered() { surrendered = 0; }
  bool bIsSurrendered() const { return surrendered != 0; }

  // Both chains empty without touching the persons' links (their records are
  // reset apart), no surrender and no report of the siege.
  void vResetForTest();

 private:
  MCommanderChain attackerChain;
  MCommanderChain defenderChain;
  int32_t surrendered = 0;
  MHouseList alliedHouses;
  MHouseHandle reliefHouse;
  int32_t alliedCount = 0;
  int32_t reliefTroopsReturned = 0;
};

extern MBattleManager gBattleManager;
