// The cost tables and the cheap cell tests of movement, on stored cells, shared by
// the map's cost operations and the search's inner loop.
#pragma once

#include <array>
#include <cstdint>

#include "map/hex_map.h"

// Cost of entering a cell by its terrain code; -1 is impassable. Code 35 has no
// class and costs nothing.
inline constexpr std::array<int8_t, 36> kTerrainMoveCost = {
    2,  2,  -1, 4,  3,  6,  5,                          // sea, lake, mountains, hills, plain, marsh, beach
    3,  3,  3,  3,  3,  3,  3,  3,                      // bays
    3,  -1, 2,                                          // horse ground, palace, estuary
    2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,          // roads
    2,  2,  2,                                          // bridges, main castle
    2,  2,  2,                                          // big towns
    0,
};

// Cost of a feature that replaces the terrain's; 0 marks features whose terrain
// cost applies instead.
inline constexpr std::array<int8_t, 74> kFeatureMoveCost = [] {
  std::array<int8_t, 74> t{};
  const auto fill = [&t](int first, int last, int8_t cost) {
    for (int i = first; i <= last; ++i) t[static_cast<size_t>(i)] = cost;
  };
  fill(0, 0, 3);    // field
  fill(1, 3, 6);    // paddies
  fill(4, 6, 2);    // towns
  fill(7, 7, 3);    // port
  fill(14, 14, 2);  // village
  fill(15, 24, 8);  // rivers and shallows, tamed or not
  fill(25, 34, 5);
  fill(35, 44, 8);
  fill(45, 54, 5);
  fill(55, 58, 8);
  fill(59, 62, 5);
  fill(63, 66, 8);
  fill(67, 70, 5);
  fill(71, 71, 2);  // branch castle
  fill(73, 73, 2);  // barrier
  return t;
}();

inline bool bTerrainIsWater(int32_t terrain) {
  return terrain == TERRAIN_SEA || terrain == TERRAIN_LAKE ||
         (terrain >= TERRAIN_BAY_FIRST && terrain <= TERRAIN_BAY_LAST) || terrain == TERRAIN_ESTUARY;
}

inline int32_t iStoredTerrainMoveCost(const MHexCell& c) {
  if ((c.flags & CELL_BLOCKED) != 0) return kImpassable;
  const int32_t terrain = iStoredTerrain(c);
  if (terrain < 0) return kImpassable;
  const int32_t cost = kTerrainMoveCost[static_cast<size_t>(terrain)];
  return cost < 0 ? kImpassable : cost;
}

// Features without a cost of their own take the terrain's: none, forest, smithy,
// gold mines, church, embankment, and a stored code beyond the table.
inline bool bFeatureKeepsTerrainCost(int32_t feature) {
  return feature < 0 || (feature >= FEATURE_FOREST && feature <= FEATURE_CHURCH) ||
         feature == FEATURE_EMBANKMENT || feature > FEATURE_LAST;
}

inline int32_t iCellMoveCost(const MHexCell& c) {
  if ((c.flags & CELL_BLOCKED) != 0) return kImpassable;
  const int32_t terrain = iStoredTerrain(c);
  const int32_t feature = iStoredFeature(c);
  int32_t cost = 2;  // a road costs 2 whatever lies on it
  if (terrain < TERRAIN_ROAD_FIRST || terrain > TERRAIN_ROAD_LAST) {
    cost = bFeatureKeepsTerrainCost(feature) ? iStoredTerrainMoveCost(c)
                                             : kFeatureMoveCost[static_cast<size_t>(feature)];
  }
  // Snow spares rivers and shallows, on a road as anywhere else.
  if (cost == kImpassable || (c.flags & CELL_SNOW) == 0) return cost;
  const int32_t featureClass = iFeatureClassOf(feature);
  const bool riverLike = featureClass >= FCLASS_TAMED_RIVER && featureClass <= FCLASS_SHALLOWS;
  return riverLike ? cost : cost + 2;
}

// The zone-of-control test of the map, with a shortcut: only a main castle or a
// cell with a unit on it can hold anything hostile.
bool bHostileAdjacentFast(const MHexMap& map, int32_t x, int32_t y, const MUnitHandle& unit);
