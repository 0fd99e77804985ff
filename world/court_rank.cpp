/*
 * Holds the table of court ranks, answers questions about them and moves them to and from save
 * records. A record that bIsValid rejects shows an empty name, grade 0 and no holder, and its
 * columns are blank or 0. Merit comes from the step between two grades, run through a quadratic
 * curve. While a record is loaded or saved, the shared flag gCourtRankAllValid makes bIsValid
 * accept unnamed records too.
 */
#include "world/court_rank.h"

#include <string>

#include "platform/sjis.h"
#include "platform/util.h"
#include "world/column_text.h"
#include "world/save_bytes.h"
#include "world/saturating.h"
#include "world/world.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "units/unit.h"

int32_t gCourtRankAllValid = 0;
MCourtRank gNoneCourtRank;
MCourtRank gCourtRanks[250];

namespace {

constexpr int32_t kNameBytes = 14;
constexpr int32_t kNameLimit = 12;
constexpr uint16_t kCheckModulus = 65497;

constexpr const char* kGradeNames[kCourtGradeCount] = {
    "正八位下", "正八位上", "従七位下", "従七位上", "正七位下", "正七位上", "従六位下", "従六位上",
    "正六位下", "正六位上", "従五位下", "従五位上", "正五位下", "正五位上", "従四位下", "正四位下",
    "正四位上", "従三位",   "正三位",   "従二位",   "正二位",   "従一位",   "正一位"};

constexpr int32_t kNumberAt = 0x00;
constexpr int32_t kNameAt = 0x02;
constexpr int32_t kGradeAt = 0x10;
constexpr int32_t kHolderAt = 0x12;
constexpr int32_t kCheckAt = 0x14;

}  // namespace

const char* sCourtGradeName(int32_t grade) {
  return grade >= 0 && grade < kCourtGradeCount ? SJ(kGradeNames[grade]) : "";
}

int32_t iLevelOfValue(int32_t v) {
  const int32_t level = v / 9;
  return level > 22 ? 22 : level;
}

// The square is formed in 64 bits and cut to the 32-bit maximum before the sign is put back. Steps
// 1 to 3 give 5, because their division yields 0; step 23 gives 529 / 13 + 5 = 45.
int32_t iMeritCurve(int32_t v) {
  if (v == 0) return 0;
  const int64_t magnitude = static_cast<int64_t>(v) * v / 13 + 5;
  const int32_t m = magnitude > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int32_t>(magnitude);
  return v < 0 ? -m : m;
}

// Solves the curve for v and goes one step up when the root falls short. For m = 6 the radicand is
// 13; a root of 3 has merit 5, so the answer is 4, whose merit is 6.
int32_t iInverseMeritCurve(int32_t m) {
  if (m <= 0) return 0;
  if (m <= 5) return 1;
  const uint32_t radicand = static_cast<uint32_t>(13u * static_cast<uint32_t>(m) - 65u);
  int32_t s = static_cast<int32_t>(iSquareRoot(radicand));
  if (s == 0 || iMeritCurve(s) < m) ++s;
  return s > 23 ? 23 : s;
}

const char* MCourtRank::sName() const { return bIsValid() ? name : ""; }
int32_t MCourtRank::iGrade() const { return bIsValid() ? grade : 0; }
MCommanderHandle MCourtRank::pHolder() const { return bIsValid() ? holder : MCommanderHandle(); }

MCommanderHandle MCourtRank::pSetHolder(const MCommanderHandle& person) {
  if (!bIsValid()) return MCommanderHandle();
  if (!person.bIsNone()) person->bSetHoldsCourtRank();
  holder = person;
  return holder;
}

int32_t MCourtRank::iMeritFor(const MCommanderHandle& person) const {
  if (person.bIsNone() || !person->bIsValid()) return 0;
  const MCourtRankHandle best = person->pCourtRankHeld(1);
  // Without a held rank the step counts from one below grade 0, so a grade 0 rank still earns 5.
  // Granting grade 8 to a holder of grade 10 is a step of -2 and gives -5.
  const int32_t step = best.bIsNone() ? iGrade() + 1 : iGrade() - best->iGrade();
  return iMeritCurve(step);
}

const char* MCourtRank::sColumnText(int32_t column, char* buffer, int32_t size) const {
  if (!bIsValid()) return sFitColumnText("", buffer, size);
  std::string text;
  switch (column) {
    case 0: text = name; break;
    case 1: text = sCourtGradeName(grade); break;
    case 2: text = holder.bIsNone() ? SJ("－－－－－－") : holder->sFullName(); break;
    default: break;
  }
  return sFitColumnText(text, buffer, size);
}

int32_t MCourtRank::iColumnValue(int32_t column) const {
  if (!bIsValid()) return 0;
  switch (column) {
    // Numbers are turned round so that low ones get high values. For the holder column person 1
    // gives 744, and a vacant rank gives 0.
    case 0: return 250 - number;
    case 1: return grade;
    case 2: return holder.bIsNone() ? 0 : 745 - holder->iNumber();
    default: return 0;
  }
}

int32_t MCourtRank::iSetNumber(int32_t n) { return number = iSatSet(n, tableSize); }

void MCourtRank::vFromFileRecord(const uint8_t* record, bool /*newGame*/) {
  gCourtRankAllValid = 1;
  const char* savedName = reinterpret_cast<const char*>(record + kNameAt);
  const int32_t length = iFieldTextLength(savedName, kNameBytes);
  // A longer text leaves the name as it was; a shorter one is padded with zeros.
  if (length <= kNameLimit) {
    for (int32_t i = 0; i < kNameBytes; ++i) name[i] = i < length ? savedName[i] : '\0';
  }
  const int32_t savedGrade = iReadS16(record + kGradeAt);
  grade = savedGrade > 0 ? savedGrade : 0;
  const int32_t holderNumber = iReadS16(record + kHolderAt);
  holder = holderNumber > 0 ? gWorld.pCommander(holderNumber) : MCommanderHandle();
  if (!holder.bIsNone()) holder->bSetHoldsCourtRank();
  // The limit must be in place first, since iSetNumber holds the number to tableSize.
  tableSize = kCourtRankCount;
  iSetNumber(iReadS16(record + kNumberAt));
  gCourtRankAllValid = 0;
}

void MCourtRank::vToFileRecord(uint8_t* record) const {
  gCourtRankAllValid = 1;
  const int32_t holderNumber = holder->iNumber();
  vWriteU16(record + kNumberAt, number);
  for (int32_t i = 0; i < kNameBytes; ++i) record[kNameAt + i] = static_cast<uint8_t>(name[i]);
  vWriteU16(record + kGradeAt, grade);
  vWriteU16(record + kHolderAt, holderNumber);
  const uint16_t check = iCheckWord(
      {static_cast<uint16_t>(number), static_cast<uint16_t>(grade), static_cast<uint16_t>(holderNumber)},
      kCheckModulus);
  vWriteU16(record + kCheckAt, check);
  gCourtRankAllValid = 0;
}
