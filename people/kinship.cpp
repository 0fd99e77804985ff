// Family ties of persons, derived from the father and spouse numbers and the
// lineage; none of them is stored. Also the order of heirs, the precedence of the
// persons of a house and the guardian of a princess.
#include <cstdio>
#include <cstdlib>

#include "people/commander.h"
#include "world/handle_list.h"
#include "world/kept_answer_checks.h"
#include "world/world.h"

namespace {

// Handed to vSortByColumn as the column by which pFirstLivingByAge orders the kin.
constexpr int32_t kAgeProperty = 15;

// MCommanderHandle is built from a non-const reference, so the cast is what lets the const methods
// here compare and pass themselves as handles.
MCommanderHandle pSelf(const MCommander& c) { return MCommanderHandle(const_cast<MCommander&>(c)); }

// The one who has the tie goes first; 0 when the tie does not separate them.
int32_t iSeparates(bool mine, bool theirs) { return mine == theirs ? 0 : (mine ? 1 : -1); }

// The larger value goes first. Comparing rather than subtracting keeps the result at -1, 0 or 1
// and cannot overflow.
int32_t iCompareValues(int32_t mine, int32_t theirs) { return mine == theirs ? 0 : (mine > theirs ? 1 : -1); }

// Statuses whose children can inherit: the four active ones, a person waiting for
// his debut, and the dead (the callers test an heir's status themselves).
bool bCanBeEldestChild(const MCommander& person) {
  return person.bIsActive() || person.bIsWaiting() || person.bIsDead();
}

}  // namespace

// --- Links ---------------------------------------------------------------------------

MCommanderHandle MCommander::pFather() const {
  const int32_t n = iFatherNumber();
  // A number outside the table gives the none handle, but the number itself stays: bIsSiblingOf
  // compares father numbers without looking up the record.
  return n >= 1 && n <= kCommanderCount ? gWorld.pCommander(n) : MCommanderHandle();
}

MCommanderHandle MCommander::pSpouse() const {
  const int32_t n = iSpouseNumber();
  return n != 0 ? gWorld.pCommander(n) : MCommanderHandle();
}

// Writes this person's side only. The partner's number keeps its old value, so a marriage known
// from both sides takes a call on each person; bIsSpouseOf reads just the own side and can differ
// by direction. None clears the link.
MCommanderHandle MCommander::pSetSpouse(const MCommanderHandle& other) {
  if (!bIsValid()) return MCommanderHandle();
  spouse = other.bIsNone() ? 0 : other->iNumber();
  return pSpouse();
}

bool MCommander::bIsSpouseOf(const MCommanderHandle& other) const {
  return bIsValid() && !other.bIsNone() && pSpouse() == other;
}

// Also true when the spouse number leads to a record that is not in a valid state.
bool MCommander::bHasNoSpouse() const { return !pSpouse()->bIsValid(); }

// Marriage carries the lineage: a spouse who has it is enough, whatever the person's own lineage
// is.
bool MCommander::bOfLineage42() const {
  return bIsValid() && (lineage == kLineage42 || pSpouse()->iLineage() == kLineage42);
}

bool MCommander::bOfLineage37() const {
  return bIsValid() && (lineage == kLineage37 || pSpouse()->iLineage() == kLineage37);
}

// --- Relation tests ------------------------------------------------------------------

bool MCommander::bIsChildOf(const MCommanderHandle& other) const {
  if (!bIsValid() || other.bIsNone()) return false;
  if (father != 0 && father == other->iNumber()) return true;
  // The second way to be a child is through the father's partner: with father 7, anyone whose own
  // spouse number is 7 counts as a parent. The link is read from the partner's side, not from the
  // father's record.
  const MCommanderHandle f = pFather();
  return !f.bIsNone() && other->pSpouse() == f;
}

bool MCommander::bIsParentOrChildOf(const MCommanderHandle& other) const {
  if (!bIsValid() || other.bIsNone()) return false;
  return bIsChildOf(other) || other->bIsChildOf(pSelf(*this));
}

bool MCommander::bIsSiblingOf(const MCommanderHandle& other) const {
  if (!bIsValid() || other.bIsNone() || other.pGet() == this) return false;
  // Without the test for 0, all persons with no recorded father would be siblings. Only the father
  // counts; a shared mother alone makes no tie.
  return father != 0 && other->iFatherNumber() == father;
}

