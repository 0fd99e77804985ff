/*
 * Builds windows from a container and its part controls, fits them to the screen and keeps the
 * title bars in step with which window is on top. vCreate makes the parts and vOpenAt snaps, lays
 * out and shows the window; vClose takes it down and redraws the title bar of the next window
 * below. Modal windows run in a nested event loop: a click on a part arrives as a command,
 * iOnCommand stores the result through vEndModal, and iRunModal sees it after that event. The
 * result and the done flag are globals shared by all modal runs.
 */
#include "ui/window.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

#include "platform/desktop.h"
#include "platform/draw_context.h"
#include "platform/input.h"
#include "ui/grpmgr.h"
#include "ui/ui_hooks.h"
#include "ui/waits.h"

// Indexed by frame kind. vLayout takes the width off every side, so kind 2 makes the client area
// 16 pixels narrower and lower than the window.
const int32_t gFrameBorderWidths[3] = {0, 4, 8};

int32_t gModalDone = 0;
int32_t gModalResult = kNoModalResult;

namespace {

const MPoint kMapCellCount(176, 151);
const MPoint kMapCellSize(64, 32);
// 176 x 64 + 32 wide, 151 x 16 + 16 high: rows are staggered by half a cell.
const MPoint kMapPixelSize(176 * 64 + 32, 151 * 16 + 16);

constexpr int32_t kBottomButtonWidth = 48;
constexpr int32_t kBottomButtonHeight = 24;
constexpr int32_t kBottomButtonRise = 32;
constexpr int32_t kCloseBoxInset = 24;
constexpr int32_t kCloseBoxTop = 4;
constexpr int32_t kTitleBarPartSize = 16;
constexpr int32_t kScreenStep = 32;
// Bits kept while a modal window runs in map mode.
constexpr uint32_t kModalMenuBits = 0x168;
constexpr uint32_t kModalInteractionBits = 0x0D;

// Holds the graphics manager's screen updates for a scope.
class MGrpMgrHold {
 public:
  MGrpMgrHold() { gGrpMgr.iHoldScreen(1); }
  // Released by the destructor, so the hold also ends when an exit is thrown through the scope.
  ~MGrpMgrHold() { gGrpMgr.iHoldScreen(0); }
  MGrpMgrHold(const MGrpMgrHold&) = delete;
  MGrpMgrHold& operator=(const MGrpMgrHold&) = delete;
};

// All bits of the mark must be set; sharing some of them is not enough.
bool bIsWindowComponent(const MComponent* component) {
  return component != nullptr && (component->idWord & kWindowMark) == kWindowMark;
}

// The cast gives null for a container that is not a window and for a null one, so callers test
// only the result.
MWindow* pTitledWindow(MContainer* container) {
  MWindow* window = dynamic_cast<MWindow*>(container);
  return window != nullptr && window->bHasTitleBar() ? window : nullptr;
}

// A window whose title bar shows the active state of the desktop: not one that a
// click never raises.
MWindow* pTitleBarOwner(MContainer* container) {
  if (container == nullptr || (container->flags & CONTAINER_NO_RAISE) != 0) return nullptr;
  return pTitledWindow(container);
}

// Passes a quit that is under way on to the caller; does nothing otherwise.
void vLeaveIfExiting() {
  if (bExiting()) vExitProgram(0);  // rethrows with the code the exit began with
}

// The main window's client area is the drawing surface the windows are drawn on.
MRect pClientAreaRect() { return gDrawContext.screen; }

}  // namespace

// Working copies of the constants above; pUsableScreenRect takes its upper limits from
// gMapPixelSize, and vResetWindowsForTest puts the constants back.
MPoint gMapCellCount = kMapCellCount;
MPoint gMapCellSize = kMapCellSize;
MPoint gMapPixelSize = kMapPixelSize;
MModalTestControl gModalTestControl;

int32_t iFrameBorderWidth(uint32_t frameKind) {
  // No window uses another kind; one that did must not read past the table.
  return frameKind < std::size(gFrameBorderWidths) ? gFrameBorderWidths[frameKind] : 0;
}

MWindow* pAsWindow(MComponent* component) { return dynamic_cast<MWindow*>(component); }

// --- Screen geometry -------------------------------------------------------------------

