// The house's 280-byte save record, one per house in table order in the house
// section of saved games and scenario files.
#include <cstring>

#include "people/castle.h"
#include "people/commander.h"
#include "people/house.h"
#include "people/save_check.h"
#include "world/saturating.h"
#include "world/world.h"

namespace {

constexpr int32_t kNumberAt = 0;
constexpr int32_t kHeadAt = 2;
constexpr int32_t kCrestAt = 4;
constexpr int32_t kRelationAt = 6;
constexpr int32_t kAllianceAt = 134;
constexpr int32_t kMarriageAt = 198;
constexpr int32_t kCourtStandingAt = 262;
constexpr int32_t kIroncladsAt = 264;
constexpr int32_t kTargetAt = 266;
constexpr int32_t kBannerColourAt = 268;
constexpr int32_t kFirstCastleAt = 270;
constexpr int32_t kAidedAt = 272;
constexpr int32_t kReliefAt = 274;
constexpr int32_t kFlagsAt = 276;
constexpr int32_t kCheckAt = 278;
constexpr uint16_t kCheckModulus = 65437;

// The house with the stored number; none for 0 or a number outside the table.
MHouseHandle pHouseNumbered(int32_t n) { return n > 0 ? gWorld.pHouse(n) : MHouseHandle(); }

}  // namespace

uint16_t MHouse::iCheckValue(const uint8_t* record) {
  return iSaveRecordCheckWord(record, {{kNumberAt, kCrestAt}, {kCourtStandingAt, kFlagsAt}}, kCheckModulus);
}

void MHouse::vWriteSaveRecord(uint8_t* record) const {
  if (record == nullptr) return;
  gHouseAllValid = 1;
  vWriteU16(record + kNumberAt, number);
  vWriteU16(record + kHeadAt, head->iNumber());
  vWriteU16(record + kCrestAt, crest);
  for (int32_t i = 0; i < 64; ++i) vWriteU16(record + kRelationAt + 2 * i, relation[i]);
  std::memcpy(record + kAllianceAt, alliance, sizeof alliance);
  std::memcpy(record + kMarriageAt, marriage, sizeof marriage);
  vWriteU16(record + kCourtStandingAt, courtStanding);
  vWriteU16(record + kIroncladsAt, ironclads);
  vWriteU16(record + kTargetAt, target->iNumber());
  vWriteU16(record + kBannerColourAt, bannerColour);
  vWriteU16(record + kFirstCastleAt, castles.pHead()->iId());
  vWriteU16(record + kAidedAt, aided->iNumber());
  vWriteU16(record + kReliefAt, relief->iNumber());
  vWriteU16(record + kFlagsAt, flags);
  vWriteU16(record + kCheckAt, iCheckValue(record));
  gHouseAllValid = 0;
}

void MHouse::vReadSaveRecord(const uint8_t* record, bool /*newGame*/) {
  if (record == nullptr) return;
  gHouseAllValid = 1;
  const int32_t headNumber = iReadS16(record + kHeadAt);
  head = headNumber > 0 ? gWorld.pCommander(headNumber) : MCommanderHandle();
  // A crest without a picture reads as no crest.
  const int32_t savedCrest = iReadS16(record + kCrestAt);
  crest = savedCrest >= 0 && savedCrest < kCrestCount ? savedCrest : -1;
  for (int32_t i = 0; i < 64; ++i) relation[i] = iReadS16(record + kRelationAt + 2 * i);
  std::memcpy(alliance, record + kAllianceAt, sizeof alliance);
  std::memcpy(marriage, record + kMarriageAt, sizeof marriage);
  courtStandingMax = kCourtStandingCap;
  courtStanding = iSatSet(iReadS16(record + kCourtStandingAt), courtStandingMax);
  ironcladsMax = kIroncladsCap;
  ironclads = iSatSet(iReadS16(record + kIroncladsAt), ironcladsMax);
  target = pHouseNumbered(iReadS16(record + kTargetAt));
  bannerColourMax = kBannerColourCap;
  bannerColour = iSatSet(iReadS16(record + kBannerColourAt), bannerColourMax);
  // The chain's further links come from the castle records.
  const int32_t firstCastle = iReadS16(record + kFirstCastleAt);
  castles.pSetHead(firstCastle > 0 ? gWorld.pCastle(firstCastle) : MCastleHandle());
  flags = iReadU16(record + kFlagsAt);
  aided = pHouseNumbered(iReadS16(record + kAidedAt));
  relief = pHouseNumbered(iReadS16(record + kReliefAt));
  numberMax = kHouseNumberCap;
  number = iSatSet(iReadS16(record + kNumberAt), numberMax);
  // The stored check word is not compared: a record that disagrees with it loads
  // as it stands.
  gHouseAllValid = 0;
}
