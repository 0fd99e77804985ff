// The lists of the three tables the world database keeps itself: treasures, court
// ranks and posts.
#include "world/court_rank.h"
#include "world/game_state.h"
#include "world/handle_list.h"
#include "world/post.h"
#include "world/treasure.h"
#include "world/world.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "units/unit.h"

namespace {

// The treasure filter's kind groups: tea utensils, arms and horses, books, curios,
// incense wood.
uint32_t iTreasureKindBit(int32_t kind) {
  // A kind outside 0..29, such as the -1 of a record not in use, gives no bit, so the kind test in
  // bPasses turns it away.
  if (kind == 0) return 0x1;
  if (kind >= 1 && kind <= 4) return 0x2;
  if (kind >= 5 && kind <= 21) return 0x4;
  if (kind >= 22 && kind <= 28) return 0x8;
  if (kind == 29) return 0x10;
  return 0;
}

// "Held by the person (house) numbered by the key".
template <class Handle>
bool bHeldByNumber(const Handle& holder, int32_t n) {
  // The none test comes first, so the holder is looked into only when there is one.
  return !holder.bIsNone() && holder->iNumber() == n;
}

}  // namespace

// --- Treasures -----------------------------------------------------------------

bool MTreasureList::bPasses(const MTreasureHandle& treasure) const {
  // Every set bit adds a condition, except the kind bits, of which one must match, and 0x20 and
  // 0x200, which let in records otherwise kept out. The key is a person's number under 0x40 and a
  // price ceiling under 0x100, so a selection can use it in one sense at a time.
  const MTreasure& t = *treasure;
  // The holder first: a fill of one person's treasures turns most records away here.
  if ((flags & 0x40) && !bHeldByNumber(t.pHolder(), key)) return false;
  const uint32_t kindBit = iTreasureKindBit(t.iKind());
  // With none of the low five bits set nothing passes, whatever the other flags say.
  if ((flags & kindBit) == 0) return false;
  // Released treasures stay out unless the caller asks for them with 0x20; bFlag8 below works the
  // same way with 0x200.
  if (t.bFlag20() && !(flags & 0x20)) return false;
  if ((flags & 0x80) && !t.pHolder().bIsNone()) return false;
  if ((flags & 0x100) && t.iPrice() > key) return false;
  if (t.bFlag8() && !(flags & 0x200)) return false;
  if ((flags & 0x400) && !t.bIsTopGrade()) return false;
  // Numbers start at 1, so the remainders are taken from a base of 0. Number 6 has index 5: it
  // passes 0x2000 (5 % 3 = 2) and, under 0x4000, only season 1 (5 % 4 = 1). Two of the three
  // thirds set together let nothing through.
  const int32_t index = t.iNumber() - 1;
  if ((flags & 0x800) && index % 3 != 0) return false;
  if ((flags & 0x1000) && index % 3 != 1) return false;
  if ((flags & 0x2000) && index % 3 != 2) return false;
  if ((flags & 0x4000) && index % 4 != gGameState.iSeason()) return false;
  return true;
}

int32_t MTreasureList::iRebuild() {
  // A master list mirrors its table slot for slot, so it is not filtered; only working lists are
  // refilled.
  if (bIsMasterList()) return 0;
  return iWalkMaster(false, [this](const MTreasureHandle& t) { return bPasses(t); });
}

// Returns 0 for no person or for a master list, leaving flags and key as they were.
int32_t MTreasureList::iSelectHeldBy(const MCommanderHandle& person) {
  if (person.bIsNone() || bIsMasterList()) return 0;
  // 0x27F is 0x1F for all five kind groups, 0x20 and 0x200 to admit released and event treasures,
  // and 0x40 to compare the holder with key. Nothing a person holds is left out on account of its
  // kind or state.
  flags = 0x27F;
  key = person->iNumber();
  return iRebuild();
}

// The order follows iColumnValue, not the shown text. Several of those values count down: number 1
// is worth 199 and number 200 is worth 0.
void MTreasureList::vSortByColumn(int32_t column, bool ascending) {
  vBubbleSort(ascending, [column](const MTreasureHandle& t) { return t->iColumnValue(column); });
}

// Slot i holds the record numbered i + 1, which the number-to-index steps rely on.
void MTreasureList::vBindToTable() {
  vBindSlots(kTreasureCount, [](int32_t i) { return MTreasureHandle(gTreasures[i]); });
}

void MTreasureList::vReadSaveSection(MFile& file, uint8_t* buffer) {
  vReadSection(file, buffer, kTreasureCount, kTreasureSaveBytes,
               [](int32_t i) { return MTreasureHandle(gTreasures[i]); });
}

// Records are taken from the table by index, not through the list's slots, so their place in the
// section is their number less 1.
void MTreasureList::vWriteSaveSection(MFile& file, uint8_t* buffer) {
  vWriteSection(file, buffer, kTreasureCount, kTreasureSaveBytes,
                [](int32_t i, uint8_t* record) { gTreasures[i].vToFileRecord(record); });
}

void MTreasureList::vApplySaveRecords(const uint8_t* buffer, bool newGame) {
  vApplySection(buffer, kTreasureCount, kTreasureSaveBytes, [newGame](int32_t i, const uint8_t* record) {
    // The position decides the number: the one read from the record is replaced by i + 1. The
    // table size goes in before iSetNumber, which uses it as its limit.
    gTreasures[i].vFromFileRecord(record, newGame);
    gTreasures[i].vSetTableSize(kTreasureCount);
    gTreasures[i].iSetNumber(i + 1);
  });
}

// --- Court ranks ---------------------------------------------------------------

