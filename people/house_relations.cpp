// What ties two houses: the relation, the alliance counter and the marriage tie,
// each kept per direction (this house's entry for the other), and the relief
// pairing between allies. Most changes come in a one-sided form and a form that
// changes both sides; the setters refuse values outside the field's range rather
// than clamp them, so a caller's slip never leaves a half-valid tie behind.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "people/people_tables.h"
#include "world/handle_list.h"
#include "world/kept_answer_checks.h"
#include "world/world.h"

namespace {

// The friendship an alliance counter of this size stands for: at or above it the
// alliance is full, and a new alliance adds this much.
constexpr int32_t kAllianceStep = kAllianceCap;

int32_t iClampRelation(int64_t value) {
  return value < 0 ? 0 : (value > kMaxRelation ? kMaxRelation : static_cast<int32_t>(value));
}

// value - amount, or 0 once the amount (taken as unsigned, so a negative amount
// counts as huge) reaches the value.
int32_t iTakeAway(int32_t value, int32_t amount) {
  return static_cast<uint32_t>(amount) >= static_cast<uint32_t>(value) ? 0 : value - amount;
}

}  // namespace

void MHouse::vDropTarget(const MHouseHandle& other) {
  if (target == other) target = MHouseHandle();
}

// --- Relations -------------------------------------------------------------------------

int32_t MHouse::iRelation(const MHouseHandle& other) const {
  const int32_t i = iPairIndex(other, false);
  return i >= 0 ? relation[i] : 0;
}

int32_t MHouse::iSetRelation(const MHouseHandle& other, int32_t value) {
  const int32_t i = iPairIndex(other, false);
  if (i < 0 || value < 0 || value > kMaxRelation) return 0;
  relation[i] = static_cast<int16_t>(value);
  return value;
}

void MHouse::vSetRelationBoth(const MHouseHandle& other, int32_t value) {
  if (iPairIndex(other, false) < 0) return;
  iSetRelation(other, value);
  other->iSetRelation(MHouseHandle(*this), value);
}

// A negative amount lowers the relation, but never below 0.
int32_t MHouse::iAddRelation(const MHouseHandle& other, int32_t amount) {
  const int32_t i = iPairIndex(other, false);
  if (i < 0) return 0;
  relation[i] = static_cast<int16_t>(iClampRelation(int64_t{relation[i]} + amount));
  return relation[i];
}

int32_t MHouse::iAddRelationBoth(const MHouseHandle& other, int32_t amount) {
  if (iPairIndex(other, false) < 0) return 0;
  iAddRelation(other, amount);
  return other->iAddRelation(MHouseHandle(*this), amount);
}

int32_t MHouse::iSubRelation(const MHouseHandle& other, int32_t amount) {
  const int32_t i = iPairIndex(other, false);
  if (i < 0) return 0;
  relation[i] = static_cast<int16_t>(iTakeAway(relation[i], amount));
  return relation[i];
}

int32_t MHouse::iSubRelationBoth(const MHouseHandle& other, int32_t amount) {
  if (iPairIndex(other, false) < 0) return 0;
  iSubRelation(other, amount);
  return other->iSubRelation(MHouseHandle(*this), amount);
}

int32_t MHouse::iSetRelationPair(const MHouseHandle& other, int32_t mine, int32_t theirs) {
  if (iPairIndex(other, false) < 0) return 0;
  other->iSetRelation(MHouseHandle(*this), theirs);
  return iSetRelation(other, mine);
}

int32_t MHouse::iFriendshipPercent(const MHouseHandle& other) const {
  const int32_t r = iRelation(other);
  return r > 5 ? r * 5 + 25 : r * 10;
}

