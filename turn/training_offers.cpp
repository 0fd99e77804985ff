/*
 * Runs one month of training at ten castles. vRunTrainingOffers builds each place as a short-lived
 * object: the base class holds the monthly flow, and a derived class knows how to raise and grade
 * a person in one discipline. Months played plus the discipline number decides both when a place
 * may offer and when a trainee is due, so no return date is stored. What must last between months
 * is kept on the persons, not in these objects.
 */
#include "turn/training_offers.h"

#include "people/castle.h"
#include "people/commander.h"
#include "people/commander_list.h"
#include "people/house.h"
#include "platform/format.h"
#include "platform/sjis.h"
#include "turn/persons_screen.h"
#include "turn/turn_engine.h"
#include "ui/avmgr.h"
#include "ui/month_random.h"
#include "world/game_state.h"
#include "world/handle_list.h"
#include "windows/commander_confirm_dialog.h"
#include "windows/commander_list_window.h"
#include "world/world.h"

namespace {

constexpr int32_t kFirstMonthOfTraining = 3;
// Places of the same discipline share their offer months. No place has discipline 7 as its own, so
// in months such as 9 or 17 the chance is 0 everywhere.
constexpr int32_t kOfferCycle = 8;
constexpr int32_t kTopGrade = 6;
constexpr int32_t kReportSound = 4;
constexpr int32_t kMostCandidatesKept = 5;
constexpr uint32_t kTraineesFilter = 0x10000018;
constexpr uint32_t kCandidatesFilter = 0x802C018;
// The columns the chooser shows for the pick of a trainee.
constexpr int32_t kChooserColumns = 0x2FC1FE60;


int32_t iSeedOf(const MCastleHandle& castle) { return castle.bIsNone() ? 1 : castle->iId(); }
int32_t iSeedOf(const MCommanderHandle& person) { return person.bIsNone() ? 1 : person->iNumber(); }

}  // namespace

const char* sDisciplineName(int32_t discipline) {
  switch (discipline) {
    case DISCIPLINE_FOOT: return SJ("足軽");
    case DISCIPLINE_CAVALRY: return SJ("騎馬");
    case DISCIPLINE_GUNS: return SJ("鉄砲");
    case DISCIPLINE_NAVY: return SJ("水軍");
    case DISCIPLINE_NINJUTSU: return SJ("忍術");
    case DISCIPLINE_MOUNTED_GUNS: return SJ("騎馬鉄砲");
    case DISCIPLINE_MOVEMENT: return SJ("移動力");
    case DISCIPLINE_FIRE_POT: return SJ("焙烙");
    default: return "";
  }
}

const char* sDisciplineItem(int32_t discipline) {
  switch (discipline) {
    case DISCIPLINE_NINJUTSU: return SJ("忍術書");
    case DISCIPLINE_MOUNTED_GUNS: return SJ("短筒");
    case DISCIPLINE_MOVEMENT: return SJ("地図");
    case DISCIPLINE_FIRE_POT: return SJ("軍記物語");
    default: return "";
  }
}

// The default covers both ends. vReportGrade relies on the upper one: grade 5 with a treasure
// bonus of 2 asks for 7 and gets the top letter.
const char* sGradeLetter(int32_t grade) {
  switch (grade) {
    case 1: return SJ("Ｅ");
    case 2: return SJ("Ｄ");
    case 3: return SJ("Ｃ");
    case 4: return SJ("Ｂ");
    case 5: return SJ("Ａ");
    default: return grade < 1 ? SJ("－") : SJ("Ｓ");
  }
}

// The non-zero intervals all divide kOfferCycle, so a person sent in an offer month is due exactly
// one interval later. Foot training begun in month 8 is due in month 12 at grade 2 and in month 16
// at grade 4.
int32_t iTrainingInterval(int32_t grade) {
  switch (grade) {
    case 1: return 2;
    case 2:
    case 3: return 4;
    case 4:
    case 5: return 8;
    default: return 0;
  }
}

// --- The offer of one place ----------------------------------------------------------------

MTrainingOffer::MTrainingOffer(int32_t castleId, int32_t newDiscipline)
    : castle(gWorld.pCastle(castleId)),
      reportMask(1u << (newDiscipline & 31)),
      discipline(newDiscipline) {}

