#include "tools/sample_siege_maps.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/siege/siege.h"
#include "tools/canvas.h"
#include "tools/siege_map_layout.h"
#include "world/save_bytes.h"

namespace zmtools {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr int32_t kHit = kSiegeHitSize;
constexpr int32_t kGateHit = kSiegeGateHitHeight;
// Pictures of walls, gates and figures are 32 x 32 with the element's position as
// their top-left corner.
constexpr int32_t kFigureHalf = 16;
// Walls need castles up to this scale; castles of the sample scenarios have scales 3
// to 6, and those of scale 3 and below lack at least one section of every map.
constexpr int32_t kLargestMinScale = 8;
constexpr int32_t kSmallCastleScale = 3;

// --- Geometry -----------------------------------------------------------------------------------

struct MBox {
  int32_t x = 0;
  int32_t y = 0;
  int32_t w = 0;
  int32_t h = 0;
};

bool bOverlap(const MBox& a, const MBox& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool bInPicture(const MBox& b) {
  return b.x >= 0 && b.y >= 0 && b.x + b.w <= kSiegeMapWidth && b.y + b.h <= kSiegeMapHeight;
}

// The siege window's piece panel and top panel cover the map there.
constexpr MBox kPanels[2] = {{440, 8, 152, 104}, {616, 8, 136, 88}};

bool bClearOfPanels(const MBox& b) {
  return std::none_of(std::begin(kPanels), std::end(kPanels), [&b](const MBox& p) { return bOverlap(b, p); });
}

struct MEllipse {
  double cx = 0;
  double cy = 0;
  double rx = 1;
  double ry = 1;
};

double dNorm(const MEllipse& e, double x, double y) {
  const double dx = (x - e.cx) / e.rx;
  const double dy = (y - e.cy) / e.ry;
  return dx * dx + dy * dy;
}

// Every pixel of the box lies inside the ellipse (it is convex: the corners tell).
bool bBoxInside(const MBox& b, const MEllipse& e) {
  const double x1 = b.x + b.w - 1;
  const double y1 = b.y + b.h - 1;
  return dNorm(e, b.x, b.y) <= 1 && dNorm(e, x1, b.y) <= 1 && dNorm(e, b.x, y1) <= 1 && dNorm(e, x1, y1) <= 1;
}

// No pixel of the box lies inside the ellipse: its pixel nearest the centre does not.
bool bBoxOutside(const MBox& b, const MEllipse& e) {
  const double px = std::clamp(e.cx, static_cast<double>(b.x), static_cast<double>(b.x + b.w - 1));
  const double py = std::clamp(e.cy, static_cast<double>(b.y), static_cast<double>(b.y + b.h - 1));
  return dNorm(e, px, py) > 1;
}

MBox rHitBox(const MPoint& at, int32_t h = kHit) { return MBox{at.x, at.y, kHit, h}; }
MPoint pCentreOf(const MPoint& at) { return MPoint(at.x + kFigureHalf, at.y + kFigureHalf); }

// The background's layout in the terms the map's rules need.
class MSiegeGeometry {
 public:
  explicit MSiegeGeometry(int32_t kind) : layout(pSiegeMapLayout(kind)) {}

  int32_t iRings() const { return layout.rings; }
  double dCentreX() const { return layout.keepX; }
  double dCentreY() const { return layout.keepY; }

  MEllipse rEllipse(double rx, double ry) const { return MEllipse{dCentreX(), dCentreY(), rx, ry}; }
  // The outer edge of ring k's wall, and the floor of zone k inside it.
  MEllipse rWallOuter(int32_t k) const { return rEllipse(iRingRadiusX(k), iRingRadiusY(k)); }
  MEllipse rFloor(int32_t k) const {
    return rEllipse(iRingRadiusX(k) - kWallThickness, iRingRadiusY(k) - kWallThickness);
  }
  MEllipse rMidline(int32_t k) const {
    return rEllipse(iRingRadiusX(k) - kWallThickness / 2.0, iRingRadiusY(k) - kWallThickness / 2.0);
  }
  MEllipse rMoat() const { return rEllipse(iRingRadiusX(iRings()) + kMoatX, iRingRadiusY(iRings()) + kMoatY); }
  MBox rKeepBuilding() const {
    return MBox{layout.keepX + kKeepLeft, layout.keepY + kKeepTop, kKeepRight - kKeepLeft + 1,
                kKeepBottom - kKeepTop + 1};
  }

  // The box lies on zone k's floor: inside ring k and outside ring k - 1 (zone 1:
  // clear of the keep building).
  bool bInZone(const MBox& b, int32_t k) const {
    if (!bBoxInside(b, rFloor(k))) return false;
    return k == 1 ? !bOverlap(b, rKeepBuilding()) : bBoxOutside(b, rWallOuter(k - 1));
  }
  // A figure centred within a few pixels of ring k's wall.
  bool bOnRing(const MPoint& centre, int32_t k) const {
    constexpr double kSlack = 3;
    const MEllipse outer = rEllipse(iRingRadiusX(k) + kSlack, iRingRadiusY(k) + kSlack);
    const MEllipse inner =
        rEllipse(iRingRadiusX(k) - kWallThickness - kSlack, iRingRadiusY(k) - kWallThickness - kSlack);
    return dNorm(outer, centre.x, centre.y) <= 1 && dNorm(inner, centre.x, centre.y) > 1;
  }
  bool bClearOfRiver(const MBox& b) const {
    if (layout.riverX < 0) return true;
    // The river's band drifts right as it runs down; over the box's rows it covers
    // at most this span (with a pixel of bank on each side).
    const int32_t half = kRiverWidth / 2;
    const int32_t left = layout.riverX + kRiverDrift * b.y / (kSiegeMapHeight - 1) - half - 1;
    const int32_t right = layout.riverX + kRiverDrift * (b.y + b.h - 1) / (kSiegeMapHeight - 1) + half;
    return b.x + b.w - 1 < left || b.x > right;
  }
  bool bOnOpenGround(const MBox& b) const { return bBoxOutside(b, rMoat()) && bClearOfRiver(b); }

  // The top-left corner of a figure centred on ring k's wall at angle a.
  MPoint pOnRing(int32_t k, double a) const {
    const MEllipse m = rMidline(k);
    return MPoint(static_cast<int32_t>(std::lround(m.cx + m.rx * std::cos(a))) - kFigureHalf,
                  static_cast<int32_t>(std::lround(m.cy + m.ry * std::sin(a))) - kFigureHalf);
  }
  // The angle around the keep of a box's middle, as the ellipse of ring k sees it.
  double dAngleOf(const MBox& b, int32_t k) const {
    return std::atan2((b.y + b.h / 2.0 - dCentreY()) / iRingRadiusY(k),
                      (b.x + b.w / 2.0 - dCentreX()) / iRingRadiusX(k));
  }
  // The wall picture lies along the ring: the horizontal one where the ring runs
  // more across than down.
  int32_t iWallPicture(int32_t k, double a) const {
    return std::fabs(iRingRadiusX(k) * std::sin(a)) >= std::fabs(iRingRadiusY(k) * std::cos(a)) ? 0 : 1;
  }

 private:
  MSiegeMapLayout layout;
};

double dAngleApart(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 2 * kPi);
  return d > kPi ? 2 * kPi - d : d;
}

// --- The plan of one map -----------------------------------------------------------------------

struct MZonePlan {
  int32_t cellCount = 0;
  MPoint cells[kSiegeCornerCells] = {pNoPosition(), pNoPosition(), pNoPosition(), pNoPosition()};
  int32_t post = 0;
  MPoint postPoint = pNoPosition();
  int32_t gate = 0;
  int32_t firstWall = 0;
  MPoint entry = pNoPosition();
};

struct MWallPlan {
  int32_t minScale = 0;
  MPoint position;
  int32_t picture = 0;
  int32_t post = 0;
  int32_t next = 0;
};

struct MGatePlan {
  MPoint position = pNoPosition();
  int32_t picture = 0;
};

struct MPostPlan {
  int32_t maxSoldiers = 0;
  int32_t rank = 0;
};

struct MMapPlan {
  int32_t keepPost = 0;
  MPoint keep;
  MZonePlan zones[kSiegeZoneCount];
  MWallPlan walls[kSiegeWallCount];
  MGatePlan gates[kSiegeGateCount];
  MPostPlan posts[kSiegePostCount];
  MPoint spots[kSiegeSpotCount];
};

// How the 14 wall sections are shared among the rings, by the number of rings.
constexpr int32_t kWallsPerRing[3][4] = {{6, 8, 0, 0}, {3, 5, 6, 0}, {2, 3, 4, 5}};

class MMapPlanner {
 public:
  MMapPlanner(int32_t map, int32_t kind)
      : geometry(kind), rings(geometry.iRings()), r(static_cast<uint32_t>(map) * 7919u + static_cast<uint32_t>(kind)) {}

