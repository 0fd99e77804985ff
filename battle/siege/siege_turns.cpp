// The sides' turns: the person's phases, which run the siege window modally in the
// phase's role, and the computer's, which take the same actions with choices of
// their own: the garrison post by post, a cannon shot at what it can hit, the attack
// from talks over tricks to blows, zone by zone inward to the keep, and the
// garrison's strikes back.
#include "battle/siege/siege_turns.h"

#include <algorithm>
#include <vector>

#include "battle/field/battle_manager.h"
#include "people/commander.h"
#include "people/commander_list.h"
#include "people/house.h"
#include "platform/sjis.h"
#include "platform/util.h"
#include "ui/avmgr.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/waits.h"

namespace {

constexpr uint16_t kDeployMessage = 28009;
constexpr int32_t kAttackSound = 17;
// The computer's pauses: long enough to see which piece or post is about to act.
constexpr int32_t kFlashPause = 5;
// A castle that would refuse is still offered terms, and a post commander who
// would not go over still asked, when this turn-seeded test fails.
constexpr int32_t kSkipHopeless = 97;
// Given to bChance when bCannonHitsKeep says no, so the computer sometimes fires at the keep
// although the shot is not expected to hit. kWallAfterAll does the same for each wall it
// considers.
constexpr int32_t kKeepAfterAll = 10;
constexpr int32_t kWallAfterAll = 5;

// Sort keys of the pieces.
constexpr int32_t kNinjaKey = 2;
constexpr int32_t kTunnelKey = 3;
constexpr int32_t kKeepStrikeKey = 4;
constexpr int32_t kDescending = 0;
constexpr int32_t kAscending = 1;
// This key belongs to the wall list's vSortByStrength, not to the piece lists sorted by the keys
// above.
constexpr int32_t kStrengthKey = 1;

// The attack steps, and callers of iEndTest, stop at once on either of these results; other values
// let the phase run on.
bool bDecided(int32_t result) { return result == kSiegeAttackerWins || result == kSiegeDefenderWins; }

bool bWatched() { return !gSiege.bPlayerNotInvolved(); }

void vComputerPause() {
  if (bWatched()) bWaitTicksOrInput(kFlashPause, false);
}

// Where the piece stands: its zone, or the open ground.
MSiegeZoneHandle pStandingZone(const MSiegePieceHandle& piece) {
  // A piece held by no zone counts as standing on the open ground, so callers can compare its
  // place with any zone without a none case.
  const MSiegeZoneHandle zone = gSiege.pZoneHoldingPiece(piece);
  return zone.bIsNone() ? gSiege.pOpenGroundZone() : zone;
}

// A piece that may still act this phase.
bool bMayAct(const MSiegePieceHandle& piece) {
  // The piece lists are taken before their loops begin, and earlier blows or moves can change a
  // piece, so the loops test this again just before they use one.
  return !piece.bIsNone() && piece->iSoldiers() > 0 && !piece->bHasActed() && !piece->bIsHeld();
}

// The pieces that may act and reach the zone (any zone for the none zone), sorted.
std::vector<MSiegePieceHandle> vPiecesReaching(const MSiegeZoneHandle& zone, int32_t key, int32_t order) {
  // The sorted handles are copied into a vector of their own, so a loop keeps its order while
  // pieces move, act or fall. The fill's count can exceed what the list holds, hence the smaller
  // of the two.
  MSiegePieceList list(kSiegePieceCount);
  const int32_t n = gSiege.iPiecesReaching(zone, list);
  list.vSortByKey(key, order);
  std::vector<MSiegePieceHandle> pieces;
  for (int32_t i = 0; i < std::min(n, list.iCount()); ++i) pieces.push_back(list.pAt(i));
  return pieces;
}

// The piece enters the zone through its first free corner cell unless it stands
// there already (a piece on a wall section stays on it); its old place is redrawn.
bool bEnterZone(MSiegeWindow& window, const MSiegeZoneHandle& zone, const MSiegePieceHandle& piece) {
  // On success the piece is left undrawn, and the caller must draw it once its blow is done or has
  // failed. Only a failed move draws it again here.
  window.vClearPieceArea(piece, false);
  if (pStandingZone(piece) == zone || window.bMoveToFreeCell(zone, piece, false)) return true;
  window.vDrawPiece(piece, false);
  return false;
}

// The piece acted: it is marked and drawn again, and the end test speaks.
int32_t iActed(MSiegeWindow& window, const MSiegePieceHandle& piece) {
  // Marked before drawing, so that the drawing already sees the piece as spent. The result of the
  // end test goes back to the caller, which has to check it with bDecided.
  piece->vSetActed();
  window.vDrawPiece(piece, false);
  return window.iEndTest();
}

}  // namespace

