// The marks that show a player where a piece may go and what it may strike, which
// pieces a post could reach and which posts wait for a garrison or a traitor; and
// the candidates and targets from which the computer's turns choose.
#include <initializer_list>

#include "battle/siege/siege.h"
#include "people/commander.h"

namespace {

// Every section of the zone's chain in turn; the walk stops after the table's size.
template <class Visit>
void vForEachWall(const MSiegeZoneHandle& zone, Visit visit) {
  // The step limit ends the walk even if the links ever run in a circle. The next section is read
  // only after the visit, so a visitor must not unlink or renumber the section it is given.
  MSiegeWallHandle wall = zone->pWallChain().pHead();
  for (int32_t steps = 0; steps < kSiegeWallCount && !wall.bIsNone(); ++steps) {
    visit(wall);
    wall = wall->pNext();
  }
}

bool bManned(const MSiegePostHandle& post) { return post->iSoldiers() > 0; }

// Only the first count entries are compared. The rest of the array is whatever the caller
// declared, so a count of 0 matches no zone at all.
bool bInReach(const MSiegeZoneHandle (&reach)[2], int32_t count, const MSiegeZoneHandle& zone) {
  for (int32_t i = 0; i < count; ++i) {
    if (reach[i] == zone) return true;
  }
  return false;
}

// A post that waits to be manned: it exists and nobody holds it.
bool bAwaitsGarrison(const MSiegePostHandle& post) { return !post.bIsNone() && post->iSoldiers() == 0; }

// A post without a commander has nobody to win over, and a daimyo does not change sides.
// vMarkSubvertible and iPostCommanders share this test, so the marks a player sees and the
// computer's list follow one rule.
bool bMayBeWonOver(const MSiegePostHandle& post) {
  const MCommanderHandle c = post->pCommander();
  return !c.bIsNone() && !c->bIsDaimyo();
}

}  // namespace

// --- Targets and destinations of a moving piece ------------------------------------------------------

int32_t MSiege::iMarkTargets(const MSiegePieceHandle& piece) {
  // A piece that no zone holds counts as standing on the open ground, so every later question
  // about gates has a zone to start from.
  MSiegeZoneHandle from = pZoneHoldingPiece(piece);
  if (from.bIsNone()) from = pOpenGroundZone();
  const MSiegeWallHandle wall = pWallOfPiece(piece);
  int32_t marked = 0;
  for (int32_t i = 0; i < zones.iCount(); ++i) {
    const MSiegeZoneHandle zone = zones.pAt(i);
    // From a wall section a piece reaches its own zone and the next one outward; from
    // the ground every zone no standing gate shuts off.
    const bool reached = wall.bIsNone() ? pBlockingGate(from, zone).bIsNone() : bIsNextZone(from, zone);
    // Passing the wall on tells the zone's marking that the piece stands on a section, which
    // limits it to manned posts.
    if (reached) marked += iMarkTargetsInZone(zone, piece, wall);
    // The zone without a gate is the open ground, the last one to look at. The test comes after
    // the marking so that the open ground itself is still covered.
    if (zone->pGate().bIsNone()) break;
  }
  return marked;
}

// Marks what can be struck in one zone and answers how many marks were set. The order of the early
// returns carries the rules: posts first, which any piece may strike, then the zone's own gate,
// then the keep or the inner gate.
int32_t MSiege::iMarkTargetsInZone(const MSiegeZoneHandle& zone, const MSiegePieceHandle& piece,
                                   const MSiegeWallHandle& wall) {
  if (zone.bIsNone()) return 0;
  int32_t marked = 0;
  if (bManned(zone->pPost())) {
    zone->vSetTarget();
    ++marked;
  }
  vForEachWall(zone, [&marked](const MSiegeWallHandle& w) {
    if (!bManned(w->pPost())) return;
    w->vSetTarget();
    ++marked;
  });
  // A piece on a wall section strikes only posts from there, so the gates and the keep below are
  // left to pieces on the ground.
  if (!wall.bIsNone()) return marked;
  const MSiegeGateHandle gate = zone->pGate();
  // A broken gate no longer bars the way, so there is nothing left to strike.
  if (!gate.bIsNone() && !gate->bIsBroken()) {
    gate->vSetTarget();
    ++marked;
  }
  const MSiegeZoneHandle inner = pInnerZone(zone);
  // No zone further in means this is the innermost one, and the keep stands where an inner gate
  // would. It is marked before the test for a manned zone, so a garrison here does not shield it.
  if (inner.bIsNone()) {
    keeps.pAt(0)->vSetTarget();
    return marked + 1;
  }
  // A manned zone keeps the attacker from its inner gate, unless he tunnels under it.
  if (bManned(zone->pPost()) && !bCommanderHasTunnelSkill(piece->pCommander())) return marked;
  const MSiegeGateHandle innerGate = inner->pGate();
  if (!innerGate.bIsNone() && !innerGate->bIsBroken()) {
    innerGate->vSetTarget();
    ++marked;
  }
  return marked;
}

