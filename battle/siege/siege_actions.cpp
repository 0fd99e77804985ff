// The actions of a siege, carried out on the siege window for the player and the
// computer alike: a piece moves, strikes the keep, a zone's post, a gate or a wall
// section's post, sets it burning, outwits its post, opens or cuts a gate; a post
// strikes a piece back; the player wins a post commander over or offers the castle
// terms. The numbers come from the siege's rules; this file orders them, shows them
// and applies them.
#include <algorithm>
#include <functional>

#include "battle/siege/siege_window.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/format.h"
#include "platform/sjis.h"
#include "ui/avmgr.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/picture_menu.h"
#include "ui/waits.h"
#include "units/unit.h"
#include "windows/commander_list_window.h"
#include "world/world.h"

namespace {

// The picture of each kind of action on the menu, in the order of ESiegeAction.
constexpr int32_t kActionPictures[] = {260, 251, 271, 256, 154};
// Room for the longest menu. A keep gives at most strike, damage, outwit and cancel, a gate
// strike, damage, open and cancel, so four of the five entries are used at the fullest.
constexpr int32_t kMenuEntries = 5;

constexpr int32_t kStrikeSound = 8;
constexpr int32_t kGateStrikeSound = 13;
constexpr int32_t kRuseSound = 25;
constexpr int32_t kSuccessSound = 4;
constexpr int32_t kFailureSound = 3;
constexpr int32_t kWarningSound = 3;
constexpr int32_t kLower = 10;
// The sword cuts from this far below the gate's top.
constexpr int32_t kSwordDrop = 30;

// A piece keeps seven tenths of the soldiers it loses to a post as wounded.
constexpr int32_t kWoundedTenths = 7;

// These numbers go to sMessageOfCommander together with the commander who speaks, or with the
// attacking head for the prompts of the talks.
constexpr uint16_t kZoneStrikeSpeech = 28041;
constexpr uint16_t kOutwittedSpeech = 28042;
constexpr uint16_t kFromWallSpeech = 28046;
constexpr uint16_t kTunnelSpeech = 28047;
constexpr uint16_t kNoGateFromWall = 28048;
constexpr uint16_t kGateOpenedSpeech = 28049;
constexpr uint16_t kWallStrikeSpeech = 28052;
constexpr uint16_t kGateHeldSpeech = 28054;
constexpr uint16_t kZonePostSpeech = 28055;
constexpr uint16_t kOnTakenWallSpeech = 28056;
constexpr uint16_t kPostSpeech = 28058;
constexpr uint16_t kNoPostCommanders = 28011;
constexpr uint16_t kPickSubverter = 28012;
constexpr uint16_t kPickSubverted = 28013;
constexpr uint16_t kNobodyToSend = 28020;
constexpr uint16_t kPickNegotiator = 28021;
constexpr uint16_t kGiveUp = 28022;

// The chooser's columns for commanders, as the garrison window shows them.
constexpr uint32_t kChooserColumns = 48736;
// A wall section has no defence to roll against, so this fixed value stands where the keep and the
// gates hand their own defence to bActionSucceeds.
constexpr int32_t kWallTarget = 100;

// Merit of the actions.
constexpr int32_t kMeritStrike = 0;
// Given when the keep's defence is 0 after the action, whatever became of its post.
constexpr int32_t kMeritKeep = 1;
constexpr int32_t kMeritGate = 2;
// Also given to a post commander whose blow leaves the struck piece without soldiers.
constexpr int32_t kMeritPostEmptied = 3;
constexpr int32_t kMeritSuccess = 4;

// True while the player has a side in this siege. Sounds and warnings that would hold up a siege
// between computer houses are tied to it.
bool bWatched() { return !gSiege.bPlayerNotInvolved(); }

// Where a piece stands for the moves: its zone, or the open ground when it stands
// on no corner cell and no wall section.
MSiegeZoneHandle pStandingZone(const MSiegePieceHandle& piece) {
  // The open ground stands in for a missing zone, so callers can compare zones and look for gates
  // on the way without a case of their own for none.
  const MSiegeZoneHandle zone = gSiege.pZoneHoldingPiece(piece);
  return zone.bIsNone() ? gSiege.pOpenGroundZone() : zone;
}

// The leader of the piece's unit; the piece's own commander for a piece without one.
MCommanderHandle pUnitLeader(const MSiegePieceHandle& piece) {
  const MUnitHandle unit = piece->pMapUnit();
  return !unit.bIsNone() && unit->bIsValid() ? unit->pLeader() : piece->pCommander();
}

// The piece loses soldiers to a post; seven tenths of those it really loses stay
// with it as wounded.
void vLoseToPost(const MSiegePieceHandle& piece, int32_t loss) {
  // The real loss is capped before the soldiers are taken off, since iSoldiers() is lower
  // afterwards. With 50 soldiers and a loss of 80, lost is 50 and 35 become wounded; with a loss
  // of 25 the division rounds down and 17 do.
  const int32_t lost = std::min(std::max(loss, 0), piece->iSoldiers());
  piece->iLoseSoldiers(loss);
  piece->iAddWounded(lost * kWoundedTenths / 10);
}

// The keep, zone point or wall section where the post stands.
MPoint pPostPlace(const MSiegePostHandle& post) {
  // The post must belong to a keep, a zone or a wall section, because the last lookup is used
  // without a check. The interceptions call bPostReaches first, which is true only for such a
  // post.
  const MSiegeKeepHandle keep = gSiege.pKeepOfPost(post);
  if (!keep.bIsNone()) return keep->pPosition();
  const MSiegeZoneHandle zone = gSiege.pZoneOfPost(post);
  if (!zone.bIsNone()) return zone->pPoint();
  return gSiege.pWallOfPost(post)->pPosition();
}

// The post reaches the pieces of its zone (a zone's post), of zones 1 and 2 (the
// keep's) or of its section's zone and the next outer one (a wall section's).
bool bPostReaches(const MSiegePostHandle& post, const MSiegePieceHandle& piece) {
  // A piece on the open ground has no zone here and is out of reach of the posts, so the tests
  // below can rely on a real zone.
  if (post.bIsNone()) return false;
  const MSiegeZoneHandle at = gSiege.pZoneHoldingPiece(piece);
  if (at.bIsNone()) return false;
  if (!gSiege.pKeepOfPost(post).bIsNone()) return at->iNumber() == 1 || at->iNumber() == 2;
  const MSiegeZoneHandle zone = gSiege.pZoneOfPost(post);
  if (!zone.bIsNone()) return zone == at;
  const MSiegeWallHandle wall = gSiege.pWallOfPost(post);
  return !wall.bIsNone() && gSiege.bIsNextZone(gSiege.pZoneOfWall(wall), at);
}

// The head of the attacking house, who speaks the prompts of the talks.
MCommanderHandle pAttackingHead() { return gSiege.pAttackerHouse()->pHead(); }

}  // namespace

