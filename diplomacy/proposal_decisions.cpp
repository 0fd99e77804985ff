/*
 * Turns a proposal into a yes or no. Where a player rules the target house he is asked in a
 * question box; a computer house goes through a formula over the event, the envoy and, for some
 * kinds, the gift. Alliance, marriage and reinforcements share iProposalScore against different
 * thresholds, while submission, tribute and recommendation have tests of their own. The functions
 * only return the answer; nothing agreed is carried out here.
 */
#include "diplomacy/proposal_decisions.h"

#include <string>

#include "diplomacy/diplomatic_event.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/format.h"
#include "platform/sjis.h"
#include "platform/util.h"
#include "ui/message_box.h"
#include "ui/questions.h"
#include "world/court_rank.h"

namespace {

constexpr int32_t kSameAim = 50;
constexpr int32_t kHostility = 40;
constexpr int32_t kFriendshipCeiling = 85;
constexpr int32_t kFriendshipTop = 86;
constexpr int32_t kYesPicture = 289;
constexpr int32_t kNoPicture = 284;
constexpr uint16_t kAlreadyAiding = 25063;

bool bHuman(const MHouseHandle& house) { return bInUse(house) && house->bIsPlayer(); }

// The target house's answer, asked of its player with the envoy's house and the
// kind's name filled into the question.
bool bAsk(const char* format, const char* first, const char* second, const char* third = nullptr) {
  char question[256];
  if (third == nullptr) {
    iFormatText(question, format, first, second);
  } else {
    iFormatText(question, format, first, second, third);
  }
  return bAskYesNoDialog(question, SJ("対応選択"), kYesPicture, kNoPicture, false);
}

// A none house becomes an empty string, so the question formats still get a valid pointer.
const char* sHouseName(const MHouseHandle& house) { return house.bIsNone() ? "" : house->sName(); }

bool bTargetsEnvoyHouse(const MDiplomacyEvent& e) {
  return !e.counterpartHouse.bIsNone() && e.counterpartHouse->pTargetHouse() == e.envoyHouse;
}

// Both draws of a pair agree within a month; the mean still halves nothing away.
int32_t iRandomMean(const MDiplomacyEvent& e, int32_t standing) {
  return (e.iRandomTerm(standing) + e.iRandomTerm(standing)) / 2;
}

}  // namespace

int32_t iFriendshipTerm(const MDiplomacyEvent& e) {
  const MHouseHandle& E = e.envoyHouse;
  const MHouseHandle& T = e.counterpartHouse;
  if (E.bIsNone()) return 0;
  // With 20 alliance points, friendship 60 and head affinity 10 this gives (40 + 60 - 30) / 2 =
  // 35. Affinity weighs against the term: 0, 10 and 10 give -10, which ends as 0. Anything over 85
  // becomes 86.
  int32_t f = (2 * E->iAlliancePoints(T) + E->iFriendshipPercent(T) - 3 * E->iHeadAffinity(T)) / 2;
  if (f > kFriendshipCeiling) f = kFriendshipTop;
  if (f <= 0) f = 0;
  return f;
}

bool bShogunCase(const MDiplomacyEvent& e) {
  // Each none test stands before the dereference it guards and relies on && stopping at the first
  // false, so the order matters.
  return bInUse(e.envoyHouse) && e.envoyHouse->bHoldsShogunPost() && !e.envoyDaimyo.bIsNone() &&
         e.envoyDaimyo->bOfLineage42() && !e.counterpart.bIsNone() && e.counterpart->bEventFlag4();
}

int32_t iProposalScore(const MDiplomacyEvent& e, int32_t gold, const MTreasureHandle& treasure) {
  const MHouseHandle E = e.envoyHouse;
  const MHouseHandle T = e.counterpartHouse;
  const int32_t standing = MDiplomacyEvent::iEnvoyStanding(e.envoy);
  const int32_t sameAim = !T.bIsNone() && !E.bIsNone() && T->pTargetHouse() == E->pTargetHouse() ? kSameAim : 0;
  const int32_t hostility = bTargetsEnvoyHouse(e) ? kHostility : 0;
  const int32_t gift =
      static_cast<int32_t>(iSquareRoot(static_cast<uint32_t>(MDiplomacyEvent::iGiftValue(gold, treasure))));
  // Mean 40, envoy bonus 25, gift value 400 (root 20) and friendship 35 make 120: enough for
  // reinforcements at 110, not for marriage at 130. If the target house is aiming at the envoy's
  // house, 40 comes off and the 80 left fails even an alliance.
  int32_t score = sameAim + iRandomMean(e, standing) - hostility + MDiplomacyEvent::iEnvoyBonus(e.envoy) + gift +
                  iFriendshipTerm(e);
  if (bShogunCase(e)) score *= 2;
  return score;
}

