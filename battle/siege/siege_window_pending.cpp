// Temporary: the actions on the siege window that are not built yet answer here as
// a player expects while they are missing: a drop, a shot, a post's figure let go,
// winning over and negotiating do nothing and count as no action, and the places
// they would redraw are redrawn whole. Each body is replaced as the actions land,
// and this file goes with the last of them.
#include "battle/siege/siege_window.h"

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