// The piece carrying the mark of the talk may not be the piece of his unit's first
// section, when that section had nobody to fight.
MSiegePieceHandle pTalkingPiece(const MCommanderHandle& commander, bool negotiator) {
  // Finds the commander's piece that carries the mark asked for, the negotiator's or the
  // subverter's, and falls back to the piece the siege gives for him. The callers clear the mark
  // on the result and count it as having acted, so a wrong piece would leave the mark in place.
  for (int32_t i = 0; i < gSiege.pieces.iCount(); ++i) {
    const MSiegePieceHandle piece = gSiege.pieces.pAt(i);
    if (commander.bIsNone() || piece->pCommander() != commander) continue;
    if (negotiator ? piece->bCanNegotiate() : piece->bCanSubvert()) return piece;
  }
  return gSiege.pPieceOfCommander(commander);
}

// --- Reports -------------------------------------------------------------------------------------

void MSiegeWindow::vAnnounce(const char* text, int32_t sound) {
  // Returning here lets a siege without the player run on with no message to dismiss. Otherwise
  // the wait for released buttons follows the message, so that a press still held does not carry
  // over into the next step.
  if (gSiege.bPlayerNotInvolved()) return;
  vInfoMessage(text, sound);
  vWaitButtonsUp();
}

namespace {

// Formats a before-and-after report and shows it without a sound. The text with its numbers filled
// in has to fit the 160 bytes of the buffer; the keep's report, with three lines and six numbers,
// is the longest here.
template <typename... Args>
void vReport(MSiegeWindow& window, const char* format, const Args&... values) {
  char text[160];
  iFormatText(text, format, values...);
  window.vAnnounce(text, kNoSound);
}

}  // namespace

// --- The kind of action --------------------------------------------------------------------------

int32_t MSiegeWindow::iActionMenu(int32_t targetClass, int32_t* kinds, int32_t* pictures,
                                  const MSiegePostHandle& post) const {
  // Fills the two arrays side by side and returns how many entries they hold. Class 0 is the keep
  // or a wall section, class 1 a zone, class 2 a gate. A gate comes with an empty post handle,
  // which is why the class is tested before the post is touched.
  int32_t n = 0;
  const auto add = [&n, kinds, pictures](int32_t kind) {
    kinds[n] = kind;
    // The kind is itself the index, so a new action needs its picture at the same place in
    // kActionPictures, and kMenuEntries must leave room for it.
    pictures[n] = kActionPictures[kind];
    ++n;
  };
  add(ACTION_STRIKE);
  if (targetClass == 0 || targetClass == 2) add(ACTION_DAMAGE);
  if (targetClass == 2) add(ACTION_OPEN);
  // Outwitting needs a post that still has soldiers and is not held already. A zone whose post is
  // empty is thus left with the strike alone.
  if ((targetClass == 0 || targetClass == 1) && post->iSoldiers() > 0 && !post->bIsHeld()) add(ACTION_OUTWIT);
  // With a single entry there is nothing to choose, and iChooseAction strikes at once without
  // showing the menu.
  if (n > 1) add(ACTION_CANCEL);
  return n;
}

// Settles which action is carried out. The computer's choice comes in as a function so that its
// rule runs only when there is a real choice and the player is not the one making it.
int32_t MSiegeWindow::iChooseAction(int32_t targetClass, const MSiegePostHandle& post, bool byPlayer, bool strikeOnly,
                                    const std::function<int32_t()>& rule) {
  int32_t kinds[kMenuEntries] = {};
  int32_t pictures[kMenuEntries] = {};
  const int32_t n = iActionMenu(targetClass, kinds, pictures, post);
  // This comes before the player and the rule are asked, so a strike that is forced or the sole
  // entry cannot be cancelled.
  if (n == 1 || strikeOnly) return ACTION_STRIKE;
  if (!byPlayer) return rule();
  const int32_t kind = iRunPictureMenu(kinds, pictures, n);
  // A menu result outside the known kinds counts as cancel. The test relies on ACTION_STRIKE being
  // the lowest kind and ACTION_CANCEL the highest.
  return kind >= ACTION_STRIKE && kind <= ACTION_CANCEL ? kind : ACTION_CANCEL;
}

// --- Moves ---------------------------------------------------------------------------------------

