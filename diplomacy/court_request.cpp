/*
 * Plays out what an envoy may ask of the imperial court: an offering, a court rank, a mediated
 * peace, a subjugation order, the naming of a court enemy and the lifting of that mark. A builder
 * at the end takes the unit's leader as envoy, makes the request object on the stack and calls its
 * bRun. The checks turn down a hopeless request, and vResolve opens the scene, rolls the court's
 * answer, changes standing, ranks, alliances or relations, closes the scene and reports. The three
 * high requests share the choice of a target and the exchange with the noble, and differ in their
 * bCourtAgrees and their consequences. Court standing is both what raises the chances and what a
 * granted request is paid with. Texts appear only when the scene is present, mostly for a human
 * envoy, while the rolls and their effects are the same for the computer.
 */
#include "diplomacy/court_request.h"

#include <algorithm>
#include <string>
#include <vector>

#include "diplomacy/diplomatic_actions.h"
#include "diplomacy/envoy_panel.h"
#include "people/commander.h"
#include "people/commander_list.h"
#include "people/house.h"
#include "platform/format.h"
#include "platform/sjis.h"
#include "platform/util.h"
#include "ui/message_box.h"
#include "ui/speech.h"
#include "units/unit.h"
#include "units/unit_types.h"
#include "windows/house_list_window.h"
#include "world/court_rank.h"
#include "world/treasure.h"
#include "world/world.h"

namespace {

// Message numbers for sDiplomacyMessage. Where a comment gives offsets, iHighIndex is added to the
// number, so the two numbers after it are taken: PLEA covers 25102 to 25104, for example.
enum ECourtMessage : uint16_t {
  OPENING = 25081,
  NOBLE_GREETING = 25083,
  NOTHING_TO_OFFER = 25085,
  NO_FREE_RANK = 25086,
  MEDIATION_ALL_ALLIED = 25087,
  SUBJUGATION_ALL_ALLIED = 25088,
  NO_ENEMY_CANDIDATE = 25089,
  NOT_AN_ENEMY = 25090,
  OFFERING_QUESTION = 25091,
  OFFERING_AMOUNT = 25092,
  OFFERING_TREASURE_NOTICE = 25093,
  CHOOSE_TARGET = 25094,  // + 0, 1, 2 for mediation, subjugation, enemy
  OFFER_GOLD = 25097,
  OFFER_TREASURE = 25099,
  ASK_RANK = 25101,
  PLEA = 25102,  // + 0, 1, 2
  ASK_PARDON = 25105,
  OFFERING_ACCEPTED = 25106,
  OFFERING_REFUSED = 25107,
  RANK_GRANTED = 25109,
  RANK_REFUSED = 25111,
  RANK_TOO_LOW = 25112,
  STANDING_TOO_LOW = 25113,
  COURT_DECLINES = 25114,
  COURT_AGREES = 25115,
  HALL_GREETING = 25116,
  HALL_NOBLE_FIRST = 25117,
  HALL_RANK = 25118,
  HALL_NOBLE_SECOND = 25119,
  HALL_ANSWER = 25120,
  MEDIATION_NOBLE_THANKS = 25121,
  MEDIATION_NOBLE_REGRET = 25122,
  MEDIATION_ASK = 25123,
  MEDIATION_YES = 25124,
  MEDIATION_NO = 25125,
  SUBJUGATION_ORDER = 25126,
  PARDON_YES = 25127,
  PARDON_THANKS = 25128,
  PARDON_NO = 25129,
  PARDON_REGRET = 25130,
  ENEMY_NAMING = 25131,
  ENEMY_ANSWER = 25132,
  ENEMY_LAST_WORD = 25133,
  OFFERING_REPORT = 25134,
  OFFERING_REFUSED_REPORT = 25135,
  RANK_REPORT = 25136,
  NO_RANK_REPORT = 25137,
  RANKS_GONE_REPORT = 25138,
  MEDIATION_REPORT = 25139,
  MEDIATION_DECLINED_REPORT = 25140,
  SUBJUGATION_REPORT = 25141,
  SUBJUGATION_DECLINED_REPORT = 25142,
  ENEMY_REPORT = 25143,
  ENEMY_DECLINED_REPORT = 25144,
  PARDON_REPORT = 25145,
  PARDON_DECLINED_REPORT = 25146,
  MEDIATION_REFUSED_REPORT = 25147,
  HIGH_RANK_NEEDED = 25168,  // + 0, 1, 2
  NO_OTHER_HOUSE = 25171,
};

// Names are kept as they stand in the source and go through SJ when they are put into the
// commander record.
struct MCourtNoble {
  const char* family;
  const char* given;
  int32_t portrait;
};
constexpr MCourtNoble kCourtNobles[3] = {
    {"綾小路", "経房", 745},
    {"中御門", "宣秀", 746},
    {"日野", "輝資", 747},
};
// One speech code serves all three nobles.
constexpr int32_t kNobleSpeechCode = 3;

// Records are numbered from 1, so loops run from 1 up to and including this number; it is also the
// capacity given to the house lists.
constexpr int32_t kHouseRecords = 64;
constexpr int32_t kRankRecords = 250;
constexpr int32_t kPersonListCapacity = 744;
constexpr int32_t kTreasureFirst = 1;
constexpr int32_t kTreasureLast = 200;
constexpr int32_t kSpeechInset = 10;
constexpr int32_t kStripHeight = 24;
// Upper limit of iBaseChance, the part of every chance that comes from the envoy and the ranks
// rather than from standing.
constexpr int32_t kBaseChanceCap = 48;
constexpr int32_t kSkillTerm = 16;
// Even an overwhelming case for mediation or subjugation is held at 88, and one for naming or
// pardoning an enemy at 58.
constexpr int32_t kAgreementCap = 88;
constexpr int32_t kEnemyAgreementCap = 58;
constexpr int32_t kOfferingPasses = 15;
// This cost counts twice: it is deducted when the chance is worked out, and taken from the house's
// standing once the request succeeds. kEnemyCost works in the same way.
constexpr int32_t kHighRequestCost = 160;
constexpr int32_t kEnemyCost = 190;
constexpr int32_t kRefusedMediationCost = 50;
constexpr uint32_t kOfferingGift = GIFT_REQUIRED | GIFT_GOLD | GIFT_TREASURE;
// The grade the envoy's daimyo must exceed for mediation, subjugation and naming
// an enemy.
constexpr int32_t kRankNeeded[3] = {5, 12, 14};

// The two ranges in which the first byte of a double-byte Shift-JIS character lies.
bool bLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// A house that is not in use counts as not human, so callers need no check of their own.
bool bHuman(const MHouseHandle& house) { return bInUse(house) && house->bIsPlayer(); }

// A person without a rank gives an empty text, which sFillName can put in without a special case.
const char* sRankName(const MCourtRankHandle& rank) { return bInUse(rank) ? rank->sName() : gEmptyText; }

// No rank counts as grade 0, which fails every entry of kRankNeeded.
int32_t iGradeOf(const MCourtRankHandle& rank) { return bInUse(rank) ? rank->iGrade() : 0; }

// The ranks no one holds, in table order.
std::vector<MCourtRankHandle> vFreeRanks() {
  std::vector<MCourtRankHandle> ranks;
  for (int32_t n = 1; n <= kRankRecords; ++n) {
    // A rank whose holder is no longer in use counts as free again, as does one that never had a
    // holder.
    const MCourtRankHandle rank = gWorld.pCourtRank(n);
    if (bInUse(rank) && !bInUse(rank->pHolder())) ranks.push_back(rank);
  }
  return ranks;
}

// The stable sort leaves ranks of equal grade in table order, so the same table and the same
// random draws give the same rank.
void vSortByGrade(std::vector<MCourtRankHandle>& ranks) {
  std::stable_sort(ranks.begin(), ranks.end(),
                   [](const MCourtRankHandle& a, const MCourtRankHandle& b) { return a->iGrade() < b->iGrade(); });
}

// Turns a high request into 0, 1 or 2, the index for kRankNeeded, the captions and the message
// offsets. This relies on the kinds of mediation, subjugation and court enemy following each other
// in that order; the clamp keeps any other kind inside the tables.
int32_t iHighIndex(int32_t kind) { return std::clamp(kind - DIPLOMACY_MEDIATION, 0, 2); }

// Common body of the builders. A unit whose leader or leader's house is not in use gives 0 and
// nothing happens; otherwise the request lives just as long as its bRun.
template <class Request>
int32_t iRunRequest(MUnit& unit) {
  const MCommanderHandle envoy = unit.pLeader();
  if (!bInUse(envoy) || !bInUse(envoy->pHouse())) return 0;
  Request request(envoy);
  return request.bRun();
}

}  // namespace

