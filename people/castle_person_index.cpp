#include "people/castle_person_index.h"

#include <algorithm>
#include <iterator>

#include "people/castle.h"
#include "people/commander.h"

int32_t gCheckPersonIndex = kKeptAnswerChecksByDefault;

MCastlePersonIndex gCastlePersonIndex;

int32_t MCastlePersonIndex::iBucketOf(const MCommander& person) {
  // The castle test of the person filter: in use, daimyo or retainer, and the
  // castle field. Read without the all-valid switch, which the index never
  // answers under.
  if (!person.bIsValid() || !person.bIsDaimyoOrRetainer()) return -1;
  const MCastle* castle = person.pCastle().pGet();
  if (castle == MCastleHandle().pGet()) return kNoneBucket;
  if (castle >= gCastles && castle < gCastles + kCastleCount) return static_cast<int32_t>(castle - gCastles);
  return kOtherBucket;
}

void MCastlePersonIndex::vSetBucket(int32_t record, int32_t bucket) {
  const int32_t old = bucketOf[record];
  if (old == bucket) return;
  const uint64_t bit = uint64_t{1} << (record & 63);
  if (old >= 0) members[old][record >> 6] &= ~bit;
  if (bucket >= 0) members[bucket][record >> 6] |= bit;
  bucketOf[record] = static_cast<int8_t>(bucket);
}

void MCastlePersonIndex::vRefresh(const MCommander& person) {
  // Records outside the table (a copy made for a preview) are not indexed; nor is
  // anything while the index waits to be built or every person counts as in use.
  if (gCommanderAllValid != 0) {
    built = false;
    return;
  }
  if (!built) return;
  if (&person < gCommanders || &person >= gCommanders + kCommanderCount) return;
  const int32_t record = static_cast<int32_t>(&person - gCommanders);
  vSetBucket(record, iBucketOf(person));
}

bool MCastlePersonIndex::bCanAnswer() const { return gCommanderAllValid == 0; }

void MCastlePersonIndex::vRebuild() {
  for (auto& set : members) std::fill(std::begin(set), std::end(set), 0);
  std::fill(std::begin(bucketOf), std::end(bucketOf), int8_t{-1});
  built = true;
  for (int32_t r = 0; r < kCommanderCount; ++r) vSetBucket(r, iBucketOf(gCommanders[r]));
}

void MCastlePersonIndex::vCollect(int32_t castleId, uint64_t* words) const {
  const auto add = [&](int32_t bucket) {
    for (int32_t w = 0; w < kWords; ++w) words[w] |= members[bucket][w];
  };
  for (int32_t c = 0; c < kCastleCount; ++c) {
    if (gCastles[c].iId() == castleId) add(c);
  }
  if (MCastleHandle()->iId() == castleId) add(kNoneBucket);
  add(kOtherBucket);
}