// --- The person's phases -------------------------------------------------------------------------

int32_t MSiegeWindow::iRunPersonPhase(int32_t phaseRole, bool defenderSide) {
  // The modal result and done flag are globals shared by successive phases, so they are reset
  // before the window runs and again afterwards. The result is copied out in between, or the last
  // reset would lose it.
  gModalResult = kNoModalResult;
  gModalDone = 0;
  vEnableInput();
  vSetRole(phaseRole);
  vOpen();
  const int32_t result = iRunModal();
  if (gSiege.bRepeatPhase()) {
    // Handed to the computer: the flag stays up so that the loop lets the computer
    // finish the phase. Taken back from it: the person has just played it.
    if (defenderSide ? gSiege.bDefenderByComputer() : gSiege.bAttackerByComputer()) {
      if (defenderSide) {
        gSiege.vSetDefenderByComputer();
      } else {
        gSiege.vSetAttackerByComputer();
      }
    } else {
      gSiege.vClearRepeatPhase();
    }
  }
  // Input is shut off again before the computer's side moves; iRunPersonPhase is what opens it for
  // the person.
  vDisableInput();
  gModalResult = kNoModalResult;
  gModalDone = 0;
  return result;
}

int32_t MSiegeWindow::iHumanDeployment(bool first) {
  if (first && !gSiege.bPlayerNotInvolved()) {
    vInfoMessage(sMessageText(kDeployMessage, nullptr, nullptr, nullptr, nullptr, nullptr), kNoSound);
    vWaitButtonsUp();
  }
  // The marks are switched off just for the modal phase and back on before vRedrawAll, so the full
  // redraw is made with them restored.
  gSiege.vMarkManned(false);
  const int32_t result = iRunPersonPhase(ROLE_DEPLOY, true);
  gSiege.vMarkManned(true);
  vRedrawAll();
  return result;
}

int32_t MSiegeWindow::iHumanCannon() {
  // The targets have to be marked before the modal phase opens; the redraw afterwards brings the
  // map back to its ordinary look.
  vMarkCannonTargets();
  const int32_t result = iRunPersonPhase(ROLE_CANNON, false);
  vRedrawAll();
  return result;
}

namespace {

// The call to arms of a person's phase, with its sound.
void vCallToArms(const char* text) {
  // The sound starts first and plays under the message. Waiting for the buttons to come up keeps
  // the click that closed the message from reaching the phase that follows, and the last wait lets
  // the sound finish.
  if (gSiege.bPlayerNotInvolved()) return;
  gAvMgr.bPlaySound(kAttackSound, 0, 1, 0);
  vInfoMessage(text, kNoSound);
  vWaitButtonsUp();
  gAvMgr.vWaitSound(kAttackSound, 0);
}

}  // namespace

int32_t MSiegeWindow::iHumanAttack(bool first) {
  if (first) vCallToArms(SJ("攻撃してください"));
  return iRunPersonPhase(ROLE_ATTACK, false);
}

int32_t MSiegeWindow::iHumanIntercept(bool first) {
  if (first) vCallToArms(SJ("迎撃してください"));
  return iRunPersonPhase(ROLE_INTERCEPT, true);
}

// This ends with the piece's area cleared and the piece not drawn, ready for the blow. When the
// player is not involved it does nothing at all.
void MSiegeWindow::vFlashPiece(const MSiegePieceHandle& piece) {
  if (gSiege.bPlayerNotInvolved()) return;
  vClearPieceArea(piece, true);
  vComputerPause();
  vClearPieceArea(piece, false);
}

