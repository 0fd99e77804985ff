// Cannon fire on the siege window: the targets a player may aim at, his shot at the
// pointer, the shots at the keep, a wall section or a gate with the places a missed
// shot lands, and what a hit costs the keep, a gate, a post or a piece.
#include "battle/siege/siege_window.h"
#include "people/commander.h"
#include "platform/draw_context.h"
#include "platform/format.h"
#include "platform/sjis.h"
#include "ui/avmgr.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/waits.h"

namespace {

// Plays out siege cannon fire, from marking what a player may aim at to taking off the losses. A
// click goes through iHumanCannonShot to one of the three aimed shots, and each asks gSiege
// whether it hits. A miss takes a landing point from gSiege and goes to bCannonHitAt, which looks
// for something standing there. The hit methods show the shot through vCannonShot, which changes
// no strength, and only then lower defence or soldiers and report the values before and after.
constexpr uint16_t kFireSpeech = 28035;
constexpr uint16_t kPostHitSpeech = 28036;
constexpr uint16_t kPieceHitSpeech = 28037;
constexpr uint16_t kHeldSpeech = 16086;
constexpr int32_t kHoldSound = 25;
constexpr int32_t kShotSound = 23;
// Added to a gate's y in the target point itself, because vCannonShot calls vStrikeEffect with
// lower false; the end of the ball's flight therefore moves down with the strike.
constexpr int32_t kLower = 10;
// The ball flies between the middles of the places it leaves and reaches.
constexpr int32_t kBallOffset = 12;

template <typename... Args>
void vReport(MSiegeWindow& window, const char* format, const Args&... values) {
  char text[160];
  iFormatText(text, format, values...);
  window.vAnnounce(text, kNoSound);
}

// A hit post or piece of this commander may be put out of action; the sound of it
// when a player watches.
bool bHitHolds(const MCommanderHandle& commander) {
  if (!gSiege.bCannonHolds(commander)) return false;
  if (!gSiege.bPlayerNotInvolved()) {
    gAvMgr.bPlaySound(kHoldSound, 0, 1, 0);
    gAvMgr.vWaitSound(kHoldSound, 0);
  }
  return true;
}

// The present wall section standing exactly on the point.
MSiegeWallHandle pWallOnPoint(const MPoint& p) {
  for (int32_t i = 0; i < gSiege.walls.iCount(); ++i) {
    const MSiegeWallHandle wall = gSiege.walls.pAt(i);
    if (!wall->bIsAbsent() && bSamePoint(wall->pPosition(), p)) return wall;
  }
  return MSiegeWallHandle();
}

}  // namespace

// --- The targets ---------------------------------------------------------------------------------

void MSiegeWindow::vMarkCannonTargets() {
  gSiege.pKeep()->vSetTarget();
  for (int32_t i = 0; i < gSiege.walls.iCount(); ++i) {
    const MSiegeWallHandle wall = gSiege.walls.pAt(i);
    // The soldier and broken-gate tests are repeated in iHumanCannonShot, which does not read
    // these marks, so a change to either rule belongs in both places.
    if (!wall->bIsAbsent() && wall->pPost()->iSoldiers() > 0) wall->vSetTarget();
  }
  for (int32_t i = 0; i < gSiege.gates.iCount(); ++i) {
    const MSiegeGateHandle gate = gSiege.gates.pAt(i);
    if (!gate->bIsBroken()) gate->vSetTarget();
  }
  vRedrawAll();
}

// Goes over walls and gates without the tests used for marking, so a mark comes off whatever the
// state of its place. Redrawing is left to the caller.
void MSiegeWindow::vClearCannonTargets() {
  gSiege.pKeep()->vClearTarget();
  for (int32_t i = 0; i < gSiege.walls.iCount(); ++i) gSiege.walls.pAt(i)->vClearTarget();
  for (int32_t i = 0; i < gSiege.gates.iCount(); ++i) gSiege.gates.pAt(i)->vClearTarget();
}

// Returns 1 once a target was accepted, even if the shot then misses, and 0 when the pointer is on
// nothing that can be fired at; in that case the marks stay.
int32_t MSiegeWindow::iHumanCannonShot() {
  vWaitButtonsUp();
  MPoint p;
  {
    // The window's origin is set before the pointer is read, and the scope keeps that change to
    // this block.
    MDrawingStateScope drawing;
    vSetDrawingOrigin();
    p = gMouse.pPosition();
  }
  const MSiegeGateHandle gate = gSiege.pGateAt(p);
  const MSiegeKeepHandle keep = gSiege.pKeepAt(p);
  const MSiegeWallHandle wall = gSiege.pWallAt(p);
  // Marks go before the shot, since the effects copy the screen under them and put that copy back.
  const auto aim = [this] {
    vClearCannonTargets();
    vRedrawAll();
  };
  // Where places overlap, an unbroken gate wins over the keep, and the keep over a wall. A broken
  // gate does not end the search: the keep or a manned wall under the same point can still be
  // chosen.
  if (!gate.bIsNone() && !gate->bIsBroken()) {
    aim();
    bCannonAtGate(gate);
  } else if (!keep.bIsNone()) {
    aim();
    bCannonAtKeep();
  } else if (!wall.bIsNone() && wall->pPost()->iSoldiers() > 0) {
    aim();
    bCannonAtWall(wall);
  } else {
    return 0;
  }
  return 1;
}

