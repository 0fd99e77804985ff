#include "battle/field/battle_manager.h"

#include "people/commander.h"

MBattleManager gBattleManager;

MBattleManager::MBattleManager() : alliedHouses(kHouseCount) {}

namespace {

bool bJoins(const MCommanderHandle& commander) { return !commander.bIsNone() && commander->bIsValid(); }

}  // namespace

void MBattleManager::vAddAttackerCommander(const MCommanderHandle& commander) {
  if (bJoins(commander)) attackerChain.pInsert(commander);
}

void MBattleManager::vAddDefenderCommander(const MCommanderHandle& commander) {
  if (bJoins(commander)) defenderChain.pInsert(commander);
}

void MBattleManager::vRemoveAttackerCommander(const MCommanderHandle& commander) {
  if (bJoins(commander)) attackerChain.pRemove(commander);
}

void MBattleManager::vRemoveDefenderCommander(const MCommanderHandle& commander) {
  if (bJoins(commander)) defenderChain.pRemove(commander);
}

void MBattleManager::vAddAlliedHouse(const MHouseHandle& house) {
  for (int32_t i = 0; i < alliedHouses.iCapacity(); ++i) {
    const MHouseHandle listed = alliedHouses.pAt(i);
    if (listed.bIsNone()) break;
    if (listed == house) return;
  }
  alliedHouses.pSetAt(alliedHouses.iCount(), house);
  ++alliedCount;
}

void MBattleManager::vResetForTest() {
  attackerChain.pSetHead(MCommanderHandle());
  defenderChain.pSetHead(MCommanderHandle());
  surrendered = 0;
  alliedHouses.pSetAt(0, MHouseHandle());
  reliefHouse = MHouseHandle();
  alliedCount = 0;
  reliefTroopsReturned = 0;
}