MRect pUsableScreenRect() {
  const MRect client = pClientAreaRect();
  int32_t w = client.w;
  int32_t h = client.h;
  // A client area too small in either direction is treated as if it had the least size, and a
  // screen check is requested with that size. Asking for the usable area can therefore have a side
  // effect.
  if (w < kLeastScreenWidth || h < kLeastScreenHeight) {
    w = std::max(w, kLeastScreenWidth);
    h = std::max(h, kLeastScreenHeight);
    vRequestScreenCheck(w, h);
  }
  // Rounded down to whole steps of 32 (1010 becomes 992) and limited to the width of the map.
  w = std::min(w / kScreenStep * kScreenStep, gMapPixelSize.x);
  // One step is set aside before rounding and added back on return: 600 gives 568, then 544, then
  // 576. The limit applies before the adding back, so the result can be at most the map's height
  // plus 64.
  h = std::min((h - kScreenStep) / kScreenStep * kScreenStep, gMapPixelSize.y + kScreenStep);
  return MRect(client.x, client.y, w, h + kScreenStep);
}

MRect pCentredOnScreen(int32_t w, int32_t h) {
  const MRect usable = pUsableScreenRect();
  // Measured from the corner of the usable area, without its x and y. A size larger than the area
  // gives a negative position.
  return MRect((usable.w - w) / 2, (usable.h - h) / 2, w, h);
}

MRect pCentreRectOnScreen(const MRect& rect) { return pCentredOnScreen(rect.w, rect.h); }

MPoint pSnapWindowPosition(const MPoint& position, const MPoint& lowest, const MPoint& highest,
                           int32_t clamp) {
  // Only x is rounded, to the nearest multiple of 8: 11 becomes 8 and 12 becomes 16. A limit
  // applied below is used as it stands, even if it is no multiple of 8.
  MPoint p((position.x + 4) & ~7, position.y);
  if (clamp != 0) {
    if (p.x < lowest.x) {
      p.x = lowest.x;
    } else if (p.x > highest.x) {
      p.x = highest.x;
    }
    if (p.y < lowest.y) {
      p.y = lowest.y;
    } else if (p.y > highest.y) {
      p.y = highest.y;
    }
  }
  return p;
}

int32_t MWindow::iCentreOnScreen(MComponent* component) {
  if (!bIsWindowComponent(component)) return 0;
  auto* window = dynamic_cast<MContainer*>(component);
  if (window == nullptr) return 0;
  // Moves the origin only; nothing is drawn here.
  window->origin = pCentredOnScreen(window->rect.w, window->rect.h).pPos();
  return 1;
}

void MWindow::vClampToScreen(MComponent* component) {
  if (!bIsWindowComponent(component)) return;
  auto* window = dynamic_cast<MContainer*>(component);
  if (window == nullptr) return;
  const MRect usable = pUsableScreenRect();
  // Only the right and bottom edges are checked. With 640 usable pixels, a window 200 wide at x =
  // 500 ends at 699 and moves to 440; one wider than the area goes to 0, so that its left edge
  // stays in view.
  if (window->origin.x + window->rect.w - 1 >= usable.w) {
    window->origin.x = std::max(0, usable.w - window->rect.w);
  }
  if (window->origin.y + window->rect.h - 1 >= usable.h) {
    window->origin.y = std::max(0, usable.h - window->rect.h);
  }
}

// --- Creation and destruction ---------------------------------------------------------------

MWindow::MWindow() = default;

MWindow::~MWindow() = default;

