// Temporary: the parts of the battle record that the game already asks but that are
// not built yet answer here as a player expects while they are missing: no siege
// has been won over anybody and no captive accepts service. Each body is replaced
// as the battle's aftermath lands, and this file goes with the last of them.
#include "battle/field/battle_manager.h"

bool MBattleManager::bSiegeWonOverHouse(const MCommanderHandle&) const { return false; }

bool MBattleManager::bCommanderDefects(const MHouseHandle&, const MCommanderHandle&) const { return false; }
