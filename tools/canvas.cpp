/*
 * Draws shapes, ramps and text as palette indices into the picture that a canvas works on. Shapes
 * come down to vSet and vBox, which clip at the borders, so callers may draw partly outside. Index
 * 0 counts as empty: iGet returns it outside the picture, vSpeckle leaves it alone and vOutline
 * fills it next to drawn pixels. Text is converted to Shift-JIS, rendered into a one-bit mask,
 * squeezed if too wide and then set pixel by pixel. Calls to the glyph renderer go through one
 * lock.
 */
#include "tools/canvas.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "host/common/glyph_renderer.h"
#include "host/text.h"

namespace zmtools {

namespace {

// The shared glyph renderer keeps a cache; pictures are drawn on several threads.
std::mutex gGlyphLock;

// Tells whether a byte starts a two-byte Shift-JIS character. The gap from 0xA0 to 0xDF holds the
// single-byte half-width katakana.
bool bLead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Any face other than GOTHIC is drawn as Mincho.
host::Face iHostFace(EFace face) { return face == EFace::GOTHIC ? host::Face::Gothic : host::Face::Mincho; }

// The text as a one-bit mask 16 rows high, one byte per pixel.
struct MMask {
  int32_t width = 0;
  std::vector<uint8_t> bits;  // width * 16
};

// Goes over the text twice, first to measure and then to draw, because the row length must be
// known before a pixel can be placed. Both passes must step in the same way.
MMask pRenderMask(std::string_view utf8, EFace face) {
  const std::string sjis = host::utf8ToSjis(utf8);
  MMask mask;
  for (size_t i = 0; i < sjis.size();) {
    // Two-byte characters are 16 pixels wide, others 8, so one Latin letter and one kanji make 24.
    // A lead byte at the very end has no partner and counts as a single byte.
    mask.width += bLead(static_cast<uint8_t>(sjis[i])) && i + 1 < sjis.size() ? 16 : 8;
    i += bLead(static_cast<uint8_t>(sjis[i])) && i + 1 < sjis.size() ? 2 : 1;
  }
  mask.bits.assign(static_cast<size_t>(mask.width) * 16, 0);
  const std::shared_ptr<host::GlyphRenderer> renderer = host::GlyphRenderer::shared();
  int32_t x = 0;
  for (size_t i = 0; i < sjis.size();) {
    const bool twoBytes = bLead(static_cast<uint8_t>(sjis[i])) && i + 1 < sjis.size();
    const int32_t length = twoBytes ? 2 : 1;
    const int32_t cellWidth = twoBytes ? 16 : 8;
    host::GlyphCell cell;
    // Taken anew for each character, so threads drawing long texts take turns.
    const std::lock_guard<std::mutex> lock(gGlyphLock);
    renderer->render(iHostFace(face), reinterpret_cast<const uint8_t*>(sjis.data() + i), length, cell);
    for (int32_t row = 0; row < 16; ++row) {
      for (int32_t col = 0; col < cellWidth; ++col) {
        // The highest bit is the leftmost pixel: column 9 is bit 0x40 of the row's second byte.
        if (cell.rows[row][col / 8] & (0x80 >> (col % 8))) {
          mask.bits[static_cast<size_t>(row) * static_cast<size_t>(mask.width) + static_cast<size_t>(x + col)] = 1;
        }
      }
    }
    x += cellWidth;
    i += static_cast<size_t>(length);
  }
  return mask;
}

// Narrows a mask to `width` columns. It never stretches, and a width of 0 or less means no limit.
MMask pSqueeze(const MMask& in, int32_t width) {
  if (width <= 0 || in.width <= width) return in;
  MMask out;
  out.width = width;
  out.bits.assign(static_cast<size_t>(width) * 16, 0);
  for (int32_t row = 0; row < 16; ++row) {
    for (int32_t x = 0; x < in.width; ++x) {
      if (in.bits[static_cast<size_t>(row) * static_cast<size_t>(in.width) + static_cast<size_t>(x)]) {
        // Several source columns can land on one target column, and a set pixel in any of them
        // sets it, so thin strokes survive. From 48 to 32 columns, 0, 1, 2, 3 go to 0, 0, 1, 2.
        const int32_t to = x * width / in.width;
        out.bits[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(to)] = 1;
      }
    }
  }
  return out;
}

// 3 x 5 digits, rows top first, bit 2 leftmost.
constexpr uint8_t kTinyDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

}  // namespace

// Points outside the picture are dropped silently; the shape methods rely on this instead of
// clipping themselves.
void MCanvas::vSet(int32_t x, int32_t y, uint8_t c) {
  if (x < 0 || y < 0 || x >= p.width || y >= p.height) return;
  p.pixels[static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)] = c;
}