bool MSiegeWindow::bMovePieceToward(const MPoint& point, const MSiegePieceHandle& piece, bool fromAnywhere) {
  // The result tells the caller whether it may go on, not whether the piece moved. The position is
  // set last, after the checks, so a refusal leaves the piece where it stood.
  if (piece.bIsNone()) return false;
  // A piece on a wall section stays there and counts as ready, since it attacks from the wall. The
  // player's own moves pass fromAnywhere as true and so can bring it down.
  if (!fromAnywhere && !gSiege.pWallOfPiece(piece).bIsNone()) return true;
  if (!gSiege.pPieceAt(point.x, point.y).bIsNone()) return false;
  MSiegeZoneHandle to = gSiege.pZoneOfPoint(point.x, point.y);
  if (to.bIsNone()) to = gSiege.pOpenGroundZone();
  // A gate on the way from the zone where the piece stands to the target zone stops the move.
  if (!gSiege.pBlockingGate(pStandingZone(piece), to).bIsNone()) return false;
  piece->vSetPosition(point);
  return true;
}

bool MSiegeWindow::bMoveToFreeCell(const MSiegeZoneHandle& zone, const MSiegePieceHandle& piece, bool fromAnywhere) {
  // Tested here as well as in bMovePieceToward, because otherwise a zone without a free cell would
  // turn away a piece that was going to stay on its wall.
  if (!fromAnywhere && !gSiege.pWallOfPiece(piece).bIsNone()) return true;
  const MPoint cell = gSiege.pFreeCellOfZone(zone);
  // An x of -1 means that the zone has no free corner cell.
  if (cell.x == -1) return false;
  return bMovePieceToward(cell, piece, fromAnywhere);
}

// --- A player's drop -----------------------------------------------------------------------------

int32_t MSiegeWindow::iClickAction(const MPoint& drop, const MSiegePieceHandle& piece) {
  // Tries the drop as a corner cell, a spot, a zone, a gate, the keep and a wall section, in that
  // order, and the first match decides. The result is 1 only when an attack took place; a plain
  // move returns 0. The old place is kept so that a declined attack can be undone.
  const MPoint before = piece->pPosition();
  // A piece that goes to stand somewhere first: into the zone unless it is there.
  const auto enter = [this, &piece](const MSiegeZoneHandle& zone) {
    // A piece already in the zone keeps its cell. One on a wall section passes without moving, and
    // the attack itself then decides whether it can be made from up there.
    return pStandingZone(piece) == zone || bMoveToFreeCell(zone, piece, false);
  };
  // An attack that did not take place leaves the piece where it was.
  const auto done = [&piece, &before](bool acted) {
    // Entering the zone has already moved the piece by the time the attack is refused or
    // cancelled, so the old position has to be put back here.
    if (!acted) piece->vSetPosition(before);
    return acted ? 1 : 0;
  };

  const MPoint cell = gSiege.pCornerCellAt(drop);
  if (cell.x != -1) {
    // Passing true lets a piece on a wall section climb down. The move's result is dropped,
    // because a refused move simply leaves the piece in place.
    bMovePieceToward(cell, piece, true);
    return 0;
  }
  const MSiegeSpotHandle spot = gSiege.pSpotAt(drop);
  if (!spot.bIsNone()) {
    MPoint to = spot->pPosition();
    // This has to come before the test for an occupied spot: the piece would find itself there and
    // be sent off to another free spot.
    if (bSamePoint(before, to)) return 0;
    if (!gSiege.pPieceAt(to.x, to.y).bIsNone()) {
      // A drop on an occupied spot goes to a free one instead, and to nowhere when none is left.
      const MSiegeSpotHandle free = gSiege.pFreeSpot();
      if (free.bIsNone()) return 0;
      to = free->pPosition();
    }
    bMovePieceToward(to, piece, true);
    return 0;
  }
  const MSiegeZoneHandle zone = gSiege.pZoneAt(drop);
  if (!zone.bIsNone()) {
    // A zone without defenders is nothing to attack, and this is tested first so that the piece
    // does not move for it.
    if (zone->pPost()->iSoldiers() <= 0 || !enter(zone)) return 0;
    return bAttackZone(zone, piece, true) ? 1 : 0;
  }
  const MSiegeGateHandle gate = gSiege.pGateAt(drop);
  if (!gate.bIsNone()) {
    const MSiegeZoneHandle gateZone = gSiege.pZoneOfGate(gate);
    // A broken gate is no target, and without the gate's zone the side the piece stands on could
    // not be told.
    if (gate->bIsBroken() || gateZone.bIsNone()) return 0;
    const MSiegeZoneHandle at = gSiege.pZoneHoldingPiece(piece);
    bool inside = false;
    bool tunnel = false;
    MSiegeZoneHandle stand;
    // Zone numbers grow outwards. For a gate of zone 2, a piece in zone 3 or on the open ground is
    // outside and strikes from zone 3, while one in zone 2 or 1 is inside and strikes from zone 2.
    if (at.bIsNone() || gateZone->iNumber() < at->iNumber()) {
      // Outside the gate: the piece strikes it from the zone beyond, which it passes
      // only under the ground while that zone's post is manned.
      stand = gSiege.pZoneByNumber(gateZone->iNumber() + 1);
      if (stand->pPost()->iSoldiers() > 0) {
        // The skill is looked for in the leader of the whole unit, not in the piece's own
        // commander, so the other pieces of a tunneller's unit can go under the ground too.
        if (!MSiege::bCommanderHasTunnelSkill(pUnitLeader(piece))) return 0;
        tunnel = true;
      }
    } else {
      inside = true;
      stand = gateZone;
    }
    if (stand.bIsNone() || !enter(stand)) return done(false);
    return done(bAttackGate(gate, piece, inside, true, tunnel));
  }
  const MSiegeKeepHandle keep = gSiege.pKeepAt(drop);
  if (!keep.bIsNone()) {
    // The keep is attacked from zone 1. A piece on a wall section passes this step unmoved, but
    // bAttackKeep then refuses it.
    if (!enter(gSiege.pZoneByNumber(1))) return done(false);
    return done(bAttackKeep(keep, piece, true, false));
  }
  const MSiegeWallHandle wall = gSiege.pWallAt(drop);
  if (!wall.bIsNone()) {
    // Without defenders on the section there is no attack, and the piece has not been moved yet.
    if (wall->pPost()->iSoldiers() <= 0) return 0;
    const MSiegeZoneHandle wallZone = gSiege.pZoneOfWall(wall);
    if (wallZone.bIsNone() || !enter(wallZone)) return done(false);
    return done(bAttackWall(wall, piece, true));
  }
  return 0;
}