void MWindow::vCreate(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t containerFlags,
                      uint32_t styleWord, const char* titleText, int32_t windowId) {
  // Lets a window be created a second time: the old parts leave the container before new ones are
  // made.
  vDropParts();
  vSetup(static_cast<uint32_t>(windowId), containerFlags, x, y, w, h);
  style = styleWord;

  // Compared by address, not by content: gEmptyText means no title, while any other string, even
  // one without characters, brings a title bar.
  const bool titleGiven = titleText != nullptr && titleText != gEmptyText;
  if (titleGiven || (style & WINDOW_STYLE_TITLE_BAR) != 0) {
    style |= WINDOW_STYLE_TITLE_BAR;
    if (titleGiven && titleText[0] != '\0') vSetTitle(titleText);
    dragBar.reset(new (std::nothrow) MWindowDragBar(WINDOW_COMMAND_DRAG, 0, 0, w, kTitleBarHeight));
    vAddChild(dragBar.get());
    vLayoutTitleBar(MPoint(w, h));
  }

  // The bottom buttons sit side by side, centred: OK, the third button, cancel.
  const struct {
    uint32_t bit;
    int32_t id;
    int32_t picture;
    std::unique_ptr<MIconButton>* part;
  } bottom[] = {
      {WINDOW_STYLE_BUTTON_OK, WINDOW_COMMAND_OK, FRAME_OK_ICON, &okButton},
      {WINDOW_STYLE_BUTTON_2451, WINDOW_COMMAND_THIRD, FRAME_THIRD_ICON, &thirdButton},
      {WINDOW_STYLE_BUTTON_CANCEL, WINDOW_COMMAND_CANCEL, FRAME_CANCEL_ICON, &cancelButton},
  };
  int32_t count = 0;
  // Counted first because the row's start depends on it. With w = 320 and two buttons the row
  // starts at (320 - 96) / 2 = 112, and the buttons stand at 112 and 160.
  for (const auto& b : bottom) count += (style & b.bit) != 0 ? 1 : 0;
  int32_t bx = (w - kBottomButtonWidth * count) / 2;
  for (const auto& b : bottom) {
    // A button left out does not move bx on, so the row has no gap.
    if ((style & b.bit) == 0) continue;
    const MRect r(bx, h - kBottomButtonRise, kBottomButtonWidth, kBottomButtonHeight);
    b.part->reset(new (std::nothrow) MIconButton(static_cast<uint32_t>(b.id), r, b.picture));
    vAddChild(b.part->get());
    bx += kBottomButtonWidth;
  }

  if ((style & WINDOW_STYLE_CLOSE_BOX) != 0) {
    closeBox.reset(new (std::nothrow) MCloseBox(
        WINDOW_COMMAND_CLOSE, MRect(w - kCloseBoxInset, kCloseBoxTop, kTitleBarPartSize, kTitleBarPartSize)));
    vAddChild(closeBox.get());
  }

  if ((style & WINDOW_STYLE_SIZE_GRIP) != 0) {
    // Smallest and largest size are both this size: the grip changes nothing until
    // a derived window widens the range.
    sizeGrip.reset(new (std::nothrow) MTitleSizeButton(
        WINDOW_COMMAND_SIZE, w - kSizeGripInset, h - kSizeGripInset, kTitleBarPartSize,
        kTitleBarPartSize, FRAME_SIZE_GRIP, FRAME_SIZE_GRIP_PRESSED));
    if (sizeGrip) {
      sizeGrip->vSetFirstSize(MPoint(w, h));
      sizeGrip->vSetSecondSize(MPoint(w, h));
      vAddChild(sizeGrip.get());
    }
    zoomButton.reset(new (std::nothrow) MTitleZoomButton(
        WINDOW_COMMAND_ZOOM, 0, 0, kTitleBarPartSize, kTitleBarPartSize, kNoPicture, kNoPicture));
    if (zoomButton) {
      zoomButton->vSetSize(MPoint(w, h));
      vAddChild(zoomButton.get());
      zoomButton->vPlace();
    }
  }

  windowColour = kDefaultWindowColour;
  secondColour = kDefaultSecondColour;
  // Comes last because it needs the final style and the parts. It may reduce the window to the
  // usable area and then places the title bar parts and the grip again.
  vLayout();
}

template <typename Part>
void MWindow::vDropPart(std::unique_ptr<Part>& part) {
  if (!part) return;
  // Must come before the reset, or the container would keep a pointer to a deleted part.
  vRemoveChild(part.get());
  part.reset();
}

void MWindow::vDestroy() { vDropParts(); }

void MWindow::vDropParts() {
  vDropPart(okButton);
  vDropPart(cancelButton);
  vDropPart(thirdButton);
  vDropPart(closeBox);
  vDropPart(dragBar);
  vDropPart(sizeGrip);
  vDropPart(zoomButton);
  vFreeTitle();
}

void MWindow::vFreeTitle() {
  titleCopy.reset();
  // The title must not be left pointing into the copy just freed.
  title = gEmptyText;
}

