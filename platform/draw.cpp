/*
 * Draws lines, boxes, images and 1-bit bitmaps by writing bytes into the pixel memory of the
 * current surface. A typical call adds the surface origin, cuts the shape to the clip with
 * bClipBounds, writes from the address pPixel gives, and reports the changed rectangle through
 * vUpdateArea. Raster mode and colours are read from gSurface, but line and fill patterns are
 * turned into palette bytes beforehand and kept in gLinePattern and gFillPattern, so colour mode,
 * raster mode and colours must be set before the pattern. The exposed run, slanted-line and pixel
 * steps take surface coordinates, use the pattern or value as it stands and report nothing.
 */
#include "platform/draw.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/surface.h"

// One palette byte per pixel of a 16-pixel repeat. vSetLinePattern has already resolved colours
// and raster mode into it, so a later colour change on the surface does not show until the pattern
// is set again.
uint8_t gLinePattern[16];
// One byte per pixel, eight pixels to a row, in both colour modes; vSetFillPattern unpacks
// 16-colour data on the way in.
uint8_t gFillPattern[kMaxFillPatternRows][8];
// Number of rows in use. It is the divisor for the row repeat in iPatternBox, which returns early
// while it is 0.
int32_t gFillPatternRows = 0;

namespace {

// Whatever is not the 256-colour mode counts as sixteen colours. There the patterns put pixel
// values in 16 to 31, and XOR results are forced back into that range.
bool bSixteenColours() { return gSurface->colourMode != COLOUR_MODE_256; }

// Address of visible pixel (x, y) and the byte distance from one visible row to
// the next (the bitmap is bottom-up).
uint8_t* pPixel(int32_t x, int32_t y) {
  // Row y = height - 1 starts kSurfaceMargin rows into the buffer and row 0 lies at the highest
  // address, so going down the picture means going back in memory. The coordinates are not checked
  // here; callers limit them first.
  return gSurfacePixels + x +
         static_cast<ptrdiff_t>(gSurface->height + kSurfaceMargin - 1 - y) * gSurface->width;
}
// The cast comes before the minus sign so that the step is a signed, pointer-sized value that can
// be added to a row pointer as it is.
ptrdiff_t iRowStep() { return -static_cast<ptrdiff_t>(gSurface->width); }

MClipBounds sClip() {
  return MClipBounds{gSurface->clipX1, gSurface->clipY1, gSurface->clipX2, gSurface->clipY2};
}

// The corners are inclusive, hence the + 1: columns 10 to 19 are reported as a width of 10.
void vReport(const MClipBounds& b) { vUpdateArea(b.x1, b.y1, b.x2 - b.x1 + 1, b.y2 - b.y1 + 1); }

// One pixel combined by a raster mode; colours of RASTER_INVERSE were exchanged by
// whoever chose them, so it writes like a copy.
inline void vCombine(uint8_t* p, uint8_t v, int32_t raster, bool sixteen) {
  // XOR, AND and OR read the pixel that is already there, so drawing a pixel twice can give
  // another result than drawing it once. Callers that build a shape from several runs must not let
  // them overlap.
  switch (raster) {
    case RASTER_XOR: {
      // With sixteen colours the XOR of two values in 16 to 31 loses bit 4, so it is put back:
      // 0x13 ^ 0x15 is 0x06 and is stored as 0x16. Applying 0x15 again gives 0x13, which restores
      // the pixel.
      const auto r = static_cast<uint8_t>(*p ^ v);
      *p = sixteen ? static_cast<uint8_t>(16 | (r & 15)) : r;
      break;
    }
    case RASTER_AND: *p &= v; break;
    case RASTER_OR: *p |= v; break;
    case RASTER_TRANSPARENT:
      if (v != 0) *p = v;
      break;
    default: *p = v; break;
  }
}

// A run of n pixels `step` bytes apart, pixel i taking pattern entry
// (first + i) & 15.
void vPatternRun(uint8_t* p, ptrdiff_t step, int32_t n, int32_t first) {
  const int32_t raster = gSurface->lineRaster;
  const bool sixteen = bSixteenColours();
  const uint8_t* pattern = gLinePattern;
  // A solid line has 16 equal entries, and then the position within the pattern no longer matters.
  // The short cut is limited to modes that ignore the old pixel; a transparent run of zeros goes
  // to the general loop, where vCombine skips it.
  const bool uniform = std::all_of(pattern, pattern + 16, [&](uint8_t v) { return v == pattern[0]; });
  if (uniform && (raster == RASTER_COPY || raster == RASTER_INVERSE ||
                  (raster == RASTER_TRANSPARENT && pattern[0] != 0))) {
    // Neighbouring bytes can be set in one call only for a horizontal run. The count must not be
    // negative here, because memset would take it as a huge size; bLimitRun rejects empty runs
    // beforehand.
    if (step == 1) {
      std::memset(p, pattern[0], n);
    } else {
      for (int32_t i = 0; i < n; ++i, p += step) *p = pattern[0];
    }
    return;
  }
  for (int32_t i = 0; i < n; ++i, p += step) vCombine(p, pattern[(first + i) & 15], raster, sixteen);
}

// Keeps a run of the exposed steps on the surface, moving the pattern with it.
bool bLimitRun(int32_t& a1, int32_t& a2, int32_t lo, int32_t hi, int32_t& first) {
  // Cutting the start must advance the pattern by the same amount, or the dashes would slide. A
  // run from -3 with lo = 0 and first = 0 starts at 0 with entry 3. Cutting the far end leaves the
  // pattern alone.
  if (a1 < lo) {
    first += lo - a1;
    a1 = lo;
  }
  a2 = std::min(a2, hi);
  return a1 <= a2;
}

// Combines a w x h block of pixels (rows `sourceStep` apart) into the surface at
// (x, y) with a raster mode, through the row operations.
void vCombineBlock(const uint8_t* source, int32_t sourceStep, int32_t x, int32_t y, int32_t w,
                   int32_t h, int32_t raster) {
  // The block must already be clipped, since nothing is checked from here on. The source runs
  // top-down with a positive step while the target step is negative, so both start at their top
  // visible row.
  uint8_t* target = pPixel(x, y);
  const auto step = static_cast<int32_t>(iRowStep());
  const int32_t mode = gSurface->colourMode;
  // RASTER_INVERSE falls to the plain copy: the caller has to exchange the colours in the source
  // beforehand, as vPutMonoBitmap does.
  switch (raster) {
    case RASTER_XOR: vXorRows(source, sourceStep, target, step, w, h, mode); break;
    case RASTER_AND: vAndRows(source, sourceStep, target, step, w, h); break;
    case RASTER_OR: vOrRows(source, sourceStep, target, step, w, h); break;
    case RASTER_TRANSPARENT: vTransparentRows(source, sourceStep, target, step, w, h, mode); break;
    default: vCopyRows(source, sourceStep, target, step, w, h); break;
  }
}

}  // namespace

