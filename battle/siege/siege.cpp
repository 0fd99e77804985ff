/*
 * Keeps the state of the siege being fought and answers the questions that the rules, the turn
 * loop and the computer side ask about its map. Most lookups scan a master list in number order,
 * take the first match and answer a none handle when nothing fits. A none handle still leads to a
 * none record, and several methods here read through one without testing it first. Pieces are tied
 * to cells, spots and wall sections only by standing on exactly the same point, while posts, gates
 * and walls are tied by handles. The zone walks build on both and need the map loaded and the
 * castle set beforehand.
 */
#include "battle/siege/siege.h"

#include "battle/siege/siege_window.h"

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "ui/avmgr.h"
#include "ui/month_random.h"
#include "ui/speech.h"
#include "world/world.h"

MSiege gSiege;

namespace {

constexpr int32_t kGateSound = 14;
constexpr int32_t kStrongWall = 1000;

// Whether any section of the zone's chain passes the test. The lookups walk the
// chain themselves rather than through the scratch list, which a caller may be in
// the middle of reading; the walk stops after the table's size.
template <class Test>
bool bAnyWallOf(const MSiegeZoneHandle& zone, Test test) {
  MSiegeWallHandle wall = zone->pWallChain().pHead();
  // A chain without repeats cannot hold more than kSiegeWallCount sections, so the bound cuts
  // short only a chain that runs in a circle.
  for (int32_t steps = 0; steps < kSiegeWallCount && !wall.bIsNone(); ++steps) {
    if (test(wall)) return true;
    wall = wall->pNext();
  }
  return false;
}

}  // namespace

// --- Fields ----------------------------------------------------------------------------------------

bool MSiege::bAttackerIsPlayer() const { return attackerHouse->bIsPlayer(); }

bool MSiege::bDefenderIsPlayer() const { return castle->bOwnerIsPlayer(); }

// The phase in progress sees the change through repeatPhase, which stays set until it is cleared
// separately. Both sides raise the same menu bits, so the bits alone do not tell which side was
// handed over.
void MSiege::vSetAttackerByComputer() {
  attackerByComputer = 1;
  repeatPhase = 1;
  gWorld.iSetMenuBits(kSiegeDelegatedMenuBits);
}

void MSiege::vClearAttackerByComputer() {
  attackerByComputer = 0;
  repeatPhase = 1;
  gWorld.iClearMenuBits(kSiegeDelegatedMenuBits);
}

void MSiege::vSetDefenderByComputer() {
  defenderByComputer = 1;
  repeatPhase = 1;
  gWorld.iSetMenuBits(kSiegeDelegatedMenuBits);
}

void MSiege::vClearDefenderByComputer() {
  defenderByComputer = 0;
  repeatPhase = 1;
  gWorld.iClearMenuBits(kSiegeDelegatedMenuBits);
}

// --- Elements by number ----------------------------------------------------------------------------

MSiegeZoneHandle MSiege::pZoneByNumber(int32_t n) const {
  // Numbers start at 1 and list places at 0, so zone 1 is entry 0. A link of 0 in a map record
  // means none and falls out of the range here, which gives the none handle without a test by the
  // caller.
  return n >= 1 && n <= kSiegeZoneCount ? zones.pAt(n - 1) : MSiegeZoneHandle();
}

MSiegeWallHandle MSiege::pWallByNumber(int32_t n) const {
  return n >= 1 && n <= kSiegeWallCount ? walls.pAt(n - 1) : MSiegeWallHandle();
}

MSiegeGateHandle MSiege::pGateByNumber(int32_t n) const {
  return n >= 1 && n <= kSiegeGateCount ? gates.pAt(n - 1) : MSiegeGateHandle();
}

MSiegePostHandle MSiege::pPostByNumber(int32_t n) const {
  return n >= 1 && n <= kSiegePostCount ? posts.pAt(n - 1) : MSiegePostHandle();
}

// --- Elements at a point ---------------------------------------------------------------------------

