/*
 * Plays out the proposals one house puts to another through an envoy: alliance, marriage, breaking
 * off, threat, tribute, reinforcements and recommendation for a court rank. The builders at the
 * end find the target and run a short-lived proposal object, whose bCheck holds the conditions and
 * whose vResolve holds the scene and its consequences. Where a gift is brought, iChooseGift fills
 * goldOffered and treasureOffered, which the decision and then vHandOverGift read, so the gift has
 * to be settled first. Words and reports depend on who is watching, but alliances, relations,
 * loyalty and merit change in any case. Figures that an outcome will alter, such as the alliance
 * points, are read before it is applied.
 */
#include "diplomacy/house_proposal.h"

#include <algorithm>
#include <string>

#include "diplomacy/diplomatic_actions.h"
#include "diplomacy/envoy_panel.h"
#include "diplomacy/proposal_decisions.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/commander_list.h"
#include "people/house.h"
#include "platform/sjis.h"
#include "platform/util.h"
#include "turn/event_pictures.h"
#include "ui/buttons.h"
#include "ui/message_box.h"
#include "ui/speech.h"
#include "units/unit.h"
#include "units/unit_types.h"
#include "windows/commander_list_window.h"
#include "windows/court_rank_list_window.h"
#include "world/court_rank.h"
#include "world/post.h"
#include "world/table_lists.h"
#include "world/treasure.h"
#include "world/world.h"

namespace {

// Messages of the exchange.
enum EProposalMessage : uint16_t {
  GIFT_QUESTION = 25000,
  GIFT_AMOUNT = 25001,
  GIFT_TREASURE_NOTICE = 25002,
  GIFT_OFFER_TREASURE = 25003,
  GIFT_OFFER_GOLD = 25004,
  GIFT_THANKS = 25005,
  RANK_CHOICE_NOTICE = 25006,
  GREETING = 25011,
  GREETING_ANSWER = 25014,
  ENVOY_THANKS = 25017,
  ENVOY_REGRET = 25018,
  REFUSED_REPORT = 25019,
  ALLIANCE_TOO_SOON = 25020,
  ALLIANCE_ASK = 25021,
  ALLIANCE_ASK_AGAIN = 25023,
  ALLIANCE_YES = 25025,
  ALLIANCE_NO = 25026,
  ALLIANCE_REPORT = 25027,
  ALLIANCE_RENEWED_REPORT = 25028,
  MARRIAGE_HEAD_MARRIED = 25029,
  MARRIAGE_NO_PRINCESS = 25030,
  MARRIAGE_HEAD_FEMALE = 25031,
  MARRIAGE_RELATED = 25032,
  MARRIAGE_CHOOSE_PRINCESS = 25034,
  MARRIAGE_ASK = 25036,
  MARRIAGE_ASK_ALLY = 25037,
  MARRIAGE_YES = 25038,
  MARRIAGE_NO = 25039,
  MARRIAGE_REPORT = 25040,
  BREAK_NOT_ALLIED = 25041,
  BREAK_SAY = 25042,
  BREAK_ANSWER = 25043,
  BREAK_LAST_WORD = 25044,
  BREAK_REPORT = 25045,
  BREAK_LIGHT_REPORT = 25046,
  BREAK_HEAVY_REPORT = 25047,
  THREAT_SAY = 25048,
  THREAT_YIELD = 25049,
  THREAT_RESIST = 25050,
  THREAT_RESIST_LAST_TWO = 25051,
  THREAT_RESIST_POST = 25052,
  THREAT_REPORT = 25053,
  THREAT_POLITICIAN = 25054,
  THREAT_ALLY_NOTICE = 25055,
  TRIBUTE_NOTHING = 25056,
  TRIBUTE_TREASURE = 25057,
  TRIBUTE_GOLD = 25058,
  TRIBUTE_YES = 25059,
  TRIBUTE_NO = 25060,
  FRIENDSHIP_REPORT = 25061,
  AID_NOT_ALLIED = 25062,
  AID_ALREADY = 25064,
  AID_REPLACE = 25065,
  AID_ASK = 25066,
  AID_YES = 25067,
  AID_NO = 25068,
  AID_REPORT = 25069,
  AID_LOST_REPORT = 25071,
  RECOMMEND_NO_RANK = 25072,
  RECOMMEND_TOO_LOW = 25073,
  RECOMMEND_ASK = 25078,
  RECOMMEND_YES = 25079,
  RECOMMEND_NO = 25080,
};

constexpr int32_t kMarriedAlliancePoints = 255;
constexpr int32_t kAllianceMonthsForNew = 18;
constexpr int32_t kMarriagePicture = 2648;
constexpr int32_t kPersonListCapacity = 744;
constexpr int32_t kRankListCapacity = 250;
constexpr int32_t kTreasureFirst = 1;
constexpr int32_t kTreasureLast = 200;
constexpr int32_t kHouseRecords = 64;
constexpr uint32_t kProposalGift = GIFT_GOLD | GIFT_TREASURE;

// A missing house counts as not human, so callers may pass a handle that may be empty.
bool bHuman(const MHouseHandle& house) { return bInUse(house) && house->bIsPlayer(); }

// Without one of the two persons the distance is 0 and has no effect on the formulas that subtract
// it.
int32_t iDistance(const MCommanderHandle& a, const MCommanderHandle& b) {
  return a.bIsNone() || b.bIsNone() ? 0 : a->iAffinityDistance(b);
}

// The grade of the first court rank the person holds, 0 without one.
int32_t iFirstRankGrade(const MCommanderHandle& person) {
  if (person.bIsNone()) return 0;
  const MCourtRankHandle rank = person->pCourtRankHeld(1);
  return bInUse(rank) ? rank->iGrade() : 0;
}

int32_t iValidHouses() {
  int32_t n = 0;
  // House records count from 1, so the last index is included. The threat uses the count to see
  // whether only two houses are left.
  for (int32_t i = 1; i <= kHouseRecords; ++i) {
    if (bInUse(gWorld.pHouse(i))) ++n;
  }
  return n;
}

// The target commander, or the head of the target castle's owner.
MCommanderHandle pTargetOf(const MCommanderHandle& person, const MCastleHandle& castle) {
  // A castle takes precedence: when one is given, the person is ignored.
  return castle.bIsNone() ? person : castle->pOwnerHead();
}

// Builds and runs one proposal; an envoy unit without a leader or a target without
// a house carries out nothing.
template <class Proposal>
int32_t iRunProposal(MUnit& unit, const MCommanderHandle& person, const MCastleHandle& castle) {
  const MCommanderHandle envoy = unit.pLeader();
  const MCommanderHandle target = pTargetOf(person, castle);
  // The handles are tested before their houses are read. The proposals then use both houses
  // without further tests, for instance in their bCheck, so this must pass before one is built.
  if (!bInUse(envoy) || !bInUse(target) || !bInUse(envoy->pHouse()) || !bInUse(target->pHouse())) return 0;
  Proposal proposal(envoy, target);
  return proposal.bRun();
}

}  // namespace

