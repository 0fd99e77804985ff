// The message pump, keys, mouse, ticks and the library's main window.
//
// The host's event queue plays the part of the system message queue: one host
// event becomes one window message, handed to the installed window procedure. The
// game's procedure passes what it does not handle on to iSurfaceWindowProc.

#include "platform/input.h"

#include <algorithm>

#include "host/host.h"
#include "platform/surface.h"

MWindowProc gWindowProc = iSurfaceWindowProc;
MKeyQueue gKeyQueue;
int32_t gMouseButtons = 0;
MKeyboard gKeyboard;

namespace {

constexpr int32_t kKeyQueueSize = 16;
// The tick is 1/20 second of the host's clock.
constexpr uint64_t kTickMs = 50;
constexpr int32_t kLeftButton = 1;
constexpr int32_t kRightButton = 2;
// A window manager that keeps answering with a different client size must not hold
// the fitting loop forever.
constexpr int kFitAttempts = 16;

struct MInputState {
  void (*closeHandler)() = nullptr;
  void (*activationHandler)(bool active) = nullptr;
  bool minimised = false;
  bool fitRecorded = false;
  int32_t fitW = 0;
  int32_t fitH = 0;
  int32_t fitFlags = 0;
  bool exiting = false;
  int32_t exitCode = 0;
  bool quitPosted = false;
  int32_t quitCode = 0;
  bool paintPending = false;
};
MInputState gInput;

struct MMessage {
  uint32_t message = MSG_NONE;
  uintptr_t wparam = 0;
  intptr_t lparam = 0;
};

// The main window is the window of surface 0 once the game has registered it.
intptr_t iMainWindow() { return gSurfaceCount > 0 ? gSurfaces[0].window : 0; }

intptr_t iDispatch(const MMessage& m) {
  MWindowProc proc = gWindowProc ? gWindowProc : iSurfaceWindowProc;
  return proc(iMainWindow(), m.message, m.wparam, m.lparam);
}

MMessage mTranslate(const host::Event& ev) {
  MMessage m;
  switch (ev.kind) {
    case host::EventKind::KeyDown:
      m.message = MSG_KEY_DOWN;
      m.wparam = static_cast<uintptr_t>(ev.code);
      break;
    case host::EventKind::Char:
      m.message = MSG_CHAR;
      m.wparam = static_cast<uint8_t>(ev.code);
      break;
    case host::EventKind::MouseDown:
      m.message = ev.code == 1 ? MSG_RIGHT_DOWN : MSG_LEFT_DOWN;
      m.lparam = iPointParam(ev.x, ev.y);
      break;
    case host::EventKind::MouseUp:
      m.message = ev.code == 1 ? MSG_RIGHT_UP : MSG_LEFT_UP;
      m.lparam = iPointParam(ev.x, ev.y);
      break;
    case host::EventKind::MouseMove:
      m.message = MSG_MOUSE_MOVE;
      m.lparam = iPointParam(ev.x, ev.y);
      break;
    case host::EventKind::Close:
      m.message = MSG_CLOSE;
      break;
    case host::EventKind::Activate:
      m.message = MSG_ACTIVATE;
      m.wparam = 1;
      break;
    case host::EventKind::Deactivate:
      m.message = MSG_ACTIVATE;
      m.wparam = 0;
      break;
    case host::EventKind::Minimise:
      m.message = MSG_SIZE;
      m.wparam = SIZE_MINIMISED;
      break;
    case host::EventKind::Restore:
      m.message = MSG_SIZE;
      m.wparam = SIZE_RESTORED;
      break;
    case host::EventKind::Paint:
      m.message = MSG_PAINT;
      break;
    case host::EventKind::FocusGained:
      m.message = MSG_SET_FOCUS;
      break;
    case host::EventKind::DisplayChange:
      m.message = MSG_DISPLAY_CHANGE;
      break;
    case host::EventKind::MenuCommand:
      m.message = MSG_COMMAND;
      m.wparam = static_cast<uintptr_t>(ev.code);
      break;
    case host::EventKind::Quit:
      m.message = MSG_QUIT;
      m.wparam = static_cast<uintptr_t>(ev.code);
      break;
    case host::EventKind::None:
      break;
  }
  return m;
}

// Takes the next message: a posted quit first, then the host's events, and a
// pending repaint once nothing else is queued. False when there is none.
bool bTakeMessage(MMessage& m) {
  if (gInput.quitPosted) {
    // The main window is gone: leave every loop that is waiting on it.
    gInput.quitPosted = false;
    gInput.exiting = true;
    throw MProgramExit{gInput.quitCode};
  }
  host::Event ev;
  if (host::get().pollEvent(ev)) {
    m = mTranslate(ev);
    if (m.message == MSG_QUIT) vExitProgram(static_cast<int32_t>(m.wparam));
    return true;
  }
  if (gInput.paintPending) {
    m = MMessage{MSG_PAINT, 0, 0};
    return true;
  }
  return false;
}

// Takes and dispatches one message; false when the queue was empty.
bool bPumpOne(intptr_t& result) {
  MMessage m;
  if (!bTakeMessage(m)) return false;
  result = m.message == MSG_NONE ? 0 : iDispatch(m);
  return true;
}

void vTakeKey(int32_t& code) {
  code = gKeyQueue.codes[gKeyQueue.read];
  gKeyQueue.read = (gKeyQueue.read + 1) % kKeyQueueSize;
  --gKeyQueue.count;
}

int32_t iSurfaceOfWindow(intptr_t window) {
  for (int32_t i = 0; i < gSurfaceCount; ++i) {
    if (gSurfaces[i].window == window) return i;
  }
  return -1;
}

void vReadWorkEdges(int& right, int& bottom) {
  if (!host::get().workArea(right, bottom)) host::get().screenSize(right, bottom);
}

}  // namespace

