// The event picture window, the scene's still-picture box and the two-commander
// dialog as the event scenes use them. Those windows come with their own part of
// the game; until they are linked in, the scenes reach them through this small
// interface, whose quiet default shows nothing and, asked to choose between two
// commanders, takes the second (as the dialog does when no player takes part).
#pragma once

#include <cstdint>

#include "world/handles.h"

class MEventPictures {
 public:
  virtual ~MEventPictures() = default;
  virtual void vSetBackground(int32_t /*picture*/) {}
  virtual void vCloseBackground() {}
  virtual void vShowStill(int32_t /*picture*/) {}
  virtual void vHideStill() {}
  virtual void vDeleteStill() {}
  virtual MCommanderHandle pAskCommander(const MCommanderHandle& /*first*/, const MCommanderHandle& second) {
    return second;
  }
};

// nullptr puts the quiet one back. The object must outlive its use.
void vInstallEventPictures(MEventPictures* pictures);
MEventPictures& rEventPictures();