// --- The family -------------------------------------------------------------------------------

MHouseProposal::MHouseProposal(int32_t kindGiven, const MCommanderHandle& envoyGiven,
                               const MCommanderHandle& counterpartGiven)
    : MDiplomacyEvent(kindGiven, envoyGiven, counterpartGiven) {}

bool MHouseProposal::bEnvoyIsHuman() const { return bHuman(envoyHouse); }

// The result is false in every case, so that a bCheck can return it directly. A computer house's
// proposal fails without a word.
bool MHouseProposal::bRefuse(uint16_t message) const {
  if (bEnvoyIsHuman()) vWarningMessage(sDiplomacyMessage(message, envoy, counterpart), kRefuseSound);
  return false;
}

// Needs only bPresent, not a player on the envoy's side, so these lines can also be shown when a
// computer house sends the envoy.
void MHouseProposal::vSay(bool envoySpeaks, uint16_t message, const MCommanderHandle& first,
                          const MCommanderHandle& second) {
  if (!bPresent()) return;
  vShowSceneText(sDiplomacyMessage(message, first, second), envoySpeaks);
}

// Meant for the sending player alone, which is why it tests the envoy's house as well as bPresent.
void MHouseProposal::vReport(const char* text) const {
  if (bEnvoyIsHuman() && bPresent()) vInfoMessage(text, kNoSound);
}

void MHouseProposal::vOpenEnvoyScene() {
  vOpenScene();
  if (!bPresent()) return;
  vShowSceneText(sDiplomacyMessage(GREETING, envoy, counterpart, envoyDaimyo, envoy->pCastle()), true);
  vShowSceneText(sDiplomacyMessage(GREETING_ANSWER, counterpart, envoy, envoyDaimyo), false);
}

// Fills gold and treasure through the references and returns whether a gift was chosen. With speak
// false the offer and the thanks are left out, for proposals that have their own words for the
// gift.
bool MHouseProposal::iChooseGift(int32_t& gold, MTreasureHandle& treasure, uint32_t flags, bool speak) {
  const MGiftMessages messages{GIFT_QUESTION, GIFT_AMOUNT, GIFT_TREASURE_NOTICE};
  // The choice is made before bPresent is tested, because a computer house needs its gift settled
  // even when nothing is shown.
  const bool chosen = iChooseFromList(*this, gold, treasure, SJ("手土産選択"), messages, flags);
  if (!bPresent()) return chosen;
  // The panel is set even when no gift was chosen, so that it matches the current values.
  gEnvoyPanel.vSetGift(gold, treasure);
  if (!speak || !chosen) return chosen;
  if (bInUse(treasure)) {
    vShowSceneText(sDiplomacyMessage(GIFT_OFFER_TREASURE, envoy, counterpart, MCommanderHandle(), MCastleHandle(),
                                     treasure->sName()),
                   true);
  } else {
    vShowSceneText(
        sDiplomacyMessage(GIFT_OFFER_GOLD, envoy, counterpart, MCommanderHandle(), MCastleHandle(), nullptr, gold),
        true);
  }
  vSay(false, GIFT_THANKS, counterpart, envoy);
  return chosen;
}

