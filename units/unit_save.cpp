// The unit's record in saved games and scenario files: 82 bytes of little-endian
// 16-bit words, the goods and work caps left out.
#include "people/castle.h"
#include "people/commander.h"
#include "world/data_faults.h"
#include "world/saturating.h"
#include "world/save_bytes.h"
#include "world/world.h"
#include "units/unit.h"
#include "units/unit_cell_index.h"

namespace {

constexpr int32_t kNumberAt = 0;
constexpr int32_t kKindAt = 2;
constexpr int32_t kLeaderAt = 4;
constexpr int32_t kGoodsAt = 6;
constexpr int32_t kXAt = 18;
constexpr int32_t kYAt = 20;
constexpr int32_t kAutoWorkAt = 22;
constexpr int32_t kMissionAt = 24;
constexpr int32_t kWorkLeftAt = 26;
constexpr int32_t kTargetIdAt = 28;
constexpr int32_t kTargetKindAt = 30;
constexpr int32_t kNextAt = 32;
constexpr int32_t kHomeCastleAt = 34;
constexpr int32_t kFacingAt = 36;
constexpr int32_t kFlagsAt = 38;
constexpr int32_t kTroopTypesAt = 40;
constexpr int32_t kCellsAt = 50;
constexpr int32_t kSoldiersAt = 60;
constexpr int32_t kSectionFlagsAt = 70;
constexpr int32_t kCheckWordAt = 80;
constexpr int32_t kCheckedWords = 40;
constexpr uint32_t kCheckModulus = 65497;

// The words before the check word, weighted 1, 2, 3, ... in their order.
uint16_t iUnitCheckWord(const uint8_t* record) {
  uint32_t sum = 0;
  for (int32_t w = 0; w < kCheckedWords; ++w) {
    sum = (sum + static_cast<uint32_t>(w + 1) * iReadU16(record + 2 * w)) % kCheckModulus;
  }
  return static_cast<uint16_t>(sum);
}

// Turns the all-valid switch on while one record is converted.
class MAllUnitsValid {
 public:
  MAllUnitsValid() : saved(gAllUnitsValid) { gAllUnitsValid = 1; }
  ~MAllUnitsValid() { gAllUnitsValid = saved; }
  MAllUnitsValid(const MAllUnitsValid&) = delete;
  MAllUnitsValid& operator=(const MAllUnitsValid&) = delete;

 private:
  int32_t saved;
};

}  // namespace

void MUnit::vSaveRecord(uint8_t* record) const {
  if (this == &gNoneUnit || record == nullptr) return;
  const MAllUnitsValid allValid;
  vWriteU16(record + kNumberAt, number);
  vWriteU16(record + kKindAt, kind);
  vWriteU16(record + kLeaderAt, leader.bIsNone() ? 0 : leader->iNumber());
  for (int32_t i = 0; i < kGoodsCount; ++i) vWriteU16(record + kGoodsAt + 2 * i, goods[i]);
  vWriteU16(record + kXAt, position.x);
  vWriteU16(record + kYAt, position.y);
  vWriteU16(record + kAutoWorkAt, autoWork);
  vWriteU16(record + kMissionAt, missionState);
  vWriteU16(record + kWorkLeftAt, workLeft);
  vWriteU16(record + kTargetIdAt, targetId);
  vWriteU16(record + kTargetKindAt, targetKind);
  vWriteU16(record + kNextAt, nextInCastle.bIsNone() ? 0 : nextInCastle->iNumber());
  vWriteU16(record + kHomeCastleAt, homeCastle.bIsNone() ? 0 : homeCastle->iId());
  vWriteU16(record + kFacingAt, facing);
  vWriteU16(record + kFlagsAt, flags);
  for (int32_t i = 0; i < kSectionCount; ++i) {
    vWriteU16(record + kTroopTypesAt + 2 * i, sections[i].troopType);
    vWriteU16(record + kCellsAt + 2 * i, sections[i].formationCell);
    vWriteU16(record + kSoldiersAt + 2 * i, sections[i].soldiers);
    vWriteU16(record + kSectionFlagsAt + 2 * i, sections[i].flags);
  }
  vWriteU16(record + kCheckWordAt, iUnitCheckWord(record));
}

