// The battle manager: the one record through which every fight between a unit and
// another unit or a castle passes. The unit commands and missions reach it through
// its five entry points; a field battle is fought on the battle board, a siege by
// the siege.
#pragma once

#include <cstdint>

#include "world/handles.h"

class MBattleManager {
 public:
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
};

extern MBattleManager gBattleManager;