// --- Patterns ---------------------------------------------------------------------

void vSetLinePattern(uint16_t pattern) {
  // Expands the 16 bits into palette bytes, highest bit first, so entry 0 is bit 15. With 0xF000
  // in copy mode, entries 0 to 3 get the foreground and the other twelve the background.
  const MSurface& s = *gSurface;
  const auto fg = static_cast<uint8_t>(s.lineForeground);
  const auto bg = static_cast<uint8_t>(s.lineBackground);
  for (int i = 0; i < 16; ++i) {
    const bool set = (pattern & (0x8000 >> i)) != 0;
    // The exchange for inverse mode is made here, which is why vCombine and vPatternRun can treat
    // that mode as a copy.
    if (s.lineRaster == RASTER_INVERSE) {
      gLinePattern[i] = set ? bg : fg;
    } else {
      // In transparent mode a clear bit becomes 0, the value vCombine leaves undrawn, so the gaps
      // of a dashed line keep what is below them.
      gLinePattern[i] = set ? fg : (s.lineRaster == RASTER_TRANSPARENT ? 0 : bg);
    }
  }
}

void vSetFillPattern(int32_t rows, const uint8_t* data) {
  // Missing data gives zero rows, which switches pattern boxes off, and the upper bound keeps the
  // copy inside gFillPattern.
  rows = data == nullptr ? 0 : std::clamp(rows, 0, kMaxFillPatternRows);
  gFillPatternRows = rows;
  // The source format depends on the colour mode at the time of this call: eight bytes a row with
  // 256 colours, four bytes a row with sixteen. The stored rows are not converted when the mode
  // changes later.
  if (gSurface->colourMode == COLOUR_MODE_256) {
    std::memcpy(gFillPattern, data, static_cast<size_t>(rows) * 8);
    return;
  }
  for (int32_t r = 0; r < rows; ++r) {
    for (int k = 0; k < 4; ++k) {
      // Two pixels share a byte, the left one in the high nibble: 0x3A becomes 19 and 26.
      const uint8_t b = data[r * 4 + k];
      gFillPattern[r][2 * k] = static_cast<uint8_t>(16 + (b >> 4));
      gFillPattern[r][2 * k + 1] = static_cast<uint8_t>(16 + (b & 15));
    }
  }
}