// Gold goes from the envoy's unit to the capital of the other house, while a treasure goes to the
// counterpart himself. Gold comes first: with any gold in the gift, the treasure is not handed
// over.
void MHouseProposal::vHandOverGift(int32_t gold, const MTreasureHandle& treasure) {
  if (gold > 0) {
    if (bInUse(envoyUnit)) envoyUnit->iTakeMoney(gold);
    const MCastleHandle capital = counterpartHouse.bIsNone() ? MCastleHandle() : counterpartHouse->pCapital();
    if (bInUse(capital)) capital->iAddGold(gold);
  } else if (!treasure.bIsNone()) {
    treasure->vGiveTo(counterpart);
  }
}

// A daimyo who is his own envoy earns no merit.
void MHouseProposal::vGainMerit(int32_t n) {
  if (bInUse(envoy) && !envoy->bIsDaimyo()) envoy->iGainMerit(n, true);
}

// Does not touch the envoy's mission. Each proposal settles that itself after a refusal, as some
// end the mission and others may leave it standing.
void MHouseProposal::vRefuseProposal(bool lowerRelation) {
  vPlayRefuseSound();
  if (lowerRelation && !envoyHouse.bIsNone()) envoyHouse->iSubRelationBoth(counterpartHouse, 1);
  vReport(sDiplomacyMessage(REFUSED_REPORT, counterpart));
}

// The mission and the mark of the approach are separate, so both are cleared together.
void MHouseProposal::vClearMission() {
  if (!bInUse(envoyUnit)) return;
  envoyUnit->iSetMission(COMMAND_NONE, TARGET_NONE, 0, 0);
  envoyUnit->bClearDiplomaticApproach();
}

// The gold itself is not taken on a refusal. Gold in the offer keeps the mission and marks the
// approach, while an offer of nothing or of a treasure alone ends the mission.
void MHouseProposal::vAfterRefusedPaid(int32_t gold) {
  if (!bInUse(envoyUnit)) return;
  if (gold < 1) {
    vClearMission();
  } else {
    envoyUnit->bSetDiplomaticApproach();
  }
}

// --- Alliance ---------------------------------------------------------------------------------

bool MAllianceProposal::bCheck() {
  // An alliance can be renewed once it has less than 18 months to run: with 17 left the proposal
  // goes ahead, with 18 it is refused. Houses whose count is 0 pass as well.
  if (envoyHouse->iAllianceMonthsLeft(counterpartHouse) < kAllianceMonthsForNew) return true;
  return bRefuse(ALLIANCE_TOO_SOON);
}

void MAllianceProposal::vResolve() {
  vOpenEnvoyScene();
  // The result is not needed, because the proposal may also be made without a gift.
  iChooseGift(goldOffered, treasureOffered, kProposalGift, true);
  // Read before the alliance is concluded, and kept until the end, where it tells a renewal from a
  // new alliance in the report.
  const bool hadPoints = envoyHouse->iAlliancePoints(counterpartHouse) != 0;
  if (bPresent()) {
    vShowSceneText(sDiplomacyMessage(hadPoints ? ALLIANCE_ASK_AGAIN : ALLIANCE_ASK, envoy, counterpart,
                                     MCommanderHandle(), envoy->pCastle()),
                   true);
  }
  const bool accepted = bDecideProposal(*this, kAllianceThreshold, goldOffered, treasureOffered);
  if (accepted) {
    vSay(false, ALLIANCE_YES, counterpart, envoy);
    vSay(true, ENVOY_THANKS, envoy, counterpart);
    vPlayAcceptSound();
    envoyHouse->bConcludeAlliance(counterpartHouse);
    const int32_t relation = envoyHouse->iRelation(counterpartHouse);
    // The rise shrinks as the relation nears 31, where it becomes 0. With standing 80, distance 10
    // and relation 15 it is (40 - 10 + 8) * 16 / 500 = 1; with relation 0 it is 2.
    const int32_t rise = (iEnvoyStanding(envoy) / 2 - iDistance(envoy, counterpart) + 8) * (31 - relation) / 500;
    envoyHouse->iAddRelationBoth(counterpartHouse, rise);
    vResetUnitMissions(envoyHouse, counterpartHouse, COMMAND_ALLIANCE);
    vHandOverGift(goldOffered, treasureOffered);
    vGainMerit(10);
  } else {
    vSay(false, ALLIANCE_NO, counterpart, envoy);
    vSay(true, ENVOY_REGRET, envoy, counterpart);
    vRefuseProposal(true);
    vAfterRefusedPaid(goldOffered);
  }
  vCloseScene();
  // Waits until the scene is closed, so the outcome is kept in accepted.
  if (accepted) vReport(sDiplomacyMessage(hadPoints ? ALLIANCE_RENEWED_REPORT : ALLIANCE_REPORT, envoy, counterpart));
}

