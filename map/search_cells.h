// What the map's searches read of a cell, shared by the cost layer's search and the
// goal-directed search for agents: where each of the four steps leads, and the
// cost and kind of a stored cell worked out once from the movement rules.
#pragma once

#include <cstdint>

#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/movement_rules.h"

namespace search_cells {

// Where a step in each direction leads, for even and for odd rows: the column and
// row change, and the change of the cell index for a step that stays on the map.
constexpr int32_t kStepDx[2][4] = {{0, -1, -1, 0}, {1, 0, 0, 1}};
constexpr int32_t kStepDy[4] = {-1, -1, 1, 1};
constexpr int32_t kStepDelta[2][4] = {
    {-1, -kMapHeight - 1, -kMapHeight + 1, 1},
    {kMapHeight - 1, -1, 1, kMapHeight + 1},
};

// What the search asks of a stored pair of terrain and feature, worked out once
// from the movement rules themselves: the cost of entering (without and with
// snow), and whether the cell is water or a port.
struct MCellKind {
  uint8_t cost = 0;
  uint8_t snowCost = 0;
  bool water = false;
  bool port = false;
  // For the zone of control's step test (MHexMap::bCanStepBetween): a beach or a
  // port joins land and water; otherwise both cells must be of the water kinds
  // (MHexMap::bIsWaterKind) or both not.
  bool joins = false;
  bool waterKind = false;
};

class MCellKinds {
 public:
  static constexpr uint8_t kNoEntry = 0xFF;

  MCellKinds() {
    for (uint32_t t = 0; t < kTerrains; ++t) {
      for (uint32_t f = 0; f < kFeatures; ++f) {
        MHexCell c;
        c.terrain = static_cast<int32_t>(t) + TERRAIN_NONE;
        c.feature = static_cast<int32_t>(f) + FEATURE_NONE;
        MCellKind& kind = kinds[t * kFeatures + f];
        kind.cost = uNarrow(iCellMoveCost(c));
        c.flags = CELL_SNOW;
        kind.snowCost = uNarrow(iCellMoveCost(c));
        kind.water = bTerrainIsWater(iStoredTerrain(c));
        kind.port = iStoredFeature(c) == FEATURE_PORT;
        kind.joins = kind.port || iStoredTerrain(c) == TERRAIN_BEACH;
        const int32_t featureClass = iFeatureClassOf(iStoredFeature(c));
        const int32_t terrainClass = iTerrainClassOf(iStoredTerrain(c));
        const int32_t cellKind =
            featureClass >= 0 ? KIND_FEATURE_BASE + featureClass : (terrainClass >= 0 ? terrainClass : KIND_PLAIN);
        kind.waterKind = cellKind == KIND_SEA || cellKind == KIND_LAKE || cellKind == KIND_BAY ||
                         cellKind == KIND_ESTUARY || cellKind == KIND_PORT;
      }
    }
  }

  // Codes outside the stored ranges read as none, as everywhere else.
  const MCellKind& rOf(const MHexCell& c) const {
    const uint32_t t = static_cast<uint32_t>(c.terrain - TERRAIN_NONE);
    const uint32_t f = static_cast<uint32_t>(c.feature - FEATURE_NONE);
    return kinds[(t < kTerrains ? t : 0) * kFeatures + (f < kFeatures ? f : 0)];
  }

  // The cost of entering a cell of this kind; kImpassable when it cannot be entered.
  static int32_t iMoveCost(const MHexCell& c, const MCellKind& kind) {
    if ((c.flags & CELL_BLOCKED) != 0) return kImpassable;
    const uint8_t cost = (c.flags & CELL_SNOW) != 0 ? kind.snowCost : kind.cost;
    return cost == kNoEntry ? kImpassable : cost;
  }

 private:
  static constexpr uint32_t kTerrains = TERRAIN_LAST - TERRAIN_NONE + 1;
  static constexpr uint32_t kFeatures = FEATURE_STORED_MAX - FEATURE_NONE + 1;

  static uint8_t uNarrow(int32_t cost) {
    return cost >= 0 && cost < kNoEntry ? static_cast<uint8_t>(cost) : kNoEntry;
  }

  MCellKind kinds[kTerrains * kFeatures];
};

inline const MCellKinds& rCellKinds() {
  static const MCellKinds kinds;
  return kinds;
}

}  // namespace search_cells
