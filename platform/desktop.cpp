#include "platform/desktop.h"

#include <vector>

#include "platform/draw.h"
#include "platform/draw_context.h"
#include "platform/input.h"
#include "platform/surface.h"
#include "platform/util.h"

MDesktop gDesktop;

// Marks the time the desktop spends inside window code. Closed windows that asked to
// be deleted are deleted when the outermost scope ends, by which time no handler of
// theirs can still be running.
class MDispatchScope {
 public:
  MDispatchScope() { ++gDesktop.dispatchDepth; }
  ~MDispatchScope() {
    if (--gDesktop.dispatchDepth == 0) gDesktop.vDeletePending();
  }
  MDispatchScope(const MDispatchScope&) = delete;
  MDispatchScope& operator=(const MDispatchScope&) = delete;
};

namespace {

constexpr int32_t kNoTarget = -1;
constexpr int32_t kNoComponentCode = 0xFFFF;

MRect pWindowRect(const MContainer* window) { return pRectMoved(window->rect, window->origin); }

bool bAlwaysOnTop(const MContainer* window) {
  return (window->flags & CONTAINER_ALWAYS_ON_TOP) != 0;
}

void vSendStateEvent(MContainer* window, int32_t type) {
  MEvent event;
  event.type = type;
  event.tick = iTickCount();
  window->vSendCommand(event);
}

}  // namespace

// --- Stack links -------------------------------------------------------------------

MContainer* MDesktop::pBelow(const MContainer* window) {
  return static_cast<MContainer*>(window->next);
}

MContainer* MDesktop::pAbove(const MContainer* window) {
  return static_cast<MContainer*>(window->previous);
}

MContainer* MDesktop::pBottom() const {
  MContainer* bottom = top;
  while (bottom != nullptr && pBelow(bottom) != nullptr) bottom = pBelow(bottom);
  return bottom;
}

bool MDesktop::bOnStack(const MContainer* window) const {
  if (window == nullptr) return false;
  for (const MContainer* w = top; w != nullptr; w = pBelow(w)) {
    if (w == window) return true;
  }
  return false;
}

void MDesktop::vUnlink(MContainer* window) {
  MContainer* above = pAbove(window);
  MContainer* below = pBelow(window);
  if (above != nullptr) {
    above->next = below;
  } else {
    top = below;
  }
  if (below != nullptr) below->previous = above;
  window->previous = nullptr;
  window->next = nullptr;
}

// Puts a window that is off the stack directly below the lowest member of the
// always-on-top group at the top of the stack.
void MDesktop::vInsertBelowAlwaysOnTop(MContainer* window) {
  MContainer* lowest = top;
  while (pBelow(lowest) != nullptr && bAlwaysOnTop(pBelow(lowest))) lowest = pBelow(lowest);
  MContainer* below = pBelow(lowest);
  window->previous = lowest;
  window->next = below;
  if (below != nullptr) below->previous = window;
  lowest->next = window;
}

// --- Opening, closing, raising -----------------------------------------------------------

void MDesktop::vOpen(MContainer* window) {
  if (window == nullptr) return;
  if (bOnStack(window)) {
    vBringToFront(window);
    return;
  }
  MDispatchScope dispatch;
  MDrawingStateScope saved;
  // Opened again before its deferred deletion ran: it lives on until its next close.
  vCancelDeletion(window);

  if (top != nullptr && bAlwaysOnTop(top) && !bAlwaysOnTop(window)) {
    vInsertBelowAlwaysOnTop(window);
    vRedrawArea(pWindowRect(window));
    return;
  }

  MContainer* oldTop = top;
  window->previous = nullptr;
  window->next = oldTop;
  if (oldTop != nullptr) {
    oldTop->previous = window;
    oldTop->flags &= ~CONTAINER_TOP;
  }
  top = window;
  window->flags |= CONTAINER_TOP;
  // The stack is complete before any handler runs, so a handler may change it.
  if (oldTop != nullptr) vSendStateEvent(oldTop, EVENT_DEACTIVATED);
  vSendStateEvent(window, EVENT_ACTIVATED);
  if (bOnStack(window)) window->vDraw();
}