// Looks at the rank in position 1 only; a person not in use, or one without that rank, gives 0.
int32_t iCourtRankGrade(const MCommanderHandle& person) {
  if (!bInUse(person)) return 0;
  return iGradeOf(person->pCourtRankHeld(1));
}

// Puts the name in place of the first %s and leaves everything else alone: "A%sB%%C%s" with "X"
// becomes "AXB%%C%s". A null text counts as empty, and so does a null name.
std::string sFillName(const char* text, const char* name) {
  const std::string whole = text == nullptr ? std::string() : std::string(text);
  // Only the one mark is looked for, a character at a time, so that the second
  // byte of a double-byte character is never taken for part of it.
  size_t at = std::string::npos;
  for (size_t i = 0; i < whole.size(); ++i) {
    const auto b = static_cast<uint8_t>(whole[i]);
    // Both bytes of a double-byte character are passed over together; a lead byte at the very end
    // has no partner and is treated as a plain byte.
    if (bLeadByte(b) && i + 1 < whole.size()) {
      ++i;
      continue;
    }
    // A percent sign in last place cannot begin a mark.
    if (b != '%' || i + 1 >= whole.size()) continue;
    if (whole[i + 1] == 's') {
      at = i;
      break;
    }
    // "%%" is a mark of its own and stays as it is.
    if (whole[i + 1] == '%') ++i;
  }
  if (at == std::string::npos) return whole;
  // The pieces go in as texts, never as the format: any other mark prints as it is.
  return sFormat("%s%s%s", whole.substr(0, at), name == nullptr ? gEmptyText : name, whole.substr(at + 2));
}

// --- The family -------------------------------------------------------------------------------

MCourtRequest::MCourtRequest(int32_t kindGiven, const MCommanderHandle& envoyGiven)
    : MDiplomacyEvent(kindGiven, envoyGiven, MCommanderHandle()),
      courtNoble(gWorld.pCommander(kCourtNobleIndex + 1)) {
  // All requests share this one commander record, so each new request overwrites the noble of the
  // one before. Without the record no identity is set and no random number is drawn.
  if (courtNoble.bIsNone()) return;
  const MCourtNoble& noble = kCourtNobles[iRandomTerm(3)];
  courtNoble->vSetIdentity(SJ(noble.family), SJ(noble.given), 0, noble.portrait, kNobleSpeechCode);
}

// The house decides, not the person: an officer sent by a player's house counts as human.
bool MCourtRequest::bEnvoyIsHuman() const { return bHuman(envoyHouse); }