MSiegeKeepHandle MSiege::pKeepAt(const MPoint& p) const {
  for (int32_t i = 0; i < keeps.iCount(); ++i) {
    if (keeps.pAt(i)->bContains(p)) return keeps.pAt(i);
  }
  return MSiegeKeepHandle();
}

MSiegeZoneHandle MSiege::pZoneAt(const MPoint& p) const {
  for (int32_t i = 0; i < zones.iCount(); ++i) {
    if (zones.pAt(i)->bContains(p)) return zones.pAt(i);
  }
  return MSiegeZoneHandle();
}

MSiegeWallHandle MSiege::pWallAt(const MPoint& p) const {
  for (int32_t i = 0; i < walls.iCount(); ++i) {
    const MSiegeWallHandle wall = walls.pAt(i);
    // An absent section keeps its record and its place in the list, so it has to be passed over
    // here or it would still answer to its rectangle.
    if (!wall->bIsAbsent() && wall->bContains(p)) return wall;
  }
  return MSiegeWallHandle();
}

MSiegeGateHandle MSiege::pGateAt(const MPoint& p) const {
  for (int32_t i = 0; i < gates.iCount(); ++i) {
    if (gates.pAt(i)->bContains(p)) return gates.pAt(i);
  }
  return MSiegeGateHandle();
}

MSiegeSpotHandle MSiege::pSpotAt(const MPoint& p) const {
  for (int32_t i = 0; i < spots.iCount(); ++i) {
    if (spots.pAt(i)->bContains(p)) return spots.pAt(i);
  }
  return MSiegeSpotHandle();
}

MPoint MSiege::pCornerCellAt(const MPoint& p) const {
  for (int32_t i = 0; i < zones.iCount(); ++i) {
    const MSiegeZoneHandle zone = zones.pAt(i);
    const int32_t cell = zone->iCellAt(p);
    // iCellAt answers the index of the cell hit, or 0xFFFF when the point lies on no cell of this
    // zone. The result is the cell's own point, not the point asked about, so it can be compared
    // exactly afterwards.
    if (cell != 0xFFFF) return zone->pCell(cell);
  }
  return pNoPosition();
}

// --- Elements standing on a point ------------------------------------------------------------------

MSiegePieceHandle MSiege::pPieceAt(int32_t x, int32_t y) const {
  // Exact comparison, not a hit rectangle: the caller must pass the very point of a cell, spot or
  // section. The soldiers are not looked at, so an emptied piece is still found while its position
  // stands.
  const MPoint at(x, y);
  for (int32_t i = 0; i < pieces.iCount(); ++i) {
    if (bSamePoint(pieces.pAt(i)->pPosition(), at)) return pieces.pAt(i);
  }
  return MSiegePieceHandle();
}

MSiegeZoneHandle MSiege::pZoneOfPoint(int32_t x, int32_t y) const {
  const MPoint at(x, y);
  for (int32_t i = 0; i < zones.iCount(); ++i) {
    const MSiegeZoneHandle zone = zones.pAt(i);
    for (int32_t c = 0; c < zone->iCellCount(); ++c) {
      if (bSamePoint(zone->pCell(c), at)) return zone;
    }
    // The chain is walked directly because callers may be reading the scratch list. Absent
    // sections are left out, so their points belong to no zone through them.
    if (bAnyWallOf(zone, [&at](const MSiegeWallHandle& wall) {
          return !wall->bIsAbsent() && bSamePoint(wall->pPosition(), at);
        })) {
      return zone;
    }
  }
  return MSiegeZoneHandle();
}

MSiegeZoneHandle MSiege::pZoneHoldingPiece(const MSiegePieceHandle& piece) const {
  const MPoint at = piece->pPosition();
  // A piece off the map has x = -1; leaving here keeps that point from being compared with any
  // cell or section.
  if (at.x == -1) return MSiegeZoneHandle();
  return pZoneOfPoint(at.x, at.y);
}

