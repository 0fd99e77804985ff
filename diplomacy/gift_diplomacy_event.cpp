/*
 * Plays out an envoy's approach to one person who leads a unit, either to bring him into the
 * envoy's house or to make his unit disperse. The builders at the end test the pair through
 * iRunAttempt and run a short-lived attempt object. Its vResolve opens the scene, settles the
 * gold, works out the answer and applies it before closing. The gold must be settled first,
 * because both calculations read goldOffered. The lines of the scene depend on who is watching,
 * while the changes to people, troops and money do not.
 */
#include "diplomacy/gift_diplomacy_event.h"

#include <algorithm>

#include "diplomacy/diplomatic_actions.h"
#include "diplomacy/envoy_panel.h"
#include "map/map_window.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "platform/sjis.h"
#include "platform/util.h"
#include "ui/message_box.h"
#include "units/unit.h"
#include "units/unit_list.h"
#include "units/unit_types.h"

namespace {

enum EApproachMessage : uint16_t {
  GIFT_QUESTION = 25000,
  GIFT_AMOUNT = 25001,
  GIFT_TREASURE_NOTICE = 25002,
  WIN_OVER_OPENING = 25150,
  WIN_OVER_ANSWER = 25151,
  WIN_OVER_ASK = 25152,
  WIN_OVER_YES = 25153,
  WIN_OVER_NO = 25154,
  WIN_OVER_THANKS = 25155,
  WIN_OVER_REGRET = 25156,
  PERSUADE_OPENING = 25157,
  PERSUADE_ANSWER = 25158,
  PERSUADE_NO_GOLD = 25160,
  PERSUADE_GOLD = 25161,
  PERSUADE_YES = 25162,
  PERSUADE_NO = 25163,
  PERSUADE_SHORT_REPORT = 25165,
  PERSUADE_DONE_REPORT = 25166,
};

constexpr int32_t kUnitListCapacity = 744;
constexpr int32_t kAllTroopTypes = 15;
constexpr int32_t kSections = 5;
constexpr int32_t kDispersalMerit = 5;
// The skill weighs as much as 1000 gold, since gold counts for a tenth in iStrength.
constexpr int32_t kSkillStrength = 100;

// A missing person gives distance 0, so he takes nothing off the win-over chance.
int32_t iDistance(const MCommanderHandle& a, const MCommanderHandle& b) {
  return a.bIsNone() || b.bIsNone() ? 0 : a->iAffinityDistance(b);
}

// An envoy unit without a leader, or a person who leads no unit, carries nothing out.
template <class Attempt>
int32_t iRunAttempt(MUnit& unit, const MCommanderHandle& person) {
  const MCommanderHandle envoy = unit.pLeader();
  // Each handle is tested before anything is read through it, so the order of these tests matters.
  // The attempt is built only afterwards, as vApplySuccess uses the envoy and the counterpart
  // without testing them again.
  if (!bInUse(envoy) || !bInUse(envoy->pHouse()) || !bInUse(person) || !bInUse(person->pUnit())) return 0;
  Attempt attempt(envoy, person);
  return attempt.bRun();
}

}  // namespace

// --- The family -------------------------------------------------------------------------------

bool MGiftDiplomacyEvent::bEnvoyIsHuman() const { return bInUse(envoyHouse) && envoyHouse->bIsPlayer(); }

void MGiftDiplomacyEvent::vSay(bool envoySpeaks, uint16_t message, const MCommanderHandle& first,
                               const MCommanderHandle& second, int32_t number) {
  if (!bEnvoyIsHuman() || !bPresent()) return;
  vShowSceneText(sDiplomacyMessage(message, first, second, MCommanderHandle(), MCastleHandle(), nullptr, number),
                 envoySpeaks);
}

void MGiftDiplomacyEvent::vGainMerit(int32_t n) {
  if (bInUse(envoy) && !envoy->bIsDaimyo()) envoy->iGainMerit(n, true);
}

