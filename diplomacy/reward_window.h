// The reward window "賞罰": the player gives or takes treasures and court ranks and
// pays his retainers. It is prepared for one commander and then run modally.
#pragma once

#include <cstdint>

#include "ui/window.h"
#include "world/handles.h"

class MRewardWindow : public MWindow {
 public:
  // Prepares the window for the commander (possibly none); false when it cannot be
  // used now, and then it is not opened.
  bool bSetCommander(const MCommanderHandle& commander);

  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }
};

extern MRewardWindow gRewardWindow;

// The reward window run modally from the castle command window, with the commander
// preset (the none commander for none).
int32_t iRunRewardWindow(const MCommanderHandle& commander);