// --- Clipping ---------------------------------------------------------------------

bool bClipBounds(MClipBounds& out, const MClipBounds& a, const MClipBounds& b) {
  // The candidate is written even when the result is false, and its corners may then be crossed,
  // so callers must test the result before they use it.
  out.x1 = std::max(a.x1, b.x1);
  out.y1 = std::max(a.y1, b.y1);
  out.x2 = std::min(a.x2, b.x2);
  out.y2 = std::min(a.y2, b.y2);
  // The rectangles overlap when the middle of the candidate lies in both.
  const auto mx = static_cast<int32_t>((static_cast<int64_t>(out.x1) + out.x2) / 2);
  // The sum is formed in 64 bits so that it cannot overflow. For columns 0 to 9 against 20 to 29
  // the candidate runs from 20 to 9 and its middle, 14, lies in neither, so the test fails. A
  // rectangle with crossed corners holds no point and fails as well.
  const auto my = static_cast<int32_t>((static_cast<int64_t>(out.y1) + out.y2) / 2);
  auto holds = [&](const MClipBounds& r) {
    return r.x1 <= mx && mx <= r.x2 && r.y1 <= my && my <= r.y2;
  };
  return holds(a) && holds(b);
}

// --- Lines ------------------------------------------------------------------------

void vPlotPixel(int32_t x, int32_t y, uint8_t value) {
  // The clip is tested for this one pixel, which lets vDrawSlantedLine walk its full length
  // without computing where the line enters or leaves the clip.
  const MSurface& s = *gSurface;
  if (gSurfacePixels == nullptr || x < s.clipX1 || x > s.clipX2 || y < s.clipY1 || y > s.clipY2) {
    return;
  }
  vCombine(pPixel(x, y), value, s.lineRaster, bSixteenColours());
}

// Limits the run to the surface, not to the clip; iDrawLine and iFrameBox clip their runs before
// they come here. The ends must be in rising order, because a reversed run counts as empty.
void vDrawHorizontalRun(int32_t x1, int32_t x2, int32_t y, int32_t firstEntry) {
  const MSurface& s = *gSurface;
  if (gSurfacePixels == nullptr || y < 0 || y >= s.height) return;
  if (!bLimitRun(x1, x2, 0, s.width - 1, firstEntry)) return;
  vPatternRun(pPixel(x1, y), 1, x2 - x1 + 1, firstEntry);
}