// A choice that is called off resets the gold to 0, so that the chance, the strength and the
// payment all treat it as no gift. The treasure handle only fills the chooser's parameter, because
// this family offers gold alone.
void MGiftDiplomacyEvent::vChooseGold() {
  const MGiftMessages messages{GIFT_QUESTION, GIFT_AMOUNT, GIFT_TREASURE_NOTICE};
  MTreasureHandle none;
  if (!iChooseFromList(*this, goldOffered, none, SJ("手土産選択"), messages, GIFT_GOLD)) {
    goldOffered = 0;
    return;
  }
  if (bPresent()) gEnvoyPanel.vSetGift(goldOffered, MTreasureHandle());
}

void MGiftDiplomacyEvent::vEndPlayerMissions(int32_t mission) {
  if (!bEnvoyIsHuman()) return;
  MUnitList units(kUnitListCapacity);
  units.iSelect(OWNER_OWN | (0x8u << UNIT_ENVOY), envoyHouse, 0);
  for (int32_t i = 0; i < units.iCount(); ++i) {
    const MUnitHandle unit = units.pAt(i);
    // Only the mission is compared, not its target, so envoys sent to other people on the same
    // mission are released too.
    if (unit->iMission() == mission) unit->iSetMission(COMMAND_NONE, TARGET_NONE, 0, 0);
  }
}

// The square root makes each further piece of gold count for less. With standing 60, 400 gold,
// bonus 5 and distances 10 and 15, the chance is 60 + 10 + 5 - 10 - 15 = 50, or 25 for a former
// member of the house. The result is not limited to 0 to 100.
int32_t MGiftDiplomacyEvent::iWinOverChance() const {
  const int32_t root = static_cast<int32_t>(iSquareRoot(static_cast<uint32_t>(goldOffered > 0 ? goldOffered : 0)));
  int32_t chance = iEnvoyStanding(envoy) + root / 2 + iEnvoyBonus(envoy) - iDistance(envoy, counterpart) -
                   iDistance(envoyDaimyo, counterpart);
  // A man who left this house once is slow to trust it again.
  if (bInUse(counterpart) && counterpart->pFormerHouse() == envoyHouse) chance >>= 1;
  return chance;
}

// Every call draws anew, so an attempt asks once and acts on that answer.
bool MGiftDiplomacyEvent::bDecide() { return bRandomChance(iWinOverChance()); }

void MGiftDiplomacyEvent::vApplySuccess() {
  // Read before he changes service, so that the place where he stood can be redrawn afterwards.
  const MPoint cell = counterpart->ptMapPosition();
  const MCastleHandle castle = envoy->pCastle();
  counterpart->bEnterService(castle, counterpart->iRecruitLoyalty(envoy, envoyDaimyo), MCommanderHandle(), 0);
  if (bInUse(counterpartUnit)) {
    const int32_t soldiers = counterpartUnit->iSoldiersOfTypes(kAllTroopTypes);
    // He keeps no more men than he may lead. With 1203 soldiers and a limit of 998, 205 go to the
    // castle as wounded, each section gets 199 and three are lost.
    const int32_t kept = std::min(soldiers, counterpart->iMaxTroops());
    if (kept < soldiers && bInUse(castle)) castle->iAddWounded(soldiers - kept);
    // What does not divide into the five sections is lost on the way.
    for (int32_t i = 0; i < kSections; ++i) counterpartUnit->iSetSectionSoldiers(i, kept / kSections);
    gMapWindow.vDrawCell(counterpartUnit->ptPosition());
  }
  gMapWindow.vDrawCell(cell);
  vEndPlayerMissions(COMMAND_WIN_OVER);
  // A more gifted man is worth more: abilities of 70, 80 and 60 give 210 / 10 + 1 = 22 merit.
  vGainMerit((counterpart->iIntelligence() + counterpart->iCombat() + counterpart->iPolitics()) / 10 + 1);
  if (goldOffered > 0 && bInUse(envoyUnit)) envoyUnit->iTakeMoney(goldOffered);
  vPlayAcceptSound();
}

void MGiftDiplomacyEvent::vAfterOutcome() {
  vPlayAcceptSound();
  if (bInUse(counterpartUnit)) {
    // The target castle is read through the unit, so this must come before the unit is removed.
    const MCastleHandle target = counterpartUnit->pTargetCastle();
    if (bInUse(target)) target->bUnmarkFamine();
    counterpartUnit->vRemove(false);
  }
  vEndPlayerMissions(COMMAND_PERSUADE);
  // This fixed amount comes on top of the merit that vResolve grants for the persuasion itself.
  vGainMerit(kDispersalMerit);
}

