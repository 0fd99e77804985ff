// The person section of saved games and scenario files.
#include "people/commander.h"
#include "world/handle_list.h"
#include "people/commander_list.h"

void MCommanderList::vReadSaveSection(MFile& file, uint8_t* buffer) {
  vReadSection(file, buffer, kCommanderCount, kCommanderSaveBytes,
               [](int32_t i) { return MCommanderHandle(gCommanders[i]); });
}

void MCommanderList::vWriteSaveSection(MFile& file, uint8_t* buffer) {
  vWriteSection(file, buffer, kCommanderCount, kCommanderSaveBytes,
                [](int32_t i, uint8_t* record) { gCommanders[i].vStoreSaveRecord(record); });
}

// Person records do not use the new-game flag. Each record is loaded into a fresh
// one: a value the record refuses (an aptitude outside its range, a name too long)
// keeps the value before it, and that must be the value of a record never used, not
// one left by the game played before the load, or the same file would play
// differently after another game than first thing.
void MCommanderList::vApplySaveRecords(const uint8_t* buffer, bool /*newGame*/) {
  vApplySection(buffer, kCommanderCount, kCommanderSaveBytes, [](int32_t i, const uint8_t* record) {
    gCommanders[i] = MCommander();
    gCommanders[i].vLoadSaveRecord(record);
    gCommanders[i].vSetNumberLimit(kCommanderCount);
    gCommanders[i].iSetNumber(i + 1);
  });
}
