/*
 * Rebuilds the chains of castles and persons where they disagree with the owner or castle that the
 * records themselves name. Each chain is walked and its rightful members are collected in order,
 * while a table of claimed records shows afterwards which ones no chain took. Castles are
 * collected for all houses before any link is rewritten, because the walks read the very links
 * that relinking changes. Records left over lose their stale link, and only then are missing
 * persons inserted into the mended chains.
 */
#include "people/chain_repair.h"

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "world/data_faults.h"
#include "world/handle_list.h"

namespace {

// Holds only for a handle that bIsTableCastle accepts; any other would give an index outside the
// flag arrays.
int32_t iCastleIndex(const MCastleHandle& c) { return static_cast<int32_t>(c.pGet() - gCastles); }
int32_t iPersonIndex(const MCommanderHandle& p) { return static_cast<int32_t>(p.pGet() - gCommanders); }

bool bIsTableCastle(const MCastleHandle& c) { return c.pGet() >= gCastles && c.pGet() < gCastles + kCastleCount; }
bool bIsTablePerson(const MCommanderHandle& p) {
  return p.pGet() >= gCommanders && p.pGet() < gCommanders + kCommanderCount;
}

// Links the records in the given order behind the chain's head.
template <class Chain, class Handle, class SetNext>
void vRelink(Chain& chain, const Handle* order, int32_t n, SetNext setNext) {
  // For A, B, C the head becomes A, A links to B, B to C, and C to nothing. An empty order empties
  // the head.
  chain.pSetHead(n > 0 ? order[0] : Handle());
  for (int32_t i = 0; i < n; ++i) setNext(order[i], i + 1 < n ? order[i + 1] : Handle());
}

// The castles of one house's chain as they should stand; true when the stored chain
// differed.
bool bCollectCastles(MHouse& house, bool (&claimed)[kCastleCount], MCastleHandle (&order)[kCastleCount], int32_t& n) {
  // Belongs to this one walk and finds loops, while claimed is carried from house to house.
  bool visited[kCastleCount] = {};
  bool changed = false;
  n = 0;
  for (MCastleHandle c = house.pCastleChain()->pHead(); !c.bIsNone(); c = c->pNextInHouse()) {
    // Such a record has no index, so the walk stops. Castles cut off behind it are found again
    // through their owner in iRepairCastleChains.
    if (!bIsTableCastle(c)) {
      changed = true;
      break;
    }
    const int32_t i = iCastleIndex(c);
    if (visited[i]) {
      changed = true;
      break;
    }
    visited[i] = true;
    // A castle that does not belong is left out, but the walk goes on through its link so that
    // those behind it keep their order.
    if (claimed[i] || !c->bIsValid() || c->pOwner().pGet() != &house) {
      changed = true;
      continue;
    }
    claimed[i] = true;
    order[n++] = c;
  }
  return changed;
}

int32_t iRepairCastleChains() {
  bool claimed[kCastleCount] = {};
  // Being static, it still holds handles from an earlier call; only the first count[h] entries of
  // a row mean anything.
  static MCastleHandle order[kHouseCount][kCastleCount];
  int32_t count[kHouseCount] = {};
  bool changed[kHouseCount] = {};
  for (int32_t h = 0; h < kHouseCount; ++h) changed[h] = bCollectCastles(gHouses[h], claimed, order[h], count[h]);
  // Castles that name an owner whose chain left them out.
  for (int32_t i = 0; i < kCastleCount; ++i) {
    const MHouseHandle owner = gCastles[i].pOwner();
    if (claimed[i] || owner.bIsNone() || owner.pGet() < gHouses || owner.pGet() >= gHouses + kHouseCount) continue;
    const auto h = static_cast<int32_t>(owner.pGet() - gHouses);
    claimed[i] = true;
    order[h][count[h]++] = MCastleHandle(gCastles[i]);
    changed[h] = true;
  }
  int32_t repaired = 0;
  for (int32_t h = 0; h < kHouseCount; ++h) {
    if (!changed[h]) continue;
    ++repaired;
    vReportDataFault("a house's chain of castles disagrees with the castles' owners");
    // The capital leads the chain.
    for (int32_t i = 1; i < count[h]; ++i) {
      if (!order[h][i]->bIsCapital()) continue;
      const MCastleHandle capital = order[h][i];
      for (int32_t j = i; j > 0; --j) order[h][j] = order[h][j - 1];
      order[h][0] = capital;
      break;
    }
    vRelink(*gHouses[h].pCastleChain(), order[h], count[h],
            [](const MCastleHandle& c, const MCastleHandle& next) { c->pSetNextInHouse(next); });
  }
  for (int32_t i = 0; i < kCastleCount; ++i) {
    // A castle in no chain must not keep a link into one.
    if (!claimed[i] && !gCastles[i].pNextInHouse().bIsNone()) gCastles[i].pSetNextInHouse(MCastleHandle());
  }
  return repaired;
}

int32_t iRepairPersonChains() {
  static bool claimed[kCommanderCount];
  static bool visited[kCommanderCount];
  static MCommanderHandle order[kCommanderCount];
  // Static arrays keep their values between calls, so they are cleared by hand.
  for (bool& c : claimed) c = false;
  int32_t repaired = 0;
  for (int32_t ci = 0; ci < kCastleCount; ++ci) {
    MCastle& castle = gCastles[ci];
    MCommanderChain& chain = *castle.pCommanderChain();
    for (bool& v : visited) v = false;
    bool changed = false;
    int32_t n = 0;
    for (MCommanderHandle p = chain.pHead(); !p.bIsNone(); p = p->pNextInChain()) {
      if (!bIsTablePerson(p)) {
        changed = true;
        break;
      }
      const int32_t i = iPersonIndex(p);
      if (visited[i]) {
        changed = true;
        break;
      }
      visited[i] = true;
      if (claimed[i] || !p->bIsValid() || p->pCastle().pGet() != &castle) {
        changed = true;
        continue;
      }
      claimed[i] = true;
      order[n++] = p;
    }
    if (!changed) continue;
    ++repaired;
    vReportDataFault("a castle's chain of persons disagrees with the persons' castles");
    vRelink(chain, order, n, [](const MCommanderHandle& p, const MCommanderHandle& next) { p->pSetNextInChain(next); });
  }
  for (int32_t i = 0; i < kCommanderCount; ++i) {
    if (!claimed[i] && !gCommanders[i].pNextInChain().bIsNone()) gCommanders[i].pSetNextInChain(MCommanderHandle());
  }
  // A daimyo or retainer of a castle who leads no unit stands in its chain; one the
  // chains left out takes his place there by precedence.
  for (int32_t i = 0; i < kCommanderCount; ++i) {
    MCommander& person = gCommanders[i];
    const MCastleHandle home = person.pCastle();
    if (claimed[i] || !person.bIsDaimyoOrRetainer() || person.iUnitNumber() != 0 || !bIsTableCastle(home) ||
        !home->bIsValid()) {
      continue;
    }
    // Insertion by precedence relies on a sound chain, so it waits until the relinking and the
    // clearing of stale links are done.
    home->pCommanderChain()->pInsert(MCommanderHandle(person));
    ++repaired;
    vReportDataFault("a person of a castle is missing from its chain of persons");
  }
  return repaired;
}

}  // namespace

// C++ leaves open which side of the sum runs first, so neither repair may rely on the other.
int32_t iRepairChainsAfterLoad() { return iRepairCastleChains() + iRepairPersonChains(); }
