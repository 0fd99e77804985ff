/*
 * Puts a drawing context with origin and clip, a text console and the mouse state on top of the
 * drawing primitives. Drawing calls pass the bDrawing test, which vSetClip switches off for an
 * empty clip, and go on to the global functions of the same purpose. Printed text runs byte by
 * byte through iConsoleChar, which handles control codes, escape sequences and double-byte
 * characters and hands finished characters to vPutChar. Colours, margins and the half-finished
 * sequence live in gText, which all contexts share. The origin must be set before the clip,
 * because vSetClip converts with the current origin.
 */
#include "platform/draw_context.h"

#include <cstring>
#include <new>

#include "platform/draw.h"
#include "platform/input.h"
#include "platform/surface.h"
#include "platform/util.h"

MDrawContext gDrawContext;
MTextSettings gText;
MMouse gMouse;
// Subtracted from the pointer position by vReadState; it is saved and restored together with the
// drawing origin and clip.
MPoint gMouseOrigin;

namespace {

constexpr uint8_t kTab = 0x09;
constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kCarriageReturn = 0x0D;
constexpr uint8_t kEscape = 0x1B;

// gText.escapeState holds either one of these values or a pending Shift-JIS lead byte. Lead bytes
// start at 0x81, so the two cannot be confused as long as the states stay small.
enum EEscapeState : int32_t {
  ESCAPE_NONE = 0,
  ESCAPE_STARTED = 1,
  ESCAPE_FOREGROUND = 2,
  ESCAPE_BACKGROUND = 3,
  ESCAPE_RASTER = 4,
};

bool bDrawing() { return gText.drawingEnabled != 0; }

}  // namespace

// --- Set-up ----------------------------------------------------------------------------

void MDrawContext::vReset() {
  // The size can be asked for only after the surfaces are reset, and the origin has to be zero
  // before the full-screen clip is converted.
  vResetSurfaces();
  int32_t w = 0, h = 0;
  vGetSurfaceSize(w, h);
  screen = MRect(0, 0, w, h);
  vSetOrigin(0, 0);
  vSetClip(screen);
  gText.colourMode = COLOUR_MODE_16;
  vSetColourMode(COLOUR_MODE_16);
  gText.bold = 0;
  textPos = MPoint(0, 0);
  pixelDepth = 8;
}

void MDrawContext::vSetClip(const MRect& rect) {
  // The clip is kept in absolute coordinates but handed on relative to the origin, as inclusive
  // corners. A rectangle at (100, 50) of 200 x 80 with origin (20, 10) gives the corners (80, 40)
  // and (279, 119).
  clip = rect;
  iSetClipCorners(rect.x - origin.x, rect.y - origin.y, rect.x + rect.w - 1 - origin.x,
                  rect.y + rect.h - 1 - origin.y);
  // Inclusive corners express an empty rectangle badly, so this flag stops the drawing instead.
  gText.drawingEnabled = (rect.w != 0 && rect.h != 0) ? 1 : 0;
}

void MDrawContext::vSetOrigin(int32_t x, int32_t y) {
  origin = MPoint(x, y);
  vSetSurfaceOrigin(x, y);
}

void MDrawContext::vSetOrigin(const MPoint& point) { vSetOrigin(point.x, point.y); }

MDrawingState* pSaveDrawingState() {
  // The caller owns the result and gives it back through vRestoreDrawingState. If memory runs out
  // the result is null, which the restore accepts by changing nothing.
  return new (std::nothrow) MDrawingState{gDrawContext.origin, gDrawContext.clip, gMouseOrigin};
}

void vRestoreDrawingState(MDrawingState* state) {
  if (state == nullptr) return;
  // The origin comes first, since vSetClip subtracts it. The state is deleted at the end, so a
  // pointer can be restored only once.
  gDrawContext.vSetOrigin(state->origin);
  gDrawContext.vSetClip(state->clip);
  gMouseOrigin = state->mouseOrigin;
  delete state;
}