// --- Marriage ---------------------------------------------------------------------------------

bool MMarriageProposal::bCheck() {
  // The order of these tests decides which reason a player is given when several apply.
  if (!counterpart->bHasNoSpouse()) return bRefuse(MARRIAGE_HEAD_MARRIED);
  // The princesses the chooser offers must be there as well as the head's count
  // says, or a player would be shown an empty chooser that cannot be left.
  MCommanderList princesses(kPersonListCapacity);
  if (envoyHouse->iHeadPrincessCount(kHeadPrincessesToMarry) == 0 ||
      princesses.iSelectPrincessesFor(envoyDaimyo, kPrincessesToMarry) <= 0) {
    return bRefuse(MARRIAGE_NO_PRINCESS);
  }
  if (counterpart->bIsFemale()) return bRefuse(MARRIAGE_HEAD_FEMALE);
  if (counterpart->bIsRelatedTo(envoyDaimyo)) return bRefuse(MARRIAGE_RELATED);
  return true;
}

// A computer house takes the first suitable princess and may end up with none, which is why
// vResolve tests the handle before using it.
void MMarriageProposal::vChoosePrincess() {
  if (!bEnvoyIsHuman()) {
    princess = envoyHouse->pFirstPrincessForMarriage();
    return;
  }
  MCommanderList princesses(kPersonListCapacity);
  princesses.iSelectPrincessesFor(envoyDaimyo, kPrincessesToMarry);
  // There is no way to call the choice off: closing the chooser without a princess brings it up
  // again. This relies on bCheck having found at least one.
  while (!bInUse(princess)) {
    if (bPresent()) vInfoMessage(sDiplomacyMessage(MARRIAGE_CHOOSE_PRINCESS, envoy, counterpart), kNoSound);
    princess = pChoosePrincess(princesses, envoyHouse, 0, 0, 0, gEmptyText);
  }
}

void MMarriageProposal::vResolve() {
  vOpenEnvoyScene();
  // The princess is chosen before the request is spoken, because that line and the answers name
  // her.
  vChoosePrincess();
  iChooseGift(goldOffered, treasureOffered, kProposalGift, true);
  const bool hasPoints = envoyHouse->iAlliancePoints(counterpartHouse) != 0;
  if (bPresent()) {
    vShowSceneText(sDiplomacyMessage(hasPoints ? MARRIAGE_ASK_ALLY : MARRIAGE_ASK, envoy, counterpart, princess), true);
  }
  const bool accepted = bDecideProposal(*this, kMarriageThreshold, goldOffered, treasureOffered);
  if (accepted) {
    if (bPresent()) {
      vShowSceneText(sDiplomacyMessage(MARRIAGE_YES, counterpart, envoy, princess), false);
      vShowSceneText(sDiplomacyMessage(ENVOY_THANKS, envoy, counterpart), true);
      vShowPictureBox(kMarriagePicture, true);
    }
    vPlayAcceptSound();
    envoyHouse->bConcludeMarriage(counterpartHouse);
    envoyHouse->iAddAlliancePointsBoth(counterpartHouse, kMarriedAlliancePoints);
    // The tie is set from both sides, so that each of the two leads to the other. Without a
    // princess it is skipped, though the houses are still joined.
    if (bInUse(princess)) {
      princess->pSetSpouse(counterpart);
      counterpart->pSetSpouse(princess);
    }
    const int32_t relation = envoyHouse->iRelation(counterpartHouse);
    // The envoy's full standing counts here and the divisor is smaller, so a marriage brings the
    // houses closer than an alliance does. Standing 80, distance 10 and relation 15 give 78 * 16 /
    // 300 = 4, against 1 for an alliance.
    const int32_t rise = (iEnvoyStanding(envoy) - iDistance(envoy, counterpart) + 8) * (31 - relation) / 300;
    envoyHouse->iAddRelationBoth(counterpartHouse, rise);
    // The marriage also adds alliance points, so missions for an alliance between these houses are
    // reset along with those for a marriage.
    vResetUnitMissions(envoyHouse, counterpartHouse, COMMAND_ALLIANCE);
    vResetUnitMissions(envoyHouse, counterpartHouse, COMMAND_MARRIAGE);
    vHandOverGift(goldOffered, treasureOffered);
    vGainMerit(15);
  } else {
    // Shown directly rather than through vSay, which has room for two persons and not for the
    // princess.
    if (bPresent()) vShowSceneText(sDiplomacyMessage(MARRIAGE_NO, counterpart, envoy, princess), false);
    vSay(true, ENVOY_REGRET, envoy, counterpart);
    vRefuseProposal(true);
    vAfterRefusedPaid(goldOffered);
  }
  vCloseScene();
  if (accepted) vReport(sDiplomacyMessage(MARRIAGE_REPORT, envoy, counterpart));
}