bool MCommander::bIsParentOrChildByMarriage(const MCommanderHandle& other) const {
  if (!bIsValid() || other.bIsNone()) return false;
  const MCommanderHandle self = pSelf(*this);
  // A tie that bIsChildOf finds in either direction rules out the tie by marriage, so the two
  // kinds never overlap. What remains is a parent or child of the own spouse, then the same
  // through the other's spouse.
  if (bIsChildOf(other) || other->bIsChildOf(self)) return false;
  const MCommanderHandle s = pSpouse();
  if (other->bIsValid() && !s.bIsNone() && (s->bIsChildOf(other) || other->bIsChildOf(s))) return true;
  const MCommanderHandle t = other->pSpouse();
  return !t.bIsNone() && (t->bIsChildOf(self) || bIsChildOf(t));
}

bool MCommander::bIsSiblingInLaw(const MCommanderHandle& other) const {
  if (!bIsValid() || other.bIsNone() || other.pGet() == this || bIsSiblingOf(other)) return false;
  const MCommanderHandle s = pSpouse();
  // The spouse shares a father number with himself, so he has to be excluded here or he would
  // count as his partner's sibling-in-law.
  if (!s.bIsNone() && other != s && s->iFatherNumber() != 0 && other->iFatherNumber() == s->iFatherNumber()) {
    return true;
  }
  const MCommanderHandle t = other->pSpouse();
  return !t.bIsNone() && bIsSiblingOf(t);
}

bool MCommander::bIsRelatedTo(const MCommanderHandle& other) const {
  if (!bIsValid() || other.bIsNone()) return false;
  if (other.pGet() == this || bIsParentOrChildOf(other) || bIsSiblingOf(other)) return true;
  // A shared lineage is enough without any closer tie; kNoLineage is left out so that persons
  // without one are not all related. MRelativesOf::bWorkOut repeats these tests, so a change here
  // must be made there too.
  return lineage != kNoLineage && other->iLineage() == lineage;
}

bool MCommander::bIsInLaw(const MCommanderHandle& other) const {
  if (!bIsValid() || other.bIsNone()) return false;
  if (bIsSpouseOf(other)) return true;
  const MCommanderHandle s = pSpouse();
  const MCommanderHandle t = other->pSpouse();
  // A blood tie shuts out only the marriage tie of its own kind: a parent or child skips this
  // block but can still answer true through the sibling block below.
  if (!bIsParentOrChildOf(other)) {
    if (!s.bIsNone() && other->bIsParentOrChildOf(s)) return true;
    if (!t.bIsNone() && bIsParentOrChildOf(t)) return true;
  }
  if (other.pGet() != this && !bIsSiblingOf(other)) {
    if (!s.bIsNone() && other->bIsSiblingOf(s)) return true;
    if (!t.bIsNone() && bIsSiblingOf(t)) return true;
  }
  return false;
}

// Nonzero makes MRelativesOf::bIncludes compare its answer with bIsRelatedTo on each call.
int32_t gCheckRelatives = kKeptAnswerChecksByDefault;

// Reads the person's ties once, so that questions about others need not look them up again. The
// copy does not follow later changes: after a new father, spouse or lineage, a new object is
// needed.
MRelativesOf::MRelativesOf(const MCommanderHandle& p) : person(p) {
  if (p.bIsNone() || !p->bIsValid()) return;
  valid = true;
  number = p->iNumber();
  father = p->iFatherNumber();
  lineage = p->iLineage();
  fatherRecord = p->pFather();
  spouseRecord = p->pSpouse();
}

bool MRelativesOf::bIncludes(const MCommanderHandle& other) const {
  const bool related = bWorkOut(other);
  // Recomputing from the live records exposes a copy that outlived a change to the person; the
  // program stops rather than go on with a wrong answer.
  if (gCheckRelatives != 0 && related != person->bIsRelatedTo(other)) {
    std::fprintf(stderr, "relatives: the ties read of person %d are stale\n", number);
    std::abort();
  }
  return related;
}