// --- Drawing ---------------------------------------------------------------------------

void MDrawContext::vLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t pattern) {
  if (bDrawing()) iDrawLine(x1, y1, x2, y2, pattern);
}

void MDrawContext::vLine(const MPoint& p, const MPoint& q, uint16_t pattern) {
  vLine(p.x, p.y, q.x, q.y, pattern);
}

void MDrawContext::vSolidLine(const MPoint& p, const MPoint& q) { vLine(p.x, p.y, q.x, q.y, 0xFFFF); }

void MDrawContext::vBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t type) {
  if (bDrawing()) iDrawBox(x1, y1, x2, y2, type);
}

void MDrawContext::vBox(const MBounds& bounds, int32_t type) {
  vBox(bounds.x1, bounds.y1, bounds.x2, bounds.y2, type);
}

void MDrawContext::vPutMonoBitmap(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* bits) {
  // The leading :: selects the global function; without it the member would call itself without
  // end. The same holds for the area and image calls below.
  if (bDrawing()) ::vPutMonoBitmap(x, y, w, h, bits);
}

void MDrawContext::vCopyArea(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t tx, int32_t ty) {
  if (bDrawing()) ::vCopyArea(sx, sy, w, h, tx, ty);
}

int32_t MDrawContext::iPutImage(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* data) {
  // A result of 0 covers both a disabled context and an image that lies wholly outside the clip.
  if (!bDrawing()) return 0;
  return ::iPutImage(x, y, w, h, data);
}

void MDrawContext::vPutImage(const MPoint& pos, const MPoint& size, const uint8_t* data) {
  iPutImage(pos.x, pos.y, size.x, size.y, data);
}

void MDrawContext::vPutImage(const MRect& rect, const uint8_t* data) {
  iPutImage(rect.x, rect.y, rect.w, rect.h, data);
}

void MDrawContext::vGetImage(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t* buffer) {
  // Reading is gated like drawing: with an empty clip the buffer keeps its old contents, although
  // the read itself is not limited by the clip.
  if (bDrawing()) ::pGetImage(x, y, w, h, buffer);
}

uint8_t* MDrawContext::pGetImage(const MRect& rect, uint8_t* buffer) {
  vGetImage(rect.x, rect.y, rect.w, rect.h, buffer);
  return buffer;
}

// --- Text ------------------------------------------------------------------------------

void MDrawContext::vSetTextColours(int32_t foreground, int32_t background, int32_t mode) {
  // These values are only stored here; vPutChar passes them to the surface for each character, so
  // a change takes effect with the next one.
  gText.foreground = foreground;
  gText.background = background;
  gText.rasterMode = mode;
}

void MDrawContext::vPutChar(int32_t x, int32_t y, int32_t code) {
  // Nothing would reach the surface; spare the rendering.
  if (!bDrawing()) return;
  uint8_t glyph[kGlyphBytes];
  // The high byte decides the width: 0x82A0 has a lead byte and is drawn 16 pixels wide, while
  // 0x41 has a high byte of 0 and is drawn 8 wide.
  const bool wide = bSjisLeadByte(static_cast<uint8_t>(code >> 8));
  if (wide) {
    iRenderJisGlyph(iSjisToJis(code & 0xFFFF), glyph);
  } else {
    iRenderByteGlyph(code & 0xFF, glyph);
  }
  if (gText.bold == 1) vEmbolden(glyph, !wide);
  // The colours must be in place before the bitmap is put. The text position is not moved here;
  // iConsoleChar does that.
  vSetBitmapColours(gText.rasterMode, gText.foreground, gText.background);
  vPutMonoBitmap(x, y, wide ? 16 : 8, 16, glyph);
}