// With politics 88, grades 6 and 9 and the diplomacy skill this gives 88 / 11 + 15 / 2 + 16 = 8 +
// 7 + 16 = 31. The envoy's and the daimyo's grades are added before halving, so two odd grades
// lose nothing; a daimyo who goes himself has his grade counted in full.
int32_t MCourtRequest::iBaseChance() const {
  const int32_t politics = bInUse(envoy) ? envoy->iPolitics() : 0;
  const int32_t w = politics / 11 + (iCourtRankGrade(envoy) + iCourtRankGrade(envoyDaimyo)) / 2 +
                    (bInUse(envoy) && envoy->bHasDiplomacySkill() ? kSkillTerm : 0);
  return std::clamp(w, 0, kBaseChanceCap);
}

// Always false, so that a check can warn and fail in a single return statement. The computer's
// envoys fail without a sound.
bool MCourtRequest::bRefuse(const char* text) const {
  if (bEnvoyIsHuman()) vWarningMessage(text, kRefuseSound);
  return false;
}

// Leaves before the message is built when no player would see it.
bool MCourtRequest::bRefuse(uint16_t message) const {
  if (!bEnvoyIsHuman()) return false;
  return bRefuse(sDiplomacyMessage(message, envoy, courtNoble));
}

// The inherited scene text takes the text first and the side second, the other way round from
// here.
void MCourtRequest::vSay(bool envoySpeaks, const char* text) { vShowSceneText(text, envoySpeaks); }

// Goes by way of vShowText with the noble opposite the envoy, which means that only a human envoy
// gets to read it.
void MCourtRequest::vNobleSays(const char* text) { vShowText(text, false); }

// A report normally goes to a human envoy only; anyEnvoy lets it through for computer envoys as
// well, for outcomes that matter beyond the envoy's house. Either way it needs bPresent.
void MCourtRequest::vReport(const char* text, bool anyEnvoy) const {
  if (!bPresent() || (!anyEnvoy && !bEnvoyIsHuman())) return;
  vInfoMessage(text, kNoSound);
}

// A daimyo earns no merit for his own errands.
void MCourtRequest::vGainMerit(int32_t n) {
  if (bInUse(envoy) && !envoy->bIsDaimyo()) envoy->iGainMerit(n, true);
}

void MCourtRequest::vOpenScene() {
  MDiplomacyEvent::vOpenScene();
  if (!bPresent()) return;
  // The parties are set after the base class has opened the scene, so that the noble stands
  // opposite the envoy. A computer envoy's scene has this picture but none of the greetings below.
  gEnvoyPanel.vSetParties(scenePicture, envoy, courtNoble, sKindName());
  if (!bEnvoyIsHuman()) return;
  // The message text still holds a %s for the envoy's rank, which sFillName fills in; without a
  // rank the place stays empty.
  const std::string opening =
      sFillName(sDiplomacyMessage(OPENING, envoy, courtNoble, envoyDaimyo), sRankName(envoy->pCourtRankHeld(1)));
  vSay(true, opening.c_str());
  vNobleSays(sDiplomacyMessage(NOBLE_GREETING, courtNoble));
}

// Shows the noble's words on either side. Before the court he faces the envoy and speaks from the
// top right, for human envoys only; in the hall he has taken the envoy's place, speaks from the
// bottom left, and is shown for computer envoys too.
void MCourtRequest::vShowText(const char* text, bool envoySide) {
  if (!bPresent()) return;
  if (!envoySide && !bEnvoyIsHuman()) return;
  const MPoint at = gEnvoyPanel.pPosition();
  // The speech area leaves out the strip of 24 pixels along the top of the panel.
  const MRect area(at.x, at.y + kStripHeight, gEnvoyPanel.rect.w, gEnvoyPanel.rect.h - kStripHeight);
  if (envoySide) {
    vShowSpeech(courtNoble, text, SPEECH_PAUSE, kSpeechInset, kSpeechInset, SPEECH_TAIL_LEFT,
                SPEECH_ANCHOR_BOTTOM_LEFT, area);
  } else {
    vShowSpeech(courtNoble, text, SPEECH_PAUSE, kSpeechInset, kSpeechInset, SPEECH_TAIL_RIGHT, SPEECH_ANCHOR_TOP_RIGHT,
                area);
  }
}

// --- Requests that need a high rank -----------------------------------------------------------

void MCourtRequest::vSelectTargetCandidates(MHouseList& list) const {
  // The selection is made relative to the envoy's house, so its allies are not among the
  // candidates.
  list.iSelect(OWNER_OTHERS, envoyHouse, 0);
  if (kind != DIPLOMACY_COURT_ENEMY) return;
  // Runs from the end, because removing an entry moves the later ones down and a forward loop
  // would skip one. Houses that already bear the mark cannot be named again.
  for (int32_t i = list.iCount() - 1; i >= 0; --i) {
    if (list.pAt(i)->bIsCourtEnemy()) list.iRemoveAt(i);
  }
}