// Undoes iMarkTargets. It walks the whole tables instead of stopping at the open ground, so no
// mark outlives a change of the piece's position or of the gates.
void MSiege::vClearTargetMarks() {
  keeps.pAt(0)->vClearTarget();
  for (int32_t i = 0; i < zones.iCount(); ++i) zones.pAt(i)->vClearTarget();
  for (int32_t i = 0; i < walls.iCount(); ++i) {
    if (!walls.pAt(i)->bIsAbsent()) walls.pAt(i)->vClearTarget();
  }
  for (int32_t i = 0; i < gates.iCount(); ++i) gates.pAt(i)->vClearTarget();
}

// Works like iMarkTargets for a piece on the ground: a zone counts when no standing gate lies
// between it and the piece. Being on a wall section makes no difference here.
int32_t MSiege::iMarkDestinations(const MSiegePieceHandle& piece) {
  MSiegeZoneHandle from = pZoneHoldingPiece(piece);
  if (from.bIsNone()) from = pOpenGroundZone();
  int32_t marked = 0;
  for (int32_t i = 0; i < zones.iCount(); ++i) {
    const MSiegeZoneHandle zone = zones.pAt(i);
    if (pBlockingGate(from, zone).bIsNone()) marked += iMarkFreePlaces(zone);
    if (zone->pGate().bIsNone()) break;
  }
  return marked;
}

// Marks every empty place of the zone and answers their number, 0 for a none zone. With 4 used
// corner cells, one of them taken, an inner zone gives 3.
int32_t MSiege::iMarkFreePlaces(const MSiegeZoneHandle& zone) {
  if (zone.bIsNone()) return 0;
  int32_t marked = 0;
  for (int32_t i = 0; i < zone->iCellCount(); ++i) {
    const MPoint cell = zone->pCell(i);
    // An x of -1 means the corner cell is not used. It is tested first so that the board is not
    // asked for a piece at that position.
    if (cell.x == -1 || !pPieceAt(cell.x, cell.y).bIsNone()) continue;
    zone->vMarkCell(i);
    ++marked;
  }
  // The free spots lie on the open ground only; for any other zone the corner cells are the whole
  // answer.
  if (zone != pOpenGroundZone()) return marked;
  for (int32_t i = 0; i < spots.iCount(); ++i) {
    const MSiegeSpotHandle spot = spots.pAt(i);
    const MPoint at = spot->pPosition();
    if (!pPieceAt(at.x, at.y).bIsNone()) continue;
    spot->vSetFree();
    ++marked;
  }
  return marked;
}

void MSiege::vClearDestinationMarks() {
  for (int32_t i = 0; i < zones.iCount(); ++i) zones.pAt(i)->vClearCellMarks();
  for (int32_t i = 0; i < spots.iCount(); ++i) spots.pAt(i)->vClearFree();
}

// --- What a post reaches -----------------------------------------------------------------------------

int32_t MSiege::iZonesInReach(const MSiegePostHandle& post, MSiegeZoneHandle (&reach)[2]) const {
  // The none post would be taken for the post of any element that has none.
  if (post.bIsNone()) return 0;
  // At most two zones are ever added on any branch, which is what keeps the writes inside the
  // array of two. A none zone is skipped without using a place, so the filled entries stay
  // together at the front.
  int32_t n = 0;
  const auto add = [&reach, &n](const MSiegeZoneHandle& zone) {
    if (!zone.bIsNone()) reach[n++] = zone;
  };
  // The zones are numbered from the keep outward. The keep's post reaches zones 1 and 2, a zone's
  // post only its own zone, and a section's post its own zone and the next: a section in zone 2
  // reaches 2 and 3.
  if (!pKeepOfPost(post).bIsNone()) {
    add(pZoneByNumber(1));
    add(pZoneByNumber(2));
  } else if (const MSiegeZoneHandle zone = pZoneOfPost(post); !zone.bIsNone()) {
    add(zone);
  } else if (const MSiegeWallHandle wall = pWallOfPost(post); !wall.bIsNone()) {
    const MSiegeZoneHandle own = pZoneOfWall(wall);
    if (!own.bIsNone()) {
      add(own);
      add(pZoneByNumber(own->iNumber() + 1));
    }
  }
  return n;
}