// Navy, discipline 3, may offer in months 5, 13 and 21, since 3 + 5 = 8 leaves no remainder.
int32_t MTrainingOffer::iOfferChance() const {
  return (discipline + gGameState.iMonthsPlayed()) % kOfferCycle == 0 ? iChance() : 0;
}

int32_t MTrainingOffer::iTrainingGain(const MCommanderHandle& person) const {
  const int32_t step = iTrainingInterval(iGrade(person));
  // Leaving here also keeps the modulo below from dividing by zero.
  if (step == 0) return 0;
  return (discipline + gGameState.iMonthsPlayed()) % step == 0 ? 1 : 0;
}

// Finishing runs first, so a person sent this month is not tested for coming home in the same
// month. A return uses up the place's turn: if a foot trainee comes back in month 16, no offer
// follows, although 16 is an offer month.
void MTrainingOffer::vRunMonth() {
  if (gGameState.iMonthsPlayed() < kFirstMonthOfTraining) return;
  if (iCompleteTraining() > 0) return;
  bOffer();
}

int32_t MTrainingOffer::iCompleteTraining() {
  if (!bInUse(castle)) return 0;
  MCommanderList trainees(kCommanderCount);
  trainees.iSelectInCastle(castle, kTraineesFilter);
  int32_t finished = 0;
  for (int32_t i = 0; i < trainees.iCount(); ++i) {
    const MCommanderHandle p = trainees.pAt(i);
    if (!bInUse(p)) continue;
    // Set before the due check, so it stays on the last person looked at even when nobody is due.
    // bOffer then seeds its chance draw with that person.
    trainee = p;
    if (iTrainingGain(p) == 0) continue;
    // Each person's report names his own gains only.
    reportMask = 1u << discipline;
    // Must come before the report: vReportGrade reads the grade back, and raising may add a second
    // discipline to reportMask.
    vRaise(p);
    if (castle->bOwnerIsPlayer()) {
      const char* name = sDisciplineName(discipline);
      if (p->bIsDaimyo()) {
        vSpeakTurnMessage(MTurnMessage(23038, {p}).withText(0, name));
      } else {
        const MCommanderHandle d = p->pDaimyo();
        vSpeakTurnMessage(MTurnMessage(23035, {d, p}));
        vSpeakTurnMessage(MTurnMessage(23036, {p, d}).withText(0, name));
        vSpeakTurnMessage(MTurnMessage(23037, {d, p}));
      }
      vReportGrade(p);
    }
    p->bClearTraining();
    p->bClearActed();
    ++finished;
  }
  return finished;
}

bool MTrainingOffer::bOffer() {
  if (!bInUse(castle)) return false;
  if (!bGamePercent(iOfferChance(), iSeedOf(castle), iSeedOf(trainee)) || castle->bIsSurrounded()) return false;
  MCommanderList candidates(kCommanderCount);
  candidates.iSelectInCastle(castle, kCandidatesFilter);
  // Walks backwards so that a removal does not shift the entries still to be checked.
  for (int32_t i = candidates.iCount() - 1; i >= 0; --i) {
    const MCommanderHandle p = candidates.pAt(i);
    if (bInUse(p) && iGrade(p) >= kTopGrade) candidates.iRemoveAt(i);
  }
  const int32_t n = candidates.iCount();
  if (n == 0) return false;
  // Forgets whoever the finishing pass left here. From now on an empty trainee means nobody was
  // chosen, which the bInUse check after the choice depends on.
  trainee = MCommanderHandle();
  const char* name = sDisciplineName(discipline);

  if (castle->bOwnerIsPlayer()) {
    if (!bAskTurnMessage(MTurnMessage(23025, {}).withCastle(castle).withText(0, name))) return false;
    char title[64];
    iFormatText(title, SJ("%s修行武将選択"), name);
    // Two ways out: a confirmed pick breaks with trainee set, or the player agrees to give up and
    // the offer ends. Closing the chooser without a pick leads to the give-up question, and a no
    // there starts the round again.
    for (;;) {
      MCommanderHandle pick;
      if (n == 1) {
        pick = candidates.pAt(0);
      } else {
        vInformTurnMessage(MTurnMessage(23026, {}).withText(0, name));
        pick = pChooseCommander(candidates, MHouseHandle(), 0, kChooserColumns, 0, title);
      }
      if (!pick.bIsNone()) {
        trainee = pick;
        if (bAskWithCommanderCard(pick, sTurnMessageText(MTurnMessage(23028, {pick}).withText(0, name)))) break;
        trainee = MCommanderHandle();
        // With one candidate a no asks whether to give up; with several the
        // chooser opens again.
        if (n > 1) continue;
      }
      if (bAskTurnMessage(MTurnMessage(23027, {}).withText(0, name))) return false;
    }
  } else if (!castle->bHasHostileNeighbour() || n > kMostCandidatesKept) {
    // With a hostile neighbour a computer house spares someone only from six or more candidates;
    // with five, trainee stays empty and nobody is sent. The second seed is 1 here, because
    // trainee was cleared above.
    trainee = candidates.pAt(iGameRandom(n, iSeedOf(castle), iSeedOf(trainee)));
  }
  if (!bInUse(trainee)) return false;
  vReportTrainingStart();
  trainee->bSetTraining();
  trainee->bSetActed();
  return true;
}