// --- Attacks -------------------------------------------------------------------------------------

bool MSiegeWindow::bPieceOutwitRoll(const MSiegePieceHandle& piece, const MSiegePostHandle& post) {
  // The ruse is heard to its end before the outcome is rolled. Without the player the sound and
  // its wait are skipped, but the roll is made all the same.
  if (bWatched()) {
    gAvMgr.bPlaySound(kRuseSound, 0, 1, 0);
    gAvMgr.vWaitSound(kRuseSound, 0);
  }
  if (!gSiege.bOutwitPost(piece, post)) {
    vAnnounce(SJ("失敗しました"), kFailureSound);
    return false;
  }
  const MCommanderHandle guard = post->pCommander();
  // The fooled commander speaks before success is announced. Holding the post and giving merit are
  // left to the caller.
  gSiege.vSpeech(guard, sMessageOfCommander(kOutwittedSpeech, guard), kDefendingSide);
  vAnnounce(SJ("成功しました"), kSuccessSound);
  return true;
}

// Rolls for setting the target burning and announces the outcome. The target value is the defence
// of a keep or gate, or kWallTarget for a wall section; the damage itself is the caller's to
// apply.
bool MSiegeWindow::bPieceAttackRoll(const MSiegePieceHandle& piece, int32_t targetValue) {
  if (!gSiege.bActionSucceeds(piece, targetValue)) {
    vAnnounce(SJ("失敗しました"), kFailureSound);
    return false;
  }
  vAnnounce(SJ("成功しました"), kSuccessSound);
  return true;
}

// False means that no action took place, because it was refused or cancelled. True means that the
// piece has acted, even when its roll failed. The other attacks keep to the same meaning, and
// iClickAction relies on it.
bool MSiegeWindow::bAttackKeep(const MSiegeKeepHandle& keep, const MSiegePieceHandle& piece, bool byPlayer,
                               bool strikeOnly) {
  if (keep.bIsNone() || piece.bIsNone() || !gSiege.pWallOfPiece(piece).bIsNone()) return false;
  const MSiegePostHandle post = keep->pPost();
  const int32_t kind =
      iChooseAction(0, post, byPlayer, strikeOnly, [&keep, &piece] { return gSiege.iChooseKeepAction(keep, piece); });
  if (kind == ACTION_CANCEL) return false;
  vDrawPiece(piece, false);
  const MCommanderHandle c = piece->pCommander();
  // The strengths are taken before anything is applied: the report needs them beside the new ones,
  // and the merit has to know whether the post was manned at the start.
  const int32_t defence = keep->iDefence();
  const int32_t soldiers = piece->iSoldiers();
  const int32_t guards = post->iSoldiers();
  // The merit of a blow that did not take the keep: more for emptying its post.
  const auto merit = [&](int32_t otherwise) {
    if (keep->iDefence() == 0) return kMeritKeep;
    // With 40 guards brought down to 0 the merit is kMeritPostEmptied. With none at the start, or
    // some left over, it is the value passed in.
    return guards == 0 || post->iSoldiers() > 0 ? otherwise : kMeritPostEmptied;
  };
  if (kind == ACTION_DAMAGE) {
    vDamageAttemptEffect(piece, keep->pPosition(), true);
    if (bPieceAttackRoll(piece, defence)) {
      keep->vSetOngoingDamage();
      // This runs before the merit is worked out, which reads the defence afresh and so sees what
      // the damage has done.
      gSiege.vKeepDamage();
      gSiege.vAwardMerit(c, merit(kMeritSuccess));
    }
  } else if (kind == ACTION_OUTWIT) {
    if (bPieceOutwitRoll(piece, post)) {
      post->vSetHeld();
      gSiege.vAwardMerit(c, kMeritSuccess);
    }
  } else {
    if (piece->bHasGuns()) {
      vGunVolley(piece->pPosition(), keep->pPosition());
    } else {
      vStrikeEffect(keep->pPosition(), false, kStrikeSound);
    }
    // The three losses are worked out before the first is applied, so that neither side's loss
    // depends on the other's having been taken off already.
    const int32_t strike = gSiege.iPieceStrike(keep, piece);
    // Every blow at the keep is a fight with its post, as at the zones and walls.
    const int32_t postLoss = gSiege.iKeepAttackLoss(keep, piece);
    // Guns strike the keep from a distance and lose nobody to its post. At a zone this exemption
    // does not hold.
    const int32_t pieceLoss = piece->bHasGuns() ? 0 : gSiege.iPostStrikeLoss(piece, post, false);
    keep->iLowerDefence(strike);
    post->iLoseSoldiers(postLoss);
    vLoseToPost(piece, pieceLoss);
    if (gSiege.bAttackerIsPlayer()) {
      vReport(*this, SJ("防御度 : %d ---> %d\n攻撃部隊 : %d ---> %d\n防御拠点 : %d ---> %d"), defence, keep->iDefence(),
              soldiers, piece->iSoldiers(), guards, post->iSoldiers());
    }
    // The post has its losses by now, so the merit can tell whether this blow emptied it.
    gSiege.vAwardMerit(c, merit(kMeritStrike));
  }
  vAfterAction(piece, post);
  return true;
}

