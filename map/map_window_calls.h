// What the overview, the mini-map and the cell information window ask of the
// strategic map window and of its hover tip. Those come with the map window itself;
// until it installs itself here every call does nothing, and tests install
// recording fakes.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "world/handles.h"

class MMapWindowCalls {
 public:
  virtual ~MMapWindowCalls() = default;
  virtual bool bShown() { return false; }
  // The map pixel at the window's top-left corner, and the window's size.
  virtual MPoint ptOrigin() { return MPoint(0, 0); }
  virtual MPoint ptSize() { return MPoint(0, 0); }
  virtual int32_t iScrollToCell(MPoint /*cell*/) { return 0; }
  virtual void vCentreOnUnit(MUnitHandle /*unit*/) {}
  virtual void vCentreOnCastle(MCastleHandle /*castle*/) {}
  virtual void vFlashCell(MPoint /*cell*/) {}
  // Where the cell's picture lies on the screen.
  virtual MPoint ptCellToScreen(MPoint /*cell*/) { return MPoint(-1, -1); }
  // Draws the map window's part under a screen rectangle again.
  virtual void vRedrawScreenPart(const MRect& /*screenRect*/) {}
  // Draws the whole map window again (after units were created).
  virtual void vRedraw() {}
};

class MHoverTipCalls {
 public:
  virtual ~MHoverTipCalls() = default;
  virtual void vRequestCastle(MCastleHandle /*castle*/) {}
  virtual void vRequestHouse(MHouseHandle /*house*/) {}
  virtual void vRequestUnit(MUnitHandle /*unit*/) {}
  virtual void vHide() {}
};

// Never null: the installed calls, or ones that do nothing.
MMapWindowCalls& rMapWindowCalls();
void vInstallMapWindowCalls(MMapWindowCalls* calls);
MHoverTipCalls& rHoverTipCalls();
void vInstallHoverTipCalls(MHoverTipCalls* calls);
