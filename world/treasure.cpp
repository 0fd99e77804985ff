/*
 * Keeps the treasure table and answers questions about each record: names, pictures, bonuses, list
 * columns, holder and save form. A record is in use when its name is not empty, and the accessors
 * give neutral results (empty, 0, -1 or no holder) for one that is not. Handing over works with
 * the person: vGiveTo calls the person's methods, while pSetHolder stores only the treasure's
 * side. Save conversion switches gTreasureAllValid on for the length of one record, and loading
 * needs the persons' table for the holder handles.
 */
#include "world/treasure.h"

#include <string>

#include "platform/sjis.h"
#include "ui/message.h"
#include "world/column_text.h"
#include "world/save_bytes.h"
#include "world/saturating.h"
#include "world/world.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "units/unit.h"

int32_t gTreasureAllValid = 0;
// Its name stays empty, so it reads as a treasure not in use.
MTreasure gNoneTreasure;
MTreasure gTreasures[200];

namespace {

constexpr int32_t kNameBytes = 14;
// The longest name taken from a save record; the field itself has room for 14 bytes.
constexpr int32_t kNameLimit = 12;
constexpr int32_t kPictureKinds = 27;
// Picture kinds 0..26 map to pictures 2615..2641.
constexpr int32_t kFirstPicture = 2615;
constexpr uint16_t kCheckModulus = 65519;

// Indexed by kind, so the order must follow ETreasureKind: entry 3 is the fine horse, entry 29 the
// incense wood.
constexpr const char* kKindNames[TREASURE_KIND_COUNT] = {
    "茶道道具", "武器", "兵装品", "名馬", "短筒", "剣術書", "馬術書", "砲術書", "兵法書", "医術書",
    "忍術書", "知識書", "農政書", "外交書", "鉱術書", "建築書", "歴史書", "宗教書", "文学書", "仏教書",
    "軍記物語", "商業書", "絵画", "地図", "羅針盤", "南蛮時計", "算盤", "十字架", "珍品", "香木"};

// Indexed by the result of iBoostedTroopKind: foot, cavalry, guns, navy.
constexpr const char* kTroopTexts[4] = {"足軽上昇", "騎馬上昇", "鉄砲上昇", "水軍上昇"};

// Grades 1..10: the part of the formulas that grows as the grade gets better.
bool bGradeInRange(int32_t g) { return g >= 1 && g <= 10; }

// Brings negative numbers from a save record up to 0.
int32_t iPositive(int32_t v) { return v > 0 ? v : 0; }

// Save record offsets.
constexpr int32_t kNumberAt = 0x00;
// The 14 name bytes fill 0x02..0x0F; the other fields are 16-bit words, and the check word at 0x1E
// ends the 32-byte record.
constexpr int32_t kNameAt = 0x02;
constexpr int32_t kKindAt = 0x10;
constexpr int32_t kGradeAt = 0x12;
constexpr int32_t kPictureAt = 0x14;
constexpr int32_t kValueAt = 0x16;
constexpr int32_t kSecondValueAt = 0x18;
constexpr int32_t kHolderAt = 0x1A;
constexpr int32_t kFlagsAt = 0x1C;
constexpr int32_t kCheckAt = 0x1E;

}  // namespace

const char* sTreasureKindName(int32_t kind) {
  return kind >= 0 && kind < TREASURE_KIND_COUNT ? SJ(kKindNames[kind]) : "";
}

const char* MTreasure::sName() const { return bIsValid() ? name : ""; }
int32_t MTreasure::iValue() const { return bIsValid() ? value : 0; }
int32_t MTreasure::iSecondValue() const { return bIsValid() ? secondValue : 0; }

int32_t MTreasure::iPictureKind() const {
  return bIsValid() && pictureKind >= 0 && pictureKind < kPictureKinds ? pictureKind : -1;
}

int32_t MTreasure::iPictureId() const {
  const int32_t k = iPictureKind();
  return k < 0 ? -1 : kFirstPicture + k;
}

int32_t MTreasure::iAbilityBits() const { return iFlags() & 0x7; }
bool MTreasure::bRaisesPolitics() const { return (iFlags() & TREASURE_RAISES_POLITICS) != 0; }
bool MTreasure::bRaisesBattle() const { return (iFlags() & TREASURE_RAISES_BATTLE) != 0; }
bool MTreasure::bRaisesIntelligence() const { return (iFlags() & TREASURE_RAISES_INTELLIGENCE) != 0; }
bool MTreasure::bMarked() const { return (iFlags() & TREASURE_MARKED) != 0; }

