// The base of the siege tests: a game test whose installation folder gets a siege
// map file built field by field at the file's own offsets, and a small fortress map
// that loads through the game's own reader: zones 1 to W walled, each with two
// corner cells, a post, a gate and a chain of two wall sections; zone W + 1 the open
// ground; 22 posts of 1000 and 25 spots along the bottom of the picture. It also
// reads back the draws of a rule: the percent or the range that its answers over
// many months (or many seeds of the platform's generator) show.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/siege/siege.h"
#include "platform/geometry.h"
#include "platform/util.h"
#include "tests/support/game_test.h"
#include "ui/month_random.h"
#include "world/game_state.h"
#include "world/save_bytes.h"

namespace zmtest {

struct ZoneFields {
  int32_t cells = 0;
  MPoint cell[4] = {MPoint(-1, -1), MPoint(-1, -1), MPoint(-1, -1), MPoint(-1, -1)};
  int32_t post = 0;
  MPoint point = MPoint(-1, -1);
  int32_t reserved = 0;
  int32_t gate = 0;
  int32_t firstWall = 0;
  MPoint entry = MPoint(-1, -1);
};

struct WallFields {
  int32_t minScale = 0;
  MPoint at;
  int32_t picture = 0;
  int32_t post = 0;
  int32_t next = 0;
};

// "A:ATKDATA.KDX" as bytes: maps of 642 bytes, numbered from 1; records numbered
// from 1 within their blocks.
class SiegeMapFile {
 public:
  explicit SiegeMapFile(int32_t maps = 1) : bytes(static_cast<size_t>(maps) * kSiegeMapBytes, 0) {}

  void set(int32_t map, int32_t offset, int32_t value) {
    vWriteU16(bytes.data() + static_cast<size_t>(map - 1) * kSiegeMapBytes + offset, value);
  }
  void point(int32_t map, int32_t offset, const MPoint& p) {
    set(map, offset, p.x);
    set(map, offset + 2, p.y);
  }

  void keep(int32_t map, int32_t post, const MPoint& at) {
    set(map, kSiegeKeepBlockAt, post);
    point(map, kSiegeKeepBlockAt + 2, at);
  }
  void zone(int32_t map, int32_t i, const ZoneFields& z) {
    const int32_t at = kSiegeZoneBlockAt + (i - 1) * kSiegeZoneRecordBytes;
    set(map, at, z.cells);
    for (int32_t c = 0; c < 4; ++c) point(map, at + 2 + 4 * c, z.cell[c]);
    set(map, at + 18, z.post);
    point(map, at + 20, z.point);
    set(map, at + 24, z.reserved);
    set(map, at + 26, z.gate);
    set(map, at + 28, z.firstWall);
    point(map, at + 30, z.entry);
  }
  void wall(int32_t map, int32_t i, const WallFields& w) {
    const int32_t at = kSiegeWallBlockAt + (i - 1) * kSiegeWallRecordBytes;
    set(map, at, w.minScale);
    point(map, at + 2, w.at);
    set(map, at + 6, w.picture);
    set(map, at + 8, w.post);
    set(map, at + 10, w.next);
  }
  void wallNext(int32_t map, int32_t i, int32_t next) {
    set(map, kSiegeWallBlockAt + (i - 1) * kSiegeWallRecordBytes + 10, next);
  }
  void zoneChainHead(int32_t map, int32_t i, int32_t wall) {
    set(map, kSiegeZoneBlockAt + (i - 1) * kSiegeZoneRecordBytes + 28, wall);
  }
  void gate(int32_t map, int32_t i, const MPoint& at, int32_t picture) {
    const int32_t offset = kSiegeGateBlockAt + (i - 1) * kSiegeGateRecordBytes;
    point(map, offset, at);
    set(map, offset + 4, picture);
  }
  void post(int32_t map, int32_t i, int32_t maxSoldiers, int32_t rank) {
    const int32_t offset = kSiegePostBlockAt + (i - 1) * kSiegePostRecordBytes;
    set(map, offset, maxSoldiers);
    set(map, offset + 2, rank);
  }
  void spot(int32_t map, int32_t i, const MPoint& at) {
    point(map, kSiegeSpotBlockAt + (i - 1) * kSiegeSpotRecordBytes, at);
  }

  // Zones 1..walled with gates 1..walled, zone walled + 1 the open ground (see the
  // file's opening comment). Keep post 1; zone k's post 1 + k; wall section i's post
  // walled + 1 + i; zone k's sections 2k - 1 and 2k.
  void fortress(int32_t map, int32_t walled) {
    keep(map, 1, MPoint(360, 220));
    for (int32_t k = 1; k <= walled; ++k) {
      ZoneFields z;
      z.cells = 2;
      z.cell[0] = MPoint(100 * k, 300);
      z.cell[1] = MPoint(100 * k, 350);
      z.post = 1 + k;
      z.point = MPoint(100 * k, 400);
      z.gate = k;
      z.firstWall = 2 * k - 1;
      z.entry = MPoint(100 * k + 20, 250);
      zone(map, k, z);
      wall(map, 2 * k - 1, WallFields{0, MPoint(120 * k, 100), 0, walled + 2 * k, 2 * k});
      wall(map, 2 * k, WallFields{0, MPoint(120 * k + 60, 100), 1, walled + 2 * k + 1, 0});
      gate(map, k, MPoint(100 * k, 30), k - 1);
    }
    for (int32_t i = 1; i <= kSiegePostCount; ++i) post(map, i, 1000, i - 1);
    for (int32_t i = 1; i <= kSiegeSpotCount; ++i) spot(map, i, MPoint(30 * (i - 1), 470));
  }