void MHouse::vRelationsFromAffinity(const MHouseHandle& except) {
  if (!bIsValid()) return;
  const MHouseHandle self(*this);
  for (MHouse& house : gHouses) {
    if (&house == this || !house.bIsValid()) continue;
    const MHouseHandle other(house);
    const int32_t d = other == except ? 0 : 12 - iHeadAffinity(other);
    iSetRelation(other, d);
    house.iSetRelation(self, d);
  }
}

int32_t MHouse::iHeadAffinity(const MHouseHandle& other) const {
  if (iPairIndex(other, false) < 0) return 0;
  return head->iAffinityDistance(other->pHead());
}

bool MHouse::bHeadsAreKin(const MHouseHandle& other) const {
  if (iPairIndex(other, false) < 0) return false;
  return head->bIsRelatedTo(other->pHead());
}

// --- Alliances -------------------------------------------------------------------------

int32_t MHouse::iAlliancePoints(const MHouseHandle& other) const {
  const int32_t i = iPairIndex(other, false);
  return i >= 0 ? alliance[i] : 0;
}

int32_t MHouse::iAllianceMax(const MHouseHandle& other) const {
  const int32_t i = iPairIndex(other, true);
  if (i < 0) return 0;
  if (other.pGet() == this) return kAllianceCap;
  return marriage[i] != 0 ? kMarriedAllianceCap : kAllianceCap;
}

int32_t MHouse::iSetAlliancePoints(const MHouseHandle& other, int32_t value) {
  const int32_t i = iPairIndex(other, true);
  if (i < 0 || value < 0 || value > iAllianceMax(other)) return 0;
  alliance[i] = static_cast<uint8_t>(value);
  return value;
}

void MHouse::vSetAlliancePointsBoth(const MHouseHandle& other, int32_t value) {
  if (iPairIndex(other, false) < 0) return;
  iSetAlliancePoints(other, value);
  other->iSetAlliancePoints(MHouseHandle(*this), value);
}

// A negative amount lowers the counter, but never below 0.
int32_t MHouse::iAddAlliancePoints(const MHouseHandle& other, int32_t amount) {
  const int32_t i = iPairIndex(other, true);
  if (i < 0) return 0;
  const int64_t sum = int64_t{alliance[i]} + amount;
  const int32_t cap = iAllianceMax(other);
  alliance[i] = static_cast<uint8_t>(sum < 0 ? 0 : (sum > cap ? cap : sum));
  return alliance[i];
}

int32_t MHouse::iAddAlliancePointsBoth(const MHouseHandle& other, int32_t amount) {
  if (iPairIndex(other, false) < 0) return 0;
  iAddAlliancePoints(other, amount);
  return other->iAddAlliancePoints(MHouseHandle(*this), amount);
}

int32_t MHouse::iSubAlliancePoints(const MHouseHandle& other, int32_t amount) {
  const int32_t i = iPairIndex(other, false);
  if (i < 0) return 0;
  alliance[i] = static_cast<uint8_t>(iTakeAway(alliance[i], amount));
  return alliance[i];
}

int32_t MHouse::iSubAlliancePointsBoth(const MHouseHandle& other, int32_t amount) {
  if (iPairIndex(other, false) < 0) return 0;
  iSubAlliancePoints(other, amount);
  return other->iSubAlliancePoints(MHouseHandle(*this), amount);
}

bool MHouse::bIsNotAllied(const MHouseHandle& other) const {
  const int32_t i = iPairIndex(other, true);
  return i >= 0 && other.pGet() != this && alliance[i] == 0;
}

bool MHouse::bIsAllianceFull(const MHouseHandle& other) const {
  const int32_t i = iPairIndex(other, true);
  return i >= 0 && alliance[i] >= kAllianceStep;
}

bool MHouse::bIsAlliedWithAll() const {
  if (!bIsValid()) return false;
  for (MHouse& house : gHouses) {
    if (&house == this || !house.bIsValid()) continue;
    if (!bIsAlliedWith(MHouseHandle(house))) return false;
  }
  return true;
}

