// The base of every screen window of the game: a container with a frame, a title
// bar and standard buttons chosen by a style word, the standard command ids, the
// modal run that returns the command that ended it, placement inside the usable
// part of the main window, and the title bars of the windows that lose and gain
// the active state redrawn as windows open, close and rise.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/component.h"
#include "platform/geometry.h"
#include "ui/buttons.h"
#include "ui/window_frame.h"

// The style word given to MWindow::vCreate.
enum EWindowStyle : uint32_t {
  WINDOW_STYLE_FRAME = 0x000F,  // frame kind: index into gFrameBorderWidths
  WINDOW_STYLE_BUTTON_2451 = 0x0080,
  WINDOW_STYLE_BUTTON_OK = 0x0100,
  WINDOW_STYLE_BUTTON_CANCEL = 0x0200,
  WINDOW_STYLE_CLOSE_BOX = 0x0400,
  WINDOW_STYLE_SIZE_GRIP = 0x0800,  // and the zoom button
  WINDOW_STYLE_TITLE_BAR = 0x1000,
  WINDOW_STYLE_HIDDEN_MARK = 0x4000,  // kept by the window registry
};

// Command ids of the standard parts, reported in the code of an EVENT_LEFT_CLICK.
enum EWindowCommand : int32_t {
  WINDOW_COMMAND_THIRD = 2451,
  WINDOW_COMMAND_CLOSE = 2452,
  WINDOW_COMMAND_ZOOM = 2453,
  WINDOW_COMMAND_SIZE = 2454,
  WINDOW_COMMAND_DRAG = 2455,
  WINDOW_COMMAND_OK = 2456,
  WINDOW_COMMAND_CANCEL = 2457,
};

// Window ids run from 0 to 74.
constexpr int32_t kWindowIdCount = 75;
constexpr uint32_t kWindowMark = 0xF000;
constexpr int32_t kNoModalResult = 0xFFFF;
constexpr int32_t kTitleBarHeight = 24;
constexpr int32_t kDefaultWindowColour = 185;
constexpr int32_t kDefaultSecondColour = 16;
// The usable screen is never smaller than this.
constexpr int32_t kLeastScreenWidth = 768;
constexpr int32_t kLeastScreenHeight = 512;

// Border width of each frame kind.
extern const int32_t gFrameBorderWidths[3];
// The border width of a frame kind; 0 for a kind the table does not have.
int32_t iFrameBorderWidth(uint32_t frameKind);

// The modal state shared by every modal run: done is 1 once a command ended the
// run; the result is the id or value that ended it, kNoModalResult while none.
extern int32_t gModalDone;
extern int32_t gModalResult;

// The map's dimensions: cells, cell size in pixels, whole map in pixels.
extern MPoint gMapCellCount;
extern MPoint gMapCellSize;
extern MPoint gMapPixelSize;

class MWindow : public MContainer {
 public:
  MWindow();
  ~MWindow() override;

  // Initialises the window: set-up, parts by style bits, colours, layout.
  void vCreate(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t containerFlags,
               uint32_t styleWord, const char* titleText, int32_t windowId);

  // --- Handling events and painting, as every window does -------------------------
  bool bOnLeftButton(MEvent& event) override;
  bool bOnRightButton(MEvent& event) override;
  void vOpen() override;
  void vClose() override;
  int32_t iOnCommand(MEvent& event) override;
  int32_t iOnIdle(MEvent& event) override;
  int32_t iDrawSelf() override;

  // --- Opening, framing, layout and redraws that a window kind may replace --------
  // Takes the standard parts off and frees them and the title copy.
  virtual void vDestroy();
  virtual void vOpenAtRect(const MRect& r);
  virtual void vOpenAt(int32_t x, int32_t y, int32_t w, int32_t h);
  virtual int32_t iDrawFrame();
  virtual int32_t iFillClient();
  virtual void vLayout();
  // Redraws every window in an area given in screen coordinates.
  virtual int32_t iInvalidateRect(const MRect& screenRect);
  // Redraws part of a window (relative to it) and the windows above that part.
  virtual int32_t iRedrawRect(MContainer* window, const MRect& part);