void MSiegeWindow::vFlashPost(const MSiegePostHandle& post) {
  if (gSiege.bPlayerNotInvolved()) return;
  vDrawPost(post, true);
  vComputerPause();
  vDrawPost(post, false);
}

// --- Deployment and cannon -----------------------------------------------------------------------

int32_t iComputerDeployment(MSiegeWindow& window) {
  // Each rank is offered to pAutoDeployPost in turn, and a none handle means that rank changed no
  // post, so nothing is redrawn for it.
  for (int32_t rank = 0; rank < kSiegePostCount; ++rank) {
    const MSiegePostHandle post = gSiege.pAutoDeployPost(rank);
    if (!post.bIsNone()) window.vDrawPost(post, false);
  }
  return kSiegeGoesOn;
}

// One shot is fired per call, at the first target that qualifies: the keep, then a manned wall
// from the strongest down, then the next gate inward, with the keep again as the last resort.
// Whichever path is taken, the end test closes it.
int32_t iComputerCannon(MSiegeWindow& window) {
  window.vSetRole(ROLE_CANNON);
  window.vOpen();
  if (gSiege.bCannonHitsKeep() || bChance(kKeepAfterAll)) {
    window.bCannonAtKeep();
    return window.iEndTest();
  }
  MSiegeWallList walls(kSiegeWallCount);
  const int32_t n = gSiege.iMannedWalls(walls);
  walls.vSortByStrength(kStrengthKey, kDescending);
  for (int32_t i = 0; i < std::min(n, walls.iCount()); ++i) {
    const MSiegeWallHandle wall = walls.pAt(i);
    const MSiegeZoneHandle inner = gSiege.pInnerZone(gSiege.pZoneOfWall(wall));
    // With the gate inward of this wall already broken, the shot is kept for another target.
    if (!inner.bIsNone() && inner->pGate()->bIsBroken()) continue;
    if (!gSiege.bCannonHitsWall(wall) && !bChance(kWallAfterAll)) continue;
    window.bCannonAtWall(wall);
    return window.iEndTest();
  }
  // No wall was chosen. The gate inward of the frontier zone takes the shot, unless it is missing
  // or broken, in which case the keep does.
  const MSiegeGateHandle gate = gSiege.pInnerZone(gSiege.pFrontierZone())->pGate();
  if (gate.bIsNone() || gate->bIsBroken()) {
    window.bCannonAtKeep();
  } else {
    window.bCannonAtGate(gate);
  }
  return window.iEndTest();
}

// --- The attack ----------------------------------------------------------------------------------

int32_t iComputerAttack(MSiegeWindow& window, bool first) {
  // The steps run in the order of the table, from talks to blows. Each may end the siege, and
  // between them the repeat flag is tested, because the side can be handed over while the computer
  // is playing.
  window.vSetRole(ROLE_ATTACK);
  window.vOpen();
  if (first) window.vAnnounce(SJ("攻撃します"), kNoSound);
  using MStep = int32_t (*)(MSiegeWindow&);
  static constexpr MStep kSteps[] = {iComputerNegotiate,  iComputerSubvertPosts, iComputerAttackGate,
                                     iComputerAttackZone, iComputerChooseAttack, iComputerAttackWall};
  for (const MStep step : kSteps) {
    // A handover leaves the remaining steps and the regrouping undone, so the pieces stay where
    // the next player of the phase will find them.
    if (gSiege.bRepeatPhase()) return window.iEndTest();
    const int32_t result = step(window);
    if (bDecided(result)) return result;
  }
  if (gSiege.bRepeatPhase()) return window.iEndTest();
  vComputerRegroup(window);
  return kSiegeGoesOn;
}

