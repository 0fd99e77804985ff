// The princess information window: one princess's family and marriage, opened from
// the commander and princess lists and the commander window.
#pragma once

#include "ui/window.h"
#include "world/handles.h"

class MPrincessInfoWindow : public MWindow {
 public:
  void vSetPrincess(const MCommanderHandle& princess);
  // Opens the window, or redraws it when it is shown.
  void vOpen() override;
  void vClose() override;

  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
};

extern MPrincessInfoWindow gPrincessInfoWindow;
