// Drawing helpers for the generated pictures: boxes, bevels, lines, discs, diamonds,
// gradients, labels rendered with the game's own glyph faces, and a deterministic
// random source, so that the same build always writes the same bytes.
#pragma once

#include <cstdint>
#include <string_view>

#include "tools/pack_writer.h"
#include "tools/sample_palette.h"

namespace zmtools {

// A small deterministic generator (xorshift32); every picture seeds its own.
class MRandom {
 public:
  explicit MRandom(uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {
    if (state == 0) state = 1;
  }
  uint32_t iNext() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  int32_t iBelow(int32_t n) { return n <= 0 ? 0 : static_cast<int32_t>(iNext() % static_cast<uint32_t>(n)); }
  int32_t iBetween(int32_t lo, int32_t hi) { return lo + iBelow(hi - lo + 1); }

 private:
  uint32_t state;
};

enum class EFace { GOTHIC, MINCHO };

class MCanvas {
 public:
  explicit MCanvas(MPicture& picture) : p(picture) {}

  int32_t iWidth() const { return p.width; }
  int32_t iHeight() const { return p.height; }

  void vSet(int32_t x, int32_t y, uint8_t c);
  uint8_t iGet(int32_t x, int32_t y) const;
  void vFill(uint8_t c);
  void vBox(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t c);
  void vFrame(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t c);
  // Light top and left edges, dark bottom and right edges, `depth` pixels deep.
  void vBevel(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t light, uint8_t dark, int32_t depth = 1);
  void vLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t c);
  void vThickLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width, uint8_t c);
  void vDisc(int32_t cx, int32_t cy, int32_t r, uint8_t c);
  void vRing(int32_t cx, int32_t cy, int32_t r, int32_t thickness, uint8_t c);
  void vEllipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry, uint8_t c);
  // A diamond filling the box (x, y, w, h), as the map's cells are drawn.
  void vDiamond(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t c);
  void vDiamondOutline(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t c);
  void vTriangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t c);
  // Shades of a ramp from top to bottom.
  void vVerticalRamp(int32_t x, int32_t y, int32_t w, int32_t h, ERamp ramp, int32_t top, int32_t bottom);
  void vHorizontalRamp(int32_t x, int32_t y, int32_t w, int32_t h, ERamp ramp, int32_t left, int32_t right);
  // Scatters pixels of the given colours over the non-transparent pixels of a box.
  void vSpeckle(int32_t x, int32_t y, int32_t w, int32_t h, MRandom& random, int32_t percent, uint8_t c1, uint8_t c2);
  // Replaces one colour by another in a box.
  void vRecolour(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t from, uint8_t to);
  // Draws the checkerboard of colour c over a box, every other pixel (a tint that
  // leaves the rest transparent).
  void vChecker(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t c, int32_t phase = 0);
  // Outlines every non-transparent shape with c where it borders transparency.
  void vOutline(uint8_t c);

  // Text from UTF-8, 16 pixels high: double-byte characters 16 wide, single-byte 8.
  // When the text is wider than maxWidth (> 0) it is squeezed to fit.
  void vText(int32_t x, int32_t y, std::string_view utf8, uint8_t c, int32_t maxWidth = 0, EFace face = EFace::GOTHIC);
  // Centred in the box, with an optional one-pixel shadow below right.
  void vTextCentred(int32_t x, int32_t y, int32_t w, int32_t h, std::string_view utf8, uint8_t c, int32_t shadow = -1,
                    EFace face = EFace::GOTHIC);
  // Tiny 3 x 5 digits, for pictures that carry their own number.
  void vTinyNumber(int32_t x, int32_t y, int32_t value, uint8_t c);

 private:
  MPicture& p;
};

// The width in pixels of a UTF-8 text when drawn (16 per double-byte character, 8
// per single-byte one).
int32_t iTextWidth(std::string_view utf8);
// A 16 x 16 one-bit glyph of one character (32 bytes, 2 per row, bit 7 leftmost);
// false when the face cannot render it.
bool bRenderGlyph(std::string_view utf8Character, uint8_t out[32], EFace face = EFace::MINCHO);

}  // namespace zmtools
