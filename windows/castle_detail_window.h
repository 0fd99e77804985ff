// The castle detail window: one castle's stores, people and defences.
#pragma once

#include "ui/window.h"

class MCastleDetailWindow : public MWindow {
 public:
  void vClose() override;

  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
};

extern MCastleDetailWindow gCastleDetailWindow;