// A target the two houses held on each other is given up.
bool MHouse::bConcludeAlliance(const MHouseHandle& other) {
  if (iPairIndex(other, true) < 0) return false;
  const MHouseHandle self(*this);
  vDropTarget(other);
  iAddAlliancePoints(other, kAllianceStep);
  other->vDropTarget(self);
  other->iAddAlliancePoints(self, kAllianceStep);
  return true;
}

// A relief pairing between the two ends with the alliance, in either direction.
bool MHouse::bEndAlliance(const MHouseHandle& other) {
  if (iPairIndex(other, true) < 0) return false;
  const MHouseHandle self(*this);
  iSetAlliancePoints(other, 0);
  other->iSetAlliancePoints(self, 0);
  if (relief == other) {
    relief = MHouseHandle();
    other->aided = MHouseHandle();
  }
  if (aided == other && !other->relief.bIsNone()) {
    const MHouseHandle formerRelief = other->relief;
    other->relief = MHouseHandle();
    formerRelief->aided = MHouseHandle();
  }
  return false;
}

bool MHouse::bConcludeAllianceSetRelations(const MHouseHandle& other, int32_t mine, int32_t theirs) {
  if (!bConcludeAlliance(other)) return false;
  iSetRelationPair(other, mine, theirs);
  return true;
}

bool MHouse::bEndAllianceSetRelations(const MHouseHandle& other, int32_t mine, int32_t theirs) {
  if (iPairIndex(other, true) < 0) return false;
  bEndAlliance(other);
  iSetRelationPair(other, mine, theirs);
  return false;
}

// A close, friendly pair loses 1 a month, a distant, hostile pair 4; twice as much
// when just one of them is branded enemy of the court.
int32_t MHouse::iAllianceMonthlyDecay(const MHouseHandle& other) const {
  if (iPairIndex(other, true) < 0) return 0;
  const int32_t r = iRelation(other);
  const int32_t a = iHeadAffinity(other);
  int32_t d = (a - r + 15) / 7 + 1;
  if (bIsCourtEnemy() != other->bIsCourtEnemy()) d *= 2;
  return d < 1 ? 1 : d;
}

int32_t MHouse::iAllianceMonthsLeft(const MHouseHandle& other) const {
  if (iPairIndex(other, true) < 0) return 0;
  int32_t d = iAllianceMonthlyDecay(other);
  if (d <= 0) d = 1;
  const int32_t months = (iAlliancePoints(other) + d - 1) / d;
  return months < 0 ? 0 : months;
}

// --- Marriages -------------------------------------------------------------------------

int32_t MHouse::iMarriageTie(const MHouseHandle& other) const {
  const int32_t i = iPairIndex(other, false);
  return i >= 0 ? marriage[i] : 0;
}

int32_t MHouse::iSetMarriageTie(const MHouseHandle& other, int32_t value) {
  const int32_t i = iPairIndex(other, false);
  if (i < 0 || value < 0 || value > kMaxMarriageTie) return 0;
  marriage[i] = static_cast<uint8_t>(value);
  return value;
}

bool MHouse::bIsMarriedTo(const MHouseHandle& other) const {
  const int32_t i = iPairIndex(other, true);
  return i >= 0 && other.pGet() != this && marriage[i] != 0;
}

// A marriage makes no alliance; it lets the pair's alliance grow to the higher cap.
bool MHouse::bConcludeMarriage(const MHouseHandle& other) {
  if (iPairIndex(other, true) < 0) return false;
  const MHouseHandle self(*this);
  vDropTarget(other);
  other->vDropTarget(self);
  iSetMarriageTie(other, 1);
  other->iSetMarriageTie(self, 1);
  return true;
}

bool MHouse::bEndMarriage(const MHouseHandle& other) {
  if (iPairIndex(other, true) < 0) return false;
  iSetMarriageTie(other, 0);
  other->iSetMarriageTie(MHouseHandle(*this), 0);
  return false;
}

