/*
 * Keeps the records of persons and guards the reading and writing of their fields. For a record
 * that is not valid, the accessors, iSetNumber apart, change nothing and answer a neutral value:
 * empty text, 0, -1, false, nullptr or an empty handle. Merit, loyalty and the abilities are
 * bounded by limits stored in the same record, so a limit has to be set before its value. Changes
 * of name, castle or status end in vPlaceChanged, which refreshes the index of persons by castle;
 * writing those fields directly would leave that index stale.
 */
#include "people/commander.h"

#include <cstring>

#include "people/castle_person_index.h"
#include "people/people_tables.h"
#include "people/record_texts.h"
#include "platform/sjis.h"
#include "units/unit_cell_index.h"
#include "world/saturating.h"

int32_t gCommanderAllValid = 0;
MCommander gNoneCommander;
MCommander gCommanders[744];

namespace {

// Counts the terminator: six bytes of text pass, or three two-byte characters, and seven are
// refused.
constexpr size_t kNameBytes = 7;
constexpr int32_t kLowestAptitude = 1;
constexpr int32_t kHighestAptitude = 6;
// Leaves out the sign bit, so the event flags cannot turn negative.
constexpr int32_t kEventFlagsCap = 0x7FFFFFFF;

int32_t iNotNegative(int32_t v) { return v < 0 ? 0 : v; }

}  // namespace

// --- Names ---------------------------------------------------------------------------

void MCommander::vRebuildFullName() {
  // The two names are joined without a space. With six bytes at most from each setter, the result
  // needs up to 13 bytes including its terminator.
  const size_t family = std::strlen(familyName);
  const size_t given = std::strlen(givenName);
  std::memcpy(fullName, familyName, family);
  std::memcpy(fullName + family, givenName, given);
  fullName[family + given] = '\0';
  // A unit this person leads is out of use while his record has no name.
  if (fullName[0] == '\0') gUnitCellIndex.vNoteRecordMayBeFree();
  // Whether a record has a name bears on whether it is in use, so the index is refreshed for a new
  // name as well as for a new castle.
  vPlaceChanged();
}

// Reads the record as it stands, so call it after the field has been written.
void MCommander::vPlaceChanged() const { gCastlePersonIndex.vRefresh(*this); }

const char* MCommander::sFullName() const { return bIsValid() ? fullName : ""; }
const char* MCommander::sFamilyName() const { return bIsValid() ? familyName : ""; }
const char* MCommander::sGivenName() const { return bIsValid() ? givenName : ""; }

// A name that does not fit is refused whole, never cut.
const char* MCommander::sSetFamilyName(const char* text) {
  // An empty text passes and clears the name. A refusal also answers "" but leaves the old name,
  // so the answer alone does not tell the two apart.
  if (!bIsValid() || text == nullptr || std::strlen(text) >= kNameBytes) return "";
  // Zeroing the whole field drops the rest of a longer old name and supplies the terminator that
  // the copy leaves out.
  std::memset(familyName, 0, sizeof familyName);
  std::memcpy(familyName, text, std::strlen(text));
  vRebuildFullName();
  return familyName;
}

const char* MCommander::sSetGivenName(const char* text) {
  // Takes and refuses the same texts as sSetFamilyName, and likewise has the full name rebuilt.
  if (!bIsValid() || text == nullptr || std::strlen(text) >= kNameBytes) return "";
  std::memset(givenName, 0, sizeof givenName);
  std::memcpy(givenName, text, std::strlen(text));
  vRebuildFullName();
  return givenName;
}

const char* MCommander::sRankName() const { return bIsValid() ? sRankNameText(rank) : ""; }
const char* MCommander::sStatusName() const { return bIsValid() ? sStatusNameText(status) : ""; }
const char* MCommander::sSexName() const { return bIsValid() ? sSexNameText(sex) : ""; }
const char* MCommander::sProfessionName() const { return bIsValid() ? sProfessionNameText(profession) : ""; }

// The suffix is joined on at each call; the record itself keeps the bare given name.
const char* MCommander::sPrincessName() const { return bIsValid() ? sJoinIntoTempString(givenName, SJ("姫")) : ""; }

