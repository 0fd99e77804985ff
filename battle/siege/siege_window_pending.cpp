// Temporary: the parts of the siege that are not built yet answer here as a player
// expects while they are missing: a drop, a shot, a post's figure let go, winning
// over and negotiating do nothing and count as no action, and the places they would
// redraw are redrawn whole; the sortie goes ahead with nobody sent out, and the
// siege itself is held with nothing changed. Each body is replaced as its part
// lands, and this file goes with the last of them.
#include "battle/siege/siege.h"
#include "battle/siege/siege_window.h"
#include "battle/siege/sortie_window.h"

MSortieWindow gSortieWindow;

bool MSortieWindow::bPrepareSiege(MUnit&, const MCastleHandle&) { return true; }

bool MSiege::bRunSiege(const MHouseHandle&, const MCastleHandle&) { return false; }

int32_t MSiegeWindow::iClickAction(const MPoint&, const MSiegePieceHandle&) { return 0; }

bool MSiegeWindow::bDefenderClick(const MPoint&, const MSiegePostHandle&) { return false; }

int32_t MSiegeWindow::iHumanCannonShot() { return 0; }

void MSiegeWindow::vMarkCannonTargets() {}

void MSiegeWindow::vClearCannonTargets() {
  gSiege.pKeep()->vClearTarget();
  for (int32_t i = 0; i < gSiege.walls.iCount(); ++i) gSiege.walls.pAt(i)->vClearTarget();
  for (int32_t i = 0; i < gSiege.gates.iCount(); ++i) gSiege.gates.pAt(i)->vClearTarget();
}

bool MSiegeWindow::bPlayerSubvert() { return false; }

MCommanderHandle MSiegeWindow::bPickNegotiator() { return MCommanderHandle(); }

void MSiegeWindow::vClearPieceArea(const MSiegePieceHandle&, bool) { vRedrawAll(); }