// The checks go from the daimyo's rank to the existence of other houses and then to alliances, so
// the player hears the first reason that applies.
bool MCourtRequest::bCheckHighRequest() {
  const int32_t index = iHighIndex(kind);
  // The grade must be above the limit: for mediation 5 is refused and 6 passes.
  if (iCourtRankGrade(envoyDaimyo) <= kRankNeeded[index]) {
    return bRefuse(static_cast<uint16_t>(HIGH_RANK_NEEDED + index));
  }
  MHouseList others(kHouseRecords);
  if (others.iSelect(OWNER_ALLIES | OWNER_OTHERS, MHouseHandle(), 0) <= 0) return bRefuse(NO_OTHER_HOUSE);
  if (kind == DIPLOMACY_MEDIATION && envoyHouse->bIsAlliedWithAll()) return bRefuse(MEDIATION_ALL_ALLIED);
  if (kind == DIPLOMACY_SUBJUGATION && envoyHouse->bIsAlliedWithAll()) return bRefuse(SUBJUGATION_ALL_ALLIED);
  if (kind == DIPLOMACY_COURT_ENEMY) {
    // Measured against the chooser's own houses: allies of the envoy's house are
    // not offered, so a house allied with every other has none to name.
    MHouseList candidates(kHouseRecords);
    vSelectTargetCandidates(candidates);
    if (candidates.iCount() == 0) return bRefuse(NO_ENEMY_CANDIDATE);
  }
  return true;
}

// Sets counterpart and counterpartHouse on success and leaves both untouched on failure. The
// candidates come from the same selection that the check for naming an enemy uses.
bool MCourtRequest::bChooseTarget() {
  const int32_t index = iHighIndex(kind);
  MHouseList candidates(kHouseRecords);
  vSelectTargetCandidates(candidates);
  if (candidates.iCount() == 0) return false;
  MHouseHandle chosen;
  if (bEnvoyIsHuman()) {
    static constexpr const char* kCaptions[3] = {"調停先大名選択", "討伐先大名選択", "朝敵指定大名選択"};
    // The player cannot back out here: closing the list without a house brings the question up
    // again.
    while (!bInUse(chosen)) {
      if (bPresent()) {
        vInfoMessage(sDiplomacyMessage(static_cast<uint16_t>(CHOOSE_TARGET + index), envoy, courtNoble), kNoSound);
      }
      chosen = pChooseHouse(candidates, envoyHouse, 0, 0, 0, SJ(kCaptions[index]));
    }
  } else if (kind == DIPLOMACY_COURT_ENEMY) {
    // The computer names the house it is already set against, if that one is in use and not yet
    // marked, and otherwise draws one of the candidates.
    const MHouseHandle target = envoyHouse->pTargetHouse();
    if (bInUse(target) && target != envoyHouse && !target->bIsCourtEnemy()) {
      chosen = target;
    } else {
      chosen = candidates.pAt(iRandomTerm(candidates.iCount()));
    }
  } else {
    // The houses that have set their sights on this one come first.
    MHouseList aiming(kHouseRecords);
    for (int32_t n = 1; n <= kHouseRecords; ++n) {
      const MHouseHandle house = gWorld.pHouse(n);
      if (bInUse(house) && house != envoyHouse && house->pTargetHouse() == envoyHouse) {
        // Writing at the index equal to the count appends the house.
        aiming.pSetAt(aiming.iCount(), house);
      }
    }
    const MHouseList& from = aiming.iCount() > 0 ? aiming : candidates;
    chosen = from.pAt(iRandomTerm(from.iCount()));
  }
  // The head of the house is the person who appears in the hall and whose rank is weighed, so a
  // house without one cannot be a target.
  if (!bInUse(chosen) || !bInUse(chosen->pHead())) return false;
  counterpart = chosen->pHead();
  counterpartHouse = chosen;
  return true;
}

// When no target is found the scene is closed here, so a caller can simply return on false. After
// true, closing it is the caller's task.
bool MCourtRequest::bOpenOnChosenTarget() {
  vOpenScene();
  if (bChooseTarget()) return true;
  vCloseScene();
  return false;
}

// Lets the noble give the reason as well, where bCheckHighRequest only warns. The callers answer
// false with a chance of 0.
bool MCourtRequest::bDaimyoRankAbove(int32_t needed) {
  if (iCourtRankGrade(envoyDaimyo) > needed) return true;
  vNobleSays(sDiplomacyMessage(RANK_TOO_LOW, courtNoble));
  return false;
}

// The plea, the court's answer and, if it agrees, the reception in the other house's hall. The
// agreement passed in is a chance, worked out before this call, so anything the noble says while
// bCourtAgrees runs comes before the plea.
bool MCourtRequest::bExchange(int32_t agreement) {
  const int32_t index = iHighIndex(kind);
  if (bEnvoyIsHuman()) {
    const MCommanderHandle noble = kind == DIPLOMACY_COURT_ENEMY ? MCommanderHandle() : courtNoble;
    vSay(true, sDiplomacyMessage(static_cast<uint16_t>(PLEA + index), envoy, noble, counterpart));
  }
  // Rolled outside the conditions on a human envoy, so the computer's requests face the same odds.
  const bool agrees = bRandomChance(agreement);
  if (bEnvoyIsHuman()) {
    if (!agrees) {
      vNobleSays(sDiplomacyMessage(COURT_DECLINES, courtNoble, envoy));
    } else {
      const std::string text = sFillName(sDiplomacyMessage(COURT_AGREES, courtNoble, envoy, counterpart),
                                         sRankName(envoyDaimyo->pCourtRankHeld(1)));
      vNobleSays(text.c_str());
    }
  }
  // The hall is only for show; without a scene the answer is already settled.
  if (!agrees || !bPresent()) return agrees;
  // The noble moves to the envoy's side and the counterpart takes the other, which is why the
  // sides passed below differ from those used at court.
  gEnvoyPanel.vSetParties(kHallScene, courtNoble, counterpart, sKindName());
  vSay(false, sDiplomacyMessage(HALL_GREETING, counterpart));
  vShowText(sDiplomacyMessage(HALL_NOBLE_FIRST, courtNoble, counterpart), true);
  const std::string rankLine =
      sFillName(sDiplomacyMessage(HALL_RANK, counterpart), sRankName(counterpart->pCourtRankHeld(1)));
  vSay(false, rankLine.c_str());
  vShowText(sDiplomacyMessage(HALL_NOBLE_SECOND, courtNoble, counterpart), true);
  vSay(false, sDiplomacyMessage(HALL_ANSWER, counterpart));
  return agrees;
}

