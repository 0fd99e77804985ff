// Temporary: the turn loop's operations that the actions on the siege window call
// before the turn loop itself is here. Each already does to the siege what the
// player expects of it (the hit of ongoing damage, the troops handed back); the
// turn loop brings the speeches of the hit posts and the battle's count of the
// troops handed back with it. Until the sortie and the turn loop land, the sortie
// goes ahead with nobody sent out and the siege is held with nothing changed. This
// file goes when they land.
#include "battle/siege/siege.h"
#include "battle/siege/sortie_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "platform/util.h"
#include "units/unit.h"

MSortieWindow gSortieWindow;

bool MSortieWindow::bPrepareSiege(MUnit&, const MCastleHandle&) { return true; }

bool MSiege::bRunSiege(const MHouseHandle&, const MCastleHandle&) { return false; }

void MSiege::vKeepDamage() {
  const MSiegeKeepHandle k = keeps.pAt(0);
  k->iLowerDefence(20 + iRandomBelow(40));
  const MSiegePostHandle post = k->pPost();
  post->iLoseSoldiers(100 + iRandomBelow(100));
  if (post->iSoldiers() == 0) post->vEmpty(false);
}

void MSiege::vGateDamage(const MSiegeGateHandle& gate) {
  if (gate.bIsNone()) return;
  gate->iLowerDefence(20 + iRandomBelow(40));
  if (gate->iDefence() == 0) vBreakGate(gate);
}

void MSiege::vWallDamage(const MSiegeWallHandle& wall) {
  if (wall.bIsNone()) return;
  const int32_t a = 100 + iRandomBelow(100);
  const MSiegePostHandle post = wall->pPost();
  if (post->bIsUnusable()) {
    const MPoint at = wall->pPosition();
    const MSiegePieceHandle piece = pPieceAt(at.x, at.y);
    if (piece.bIsNone()) return;
    if (piece->iLoseSoldiers(a) == 0) wall->vClearOngoingDamage();
    return;
  }
  if (post->iLoseSoldiers(a) > 0) return;
  wall->vClearOngoingDamage();
  post->vEmpty(false);
}

void MSiegePiece::vReturnTroops() {
  if (bIsNone()) return;
  if (soldiers == 0) vClearHeld();
  const MUnitHandle unit = mapUnit;
  if (!unit.bIsNone() && unit->bIsValid()) {
    unit->iSetSectionSoldiers(section, soldiers);
    const MCastleHandle home = unit->pHomeCastle();
    home->iAddWounded(wounded);
    if (bHasGuns()) home->iAddGuns(wounded);
    if (bIsHeld()) {
      unit->bSetSectionSpent(section);
    } else {
      unit->bClearSectionSpent(section);
    }
  } else {
    MCastleHandle home = castle;
    if (home.bIsNone() && !commander.bIsNone()) home = commander->pCastle();
    if (!home.bIsNone()) {
      home->iAddSoldiers(soldiers);
      home->iAddWounded(wounded);
      if (bHasGuns()) home->iAddGuns(soldiers + wounded);
    }
  }
  vReset();
}
