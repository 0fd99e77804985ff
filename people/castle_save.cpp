// The castle's 52-byte save record, one per castle in the castle section of saved
// games and scenario files.
#include <cstring>

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "people/save_check.h"
#include "world/handle_list.h"
#include "world/saturating.h"
#include "world/world.h"
#include "units/unit.h"

namespace {

// Byte offsets into the record. Each number takes two bytes and the name fills bytes 2 to 11, so
// the check word at 50 ends the record at 52.
constexpr int32_t kIdAt = 0;
constexpr int32_t kNameAt = 2;
constexpr int32_t kNameBytes = 10;
// A name field has ten bytes, yet a name of more than eight is not taken over on loading.
constexpr int32_t kNameLimit = 8;
constexpr int32_t kOwnerAt = 12;
constexpr int32_t kScaleMaxAt = 14;
constexpr int32_t kDefenceAt = 16;
constexpr int32_t kGoldAt = 18;
constexpr int32_t kFoodAt = 20;
constexpr int32_t kHorsesAt = 22;
constexpr int32_t kGunsAt = 24;
constexpr int32_t kCannonAt = 26;
constexpr int32_t kSoldiersAt = 28;
constexpr int32_t kWoundedAt = 30;
constexpr int32_t kFlagsAt = 32;
constexpr int32_t kXAt = 34;
constexpr int32_t kYAt = 36;
constexpr int32_t kSiegeMapAt = 38;
constexpr int32_t kMerchantAt = 40;
constexpr int32_t kFrontAt = 42;
constexpr int32_t kFirstCommanderAt = 44;
constexpr int32_t kFirstUnitAt = 46;
constexpr int32_t kNextCastleAt = 48;
constexpr int32_t kCheckAt = 50;
constexpr uint16_t kCheckModulus = 65449;

}  // namespace

uint16_t MCastle::iCheckValue(const uint8_t* record) {
  // The name and the check word lie in neither of the two ranges given here.
  return iSaveRecordCheckWord(record, {{kIdAt, kIdAt}, {kOwnerAt, kNextCastleAt}}, kCheckModulus);
}

// Links to other records are written as numbers, never as addresses. The number of forts has no
// place in the record.
void MCastle::vWriteSaveRecord(uint8_t* record) const {
  if (record == nullptr) return;
  vWriteU16(record + kIdAt, id);
  // Raised for the calls below and lowered in the last line. A return added in between would have
  // to lower it too.
  gCastleAllValid = 1;
  std::memcpy(record + kNameAt, name, kNameBytes);
  vWriteU16(record + kOwnerAt, owner->iNumber());
  vWriteU16(record + kScaleMaxAt, scaleMax);
  vWriteU16(record + kDefenceAt, defence.value);
  vWriteU16(record + kGoldAt, gold.value);
  vWriteU16(record + kFoodAt, food.value);
  vWriteU16(record + kHorsesAt, horses.value);
  vWriteU16(record + kGunsAt, guns.value);
  vWriteU16(record + kCannonAt, cannon.value);
  vWriteU16(record + kSoldiersAt, soldiers.value);
  vWriteU16(record + kWoundedAt, wounded.value);
  vWriteU16(record + kFlagsAt, flags);
  vWriteU16(record + kXAt, position.x);
  vWriteU16(record + kYAt, position.y);
  vWriteU16(record + kSiegeMapAt, siegeMapKind);
  vWriteU16(record + kMerchantAt, merchantKind);
  vWriteU16(record + kFrontAt, frontCastle->iId());
  vWriteU16(record + kFirstCommanderAt, commanders.pHead()->iNumber());
  vWriteU16(record + kFirstUnitAt, units.pHead()->iNumber());
  vWriteU16(record + kNextCastleAt, nextInHouse->iId());
  // Comes last because it is worked out from the bytes already in the record.
  vWriteU16(record + kCheckAt, iCheckValue(record));
  gCastleAllValid = 0;
}

// Stocks are read unsigned (a full store of 50000 does not fit a signed word) and
// clamped to the maxima every loaded castle gets. A record number outside its table
// reads as none.
void MCastle::vReadSaveRecord(const uint8_t* record) {
  if (record == nullptr) return;
  gCastleAllValid = 1;
  // A name that does not fit leaves the name as it was.
  char savedName[kNameBytes + 1];
  const int32_t nameLength = iSaveRecordName(record + kNameAt, kNameBytes, savedName);
  if (nameLength <= kNameLimit) {
    // Clearing first removes the tail of a longer old name, and it also ends the new one, since
    // the copy below brings no terminator.
    std::memset(name, 0, sizeof name);
    std::memcpy(name, savedName, std::strlen(savedName));
  }
  // Read as signed, so a stored 65535 becomes -1 and, like 0, means no owner. The other links
  // below follow the same rule.
  const int32_t ownerNumber = iReadS16(record + kOwnerAt);
  owner = ownerNumber > 0 ? gWorld.pHouse(ownerNumber) : MHouseHandle();
  scaleMax = iReadU16(record + kScaleMaxAt);
  // The maximum has to be set before the value it bounds. With a scaleMax of 5 it is 500, and a
  // stored 620 loads as 500.
  defence.max = scaleMax * 100;
  defence.value = iSatSet(iReadU16(record + kDefenceAt), defence.max);
  // Sets the maximum and the value together, as the record holds only the value.
  const auto load = [record](MStock& stock, int32_t at, int32_t cap) {
    stock.max = cap;
    stock.value = iSatSet(iReadU16(record + at), cap);
  };
  load(gold, kGoldAt, kCastleStockCap);
  load(food, kFoodAt, kCastleStockCap);
  load(horses, kHorsesAt, kCastleStockCap);
  load(guns, kGunsAt, kCastleStockCap);
  load(cannon, kCannonAt, kCastleCannonCap);
  load(soldiers, kSoldiersAt, kCastleStockCap);
  load(wounded, kWoundedAt, kCastleStockCap);
  forts.max = kCastleFortsCap;
  // The record carries no forts, so a loaded castle starts with none.
  forts.value = 0;
  idMax = kCastleIdCap;
  id = iSatSet(iReadS16(record + kIdAt), idMax);
  flags = iReadU16(record + kFlagsAt);
  position = MPoint(iReadU16(record + kXAt), iReadU16(record + kYAt));
  siegeMapKind = iReadU16(record + kSiegeMapAt);
  vSetMerchantKind(iReadS16(record + kMerchantAt));
  const int32_t front = iReadS16(record + kFrontAt);
  frontCastle = front > 0 ? gWorld.pCastle(front) : MCastleHandle();
  const int32_t firstCommander = iReadS16(record + kFirstCommanderAt);
  // Only the head of the chain is stored with the castle; the persons behind it hang on each
  // person's own link.
  commanders.pSetHead(firstCommander > 0 ? gWorld.pCommander(firstCommander) : MCommanderHandle());
  const int32_t firstUnit = iReadS16(record + kFirstUnitAt);
  // Unit numbers count from 1 and the list from 0, so unit 1 is at position 0.
  units.pSetHead(firstUnit > 0 ? gWorld.units.pAt(firstUnit - 1) : MUnitHandle());
  const int32_t next = iReadS16(record + kNextCastleAt);
  // This is the castle's own link within its house's chain, not a chain it holds.
  nextInHouse = next > 0 ? gWorld.pCastle(next) : MCastleHandle();
  // The stored check word is not compared: a record that disagrees with it loads
  // as it stands.
  gCastleAllValid = 0;
}
