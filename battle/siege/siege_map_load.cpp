// Loading a castle's siege map from "A:ATKDATA.KDX" into the element tables.
//
// A map is taken whole or not at all: its record is read in one piece and checked
// before any element changes, so a damaged or missing map leaves the previous siege
// map as it was. The file carries no check value, so what can be checked is what
// would hurt: a map that the file does not hold completely, and wall chains whose
// links would run in a circle or tie two zones' walls together.
#include <cstdint>

#include "battle/siege/siege.h"
#include "platform/file.h"
#include "world/save_bytes.h"
#include "world/world.h"

namespace {

// The load runs with the world's menu lock word cleared, and the locks it found are
// set again on every way out.
class MMenuLockLifted {
 public:
  MMenuLockLifted() : saved(gWorld.iInteractionWord()) { gWorld.vSetInteractionWord(0); }
  ~MMenuLockLifted() { gWorld.vSetInteractionWord(gWorld.iInteractionWord() | saved); }
  MMenuLockLifted(const MMenuLockLifted&) = delete;
  MMenuLockLifted& operator=(const MMenuLockLifted&) = delete;

 private:
  uint32_t saved;
};

class MOpenFile {
 public:
  MOpenFile() = default;
  ~MOpenFile() {
    if (file.bIsOpen()) bCloseFile(file.handle);
  }
  MOpenFile(const MOpenFile&) = delete;
  MOpenFile& operator=(const MOpenFile&) = delete;

  MFile file;
};

int32_t iField(const uint8_t* record, int32_t offset) { return iReadS16(record + offset); }
MPoint pPointField(const uint8_t* record, int32_t offset) {
  return MPoint(iField(record, offset), iField(record, offset + 2));
}

const uint8_t* pZoneRecord(const uint8_t* map, int32_t i) {
  return map + kSiegeZoneBlockAt + i * kSiegeZoneRecordBytes;
}
const uint8_t* pWallRecord(const uint8_t* map, int32_t i) {
  return map + kSiegeWallBlockAt + i * kSiegeWallRecordBytes;
}

constexpr int32_t kZoneChainHead = 28;
constexpr int32_t kWallNext = 10;

// Every zone's chain, followed as the loaded records would follow it, ends without
// visiting a section twice, and no section lies in two zones' chains. Each step
// claims a section, so the walks together take at most as many steps as there are
// sections.
bool bChainsSound(const uint8_t* map) {
  int32_t owner[kSiegeWallCount];
  for (int32_t& o : owner) o = -1;
  for (int32_t zone = 0; zone < kSiegeZoneCount; ++zone) {
    int32_t wall = iField(pZoneRecord(map, zone), kZoneChainHead);
    while (wall >= 1 && wall <= kSiegeWallCount) {
      if (owner[wall - 1] != -1) return false;
      owner[wall - 1] = zone;
      wall = iField(pWallRecord(map, wall - 1), kWallNext);
    }
  }
  return true;
}

}  // namespace

bool MSiege::bLoadMap(int32_t n) {
  MMenuLockLifted lock;
  const int64_t at = (static_cast<int64_t>(n) - 1) * kSiegeMapBytes;
  if (n < 1 || at > INT32_MAX) return false;
  uint8_t map[kSiegeMapBytes];
  {
    MOpenFile in;
    if (!in.file.bOpen(kSiegeMapFile, 0)) return false;
    if (iSeekFile(in.file.handle, static_cast<int32_t>(at), 0) != at) return false;
    if (iReadFile(in.file.handle, map, kSiegeMapBytes) != kSiegeMapBytes) return false;
  }
  if (!bChainsSound(map)) return false;
  vApplyMap(map);
  return true;
}