uint8_t MCanvas::iGet(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= p.width || y >= p.height) return 0;
  return p.pixels[static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)];
}

void MCanvas::vFill(uint8_t c) { std::fill(p.pixels.begin(), p.pixels.end(), c); }

// Clips the box once and then fills whole rows. With x = -3 and w = 5, columns 0 and 1 are filled.
void MCanvas::vBox(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t c) {
  const int32_t x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int32_t x1 = std::min(x + w, p.width), y1 = std::min(y + h, p.height);
  for (int32_t yy = y0; yy < y1; ++yy) {
    uint8_t* row = p.pixels.data() + static_cast<size_t>(yy) * static_cast<size_t>(p.width);
    // If clipping leaves nothing, x1 is less than x0; the max turns that into an empty range.
    std::fill(row + x0, row + std::max(x0, x1), c);
  }
}

// The border lies inside the w x h box, not around it.
void MCanvas::vFrame(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t c) {
  vBox(x, y, w, 1, c);
  vBox(x, y + h - 1, w, 1, c);
  vBox(x, y, 1, h, c);
  vBox(x + w - 1, y, 1, h, c);
}

// Each pass draws a ring one pixel further in. The dark sides come second and so own the lower
// left and upper right corners.
void MCanvas::vBevel(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t light, uint8_t dark, int32_t depth) {
  for (int32_t d = 0; d < depth; ++d) {
    vBox(x + d, y + d, w - 2 * d, 1, light);
    vBox(x + d, y + d, 1, h - 2 * d, light);
    vBox(x + d, y + h - 1 - d, w - 2 * d, 1, dark);
    vBox(x + w - 1 - d, y + d, 1, h - 2 * d, dark);
  }
}

// Bresenham's algorithm for all directions; both end points are drawn. dy is kept negative so that
// one error term serves both axes. From (0,0) to (3,1) it sets (0,0), (1,0), (2,1) and (3,1).
void MCanvas::vLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t c) {
  const int32_t dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int32_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int32_t err = dx + dy;
  for (;;) {
    vSet(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    const int32_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

// Draws width x width shifted copies of the line, so the ends are square. Width 3 shifts by -1 to
// 1, while width 2 shifts by -1 and 0 and so leans to the upper left.
void MCanvas::vThickLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width, uint8_t c) {
  const int32_t r = width / 2;
  for (int32_t oy = -r; oy < width - r; ++oy) {
    for (int32_t ox = -r; ox < width - r; ++ox) vLine(x0 + ox, y0 + oy, x1 + ox, y1 + oy, c);
  }
}

void MCanvas::vDisc(int32_t cx, int32_t cy, int32_t r, uint8_t c) { vEllipse(cx, cy, r, r, c); }

// Sets pixels whose distance from the centre is above r - thickness and at most r. `thickness`
// should not exceed r, because the inner radius is squared and its sign would be lost.
void MCanvas::vRing(int32_t cx, int32_t cy, int32_t r, int32_t thickness, uint8_t c) {
  for (int32_t y = -r; y <= r; ++y) {
    for (int32_t x = -r; x <= r; ++x) {
      const int32_t d = x * x + y * y;
      if (d <= r * r && d > (r - thickness) * (r - thickness)) vSet(cx + x, cy + y, c);
    }
  }
}

// Tests x²/rx² + y²/ry² <= 1 multiplied out, so no division rounds the edge. The products need 64
// bits: two radii of 256 already give 2^32. A radius of 0 draws nothing, which holds for vDisc
// too.
void MCanvas::vEllipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry, uint8_t c) {
  if (rx <= 0 || ry <= 0) return;
  for (int32_t y = -ry; y <= ry; ++y) {
    for (int32_t x = -rx; x <= rx; ++x) {
      if (int64_t{x} * x * ry * ry + int64_t{y} * y * rx * rx <= int64_t{rx} * rx * ry * ry) {
        vSet(cx + x, cy + y, c);
      }
    }
  }
}

void MCanvas::vDiamond(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t c) {
  const int32_t half = h / 2;
  for (int32_t row = 0; row < h; ++row) {
    // Distance from the middle row, measured between pixel centres.
    const int32_t fromMiddle = row < half ? half - 1 - row : row - half;
    // For a 64 x 32 diamond the top row has fromMiddle 15 and inset 30, leaving 4 pixels; rows 15
    // and 16 both have the full 64.
    const int32_t inset = (fromMiddle * w) / h;
    vBox(x + inset, y + row, w - 2 * inset, 1, c);
  }
}

// Meant for even sizes: each corner is two pixels wide, as in vDiamond. At 64 x 32 the upper sides
// end in columns 31 and 32, the left ones in rows 15 and 16.
void MCanvas::vDiamondOutline(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t c) {
  vLine(x, y + h / 2 - 1, x + w / 2 - 1, y, c);
  vLine(x + w / 2, y, x + w - 1, y + h / 2 - 1, c);
  vLine(x + w - 1, y + h / 2, x + w / 2, y + h - 1, c);
  vLine(x + w / 2 - 1, y + h - 1, x, y + h / 2, c);
}

// Tests every pixel of the bounding box against the three sides. Pixels exactly on a side are
// included, so two triangles with a common side both paint it.
void MCanvas::vTriangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t c) {
  const int32_t minX = std::min({x0, x1, x2}), maxX = std::max({x0, x1, x2});
  const int32_t minY = std::min({y0, y1, y2}), maxY = std::max({y0, y1, y2});
  auto edge = [](int32_t ax, int32_t ay, int32_t bx, int32_t by, int32_t px, int32_t py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
  };
  const int32_t area = edge(x0, y0, x1, y1, x2, y2);
  // Corners on one line enclose nothing, and the sign test below would have no direction to go by.
  if (area == 0) return;
  for (int32_t y = minY; y <= maxY; ++y) {
    for (int32_t x = minX; x <= maxX; ++x) {
      int32_t w0 = edge(x1, y1, x2, y2, x, y), w1 = edge(x2, y2, x0, y0, x, y), w2 = edge(x0, y0, x1, y1, x, y);
      // A negative area means the corners run the other way round; flipping the signs lets callers
      // give them in either order.
      if (area < 0) {
        w0 = -w0;
        w1 = -w1;
        w2 = -w2;
      }
      if (w0 >= 0 && w1 >= 0 && w2 >= 0) vSet(x, y, c);
    }
  }
}