  MMapPlan pPlan() {
    vPlaceKeep();
    vPlaceRings();
    vNumberPosts();
    for (int32_t k = 1; k <= rings; ++k) vPlaceZoneFloor(k);
    vPlaceSpots();
    return plan;
  }

 private:
  bool bFree(const MBox& b) const {
    return bInPicture(b) && bClearOfPanels(b) &&
           std::none_of(placed.begin(), placed.end(), [&b](const MBox& p) { return bOverlap(b, p); });
  }

  void vPlaceKeep() {
    plan.keep =
        MPoint(static_cast<int32_t>(geometry.dCentreX()) - kHit / 2, static_cast<int32_t>(geometry.dCentreY()) - 30);
    placed.push_back(rHitBox(plan.keep));
  }

  // The figure's place on ring k nearest the angle wanted that is free, searched a
  // step at a time to either side up to `reach`; the angle wanted when none is.
  std::pair<MPoint, double> pFreeOnRing(int32_t k, double wanted, double reach, int32_t height) const {
    constexpr double kStep = 0.01;
    for (double d = 0; d <= reach; d += kStep) {
      for (const double a : {wanted + d, wanted - d}) {
        const MPoint at = geometry.pOnRing(k, a);
        if (bFree(rHitBox(at, height))) return {at, a};
      }
    }
    return {geometry.pOnRing(k, wanted), wanted};
  }