// Values out of range keep the record's previous value or are clamped; references
// to numbers outside the lists become none. The check word is not compared.
void MUnit::vLoadRecord(const uint8_t* record, bool /*newGame*/) {
  if (this == &gNoneUnit || record == nullptr) return;
  const MAllUnitsValid allValid;

  const int32_t savedKind = iReadS16(record + kKindAt);
  if (savedKind >= UNIT_ARMY && savedKind <= UNIT_RONIN) kind = savedKind;

  const int32_t leaderNo = iReadU16(record + kLeaderAt);
  leader = leaderNo > 0 ? gWorld.commanders.pAt(leaderNo - 1) : MCommanderHandle();
  gUnitCellIndex.vNoteRecordMayBeFree();
  if (!leader.bIsNone()) gUnitCellIndex.vNoteLeader(iTableSlot());

  for (int32_t i = 0; i < kGoodsCount; ++i) {
    goodsCap[i] = i == GOODS_PROVISIONS && kind <= UNIT_NAVY ? kArmyProvisionsCap : kGoodsCapDefault;
    goods[i] = iSatSet(iReadU16(record + kGoodsAt + 2 * i), goodsCap[i]);
  }
  vSetPosition(MPoint(iReadU16(record + kXAt), iReadU16(record + kYAt)));

  const int32_t savedAutoWork = iReadS16(record + kAutoWorkAt);
  if (savedAutoWork < kAutoWorkCount) autoWork = savedAutoWork;

  missionState = iReadS16(record + kMissionAt);
  workCap = kWorkCap;
  workLeft = iSatSet(iReadS16(record + kWorkLeftAt), workCap);
  targetId = iReadU16(record + kTargetIdAt);
  targetKind = iReadS16(record + kTargetKindAt);
  // A mission the game does not know, or a target of an unknown kind, cannot be
  // carried out; the unit waits for orders instead.
  const bool missionKnown = missionState >= COMMAND_NONE && missionState <= COMMAND_ENTER_CASTLE;
  const bool targetKnown = targetKind >= TARGET_NONE && targetKind <= TARGET_CELL;
  if (!missionKnown || !targetKnown) {
    if (leaderNo > 0) vReportDataFault("a saved unit's mission is out of range");
    vClearMission();
  }

  const int32_t nextNo = iReadS16(record + kNextAt);
  nextInCastle = nextNo > 0 ? gWorld.units.pAt(nextNo - 1) : MUnitHandle();
  const int32_t castleNo = iReadS16(record + kHomeCastleAt);
  homeCastle = castleNo > 0 ? gWorld.castles.pAt(castleNo - 1) : MCastleHandle();

  const int32_t savedFacing = iReadS16(record + kFacingAt);
  if (savedFacing >= 0 && savedFacing <= 3) facing = savedFacing;

  // A record's number is its place in the table, whatever the file says.
  numberCap = kUnitCount;
  const int32_t slot = iTableSlot();
  number = slot >= 0 ? slot + 1 : iSatSet(iReadS16(record + kNumberAt), numberCap);
  flags = iReadU16(record + kFlagsAt);

  for (int32_t i = 0; i < kSectionCount; ++i) {
    iSetSectionTroopType(i, iReadS16(record + kTroopTypesAt + 2 * i));
    iSetSectionCell(i, iReadS16(record + kCellsAt + 2 * i));
    iSetSectionSoldiers(i, iReadU16(record + kSoldiersAt + 2 * i));
    sections[i].flags = iReadU16(record + kSectionFlagsAt + 2 * i);
  }
}
