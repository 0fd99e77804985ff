// Persons the game makes during play: the daughters of the houses' heads, and the
// peasant and monk leaders of uprisings. Each fills a spare record whether or not
// it is in use, since the spare records wait without names until they are filled.
// The random draws are taken in a fixed order, so that a seeded run repeats.
#include <string>

#include "people/castle.h"
#include "people/commander.h"
#include "platform/sjis.h"
#include "platform/util.h"
#include "world/data_faults.h"
#include "world/game_state.h"
#include "turn/turn_helpers.h"

// One-character heads and the tails of the generated given names (UTF-8; shown
// through SJ()).
extern const char* const gPeasantGivenHeads[21];
extern const char* const gPeasantGivenTails[15];
extern const char* const gMonkGivenTails[15];

const char* const gPeasantGivenHeads[21] = {"与", "吉", "太", "権", "茂", "源", "伝", "弥", "長", "甚", "新",
                                            "喜", "久", "善", "彦", "清", "孫", "勘", "市", "庄", "金"};
const char* const gPeasantGivenTails[15] = {"吉", "作", "兵衛", "蔵", "助", "平", "介", "一",
                                            "次", "三", "五", "六", "七", "八", "太"};
const char* const gMonkGivenTails[15] = {"斎", "哲", "無", "庵", "誉", "伝", "雲", "念",
                                         "軒", "月", "心", "寿", "順", "海", "知"};

namespace {

constexpr int32_t kDaughterAge = 11;
constexpr int32_t kAbilityCapForDaughter = 100;
constexpr int32_t kLeaderAgeBase = 50;
constexpr int32_t kLeaderLifespanClass = 5;
constexpr int32_t kPeasantPortrait = 740;
constexpr int32_t kFirstMonkPortrait = 741;
constexpr int32_t kPeasantSpeech = 7;
constexpr int32_t kMonkSpeech = 1;
constexpr int32_t kGeneratedRank = RANK_SENIOR_ELDER;
// The names are drawn again until one is free; ten leaders at most bear one of
// 315 names, so this many draws only run out when the name check is broken.
constexpr int32_t kNameDrawLimit = 10000;

// A given name no living uprising leader bears: a head and a tail, drawn again
// while the name is taken.
std::string sGeneratedName(const char* const (&tails)[15]) {
  std::string name;
  for (int32_t tries = 0; tries < kNameDrawLimit; ++tries) {
    const char* head = gPeasantGivenHeads[iRandomBelow(21)];
    const char* tail = tails[iRandomBelow(15)];
    name = std::string(SJ(head)) + SJ(tail);
    if (bExtraNameFree(name.c_str())) return name;
  }
  vReportDataFault("no free name found for an uprising leader");
  return name;
}

int32_t iAtLeastOne(int32_t v) { return v < 1 ? 1 : v; }

// The daughter's ability from her father's: his (at most 100) less a draw below
// 10, at least 1; in a leap year the half of that plus 50, at most 100.
int32_t iDaughterAbility(int32_t fathers, bool leapYear) {
  int32_t v = iAtLeastOne((fathers < kAbilityCapForDaughter ? fathers : kAbilityCapForDaughter) - iRandomBelow(10));
  if (leapYear) {
    v = v / 2 + 50;
    if (v > kAbilityCapForDaughter) v = kAbilityCapForDaughter;
  }
  return v;
}

}  // namespace

