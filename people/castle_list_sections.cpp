// The castle section of saved games and scenario files.
#include "people/castle.h"
#include "people/chain_repair.h"
#include "world/handle_list.h"
#include "people/castle_list.h"

void MCastleList::vReadSaveSection(MFile& file, uint8_t* buffer) {
  vReadSection(file, buffer, kCastleCount, kCastleSaveBytes, [](int32_t i) { return MCastleHandle(gCastles[i]); });
}

void MCastleList::vWriteSaveSection(MFile& file, uint8_t* buffer) {
  vWriteSection(file, buffer, kCastleCount, kCastleSaveBytes,
                [](int32_t i, uint8_t* record) { gCastles[i].vWriteSaveRecord(record); });
}

// Castle records do not use the new-game flag. The castles come after the houses
// and the persons, so once they are read every chain of castles and persons can be
// checked against the records it links.
void MCastleList::vApplySaveRecords(const uint8_t* buffer, bool /*newGame*/) {
  if (!bIsMasterList() || capacity != kCastleCount || buffer == nullptr) return;
  vApplySection(buffer, kCastleCount, kCastleSaveBytes, [](int32_t i, const uint8_t* record) {
    gCastles[i].vReadSaveRecord(record);
    gCastles[i].vSetIdMax(kCastleCount);
    gCastles[i].iSetId(i + 1);
  });
  iRepairChainsAfterLoad();
}
