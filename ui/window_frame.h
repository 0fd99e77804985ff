// The title-bar parts a window gets by its style bits: the drag bar that moves the
// window with a rubber-band outline, the close box, the size grip that resizes it
// between a smallest and a largest size, and the invisible zoom button; and a free
// rubber-band drag for other windows. The frame itself is drawn by MWindow.
#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/geometry.h"
#include "ui/buttons.h"

// Window-frame pictures of the frame and its parts.
enum EFramePicture : int32_t {
  FRAME_TOP_LEFT = 121,
  FRAME_TOP = 122,
  FRAME_TOP_RIGHT = 123,
  FRAME_LEFT = 124,
  FRAME_RIGHT = 125,
  FRAME_BOTTOM_LEFT = 126,
  FRAME_BOTTOM = 127,
  FRAME_BOTTOM_RIGHT = 128,
  FRAME_TITLE_ACTIVE = 129,    // 129-131: left end, middle, right end
  FRAME_TITLE_INACTIVE = 132,  // 132-134
  FRAME_CLOSE_BOX = 35,
  FRAME_CLOSE_BOX_PRESSED = 36,
  FRAME_SIZE_GRIP = 335,
  FRAME_SIZE_GRIP_PRESSED = 336,
  FRAME_OK_ICON = 152,
  FRAME_THIRD_ICON = 153,
  FRAME_CANCEL_ICON = 154,
};

constexpr int32_t kFramePieceSize = 8;
constexpr int32_t kActiveTitleColour = 23;
constexpr int32_t kInactiveTitleColour = 185;
constexpr int32_t kFrameBackground = 16;
constexpr int32_t kRubberBandColour = 15;
// The size grip sits this far in from the window's bottom-right corner.
constexpr int32_t kSizeGripInset = 20;

// The title bar: a click on it drags the window's outline and moves the window.
class MWindowDragBar : public MComponent {
 public:
  using MComponent::MComponent;
  bool bOnLeftButton(MEvent& event) override;
};

class MCloseBox : public MButton {
 public:
  MCloseBox(uint32_t id, const MRect& rect);
  bool bShown() const { return (state & BUTTON_SHOWN) != 0; }
  bool bOnLeftButton(MEvent& event) override;
  void vDrawState(int32_t pressed) override;
};

// The bottom-right grip: a drag proposes a new size between the smallest and the
// largest, reports 2454 to the window (which may change the proposal) and resizes.
class MTitleSizeButton : public MImageButton {
 public:
  using MImageButton::MImageButton;
  bool bOnLeftButton(MEvent& event) override;

  void vSetFirstSize(const MPoint& size) { smallest = size; }
  void vSetSecondSize(const MPoint& size) { largest = size; }
  MPoint iSetProposedSize(const MPoint& size) {
    proposed = size;
    return proposed;
  }

  MPoint proposed;
  MPoint smallest;
  MPoint largest;
};

// An invisible click area at the right end of the title bar that reports 2453.
class MTitleZoomButton : public MImageButton {
 public:
  using MImageButton::MImageButton;
  void vDrawState(int32_t pressed) override;
  void vSetSize(const MPoint& size) { sizePair = size; }
  // Moves itself to the right end of its window's title bar.
  void vPlace();

  MPoint sizePair;
};

// Lets the player drag a rubber-band outline of `frame` (relative to the current
// drawing origin) from `start` while the left button is held; returns its final
// position. `area` is the pointer's movement range, which the mouse ignores.
MPoint pDragFrame(const MRect& area, const MRect& frame, const MPoint& start);
