#include "battle/field/battle_manager.h"

#include "people/commander.h"

MBattleManager gBattleManager;

namespace {

bool bJoins(const MCommanderHandle& commander) { return !commander.bIsNone() && commander->bIsValid(); }

void vEmpty(MCommanderChain& chain) {
  // Each step unlinks one person, so the person table's size bounds the walk even
  // when the links loop.
  for (int32_t steps = 0; steps < MCommanderChainLinks::kLimit && !chain.bIsEmpty(); ++steps) {
    chain.pRemove(chain.pHead());
  }
}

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

void MBattleManager::vClearAttackerChain() { vEmpty(attackerChain); }

void MBattleManager::vClearDefenderChain() { vEmpty(defenderChain); }

void MBattleManager::vResetForTest() {
  attackerChain.pSetHead(MCommanderHandle());
  defenderChain.pSetHead(MCommanderHandle());
}
