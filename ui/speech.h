// The speech window: a speech balloon floating on the screen, or framed beside a
// person's portrait and name, shown for one message pause by vShowSpeech. The
// balloon painter is also used by other windows to draw balloons inside their own
// client areas.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "ui/host_buffer.h"
#include "ui/message_records.h"
#include "ui/window.h"

// Where the balloon's tail points (and so where the face is).
enum ESpeechKind : int32_t {
  SPEECH_TAIL_LEFT = 0,   // face on the left
  SPEECH_TAIL_RIGHT = 1,  // face on the right
  SPEECH_TAIL_UP = 2,
  SPEECH_TAIL_DOWN = 3,
};

// The corner of the area from which a speech window's position counts.
enum ESpeechAnchor : int32_t {
  SPEECH_ANCHOR_TOP_LEFT = 0,
  SPEECH_ANCHOR_BOTTOM_LEFT = 1,
  SPEECH_ANCHOR_TOP_RIGHT = 2,
  SPEECH_ANCHOR_BOTTOM_RIGHT = 3,
};

// The pause flags of vShowSpeech.
enum ESpeechFlag : uint16_t {
  SPEECH_PAUSE = 0x2000,
  SPEECH_PAUSE_FIRST = 0x1000,  // one pause before the others are looked at
  SPEECH_PAUSE_LIVE = 0x8000,   // a pause with screen events flowing (instead of 0x2000)
};

// A position or tail place of 0xFFFF stands for the default (centred).
constexpr int32_t kSpeechDefault = 0xFFFF;
constexpr int32_t kSpeechWindowId = 4;
constexpr int32_t kSpeechWidth = 272;
constexpr int32_t kSpeechHeight = 80;

// Window-frame pictures of the balloon.
enum EBalloonPicture : int32_t {
  BALLOON_TOP_LEFT = 139,
  BALLOON_TOP_RIGHT = 141,
  BALLOON_BOTTOM_LEFT = 144,
  BALLOON_BOTTOM_RIGHT = 146,
  BALLOON_TAIL = 147,  // plus the kind
};

class MSpeechWindow : public MWindow {
 public:
  MSpeechWindow() = default;
  ~MSpeechWindow() override = default;

  void vClose() override;
  // The paint notice draws the speech.
  int32_t iOnCommand(MEvent& event) override;
  // With a face: frame and client; without: nothing, the balloon floats.
  int32_t iDrawSelf() override;
  void vDestroy() override;

  using MWindow::vCreate;
  // Modal, style 0x1001, no title, no face; its id word becomes n | 0xF000.
  void vCreate(int32_t n);
  // Lays the window out for the text and opens it; an empty text opens nothing.
  void vSetSpeech(const char* text, int32_t kind, int32_t x, int32_t y, MMessageCommander face,
                  int32_t w, int32_t h, int32_t tailPosition, uint16_t pauseFlags, int32_t anchor,
                  const MRect& area);
  void vRedraw();

  // Fits a balloon of the given kind to a text inside the box (x, y, w, h): the box
  // shrinks to the balloon and moves so that it stands where the kind wants it.
  // Nothing changes without a text.
  static void vMeasureText(int32_t& x, int32_t& y, int32_t& w, int32_t& h, const char* text,
                           int32_t kind);

  const char* sText() const { return text.pText(); }
  int32_t iKind() const { return kind; }
  MCommander* pFace() const { return face; }
  uint16_t iPauseFlags() const { return pauseFlags; }
  bool bShown() const { return (flags & CONTAINER_SHOWN) != 0; }

 private:
  int32_t kind = SPEECH_TAIL_LEFT;
  int32_t tailPosition = kSpeechDefault;
  uint16_t pauseFlags = 0;
  MHostBuffer text;
  MCommander* face = nullptr;
};

extern MSpeechWindow gSpeechWindow;

// Shows the spoken text in gSpeechWindow, pauses by the flags and closes it. x, y:
// the window's place inside the area counted from the anchor's corner (0xFFFF:
// centred); an all-zero area is the whole usable screen.
void vShowSpeech(MMessageCommander face, const char* text, uint16_t pauseFlags, int32_t x,
                 int32_t y, int32_t kind, int32_t anchor, const MRect& area);

// Draws a balloon for the text inside the box (relative to the drawing origin).
void vDrawSpeechBalloon(int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind, const char* text,
                        int32_t tailPosition, uint16_t pauseFlags);
void vDrawSpeechBalloonAt(const MRect& box, int32_t kind, const char* text, int32_t tailPosition,
                          uint16_t pauseFlags);
// The tail's place along its side of a balloon box w x h: the given one where it
// fits, else 3/4 down a side balloon or halfway along a top or bottom one.
int32_t iBalloonTailPosition(int32_t w, int32_t h, int32_t kind, int32_t tailPosition);

// The window closed, destroyed and without text.
void vResetSpeechForTest();
