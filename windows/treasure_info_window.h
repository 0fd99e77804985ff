// The treasure information window: one treasure's kind, grade and holder.
#pragma once

#include "ui/window.h"

class MTreasureInfoWindow : public MWindow {
 public:
  void vClose() override;

  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
};

extern MTreasureInfoWindow gTreasureInfoWindow;