// --- Breaking off an alliance -----------------------------------------------------------------

bool MBreakOffProposal::bCheck() {
  // Alliance points other than 0 are what counts as an alliance here.
  if (envoyHouse->iAlliancePoints(counterpartHouse) != 0) return true;
  return bRefuse(BREAK_NOT_ALLIED);
}

void MBreakOffProposal::vResolve() {
  vOpenEnvoyScene();
  // Must be read before bEndAlliance: the loss of loyalty and the choice of report both depend on
  // how strong the alliance was.
  const int32_t points = envoyHouse->iAlliancePoints(counterpartHouse);
  vSay(true, BREAK_SAY, envoy, counterpart);
  vSay(false, BREAK_ANSWER, counterpart, envoy);
  vSay(true, BREAK_LAST_WORD, envoy, counterpart);
  // The alliance ends whoever watches: only the words above need a player.
  vPlayAcceptSound();
  MCommanderList persons(kPersonListCapacity);
  persons.iSelect(kWholeHouse, envoyHouse, 0);
  for (int32_t i = 0; i < persons.iCount(); ++i) {
    const MCommanderHandle person = persons.pAt(i);
    // The list covers the whole house, so the daimyo is passed over here.
    if (!bInUse(person) || person->bIsDaimyo()) continue;
    // Dutiful men, and those far from their daimyo in affinity, resent the breach more, and a
    // strong alliance makes it worse. The 9 rounds up: duty 10, distance 5 and 9 points give (135
    // + 9) / 10 = 14.
    person->iLowerLoyalty(((person->iDuty() + iDistance(person, envoyDaimyo)) * points + 9) / 10);
  }
  envoyHouse->bEndAlliance(counterpartHouse);
  // A respected envoy who is close to the counterpart softens the blow. Standing 80 and distance
  // 10 cost 20 - 38 / 2 = 1, while standing 40 and distance 20 cost 20 - 8 / 2 = 16.
  envoyHouse->iSubRelationBoth(counterpartHouse,
                               20 - (iEnvoyStanding(envoy) / 2 - iDistance(envoy, counterpart) + 8) / 2);
  vResetUnitMissions(envoyHouse, counterpartHouse, COMMAND_BREAK_ALLIANCE);
  vGainMerit(10);
  vCloseScene();
  if (bEnvoyIsHuman()) {
    vReport(sDiplomacyMessage(BREAK_REPORT, envoy, counterpart));
    // Ten points or more call for the heavy report.
    vReport(sDiplomacyMessage(points > 9 ? BREAK_HEAVY_REPORT : BREAK_LIGHT_REPORT, envoy, counterpart));
  }
}

// --- Threat -----------------------------------------------------------------------------------

