/*
 * Paints a window's frame, title strip and client fill, and runs the mouse loops that move or
 * resize it. Painting is relative to the window, while the title-bar drags draw in screen
 * coordinates inside an MDrawingStateScope. Each drag loop keeps control until the left button is
 * up, erasing the XOR outline at its old place and drawing it at the new one. A new place or size
 * is applied after the loop, with the window taken off the desktop and put back. The world
 * interaction word is shared state that each drag changes and then restores.
 */
#include "ui/window_frame.h"

#include <algorithm>
#include <cstring>

#include "platform/desktop.h"
#include "platform/draw.h"
#include "platform/draw_context.h"
#include "platform/input.h"
#include "platform/surface.h"
#include "ui/image_pack.h"
#include "ui/ui_hooks.h"
#include "ui/window.h"

namespace {

constexpr int32_t kPartSize = 16;
constexpr uint32_t kDragInteraction = 0x0002;


void vDrawPiece(int32_t n, int32_t x, int32_t y) {
  gWinFramePack.iDrawEntry(n, x, y, RASTER_TRANSPARENT, kActiveTitleColour, kFrameBackground);
}

// The rubber band is drawn in XOR, so drawing it again at the same place erases it.
void vDrawOutline(const MRect& r) {
  if (r.w <= 0 || r.h <= 0) return;
  // The box takes inclusive corners, hence the - 1: x 8 with width 16 covers columns 8 to 23.
  gDrawContext.vBox(r.x, r.y, r.x + r.w - 1, r.y + r.h - 1, BOX_FRAME);
}

struct MScreenPointer {
  MPoint point;
  bool left = false;
};

// The pointer in screen (surface) coordinates; pumps one message.
MScreenPointer pReadScreenPointer() {
  MScreenPointer read;
  bool right = false;
  vReadMouseButtons(read.point.x, read.point.y, read.left, right);
  return read;
}

// The whole client area as the drawing target, with the origin at its corner.
void vDrawOnWholeScreen() {
  gDrawContext.vSetOrigin(0, 0);
  gDrawContext.vSetClip(gDrawContext.screen);
  vSetLineColours(RASTER_XOR, kRubberBandColour, 0);
}

// Takes a window off the desktop and puts it back, so that the area it left and its
// new place are drawn once.
template <typename Change>
void vReplaceOnDesktop(MContainer* window, Change change) {
  MHeldScreenUpdates hold;
  // The window must leave the desktop while it still has its old rectangle, since that is the area
  // to be uncovered; the change therefore runs between closing and opening.
  gDesktop.vClose(window);
  change();
  gDesktop.vOpen(window);
}

}  // namespace

// --- The frame ------------------------------------------------------------------------------

int32_t MWindow::iDrawFrame() {
  const MRect savedClip = gDrawContext.clip;
  MHeldScreenUpdates hold;
  const int32_t w = rect.w;
  const int32_t h = rect.h;
  if (iFrameKind() != 0) {
    const int32_t far = kFramePieceSize;
    // Edges start after the first corner and may run past the far one: at width 100 the last piece
    // starts at 96, while the right corner starts at 92. The corners are drawn last so that they
    // lie on top of this overlap.
    for (int32_t x = far; x < w; x += kFramePieceSize) {
      vDrawPiece(FRAME_TOP, x, 0);
      vDrawPiece(FRAME_BOTTOM, x, h - far);
    }
    for (int32_t y = far; y < h; y += kFramePieceSize) {
      vDrawPiece(FRAME_LEFT, 0, y);
      vDrawPiece(FRAME_RIGHT, w - far, y);
    }
    vDrawPiece(FRAME_TOP_LEFT, 0, 0);
    vDrawPiece(FRAME_TOP_RIGHT, w - far, 0);
    vDrawPiece(FRAME_BOTTOM_LEFT, 0, h - far);
    vDrawPiece(FRAME_BOTTOM_RIGHT, w - far, h - far);
  }
  if (bHasTitleBar()) {
    // The clip is in surface coordinates, so the origin is added here although the strip is drawn
    // at 0, 0. Intersecting with the saved clip cuts a long title at the window's edge without
    // painting outside the area being redrawn.
    const MRect plate(gDrawContext.origin.x, gDrawContext.origin.y, w, kTitleBarHeight);
    gDrawContext.vSetClip(pRectIntersection(plate, savedClip));
    const bool active = bIsTopWindow();
    gWinFramePack.iDrawStrip(active ? FRAME_TITLE_ACTIVE : FRAME_TITLE_INACTIVE, 0, 0, w,
                             RASTER_TRANSPARENT);
    if (title != gEmptyText) {
      gDrawContext.textPos = MPoint(8, 4);
      gDrawContext.vSetTextColours(active ? kActiveTitleColour : kInactiveTitleColour,
                                   kFrameBackground, RASTER_TRANSPARENT);
      gDrawContext.vPrintChars(title, static_cast<int32_t>(std::strlen(title)));
    }
    gDrawContext.vSetClip(savedClip);
  }
  return 0;
}

