// The game's scroll bar: a component that a window embeds to show and change a
// scroll position within a range. It is made of up to ten parts (eight arrows for
// line and page steps on both axes, a track and a thumb). The window writes the
// range fields, places the view, and is told of every change through its command
// handler, from which it reads the new position.
//
// MScrollView is the vertical bar with four arrows; MListScrollView is the
// horizontal bar of the list windows.
#pragma once

#include <array>
#include <cstdint>

#include "platform/component.h"
#include "platform/geometry.h"

// Command ids of the parts and of the notifications a view sends its window.
enum EScrollCommand : int32_t {
  SCROLL_LINE_DOWN = 0xE001,
  SCROLL_LINE_UP = 0xE002,
  SCROLL_LINE_RIGHT = 0xE003,
  SCROLL_LINE_LEFT = 0xE004,
  SCROLL_THUMB = 0xE005,           // the thumb part's id
  SCROLL_THUMB_MOVED = 0xE006,     // thumb released, vertical view (plus its axis word)
  SCROLL_LIST_THUMB_MOVED = 0xE007,  // thumb released, list window's view
  SCROLL_TRACK = 0xE008,           // the track part's id
  SCROLL_TRACK_CLICKED = 0xE009,   // track clicked, vertical view (plus its axis word)
  SCROLL_LIST_TRACK_CLICKED = 0xE00A,  // track clicked, list window's view
  SCROLL_PAGE_DOWN = 0xE00C,
  SCROLL_PAGE_UP = 0xE00D,
  SCROLL_PAGE_RIGHT = 0xE00E,
  SCROLL_PAGE_LEFT = 0xE00F,
  SCROLL_ARROW_RELEASED = 0xE010,
  // A window holding two views gives the second one these ids plus 0x100.
  SCROLL_SECOND_VIEW_SHIFT = 0x100,
};

// The event code that means "nothing more to do with this event".
constexpr int32_t kScrollEventDone = 0xFFFF;

class MScrollViewBase;

// A part of a scroll view: it belongs to the view (not to the window), which
// places it, draws it and offers it the clicks.
class MScrollPart : public MComponent {
 public:
  MScrollViewBase* view = nullptr;
};

class MScrollArrow : public MScrollPart {
 public:
  // Holds the arrow, sending its id to the view's line handler at once, after 10
  // ticks and then every tick; ends with code 0xE010 on release.
  bool bOnLeftButton(MEvent& event) override;
  void vDraw() override;

  int32_t normalPicture = -1;  // window-frame pictures; -1 for none
  int32_t pressedPicture = -1;
  int32_t pressed = 0;
  int32_t colour = 185;        // used when no pictures are set
  int32_t repeatCount = 0;     // repeats of the current press, at most 0xFFFF
};

class MScrollThumb : public MScrollPart {
 public:
  // Drags an outline of the thumb along the track; on release the thumb stays
  // where it was let go and the event carries the thumb's id.
  bool bOnLeftButton(MEvent& event) override;
  void vDraw() override;
};

class MScrollTrack : public MScrollPart {
 public:
  // Waits for the release; a release inside gives the track's id and the point.
  bool bOnLeftButton(MEvent& event) override;
  void vDraw() override;

  int32_t vertical = 1;
};

class MScrollViewBase : public MComponent {
 public:
  // The arrows in the order in which they are offered clicks and drawn.
  enum EArrow : int32_t {
    ARROW_DOWN = 0,
    ARROW_PAGE_DOWN,
    ARROW_UP,
    ARROW_PAGE_UP,
    ARROW_RIGHT,
    ARROW_PAGE_RIGHT,
    ARROW_LEFT,
    ARROW_PAGE_LEFT,
    kArrowCount,
  };

  MScrollViewBase() { vReset(); }

  // Every part none, the four points (0, 0), part size 16, enabled.
  void vReset();

  bool bOnLeftButton(MEvent& event) override;
  void vDraw() override;
  // Places the view and its parts; a view too small for its arrows grows so that
  // at least one part size of track is left.
  virtual void vSetRect(int32_t x, int32_t y, int32_t w, int32_t h);
  virtual int32_t iOnLineCommand(MEvent& event);
  virtual int32_t iOnTrackCommand(MEvent& event);
  virtual int32_t iOnThumbCommand(MEvent& event);

  // The thumb's offset along a track of the given length for a position, and the
  // position a thumb offset stands for (per axis).
  MPoint pThumbOffset(const MPoint& at, const MPoint& trackLength) const;
  MPoint pScrollFromThumb(const MPoint& offset, const MPoint& trackLength) const;

  std::array<MScrollArrow*, kArrowCount> arrows{};
  MScrollThumb* thumb = nullptr;
  MScrollTrack* track = nullptr;
  MPoint position;  // the first visible item on each axis
  MPoint visible;   // how many items are visible
  MPoint origin;    // the smallest position
  MPoint extent;    // the number of items; the largest position is extent - visible
  int32_t partSize = 16;
  int32_t enabled = 1;

 protected:
  // Tells the window of the event, then redraws the view unless the window set the
  // code to 0xFFFF; the event is used up either way.
  int32_t iNotifyWindow(MEvent& event);
  void vLinkPart(MScrollPart& part, uint32_t id);
};

// The vertical scroll bar: down, page-down, up and page-up arrows, thumb and track.
class MScrollView : public MScrollViewBase {
 public:
  MScrollView();

  void vLinkParts();
  // The ids of the down, page-down, up and page-up arrows, the thumb and the track.
  void vSetArrow1Id(uint32_t id) { downArrow.idWord = id; }
  void vSetArrow2Id(uint32_t id) { pageDownArrow.idWord = id; }
  void vSetArrow3Id(uint32_t id) { upArrow.idWord = id; }
  void vSetArrow4Id(uint32_t id) { pageUpArrow.idWord = id; }
  void vSetThumbId(uint32_t id) { thumbPart.idWord = id; }
  void vSetTrackId(uint32_t id) { trackPart.idWord = id; }

  // Keeps the repeat count of the arrow behind a line or page command, so that the
  // window can scroll faster the longer an arrow is held.
  int32_t iOnLineCommand(MEvent& event) override;
  int32_t iOnTrackCommand(MEvent& event) override;
  int32_t iOnThumbCommand(MEvent& event) override;

  MScrollArrow downArrow;
  MScrollArrow pageDownArrow;
  MScrollArrow upArrow;
  MScrollArrow pageUpArrow;
  MScrollThumb thumbPart;
  MScrollTrack trackPart;
  int32_t arrowRepeat = 0;
  int32_t axis = 0;
};

// The horizontal scroll bar of the list windows: right, page-right, left and
// page-left arrows, thumb and track. It reports its thumb as 0xE007 and its track
// as 0xE00A.
class MListScrollView : public MScrollViewBase {
 public:
  MListScrollView();

  void vLinkParts();

  int32_t iOnLineCommand(MEvent& event) override;
  int32_t iOnTrackCommand(MEvent& event) override;
  int32_t iOnThumbCommand(MEvent& event) override;

  MScrollArrow rightArrow;
  MScrollArrow pageRightArrow;
  MScrollArrow leftArrow;
  MScrollArrow pageLeftArrow;
  MScrollThumb thumbPart;
  MScrollTrack trackPart;
  int32_t arrowRepeat = 0;
  int32_t axis = 0;
};