void MTrainingOffer::vReportTrainingStart() {
  if (!bInUse(trainee) || !trainee->bHouseIsPlayerControlled()) return;
  const char* name = sDisciplineName(discipline);
  if (trainee->bIsDaimyo()) {
    vSpeakTurnMessage(MTurnMessage(23032, {trainee}).withCastle(castle).withText(0, name));
    vSpeakTurnMessage(MTurnMessage(23033, {trainee}).withText(0, name));
    return;
  }
  const MCommanderHandle d = trainee->pDaimyo();
  vSpeakTurnMessage(MTurnMessage(23029, {trainee, d}));
  vSpeakTurnMessage(MTurnMessage(23030, {d, trainee}).withText(0, name));
  vSpeakTurnMessage(MTurnMessage(23031, {trainee, d}).withText(0, name));
  vInformTurnMessage(MTurnMessage(23034, {trainee, d}).withText(0, name));
}

// Takes the set bits of reportMask in rising order and counts them in entry, by which
// iTreasureBonus tells the treasures apart. A navy trainee who also learned the fire-pot skill has
// bits 3 and 7 set: navy is entry 0, fire pot entry 1.
void MTrainingOffer::vReportGrade(const MCommanderHandle& person) {
  if (!bInUse(person)) return;
  int32_t entry = 0;
  for (int32_t k = 0; k < DISCIPLINE_COUNT; ++k) {
    if ((reportMask & (1u << k)) == 0) continue;
    const int32_t bonus = iTreasureBonus(person, entry);
    gAvMgr.bPlaySound(kReportSound, 0, 1, 0);
    // Disciplines 0 to 3 have letter grades to report; the higher ones are either learned or not,
    // so their message carries no grade.
    if (k <= DISCIPLINE_NAVY) {
      const int32_t grade = iGrade(person);
      if (bonus < 1) {
        vInformTurnMessage(MTurnMessage(23039, {person}).withText(0, sDisciplineName(k)).withText(1, sGradeLetter(grade)));
      } else {
        vInformTurnMessage(MTurnMessage(23040, {person})
                           .withText(0, sDisciplineName(k))
                           .withText(1, sGradeLetter(grade))
                           .withText(2, sGradeLetter(grade + bonus)));
      }
    } else {
      vInformTurnMessage(MTurnMessage(23041, {person}).withText(0, sDisciplineName(k)));
      if (bonus >= 1) vInformTurnMessage(MTurnMessage(23042, {person}).withText(0, sDisciplineItem(k)));
    }
    ++entry;
  }
}

// --- The ten places -------------------------------------------------------------------------

void MNinjutsuTraining::vRaise(const MCommanderHandle& p) { p->bSetNinjaTraining(); }
// Puts a yes-or-no skill on the grade scale. 6 drops the person from the candidates; 5 gives an
// interval of eight months. The mounted-gun and movement places use the same two values.
int32_t MNinjutsuTraining::iGrade(const MCommanderHandle& p) const {
  return p->bProfessionIsNinja() || p->bHasNinjaTraining() ? 6 : 5;
}
int32_t MNinjutsuTraining::iTreasureBonus(const MCommanderHandle& p, int32_t entry) const {
  return entry == 0 && p->bOwnsNinjaTreasure() ? 1 : 0;
}

