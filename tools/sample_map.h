// The strategic map of the sample installation: an island country of 176 x 151
// cells with coasts, rivers, plains, hills, mountains, roads, paddies, towns and
// villages, twelve regions and the 64 castles with their lands. The castles sit
// under their fixed points of the overview map, ports lie on the fixed port sites
// and gold mines on the fixed mine sites. The same map
// is built every time (fixed seed).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "map/map_geometry.h"
#include "platform/geometry.h"
#include "tools/pack_writer.h"

namespace zmtools {

constexpr int32_t kSampleCastles = 64;
// The imperial palace's cell.
constexpr int32_t kPalaceX = 72;
constexpr int32_t kPalaceY = 72;
inline MPoint ptPalaceCell() { return MPoint(kPalaceX, kPalaceY); }

struct MSampleMap {
  // Per cell, in the map files' order (column by column).
  std::array<int8_t, kMapCells> terrain{};
  std::array<int16_t, kMapCells> feature{};
  std::array<uint8_t, kMapCells> castleNo{};
  // The cell flags: the region in bits 12..15 (0xF000 for none).
  std::array<uint16_t, kMapCells> flags{};
  // Per castle id - 1: its cell, its region and the defence it starts with (its
  // lands reach as far as the scale that defence gives).
  std::array<MPoint, kSampleCastles> castleCell{};
  std::array<int32_t, kSampleCastles> castleRegion{};
  std::array<int32_t, kSampleCastles> castleDefence{};

  int32_t iTerrain(int32_t x, int32_t y) const { return terrain[static_cast<size_t>(iCellIndex(x, y))]; }
};

// Built once and kept.
const MSampleMap& pSampleMap();

// "C:MAPDATA.KDX": one signed terrain byte per cell.
MBytes pBuildMapData(const MSampleMap& map);

// "C:Mainmap.kdx": the landscape picture in 353 strips of 32 x 2432 pixels, drawn
// cell by cell from the terrain, with the marks of the map tile pack for what the
// map window draws no tile of its own for (palace and big towns).
constexpr int32_t kMainMapWidth = 11296;
constexpr int32_t kMainMapHeight = 2432;
constexpr int32_t kMainMapStrips = 353;
MBytes pBuildMainMapPicture(const MSampleMap& map, std::span<const MPicture> mapTiles);

}  // namespace zmtools
