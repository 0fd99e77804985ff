// The map's answers to the world database, and the reset for tests.
#include "map/cell_list.h"
#include "map/hex_map.h"
#include "map/map_units.h"
#include "map/map_view.h"
#include "map/map_world.h"
#include "map/mark_layer.h"
#include "world/map_facts.h"

namespace {

class MHexMapFacts : public MMapFacts {
 public:
  bool bIsOutside(const MPoint& cell) const override { return !bCellInside(cell); }
  bool bAdjacent(const MPoint& a, const MPoint& b) const override { return gHexMap.bAdjacent(a, b); }
  int32_t iDistance(const MPoint& a, const MPoint& b) const override { return gHexMap.iDistance(a, b); }
  int32_t iRegion(const MPoint& cell) const override { return gHexMap.iRegion(cell); }
  bool bCellFlooded(const MPoint& cell) const override { return gHexMap.bCellFlooded(cell); }
  bool bCellSnow(const MPoint& cell) const override { return gHexMap.bCellSnow(cell); }
  int32_t iMarkBits(const MPoint& cell, int32_t mask) const override { return gMarkLayer.iCell(cell, mask); }
};

const MHexMapFacts kMapFacts;

}  // namespace

void vInstallMapFactsForWorld() { vInstallMapFacts(&kMapFacts); }

void vResetMapForTest() {
  gHexMap.vClear();
  gMarkLayer.vResetForTest();
  gAllCells.vInitEmpty();
  vInstallMapUnitFacts(nullptr);
  vInstallMapView(nullptr);
  vInstallCastleScale(nullptr);
}
