// The person's 92-byte save record, 744 of them in record order in the person
// section of saved games and scenario files, and the copy a preview works on.
#include <cstring>

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "people/save_check.h"
#include "world/handle_list.h"
#include "world/saturating.h"
#include "world/world.h"

namespace {

// Two name fields of 8 bytes are followed by 16-bit words at even offsets. The last word starts at
// 90, which makes 92 bytes. These offsets are the file format: moving one makes existing files
// load wrongly.
constexpr int32_t kFamilyNameAt = 0;
constexpr int32_t kGivenNameAt = 8;
constexpr int32_t kNameField = 8;
constexpr int32_t kBirthYearAt = 16;
constexpr int32_t kDebutYearAt = 18;
constexpr int32_t kLifespanAt = 20;
constexpr int32_t kPoliticsAt = 22;
constexpr int32_t kCombatAt = 24;
constexpr int32_t kIntelligenceAt = 26;
constexpr int32_t kPortraitAt = 28;
constexpr int32_t kLoyaltyAt = 30;
constexpr int32_t kStatusAt = 32;
constexpr int32_t kProfessionAt = 34;
constexpr int32_t kRankAt = 36;
constexpr int32_t kMeritAt = 38;
constexpr int32_t kDutyAt = 40;
constexpr int32_t kAffinityAt = 42;
constexpr int32_t kLineageAt = 44;
constexpr int32_t kCastleAt = 46;
constexpr int32_t kFootAt = 48;
constexpr int32_t kCavalryAt = 50;
constexpr int32_t kGunAt = 52;
constexpr int32_t kNavyAt = 54;
constexpr int32_t kServiceYearAt = 56;
constexpr int32_t kUnitAt = 58;
constexpr int32_t kSpouseAt = 60;
constexpr int32_t kFatherAt = 62;
constexpr int32_t kNextAt = 64;
constexpr int32_t kFormerHouseAt = 66;
constexpr int32_t kDomesticSkillsAt = 68;
constexpr int32_t kBattleSkillsAt = 70;
// Three words, at 72, 74 and 76, one for each kind of work; the next field therefore starts at 78.
constexpr int32_t kWorkExperienceAt = 72;
constexpr int32_t kSpeechAt = 78;
constexpr int32_t kNumberAt = 80;
constexpr int32_t kLordAt = 82;
constexpr int32_t kSexAt = 84;
constexpr int32_t kEventFlagsAt = 86;
constexpr int32_t kStateFlagsAt = 88;
constexpr int32_t kCheckAt = 90;
constexpr uint16_t kCheckModulus = 65423;

// Links are read as signed words, so a stored 0xFFFF arrives as -1 and gives nobody, just as 0
// does.
MCommanderHandle pPersonNumbered(int32_t n) { return n > 0 ? gWorld.pCommander(n) : MCommanderHandle(); }

// A father or spouse number names a person of the table or nobody.
int32_t iPersonNumberOrNone(int32_t n) { return n >= 1 && n <= kCommanderCount ? n : 0; }

// The whole field is cleared first, so the bytes behind a short name do not depend on what the
// buffer held before. The name must fit in the 8 bytes; one that fills them has no closing zero.
void vWriteName(uint8_t* field, const char* name) {
  std::memset(field, 0, kNameField);
  std::memcpy(field, name, std::strlen(name));
}

}  // namespace

// The range runs from the birth year to the state flags. Names lie outside it, so renaming a
// person leaves the check word as it was. The check word lies outside it too, so it can be
// computed before it is written.
uint16_t MCommander::iRecordChecksum(const uint8_t* record) {
  return iSaveRecordCheckWord(record, {{kBirthYearAt, kStateFlagsAt}}, kCheckModulus);
}