bool MHouse::bConcludeMarriageSetRelations(const MHouseHandle& other, int32_t mine, int32_t theirs) {
  if (!bConcludeMarriage(other)) return false;
  iSetRelationPair(other, mine, theirs);
  return true;
}

bool MHouse::bEndMarriageSetRelations(const MHouseHandle& other, int32_t mine, int32_t theirs) {
  if (iPairIndex(other, true) < 0) return false;
  bEndMarriage(other);
  iSetRelationPair(other, mine, theirs);
  return false;
}

bool MHouse::bEndAllMarriages() {
  if (!bIsValid()) return false;
  for (MHouse& house : gHouses) {
    if (&house != this && house.bIsValid()) bEndMarriage(MHouseHandle(house));
  }
  return false;
}

// --- Relief ----------------------------------------------------------------------------

void MHouse::vEndRelief() {
  if (!bIsValid() || relief.bIsNone()) return;
  const MHouseHandle former = relief;
  relief = MHouseHandle();
  if (former->bIsValid()) former->aided = MHouseHandle();
}

void MHouse::vPairRelief(const MHouseHandle& other) {
  if (iPairIndex(other, false) < 0) return;
  vEndRelief();
  relief = other;
  other->aided = MHouseHandle(*this);
}

bool MHouse::bIsRelievedBy(const MHouseHandle& other) const {
  if (iPairIndex(other, false) < 0) return false;
  return relief == other && other->aided.pGet() == this;
}

// --- Geography -------------------------------------------------------------------------

int32_t gCheckHouseBorders = kKeptAnswerChecksByDefault;

namespace {

// Visits the owner of each neighbour by the table of each castle of the house's
// chain, in the chain's order, until visit answers true.
template <class Visit>
void vForEachBorderOwner(const MCastleChain& castles, Visit visit) {
  int32_t steps = 0;
  for (MCastleHandle c = castles.pHead(); !c.bIsNone() && steps < kCastleCount; c = c->pNextInHouse(), ++steps) {
    if (!c->bIsValid()) continue;
    const int32_t id = c->iId();
    if (id < 1 || id > 64) continue;
    for (const int8_t neighbour : gCastleNeighbours[id - 1]) {
      if (neighbour < 0) break;
      if (visit(gWorld.pCastle(neighbour)->pOwner())) return;
    }
  }
}

// The place of a house record in the table, or -1 for a record outside it.
int32_t iTablePlace(const MHouse* record) {
  return record >= gHouses && record < gHouses + 64 ? static_cast<int32_t>(record - gHouses) : -1;
}

}  // namespace

MHouse::MBorderOwners MHouse::mBorderOwners() const {
  MBorderOwners taken;
  vForEachBorderOwner(castles, [&taken](const MHouseHandle& owner) {
    const int32_t place = iTablePlace(owner.pGet());
    if (place >= 0) taken.owns[place] = true;
    return false;
  });
  return taken;
}

bool MHouse::bBordersHouse(const MHouseHandle& other, const MBorderOwners& owners) const {
  const int32_t place = iTablePlace(other.pGet());
  if (place < 0) return bBordersHouse(other);
  const bool borders = owners.owns[place] && iPairIndex(other, true) >= 0;
  if (gCheckHouseBorders != 0 && borders != bBordersHouse(other)) {
    std::fprintf(stderr, "house borders: the owners taken of house %d are stale\n", iNumber());
    std::abort();
  }
  return borders;
}

bool MHouse::bBordersHouse(const MHouseHandle& other) const {
  if (iPairIndex(other, true) < 0) return false;
  // Both houses are in use here, so each castle's own test comes down to the owners
  // of its neighbours by the table: the month asks this of every pair of houses.
  bool borders = false;
  vForEachBorderOwner(castles, [&](const MHouseHandle& owner) {
    borders = owner == other;
    return borders;
  });
  return borders;
}