// The same contract as the horizontal run, with y1 as the top end. The pattern advances downwards,
// one entry per row, while the pointer moves back through memory.
void vDrawVerticalRun(int32_t x, int32_t y1, int32_t y2, int32_t firstEntry) {
  const MSurface& s = *gSurface;
  if (gSurfacePixels == nullptr || x < 0 || x >= s.width) return;
  if (!bLimitRun(y1, y2, 0, s.height - 1, firstEntry)) return;
  vPatternRun(pPixel(x, y1), iRowStep(), y2 - y1 + 1, firstEntry);
}

// Walks the longer axis one pixel at a time and moves along the shorter one when the error term
// drops below zero. From (0,0) to (4,2) the error starts at 2 and the pixels are (0,0), (1,0),
// (2,1), (3,1) and (4,2). A line at 45 degrees takes the second branch.
void vDrawSlantedLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const int32_t dx = std::abs(x2 - x1);
  const int32_t dy = std::abs(y2 - y1);
  int32_t k = 0;
  if (dy < dx) {
    int32_t step = y1 < y2 ? 1 : -1;
    // The walk needs a rising x, so the ends are exchanged and the direction of y is reversed with
    // them. The pattern therefore starts at the left end, whichever end the caller named first.
    if (x2 < x1) {
      std::swap(x1, x2);
      std::swap(y1, y2);
      step = -step;
    }
    int32_t error = dx / 2;
    int32_t y = y1;
    // The counter k also advances for pixels that vPlotPixel drops, so clipping does not shift the
    // pattern along the line.
    for (int32_t x = x1; x <= x2; ++x, ++k) {
      vPlotPixel(x, y, gLinePattern[k & 15]);
      error -= dy;
      if (error < 0) {
        y += step;
        error += dx;
      }
    }
  } else {
    int32_t step = x1 < x2 ? 1 : -1;
    // Here the walk runs from top to bottom, and the pattern starts at the upper end.
    if (y2 < y1) {
      std::swap(x1, x2);
      std::swap(y1, y2);
      step = -step;
    }
    int32_t error = dy / 2;
    int32_t x = x1;
    for (int32_t y = y1; y <= y2; ++y, ++k) {
      vPlotPixel(x, y, gLinePattern[k & 15]);
      error -= dx;
      if (error < 0) {
        x += step;
        error += dy;
      }
    }
  }
}

int32_t iDrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t pattern) {
  // The pattern is set before the early returns, so gLinePattern changes even when no line is
  // drawn.
  vSetLinePattern(pattern);
  if (gSurfacePixels == nullptr) return 0;
  const MSurface& s = *gSurface;
  x1 += s.originX;
  x2 += s.originX;
  y1 += s.originY;
  y2 += s.originY;
  if (x1 == x2) {
    if (x1 < s.clipX1 || x1 > s.clipX2) return 0;
    // The ends are put in order before the clip is applied, because the max and min below would
    // otherwise cut the wrong ends. Entry 0 of the pattern falls on the first row that is left
    // after clipping.
    if (y2 < y1) std::swap(y1, y2);
    y1 = std::max(y1, s.clipY1);
    y2 = std::min(y2, s.clipY2);
    if (y1 > y2) return 0;
    vDrawVerticalRun(x1, y1, y2, 0);
    vUpdateArea(x1, y1, 1, y2 - y1 + 1);
    return 1;
  }
  if (y1 == y2) {
    if (y1 < s.clipY1 || y1 > s.clipY2) return 0;
    if (x2 < x1) std::swap(x1, x2);
    x1 = std::max(x1, s.clipX1);
    x2 = std::min(x2, s.clipX2);
    if (x1 > x2) return 0;
    vDrawHorizontalRun(x1, x2, y1, 0);
    vUpdateArea(x1, y1, x2 - x1 + 1, 1);
    return 1;
  }
  // Slanted lines are clipped pixel by pixel, so this box serves only to reject lines far from the
  // clip and to name the area to report. That area can be larger than the pixels really drawn.
  const MClipBounds box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  MClipBounds changed;
  if (!bClipBounds(changed, box, sClip())) return 0;
  vDrawSlantedLine(x1, y1, x2, y2);
  vReport(changed);
  return 1;
}

// --- Boxes -------------------------------------------------------------------------