// --- Winning over -----------------------------------------------------------------------------

void MWinOverAttempt::vResolve() {
  vOpenScene();
  vSay(true, WIN_OVER_OPENING, envoy, counterpart);
  vSay(false, WIN_OVER_ANSWER, counterpart, envoy);
  vChooseGold();
  vSay(true, WIN_OVER_ASK, envoy, counterpart);
  if (bDecide()) {
    vSay(false, WIN_OVER_YES, counterpart, envoy);
    vSay(true, WIN_OVER_THANKS, envoy, counterpart);
    vApplySuccess();
  } else {
    // A refusal costs nothing: the gold stays with the envoy's unit and no merit is gained.
    vSay(false, WIN_OVER_NO, counterpart, envoy);
    vSay(true, WIN_OVER_REGRET, envoy, counterpart);
  }
  vCloseScene();
}

// --- Persuasion -------------------------------------------------------------------------------

int32_t MPersuasionAttempt::iStrength() const {
  // Politics 80, 500 gold and the skill give 80 + 50 + 100 = 230.
  return envoy->iPolitics() + goldOffered / 10 + (envoy->bHasDiplomacySkill() ? kSkillStrength : 0);
}

int32_t MPersuasionAttempt::iPersuasion() const {
  const int32_t strength = iStrength();
  // The fixed part is ten times the strength, so 230 gives 2300 before the random term.
  return iRandomTerm(strength) + 10 * strength;
}

void MPersuasionAttempt::vResolve() {
  vOpenScene();
  vSay(true, PERSUADE_OPENING, envoy);
  vSay(false, PERSUADE_ANSWER, counterpart);
  vChooseGold();
  if (goldOffered > 0) {
    vSay(true, PERSUADE_GOLD, envoy, MCommanderHandle(), goldOffered);
  } else {
    vSay(true, PERSUADE_NO_GOLD, envoy);
  }
  // Drawn once and kept, because the same figure decides the outcome, appears in the report and
  // sets the merit.
  const int32_t persuasion = iPersuasion();
  const int32_t soldiers = bInUse(counterpartUnit) ? counterpartUnit->iSoldiersOfTypes(kAllTroopTypes) : 0;
  const int32_t left = soldiers - persuasion;
  if (left > 0) {
    vSay(false, PERSUADE_NO, counterpart);
    if (bPresent()) {
      vInfoMessage(sDiplomacyMessage(PERSUADE_SHORT_REPORT, counterpart, MCommanderHandle(), MCommanderHandle(),
                                     MCastleHandle(), nullptr, persuasion),
                   kNoSound);
    }
    vPlayRefuseSound();
    // The men left are spread evenly and the first section takes the remainder. From 3002 soldiers
    // a persuasion of 2300 leaves 702: 140 in each section, and 142 in the first.
    if (left / kSections > 0) {
      for (int32_t i = 0; i < kSections; ++i) counterpartUnit->iSetSectionSoldiers(i, left / kSections);
      counterpartUnit->iAddSectionSoldiers(0, left % kSections);
    }
  } else {
    vSay(false, PERSUADE_YES, counterpart);
    if (bPresent()) vInfoMessage(sDiplomacyMessage(PERSUADE_DONE_REPORT, counterpart), kNoSound);
    vAfterOutcome();
  }
  // Granted whatever the answer and rounded up: 2300 gives 2549 / 250 = 10.
  vGainMerit((persuasion + 249) / 250);
  // Unlike in winning over, the gold is spent even when the unit stays.
  if (goldOffered > 0 && bInUse(envoyUnit)) envoyUnit->iTakeMoney(goldOffered);
  vCloseScene();
}

// --- The builders -----------------------------------------------------------------------------

int32_t vSendWinOver(MUnit& unit, int32_t, const MCommanderHandle& person, const MCastleHandle&) {
  return iRunAttempt<MWinOverAttempt>(unit, person);
}

int32_t vSendPersuasion(MUnit& unit, int32_t, const MCommanderHandle& person, const MCastleHandle&) {
  return iRunAttempt<MPersuasionAttempt>(unit, person);
}