// Shows the player which pieces the post could strike. The test of each piece is the same as in
// pInterceptTarget, so a change to one belongs in the other too.
int32_t MSiege::iMarkThreatenedPieces(const MSiegePostHandle& post) {
  MSiegeZoneHandle reach[2];
  const int32_t n = iZonesInReach(post, reach);
  int32_t marked = 0;
  for (int32_t i = 0; i < pieces.iCount(); ++i) {
    const MSiegePieceHandle piece = pieces.pAt(i);
    const MPoint at = piece->pPosition();
    // Pieces without soldiers or off the board are passed over before their point is looked up.
    // Since iZonesInReach never stores a none zone, a piece standing in no zone matches nothing.
    if (piece->iSoldiers() <= 0 || at.x == -1 || !bInReach(reach, n, pZoneOfPoint(at.x, at.y))) continue;
    piece->vSetThreatened();
    ++marked;
  }
  return marked;
}

void MSiege::vClearThreatenedPieces() {
  for (int32_t i = 0; i < pieces.iCount(); ++i) pieces.pAt(i)->vClearThreatened();
}

// --- Marks of the elements ---------------------------------------------------------------------------

void MSiege::vMarkManned(bool all) {
  // Each element is either marked or cleared, so the call replaces whatever marks were there
  // before. With all set, nothing is marked and the call only clears.
  const MSiegeKeepHandle k = keeps.pAt(0);
  if (!all && bAwaitsGarrison(k->pPost())) {
    k->vSetMarked();
  } else {
    k->vClearMarked();
  }
  for (int32_t i = 0; i < zones.iCount(); ++i) {
    const MSiegeZoneHandle zone = zones.pAt(i);
    if (!all && bAwaitsGarrison(zone->pPost())) {
      zone->vSetMarked();
    } else {
      zone->vClearMarked();
    }
  }
  for (int32_t i = 0; i < walls.iCount(); ++i) {
    const MSiegeWallHandle wall = walls.pAt(i);
    if (!all && bAwaitsGarrison(wall->pPost())) {
      wall->vSetMarked();
    } else {
      wall->vClearMarked();
    }
  }
}

// Only sets marks and never clears one. Marks left by vMarkManned would stay beside these, so they
// have to be cleared first, which vMarkManned(true) does.
void MSiege::vMarkSubvertible() {
  const MSiegeKeepHandle k = keeps.pAt(0);
  if (bMayBeWonOver(k->pPost())) k->vSetMarked();
  for (int32_t i = 0; i < zones.iCount(); ++i) {
    if (bMayBeWonOver(zones.pAt(i)->pPost())) zones.pAt(i)->vSetMarked();
  }
  for (int32_t i = 0; i < walls.iCount(); ++i) {
    if (bMayBeWonOver(walls.pAt(i)->pPost())) walls.pAt(i)->vSetMarked();
  }
}

// --- Candidates of the computer's turns --------------------------------------------------------------

int32_t MSiege::iPiecesReaching(const MSiegeZoneHandle& zone, MSiegePieceList& list) const {
  // The none entry in front lets a reader of the list see that it is empty. It is overwritten by
  // the first candidate; entries beyond the answered count may be left from an earlier use.
  list.pSetAt(0, MSiegePieceHandle());
  int32_t n = 0;
  for (int32_t i = 0; i < pieces.iCount(); ++i) {
    const MSiegePieceHandle piece = pieces.pAt(i);
    // A piece can be sent only if it has soldiers, has not acted this turn and is not held.
    if (piece->iSoldiers() <= 0 || piece->bHasActed() || piece->bIsHeld()) continue;
    // A none zone asks for no particular goal, so every ready piece is listed without looking at
    // the gates.
    if (!zone.bIsNone()) {
      MSiegeZoneHandle from = pZoneHoldingPiece(piece);
      if (from.bIsNone()) from = pOpenGroundZone();
      if (!pBlockingGate(from, zone).bIsNone()) continue;
    }
    list.pSetAt(n++, piece);
  }
  return n;
}

int32_t MSiege::iTunnelPieces(MSiegePieceList& list) const {
  list.pSetAt(0, MSiegePieceHandle());
  int32_t n = 0;
  for (int32_t i = 0; i < pieces.iCount(); ++i) {
    const MSiegePieceHandle piece = pieces.pAt(i);
    // The same readiness as in iPiecesReaching, but the leader is never sent into a tunnel,
    // whatever his skill.
    if (piece->iSoldiers() <= 0 || piece->bHasActed() || piece->bIsHeld() || piece->bIsLeader()) continue;
    if (bCommanderHasTunnelSkill(piece->pCommander())) list.pSetAt(n++, piece);
  }
  return n;
}