// The ties of bIsRelatedTo in its order: the same person, his father, a husband of
// his father's (bIsChildOf), the other's father or the other's father being his
// spouse (the other's bIsChildOf), a shared father (bIsSiblingOf), the lineage.
bool MRelativesOf::bWorkOut(const MCommanderHandle& other) const {
  if (!valid || other.bIsNone()) return false;
  const MCommander& o = *other;
  if (&o == person.pGet()) return true;
  if (father != 0 && father == o.iNumber()) return true;
  if (!fatherRecord.bIsNone()) {
    const int32_t n = o.iSpouseNumber();
    if (n != 0 && gWorld.pCommander(n) == fatherRecord) return true;
  }
  // Only the tests from the other's side need him valid, because his bIsChildOf begins with that
  // condition. The remaining tests accept an invalid other, just as bIsRelatedTo does.
  if (o.bIsValid()) {
    const int32_t theirs = o.iFatherNumber();
    if (theirs != 0 && theirs == number) return true;
    // The same range as in pFather, so a number outside the table never reaches the lookup.
    if (!spouseRecord.bIsNone() && theirs >= 1 && theirs <= kCommanderCount &&
        gWorld.pCommander(theirs) == spouseRecord) {
      return true;
    }
  }
  // No test for the same person is needed here, as the first comparison has already answered for
  // him.
  if (father != 0 && o.iFatherNumber() == father) return true;
  return lineage != kNoLineage && o.iLineage() == lineage;
}

// Close kin, the mark the person lists show.
bool MCommander::bIsKinOf(const MCommanderHandle& other) const {
  // Stricter than bIsRelatedTo, which does not ask whether the other is valid.
  if (!bIsValid() || other.bIsNone() || !other->bIsValid()) return false;
  if (bIsRelatedTo(other) || bIsSpouseOf(other) || bIsSiblingInLaw(other)) return true;
  // A parent-child tie through a spouse (a blood tie has answered already).
  const MCommanderHandle s = pSpouse();
  const MCommanderHandle t = other->pSpouse();
  return (!s.bIsNone() && other->bIsParentOrChildOf(s)) || (!t.bIsNone() && bIsParentOrChildOf(t));
}

// False without a valid daimyo. If pDaimyo gives the person himself the answer is true, because
// bIsRelatedTo counts identity as a tie.
bool MCommander::bIsKinOfDaimyo() const {
  const MCommanderHandle d = pDaimyo();
  if (!bIsValid() || d.bIsNone() || !d->bIsValid()) return false;
  return bIsRelatedTo(d) || bIsSpouseOf(d) || bIsParentOrChildByMarriage(d) || bIsSiblingInLaw(d);
}

// --- Orders --------------------------------------------------------------------------

MCommanderHandle MCommander::pEldestChild() const {
  // Children are found by father number alone, and a dead child can be the answer: one born in
  // 1540 who has died still comes before a living one born in 1545. Equal birth years keep the one
  // earlier in the list.
  MCommanderHandle eldest;
  if (!bIsValid()) return eldest;
  for (int32_t i = 0; i < kCommanderCount; ++i) {
    const MCommanderHandle p = gWorld.commanders.pAt(i);
    // The first none entry ends the list, so nobody behind it is looked at.
    if (p.bIsNone()) break;
    if (!p->bIsValid() || !bCanBeEldestChild(*p) || p->iFatherNumber() != number) continue;
    if (eldest.bIsNone() || p->iBirthYear() < eldest->iBirthYear()) eldest = p;
  }
  return eldest;
}

// Gives -1 if either person is invalid, else 0 to 6, by the first test that fits. Say head 10 has
// children 11 (the eldest) and 12, and 11 has children 13 (the eldest) and 14: 11 gets 0, 13 gets
// 1, 12 gets 2, 14 gets 3, and an unrelated spouse of 12 gets 4. Other relatives and in-laws get
// 5, everyone else 6. The order matters, since 11 would also pass the test for 2.
int32_t MCommander::iHeirClass(const MCommanderHandle& head) const {
  if (!bIsValid() || head.bIsNone() || !head->bIsValid()) return -1;
  const MCommanderHandle self = pSelf(*this);
  const MCommanderHandle eldest = head->pEldestChild();
  if (eldest == self) return 0;
  if (eldest->bIsValid() && eldest->pEldestChild() == self) return 1;
  if (father == head->iNumber()) return 2;
  if (eldest->bIsValid() && father == eldest->iNumber()) return 3;
  const MCommanderHandle s = pSpouse();
  if (s->bIsValid() && s->iFatherNumber() == head->iNumber()) return 4;
  if (bIsRelatedTo(head) || bIsInLaw(head)) return 5;
  return 6;
}