int32_t MWindow::iFillClient() {
  const int32_t b = iBorderWidth();
  // A title bar replaces the top border instead of adding to it. With a border of 4, a 200 by 100
  // window with a title bar is filled from (4, 24) to (195, 95).
  const int32_t top = bHasTitleBar() ? kTitleBarHeight : b;
  const int32_t w = rect.w - 2 * b;
  const int32_t h = rect.h - b - top;
  if (w <= 0 || h <= 0) return 0;
  vSetLineColours(RASTER_COPY, windowColour, kFrameBackground);
  gDrawContext.vBox(b, top, b + w - 1, top + h - 1, BOX_FILLED);
  return 1;
}

void MWindow::vDrawTextBox(const MRect& box, const char* text, int32_t x, int32_t y,
                           int32_t colour) {
  // An empty box skips only the fill; the text is still printed.
  if (box.w > 0 && box.h > 0) {
    vSetLineColours(RASTER_COPY, windowColour, kFrameBackground);
    gDrawContext.vBox(box.x, box.y, box.x + box.w - 1, box.y + box.h - 1, BOX_FILLED);
  }
  if (text == nullptr || text == gEmptyText) return;
  // A colour of -1 keeps the current text colours, and an x of -1 keeps the current text position,
  // in which case y is ignored too.
  if (colour != -1) gDrawContext.vSetTextColours(colour, windowColour, RASTER_TRANSPARENT);
  if (x != -1) gDrawContext.textPos = MPoint(x, y);
  gDrawContext.vPrintChars(text, static_cast<int32_t>(std::strlen(text)));
}

// --- Close box ------------------------------------------------------------------------------

MCloseBox::MCloseBox(uint32_t id, const MRect& r) : MButton(id & kCommandIdMask, r) {
  state = BUTTON_SHOWN;
}

bool MCloseBox::bOnLeftButton(MEvent& event) {
  // A hidden box declines the click instead of consuming it.
  if (!bShown()) return false;
  return MButton::bOnLeftButton(event);
}

void MCloseBox::vDrawState(int32_t pressed) {
  if (!bShown()) return;
  MHeldScreenUpdates hold;
  gWinFramePack.iDrawEntry(pressed != 0 ? FRAME_CLOSE_BOX_PRESSED : FRAME_CLOSE_BOX, rect.x, rect.y,
                           RASTER_COPY, kActiveTitleColour, kFrameBackground);
}

// --- Zoom button ------------------------------------------------------------------------------

void MTitleZoomButton::vPlace() {
  const MWindow* window = dynamic_cast<const MWindow*>(parent);
  if (window == nullptr) return;
  const int32_t border = window->iBorderWidth();
  // The inset serves both axes: at width 200 and border 4 the button lies at (178, 6), and without
  // a border at (184, 0).
  const int32_t inset = border != 0 ? border + 2 : 0;
  vSetRect(window->rect.w - inset - kPartSize, inset, kPartSize, kPartSize);
}

void MTitleZoomButton::vDrawState(int32_t pressed) {
  // Resizing changes the window's width without moving this button, so its place is worked out
  // again at each draw.
  vPlace();
  MImageButton::vDrawState(pressed);
}

// --- Moving a window ------------------------------------------------------------------------

bool MWindowDragBar::bOnLeftButton(MEvent& event) {
  if (!bPointInRect(MPoint(event.x, event.y), rect)) return false;
  MContainer* window = parent;
  if (window == nullptr || bControlCovered(*this)) return false;

  MRect outline(window->origin, window->rect.pSize());
  MPoint position = outline.pPos();
  const uint32_t savedInteraction = iWorldInteractionWord();
  {
    // This scope must end before the window is reopened, or the desktop would paint with the XOR
    // colours and the whole-screen clip.
    MDrawingStateScope saved;
    vDrawOnWholeScreen();
    vSetWorldInteractionWord(0);
    if (bSiegeWindowShown()) vSetSiegeSelecting(0);

    vDrawOutline(outline);
    // The drag starts where the button went down; reading the mouse here would take
    // the next message and could start it from a later position.
    const MPoint start = pPointPlusPoint(window->pAbsoluteRect().pPos(), MPoint(event.x, event.y));
    // The offset keeps the grabbed point under the pointer. With the window at (40, 30) and a
    // press at (100, 40) it is (-60, -10), so a pointer at (109, 45) gives (49, 35), snapped to
    // (48, 35).
    const MPoint offset = pPointMinusPoint(outline.pPos(), start);
    MPoint last = start;
    MScreenPointer pointer = pReadScreenPointer();
    while (pointer.left) {
      if (pointer.point != last) {
        vDrawOutline(outline);
        position = pSnapWindowPosition(pPointPlusPoint(pointer.point, offset), MPoint(), MPoint(), 0);
        outline = MRect(position, outline.pSize());
        vDrawOutline(outline);
        last = pointer.point;
      }
      vIdleWait();
      pointer = pReadScreenPointer();
    }
    vDrawOutline(outline);
  }
  // If the pointer never moved, the position is still the unsnapped origin. Snapping here puts x
  // on the 8-pixel grid in that case too: 43 becomes 40.
  position = pSnapWindowPosition(position, MPoint(), MPoint(), 0);
  if (position != window->origin) {
    vReplaceOnDesktop(window, [&] { window->origin = position; });
  }

  // The saved bits are merged in, not assigned, so bits that were set during the drag survive.
  vSetWorldInteractionWord(iWorldInteractionWord() | savedInteraction);
  if (bSiegeWindowShown()) vSetSiegeSelecting(1);
  event.code = WINDOW_COMMAND_DRAG;
  return true;
}

