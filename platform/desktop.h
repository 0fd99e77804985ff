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
  MContainer* pBottom() const;
  static MContainer* pBelow(const MContainer* window);
  static MContainer* pAbove(const MContainer* window);
  bool bOnStack(const MContainer* window) const;

  // A window closed with flag 0x1000 is deleted at once when no event dispatch is
  // running; otherwise its handler (or the handler of a window that ran it modally)
  // may still be on the call stack, so the deletion waits until the outermost
  // dispatch has returned.
  void vDeleteClosedWindow(MContainer* window);
  bool bDeletionPending(const MContainer* window) const;
  bool bDispatching() const { return dispatchDepth > 0; }
  // Called by a container's destructor: takes it off the stack and out of the
  // pending deletions without events or redrawing.
  void vForget(MContainer* window);

  MContainer* top = nullptr;
  int32_t nextTick = 0;
  int32_t randomSwitch = 1;
  int32_t senderId = 0;
  int32_t targetId = -1;
  int32_t value = 0;
  void* data = nullptr;

  // Nesting of event dispatch into windows (polls, activation, posted commands,
  // redrawing); deletions wait while it is above 0.
  int32_t dispatchDepth = 0;
  MContainer* pendingDelete = nullptr;
  // Where the pointer was (in screen coordinates) at the mouse read of the current
  // poll; key and tick events give it relative to each window without reading the
  // mouse again, which would take further messages out of the queue.
  MPoint mouseScreen;

 private:
  friend class MDispatchScope;
  void vUnlink(MContainer* window);
  void vInsertBelowAlwaysOnTop(MContainer* window);
  void vDeletePending();
  void vCancelDeletion(MContainer* window);
};

extern MDesktop gDesktop;

void vResetDesktopForTest();
