// A castle's neighbours by the fixed table, the distance between castles over it,
// and how two castles' owners stand to each other.
#include <cstring>

#include "people/castle.h"
#include "people/house.h"
#include "people/people_tables.h"
#include "world/world.h"

namespace {

// The longest shortest path among 64 castles has 63 steps, so 64 can never be a real distance and
// can mark a castle not yet reached.
constexpr uint8_t kUnvisited = 64;

// Castle ids count from 1 and table rows from 0: id 1 reads row 0 and id 64 reads row 63.
bool bIsTableId(int32_t id) { return id >= 1 && id <= 64; }

}  // namespace

// A negative answer means a bad castle, a bad n or an empty place in the row. The loops below stop
// at the first negative one, so a row must hold its neighbours in front and its empty places last.
int32_t MCastle::iNeighbourId(int32_t n) const {
  if (!bIsValid() || !bIsTableId(id) || n < 0 || n > 4) return -1;
  return gCastleNeighbours[id - 1][n];
}

MCastleHandle MCastle::pNeighbour(int32_t n) const {
  const int32_t neighbour = iNeighbourId(n);
  return neighbour < 0 ? MCastleHandle() : gWorld.pCastle(neighbour);
}

bool MCastle::bIsNeighbourOf(const MCastleHandle& other) const {
  if (other.bIsNone()) return false;
  for (int32_t n = 0; n < 5; ++n) {
    const int32_t neighbour = iNeighbourId(n);
    if (neighbour < 0) return false;
    if (neighbour == other->iId()) return true;
  }
  return false;
}

// A none or invalid house counts every neighbour, whoever owns it. bBordersHouse answers false for
// the same argument.
int32_t MCastle::iNeighbourCountOwnedBy(const MHouseHandle& house) const {
  const bool anyOwner = house.bIsNone() || !house->bIsValid();
  int32_t count = 0;
  for (int32_t n = 0; n < 5; ++n) {
    const int32_t neighbour = iNeighbourId(n);
    if (neighbour < 0) break;
    if (anyOwner || gWorld.pCastle(neighbour)->pOwner() == house) ++count;
  }
  return count;
}

bool MCastle::bBordersHouse(const MHouseHandle& house) const {
  if (!bIsValid() || house.bIsNone() || !house->bIsValid()) return false;
  for (int32_t n = 0; n < 5; ++n) {
    const int32_t neighbour = iNeighbourId(n);
    if (neighbour < 0) return false;
    if (gWorld.pCastle(neighbour)->pOwner() == house) return true;
  }
  return false;
}

// Ownerless neighbours are not counted as hostile here, although bHostileToOwnerOf does treat an
// ownerless castle as hostile to an owned one.
bool MCastle::bHasHostileNeighbour() const {
  const MHouseHandle own = pOwner();
  for (int32_t n = 0; n < 5; ++n) {
    const int32_t neighbour = iNeighbourId(n);
    if (neighbour < 0) return false;
    const MHouseHandle other = gWorld.pCastle(neighbour)->pOwner();
    if (other.bIsNone() || other == own || bOwnerAlliedWith(other)) continue;
    return true;
  }
  return false;
}

// The array is indexed by castle id - 1. Only entries still at kUnvisited are written, so a
// distance set in an earlier call is not replaced by a larger one.
void MCastle::vMarkNeighbours(uint8_t* distances, uint8_t value) const {
  if (distances == nullptr) return;
  for (int32_t n = 0; n < 5; ++n) {
    const int32_t neighbour = iNeighbourId(n);
    if (neighbour < 0) return;
    if (distances[neighbour - 1] == kUnvisited) distances[neighbour - 1] = value;
  }
}

// A breadth-first search over the table as it stands, so the one one-sided pair
// makes the distance depend on the direction. The table is connected; the search
// still ends after as many rounds as there are castles, and a castle outside the
// table is answered as unreachable (0).
int32_t MCastle::iStepsTo(const MCastleHandle& other) const {
  // 0 stands for the castle itself and for no castle as well as for unreachable, so a caller that
  // must tell these apart has to test first.
  if (other.bIsNone() || other.pGet() == this) return 0;
  if (bIsNeighbourOf(other)) return 1;
  const int32_t target = other->iId();
  if (!bIsValid() || !bIsTableId(id) || !bIsTableId(target)) return 0;
  uint8_t distances[64];
  std::memset(distances, kUnvisited, sizeof distances);
  distances[id - 1] = 0;
  // Round 0 expands only this castle and marks its neighbours 1, round 1 expands those and marks
  // theirs 2, and so on. Castles marked during a round hold step + 1 and wait for the next one.
  // The last step is 62, so the largest value written is 63, still below kUnvisited.
  for (int32_t step = 0; step < kUnvisited - 1; ++step) {
    for (int32_t i = 0; i < 64; ++i) {
      if (distances[i] != step) continue;
      for (int32_t n = 0; n < 5; ++n) {
        const int32_t neighbour = gCastleNeighbours[i][n];
        if (neighbour < 0) break;
        if (distances[neighbour - 1] == kUnvisited) distances[neighbour - 1] = static_cast<uint8_t>(step + 1);
      }
      // An entry is written once, in the earliest round that reaches it, so the target's first
      // mark is already its shortest distance.
      if (distances[target - 1] != kUnvisited) return distances[target - 1];
    }
  }
  return 0;
}

bool MCastle::bOwnedBy(const MHouseHandle& house) const { return !house.bIsNone() && pOwner() == house; }

// Two ownerless castles do not count as having the same owner.
bool MCastle::bSameOwnerAs(const MCastleHandle& other) const {
  const MHouseHandle theirs = other->pOwner();
  return !theirs.bIsNone() && theirs == pOwner();
}

bool MCastle::bOwnerAlliedWith(const MHouseHandle& house) const {
  return !house.bIsNone() && house->bIsAlliedWith(pOwner());
}

bool MCastle::bOwnerAlliedWithOwnerOf(const MCastleHandle& other) const {
  const MHouseHandle theirs = other->pOwner();
  return !theirs.bIsNone() && bOwnerAlliedWith(theirs);
}

bool MCastle::bFriendlyTo(const MHouseHandle& house) const {
  return !house.bIsNone() && (bOwnedBy(house) || bOwnerAlliedWith(house));
}

bool MCastle::bFriendlyToOwnerOf(const MCastleHandle& other) const {
  const MHouseHandle theirs = other->pOwner();
  return !theirs.bIsNone() && (bOwnedBy(theirs) || bOwnerAlliedWith(theirs));
}

// An ownerless castle is hostile to nobody, but an owned one is hostile to the none house.
bool MCastle::bHostileTo(const MHouseHandle& house) const {
  const MHouseHandle own = pOwner();
  if (own.bIsNone()) return false;
  return house.bIsNone() || (house != own && !bOwnerAlliedWith(house));
}

// An ownerless other castle counts as hostile: its owner differs from ours, and bOwnerAlliedWith
// answers false for none.
bool MCastle::bHostileToOwnerOf(const MCastleHandle& other) const {
  const MHouseHandle own = pOwner();
  if (own.bIsNone()) return false;
  const MHouseHandle theirs = other->pOwner();
  return theirs != own && !bOwnerAlliedWith(theirs);
}