bool MSiegeWindow::bAttackZone(const MSiegeZoneHandle& zone, const MSiegePieceHandle& piece, bool byPlayer) {
  const MSiegePostHandle post = zone->pPost();
  if (zone.bIsNone() || piece.bIsNone() || post.bIsNone()) return false;
  const MSiegeWallHandle fromWall = gSiege.pWallOfPiece(piece);
  const bool onWall = !fromWall.bIsNone();
  // From a wall section a piece reaches only the zones that bIsNextZone allows for the section's
  // own zone.
  if (onWall && !gSiege.bIsNextZone(gSiege.pZoneOfWall(fromWall), zone)) return false;
  // Up on a wall the strike is the one action, so neither the menu nor the computer's rule is
  // asked.
  const int32_t kind = onWall ? ACTION_STRIKE : iChooseAction(1, post, byPlayer, false, [&zone, &piece] {
    return gSiege.iChooseZoneAction(zone, piece);
  });
  if (kind == ACTION_CANCEL) return false;
  vDrawPiece(piece, false);
  const MCommanderHandle c = piece->pCommander();
  if (kind == ACTION_OUTWIT) {
    if (bPieceOutwitRoll(piece, post)) {
      post->vSetHeld();
      gSiege.vAwardMerit(c, kMeritSuccess);
    }
  } else {
    gSiege.vSpeech(c, sMessageOfCommander(onWall ? kFromWallSpeech : kZoneStrikeSpeech, c), kAttackingSide);
    if (!onWall) {
      vStrikeEffect(zone->pPoint(), false, kStrikeSound);
    } else {
      vVolley(piece->pPosition(), zone->pPoint(), piece->bHasGuns(), MSiege::bCommanderHasFirePotSkill(c));
    }
    const int32_t soldiers = piece->iSoldiers();
    const int32_t guards = post->iSoldiers();
    // A blow from the wall is a volley, which the zone's post does not answer. On the ground the
    // piece pays for its attack, guns or not.
    const int32_t pieceLoss = onWall ? 0 : gSiege.iPostStrikeLoss(piece, post, false);
    const int32_t postLoss = gSiege.iZoneAttackLoss(zone, piece, onWall);
    post->iLoseSoldiers(postLoss);
    vLoseToPost(piece, pieceLoss);
    if (gSiege.bAttackerIsPlayer()) {
      vReport(*this, SJ("攻撃部隊 : %d ---> %d\n防御拠点 : %d ---> %d"), soldiers, piece->iSoldiers(), guards,
              post->iSoldiers());
    }
    gSiege.vAwardMerit(c, post->iSoldiers() > 0 ? kMeritStrike : kMeritPostEmptied);
  }
  vAfterAction(piece, post);
  return true;
}

bool MSiegeWindow::bAttackGate(const MSiegeGateHandle& gate, const MSiegePieceHandle& piece, bool fromInside,
                               bool byPlayer, bool throughTunnel) {
  if (gate.bIsNone() || piece.bIsNone()) return false;
  const MCommanderHandle c = piece->pCommander();
  // A gate cannot be attacked from a wall section. The refusal is spoken only in a siege the
  // player takes part in.
  if (!gSiege.pWallOfPiece(piece).bIsNone()) {
    if (bWatched()) vWarningMessage(sMessageOfCommander(kNoGateFromWall, c), kWarningSound);
    return false;
  }
  // Plain means in front of the gate, neither inside nor under the ground. Only then is there a
  // choice between striking, damaging and opening; the other two ways pass strikeOnly and go
  // straight to the blow.
  const bool plain = !fromInside && !throughTunnel;
  // A gate has no post of its own, so the handle is empty; the menu for class 2 does not look at
  // it.
  const int32_t kind = iChooseAction(2, MSiegePostHandle(), byPlayer, !plain,
                                     [&gate, &piece] { return gSiege.iChooseGateAction(gate, piece); });
  if (kind == ACTION_CANCEL) return false;
  vDrawPiece(piece, false);
  const int32_t defence = gate->iDefence();
  const MPoint at = gate->pPosition();
  if (kind == ACTION_DAMAGE) {
    vDamageAttemptEffect(piece, at, false);
    if (bPieceAttackRoll(piece, defence)) {
      gate->vSetOngoingDamage();
      gSiege.vGateDamage(gate);
      // The defence is read after the damage: a gate already down to 0 earns the merit of a fallen
      // gate, one still standing that of a success.
      gSiege.vAwardMerit(c, gate->iDefence() > 0 ? kMeritSuccess : kMeritGate);
      vDrawGateArea(gate);
    }
    return true;
  }
  bool opened = false;
  if (kind == ACTION_OPEN) {
    // A failed attempt still returns true, so the action is spent. A piece without a commander has
    // nobody to speak, and a plain announcement takes the place of his words.
    if (!gSiege.bOpenGateSucceeds(piece, defence)) {
      if (c.bIsNone()) {
        vAnnounce(SJ("開門に失敗しました"), kFailureSound);
      } else {
        gSiege.vSpeech(c, sMessageOfCommander(kGateHeldSpeech, c), kAttackingSide);
      }
      return true;
    }
    if (c.bIsNone()) {
      vAnnounce(SJ("開門に成功しました"), kSuccessSound);
    } else {
      gSiege.vSpeech(c, sMessageOfCommander(kGateOpenedSpeech, c), kAttackingSide);
    }
    opened = true;
  }
  // The swordmaster who leads his unit in person cuts the gate down with the sword.
  const bool sword = MSiege::bCommanderHasSword(c);
  // The cut needs a plain strike that the leader makes himself. The sword in another piece of his
  // unit, or in a blow from inside or by tunnel, does not count as one.
  const bool cut = plain && !opened && sword && piece->bIsLeader();
  if (cut) {
    gSiege.vSpeech(c, SJ("斬鉄剣"), kAttackingSide);
    vSwordEffect(MPoint(at.x, at.y + kSwordDrop));
  }
  if (throughTunnel) {
    gSiege.vSpeech(c, sMessageOfCommander(kTunnelSpeech, c), kAttackingSide);
    vTunnelEffect(piece->pPosition());
  }
  if (!cut) vStrikeEffect(at, true, kGateStrikeSound);
  // Any other blow of his: the sword's edge adds a fifth.
  const int32_t strike = opened || fromInside || cut ? defence : gSiege.iGateStrike(piece, sword);
  // A gate opened, struck from inside or cut down loses its whole defence: at 60 the strike is 60.
  // These cases thereby reach 0 and share the breaking below with an ordinary blow that wears the
  // gate down.
  gate->iLowerDefence(strike);
  // The gate is broken in the rules first and drawn afterwards, so that the screen shows it
  // fallen.
  if (gate->iDefence() == 0) {
    gSiege.vBreakGate(gate);
    vDrawGateArea(gate);
    vRedrawAll();
  }
  if (gSiege.bAttackerIsPlayer()) vReport(*this, SJ("防御度 : %d ---> %d"), defence, gate->iDefence());
  gSiege.vAwardMerit(c, gate->iDefence() > 0 ? kMeritStrike : kMeritGate);
  // With no post to settle, the empty handle leaves just the piece to be redrawn.
  vAfterAction(piece, MSiegePostHandle());
  return true;
}

