/*
 * Turns mouse presses on a scroll bar into changes of a position, and keeps the drawn bar in step
 * with it. The view offers a click to its arrows, then the thumb, then the track; the part that
 * takes it polls the mouse until the press is over and writes its id into the event. The matching
 * command handler then works out the new position, and iNotifyWindow tells the parent window and
 * redraws. An event whose code is kScrollEventDone is ignored by the handlers. All parts reach the
 * shared position and range through their view.
 */
#include "ui/scroll_view.h"

#include <algorithm>

#include "platform/draw.h"
#include "platform/draw_context.h"
#include "platform/input.h"
#include "platform/surface.h"
#include "ui/image_pack.h"

namespace {

constexpr int32_t kFirstArrowDelay = 10;  // ticks before an arrow held down repeats
constexpr int32_t kMaxRepeatCount = 0xFFFF;

constexpr int32_t kThumbPicture = 332;
constexpr int32_t kVerticalTrackPicture = 333;
constexpr int32_t kHorizontalTrackPicture = 334;
constexpr int32_t kTrackStep = 8;

struct MMouseState {
  MPoint at;
  bool left = false;
};

// Reads the mouse as it is now, not as the event recorded it; the press loops below depend on this
// to notice movement and release.
MMouseState pReadMouse() {
  MMouseState m;
  bool right = false;
  gMouse.vReadState(m.at.x, m.at.y, m.left, right);
  return m;
}

// The offset of a position along one axis (see pThumbOffset).
int32_t iThumbOffset(int32_t at, int32_t origin, int32_t visible, int32_t extent, int32_t length) {
  // Scales position to track length, rounding to the nearest pixel; 64 bits keep the product from
  // overflowing. With origin 0, 5 of 20 items visible and length 100, the range is 15 and position
  // 5 gives (500 + 7) / 15 = 33.
  const int64_t range = int64_t{extent} - visible - origin;
  if (at <= origin || range <= 0 || length <= 0) return 0;
  if (at >= extent) return length;
  return static_cast<int32_t>(((int64_t{at} - origin) * length + range / 2) / range);
}

// The position an offset along one axis stands for (see pScrollFromThumb).
int32_t iScrollFromThumb(int32_t offset, int32_t origin, int32_t visible, int32_t extent,
                         int32_t length) {
  const int64_t last = int64_t{extent} - visible;
  const int64_t range = last - origin;
  // An empty range has only the origin to offer.
  if (range <= 0 || offset <= 0 || length <= 0) return origin;
  // Rounds to the nearest position, and an offset at or past the end gives the last one. With
  // range 15 and length 84, offset 42 gives (630 + 42) / 84 = 8.
  const int64_t v = offset < length ? origin + (range * offset + length / 2) / length : last;
  return static_cast<int32_t>(std::min(v, last));
}

// Keeps a point of an outline within lo .. hi (hi below lo counts as lo).
int32_t iClampCoord(int32_t v, int32_t lo, int32_t hi) { return std::max(lo, std::min(v, hi)); }

// Drawing the same frame twice with XOR restores the pixels, so each outline must be erased with
// exactly the rectangle it was drawn with. The corners are inclusive, hence the - 1.
void vXorOutline(const MRect& r) {
  vSetLineColours(RASTER_XOR, 15, 0);
  gDrawContext.vBox(r.x, r.y, r.x + r.w - 1, r.y + r.h - 1, BOX_FRAME);
}

// A code or its twin of a second view.
bool bIsCode(int32_t code, int32_t base) {
  // For example, 0xE001 and 0xE101 both count as line down.
  return code == base || code == base + SCROLL_SECOND_VIEW_SHIFT;
}
bool bIsDown(int32_t code) { return bIsCode(code, SCROLL_LINE_DOWN); }
bool bIsUp(int32_t code) { return bIsCode(code, SCROLL_LINE_UP); }
bool bIsPageDown(int32_t code) { return bIsCode(code, SCROLL_PAGE_DOWN); }
bool bIsPageUp(int32_t code) { return bIsCode(code, SCROLL_PAGE_UP); }

}  // namespace

// --- Parts --------------------------------------------------------------------------