// --- Message pump and time ------------------------------------------------------------

intptr_t iPumpMessage() {
  intptr_t result = 0;
  bPumpOne(result);
  return result;
}

int32_t iTickCount() {
  // The 64-bit clock never wraps; the 32-bit tick count does after about 6.8 years
  // of ticks, and every comparison goes through iTicksSince.
  return static_cast<int32_t>(static_cast<uint32_t>(host::get().milliseconds() / kTickMs));
}

void vIdleWait() {
  // What a waiting loop looks at changes only with an event or a tick, so the host
  // may sleep until the next tick; it wakes at once for input. (The scripted host
  // lets one millisecond pass, which keeps every wait exact on its clock.)
  const uint64_t now = host::get().milliseconds();
  const uint64_t intoTick = now % kTickMs;
  // A tick that began this very millisecond may not have been looked for yet.
  host::get().waitForEvent(static_cast<uint32_t>(intoTick == 0 ? 1 : kTickMs - intoTick));
}

uint64_t iQuietWait() {
  if (gInput.paintPending || gInput.quitPosted) {
    // The next pump takes it: every turn until then counts.
    vIdleWait();
    return 0;
  }
  host::Host& hs = host::get();
  const uint64_t intoTick = hs.milliseconds() % kTickMs;
  return hs.waitForEventQuietly(static_cast<uint32_t>(intoTick == 0 ? 1 : kTickMs - intoTick));
}

void vWaitSixtieths(int32_t n) {
  const int64_t wait = static_cast<int64_t>(n) * 50 / 3;
  vWaitUntil(host::get().milliseconds() + static_cast<uint64_t>(std::max<int64_t>(wait, 0)));
}

void vWaitUntil(uint64_t dueMs) {
  for (;;) {
    const uint64_t now = host::get().milliseconds();
    if (now >= dueMs) break;
    intptr_t result;
    if (!bPumpOne(result)) host::get().waitForEvent(static_cast<uint32_t>(std::min<uint64_t>(dueMs - now, UINT32_MAX)));
  }
}

// --- Keys -------------------------------------------------------------------------------

void vQueueKey(uint16_t code) {
  if (gKeyQueue.count >= kKeyQueueSize) return;
  gKeyQueue.codes[gKeyQueue.write] = code;
  gKeyQueue.write = (gKeyQueue.write + 1) % kKeyQueueSize;
  ++gKeyQueue.count;
}

void vOnCharMessage(uint32_t character) { vQueueKey(static_cast<uint16_t>(character & 0xFF)); }

void vOnKeyDownMessage(uint32_t virtualKey) {
  uint16_t code = 0;
  if (virtualKey >= host::VK_F1 && virtualKey <= host::VK_F10) {
    code = static_cast<uint16_t>(KEY_F1 + (virtualKey - host::VK_F1));
  } else {
    switch (virtualKey) {
      case host::VK_PRIOR: code = KEY_PAGE_UP; break;
      case host::VK_NEXT: code = KEY_PAGE_DOWN; break;
      case host::VK_END: code = KEY_END; break;
      case host::VK_HOME: code = KEY_HOME; break;
      case host::VK_LEFT: code = KEY_LEFT; break;
      case host::VK_UP: code = KEY_UP; break;
      case host::VK_RIGHT: code = KEY_RIGHT; break;
      case host::VK_DOWN: code = KEY_DOWN; break;
      case host::VK_INSERT: code = KEY_INSERT; break;
      case host::VK_DELETE: code = KEY_DELETE; break;
      default: return;  // arrives as a character, or is of no interest
    }
  }
  vQueueKey(code);
}

