// The map's two readers: the map data file (one terrain byte per cell) and the
// map-cell section of saves and scenarios (8 bytes per cell). Whole files are
// large, so an input is a window of a map: a cell number (16 bits, little-endian),
// then per cell its terrain byte and its 8 section bytes, for the cells from that
// one on (wrapping at the end of the map). Outside the window the map is mountain,
// which no search crosses, so each input costs about the same. Both files are read
// whole with the window in them; the input as it stands is also offered to both
// readers, which take only their exact sizes. The accessors, the cost rules, a
// search and the picks then read the stored values of the window.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "map/cell_list.h"
#include "map/hex_map.h"
#include "map/mark_layer.h"

namespace {

constexpr size_t kCellBytes = 9;
constexpr int32_t kLargestWindow = 1024;
constexpr uint8_t kBaseTerrain = TERRAIN_MOUNTAINS;
// No flags, no feature (-1), no castle, no zone.
constexpr uint8_t kBaseSection[8] = {0, 0, 0xFF, 0xFF, 0, 0, 0, 0};

// Kept from one input to the next: no input allocates a map's worth of bytes. The
// window of the last input is put back to the base before the next one is laid in.
struct MFuzzMap {
  std::vector<uint8_t> terrain = std::vector<uint8_t>(kTerrainFileBytes, kBaseTerrain);
  std::vector<uint8_t> section = std::vector<uint8_t>(kCellSectionBytes);
  std::vector<uint8_t> written = std::vector<uint8_t>(kCellSectionBytes);
  int32_t windowStart = 0;
  int32_t windowCells = 0;

  MFuzzMap() {
    for (size_t i = 0; i < section.size(); i += 8) std::memcpy(&section[i], kBaseSection, 8);
  }

  void vSetCell(int32_t cell, uint8_t t, const uint8_t* s) {
    terrain[static_cast<size_t>(cell)] = t;
    std::memcpy(&section[static_cast<size_t>(cell) * 8], s, 8);
  }
};

MFuzzMap& rState() {
  static MFuzzMap state;
  return state;
}

void vCheck(bool condition) {
  if (!condition) __builtin_trap();
}

int32_t iReadCell(MPoint c) {
  int32_t sum = gHexMap.iCellKind(c) + gHexMap.iMoveCost(c) + gHexMap.iRegion(c) + gHexMap.iCastleNo(c);
  sum += gHexMap.iTerrainTextIdAt(c) + gHexMap.iFeatureTextIdAt(c) + gHexMap.iRegionTextIdAt(c);
  sum += gHexMap.bIsPassable(c) + gHexMap.bIsWaterKind(c) + gHexMap.bCanBuildTown(c);
  sum += gHexMap.sTerrainNameAt(c)[0] + gHexMap.sFeatureNameAt(c)[0] + gHexMap.sRegionNameAt(c)[0];
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MFuzzMap& state = rState();
  gHexMap.iParseTerrain(std::span<const uint8_t>(data, size));
  gHexMap.iParseCellSection(std::span<const uint8_t>(data, size));
  if (size < 2) return 0;

  for (int32_t k = 0; k < state.windowCells; ++k) {
    state.vSetCell((state.windowStart + k) % kMapCells, kBaseTerrain, kBaseSection);
  }
  state.windowStart = (data[0] | data[1] << 8) % kMapCells;
  state.windowCells = static_cast<int32_t>(std::min<size_t>((size - 2) / kCellBytes, kLargestWindow));
  for (int32_t k = 0; k < state.windowCells; ++k) {
    const uint8_t* cell = data + 2 + static_cast<size_t>(k) * kCellBytes;
    state.vSetCell((state.windowStart + k) % kMapCells, cell[0], cell + 1);
  }
  vCheck(gHexMap.iParseTerrain(state.terrain) == MAPFILE_OK);
  vCheck(gHexMap.iParseCellSection(state.section) == MAPFILE_OK);

  // Every field is kept as read, so the section comes back byte for byte, but for
  // the high bytes of the two numbers, which are written as 0.
  gHexMap.vWriteCellSection(std::span<uint8_t, kCellSectionBytes>(state.written.data(), kCellSectionBytes));
  int32_t sum = 0;
  for (int32_t k = 0; k < state.windowCells; ++k) {
    const int32_t cell = (state.windowStart + k) % kMapCells;
    const uint8_t* in = &state.section[static_cast<size_t>(cell) * 8];
    const uint8_t* out = &state.written[static_cast<size_t>(cell) * 8];
    vCheck(std::memcmp(in, out, 5) == 0 && out[5] == 0 && out[6] == in[6] && out[7] == 0);
    if (k < 256) sum += iReadCell(ptCellOfIndex(cell));
  }

  // A path search between two cells near each other (the walk of a unit), from the
  // window's first cell, and the picks' cell filters around it.
  const MPoint from = ptCellOfIndex(state.windowStart);
  const MPoint to(std::min(from.x + data[0] % 4, kMapWidth - 1), std::min(from.y + data[1] % 8, kMapHeight - 1));
  gMarkLayer.bSearchPath(from, to, false);
  sum += gMarkLayer.iCell(from, 0xFFFF);
  MList list(64);
  sum += list.iPickInMarkedArea(PICK_RECLAIM | PICK_NOT_WATER, MHouseHandle(), -1);
  sum += list.iPickWithinDistance(from.x, from.y, 3, PICK_RECLAIM | PICK_NOT_WATER, -1, MHouseHandle(), -1);
  return sum == INT32_MIN ? 1 : 0;
}
