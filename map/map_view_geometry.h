// Geometry shared by every view of the strategic map (the map window, the mini-map,
// the overview map, the cell information window): how big a cell's picture is, where
// it lies on the whole map picture and which cell a map pixel belongs to. Pure
// arithmetic; the views add their own origin and top bar.
#pragma once

#include <cstdint>

#include "map/map_geometry.h"
#include "platform/geometry.h"

// The window framework keeps the same three sizes as points (gMapCellCount,
// gMapCellSize, gMapPixelSize in ui/window.h) for the usable screen's limits; these
// are the map views' own constants.
constexpr int32_t kMapCellPixelWidth = 64;
constexpr int32_t kMapCellPixelHeight = 32;
// The bar along the top of the map window; the map area starts below it.
constexpr int32_t gTopBarHeight = 32;

// The whole map picture: odd rows stick out half a cell, rows are half a cell apart.
constexpr int32_t kMapPictureWidth = kMapWidth * 64 + 32;          // 11296
constexpr int32_t kMapPictureHeight = (kMapHeight - 1) * 16 + 32;  // 2432
// The landscape picture file is cut into vertical strips 32 pixels wide.
constexpr int32_t kMapStripWidth = 32;
constexpr int32_t kMapStripCount = kMapPictureWidth / kMapStripWidth;  // 353
constexpr int64_t kMapStripBytes = int64_t{kMapStripWidth} * kMapPictureHeight;
constexpr int64_t kMapPictureBytes = kMapStripBytes * kMapStripCount;  // 27,471,872

// Map pixel of the top-left corner of cell (x, y)'s picture: rows are 16 pixels
// apart and odd rows sit half a cell to the right, so the diamonds interlock.
inline MPoint ptCellToMapPixel(int32_t x, int32_t y) { return MPoint(64 * x + ((y & 1) ? 32 : 0), 16 * y); }
inline MPoint ptCellToMapPixel(MPoint cell) { return ptCellToMapPixel(cell.x, cell.y); }

// The cell whose diamond holds map pixel (X, Y); a coordinate outside the map
// becomes -1 on its own. The added 64 * 176 keeps the dividends positive so that
// the truncating division rounds down for the pixels left of and above the map.
inline MPoint ptMapPixelToCell(int32_t X, int32_t Y) {
  const int32_t e = (X + 2 * Y - 32 + 64 * kMapWidth) / 64 - kMapWidth;
  const int32_t a = (X - 2 * Y - 32 + 64 * kMapWidth) / 64 - kMapWidth;
  const int32_t s = e + a;
  int32_t column = (s % 2 == 0) ? s / 2 : (s + 1) / 2;
  int32_t row = e - a - 1;
  if (column < 0 || column >= kMapWidth) column = -1;
  if (row < 0 || row >= kMapHeight) row = -1;
  return MPoint(column, row);
}

// Byte offset of map pixel (X, Y) in the strip file: strip after strip from the left,
// row after row within a strip, 32 bytes per row.
inline int64_t iMapPictureOffset(int32_t X, int32_t Y) {
  return (int64_t{X / kMapStripWidth} * kMapPictureHeight + Y) * kMapStripWidth + X % kMapStripWidth;
}
