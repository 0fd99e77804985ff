// The five troop sections of an army or navy, their sums, ships and the monthly
// movement budget, and the chance that broken sections leave a unit unable to act.
#include "people/commander.h"
#include "platform/sjis.h"
#include "platform/util.h"
#include "ui/message.h"
#include "units/unit.h"
#include "ui/message_box.h"

namespace {

constexpr uint16_t kCannotActMessage = 21083;
constexpr int32_t kSoldiersPerShip = 50;

// Adding and taking soldiers both pass through here, so a section stays within
// 0..kSectionSoldiersMax.
int32_t iClampSoldiers(int32_t n) {
  if (n < 0) return 0;
  return n > kSectionSoldiersMax ? kSectionSoldiersMax : n;
}

}  // namespace

// --- One section ----------------------------------------------------------------------

int32_t MUnit::iSectionTroopType(int32_t i) const {
  if (!bIsValid()) return 0;
  return bSectionIndexOk(i) ? sections[i].troopType : static_cast<int32_t>(TROOP_NONE);
}

// Any type outside 0..3 means an empty section; mounted gunners need a leader who
// may lead them, else they serve as foot.
int32_t MUnit::iSetSectionTroopType(int32_t i, int32_t type) {
  if (!bSectionIndexOk(i)) return -1;
  if (type < TROOP_FOOT || type > TROOP_MOUNTED_GUNS) {
    type = TROOP_NONE;
  } else if (type == TROOP_MOUNTED_GUNS && !leader->bHasMountedGunSkill()) {
    type = TROOP_FOOT;
  }
  // The type returned is the one stored, which can differ from the one asked for: mounted guns may
  // have become foot.
  sections[i].troopType = static_cast<int16_t>(type);
  return type;
}

int32_t MUnit::iSectionCell(int32_t i) const { return bSectionIndexOk(i) ? sections[i].formationCell : -1; }

// The cells of the 3 x 3 grid, or -1 for a section not placed.
int32_t MUnit::iSetSectionCell(int32_t i, int32_t cell) {
  // The result -1 has two meanings: the call was refused, or the section was successfully taken
  // off the grid.
  if (!bSectionIndexOk(i) || cell < -1 || cell > 8) return -1;
  sections[i].formationCell = static_cast<int16_t>(cell);
  return cell;
}

int32_t MUnit::iSectionSoldiers(int32_t i) const { return bSectionIndexOk(i) ? sections[i].soldiers : 0; }

int32_t MUnit::iSetSectionSoldiers(int32_t i, int32_t n) {
  // A count out of range is refused and the section keeps its old number; it isn't clamped as in
  // the add and take methods.
  if (!bSectionIndexOk(i) || n < 0 || n > kSectionSoldiersMax) return 0;
  sections[i].soldiers = static_cast<int16_t>(n);
  return n;
}

int32_t MUnit::iAddSectionSoldiers(int32_t i, int32_t n) {
  if (!bSectionIndexOk(i)) return 0;
  // The result is the section's new strength, not the number added; soldiers above the limit are
  // lost.
  sections[i].soldiers = static_cast<int16_t>(iClampSoldiers(sections[i].soldiers + n));
  return sections[i].soldiers;
}

int32_t MUnit::iTakeSectionSoldiers(int32_t i, int32_t n) {
  if (!bSectionIndexOk(i)) return 0;
  // Taking more than the section holds leaves 0, and the result is what remains, not what was
  // taken.
  sections[i].soldiers = static_cast<int16_t>(iClampSoldiers(sections[i].soldiers - n));
  return sections[i].soldiers;
}

int32_t MUnit::iSectionFlags(int32_t i) const { return bSectionIndexOk(i) ? sections[i].flags : 0; }

bool MUnit::bSectionFlag(int32_t i, uint16_t mask) const {
  return bSectionIndexOk(i) && (sections[i].flags & mask) != 0;
}

bool MUnit::bChangeSectionFlag(int32_t i, uint16_t mask, bool on) {
  if (!bSectionIndexOk(i)) return false;
  uint16_t& word = sections[i].flags;
  word = on ? static_cast<uint16_t>(word | mask) : static_cast<uint16_t>(word & ~mask);
  // Returns the state asked for, so clearing a flag gives false, just as a bad index does.
  return on;
}