void MDrawContext::vEmbolden(uint8_t* glyph, bool single) {
  // Every ink pixel also inks its left neighbour.
  if (single) {
    // The shift moves ink one pixel to the left: 0x18 becomes 0x38. Ink that is already in the
    // leftmost column has no neighbour within the cell, and the cast drops the bit shifted out.
    for (int r = 0; r < 16; ++r) glyph[r] = static_cast<uint8_t>(glyph[r] | (glyph[r] << 1));
    return;
  }
  for (int r = 0; r < 16; ++r) {
    // The two bytes are joined so that ink can cross from the right half into the left: 0x00 0x80
    // becomes 0x01 0x80.
    const auto row = static_cast<uint16_t>((glyph[2 * r] << 8) | glyph[2 * r + 1]);
    const auto bold = static_cast<uint16_t>(row | (row << 1));
    glyph[2 * r] = static_cast<uint8_t>(bold >> 8);
    glyph[2 * r + 1] = static_cast<uint8_t>(bold);
  }
}

int32_t MDrawContext::iConsoleChar(uint8_t byte) {
  // A reference into gText, so a sequence or a double-byte character may be split over several
  // calls and still be completed.
  int32_t& state = gText.escapeState;
  switch (state) {
    case ESCAPE_NONE:
      if (bSjisLeadByte(byte)) {
        state = byte;  // waits for its second byte
      } else if (byte == kTab) {
        // Tab stops lie 64 pixels apart, counted from x = 0 and not from the left margin: x = 70
        // goes to 128, and x = 64 also goes to 128.
        textPos.x = (textPos.x + 64) & ~63;
      } else if (byte == kLineFeed) {
        // A line feed also returns to the left margin, so no carriage return is needed with it.
        textPos.y += gText.lineStep;
        textPos.x = gText.leftMargin;
      } else if (byte == kCarriageReturn) {
        textPos.x = gText.leftMargin;
      } else if (byte == kEscape) {
        state = ESCAPE_STARTED;
      } else {
        vPutChar(textPos.x, textPos.y, byte);
        textPos.x += 8;
      }
      break;
    case ESCAPE_STARTED:
      // An unknown escape letter ends the sequence without drawing anything.
      if (byte == 'C') {
        state = ESCAPE_FOREGROUND;
      } else if (byte == 'B') {
        state = ESCAPE_BACKGROUND;
      } else if (byte == 'M') {
        state = ESCAPE_RASTER;
      } else {
        state = ESCAPE_NONE;
      }
      break;
    case ESCAPE_FOREGROUND:
      // The argument is a single hexadecimal digit; another character counts as 0 and is still
      // used up.
      gText.foreground = iHexDigitValue(byte);
      state = ESCAPE_NONE;
      break;
    case ESCAPE_BACKGROUND:
      gText.background = iHexDigitValue(byte);
      state = ESCAPE_NONE;
      break;
    case ESCAPE_RASTER: {
      // Only the six raster modes exist; another digit leaves the mode as it is.
      const int32_t mode = iHexDigitValue(byte);
      if (mode <= RASTER_INVERSE) gText.rasterMode = mode;
      state = ESCAPE_NONE;
      break;
    }
    default:  // a pending lead byte
      // Joins both halves, so 0x82 followed by 0xA0 becomes 0x82A0. The second byte is taken
      // whatever its value, even if it would be a control code on its own.
      vPutChar(textPos.x, textPos.y, state * 256 + byte);
      textPos.x += 16;
      state = ESCAPE_NONE;
      break;
  }
  return byte;
}

void MDrawContext::vPrintChars(const char* text, int32_t n) {
  // Tested before the screen is held, so that the two bHoldScreen calls stay paired; the break in
  // the loop reaches the second one too.
  if (text == nullptr) return;
  bHoldScreen(0);
  int32_t columns = 0;
  for (const char* p = text; *p != '\0' && columns < n; ++p) {
    const auto byte = static_cast<uint8_t>(*p);
    // A double-byte character that does not fit is left out whole: half of one
    // would pair with whatever is printed next.
    if (gText.escapeState == ESCAPE_NONE && bSjisLeadByte(byte) && columns + 2 > n) break;
    iConsoleChar(byte);
    // A byte counts as one column, so a double-byte character makes two. A tab goes to the next
    // multiple of 8: column 3 becomes 8.
    columns = byte == kTab ? (columns + 8) & ~7 : columns + 1;
  }
  bHoldScreen(1);
}

