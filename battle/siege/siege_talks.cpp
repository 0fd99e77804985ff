// Talks across the walls: an attacking commander winning a post commander over
// (内応), and a negotiator offering the castle terms (開城交渉).
//
// A post commander who goes over passes through four places, each a chain of its
// own, so that at every step he stands in exactly one: from the defender chain back
// into the besieged castle (his post becomes an attacking piece), into the service
// of the attacking house at its capital, out of the capital's chain, and into the
// attacker chain for the rest of the siege.
#include <algorithm>

#include "battle/field/battle_manager.h"
#include "battle/siege/siege.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/sjis.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/month_random.h"
#include "ui/questions.h"
#include "world/game_state.h"

namespace {

constexpr uint16_t kAskToDefect = 28014;
constexpr uint16_t kRefusesToDefect = 28015;
constexpr uint16_t kRefusalReport = 28016;
constexpr uint16_t kAgreesToDefect = 28017;
constexpr uint16_t kLordCursesTraitor = 28018;
constexpr uint16_t kOfferToLord = 28024;
constexpr uint16_t kOfferWithoutLord = 28025;
constexpr uint16_t kOfferQuestion = 28026;
constexpr uint16_t kLordRefuses = 28027;
constexpr uint16_t kRefusedReport = 28028;
constexpr uint16_t kLordAccepts = 28029;
constexpr uint16_t kAcceptedReport = 28030;
constexpr uint16_t kKeepGoneOver = 28039;
constexpr uint16_t kGarrisonGone = 28040;

constexpr int32_t kNeverDefects = 96;
// Duty is 0..15; a larger stored value counts as 15 (one of 16 would divide by 0).
constexpr int32_t kMostDuty = 15;
constexpr int32_t kDefectorMerit = 5;
constexpr int32_t kSurrenderYesPicture = 289;
constexpr int32_t kSurrenderNoPicture = 284;

bool bPresent(const MCommanderHandle& c) { return !c.bIsNone() && c->bIsValid(); }

}  // namespace

// --- Winning over ------------------------------------------------------------------------------------

int32_t MSiege::iTryWinOver(const MCommanderHandle& attacker, const MCommanderHandle& postCommander) {
  const bool shown = !bPlayerNotInvolved();
  if (shown) {
    vSpeech(attacker, sMessageOfTwoCommandersCastles(kAskToDefect, attacker, postCommander, castle, MMessageCastle()),
            kAttackingSide);
  }
  const MHouseHandle house = attacker->pHouse();
  MSiegePostHandle post;
  for (int32_t i = 0; i < posts.iCount() && post.bIsNone(); ++i) {
    if (!postCommander.bIsNone() && posts.pAt(i)->pCommander() == postCommander) post = posts.pAt(i);
  }
  const MSiegePieceHandle piece = pFreePiece();
  if (piece.bIsNone() || post.bIsNone() || !bPostCommanderDefects(postCommander, house)) {
    if (shown) {
      vSpeech(postCommander,
              sMessageOfTwoCommandersCastles(kRefusesToDefect, postCommander, attacker, castle, MMessageCastle()),
              kDefendingSide);
      vInfoMessage(sMessageOfCommander(kRefusalReport, postCommander), kNoSound);
    }
    return 0;
  }

  const MCommanderHandle lord = pDefendingLord();
  if (shown) {
    vSpeech(postCommander, sMessageOfTwoCommanders(kAgreesToDefect, postCommander, house->pHead(), "", ""),
            kAttackingSide);
    if (!lord.bIsNone() && lord != postCommander) {
      vSpeech(lord, sMessageOfTwoCommanders(kLordCursesTraitor, lord, postCommander, "", ""), kDefendingSide);
    }
  }

  // Where the post stood decides where the new piece stands.
  const MSiegeWallHandle wall = pWallOfPost(post);
  const MSiegeZoneHandle zone = pZoneOfPost(post);
  const bool keepPost = !pKeepOfPost(post).bIsNone();
  vPostBecomesPiece(post, piece);

  const MCastleHandle capital = house->pCapital();
  postCommander->bEnterService(capital, postCommander->iLoyaltyOnJoining(house, 0), house->pHead(), -1);
  capital->bRemoveCommander(postCommander);
  postCommander->pSetCastle(capital);
  gBattleManager.vAddAttackerCommander(postCommander);

  if (!wall.bIsNone()) {
    piece->vSetPosition(wall->pPosition());
  } else if (!zone.bIsNone() && pFreeCellOfZone(zone).x != -1) {
    // From inside he opens the zone's gate to his new friends.
    piece->vSetPosition(pFreeCellOfZone(zone));
    const MSiegeGateHandle gate = zone->pGate();
    if (!gate.bIsNone() && !gate->bIsBroken()) vBreakGate(gate);
  } else if (keepPost) {
    piece->vSetPosition(keeps.pAt(0)->pPosition());
    if (shown) vInfoMessage(sMessageText(kKeepGoneOver, nullptr, nullptr, nullptr, nullptr, nullptr), kNoSound);
    return 1;
  } else {
    // A zone without a free corner cell, or a post that manned nothing the map
    // shows: he comes out to the open ground like any arriving piece.
    const MSiegeSpotHandle spot = pFreeSpot();
    if (!spot.bIsNone()) piece->vSetPosition(spot->pPosition());
  }

  if (iGarrisonCount() > 0) return 0;
  if (shown) vInfoMessage(sMessageText(kGarrisonGone, nullptr, nullptr, nullptr, nullptr, nullptr), kNoSound);
  return 1;
}