// Returns 1 when the mark was set and 0 for a treasure not in use; iClearMarked returns 0 in both
// cases, the new state of the mark.
int32_t MTreasure::iSetMarked() {
  if (!bIsValid()) return 0;
  flags |= TREASURE_MARKED;
  return 1;
}

int32_t MTreasure::iClearMarked() {
  if (bIsValid()) flags = static_cast<uint16_t>(flags & ~TREASURE_MARKED);
  return 0;
}

// A treasure not in use has kind -1 and falls to the default.
int32_t MTreasure::iBoostedTroopKind() const {
  switch (iKind()) {
    case TREASURE_WEAPON:
    case TREASURE_ARMOUR: return 0;
    case TREASURE_FINE_HORSE:
    case TREASURE_RIDING_BOOK: return 1;
    case TREASURE_SHORT_GUN:
    case TREASURE_GUNNERY_BOOK: return 2;
    case TREASURE_COMPASS: return 3;
    default: return -1;
  }
}

int32_t MTreasure::iGradeBonus() const {
  const int32_t g = iGrade();
  // Whole-number division: grade 1 gives 100 / 3 + 5 = 38, grade 10 gives 1 / 3 + 5 = 5. Any grade
  // outside 1..10 gives 0.
  return bGradeInRange(g) ? (11 - g) * (11 - g) / 3 + 5 : 0;
}

int32_t MTreasure::iGradeWeight() const {
  const int32_t g = iGrade();
  // Falls by 5 a grade, from 55 at grade 1 to 10 at grade 10.
  return bGradeInRange(g) ? 5 * (12 - g) : 0;
}

int32_t MTreasure::iKindDescriptionMessage() const {
  // A treasure not in use is described as tea utensils. Kinds without a case of their own, such as
  // weapons and paintings, share message 27010.
  switch (bIsValid() ? kind : TREASURE_TEA_UTENSILS) {
    case TREASURE_TEA_UTENSILS: return 27011;
    case TREASURE_FINE_HORSE: return 27012;
    case TREASURE_SHORT_GUN: return 27027;
    case TREASURE_SWORD_BOOK: return 27013;
    case TREASURE_RIDING_BOOK: return 27014;
    case TREASURE_GUNNERY_BOOK: return 27015;
    case TREASURE_MEDICINE_BOOK: return 27016;
    case TREASURE_NINJA_BOOK: return 27017;
    case TREASURE_KNOWLEDGE_BOOK: return 27018;
    case TREASURE_FARMING_BOOK: return 27019;
    case TREASURE_DIPLOMACY_BOOK: return 27020;
    case TREASURE_MINING_BOOK: return 27021;
    case TREASURE_BUILDING_BOOK: return 27022;
    case TREASURE_RELIGION_BOOK: return 27023;
    case TREASURE_BUDDHIST_BOOK: return 27028;
    case TREASURE_WAR_TALE: return 27029;
    case TREASURE_TRADE_BOOK: return 27026;
    case TREASURE_MAP: return 27024;
    case TREASURE_ABACUS: return 27026;
    case TREASURE_CROSS: return 27023;
    default: return 27010;
  }
}

const char* MTreasure::sKindDescription() const {
  return sMessageText(static_cast<uint16_t>(iKindDescriptionMessage()), nullptr, nullptr, nullptr, nullptr,
                      nullptr);
}

// The old holder gives the treasure up before the new one gets it, so two persons do not count it
// at once. With no person, or one not in use, it ends up without a holder.
void MTreasure::vGiveTo(const MCommanderHandle& person) {
  if (!bIsValid()) return;
  if (!holder.bIsNone()) {
    // Called while holder still names the old person; the field is cleared only afterwards, even
    // if that person is not in use.
    if (holder->bIsValid()) holder->vTakeTreasure(*this, false);
    holder = MCommanderHandle();
  }
  if (!person.bIsNone() && person->bIsValid()) person->pGiveTreasure(*this);
}

MCommanderHandle MTreasure::pSetHolder(const MCommanderHandle& person) {
  if (!bIsValid()) return MCommanderHandle();
  // No bonuses change here, and a none handle simply clears the field.
  holder = person;
  return holder;
}

int32_t MTreasure::iRelease() {
  if (!bIsValid()) return 0;
  vGiveTo(MCommanderHandle());
  // Set after the handover, so vTakeTreasure does not yet see the flag from this release.
  flags |= TREASURE_RELEASED;
  return 1;
}