// Walks the negotiators until one makes an offer. A negotiator is passed over only if the castle
// would refuse him and the skip test also holds; then the next one is tried.
int32_t iComputerNegotiate(MSiegeWindow& window) {
  MCommanderList negotiators(kSiegePieceCount);
  const int32_t n = gSiege.iNegotiatorCommanders(negotiators);
  for (int32_t i = 0; i < std::min(n, negotiators.iCount()); ++i) {
    if (gSiege.bRepeatPhase()) return kSiegeGoesOn;
    const MCommanderHandle negotiator = negotiators.pAt(i);
    if (!gSiege.bCastleAcceptsSurrender(negotiator) && gSiege.bTurnPercent(kSkipHopeless, negotiator->iNumber(), 1)) {
      continue;
    }
    // The piece is brought outside before the talk, and before it is marked as acted, since
    // vComputerWithdrawPiece leaves a piece that has acted where it is.
    const MSiegePieceHandle piece = pTalkingPiece(negotiator, true);
    vComputerWithdrawPiece(window, piece);
    if (gSiege.bNegotiateSurrender(negotiator)) {
      // The surrender is recorded with the battle manager before the win is returned, as the
      // return value alone does not tell it from a win by force.
      gBattleManager.vSetSurrendered();
      return kSiegeAttackerWins;
    }
    // A refusal costs the piece its action for the phase and its role as negotiator.
    piece->vSetActed();
    piece->vClearNegotiator();
    // One offer a turn: the castle has given its answer.
    return kSiegeGoesOn;
  }
  return kSiegeGoesOn;
}

// The list of post commanders only answers whether there is anyone to ask. The loop below reads
// the live posts instead, because a successful attempt empties a post and the next subverter must
// not ask the same man there.
int32_t iComputerSubvertPosts(MSiegeWindow& window) {
  MCommanderList postCommanders(kSiegePostCount);
  if (gSiege.iPostCommanders(postCommanders) == 0) return kSiegeGoesOn;
  MCommanderList subverters(kSiegePieceCount);
  const int32_t n = gSiege.iSubvertingCommanders(subverters);
  for (int32_t i = 0; i < std::min(n, subverters.iCount()); ++i) {
    if (gSiege.bRepeatPhase()) return kSiegeGoesOn;
    const MCommanderHandle subverter = subverters.pAt(i);
    for (int32_t j = 0; j < gSiege.posts.iCount(); ++j) {
      const MCommanderHandle target = gSiege.posts.pAt(j)->pCommander();
      if (target.bIsNone() || target->bIsDaimyo()) continue;
      if (!gSiege.bPostCommanderDefects(target, subverter->pHouse()) &&
          gSiege.bTurnPercent(kSkipHopeless, target->iNumber(), subverter->iNumber())) {
        continue;
      }
      const MSiegePieceHandle piece = pTalkingPiece(subverter, false);
      vComputerWithdrawPiece(window, piece);
      // A result of 1 means the keep went over or no garrison is left. A commander won over while
      // others still hold out gives 0, just like a refusal, so the subverter is spent in both
      // cases and makes no second attempt.
      if (gSiege.iTryWinOver(subverter, target) == 1) return kSiegeAttackerWins;
      piece->vSetActed();
      piece->vClearSubverter();
      break;
    }
  }
  return kSiegeGoesOn;
}

// Deals with pieces cut off from the open ground by a gate behind them. They are taken in
// ascending ninja order, the reverse of the other steps, and strike that gate from within.
int32_t iComputerAttackGate(MSiegeWindow& window) {
  const MSiegeZoneHandle open = gSiege.pOpenGroundZone();
  for (const MSiegePieceHandle& piece : vPiecesReaching(MSiegeZoneHandle(), kNinjaKey, kAscending)) {
    if (gSiege.bRepeatPhase()) return kSiegeGoesOn;
    if (!bMayAct(piece)) continue;
    const MSiegeZoneHandle zone = gSiege.pZoneHoldingPiece(piece);
    if (zone.bIsNone()) continue;
    const MSiegeGateHandle gate = gSiege.pBlockingGate(zone, open);
    if (gate.bIsNone()) continue;
    // Shut in: the piece goes to the gate's inner side, unless it already stands on
    // a corner cell there.
    const MSiegeZoneHandle gateZone = gSiege.pZoneOfGate(gate);
    // Being in the right zone is not enough: a piece there that stands on no corner cell still has
    // to move to one.
    const bool atGate = zone == gateZone && gSiege.pCellOfPiece(piece).x != -1;
    window.vClearPieceArea(piece, false);
    if (!atGate && !window.bMoveToFreeCell(gateZone, piece, true)) {
      window.vDrawPiece(piece, false);
      continue;
    }
    window.vFlashPiece(piece);
    // Only a blow that was really struck uses up the action; otherwise the piece remains available
    // to the later steps.
    if (window.bAttackGate(gate, piece, true, false, false)) piece->vSetActed();
    window.vDrawPiece(piece, false);
  }
  return kSiegeGoesOn;
}