void MThreatProposal::vResolve() {
  vOpenEnvoyScene();
  vSay(true, THREAT_SAY, envoy, counterpart);
  if (bDecideSubmission(*this)) {
    vSay(false, THREAT_YIELD, counterpart, envoy);
    vSay(true, ENVOY_THANKS, envoy, counterpart);
    // The scene and the report come before bSubmitTo, so that their texts are made while the other
    // house still stands as it was.
    vCloseScene();
    vReport(sDiplomacyMessage(THREAT_REPORT, envoy, counterpart));
    vPlayAcceptSound();
    counterpartHouse->bSubmitTo(envoyHouse);
    vGainMerit(20);
    vClearMission();
    // Everything below deals with a refusal only.
    return;
  }
  // The post decides both the wording of the refusal and whether the threatened house may strike
  // back.
  const MPostHandle post = counterpartHouse->pPostHeld();
  const bool holdsPost = bInUse(post);
  if (bPresent()) {
    // The answer for the last two houses comes before the one that names a post, so it is used
    // even when the counterpart's house holds one.
    if (iValidHouses() == 2) {
      vShowSceneText(sDiplomacyMessage(THREAT_RESIST_LAST_TWO, counterpart, envoy), false);
    } else if (!holdsPost) {
      vShowSceneText(sDiplomacyMessage(THREAT_RESIST, counterpart, envoy), false);
    } else {
      vShowSceneText(
          sDiplomacyMessage(THREAT_RESIST_POST, counterpart, envoy, MCommanderHandle(), MCastleHandle(), post->sName()),
          false);
    }
  }
  vSay(true, ENVOY_REGRET, envoy, counterpart);
  vCloseScene();
  vRefuseProposal(true);
  // Only a house with a post may turn on the one that threatened it: in half the cases, or in a
  // quarter if that house holds a post too. Without a post no draw is made.
  if (holdsPost && bRandomChance(bInUse(envoyHouse->pPostHeld()) ? 25 : 50)) {
    counterpartHouse->pSetTargetHouse(envoyHouse);
  }
  // Threatening an ally costs more than the usual refusal. The relation and the retainers' loyalty
  // both suffer, on top of the point vRefuseProposal has already taken.
  if (envoyHouse->bIsAlliedWith(counterpartHouse)) {
    const int32_t relation = envoyHouse->iRelation(counterpartHouse);
    // About half of the relation is lost, rounded up, but at least 2: a relation of 9 loses 5, and
    // one of 2 loses 2.
    envoyHouse->iSubRelationBoth(counterpartHouse, std::max(2, (relation + 1) / 2));
    const int32_t points = envoyHouse->iAlliancePoints(counterpartHouse);
    MCommanderList retainers(kPersonListCapacity);
    retainers.iSelect(kRetainersOfHouse, envoyHouse, 0);
    // This is the distance between the envoy and his daimyo, the same for every retainer, so it is
    // worked out once before the loop.
    const int32_t distance = iDistance(envoy, envoyDaimyo);
    for (int32_t i = 0; i < retainers.iCount(); ++i) {
      const MCommanderHandle person = retainers.pAt(i);
      // Duty 10, distance 6 and 20 points give (10 - 6 + 8) * 20 / 10 = 24. A large distance can
      // make the result negative, and the test below keeps that from reaching iLowerLoyalty.
      const int32_t loss = (person->iDuty() - distance + 8) * points / 10;
      if (loss > 0) person->iLowerLoyalty(loss);
    }
    if (envoyHouse->bIsAlliedWith(counterpartHouse) && bPresent()) {
      const MCommanderHandle politician = envoyHouse->pBestPoliticianIfAtLeast(0);
      if (bInUse(politician)) {
        vShowSpeech(politician, sDiplomacyMessage(THREAT_POLITICIAN, politician, envoyDaimyo), SPEECH_PAUSE_FIRST,
                    kSpeechDefault, kSpeechDefault, SPEECH_TAIL_LEFT, SPEECH_ANCHOR_TOP_LEFT, MRect());
        vInfoMessage(sDiplomacyMessage(THREAT_ALLY_NOTICE, politician, envoyDaimyo), kNoSound);
      }
    }
  }
  // A threat ends the mission whichever way it is answered.
  vClearMission();
}

// --- Tribute ----------------------------------------------------------------------------------

bool MTributeProposal::bCheck() {
  // There must be something to give: gold carried by the unit, or a treasure owned by the daimyo.
  // vResolve relies on this when it asks for a gift with GIFT_REQUIRED.
  const bool gold = bInUse(envoyUnit) && envoyUnit->iMoney() > 0;
  if (gold || envoyDaimyo->bOwnsTreasureInRange(kTreasureFirst, kTreasureLast)) return true;
  return bRefuse(TRIBUTE_NOTHING);
}