// --- Offering ---------------------------------------------------------------------------------

bool MCourtOffering::bCheck() {
  // At the cap a gift could gain nothing, so it is refused before anything is spent.
  if (envoyHouse->iCourtStanding() >= kCourtStandingCap) {
    return bRefuse(SJ("これ以上朝廷友好度を上げることは出来ません"));
  }
  // Gold comes out of the envoy's own unit, treasures from the daimyo's possessions; either one is
  // enough.
  const bool gold = bInUse(envoyUnit) && envoyUnit->iMoney() > 0;
  if (gold || (bInUse(envoyDaimyo) && envoyDaimyo->bOwnsTreasureInRange(kTreasureFirst, kTreasureLast))) return true;
  return bRefuse(NOTHING_TO_OFFER);
}

// The gift counts by its square root, so each further increase helps less. A gift worth 400 with a
// base chance of 20 gives 20 / 2 + 20 / 4 = 15, just enough before the random term. For that term
// a daimyo of grade 12 has a bound of 12 / 4 = 3, while his envoy has 6 / 4 = 1.
int32_t MCourtOffering::iOfferingSum() const {
  const int32_t headGrade = iGradeOf(envoyHouse->pHeadCourtRank(1));
  const int32_t bound = (envoy->bIsDaimyo() ? headGrade : headGrade / 2) / 4;
  const int32_t value = iGiftValue(goldOffered, treasureOffered);
  const auto root = static_cast<int32_t>(iSquareRoot(static_cast<uint32_t>(value)));
  return iRandomTerm(bound) + root / 2 + iBaseChance() / 4;
}

void MCourtOffering::vResolve() {
  vOpenScene();
  const MGiftMessages messages{OFFERING_QUESTION, OFFERING_AMOUNT, OFFERING_TREASURE_NOTICE};
  // Fills in the gold or the treasure offered, which the texts, the sum and the payment below all
  // read.
  iChooseFromList(*this, goldOffered, treasureOffered, SJ("献上品選択"), messages, kOfferingGift);
  if (bPresent()) gEnvoyPanel.vSetGift(goldOffered, treasureOffered);
  if (bEnvoyIsHuman()) vSay(true, sDiplomacyMessage(goldOffered > 0 ? OFFER_GOLD : OFFER_TREASURE, envoy));
  const bool accepted = iOfferingSum() >= kOfferingPasses;
  if (!accepted) {
    vNobleSays(sDiplomacyMessage(OFFERING_REFUSED, courtNoble, envoy));
    vPlayRefuseSound();
    // A poor gift offends more than a fair one. Worth 400 with a base chance of 24 it gives 600 /
    // 50 - 24 / 12 = 10, and the standing falls by 11. A negative result, as from a gift worth
    // well over 1000, costs nothing.
    const int32_t loss = (1000 - iGiftValue(goldOffered, treasureOffered)) / 50 - iBaseChance() / 12;
    if (loss >= 0) envoyHouse->iSubCourtStanding(loss + 1);
  } else {
    vNobleSays(sDiplomacyMessage(OFFERING_ACCEPTED, courtNoble, envoy));
    vPlayAcceptSound();
    // The sum is worked out anew with another random draw, so the gain can differ from the value
    // that passed the test.
    envoyHouse->iAddCourtStanding(iOfferingSum());
    vGainMerit(2);
  }
  vCloseScene();
  // The court keeps the gift whatever it answers.
  if (goldOffered > 0) {
    if (bInUse(envoyUnit)) envoyUnit->iTakeMoney(goldOffered);
  } else if (bInUse(treasureOffered)) {
    // Giving the treasure to an empty handle leaves it without an owner.
    treasureOffered->vGiveTo(MCommanderHandle());
  }
  vReport(sDiplomacyMessage(accepted ? OFFERING_REPORT : OFFERING_REFUSED_REPORT, envoy, MCommanderHandle(),
                            MCommanderHandle(), MCastleHandle(), nullptr, envoyHouse->iCourtStanding()));
}

// --- A court rank -----------------------------------------------------------------------------

bool MCourtTitleRequest::bCheck() {
  // Only the existence of a free rank is checked here; whether the standing suffices is left to
  // the roll in pChooseRank.
  if (!vFreeRanks().empty()) return true;
  return bRefuse(NO_FREE_RANK);
}

// Each grade costs 9 points of chance. With standing 90, a head of grade 8 going himself and a
// base chance of 20, grade 10 gives 90 + 8 + 20 - 90 = 28. An ordinary envoy brings no head term.
// The result is not clamped and can be negative for a high grade.
int32_t MCourtTitleRequest::iRankChance(int32_t grade) const {
  const int32_t headTerm = envoy->bIsDaimyo() ? iGradeOf(envoyHouse->pHeadCourtRank(1)) : 0;
  return envoyHouse->iCourtStanding() + headTerm + iBaseChance() - 9 * grade;
}