// Handles only pieces standing on a wall section. They strike from there into the strongest zone
// near it and are not moved first.
int32_t iComputerAttackZone(MSiegeWindow& window) {
  for (const MSiegePieceHandle& piece : vPiecesReaching(MSiegeZoneHandle(), kNinjaKey, kDescending)) {
    if (gSiege.bRepeatPhase()) return kSiegeGoesOn;
    if (!bMayAct(piece)) continue;
    const MSiegeWallHandle wall = gSiege.pWallOfPiece(piece);
    if (wall.bIsNone()) continue;
    const MSiegeZoneHandle zone = gSiege.pStrongestNearZone(wall);
    if (zone.bIsNone()) continue;
    window.vFlashPiece(piece);
    if (!window.bAttackZone(zone, piece, false)) continue;
    const int32_t result = iActed(window, piece);
    if (bDecided(result)) return result;
  }
  return kSiegeGoesOn;
}

// Adds up the strikes of the best tunnellers, no more of them than the zone has cells, and
// compares the sum with the gate's defence. With two cells and strikes of 30, 25 and 20, only 55
// counts: a gate of 55 is worth the attempt, one of 56 is not.
bool bComputerTunnelWorthwhile(const MSiegeZoneHandle& zone, const MSiegeGateHandle& gate) {
  if (gate.bIsNone()) return false;
  MSiegePieceList tunnellers(kSiegePieceCount);
  // The list keeps what its capacity holds of the count the fill gives.
  const int32_t found = gSiege.iTunnelPieces(tunnellers);
  const int32_t n = std::min(found, tunnellers.iCount());
  if (n == 0) return false;
  tunnellers.vSortByKey(kTunnelKey, kDescending);
  int32_t sum = 0;
  for (int32_t i = 0; i < std::min(n, zone->iCellCount()); ++i) {
    const MSiegePieceHandle piece = tunnellers.pAt(i);
    // What each would strike through its tunnel, as the gate attack will count it.
    sum += gSiege.iGateStrike(piece, MSiege::bCommanderHasSword(piece->pCommander()));
  }
  return sum >= gate->iDefence();
}