// --- One shot ------------------------------------------------------------------------------------

void MSiegeWindow::vCannonShot(const MPoint& target) {
  const MCommanderHandle gunner = gSiege.pActingCommander();
  gSiege.vSpeech(gunner, sMessageOfCommander(kFireSpeech, gunner), kAttackingSide);
  const MSiegePieceHandle piece = gSiege.pPieceOfCommander(gunner);
  // Without a piece for the gunner there is no flash or flight, only the strike at the target.
  if (!piece.bIsNone()) {
    vMuzzleFlash(piece);
    const MPoint from = piece->pPosition();
    // A ball of 16 pixels in a 40-pixel place needs (40 - 16) / 2 = 12 on each axis. Both ends
    // shift alike, so the step count stays: from x 100 to 260 on one row is 160 / 16 = 10 steps.
    vCannonballFlight(MPoint(from.x + kBallOffset, from.y + kBallOffset),
                      MPoint(target.x + kBallOffset, target.y + kBallOffset));
  }
  vStrikeEffect(target, false, kShotSound);
  // vMuzzleFlash sets this flag even when effects are not shown, so it is cleared here in either
  // case.
  if (!piece.bIsNone()) piece->vClearCannonHit();
  vRedrawAll();
}

// --- Aimed shots ---------------------------------------------------------------------------------

bool MSiegeWindow::bCannonAtKeep() {
  if (gSiege.bCannonHitsKeep()) {
    vCannonHitKeep();
    return true;
  }
  const MPoint landing = gSiege.pKeepShotLanding();
  // An x of -1 means no landing point: the method returns without showing a shot or costing anyone
  // anything.
  if (landing.x == -1) return false;
  // A shot that misses the keep may strike a gate but passes over the zone posts; one aimed at a
  // wall can strike both.
  return bCannonHitAt(landing, false, true);
}

bool MSiegeWindow::bCannonAtWall(const MSiegeWallHandle& wall) {
  if (gSiege.bCannonHitsWall(wall)) {
    vCannonHitPost(wall->pPost());
    return true;
  }
  const MPoint landing = gSiege.pWallShotLanding(wall);
  if (landing.x == -1) return false;
  return bCannonHitAt(landing, true, true);
}

bool MSiegeWindow::bCannonAtGate(const MSiegeGateHandle& gate) {
  if (gSiege.bCannonHitsGate(gate)) {
    vCannonHitGate(gate);
    return true;
  }
  const MPoint landing = gSiege.pGateShotLanding(gate);
  if (landing.x == -1) return false;
  // Gates are left out here, so a miss at one gate is not turned into a hit on a gate.
  return bCannonHitAt(landing, true, false);
}

// At most one thing is hit, tried in the order zone post, piece, wall post, gate. Empty posts and
// broken gates are passed over, so something later in the order can still take the shot. True
// means that something was hit.
bool MSiegeWindow::bCannonHitAt(const MPoint& landing, bool zones, bool gates) {
  if (zones) {
    for (int32_t i = 0; i < gSiege.zones.iCount(); ++i) {
      const MSiegeZoneHandle zone = gSiege.zones.pAt(i);
      if (bSamePoint(zone->pPoint(), landing) && zone->pPost()->iSoldiers() > 0) {
        vCannonHitPost(zone->pPost());
        return true;
      }
    }
  }
  const MSiegePieceHandle piece = gSiege.pPieceAt(landing.x, landing.y);
  if (!piece.bIsNone() && piece->iSoldiers() > 0) {
    vCannonHitPiece(piece);
    return true;
  }
  const MSiegeWallHandle wall = pWallOnPoint(landing);
  if (!wall.bIsNone() && wall->pPost()->iSoldiers() > 0) {
    vCannonHitPost(wall->pPost());
    return true;
  }
  if (gates) {
    for (int32_t i = 0; i < gSiege.gates.iCount(); ++i) {
      const MSiegeGateHandle gate = gSiege.gates.pAt(i);
      if (bSamePoint(gate->pPosition(), landing) && !gate->bIsBroken()) {
        vCannonHitGate(gate);
        return true;
      }
    }
  }
  // Nothing stands there: the shot is only seen.
  vCannonShot(landing);
  return false;
}