bool MCourtRankList::bPasses(const MCourtRankHandle& rank) const {
  // One key serves both the holder's number (0x1) and the grade tests (0x4, 0x8, 0x10). With key
  // 3, 0x8 keeps grades up to 3, 0x10 keeps 3 and above, and both together keep just 3.
  const MCourtRank& r = *rank;
  if ((flags & 0x1) && !bHeldByNumber(r.pHolder(), key)) return false;
  if ((flags & 0x2) && !r.pHolder().bIsNone()) return false;
  if ((flags & 0x4) && r.iGrade() != key) return false;
  if ((flags & 0x8) && r.iGrade() > key) return false;
  if ((flags & 0x10) && r.iGrade() < key) return false;
  return true;
}

int32_t MCourtRankList::iRebuild() {
  if (bIsMasterList()) return 0;
  return iWalkMaster(false, [this](const MCourtRankHandle& r) { return bPasses(r); });
}

int32_t MCourtRankList::iRemove(const MCourtRankHandle& rank) {
  // Nothing to remove: the count is returned unchanged.
  if (rank.bIsNone()) return count;
  return iRemoveFirst(rank);
}

// Selects the ranks one person holds, with further conditions. The holder is compared by handle,
// which leaves newKey free for a grade.
int32_t MCourtRankList::iSelectHeldBy(const MCommanderHandle& person, uint32_t newFlags, MHouseHandle owner,
                                      int32_t newKey) {
  if (bIsMasterList() || person.bIsNone() || !person->bIsValid()) return 0;
  // Bit 0x1 is dropped because bPasses would read newKey as a person's number. Flags 0x5 with key
  // 3 become 0x4: the person's ranks of grade 3. The person is not stored, so a later iRebuild
  // filters by flags and key alone.
  vStoreSelection(newFlags & ~0x1u, owner, newKey);
  return iWalkMaster(false, [this, &person](const MCourtRankHandle& r) {
    return r->pHolder() == person && bPasses(r);
  });
}

void MCourtRankList::vSortByColumn(int32_t column, bool ascending) {
  vBubbleSort(ascending, [column](const MCourtRankHandle& r) { return r->iColumnValue(column); });
}

void MCourtRankList::vBindToTable() {
  vBindSlots(kCourtRankCount, [](int32_t i) { return MCourtRankHandle(gCourtRanks[i]); });
}

void MCourtRankList::vReadSaveSection(MFile& file, uint8_t* buffer) {
  vReadSection(file, buffer, kCourtRankCount, kCourtRankSaveBytes,
               [](int32_t i) { return MCourtRankHandle(gCourtRanks[i]); });
}

void MCourtRankList::vWriteSaveSection(MFile& file, uint8_t* buffer) {
  vWriteSection(file, buffer, kCourtRankCount, kCourtRankSaveBytes,
                [](int32_t i, uint8_t* record) { gCourtRanks[i].vToFileRecord(record); });
}

void MCourtRankList::vApplySaveRecords(const uint8_t* buffer, bool newGame) {
  // As for treasures, the size precedes the number, and the slot's position overrides the number
  // in the record.
  vApplySection(buffer, kCourtRankCount, kCourtRankSaveBytes, [newGame](int32_t i, const uint8_t* record) {
    gCourtRanks[i].vFromFileRecord(record, newGame);
    gCourtRanks[i].vSetTableSize(kCourtRankCount);
    gCourtRanks[i].iSetNumber(i + 1);
  });
}

// --- Posts ---------------------------------------------------------------------

bool MPostList::bPasses(const MPostHandle& post) const {
  // The key matters only for 0x8; 0x20 and 0x40 judge the post against ownerHouse, which must be
  // set before they are used.
  const MPost& p = *post;
  if ((flags & 0x8) && !bHeldByNumber(p.pHolder(), key)) return false;
  if ((flags & 0x10) && !p.pHolder().bIsNone()) return false;
  if ((flags & 0x20) && !p.bHouseQualifies(ownerHouse)) return false;
  // 0x40 is 0x20 narrowed to posts that have a holder, so joined with 0x10 it yields an empty
  // list. For vacant posts the house qualifies for, use 0x10 with 0x20.
  if ((flags & 0x40) && (p.pHolder().bIsNone() || !p.bHouseQualifies(ownerHouse))) return false;
  return true;
}

int32_t MPostList::iRebuild() {
  if (bIsMasterList()) return 0;
  return iWalkMaster(false, [this](const MPostHandle& p) { return bPasses(p); });
}

void MPostList::vSortByColumn(int32_t column, bool ascending) {
  vBubbleSort(ascending, [column](const MPostHandle& p) { return p->iColumnValue(column); });
}

void MPostList::vBindToTable() {
  vBindSlots(kPostCount, [](int32_t i) { return MPostHandle(gPosts[i]); });
}

void MPostList::vReadSaveSection(MFile& file, uint8_t* buffer) {
  vReadSection(file, buffer, kPostCount, kPostSaveBytes, [](int32_t i) { return MPostHandle(gPosts[i]); });
}

void MPostList::vWriteSaveSection(MFile& file, uint8_t* buffer) {
  vWriteSection(file, buffer, kPostCount, kPostSaveBytes,
                [](int32_t i, uint8_t* record) { gPosts[i].vToFileRecord(record); });
}

void MPostList::vApplySaveRecords(const uint8_t* buffer, bool newGame) {
  // The same order as in the other two tables: record, table size, then the number from the
  // position.
  vApplySection(buffer, kPostCount, kPostSaveBytes, [newGame](int32_t i, const uint8_t* record) {
    gPosts[i].vFromFileRecord(record, newGame);
    gPosts[i].vSetTableSize(kPostCount);
    gPosts[i].iSetNumber(i + 1);
  });
}
