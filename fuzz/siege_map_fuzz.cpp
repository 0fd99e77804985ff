// The siege map reader on arbitrary map files: the input is "ATKDATA.KDX". The maps
// it holds and the one past its end are loaded in turn, up to four: the seeds are
// the sample's maps one by one and a few together. A map that
// loads is walked the way a siege walks it: each zone's chain of wall sections, the
// elements by number, at the points the map names and by their links, the zone
// topology, the totals, the marks of a piece standing on each zone's first corner
// cell, and the sections a small castle lacks. A map that is refused must leave the
// map loaded before it exactly as it was.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "battle/siege/siege.h"
#include "fuzz/fuzz_support.h"
#include "platform/system.h"
#include "world/save_bytes.h"
#include "world/save_game.h"
#include "world/world.h"

namespace {

// Walking a map costs far more than reading it; a few per input keep the runs quick.
constexpr int32_t kMostMaps = 4;

// A world that keeps every rule: each record free but numbered, the first month.
bool bReady() {
  zmfuzz::rHost();
  vResetPlatformForTest();
  std::vector<uint8_t> world(kSaveFileBytes, 0);
  MSaveHeader header;
  header.vBuild(world.data());
  vWriteU16(world.data() + kSaveHeaderBytes + kGameStateSectionAt + 2, 1);
  uint8_t* units = world.data() + kSaveHeaderBytes + kUnitSectionAt;
  for (int32_t i = 0; i < 744; ++i) vWriteU16(units + 82 * i, i + 1);
  zmfuzz::vCheck(iLoadWorldBytes(world, true, false) == SAVE_OK);
  vResetSiegeForTest();
  return true;
}

// Every value a load sets, as numbers: what a refused load must leave alone.
std::vector<int64_t> pFingerprint() {
  std::vector<int64_t> d;
  const auto pt = [&d](const MPoint& p) {
    d.push_back(p.x);
    d.push_back(p.y);
  };
  const auto handle = [&d](const auto& h) { d.push_back(reinterpret_cast<intptr_t>(h.pGet())); };
  for (int32_t i = 0; i < gSiege.keeps.iCapacity(); ++i) {
    const auto k = gSiege.keeps.pAt(i);
    d.push_back(k->iNumber());
    pt(k->pPosition());
    handle(k->pPost());
  }
  for (int32_t i = 0; i < gSiege.zones.iCapacity(); ++i) {
    const auto z = gSiege.zones.pAt(i);
    d.push_back(z->iNumber());
    d.push_back(z->iCellCount());
    for (int32_t c = 0; c < kSiegeCornerCells; ++c) pt(z->pCell(c));
    handle(z->pPost());
    pt(z->pPoint());
    d.push_back(z->iReserved());
    handle(z->pGate());
    handle(z->pWallChain().pHead());
    pt(z->pEntryMark());
  }
  for (int32_t i = 0; i < gSiege.walls.iCapacity(); ++i) {
    const auto w = gSiege.walls.pAt(i);
    d.push_back(w->iNumber());
    d.push_back(w->iMinScale());
    pt(w->pPosition());
    d.push_back(w->iPictureOffset());
    handle(w->pPost());
    handle(w->pNext());
  }
  for (int32_t i = 0; i < gSiege.gates.iCapacity(); ++i) {
    const auto g = gSiege.gates.pAt(i);
    d.push_back(g->iNumber());
    pt(g->pPosition());
    d.push_back(g->iPictureOffset());
  }
  for (int32_t i = 0; i < gSiege.posts.iCapacity(); ++i) {
    const auto p = gSiege.posts.pAt(i);
    d.push_back(p->iNumber());
    d.push_back(p->iMaxSoldiers());
    d.push_back(p->iDeployRank());
  }
  for (int32_t i = 0; i < gSiege.spots.iCapacity(); ++i) {
    const auto s = gSiege.spots.pAt(i);
    d.push_back(s->iNumber());
    pt(s->pPosition());
  }
  return d;
}

// Every section lies in at most one zone's chain, and no chain comes back round.
void vCheckChains() {
  bool seen[kSiegeWallCount + 1] = {};
  for (int32_t i = 0; i < gSiege.zones.iCapacity(); ++i) {
    int32_t steps = 0;
    for (auto w = gSiege.zones.pAt(i)->pWallChain().pHead(); !w.bIsNone(); w = w->pNext()) {
      zmfuzz::vCheck(++steps <= kSiegeWallCount);
      const int32_t n = w->iNumber();
      zmfuzz::vCheck(n >= 1 && n <= kSiegeWallCount && !seen[n]);
      seen[n] = true;
    }
  }
}

int64_t iLookAt(const MPoint& p) {
  int64_t sum = gSiege.pKeepAt(p)->iNumber() + gSiege.pZoneAt(p)->iNumber() + gSiege.pWallAt(p)->iNumber();
  sum += gSiege.pGateAt(p)->iNumber() + gSiege.pSpotAt(p)->iNumber() + gSiege.pCornerCellAt(p).x;
  sum += gSiege.pZoneOfPoint(p.x, p.y)->iNumber() + gSiege.pPieceAt(p.x, p.y)->iNumber();
  return sum;
}

// What a siege reads of a loaded map.
int64_t iWalkMap() {
  vCheckChains();
  int64_t sum = 0;
  for (int32_t n = -1; n <= kSiegePostCount + 1; ++n) {
    sum += gSiege.pZoneByNumber(n)->iNumber() + gSiege.pWallByNumber(n)->iNumber();
    sum += gSiege.pGateByNumber(n)->iNumber() + gSiege.pPostByNumber(n)->iNumber();
  }
  sum += iLookAt(gSiege.keeps.pAt(0)->pPosition());
  for (int32_t i = 0; i < gSiege.zones.iCapacity(); ++i) {
    const auto z = gSiege.zones.pAt(i);
    for (int32_t c = 0; c < kSiegeCornerCells; ++c) sum += iLookAt(z->pCell(c));
    sum += iLookAt(z->pPoint()) + iLookAt(z->pEntryMark());
    sum += gSiege.pInnerZone(z)->iNumber() + gSiege.pFreeCellOfZone(z).x + gSiege.bZoneDefended(z);
    sum += gSiege.pStrongestWall(z, i % 2 == 0)->iNumber() + gSiege.pZoneOfGate(z->pGate())->iNumber();
    sum += gSiege.bIsNextZone(z, gSiege.zones.pAt((i + 1) % gSiege.zones.iCapacity()));
    sum += gSiege.pBlockingGate(z, gSiege.zones.pAt(gSiege.zones.iCapacity() - 1 - i))->iNumber();
  }
  for (int32_t i = 0; i < gSiege.walls.iCapacity(); ++i) {
    const auto w = gSiege.walls.pAt(i);
    sum += iLookAt(w->pPosition()) + gSiege.pZoneOfWall(w)->iNumber() + w->iPostStrength(1);
  }
  for (int32_t i = 0; i < gSiege.gates.iCapacity(); ++i) sum += iLookAt(gSiege.gates.pAt(i)->pPosition());
  for (int32_t i = 0; i < gSiege.spots.iCapacity(); ++i) sum += iLookAt(gSiege.spots.pAt(i)->pPosition());
  for (int32_t i = 0; i < gSiege.posts.iCapacity(); ++i) {
    const auto p = gSiege.posts.pAt(i);
    sum += gSiege.pKeepOfPost(p)->iNumber() + gSiege.pZoneOfPost(p)->iNumber() + gSiege.pWallOfPost(p)->iNumber();
    sum += gSiege.iPostAptitude(p);
  }
  sum += gSiege.pOpenGroundZone()->iNumber() + gSiege.pFrontierZone()->iNumber() + gSiege.pFreeSpot()->iNumber();
  sum += gSiege.iGarrisonCount() + gSiege.iAttackerSoldiers() + gSiege.iDefenceStrength();

  // A piece on each zone's first corner cell in turn: where it may go and what it
  // may attack.
  const auto piece = gSiege.pieces.pAt(0);
  piece->iSetSoldiers(100);
  for (int32_t i = 0; i < gSiege.zones.iCapacity(); ++i) {
    piece->vSetPosition(gSiege.zones.pAt(i)->pCell(0));
    sum += gSiege.pZoneHoldingPiece(piece)->iNumber() + gSiege.pWallOfPiece(piece)->iNumber();
    sum += gSiege.iMarkDestinations(piece) + gSiege.iMarkTargets(piece);
    gSiege.vClearDestinationMarks();
    gSiege.vClearTargetMarks();
  }
  piece->iSetSoldiers(0);
  piece->vSetPosition(pNoPosition());
  gSiege.vMarkManned(false);
  gSiege.vClearMarks();
  gSiege.vMarkAbsentWalls();
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = bReady();
  (void)ready;
  zmfuzz::vWriteFile("ATKDATA.KDX", data, size);
  const int32_t maps = static_cast<int32_t>(std::min<size_t>(size / kSiegeMapBytes + 1, kMostMaps));
  int64_t sum = 0;
  for (int32_t n = 1; n <= maps; ++n) {
    const std::vector<int64_t> before = pFingerprint();
    if (gSiege.bLoadMap(n)) {
      sum += iWalkMap();
    } else {
      zmfuzz::vCheck(pFingerprint() == before);
    }
  }
  return sum == INT64_MIN ? 1 : 0;
}
