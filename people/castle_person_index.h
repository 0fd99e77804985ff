// Which persons serve at each castle. Filling a castle's person list used to walk
// all 744 person records, a few hundred times a month. The index keeps, for each
// castle record, the set of persons in use whose status is daimyo or retainer and
// whose castle field names that record; a castle's persons are then found by
// reading its set in record order, and each of them still goes through the list's
// whole filter. What invalidates it: a person's status, castle or name (his being
// in use) changing, which the person record reports itself wherever it writes
// them (vPlaceChanged), and a reset of all persons, after which the index is built
// again on its next use. Castle ids are not part of the index: a question names an
// id, and the sets of the castle records carrying that id are read at that moment.
// While every person counts as in use (gCommanderAllValid), the index does not
// answer and the plain walk does.
#pragma once

#include <bit>
#include <cstdint>

#include "world/handle_list.h"
#include "world/handles.h"
#include "world/kept_answer_checks.h"

class MCommander;

// While on, every answer is compared with the plain walk over the person table and
// a difference stops the program, so that a stale index fails a test instead of
// quietly changing the game.
extern int32_t gCheckPersonIndex;

class MCastlePersonIndex {
 public:
  // The person's status, castle or name may have changed.
  void vRefresh(const MCommander& person);
  // Every person may have changed (a reset, records copied whole).
  void vInvalidate() { built = false; }

  // Whether the index can answer now.
  bool bCanAnswer() const;

  // Calls f(record) in increasing record order for every person who may serve at
  // a castle with this id: a superset of those that the castle test passes, and
  // every person it passes.
  template <typename F>
  void vForEachCandidate(int32_t castleId, F f) const {
    vEnsureBuilt();
    uint64_t words[kWords] = {};
    vCollect(castleId, words);
    for (int32_t w = 0; w < kWords; ++w) {
      for (uint64_t bits = words[w]; bits != 0; bits &= bits - 1) f(w * 64 + std::countr_zero(bits));
    }
  }

 private:
  // One set per castle record, one for the none castle and one for a castle field
  // that names a record outside both (never in play; kept so that the answer is
  // exact whatever the field holds).
  static constexpr int32_t kNoneBucket = kCastleCount;
  static constexpr int32_t kOtherBucket = kCastleCount + 1;
  static constexpr int32_t kBuckets = kCastleCount + 2;
  static constexpr int32_t kWords = (kCommanderCount + 63) / 64;

  // The set a person belongs to, or -1 for none.
  static int32_t iBucketOf(const MCommander& person);
  void vSetBucket(int32_t record, int32_t bucket);
  void vCollect(int32_t castleId, uint64_t* words) const;
  void vRebuild();
  void vEnsureBuilt() const {
    if (!built) const_cast<MCastlePersonIndex*>(this)->vRebuild();
  }

  bool built = false;
  int8_t bucketOf[kCommanderCount] = {};
  uint64_t members[kBuckets][kWords] = {};
};

extern MCastlePersonIndex gCastlePersonIndex;
