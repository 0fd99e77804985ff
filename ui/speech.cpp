/*
 * Sizes, places and paints speech balloons, either alone or in a framed window beside a portrait.
 * vShowSpeech drives one showing: vSetSpeech copies the text, works out the window size and opens
 * it, the paint notice leads to vRedraw, and after the pauses vClose drops the text. vMeasureText
 * is used twice, first to size the window and again when painting to fit the balloon inside it.
 * The window's text decides whether there is anything to paint, so it has to stay in place until
 * the window is closed.
 */
#include "ui/speech.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/draw.h"
#include "platform/draw_context.h"
#include "platform/surface.h"
#include "platform/util.h"
#include "ui/dialog_services.h"
#include "ui/image_pack.h"
#include "ui/ui_hooks.h"
#include "ui/waits.h"

MSpeechWindow gSpeechWindow;

namespace {

constexpr uint32_t kSpeechStyle = 0x1001;
// A face adds the portrait column and the title bar with its margins.
constexpr int32_t kFaceExtraWidth = 80;
constexpr int32_t kFaceExtraHeight = 36;
constexpr int32_t kPortraitHeight = 100;
constexpr int32_t kPortraitWidth = 64;
constexpr int32_t kPortraitTop = 28;
constexpr int32_t kNameBelowPortrait = 84;
constexpr int32_t kInk = 16;
constexpr int32_t kPaper = 23;
constexpr int32_t kBalloonLineSpacing = 17;
constexpr int32_t kCornerSize = 8;

// Side tails take 8 pixels from the balloon's width, the other kinds 8 from its height; measuring,
// tail placing and drawing all branch on this.
bool bSideKind(int32_t kind) { return kind == SPEECH_TAIL_LEFT || kind == SPEECH_TAIL_RIGHT; }

bool bEmptyText(const char* text) { return text == nullptr || text[0] == '\0'; }

// Only the low 16 bits are compared, so -1 counts as the default just as 0xFFFF does.
bool bDefault(int32_t v) { return (v & 0xFFFF) == kSpeechDefault; }

void vDrawBalloonPart(int32_t n, int32_t x, int32_t y) {
  gWinFramePack.iDrawEntry(n, x, y, RASTER_TRANSPARENT, kPaper, kInk);
}

void vLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  gDrawContext.vLine(x1, y1, x2, y2, 0xFFFF);
}

}  // namespace

// --- Geometry --------------------------------------------------------------------------------

void MSpeechWindow::vMeasureText(int32_t& x, int32_t& y, int32_t& w, int32_t& h, const char* text,
                                 int32_t kind) {
  if (bEmptyText(text)) return;
  int32_t lines = 0;
  const int32_t longest = iMeasureText(lines, text);
  // Two lines whose longest has 20 characters give 17 * 2 + 7 = 41 high and, with a side tail, 8 *
  // 20 + 24 = 184 wide. In a 272 x 80 box y then moves down by (80 - 41) / 2 = 19. An up or down
  // tail makes the same text 176 x 49, the 8 extra pixels of height being the tail's.
  int32_t hb = std::max(17 * lines + 7, 24);
  int32_t wb = 0;
  if (bSideKind(kind)) {
    wb = 8 * longest + 24;
    // Keeps the box's right edge fixed, so the tail stays next to the face on that side. A balloon
    // wider than the box is not moved and grows to the right.
    if (kind == SPEECH_TAIL_RIGHT && wb < w) x += w - wb;
    if (hb < h) y += (h - hb) / 2;
  } else {
    hb += 8;
    wb = 8 * longest + 16;
    if (kind == SPEECH_TAIL_DOWN && hb < h) y += h - hb;
    if (wb < w) x += (w - wb) / 2;
  }
  w = wb;
  h = hb;
}

int32_t iBalloonTailPosition(int32_t w, int32_t h, int32_t kind, int32_t tailPosition) {
  const int32_t side = bSideKind(kind) ? h : w;
  // The tail must clear the 8-pixel corner at each end. On a side 41 high, places 8 to 25 are
  // taken as given; kSpeechDefault is far beyond that and gives 8 + 17 * 75 / 100 = 20.
  if (tailPosition >= 8 && tailPosition <= std::max(0, side - 16)) return tailPosition;
  const int32_t percent = bSideKind(kind) ? 75 : 50;
  return 8 + std::max(0, side - 24) * percent / 100;
}

// --- The balloon --------------------------------------------------------------------------------

