// What a castle pays its people each month: the gold expense and the pay points
// that a person's monthly loyalty weighs it against.
#include "people/castle.h"
#include "people/commander.h"
#include "units/unit.h"
#include "world/handle_list.h"
#include "world/kept_answer_checks.h"

int32_t gCheckCastlePay = kKeptAnswerChecksByDefault;

namespace {

// Rank + 1 of each person of the castle's chain and of each leader of its units;
// a person not in use has rank -1 and adds nothing.
template <class Add>
void vForEachPaidPerson(const MCastle& castle, bool commanders, bool leaders, Add add) {
  if (commanders) {
    int32_t steps = 0;
    for (MCommanderHandle p = castle.pCommanderChain()->pHead(); !p.bIsNone() && steps < kCommanderCount;
         p = p->pNextInChain(), ++steps) {
      add(p, false);
    }
  }
  if (leaders) {
    int32_t steps = 0;
    for (MUnitHandle u = castle.pUnitChain()->pHead(); !u.bIsNone() && steps < kUnitCount;
         u = MUnitChainLinks::pNext(u), ++steps) {
      add(u->pLeader(), !u->bIsValid());
    }
  }
}

}  // namespace

int32_t MCastle::iGoldExpense() const { return mPayDue().expense; }

int32_t MCastle::iPayPoints(int32_t mask) const {
  if (!bIsValid()) return 0;
  int32_t points = 0;
  vForEachPaidPerson(*this, (mask & 1) != 0, (mask & 2) != 0, [&points](const MCommanderHandle& p, bool unitFree) {
    if (!unitFree && p->bIsValid()) points += p->iRank() + 1;
  });
  return points;
}

MCastle::MPay MCastle::mPayDue() const {
  MPay pay;
  if (!bIsValid()) return pay;
  vForEachPaidPerson(*this, true, true, [&pay](const MCommanderHandle& p, bool unitFree) {
    if (!p->bIsDaimyo()) pay.expense += p->iRank() + 1;
    if (!unitFree && p->bIsValid()) pay.points += p->iRank() + 1;
  });
  pay.expense *= 6;
  return pay;
}