bool MSiegeWindow::bAttackWall(const MSiegeWallHandle& wall, const MSiegePieceHandle& piece, bool byPlayer) {
  if (wall.bIsNone() || piece.bIsNone()) return false;
  const MSiegePostHandle post = wall->pPost();
  const MSiegeWallHandle fromWall = gSiege.pWallOfPiece(piece);
  const bool onWall = !fromWall.bIsNone();
  // From one wall section to another, the target's zone must be within reach of the zone of the
  // section on which the piece stands.
  if (onWall && !gSiege.bIsNextZone(gSiege.pZoneOfWall(fromWall), gSiege.pZoneOfWall(wall))) return false;
  const int32_t kind = onWall ? ACTION_STRIKE : iChooseAction(0, post, byPlayer, false, [&wall, &piece] {
    return gSiege.iChooseWallAction(wall, piece);
  });
  if (kind == ACTION_CANCEL) return false;
  vDrawPiece(piece, false);
  const MCommanderHandle c = piece->pCommander();
  const MPoint at = wall->pPosition();
  if (kind == ACTION_DAMAGE) {
    vDamageAttemptEffect(piece, at, false);
    if (bPieceAttackRoll(piece, kWallTarget)) {
      wall->vSetOngoingDamage();
      gSiege.vWallDamage(wall);
      // A section has no defence to bring to 0, so the state of its post after the damage decides
      // the merit.
      gSiege.vAwardMerit(c, post->iSoldiers() > 0 ? kMeritSuccess : kMeritPostEmptied);
    }
  } else if (kind == ACTION_OUTWIT) {
    if (bPieceOutwitRoll(piece, post)) {
      post->vSetHeld();
      gSiege.vAwardMerit(c, kMeritSuccess);
    }
  } else {
    const bool firePots = MSiege::bCommanderHasFirePotSkill(c);
    gSiege.vSpeech(c, sMessageOfCommander(onWall ? kFromWallSpeech : kWallStrikeSpeech, c), kAttackingSide);
    vVolley(piece->pPosition(), at, piece->bHasGuns(), firePots);
    const int32_t soldiers = piece->iSoldiers();
    const int32_t guards = post->iSoldiers();
    // Unlike the blows at the keep and the zones, the volley at a wall section takes no soldiers
    // from the attacking piece.
    post->iLoseSoldiers(gSiege.iWallAttackLoss(wall, piece));
    // Fire pots thrown with the arrows may set the section burning.
    if (post->iSoldiers() > 0 && !piece->bHasGuns() && firePots && gSiege.bActionSucceeds(piece, kWallTarget)) {
      // Reached only with the post still manned and a further roll won, so the blow and the fire
      // are decided apart. No damage is dealt at this moment, unlike the chosen damage action,
      // which calls vWallDamage at once.
      wall->vSetOngoingDamage();
    }
    if (gSiege.bAttackerIsPlayer()) {
      vReport(*this, SJ("攻撃部隊 : %d ---> %d\n防御拠点 : %d ---> %d"), soldiers, piece->iSoldiers(), guards,
              post->iSoldiers());
    }
    gSiege.vAwardMerit(c, post->iSoldiers() > 0 ? kMeritStrike : kMeritPostEmptied);
  }
  vAfterAction(piece, post);
  return true;
}

// --- Interceptions -------------------------------------------------------------------------------

bool MSiegeWindow::bDefenderClick(const MPoint& drop, const MSiegePostHandle& post) {
  // Turns the defender's click into a blow of the given post. A corner cell with a piece on it
  // comes first; an empty cell falls through to the wall test. False means that the post has not
  // struck.
  const MPoint cell = gSiege.pCornerCellAt(drop);
  if (cell.x != -1) {
    const MSiegePieceHandle piece = gSiege.pPieceAt(cell.x, cell.y);
    if (!piece.bIsNone()) return bInterceptWithPost(piece, post);
  }
  const MSiegeWallHandle wall = gSiege.pWallAt(drop);
  // The section counts as a target when its own post is unusable and a piece stands at its place.
  if (!wall.bIsNone() && wall->pPost()->bIsUnusable()) {
    const MPoint at = wall->pPosition();
    if (!gSiege.pPieceAt(at.x, at.y).bIsNone()) return bInterceptStrike(wall, post);
  }
  return false;
}