// Writes the fields as they stand, without the validity test other methods make.
// gCommanderAllValid is shared by all persons and is up from here to the last line: a return added
// in between would leave it raised. The null test stands before it for that reason.
void MCommander::vStoreSaveRecord(uint8_t* record) const {
  if (record == nullptr) return;
  gCommanderAllValid = 1;
  vWriteName(record + kFamilyNameAt, familyName);
  vWriteName(record + kGivenNameAt, givenName);
  vWriteU16(record + kBirthYearAt, birthYear);
  vWriteU16(record + kDebutYearAt, debutYear);
  vWriteU16(record + kLifespanAt, lifespanClass);
  vWriteU16(record + kPoliticsAt, politics);
  vWriteU16(record + kCombatAt, combat);
  vWriteU16(record + kIntelligenceAt, intelligence);
  vWriteU16(record + kPortraitAt, portrait);
  vWriteU16(record + kLoyaltyAt, loyalty);
  vWriteU16(record + kStatusAt, status);
  vWriteU16(record + kProfessionAt, profession);
  vWriteU16(record + kRankAt, rank);
  vWriteU16(record + kMeritAt, merit);
  vWriteU16(record + kDutyAt, duty);
  vWriteU16(record + kAffinityAt, affinity);
  vWriteU16(record + kLineageAt, lineage);
  // Links are stored as numbers, because a handle means nothing in a file; vLoadSaveRecord looks
  // the numbers up again.
  vWriteU16(record + kCastleAt, castle->iId());
  vWriteU16(record + kFootAt, footAptitude);
  vWriteU16(record + kCavalryAt, cavalryAptitude);
  vWriteU16(record + kGunAt, gunAptitude);
  vWriteU16(record + kNavyAt, navyAptitude);
  vWriteU16(record + kServiceYearAt, serviceYear);
  vWriteU16(record + kUnitAt, unitNumber);
  vWriteU16(record + kSpouseAt, spouse);
  vWriteU16(record + kFatherAt, father);
  vWriteU16(record + kNextAt, nextInChain->iNumber());
  vWriteU16(record + kFormerHouseAt, formerHouse->iNumber());
  vWriteU16(record + kDomesticSkillsAt, domesticSkills);
  vWriteU16(record + kBattleSkillsAt, battleSkills);
  for (int32_t kind = 0; kind < 3; ++kind) {
    vWriteU16(record + kWorkExperienceAt + 2 * kind, iPackWorkExperience(&workExperience[kind]));
  }
  vWriteU16(record + kSpeechAt, speechCode);
  vWriteU16(record + kNumberAt, number);
  vWriteU16(record + kLordAt, lord->iNumber());
  vWriteU16(record + kSexAt, sex);
  vWriteU16(record + kEventFlagsAt, eventFlags);
  vWriteU16(record + kStateFlagsAt, stateFlags);
  // This has to stay behind the other writes, since the sum is taken from the words already in the
  // record.
  vWriteU16(record + kCheckAt, iRecordChecksum(record));
  gCommanderAllValid = 0;
}