void MFootTrainingA::vRaise(const MCommanderHandle& p) { p->iRaiseFootAptitude(); }
int32_t MFootTrainingA::iGrade(const MCommanderHandle& p) const { return p->iFootAptitudeBase(); }
int32_t MFootTrainingA::iTreasureBonus(const MCommanderHandle& p, int32_t entry) const {
  return entry == 0 ? p->iFootTreasureBonus() : 0;
}

void MCavalryTraining::vRaise(const MCommanderHandle& p) { p->iRaiseCavalryAptitude(); }
int32_t MCavalryTraining::iGrade(const MCommanderHandle& p) const { return p->iCavalryAptitudeBase(); }
int32_t MCavalryTraining::iTreasureBonus(const MCommanderHandle& p, int32_t entry) const {
  return entry == 0 ? p->iCavalryTreasureBonus() : 0;
}

void MGunTraining::vRaise(const MCommanderHandle& p) { p->iRaiseGunAptitude(); }
int32_t MGunTraining::iGrade(const MCommanderHandle& p) const { return p->iGunAptitudeBase(); }
int32_t MGunTraining::iTreasureBonus(const MCommanderHandle& p, int32_t entry) const {
  return entry == 0 ? p->iGunTreasureBonus() : 0;
}

// The value returned by the raise sets the odds: 4 gives a 40 percent draw. The extra bit is set
// only when the skill is new, so a person who already had it gets no second report.
void MNavyTrainingA::vRaise(const MCommanderHandle& p) {
  const int32_t grade = p->iRaiseNavyAptitude();
  if (bGamePercent(10 * grade, iSeedOf(castle), p->iNumber()) && !p->bFirePotSkillFlag()) {
    p->bSetFirePotSkill();
    reportMask |= 1u << DISCIPLINE_FIRE_POT;
  }
}
int32_t MNavyTrainingA::iGrade(const MCommanderHandle& p) const { return p->iNavyAptitudeBase(); }
int32_t MNavyTrainingA::iTreasureBonus(const MCommanderHandle& p, int32_t entry) const {
  if (entry == 0) return p->iNavyTreasureBonus();
  return entry == 1 && p->bOwnsFirePotTreasure() ? 1 : 0;
}

void MMountedGunTraining::vRaise(const MCommanderHandle& p) { p->bSetMountedGunSkill(); }
int32_t MMountedGunTraining::iGrade(const MCommanderHandle& p) const { return p->bMountedGunSkillFlag() ? 6 : 5; }
int32_t MMountedGunTraining::iTreasureBonus(const MCommanderHandle& p, int32_t entry) const {
  return entry == 0 && p->bOwnsMountedGunTreasure() ? 1 : 0;
}

void MMovementTrainingA::vRaise(const MCommanderHandle& p) { p->bSetMovementTraining(); }
int32_t MMovementTrainingA::iGrade(const MCommanderHandle& p) const { return p->bHasMovementTraining() ? 6 : 5; }
int32_t MMovementTrainingA::iTreasureBonus(const MCommanderHandle& p, int32_t entry) const {
  return entry == 0 && p->bOwnsMapTreasure() ? 1 : 0;
}

// Each place is a fresh object in its own scope, so no trainee or mask carries over to the next
// one. The B places differ from their A places in castle id alone.
void vRunTrainingOffers() {
  {
    MNinjutsuTraining offer;
    offer.vRunMonth();
  }
  {
    MFootTrainingA offer;
    offer.vRunMonth();
  }
  {
    MFootTrainingB offer;
    offer.vRunMonth();
  }
  {
    MCavalryTraining offer;
    offer.vRunMonth();
  }
  {
    MGunTraining offer;
    offer.vRunMonth();
  }
  {
    MNavyTrainingA offer;
    offer.vRunMonth();
  }
  {
    MNavyTrainingB offer;
    offer.vRunMonth();
  }
  {
    MMountedGunTraining offer;
    offer.vRunMonth();
  }
  {
    MMovementTrainingA offer;
    offer.vRunMonth();
  }
  {
    MMovementTrainingB offer;
    offer.vRunMonth();
  }
}

// The leading :: selects the free function; without it the method would call itself endlessly.
void MTurnEngine::vRunTrainingOffers() { ::vRunTrainingOffers(); }
