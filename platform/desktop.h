// The window stack and the event loop: keeps opened containers in stacking order,
// sends activation events when the top window changes, redraws what a closed window
// uncovers, offers clicks and keys from the top down until one takes them or a modal
// window stops the search, sends a tick to every window once per tick, advances the
// random generator once per poll, and carries one posted command between windows.
#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/geometry.h"

class MDesktop {
 public:
  void vOpen(MContainer* window);
  void vClose(MContainer* window);
  void vBringToFront(MContainer* window);
  bool bAreaHidden(MContainer* window, MBounds bounds);
  void vRedrawAbove(const MRect& rect, MContainer* window);
  void vRedrawArea(const MRect& rect);
  void vRedrawWindowPart(MContainer* window, const MRect& rect);
  bool bAreaOverlapped(const MRect& rect, MContainer* window);
  bool bWindowOverlapped(MContainer* window);

  bool bPostCommand(int32_t senderId, int32_t targetId, int32_t value, void* data);
  bool bFetchCommand(int32_t id, int32_t& sender, int32_t& value, void*& data);

  void vWaitEvent(MEvent& event);
  bool bPollEvent(MEvent& event);
  bool bPollMouse(MEvent& event);
  bool bPollKey(MEvent& event);
  bool bPollTick(MEvent& event);

  // The windows from the top down (nullptr past the bottom).
  MContainer* pTop() const { return top; }
  static MContainer* pBelow(const MContainer* window);
  static MContainer* pAbove(const MContainer* window);

  MContainer* top = nullptr;
  int32_t nextTick = 0;
  int32_t randomSwitch = 1;
  int32_t senderId = 0;
  int32_t targetId = -1;
  int32_t value = 0;
  void* data = nullptr;
};

extern MDesktop gDesktop;

void vResetDesktopForTest();