  // Each ring: its gate low on the picture (rings alternating to either side so that
  // the tall gate boxes stay apart), then its sections evenly round the rest.
  void vPlaceRings() {
    int32_t wall = 0;
    for (int32_t k = 1; k <= rings; ++k) {
      const int32_t sections = kWallsPerRing[rings - 2][k - 1];
      const double spacing = 2 * kPi / (sections + 1);
      const double wanted = kPi / 2 + (k % 2 == 1 ? -0.45 : 0.45) + (r.iBelow(21) - 10) * 0.02;
      const auto [gateAt, gateAngle] = pFreeOnRing(k, wanted, spacing / 2, kGateHit);
      plan.gates[k - 1].position = gateAt;
      plan.gates[k - 1].picture = (k - 1) % 4;
      placed.push_back(rHitBox(gateAt, kGateHit));
      gateAngles[k - 1] = gateAngle;

      MZonePlan& zone = plan.zones[k - 1];
      zone.gate = k;
      zone.firstWall = wall + 1;
      for (int32_t j = 0; j < sections; ++j, ++wall) {
        const auto [at, angle] = pFreeOnRing(k, gateAngle + (j + 1) * spacing, spacing / 2, kHit);
        MWallPlan& w = plan.walls[wall];
        w.position = at;
        w.picture = geometry.iWallPicture(k, angle);
        w.next = j + 1 < sections ? wall + 2 : 0;
        // The chain's head stands at every scale; the others need a castle of some size.
        w.minScale = j == 0 ? 0 : r.iBelow(7);
        placed.push_back(rHitBox(at));
      }
    }
    // Castles of the smallest scales lack at least one section.
    const bool someLarge = std::any_of(std::begin(plan.walls), std::end(plan.walls),
                                       [](const MWallPlan& w) { return w.minScale > kSmallCastleScale; });
    if (!someLarge) plan.walls[kSiegeWallCount - 1].minScale = kSmallCastleScale + 1 + r.iBelow(3);
  }

