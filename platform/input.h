// The platform layer's contact with the system's event queue: the message pump that
// every wait goes through, the key queue with its BIOS-style key codes, the mouse,
// the 1/20-second tick clock, the sizing of the main window and the library's
// window procedure. There are no timers: time passes only while a loop pumps.
#pragma once

#include <cstdint>

enum EKeyCode : uint16_t {
  KEY_F1 = 0x3B00, KEY_F2 = 0x3B01, KEY_F3 = 0x3B02, KEY_F4 = 0x3B03, KEY_F5 = 0x3B04,
  KEY_F6 = 0x3B05, KEY_F7 = 0x3B06, KEY_F8 = 0x3B07, KEY_F9 = 0x3B08, KEY_F10 = 0x3B09,
  KEY_PAGE_UP = 0x4900,
  KEY_PAGE_DOWN = 0x5100,
  KEY_END = 0x4F00,
  KEY_HOME = 0x4700,
  KEY_LEFT = 0x4B00,
  KEY_UP = 0x4800,
  KEY_RIGHT = 0x4D00,
  KEY_DOWN = 0x5000,
  KEY_INSERT = 0x5200,
  KEY_DELETE = 0x5300,
};

// The window messages the procedures see.
enum EMessage : uint32_t {
  MSG_NONE = 0,
  MSG_DESTROY,
  MSG_SIZE,            // wparam: SIZE_RESTORED 0 or SIZE_MINIMISED 1
  MSG_ACTIVATE,        // wparam: 1 active, 0 inactive
  MSG_SET_FOCUS,
  MSG_PAINT,
  MSG_CLOSE,
  MSG_ERASE_BACKGROUND,
  MSG_DISPLAY_CHANGE,
  MSG_KEY_DOWN,        // wparam: virtual key
  MSG_CHAR,            // wparam: character byte
  MSG_LEFT_DOWN,
  MSG_LEFT_UP,
  MSG_RIGHT_DOWN,
  MSG_RIGHT_UP,
  MSG_MOUSE_MOVE,
  MSG_PALETTE_CHANGED, // wparam: 1 when this window changed it
  MSG_QUERY_NEW_PALETTE,
  MSG_COMMAND,         // wparam: menu item id
  MSG_QUIT,            // wparam: exit code
};
constexpr uint32_t SIZE_RESTORED = 0;
constexpr uint32_t SIZE_MINIMISED = 1;

// Mouse messages carry the client position in lparam: x in the low 16 bits, y in the
// high 16 bits, both signed.
inline intptr_t iPointParam(int32_t x, int32_t y) {
  return static_cast<intptr_t>((static_cast<uint32_t>(y & 0xFFFF) << 16) |
                               static_cast<uint32_t>(x & 0xFFFF));
}
inline int32_t iParamX(intptr_t lparam) { return static_cast<int16_t>(lparam & 0xFFFF); }
inline int32_t iParamY(intptr_t lparam) { return static_cast<int16_t>((lparam >> 16) & 0xFFFF); }

// A window procedure: the game installs its own, which hands every message it does
// not handle to iSurfaceWindowProc.
using MWindowProc = intptr_t (*)(intptr_t window, uint32_t message, uintptr_t wparam,
                                 intptr_t lparam);
extern MWindowProc gWindowProc;

// --- Key queue ---------------------------------------------------------------------
struct MKeyQueue {
  uint16_t codes[16] = {};
  int32_t count = 0;
  int32_t write = 0;
  int32_t read = 0;
};
extern MKeyQueue gKeyQueue;
extern int32_t gMouseButtons;  // bit 0 left down, bit 1 right down

// --- Message pump and time ----------------------------------------------------------------
intptr_t iPumpMessage();
int32_t iTickCount();
// Tick difference a - b that stays right across the wrap of the 32-bit count.
inline int32_t iTicksSince(int32_t now, int32_t then) {
  return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(then));
}
void vWaitSixtieths(int32_t n);
// Pumps messages until the host's clock reaches `dueMs` (at once when it has).
void vWaitUntil(uint64_t dueMs);
// Lets a little time pass in a loop that waits for something (keeps the machine idle
// and moves the scripted clock).
void vIdleWait();
// vIdleWait for a loop whose turns, until the next tick, look only at the message
// queue and the clock and change nothing while no message comes: the host may let
// the whole time to the tick (or to the next event) pass at once. A message the
// program posted to itself (a repaint, the quit) still waits a millisecond, as does
// a host with input ready. Answers how many turns of the loop the wait passed over
// (none where the host waits in real time).
uint64_t iQuietWait();

// --- Keys ---------------------------------------------------------------------------
void vQueueKey(uint16_t code);
void vOnCharMessage(uint32_t character);
void vOnKeyDownMessage(uint32_t virtualKey);
bool bKeyWaiting();
void vReadKey(int32_t& code, int32_t& extra);
int32_t iSameValue(int32_t v);

class MKeyboard {
 public:
  int32_t iKeyIfAny();
  int32_t iWaitKey();
  void vFlush();
};
extern MKeyboard gKeyboard;

void vFlushInput(int32_t kind);

// --- Mouse -------------------------------------------------------------------------
int32_t vReadMouse(int32_t& x, int32_t& y, int32_t& buttons);
void vReadMouseButtons(int32_t& x, int32_t& y, bool& left, bool& right);

// --- Main window ----------------------------------------------------------------------
constexpr int32_t FIT_CENTRE = 1;
constexpr int32_t FIT_KEEP_INSIDE = 0x8000;
void vGetWorkArea(int32_t& w, int32_t& h);
void vFitWindow(int32_t w, int32_t h, int32_t flags);
intptr_t iSurfaceWindowProc(intptr_t window, uint32_t message, uintptr_t wparam, intptr_t lparam);
// Marks the main window as needing a repaint; the pump delivers one paint message
// once the event queue has nothing else.
void vInvalidateWindow();
void vSetCloseHandler(void (*handler)());
void vSetActivationHandler(void (*handler)(bool active));
bool bMinimised();

// Thrown by vExitProgram so that the program leaves every nested loop in order and
// main can end with the code.
struct MProgramExit {
  int32_t code = 0;
};
[[noreturn]] void vExitProgram(int32_t code);
bool bExiting();

void vResetInputForTest();