void MDesktop::vClose(MContainer* window) {
  if (!bOnStack(window)) return;
  MDispatchScope dispatch;
  const bool wasTop = window == top;
  // Off the stack first: a handler of the events below that closes the window again
  // then finds nothing to do.
  vUnlink(window);
  const bool redraw = (window->flags & CONTAINER_NO_REDRAW_ON_CLOSE) == 0;
  if (!wasTop) {
    if (redraw) vRedrawArea(pWindowRect(window));
    return;
  }
  window->flags &= ~CONTAINER_TOP;
  vSendStateEvent(window, EVENT_DEACTIVATED);
  if (redraw) vRedrawArea(pWindowRect(window));
  if (top != nullptr && (top->flags & CONTAINER_TOP) == 0) {
    top->flags |= CONTAINER_TOP;
    vSendStateEvent(top, EVENT_ACTIVATED);
  }
}

void MDesktop::vBringToFront(MContainer* window) {
  if (top == nullptr || window == top || !bOnStack(window)) return;
  MDispatchScope dispatch;
  if (bAlwaysOnTop(top) && !bAlwaysOnTop(window)) {
    // It can rise no higher than the always-on-top group.
    vUnlink(window);
    vInsertBelowAlwaysOnTop(window);
    vRedrawArea(pWindowRect(window));
    return;
  }
  const bool overlapped = bWindowOverlapped(window);
  MContainer* oldTop = top;
  vUnlink(window);
  window->next = oldTop;
  oldTop->previous = window;
  top = window;
  oldTop->flags &= ~CONTAINER_TOP;
  window->flags |= CONTAINER_TOP;
  vSendStateEvent(oldTop, EVENT_DEACTIVATED);
  vSendStateEvent(window, EVENT_ACTIVATED);
  // A window nothing covered already shows all of itself.
  if (overlapped && bOnStack(window)) window->vDraw();
}

// --- Coverage and redrawing ------------------------------------------------------------

bool MDesktop::bAreaHidden(MContainer* window, MBounds b) {
  if (b.bZero()) return true;
  for (MContainer* w = window != nullptr ? pAbove(window) : pBottom(); w != nullptr;
       w = pAbove(w)) {
    const MRect rect = pWindowRect(w);
    if (rect.bEmpty()) continue;
    const MBounds cover(rect);
    if (bBoundsInside(b, cover)) return true;
    const MBounds i = pBoundsIntersection(b, cover);
    if (i.bZero()) continue;
    // Only a cover that takes a whole strip off one edge shrinks the area; any
    // other leaves it as it is, so the area may be redrawn although it is covered.
    if (i.x1 == b.x1 && i.y1 == b.y1) {
      if (i.x2 == b.x2) {
        b.y1 = i.y2 + 1;
        continue;
      }
      if (i.y2 == b.y2) {
        b.x1 = i.x2 + 1;
        continue;
      }
    }
    if (i.x2 == b.x2 && i.y2 == b.y2) {
      if (i.x1 == b.x1) {
        b.y2 = i.y1 - 1;
      } else if (i.y1 == b.y1) {
        b.x2 = i.x1 - 1;
      }
    }
  }
  return b.bZero();
}

void MDesktop::vRedrawAbove(const MRect& rect, MContainer* window) {
  MDispatchScope dispatch;
  MDrawingStateScope saved;
  // Taken before drawing: a window's paint handler may change the stack.
  std::vector<MContainer*> windows;
  for (MContainer* w = window != nullptr ? pAbove(window) : pBottom(); w != nullptr;
       w = pAbove(w)) {
    windows.push_back(w);
  }
  for (MContainer* w : windows) {
    if (!bOnStack(w)) continue;
    const MRect part = pRectIntersection(rect, pWindowRect(w));
    if (part.bEmpty()) continue;
    if (bAreaHidden(w, MBounds(part))) continue;
    w->vSetClip(part);
    w->vDraw();
  }
}

void MDesktop::vRedrawArea(const MRect& rect) {
  if (rect.bEmpty()) return;
  MDispatchScope dispatch;
  MPointerHiddenScope hidden;
  // Clearing first is needed only where no window will paint over it; a covered
  // area is left alone so that it does not flicker.
  if (!bAreaHidden(nullptr, MBounds(rect))) {
    gDrawContext.vSetOrigin(0, 0);
    gDrawContext.vSetClip(gDrawContext.screen);
    vSetLineColours(RASTER_COPY, 0, 0);
    gDrawContext.vBox(MBounds(rect), BOX_FILLED);
  }
  vRedrawAbove(rect, nullptr);
}

