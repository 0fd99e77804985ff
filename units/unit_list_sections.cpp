// The unit section of saved games and scenario files. Units are only converted:
// their numbers are the unit reader's and the world's business.
#include "shell/handle_list.h"
#include "units/unit.h"

void MUnitList::vReadSaveSection(MFile& file, uint8_t* buffer) {
  vReadSection(file, buffer, kUnitCount, kUnitSaveBytes, [](int32_t i) { return MUnitHandle(gUnits[i]); });
}

void MUnitList::vWriteSaveSection(MFile& file, uint8_t* buffer) {
  vWriteSection(file, buffer, kUnitCount, kUnitSaveBytes,
                [](int32_t i, uint8_t* record) { gUnits[i].vSaveRecord(record); });
}

void MUnitList::vApplySaveRecords(const uint8_t* buffer, bool newGame) {
  vApplySection(buffer, kUnitCount, kUnitSaveBytes,
                [newGame](int32_t i, const uint8_t* record) { gUnits[i].vLoadRecord(record, newGame); });
}
