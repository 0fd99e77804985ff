// Where things lie on a siege map background of the sample installation: the
// castle's keep, its rings of walls (ring k is the outer wall of zone k), the moat
// around the outermost ring, and the river or mountain beside it. The background
// pictures are drawn from this layout and the siege map data is fitted to it, so the
// elements a siege shows stand where the picture has them.
#pragma once

#include <cstdint>

namespace zmtools {

constexpr int32_t kSiegeMapWidth = 768;
constexpr int32_t kSiegeMapHeight = 512;

struct MSiegeMapLayout {
  int32_t riverX = -1;  // top end of the river; -1 when a mountain stands there instead
  int32_t keepX = 0;    // centre of the keep
  int32_t keepY = 0;
  int32_t rings = 0;  // walled zones, numbered from the keep outward
};

// The layout of background 2467 + kind.
MSiegeMapLayout pSiegeMapLayout(int32_t kind);

// Ring k (1..rings): the outer half-axes of its wall, which is kWallThickness thick
// inward; the moat reaches kMoatX, kMoatY beyond the outermost ring.
inline int32_t iRingRadiusX(int32_t k) { return 60 + 70 * k; }
inline int32_t iRingRadiusY(int32_t k) { return 40 + 50 * k; }
constexpr int32_t kWallThickness = 6;
constexpr int32_t kMoatX = 18;
constexpr int32_t kMoatY = 14;

// The river: a band from (riverX, 0) to (riverX + kRiverDrift, 511), kRiverWidth wide.
constexpr int32_t kRiverDrift = 60;
constexpr int32_t kRiverWidth = 28;
// The mountain: an ellipse.
constexpr int32_t kMountainX = 680;
constexpr int32_t kMountainY = 80;
constexpr int32_t kMountainRadiusX = 140;
constexpr int32_t kMountainRadiusY = 90;

// The keep building, relative to the keep's centre: its walls and the roof above.
constexpr int32_t kKeepLeft = -40;
constexpr int32_t kKeepRight = 40;
constexpr int32_t kKeepTop = -70;
constexpr int32_t kKeepBottom = 20;

}  // namespace zmtools
