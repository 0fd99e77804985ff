// The house section of saved games and scenario files.
#include "people/house.h"
#include "world/handle_list.h"
#include "people/house_list.h"

// Carries the house table to and from its file section, record i at slot i; reading only fills the
// buffer, and vApplySaveRecords then turns it into houses.
void MHouseList::vReadSaveSection(MFile& file, uint8_t* buffer) {
  vReadSection(file, buffer, kHouseCount, kHouseSaveBytes, [](int32_t i) { return MHouseHandle(gHouses[i]); });
}

void MHouseList::vWriteSaveSection(MFile& file, uint8_t* buffer) {
  vWriteSection(file, buffer, kHouseCount, kHouseSaveBytes,
                [](int32_t i, uint8_t* record) { gHouses[i].vWriteSaveRecord(record); });
}

void MHouseList::vApplySaveRecords(const uint8_t* buffer, bool newGame) {
  vApplySection(buffer, kHouseCount, kHouseSaveBytes, [newGame](int32_t i, const uint8_t* record) {
    gHouses[i].vReadSaveRecord(record, newGame);
    gHouses[i].vSetNumberMax(kHouseCount);
    // The number follows from the slot, whatever the record held: slot 0 becomes house 1.
    gHouses[i].iSetNumber(i + 1);
  });
}