MSiegeWallHandle MSiege::pWallOfPiece(const MSiegePieceHandle& piece) const {
  const MPoint at = piece->pPosition();
  for (int32_t i = 0; i < walls.iCount(); ++i) {
    const MSiegeWallHandle wall = walls.pAt(i);
    if (!wall->bIsAbsent() && bSamePoint(wall->pPosition(), at)) return wall;
  }
  return MSiegeWallHandle();
}

MSiegeSpotHandle MSiege::pSpotOfPiece(const MSiegePieceHandle& piece) const {
  const MPoint at = piece->pPosition();
  for (int32_t i = 0; i < spots.iCount(); ++i) {
    if (bSamePoint(spots.pAt(i)->pPosition(), at)) return spots.pAt(i);
  }
  return MSiegeSpotHandle();
}

MPoint MSiege::pCellOfPiece(const MSiegePieceHandle& piece) const {
  const MPoint at = piece->pPosition();
  for (int32_t i = 0; i < zones.iCount(); ++i) {
    const MSiegeZoneHandle zone = zones.pAt(i);
    for (int32_t c = 0; c < zone->iCellCount(); ++c) {
      if (bSamePoint(zone->pCell(c), at)) return at;
    }
  }
  return pNoPosition();
}

MPoint MSiege::pFreeCellOfZone(const MSiegeZoneHandle& zone) const {
  for (int32_t c = 0; c < zone->iCellCount(); ++c) {
    const MPoint cell = zone->pCell(c);
    // A cell is free when pPieceAt finds nobody. Since that ignores soldiers, a destroyed piece
    // blocks its cell until its position is changed.
    if (pPieceAt(cell.x, cell.y).bIsNone()) return cell;
  }
  return pNoPosition();
}

MSiegeSpotHandle MSiege::pFreeSpot() const {
  for (int32_t i = 0; i < spots.iCount(); ++i) {
    const MPoint at = spots.pAt(i)->pPosition();
    if (pPieceAt(at.x, at.y).bIsNone()) return spots.pAt(i);
  }
  return MSiegeSpotHandle();
}

MSiegePieceHandle MSiege::pFreePiece() const {
  for (int32_t i = 0; i < pieces.iCount(); ++i) {
    // Soldiers alone decide whether a piece record can be reused; a commander or position left in
    // it does not count, so whoever takes the piece must set those anew.
    if (pieces.pAt(i)->iSoldiers() == 0) return pieces.pAt(i);
  }
  return MSiegePieceHandle();
}

// --- Elements by their links -----------------------------------------------------------------------

MSiegeKeepHandle MSiege::pKeepOfPost(const MSiegePostHandle& post) const {
  for (int32_t i = 0; i < keeps.iCount(); ++i) {
    if (keeps.pAt(i)->pPost() == post) return keeps.pAt(i);
  }
  return MSiegeKeepHandle();
}

MSiegeZoneHandle MSiege::pZoneOfPost(const MSiegePostHandle& post) const {
  for (int32_t i = 0; i < zones.iCount(); ++i) {
    if (zones.pAt(i)->pPost() == post) return zones.pAt(i);
  }
  return MSiegeZoneHandle();
}

MSiegeWallHandle MSiege::pWallOfPost(const MSiegePostHandle& post) const {
  for (int32_t i = 0; i < walls.iCount(); ++i) {
    const MSiegeWallHandle wall = walls.pAt(i);
    if (!wall->bIsAbsent() && wall->pPost() == post) return wall;
  }
  return MSiegeWallHandle();
}

MSiegeZoneHandle MSiege::pZoneOfGate(const MSiegeGateHandle& gate) const {
  for (int32_t i = 0; i < zones.iCount(); ++i) {
    if (zones.pAt(i)->pGate() == gate) return zones.pAt(i);
  }
  return MSiegeZoneHandle();
}