bool MSiegeWindow::bInterceptWithPost(const MSiegePieceHandle& piece, const MSiegePostHandle& post) {
  // Besides reach, the piece must still have soldiers. This check also makes sure that pPostPlace
  // below finds a place for the post.
  if (piece.bIsNone() || piece->iSoldiers() <= 0 || !bPostReaches(post, piece)) return false;
  const MSiegeZoneHandle zone = gSiege.pZoneOfPost(post);
  const bool fromZone = !zone.bIsNone();
  const MCommanderHandle c = post->pCommander();
  // He calls out at the first blow of the turn only.
  if (!c.bIsNone() && post->bActionsFull()) {
    gSiege.vSpeech(c, sMessageOfCommander(fromZone ? kZonePostSpeech : kPostSpeech, c), kDefendingSide);
  }
  const MPoint target = piece->pPosition();
  // A zone's post fights hand to hand with the pieces beside it, while the posts of the keep and
  // the walls shoot from where they stand.
  if (fromZone) {
    vStrikeEffect(target, false, kStrikeSound);
  } else {
    vVolley(pPostPlace(post), target, post->bHasGuns(), MSiege::bCommanderHasFirePotSkill(c));
  }
  const int32_t guards = post->iSoldiers();
  const int32_t soldiers = piece->iSoldiers();
  // The zone's post loses soldiers by the same rule as when the piece attacks it. A shooting post
  // loses none, and iPostStrikeLoss is told through its last argument which kind of blow it is.
  const int32_t postLoss = fromZone ? gSiege.iZoneAttackLoss(zone, piece, false) : 0;
  const int32_t pieceLoss = gSiege.iPostStrikeLoss(piece, post, !fromZone);
  post->iLoseSoldiers(postLoss);
  vLoseToPost(piece, pieceLoss);
  if (gSiege.bDefenderIsPlayer()) {
    vReport(*this, SJ("防御拠点 : %d ---> %d\n攻撃部隊 : %d ---> %d"), guards, post->iSoldiers(), soldiers,
            piece->iSoldiers());
  }
  gSiege.vAwardMerit(c, piece->iSoldiers() > 0 ? kMeritStrike : kMeritPostEmptied);
  vAfterAction(piece, post);
  return true;
}

bool MSiegeWindow::bInterceptStrike(const MSiegeWallHandle& wall, const MSiegePostHandle& post) {
  if (wall.bIsNone()) return false;
  const MPoint at = wall->pPosition();
  const MSiegePieceHandle piece = gSiege.pPieceAt(at.x, at.y);
  // The piece is looked up at the section's place, and reach goes by the zone that holds it there.
  if (piece.bIsNone() || piece->iSoldiers() <= 0 || !bPostReaches(post, piece)) return false;
  const MCommanderHandle c = post->pCommander();
  gSiege.vSpeech(c, sMessageOfCommander(kOnTakenWallSpeech, c), kDefendingSide);
  vVolley(pPostPlace(post), at, post->bHasGuns(), MSiege::bCommanderHasFirePotSkill(c));
  const int32_t soldiers = piece->iSoldiers();
  // Up on the wall nobody is carried off wounded.
  piece->iLoseSoldiers(gSiege.iPostStrikeLoss(piece, post, true));
  // The post shoots and loses nobody, so the report has the piece's line alone.
  if (gSiege.bDefenderIsPlayer()) vReport(*this, SJ("攻撃部隊 : %d ---> %d"), soldiers, piece->iSoldiers());
  gSiege.vAwardMerit(c, piece->iSoldiers() > 0 ? kMeritStrike : kMeritPostEmptied);
  vAfterAction(piece, post);
  return true;
}

// --- After an action -----------------------------------------------------------------------------

void MSiegeWindow::vAfterAction(const MSiegePieceHandle& piece, const MSiegePostHandle& post) {
  // vClearPieceArea does nothing when the player is not involved, so in that case the whole window
  // is drawn anew, provided it is on screen.
  if (gSiege.bPlayerNotInvolved() && bShown()) iRedrawRect(this, MRect(0, 0, rect.w, rect.h));
  if (!post.bIsNone()) {
    // An emptied post is settled before it is drawn, so that it appears in its new state.
    if (post->iSoldiers() == 0) post->vEmpty(false);
    vDrawPost(post, false);
  }
  if (piece.bIsNone()) return;
  // The ground under the piece is restored first and the piece drawn over it. A piece without
  // soldiers then leaves the field instead.
  vClearPieceArea(piece, false);
  if (piece->iSoldiers() > 0) {
    vDrawPiece(piece, false);
  } else {
    vPieceLeaves(piece);
  }
}

// Takes a piece off the field. When it is the leader of a unit, the unit's other pieces go first
// and his own last; the loss of an ordinary piece does not touch the rest.
void MSiegeWindow::vPieceLeaves(const MSiegePieceHandle& piece) {
  if (piece.bIsNone()) return;
  const MUnitHandle unit = piece->pMapUnit();
  if (piece->bIsLeader() && !unit.bIsNone()) {
    // Without their leader his unit's other troops leave the field with him.
    for (int32_t i = 0; i < gSiege.pieces.iCount(); ++i) {
      const MSiegePieceHandle other = gSiege.pieces.pAt(i);
      // The loop walks the pieces by index while their troops leave, so vReturnTroops must not
      // shorten or reorder the list.
      if (other != piece && other->pMapUnit() == unit) other->vReturnTroops();
    }
  }
  piece->vReturnTroops();
  vRedrawAll();
}