bool MCommander::bCreateDaughter(const MCommanderHandle& f, const char* given, int32_t newPortrait, bool asRetainer) {
  const bool fatherInUse = !f.bIsNone() && f->bIsValid();
  if (!bFillNames(fatherInUse ? f->sFamilyName() : "", given)) return false;
  const int32_t y = gGameState.iYear();
  birthYear = y - kDaughterAge;
  debutYear = y;
  serviceYear = y;
  lifespanClass = iRandomBelow(3) + (f->bHouseIsPlayerControlled() ? 1 : 0);

  const bool leapYear = y % 4 == 0;
  const int32_t p = iDaughterAbility(f->iPolitics(), leapYear);
  const int32_t c = iDaughterAbility(f->iCombat(), leapYear);
  const int32_t i = iDaughterAbility(f->iIntelligence(), leapYear);
  iSetPolitics(p);
  iSetCombat(c);
  iSetIntelligence(i);

  portrait = newPortrait;
  iSetLoyalty(100);
  status = asRetainer ? STATUS_RETAINER : STATUS_PRINCESS;
  vPlaceChanged();
  profession = PROFESSION_NONE;
  rank = RANK_FOOT_CAPTAIN;
  merit = 0;
  iSetDuty(f->iDuty());
  iSetAffinity(f->iAffinity());
  iSetLineage(f->iLineage());
  castle = f->pCastle();
  vPlaceChanged();
  spouse = 0;
  father = fatherInUse ? f->iNumber() : 0;
  if (asRetainer) castle->vAddCommander(MCommanderHandle(*this));

  iSetFootAptitude(f->iFootAptitudeBase());
  iSetCavalryAptitude(f->iCavalryAptitudeBase());
  iSetGunAptitude(f->iGunAptitudeBase());
  iSetNavyAptitude(f->iNavyAptitudeBase());
  formerHouse = MHouseHandle();

  domesticSkills = static_cast<uint16_t>(f->iDomesticSkills() | (1 << iRandomBelow(6)));
  battleSkills = static_cast<uint16_t>(f->iBattleSkills() | (1 << iRandomBelow(4)));

  speechCode = f->iSpeechCode();
  iSetNumber(number);
  unitNumber = 0;
  lord = f;
  sex = 1;
  iSetEventFlags(f->iEventFlags());
  stateFlags = 0;
  for (MWorkExperience& w : workExperience) vClearWorkExperience(&w);
  return true;
}

bool MCommander::bStartGeneratedLeader(const char* family, const char* const (&tails)[15]) {
  const std::string given = sGeneratedName(tails);
  if (!bFillNames(family, given.c_str())) return false;
  const int32_t y = gGameState.iYear();
  birthYear = y - kLeaderAgeBase + iRandomBelow(10);
  debutYear = y;
  serviceYear = y;
  lifespanClass = kLeaderLifespanClass;
  return true;
}

void MCommander::vFinishGeneratedLeader(const MCommanderHandle& newLord, int32_t speech) {
  rank = kGeneratedRank;
  merit = 0;
  iSetDuty(iRandomBelow(3));
  iSetAffinity(iRandomBelow(16));
  lineage = kNoLineage;
  castle = MCastleHandle();
  vPlaceChanged();
  spouse = 0;
  father = 0;
  formerHouse = MHouseHandle();
  speechCode = speech;
  iSetNumber(number);
  unitNumber = 0;
  lord = newLord;
  sex = 0;
  stateFlags = 0;
}

bool MCommander::bCreatePeasantLeader() {
  if (!bStartGeneratedLeader(SJ("農民"), gPeasantGivenTails)) return false;
  int32_t abilities[3];
  for (int32_t& a : abilities) a = iAtLeastOne(45 - iRandomBelow(10));
  const int32_t month = gGameState.iMonth();
  if (month == 7 || month == 8) {
    for (int32_t& a : abilities) a += iRandomBelow(10);
  }
  iSetPolitics(abilities[0]);
  iSetCombat(abilities[1]);
  iSetIntelligence(abilities[2]);

  portrait = kPeasantPortrait;
  status = STATUS_PEASANT;
  vPlaceChanged();
  profession = PROFESSION_NONE;
  vFinishGeneratedLeader(MCommanderHandle(), kPeasantSpeech);
  footAptitude = cavalryAptitude = gunAptitude = navyAptitude = 1;
  domesticSkills = SKILL_AGRICULTURE;
  battleSkills = 0;
  return true;
}

bool MCommander::bCreateMonkLeader(const MCommanderHandle& newLord) {
  if (!bStartGeneratedLeader(SJ("僧侶"), gMonkGivenTails)) return false;
  const int32_t y = gGameState.iYear();
  int32_t abilities[3];
  for (int32_t& a : abilities) a = 50 + iRandomBelow(10);
  int32_t foot = 3;
  int32_t gun = 3;
  if (y % 4 == 0) {
    for (int32_t& a : abilities) a += iRandomBelow(10);
    gun = bChance(30) ? 6 : 5;
    foot = bChance(30) ? 6 : 5;
  }
  iSetPolitics(abilities[0]);
  iSetCombat(abilities[1]);
  iSetIntelligence(abilities[2]);

  portrait = kFirstMonkPortrait + iRandomBelow(4);
  iSetLoyalty(100);
  status = STATUS_IKKO;
  vPlaceChanged();
  profession = PROFESSION_MONK;
  vFinishGeneratedLeader(newLord, kMonkSpeech);
  footAptitude = foot;
  gunAptitude = gun;
  cavalryAptitude = navyAptitude = 1;
  domesticSkills = 0;
  battleSkills = SKILL_VOLLEY;
  return true;
}
