// What it costs to enter a cell, whether a unit may stand on it, step between two
// cells or enter a cell from where it stands, and the zone of control.
#include "map/hex_map.h"
#include "units/unit.h"
#include "world/world.h"
#include "map/movement_rules.h"
#include "platform/util.h"

int32_t MHexMap::iTerrainMoveCost(MPoint cell) const {
  const MHexCell* c = pCell(cell);
  return c != nullptr ? iStoredTerrainMoveCost(*c) : kImpassable;
}

// A road costs 2 whatever lies on it; a feature with a cost of its own replaces the
// terrain's (a river through mountains costs 8); snow adds 2 except on
// rivers and shallows.
int32_t MHexMap::iMoveCost(MPoint cell) const {
  const MHexCell* c = pCell(cell);
  return c != nullptr ? iCellMoveCost(*c) : kImpassable;
}

// Whether a unit may stand on the cell on land or in a harbour.
bool MHexMap::bIsPassable(MPoint cell) const {
  const MHexCell* c = pCell(cell);
  if (c == nullptr || (c->flags & CELL_BLOCKED) != 0) return false;
  const int32_t terrain = iStoredTerrain(*c);
  switch (terrain) {
    case TERRAIN_NONE:
    case TERRAIN_SEA:
    case TERRAIN_LAKE:
    case TERRAIN_MOUNTAINS:
    case TERRAIN_PALACE:
    case TERRAIN_ESTUARY:
    case TERRAIN_MAIN_CASTLE:
      return false;
    default:
      break;
  }
  if (terrain >= TERRAIN_BAY_FIRST && terrain <= TERRAIN_BAY_LAST) return iStoredFeature(*c) == FEATURE_PORT;
  return true;
}

bool MHexMap::bIsWater(MPoint cell) const { return bCellInside(cell) && bTerrainIsWater(iTerrain(cell)); }

bool MHexMap::bIsWaterKind(MPoint cell) const {
  if (!bCellInside(cell)) return false;
  switch (iCellKind(cell)) {
    case KIND_SEA:
    case KIND_LAKE:
    case KIND_BAY:
    case KIND_ESTUARY:
    case KIND_PORT:
      return true;
    default:
      return false;
  }
}

// Adjacency for the command checks, encounters and zones: a beach or a port joins
// land and water.
bool MHexMap::bCanStepBetween(MPoint a, MPoint b) const {
  if (!bCellInside(a) || !bCellInside(b) || !bAdjacent(a, b)) return false;
  if (bIsBeach(a) || bIsBeach(b) || bIsPort(a) || bIsPort(b)) return true;
  return bIsWaterKind(a) == bIsWaterKind(b);
}

// A unit passes between water and land only where one of the two cells holds a port.
bool MHexMap::bUnitCanEnter(MPoint cell, MUnitHandle unit) const {
  if (!bCellInside(cell) || bIsBlocked(cell) || iMoveCost(cell) == kImpassable) return false;
  if (unit.bIsNone() || !unit->bIsValid()) return true;
  const MPoint from = unit->ptPosition();
  if (bIsPort(from) || bIsPort(cell)) return true;
  return bIsWater(from) == bIsWater(cell);
}

bool MHexMap::bHostileAt(MPoint cell, MUnitHandle unit, int32_t options) const {
  if (unit.bIsNone()) return false;
  const MCastleHandle castle = pCastleOnCell(cell);
  if (!castle.bIsNone() && unit->bEnemyCastle(castle)) return true;
  const MUnitHandle other = pUnitAt(cell, options);
  return !other.bIsNone() && unit->bEnemyUnit(other);
}

bool MHexMap::bHostileAdjacent(MPoint cell, MUnitHandle unit) const {
  if (!bCellInside(cell) || unit.bIsNone()) return false;
  for (int32_t dir = 0; dir < 4; ++dir) {
    MPoint m = cell;
    if (!bStepCell(m, dir)) continue;
    if (bCanStepBetween(cell, m) && bHostileAt(m, unit, UNIT_ARMY_OR_NAVY)) return true;
  }
  return false;
}

bool bHostileAdjacentFast(const MHexMap& map, int32_t x, int32_t y, const MUnitHandle& unit) {
  if (unit.bIsNone()) return false;
  for (int32_t dir = 0; dir < 4; ++dir) {
    int32_t mx = x;
    int32_t my = y;
    if (!bStepCell(mx, my, dir)) continue;
    const MHexCell& c = map.rCell(iCellIndex(mx, my));
    if (iStoredTerrain(c) != TERRAIN_MAIN_CASTLE && (c.flags & CELL_UNIT) == 0) continue;
    const MPoint cell(x, y);
    const MPoint m(mx, my);
    if (map.bCanStepBetween(cell, m) && map.bHostileAt(m, unit, MHexMap::UNIT_ARMY_OR_NAVY)) return true;
  }
  return false;
}

int32_t MHexMap::iRandomStep(MPoint& point, bool allowOccupied) const {
  if (!bCellInside(point)) return -1;
  int32_t dir = iRandomBelow(4);
  for (int32_t tries = 0; tries < 4; ++tries) {
    MPoint n = point;
    if (bStepCell(n, dir) && bIsPassable(n) && (allowOccupied || pUnitAt(n, UNIT_NOT_AGENT).bIsNone())) {
      point = n;
      return dir;
    }
    dir = (dir + 1) % 4;
  }
  return -1;
}