MSiegeZoneHandle MSiege::pZoneOfWall(const MSiegeWallHandle& wall) const {
  // Without a section there is no chain to search for, so the scan is skipped and the answer is
  // none.
  if (wall.bIsNone()) return MSiegeZoneHandle();
  for (int32_t i = 0; i < zones.iCount(); ++i) {
    if (zones.pAt(i)->pWallChain().bContains(wall)) return zones.pAt(i);
  }
  return MSiegeZoneHandle();
}

MSiegePieceHandle MSiege::pPieceOfCommander(const MCommanderHandle& commander) const {
  if (commander.bIsNone()) return MSiegePieceHandle();
  for (int32_t i = 0; i < pieces.iCount(); ++i) {
    const MSiegePieceHandle piece = pieces.pAt(i);
    // Several pieces can carry the same commander. If three of them share his map unit and hold
    // sections 2, 0 and 1, the second one is his own; a piece without a map unit counts at once.
    if (piece->pCommander() == commander && (piece->pMapUnit().bIsNone() || piece->iSection() == 0)) return piece;
  }
  return MSiegePieceHandle();
}

// The piece's own soldiers do not enter into it, so the answer is the same before and after its
// last soldiers are taken off. Other pieces of the commander that are already empty are ignored.
bool MSiege::bLastPieceOfCommander(const MSiegePieceHandle& piece) const {
  for (int32_t i = 0; i < pieces.iCount(); ++i) {
    const MSiegePieceHandle other = pieces.pAt(i);
    if (other != piece && other->pCommander() == piece->pCommander() && other->iSoldiers() > 0) return false;
  }
  return true;
}

// --- Zone topology ---------------------------------------------------------------------------------

MSiegeZoneHandle MSiege::pOpenGroundZone() const {
  for (int32_t i = 0; i < zones.iCount(); ++i) {
    if (zones.pAt(i)->pGate().bIsNone()) return zones.pAt(i);
  }
  return MSiegeZoneHandle();
}

MSiegeZoneHandle MSiege::pInnerZone(const MSiegeZoneHandle& zone) const {
  const int32_t n = zone->iNumber();
  return n >= 2 ? pZoneByNumber(n - 1) : MSiegeZoneHandle();
}

bool MSiege::bIsNextZone(const MSiegeZoneHandle& a, const MSiegeZoneHandle& b) const {
  // The order of the arguments matters: from zone 2 to zone 3 is true, from zone 3 to zone 2 is
  // false.
  return a == b || b->iNumber() == a->iNumber() + 1;
}

MSiegeGateHandle MSiege::pBlockingGate(const MSiegeZoneHandle& a, const MSiegeZoneHandle& b) const {
  if (a == b) return MSiegeGateHandle();
  const int32_t na = a->iNumber();
  const int32_t nb = b->iNumber();
  // Sorting the two numbers makes the answer the same in both directions. Between zones 1 and 4
  // the gates of zones 1, 2 and 3 are tested in that order; with the first broken and the second
  // standing, the gate of zone 2 is returned even if the third stands too. The gate of the higher
  // zone leads further out and is not on the way.
  const int32_t lo = na < nb ? na : nb;
  const int32_t hi = na < nb ? nb : na;
  for (int32_t n = lo; n < hi; ++n) {
    // A zone without a gate (the open ground) stops nobody, and the zones beyond it
    // take no part.
    const MSiegeGateHandle gate = pZoneByNumber(n)->pGate();
    if (!gate->bIsBroken()) return gate;
  }
  return MSiegeGateHandle();
}

MSiegeZoneHandle MSiege::pFrontierZone() const {
  MSiegeZoneHandle zone = pOpenGroundZone();
  // Each step goes one zone inward, so the table's size bounds the walk.
  for (int32_t steps = 0; steps < kSiegeZoneCount; ++steps) {
    const MSiegeZoneHandle inner = pInnerZone(zone);
    // The walk stops at the first standing gate. With the open ground as zone 4, the gates of 3
    // and 2 broken and that of 1 standing, it goes 4, 3, 2 and answers zone 2. A broken gate
    // behind a standing one does not help the attacker. The none test comes first because zone 1
    // has no inner zone.
    if (inner.bIsNone() || !inner->pGate()->bIsBroken()) break;
    zone = inner;
  }
  return zone;
}

