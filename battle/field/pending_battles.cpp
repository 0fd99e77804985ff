// Temporary: the battles are not fought yet, and this file goes when they are.
// Until the battle board and the siege come, every entry point answers as if no
// battle took place: nothing changes and the attacker stays where it stood.
#include "battle/field/battle_manager.h"

int32_t MBattleManager::iRunFieldBattle(MUnit&, MUnit&) { return 0; }
int32_t MBattleManager::iOverrunUnit(MUnit&, MUnit&) { return 0; }
bool MBattleManager::bRunSiege(MUnit&, const MCastleHandle&) { return false; }
int32_t MBattleManager::iRepelUnitAttack(MUnit&, const MUnitHandle&) { return 0; }
int32_t MBattleManager::iRepelCastleAttack(MUnit&, const MCastleHandle&) { return 0; }