bool MScrollArrow::bOnLeftButton(MEvent& event) {
  if (view == nullptr || view->enabled == 0) return false;
  if (!bPointInRect(MPoint(event.x, event.y), rect)) return false;
  int32_t delay = kFirstArrowDelay;
  // The count goes up only after a step has been sent, so the window sees 0 for the first step and
  // 1 for the second.
  repeatCount = 0;
  // The first reading counts even when the button is already up again: a click
  // quicker than the first look at the mouse still steps once.
  for (bool first = true;; first = false) {
    MMouseState m = pReadMouse();
    if (!m.left && !first) break;
    if (!bPointInRect(m.at, rect)) {
      // Off the arrow the press goes on but stops stepping.
      if (pressed != 0) {
        pressed = 0;
        MPointerHiddenScope hidden;
        vDraw();
      }
      event.code = kScrollEventDone;
      // Coming back onto the arrow starts the count again from 0. The delay is not restored, so
      // once a step has been made, stepping resumes at the one-tick rate.
      repeatCount = 0;
      if (!m.left) break;
      vIdleWait();
      continue;
    }
    if (pressed == 0) {
      pressed = 1;
      MPointerHiddenScope hidden;
      vDraw();
    }
    const int32_t noted = iTickCount();
    // The event is filled in afresh on every pass because iNotifyWindow, at the end of the line
    // handler, overwrites its code with kScrollEventDone.
    event.type = EVENT_LEFT_CLICK;
    event.code = static_cast<int32_t>(idWord);
    event.x = m.at.x;
    event.y = m.at.y;
    view->iOnLineCommand(event);
    // Waits out the delay since the step began, but a release ends the wait early so that the
    // arrow lets go promptly.
    while (iTicksSince(iTickCount(), noted) < delay) {
      if (!pReadMouse().left) break;
      vIdleWait();
    }
    delay = 1;
    repeatCount = std::min(repeatCount + 1, kMaxRepeatCount);
    // Only the first pass can get here with the button up; it has then made its single step for a
    // quick click.
    if (!m.left) break;
  }
  pressed = 0;
  {
    MPointerHiddenScope hidden;
    vDraw();
  }
  repeatCount = 0;
  // The view passes this code to iOnLineCommand, where it matches no step: the position stays, the
  // repeat count kept by the view falls to 0 and the window still hears of the release.
  event.code = SCROLL_ARROW_RELEASED;
  return true;
}

void MScrollArrow::vDraw() {
  const int32_t x2 = rect.x + rect.w - 1;
  const int32_t y2 = rect.y + rect.h - 1;
  // Both pictures must be set for either to be used; otherwise the arrow is drawn as a bevelled
  // box in its colour.
  if (normalPicture != -1 && pressedPicture != -1) {
    gWinFramePack.vDrawEntry(pressed != 0 ? pressedPicture : normalPicture, rect.x, rect.y,
                             RASTER_COPY, 23, 16);
    return;
  }
  if (rect.bEmpty()) return;
  vSetLineColours(RASTER_COPY, colour, 0);
  gDrawContext.vBox(rect.x, rect.y, x2, y2, BOX_FILLED);
  vSetLineColours(RASTER_COPY, 0, 0);
  gDrawContext.vBox(rect.x, rect.y, x2, y2, BOX_FRAME);
  // The bevel inside the frame: raised when released, sunken when pressed.
  const MPoint topLeft(rect.x + 1, rect.y + 1);
  const MPoint topRight(x2 - 1, rect.y + 1);
  const MPoint bottomLeft(rect.x + 1, y2 - 1);
  const MPoint bottomRight(x2 - 1, y2 - 1);
  vSetLineColours(RASTER_COPY, pressed != 0 ? 0 : 15, 0);
  gDrawContext.vSolidLine(topLeft, topRight);
  gDrawContext.vSolidLine(topLeft, bottomLeft);
  if (pressed == 0) {
    vSetLineColours(RASTER_COPY, 0, 0);
    gDrawContext.vSolidLine(bottomLeft, bottomRight);
    gDrawContext.vSolidLine(topRight, bottomRight);
  }
}