bool MSiege::bZoneDefended(const MSiegeZoneHandle& zone) const {
  const auto manned = [](const MSiegeZoneHandle& z) {
    return bAnyWallOf(z, [](const MSiegeWallHandle& wall) { return wall->pPost()->iSoldiers() > 0; });
  };
  // For zone 3 the chains of zones 3 and 2 are asked. For zone 1 the inner zone is none, and the
  // walk then runs over the none record's chain.
  if (manned(zone) || manned(pInnerZone(zone))) return true;
  const int32_t n = zone->iNumber();
  // The keep's post belongs to no wall chain, so it is asked separately.
  return (n == 1 || n == 2) && keeps.pAt(0)->pPost()->iSoldiers() > 0;
}

MSiegeWallHandle MSiege::pStrongestWall(const MSiegeZoneHandle& zone, bool flag) const {
  // This overwrites the shared scratch list; a caller must not be reading it when it calls here.
  zone->pWallChain().iCopyToList(gSiegeWallScratch);
  gSiegeWallScratch.vSortByStrength(1, 0);
  const MSiegeWallHandle wall = gSiegeWallScratch.pAt(0);
  // Only the head of the sorted list is judged. When it fails, the answer is none and the next
  // section is not tried.
  if (wall.bIsNone() || wall->bIsAbsent() || wall->pPost()->iSoldiers() == 0) return MSiegeWallHandle();
  // A strength of exactly 1000 passes, 999 does not.
  if (flag && wall->iPostStrength(1) < kStrongWall) return MSiegeWallHandle();
  return wall;
}

// --- Totals ----------------------------------------------------------------------------------------

int32_t MSiege::iGarrisonCount() const {
  int32_t sum = 0;
  for (int32_t i = 0; i < posts.iCount(); ++i) {
    const MSiegePostHandle post = posts.pAt(i);
    if (!post->bIsUnusable()) sum += post->iSoldiers();
  }
  return sum;
}

int32_t MSiege::iAttackerSoldiers() const {
  int32_t sum = 0;
  for (int32_t i = 0; i < pieces.iCount(); ++i) sum += pieces.pAt(i)->iSoldiers();
  return sum;
}

int32_t MSiege::iDefenceStrength() const {
  const int32_t frontier = pFrontierZone()->iNumber();
  int32_t sum = 0;
  for (int32_t i = 0; i < posts.iCount(); ++i) {
    const MSiegePostHandle post = posts.pAt(i);
    if (post->iSoldiers() == 0) continue;
    const MSiegeWallHandle wall = pWallOfPost(post);
    // With the frontier at zone 2, a section's post in zone 3 is left out and one in zone 2
    // counts. Posts of the keep and the zones have no wall section, so they are counted wherever
    // the frontier lies; the none test must come before the zone is asked.
    if (!wall.bIsNone() && pZoneOfWall(wall)->iNumber() > frontier) continue;
    sum += post->iActionsLeft();
  }
  return sum;
}

int32_t MSiege::iPostAptitude(const MSiegePostHandle& post) const {
  if (post->iSoldiers() == 0) return 0;
  // A zone's post answers 1 before its commander is looked at, so his aptitude makes no difference
  // there.
  if (!pZoneOfPost(post).bIsNone()) return 1;
  const MCommanderHandle commander = post->pCommander();
  if (commander.bIsNone()) return 1;
  return post->bHasGuns() ? commander->iGunAptitude() : commander->iFootAptitude();
}

// The turn is added to the third term, so asking again with the same terms in the same turn
// repeats the same draw, while the next turn makes a new one.
bool MSiege::bTurnPercent(int32_t a, int32_t b, int32_t c) const { return bGamePercent(a, b, iSeedSum(c, turn)); }

// --- Other operations ------------------------------------------------------------------------------

