/*
 * Grows the sample map around the castles' places and serves it as terrain bytes and as a
 * landscape picture. MMapBuilder runs a chain of passes over one MSampleMap, each building on the
 * terrain and features the earlier ones left there, with two scratch grids for the distance to
 * water and for cells that must stay as they are. pSampleMap runs the builder once and keeps the
 * result; pBuildMapData and pBuildMainMapPicture only read it, the second painting through
 * MMainMapCanvas. Chance comes from hashing a cell's position with a salt, so there is no
 * generator state and the map repeats from run to run.
 */
#include "tools/sample_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <queue>
#include <utility>
#include <vector>

#include "map/hex_map.h"
#include "map/overview_map.h"
#include "people/people_tables.h"
#include "tools/sample_palette.h"

namespace zmtools {

namespace {

// Mixed into every iHash result: another value gives another map, with other coasts, rivers and
// features.
constexpr uint32_t kSeed = 0x5A4D3134u;

// Doubled horizontal position: one step in any direction moves it by one, so that
// (u, y) is the plane the map's distance is measured in.
int32_t iU(int32_t x, int32_t y) { return 2 * x + (y & 1); }

// Unsigned arithmetic wraps modulo 2^32 by definition, so the mixing is well defined for negative
// arguments too. The salt lets one cell give unrelated answers to different questions; changing a
// salt changes what that question decides all over the map.
uint32_t iHash(int32_t a, int32_t b, uint32_t salt) {
  uint32_t h = static_cast<uint32_t>(a) * 0x9E3779B1u ^ (static_cast<uint32_t>(b) + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= salt * 0xC2B2AE3Du + kSeed;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// Keeps the low 24 bits and divides by 2^24, so the result runs from 0 to just under 1. A test
// such as dHash(...) < 0.05 therefore holds for about one cell in twenty.
double dHash(int32_t a, int32_t b, uint32_t salt) { return (iHash(a, b, salt) & 0xFFFFFF) / 16777216.0; }

// Smooth value noise over the (u, y) plane, 0..1, with features about `scale` steps
// across.
double dNoise(double u, double y, double scale, uint32_t salt) {
  const double fu = u / scale;
  const double fy = y / scale;
  const int32_t iu = static_cast<int32_t>(std::floor(fu));
  const int32_t iy = static_cast<int32_t>(std::floor(fy));
  double tu = fu - iu;
  double ty = fy - iy;
  // Smoothstep weights flatten the slope at the lattice points, so no creases show where two noise
  // squares meet. A quarter of the way across, 0.25 becomes 0.0625 * 2.5 = 0.156.
  tu = tu * tu * (3 - 2 * tu);
  ty = ty * ty * (3 - 2 * ty);
  const double a = dHash(iu, iy, salt);
  const double b = dHash(iu + 1, iy, salt);
  const double c = dHash(iu, iy + 1, salt);
  const double d = dHash(iu + 1, iy + 1, salt);
  // Blends along u first and then along y. The result is a weighted average of four values in 0..1
  // and so stays in that range.
  return (a + (b - a) * tu) * (1 - ty) + (c + (d - c) * tu) * ty;
}

// Three layers of noise, each finer and weaker than the one before: scale 14 gives features of 14,
// 5.6 and about 2.3 steps. The weights add up to 1, which keeps the sum in 0..1; the thresholds of
// the relief and land passes count on that. One call uses the salts from salt to salt + 2.
double dFractal(double u, double y, double scale, uint32_t salt) {
  return 0.6 * dNoise(u, y, scale, salt) + 0.3 * dNoise(u, y, scale / 2.5, salt + 1) +
         0.1 * dNoise(u, y, scale / 6, salt + 2);
}

size_t iAt(int32_t x, int32_t y) { return static_cast<size_t>(iCellIndex(x, y)); }
size_t iAt(MPoint p) { return iAt(p.x, p.y); }

// Estuaries are not named here; callers that must keep off them as well test TERRAIN_ESTUARY
// themselves.
bool bIsWater(int32_t t) {
  return t == TERRAIN_SEA || t == TERRAIN_LAKE || (t >= TERRAIN_BAY_FIRST && t <= TERRAIN_BAY_LAST);
}
bool bIsSeaOrBay(int32_t t) { return t == TERRAIN_SEA || (t >= TERRAIN_BAY_FIRST && t <= TERRAIN_BAY_LAST); }
// vRunRivers writes 35..54, which lies inside this range. New river shapes must stay inside it
// too, or roads would cross them without a bridge.
bool bIsRiverFeature(int32_t f) { return f >= 15 && f <= 70; }

// The region of each castle id: the castles are numbered from the south-west
// islands to the north-east, as the neighbour table runs.
constexpr int8_t kCastleRegion[kSampleCastles] = {
    11, 11, 11, 11, 11, 11, 11, 11, 11,  // 1-9
    10, 10, 10,                          // 10-12
    9,  9,  9,  9,  9,                   // 13-17
    8,  8,  8,                           // 18-20
    7,  7,  8,  7,  7,  7,  7,  7,       // 21-28
    4,  4,  6,  4,  4,  4,  6,  4,       // 29-36
    6,  5,  4,  6,  6,  5,  5,  3,       // 37-44
    5,  3,  3,  3,  5,  3,  3,  3,       // 45-52
    2,  2,  2,  2,  1,  1,  1,  1,       // 53-60
    1,  1,  0,  0,                       // 61-64
};

// The cell under the middle of castle id's point on the overview map: the sample
// puts every castle where the overview's fixed marks and points show it.
MPoint ptOverviewCastleCell(int32_t id) {
  // Castle ids start at 1, while the arrays of the map are indexed by id - 1. The cells are tried
  // row by row and the first whose overview box holds the point's middle is taken.
  const MRect point = pCastlePointArea(id);
  const int32_t px = point.x + point.w / 2;
  const int32_t py = point.y + point.h / 2;
  for (int32_t y = 0; y < kMapHeight; ++y) {
    for (int32_t x = 0; x < kMapWidth; ++x) {
      if (bPointInRect(MPoint(px, py), pOverviewCellBox(MPoint(x, y)))) return MPoint(x, y);
    }
  }
  // A point outside all the cell boxes falls back to the middle of the map.
  return MPoint(kMapWidth / 2, kMapHeight / 2);
}

class MMapBuilder {
 public:
  // Keeps a reference, so the map must outlive the builder. Its features must already be
  // FEATURE_NONE, because vSpreadFeatures fills only cells with that value.
  explicit MMapBuilder(MSampleMap& m) : map(m) {}

  // The order matters. Land grows around the castle cells, so these come first. Relief rewrites
  // the terrain of all land and would wipe out the fixed sites if it ran after them. Roads need
  // the rivers in place to know where to bridge, and the lands are claimed last, when the terrain
  // no longer changes.
  void vBuild() {
    vPlaceCastles();
    vShapeLand();
    vShapeRelief();
    vPlaceFixedSites();
    vRunRivers();
    vBuildRoads();
    vPlaceSpecialCells();
    vSpreadFeatures();
    vMarkRegions();
    vMarkLands();
  }

 private:
  int8_t& iTerrain(int32_t x, int32_t y) { return map.terrain[iAt(x, y)]; }
  int16_t& iFeature(int32_t x, int32_t y) { return map.feature[iAt(x, y)]; }

  // Usable only once vPlaceFixedSites has sized the grid; before that the vector is empty.
  bool bFixedCell(int32_t x, int32_t y) const { return fixed[iAt(x, y)]; }

  void vPlaceCastles() {
    for (int32_t c = 0; c < kSampleCastles; ++c) {
      const MPoint wanted = ptOverviewCastleCell(c + 1);
      // Off the fixed sites and the palace, and off each other: the nearest free
      // cell to the overview's point.
      MPoint cell = wanted;
      // The search widens ring by ring around the wanted cell and ends as soon as the chosen cell
      // passes. If nothing up to ring 7 is free, the castle stays on the wanted cell.
      for (int32_t ring = 1; !bFreeForCastle(cell, c) && ring < 8; ++ring) {
        int32_t best = 1 << 30;
        for (int32_t dy = -ring; dy <= ring; ++dy) {
          for (int32_t dx = -ring; dx <= ring; ++dx) {
            const MPoint q(wanted.x + dx, wanted.y + dy);
            // A moved castle keeps at least two cells between itself and the map's border.
            if (q.x < 2 || q.y < 2 || q.x > kMapWidth - 3 || q.y > kMapHeight - 3) continue;
            const int32_t d = iCellDistance(q.x, q.y, wanted.x, wanted.y);
            // Only cells exactly `ring` steps away count, so the first free one in row order wins
            // and the rest of the ring fails d >= best.
            if (d != ring || d >= best || !bFreeForCastle(q, c)) continue;
            best = d;
            cell = q;
          }
        }
      }
      map.castleCell[static_cast<size_t>(c)] = cell;
      map.castleRegion[static_cast<size_t>(c)] = kCastleRegion[c];
      // Defence 200..500: lands of three to six steps around the castle.
      map.castleDefence[static_cast<size_t>(c)] = 200 + 100 * static_cast<int32_t>(iHash(c, 7, 11) % 4);
    }
  }

  // `placed` is the number of castles already set: entries of castleCell from there on hold no
  // position yet and must not be compared. A free cell lies at least 3 steps from the palace, 2
  // from port and mine sites and 7 from the earlier castles.
  bool bFreeForCastle(MPoint cell, int32_t placed, int32_t self = -1) const {
    if (iCellDistance(cell.x, cell.y, kPalaceX, kPalaceY) <= 2) return false;
    for (int32_t i = 0; i < kPortSiteCount; ++i) {
      const MPoint p = ptPortSite(i);
      if (iCellDistance(cell.x, cell.y, p.x, p.y) <= 1) return false;
    }
    for (int32_t i = 0; i < kGoldMineSiteCount; ++i) {
      const MPoint p = ptGoldMineSite(i);
      if (iCellDistance(cell.x, cell.y, p.x, p.y) <= 1) return false;
    }
    for (int32_t c = 0; c < placed; ++c) {
      if (c == self) continue;
      const MPoint q = map.castleCell[static_cast<size_t>(c)];
      if (iCellDistance(cell.x, cell.y, q.x, q.y) <= 6) return false;
    }
    return true;
  }

  // 1 on a castle's cell, falling evenly to 0 at 19 units of the (u, y) plane and staying 0
  // beyond. The nearest castle decides; potentials do not add up.
  double dLandPotential(int32_t x, int32_t y) const {
    const double u = iU(x, y);
    double best = 0;
    for (const MPoint& c : map.castleCell) {
      const double du = u - iU(c.x, c.y);
      const double dy = y - c.y;
      const double v = 1 - std::sqrt(du * du + dy * dy) / 19;
      best = std::max(best, v);
    }
    return best;
  }

  void vShapeLand() {
    for (int32_t x = 0; x < kMapWidth; ++x) {
      for (int32_t y = 0; y < kMapHeight; ++y) {
        const double n = dFractal(iU(x, y), y, 14, 1) - 0.5;
        // A margin of open sea along the map's edges.
        const int32_t edge = std::min({iU(x, y), 2 * kMapWidth - 1 - iU(x, y), 2 * y, 2 * (kMapHeight - 1 - y)});
        // The fade takes 0.96 off at the very edge, 0.36 at edge distance 10 and nothing from 16
        // on.
        const double fade = edge < 16 ? (16 - edge) * 0.06 : 0;
        // The noise term lies within -0.3..0.3. Away from the edges a potential above 0.6, closer
        // than about 7.6 units to a castle, is therefore land whatever the noise says, and beyond
        // 19 units no land can arise here.
        const bool land = dLandPotential(x, y) + 0.6 * n - fade > 0.3;
        iTerrain(x, y) = land ? TERRAIN_PLAIN : TERRAIN_SEA;
      }
    }
    // Land under every castle and its first ring, under the mine sites, and beside
    // every port site, so that each port has a shore.
    for (const MPoint& c : map.castleCell) vFillDisc(c, 3, TERRAIN_PLAIN);
    for (int32_t i = 0; i < kGoldMineSiteCount; ++i) vFillDisc(ptGoldMineSite(i), 1, TERRAIN_PLAIN);
    for (int32_t i = 0; i < kPortSiteCount; ++i) {
      const MPoint p = ptPortSite(i);
      // Runs after the castle and mine discs, so a port that already touches their land gets no
      // extra shore. The disc may cover the port's own cell too; vPlaceFixedSites turns that back
      // into bay.
      if (!bHasLandNeighbour(p)) vFillDisc(ptShoreOf(p), 1, TERRAIN_PLAIN);
    }
    vFillDisc(ptPalaceCell(), 3, TERRAIN_PLAIN);
  }

  // The cell next to a port site on the side of the nearest castle.
  MPoint ptShoreOf(MPoint p) const {
    // First finds the castle nearest to the port, then the neighbour cell nearest to that castle.
    // Ties go to the lower castle id and the lower direction.
    int32_t best = 0;
    int32_t bestDistance = 1 << 30;
    for (int32_t c = 0; c < kSampleCastles; ++c) {
      const MPoint q = map.castleCell[static_cast<size_t>(c)];
      const int32_t d = iCellDistance(p.x, p.y, q.x, q.y);
      if (d < bestDistance) {
        bestDistance = d;
        best = c;
      }
    }
    const MPoint target = map.castleCell[static_cast<size_t>(best)];
    MPoint shore = p;
    int32_t shoreDistance = 1 << 30;
    for (int32_t dir = 0; dir < 4; ++dir) {
      MPoint q = p;
      if (!bStepCell(q, dir)) continue;
      const int32_t d = iCellDistance(q.x, q.y, target.x, target.y);
      if (d < shoreDistance) {
        shoreDistance = d;
        shore = q;
      }
    }
    return shore;
  }

  // Relies on bStepCell to refuse steps that leave the map, so border cells simply have fewer
  // neighbours.
  bool bHasLandNeighbour(MPoint p) {
    for (int32_t dir = 0; dir < 4; ++dir) {
      MPoint q = p;
      if (bStepCell(q, dir) && !bIsWater(iTerrain(q.x, q.y))) return true;
    }
    return false;
  }

  // Visits the cells within `radius` steps, the centre included, and leaves out those beyond the
  // map, so callers may pass centres near the border.
  template <class Visit>
  void vForDisc(MPoint centre, int32_t radius, Visit visit) {
    for (int32_t y = centre.y - radius; y <= centre.y + radius; ++y) {
      for (int32_t x = centre.x - radius; x <= centre.x + radius; ++x) {
        if (bCellInside(x, y) && iCellDistance(centre.x, centre.y, x, y) <= radius) visit(x, y);
      }
    }
  }

  void vFillDisc(MPoint centre, int32_t radius, int8_t t) {
    vForDisc(centre, radius, [&](int32_t x, int32_t y) { iTerrain(x, y) = t; });
  }

  // Steps to the nearest water, by a walk over the four neighbours.
  void vMeasureCoast() {
    // The walk starts from all water cells at once with distance 0. Since the queue hands cells
    // out in order of distance, the first value a cell gets is its shortest. The large starting
    // value remains on cells no water can reach.
    coast.assign(kMapCells, 1 << 20);
    std::queue<MPoint> open;
    for (int32_t x = 0; x < kMapWidth; ++x) {
      for (int32_t y = 0; y < kMapHeight; ++y) {
        if (bIsWater(iTerrain(x, y))) {
          coast[iAt(x, y)] = 0;
          open.push(MPoint(x, y));
        }
      }
    }
    while (!open.empty()) {
      const MPoint p = open.front();
      open.pop();
      for (int32_t dir = 0; dir < 4; ++dir) {
        MPoint q = p;
        if (!bStepCell(q, dir) || coast[iAt(q)] <= coast[iAt(p)] + 1) continue;
        coast[iAt(q)] = coast[iAt(p)] + 1;
        open.push(q);
      }
    }
  }

  void vShapeRelief() {
    // The distances stay those of the bare land and sea while the relief is assigned; the lakes
    // added further down do not alter them until the next measuring.
    vMeasureCoast();
    for (int32_t x = 0; x < kMapWidth; ++x) {
      for (int32_t y = 0; y < kMapHeight; ++y) {
        if (bIsWater(iTerrain(x, y))) continue;
        const int32_t cd = coast[iAt(x, y)];
        // Height rises inland by up to 0.2, reached 8 steps from the water. Noise of 0.55 gives
        // 0.575 one step inland, below the hills, but 0.75 at eight steps, which is mountains.
        const double h = dFractal(iU(x, y), y, 12, 20) + 0.025 * std::min(cd, 8);
        int8_t t = TERRAIN_PLAIN;
        // The first match wins. Ground above 0.73 but closer than 3 steps to the water drops to
        // the next test and becomes hills, so mountains never stand right on the shore.
        if (h > 0.73 && cd >= 3) {
          t = TERRAIN_MOUNTAINS;
        } else if (h > 0.6) {
          t = TERRAIN_HILLS;
        } else if (h < 0.32 && cd <= 3) {
          t = TERRAIN_MARSH;
        } else if (cd == 1 && dHash(x, y, 21) < 0.35) {
          t = TERRAIN_BEACH;
        } else if (h < 0.6 && dNoise(iU(x, y), y, 9, 22) > 0.82) {
          t = TERRAIN_HORSE_GROUND;
        }
        iTerrain(x, y) = t;
      }
    }
    // A few lakes deep inland.
    for (int32_t x = 2; x < kMapWidth - 2; ++x) {
      for (int32_t y = 2; y < kMapHeight - 2; ++y) {
        // About one cell in 250 this far inland becomes the middle of a lake. With the middle more
        // than 4 steps from any castle, the lake's outer cells cannot reach into the open ground
        // made next.
        if (coast[iAt(x, y)] >= 6 && dHash(x, y, 23) < 0.004 && !bNearCastle(MPoint(x, y), 4)) {
          vForDisc(MPoint(x, y), 1, [&](int32_t a, int32_t b) { iTerrain(a, b) = TERRAIN_LAKE; });
        }
      }
    }
    // Open ground around the castles.
    for (const MPoint& c : map.castleCell) {
      // Mountains are levelled within two steps of a castle; hills, marsh and the other passable
      // kinds stay.
      vForDisc(c, 2, [&](int32_t x, int32_t y) {
        if (iTerrain(x, y) == TERRAIN_MOUNTAINS || bIsWater(iTerrain(x, y))) iTerrain(x, y) = TERRAIN_PLAIN;
      });
    }
    // Coastal waters: part of the sea along the shore is bay.
    for (int32_t x = 0; x < kMapWidth; ++x) {
      for (int32_t y = 0; y < kMapHeight; ++y) {
        // Only sea cells touching land qualify, and the noise decides in stretches, so bays line
        // whole pieces of coast instead of single scattered cells.
        if (iTerrain(x, y) == TERRAIN_SEA && bHasLandNeighbour(MPoint(x, y)) && dNoise(iU(x, y), y, 6, 24) > 0.55) {
          iTerrain(x, y) = static_cast<int8_t>(TERRAIN_BAY_FIRST + iHash(x, y, 25) % 8);
        }
      }
    }
    vMeasureCoast();
  }

  bool bNearCastle(MPoint p, int32_t radius) const {
    for (const MPoint& c : map.castleCell) {
      if (iCellDistance(p.x, p.y, c.x, c.y) <= radius) return true;
    }
    return false;
  }

  void vPlaceFixedSites() {
    // From here on the marked cells are taken: rivers stop at them, roads pass them by except to
    // reach their own goal, and vSpreadFeatures leaves them alone.
    fixed.assign(kMapCells, false);
    for (const MPoint& c : map.castleCell) {
      iTerrain(c.x, c.y) = TERRAIN_MAIN_CASTLE;
      fixed[iAt(c)] = true;
    }
    for (int32_t i = 0; i < kGoldMineSiteCount; ++i) {
      const MPoint p = ptGoldMineSite(i);
      // A mine belongs in high ground: a mountain stays, anything else becomes hills.
      if (iTerrain(p.x, p.y) != TERRAIN_MOUNTAINS) iTerrain(p.x, p.y) = TERRAIN_HILLS;
      iFeature(p.x, p.y) = static_cast<int16_t>(FEATURE_GOLD_1 + iHash(p.x, p.y, 30) % 3);
      fixed[iAt(p)] = true;
    }
    for (int32_t i = 0; i < kPortSiteCount; ++i) {
      const MPoint p = ptPortSite(i);
      iTerrain(p.x, p.y) = static_cast<int8_t>(TERRAIN_BAY_FIRST + iHash(p.x, p.y, 31) % 8);
      iFeature(p.x, p.y) = FEATURE_PORT;
      fixed[iAt(p)] = true;
    }
    iTerrain(kPalaceX, kPalaceY) = TERRAIN_PALACE;
    fixed[iAt(ptPalaceCell())] = true;
    // The port bays are new water, so the old distances no longer hold, and vRunRivers finds its
    // way by them.
    vMeasureCoast();
  }

  // Rivers run from the high ground down the steepest way to the coast.
  void vRunRivers() {
    std::vector<MPoint> sources;
    for (int32_t x = 0; x < kMapWidth; ++x) {
      for (int32_t y = 0; y < kMapHeight; ++y) {
        const int32_t t = iTerrain(x, y);
        // Sources lie in high ground at least 4 steps from water; about one such cell in twenty
        // starts a river.
        if ((t == TERRAIN_MOUNTAINS || t == TERRAIN_HILLS) && coast[iAt(x, y)] >= 4 && dHash(x, y, 40) < 0.05) {
          sources.push_back(MPoint(x, y));
        }
      }
    }
    for (const MPoint& source : sources) {
      MPoint p = source;
      // The direction of the step that led into the current cell, -1 at the source.
      int32_t from = -1;
      for (int32_t guard = 0; guard < 80; ++guard) {
        int32_t next = -1;
        int32_t nextCoast = coast[iAt(p)];
        for (int32_t dir = 0; dir < 4; ++dir) {
          MPoint q = p;
          if (!bStepCell(q, dir)) continue;
          const int32_t c = coast[iAt(q)];
          // The first neighbour taken must be closer to water than the current cell. Later ones
          // that are equally close replace it on a hash bit, which makes the rivers wander instead
          // of always preferring the lowest direction.
          if (c < nextCoast || (c == nextCoast && next >= 0 && (iHash(q.x, q.y, 41) & 1))) {
            nextCoast = c;
            next = dir;
          }
        }
        // Each step must lower the distance to water, so a river can never run in a circle.
        if (next < 0 || nextCoast >= coast[iAt(p)]) break;
        // Mountains and fixed cells carry no river mark, though the river still passes on from
        // them: a river that starts in the mountains shows only once it leaves them.
        if (!bFixedCell(p.x, p.y) && iTerrain(p.x, p.y) != TERRAIN_MOUNTAINS) {
          // The shape follows from the directions of entry and exit. Entering by 2 and leaving by
          // 3 gives 11 % 10 = 1, hence feature 36, or 46 where the river is shallow.
          const int32_t shape = (from < 0 ? next : from * 4 + next) % 10;
          const bool shallow = dHash(p.x, p.y, 42) < 0.15;
          iFeature(p.x, p.y) = static_cast<int16_t>((shallow ? 45 : 35) + shape);
        }
        MPoint q = p;
        bStepCell(q, next);
        from = next;
        if (bIsWater(iTerrain(q.x, q.y))) {
          // Sea and bay become an estuary, while a lake or a port takes the river unchanged. The
          // estuary keeps its stored distance of 0, so a later river that steps onto it finds no
          // lower neighbour and ends there.
          if (bIsSeaOrBay(iTerrain(q.x, q.y)) && !bFixedCell(q.x, q.y)) iTerrain(q.x, q.y) = TERRAIN_ESTUARY;
          break;
        }
        // A river that meets another one joins it, and the lower course is not drawn twice.
        if (bFixedCell(q.x, q.y) || bIsRiverFeature(iFeature(q.x, q.y))) break;
        p = q;
      }
    }
  }

  // Cost of entering a cell, or -1 where no road can go. Existing roads and bridges cost 1 against
  // 2 for plain ground, so later roads prefer to share them. A river adds 4: bridging one on plain
  // ground costs 6, still less than a mountain's 9.
  int32_t iRoadCost(int32_t x, int32_t y) {
    const int32_t t = iTerrain(x, y);
    if (bIsWater(t) || t == TERRAIN_ESTUARY) return -1;
    int32_t cost = 2;
    if (t == TERRAIN_HILLS) cost = 4;
    if (t == TERRAIN_MARSH) cost = 5;
    if (t == TERRAIN_MOUNTAINS) cost = 9;
    if (t >= TERRAIN_ROAD_FIRST && t <= TERRAIN_BRIDGE_LAST) cost = 1;
    if (bIsRiverFeature(iFeature(x, y))) cost += 4;
    return cost;
  }

  // Roads join every pair of neighbouring castles that share a landmass, along the
  // cheapest way.
  void vBuildRoads() {
    std::vector<int32_t> best(kMapCells);
    std::vector<int32_t> came(kMapCells);
    for (int32_t a = 0; a < kSampleCastles; ++a) {
      for (int32_t n = 0; n < 5; ++n) {
        // The table holds castle numbers from 1. Each pair is handled from the row of its lower
        // castle; the same test drops an entry of 0, which becomes -1.
        const int32_t b = gCastleNeighbours[a][n] - 1;
        if (b <= a) continue;
        const MPoint from = map.castleCell[static_cast<size_t>(a)];
        const MPoint to = map.castleCell[static_cast<size_t>(b)];
        std::fill(best.begin(), best.end(), 1 << 30);
        std::fill(came.begin(), came.end(), -1);
        using MEntry = std::pair<int32_t, int32_t>;
        std::priority_queue<MEntry, std::vector<MEntry>, std::greater<MEntry>> open;
        best[iAt(from)] = 0;
        open.push({0, iCellIndex(from)});
        const int32_t goal = iCellIndex(to);
        // Castles 10 steps apart get a limit of 80. It keeps the search from flooding a whole
        // landmass when the goal lies across water or behind long detours.
        const int32_t limit = 6 * iCellDistance(from.x, from.y, to.x, to.y) + 20;
        while (!open.empty()) {
          const auto [cost, index] = open.top();
          open.pop();
          // Cells are queued again whenever a cheaper way turns up; an entry whose cost no longer
          // matches is out of date and is skipped.
          if (cost != best[static_cast<size_t>(index)]) continue;
          if (index == goal || cost > limit) break;
          const MPoint p = ptCellOfIndex(index);
          for (int32_t dir = 0; dir < 4; ++dir) {
            MPoint q = p;
            if (!bStepCell(q, dir)) continue;
            const int32_t qi = iCellIndex(q);
            // The goal is itself a fixed cell, so it is let in at cost 1 while the other fixed
            // cells bar the way.
            const int32_t step = qi == goal ? 1 : iRoadCost(q.x, q.y);
            if (step < 0 || (bFixedCell(q.x, q.y) && qi != goal)) continue;
            if (cost + step < best[static_cast<size_t>(qi)]) {
              best[static_cast<size_t>(qi)] = cost + step;
              came[static_cast<size_t>(qi)] = index;
              open.push({cost + step, qi});
            }
          }
        }
        // The goal was never reached, as with a castle on another island, so this pair gets no
        // road.
        if (came[static_cast<size_t>(goal)] < 0) continue;
        // Walks back from the cell before the goal and stops short of the start, so both castle
        // cells keep their terrain. For castles side by side the loop does nothing.
        for (int32_t i = came[static_cast<size_t>(goal)]; i >= 0 && i != iCellIndex(from);
             i = came[static_cast<size_t>(i)]) {
          const MPoint p = ptCellOfIndex(i);
          if (bIsRiverFeature(iFeature(p.x, p.y))) {
            iTerrain(p.x, p.y) = static_cast<int8_t>(TERRAIN_BRIDGE_FIRST + (iHash(p.x, p.y, 50) & 1));
            // The crossing now counts as a bridge, not a river; otherwise the next road would pay
            // the river's extra 4 here.
            iFeature(p.x, p.y) = FEATURE_NONE;
          } else if (iTerrain(p.x, p.y) < TERRAIN_ROAD_FIRST || iTerrain(p.x, p.y) > TERRAIN_BRIDGE_LAST) {
            iTerrain(p.x, p.y) = static_cast<int8_t>(TERRAIN_ROAD_FIRST + iHash(p.x, p.y, 51) % 11);
          }
        }
      }
    }
  }

  // The big towns beside the palace and the two merchant cities' castles.
  void vPlaceSpecialCells() {
    // Comes after the roads, because a town is a fixed cell and would bar their way. Indexes 24
    // and 5 are castles 25 and 6.
    vPlaceBigTown(ptPalaceCell(), TERRAIN_KYOTO);
    vPlaceBigTown(map.castleCell[24], TERRAIN_SAKAI);
    vPlaceBigTown(map.castleCell[5], TERRAIN_HAKATA);
  }

  void vPlaceBigTown(MPoint beside, int8_t t) {
    // Tries the directions from 3 down to 0 and takes the first neighbour that is neither fixed
    // nor water. With none left, the town is not placed.
    for (int32_t dir = 3; dir >= 0; --dir) {
      MPoint q = beside;
      if (!bStepCell(q, dir) || bFixedCell(q.x, q.y) || bIsWater(iTerrain(q.x, q.y))) continue;
      iTerrain(q.x, q.y) = t;
      iFeature(q.x, q.y) = FEATURE_NONE;
      fixed[iAt(q)] = true;
      return;
    }
  }

  // Sea and bays do not count, only rivers, lakes and estuaries. A bridge has lost its river mark,
  // so it does not count either.
  bool bRiverBeside(int32_t x, int32_t y) {
    for (int32_t dir = 0; dir < 4; ++dir) {
      MPoint q(x, y);
      if (!bStepCell(q, dir)) continue;
      const int32_t t = iTerrain(q.x, q.y);
      if (bIsRiverFeature(iFeature(q.x, q.y)) || t == TERRAIN_LAKE || t == TERRAIN_ESTUARY) return true;
    }
    return false;
  }

  void vSpreadFeatures() {
    for (int32_t x = 0; x < kMapWidth; ++x) {
      for (int32_t y = 0; y < kMapHeight; ++y) {
        if (bFixedCell(x, y) || iFeature(x, y) != FEATURE_NONE) continue;
        const int32_t t = iTerrain(x, y);
        if (bIsWater(t) || t == TERRAIN_ESTUARY || (t >= TERRAIN_BRIDGE_FIRST && t <= TERRAIN_BRIDGE_LAST)) continue;
        // One number serves all the tests of the cell, so the limits add up: on open ground below
        // 0.3 is field (30%), up to 0.45 paddy (15%), up to 0.5 village (5%). A cell that fails an
        // earlier branch on r carries the same r into the later ones: by a river, r of 0.7 or more
        // also misses the limits for open ground and leaves it bare.
        const double r = dHash(x, y, 60);
        int32_t near = 99;
        for (const MPoint& c : map.castleCell) near = std::min(near, iCellDistance(x, y, c.x, c.y));
        const bool open = t == TERRAIN_PLAIN || (t >= TERRAIN_ROAD_FIRST && t <= TERRAIN_ROAD_LAST);
        int32_t f = FEATURE_NONE;
        // The first ring around a castle is always town where the ground is open; the second ring
        // is town about half the time.
        if (open && near <= 1) {
          f = FEATURE_TOWN_1 + static_cast<int32_t>(iHash(x, y, 61) % 3);
        } else if (open && near == 2 && r < 0.5) {
          f = FEATURE_TOWN_1;
        } else if ((open || t == TERRAIN_MARSH) && bRiverBeside(x, y) && r < 0.7) {
          f = FEATURE_PADDY_1 + static_cast<int32_t>(iHash(x, y, 62) % 3);
        } else if (open) {
          if (r < 0.3)
            f = FEATURE_FIELD;
          else if (r < 0.45)
            f = FEATURE_PADDY_1;
          else if (r < 0.5)
            f = FEATURE_VILLAGE;
        } else if (t == TERRAIN_HILLS) {
          if (r < 0.35)
            f = FEATURE_FOREST;
          else if (r < 0.5)
            f = FEATURE_FIELD;
          else if (r < 0.53)
            f = FEATURE_VILLAGE;
        } else if (t == TERRAIN_MOUNTAINS) {
          if (r < 0.3) f = FEATURE_FOREST;
        } else if (t == TERRAIN_BEACH || t == TERRAIN_HORSE_GROUND) {
          if (r < 0.1) f = FEATURE_VILLAGE;
        }
        iFeature(x, y) = static_cast<int16_t>(f);
      }
    }
  }

  // Every cell but the open sea takes the region of its nearest castle.
  void vMarkRegions() {
    for (int32_t x = 0; x < kMapWidth; ++x) {
      for (int32_t y = 0; y < kMapHeight; ++y) {
        uint16_t region = 0xF;
        if (iTerrain(x, y) != TERRAIN_SEA) {
          int32_t best = 1 << 30;
          for (int32_t c = 0; c < kSampleCastles; ++c) {
            const MPoint q = map.castleCell[static_cast<size_t>(c)];
            const int32_t d = iCellDistance(x, y, q.x, q.y);
            // On equal distance the castle with the lower id wins.
            if (d < best) {
              best = d;
              region = static_cast<uint16_t>(kCastleRegion[c]);
            }
          }
        }
        // The region fills the top four bits and the rest of the word is cleared: region 11 gives
        // 0xB000, the open sea 0xF000. Region numbers must stay below 15 to differ from the sea.
        map.flags[iAt(x, y)] = static_cast<uint16_t>(region << 12);
      }
    }
  }

  // A castle's lands are the free cells within its scale's distance, claimed in
  // castle order as the game's own territory step claims them.
  void vMarkLands() {
    for (int32_t c = 0; c < kSampleCastles; ++c) {
      const MPoint centre = map.castleCell[static_cast<size_t>(c)];
      // Defence 200 gives 2 + 1 = 3 steps, 500 gives 6.
      const int32_t scale = std::min(8, map.castleDefence[static_cast<size_t>(c)] / 100 + 1);
      vForDisc(centre, scale, [&](int32_t x, int32_t y) {
        const int32_t t = iTerrain(x, y);
        // A castleNo of 0 means unclaimed. Where two castles' discs overlap, the one with the
        // lower id has already taken the cell and keeps it.
        if (t == TERRAIN_SEA || t == TERRAIN_LAKE || t == TERRAIN_MOUNTAINS || t == TERRAIN_PALACE ||
            t == TERRAIN_ESTUARY || map.castleNo[iAt(x, y)] != 0) {
          return;
        }
        map.castleNo[iAt(x, y)] = static_cast<uint8_t>(c + 1);
      });
    }
  }

  MSampleMap& map;
  // Steps to the nearest water as of the last vMeasureCoast; changing terrain does not update it.
  std::vector<int32_t> coast;
  // Castles, mines, ports, the palace and the big towns.
  std::vector<bool> fixed;
};

}  // namespace

const MSampleMap& pSampleMap() {
  // Built on the first call and kept for the life of the program. The initialisation of a local
  // static is thread-safe, so file builders running side by side may both ask for the map: one
  // builds it and the others wait.
  static const MSampleMap built = [] {
    MSampleMap m;
    m.feature.fill(FEATURE_NONE);
    MMapBuilder(m).vBuild();
    return m;
  }();
  return built;
}

// One terrain byte for each cell in iCellIndex order, without a header.
MBytes pBuildMapData(const MSampleMap& map) {
  MBytes bytes(static_cast<size_t>(kMapCells));
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(map.terrain[i]);
  return bytes;
}

namespace {

// The landscape picture in the file's strip layout.
class MMainMapCanvas {
 public:
  // Starts as sea, which shows wherever no diamond reaches at the picture's borders.
  MMainMapCanvas() : pixels(static_cast<size_t>(kMainMapStrips) * kMainMapHeight * 32, iShade(RAMP_SEA, 5)) {}

  void vPut(int32_t x, int32_t y, uint8_t colour) {
    // Drawing outside is expected and cut off here: a mountain in the top row starts at y = -2.
    if (x < 0 || y < 0 || x >= kMainMapWidth || y >= kMainMapHeight) return;
    // The picture is stored as strips 32 pixels wide, each at full height before the next begins.
    // Pixel (70, 3) lies in strip 2, row 3, column 6, at offset (2 * height + 3) * 32 + 6.
    pixels[(static_cast<size_t>(x >> 5) * kMainMapHeight + static_cast<size_t>(y)) * 32 + (x & 31)] = colour;
  }

  // The cell's diamond, its colour broken by a light speckle so that wide areas
  // do not look flat.
  void vDiamond(int32_t bx, int32_t by, uint8_t colour, uint8_t speckle, uint32_t salt) {
    for (int32_t dy = 0; dy < 32; ++dy) {
      // Widths grow from 4 to 64 pixels and shrink again. Rows of cells lie 16 lines apart, so on
      // line dy two rows meet with diamonds 4 * (dy + 1) and 4 * (16 - dy) wide: 68 pixels for
      // each 64 of cell width, leaving no gaps.
      const int32_t half = dy < 16 ? 2 * (dy + 1) : 2 * (32 - dy);
      for (int32_t dx = 32 - half; dx < 32 + half; ++dx) {
        // One pixel in about sixteen is a speckle. Hashing the position in the picture, not in the
        // cell, keeps the pattern from repeating from diamond to diamond.
        const bool spot = (iHash(bx + dx, by + dy, salt) & 15) == 0;
        vPut(bx + dx, by + dy, spot ? speckle : colour);
      }
    }
  }

  void vMountain(int32_t bx, int32_t by, bool snow) {
    for (int32_t dy = 0; dy < 26; ++dy) {
      const int32_t half = (dy * 20) / 26;
      for (int32_t dx = -half; dx <= half; ++dx) {
        uint8_t c = dx < 0 ? iShade(RAMP_EARTH, 5) : iShade(RAMP_EARTH, 8);
        if (snow && dy < 6) c = colour::kSnow;
        // Comes after the snow, so the dark outline runs up to the peak on white mountains too.
        if (dx == -half || dx == half) c = iShade(RAMP_EARTH, 3);
        vPut(bx + 32 + dx, by - 2 + dy, c);
      }
    }
  }

  void vHill(int32_t bx, int32_t by) {
    for (int32_t dy = -10; dy <= 0; ++dy) {
      for (int32_t dx = -16; dx <= 16; ++dx) {
        // Keeps dx² + 4 * dy² within 256, the upper half of an ellipse 16 pixels to each side and
        // 8 high.
        if (dx * dx + 2 * dy * dy * 2 > 16 * 16) continue;
        vPut(bx + 32 + dx, by + 20 + dy, dx < 0 ? iShade(RAMP_GRASS, 5) : iShade(RAMP_GRASS, 7));
      }
    }
  }

  void vMarsh(int32_t bx, int32_t by) {
    for (int32_t k = 0; k < 3; ++k) {
      for (int32_t dx = 0; dx < 10; ++dx) vPut(bx + 18 + 10 * (k & 1) + dx, by + 10 + 5 * k, iShade(RAMP_SKY, 9));
    }
  }

  void vTile(const MPicture& tile, int32_t x, int32_t y) {
    for (int32_t ty = 0; ty < tile.height; ++ty) {
      for (int32_t tx = 0; tx < tile.width; ++tx) {
        const uint8_t c =
            tile.pixels[static_cast<size_t>(ty) * static_cast<size_t>(tile.width) + static_cast<size_t>(tx)];
        // Colour 0 is transparent, so the ground shows through around the figure.
        if (c != 0) vPut(x + tx, y + ty, c);
      }
    }
  }

  MBytes pixels;
};

}  // namespace

MBytes pBuildMainMapPicture(const MSampleMap& map, std::span<const MPicture> mapTiles) {
  MMainMapCanvas canvas;
  for (int32_t y = 0; y < kMapHeight; ++y) {
    for (int32_t x = 0; x < kMapWidth; ++x) {
      // A cell is 64 pixels wide and rows advance by 16, half a diamond's height, with odd rows
      // shifted right by 32 so that the diamonds interlock.
      const int32_t bx = 64 * x + 32 * (y & 1);
      const int32_t by = 16 * y;
      const int32_t t = map.iTerrain(x, y);
      // Terrain that no branch below names keeps this grass colour.
      uint8_t c = iShade(RAMP_GRASS, 9);
      uint8_t s = iShade(RAMP_GRASS, 10);
      if (t == TERRAIN_SEA) {
        c = iShade(RAMP_SEA, 5);
        s = iShade(RAMP_SEA, 7);
      } else if (t >= TERRAIN_BAY_FIRST && t <= TERRAIN_BAY_LAST) {
        c = iShade(RAMP_SEA, 8);
        s = iShade(RAMP_SEA, 10);
      } else if (t == TERRAIN_LAKE || t == TERRAIN_ESTUARY) {
        c = iShade(RAMP_SKY, 8);
        s = iShade(RAMP_SKY, 10);
      } else if (t == TERRAIN_MOUNTAINS) {
        c = iShade(RAMP_EARTH, 9);
        s = iShade(RAMP_EARTH, 7);
      } else if (t == TERRAIN_HILLS) {
        c = iShade(RAMP_GRASS, 7);
        s = iShade(RAMP_GRASS, 6);
      } else if (t == TERRAIN_MARSH) {
        c = iShade(RAMP_FOREST, 8);
        s = iShade(RAMP_FOREST, 10);
      } else if (t == TERRAIN_BEACH) {
        c = iShade(RAMP_GOLD, 12);
        s = iShade(RAMP_GOLD, 10);
      } else if (t == TERRAIN_HORSE_GROUND) {
        c = iShade(RAMP_GRASS, 12);
        s = iShade(RAMP_GRASS, 10);
      } else if (t >= TERRAIN_KYOTO || t == TERRAIN_PALACE) {
        c = iShade(RAMP_EARTH, 11);
        s = iShade(RAMP_EARTH, 9);
      }
      canvas.vDiamond(bx, by, c, s, static_cast<uint32_t>(t + 100));
    }
  }
  // The reliefs and marks stand out of their diamonds, so they come after every
  // diamond, row by row from the top so that nearer ones cover farther ones.
  for (int32_t y = 0; y < kMapHeight; ++y) {
    for (int32_t x = 0; x < kMapWidth; ++x) {
      const int32_t bx = 64 * x + 32 * (y & 1);
      const int32_t by = 16 * y;
      const int32_t t = map.iTerrain(x, y);
      if (t == TERRAIN_MOUNTAINS) {
        canvas.vMountain(bx, by, (iHash(x, y, 90) & 3) == 0);
      } else if (t == TERRAIN_HILLS) {
        canvas.vHill(bx, by);
      } else if (t == TERRAIN_MARSH) {
        // 103 is the highest tile index used below, so with a shorter set the palace and town
        // marks are left out and the rest is still drawn.
        canvas.vMarsh(bx, by);
      } else if ((t == TERRAIN_PALACE || t >= TERRAIN_KYOTO) && mapTiles.size() > 103) {
        // The palace with the great castle's figure, the big towns with the largest
        // town's mark.
        if (t == TERRAIN_PALACE) {
          canvas.vTile(mapTiles[103], bx, by - 16);
        } else {
          canvas.vTile(mapTiles[15], bx, by);
        }
      }
    }
  }
  // The pixels are a member of a local, not a local themselves, so without std::move the whole
  // picture would be copied.
  return std::move(canvas.pixels);
}

}  // namespace zmtools