void vDrawSpeechBalloon(int32_t x, int32_t y, int32_t w, int32_t h, int32_t kind, const char* text,
                        int32_t tailPosition, uint16_t) {
  MSpeechWindow::vMeasureText(x, y, w, h, text, kind);
  // Any text makes the height at least 24, so zero means no text in a box without height.
  if (h == 0) {
    vHideHoverTip();
    return;
  }
  const int32_t t = iBalloonTailPosition(w, h, kind, tailPosition);
  const bool side = bSideKind(kind);
  // left, top, right and bottom are the origins of the four corner pictures, not the edges of the
  // box. The body leaves an 8-pixel strip free on the tail's side: with a left tail it starts at x
  // + 8 and still ends at x + w.
  const int32_t left = x + (kind == SPEECH_TAIL_LEFT ? kCornerSize : 0);
  const int32_t top = y + (kind == SPEECH_TAIL_UP ? kCornerSize : 0);
  const int32_t right = left + w - (side ? 16 : 8);
  const int32_t bottom = top + h - (side ? 8 : 16);

  // Lives until the function returns, so the early return for a balloon without text is covered
  // too.
  MHeldScreenUpdates hold;
  vDrawBalloonPart(BALLOON_TOP_LEFT, left, top);
  vDrawBalloonPart(BALLOON_TOP_RIGHT, right, top);
  vDrawBalloonPart(BALLOON_BOTTOM_LEFT, left, bottom);
  vDrawBalloonPart(BALLOON_BOTTOM_RIGHT, right, bottom);

  vSetLineColours(RASTER_COPY, kInk, 0);
  vLine(left + 8, top, right - 1, top);
  vLine(left + 8, bottom + 7, right - 1, bottom + 7);
  vLine(left, top + 8, left, bottom - 1);
  vLine(right + 7, top + 8, right + 7, bottom - 1);

  // Indexed by kind, in the order of ESpeechKind and of the pictures after BALLOON_TAIL. The
  // places reach one pixel into the body, so that the tail is drawn over the border line; it must
  // therefore come after the lines.
  const MPoint tail[4] = {MPoint(x + 1, y + t), MPoint(x + w - 9, y + t), MPoint(x + t, y + 1),
                          MPoint(x + t, y + h - 9)};
  if (kind >= 0 && kind < 4) vDrawBalloonPart(BALLOON_TAIL + kind, tail[kind].x, tail[kind].y);

  vSetLineColours(RASTER_COPY, kPaper, 0);
  // Two crossing boxes fill the inside and leave out the four 8 x 8 corner squares, whose pictures
  // are already drawn.
  gDrawContext.vBox(left + 1, top + 8, right + 6, bottom - 1, BOX_FILLED);
  gDrawContext.vBox(left + 8, top + 1, right - 1, bottom + 6, BOX_FILLED);

  if (text == nullptr || text == gEmptyText) return;
  gDrawContext.vSetTextColours(kInk, kPaper, RASTER_COPY);
  vPrintAt(text, left + 8, top + 4, kBalloonLineSpacing);
}

void vDrawSpeechBalloonAt(const MRect& box, int32_t kind, const char* text, int32_t tailPosition,
                          uint16_t pauseFlags) {
  vDrawSpeechBalloon(box.x, box.y, box.w, box.h, kind, text, tailPosition, pauseFlags);
}

// --- MSpeechWindow ------------------------------------------------------------------------------

void MSpeechWindow::vCreate(int32_t n) {
  // The size is zero here because vSetSpeech gives the real one when it opens the window.
  MWindow::vCreate(0, 0, 0, 0, CONTAINER_MODAL, kSpeechStyle, nullptr, 0);
  face = nullptr;
  kind = SPEECH_TAIL_LEFT;
  text.vFree();
  idWord = static_cast<uint32_t>(n) | kWindowMark;
}

void MSpeechWindow::vDestroy() {
  text.vFree();
  MWindow::vDestroy();
}

void MSpeechWindow::vClose() {
  // The text is freed only after the base class has closed the window, so it is still valid during
  // that call.
  MWindow::vClose();
  text.vFree();
}