void MCanvas::vVerticalRamp(int32_t x, int32_t y, int32_t w, int32_t h, ERamp ramp, int32_t top, int32_t bottom) {
  for (int32_t row = 0; row < h; ++row) {
    // Dividing by h - 1 makes the last row exactly `bottom`: five rows from 2 to 10 give 2, 4, 6,
    // 8, 10. A single row would divide by zero and takes `top`.
    const int32_t s = h > 1 ? top + (bottom - top) * row / (h - 1) : top;
    vBox(x, y + row, w, 1, iShade(ramp, s));
  }
}

void MCanvas::vHorizontalRamp(int32_t x, int32_t y, int32_t w, int32_t h, ERamp ramp, int32_t left, int32_t right) {
  for (int32_t col = 0; col < w; ++col) {
    // The same steps as in vVerticalRamp, with the last column exactly `right`.
    const int32_t s = w > 1 ? left + (right - left) * col / (w - 1) : left;
    vBox(x + col, y, 1, h, iShade(ramp, s));
  }
}

void MCanvas::vSpeckle(int32_t x, int32_t y, int32_t w, int32_t h, MRandom& random, int32_t percent, uint8_t c1,
                       uint8_t c2) {
  for (int32_t yy = y; yy < y + h; ++yy) {
    for (int32_t xx = x; xx < x + w; ++xx) {
      // Empty pixels use up no random numbers, so what the generator gives later depends on the
      // picture as well as on the box.
      if (iGet(xx, yy) == 0) continue;
      if (random.iBelow(100) < percent) vSet(xx, yy, random.iBelow(2) ? c1 : c2);
    }
  }
}

void MCanvas::vRecolour(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t from, uint8_t to) {
  for (int32_t yy = y; yy < y + h; ++yy) {
    for (int32_t xx = x; xx < x + w; ++xx) {
      // If `from` is 0, places outside the picture match too, but vSet drops them.
      if (iGet(xx, yy) == from) vSet(xx, yy, to);
    }
  }
}

void MCanvas::vChecker(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t c, int32_t phase) {
  for (int32_t yy = y; yy < y + h; ++yy) {
    for (int32_t xx = x; xx < x + w; ++xx) {
      // Counts from the canvas origin, not the box corner, so neighbouring boxes with equal phase
      // join up. Phases 0 and 1 fill opposite halves of the pixels.
      if (((xx + yy + phase) & 1) == 0) vSet(xx, yy, c);
    }
  }
}