void MDesktop::vRedrawWindowPart(MContainer* window, const MRect& rect) {
  if (!bOnStack(window)) return;
  MDispatchScope dispatch;
  const MRect part = pRectMoved(rect, window->origin);
  if (!bAreaHidden(window, MBounds(part))) {
    window->vSetClip(part);
    window->vDraw();
  }
  if (window != top && bOnStack(window)) vRedrawAbove(part, window);
}

bool MDesktop::bAreaOverlapped(const MRect& rect, MContainer* window) {
  for (MContainer* w = window != nullptr ? pAbove(window) : top; w != nullptr;
       w = window != nullptr ? pAbove(w) : pBelow(w)) {
    if (!pRectIntersection(rect, pWindowRect(w)).bEmpty()) return true;
  }
  return false;
}

bool MDesktop::bWindowOverlapped(MContainer* window) {
  return bAreaOverlapped(pWindowRect(window), window);
}

// --- Posted commands ---------------------------------------------------------------------

bool MDesktop::bPostCommand(int32_t sender, int32_t target, int32_t v, void* d) {
  senderId = sender;
  targetId = target;
  value = v;
  data = d;
  MDispatchScope dispatch;
  std::vector<MContainer*> windows;
  for (MContainer* w = top; w != nullptr; w = pBelow(w)) {
    if (static_cast<int32_t>(w->iCommandId()) == target) windows.push_back(w);
  }
  for (MContainer* w : windows) {
    if (!bOnStack(w)) continue;
    MEvent event;
    event.type = EVENT_COMMAND;
    event.code = v;
    event.tick = iTickCount();
    w->vSendCommand(event);
  }
  return !windows.empty();
}

bool MDesktop::bFetchCommand(int32_t id, int32_t& sender, int32_t& v, void*& d) {
  if (targetId == kNoTarget || targetId != id) return false;
  sender = senderId;
  v = value;
  d = data;
  targetId = kNoTarget;
  return true;
}

// --- Event loop ---------------------------------------------------------------------------

void MDesktop::vWaitEvent(MEvent& event) {
  MDrawingStateScope saved;
  while (!bPollEvent(event)) {
    if (gMouseButtons != 0 || gKeyQueue.count != 0) {
      // A poll hands a held button or a queued key to the windows.
      vIdleWait();
      continue;
    }
    // Every poll the quiet wait passes over would have found nothing and drawn its
    // random number: those numbers are drawn here, so the game goes on as if each
    // millisecond had been polled.
    const uint64_t skipped = iQuietWait();
    if (randomSwitch != 0) {
      for (uint64_t i = 0; i < skipped; ++i) iRandomNext();
    }
  }
}

bool MDesktop::bPollEvent(MEvent& event) {
  MDispatchScope dispatch;
  if (randomSwitch != 0) iRandomNext();
  event.type = EVENT_NONE;
  return bPollMouse(event) || bPollKey(event) || bPollTick(event);
}

namespace {

// Serves the window: its drawing origin, and the pointer relative to it.
void vServe(MContainer* window, const MPoint& mouseScreen, MEvent& event) {
  window->vSetDrawingOrigin();
  event.x = mouseScreen.x - gMouseOrigin.x;
  event.y = mouseScreen.y - gMouseOrigin.y;
}

}  // namespace

bool MDesktop::bPollMouse(MEvent& event) {
  int32_t x = 0;
  int32_t y = 0;
  bool left = false;
  bool right = false;
  gMouse.vReadState(x, y, left, right);
  mouseScreen = MPoint(x + gMouseOrigin.x, y + gMouseOrigin.y);
  event.code = kNoComponentCode;
  if (!left && !right) return false;

  MDispatchScope dispatch;
  event.tick = iTickCount();
  for (MContainer* w = top; w != nullptr; w = pBelow(w)) {
    if (left) {
      vServe(w, mouseScreen, event);
      event.type = EVENT_LEFT_CLICK;
      if (w->bOnLeftButton(event)) {
        w->vSendCommand(event);
        return true;
      }
    }
    if (right) {
      vServe(w, mouseScreen, event);
      event.type = EVENT_RIGHT_CLICK;
      if (w->bOnRightButton(event)) {
        w->vSendCommand(event);
        return true;
      }
    }
    if ((w->flags & CONTAINER_MODAL) != 0) return false;
  }
  return false;
}