bool MScrollThumb::bOnLeftButton(MEvent& event) {
  if (view == nullptr || view->enabled == 0 || view->track == nullptr) return false;
  const MRect track = view->track->rect;
  if (track.bEmpty() || !bPointInRect(MPoint(event.x, event.y), rect)) return false;
  const int32_t lowX = track.x;
  const int32_t lowY = track.y;
  // The furthest corner that keeps the whole thumb on the track: with a track 100 high and a thumb
  // of 16, it can move down by 84.
  const int32_t highX = track.x + track.w - rect.w;
  const int32_t highY = track.y + track.h - rect.h;
  MPointerHiddenScope hidden;
  MRect outline = rect;
  vXorOutline(outline);
  MMouseState m = pReadMouse();
  // Remembers where on the thumb it was grabbed so that it does not jump to the pointer. Grabbed 5
  // pixels below its top, it goes to y 65 when the pointer is at 70.
  const MPoint grab(m.at.x - rect.x, m.at.y - rect.y);
  while (m.left) {
    const MRect moved(iClampCoord(m.at.x - grab.x, lowX, highX),
                      iClampCoord(m.at.y - grab.y, lowY, highY), rect.w, rect.h);
    if (moved.x != outline.x || moved.y != outline.y) {
      vXorOutline(outline);  // erase
      outline = moved;
      vXorOutline(outline);
    }
    vIdleWait();
    m = pReadMouse();
  }
  vXorOutline(outline);
  // The new place is handed over in rect, not in the event's point: iOnThumbCommand reads it from
  // there to work out the position.
  rect.x = outline.x;
  rect.y = outline.y;
  event.type = EVENT_LEFT_CLICK;
  event.code = static_cast<int32_t>(idWord);
  return true;
}

void MScrollThumb::vDraw() {
  gWinFramePack.vDrawEntry(kThumbPicture, rect.x, rect.y, RASTER_COPY, 23, 16);
}

bool MScrollTrack::bOnLeftButton(MEvent& event) {
  if (view == nullptr || view->enabled == 0) return false;
  if (!bPointInRect(MPoint(event.x, event.y), rect)) return false;
  for (;;) {
    const MMouseState m = pReadMouse();
    // Leaving the track gives the click up at once, even if the button is still held and the
    // pointer would return.
    if (!bPointInRect(m.at, rect)) return false;
    if (!m.left) {
      event.type = EVENT_LEFT_CLICK;
      event.code = static_cast<int32_t>(idWord);
      event.x = m.at.x;
      event.y = m.at.y;
      return true;
    }
    vIdleWait();
  }
}

void MScrollTrack::vDraw() {
  if (vertical != 0) {
    // No picture starts in the last 8 pixels: for a height of 100 they start at 0, 8 and so on up
    // to 88.
    for (int32_t at = 0; at < rect.h - kTrackStep; at += kTrackStep) {
      gWinFramePack.vDrawEntry(kVerticalTrackPicture, rect.x, rect.y + at, RASTER_COPY, 23, 16);
    }
  } else {
    for (int32_t at = 0; at < rect.w - kTrackStep; at += kTrackStep) {
      gWinFramePack.vDrawEntry(kHorizontalTrackPicture, rect.x + at, rect.y, RASTER_COPY, 23, 16);
    }
  }
}

// --- The view ---------------------------------------------------------------------------

void MScrollViewBase::vReset() {
  // This also unlinks the parts, so a view reset after construction has no arrows, thumb or track
  // until vLinkParts runs again.
  arrows.fill(nullptr);
  thumb = nullptr;
  track = nullptr;
  position = MPoint(0, 0);
  visible = MPoint(0, 0);
  origin = MPoint(0, 0);
  extent = MPoint(0, 0);
  partSize = 16;
  enabled = 1;
}

void MScrollViewBase::vLinkPart(MScrollPart& part, uint32_t id) {
  part.view = this;
  part.idWord = id;
}

MPoint MScrollViewBase::pThumbOffset(const MPoint& at, const MPoint& trackLength) const {
  return MPoint(iThumbOffset(at.x, origin.x, visible.x, extent.x, trackLength.x),
                iThumbOffset(at.y, origin.y, visible.y, extent.y, trackLength.y));
}

MPoint MScrollViewBase::pScrollFromThumb(const MPoint& offset, const MPoint& trackLength) const {
  // With a thumb, the thumb's own size is not travel.
  const int32_t s = thumb != nullptr ? partSize : 0;
  return MPoint(iScrollFromThumb(offset.x, origin.x, visible.x, extent.x, trackLength.x - s),
                iScrollFromThumb(offset.y, origin.y, visible.y, extent.y, trackLength.y - s));
}