  // Post 1 the keep's, then the zones' from the inside out, then the sections';
  // the posts left over man nothing. The computer fills the keep first, then the
  // zones, then the sections in an order of the map's own.
  void vNumberPosts() {
    plan.keepPost = 1;
    plan.posts[0] = MPostPlan{1200 + 100 * r.iBelow(9), 0};
    for (int32_t k = 1; k <= rings; ++k) {
      plan.zones[k - 1].post = 1 + k;
      plan.posts[k] = MPostPlan{500 + 50 * r.iBelow(9), k};
    }
    std::vector<int32_t> wallRanks;
    for (int32_t i = 0; i < kSiegeWallCount; ++i) wallRanks.push_back(rings + 1 + i);
    for (int32_t i = kSiegeWallCount - 1; i > 0; --i) std::swap(wallRanks[i], wallRanks[r.iBelow(i + 1)]);
    for (int32_t i = 0; i < kSiegeWallCount; ++i) {
      const int32_t post = rings + 2 + i;
      plan.walls[i].post = post;
      plan.posts[post - 1] = MPostPlan{300 + 50 * r.iBelow(9), wallRanks[i]};
    }
    for (int32_t post = rings + kSiegeWallCount + 2; post <= kSiegePostCount; ++post) {
      plan.posts[post - 1] = MPostPlan{0, post - 1};
    }
  }

  // The zone's post point first, at an angle of the map's own, then its corner cells
  // as far from each other and from the post as the floor allows.
  void vPlaceZoneFloor(int32_t k) {
    constexpr int32_t kGrid = 4;
    const MEllipse outer = geometry.rWallOuter(k);
    std::vector<MBox> candidates;
    for (int32_t y = static_cast<int32_t>(outer.cy - outer.ry); y <= outer.cy + outer.ry; y += kGrid) {
      for (int32_t x = static_cast<int32_t>(outer.cx - outer.rx); x <= outer.cx + outer.rx; x += kGrid) {
        const MBox b{x, y, kHit, kHit};
        if (geometry.bInZone(b, k) && bFree(b)) candidates.push_back(b);
      }
    }
    const double wanted = -kPi / 2 + (r.iBelow(41) - 20) * 0.05;
    std::vector<MBox> chosen;
    const auto usable = [&chosen](const MBox& b) {
      return std::none_of(chosen.begin(), chosen.end(), [&b](const MBox& c) { return bOverlap(b, c); });
    };
    const MBox* first = nullptr;
    for (const MBox& b : candidates) {
      if (first == nullptr ||
          dAngleApart(geometry.dAngleOf(b, k), wanted) < dAngleApart(geometry.dAngleOf(*first, k), wanted)) {
        first = &b;
      }
    }
    if (first != nullptr) chosen.push_back(*first);
    while (!chosen.empty() && chosen.size() < 1 + kSiegeCornerCells) {
      const MBox* best = nullptr;
      double bestDistance = -1;
      for (const MBox& b : candidates) {
        if (!usable(b)) continue;
        double nearest = 1e18;
        for (const MBox& c : chosen) nearest = std::min(nearest, std::hypot(b.x - c.x, b.y - c.y));
        if (nearest > bestDistance) {
          bestDistance = nearest;
          best = &b;
        }
      }
      if (best == nullptr) break;
      chosen.push_back(*best);
    }
    MZonePlan& zone = plan.zones[k - 1];
    if (!chosen.empty()) zone.postPoint = MPoint(chosen[0].x, chosen[0].y);
    zone.cellCount = static_cast<int32_t>(chosen.size()) - 1;
    for (size_t i = 1; i < chosen.size(); ++i) zone.cells[i - 1] = MPoint(chosen[i].x, chosen[i].y);
    for (const MBox& b : chosen) placed.push_back(b);

    // The way into the next zone out shows beyond this ring's gate once it is broken.
    const MEllipse beyond = geometry.rEllipse(iRingRadiusX(k) + 24, iRingRadiusY(k) + 24);
    const double a = gateAngles[k - 1];
    plan.zones[k].entry =
        MPoint(std::clamp(static_cast<int32_t>(std::lround(beyond.cx + beyond.rx * std::cos(a))) - kFigureHalf, 0,
                          kSiegeMapWidth - kHit),
               std::clamp(static_cast<int32_t>(std::lround(beyond.cy + beyond.ry * std::sin(a))) - kFigureHalf, 0,
                          kSiegeMapHeight - kHit));
  }