void MSiege::vApplyMap(const uint8_t* map) {
  // Every slot is bound before any record is filled, since the records look their
  // links up through the lists.
  keeps.vBindToTable();
  zones.vBindToTable();
  walls.vBindToTable();
  gates.vBindToTable();
  posts.vBindToTable();
  pieces.vBindToTable();
  spots.vBindToTable();

  const auto place = [](auto& list, int32_t i) {
    const auto record = list.pAt(i);
    record->vSetTableSize(list.iCapacity());
    record->iSetNumber(i + 1);
    return record;
  };
  for (int32_t i = 0; i < kSiegeKeepCount; ++i) {
    place(keeps, i)->vLoadRecord(map + kSiegeKeepBlockAt + i * kSiegeKeepRecordBytes);
  }
  for (int32_t i = 0; i < kSiegeZoneCount; ++i) place(zones, i)->vLoadRecord(pZoneRecord(map, i));
  for (int32_t i = 0; i < kSiegeWallCount; ++i) place(walls, i)->vLoadRecord(pWallRecord(map, i));
  for (int32_t i = 0; i < kSiegeGateCount; ++i) {
    place(gates, i)->vLoadRecord(map + kSiegeGateBlockAt + i * kSiegeGateRecordBytes);
  }
  for (int32_t i = 0; i < kSiegePostCount; ++i) {
    place(posts, i)->vLoadRecord(map + kSiegePostBlockAt + i * kSiegePostRecordBytes);
  }
  for (int32_t i = 0; i < kSiegePieceCount; ++i) place(pieces, i)->vReset();
  for (int32_t i = 0; i < kSiegeSpotCount; ++i) {
    place(spots, i)->vLoadRecord(map + kSiegeSpotBlockAt + i * kSiegeSpotRecordBytes);
  }
}

// --- Records ---------------------------------------------------------------------------------------

void MSiegeKeep::vLoadRecord(const uint8_t* record) {
  if (bIsNone()) return;
  defenceMax = 1000;
  defence = 0;
  flags = 0;
  position = pPointField(record, 2);
  const int32_t postNumber = iField(record, 0);
  post = postNumber > 0 ? gSiege.pPostByNumber(postNumber) : MSiegePostHandle();
}

void MSiegeZone::vLoadRecord(const uint8_t* record) {
  if (bIsNone()) return;
  flags = 0;
  iSetCellCount(iField(record, 0));
  for (int32_t i = 0; i < kSiegeCornerCells; ++i) cells[i] = pPointField(record, 2 + 4 * i);
  const int32_t postNumber = iField(record, 18);
  post = postNumber > 0 ? gSiege.pPostByNumber(postNumber) : MSiegePostHandle();
  postPoint = pPointField(record, 20);
  reserved = iField(record, 24);
  gate = gSiege.pGateByNumber(iField(record, 26));
  wallChain.pSetHead(gSiege.pWallByNumber(iField(record, kZoneChainHead)));
  entryMark = pPointField(record, 30);
}

void MSiegeWall::vLoadRecord(const uint8_t* record) {
  if (bIsNone()) return;
  flags = 0;
  iSetMinScale(iField(record, 0));
  position = pPointField(record, 2);
  pictureOffset = iField(record, 6);
  const int32_t postNumber = iField(record, 8);
  post = postNumber > 0 ? gSiege.pPostByNumber(postNumber) : MSiegePostHandle();
  const int32_t nextNumber = iField(record, kWallNext);
  next = nextNumber >= 1 ? gSiege.pWallByNumber(nextNumber) : MSiegeWallHandle();
}

void MSiegeGate::vLoadRecord(const uint8_t* record) {
  if (bIsNone()) return;
  flags = 0;
  defenceMax = 1000;
  defence = 0;
  iSetFlag(GATE_BROKEN);
  position = pPointField(record, 0);
  pictureOffset = iField(record, 4);
}

void MSiegePost::vLoadRecord(const uint8_t* record) {
  if (bIsNone()) return;
  soldiers = 0;
  flags = 0;
  commander = MCommanderHandle();
  actionCap = kActionCap;
  actionsLeft = 0;
  maxSoldiers = iField(record, 0);
  iSetDeployRank(iField(record, 2));
}

void MSiegeSpot::vLoadRecord(const uint8_t* record) {
  if (bIsNone()) return;
  flags = 0;
  position = pPointField(record, 0);
}
