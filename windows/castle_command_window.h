// The castle command window: the castle the player clicked on the map, its
// commanders, and the parts onto which he drags a commander to send him out as a
// unit, to trade or to recruit. The map window gives it its castle, opens and
// closes it and asks whether it is busy; the player's house turn gives it the
// capital.
#pragma once

#include <cstdint>

#include "ui/window.h"
#include "world/handles.h"

class MCastleCommandWindow : public MWindow {
 public:
  // Ignored for a none or unused castle.
  void vSetCastle(const MCastleHandle& castle);
  MCastleHandle pCastle() const;
  // Opens the window on its castle, or redraws it when it is shown.
  void vOpen() override;
  void vClose() override;
  void vResetSelection();
  // A command of the window is in progress: the map leaves castle clicks alone.
  bool bBusy() const;
  int32_t iSetBusy();

  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }

  // The castle of a test forgotten.
  void vResetForTest() { castle = MCastleHandle(); }

 private:
  MCastleHandle castle;
};

extern MCastleCommandWindow gCastleCommandWindow;
