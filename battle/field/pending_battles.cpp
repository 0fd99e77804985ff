// Temporary: the computer side of the field battle is not built yet, and these
// bodies go when it is. Until then the computer's troops wait.
#include "battle/field/field_battle.h"
#include "people/commander.h"

bool MFieldBattle::bComputerTroopAction(const MTroopHandle&) { return false; }

// The computer side's look-up of a side's general troop.
MTroopHandle pGeneralTroopOfSide(int32_t sideIndex) {
  const MTroopList& all = gFieldBattle.rTroops();
  for (int32_t i = 0; i < all.iCount(); ++i) {
    const MTroopHandle t = all.pAt(i);
    if (t->iSideIndex() == sideIndex && t->bHasMen() && t->bIsGeneral()) return t;
  }
  return MTroopHandle();
}