  // --- Further operations ------------------------------------------------------------
  // Opens a hidden window, raises a shown one, leaves the top window alone.
  int32_t iShowOrRaise();
  void vSetTitle(const char* text);
  const char* sTitle() const { return title; }
  MPoint pPosition() const { return origin; }
  // The drag bar's rectangle, or (0, 0, 0, 0) without a title bar.
  MRect pTitleBarRect() const;
  bool bHasTitleBar() const { return dragBar != nullptr; }
  uint32_t iFrameKind() const { return style & WINDOW_STYLE_FRAME; }
  int32_t iBorderWidth() const { return iFrameBorderWidth(iFrameKind()); }
  bool bIsTopWindow() const { return (flags & CONTAINER_TOP) != 0; }
  // Posts a command to the windows with the target id; ids outside 0..74 do nothing.
  int32_t iNotifyWindow(int32_t targetId, int32_t value, void* data);
  // Fills a text field with the window colour and prints the text in it.
  void vDrawTextBox(const MRect& box, const char* text, int32_t x, int32_t y, int32_t colour);
  // Places the drag bar, the close box and the size grip for a window size.
  void vLayoutTitleBar(const MPoint& size);

  // For a window (id word with the window mark): stores the centred position.
  static int32_t iCentreOnScreen(MComponent* component);
  // For a window: moves its stored position so that it lies inside the usable
  // screen where it can.
  static void vClampToScreen(MComponent* component);

  uint32_t style = 0;
  std::unique_ptr<MIconButton> okButton;
  std::unique_ptr<MIconButton> cancelButton;
  std::unique_ptr<MIconButton> thirdButton;
  std::unique_ptr<MCloseBox> closeBox;
  std::unique_ptr<MWindowDragBar> dragBar;
  std::unique_ptr<MTitleSizeButton> sizeGrip;
  std::unique_ptr<MTitleZoomButton> zoomButton;
  int32_t windowColour = kDefaultWindowColour;
  int32_t secondColour = kDefaultSecondColour;

 private:
  // The standard parts off the window and freed, and the title with them.
  void vDropParts();
  void vFreeTitle();
  template <typename Part>
  void vDropPart(std::unique_ptr<Part>& part);

  const char* title = gEmptyText;
  std::unique_ptr<char[]> titleCopy;
};

// The component as an MWindow, or nullptr.
MWindow* pAsWindow(MComponent* component);

// Runs the event loop until a command ends the run; returns gModalResult. The
// caller opens the window before and closes it after. When the program is quitting
// the run ends at once by passing the exit on (MProgramExit), so that no modal loop
// outlives the program. A run whose `endsEarly` answers true after an event ends
// there too (a ronin's command input takes one event only).
int32_t iRunModal(const std::function<bool()>& endsEarly = {});
// Ends the running modal run with this result (kNoModalResult: ended with no
// result). The run does not stop here: iRunModal notices it once the current event
// has been handled, so whatever the handler does after this still happens first.
void vEndModal(int32_t result);

// The part of the main window's client area in which game windows are placed.
MRect pUsableScreenRect();
MRect pCentredOnScreen(int32_t w, int32_t h);
MRect pCentreRectOnScreen(const MRect& rect);
// x rounded to the nearest multiple of 8; with clamp, x and y kept in lowest..highest.
MPoint pSnapWindowPosition(const MPoint& position, const MPoint& lowest, const MPoint& highest,
                           int32_t clamp);

// Test control of modal runs: a run that waits for more than pumpLimit events
// gives up with kNoModalResult and counts itself in limitHits (0: no limit); step
// runs before each wait, so that a test can feed the next input there; runs counts
// the runs begun, so that a test can tell one box from the next that looks alike.
struct MModalTestControl {
  int32_t pumpLimit = 0;
  int32_t limitHits = 0;
  int32_t runs = 0;
  std::function<void()> step;
};
extern MModalTestControl gModalTestControl;

// The modal state, the map constants and the test control back at their start.
void vResetWindowsForTest();