// Works inward from the open ground. A zone is passed when the next gate is already broken or no
// piece can reach the zone; otherwise its pieces strike until that gate breaks. If it holds, the
// walk stops, and the keep is still tried with whatever pieces can reach zone 1.
int32_t iComputerChooseAttack(MSiegeWindow& window) {
  enum { kZone, kWall, kGate };
  MSiegeZoneHandle z = gSiege.pOpenGroundZone();
  // Each zone is walked once, inward.
  for (int32_t steps = 0; steps < kSiegeZoneCount && !z.bIsNone(); ++steps) {
    const MSiegeZoneHandle inner = gSiege.pInnerZone(z);
    if (inner.bIsNone()) break;
    const MSiegeGateHandle gate = inner->pGate();
    if (gate->bIsBroken()) {
      z = inner;
      continue;
    }
    const std::vector<MSiegePieceHandle> pieces = vPiecesReaching(z, kNinjaKey, kDescending);
    if (pieces.empty()) {
      z = inner;
      continue;
    }
    const bool tunnel = bComputerTunnelWorthwhile(z, gate);
    // If tunnelling can bring the gate down, the tunnellers go first so that they get the cells;
    // otherwise the ninja order stands.
    const std::vector<MSiegePieceHandle> order = tunnel ? vPiecesReaching(z, kTunnelKey, kDescending) : pieces;
    for (const MSiegePieceHandle& piece : order) {
      if (gSiege.bRepeatPhase()) return kSiegeGoesOn;
      if (!bMayAct(piece)) continue;
      // Worked out anew for each piece, since the blow before may have cleared the zone. A leader
      // waits until it is clear, unless his is the last piece of his commander.
      const bool zoneOpen = z->pPost()->iSoldiers() == 0 && !gSiege.bZoneDefended(z);
      if (piece->bIsLeader() && !gSiege.bLastPieceOfCommander(piece) && !zoneOpen) continue;
      if (iComputerMakeRoom(window, z, piece) == 0) break;
      if (!bEnterZone(window, z, piece)) continue;
      const MSiegeWallHandle w = gSiege.pStrongestWall(z, true);
      // The gate is the target only when nothing guards it. Post at 50 soldiers and a wall found:
      // the wall. Post at 50 and no wall: the zone itself. Post at 0 and a wall: the wall. Post at
      // 0 and no wall: the gate. A skilled tunneller goes under a manned post straight to the gate
      // when the tunnel is worthwhile.
      int32_t kind = kGate;
      bool underground = false;
      if (z->pPost()->iSoldiers() > 0) {
        if (MSiege::bCommanderHasTunnelSkill(piece->pCommander()) && tunnel) {
          underground = true;
        } else {
          kind = w.bIsNone() ? kZone : kWall;
        }
      } else if (!w.bIsNone()) {
        kind = kWall;
      }
      window.vFlashPiece(piece);
      bool done = false;
      if (kind == kZone) {
        done = window.bAttackZone(z, piece, false);
      } else if (kind == kWall) {
        done = gSiege.pZoneOfWall(w) == z && window.bAttackWall(w, piece, false);
      } else {
        done = window.bAttackGate(gate, piece, false, false, underground);
      }
      if (!done) {
        // bEnterZone and the flash left the piece undrawn, so it is put back on the map; it keeps
        // its action.
        window.vDrawPiece(piece, false);
        continue;
      }
      const int32_t result = iActed(window, piece);
      if (bDecided(result)) return result;
      // The pieces that have not acted yet are saved for the next zone inward.
      if (gate->bIsBroken()) break;
    }
    if (!gate->bIsBroken()) break;
    z = inner;
  }

  // The massed assault comes first and strikes only if it expects to take the keep. If it does not
  // win, the loop below sends the remaining pieces one by one to wear the keep down.
  if (iComputerAttackKeep(window) != 0) return kSiegeAttackerWins;
  const MSiegeZoneHandle first = gSiege.pZoneByNumber(1);
  const MSiegeKeepHandle keep = gSiege.pKeep();
  for (const MSiegePieceHandle& piece : vPiecesReaching(first, kNinjaKey, kDescending)) {
    if (gSiege.bRepeatPhase()) return kSiegeGoesOn;
    if (!bMayAct(piece)) continue;
    // A leader with other pieces of his commander left goes in only if his own strike would finish
    // the keep.
    if (piece->bIsLeader() && !gSiege.bLastPieceOfCommander(piece) &&
        gSiege.iPieceStrike(keep, piece) < keep->iDefence()) {
      continue;
    }
    if (iComputerMakeRoom(window, first, piece) == 0) break;
    if (!bEnterZone(window, first, piece)) continue;
    window.vFlashPiece(piece);
    if (!window.bAttackKeep(keep, piece, false, false)) {
      window.vDrawPiece(piece, false);
      continue;
    }
    const int32_t result = iActed(window, piece);
    if (bDecided(result)) return result;
  }
  return kSiegeGoesOn;
}

