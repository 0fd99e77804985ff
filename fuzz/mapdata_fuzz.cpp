// The map's two readers: the map data file (one terrain byte per cell) and the
// map-cell section of saves and scenarios (8 bytes per cell). The input is tried
// as it stands (only the exact sizes are taken), then spread over both files so
// that every stored value reaches the accessors, the cost rules and a search.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "map/cell_list.h"
#include "map/hex_map.h"
#include "map/mark_layer.h"

namespace {

std::vector<uint8_t> vSpread(const uint8_t* data, size_t size, size_t length) {
  std::vector<uint8_t> out(length, 0);
  if (size == 0) return out;
  for (size_t i = 0; i < length; ++i) out[i] = data[i % size];
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gHexMap.vClear();
  gHexMap.iParseTerrain(std::span<const uint8_t>(data, size));
  gHexMap.iParseCellSection(std::span<const uint8_t>(data, size));

  const std::vector<uint8_t> terrain = vSpread(data, size, kTerrainFileBytes);
  const std::vector<uint8_t> section = vSpread(data, size, kCellSectionBytes);
  if (gHexMap.iParseTerrain(terrain) != MAPFILE_OK) __builtin_trap();
  if (gHexMap.iParseCellSection(section) != MAPFILE_OK) __builtin_trap();

  // Every field is kept as read, so the section comes back byte for byte, but for
  // the high bytes of the two numbers, which are written as 0.
  std::vector<uint8_t> written(kCellSectionBytes);
  gHexMap.vWriteCellSection(std::span<uint8_t, kCellSectionBytes>(written.data(), kCellSectionBytes));
  std::vector<uint8_t> expected = section;
  for (size_t i = 0; i < expected.size(); i += 8) expected[i + 5] = expected[i + 7] = 0;
  if (written != expected) __builtin_trap();

  int32_t sum = 0;
  for (int32_t i = 0; i < kMapCells; ++i) {
    const MPoint c = ptCellOfIndex(i);
    sum += gHexMap.iCellKind(c) + gHexMap.iMoveCost(c) + gHexMap.iRegion(c) + gHexMap.iCastleNo(c);
    sum += gHexMap.iTerrainTextIdAt(c) + gHexMap.iFeatureTextIdAt(c) + gHexMap.iRegionTextIdAt(c);
    sum += gHexMap.bIsPassable(c) + gHexMap.bIsWaterKind(c) + gHexMap.bCanBuildTown(c);
    sum += gHexMap.sTerrainNameAt(c)[0] + gHexMap.sFeatureNameAt(c)[0] + gHexMap.sRegionNameAt(c)[0];
  }
  const MPoint from(static_cast<int32_t>(section[0] % kMapWidth), static_cast<int32_t>(section[1] % kMapHeight));
  const MPoint to(static_cast<int32_t>(section[2] % kMapWidth), static_cast<int32_t>(section[3] % kMapHeight));
  gMarkLayer.bSearchPath(from, to, false);
  sum += gMarkLayer.iCell(from, 0xFFFF);
  MList list(64);
  sum += list.iPickAllMatching(PICK_RECLAIM | PICK_NOT_WATER, MHouseHandle(), -1);
  return sum == INT32_MIN ? 1 : 0;
}
