// The chain of a castle's units: its links and the precedence of their leaders.
#include "people/commander.h"
#include "world/chains.h"
#include "units/unit.h"

MUnitHandle MUnitChainLinks::pNext(const MUnitHandle& unit) { return unit->pNextInCastle(); }

void MUnitChainLinks::vSetNext(const MUnitHandle& unit, const MUnitHandle& next) { unit->pSetNextInCastle(next); }

namespace {

// A unit stands where its leader would stand among the persons of the castle.
struct MLeaderPrecedence {
  int32_t iStatus(const MUnitHandle& unit) const { return unit->pLeader()->iStatus(); }
  bool bOutranks(const MUnitHandle& a, const MUnitHandle& b) const {
    return a->pLeader()->bOutranks(b->pLeader());
  }
};

}  // namespace

MUnitHandle MUnitChain::pInsert(MUnitHandle unit) { return pInsertByPrecedence(unit, MLeaderPrecedence{}); }