void MScrollViewBase::vSetRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  const int32_t s = partSize;
  const auto has = [this](EArrow a) { return arrows[static_cast<size_t>(a)] != nullptr; };
  // t starts as the whole view and loses one part size for each arrow present; what is left is the
  // track. Four vertical arrows in a height of 164 leave 100, starting 32 down.
  MRect t(x, y, w, h);
  for (EArrow a : {ARROW_UP, ARROW_PAGE_UP}) {
    if (has(a)) {
      t.y += s;
      t.h -= s;
    }
  }
  for (EArrow a : {ARROW_DOWN, ARROW_PAGE_DOWN}) {
    if (has(a)) t.h -= s;
  }
  // Grows the view by what the track lacks. A height of 70 with four arrows leaves 6, so the view
  // becomes 80 high and the track 16.
  if (t.h < s) {
    h += s - t.h;
    t.h = s;
  }
  for (EArrow a : {ARROW_LEFT, ARROW_PAGE_LEFT}) {
    if (has(a)) {
      t.x += s;
      t.w -= s;
    }
  }
  for (EArrow a : {ARROW_RIGHT, ARROW_PAGE_RIGHT}) {
    if (has(a)) t.w -= s;
  }
  if (t.w < s) {
    w += s - t.w;
    t.w = s;
  }
  rect = MRect(x, y, w, h);

  if (track != nullptr) {
    // The presence of a left arrow is what marks the bar as horizontal.
    track->vertical = has(ARROW_LEFT) ? 0 : 1;
    track->rect = t;
    if (thumb != nullptr) {
      const MPoint offset = pThumbOffset(position, t.pSize());
      // Centres the thumb on its offset, then keeps it inside the track: on a track of 100, offset
      // 100 would put it at 92 and is held to 84.
      thumb->rect = MRect(iClampCoord(t.x + offset.x - s / 2, t.x, t.x + t.w - s),
                          iClampCoord(t.y + offset.y - s / 2, t.y, t.y + t.h - s), s, s);
    }
  }

  const auto place = [this](EArrow a, int32_t ax, int32_t ay, int32_t aw, int32_t ah) {
    if (MScrollArrow* arrow = arrows[static_cast<size_t>(a)]) arrow->rect = MRect(ax, ay, aw, ah);
  };
  // The line arrows lie outermost and the page arrows next to the track. In a view 164 high at y
  // 0, up is at 0, page-up at 16, the track at 32, page-down at 132 and down at 148.
  const int32_t below = t.y + t.h;
  const int32_t beyond = t.x + t.w;
  place(ARROW_PAGE_DOWN, t.x, below, t.w, s);
  place(ARROW_DOWN, t.x, below + (has(ARROW_PAGE_DOWN) ? s : 0), t.w, s);
  place(ARROW_UP, t.x, y, t.w, s);
  place(ARROW_PAGE_UP, t.x, y + (has(ARROW_UP) ? s : 0), t.w, s);
  place(ARROW_PAGE_RIGHT, beyond, t.y, s, t.h);
  place(ARROW_RIGHT, beyond + (has(ARROW_PAGE_RIGHT) ? s : 0), t.y, s, t.h);
  place(ARROW_LEFT, x, t.y, s, t.h);
  place(ARROW_PAGE_LEFT, x + (has(ARROW_LEFT) ? s : 0), t.y, s, t.h);
}

void MScrollViewBase::vDraw() {
  if (enabled == 0) return;
  // Placing the parts again before drawing moves the thumb to match a position or range that the
  // window has changed directly.
  vSetRect(rect.x, rect.y, rect.w, rect.h);
  bHoldScreen(0);
  if (track != nullptr) {
    track->vDraw();
    // The thumb lies on the track, so it has to be drawn after it.
    if (thumb != nullptr) thumb->vDraw();
  }
  for (MScrollArrow* arrow : arrows) {
    if (arrow != nullptr) arrow->vDraw();
  }
  bHoldScreen(1);
}

bool MScrollViewBase::bOnLeftButton(MEvent& event) {
  if (enabled == 0 || !bPointInRect(MPoint(event.x, event.y), rect)) return false;
  vSetRect(rect.x, rect.y, rect.w, rect.h);
  for (MScrollArrow* arrow : arrows) {
    if (arrow != nullptr && arrow->bOnLeftButton(event)) {
      iOnLineCommand(event);
      return true;
    }
  }
  if (track == nullptr) return false;
  // The thumb is asked before the track because it lies inside the track's rectangle; the other
  // way round, the track would take its clicks.
  if (thumb != nullptr && thumb->bOnLeftButton(event)) {
    iOnThumbCommand(event);
    return true;
  }
  if (track->bOnLeftButton(event)) {
    iOnTrackCommand(event);
    return true;
  }
  return false;
}

