// The shape of the strategic map: 176 columns by 151 staggered rows, every odd row
// half a cell to the right of the even ones, so that each cell touches exactly
// four others. Everything here is pure arithmetic on cell coordinates.
#pragma once

#include <cstdint>

#include "platform/geometry.h"

constexpr int32_t kMapWidth = 176;
constexpr int32_t kMapHeight = 151;
constexpr int32_t kMapCells = kMapWidth * kMapHeight;  // 26576

// A cell packed into 16 bits as x * 256 + y, as lists, records and commands keep it.
constexpr uint16_t kNoPackedCell = 0xFFFF;

// The four directions a cell has neighbours in.
enum EMapDirection : int32_t {
  DIR_UP_RIGHT = 0,
  DIR_UP_LEFT = 1,
  DIR_DOWN_LEFT = 2,
  DIR_DOWN_RIGHT = 3,
};

inline bool bCellInside(int32_t x, int32_t y) {
  return static_cast<uint32_t>(x) < static_cast<uint32_t>(kMapWidth) &&
         static_cast<uint32_t>(y) < static_cast<uint32_t>(kMapHeight);
}
inline bool bCellInside(MPoint p) { return bCellInside(p.x, p.y); }

// Cells are stored column by column, the order of every map file.
inline int32_t iCellIndex(int32_t x, int32_t y) { return x * kMapHeight + y; }
inline int32_t iCellIndex(MPoint p) { return iCellIndex(p.x, p.y); }
inline MPoint ptCellOfIndex(int32_t index) { return MPoint(index / kMapHeight, index % kMapHeight); }

inline uint16_t iPackCell(int32_t x, int32_t y) { return static_cast<uint16_t>(x * 256 + (y & 255)); }
inline uint16_t iPackCell(MPoint p) { return iPackCell(p.x, p.y); }
inline MPoint ptUnpackCell(uint16_t packed) { return MPoint(packed >> 8, packed & 0xFF); }

// The column change of a step in each direction, for even and for odd rows.
inline int32_t iStepColumnChange(int32_t y, int32_t dir) {
  static constexpr int8_t kChange[2][4] = {{0, -1, -1, 0}, {1, 0, 0, 1}};
  return kChange[y & 1][dir];
}

// Moves (x, y) one cell in direction dir. False, with the point unchanged, when the
// direction is not 0..3 or the step would leave the map.
inline bool bStepCell(int32_t& x, int32_t& y, int32_t dir) {
  if (dir < 0 || dir > 3) return false;
  const int32_t nx = x + iStepColumnChange(y, dir);
  const int32_t ny = dir <= DIR_UP_LEFT ? y - 1 : y + 1;
  if (!bCellInside(nx, ny)) return false;
  x = nx;
  y = ny;
  return true;
}
inline bool bStepCell(MPoint& p, int32_t dir) { return bStepCell(p.x, p.y, dir); }

// The distance in steps: with u = 2x + (y mod 2), max(|dy|, |du|). No bounds test.
inline int32_t iCellDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const int32_t du = (2 * x2 + (y2 & 1)) - (2 * x1 + (y1 & 1));
  const int32_t dy = y2 - y1;
  const int32_t adu = du < 0 ? -du : du;
  const int32_t ady = dy < 0 ? -dy : dy;
  return adu > ady ? adu : ady;
}

// How many cells lie within distance n of a cell that the map edge does not cut.
inline int64_t iDiscCellCount(int64_t n) { return n < 0 ? 0 : 1 + 2 * n * (n + 1); }
