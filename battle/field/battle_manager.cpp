#include "battle/field/battle_manager.h"

#include "people/commander.h"

MBattleManager gBattleManager;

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

void MBattleManager::vResetForTest() {
  attackerChain.pSetHead(MCommanderHandle());
  defenderChain.pSetHead(MCommanderHandle());
  surrendered = 0;
  kind = BATTLE_FIELD;
  active = 0;
}