int32_t iDrawBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t type) {
  // The box functions take the first corner as the top left one, and bClipBounds rejects crossed
  // corners, so the order is settled here. Direct callers of those functions must do the same.
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  switch (type) {
    case BOX_FILLED: return iFillBox(x1, y1, x2, y2);
    case BOX_FRAME:
      // A frame is solid, so this replaces whatever line pattern was set before. iFrameBox itself
      // draws with the pattern it finds.
      vSetLinePattern(0xFFFF);
      return iFrameBox(x1, y1, x2, y2);
    case BOX_PATTERN: return iPatternBox(x1, y1, x2, y2);
    default: return 0;
  }
}

int32_t iFillBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (gSurfacePixels == nullptr) return 0;
  const MSurface& s = *gSurface;
  const MClipBounds box{x1 + s.originX, y1 + s.originY, x2 + s.originX, y2 + s.originY};
  MClipBounds c;
  if (!bClipBounds(c, box, sClip())) return 0;
  const int32_t w = c.x2 - c.x1 + 1;
  const int32_t h = c.y2 - c.y1 + 1;
  uint8_t* row = pPixel(c.x1, c.y1);
  const ptrdiff_t step = iRowStep();
  // The modes that depend on the old pixel go through vCombine one by one; the others write a
  // constant and can use the row fill. The fill takes its colour from the surface and not from
  // gLinePattern, so inverse mode has to pick the background itself.
  switch (s.lineRaster) {
    case RASTER_XOR:
    case RASTER_AND:
    case RASTER_OR: {
      const auto v = static_cast<uint8_t>(s.lineForeground);
      const bool sixteen = bSixteenColours();
      for (int32_t r = 0; r < h; ++r, row += step) {
        for (int32_t i = 0; i < w; ++i) vCombine(row + i, v, s.lineRaster, sixteen);
      }
      break;
    }
    case RASTER_INVERSE:
      vFillRows(row, static_cast<int32_t>(step), w, h, static_cast<uint8_t>(s.lineBackground));
      break;
    default:  // copy, and transparent, which fills like copy
      vFillRows(row, static_cast<int32_t>(step), w, h, static_cast<uint8_t>(s.lineForeground));
      break;
  }
  vReport(c);
  return 1;
}

int32_t iFrameBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (gSurfacePixels == nullptr) return 0;
  const MSurface& s = *gSurface;
  const MClipBounds box{x1 + s.originX, y1 + s.originY, x2 + s.originX, y2 + s.originY};
  MClipBounds c;
  if (!bClipBounds(c, box, sClip())) return 0;
  // An edge is drawn only where it lies inside the clip. Every pixel of the frame is
  // drawn once, so that a frame in XOR mode keeps its corners.
  const bool top = c.y1 == box.y1;
  // A box one row high has the same top and bottom edge, and the second test keeps that edge from
  // being drawn twice. The right edge is guarded in the same way.
  const bool bottom = c.y2 == box.y2 && box.y2 != box.y1;
  const bool left = c.x1 == box.x1;
  const bool right = c.x2 == box.x2 && box.x2 != box.x1;
  if (top) vDrawHorizontalRun(c.x1, c.x2, box.y1, 0);
  if (bottom) vDrawHorizontalRun(c.x1, c.x2, box.y2, 0);
  // The sides leave out the rows already drawn: a box with rows 5 to 8 inside the clip gets its
  // sides on rows 6 and 7. Where the clip cuts an edge off, the sides run up to the clip instead.
  const int32_t sideTop = top ? c.y1 + 1 : c.y1;
  const int32_t sideBottom = bottom ? c.y2 - 1 : c.y2;
  if (sideTop <= sideBottom) {
    if (left) vDrawVerticalRun(box.x1, sideTop, sideBottom, 0);
    if (right) vDrawVerticalRun(box.x2, sideTop, sideBottom, 0);
  }
  vReport(c);
  return 1;
}