const char* MTreasure::sColumnText(int32_t column, char* buffer, int32_t size) const {
  if (!bIsValid()) return sFitColumnText("", buffer, size);
  std::string text;
  switch (column) {
    case 0: text = name; break;
    case 1: text = sTreasureKindName(kind); break;
    case 2: text = std::to_string(grade) + SJ("等級"); break;
    // Joins the names of the set ability bits: flags 0x5 give 政治・知謀, and no bits give なし.
    case 4:
      for (int32_t bit = 0; bit < 3; ++bit) {
        if ((flags & (1 << bit)) == 0) continue;
        if (!text.empty()) text += SJ("・");
        text += SJ(bit == 0 ? "政治" : bit == 1 ? "戦闘" : "知謀");
      }
      if (text.empty()) text = SJ("なし");
      break;
    case 5: text = holder.bIsNone() ? SJ("－－－－－－") : holder->sFullName(); break;
    case 6: text = std::to_string(iPrice()); break;
    case 7: text = value == 0 ? "--" : std::to_string(value); break;
    case 8: {
      const int32_t troop = iBoostedTroopKind();
      text = SJ(troop >= 0 ? kTroopTexts[troop] : "－－－－");
      break;
    }
    // An unlisted column, 3 among them, gives an empty text.
    default: break;
  }
  return sFitColumnText(text, buffer, size);
}

// Numbers, kinds, grades and holders are turned round so that the first or best has the highest
// value: grade 1 is worth 9, grade 10 is worth 0. Person 1 is worth 744 and person 744 is worth 1,
// which keeps 0 for no holder.
int32_t MTreasure::iColumnValue(int32_t column) const {
  if (!bIsValid()) return 0;
  switch (column) {
    case 0: return 200 - number;
    case 1: return 30 - kind;
    case 2: return 10 - grade;
    case 4: return iAbilityBits();
    case 5: return holder.bIsNone() ? 0 : 745 - holder->iNumber();
    case 6: return iPrice();
    case 7: return value;
    case 8: return iBoostedTroopKind();
    default: return 0;
  }
}

// The table size is the limit and starts at 0, so it must be set first.
int32_t MTreasure::iSetNumber(int32_t n) { return number = iSatSet(n, tableSize); }

void MTreasure::vFromFileRecord(const uint8_t* record, bool /*newGame*/) {
  gTreasureAllValid = 1;
  const char* savedName = reinterpret_cast<const char*>(record + kNameAt);
  const int32_t length = iFieldTextLength(savedName, kNameBytes);
  // A name over 12 bytes is not taken and the record keeps the one it had. A shorter one is filled
  // up with NULs, so no tail of an older name remains.
  if (length <= kNameLimit) {
    for (int32_t i = 0; i < kNameBytes; ++i) name[i] = i < length ? savedName[i] : '\0';
  }
  kind = iPositive(iReadS16(record + kKindAt));
  grade = iPositive(iReadS16(record + kGradeAt));
  pictureKind = iPositive(iReadS16(record + kPictureAt));
  value = iPositive(iReadS16(record + kValueAt));
  secondValue = iPositive(iReadS16(record + kSecondValueAt));
  flags = iReadU16(record + kFlagsAt);
  const int32_t holderNumber = iReadS16(record + kHolderAt);
  // Zero or a negative number means no holder. The handle is stored directly, without
  // pGiveTreasure, so loading changes nothing on the person's side.
  holder = holderNumber > 0 ? gWorld.pCommander(holderNumber) : MCommanderHandle();
  // Must precede iSetNumber, which limits the number by it.
  tableSize = kTreasureCount;
  iSetNumber(iReadS16(record + kNumberAt));
  gTreasureAllValid = 0;
}

void MTreasure::vToFileRecord(uint8_t* record) const {
  gTreasureAllValid = 1;
  const int32_t holderNumber = holder->iNumber();
  vWriteU16(record + kNumberAt, number);
  // All 14 bytes go out, padding included, so an empty name stays empty after loading.
  for (int32_t i = 0; i < kNameBytes; ++i) record[kNameAt + i] = static_cast<uint8_t>(name[i]);
  vWriteU16(record + kKindAt, kind);
  vWriteU16(record + kGradeAt, grade);
  vWriteU16(record + kPictureAt, pictureKind);
  vWriteU16(record + kValueAt, value);
  vWriteU16(record + kSecondValueAt, secondValue);
  vWriteU16(record + kHolderAt, holderNumber);
  vWriteU16(record + kFlagsAt, flags);
  // Computed over the eight numeric words in record order; the name is not covered. A field added
  // to the record has to be added here too if the check is to cover it.
  const uint16_t check =
      iCheckWord({static_cast<uint16_t>(number), static_cast<uint16_t>(kind), static_cast<uint16_t>(grade),
                  static_cast<uint16_t>(pictureKind), static_cast<uint16_t>(value),
                  static_cast<uint16_t>(secondValue), static_cast<uint16_t>(holderNumber), flags},
                 kCheckModulus);
  vWriteU16(record + kCheckAt, check);
  gTreasureAllValid = 0;
}
