// The biography window "武将列伝": two lines of a person's history.
#pragma once

#include "ui/window.h"

class MBiographyWindow : public MWindow {
 public:
  void vClose() override;

  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
};

extern MBiographyWindow gBiographyWindow;
