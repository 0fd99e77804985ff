// The field battle of two map units on the battle board: the battle manager hands
// it the attacking and the defending unit, and reads afterwards who won and how the
// battle ended.
#pragma once

#include <cstdint>

#include "world/handles.h"

// Why a field battle ended.
enum EOutcome : int32_t {
  OUTCOME_GENERAL_SLAIN = 0,
  OUTCOME_NO_TROOPS = 1,
  OUTCOME_MORALE = 2,
  OUTCOME_RETREAT = 3,
  OUTCOME_GENERAL_LOST = 4,
  OUTCOME_DAYS_OVER = 5,
};

// The winner and the outcome before a battle is decided.
constexpr int32_t kBattleUndecided = 2147483647;
// The winner's side.
constexpr int32_t kDefenderSide = 0;
constexpr int32_t kAttackerSide = 1;

class MFieldBattle {
 public:
  // The whole battle, from its set-up to the write-back to the map units.
  void vRunBattle(MUnit& attacker, MUnit& defender);
  int32_t iWinner() const { return winner; }
  int32_t iOutcome() const { return outcome; }

 protected:
  int32_t winner = kBattleUndecided;
  int32_t outcome = kBattleUndecided;
};

extern MFieldBattle gFieldBattle;