void MWindow::vSetTitle(const char* text) {
  // Null and gEmptyText leave the present title in place rather than clearing it; vFreeTitle does
  // the clearing.
  if (text == nullptr || text == gEmptyText || text == title) return;
  const size_t length = std::strlen(text);
  std::unique_ptr<char[]> copy(new (std::nothrow) char[length + 1]);
  // Without memory the old title stays.
  if (!copy) return;
  std::memcpy(copy.get(), text, length + 1);
  // The old copy is freed only here, after the new one is filled, so the text given may itself lie
  // inside the old title.
  titleCopy = std::move(copy);
  title = titleCopy.get();
}

// --- Geometry ---------------------------------------------------------------------------------

MRect MWindow::pTitleBarRect() const { return dragBar ? dragBar->rect : MRect(0, 0, 0, 0); }

void MWindow::vLayout() {
  const MRect usable = pUsableScreenRect();
  const int32_t w = std::min(rect.w, usable.w);
  const int32_t h = std::min(rect.h, usable.h);
  // The reduced size is stored, so a later layout on a larger screen does not grow the window
  // back; vOpenAt sets the full size again.
  rect.w = w;
  rect.h = h;
  const int32_t b = iBorderWidth();
  // Relative to the window's own corner. A 400 x 300 window with a border of 4 gets a client area
  // at 4, 4 of 392 x 292; a title bar then moves the top down and takes its height off.
  MRect client(b, b, w - 2 * b, h - 2 * b);
  if (bHasTitleBar()) {
    client.y += kTitleBarHeight;
    client.h -= kTitleBarHeight;
  }
  secondPoint = client.pPos();
  sizePoint = client.pSize();
  vLayoutTitleBar(MPoint(w, h));
}

// Places only the parts that exist. The bottom buttons are not moved here and keep the places
// vCreate gave them.
void MWindow::vLayoutTitleBar(const MPoint& size) {
  if (dragBar) dragBar->vSetRect(0, 0, size.x, kTitleBarHeight);
  if (closeBox) {
    closeBox->vSetRect(size.x - kCloseBoxInset, kCloseBoxTop, kTitleBarPartSize, kTitleBarPartSize);
  }
  if (sizeGrip) {
    sizeGrip->vSetRect(size.x - kSizeGripInset, size.y - kSizeGripInset, kTitleBarPartSize,
                       kTitleBarPartSize);
  }
}

int32_t MWindow::iNotifyWindow(int32_t targetId, int32_t value, void* data) {
  // An id outside the window table is not posted, and the answer is 0.
  if (targetId < 0 || targetId >= kWindowIdCount) return 0;
  return bPostCommand(targetId, value, data) ? 1 : 0;
}

// --- Redrawing --------------------------------------------------------------------------------

int32_t MWindow::iInvalidateRect(const MRect& screenRect) {
  MHeldScreenUpdates hold;
  gDesktop.vRedrawArea(screenRect);
  return 0;
}

int32_t MWindow::iRedrawRect(MContainer* window, const MRect& part) {
  // An empty part is ignored, so callers can pass pTitleBarRect() of a window without a drag bar
  // untested.
  if (window == nullptr || part.bEmpty()) return 0;
  MHeldScreenUpdates hold;
  gDesktop.vRedrawWindowPart(window, part);
  return 0;
}

int32_t MWindow::iDrawSelf() {
  iDrawFrame();
  iFillClient();
  return 0;
}

// --- Opening, closing, raising ----------------------------------------------------------------

void MWindow::vOpen() {
  // Brings a stored origin back into the usable area before it is snapped; vOpenAt clamps once
  // more after the layout.
  vClampToScreen(this);
  vOpenAt(origin.x, origin.y, rect.w, rect.h);
}

void MWindow::vOpenAtRect(const MRect& r) { vOpenAt(r.x, r.y, r.w, r.h); }