// --- Hits ----------------------------------------------------------------------------------------

void MSiegeWindow::vCannonHitKeep() {
  const MSiegeKeepHandle keep = gSiege.pKeep();
  const MSiegePostHandle post = keep->pPost();
  const int32_t damage = gSiege.iCannonDefenceDamage();
  const int32_t loss = gSiege.iCannonPostLoss(post);
  vCannonShot(keep->pPosition());
  const int32_t defence = keep->iDefence();
  const int32_t guards = post->iSoldiers();
  const MCommanderHandle c = post->pCommander();
  bool held = false;
  // Only a blow that leaves both guards and defence can hold the post: with defence 50, damage 20
  // qualifies but damage 50 does not. bHitHolds stays last because it may play a sound and wait
  // for it.
  if (guards > 0 && loss < guards && damage < defence && !post->bIsHeld() && bHitHolds(c)) {
    post->vSetHeld();
    held = true;
  }
  if (guards > 0) {
    gSiege.vSpeech(c, sMessageOfCommander(held ? kHeldSpeech : kPostHitSpeech, c), kDefendingSide);
  }
  keep->iLowerDefence(damage);
  post->iLoseSoldiers(loss);
  vReport(*this, SJ("防御度 : %d ---> %d\n防御拠点 : %d ---> %d"), defence, keep->iDefence(), guards,
          post->iSoldiers());
  // vCannonShot redrew the window before the losses were taken, so the keep's mark is drawn again.
  vDrawKeepMark(false);
}

void MSiegeWindow::vCannonHitPost(const MSiegePostHandle& post) {
  const MSiegeZoneHandle zone = gSiege.pZoneOfPost(post);
  // The post must belong to a zone or a wall, as those from the callers do; the keep's own post is
  // handled in vCannonHitKeep.
  vCannonShot(zone.bIsNone() ? gSiege.pWallOfPost(post)->pPosition() : zone->pPoint());
  const int32_t loss = gSiege.iCannonPostLoss(post);
  const int32_t guards = post->iSoldiers();
  const MCommanderHandle c = post->pCommander();
  bool held = false;
  if (guards > 0 && loss < guards && !post->bIsHeld() && bHitHolds(c)) {
    post->vSetHeld();
    held = true;
  }
  if (guards > 0) {
    gSiege.vSpeech(c, sMessageOfCommander(held ? kHeldSpeech : kPostHitSpeech, c), kDefendingSide);
  }
  post->iLoseSoldiers(loss);
  vReport(*this, SJ("防御拠点 : %d ---> %d"), guards, post->iSoldiers());
  vDrawPost(post, false);
}

void MSiegeWindow::vCannonHitGate(const MSiegeGateHandle& gate) {
  const int32_t damage = gSiege.iCannonDefenceDamage();
  const MPoint at = gate->pPosition();
  vCannonShot(MPoint(at.x, at.y + kLower));
  const int32_t defence = gate->iDefence();
  gate->iLowerDefence(damage);
  vReport(*this, SJ("防御度 : %d ---> %d"), defence, gate->iDefence());
  // Tested after the report, so the fall to 0 is announced before the gate is broken.
  if (gate->iDefence() == 0) {
    gSiege.vBreakGate(gate);
    vRedrawAll();
  }
  vDrawGateArea(gate);
}

void MSiegeWindow::vCannonHitPiece(const MSiegePieceHandle& piece) {
  const int32_t loss = gSiege.iCannonPieceLoss(piece);
  vCannonShot(piece->pPosition());
  const int32_t soldiers = piece->iSoldiers();
  const MCommanderHandle c = piece->pCommander();
  bool held = false;
  // A loss equal to the soldiers present, say 80 of 80, cannot hold the piece, because it is about
  // to leave.
  if (soldiers > 0 && loss < soldiers && !piece->bIsHeld() && bHitHolds(c)) {
    piece->vSetHeld();
    held = true;
  }
  if (held) {
    gSiege.vSpeech(c, sMessageOfCommander(kHeldSpeech, c), kAttackingSide);
  } else {
    // The piece's commander speaks for the attacking side, as the gunner does: a stray shot costs
    // the attackers their own men.
    gSiege.vSpeech(c, sMessageOfTwoCommanders(kPieceHitSpeech, c, gSiege.pActingCommander(), "", ""), kAttackingSide);
  }
  piece->iLoseSoldiers(loss);
  vReport(*this, SJ("攻撃部隊 : %d ---> %d"), soldiers, piece->iSoldiers());
  if (piece->iSoldiers() > 0) {
    vDrawPiece(piece, false);
  } else {
    vPieceLeaves(piece);
  }
}
