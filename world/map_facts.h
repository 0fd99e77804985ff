// What the world database asks of the strategic map. The map layer sits above this
// one; it installs its answers at start-up. Until then every cell answers as a cell
// outside the map would.
#pragma once

#include <cstdint>

#include "platform/geometry.h"

class MMapFacts {
 public:
  virtual ~MMapFacts() = default;
  virtual bool bIsOutside(const MPoint& cell) const;
  virtual bool bAdjacent(const MPoint& a, const MPoint& b) const;
  // 0 when either cell is outside the map.
  virtual int32_t iDistance(const MPoint& a, const MPoint& b) const;
  // Region 0..11 of the cell, -1 for none or outside.
  virtual int32_t iRegion(const MPoint& cell) const;
  virtual bool bCellFlooded(const MPoint& cell) const;
  virtual bool bCellSnow(const MPoint& cell) const;
  // The movement-cost search layer's value of the cell under the mask; below 4094
  // under the mask 0xFFF means that the current search reached the cell.
  virtual int32_t iMarkBits(const MPoint& cell, int32_t mask) const;
};

// Installs the map's answers; nullptr goes back to the outside-only answers. The
// object must outlive its use.
void vInstallMapFacts(const MMapFacts* facts);
const MMapFacts& gMapFacts();
