// The sides' turns of a siege as the computer plays them, with the same window and
// the same actions as a player (the person's phases are the window's own). Every
// phase answers like the window's modal run: 0 the attacker has won, 1 the castle
// held, 2 (cannon only) the fire is over, anything else the siege goes on.
//
// The computer keeps nothing between phases: it reads the siege as it stands, with
// the pieces' acted and ability flags, each time.
#pragma once

#include <cstdint>

#include "battle/siege/siege_window.h"

int32_t iComputerDeployment(MSiegeWindow& window);
int32_t iComputerCannon(MSiegeWindow& window);
int32_t iComputerAttack(MSiegeWindow& window, bool first);
int32_t iComputerIntercept(MSiegeWindow& window, bool first);

// --- The steps of the computer's attack --------------------------------------------------------
// Each answers 0 or 1 when the siege is decided (the end test after an action, a
// castle that opened its gates, a post gone over that ends the siege), else -1. A
// side taken back from the computer stops a step before its next piece.

// At most one surrender talk in a phase.
int32_t iComputerNegotiate(MSiegeWindow& window);
// Each commander who may win a post over tries the first post that would listen.
int32_t iComputerSubvertPosts(MSiegeWindow& window);
// Pieces shut in behind a standing gate open it from inside.
int32_t iComputerAttackGate(MSiegeWindow& window);
// Pieces on wall sections strike the stronger of the zones beside them.
int32_t iComputerAttackZone(MSiegeWindow& window);
// The walk inward from the open ground, zone by zone, and then the keep.
int32_t iComputerChooseAttack(MSiegeWindow& window);
// The strongest wall section of each zone.
int32_t iComputerAttackWall(MSiegeWindow& window);
// Pieces that did not act go back out to the open ground.
void vComputerRegroup(MSiegeWindow& window);

// The assault on the keep, when the strikes it can foresee take the keep's whole
// defence: 1 when the keep fell, else 0.
int32_t iComputerAttackKeep(MSiegeWindow& window);
// The tunnellers' strikes at the gate would break it this phase.
bool bComputerTunnelWorthwhile(const MSiegeZoneHandle& zone, const MSiegeGateHandle& gate);
// A corner cell of the zone for the piece: 1 when it is in the zone, a cell is free,
// or a piece that did not act could be sent out of one to the open ground; else 0.
int32_t iComputerMakeRoom(MSiegeWindow& window, const MSiegeZoneHandle& zone, const MSiegePieceHandle& piece);
// The piece goes back out to a free spot on the open ground when no standing gate
// keeps it in.
void vComputerWithdrawPiece(MSiegeWindow& window, const MSiegePieceHandle& piece);