bool MDesktop::bPollKey(MEvent& event) {
  const int32_t key = gKeyboard.iKeyIfAny();
  if (key == 0) return false;
  MDispatchScope dispatch;
  event.type = EVENT_KEY;
  event.code = key;
  event.tick = iTickCount();
  for (MContainer* w = top; w != nullptr; w = pBelow(w)) {
    vServe(w, mouseScreen, event);
    if (w->bOnKey(event)) {
      w->vSendCommand(event);
      return true;
    }
    if ((w->flags & CONTAINER_MODAL) != 0) return false;
  }
  return false;
}

bool MDesktop::bPollTick(MEvent& event) {
  const int32_t now = iTickCount();
  if (iTicksSince(now, nextTick) < 0) return false;
  nextTick = now + 1;
  MDispatchScope dispatch;
  // Every window gets the tick once, whatever the handlers do to the stack meanwhile.
  std::vector<MContainer*> windows;
  for (MContainer* w = top; w != nullptr; w = pBelow(w)) windows.push_back(w);
  event.type = EVENT_TICK;
  event.code = 0;
  event.tick = now;
  for (MContainer* w : windows) {
    if (!bOnStack(w)) continue;
    vServe(w, mouseScreen, event);
    event.type = EVENT_TICK;
    event.code = 0;
    event.tick = now;
    w->iOnIdle(event);
  }
  return true;
}

// --- Deferred deletion ----------------------------------------------------------------------

bool MDesktop::bDeletionPending(const MContainer* window) const {
  for (const MContainer* w = pendingDelete; w != nullptr; w = w->nextPendingDelete) {
    if (w == window) return true;
  }
  return false;
}

void MDesktop::vDeleteClosedWindow(MContainer* window) {
  if (window == nullptr || bDeletionPending(window)) return;
  if (dispatchDepth == 0) {
    delete window;
    return;
  }
  window->nextPendingDelete = pendingDelete;
  pendingDelete = window;
}

void MDesktop::vDeletePending() {
  // A destructor may close further windows; they are deleted at once (no dispatch
  // runs here) or join the list, which is emptied until nothing is left.
  while (pendingDelete != nullptr) {
    MContainer* window = pendingDelete;
    pendingDelete = window->nextPendingDelete;
    window->nextPendingDelete = nullptr;
    delete window;
  }
}

void MDesktop::vCancelDeletion(MContainer* window) {
  for (MContainer** link = &pendingDelete; *link != nullptr; link = &(*link)->nextPendingDelete) {
    if (*link == window) {
      *link = window->nextPendingDelete;
      window->nextPendingDelete = nullptr;
      return;
    }
  }
}

void MDesktop::vForget(MContainer* window) {
  if (bOnStack(window)) {
    const bool wasTop = window == top;
    vUnlink(window);
    if (wasTop && top != nullptr) top->flags |= CONTAINER_TOP;
  }
  vCancelDeletion(window);
}

void vResetDesktopForTest() {
  // Windows still stacked belong to the test that opened them; they only leave.
  for (MContainer* w = gDesktop.top; w != nullptr;) {
    MContainer* below = MDesktop::pBelow(w);
    w->previous = nullptr;
    w->next = nullptr;
    w->flags &= ~(CONTAINER_TOP | CONTAINER_SHOWN);
    w = below;
  }
  gDesktop.top = nullptr;
  gDesktop.dispatchDepth = 0;
  while (gDesktop.pendingDelete != nullptr) {
    MContainer* window = gDesktop.pendingDelete;
    gDesktop.pendingDelete = window->nextPendingDelete;
    window->nextPendingDelete = nullptr;
    delete window;
  }
  gDesktop.nextTick = 0;
  gDesktop.randomSwitch = 1;
  gDesktop.senderId = 0;
  gDesktop.targetId = -1;
  gDesktop.value = 0;
  gDesktop.data = nullptr;
  gDesktop.mouseScreen = MPoint();
}