// --- Plain fields --------------------------------------------------------------------

MCastleHandle MCommander::pSetCastle(const MCastleHandle& c) {
  if (!bIsValid()) return MCastleHandle();
  castle = c;
  vPlaceChanged();
  return castle;
}

int32_t MCommander::iRank() const { return bIsValid() ? rank : -1; }
// Stored as given, without a range check. The setters in this style answer the value now stored,
// since the assignment is itself the result.
int32_t MCommander::iSetRank(int32_t v) { return bIsValid() ? rank = v : 0; }
int32_t MCommander::iBirthYear() const { return bIsValid() ? birthYear : 0; }
int32_t MCommander::iSetBirthYear(int32_t v) { return bIsValid() ? birthYear = v : 0; }
int32_t MCommander::iDebutYear() const { return bIsValid() ? debutYear : 0; }
int32_t MCommander::iSetDebutYear(int32_t v) { return bIsValid() ? debutYear = v : 0; }
int32_t MCommander::iServiceYear() const { return bIsValid() ? serviceYear : 0; }
int32_t MCommander::iSetServiceYear(int32_t v) { return bIsValid() ? serviceYear = v : 0; }
int32_t MCommander::iLifespanClass() const { return bIsValid() ? lifespanClass : 0; }
// A negative value is stored as 0, so -2 becomes 0; the same goes for the other setters that use
// iNotNegative.
int32_t MCommander::iSetLifespanClass(int32_t v) { return bIsValid() ? lifespanClass = iNotNegative(v) : 0; }
int32_t MCommander::iDuty() const { return bIsValid() ? duty : 0; }
int32_t MCommander::iSetDuty(int32_t v) { return bIsValid() ? duty = iNotNegative(v) : 0; }
int32_t MCommander::iAffinity() const { return bIsValid() ? affinity : 0; }
int32_t MCommander::iSetAffinity(int32_t v) { return bIsValid() ? affinity = iNotNegative(v) : 0; }
int32_t MCommander::iLineage() const { return bIsValid() ? lineage : 0; }
int32_t MCommander::iSetLineage(int32_t v) { return bIsValid() ? lineage = iNotNegative(v) : 0; }
int32_t MCommander::iSetFatherNumber(int32_t v) { return bIsValid() ? father = iNotNegative(v) : 0; }
int32_t MCommander::iSpouseNumber() const { return bIsValid() ? spouse : 0; }
int32_t MCommander::iSetSpouseNumber(int32_t v) { return bIsValid() ? spouse = iNotNegative(v) : 0; }