bool MUnit::bClearIroncladSections() {
  for (int32_t i = 0; i < kSectionCount; ++i) bClearSectionIronclad(i);
  return false;
}

int32_t MUnit::iIroncladSections() const {
  int32_t n = 0;
  for (int32_t i = 0; i < kSectionCount; ++i) n += bSectionIronclad(i) ? 1 : 0;
  return n;
}

const char* MUnit::sSectionTroopName(int32_t i) const {
  if (!bSectionIndexOk(i)) return "";
  const int32_t type = sections[i].troopType;
  // The range check guards the four-entry name table; an empty section shows dashes.
  return type >= TROOP_FOOT && type <= TROOP_MOUNTED_GUNS ? SJ(gTroopTypeNames[type]) : SJ("－－－－");
}

int32_t MUnit::iSectionShips(int32_t i) const {
  // Rounds up, so a partly filled ship counts whole: 101 soldiers need 3 ships, 50 need 1 and none
  // need 0.
  return (iSectionSoldiers(i) + kSoldiersPerShip - 1) / kSoldiersPerShip;
}

int32_t MUnit::iShips() const {
  int32_t ships = 0;
  for (int32_t i = 0; i < kSectionCount; ++i) ships += iSectionShips(i);
  return ships;
}

// --- Sums -----------------------------------------------------------------------------------

int32_t MUnit::iSoldiersOfTypes(int32_t mask) const {
  if (!bIsValid()) return 0;
  const uint32_t bits = static_cast<uint32_t>(mask) & 0xFFFF;
  int32_t n = 0;
  for (const MTroopSection& s : sections) {
    // Bit n of the mask selects troop type n, so 0x5 counts types 0 and 2. The bounds on the type
    // keep the shift valid and leave out empty sections with a negative type.
    if (s.troopType >= 0 && s.troopType < 16 && (bits & (1u << s.troopType)) != 0) n += s.soldiers;
  }
  return n;
}

int32_t MUnit::iMonthlyProvisionNeed() const {
  if (!bIsValid()) return 0;
  int32_t soldiers = 0;
  for (const MTroopSection& s : sections) soldiers += s.soldiers;
  // One provision feeds 20 soldiers, rounded down but never below 1: 2019 soldiers need 100 and 10
  // soldiers need 1.
  const int32_t need = soldiers / 20;
  return need < 1 ? 1 : need;
}

int32_t MUnit::iActiveSections() const {
  if (!bIsArmyOrNavy()) return 0;
  int32_t n = 0;
  for (const MTroopSection& s : sections) n += s.soldiers > 0 && (s.flags & SECTION_BROKEN) == 0 ? 1 : 0;
  return n;
}

bool MUnit::bUpdateCannotAct() {
  if (!bIsValid()) return false;
  if (!bIsArmyOrNavy()) return bClearCannotAct();
  int32_t manned = 0;
  int32_t broken = 0;
  for (MTroopSection& s : sections) {
    if (s.soldiers <= 0) {
      // An emptied section loses its broken mark, so it doesn't weigh on the unit and starts whole
      // if it is manned again.
      s.flags = static_cast<uint16_t>(s.flags & ~SECTION_BROKEN);
      continue;
    }
    ++manned;
    if ((s.flags & SECTION_BROKEN) != 0) ++broken;
  }
  if (manned == 0 || broken == 0) return bClearCannotAct();
  // A unit already unable to act isn't rolled for again and gives no second message. It recovers
  // here only once no manned section is broken.
  if (bCannotAct()) return true;
  // The chance is the share of manned sections that are broken: 2 of 5 gives 40, and all of them
  // gives 100.
  if (!bChance(static_cast<uint32_t>(broken * 100 / manned))) return false;
  bSetCannotAct();
  if (bHouseIsPlayer()) vInfoMessage(sMessageOfCommander(kCannotActMessage, leader), kNoSound);
  return true;
}

int32_t MUnit::iMoveBudget() const {
  // The kind is used as an index into the budget table, so it is checked before the lookup.
  if (!bIsValid() || kind < UNIT_ARMY || kind > UNIT_RONIN) return 0;
  const int32_t budget = gMoveBudgetByKind[kind];
  // Either advantage raises the budget by half, 12 to 18 or 30 to 45; having both adds nothing
  // more.
  if (leader->bHasMovementTraining() || leader->bOwnsMapTreasure()) return iMulDiv(budget, 3, 2);
  return budget;
}
