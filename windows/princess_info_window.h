// The princess window "姫情報": a princess's age, father and husband.
#pragma once

#include "ui/window.h"

class MPrincessInfoWindow : public MWindow {
 public:
  void vClose() override;

  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
};

extern MPrincessInfoWindow gPrincessInfoWindow;