int32_t MCommander::iMerit() const { return bIsValid() ? merit : 0; }
// With a limit of 50, setting 60 stores 50, and the answer is the stored 50 rather than the value
// passed in.
int32_t MCommander::iSetMerit(int32_t v) { return bIsValid() ? merit = iSatSet(v, meritLimit) : 0; }
int32_t MCommander::iLowerMerit(int32_t v) { return bIsValid() ? merit = iSatSub(merit, v) : 0; }
int32_t MCommander::iMeritLimit() const { return bIsValid() ? meritLimit : 0; }
// Changes the limit alone. A merit of 90 stays 90 when the limit drops to 50, until merit is set
// again.
int32_t MCommander::iSetMeritLimit(int32_t v) { return bIsValid() ? meritLimit = v : 0; }
int32_t MCommander::iLoyalty() const { return bIsValid() ? loyalty : 0; }
int32_t MCommander::iSetLoyalty(int32_t v) { return bIsValid() ? loyalty = iSatSet(v, loyaltyLimit) : 0; }
// The limit is the ceiling: loyalty 90 raised by 20 under a limit of 100 ends at 100.
int32_t MCommander::iRaiseLoyalty(int32_t v) { return bIsValid() ? loyalty = iSatAdd(loyalty, v, loyaltyLimit) : 0; }
int32_t MCommander::iLowerLoyalty(int32_t v) { return bIsValid() ? loyalty = iSatSub(loyalty, v) : 0; }
int32_t MCommander::iLoyaltyLimit() const { return bIsValid() ? loyaltyLimit : 0; }
int32_t MCommander::iSetLoyaltyLimit(int32_t v) { return bIsValid() ? loyaltyLimit = v : 0; }
int32_t MCommander::iPolitics() const { return bIsValid() ? politics : 0; }
int32_t MCommander::iSetPolitics(int32_t v) { return bIsValid() ? politics = iSatSet(v, politicsLimit) : 0; }
int32_t MCommander::iRaisePolitics(int32_t v) {
  return bIsValid() ? politics = iSatAdd(politics, v, politicsLimit) : 0;
}
int32_t MCommander::iLowerPolitics(int32_t v) { return bIsValid() ? politics = iSatSub(politics, v) : 0; }
int32_t MCommander::iPoliticsLimit() const { return bIsValid() ? politicsLimit : 0; }
// As with merit, the politics already held is not cut to a new, lower limit.
int32_t MCommander::iSetPoliticsLimit(int32_t v) { return bIsValid() ? politicsLimit = v : 0; }
int32_t MCommander::iCombat() const { return bIsValid() ? combat : 0; }
int32_t MCommander::iSetCombat(int32_t v) { return bIsValid() ? combat = iSatSet(v, combatLimit) : 0; }
int32_t MCommander::iRaiseCombat(int32_t v) { return bIsValid() ? combat = iSatAdd(combat, v, combatLimit) : 0; }
int32_t MCommander::iLowerCombat(int32_t v) { return bIsValid() ? combat = iSatSub(combat, v) : 0; }
int32_t MCommander::iCombatLimit() const { return bIsValid() ? combatLimit : 0; }
int32_t MCommander::iSetCombatLimit(int32_t v) { return bIsValid() ? combatLimit = v : 0; }
int32_t MCommander::iIntelligence() const { return bIsValid() ? intelligence : 0; }
// Needs intelligenceLimit to be in place first, or the value is bounded by whatever limit the
// record held before.
int32_t MCommander::iSetIntelligence(int32_t v) {
  return bIsValid() ? intelligence = iSatSet(v, intelligenceLimit) : 0;
}
int32_t MCommander::iRaiseIntelligence(int32_t v) {
  return bIsValid() ? intelligence = iSatAdd(intelligence, v, intelligenceLimit) : 0;
}
int32_t MCommander::iLowerIntelligence(int32_t v) { return bIsValid() ? intelligence = iSatSub(intelligence, v) : 0; }
int32_t MCommander::iIntelligenceLimit() const { return bIsValid() ? intelligenceLimit : 0; }
int32_t MCommander::iSetIntelligenceLimit(int32_t v) { return bIsValid() ? intelligenceLimit = v : 0; }

// The setters keep aptitudes within 1 to 6, so -1 can only mean that the record is not valid.
int32_t MCommander::iFootAptitudeBase() const { return bIsValid() ? footAptitude : -1; }
int32_t MCommander::iCavalryAptitudeBase() const { return bIsValid() ? cavalryAptitude : -1; }
int32_t MCommander::iGunAptitudeBase() const { return bIsValid() ? gunAptitude : -1; }
int32_t MCommander::iNavyAptitudeBase() const { return bIsValid() ? navyAptitude : -1; }

// The caller passes one of this record's own aptitude fields. A value outside 1 to 6 is ignored,
// not clamped: 7 leaves a 4 as it is, and the answer is 4.
int32_t MCommander::iSetAptitude(int32_t& field, int32_t v) {
  if (!bIsValid()) return -1;
  if (v >= kLowestAptitude && v <= kHighestAptitude) field = v;
  return field;
}

// Meant for steps of 1 or -1, because the test looks at the value before the step and not at the
// sum. So 5 goes up to 6, and 6 stays 6.
int32_t MCommander::iStepAptitude(int32_t& field, int32_t step) {
  if (!bIsValid()) return -1;
  if ((step > 0 && field < kHighestAptitude) || (step < 0 && field > kLowestAptitude)) field += step;
  return field;
}

