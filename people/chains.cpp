// The chains of castles and persons: their links and their order.
#include "world/chains.h"

#include "people/castle.h"
#include "people/commander.h"

MCastleHandle MCastleChainLinks::pNext(const MCastleHandle& castle) { return castle->pNextInHouse(); }

void MCastleChainLinks::vSetNext(const MCastleHandle& castle, const MCastleHandle& next) {
  castle->pSetNextInHouse(next);
}

MCommanderHandle MCommanderChainLinks::pNext(const MCommanderHandle& person) { return person->pNextInChain(); }

void MCommanderChainLinks::vSetNext(const MCommanderHandle& person, const MCommanderHandle& next) {
  person->pSetNextInChain(next);
}

// The capital goes to the head, every other castle to the end.
MCastleHandle MCastleChain::pInsert(MCastleHandle castle) {
  if (castle.bIsNone()) return MCastleHandle();
  vUnlinkBeforeInsert(castle);
  if (head.bIsNone() || castle->bIsCapital()) {
    vLinkFront(castle);
    return castle;
  }
  return pAppend(castle);
}

namespace {

// Persons stand by their own status and precedence.
struct MPersonPrecedence {
  int32_t iStatus(const MCommanderHandle& person) const { return person->iStatus(); }
  bool bOutranks(const MCommanderHandle& a, const MCommanderHandle& b) const { return a->bOutranks(b); }
};

}  // namespace

MCommanderHandle MCommanderChain::pInsert(MCommanderHandle person) {
  return pInsertByPrecedence(person, MPersonPrecedence{});
}
