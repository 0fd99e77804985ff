// The tests the events' conditions are made of, by record number. Every test
// answers no when a record it names is not in use, so that a check never passes on
// a none record.
#pragma once

#include <cstdint>

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "world/game_state.h"
#include "world/world.h"

namespace eventcast {

inline MCommanderHandle P(int32_t n) { return gWorld.pCommander(n); }
inline MCastleHandle C(int32_t id) { return gWorld.pCastle(id); }

inline bool bUsed(const MCommanderHandle& p) { return !p.bIsNone() && p->bIsValid(); }
inline bool bUsed(const MCastleHandle& c) { return !c.bIsNone() && c->bIsValid(); }
inline bool bUsed(const MHouseHandle& h) { return !h.bIsNone() && h->bIsValid(); }

inline bool bDaimyo(int32_t n) { return bUsed(P(n)) && P(n)->bIsDaimyo(); }
inline bool bDead(int32_t n) { return bUsed(P(n)) && P(n)->bIsDead(); }
// A daimyo or retainer whose daimyo is person d (a daimyo himself).
inline bool bServes(int32_t n, int32_t d) {
  return bUsed(P(n)) && P(n)->bIsDaimyoOrRetainer() && bDaimyo(d) && P(n)->pDaimyo() == P(d);
}
inline bool bRetainerOf(int32_t n, int32_t d) { return bServes(n, d) && P(n)->bIsRetainer(); }
// The head of the castle's owner is person n.
inline bool bHeadOfOwner(int32_t castle, int32_t n) {
  return bUsed(C(castle)) && bUsed(C(castle)->pOwner()) && bUsed(P(n)) && C(castle)->pOwner()->pHead() == P(n);
}
inline bool bStaysAt(int32_t n, int32_t castle) {
  return bUsed(P(n)) && P(n)->bIsDaimyoOrRetainer() && bUsed(C(castle)) && P(n)->pCastle() == C(castle);
}
inline bool bPlayerHouse(const MHouseHandle& h) { return bUsed(h) && h->pHead()->bHouseIsPlayerControlled(); }
inline bool bPlayerHouseOf(int32_t n) { return bUsed(P(n)) && bPlayerHouse(P(n)->pHouse()); }
inline int32_t iYear() { return gGameState.iYear(); }
inline int32_t iMonth() { return gGameState.iMonth(); }
// Some valid house's head (or his spouse) is of the lineage.
bool bSomeHeadOfLineage(int32_t lineage);
inline bool bFreeHouseRecord() { return !gWorld.pFreeHouseRecord().bIsNone(); }
int32_t iFreeHouseRecords();

}  // namespace eventcast