bool bDecideProposal(const MDiplomacyEvent& e, int32_t threshold, int32_t gold, const MTreasureHandle& treasure) {
  if (bHuman(e.counterpartHouse)) {
    return bAsk(SJ("%sからの%s要請を受け入れますか？"), sHouseName(e.envoyHouse), e.sKindName());
  }
  // Strictly greater: a score of exactly 90 still refuses an alliance.
  return iProposalScore(e, gold, treasure) > threshold;
}

bool bDecideReinforcement(const MDiplomacyEvent& e, int32_t gold, const MTreasureHandle& treasure) {
  const MHouseHandle aided = e.counterpartHouse.bIsNone() ? MHouseHandle() : e.counterpartHouse->pAidedHouse();
  if (aided.bIsNone()) return bDecideProposal(e, kReinforcementThreshold, gold, treasure);
  // A computer house that already aids someone refuses before a score is made, whatever the gift.
  if (!bHuman(e.counterpartHouse)) return false;
  // A house already aiding another cannot take on a second: Yes only brings the
  // question back, until the player answers No.
  while (bAsk(SJ("%sからの%s要請を受け入れますか？"), sHouseName(e.envoyHouse), e.sKindName())) {
    if (bHuman(e.envoyHouse)) {
      vWarningMessage(sDiplomacyMessage(kAlreadyAiding, aided->pHead()), kRefuseSound);
    }
  }
  return false;
}

bool bDecideSubmission(const MDiplomacyEvent& e) {
  if (bHuman(e.counterpartHouse)) {
    return bAsk(SJ("%sからの%sに屈服しますか？"), sHouseName(e.envoyHouse), e.sKindName());
  }
  // The computer submits only to an envoy with the diplomacy skill; without one no chance is
  // drawn.
  if (e.envoy.bIsNone() || !e.envoy->bHasDiplomacySkill() || e.envoyHouse.bIsNone()) return false;
  return e.bRandomChance(e.envoyHouse->iSubmissionChance(e.counterpartHouse));
}

bool bDecideTribute(const MDiplomacyEvent& e, int32_t gold, const MTreasureHandle& treasure) {
  if (bHuman(e.counterpartHouse)) {
    return bAsk(SJ("%sからの%sを受け取りますか？"), sHouseName(e.envoyHouse), e.sKindName());
  }
  if (bShogunCase(e)) return true;
  const int32_t k = bTargetsEnvoyHouse(e) ? 12 : 10;
  const int32_t relation = e.envoyHouse.bIsNone() ? 0 : e.envoyHouse->iRelation(e.counterpartHouse);
  // Gift value 300 and envoy bonus 20 give 30 + 20 = 50. At relation 10 the bar is 80 - 30 = 50
  // and the tribute is refused; at relation 11 it is 47 and accepted. A hostile target divides by
  // 12, gets 45, and refuses there too.
  return MDiplomacyEvent::iGiftValue(gold, treasure) / k + MDiplomacyEvent::iEnvoyBonus(e.envoy) > 80 - 3 * relation;
}

bool bDecideRecommendation(const MDiplomacyEvent& e, const MCourtRankHandle& rank) {
  if (bHuman(e.counterpartHouse)) {
    return bAsk(SJ("%sから%sの%sを受けますか？"), sHouseName(e.envoyHouse), rank.bIsNone() ? "" : rank->sName(),
                e.sKindName());
  }
  if (bShogunCase(e)) return true;
  const int32_t t = bTargetsEnvoyHouse(e) ? 75 : 50;
  const int32_t standing = MDiplomacyEvent::iEnvoyStanding(e.envoy);
  return MDiplomacyEvent::iEnvoyBonus(e.envoy) + iRandomMean(e, standing) + iFriendshipTerm(e) > t;
}