void MCanvas::vOutline(uint8_t c) {
  // Neighbours are looked up in this copy. Reading the live picture would take fresh outline
  // pixels for the shape and let the outline spread.
  MPicture before = p;
  const MCanvas old(before);
  for (int32_t y = 0; y < p.height; ++y) {
    for (int32_t x = 0; x < p.width; ++x) {
      if (old.iGet(x, y) != 0) continue;
      // Only the four direct neighbours count, so a pixel that touches the shape at a corner stays
      // empty.
      const bool edge = (x > 0 && old.iGet(x - 1, y)) || (x + 1 < p.width && old.iGet(x + 1, y)) ||
                        (y > 0 && old.iGet(x, y - 1)) || (y + 1 < p.height && old.iGet(x, y + 1));
      if (edge) vSet(x, y, c);
    }
  }
}

// Paints only the set pixels, so the background shows through. A maxWidth of 0 or less leaves the
// text at its natural width.
void MCanvas::vText(int32_t x, int32_t y, std::string_view utf8, uint8_t c, int32_t maxWidth, EFace face) {
  const MMask mask = pSqueeze(pRenderMask(utf8, face), maxWidth);
  for (int32_t row = 0; row < 16; ++row) {
    for (int32_t col = 0; col < mask.width; ++col) {
      if (mask.bits[static_cast<size_t>(row) * static_cast<size_t>(mask.width) + static_cast<size_t>(col)]) {
        vSet(x + col, y + row, c);
      }
    }
  }
}

void MCanvas::vTextCentred(int32_t x, int32_t y, int32_t w, int32_t h, std::string_view utf8, uint8_t c, int32_t shadow,
                           EFace face) {
  // The same limit w goes to vText below, so the width centred here is the width drawn. A 48-pixel
  // text in a box of 100 starts 26 pixels in.
  const int32_t tw = std::min(iTextWidth(utf8), w);
  const int32_t tx = x + (w - tw) / 2;
  const int32_t ty = y + (h - 16) / 2;
  // Drawn first so that the text covers it. A negative shadow means none, which is why it is wider
  // than a colour index.
  if (shadow >= 0) vText(tx + 1, ty + 1, utf8, static_cast<uint8_t>(shadow), w, face);
  vText(tx, ty, utf8, c, w, face);
}

// Digits are 3 pixels wide and set 4 apart. The sign is dropped, so -12 is drawn as 12.
void MCanvas::vTinyNumber(int32_t x, int32_t y, int32_t value, uint8_t c) {
  const std::string digits = std::to_string(value < 0 ? -value : value);
  for (size_t i = 0; i < digits.size(); ++i) {
    const auto& glyph = kTinyDigits[digits[i] - '0'];
    for (int32_t row = 0; row < 5; ++row) {
      for (int32_t col = 0; col < 3; ++col) {
        if (glyph[row] & (4 >> col)) vSet(x + static_cast<int32_t>(i) * 4 + col, y + row, c);
      }
    }
  }
}

// The natural width before any squeezing. It must follow the same stepping as pRenderMask, or
// centred text would be off.
int32_t iTextWidth(std::string_view utf8) {
  const std::string sjis = host::utf8ToSjis(utf8);
  int32_t width = 0;
  for (size_t i = 0; i < sjis.size();) {
    const bool twoBytes = bLead(static_cast<uint8_t>(sjis[i])) && i + 1 < sjis.size();
    width += twoBytes ? 16 : 8;
    i += twoBytes ? 2 : 1;
  }
  return width;
}

// Packs one character into 16 rows of two bytes, leftmost pixel in the highest bit. Accepts only
// text that becomes a single two-byte Shift-JIS character. Also returns false for a glyph without
// any set pixel; `out` is all zero whenever the result is false.
bool bRenderGlyph(std::string_view utf8Character, uint8_t out[32], EFace face) {
  const std::string sjis = host::utf8ToSjis(utf8Character);
  std::fill(out, out + 32, 0);
  if (sjis.size() != 2 || !bLead(static_cast<uint8_t>(sjis[0]))) return false;
  host::GlyphCell cell;
  const std::lock_guard<std::mutex> lock(gGlyphLock);
  if (!host::GlyphRenderer::shared()->render(iHostFace(face), reinterpret_cast<const uint8_t*>(sjis.data()), 2, cell)) {
    return false;
  }
  bool ink = false;
  for (int32_t row = 0; row < 16; ++row) {
    out[2 * row] = cell.rows[row][0];
    out[2 * row + 1] = cell.rows[row][1];
    ink = ink || cell.rows[row][0] || cell.rows[row][1];
  }
  return ink;
}

}  // namespace zmtools