// Tries a promotion first and falls back on a rank no higher than the daimyo's own. Each stage has
// its own roll, and an empty handle means that the court grants nothing.
MCourtRankHandle MCourtTitleRequest::pChooseRank() const {
  const int32_t own = iCourtRankGrade(envoyDaimyo);
  const int32_t standing = envoyHouse->iCourtStanding();
  const std::vector<MCourtRankHandle> free = vFreeRanks();
  // Standing 100 opens grades up to 100 / 9 = 11, so a daimyo of grade 6 can be offered 7 to 11.
  // Of these only the lowest free grade is tried, and a house rises by small steps.
  if (own < standing / 9) {
    std::vector<MCourtRankHandle> higher;
    for (const MCourtRankHandle& rank : free) {
      if (rank->iGrade() > own && rank->iGrade() <= standing / 9) higher.push_back(rank);
    }
    if (!higher.empty()) {
      vSortByGrade(higher);
      const int32_t lowest = higher.front()->iGrade();
      if (bRandomChance(iRankChance(lowest))) {
        // After sorting, the ranks of the lowest grade stand at the front, so their number is also
        // the bound for drawing one of them.
        const auto k = static_cast<int32_t>(
            std::count_if(higher.begin(), higher.end(), [lowest](const auto& r) { return r->iGrade() == lowest; }));
        return higher[static_cast<size_t>(iRandomTerm(k))];
      }
    }
  }
  std::vector<MCourtRankHandle> lower;
  for (const MCourtRankHandle& rank : free) {
    if (rank->iGrade() <= own) lower.push_back(rank);
  }
  if (lower.empty()) return MCourtRankHandle();
  vSortByGrade(lower);
  // The standing, as a share of its maximum, picks the place in the sorted list: with 10 ranks and
  // 50 out of 100 it is 9 * 50 / 100 = 4, the fifth from the bottom.
  const int32_t most = envoyHouse->iCourtStandingMax();
  // A house whose standing can reach nothing takes the lowest, not a division by 0.
  const int32_t at = most > 0 ? std::clamp((static_cast<int32_t>(lower.size()) - 1) * standing / most, 0,
                                           static_cast<int32_t>(lower.size()) - 1)
                              : 0;
  const MCourtRankHandle rank = lower[static_cast<size_t>(at)];
  // A failed roll ends the search; no lower rank is tried in its place.
  return bRandomChance(iRankChance(rank->iGrade())) ? rank : MCourtRankHandle();
}

void MCourtTitleRequest::vResolve() {
  vOpenScene();
  if (bEnvoyIsHuman()) vSay(true, sDiplomacyMessage(ASK_RANK, envoy));
  requestedRank = pChooseRank();
  if (!bInUse(requestedRank)) {
    vNobleSays(sDiplomacyMessage(RANK_REFUSED, courtNoble, envoy));
    vPlayRefuseSound();
  } else {
    vNobleSays(sDiplomacyMessage(RANK_GRANTED, courtNoble, envoy, MCommanderHandle(), MCastleHandle(),
                                 requestedRank->sName()));
    vPlayAcceptSound();
    // The rank goes to the daimyo, whoever made the journey.
    requestedRank->pSetHolder(envoyDaimyo);
    // The price is four and a half times the grade, rounded down: grade 7 costs 31.
    envoyHouse->iSubCourtStanding(requestedRank->iGrade() * 9 / 2);
    vGainMerit(4);
    // Counted after the holder is set, so this notices when the last free rank has just gone.
    // Units of this house on the same errand then have their missions reset.
    if (vFreeRanks().empty()) {
      vResetUnitMissions(envoyHouse, MHouseHandle(), COMMAND_COURT_RANK);
      vReport(sDiplomacyMessage(RANKS_GONE_REPORT, envoy));
    }
  }
  vCloseScene();
  if (bInUse(requestedRank)) {
    vReport(sDiplomacyMessage(RANK_REPORT, envoy, MCommanderHandle(), MCommanderHandle(), MCastleHandle(),
                              requestedRank->sName()));
  } else {
    vReport(sDiplomacyMessage(NO_RANK_REPORT, envoy));
  }
}

// --- Mediation --------------------------------------------------------------------------------

int32_t MMediationRequest::bCourtAgrees() {
  // The value returned is a chance for bExchange, not a yes or no.
  if (!bDaimyoRankAbove(kRankNeeded[0])) return 0;
  // The smaller of the two deductions applies, so either a high rank or a high standing of the
  // other house eases the peace. Standing 190, base chance 40, and a counterpart of grade 10 with
  // standing 92 give 190 + 40 - min(12, 12) - 160 = 58.
  const int32_t value = envoyHouse->iCourtStanding() + iBaseChance() -
                        std::min(22 - iCourtRankGrade(counterpart), (200 - counterpartHouse->iCourtStanding()) / 9) -
                        kHighRequestCost;
  return std::clamp(value, 0, kAgreementCap);
}

