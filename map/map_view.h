// What the map model asks of the strategic map window. The window installs itself
// here when it is created; until then, and in tests without a fake, no cell is on
// screen and redraw requests go nowhere.
#pragma once

#include "platform/geometry.h"

class MMapView {
 public:
  virtual ~MMapView() = default;
  // The cell's 64 x 48 picture area overlaps the visible part of the window.
  virtual bool bCellOnScreen(MPoint cell) const = 0;
  // Draws one cell again with everything that stands on it.
  virtual void vDrawCell(MPoint cell) = 0;
  // Draws the whole window again at once (after castles changed hands or a house
  // fell, when more than a few cells change colour).
  virtual void vRedrawWhole() {}
};

// Installs the window; nullptr removes it. The object must outlive its use.
void vInstallMapView(MMapView* view);
MMapView* pMapView();