int32_t MSiege::iReadyPosts(MSiegePostList& list) const {
  list.pSetAt(0, MSiegePostHandle());
  int32_t n = 0;
  for (int32_t i = 0; i < posts.iCount(); ++i) {
    const MSiegePostHandle post = posts.pAt(i);
    if (!bManned(post) || post->bIsSpent() || post->bIsHeld()) continue;
    // A zone's post strikes out only once the attacker is through the gate inside it.
    const MSiegeZoneHandle zone = pZoneOfPost(post);
    if (!zone.bIsNone() && !pInnerZone(zone)->pGate()->bIsBroken()) continue;
    list.pSetAt(n++, post);
  }
  // The sort follows the filling, so callers get the posts in order of soldiers and not in table
  // order.
  list.vSortBySoldiers(0, 0);
  return n;
}

// Lists commanders, not pieces, so a piece without one is left out even when it could subvert.
// iNegotiatorCommanders works the same way with the other ability.
int32_t MSiege::iSubvertingCommanders(MCommanderList& list) const {
  list.pSetAt(0, MCommanderHandle());
  int32_t n = 0;
  for (int32_t i = 0; i < pieces.iCount(); ++i) {
    const MSiegePieceHandle piece = pieces.pAt(i);
    if (piece->bCanSubvert() && !piece->bHasActed() && !piece->pCommander().bIsNone()) {
      list.pSetAt(n++, piece->pCommander());
    }
  }
  return n;
}

int32_t MSiege::iPostCommanders(MCommanderList& list) const {
  list.pSetAt(0, MCommanderHandle());
  int32_t n = 0;
  for (int32_t i = 0; i < posts.iCount(); ++i) {
    if (bMayBeWonOver(posts.pAt(i))) list.pSetAt(n++, posts.pAt(i)->pCommander());
  }
  return n;
}

int32_t MSiege::iNegotiatorCommanders(MCommanderList& list) const {
  list.pSetAt(0, MCommanderHandle());
  int32_t n = 0;
  for (int32_t i = 0; i < pieces.iCount(); ++i) {
    const MSiegePieceHandle piece = pieces.pAt(i);
    if (piece->bCanNegotiate() && !piece->bHasActed() && !piece->pCommander().bIsNone()) {
      list.pSetAt(n++, piece->pCommander());
    }
  }
  return n;
}

// --- The computer's targets --------------------------------------------------------------------------

MSiegeZoneHandle MSiege::pStrongestNearZone(const MSiegeWallHandle& wall) const {
  const MSiegeZoneHandle zone = pZoneOfWall(wall);
  if (zone.bIsNone()) return MSiegeZoneHandle();
  // The shared scratch list is overwritten here although the method is const. A caller must not
  // keep its own candidates in that list across this call.
  gSiegePostScratch.pSetAt(0, MSiegePostHandle());
  int32_t n = 0;
  // The section's own zone and the next one outward are the two a piece on the wall can strike, as
  // in iMarkTargets. A none neighbour or a zone without a post adds nothing.
  for (const MSiegeZoneHandle& z : {zone, pZoneByNumber(zone->iNumber() + 1)}) {
    if (!z.bIsNone() && !z->pPost().bIsNone()) gSiegePostScratch.pSetAt(n++, z->pPost());
  }
  gSiegePostScratch.vSortBySoldiers(0, 0);
  const MSiegePostHandle strongest = gSiegePostScratch.pAt(0);
  // Without a post neither zone can be struck.
  return strongest.bIsNone() ? MSiegeZoneHandle() : pZoneOfPost(strongest);
}

// Answers the piece with the highest sort value among those the post reaches, or none when it
// reaches nobody.
MSiegePieceHandle MSiege::pInterceptTarget(const MSiegePostHandle& post) const {
  MSiegeZoneHandle reach[2];
  const int32_t n = iZonesInReach(post, reach);
  MSiegePieceHandle best;
  int32_t bestValue = 0;
  for (int32_t i = 0; i < pieces.iCount(); ++i) {
    const MSiegePieceHandle piece = pieces.pAt(i);
    const MPoint at = piece->pPosition();
    if (piece->iSoldiers() <= 0 || at.x == -1 || !bInReach(reach, n, pZoneOfPoint(at.x, at.y))) continue;
    const int32_t value = piece->iSortValue(1);
    // The test for none lets the first piece in whatever its value, even 0. Only a greater value
    // replaces it, so of equal pieces the one earlier in the table stays.
    if (best.bIsNone() || value > bestValue) {
      best = piece;
      bestValue = value;
    }
  }
  return best;
}
