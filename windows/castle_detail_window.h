// The castle detail window: one castle's stocks and this month's account, opened
// from the castle list and the castle command window.
#pragma once

#include "ui/window.h"
#include "world/handles.h"

class MCastleDetailWindow : public MWindow {
 public:
  void vSetCastle(const MCastleHandle& castle);
  // Opens the window on its castle, or redraws it when it is shown.
  void vOpen() override;
  void vClose() override;

  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
};

extern MCastleDetailWindow gCastleDetailWindow;