// Plans the whole assault before moving anyone, and returns 1 only when the keep's defence has
// reached 0. Any other end, including a handover, returns 0.
int32_t iComputerAttackKeep(MSiegeWindow& window) {
  const MSiegeZoneHandle first = gSiege.pZoneByNumber(1);
  const MSiegeKeepHandle keep = gSiege.pKeep();
  const MSiegePostHandle post = keep->pPost();
  const std::vector<MSiegePieceHandle> pieces = vPiecesReaching(first, kKeepStrikeKey, kDescending);
  if (pieces.empty()) return 0;
  // Those the keep's post would wipe out strike first (a leader is not sent to his
  // end), then as many survivors as zone 1 holds.
  std::vector<MSiegePieceHandle> doomed;
  std::vector<MSiegePieceHandle> survivors;
  for (const MSiegePieceHandle& piece : pieces) {
    // Gun pieces count as taking no loss. For the others, 100 soldiers facing a loss of 100 are
    // doomed, while a loss of 99 makes them survivors. A doomed leader joins neither group and
    // adds nothing to the sum.
    const int32_t loss = piece->bHasGuns() ? 0 : gSiege.iPostStrikeLoss(piece, post, false);
    if (loss >= piece->iSoldiers()) {
      if (!piece->bIsLeader()) doomed.push_back(piece);
    } else if (static_cast<int32_t>(survivors.size()) < first->iCellCount()) {
      survivors.push_back(piece);
    }
  }
  int32_t sum = 0;
  for (const auto* group : {&doomed, &survivors}) {
    for (const MSiegePieceHandle& piece : *group) sum += gSiege.iPieceStrike(keep, piece);
  }
  // If the expected strikes fall short, nobody is spent here: a total of 49 against a defence of
  // 50 calls the assault off.
  if (sum < keep->iDefence()) return 0;
  for (const auto* group : {&doomed, &survivors}) {
    for (const MSiegePieceHandle& piece : *group) {
      if (gSiege.bRepeatPhase()) return 0;
      if (piece->bHasActed() || piece->iSoldiers() <= 0) continue;
      // This leaves only the current group, so when the doomed find no room the survivors still
      // get their try.
      if (iComputerMakeRoom(window, first, piece) == 0) break;
      if (!bEnterZone(window, first, piece)) continue;
      window.vFlashPiece(piece);
      if (!window.bAttackKeep(keep, piece, false, true)) {
        window.vDrawPiece(piece, false);
        continue;
      }
      // The piece is marked and drawn without the end test; the keep's defence is read directly
      // instead.
      piece->vSetActed();
      window.vDrawPiece(piece, false);
      if (keep->iDefence() == 0) return 1;
    }
  }
  return 0;
}

// Uses the pieces still left on walls, zone by zone in list order, up to and including the first
// zone without a gate. Leaders are held back more strictly than in iComputerChooseAttack: being
// the last piece of a commander does not release one here.
int32_t iComputerAttackWall(MSiegeWindow& window) {
  for (int32_t i = 0; i < gSiege.zones.iCount(); ++i) {
    const MSiegeZoneHandle zone = gSiege.zones.pAt(i);
    const bool zoneOpen = zone->pPost()->iSoldiers() == 0 && !gSiege.bZoneDefended(zone);
    for (const MSiegePieceHandle& piece : vPiecesReaching(zone, kNinjaKey, kDescending)) {
      if (gSiege.bRepeatPhase()) return kSiegeGoesOn;
      if (!bMayAct(piece)) continue;
      if (piece->bIsLeader() && !zoneOpen) continue;
      if (iComputerMakeRoom(window, zone, piece) == 0) break;
      // Looked up again for each piece, because the blow before may have changed which wall is
      // strongest. With no wall left to strike, the zone is done.
      const MSiegeWallHandle wall = gSiege.pStrongestWall(zone, true);
      if (wall.bIsNone()) break;
      if (!bEnterZone(window, zone, piece)) continue;
      window.vFlashPiece(piece);
      if (gSiege.pZoneOfWall(wall) != zone || !window.bAttackWall(wall, piece, false)) {
        window.vDrawPiece(piece, false);
        break;
      }
      const int32_t result = iActed(window, piece);
      if (bDecided(result)) return result;
    }
    if (zone->pGate().bIsNone()) break;
  }
  return kSiegeGoesOn;
}

// Pieces that did not act go back to the open ground. Those on a wall section hold it, and those
// that acted are left in place by vComputerWithdrawPiece.
void vComputerRegroup(MSiegeWindow& window) {
  if (gSiege.pOpenGroundZone().bIsNone()) return;
  for (int32_t i = 0; i < gSiege.pieces.iCount(); ++i) {
    const MSiegePieceHandle piece = gSiege.pieces.pAt(i);
    if (gSiege.pWallOfPiece(piece).bIsNone()) vComputerWithdrawPiece(window, piece);
  }
}