// Limits first, then the clamped values, so that a loaded value never exceeds the
// limit every person has. Links outside their tables read as none.
void MCommander::vLoadSaveRecord(const uint8_t* record) {
  // Leaves before the shared flag is raised, so a null record changes neither the person nor the
  // flag.
  if (record == nullptr) return;
  gCommanderAllValid = 1;
  // A stored name of 7 bytes or more is refused, as the setters refuse it.
  char name[kNameField + 1];
  if (iSaveRecordName(record + kFamilyNameAt, kNameField, name) < kNameField - 1) sSetFamilyName(name);
  if (iSaveRecordName(record + kGivenNameAt, kNameField, name) < kNameField - 1) sSetGivenName(name);
  birthYear = iReadS16(record + kBirthYearAt);
  debutYear = iReadS16(record + kDebutYearAt);
  iSetLifespanClass(iReadS16(record + kLifespanAt));
  politicsLimit = kAbilityLimit;
  iSetPolitics(iReadS16(record + kPoliticsAt));
  combatLimit = kAbilityLimit;
  iSetCombat(iReadS16(record + kCombatAt));
  intelligenceLimit = kAbilityLimit;
  iSetIntelligence(iReadS16(record + kIntelligenceAt));
  portrait = iReadS16(record + kPortraitAt);
  loyaltyLimit = kLoyaltyLimit;
  iSetLoyalty(iReadS16(record + kLoyaltyAt));
  status = iReadS16(record + kStatusAt);
  profession = iReadS16(record + kProfessionAt);
  rank = iReadS16(record + kRankAt);
  meritLimit = kMeritLimit;
  iSetMerit(iReadS16(record + kMeritAt));
  iSetDuty(iReadS16(record + kDutyAt));
  iSetAffinity(iReadS16(record + kAffinityAt));
  iSetLineage(iReadS16(record + kLineageAt));
  const int32_t castleNumber = iReadS16(record + kCastleAt);
  // 0 or a negative number means no castle and is not looked up.
  castle = castleNumber > 0 ? gWorld.pCastle(castleNumber) : MCastleHandle();
  iSetFootAptitude(iReadS16(record + kFootAt));
  iSetCavalryAptitude(iReadS16(record + kCavalryAt));
  iSetGunAptitude(iReadS16(record + kGunAt));
  iSetNavyAptitude(iReadS16(record + kNavyAt));
  serviceYear = iReadS16(record + kServiceYearAt);
  // Spouse and father stay plain numbers, so they are checked against the table here: with 744
  // persons, 745 and -1 both become 0.
  spouse = iPersonNumberOrNone(iReadS16(record + kSpouseAt));
  father = iPersonNumberOrNone(iReadS16(record + kFatherAt));
  nextInChain = pPersonNumbered(iReadS16(record + kNextAt));
  const int32_t formerNumber = iReadS16(record + kFormerHouseAt);
  formerHouse = formerNumber > 0 ? gWorld.pHouse(formerNumber) : MHouseHandle();
  // Skill words are bit masks and are read unsigned, so that a set top bit does not make the value
  // negative.
  domesticSkills = iReadU16(record + kDomesticSkillsAt);
  battleSkills = iReadU16(record + kBattleSkillsAt);
  speechCode = iReadS16(record + kSpeechAt);
  numberLimit = kCommanderCount;
  // When a whole section is applied, vApplySaveRecords sets the number again from the slot, so the
  // number stored in the file does not decide there.
  iSetNumber(iReadS16(record + kNumberAt));
  // A unit number beyond the table names no unit; clamped, it would name the last.
  unitLimit = kUnitCount;
  // Read unsigned, 0xFFFF is 65535 and fails the test below; read signed it would be -1 and pass.
  const int32_t unit = iReadU16(record + kUnitAt);
  iSetUnitNumber(unit <= kUnitCount ? unit : 0);
  lord = pPersonNumbered(iReadS16(record + kLordAt));
  sex = iReadS16(record + kSexAt);
  // The word is read unsigned: a set top bit is a flag like any other, not a sign
  // that would turn the whole word into 0.
  eventFlags = iReadU16(record + kEventFlagsAt);
  stateFlags = iReadU16(record + kStateFlagsAt);
  for (int32_t kind = 0; kind < 3; ++kind) {
    // Undoes the packing of vStoreSaveRecord, one word for each kind, so the two loops must keep
    // the same order and offsets.
    vStoreWorkExperience(&workExperience[kind], iReadU16(record + kWorkExperienceAt + 2 * kind));
  }
  // The stored check word is not compared: a record that disagrees with it loads
  // as it stands.
  gCommanderAllValid = 0;
  // Comes last, when castle, status, unit and lord all hold their loaded values and the shared
  // flag is down again.
  vPlaceChanged();
}

// Takes over the three abilities, loyalty and the state flags only; names, aptitudes, skills and
// links of this record stay as they were, so a preview must not rely on them. With no source the
// record is left untouched.
void MCommander::vCopyStatsForPreview(const MCommanderHandle& source) {
  if (source.bIsNone()) return;
  gCommanderAllValid = 1;
  loyaltyLimit = kLoyaltyLimit;
  politicsLimit = kAbilityLimit;
  combatLimit = kAbilityLimit;
  intelligenceLimit = kAbilityLimit;
  // The clamp uses this record's own limits, which is why they are set first: a record never used
  // may not have them yet.
  loyalty = iSatSet(source->loyalty, loyaltyLimit);
  politics = iSatSet(source->politics, politicsLimit);
  combat = iSatSet(source->combat, combatLimit);
  intelligence = iSatSet(source->intelligence, intelligenceLimit);
  stateFlags = source->stateFlags;
  gCommanderAllValid = 0;
}