void MTributeProposal::vResolve() {
  vOpenEnvoyScene();
  // A tribute cannot go without a gift, unlike the other proposals. Computer houses get the extra
  // flag for cheap treasures, while a player has the plain choice.
  const uint32_t flags = GIFT_REQUIRED | kProposalGift | (bEnvoyIsHuman() ? 0u : GIFT_CHEAP_TREASURES);
  // The usual words of offering are switched off, because the tribute lines below name the gift
  // themselves.
  iChooseGift(goldOffered, treasureOffered, flags, false);
  if (bPresent()) {
    if (goldOffered == 0) {
      vShowSceneText(sDiplomacyMessage(TRIBUTE_TREASURE, envoy, counterpart, MCommanderHandle(), MCastleHandle(),
                                       bInUse(treasureOffered) ? treasureOffered->sName() : nullptr),
                     true);
    } else {
      vShowSceneText(sDiplomacyMessage(TRIBUTE_GOLD, envoy, counterpart, MCommanderHandle(), MCastleHandle(), nullptr,
                                       goldOffered),
                     true);
    }
  }
  const bool accepted = bDecideTribute(*this, goldOffered, treasureOffered);
  if (accepted) {
    vSay(false, TRIBUTE_YES, counterpart, envoy);
    vPlayAcceptSound();
    // The gift is valued before it changes hands.
    const int32_t value = iGiftValue(goldOffered, treasureOffered);
    vHandOverGift(goldOffered, treasureOffered);
    const int32_t relation = envoyHouse->iRelation(counterpartHouse);
    const int32_t root = static_cast<int32_t>(iSquareRoot(static_cast<uint32_t>(value)));
    // Poor relations gain more, and the root flattens large gifts. Relation 6 and a value of 10000
    // give 10 * 100 / 200 + 1 = 6; at relation 16 only the 1 is left.
    envoyHouse->iAddRelationBoth(counterpartHouse, (16 - relation) * root / 200 + 1);
    vGainMerit(5);
  } else {
    // A refused present is simply taken home: no harsh words, no loss of favour.
    vSay(false, TRIBUTE_NO, counterpart, envoy);
    vAfterRefusedPaid(goldOffered);
  }
  vCloseScene();
  if (accepted) {
    // The percentage is asked for after the relation has risen, so the report shows the new state.
    vReport(sDiplomacyMessage(FRIENDSHIP_REPORT, counterpart, MCommanderHandle(), MCommanderHandle(), MCastleHandle(),
                              nullptr, envoyHouse->iFriendshipPercent(counterpartHouse)));
  }
}

// --- Request for reinforcements ---------------------------------------------------------------

MReinforcementRequest::MReinforcementRequest(const MCommanderHandle& envoyGiven,
                                             const MCommanderHandle& counterpartGiven)
    : MHouseProposal(DIPLOMACY_REINFORCEMENT, envoyGiven, counterpartGiven),
      aidedBefore(counterpartHouse.bIsNone() ? MHouseHandle() : counterpartHouse->pAidedHouse()) {}

bool MReinforcementRequest::bCheck() {
  // The alliance is tested first, then whether this ally is already helping, as each has its own
  // message.
  if (!envoyHouse->bIsAlliedWith(counterpartHouse)) return bRefuse(AID_NOT_ALLIED);
  if (counterpartHouse->pAidedHouse() == envoyHouse) {
    if (bEnvoyIsHuman()) vWarningMessage(sDiplomacyMessage(AID_ALREADY, counterpartHouse->pHead()), kRefuseSound);
    return false;
  }
  const MHouseHandle relief = envoyHouse->pReliefHouse();
  // A house has one helper at a time. A player who already has one is asked whether to replace it,
  // and his answer becomes the result; a computer house replaces it without asking.
  if (relief.bIsNone() || !bEnvoyIsHuman()) return true;
  return bAskYesNo(sDiplomacyMessage(AID_REPLACE, counterpart, relief->pHead()));
}

void MReinforcementRequest::vResolve() {
  vOpenEnvoyScene();
  iChooseGift(goldOffered, treasureOffered, kProposalGift, true);
  vSay(true, AID_ASK, envoy, counterpart);
  const bool accepted = bDecideReinforcement(*this, goldOffered, treasureOffered);
  if (accepted) {
    vSay(false, AID_YES, counterpart, envoy);
    vSay(true, ENVOY_THANKS, envoy, counterpart);
    vPlayAcceptSound();
    vHandOverGift(goldOffered, treasureOffered);
    // This can take the helper away from a third house. That house was stored in aidedBefore when
    // the request was built, because it could no longer be asked for here.
    envoyHouse->vPairRelief(counterpartHouse);
    vResetUnitMissions(envoyHouse, counterpartHouse, COMMAND_REINFORCE);
    vGainMerit(15);
  } else {
    vSay(false, AID_NO, counterpart, envoy);
    vSay(true, ENVOY_REGRET, envoy, counterpart);
    vRefuseProposal(true);
  }
  vCloseScene();
  if (!accepted) return;
  vReport(sDiplomacyMessage(AID_REPORT, counterpart));
  // Goes to the player who has lost his helper, not to the sender, so vReport with its test of the
  // envoy's house would not do.
  if (bHuman(aidedBefore) && bPresent())
    vInfoMessage(sDiplomacyMessage(AID_LOST_REPORT, aidedBefore->pHead()), kNoSound);
}

// --- Recommendation for a court rank ----------------------------------------------------------

bool MRecommendationRequest::bCheck() {
  // The head keeps his first rank and can only pass on a further one, so he must hold at least
  // two.
  const MCourtRankHandle second = envoyHouse->pHeadCourtRank(2);
  if (!bInUse(second)) return bRefuse(RECOMMEND_NO_RANK);
  // The rank has to be strictly higher than the one the other head already holds; an equal grade
  // is refused.
  if (second->iGrade() <= iFirstRankGrade(counterpartHouse->pHead())) return bRefuse(RECOMMEND_TOO_LOW);
  return true;
}