int32_t iPatternBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // Without pattern rows there is nothing to repeat.
  const int32_t rows = gFillPatternRows;
  if (gSurfacePixels == nullptr || rows <= 0) return 0;
  const MSurface& s = *gSurface;
  const MClipBounds box{x1 + s.originX, y1 + s.originY, x2 + s.originX, y2 + s.originY};
  MClipBounds c;
  if (!bClipBounds(c, box, sClip())) return 0;
  const int32_t w = c.x2 - c.x1 + 1;
  const bool sixteen = bSixteenColours();
  // Modes below RASTER_COPY or above RASTER_INVERSE count as a copy, in line with the default case
  // of vCombine.
  const bool copy = s.lineRaster == RASTER_COPY || s.lineRaster == RASTER_INVERSE ||
                    s.lineRaster < RASTER_COPY || s.lineRaster > RASTER_INVERSE;
  uint8_t* row = pPixel(c.x1, c.y1);
  for (int32_t y = c.y1; y <= c.y2; ++y, row += iRowStep()) {
    // The pattern is tied to surface coordinates and not to the corner of the box, so boxes side
    // by side join without a seam. With 3 rows, y = 10 takes row 1, and x = 13 takes entry 5.
    const uint8_t* pattern = gFillPattern[y % rows];
    if (copy) {
      for (int32_t i = 0; i < w; ++i) row[i] = pattern[(c.x1 + i) & 7];
    } else {
      for (int32_t i = 0; i < w; ++i) vCombine(row + i, pattern[(c.x1 + i) & 7], s.lineRaster, sixteen);
    }
  }
  vReport(c);
  return 1;
}

// --- Images ------------------------------------------------------------------------

int32_t iPutImage(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* data) {
  if (gSurfacePixels == nullptr || data == nullptr || w <= 0 || h <= 0) return 0;
  const MSurface& s = *gSurface;
  const int32_t ax = x + s.originX;
  const int32_t ay = y + s.originY;
  const MClipBounds box{ax, ay, ax + w - 1, ay + h - 1};
  MClipBounds c;
  if (!bClipBounds(c, box, sClip())) return 0;
  const int32_t cw = c.x2 - c.x1 + 1;
  const int32_t ch = c.y2 - c.y1 + 1;
  const int32_t skipRows = c.y1 - ay;
  // This holds for one byte per pixel; the packed case below replaces it, since its rows have
  // another length.
  const uint8_t* source = data + static_cast<size_t>(skipRows) * w;
  std::vector<uint8_t> unpacked;
  if (bSixteenColours()) {
    // Packed rows are unpacked first; only the rows that will be drawn.
    const size_t packedRow = static_cast<size_t>(w + 1) / 2;
    // Packed rows start on a byte boundary, so a width of 5 takes 3 bytes. Whole rows are unpacked
    // even if columns are clipped, which keeps the row length at w for both formats. The vector
    // must outlive the copy below, because source points into it.
    unpacked.resize(static_cast<size_t>(w) * ch);
    vUnpackNibbles(data + skipRows * packedRow, unpacked.data(), w, ch);
    source = unpacked.data();
  }
  // Columns cut off on the left are skipped in the source: with ax = -4 and a clip from 0, each
  // row starts at its fifth pixel. The source step stays w although only cw pixels are used.
  vCombineBlock(source + (c.x1 - ax), w, c.x1, c.y1, cw, ch, s.lineRaster);
  vReport(c);
  return 1;
}