void MWindow::vOpenAt(int32_t x, int32_t y, int32_t w, int32_t h) {
  const MRect usable = pUsableScreenRect();
  // The last argument is 0, so the limits passed have no effect here: x is only rounded, and
  // vClampToScreen below keeps the window on the screen.
  origin = pSnapWindowPosition(MPoint(x, y), MPoint(0, 0), MPoint(usable.w - w, usable.h - h), 0);
  rect = MRect(0, 0, w, h);
  // Starting values for the client area, which vLayout replaces with the area inside the frame.
  secondPoint = MPoint(0, 0);
  sizePoint = MPoint(w, h);
  vLayout();

  // The window that loses the active state shows it at once. A window opened again
  // while it is on top keeps its state: nothing would give it back.
  MContainer* oldTop = gDesktop.pTop();
  if (oldTop != this) {
    if (MWindow* previous = pTitleBarOwner(oldTop)) {
      // Cleared before the redraw, or the bar would be drawn while its window still counted as the
      // top one.
      previous->flags &= ~CONTAINER_TOP;
      iRedrawRect(previous, previous->pTitleBarRect());
    }
  }

  MGrpMgrHold hold;
  // Needed again because the snap may have moved the window up to 4 pixels to the right.
  vClampToScreen(this);
  // The caller's setting is kept and put back at the end. In between, suppression is lifted for
  // the hiding of the tip and on while the window opens.
  const int32_t suppression = iHoverTipSuppression();
  vSetHoverTipSuppression(0);
  vHideHoverTip();
  vSetHoverTipSuppression(1);
  MContainer::vOpen();
  vSetHoverTipSuppression(suppression);
}

void MWindow::vClose() {
  // Found before closing: the window may be deleted by its own close and must not
  // be touched after that.
  MContainer* below = nullptr;
  if (gDesktop.bOnStack(this)) {
    // Goes down past containers that are not windows to the first one that carries the window
    // mark.
    below = MDesktop::pBelow(this);
    while (below != nullptr && !bIsWindowComponent(below)) below = MDesktop::pBelow(below);
  }
  {
    MGrpMgrHold hold;
    vSetHoverTipSuppression(0);
    vHideHoverTip();
    vSetHoverTipSuppression(1);
    MContainer::vClose();
    // A handler of the close may have taken the window below off the desktop.
    if (below != nullptr && gDesktop.bOnStack(below)) {
      if (MWindow* next = pTitleBarOwner(below)) {
        gDesktop.vRedrawWindowPart(next, next->pTitleBarRect());
      }
    }
  }
  // Set to 0 outright and not restored as in vOpenAt, so a suppression the caller had set is gone
  // after a close.
  vSetHoverTipSuppression(0);
}

int32_t MWindow::iShowOrRaise() {
  if ((flags & CONTAINER_SHOWN) == 0) {
    vOpen();
    return 0;
  }
  MContainer* oldTop = gDesktop.pTop();
  // Already on top, or nothing on the desktop: there is no order to change and no title bar to
  // redraw.
  if (oldTop == this || oldTop == nullptr) return 0;
  gDesktop.vBringToFront(this);
  if (MWindow* previous = pTitledWindow(oldTop)) iRedrawRect(previous, previous->pTitleBarRect());
  // Each rect is relative to its own window, so both are moved to screen coordinates before they
  // are compared.
  const MRect mine = pRectMoved(rect, origin);
  const MRect theirs = pRectMoved(oldTop->rect, oldTop->origin);
  // Nothing covered it, so rising drew nothing; its title bar must now look active.
  if (pRectIntersection(theirs, mine).bEmpty()) iRedrawRect(this, rect);
  return 0;
}

// --- Events -------------------------------------------------------------------------------------

bool MWindow::bOnLeftButton(MEvent& event) {
  vHideHoverTip();
  vSetHoverTipSuppression(1);
  // Read before the container handles the click, since that may change the order or close windows;
  // the tests below need the window that was on top when the click came.
  MContainer* oldTop = gDesktop.pTop();
  const bool taken = MContainer::bOnLeftButton(event);
  if (oldTop == this) {
    // A click beside a modal window is dropped whole, so that holding the button
    // does not offer it again and again.
    if ((flags & CONTAINER_MODAL) != 0 && !taken) vWaitButtonsUp();
  } else if (taken && bHasTitleBar()) {
    // The click was taken by a window that was not on top, so the title bars of both windows are
    // drawn again.
    if (MWindow* previous = pTitleBarOwner(oldTop)) iRedrawRect(previous, previous->pTitleBarRect());
    iRedrawRect(this, pTitleBarRect());
  }
  vSetHoverTipSuppression(0);
  return taken;
}