  // The spots close round the moat first, so that the besiegers stand about the
  // castle; where that leaves too few (a large castle filling the picture), the
  // rest are packed into the open corners.
  void vPlaceSpots() {
    const MEllipse moat = geometry.rMoat();
    std::vector<std::pair<double, MBox>> candidates;
    for (int32_t y = 0; y + kHit <= kSiegeMapHeight; y += 4) {
      for (int32_t x = 0; x + kHit <= kSiegeMapWidth; x += 4) {
        const MBox b{x, y, kHit, kHit};
        if (geometry.bOnOpenGround(b) && bFree(b))
          candidates.push_back({dNorm(moat, x + kHit / 2.0, y + kHit / 2.0), b});
      }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    int32_t n = 0;
    for (const auto& [distance, b] : candidates) {
      if (n == kSiegeSpotCount) break;
      if (!bFree(b)) continue;
      plan.spots[n++] = MPoint(b.x, b.y);
      placed.push_back(b);
    }
    for (int32_t y = 0; y + kHit <= kSiegeMapHeight && n < kSiegeSpotCount; y += 2) {
      for (int32_t x = 0; x + kHit <= kSiegeMapWidth && n < kSiegeSpotCount; x += 2) {
        const MBox b{x, y, kHit, kHit};
        if (!geometry.bOnOpenGround(b) || !bFree(b)) continue;
        plan.spots[n++] = MPoint(b.x, b.y);
        placed.push_back(b);
      }
    }
  }

  MSiegeGeometry geometry;
  int32_t rings;
  MRandom r;
  MMapPlan plan;
  std::vector<MBox> placed;
  double gateAngles[kSiegeZoneCount] = {};
};

// --- The file -----------------------------------------------------------------------------------

void vPut(uint8_t* record, int32_t offset, int32_t value) { vWriteU16(record + offset, value); }
void vPutPoint(uint8_t* record, int32_t offset, const MPoint& p) {
  vPut(record, offset, p.x);
  vPut(record, offset + 2, p.y);
}

void vWriteMap(const MMapPlan& plan, uint8_t* map) {
  uint8_t* keep = map + kSiegeKeepBlockAt;
  vPut(keep, 0, plan.keepPost);
  vPutPoint(keep, 2, plan.keep);
  for (int32_t i = 0; i < kSiegeZoneCount; ++i) {
    const MZonePlan& z = plan.zones[i];
    uint8_t* record = map + kSiegeZoneBlockAt + i * kSiegeZoneRecordBytes;
    vPut(record, 0, z.cellCount);
    for (int32_t c = 0; c < kSiegeCornerCells; ++c) vPutPoint(record, 2 + 4 * c, z.cells[c]);
    vPut(record, 18, z.post);
    vPutPoint(record, 20, z.postPoint);
    vPut(record, 24, 0);
    vPut(record, 26, z.gate);
    vPut(record, 28, z.firstWall);
    vPutPoint(record, 30, z.entry);
  }
  for (int32_t i = 0; i < kSiegeWallCount; ++i) {
    const MWallPlan& w = plan.walls[i];
    uint8_t* record = map + kSiegeWallBlockAt + i * kSiegeWallRecordBytes;
    vPut(record, 0, w.minScale);
    vPutPoint(record, 2, w.position);
    vPut(record, 6, w.picture);
    vPut(record, 8, w.post);
    vPut(record, 10, w.next);
  }
  for (int32_t i = 0; i < kSiegeGateCount; ++i) {
    uint8_t* record = map + kSiegeGateBlockAt + i * kSiegeGateRecordBytes;
    vPutPoint(record, 0, plan.gates[i].position);
    vPut(record, 4, plan.gates[i].picture);
  }
  for (int32_t i = 0; i < kSiegePostCount; ++i) {
    uint8_t* record = map + kSiegePostBlockAt + i * kSiegePostRecordBytes;
    vPut(record, 0, plan.posts[i].maxSoldiers);
    vPut(record, 2, plan.posts[i].rank);
  }
  for (int32_t i = 0; i < kSiegeSpotCount; ++i) {
    vPutPoint(map + kSiegeSpotBlockAt + i * kSiegeSpotRecordBytes, 0, plan.spots[i]);
  }
}

}  // namespace

int32_t iSampleSiegeMapKind(int32_t map) { return map == kSharedSiegeMap ? kSharedSiegeMapKind : 0; }

MBytes pBuildSiegeMapData() {
  MBytes bytes(static_cast<size_t>(kSampleSiegeMaps) * kSiegeMapBytes, 0);
  for (int32_t map = 1; map <= kSampleSiegeMaps; ++map) {
    const MMapPlan plan = MMapPlanner(map, iSampleSiegeMapKind(map)).pPlan();
    vWriteMap(plan, bytes.data() + static_cast<size_t>(map - 1) * kSiegeMapBytes);
  }
  return bytes;
}

// --- The rules ------------------------------------------------------------------------------------

std::vector<std::string> sBrokenSiegeMapRules(int32_t kind) {
  const MSiegeGeometry geometry(kind);
  const int32_t rings = geometry.iRings();
  std::vector<std::string> broken;
  const auto fail = [&broken](const std::string& what) { broken.push_back(what); };
  // Every hit rectangle on the map, to be kept apart from each other and the panels.
  std::vector<std::pair<std::string, MBox>> boxes;
  const auto box = [&boxes](const std::string& name, const MBox& b) { boxes.push_back({name, b}); };

  // The keep.
  const MSiegeKeepHandle keep = gSiege.keeps.pAt(0);
  const MBox keepBox = rHitBox(keep->pPosition());
  const MBox building = geometry.rKeepBuilding();
  const int32_t keepMiddleX = keepBox.x + kHit / 2;
  const int32_t keepMiddleY = keepBox.y + kHit / 2;
  if (keepMiddleX < building.x || keepMiddleX >= building.x + building.w || keepMiddleY < building.y ||
      keepMiddleY >= building.y + building.h) {
    fail("the keep stands off the keep building");
  }
  box("the keep", keepBox);

  // The zones: one walled zone inside each ring, the open ground next, nothing after.
  std::set<int32_t> manned;
  const auto usePost = [&](const MSiegePostHandle& post, const std::string& who) {
    if (post.bIsNone()) {
      fail(who + " has no post");
    } else if (!manned.insert(post->iNumber()).second) {
      fail(who + " shares its post");
    } else if (post->iMaxSoldiers() <= 0) {
      fail(who + "'s post holds nobody");
    }
  };
  usePost(keep->pPost(), "the keep");
  const MSiegeZoneHandle open = gSiege.pOpenGroundZone();
  if (open->iNumber() != rings + 1) fail("the open ground is not the zone outside the last ring");
  std::set<int32_t> gatesSeen;
  for (int32_t k = 1; k <= kSiegeZoneCount; ++k) {
    const MSiegeZoneHandle zone = gSiege.pZoneByNumber(k);
    const std::string name = "zone " + std::to_string(k);
    const bool walled = k <= rings;
    if (!walled) {
      if (!zone->pGate().bIsNone() || !zone->pPost().bIsNone() || zone->iCellCount() != 0 ||
          !zone->pWallChain().pHead().bIsNone()) {
        fail(name + " lies outside the walls but has a gate, a post, corner cells or walls");
      }
      const bool showsEntry = zone->pEntryMark().x != -1;
      if (showsEntry != (k == rings + 1)) fail(name + (showsEntry ? " shows an entrance" : " shows no entrance"));
      continue;
    }
    if (zone->pEntryMark().x != -1 && k == 1) fail("zone 1 shows an entrance");
    if (k > 1 && zone->pEntryMark().x == -1) fail(name + " shows no entrance");
    usePost(zone->pPost(), name);
    const MBox postBox = rHitBox(zone->pPoint());
    if (!geometry.bInZone(postBox, k)) fail(name + "'s post point lies outside its ring");
    box(name + "'s post point", postBox);
    if (zone->iCellCount() < 1) fail(name + " has no corner cell");
    for (int32_t c = 0; c < zone->iCellCount(); ++c) {
      const MBox cell = rHitBox(zone->pCell(c));
      if (!geometry.bInZone(cell, k)) fail(name + "'s corner cell " + std::to_string(c) + " lies outside its ring");
      box(name + "'s corner cell " + std::to_string(c), cell);
    }
    const MSiegeGateHandle gate = zone->pGate();
    if (gate.bIsNone()) {
      fail(name + " has no gate");
    } else {
      if (!gatesSeen.insert(gate->iNumber()).second) fail(name + " shares its gate");
      if (!geometry.bOnRing(pCentreOf(gate->pPosition()), k)) fail(name + "'s gate is not on its ring");
      if (gate->iPictureOffset() < 0 || gate->iPictureOffset() > 3) fail(name + "'s gate has no picture");
      box(name + "'s gate", rHitBox(gate->pPosition(), kGateHit));
    }
    const int32_t length = zone->pWallChain().iCopyToList(gSiegeWallScratch);
    if (length == 0) fail(name + " has no wall sections");
    bool standsAlways = false;
    for (int32_t i = 0; i < length; ++i) {
      const MSiegeWallHandle wall = gSiegeWallScratch.pAt(i);
      if (!geometry.bOnRing(pCentreOf(wall->pPosition()), k)) {
        fail("wall section " + std::to_string(wall->iNumber()) + " is not on the ring of " + name);
      }
      if (wall->iMinScale() <= 1) standsAlways = true;
    }
    if (length > 0 && !standsAlways) fail(name + " has no wall section that every castle has");
  }

  // The wall sections: each in the chain of a walled zone, with a post and a picture.
  int32_t largest = 0;
  for (int32_t i = 0; i < gSiege.walls.iCount(); ++i) {
    const MSiegeWallHandle wall = gSiege.walls.pAt(i);
    const std::string name = "wall section " + std::to_string(wall->iNumber());
    const int32_t zone = gSiege.pZoneOfWall(wall)->iNumber();
    if (zone < 1 || zone > rings) fail(name + " is in no walled zone's chain");
    usePost(wall->pPost(), name);
    if (wall->iPictureOffset() < 0 || wall->iPictureOffset() > 1) fail(name + " has no picture");
    if (wall->iMinScale() > kLargestMinScale) fail(name + " needs a castle larger than any");
    largest = std::max(largest, wall->iMinScale());
    box(name, rHitBox(wall->pPosition()));
  }
  if (largest <= kSmallCastleScale) fail("castles of the smallest scales have every wall section");

  // The posts: the computer fills them in 22 distinct ranks.
  std::set<int32_t> ranks;
  for (int32_t i = 0; i < gSiege.posts.iCount(); ++i) ranks.insert(gSiege.posts.pAt(i)->iDeployRank());
  if (gSiege.posts.iCount() != kSiegePostCount || ranks.size() != kSiegePostCount || *ranks.begin() != 0 ||
      *ranks.rbegin() != kSiegePostCount - 1) {
    fail("the deployment ranks are not 0 to 21, one for each post");
  }

  // The spots: on the open ground, clear of the water.
  for (int32_t i = 0; i < gSiege.spots.iCount(); ++i) {
    const MBox spot = rHitBox(gSiege.spots.pAt(i)->pPosition());
    const std::string name = "spot " + std::to_string(i + 1);
    if (!geometry.bOnOpenGround(spot)) fail(name + " is not on the open ground");
    box(name, spot);
  }
  if (gSiege.spots.iCount() != kSiegeSpotCount) fail("the map has not 25 spots");

  // Everything on the picture, clear of the panels and of each other.
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (!bInPicture(boxes[i].second)) fail(boxes[i].first + " lies off the picture");
    if (!bClearOfPanels(boxes[i].second)) fail(boxes[i].first + " lies under a panel");
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      if (bOverlap(boxes[i].second, boxes[j].second)) fail(boxes[i].first + " overlaps " + boxes[j].first);
    }
  }
  return broken;
}

}  // namespace zmtools