void MSpeechWindow::vSetSpeech(const char* newText, int32_t newKind, int32_t x, int32_t y,
                               MMessageCommander newFace, int32_t w, int32_t h,
                               int32_t newTailPosition, uint16_t newFlags, int32_t anchor,
                               const MRect& area) {
  // These are stored even when the text turns out empty; in that case the old text is dropped and
  // the window is not opened.
  kind = newKind;
  tailPosition = newTailPosition;
  pauseFlags = newFlags;
  face = newFace.pGet();
  if (bEmptyText(newText) || !text.bCopyText(newText)) {
    text.vFree();
    return;
  }

  int32_t mx = x;
  int32_t my = y;
  int32_t width = w;
  int32_t height = h;
  // Only the size is wanted here: the moved mx and my are dropped, and the place is worked out
  // from x and y below.
  vMeasureText(mx, my, width, height, newText, kind);
  // The given size is a minimum. A short text in the usual 272 x 80 gives, with a face, a window
  // of 272 + 80 = 352 by max(80, 100) + 36 = 136.
  width = std::max(width, w);
  height = std::max(height, h);
  if (!bFaceIsNone(face)) {
    width += kFaceExtraWidth;
    height = std::max(height, kPortraitHeight) + kFaceExtraHeight;
  }

  MRect within = area;
  if (within.x == 0 && within.y == 0 && within.w == 0 && within.h == 0) {
    const MRect usable = pUsableScreenRect();
    within = MRect(0, 0, usable.w, usable.h);
  }
  const bool fromRight = anchor == SPEECH_ANCHOR_TOP_RIGHT || anchor == SPEECH_ANCHOR_BOTTOM_RIGHT;
  const bool fromBottom =
      anchor == SPEECH_ANCHOR_BOTTOM_LEFT || anchor == SPEECH_ANCHOR_BOTTOM_RIGHT;
  // Each axis is centred on its own. From a right or bottom anchor the coordinate is the gap to
  // that edge: x = 10 in an area 800 wide puts a 352 wide window at 800 - 10 - 352 = 438.
  int32_t px = bDefault(x) ? (within.w - width) / 2 : (fromRight ? within.w - x - width : x);
  int32_t py = bDefault(y) ? (within.h - height) / 2 : (fromBottom ? within.h - height - y : y);
  px += within.x;
  py += within.y;
  vOpenAt(px, py, width, height);
}

int32_t MSpeechWindow::iDrawSelf() {
  if (bFaceIsNone(face)) return 0;
  iDrawFrame();
  iFillClient();
  return 0;
}

int32_t MSpeechWindow::iOnCommand(MEvent& event) {
  if (event.type == EVENT_PAINTED) vRedraw();
  return 0;
}

void MSpeechWindow::vRedraw() {
  // The text is gone once the window is closed, so a paint notice arriving later draws nothing.
  if (bEmptyText(text.pText())) return;
  const int32_t w = rect.w;
  const int32_t h = rect.h;
  MRect balloon(0, 0, w, h);
  if (!bFaceIsNone(face)) {
    const int32_t px = kind == SPEECH_TAIL_LEFT ? 8 : w - (kPortraitWidth + 8);
    // Centred in tall windows but never above the title margin: height 136 gives max(18, 28) = 28,
    // height 200 gives 50.
    const int32_t py = std::max((h - kPortraitHeight) / 2, kPortraitTop);
    bDrawFacePortrait(face, px, py);
    const std::string name = sFaceFullName(face);
    const int32_t length = static_cast<int32_t>(name.size());
    // On the right a long name is moved left to end at the portrait's right edge: 12 characters
    // take 96 pixels and shift by 32.
    const int32_t shift = kind == SPEECH_TAIL_LEFT ? 0 : std::max(0, 8 * length - kPortraitWidth);
    gDrawContext.vSetTextColours(kInk, windowColour, RASTER_TRANSPARENT);
    gDrawContext.textPos = MPoint(px - shift, py + kNameBelowPortrait);
    gDrawContext.vPrintChars(name.c_str(), length);
    // The balloon gets what the portrait column leaves, starting at 8 + 64 = 72 beside a left
    // portrait. Every kind other than the left tail has the portrait on the right.
    balloon = MRect(kind == SPEECH_TAIL_LEFT ? 72 : 8, 28, w - 80, h - 36);
  }
  vDrawSpeechBalloonAt(balloon, kind, text.pText(), tailPosition, pauseFlags);
}

// --- vShowSpeech -----------------------------------------------------------------------------------

void vShowSpeech(MMessageCommander face, const char* text, uint16_t pauseFlags, int32_t x,
                 int32_t y, int32_t kind, int32_t anchor, const MRect& area) {
  if (bEmptyText(text)) return;
  // Must come before vSetSpeech, since vClose frees the text and would drop the new one.
  if (gSpeechWindow.bShown()) gSpeechWindow.vClose();
  gSpeechWindow.vSetSpeech(text, kind, x, y, face, kSpeechWidth, kSpeechHeight, kSpeechDefault,
                           pauseFlags, anchor, area);
  // This pause adds to the one below, so SPEECH_PAUSE_FIRST with SPEECH_PAUSE waits twice.
  // SPEECH_PAUSE_LIVE wins over SPEECH_PAUSE, and with none of the flags the window closes at
  // once.
  if ((pauseFlags & SPEECH_PAUSE_FIRST) != 0) iPauseBySpeed(kMessagePauseUnits, false);
  if ((pauseFlags & SPEECH_PAUSE_LIVE) != 0) {
    iPauseBySpeed(kMessagePauseUnits, true);
  } else if ((pauseFlags & SPEECH_PAUSE) != 0) {
    iPauseBySpeed(kMessagePauseUnits, false);
  }
  gSpeechWindow.vClose();
}

void vResetSpeechForTest() {
  gSpeechWindow.vClose();
  gSpeechWindow.vDestroy();
}
