// What the strategic map window asks of the windows that are built after it: the
// castle command window, the unit information window and the unit chooser. Until
// those exist the plain object below answers: nothing is shown, nothing opens. A
// later window installs its own object; tests install recording ones.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "world/handles.h"

class MUnitList;

class MMapWindowLinks {
 public:
  virtual ~MMapWindowLinks() = default;

  // --- Castle command window ---
  virtual bool bCastleWindowShown() { return false; }
  virtual bool bCastleWindowBusy() { return false; }
  // Marks it busy and closes it (a unit's orders take the screen).
  virtual void vSetCastleWindowBusyAndClose() {}
  // Clears its selection, gives it the castle and opens it.
  virtual void vOpenCastleWindow(const MCastleHandle& castle) { (void)castle; }
  // Opens it again with its last castle.
  virtual void vReopenCastleWindow() {}
  // The castle it shows; none when it shows none.
  virtual MCastleHandle pCastleWindowCastle() { return MCastleHandle(); }

  // --- Unit information window ---
  virtual bool bUnitInfoShown() { return false; }
  virtual MUnitHandle pUnitInfoUnit() { return MUnitHandle(); }
  // Gives it the unit and opens (or redraws) it.
  virtual void vShowUnitInfo(const MUnitHandle& unit) { (void)unit; }
  // Makes it follow the map and opens it.
  virtual void vOpenUnitInfoFollowing() {}
  virtual void vCloseUnitInfo() {}

  // --- Unit chooser: the player picks one of the listed units; none when cancelled ---
  virtual MUnitHandle pChooseUnit(MUnitList& units) {
    (void)units;
    return MUnitHandle();
  }
};

// Installs the object the map window calls (nullptr: the plain one again). The
// object must outlive its use.
void vInstallMapWindowLinks(MMapWindowLinks* links);
MMapWindowLinks& rMapWindowLinks();