void MSiege::vMarkAbsentWalls() {
  const int32_t scale = castle->iScale();
  for (int32_t i = 0; i < walls.iCount(); ++i) {
    const MSiegeWallHandle wall = walls.pAt(i);
    // At castle scale 3 a section needing 3 stays and one needing 4 is marked. The mark is only
    // ever set here, so this must run after the map is loaded and the castle is set.
    if (wall->iMinScale() > scale) wall->vSetAbsent();
  }
}

void MSiege::vBreakGate(const MSiegeGateHandle& gate) {
  // The gate breaks before the test for a watching player, so sieges nobody watches follow the
  // same rules and skip only the sound and the wait for it.
  gate->iBreak();
  if (bPlayerNotInvolved()) return;
  gAvMgr.bPlaySound(kGateSound, 0, 1, 0);
  gAvMgr.vWaitSound(kGateSound, 0);
}

void MSiege::vSpeech(const MCommanderHandle& commander, const char* text, int32_t side) const {
  if (bPlayerNotInvolved() || commander.bIsNone()) return;
  vShowSpeech(commander, text, SPEECH_PAUSE, kSpeechDefault, kSpeechDefault, side, SPEECH_ANCHOR_TOP_LEFT, MRect());
}

// --- Resetting -------------------------------------------------------------------------------------

void MSiege::vResetForTest() {
  outcome = 0;
  playerNotInvolved = 0;
  attackerHouse = MHouseHandle();
  castle = MCastleHandle();
  keep = MSiegeKeepHandle();
  turn = 0;
  actingCommander = MCommanderHandle();
  garrisonSoldiers = 0;
  castleGuns = 0;
  attackerByComputer = 0;
  defenderByComputer = 0;
  repeatPhase = 0;
  // The lists work over these slots without owning them, so the slots are emptied here and the
  // lists reset separately below.
  for (MSiegeKeepHandle& h : keepSlots) h = MSiegeKeepHandle();
  for (MSiegeZoneHandle& h : zoneSlots) h = MSiegeZoneHandle();
  for (MSiegeWallHandle& h : wallSlots) h = MSiegeWallHandle();
  for (MSiegeGateHandle& h : gateSlots) h = MSiegeGateHandle();
  for (MSiegePostHandle& h : postSlots) h = MSiegePostHandle();
  for (MSiegePieceHandle& h : pieceSlots) h = MSiegePieceHandle();
  for (MSiegeSpotHandle& h : spotSlots) h = MSiegeSpotHandle();
  keeps.vClearForTest();
  zones.vClearForTest();
  walls.vClearForTest();
  gates.vClearForTest();
  posts.vClearForTest();
  pieces.vClearForTest();
  spots.vClearForTest();
}

// The element tables, none records and scratch lists live outside gSiege, so resetting the object
// alone would let one test's values reach the next. The none records are ordinary writable objects
// and are put back for the same reason.
void vResetSiegeForTest() {
  gSiege.vResetForTest();
  for (MSiegeKeep& r : gSiegeKeeps) r = MSiegeKeep();
  for (MSiegeZone& r : gSiegeZones) r = MSiegeZone();
  for (MSiegeWall& r : gSiegeWalls) r = MSiegeWall();
  for (MSiegeGate& r : gSiegeGates) r = MSiegeGate();
  for (MSiegePost& r : gSiegePosts) r = MSiegePost();
  for (MSiegePiece& r : gSiegePieces) r = MSiegePiece();
  for (MSiegeSpot& r : gSiegeSpots) r = MSiegeSpot();
  gNoneSiegeKeep = MSiegeKeep();
  gNoneSiegeZone = MSiegeZone();
  gNoneSiegeWall = MSiegeWall();
  gNoneSiegeGate = MSiegeGate();
  gNoneSiegePost = MSiegePost();
  gNoneSiegePiece = MSiegePiece();
  gNoneSiegeSpot = MSiegeSpot();
  gSiegeWallScratch.vClearForTest();
  gSiegePostScratch.vClearForTest();
  gSiegePieceScratch.vClearForTest();
  vResetSiegeWindowsForTest();
}