  // A link of the same name is replaced, never written through.
  void writeTo(const std::filesystem::path& file, size_t length = SIZE_MAX) const {
    std::filesystem::remove(file);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(length < bytes.size() ? length : bytes.size()));
  }

  std::vector<uint8_t> bytes;
};

// The percent of a yes-or-no rule on one bChance draw of the platform's generator:
// from each seed its answer is compared with the draw below 100 the seed gives;
// -1 when no single percent explains them all.
inline int32_t iImpliedChanceOf(const std::function<bool()>& rule) {
  int32_t lowest = 0;     // above every draw that passed
  int32_t highest = 100;  // at most every draw that failed
  for (uint32_t seed = 1; seed <= 1000; ++seed) {
    gRandomSeed = seed;
    const bool passed = rule();
    gRandomSeed = seed;
    const int32_t draw = iRandomBelow(100);
    if (passed) {
      lowest = std::max(lowest, draw + 1);
    } else {
      highest = std::min(highest, draw);
    }
  }
  return lowest == highest ? lowest : -1;
}

class SiegeTest : public GameTest {
 protected:
  void vInstall(const SiegeMapFile& file, size_t length = SIZE_MAX) {
    file.writeTo(sh().root() / "ATKDATA.KDX", length);
  }
  // The fortress as map 1 of a one-map file, loaded.
  void vLoadFortress(int32_t walled = 3) {
    SiegeMapFile file;
    file.fortress(1, walled);
    vInstall(file);
    ASSERT_TRUE(gSiege.bLoadMap(1));
  }

  static MSiegeZoneHandle zone(int32_t n) { return gSiege.pZoneByNumber(n); }
  static MSiegeWallHandle wall(int32_t n) { return gSiege.pWallByNumber(n); }
  static MSiegeGateHandle gate(int32_t n) { return gSiege.pGateByNumber(n); }
  static MSiegePostHandle post(int32_t n) { return gSiege.pPostByNumber(n); }
  static MSiegePieceHandle piece(int32_t n) { return gSiege.pieces.pAt(n - 1); }
  static MSiegeSpotHandle spot(int32_t n) { return gSiege.spots.pAt(n - 1); }
  static MSiegeKeepHandle keep() { return gSiege.keeps.pAt(0); }

  // A piece with soldiers standing at a point.
  static MSiegePieceHandle pieceAt(int32_t n, const MPoint& at, int32_t soldiers = 100) {
    const MSiegePieceHandle p = piece(n);
    p->iSetSoldiers(soldiers);
    p->vSetPosition(at);
    return p;
  }

  // --- Reading the draws of a rule ----------------------------------------------------------------
  // A month-stable rule is asked once in each of many months (the game counter
  // moving on); a rule on the platform's generator once from each of many seeds.
  static constexpr int32_t kSamples = 1000;

  // The percent p of a yes-or-no rule whose draw is seeded by (b, c): the one p in
  // 0..100 for which bGamePercent (p, b, c) answered as the rule did in every month;
  // -1 when none does, -2 when several do.
  static int32_t iImpliedPercent(const std::function<bool()>& rule, int32_t b, int32_t c) {
    std::vector<bool> answers;
    for (int32_t month = 1; month <= kSamples; ++month) {
      gGameState.iSetRandomCounter(month);
      answers.push_back(rule());
    }
    int32_t found = -1;
    for (int32_t p = 0; p <= 100; ++p) {
      bool agrees = true;
      for (int32_t month = 1; month <= kSamples && agrees; ++month) {
        gGameState.iSetRandomCounter(month);
        agrees = bGamePercent(p, b, c) == answers[static_cast<size_t>(month - 1)];
      }
      if (!agrees) continue;
      if (found != -1) return -2;
      found = p;
    }
    return found;
  }

  // The least and the most a month-stable rule answered.
  static std::pair<int32_t, int32_t> range(const std::function<int32_t()>& rule) {
    std::pair<int32_t, int32_t> r{INT32_MAX, INT32_MIN};
    for (int32_t month = 1; month <= kSamples; ++month) {
      gGameState.iSetRandomCounter(month);
      const int32_t v = rule();
      r.first = std::min(r.first, v);
      r.second = std::max(r.second, v);
    }
    return r;
  }

  static int32_t iImpliedChance(const std::function<bool()>& rule) { return iImpliedChanceOf(rule); }

  // The least and the most a rule on the platform's generator answered.
  static std::pair<int32_t, int32_t> randomRange(const std::function<int32_t()>& rule) {
    std::pair<int32_t, int32_t> r{INT32_MAX, INT32_MIN};
    for (uint32_t seed = 1; seed <= 1000; ++seed) {
      gRandomSeed = seed;
      const int32_t v = rule();
      r.first = std::min(r.first, v);
      r.second = std::max(r.second, v);
    }
    return r;
  }
};

}  // namespace zmtest
