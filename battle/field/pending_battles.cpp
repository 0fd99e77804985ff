// Temporary: the battle board is not built yet, and this file goes when it is. Until
// then a field battle is not fought: nobody wins, nothing ends it, and the units
// stand as they stood.
#include "battle/field/field_battle.h"

MFieldBattle gFieldBattle;

void MFieldBattle::vRunBattle(MUnit&, MUnit&) {
  winner = kBattleUndecided;
  outcome = kBattleUndecided;
}