int32_t MScrollViewBase::iOnLineCommand(MEvent& event) {
  const int32_t code = event.code;
  if (code == kScrollEventDone) return 1;
  // The largest positions. With 5 of 20 items visible lastY is 15, so a page down from 12 stops
  // there instead of at 17. When everything fits, these can lie below the origin, and the line
  // steps then do nothing.
  const int32_t lastX = extent.x - visible.x;
  const int32_t lastY = extent.y - visible.y;
  if (bIsDown(code)) {
    if (position.y < lastY) ++position.y;
  } else if (bIsUp(code)) {
    if (origin.y < position.y) --position.y;
  } else if (code == SCROLL_LINE_RIGHT) {
    if (position.x < lastX) ++position.x;
  } else if (code == SCROLL_LINE_LEFT) {
    if (origin.x < position.x) --position.x;
  } else if (bIsPageDown(code)) {
    // Never below the origin, also when the range is empty.
    position.y = std::max(origin.y, std::min(position.y + visible.y, lastY));
  } else if (bIsPageUp(code)) {
    position.y = std::max(position.y - visible.y, origin.y);
  } else if (code == SCROLL_PAGE_RIGHT) {
    position.x = std::max(origin.x, std::min(position.x + visible.x, lastX));
  } else if (code == SCROLL_PAGE_LEFT) {
    position.x = std::max(position.x - visible.x, origin.x);
  }
  // The window is told even when the position was already at its limit or the code was no step at
  // all.
  return iNotifyWindow(event);
}

int32_t MScrollViewBase::iOnTrackCommand(MEvent& event) {
  const int32_t code = event.code;
  if (code == kScrollEventDone) return 1;
  const bool trackCode = (code >= SCROLL_TRACK && code <= SCROLL_LIST_TRACK_CLICKED) ||
                         bIsCode(code, SCROLL_TRACK) || bIsCode(code, SCROLL_TRACK_CLICKED);
  if (trackCode) {
    if (track != nullptr) {
      MPoint offset(event.x - track->rect.x, event.y - track->rect.y);
      // Makes the thumb's middle, not its edge, land on the click. A click at 50 on a track of 100
      // becomes 42 of the 84 pixels of travel that pScrollFromThumb counts.
      if (thumb != nullptr) offset = pPointMinusValue(offset, partSize / 2);
      position = pScrollFromThumb(offset, track->rect.pSize());
    }
    return iNotifyWindow(event);
  }
  if (bIsPageDown(code) || bIsPageUp(code) || code == SCROLL_PAGE_RIGHT ||
      code == SCROLL_PAGE_LEFT) {
    // Naming the base class bypasses a derived view's override, so arrowRepeat is left as it was.
    return MScrollViewBase::iOnLineCommand(event);
  }
  return iNotifyWindow(event);
}

int32_t MScrollViewBase::iOnThumbCommand(MEvent& event) {
  const int32_t code = event.code;
  if (code == kScrollEventDone) return 1;
  const bool thumbCode = (code >= SCROLL_THUMB && code <= SCROLL_LIST_THUMB_MOVED) ||
                         bIsCode(code, SCROLL_THUMB) || bIsCode(code, SCROLL_THUMB_MOVED);
  if (thumbCode && track != nullptr && thumb != nullptr) {
    const MPoint offset(thumb->rect.x - track->rect.x, thumb->rect.y - track->rect.y);
    position = pScrollFromThumb(offset, track->rect.pSize());
  }
  return iNotifyWindow(event);
}

int32_t MScrollViewBase::iNotifyWindow(MEvent& event) {
  if (event.code == kScrollEventDone) return 1;
  // The position has been updated by now, so the window's handler can read the new value. It may
  // set the code to kScrollEventDone to prevent the redraw below.
  if (parent != nullptr) parent->vSendCommand(event);
  if (event.code != kScrollEventDone) {
    MDrawingStateScope saved;
    MPointerHiddenScope hidden;
    // The view's rectangle is in the parent's coordinates, so the parent's origin has to be in
    // force while drawing; the scope keeps the drawing state found on entry.
    if (parent != nullptr) parent->vSetDrawingOrigin();
    vDraw();
  }
  event.code = kScrollEventDone;
  return 1;
}

// --- The vertical view ------------------------------------------------------------------

MScrollView::MScrollView() { vLinkParts(); }