uint8_t* pGetImage(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t* buffer) {
  if (gSurfacePixels == nullptr || buffer == nullptr || w <= 0 || h <= 0) return buffer;
  const MSurface& s = *gSurface;
  // Formed in 64 bits, so that positions far outside the surface cannot overflow before they are
  // limited.
  const int64_t ax = static_cast<int64_t>(x) + s.originX;
  const int64_t ay = static_cast<int64_t>(y) + s.originY;
  // Limited by the surface, not by the clip.
  const int64_t x1 = std::max<int64_t>(ax, s.limitX1);
  const int64_t y1 = std::max<int64_t>(ay, s.limitY1);
  const int64_t x2 = std::min<int64_t>(ax + w - 1, s.limitX2);
  const int64_t y2 = std::min<int64_t>(ay + h - 1, s.limitY2);
  // Nothing lies on the surface, so the buffer is returned as it came. In the same way, parts of
  // the rectangle beyond the limits keep their old bytes in the buffer.
  if (x1 > x2 || y1 > y2) return buffer;
  const auto cw = static_cast<int32_t>(x2 - x1 + 1);
  const auto ch = static_cast<int32_t>(y2 - y1 + 1);
  const auto skipRows = static_cast<size_t>(y1 - ay);
  const auto skipColumns = static_cast<size_t>(x1 - ax);
  const uint8_t* source = pPixel(static_cast<int32_t>(x1), static_cast<int32_t>(y1));
  const auto step = static_cast<int32_t>(iRowStep());
  if (!bSixteenColours()) {
    // The buffer has the layout of the full w x h request, so the part that was read goes to its
    // own place within it and not to the start.
    vReadRows(source, step, buffer + skipRows * w + skipColumns, w, cw, ch);
    return buffer;
  }
  // Packed: only the part inside the surface changes, down to the nibble, so the
  // rows concerned are unpacked, overwritten and packed again.
  const size_t packedRow = static_cast<size_t>(w + 1) / 2;
  uint8_t* packed = buffer + skipRows * packedRow;
  std::vector<uint8_t> rows(static_cast<size_t>(w) * ch);
  vUnpackNibbles(packed, rows.data(), w, ch);
  vReadRows(source, step, rows.data() + skipColumns, w, cw, ch);
  vPackNibbles(rows.data(), packed, w, ch);
  return buffer;
}

// Copies pixels as they are, without regard to the raster mode. The target is clipped first, then
// the source is limited to the surface, and each cut is applied to both so that they stay in step.
void vCopyArea(int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t tx, int32_t ty) {
  if (gSurfacePixels == nullptr || w <= 0 || h <= 0) return;
  const MSurface& s = *gSurface;
  int32_t ax = tx + s.originX, ay = ty + s.originY;
  int32_t bx = sx + s.originX, by = sy + s.originY;
  const MClipBounds box{ax, ay, ax + w - 1, ay + h - 1};
  MClipBounds c;
  if (!bClipBounds(c, box, sClip())) return;
  // The source moves with the clipped target ...
  bx += c.x1 - ax;
  by += c.y1 - ay;
  // ... and must itself stay on the surface.
  if (bx < 0) {
    // Subtracting a negative value moves the target right: with bx = -3 and c.x1 = 10 the copy
    // starts at source column 0 and target column 13.
    c.x1 -= bx;
    bx = 0;
  }
  if (by < 0) {
    c.y1 -= by;
    by = 0;
  }
  // Only the columns from bx to the right border can be read: at width 640 and bx = 630 the target
  // keeps at most 10 columns.
  c.x2 = std::min(c.x2, c.x1 + (s.width - 1 - bx));
  c.y2 = std::min(c.y2, c.y1 + (s.height - 1 - by));
  const int32_t cw = c.x2 - c.x1 + 1;
  const int32_t ch = c.y2 - c.y1 + 1;
  if (cw <= 0 || ch <= 0) return;
  const auto step = static_cast<int32_t>(iRowStep());
  if (c.y1 > by) {
    // Moving down: copy from the lowest row up, so that no source row is
    // overwritten before it is read.
    vCopyRows(pPixel(bx, by + ch - 1), -step, pPixel(c.x1, c.y1 + ch - 1), -step, cw, ch);
  } else {
    vCopyRows(pPixel(bx, by), step, pPixel(c.x1, c.y1), step, cw, ch);
  }
  vUpdateArea(c.x1, c.y1, cw, ch);
}

// --- 1-bit bitmaps -------------------------------------------------------------------

