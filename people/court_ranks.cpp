// The court ranks a person holds: which and how good, what a grant does to him and
// to the former holder, and how ranks are handed on. The court-rank table lists
// the best grades first, so "his first rank" is his best. A daimyo keeps every
// rank he receives; anyone else holds one at a time.
#include "people/commander.h"
#include "people/people_tables.h"
#include "world/court_rank.h"
#include "world/handle_list.h"
#include "world/world.h"

namespace {

constexpr int32_t kTopGrade = 22;

MCommanderHandle pSelf(const MCommander& c) { return MCommanderHandle(const_cast<MCommander&>(c)); }

// Calls visit(rank) for each rank of the table the person holds, in table order;
// the walk ends at the end of the table.
template <class Visit>
void vForEachRankHeld(const MCommander& person, int32_t tableEntries, Visit visit) {
  for (int32_t i = 0; i < tableEntries; ++i) {
    const MCourtRankHandle r = gWorld.courtRanks.pAt(i);
    if (r.bIsNone()) return;
    if (r->bIsValid() && r->pHolder().pGet() == &person && !visit(r)) return;
  }
}

}  // namespace

MCourtRankHandle MCommander::pCourtRankHeld(int32_t n) const {
  MCourtRankHandle found;
  if (!bIsValid() || !bHoldsCourtRankFlag()) return found;
  const int32_t wanted = n <= 0 ? 1 : n;
  int32_t seen = 0;
  vForEachRankHeld(*this, kCourtRankCount, [&](const MCourtRankHandle& r) {
    if (++seen < wanted) return true;
    found = r;
    return false;
  });
  return found;
}

int32_t MCommander::iCourtRanksHeld() const {
  if (!bIsValid() || !bHoldsCourtRankFlag()) return 0;
  int32_t held = 0;
  vForEachRankHeld(*this, kCourtRankCount, [&held](const MCourtRankHandle&) {
    ++held;
    return true;
  });
  return held;
}

bool MCommander::bHoldsCourtRank(const MCourtRankHandle& rank) const {
  return bIsValid() && !rank.bIsNone() && rank->bIsValid() && rank->pHolder().pGet() == this;
}

bool MCommander::bHoldsCourtRankOfGrade(int32_t grade) const {
  if (!bIsValid() || grade < 0 || grade > kTopGrade) return false;
  bool holds = false;
  vForEachRankHeld(*this, gCourtRankGradeCounts[grade], [&holds](const MCourtRankHandle&) {
    holds = true;
    return false;
  });
  return holds;
}

bool MCommander::bHoldsTopCourtGrade() const {
  const MCourtRankHandle best = pCourtRankHeld(1);
  return !best.bIsNone() && best->iGrade() == kTopGrade;
}

// The grade a court contribution reaches for him: counted on from his best rank,
// or one short of it for a person without any.
int32_t MCommander::iCourtRankEffect(int32_t value) const {
  if (!bIsValid() || value <= 0) return 0;
  const int32_t g = iInverseMeritCurve(value);
  const MCourtRankHandle best = pCourtRankHeld(1);
  if (!best.bIsNone()) {
    const int32_t grade = g + best->iGrade();
    return grade > kTopGrade ? kTopGrade : grade;
  }
  return g < 2 ? g : g - 1;
}

void MCommander::vGrantCourtRank(const MCourtRankHandle& rank) {
  if (!bIsValid() || rank.bIsNone()) return;
  const MCommanderHandle self = pSelf(*this);
  if (!bIsDaimyo()) {
    if (bIsRetainer()) {
      const int32_t m = rank->iMeritFor(self);
      if (m < 0) {
        iLowerLoyalty(-m);
      } else {
        iRaiseLoyalty(m);
      }
    }
    const MCourtRankHandle best = pCourtRankHeld(1);
    if (!best.bIsNone()) best->pSetHolder(pDaimyo());
  }
  const MCommanderHandle former = rank->pHolder();
  rank->pSetHolder(self);
  if (former->bIsValid() && former != self && former->iCourtRanksHeld() == 0) former->bClearHoldsCourtRank();
  bSetHoldsCourtRank();
}

// Without dropAll he keeps his best rank and the rest go to nobody; with it he
// keeps none. The holder flag follows what he keeps.
void MCommander::vRefreshCourtRankFlag(bool dropAll) {
  if (!bIsValid()) return;
  bool kept = false;
  vForEachRankHeld(*this, kCourtRankCount, [&](const MCourtRankHandle& r) {
    if (dropAll || kept) {
      r->pSetHolder(MCommanderHandle());
    } else {
      kept = true;
    }
    return true;
  });
  if (kept) {
    bSetHoldsCourtRank();
  } else {
    bClearHoldsCourtRank();
  }
}

void MCommander::vPassCourtRanks(const MCommanderHandle& heir, int32_t gradeLimit) {
  if (!bIsValid()) return;
  const int32_t limit = gradeLimit == -1 ? kTopGrade : gradeLimit;
  bool passed = false;
  vForEachRankHeld(*this, kCourtRankCount, [&](const MCourtRankHandle& r) {
    if (r->iGrade() <= limit && !heir.bIsNone()) {
      r->pSetHolder(heir);
      passed = true;
    } else {
      r->pSetHolder(MCommanderHandle());
    }
    return true;
  });
  if (passed) heir->bSetHoldsCourtRank();
  bClearHoldsCourtRank();
}

void MCommander::vPassCourtRanksOnDeath(const MCommanderHandle& heir, int32_t gradeLimit) {
  if (!bIsValid() || !bHoldsCourtRankFlag()) return;
  if (heir->bIsValid() && heir->bIsActive()) {
    vPassCourtRanks(heir, gradeLimit);
    return;
  }
  const MCommanderHandle head = pDaimyo();
  vPassCourtRanks(head->bIsValid() && head->bIsActive() ? head : MCommanderHandle(), gradeLimit);
}