void MSiegeWindow::vClearPieceArea(const MSiegePieceHandle& piece, bool highlight) {
  if (gSiege.bPlayerNotInvolved() || piece.bIsNone()) return;
  layers[LAYER_PIECES] = 0;
  // Redraws whatever lies under the piece: its spot, its zone or its wall mark, in that order of
  // tests. A piece in none of these places gets just the final pass over the layers.
  const MSiegeSpotHandle spot = gSiege.pSpotOfPiece(piece);
  const MSiegeWallHandle wall = gSiege.pWallOfPiece(piece);
  if (!spot.bIsNone()) {
    vDrawSpot(spot);
  } else if (gSiege.pCellOfPiece(piece).x != -1) {
    vDrawZoneAtPoint(piece->pPosition());
  } else if (!wall.bIsNone()) {
    vDrawWallMark(wall, highlight);
  }
  vAllLayers();
}

// --- Winning over and negotiating ----------------------------------------------------------------

bool MSiegeWindow::bPlayerSubvert() {
  // Both lists are checked before the player is asked, so he does not pick a man to send when
  // there is no post commander to win over. Giving up either choice leaves the piece free to act.
  MCommanderList subverters(kSiegePieceCount);
  if (gSiege.iSubvertingCommanders(subverters) == 0) {
    vWarningMessage(sMessageOfCommander(kNobodyToSend, pAttackingHead()), kWarningSound);
    return false;
  }
  MCommanderList postCommanders(kSiegePostCount);
  if (gSiege.iPostCommanders(postCommanders) == 0) {
    vWarningMessage(sMessageOfCommander(kNoPostCommanders, pAttackingHead()), kWarningSound);
    return false;
  }
  const MCommanderHandle subverter = bPickSubverter(subverters);
  if (subverter.bIsNone()) return false;
  const MCommanderHandle target = bPickSubverted();
  if (target.bIsNone()) return false;
  const MSiegePieceHandle piece = pTalkingPiece(subverter, false);
  // The turn and the mark are spent before the attempt, so a failure costs as much as a success.
  // The piece is looked up first, while it still carries the mark that finds it.
  piece->vSetActed();
  piece->vClearSubverter();
  return gSiege.iTryWinOver(subverter, target) == 1;
}

// Asks until a commander is chosen or the player confirms that he gives up. The result is none
// only in the latter case.
MCommanderHandle MSiegeWindow::bPickSubverter(MCommanderList& candidates) {
  vInfoMessage(sMessageOfCommander(kPickSubverter, pAttackingHead()), kNoSound);
  for (;;) {
    const MCommanderHandle chosen = pChooseCommander(candidates, gWorld.currentHouse, 0, kChooserColumns, 0, "");
    if (!chosen.bIsNone()) return chosen;
    if (bAskYesNo(sMessageOfCommander(kGiveUp, pAttackingHead()))) return MCommanderHandle();
  }
}

// Lets the player pick the commander on the siege window itself, by running it once more in the
// role ROLE_PICK_POST.
MCommanderHandle MSiegeWindow::bPickSubverted() {
  vInfoMessage(sMessageOfCommander(kPickSubverted, pAttackingHead()), kNoSound);
  for (;;) {
    // The marks are set inside the loop because each run clears them; a player who declines to
    // give up needs them shown again.
    gSiege.vMarkSubvertible();
    vRedrawAll();
    // The role is restored after the run, since the window goes back to the phase that called this
    // pick.
    const int32_t savedRole = role;
    role = ROLE_PICK_POST;
    const int32_t number = iRunModal();
    // The pick ends its own run only: the phase's run goes on.
    gModalResult = kNoModalResult;
    gModalDone = 0;
    role = savedRole;
    gSiege.vClearMarks();
    vRedrawAll();
    // The number comes from the local copy, as the shared result has been reset by now. Zero, a
    // negative number or no result counts as no pick and leads to the question below.
    if (number > 0 && number != kNoModalResult) return gWorld.pCommander(number);
    if (bAskYesNo(sMessageOfCommander(kGiveUp, pAttackingHead()))) return MCommanderHandle();
  }
}

// None comes back in two cases: nobody can be sent, which is warned of at once, or the player
// confirms that he gives up.
MCommanderHandle MSiegeWindow::bPickNegotiator() {
  MCommanderList negotiators(kSiegePieceCount);
  if (gSiege.iNegotiatorCommanders(negotiators) == 0) {
    vWarningMessage(sMessageOfCommander(kNobodyToSend, pAttackingHead()), kWarningSound);
    return MCommanderHandle();
  }
  vInfoMessage(sMessageOfCommander(kPickNegotiator, pAttackingHead()), kNoSound);
  for (;;) {
    const MCommanderHandle chosen = pChooseCommander(negotiators, gWorld.currentHouse, 0, kChooserColumns, 0, "");
    if (!chosen.bIsNone()) return chosen;
    if (bAskYesNo(sMessageOfCommander(kGiveUp, pAttackingHead()))) return MCommanderHandle();
  }
}

bool MSiegeWindow::bPlayerNegotiate() {
  const MCommanderHandle negotiator = bPickNegotiator();
  if (negotiator.bIsNone()) return false;
  const MSiegePieceHandle piece = pTalkingPiece(negotiator, true);
  // As with winning over, the negotiator's turn and mark are used up before the outcome is known,
  // so refused terms are not offered again through the same mark.
  piece->vSetActed();
  piece->vClearNegotiator();
  return gSiege.bNegotiateSurrender(negotiator);
}