// Returns 1 if the piece is already in the zone, a cell is free, or one could be freed by sending
// out an occupant that has not acted. That occupant keeps its action and can still be used later
// in the phase.
int32_t iComputerMakeRoom(MSiegeWindow& window, const MSiegeZoneHandle& zone, const MSiegePieceHandle& piece) {
  if (pStandingZone(piece) == zone || gSiege.pFreeCellOfZone(zone).x != -1) return 1;
  // Only a zone open to the outside can send one of its pieces out.
  if (!gSiege.pBlockingGate(zone, gSiege.pOpenGroundZone()).bIsNone()) return 0;
  for (int32_t c = 0; c < zone->iCellCount(); ++c) {
    const MPoint cell = zone->pCell(c);
    const MSiegePieceHandle occupant = gSiege.pPieceAt(cell.x, cell.y);
    if (cell.x == -1 || occupant.bIsNone() || occupant->bHasActed()) continue;
    // Without a free spot outside no occupant can leave, so the other cells are not tried. A move
    // that fails for one occupant only passes on to the next cell.
    const MSiegeSpotHandle spot = gSiege.pFreeSpot();
    if (spot.bIsNone()) return 0;
    window.vClearPieceArea(occupant, false);
    vComputerPause();
    if (!window.bMovePieceToward(spot->pPosition(), occupant, true)) {
      window.vDrawPiece(occupant, false);
      continue;
    }
    window.vDrawPiece(occupant, false);
    return 1;
  }
  return 0;
}

// Does nothing for a piece that is none, empty, spent, already outside or shut in by a gate, so
// callers need not test for these. The piece is set straight onto its spot, without the path that
// iComputerMakeRoom uses.
void vComputerWithdrawPiece(MSiegeWindow& window, const MSiegePieceHandle& piece) {
  const MSiegeZoneHandle open = gSiege.pOpenGroundZone();
  if (open.bIsNone() || piece.bIsNone() || piece->iSoldiers() <= 0 || piece->bHasActed()) return;
  const MSiegeZoneHandle zone = gSiege.pZoneHoldingPiece(piece);
  if (zone.bIsNone() || !gSiege.pBlockingGate(zone, open).bIsNone()) return;
  const MSiegeSpotHandle spot = gSiege.pFreeSpot();
  if (spot.bIsNone()) return;
  window.vClearPieceArea(piece, false);
  vComputerPause();
  piece->vSetPosition(spot->pPosition());
  window.vDrawPiece(piece, false);
}

// --- Interception --------------------------------------------------------------------------------

int32_t iComputerIntercept(MSiegeWindow& window, bool first) {
  window.vSetRole(ROLE_INTERCEPT);
  window.vOpen();
  if (first) window.vAnnounce(SJ("迎撃します"), kNoSound);
  MSiegePostList ready(kSiegePostCount);
  const int32_t found = gSiege.iReadyPosts(ready);
  const int32_t n = std::min(found, ready.iCount());
  if (n == 0) return kSiegeGoesOn;
  std::vector<MSiegePostHandle> posts;
  for (int32_t i = 0; i < n; ++i) posts.push_back(ready.pAt(i));
  for (const MSiegePostHandle& post : posts) {
    // Every blow spends an action, so a post runs out after at most its cap.
    while (!post->bIsSpent()) {
      const MSiegePieceHandle target = gSiege.pInterceptTarget(post);
      if (target.bIsNone()) break;
      window.vFlashPost(post);
      const MSiegeWallHandle wall = gSiege.pWallOfPiece(target);
      // An attacker on a wall section is struck through that wall, any other directly.
      const bool done = wall.bIsNone() ? window.bInterceptWithPost(target, post) : window.bInterceptStrike(wall, post);
      if (!done) break;
      post->iSpendAction();
    }
    // The end test runs once per post, after its last blow, and also for a post that found no
    // target.
    const int32_t result = window.iEndTest();
    if (bDecided(result)) return result;
  }
  return kSiegeGoesOn;
}