// Puts the standard ids back, so ids given through vSetArrow1Id and its fellows must be set after
// this. The four horizontal slots stay null, which makes vSetRect lay out a vertical bar.
void MScrollView::vLinkParts() {
  vLinkPart(downArrow, SCROLL_LINE_DOWN);
  vLinkPart(pageDownArrow, SCROLL_PAGE_DOWN);
  vLinkPart(upArrow, SCROLL_LINE_UP);
  vLinkPart(pageUpArrow, SCROLL_PAGE_UP);
  vLinkPart(thumbPart, SCROLL_THUMB);
  vLinkPart(trackPart, SCROLL_TRACK);
  arrows[ARROW_DOWN] = &downArrow;
  arrows[ARROW_PAGE_DOWN] = &pageDownArrow;
  arrows[ARROW_UP] = &upArrow;
  arrows[ARROW_PAGE_UP] = &pageUpArrow;
  thumb = &thumbPart;
  track = &trackPart;
}

int32_t MScrollView::iOnLineCommand(MEvent& event) {
  const int32_t code = event.code;
  if (bIsDown(code)) {
    // The count has to be stored before the base handler runs, since that is where the window is
    // notified and may read it.
    arrowRepeat = downArrow.repeatCount;
  } else if (bIsUp(code)) {
    arrowRepeat = upArrow.repeatCount;
  } else if (bIsPageDown(code)) {
    arrowRepeat = pageDownArrow.repeatCount;
  } else if (bIsPageUp(code)) {
    arrowRepeat = pageUpArrow.repeatCount;
  } else {
    arrowRepeat = 0;
  }
  return MScrollViewBase::iOnLineCommand(event);
}

int32_t MScrollView::iOnTrackCommand(MEvent& event) {
  // Replaces whatever id the track carried. An axis of 0 sends 0xE009, and 0x100 sends 0xE109,
  // which the base handler accepts as the second view's code.
  event.code = SCROLL_TRACK_CLICKED + axis;
  return MScrollViewBase::iOnTrackCommand(event);
}

int32_t MScrollView::iOnThumbCommand(MEvent& event) {
  event.code = SCROLL_THUMB_MOVED + axis;
  return MScrollViewBase::iOnThumbCommand(event);
}

// --- The list window's view -----------------------------------------------------------

MListScrollView::MListScrollView() { vLinkParts(); }

// Fills only the horizontal slots; having a left arrow makes vSetRect treat the track as
// horizontal.
void MListScrollView::vLinkParts() {
  vLinkPart(rightArrow, SCROLL_LINE_RIGHT);
  vLinkPart(pageRightArrow, SCROLL_PAGE_RIGHT);
  vLinkPart(leftArrow, SCROLL_LINE_LEFT);
  vLinkPart(pageLeftArrow, SCROLL_PAGE_LEFT);
  vLinkPart(thumbPart, SCROLL_THUMB);
  vLinkPart(trackPart, SCROLL_TRACK);
  arrows[ARROW_RIGHT] = &rightArrow;
  arrows[ARROW_PAGE_RIGHT] = &pageRightArrow;
  arrows[ARROW_LEFT] = &leftArrow;
  arrows[ARROW_PAGE_LEFT] = &pageLeftArrow;
  thumb = &thumbPart;
  track = &trackPart;
}

int32_t MListScrollView::iOnLineCommand(MEvent& event) {
  switch (event.code) {
    case SCROLL_LINE_RIGHT: arrowRepeat = rightArrow.repeatCount; break;
    case SCROLL_LINE_LEFT: arrowRepeat = leftArrow.repeatCount; break;
    case SCROLL_PAGE_RIGHT: arrowRepeat = pageRightArrow.repeatCount; break;
    case SCROLL_PAGE_LEFT: arrowRepeat = pageLeftArrow.repeatCount; break;
    // Also reached by the release code, so the count returns to 0 when an arrow is let go.
    default: arrowRepeat = 0; break;
  }
  return MScrollViewBase::iOnLineCommand(event);
}

int32_t MListScrollView::iOnTrackCommand(MEvent& event) {
  // A fixed code: unlike the vertical view, this one does not add its axis.
  event.code = SCROLL_LIST_TRACK_CLICKED;
  return MScrollViewBase::iOnTrackCommand(event);
}

int32_t MListScrollView::iOnThumbCommand(MEvent& event) {
  // This code lies in the range the base handler accepts, so the position is still taken from
  // where the thumb was dropped.
  event.code = SCROLL_LIST_THUMB_MOVED;
  return MScrollViewBase::iOnThumbCommand(event);
}