// Two consents are needed, the court's and the other house's, and the closing reports tell the two
// refusals apart.
void MMediationRequest::vResolve() {
  if (!bOpenOnChosenTarget()) return;
  const bool agrees = bExchange(bCourtAgrees());
  bool accepted = false;
  if (agrees) {
    vShowText(sDiplomacyMessage(MEDIATION_ASK, courtNoble, counterpart, envoyDaimyo), true);
    // A player on the receiving side is asked; a computer house accepts whatever the court has
    // agreed to.
    accepted = !bHuman(counterpartHouse) || bAskYesNo(SJ("調停を受け入れますか？"));
    if (accepted) {
      vSay(false, sDiplomacyMessage(MEDIATION_YES, counterpart, courtNoble, envoy));
      vShowText(sDiplomacyMessage(MEDIATION_NOBLE_THANKS, courtNoble), true);
      vPlayAcceptSound();
      // The asking house pays only for a peace that is concluded. If the other house refuses, the
      // loss of standing falls on that house instead.
      envoyHouse->iSubCourtStanding(kHighRequestCost);
      envoyHouse->bConcludeAlliance(counterpartHouse);
      vGainMerit(8);
    } else {
      vSay(false, sDiplomacyMessage(MEDIATION_NO, counterpart, courtNoble, envoy));
      vShowText(sDiplomacyMessage(MEDIATION_NOBLE_REGRET, courtNoble), true);
      vPlayRefuseSound();
      counterpartHouse->iSubCourtStanding(kRefusedMediationCost);
      // The house's people take a refused peace ill; the selection admits no
      // status, so that as things stand it reaches no one.
      MCommanderList persons(kPersonListCapacity);
      persons.iSelect(OWNER_OWN, envoyHouse, 0);
      for (int32_t i = 0; i < persons.iCount(); ++i) {
        const MCommanderHandle person = persons.pAt(i);
        if (4 * person->iDuty() + counterpartHouse->iCourtStanding() < iRandomTerm(150)) continue;
        person->iLowerLoyalty(person->iAffinityDistance(envoyDaimyo) / (5 + iRandomTerm(3)) + 4 * person->iDuty());
      }
    }
  } else {
    vPlayRefuseSound();
  }
  vCloseScene();
  if (accepted) {
    vReport(sDiplomacyMessage(MEDIATION_REPORT, envoy, counterpart), true);
  } else {
    vReport(sDiplomacyMessage(agrees ? MEDIATION_REFUSED_REPORT : MEDIATION_DECLINED_REPORT, envoy));
  }
}

// --- Subjugation ------------------------------------------------------------------------------

int32_t MSubjugationRequest::bCourtAgrees() {
  if (!bDaimyoRankAbove(kRankNeeded[1])) return 0;
  const int32_t grade = iCourtRankGrade(counterpart);
  // The counterpart is shielded by its standing or by nine times its grade, whichever is larger.
  // Standing 200 and base chance 40 against standing 60 and grade 4 give 200 + 40 - 60 / 2 - 4 -
  // 160 = 46.
  const int32_t value = envoyHouse->iCourtStanding() + iBaseChance() -
                        std::max(counterpartHouse->iCourtStanding(), 9 * grade) / 2 - grade - kHighRequestCost;
  return std::clamp(value, 0, kAgreementCap);
}

// Unlike mediation this needs no consent from the target: the court's agreement is enough for the
// cost and the consequences to apply.
void MSubjugationRequest::vResolve() {
  if (!bOpenOnChosenTarget()) return;
  const bool agrees = bExchange(bCourtAgrees());
  if (agrees) {
    vShowText(sDiplomacyMessage(SUBJUGATION_ORDER, courtNoble, counterpart, envoyDaimyo), true);
    vPlayAcceptSound();
    envoyHouse->iSubCourtStanding(kHighRequestCost);
    counterpartHouse->iSetCourtStanding(counterpartHouse->iCourtStanding() / 2);
    MHouseList allies(kHouseRecords);
    allies.iSelect(OWNER_ALLIES, counterpartHouse, 0);
    for (int32_t i = 0; i < allies.iCount(); ++i) {
      const MHouseHandle ally = allies.pAt(i);
      // Each alliance of the target loses half its points, rounded up and at least 1: 7 points
      // lose 4.
      const int32_t points = counterpartHouse->iAlliancePoints(ally);
      counterpartHouse->iSubAlliancePointsBoth(ally, std::max(1, (points + 1) / 2));
    }
    // The houses bordering the outlaw would turn on him; the selection admits none
    // of own, allied or other houses, so that as things stand it reaches none.
    MHouseList bordering(kHouseRecords);
    bordering.iSelect(0x80, counterpartHouse, 0);
    for (int32_t i = 0; i < bordering.iCount(); ++i) {
      const MHouseHandle house = bordering.pAt(i);
      house->pSetTargetHouse(counterpartHouse);
      house->iSubRelationBoth(counterpartHouse, (house->iRelation(counterpartHouse) + 1) / 2);
    }
    vGainMerit(10);
  } else {
    vPlayRefuseSound();
  }
  vCloseScene();
  if (agrees) {
    vReport(sDiplomacyMessage(SUBJUGATION_REPORT, counterpart), true);
  } else {
    vReport(sDiplomacyMessage(SUBJUGATION_DECLINED_REPORT, counterpart));
  }
}

// --- Enemy of the court -----------------------------------------------------------------------

int32_t MCourtEnemyRequest::bCourtAgrees() {
  if (!bDaimyoRankAbove(kRankNeeded[2])) return 0;
  const int32_t own = iCourtRankGrade(envoyDaimyo);
  const int32_t grade = iCourtRankGrade(counterpart);
  const int32_t standing = envoyHouse->iCourtStanding();
  const int32_t theirs = counterpartHouse->iCourtStanding();
  // Rank weighs four points a grade beside standing. A house with standing 180 and grade 15
  // reaches 240 and may name one with 200 and grade 10, also 240; one point less and the noble
  // turns it down.
  if (standing + 4 * own < theirs + 4 * grade) {
    vNobleSays(sDiplomacyMessage(STANDING_TOO_LOW, courtNoble, envoy, counterpart));
    return 0;
  }
  // Standing 220 and base chance 40 against a house with neither standing nor rank give 220 + 40 -
  // 190 = 70, which the clamp brings down to 58.
  const int32_t value = standing + iBaseChance() - std::max(theirs, 9 * grade) / 2 - grade - kEnemyCost;
  return std::clamp(value, 0, kEnemyAgreementCap);
}