void MDrawContext::vPrintfArgs(const char* format, std::span<const MFormatArg> args) {
  if (format == nullptr) return;
  // The output goes to the console target, not to the context on which the method was called;
  // gDrawContext stands in when no target is set.
  MDrawContext* target = gText.consoleTarget != nullptr ? gText.consoleTarget : &gDrawContext;
  bHoldScreen(0);
  iFormatOutput(MFormatSink{iConsoleSink, target}, format, args);
  bHoldScreen(1);
}

void vPrintAt(const char* text, int32_t x, int32_t y, int32_t spacing) {
  if (text == nullptr) return;
  const int32_t lineStep = gText.lineStep;
  const int32_t leftMargin = gText.leftMargin;
  gDrawContext.textPos = MPoint(x, y);
  // With the margin at x, further lines of the text start below the first one. Both settings are
  // put back afterwards, but the text position stays where the printing ended.
  gText.lineStep = spacing;
  gText.leftMargin = x;
  gDrawContext.vPrintChars(text, static_cast<int32_t>(std::strlen(text)));
  gText.lineStep = lineStep;
  gText.leftMargin = leftMargin;
}

void iConsoleSink(void* context, char c) {
  auto* target = context != nullptr ? static_cast<MDrawContext*>(context) : &gDrawContext;
  // The cast matters where char is signed: a lead byte would otherwise arrive as a negative
  // number.
  target->iConsoleChar(static_cast<uint8_t>(c));
}

int32_t iHexDigitValue(int32_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

// --- Mouse ----------------------------------------------------------------------------

void MMouse::vReadState(int32_t& x, int32_t& y, bool& left, bool& right) {
  // Gives the position relative to gMouseOrigin, whereas pScreenPosition and the button queries
  // use the raw reading.
  vReadMouseButtons(x, y, left, right);
  x -= gMouseOrigin.x;
  y -= gMouseOrigin.y;
}

MPoint MMouse::pPosition() {
  int32_t x = 0, y = 0;
  bool left = false, right = false;
  vReadState(x, y, left, right);
  return MPoint(x, y);
}

MPoint MMouse::pScreenPosition() {
  int32_t x = 0, y = 0;
  bool left = false, right = false;
  vReadMouseButtons(x, y, left, right);
  return MPoint(x, y);
}

bool MMouse::bLeftDown() {
  int32_t x = 0, y = 0;
  bool left = false, right = false;
  vReadMouseButtons(x, y, left, right);
  return left;
}

bool MMouse::bRightDown() {
  int32_t x = 0, y = 0;
  bool left = false, right = false;
  vReadMouseButtons(x, y, left, right);
  return right;
}

// Hiding is counted, so nested hides need as many shows before the count is back at 0.
void MMouse::vHidePointer() { ++hideCount; }

void MMouse::vShowPointer() {
  // Stopping at 0 keeps a surplus show from cancelling a later hide.
  if (hideCount > 0) --hideCount;
}

// The system pointer moves freely over the whole window; a range has no effect.
void MMouse::vSetRange(const MRect&) {}
void MMouse::vSetRange(const MPoint&, const MPoint&) {}

// --- Test support -----------------------------------------------------------------------

void vResetDrawContextForTest() {
  // Resets the members directly instead of calling the setters, so the surface keeps its own
  // origin and clip. Replacing gText also drops an unfinished escape sequence or lead byte.
  gDrawContext.screen = MRect();
  gDrawContext.origin = MPoint();
  gDrawContext.textPos = MPoint();
  gDrawContext.pixelDepth = 8;
  gDrawContext.clip = MRect();
  gText = MTextSettings{};
  gMouse = MMouse{};
  gMouseOrigin = MPoint();
}