// --- Resizing a window ------------------------------------------------------------------------

bool MTitleSizeButton::bOnLeftButton(MEvent& event) {
  if (!bShown() || !bPointInRect(MPoint(event.x, event.y), rect)) return false;
  MContainer* window = parent;
  if (window == nullptr || bControlCovered(*this)) return false;

  MRect outline(window->origin, window->rect.pSize());
  const uint32_t savedInteraction = iWorldInteractionWord();
  vSetWorldInteractionWord(0);
  {
    MPointerHiddenScope hidden;
    vDrawState(1);
  }
  {
    MDrawingStateScope saved;
    const MPoint textPos = gDrawContext.textPos;
    vDrawOnWholeScreen();
    vDrawOutline(outline);

    // The far edge may reach the usable screen's edge, and no further than the
    // largest size.
    const MRect usable = pUsableScreenRect();
    const MPoint highest(std::min(largest.x, usable.w - window->origin.x),
                         std::min(largest.y, usable.h - window->origin.y));
    const MPoint start = pPointPlusPoint(window->pAbsoluteRect().pPos(), MPoint(event.x, event.y));
    // Here the offset turns a pointer position into a size. A 200 by 120 window grabbed at (290,
    // 210) gives (-90, -90), so a pointer at (301, 215) proposes 211 by 125, snapped to 208 by 125
    // if the limits allow.
    const MPoint offset = pPointMinusPoint(outline.pSize(), start);
    MPoint last = start;
    MScreenPointer pointer = pReadScreenPointer();
    while (pointer.left) {
      if (pointer.point != last) {
        vDrawOutline(outline);
        const MPoint size =
            pSnapWindowPosition(pPointPlusPoint(pointer.point, offset), smallest, highest, 1);
        outline = MRect(outline.pPos(), size);
        vDrawOutline(outline);
        last = pointer.point;
      }
      vIdleWait();
      pointer = pReadScreenPointer();
    }
    vDrawOutline(outline);
    gDrawContext.textPos = textPos;
  }
  vSetWorldInteractionWord(savedInteraction);

  // The window hears of the size first and may change it (a list keeps whole rows).
  iSetProposedSize(outline.pSize());
  event.type = EVENT_LEFT_CLICK;
  event.code = WINDOW_COMMAND_SIZE;
  window->vSendCommand(event);

  // The handler may have changed the proposal, so it is read again here instead of using the
  // outline. With an unchanged size the window is not reopened, and the grip must be drawn
  // released by hand.
  if (proposed == window->rect.pSize()) {
    MPointerHiddenScope hidden;
    vDrawState(0);
  } else {
    const MPoint size = proposed;
    vReplaceOnDesktop(window, [&] {
      window->rect.w = size.x;
      window->rect.h = size.y;
      vSetRect(size.x - kSizeGripInset, size.y - kSizeGripInset, kPartSize, kPartSize);
    });
  }
  // The window has already received the size command through vSendCommand, so the event is passed
  // back without one.
  event.code = kNoCommand;
  return true;
}

// --- Free rubber-band drag ------------------------------------------------------------------

MPoint pDragFrame(const MRect& area, const MRect& frame, const MPoint& start) {
  gMouse.vSetRange(area);
  vSetLineColours(RASTER_XOR, kRubberBandColour, kFrameBackground);
  MRect outline = frame;
  vDrawOutline(outline);
  const uint32_t savedInteraction = iWorldInteractionWord();
  vSetWorldInteractionWord(kDragInteraction);
  vShowCursor(UI_CURSOR_DRAG);

  MPoint last = start;
  for (;;) {
    int32_t x = 0;
    int32_t y = 0;
    bool left = false;
    bool right = false;
    gMouse.vReadState(x, y, left, right);
    if (!left) break;
    const MPoint now(x, y);
    if (now != last) {
      // Erasing works only with the same XOR colours as the drawing, so they are set again in case
      // something changed them during the wait.
      vSetLineColours(RASTER_XOR, kRubberBandColour, kFrameBackground);
      vDrawOutline(outline);
      // The outline moves by the pointer's step since the last reading, with no snapping and no
      // limits.
      outline.x += now.x - last.x;
      outline.y += now.y - last.y;
      vDrawOutline(outline);
      last = now;
    }
    vIdleWait();
  }

  vShowCursor(UI_CURSOR_ARROW);
  // Drops the drag bit unless it was set before the drag, and keeps other bits set meanwhile:
  // 0x0006 with 0x0001 saved becomes 0x0005.
  vSetWorldInteractionWord((iWorldInteractionWord() & ~kDragInteraction) | savedInteraction);
  vSetLineColours(RASTER_XOR, kRubberBandColour, kFrameBackground);
  vDrawOutline(outline);
  return outline.pPos();
}
