/*
 * Keeps the posts that houses can hold and answers whether a house has castles enough for one. A
 * post's number picks its row in a built-in table; the house's castles are counted by the map
 * region they stand in and compared with the row's need. The checked accessors give empty text, 0
 * or a none handle while the name is empty, unless gPostAllValid is raised, as it is while a
 * record is read or written. Loading finds the holder through gWorld.
 */
#include "world/post.h"

#include <string>

#include "platform/sjis.h"
#include "world/column_text.h"
#include "world/handle_list.h"
#include "map/hex_map.h"
#include "world/save_bytes.h"
#include "world/saturating.h"
#include "world/world.h"
#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "units/unit.h"

int32_t gPostAllValid = 0;
MPost gNonePost;
MPost gPosts[7];

namespace {

constexpr int32_t kNameBytes = 12;
constexpr int32_t kNameLimit = 10;
constexpr uint16_t kCheckModulus = 65479;

// Per post number 1..7: the region's name, the castles needed in it and the map
// regions that count (-1 ends the list). The shogun post counts no region.
struct MPostRegion {
  const char* name;
  int32_t castlesNeeded;
  int32_t regions[3];
};
constexpr MPostRegion kRegions[7] = {
    {"全国", 64, {-1, -1, -1}}, {"畿内", 8, {7, -1, -1}},  {"関東", 7, {3, -1, -1}}, {"陸奥", 7, {1, -1, -1}},
    {"中国", 9, {8, 9, -1}},    {"九州", 8, {11, -1, -1}}, {"出羽", 2, {2, -1, -1}},
};

const MPostRegion* pRegionOf(int32_t number) { return number >= 1 && number <= 7 ? &kRegions[number - 1] : nullptr; }

bool bRegionCounts(const MPostRegion& post, int32_t region) {
  for (int32_t r : post.regions) {
    // Filler entries are skipped by the r >= 0 test, so a cell whose region is -1 never counts.
    if (r >= 0 && r == region) return true;
  }
  return false;
}

constexpr int32_t kNumberAt = 0x00;
constexpr int32_t kNameAt = 0x02;
constexpr int32_t kValueAt = 0x0E;
constexpr int32_t kHolderAt = 0x10;
constexpr int32_t kCheckAt = 0x12;

}  // namespace

const char* MPost::sName() const { return bIsValid() ? name : ""; }
int32_t MPost::iValue() const { return bIsValid() ? value : 0; }
MHouseHandle MPost::pHolder() const { return bIsValid() ? holder : MHouseHandle(); }

MHouseHandle MPost::pSetHolder(const MHouseHandle& house) {
  if (!bIsValid()) return MHouseHandle();
  holder = house;
  return holder;
}

const char* MPost::sRegionName() const {
  const MPostRegion* region = pRegionOf(number);
  return bIsValid() && region != nullptr ? SJ(region->name) : "";
}

// Castles in the regions of one post are added together: for post 5, five castles in region 8 and
// four in region 9 give 9.
int32_t MPost::iCastlesInRegion(const MHouseHandle& house) const {
  const MPostRegion* region = pRegionOf(number);
  if (!bIsValid() || region == nullptr || house.bIsNone() || !house->bIsValid()) return 0;
  MCastleList castles(kCastleCount);
  castles.iSelectOfHouse(house);
  int32_t n = 0;
  for (int32_t i = 0; i < castles.iCount(); ++i) {
    if (bRegionCounts(*region, gHexMap.iRegion(castles.pAt(i)->pPosition()))) ++n;
  }
  return n;
}

bool MPost::bHouseQualifies(const MHouseHandle& house) const {
  const MPostRegion* region = pRegionOf(number);
  // The shogun post's row starts with -1, so no house qualifies for it here, however many castles
  // it has.
  if (region == nullptr || region->regions[0] < 0) return false;
  return iCastlesInRegion(house) >= region->castlesNeeded;
}

const char* MPost::sColumnText(int32_t column, char* buffer, int32_t size) const {
  if (!bIsValid()) return sFitColumnText("", buffer, size);
  std::string text;
  switch (column) {
    case 0: text = name; break;
    case 2:
      if (holder.bIsNone()) {
        text = SJ("－－－－－－");
      } else {
        text = std::string(holder->pHead()->sFamilyName()) + SJ("家");
      }
      break;
    default: break;
  }
  return sFitColumnText(text, buffer, size);
}

int32_t MPost::iColumnValue(int32_t column) const {
  if (!bIsValid()) return 0;
  switch (column) {
    // Lower post numbers give larger values: post 1 gives 6 and post 7 gives 0.
    case 0: return 7 - number;
    case 1: return value;
    // House 1 gives 64 and house 64 gives 1, which leaves 0 for a post without a holder.
    case 2: return holder.bIsNone() ? 0 : 65 - holder->iNumber();
    default: return 0;
  }
}

int32_t MPost::iSetNumber(int32_t n) { return number = iSatSet(n, tableSize); }

void MPost::vFromFileRecord(const uint8_t* record, bool /*newGame*/) {
  gPostAllValid = 1;
  const char* savedName = reinterpret_cast<const char*>(record + kNameAt);
  const int32_t length = iFieldTextLength(savedName, kNameBytes);
  // A name of 11 or 12 bytes is not taken and the old one stays; a shorter one is padded with
  // zeros, so it ends inside the array.
  if (length <= kNameLimit) {
    for (int32_t i = 0; i < kNameBytes; ++i) name[i] = i < length ? savedName[i] : '\0';
  }
  const int32_t savedValue = iReadS16(record + kValueAt);
  value = savedValue > 0 ? savedValue : 0;
  const int32_t holderNumber = iReadS16(record + kHolderAt);
  holder = holderNumber > 0 ? gWorld.pHouse(holderNumber) : MHouseHandle();
  // The cap must be set before the number, because iSatSet stores 0 under a cap of 0.
  tableSize = kPostCount;
  iSetNumber(iReadS16(record + kNumberAt));
  gPostAllValid = 0;
}

void MPost::vToFileRecord(uint8_t* record) const {
  gPostAllValid = 1;
  const int32_t holderNumber = holder->iNumber();
  vWriteU16(record + kNumberAt, number);
  for (int32_t i = 0; i < kNameBytes; ++i) record[kNameAt + i] = static_cast<uint8_t>(name[i]);
  vWriteU16(record + kValueAt, value);
  vWriteU16(record + kHolderAt, holderNumber);
  // Number 2, value 50 and holder 3 give 2 + 100 + 9 = 111; the name is not covered.
  const uint16_t check = iCheckWord(
      {static_cast<uint16_t>(number), static_cast<uint16_t>(value), static_cast<uint16_t>(holderNumber)},
      kCheckModulus);
  vWriteU16(record + kCheckAt, check);
  gPostAllValid = 0;
}