int32_t MCommander::iPortrait() const { return bIsValid() ? portrait : -1; }
int32_t MCommander::iSetPortrait(int32_t v) { return bIsValid() ? portrait = v : -1; }
int32_t MCommander::iSetStatus(int32_t v) {
  if (!bIsValid()) return -1;
  status = v;
  // The index is refreshed on a change of status too, and only after the new status is stored.
  vPlaceChanged();
  return status;
}
int32_t MCommander::iSex() const { return bIsValid() ? sex : -1; }
int32_t MCommander::iSetSex(int32_t v) { return bIsValid() ? sex = v : -1; }
int32_t MCommander::iProfession() const { return bIsValid() ? profession : -1; }
int32_t MCommander::iSetProfession(int32_t v) { return bIsValid() ? profession = v : -1; }
int32_t MCommander::iSpeechCode() const { return bIsValid() ? speechCode : -1; }
int32_t MCommander::iSetSpeechCode(int32_t v) { return bIsValid() ? speechCode = v : -1; }

MHouseHandle MCommander::pFormerHouse() const { return bIsValid() ? formerHouse : MHouseHandle(); }

MHouseHandle MCommander::pSetFormerHouse(const MHouseHandle& house) {
  if (!bIsValid()) return MHouseHandle();
  return formerHouse = house;
}

// True says that the record is valid, not that there was a former house to clear.
bool MCommander::bClearFormerHouse() {
  if (!bIsValid()) return false;
  formerHouse = MHouseHandle();
  return true;
}

MCommanderHandle MCommander::pLord() const { return bIsValid() ? lord : MCommanderHandle(); }

MCommanderHandle MCommander::pSetLord(const MCommanderHandle& person) {
  if (!bIsValid()) return MCommanderHandle();
  return lord = person;
}

// --- Event flags ---------------------------------------------------------------------

int32_t MCommander::iEventFlags() const { return bIsValid() ? eventFlags : 0; }
// A negative word is replaced as a whole: -1 stores no flags at all, not every flag.
int32_t MCommander::iSetEventFlags(int32_t v) { return bIsValid() ? eventFlags = iNotNegative(v) : 0; }

bool MCommander::bSetEventFlags1And2() {
  if (!bIsValid()) return false;
  // Replaces the whole word, so bits 0 and 1 are set and any other event flag is lost. Use
  // bSetEventFlagBits to add to the flags already there.
  eventFlags = 3;
  return true;
}

bool MCommander::bSetEventFlagBits(int32_t mask) {
  if (!bIsValid()) return false;
  eventFlags = (eventFlags | mask) & kEventFlagsCap;
  // True when at least one bit of the mask is now set; a mask of 0 gives false.
  return (eventFlags & mask) != 0;
}

// Answers false in either case: after clearing, that is the new state of the flags.
bool MCommander::bClearEventFlagBits(int32_t mask) {
  if (!bIsValid()) return false;
  eventFlags = (eventFlags & ~mask) & kEventFlagsCap;
  return false;
}

// --- State flags and skill words -----------------------------------------------------

int32_t MCommander::iStateFlags() const { return bIsValid() ? stateFlags : 0; }
// Only the low 16 bits are kept, so 0x12345 is stored as 0x2345. The two skill words are cut in
// the same way.
int32_t MCommander::iSetStateFlags(int32_t v) { return bIsValid() ? stateFlags = static_cast<uint16_t>(v) : 0; }
int32_t MCommander::iDomesticSkills() const { return bIsValid() ? domesticSkills : 0; }
int32_t MCommander::iSetDomesticSkills(int32_t v) { return bIsValid() ? domesticSkills = static_cast<uint16_t>(v) : 0; }
int32_t MCommander::iBattleSkills() const { return bIsValid() ? battleSkills : 0; }
int32_t MCommander::iSetBattleSkills(int32_t v) { return bIsValid() ? battleSkills = static_cast<uint16_t>(v) : 0; }