bool bKeyWaiting() {
  iPumpMessage();
  return gKeyQueue.count > 0;
}

void vReadKey(int32_t& code, int32_t& extra) {
  while (gKeyQueue.count == 0) {
    intptr_t result;
    if (!bPumpOne(result)) vIdleWait();
  }
  vTakeKey(code);
  extra = 0;
}

int32_t iSameValue(int32_t v) { return v; }

int32_t MKeyboard::iKeyIfAny() {
  if (!bKeyWaiting()) return 0;
  int32_t code = 0;
  int32_t extra = 0;
  vReadKey(code, extra);
  return iSameValue(code);
}

int32_t MKeyboard::iWaitKey() {
  int32_t code = 0;
  int32_t extra = 0;
  vReadKey(code, extra);
  return iSameValue(code);
}

void MKeyboard::vFlush() {
  while (bKeyWaiting()) {
    int32_t code;
    vTakeKey(code);
  }
}

void vFlushInput(int32_t kind) {
  if (kind == 1) {
    gKeyboard.vFlush();
    return;
  }
  if (kind != 2) return;
  // Clicks made before now are dropped, but the buttons are still followed so that
  // a later release is not mistaken; typed keys still reach the key queue.
  MMessage m;
  while (bTakeMessage(m)) {
    switch (m.message) {
      case MSG_LEFT_DOWN: gMouseButtons |= kLeftButton; break;
      case MSG_LEFT_UP: gMouseButtons &= ~kLeftButton; break;
      case MSG_RIGHT_DOWN: gMouseButtons |= kRightButton; break;
      case MSG_RIGHT_UP: gMouseButtons &= ~kRightButton; break;
      case MSG_NONE: break;
      default: iDispatch(m); break;
    }
  }
}

// --- Mouse --------------------------------------------------------------------------------

int32_t vReadMouse(int32_t& x, int32_t& y, int32_t& buttons) {
  iPumpMessage();
  int px = 0;
  int py = 0;
  host::get().cursorPosition(px, py);
  const int32_t maxX = gSurface ? std::max(gSurface->width - 1, 0) : 0;
  const int32_t maxY = gSurface ? std::max(gSurface->height - 1, 0) : 0;
  x = std::clamp<int32_t>(px, 0, maxX);
  y = std::clamp<int32_t>(py, 0, maxY);
  // A release outside the window never reaches it, so a pointer outside counts as
  // both buttons up.
  if (x != px || y != py) gMouseButtons = 0;
  buttons = gMouseButtons;
  return buttons;
}

void vReadMouseButtons(int32_t& x, int32_t& y, bool& left, bool& right) {
  int32_t buttons = 0;
  vReadMouse(x, y, buttons);
  left = (buttons & kLeftButton) != 0;
  right = (buttons & kRightButton) != 0;
}

// --- Main window ------------------------------------------------------------------------

void vGetWorkArea(int32_t& w, int32_t& h) {
  int right = 0;
  int bottom = 0;
  vReadWorkEdges(right, bottom);
  w = right;
  h = bottom - host::get().captionHeight() - host::get().menuBarHeight();
}

void vFitWindow(int32_t w, int32_t h, int32_t flags) {
  gInput.fitRecorded = true;
  gInput.fitW = w;
  gInput.fitH = h;
  gInput.fitFlags = flags;
  if (gInput.minimised) return;

  host::Host& hs = host::get();
  int workRight = 0;
  int workBottom = 0;
  vReadWorkEdges(workRight, workBottom);

  if (gSurface && gSurface->width >= 0) {
    w = std::min(w, gSurface->width);
    h = std::min(h, gSurface->height);
  }
  // The outer size that gives the wanted client size depends on the frame, caption
  // and menu bar (which may wrap): correct by the difference until it fits.
  int prevW = -1;
  int prevH = -1;
  for (int attempt = 0; attempt < kFitAttempts; ++attempt) {
    hs.resizeWindow(w, h);
    int cw = 0;
    int ch = 0;
    hs.clientSize(cw, ch);
    if ((cw == gInput.fitW && ch == gInput.fitH) || (cw == prevW && ch == prevH)) break;
    prevW = cw;
    prevH = ch;
    w += gInput.fitW - cw;
    h += gInput.fitH - ch;
  }

  int x = 0;
  int y = 0;
  int ww = 0;
  int wh = 0;
  hs.windowRect(x, y, ww, wh);
  if (flags & FIT_CENTRE) {
    x = (workRight - ww) / 2;
    y = (workBottom - wh) / 2;
  } else if (flags & FIT_KEEP_INSIDE) {
    if (x + ww > workRight) x = workRight - ww;
    if (y + wh > workBottom) y = workBottom - wh;
  }
  hs.moveWindow(x, y);
}

