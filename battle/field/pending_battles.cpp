// Temporary: the battle commands, the combat rules and the computer side are not
// built yet, and these bodies go when they are. Until then a troop given the turn
// waits, and the month-stable test and the facing relation answer as the combat
// rules will.
#include "battle/field/field_battle.h"
#include "people/commander.h"
#include "ui/month_random.h"

bool MFieldBattle::bPlayerCommand(const MTroopHandle&) { return bCheckEnd(); }

bool MFieldBattle::bComputerTroopAction(const MTroopHandle&) { return false; }

bool iCombatPercent(int32_t p, const MTroopHandle& actor, const MTroopHandle& target) {
  const int32_t a = actor.bIsNone() ? 1 : actor->pCommander()->iNumber() + actor->iBoardCode() + 1;
  const int32_t b = target.bIsNone() ? 1
                                     : target->iSoldiers() + target->iBoardCode() + 1 + gFieldBattle.iDay() +
                                           gFieldBattle.iWeather();
  return bGamePercent(p, a, b);
}

int32_t iFacingRelation(int32_t facing, int32_t other) {
  if (facing == other) return 2;
  return ((facing + other) & 1) != 0 ? 1 : 0;
}
