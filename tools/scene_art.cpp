// The larger pictures: the field battle's ground and marks, troop sprites, the
// overview maps, siege maps and their figures, scenes, the title and closing
// pictures and the event stills.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "map/hex_map.h"
#include "map/map_view_geometry.h"
#include "tools/canvas.h"
#include "tools/picture_art.h"
#include "tools/sample_map.h"
#include "tools/siege_map_layout.h"

namespace zmtools {

using namespace colour;

namespace {

constexpr double kPi = 3.14159265358979;

// Smooth deterministic noise in 0..255 over the plane.
int32_t iHashNoise(int32_t x, int32_t y, uint32_t seed) {
  // The casts to unsigned keep the multiplications well defined: they wrap, where the same
  // products in int32_t could overflow. A negative coordinate is converted modulo 2^32 and still
  // hashes to a fixed value.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // The mask keeps the low eight bits, so callers can rely on 0..255 when they divide the result
  // down to a height or a shade.
  return static_cast<int32_t>((h ^ (h >> 16)) & 255);
}

// Blends the hashes of the four lattice points around (x, y), which lie `scale` pixels apart,
// first along x and then along y. With scale 60, x = 90 is halfway between lattice columns 1 and
// 2, so corner values 100 and 200 give 150. The result stays between the corner values, hence
// within 0..255. `scale` must be above zero and x and y must not be negative, since / and % round
// towards zero and the fraction would come out negative.
int32_t iValueNoise(int32_t x, int32_t y, int32_t scale, uint32_t seed) {
  const int32_t gx = x / scale, gy = y / scale;
  const int32_t fx = x % scale, fy = y % scale;
  const int32_t a = iHashNoise(gx, gy, seed), b = iHashNoise(gx + 1, gy, seed);
  const int32_t c = iHashNoise(gx, gy + 1, seed), d = iHashNoise(gx + 1, gy + 1, seed);
  const int32_t top = a + (b - a) * fx / scale;
  const int32_t bottom = c + (d - c) * fx / scale;
  return top + (bottom - top) * fy / scale;
}

// Big characters: each glyph pixel becomes a square of `scale` pixels.
void vBigText(MCanvas& c, int32_t x, int32_t y, std::string_view utf8, int32_t scale, uint8_t ink,
              int32_t shadow = -1) {
  // `i` counts bytes in the text and `at` counts pixels on the canvas; they advance separately
  // because a character may take one to four bytes but fills one cell of 16 * scale pixels.
  size_t i = 0;
  int32_t at = x;
  while (i < utf8.size()) {
    const auto lead = static_cast<uint8_t>(utf8[i]);
    // The lead byte of a UTF-8 sequence gives its length: "城" begins with 0xE5, which is below
    // 0xF0 but not below 0xE0, so three bytes are taken. `i` must stand on a lead byte here, which
    // holds as long as the text is valid UTF-8.
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    uint8_t glyph[32];
    // A glyph that can't be rendered draws nothing, but the position below still moves on, so the
    // character leaves a gap and the following ones keep their places.
    if (bRenderGlyph(utf8.substr(i, length), glyph, EFace::MINCHO)) {
      for (int32_t row = 0; row < 16; ++row) {
        for (int32_t col = 0; col < 16; ++col) {
          // The glyph has two bytes to a row with the leftmost pixel in the highest bit: column 9
          // is byte 1 of the row, mask 0x40.
          if (!(glyph[2 * row + col / 8] & (0x80 >> (col % 8)))) continue;
          if (shadow >= 0)
            c.vBox(at + col * scale + scale / 3, y + row * scale + scale / 3, scale, scale,
                   static_cast<uint8_t>(shadow));
        }
      }
      // The ink needs a second pass over the glyph. Drawn together with the shadow, the shadow
      // square of one pixel would cover part of the ink of its left and upper neighbours. At scale
      // 8 the shadow lies 2 pixels right and down; below scale 3 the offset is 0 and the ink hides
      // it.
      for (int32_t row = 0; row < 16; ++row) {
        for (int32_t col = 0; col < 16; ++col) {
          if (glyph[2 * row + col / 8] & (0x80 >> (col % 8)))
            c.vBox(at + col * scale, y + row * scale, scale, scale, ink);
        }
      }
    }
    at += 16 * scale;
    i += length;
  }
}

// A diamond in an isometric block of 3 x 3 cells, with its grid.
void vBlockGround(MCanvas& c, int32_t w, int32_t h, ERamp ramp, uint32_t seed) {
  c.vDiamond(0, 0, w, h, iShade(ramp, 7));
  MRandom r(seed);
  c.vSpeckle(0, 0, w, h, r, 18, iShade(ramp, 6), iShade(ramp, 8));
  // Grid lines at thirds, parallel to the block's edges.
  const double lx = 0, ly = h / 2.0, tx = w / 2.0, ty = 0, bx = w / 2.0, by = h;
  // Each line starts on one upper or lower left edge at a third of its length and runs parallel to
  // the other. For a 480 x 240 block and k = 1, the first line goes from (80, 80) on the upper
  // left edge to (320, 200) on the lower right edge. The second starts on the lower left edge in
  // the same way.
  for (int32_t k = 1; k < 3; ++k) {
    const double u = k / 3.0;
    c.vLine(static_cast<int32_t>(lx + u * (tx - lx)), static_cast<int32_t>(ly + u * (ty - ly)),
            static_cast<int32_t>(lx + u * (tx - lx) + (bx - lx)), static_cast<int32_t>(ly + u * (ty - ly) + (by - ly)),
            iShade(ramp, 4));
    c.vLine(static_cast<int32_t>(lx + u * (bx - lx)), static_cast<int32_t>(ly + u * (by - ly)),
            static_cast<int32_t>(lx + u * (bx - lx) + (tx - lx)), static_cast<int32_t>(ly + u * (by - ly) + (ty - ly)),
            iShade(ramp, 4));
  }
  // The outline follows the ground, speckles and grid so that the ends of the grid lines don't
  // break the block's edge.
  c.vDiamondOutline(0, 0, w, h, iShade(ramp, 3));
}

// The variant picks the motif by its remainder modulo 5 and also seeds the random numbers, so
// variants 2, 7 and 12 are all rocks but are scattered from different seeds. Pines take two of the
// five remainders. The farmhouse and the hill use no random numbers and look the same in each of
// their variants.
MPicture pDecoration(int32_t variant) {
  MPicture p(160, 120);
  MCanvas c(p);
  MRandom r(static_cast<uint32_t>(variant) + 50);
  switch (variant % 5) {
    case 0:  // pines
    case 1:
      for (int32_t k = 0; k < 6; ++k) {
        const int32_t x = 20 + r.iBelow(120), y = 30 + r.iBelow(60);
        c.vBox(x - 1, y, 3, 22, iShade(RAMP_BROWN, 3));
        c.vTriangle(x - 14, y + 8, x + 14, y + 8, x, y - 20, iShade(RAMP_FOREST, 5 + r.iBelow(3)));
      }
      break;
    case 2:  // rocks
      for (int32_t k = 0; k < 5; ++k)
        c.vEllipse(20 + r.iBelow(120), 60 + r.iBelow(40), 10 + r.iBelow(10), 6 + r.iBelow(6),
                   iShade(RAMP_GREY, 5 + r.iBelow(4)));
      break;
    case 3:  // a farmhouse
      c.vBox(40, 60, 80, 40, iShade(RAMP_EARTH, 8));
      c.vTriangle(28, 60, 132, 60, 80, 24, iShade(RAMP_GOLD, 6));
      c.vBox(70, 76, 20, 24, kBlack);
      break;
    default:  // a hill
      c.vEllipse(80, 110, 76, 50, iShade(RAMP_GRASS, 6));
      c.vEllipse(80, 110, 50, 30, iShade(RAMP_GRASS, 8));
      break;
  }
  c.vOutline(kBlack);
  return p;
}

// One frame of a growing burst: rays under a disc of the outer colour, with a smaller disc of the
// inner colour on top. `frame` widens it and turns the rays by 0.4 radians. At size 48 the disc
// radius goes 8, 12, 17 for frames 0 to 2, and the rays reach 8 pixels further.
MPicture pBurst(int32_t size, int32_t frame, uint8_t inner, uint8_t outer, int32_t rays) {
  MPicture p(size, size);
  MCanvas c(p);
  const int32_t m = size / 2;
  const int32_t r = size / 6 + frame * size / 10;
  // With `rays` at 0 the loop body never runs, so the division by `rays` isn't reached and a plain
  // puff remains.
  for (int32_t k = 0; k < rays; ++k) {
    const double a = k * 2 * kPi / rays + frame * 0.4;
    c.vThickLine(m, m, m + static_cast<int32_t>((r + size / 6) * std::cos(a)),
                 m + static_cast<int32_t>((r + size / 6) * std::sin(a)), 2, outer);
  }
  c.vDisc(m, m, r, outer);
  // The inner disc leaves a rim 3 pixels wide; the lower bound keeps its radius positive when the
  // burst itself is 3 pixels or less in radius.
  c.vDisc(m, m, std::max(1, r - 3), inner);
  return p;
}

// The marker for one 160 x 80 battle cell, either as outline alone or with a half-covering fill.
MPicture pCellDiamond(uint8_t ink, bool filled, int32_t thickness) {
  MPicture p(160, 80);
  MCanvas c(p);
  if (filled) {
    // The diamond is first drawn into a scratch picture that serves as a mask: a nonzero pixel
    // lies inside. Setting ink only where x + y is even then gives a checkerboard, which leaves
    // every other pixel of the cell unpainted.
    MPicture shape(160, 80);
    MCanvas(shape).vDiamond(0, 0, 160, 80, 1);
    for (int32_t y = 0; y < 80; ++y) {
      for (int32_t x = 0; x < 160; ++x) {
        if (MCanvas(shape).iGet(x, y) && ((x + y) & 1) == 0) c.vSet(x, y, ink);
      }
    }
  }
  // Each further outline moves in by 2 pixels at the sides but 1 at top and bottom, so the 2 : 1
  // shape is kept: the second one is 156 x 78 at (2, 1).
  for (int32_t t = 0; t < thickness; ++t) c.vDiamondOutline(t * 2, t, 160 - 4 * t, 80 - 2 * t, ink);
  return p;
}

MPicture pIconLabel(std::string_view text, int32_t w, int32_t h, uint8_t fill, uint8_t ink) {
  MPicture p(w, h);
  MCanvas c(p);
  c.vBox(0, 0, w, h, fill);
  c.vFrame(0, 0, w, h, kBlack);
  c.vTextCentred(0, 0, w, h, text, ink, -1);
  return p;
}

MPicture pBattleBackdrop() {
  MPicture p(760, 504);
  MCanvas c(p);
  c.vVerticalRamp(0, 0, 760, 200, RAMP_SKY, 12, 8);
  // Far mountains.
  for (int32_t x = 0; x < 760; ++x) {
    // The noise divided by 4 is at most 63, so the ridge lies between rows 120 and 183 and each
    // column reaches down to the grass at row 200. With y fixed at 0 the noise becomes a
    // one-dimensional skyline.
    const int32_t top = 120 + iValueNoise(x, 0, 60, 7) / 4;
    c.vBox(x, top, 1, 200 - top, iShade(RAMP_SLATE, 6));
  }
  c.vVerticalRamp(0, 200, 760, 304, RAMP_GRASS, 6, 9);
  MRandom r(1013);
  c.vSpeckle(0, 200, 760, 304, r, 6, iShade(RAMP_GRASS, 5), iShade(RAMP_GRASS, 10));
  return p;
}

MPicture pSideBox() {
  MPicture p(264, 152);
  MCanvas c(p);
  c.vBox(0, 0, 264, 152, iShade(RAMP_SLATE, 3));
  c.vFrame(0, 0, 264, 152, kBlack);
  c.vBevel(1, 1, 262, 150, iShade(RAMP_SLATE, 8), iShade(RAMP_SLATE, 1), 2);
  c.vBox(6, 14, 68, 84, iShade(RAMP_SLATE, 1));  // the leader's portrait well
  return p;
}

// `weather` indexes both tables without a check and must be 0..3; the caller's range of four
// picture numbers ensures that.
MPicture pWeather(int32_t weather) {
  static constexpr std::string_view kNames[] = {"晴", "曇", "雨", "雪"};
  static constexpr ERamp kRamps[] = {RAMP_GOLD, RAMP_GREY, RAMP_SEA, RAMP_SKY};
  MPicture p(64, 24);
  MCanvas c(p);
  c.vBox(0, 0, 64, 24, iShade(kRamps[weather], 6));
  c.vFrame(0, 0, 64, 24, kBlack);
  c.vDisc(12, 12, 7, weather == 0 ? kBrightGold : iShade(kRamps[weather], 12));
  c.vText(28, 4, kNames[weather], kWhite);
  return p;
}

// Rain strokes for one battle cell. A higher strength makes more attempts: 30, 70 or 110 for
// strengths 0, 1 and 2.
MPicture pRainMark(int32_t strength) {
  MPicture p(160, 80);
  MCanvas c(p);
  MPicture shape(160, 80);
  MCanvas(shape).vDiamond(0, 0, 160, 80, 1);
  MRandom r(static_cast<uint32_t>(strength) + 1019);
  for (int32_t k = 0; k < 30 + 40 * strength; ++k) {
    const int32_t x = r.iBelow(160), y = r.iBelow(80);
    // Only the start of a stroke is tested against the diamond mask, so strokes near the lower
    // edges may run past them. A point outside is dropped rather than drawn again, and as the
    // diamond fills about half its rectangle, about half the attempts are lost.
    if (MCanvas(shape).iGet(x, y)) c.vLine(x, y, x - 2, y + 5, iShade(RAMP_SKY, 12));
  }
  return p;
}

MPicture pBattleBanner(int32_t design, int32_t facing) {
  MPicture p(32, 48);
  MCanvas c(p);
  // Facings 1 and 2 put the pole at the right with the cloth to its left, the others the reverse.
  // The troop sprites take the same two facings as looking left, so the two must change together.
  const bool left = facing == 1 || facing == 2;
  const int32_t pole = left ? 26 : 5;
  c.vBox(pole, 0, 2, 48, kBlack);
  // Twelve ramps serve more than twelve designs by changing the shade: design 0 and design 12 both
  // use ramp 1, the first at shade 7 and the second at shade 10.
  const ERamp ramp = static_cast<ERamp>(1 + design % 12);
  const int32_t x0 = left ? 6 : 8;
  c.vBox(x0, 2, 18, 36, iShade(ramp, 7 + (design / 12) * 3));
  c.vFrame(x0, 2, 18, 36, kBlack);
  c.vDisc(x0 + 9, 14, 5, kWhite);
  c.vBox(x0 + 7, 24, 4, 12, kWhite);
  return p;
}

// Stacks bars 4 pixels high from the bottom of the picture upwards, each with a random width and a
// small sideways shift. `frame` raises the bound of the random width, so later frames flare wider.
// The colour alternates from bar to bar, as y is a multiple of 8 in every second one.
MPicture pColumn(int32_t frame) {
  MPicture p(32, 160);
  MCanvas c(p);
  MRandom r(static_cast<uint32_t>(frame) + 1102);
  for (int32_t y = 0; y < 160; y += 4) {
    const int32_t w = 6 + r.iBelow(8 + frame * 4);
    c.vBox(16 - w / 2 + r.iBelow(5) - 2, 160 - y - 4, w, 4, y % 8 ? kBrightGold : kBrightRed);
  }
  return p;
}

// --- Troop sprites -----------------------------------------------------------------------

struct MKindLayout {
  // Number of the kind's first sprite. The next kind's base must equal this one plus 24 * blocks,
  // as with 1171 + 7 * 24 = 1339, or sprites would be drawn as the wrong kind or pose.
  int32_t base;
  // How many entries of `poses` count. The rest of the array is zero, which would read as
  // POSE_STAND.
  int32_t blocks;
  std::array<int32_t, 7> poses;  // pose of each block of 24
};
enum EPose { POSE_STAND, POSE_SWING, POSE_SWING_BLINK, POSE_SHOOT, POSE_SHOOT_BLINK, POSE_STRUCK, POSE_ARROWS };
// Must stay sorted by base, because pTroopSprite searches it from the end. The row index is the
// kind number that vSoldier tests to choose mount and weapon, so rows can't be reordered without
// changing those tests. The last block ends at 2299 + 7 * 24 - 1 = 2466, the last number
// pBuildPictureNumber sends there.
constexpr MKindLayout kKinds[9] = {
    {1171, 7, {POSE_STAND, POSE_SWING, POSE_SWING_BLINK, POSE_SHOOT, POSE_SHOOT_BLINK, POSE_STRUCK, POSE_ARROWS}},
    {1339, 7, {POSE_STAND, POSE_SWING, POSE_SWING_BLINK, POSE_SHOOT, POSE_SHOOT_BLINK, POSE_STRUCK, POSE_ARROWS}},
    {1507, 7, {POSE_STAND, POSE_SWING, POSE_SWING_BLINK, POSE_SHOOT, POSE_SHOOT_BLINK, POSE_STRUCK, POSE_ARROWS}},
    {1675, 7, {POSE_STAND, POSE_SWING, POSE_SWING_BLINK, POSE_SHOOT, POSE_SHOOT_BLINK, POSE_STRUCK, POSE_ARROWS}},
    {1843, 5, {POSE_STAND, POSE_SWING, POSE_SWING_BLINK, POSE_STRUCK, POSE_ARROWS}},
    {1963, 5, {POSE_STAND, POSE_SWING, POSE_SWING_BLINK, POSE_STRUCK, POSE_ARROWS}},
    {2083, 4, {POSE_STAND, POSE_SWING, POSE_SWING_BLINK, POSE_STRUCK}},
    {2179, 5, {POSE_STAND, POSE_SWING, POSE_SWING_BLINK, POSE_STRUCK, POSE_ARROWS}},
    {2299, 7, {POSE_STAND, POSE_SWING, POSE_SWING_BLINK, POSE_SHOOT, POSE_SHOOT_BLINK, POSE_STRUCK, POSE_ARROWS}},
};

// Draws one figure around (x, y), a point just below its chest, from the feet up. Side decides the
// cloth, kind decides mount and weapon, and pose decides the weapon's angle and the marks laid
// over the figure. Horizontal offsets multiplied by `dir` are mirrored for figures looking left.
void vSoldier(MCanvas& c, int32_t x, int32_t y, int32_t kind, int32_t pose, bool attacker, bool left, bool away) {
  const ERamp cloth = attacker ? RAMP_RED : RAMP_SEA;
  const bool mounted = kind == 1 || kind == 3 || kind == 8;
  const int32_t dir = left ? -1 : 1;
  if (mounted) {
    c.vEllipse(x, y + 6, 10, 5, iShade(RAMP_BROWN, 5));
    c.vBox(x + dir * 9 - 2, y - 2, 4, 8, iShade(RAMP_BROWN, 5));
    c.vBox(x - 8, y + 10, 2, 8, iShade(RAMP_BROWN, 3));
    c.vBox(x + 7, y + 10, 2, 8, iShade(RAMP_BROWN, 3));
    // Lifts the rest of the drawing by 8 pixels so that body, head and weapon sit on the horse. It
    // has to follow the horse's own parts, which use the unshifted y.
    y -= 8;
  } else {
    c.vBox(x - 3, y + 6, 2, 10, kBlack);
    c.vBox(x + 1, y + 6, 2, 10, kBlack);
  }
  // The two blink poses differ from their plain partners in cloth shade, 13 in place of 8, and the
  // weapon keeps its angle. Alternating the partner sprites therefore makes the cloth flash while
  // the figure holds still.
  c.vBox(x - 4, y - 6, 9, 13, iShade(cloth, pose == POSE_SWING_BLINK || pose == POSE_SHOOT_BLINK ? 13 : 8));
  // A figure facing away shows black hair instead of skin.
  c.vDisc(x, y - 10, 4, away ? kBlack : iShade(RAMP_SKIN, 9));
  c.vBox(x - 4, y - 15, 9, 3, iShade(RAMP_SLATE, 3));  // helmet
  // The weapon by kind and pose.
  const bool gun = kind == 2 || kind == 3;
  const bool raised = pose == POSE_SWING || pose == POSE_SWING_BLINK;
  if (gun) {
    c.vThickLine(x + dir * 2, y - 2, x + dir * 16, y - (raised ? 8 : 4), 2, iShade(RAMP_GREY, 4));
    if (pose == POSE_SHOOT || pose == POSE_SHOOT_BLINK) c.vDisc(x + dir * 19, y - (raised ? 9 : 5), 4, kBrightGold);
  } else if (kind == 4) {  // bow
    c.vRing(x + dir * 6, y - 4, 8, 1, iShade(RAMP_BROWN, 4));
  } else {
    c.vLine(x + dir * 5, y + 8, x + dir * (raised ? 14 : 6), y - (raised ? 22 : 24), iShade(RAMP_GREY, 12));
  }
  if (pose == POSE_STRUCK) {
    c.vThickLine(x - 6, y - 14, x + 6, y + 2, 2, kBrightRed);
  } else if (pose == POSE_ARROWS) {
    c.vLine(x - 8, y - 12, x, y - 4, kBlack);
    c.vLine(x + 8, y - 10, x + 2, y, kBlack);
  }
  if (kind == 8) c.vBox(x - 1, y - 22, 2, 6, kBrightGold);  // the general's crest
}

}  // namespace

MPicture pNumberedPicture(int32_t number, int32_t w, int32_t h) {
  MPicture p(w, h);
  MCanvas c(p);
  c.vBox(0, 0, w, h, iShade(RAMP_SLATE, 5));
  c.vFrame(0, 0, w, h, kBlack);
  c.vTinyNumber(2, 2, number, kWhite);
  return p;
}

// Takes the sprite number apart into kind, pose, facing, group size and side, then draws one to
// three soldiers. Number 2000 falls in kind 5 (base 1963) at offset 37: block 1 is POSE_SWING, and
// index 13 in the block gives facing 2, size class 0 and the attacker's side. The number must be
// at least 1171, since a smaller one would give a negative offset.
MPicture pTroopSprite(int32_t number) {
  MPicture p(96, 72);
  MCanvas c(p);
  int32_t kind = 8;
  while (kind > 0 && number < kKinds[kind].base) --kind;
  const MKindLayout& layout = kKinds[kind];
  const int32_t o = number - layout.base;
  // The cap keeps the block inside the kind's poses. As the kinds follow each other without gaps,
  // it takes effect only for numbers past the end of the last kind.
  const int32_t pose = layout.poses[static_cast<size_t>(std::min(o / 24, layout.blocks - 1))];
  const int32_t index = o % 24;
  // A block of 24 is four facings of six sprites; each six is three size classes of two, defender
  // first and attacker second.
  const int32_t facing = index / 6;
  const int32_t sizeClass = (index % 6) / 2;
  const bool attacker = index % 2 == 1;
  const bool left = facing == 1 || facing == 2;
  const bool away = facing == 0 || facing == 1;
  static constexpr int32_t kPlaces[3][2] = {{48, 44}, {32, 52}, {64, 36}};
  // Counting down draws place 0 last, so the middle soldier, present in every size class, stands
  // in front of the others.
  for (int32_t k = sizeClass; k >= 0; --k) {
    vSoldier(c, kPlaces[k][0], kPlaces[k][1], kind, pose, attacker, left, away);
  }
  c.vOutline(kBlack);
  return p;
}

// Chooses by number among the pieces of the field battle screen. The tests cover 769 to 800 and
// 974 to 1104 without gaps; the numbers 966 to 973 and 1105 to 1170, which are also sent here, end
// in the numbered tile.
MPicture pFieldBattlePicture(int32_t n) {
  if (n == 769) {
    MPicture p(496, 248);
    MCanvas(p).vDiamond(0, 0, 496, 248, iShade(RAMP_EARTH, 2));
    return p;
  }
  if (n == 770) {
    MPicture p(480, 240);
    MPicture shape(480, 240);
    MCanvas(shape).vDiamond(0, 0, 480, 240, 1);
    for (int32_t y = 0; y < 240; ++y) {
      for (int32_t x = 0; x < 480; ++x) {
        // A checkerboard again: half the pixels inside the diamond get snow and the others are
        // left unset.
        if (MCanvas(shape).iGet(x, y) && ((x + y) & 1) == 0) MCanvas(p).vSet(x, y, kSnow);
      }
    }
    return p;
  }
  if (n >= 771 && n <= 785) {
    static constexpr ERamp kGround[15] = {RAMP_GRASS,     RAMP_EARTH,  RAMP_FOREST, RAMP_GRASS, RAMP_SKY,
                                          RAMP_PARCHMENT, RAMP_GREY,   RAMP_BROWN,  RAMP_GRASS, RAMP_SEA,
                                          RAMP_EARTH,     RAMP_FOREST, RAMP_GOLD,   RAMP_SLATE, RAMP_GRASS};
    MPicture p(480, 240);
    MCanvas c(p);
    // The picture number doubles as the seed, so grounds that share a ramp, such as 771 and 774,
    // still get speckles from different seeds.
    vBlockGround(c, 480, 240, kGround[n - 771], static_cast<uint32_t>(n));
    return p;
  }
  if (n >= 786 && n <= 800) return pDecoration(n - 786);
  if (n >= 974 && n <= 976) return pBurst(48, n - 974, kWhite, kBrightGold, 12);
  if (n >= 977 && n <= 979) return pBurst(48, n - 977, kBrightGold, kBrightRed, 8);
  // These two start at frame 1, so the smoke begins at radius 12 rather than 8, and they have no
  // rays.
  if (n >= 980 && n <= 981) return pBurst(48, n - 980 + 1, iShade(RAMP_GREY, 12), iShade(RAMP_GREY, 8), 0);
  if (n >= 982 && n <= 983) {
    MPicture p(16, 16);
    MCanvas c(p);
    c.vDisc(8, 8, 5, kBlack);
    c.vSet(6, 6, kWhite);
    if (n == 983) c.vLine(0, 14, 4, 10, iShade(RAMP_GREY, 10));
    return p;
  }
  if (n >= 984 && n <= 986) {
    MPicture p(48, 48);
    MCanvas c(p);
    // Picture 984 has one slash, 985 two and 986 three, each parallel to the first and shifted 8
    // pixels down and right.
    for (int32_t k = 0; k <= n - 984; ++k) c.vThickLine(8 + 8 * k, 40, 40, 8 + 8 * k, 2, kWhite);
    c.vOutline(kBrightRed);
    return p;
  }
  if (n >= 987 && n <= 998) {
    static constexpr std::string_view kMarks[] = {"怒", "乱", "宴", "火"};
    static constexpr uint8_t kFills[] = {kBrightRed, iShade(RAMP_PURPLE, 9), kBrightGold, iShade(RAMP_RED, 10)};
    // Twelve numbers make four marks of three frames: 994 is offset 7, so mark 2 in frame 1. The
    // frame lifts disc and character together by one pixel each, which makes the mark bob.
    const int32_t which = (n - 987) / 3, frame = (n - 987) % 3;
    MPicture p(24, 24);
    MCanvas c(p);
    c.vDisc(12, 12 - frame, 10, kBlack);
    c.vDisc(12, 12 - frame, 9, kFills[which]);
    c.vText(4, 4 - frame, kMarks[which], kWhite, 16);
    return p;
  }
  if (n == 999) return pCellDiamond(kBrightGold, false, 2);
  if (n == 1000) return pCellDiamond(kBrightRed, true, 1);
  if (n == 1001) return pCellDiamond(kWhite, false, 1);
  if (n >= 1002 && n <= 1007) {
    static constexpr std::string_view kKinds[] = {"足軽", "騎馬", "鉄砲", "騎鉄", "弓", "将"};
    return pIconLabel(kKinds[n - 1002], 32, 16, iShade(RAMP_SLATE, 6), kWhite);
  }
  if (n >= 1008 && n <= 1012) {
    MPicture p(16, 16);
    MCanvas c(p);
    c.vDisc(7, 7, 7, kBlack);
    c.vDisc(7, 7, 6, iShade(RAMP_GOLD, 9));
    const char digit[2] = {static_cast<char>('1' + n - 1008), 0};
    c.vText(4, 0, digit, kBlack);
    return p;
  }
  if (n == 1013) return pBattleBackdrop();
  if (n == 1014) return pSideBox();
  if (n >= 1015 && n <= 1018) return pWeather(n - 1015);
  // The numbers run from heavy to light, so the strength is counted backwards: 1019 is strength 2
  // and 1021 is strength 0.
  if (n >= 1019 && n <= 1021) return pRainMark(1021 - n);
  // Four facings for each of twenty designs: 1073 is offset 51, hence design 12, facing 3.
  if (n >= 1022 && n <= 1101) return pBattleBanner((n - 1022) / 4, (n - 1022) % 4);
  if (n >= 1102 && n <= 1104) return pColumn(n - 1102);
  return pNumberedPicture(n, 32, 32);
}

// --- Overview maps -----------------------------------------------------------------------

namespace {

// The overview pictures and the mini-map are drawn from the sample's own map, so
// that their land lies under the castles the overview marks.
bool bWaterTerrain(int32_t t) {
  return t == TERRAIN_SEA || t == TERRAIN_LAKE || t == TERRAIN_ESTUARY ||
         (t >= TERRAIN_BAY_FIRST && t <= TERRAIN_BAY_LAST);
}

// The region of a cell of the sample map; -1 for none.
int32_t iRegionOf(const MSampleMap& map, int32_t x, int32_t y) {
  // The region sits in the flags from bit 12 upwards. Values of 12 or more mean no region, which
  // leaves 0..11 to match the twelve ramps used for territories. The cell must lie on the map, as
  // the index isn't checked.
  const int32_t region = map.flags[static_cast<size_t>(iCellIndex(x, y))] >> 12;
  return region < 12 ? region : -1;
}

// Paints the whole map once for each of four modes, which share the sea and differ only in how
// land is coloured. It works from pixel back to cell, so each pixel is set once and no gaps can
// open between the shifted rows.
MPicture pOverview(int32_t mode) {
  const MSampleMap& map = pSampleMap();
  MPicture p(712, 304);
  MCanvas c(p);
  for (int32_t py = 0; py < 304; ++py) {
    const int32_t cy = py / 2;
    for (int32_t px = 0; px < 712; ++px) {
      // The cell whose 4 x 2 box holds the pixel; odd rows sit 2 pixels right.
      const int32_t dx = px - 3 - 2 * (cy % 2);
      // The test for a negative dx is needed because -1 / 4 is 0 in C++, which would stretch
      // column 0 into the left margin. For an inside example, pixel (9, 2) is in row 1, so dx is 9
      // - 3 - 2 = 4 and the column is 1.
      const int32_t cx = dx >= 0 ? dx / 4 : -1;
      const bool inside = cx >= 0 && cx < kMapWidth && cy < kMapHeight;
      // Pixels outside the map count as sea. That fills the margins and also keeps iRegionOf from
      // being asked about a cell that doesn't exist, since it is reached for land only.
      const int32_t t = inside ? map.iTerrain(cx, cy) : TERRAIN_SEA;
      uint8_t v;
      if (bWaterTerrain(t)) {
        // The brighter shade falls on slanting lines: 3 pixels to the right and 1 up leave the sum
        // unchanged. This gives the water its ripples.
        v = iShade(RAMP_SEA, 6 + ((px / 3 + py) % 17 == 0 ? 2 : 0));
      } else {
        const int32_t relief = t == TERRAIN_MOUNTAINS ? 2 : t == TERRAIN_HILLS ? 1 : 0;
        switch (mode) {
          case 3: {  // territories: by region
            const int32_t region = iRegionOf(map, cx, cy);
            // Region 0 takes ramp 1, so ramp 0 is never used for a territory; land without a
            // region is grey. Relief is left out here, so a territory shows as one even colour.
            v = region >= 0 ? iShade(static_cast<ERamp>(1 + region), 8) : iShade(RAMP_GREY, 8);
            break;
          }
          case 2:  // castle points: a plain parchment map
            v = iShade(RAMP_PARCHMENT, 10 + relief);
            break;
          case 1:  // units: muted land
            v = iShade(RAMP_GREY, 8 + relief);
            break;
          default:
            v = relief == 2 ? iShade(RAMP_EARTH, 7) : iShade(RAMP_GRASS, 6 + relief);
            break;
        }
      }
      c.vSet(px, py, v);
    }
  }
  c.vFrame(0, 0, 712, 304, kBlack);
  return p;
}

// One pixel for each 32 x 32 pixels of the 11296 x 2432 landscape picture, coloured
// by the cell under the middle of that square.
MPicture pMiniMap() {
  const MSampleMap& map = pSampleMap();
  // Both divisions come out even, 11296 / 32 = 353 and 2432 / 32 = 76, so no strip of the
  // landscape is lost at the right or bottom.
  constexpr int32_t kWidth = kMainMapWidth / 32;
  constexpr int32_t kHeight = kMainMapHeight / 32;
  MPicture p(kWidth, kHeight);
  MCanvas c(p);
  for (int32_t y = 0; y < kHeight; ++y) {
    for (int32_t x = 0; x < kWidth; ++x) {
      const MPoint cell = ptMapPixelToCell(32 * x + 16, 32 * y + 16);
      // A negative coordinate stands for a point outside the cells and is painted as sea, without
      // looking up its terrain.
      const bool inside = cell.x >= 0 && cell.y >= 0;
      const int32_t t = inside ? map.iTerrain(cell.x, cell.y) : TERRAIN_SEA;
      uint8_t v = iShade(RAMP_GRASS, 7);
      if (bWaterTerrain(t)) {
        v = iShade(RAMP_SEA, 6);
      } else if (t == TERRAIN_MOUNTAINS) {
        v = iShade(RAMP_EARTH, 7);
      } else if (t == TERRAIN_MAIN_CASTLE) {
        v = kBlack;
      }
      c.vSet(x, y, v);
    }
  }
  return p;
}

// Draws three spiral arms, a third of a turn apart. The size class doubles the picture each step,
// from 16 x 8 to 64 x 32.
MPicture pStorm(int32_t sizeClass, int32_t frame) {
  const int32_t w = 16 << sizeClass, h = 8 << sizeClass;
  MPicture p(w, h);
  MCanvas c(p);
  for (int32_t k = 0; k < 3; ++k) {
    // Each frame turns the arms by a quarter, so four frames make a full circle and the sequence
    // can repeat without a jump.
    const double a = frame * kPi / 2 + k * 2 * kPi / 3;
    for (int32_t t = 0; t < w; ++t) {
      const double r = t / 2.0;
      const int32_t x = w / 2 + static_cast<int32_t>(r * std::cos(a + t * 0.25));
      // The vertical part is halved to flatten the spiral to the picture's 2 : 1 shape. The radius
      // stays below w / 2, so the arms remain within the picture.
      const int32_t y = h / 2 + static_cast<int32_t>(r * std::sin(a + t * 0.25) / 2);
      c.vSet(x, y, iShade(RAMP_SLATE, 12));
    }
  }
  return p;
}

}  // namespace

MPicture pOverviewPicture(int32_t n) {
  switch (n) {
    case 801:
      return pOverview(0);  // castles
    case 802:
      return pOverview(1);  // units
    case 803:
      return pOverview(2);  // castle points
    case 804:
      return pOverview(3);  // territories
    case 805:
      return pMiniMap();
    case 806: {
      MPicture p(4, 8);
      MCanvas(p).vBox(0, 0, 1, 8, kBlack);
      MCanvas(p).vBox(1, 0, 3, 3, kWhite);
      return p;
    }
    default:
      break;
  }
  if (n >= 807 && n <= 818) {
    // Four frames for each size, largest first: 812 has size class 1 and frame 1.
    const int32_t sizeClass = n <= 810 ? 2 : n <= 814 ? 1 : 0;
    return pStorm(sizeClass, (n - 807) % 4);
  }
  return pNumberedPicture(n, 32, 32);
}

// --- Siege ---------------------------------------------------------------------------------

namespace {

// Paints from the back to the front: ground, river or mountain, moat and walls, then the keep.
// Later shapes cover earlier ones, so a river that passes under the castle is hidden there and
// needs no cutting.
MPicture pSiegeMap(int32_t kind) {
  MPicture p(768, 512);
  MCanvas c(p);
  for (int32_t y = 0; y < 512; ++y) {
    for (int32_t x = 0; x < 768; ++x) {
      const int32_t v = iValueNoise(x, y, 48, static_cast<uint32_t>(kind) + 200);
      // The noise divided by 64 gives 0..3, so the ground uses shades 5 to 8 of its ramp.
      c.vSet(x, y, iShade(kind % 3 == 2 ? RAMP_EARTH : RAMP_GRASS, 5 + v / 64));
    }
  }
  // The siege map data is fitted to the same layout (tools/siege_map_layout.h).
  const MSiegeMapLayout layout = pSiegeMapLayout(kind);
  // A river or a mountain on one side.
  if (layout.riverX >= 0) {
    const int32_t x0 = layout.riverX;
    c.vThickLine(x0, 0, x0 + kRiverDrift, 511, kRiverWidth, iShade(RAMP_SEA, 8));
  } else {
    c.vEllipse(kMountainX, kMountainY, kMountainRadiusX, kMountainRadiusY, iShade(RAMP_GREY, 6));
  }
  // Moat, walls of the zones, the keep at the centre.
  const int32_t cx = layout.keepX, cy = layout.keepY;
  const int32_t rings = layout.rings;
  // Rings go from the outermost inwards, since each is a filled ellipse that would cover any
  // smaller one drawn before it. Only the outermost gets a moat. With no rings the loop is skipped
  // and the keep stands alone.
  for (int32_t k = rings; k >= 1; --k) {
    const int32_t rx = iRingRadiusX(k), ry = iRingRadiusY(k);
    if (k == rings) c.vEllipse(cx, cy, rx + kMoatX, ry + kMoatY, iShade(RAMP_SEA, 7));  // moat
    c.vEllipse(cx, cy, rx, ry, iShade(RAMP_GREY, 9));
    // Filling a slightly smaller ellipse with earth leaves the grey one visible as a wall. The odd
    // or even ring number changes the shade, so neighbouring zones can be told apart.
    c.vEllipse(cx, cy, rx - kWallThickness, ry - kWallThickness, iShade(RAMP_EARTH, 8 + k % 2));
  }
  c.vBox(cx - 30, cy - 40, 60, 60, kWhite);
  c.vFrame(cx - 30, cy - 40, 60, 60, kBlack);
  c.vTriangle(cx - 40, cy - 40, cx + 40, cy - 40, cx, cy - 70, iShade(RAMP_SLATE, 3));
  return p;
}

// Draws sizeStep + 1 figures, each 6 pixels right and 2 up from the one before, with guns or
// upright poles. The cloth colours agree with vSoldier: red for attackers, blue for defenders.
MPicture pSiegeFigure(bool defender, bool guns, int32_t sizeStep, bool marked, bool leader) {
  MPicture p(32, 32);
  MCanvas c(p);
  const ERamp cloth = defender ? RAMP_SEA : RAMP_RED;
  for (int32_t k = 0; k <= sizeStep; ++k) {
    const int32_t x = 10 + 6 * k, y = 18 - 2 * k;
    c.vBox(x - 3, y, 7, 9, iShade(cloth, 8));
    c.vDisc(x, y - 3, 3, iShade(RAMP_SKIN, 9));
    if (guns)
      c.vLine(x + 3, y + 2, x + 9, y - 1, iShade(RAMP_GREY, 3));
    else
      c.vLine(x + 4, y + 8, x + 5, y - 10, iShade(RAMP_GREY, 12));
  }
  if (leader) {
    c.vBox(3, 2, 2, 26, kBlack);
    c.vBox(5, 3, 8, 10, kBrightGold);
  }
  c.vOutline(kBlack);
  // The gold frame follows the outline so that it is laid over the finished figure and reaches the
  // picture's edge unchanged.
  if (marked) c.vFrame(0, 0, 32, 32, kBrightGold);
  return p;
}

}  // namespace

// Chooses by number among the siege maps, effects, marks, figures, gates and panels. The tests
// follow each other without gaps from 2467 to 2605, and the numbered tile at the end serves other
// numbers.
MPicture pSiegePicture(int32_t n) {
  if (n >= 2467 && n <= 2478) return pSiegeMap(n - 2467);
  if (n >= 2479 && n <= 2481) return pBurst(48, n - 2479, iShade(RAMP_EARTH, 10), iShade(RAMP_EARTH, 5), 6);
  if (n >= 2482 && n <= 2484) {
    MPicture p(32, 32);
    MCanvas c(p);
    // The marker's tip moves up from row 28 to 26 and 24 over the three frames while its top edge
    // stays in place.
    c.vTriangle(16, 28 - 2 * (n - 2482), 4, 10, 28, 10, kBrightGold);
    c.vOutline(kBlack);
    return p;
  }
  if (n >= 2485 && n <= 2487) return pBurst(32, n - 2485, kBrightGold, kBrightRed, 6);
  if (n >= 2488 && n <= 2490) return pBurst(48, n - 2488, kWhite, iShade(RAMP_GREY, 10), 10);
  if (n >= 2491 && n <= 2493) return pBurst(48, n - 2491, kBrightGold, kBrightRed, 12);
  if (n >= 2494 && n <= 2497) return pBurst(32, n - 2494, kWhite, iShade(RAMP_GREY, 9 - (n - 2494)), 8);
  if (n >= 2498 && n <= 2505) {
    MPicture p(16, 16);
    MCanvas c(p);
    c.vBox(0, 0, 16, 16, n == 2498 ? iShade(RAMP_RED, 8) : n == 2499 ? iShade(RAMP_GREY, 6) : iShade(RAMP_SEA, 7));
    c.vFrame(0, 0, 16, 16, kBlack);
    if (n == 2498) {
      c.vThickLine(4, 4, 11, 11, 2, kWhite);
      c.vThickLine(11, 4, 4, 11, 2, kWhite);
    } else if (n == 2499) {
      c.vText(0, 0, "済", kWhite, 16);
    } else {
      // The digits start one number after the "済" mark: 2500 shows 1 and 2505 shows 6. The closing
      // zero ends the string for the text routine.
      const char digit[2] = {static_cast<char>('0' + n - 2499), 0};
      c.vText(4, 0, digit, kWhite);
    }
    return p;
  }
  if (n == 2506) {
    MPicture p(32, 32);
    MCanvas c(p);
    c.vRing(16, 16, 12, 2, kBrightRed);
    c.vBox(15, 0, 2, 32, kBrightRed);
    c.vBox(0, 15, 32, 2, kBrightRed);
    return p;
  }
  if (n == 2507) {
    MPicture p(32, 32);
    MCanvas(p).vRing(16, 16, 13, 3, kBrightGold);
    return p;
  }
  if (n >= 2508 && n <= 2591) {
    // Troop figures: pieces (attackers) and posts (defenders), each in runs of six:
    // guns or not, size step, marked.
    const int32_t o = n - 2508;
    // Seven groups of twelve fill 2508 to 2591. Number 2541 is offset 33, so group 2 and place 9:
    // a defender's post with commander, no guns, size step 1 (two figures), marked.
    const int32_t group = o / 12;  // 0 pieces v1, 1 posts v0, 2 posts v0 + commander,
                                   // 3 pieces v0, 4 pieces v0 leader, 5 posts v1, 6 posts v1 + commander
    const int32_t inGroup = o % 12;
    const bool defender = group == 1 || group == 2 || group == 5 || group == 6;
    const bool leader = group == 2 || group == 4 || group == 6;
    const bool guns = inGroup < 6;
    const int32_t step = (inGroup % 6) / 2;
    return pSiegeFigure(defender, guns, step, inGroup % 2 == 1, leader);
  }
  if (n >= 2592 && n <= 2599) {
    // Four intact pictures are followed by four broken ones. The four within each half are drawn
    // alike, as nothing else depends on the number.
    const bool broken = n >= 2596;
    MPicture p(32, 32);
    MCanvas c(p);
    c.vBox(2, 8, 28, 22, broken ? iShade(RAMP_BROWN, 3) : iShade(RAMP_BROWN, 6));
    c.vTriangle(0, 8, 31, 8, 16, 0, iShade(RAMP_SLATE, 4));
    c.vBox(12, 16, 8, 14, kBlack);
    if (broken) c.vThickLine(4, 10, 28, 28, 2, kBrightRed);
    c.vOutline(kBlack);
    return p;
  }
  if (n >= 2600 && n <= 2601) {
    MPicture p(32, 32);
    MCanvas c(p);
    if (n == 2600)
      c.vBox(0, 10, 32, 12, iShade(RAMP_GREY, 10));
    else
      c.vBox(10, 0, 12, 32, iShade(RAMP_GREY, 10));
    c.vOutline(kBlack);
    return p;
  }
  if (n >= 2602 && n <= 2604) {
    static constexpr ERamp kPanels[] = {RAMP_SLATE, RAMP_FOREST, RAMP_RED};
    MPicture p(176, 160);
    MCanvas c(p);
    c.vVerticalRamp(0, 0, 176, 160, kPanels[n - 2602], 7, 4);
    c.vFrame(0, 0, 176, 160, kBlack);
    c.vBevel(1, 1, 174, 158, iShade(kPanels[n - 2602], 11), iShade(kPanels[n - 2602], 2));
    c.vBox(6, 2, 68, 84, iShade(kPanels[n - 2602], 2));
    return p;
  }
  if (n == 2605) {
    MPicture p(176, 120);
    MCanvas c(p);
    c.vVerticalRamp(0, 0, 176, 120, RAMP_EARTH, 8, 5);
    c.vFrame(0, 0, 176, 120, kBlack);
    vBigText(c, 8, 8, "城", 4, iShade(RAMP_EARTH, 9));
    return p;
  }
  return pNumberedPicture(n, 32, 32);
}

// --- Scenes, title, stills -------------------------------------------------------------------

namespace {

MPicture pHall() {
  MPicture p(760, 504);
  MCanvas c(p);
  c.vVerticalRamp(0, 0, 760, 300, RAMP_PARCHMENT, 12, 10);
  // Eight panels of 95 pixels fill the width of 760 exactly.
  for (int32_t x = 0; x < 760; x += 95) {  // sliding doors
    c.vBox(x, 40, 4, 260, iShade(RAMP_BROWN, 4));
    for (int32_t y = 60; y < 300; y += 40) c.vBox(x, y, 95, 2, iShade(RAMP_BROWN, 6));
  }
  // The lintel is drawn after the doors and covers the top 2 rows of their posts.
  c.vBox(0, 36, 760, 6, iShade(RAMP_BROWN, 3));
  for (int32_t y = 300; y < 504; y += 2) {  // tatami
    c.vBox(0, y, 760, 2, iShade(RAMP_GOLD, 8 + ((y / 40) % 2)));
  }
  for (int32_t x = 0; x < 760; x += 120) c.vBox(x, 300, 2, 204, iShade(RAMP_FOREST, 3));
  return p;
}

MPicture pCourt() {
  MPicture p(760, 504);
  MCanvas c(p);
  c.vVerticalRamp(0, 0, 760, 504, RAMP_PARCHMENT, 13, 9);
  for (int32_t x = 40; x < 760; x += 170) c.vBox(x, 0, 24, 504, iShade(RAMP_RED, 8));  // pillars
  for (int32_t y = 40; y < 240; y += 6) c.vBox(100, y, 560, 2, iShade(RAMP_GOLD, 7));  // bamboo blind
  c.vBox(100, 36, 560, 6, iShade(RAMP_PURPLE, 5));
  // The floor is drawn last and hides the lower ends of the pillars, which were painted over the
  // full height.
  c.vBox(0, 420, 760, 84, iShade(RAMP_BROWN, 6));
  return p;
}

MPicture pCamp() {
  MPicture p(760, 504);
  MCanvas c(p);
  c.vVerticalRamp(0, 0, 760, 200, RAMP_SKY, 13, 9);
  c.vVerticalRamp(0, 200, 760, 304, RAMP_EARTH, 9, 6);
  // Curtains with a crest.
  for (int32_t x = 0; x < 760; x += 152) {
    // Five curtains stand 152 pixels apart but are 150 wide, which leaves a gap of 2 pixels where
    // the backdrop shows through.
    c.vBox(x, 140, 150, 200, kWhite);
    c.vBox(x, 200, 150, 20, iShade(RAMP_SEA, 4));
    c.vRing(x + 75, 270, 24, 5, kBlack);
  }
  return p;
}

MPicture pTitle() {
  MPicture p(768, 512);
  MCanvas c(p);
  c.vVerticalRamp(0, 0, 768, 360, RAMP_SEA, 1, 6);
  for (int32_t x = 0; x < 768; ++x) {
    // The ridge lies between rows 260 and 345, always above row 360 where the sky ends, so no
    // unpainted band can appear between them.
    const int32_t top = 260 + iValueNoise(x, 0, 90, 11) / 3;
    c.vBox(x, top, 1, 512 - top, iShade(RAMP_SLATE, 2));
  }
  // A castle on the ridge.
  c.vBox(520, 230, 90, 60, iShade(RAMP_SLATE, 1));
  c.vTriangle(500, 230, 630, 230, 565, 190, iShade(RAMP_SLATE, 1));
  c.vDisc(620, 80, 30, iShade(RAMP_PARCHMENT, 14));
  vBigText(c, 120, 100, "斬丸", 8, kBrightGold, kBlack);
  c.vTextCentred(0, 400, 768, 16, "ZANMARU", kWhite, kBlack);
  c.vTextCentred(0, 440, 768, 16, "見本データ", iShade(RAMP_PARCHMENT, 12), kBlack);
  return p;
}

MPicture pClosing() {
  MPicture p(768, 512);
  MCanvas c(p);
  c.vVerticalRamp(0, 0, 768, 320, RAMP_GOLD, 13, 5);
  // The full sun is drawn on the horizon at row 320; the ground painted next covers its lower
  // half, so these two steps must keep their order.
  c.vDisc(384, 320, 70, iShade(RAMP_RED, 12));
  c.vVerticalRamp(0, 320, 768, 192, RAMP_BROWN, 4, 1);
  for (int32_t x = 0; x < 768; ++x) {
    const int32_t top = 300 + iValueNoise(x, 3, 70, 5) / 6;
    c.vBox(x, top, 1, 320 - top + 4, iShade(RAMP_BROWN, 2));
  }
  vBigText(c, 320, 120, "終", 8, kWhite, kBlack);
  return p;
}

struct MStill {
  std::string_view caption;
  ERamp sky;
  ERamp ground;
  int32_t feature;  // 0 none, 1 fire, 2 waves, 3 ship, 4 gold fields, 5 cracks, 6 lightning, 7 crowd
};

// Builds an event still from a table row: sky and ground ramps, a ridge, one feature, then the
// caption. `index` must be 0..14, as it is used on the table unchecked.
MPicture pStill(int32_t index) {
  static constexpr MStill kStills[15] = {
      {"合戦", RAMP_SKY, RAMP_GRASS, 7},     {"落城", RAMP_SLATE, RAMP_EARTH, 1},
      {"婚礼", RAMP_PARCHMENT, RAMP_RED, 0}, {"茶会", RAMP_PARCHMENT, RAMP_FOREST, 0},
      {"炎上", RAMP_RED, RAMP_EARTH, 1},     {"上洛", RAMP_SKY, RAMP_EARTH, 7},
      {"祝言", RAMP_GOLD, RAMP_RED, 0},      {"南蛮船", RAMP_SKY, RAMP_SEA, 3},
      {"一揆", RAMP_SLATE, RAMP_EARTH, 7},   {"謀略", RAMP_PURPLE, RAMP_SLATE, 0},
      {"雷雨", RAMP_SLATE, RAMP_GRASS, 6},   {"地震", RAMP_EARTH, RAMP_EARTH, 5},
      {"豊作", RAMP_SKY, RAMP_GOLD, 4},      {"凶作", RAMP_EARTH, RAMP_EARTH, 5},
      {"洪水", RAMP_SLATE, RAMP_SEA, 2},
  };
  const MStill& s = kStills[index];
  MPicture p(360, 160);
  MCanvas c(p);
  MRandom r(static_cast<uint32_t>(index) + 2642);
  c.vVerticalRamp(0, 0, 360, 100, s.sky, 12, 8);
  c.vVerticalRamp(0, 100, 360, 60, s.ground, 7, 4);
  for (int32_t x = 0; x < 360; ++x) {
    // The ridge lies between rows 70 and 95 and so always meets the ground at 100. Using the index
    // as the noise's y moves the profile by a fraction of one lattice step, so neighbouring stills
    // have related but different ridges.
    const int32_t top = 70 + iValueNoise(x, index, 40, 17) / 10;
    c.vBox(x, top, 1, 100 - top, iShade(RAMP_SLATE, 5));
  }
  switch (s.feature) {
    case 1:
      for (int32_t k = 0; k < 40; ++k)
        c.vDisc(120 + r.iBelow(120), 60 + r.iBelow(60), 4 + r.iBelow(8), r.iBelow(2) ? kBrightRed : kBrightGold);
      break;
    case 2:
      for (int32_t y = 90; y < 160; y += 8) {
        // Every second row of rings is shifted by 12, half the spacing of 24, which makes the rows
        // overlap like scales.
        for (int32_t x = 0; x < 360; x += 24) c.vRing(x + (y / 8 % 2) * 12, y, 10, 2, iShade(RAMP_SKY, 12));
      }
      break;
    case 3:
      c.vEllipse(180, 118, 70, 14, iShade(RAMP_BROWN, 4));
      for (int32_t k = 0; k < 3; ++k) {
        c.vBox(140 + 40 * k, 40, 3, 70, kBlack);
        c.vBox(125 + 40 * k, 48, 32, 26, kWhite);
      }
      break;
    case 4:
      for (int32_t y = 104; y < 160; y += 6) {
        for (int32_t x = r.iBelow(6); x < 360; x += 9) c.vLine(x, y, x + 2, y - 5, kBrightGold);
      }
      break;
    case 5:
      for (int32_t k = 0; k < 12; ++k) {
        int32_t x = r.iBelow(360), y = 104;
        // Each stroke begins where the last one ended, so the eight form one jagged crack. At 6
        // pixels a step it ends at row 152, inside the picture.
        for (int32_t step = 0; step < 8; ++step) {
          const int32_t nx = x + r.iBelow(21) - 10, ny = y + 6;
          c.vLine(x, y, nx, ny, kBlack);
          x = nx;
          y = ny;
        }
      }
      break;
    case 6:
      c.vThickLine(220, 0, 200, 40, 2, kWhite);
      c.vThickLine(200, 40, 230, 60, 2, kWhite);
      c.vThickLine(230, 60, 205, 100, 2, kWhite);
      for (int32_t k = 0; k < 80; ++k) {
        const int32_t x = r.iBelow(360), y = r.iBelow(160);
        c.vLine(x, y, x - 3, y + 8, iShade(RAMP_SKY, 11));
      }
      break;
    case 7:
      for (int32_t k = 0; k < 30; ++k) {
        const int32_t x = 10 + r.iBelow(340), y = 110 + r.iBelow(40);
        c.vBox(x - 3, y - 8, 6, 10, iShade(k % 2 ? RAMP_RED : RAMP_SEA, 7));
        c.vDisc(x, y - 11, 3, iShade(RAMP_SKIN, 9));
        c.vLine(x + 3, y - 20, x + 3, y + 2, kBlack);
      }
      break;
    default:
      break;
  }
  // The caption's plate is drawn over the feature so that nothing hides it. Its width is the
  // text's plus 12, which leaves 6 pixels on either side, as the text starts at 10 and the plate
  // at 4.
  c.vBox(4, 4, iTextWidth(s.caption) + 12, 22, iShade(RAMP_SLATE, 2));
  c.vFrame(4, 4, iTextWidth(s.caption) + 12, 22, kBrightGold);
  c.vText(10, 7, s.caption, kWhite);
  return p;
}

}  // namespace

// Chooses among the full scenes, the four small title cards and the event stills. The cards 2611
// to 2614 are alike but for the number printed in the corner.
MPicture pScenePicture(int32_t n) {
  switch (n) {
    case 2606:
      return pHall();
    case 2607:
      return pCourt();
    case 2608:
      return pCamp();
    case 2609:
      return pTitle();
    case 2610:
      return pClosing();
    default:
      break;
  }
  if (n >= 2611 && n <= 2614) {
    MPicture p(320, 120);
    MCanvas c(p);
    c.vVerticalRamp(0, 0, 320, 120, RAMP_SEA, 4, 1);
    c.vFrame(0, 0, 320, 120, kBrightGold);
    vBigText(c, 96, 28, "斬丸", 4, kBrightGold);
    c.vTinyNumber(4, 112, n, kWhite);
    return p;
  }
  if (n >= 2642 && n <= 2656) return pStill(n - 2642);
  return pNumberedPicture(n, 32, 32);
}

// Sends a picture number to the builder for its range. The tests work as a ladder: each upper
// bound relies on the tests before it having returned, so they must stay in ascending order. Field
// battle and scene pictures appear twice because other groups lie between their ranges. A negative
// number fails the first test, passes the second and ends as a numbered tile of 32 x 32; numbers
// above 2656 get one of 16 x 16.
MPicture pBuildPictureNumber(int32_t n) {
  if (n >= 0 && n <= 768) return pPortraitPicture(n);
  if (n <= 800) return pFieldBattlePicture(n);
  if (n <= 818) return pOverviewPicture(n);
  // Crests and treasures are passed as an index from 0, the other groups by their full number: 819
  // is crest 0 and 965 is crest 146.
  if (n <= 965) return pCrestPicture(n - 819);
  if (n <= 1170) return pFieldBattlePicture(n);
  if (n <= 2466) return pTroopSprite(n);
  if (n <= 2605) return pSiegePicture(n);
  if (n <= 2614) return pScenePicture(n);
  if (n <= 2641) return pTreasurePicture(n - 2615);
  if (n <= 2656) return pScenePicture(n);
  return pNumberedPicture(n, 16, 16);
}

// Element k of the result is picture firstNumber + k; numbers without art still take a place, so
// positions never shift. A count of 0 gives an empty vector. The count must not be negative,
// because the conversion to size_t would turn it into a huge reservation.
std::vector<MPicture> pBuildPicturePack(int32_t firstNumber, int32_t count) {
  std::vector<MPicture> out;
  out.reserve(static_cast<size_t>(count));
  for (int32_t k = 0; k < count; ++k) out.push_back(pBuildPictureNumber(firstNumber + k));
  return out;
}

}  // namespace zmtools