bool MWindow::bOnRightButton(MEvent& event) {
  vHideHoverTip();
  // A right click on a game window ends the map's current mode as one on the map
  // would.
  if ((flags & CONTAINER_MODAL) == 0 && bMapWindowShown() && bMapWindowInCommandMode()) {
    event.type = EVENT_NONE;
    return bMapWindowRightButton(event);
  }
  vSetHoverTipSuppression(1);
  // In the remaining cases the click is swallowed: its release is waited out, and true reports it
  // as taken.
  vWaitButtonsUp();
  return true;
}

int32_t MWindow::iOnIdle(MEvent& event) {
  if (!bPointInRect(MPoint(event.x, event.y), rect)) return 0;
  // The event is relative to the window, the overlap test to the screen: at origin 100, 50 an
  // event at 20, 10 becomes the single pixel 120, 60.
  const MRect pointer(origin.x + event.x, origin.y + event.y, 1, 1);
  // The tip is hidden only where this window itself is under the pointer. Where another window
  // covers that pixel, the tip is left alone.
  if (bIsTopWindow() || !gDesktop.bAreaOverlapped(pointer, this)) vHideHoverTip();
  return 0;
}

int32_t MWindow::iOnCommand(MEvent& event) {
  if (event.type != EVENT_LEFT_CLICK) return 0;
  switch (event.code) {
    case WINDOW_COMMAND_THIRD:
    case WINDOW_COMMAND_CLOSE:
    case WINDOW_COMMAND_OK:
    case WINDOW_COMMAND_CANCEL:
      // The command id becomes the modal result. Without a modal run this does no harm, because
      // iRunModal resets both globals when it starts.
      vEndModal(event.code);
      break;
    default:
      break;
  }
  return 0;
}

// --- Modal run ----------------------------------------------------------------------------------

void vEndModal(int32_t result) {
  // Only records the end: the window is not closed here, and the loop in iRunModal stops once the
  // current event has been handled.
  gModalResult = result;
  gModalDone = 1;
}

int32_t iRunModal(const std::function<bool()>& endsEarly) {
  vLeaveIfExiting();
  ++gModalTestControl.runs;
  // Both must be reset before the loop, or a result left by an earlier command would end this run
  // at once.
  gModalDone = 0;
  gModalResult = kNoModalResult;
  vFlushInput(2);

  bool menuSaved = false;
  uint32_t menuWord = 0;
  uint32_t interaction = 0;
  if (bWorldInMapMode()) {
    vSaveWorldMenuState(menuWord, interaction);
    // Clears the bits outside the masks for the length of the run: an interaction word of 0x0F
    // becomes 0x0D.
    vRestoreWorldMenuState(menuWord & kModalMenuBits, interaction & kModalInteractionBits);
    menuSaved = true;
  }

  // A handler that stores a result without setting the done flag ends the run too.
  int32_t pumps = 0;
  bool gaveUp = false;
  while (gModalDone == 0 && gModalResult == kNoModalResult) {
    vLeaveIfExiting();
    // A limit of 0 means none. With a limit of 5, five events are delivered and the sixth round
    // gives up.
    if (gModalTestControl.pumpLimit > 0 && pumps >= gModalTestControl.pumpLimit) {
      ++gModalTestControl.limitHits;
      gaveUp = true;
      break;
    }
    if (gModalTestControl.step) gModalTestControl.step();
    MEvent event;
    gDesktop.vWaitEvent(event);
    ++pumps;
    // Asked after each event. A run ended this way returns kNoModalResult unless a handler stored
    // a result.
    if (endsEarly && endsEarly()) break;
  }
  // Catches an exit begun during the last event, after which the check at the top of the loop is
  // not reached again.
  vLeaveIfExiting();
  // Waits for the release of the click that ended the run, so that the window underneath does not
  // get it. A run stopped by the limit skips this, as the wait has no limit of its own.
  if (!gaveUp) vWaitButtonsUp();

  // The world may have left map mode during the run; the saved words belong to map mode and are
  // then not written back.
  if (menuSaved && bWorldInMapMode()) vRestoreWorldMenuState(menuWord, interaction);
  return gModalResult;
}

void vResetWindowsForTest() {
  gModalDone = 0;
  gModalResult = kNoModalResult;
  gMapCellCount = kMapCellCount;
  gMapCellSize = kMapCellSize;
  gMapPixelSize = kMapPixelSize;
  gModalTestControl = MModalTestControl{};
}