// The mask may hold several bits, which all change together. The answer is the new state, or false
// for a record that is not valid.
bool MCommander::bChangeStateFlag(uint16_t mask, bool on) {
  if (!bIsValid()) return false;
  stateFlags = on ? static_cast<uint16_t>(stateFlags | mask) : static_cast<uint16_t>(stateFlags & ~mask);
  return on;
}

// Skills 0..5 are the bits of the domestic word, 6..9 those of the battle word.
bool MCommander::bSkillBit(ESkill skill) const {
  const auto k = static_cast<int32_t>(skill);
  // Skill 7 is bit 1 of the battle word. Reading through the getters gives a record that is not
  // valid no skills.
  return k < 6 ? ((iDomesticSkills() >> k) & 1) != 0 : ((iBattleSkills() >> (k - 6)) & 1) != 0;
}

bool MCommander::bChangeSkillBit(ESkill skill, bool on) {
  if (!bIsValid()) return false;
  const auto k = static_cast<int32_t>(skill);
  // A reference, so that the change below lands in the record. Skill 8 picks the battle word and
  // bit 2, the value 4.
  uint16_t& word = k < 6 ? domesticSkills : battleSkills;
  const auto bit = static_cast<uint16_t>(1u << (k < 6 ? k : k - 6));
  word = on ? static_cast<uint16_t>(word | bit) : static_cast<uint16_t>(word & ~bit);
  return on;
}

// Hands out a pointer into the record itself, so writing through it changes the person. The kind
// is checked before it is used as an index, and callers must expect nullptr.
MWorkExperience* MCommander::pWorkExperience(EWorkKind kind) {
  if (!bIsValid() || kind < WORK_AGRICULTURE || kind > WORK_BUILDING) return nullptr;
  return &workExperience[kind];
}

// --- Identity ------------------------------------------------------------------------

int32_t MCommander::iSetNumber(int32_t n) { return number = iSatSet(n, numberLimit); }
int32_t MCommander::iUnitNumber() const { return bIsValid() ? unitNumber : 0; }
// Bounded by unitLimit; 0 stands for leading no unit.
int32_t MCommander::iSetUnitNumber(int32_t n) { return bIsValid() ? unitNumber = iSatSet(n, unitLimit) : 0; }
MCommanderHandle MCommander::pNextInChain() const { return bIsValid() ? nextInChain : MCommanderHandle(); }

// Changes this one link only. The head and the neighbours are the business of the chain, so a
// single call neither inserts nor removes a person.
MCommanderHandle MCommander::pSetNextInChain(const MCommanderHandle& next) {
  if (!bIsValid()) return MCommanderHandle();
  return nextInChain = next;
}

void MCommander::vMonthlyHook() {
  // A person in training starts the month marked as having acted; for everyone else the mark is
  // taken off.
  if (bIsTraining()) {
    bSetActed();
  } else {
    bClearActed();
  }
}

// --- Free helpers --------------------------------------------------------------------

int32_t iMaxTroopsForRank(int32_t rank) { return rank >= 0 && rank <= 5 ? gMaxTroopsByRank[rank] : 0; }
// The range test protects the table and also covers the -1 that iRank answers for a record that is
// not valid, which gives 0 here.
int32_t iMeritForRank(int32_t rank) { return rank >= 0 && rank <= 5 ? gMeritForRank[rank] : 0; }

// Leaves the same handle in the field, in out and in the answer. Neither this nor the two helpers
// below call vPlaceChanged, so a caller that alters a person's castle this way has to refresh the
// index.
MCommanderHandle pSetCommanderHandle(MCommanderHandle& field, const MCommanderHandle& person, MCommanderHandle& out) {
  field = person;
  out = person;
  return person;
}

// The castle counterpart, with no answer beyond out.
void vStoreCastleHandle(MCastleHandle& field, const MCastleHandle& castle, MCastleHandle& out) {
  field = castle;
  out = castle;
}

void vStoreCommanderHandle(MCommanderHandle& field, const MCommanderHandle& person, MCommanderHandle& out) {
  field = person;
  out = person;
}

bool bAlwaysTrue() { return true; }