void MCourtEnemyRequest::vResolve() {
  if (!bOpenOnChosenTarget()) return;
  const bool agrees = bExchange(bCourtAgrees());
  if (agrees) {
    vShowText(sDiplomacyMessage(ENEMY_NAMING, courtNoble, counterpart), true);
    vSay(false, sDiplomacyMessage(ENEMY_ANSWER, counterpart));
    vShowText(sDiplomacyMessage(ENEMY_LAST_WORD, courtNoble, counterpart), true);
    vPlayAcceptSound();
    envoyHouse->iSubCourtStanding(kEnemyCost);
    // The mark is set before the loop over all houses, which passes over marked ones; the target
    // would otherwise be handled as one of those that turn against it.
    counterpartHouse->bMarkCourtEnemy();
    counterpartHouse->iSetCourtStanding(0);
    MHouseList allies(kHouseRecords);
    allies.iSelect(OWNER_ALLIES, counterpartHouse, 0);
    for (int32_t i = 0; i < allies.iCount(); ++i) {
      const MHouseHandle ally = allies.pAt(i);
      const int32_t points = counterpartHouse->iAlliancePoints(ally);
      // Alliances lose a quarter of their points, rounded up and at least 1: 10 points lose 3.
      counterpartHouse->iSubAlliancePointsBoth(ally, std::max(1, (points + 3) / 4));
    }
    for (int32_t n = 1; n <= kHouseRecords; ++n) {
      const MHouseHandle house = gWorld.pHouse(n);
      if (!bInUse(house)) continue;
      // Missions to have an enemy named are reset in every house, those of marked houses included;
      // only the loss of relations is limited to unmarked ones.
      vResetUnitMissions(house, MHouseHandle(), COMMAND_IMPERIAL_ENEMY);
      if (!house->bIsCourtEnemy()) house->iSubRelationBoth(counterpartHouse, (house->iRelation(counterpartHouse) + 3) / 4);
    }
    // The accusing house loses a second quarter, taken from what the loop has left: a relation of
    // 80 goes to 60 there and to 45 here.
    envoyHouse->iSubRelationBoth(counterpartHouse, (envoyHouse->iRelation(counterpartHouse) + 3) / 4);
    vGainMerit(15);
  } else {
    vPlayRefuseSound();
  }
  vCloseScene();
  if (agrees) {
    vReport(sDiplomacyMessage(ENEMY_REPORT, counterpart), true);
  } else {
    vReport(sDiplomacyMessage(ENEMY_DECLINED_REPORT, counterpart));
  }
}

// --- Lifting the mark -------------------------------------------------------------------------

bool MCourtPardonRequest::bCheck() {
  // Only a house that bears the mark has anything to be pardoned for.
  if (envoyHouse->bIsCourtEnemy()) return true;
  return bRefuse(NOT_AN_ENEMY);
}

// Standing 200 with a base chance of 30 gives 200 + 30 - 190 = 40. Since the base chance is at
// most 48, a standing of 142 or less leaves no chance at all.
int32_t MCourtPardonRequest::iPardonChance() const {
  return std::clamp(iBaseChance() + envoyHouse->iCourtStanding() - kEnemyCost, 0, kEnemyAgreementCap);
}

void MCourtPardonRequest::vResolve() {
  vOpenScene();
  if (bEnvoyIsHuman()) vSay(true, sDiplomacyMessage(ASK_PARDON, envoy));
  const bool granted = bRandomChance(iPardonChance());
  if (granted) {
    vNobleSays(sDiplomacyMessage(PARDON_YES, courtNoble, envoy));
    vSay(true, sDiplomacyMessage(PARDON_THANKS, envoy));
    vPlayAcceptSound();
    // Lifting the mark costs the same standing as having another house marked.
    envoyHouse->iSubCourtStanding(kEnemyCost);
    envoyHouse->bUnmarkCourtEnemy();
    vGainMerit(15);
  } else {
    vNobleSays(sDiplomacyMessage(PARDON_NO, courtNoble));
    vSay(true, sDiplomacyMessage(PARDON_REGRET, envoy));
    vPlayRefuseSound();
  }
  vCloseScene();
  if (granted) {
    // A pardon is reported for computer envoys too, a refusal only to the player whose envoy
    // asked.
    vReport(sDiplomacyMessage(PARDON_REPORT, envoy), true);
  } else {
    vReport(sDiplomacyMessage(PARDON_DECLINED_REPORT, envoy));
  }
}

// --- The builders -----------------------------------------------------------------------------

int32_t vSendCourtOffering(MUnit& unit, int32_t, const MCommanderHandle&, const MCastleHandle&) {
  // The builders share one parameter list, but only the unit is used: envoy and house come from
  // its leader, and the high requests choose their target during the scene.
  return iRunRequest<MCourtOffering>(unit);
}

// The result is what bRun gives, or 0 when the unit has no usable leader; the same holds for the
// other builders.
int32_t vSendCourtRankRequest(MUnit& unit, int32_t, const MCommanderHandle&, const MCastleHandle&) {
  return iRunRequest<MCourtTitleRequest>(unit);
}

int32_t vSendMediationRequest(MUnit& unit, int32_t, const MCommanderHandle&, const MCastleHandle&) {
  return iRunRequest<MMediationRequest>(unit);
}

int32_t vSendSubjugationRequest(MUnit& unit, int32_t, const MCommanderHandle&, const MCastleHandle&) {
  return iRunRequest<MSubjugationRequest>(unit);
}

int32_t vSendEnemyOfCourtRequest(MUnit& unit, int32_t, const MCommanderHandle&, const MCastleHandle&) {
  return iRunRequest<MCourtEnemyRequest>(unit);
}

int32_t vSendPardonRequest(MUnit& unit, int32_t, const MCommanderHandle&, const MCastleHandle&) {
  return iRunRequest<MCourtPardonRequest>(unit);
}
