// The map's reset for tests.
#include "map/cell_list.h"
#include "map/hex_map.h"
#include "map/map_view.h"
#include "map/mark_layer.h"

void vResetMapForTest() {
  gHexMap.vClear();
  gMarkLayer.vResetForTest();
  gAllCells.vInitEmpty();
  vInstallMapView(nullptr);
}

namespace {

MMapView* gView = nullptr;

}  // namespace

void vInstallMapView(MMapView* view) { gView = view; }
MMapView* pMapView() { return gView; }