// A computer house offers the second rank, the one bCheck tested. A player picks from the ranks
// that iSelectHeldBy finds with the other head's grade as its limit.
void MRecommendationRequest::vChooseRecommendedRank() {
  if (!bEnvoyIsHuman()) {
    rank = envoyHouse->pHeadCourtRank(2);
    return;
  }
  MCourtRankList ranks(kRankListCapacity);
  ranks.iSelectHeldBy(envoyDaimyo, kRanksToRecommend, envoyHouse, iFirstRankGrade(counterpartHouse->pHead()));
  const MCourtRankHandle own = envoyDaimyo->pCourtRankHeld(1);
  // The rank held first is not up for choice, so it is taken out of the list.
  if (!own.bIsNone()) ranks.iRemove(own);
  // With a single rank there is nothing to choose, and the list is not shown.
  if (ranks.iCount() == 1) {
    rank = ranks.pAt(0);
    return;
  }
  // An empty list would keep the loop below going for ever, so the rank is left unset, and
  // vResolve tests for that.
  if (ranks.iCount() == 0) return;
  while (!bInUse(rank)) {
    if (bPresent()) vInfoMessage(sDiplomacyMessage(RANK_CHOICE_NOTICE, envoy, counterpart), kNoSound);
    rank = pChooseCourtRank(ranks, envoyHouse, 0, 0, 0, SJ("推挙する官位を選択して下さい"));
  }
}

void MRecommendationRequest::vResolve() {
  vOpenEnvoyScene();
  vChooseRecommendedRank();
  if (bPresent()) {
    vShowSceneText(sDiplomacyMessage(RECOMMEND_ASK, envoy, counterpart, MCommanderHandle(), MCastleHandle(),
                                     bInUse(rank) ? rank->sName() : nullptr),
                   true);
  }
  const bool accepted = bDecideRecommendation(*this, rank);
  if (accepted) {
    vSay(false, RECOMMEND_YES, counterpart, envoy);
    vPlayAcceptSound();
    // The gain is measured against the rank the head held before this one.
    const int32_t before = iFirstRankGrade(counterpart);
    if (bInUse(rank)) {
      // The gain is worked out before pSetHolder, along with the grade above, since the new
      // holder's first rank may change with it.
      const int32_t g = rank->iGrade() - before;
      rank->pSetHolder(counterpart);
      // Standing 80, distance 4 and a gain of 10 grades give (8 - 4 + 8) * 10 / 30 + 1 = 5.
      const int32_t rise = (iEnvoyStanding(envoy) / 10 - iDistance(envoy, counterpart) + 8) * g / 30 + 1;
      envoyHouse->iAddRelationBoth(counterpartHouse, rise);
    }
    // Merit is granted for the consent itself, even if no rank was set.
    vGainMerit(5);
  } else {
    vSay(false, RECOMMEND_NO, counterpart, envoy);
    vRefuseProposal(true);
    vClearMission();
  }
  vCloseScene();
  if (accepted) {
    vReport(sDiplomacyMessage(FRIENDSHIP_REPORT, counterpart, MCommanderHandle(), MCommanderHandle(), MCastleHandle(),
                              nullptr, envoyHouse->iFriendshipPercent(counterpartHouse)));
  }
}

// --- The builders -----------------------------------------------------------------------------

int32_t vSendAllianceProposal(MUnit& unit, int32_t, const MCommanderHandle& person, const MCastleHandle& castle) {
  return iRunProposal<MAllianceProposal>(unit, person, castle);
}

int32_t vSendMarriageProposal(MUnit& unit, int32_t, const MCommanderHandle& person, const MCastleHandle& castle) {
  return iRunProposal<MMarriageProposal>(unit, person, castle);
}

int32_t vSendBreakOff(MUnit& unit, int32_t, const MCommanderHandle& person, const MCastleHandle& castle) {
  return iRunProposal<MBreakOffProposal>(unit, person, castle);
}

int32_t vSendThreat(MUnit& unit, int32_t, const MCommanderHandle& person, const MCastleHandle& castle) {
  return iRunProposal<MThreatProposal>(unit, person, castle);
}

int32_t vSendTribute(MUnit& unit, int32_t, const MCommanderHandle& person, const MCastleHandle& castle) {
  return iRunProposal<MTributeProposal>(unit, person, castle);
}

int32_t vSendReinforcementRequest(MUnit& unit, int32_t, const MCommanderHandle& person, const MCastleHandle& castle) {
  return iRunProposal<MReinforcementRequest>(unit, person, castle);
}

int32_t vSendRecommendationRequest(MUnit& unit, int32_t, const MCommanderHandle& person, const MCastleHandle& castle) {
  return iRunProposal<MRecommendationRequest>(unit, person, castle);
}