void vExpandMonoRows(const uint8_t* bits, uint8_t* target, int32_t w, int32_t n, uint8_t set,
                     uint8_t clear) {
  // The target step equals w, so the rows follow one another without gaps, as vPutMonoBitmap
  // expects when it steps through them.
  vMonoRowsOpaque(bits, target, w, w, n, set, clear);
}

void vPutMonoBitmap(int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* bits) {
  if (gSurfacePixels == nullptr || bits == nullptr || w <= 0 || h <= 0) return;
  const MSurface& s = *gSurface;
  const int32_t ax = x + s.originX;
  const int32_t ay = y + s.originY;
  const MClipBounds box{ax, ay, ax + w - 1, ay + h - 1};
  MClipBounds c;
  if (!bClipBounds(c, box, sClip())) return;
  const int32_t raster = s.bitmapRaster;
  const auto fg = static_cast<uint8_t>(s.bitmapForeground);
  const auto bg = static_cast<uint8_t>(s.bitmapBackground);
  const bool whole = c.x1 == box.x1 && c.y1 == box.y1 && c.x2 == box.x2 && c.y2 == box.y2;
  const auto step = static_cast<int32_t>(iRowStep());
  // An unclipped bitmap in a mode that ignores the old pixels is expanded straight onto the
  // surface. A clipped one may start in the middle of a byte, and the other modes need whole pixel
  // values to combine, so both go through a buffer.
  if (whole && (raster == RASTER_COPY || raster == RASTER_TRANSPARENT || raster == RASTER_INVERSE)) {
    uint8_t* target = pPixel(ax, ay);
    if (raster == RASTER_COPY) vMonoRowsOpaque(bits, target, step, w, h, fg, bg);
    if (raster == RASTER_TRANSPARENT) vMonoRowsTransparent(bits, target, step, w, h, fg);
    if (raster == RASTER_INVERSE) vMonoRowsOpaque(bits, target, step, w, h, bg, fg);
    vReport(c);
    return;
  }
  uint8_t set = fg, clear = bg;
  if (raster == RASTER_TRANSPARENT) clear = 0;
  // vCombineBlock treats inverse as a copy, so the colours are exchanged before the bits are
  // expanded.
  if (raster == RASTER_INVERSE) std::swap(set, clear);
  const int32_t cw = c.x2 - c.x1 + 1;
  const int32_t ch = c.y2 - c.y1 + 1;
  // Rows of bits are padded to whole bytes, so a width of 12 takes 2 bytes. Whole rows are skipped
  // with this; clipped columns are skipped later, in the expanded pixels.
  const int32_t rowBytes = (w + 7) / 8;
  std::vector<uint8_t> expanded(static_cast<size_t>(w) * ch);
  vExpandMonoRows(bits + static_cast<size_t>(c.y1 - ay) * rowBytes, expanded.data(), w, ch, set,
                  clear);
  const uint8_t* source = expanded.data() + (c.x1 - ax);
  if (raster == RASTER_TRANSPARENT) {
    // Clear bits became 0 above: only the ink is copied, whatever its colour.
    uint8_t* target = pPixel(c.x1, c.y1);
    for (int32_t r = 0; r < ch; ++r, source += w, target += step) {
      for (int32_t i = 0; i < cw; ++i) {
        if (source[i] != 0) target[i] = source[i];
      }
    }
  } else {
    vCombineBlock(source, w, c.x1, c.y1, cw, ch, raster);
  }
  vReport(c);
}

// --- Test support -----------------------------------------------------------------------

void vResetDrawingForTest() {
  // Clears the state kept outside the surface: both patterns, the custom glyphs and the glyph
  // font. The surface itself is left alone, and pattern boxes draw nothing until vSetFillPattern
  // is called again.
  std::memset(gLinePattern, 0, sizeof gLinePattern);
  std::memset(gFillPattern, 0, sizeof gFillPattern);
  gFillPatternRows = 0;
  std::memset(gExternalGlyphs, 0, sizeof gExternalGlyphs);
  vFreeGlyphFont();
}