bool MSiege::bPostCommanderDefects(const MCommanderHandle& postCommander, const MHouseHandle& house) const {
  const MCommanderHandle p = postCommander;
  if (!bPresent(p) || house.bIsNone() || p->bIsDaimyo() || p->iLoyalty() >= kNeverDefects) return false;
  const MCommanderHandle lord = p->pLord();
  if (!lord.bIsNone() && lord->pHouse() == p->pHouse()) return false;
  const int32_t loyalty = p->iLoyalty();
  const int32_t duty = std::min(p->iDuty(), kMostDuty);
  const MHouseHandle led = pHouseOfAttackingLord(lord);
  int32_t chance = 0;
  if (led.bIsNone()) {
    chance = (100 - loyalty) / (duty + 3);
  } else if (led != house) {
    return false;
  } else {
    chance = (8 - p->iAffinityDistance(lord)) / (16 - duty) + (100 - loyalty) / (duty + 1);
  }
  return bCommanderPercent(chance, p);
}

void MSiege::vPostBecomesPiece(const MSiegePostHandle& post, const MSiegePieceHandle& piece) {
  if (post.bIsNone() || piece.bIsNone()) return;
  const MCommanderHandle c = post->pCommander();
  if (bPresent(c)) {
    // Out of the defender chain first: a person links into one chain at a time.
    gBattleManager.vRemoveDefenderCommander(c);
    castle->vAddCommander(c);
    c->iGainMerit(kDefectorMerit, false);
  }
  piece->vReset();
  const int32_t most = c->iMaxTroops() / 5;
  piece->iSetMaxSoldiers(most);
  piece->iSetMaxWounded(most);
  piece->iSetSoldiers(post->iSoldiers());
  piece->iSetWounded(0);
  if (post->bHasGuns()) piece->vSetGuns();
  piece->pSetMapUnit(MUnitHandle());
  piece->vSetActed();
  piece->vSetLeader();
  piece->pSetCommander(c);
  piece->pSetCastle(MCastleHandle());
  post->vEmpty(true);
}

MCommanderHandle MSiege::pDefendingLord() const {
  for (int32_t i = 0; i < posts.iCount(); ++i) {
    const MCommanderHandle c = posts.pAt(i)->pCommander();
    if (!c.bIsNone() && c->bIsDaimyo()) return c;
  }
  return keeps.pAt(0)->pPost()->pCommander();
}

MHouseHandle MSiege::pHouseOfAttackingLord(const MCommanderHandle& lord) const {
  if (lord.bIsNone()) return MHouseHandle();
  for (int32_t i = 0; i < pieces.iCount(); ++i) {
    const MSiegePieceHandle piece = pieces.pAt(i);
    if (piece->iSoldiers() <= 0) continue;
    const MCommanderHandle c = piece->pCommander();
    if (c == lord || c->pDaimyo() == lord) return c->pHouse();
  }
  return MHouseHandle();
}

// --- Surrender talks ---------------------------------------------------------------------------------

bool MSiege::bNegotiateSurrender(const MCommanderHandle& negotiator) {
  const bool shown = !bPlayerNotInvolved();
  const MCommanderHandle lord = pDefendingLord();
  if (shown) {
    const char* offer = lord.bIsNone() ? sMessageOfCommander(kOfferWithoutLord, negotiator)
                                       : sMessageOfTwoCommanders(kOfferToLord, negotiator, lord, "", "");
    vSpeech(negotiator, offer, kAttackingSide);
  }
  const bool accepted = bDefenderIsPlayer()
                            ? bAskYesNoDialog(sMessageOfCommander(kOfferQuestion, negotiator), SJ("開城交渉"),
                                              kSurrenderYesPicture, kSurrenderNoPicture, false)
                            : bCastleAcceptsSurrender(negotiator);
  if (shown) {
    vSpeech(lord, sMessageOfTwoCommanders(accepted ? kLordAccepts : kLordRefuses, lord, negotiator, "", ""),
            kDefendingSide);
    vInfoMessage(sMessageOfTwoCommanders(accepted ? kAcceptedReport : kRefusedReport, lord, negotiator, "", ""),
                 kNoSound);
  }
  return accepted;
}

bool MSiege::bCastleAcceptsSurrender(const MCommanderHandle& negotiator) const {
  const MHouseHandle owner = castle->pOwner();
  const int32_t r = attackerHouse->iRelation(owner);
  const int32_t a = attackerHouse->iHeadAffinity(owner);
  const int32_t s = iDefenceStrength();
  int32_t n = 0;
  for (int32_t i = 0; i < pieces.iCount(); ++i) {
    if (pieces.pAt(i)->iSoldiers() > 0) ++n;
  }
  // The computer is harder to talk round at the upper level and among its own.
  const int32_t m = gGameState.bHardLevel() || !bAttackerIsPlayer() ? 3 : 2;
  const int32_t v = (a - r + 15) * m + (25 - turn) * s - n;
  if (v >= 100) return false;
  if (v <= 0) return true;
  return !bCommanderPercent(v, negotiator);
}