void vInvalidateWindow() { gInput.paintPending = true; }

intptr_t iSurfaceWindowProc(intptr_t window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  (void)lparam;
  switch (message) {
    case MSG_DESTROY:
      vFreeSurfaces();
      gInput.quitPosted = true;
      gInput.quitCode = gInput.exitCode;
      return 0;
    case MSG_SIZE:
      if (wparam == SIZE_MINIMISED) {
        gInput.minimised = true;
      } else if (gInput.minimised) {
        gInput.minimised = false;
        if (gInput.fitRecorded) vFitWindow(gInput.fitW, gInput.fitH, gInput.fitFlags);
      }
      return 0;
    case MSG_ACTIVATE:
      if (gInput.activationHandler) gInput.activationHandler(wparam != 0);
      return 0;
    case MSG_SET_FOCUS:
      vInvalidateWindow();
      return 0;
    case MSG_PAINT: {
      gInput.paintPending = false;
      const int32_t index = iSurfaceOfWindow(window);
      if (index >= 0) {
        iCopySurfaceToWindow(index, 0, 0, gSurfaces[index].width, gSurfaces[index].height);
      }
      return 0;
    }
    case MSG_CLOSE: {
      // The handler is taken away while it runs, so that a second close request
      // during its confirmation does nothing; the window itself stays.
      void (*handler)() = gInput.closeHandler;
      if (!handler) return 0;
      gInput.closeHandler = nullptr;
      handler();
      if (!gInput.closeHandler && !gInput.exiting) gInput.closeHandler = handler;
      return 0;
    }
    case MSG_ERASE_BACKGROUND:
      return 0;
    case MSG_DISPLAY_CHANGE:
      vRecreatePalette(gPaletteFirst, gPaletteCount);
      return 0;
    case MSG_KEY_DOWN:
      vOnKeyDownMessage(static_cast<uint32_t>(wparam));
      return 0;
    case MSG_CHAR:
      vOnCharMessage(static_cast<uint32_t>(wparam));
      return 0;
    case MSG_LEFT_DOWN: gMouseButtons |= kLeftButton; return 0;
    case MSG_LEFT_UP: gMouseButtons &= ~kLeftButton; return 0;
    case MSG_RIGHT_DOWN: gMouseButtons |= kRightButton; return 0;
    case MSG_RIGHT_UP: gMouseButtons &= ~kRightButton; return 0;
    case MSG_PALETTE_CHANGED:
    case MSG_QUERY_NEW_PALETTE:
      // Every surface is shown through the one colour table, so realising the
      // palette again changes no entry and nothing needs repainting.
      return 0;
    default:
      return 0;
  }
}

void vSetCloseHandler(void (*handler)()) { gInput.closeHandler = handler; }
void vSetActivationHandler(void (*handler)(bool active)) { gInput.activationHandler = handler; }
bool bMinimised() { return gInput.minimised; }
bool bExiting() { return gInput.exiting; }

void vExitProgram(int32_t code) {
  if (gInput.exiting) throw MProgramExit{gInput.exitCode};
  gInput.exiting = true;
  gInput.closeHandler = nullptr;
  gInput.exitCode = code;
  if (host::installed() && host::get().mainWindowExists()) {
    iDispatch(MMessage{MSG_DESTROY, 0, 0});
    host::get().destroyMainWindow();
  }
  // Unwinds every loop that pumps messages up to main, which ends with the code.
  throw MProgramExit{code};
}

void vResetInputForTest() {
  gWindowProc = iSurfaceWindowProc;
  gKeyQueue = MKeyQueue{};
  gMouseButtons = 0;
  gInput = MInputState{};
}