bool MCommander::bPrecedesInSuccession(const MCommanderHandle& other) const {
  if (!bIsValid()) return false;
  if (other.bIsNone() || !other->bIsValid()) return true;
  if (other.pGet() == this) return false;
  // Sex decides before age and number are looked at.
  if (bIsMale() && other->bIsFemale()) return true;
  if (bIsFemale() && other->bIsMale()) return false;
  return birthYear < other->iBirthYear() || number < other->iNumber();
}

MCommanderHandle MCommander::pFirstLivingByAge() const {
  if (!bIsValid()) return MCommanderHandle();
  // Sized for the whole commander table, so the selection has room for all kin.
  MCommanderList kin(kCommanderCount);
  kin.iSelectKinOf(pSelf(*this), false);
  kin.vSortByColumn(kAgeProperty, false);
  for (int32_t i = 0; i < kin.iCount(); ++i) {
    const MCommanderHandle p = kin.pAt(i);
    // The dead are passed over only after sorting; the first person left wins whatever his status,
    // and none is returned if all are dead.
    if (!p->bIsDead()) return p;
  }
  return MCommanderHandle();
}

bool MCommander::bOutranks(const MCommanderHandle& other) const {
  if (!bIsValid() || other.bIsNone()) return false;
  if (bIsDaimyo()) return true;
  if (other->bIsDaimyo()) return false;
  const MCommander& o = *other;
  const MCommanderHandle d = pDaimyo();
  const bool headInUse = d->bIsValid();
  // All steps are worked out up front and the first that is not 0 decides. With equal ties to the
  // daimyo, rank 2 against 3 loses even if merit is 120 against 90. Without a daimyo the family
  // steps come out 0 and rank is the first that can decide.
  const int32_t steps[] = {
      iSeparates(bIsParentOrChildOf(d), o.bIsParentOrChildOf(d)),
      iSeparates(bIsSiblingOf(d), o.bIsSiblingOf(d)),
      iSeparates(bIsRelatedTo(d), o.bIsRelatedTo(d)),
      iSeparates(headInUse && (bIsRelatedTo(d) || bIsInLaw(d)),
                 headInUse && o.bIsValid() && (o.bIsRelatedTo(d) || o.bIsInLaw(d))),
      iCompareValues(iRank(), o.iRank()),
      iCompareValues(iMerit(), o.iMerit()),
      iCompareValues(iYearsServed(), o.iYearsServed()),
      iCompareValues(iPolitics() + iCombat() + iIntelligence(), o.iPolitics() + o.iCombat() + o.iIntelligence()),
      iCompareValues(iAge(), o.iAge()),
  };
  for (int32_t step : steps) {
    if (step != 0) return step > 0;
  }
  // Equal in every step: neither outranks the other.
  return false;
}

// --- Guardianship of princesses ------------------------------------------------------

// A princess's father while he is active; otherwise the eldest active child of her
// father. A princess without a recorded father has no guardian: every person
// without a father would otherwise count as her brother.
MCommanderHandle MCommander::pPrincessGuardian() const {
  if (!bIsPrincess()) return MCommanderHandle();
  const MCommanderHandle f = pFather();
  if (f->bIsValid() && f->bIsActive()) return f;
  if (father == 0) return MCommanderHandle();
  MCommanderHandle eldest;
  for (int32_t i = 0; i < kCommanderCount; ++i) {
    const MCommanderHandle p = gWorld.commanders.pAt(i);
    if (p.bIsNone()) break;
    if (p->iFatherNumber() != father || !p->bIsActive()) continue;
    // The strict comparison keeps the earlier list entry when birth years are equal.
    if (eldest.bIsNone() || p->iBirthYear() < eldest->iBirthYear()) eldest = p;
  }
  return eldest;
}

// Worked out anew on each call, so the answer follows the father's status and his children's
// without any stored guardian to update.
bool MCommander::bIsPrincessGuardian(const MCommanderHandle& princess) const {
  return bIsValid() && !princess.bIsNone() && princess->pPrincessGuardian().pGet() == this;
}
