// The larger pictures: the field battle's ground and marks, troop sprites, the
// overview maps, siege maps and their figures, scenes, the title and closing
// pictures and the event stills.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "tools/canvas.h"
#include "tools/picture_art.h"

namespace zmtools {

using namespace colour;

namespace {

constexpr double kPi = 3.14159265358979;

// Smooth deterministic noise in 0..255 over the plane.
int32_t iHashNoise(int32_t x, int32_t y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<int32_t>((h ^ (h >> 16)) & 255);
}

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
  size_t i = 0;
  int32_t at = x;
  while (i < utf8.size()) {
    const auto lead = static_cast<uint8_t>(utf8[i]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    uint8_t glyph[32];
    if (bRenderGlyph(utf8.substr(i, length), glyph, EFace::Mincho)) {
      for (int32_t row = 0; row < 16; ++row) {
        for (int32_t col = 0; col < 16; ++col) {
          if (!(glyph[2 * row + col / 8] & (0x80 >> (col % 8)))) continue;
          if (shadow >= 0) c.box(at + col * scale + scale / 3, y + row * scale + scale / 3, scale, scale, static_cast<uint8_t>(shadow));
        }
      }
      for (int32_t row = 0; row < 16; ++row) {
        for (int32_t col = 0; col < 16; ++col) {
          if (glyph[2 * row + col / 8] & (0x80 >> (col % 8))) c.box(at + col * scale, y + row * scale, scale, scale, ink);
        }
      }
    }
    at += 16 * scale;
    i += length;
  }
}

// A diamond in an isometric block of 3 x 3 cells, with its grid.
void vBlockGround(MCanvas& c, int32_t w, int32_t h, ERamp ramp, uint32_t seed) {
  c.diamond(0, 0, w, h, shade(ramp, 7));
  MRandom r(seed);
  c.speckle(0, 0, w, h, r, 18, shade(ramp, 6), shade(ramp, 8));
  // Grid lines at thirds, parallel to the block's edges.
  const double lx = 0, ly = h / 2.0, tx = w / 2.0, ty = 0, bx = w / 2.0, by = h;
  for (int32_t k = 1; k < 3; ++k) {
    const double u = k / 3.0;
    c.line(static_cast<int32_t>(lx + u * (tx - lx)), static_cast<int32_t>(ly + u * (ty - ly)),
           static_cast<int32_t>(lx + u * (tx - lx) + (bx - lx)), static_cast<int32_t>(ly + u * (ty - ly) + (by - ly)),
           shade(ramp, 4));
    c.line(static_cast<int32_t>(lx + u * (bx - lx)), static_cast<int32_t>(ly + u * (by - ly)),
           static_cast<int32_t>(lx + u * (bx - lx) + (tx - lx)), static_cast<int32_t>(ly + u * (by - ly) + (ty - ly)),
           shade(ramp, 4));
  }
  c.diamondOutline(0, 0, w, h, shade(ramp, 3));
}

MPicture vDecoration(int32_t variant) {
  MPicture p(160, 120);
  MCanvas c(p);
  MRandom r(static_cast<uint32_t>(variant) + 50);
  switch (variant % 5) {
    case 0:  // pines
    case 1:
      for (int32_t k = 0; k < 6; ++k) {
        const int32_t x = 20 + r.below(120), y = 30 + r.below(60);
        c.box(x - 1, y, 3, 22, shade(RAMP_BROWN, 3));
        c.triangle(x - 14, y + 8, x + 14, y + 8, x, y - 20, shade(RAMP_FOREST, 5 + r.below(3)));
      }
      break;
    case 2:  // rocks
      for (int32_t k = 0; k < 5; ++k) c.ellipse(20 + r.below(120), 60 + r.below(40), 10 + r.below(10), 6 + r.below(6), shade(RAMP_GREY, 5 + r.below(4)));
      break;
    case 3:  // a farmhouse
      c.box(40, 60, 80, 40, shade(RAMP_EARTH, 8));
      c.triangle(28, 60, 132, 60, 80, 24, shade(RAMP_GOLD, 6));
      c.box(70, 76, 20, 24, kBlack);
      break;
    default:  // a hill
      c.ellipse(80, 110, 76, 50, shade(RAMP_GRASS, 6));
      c.ellipse(80, 110, 50, 30, shade(RAMP_GRASS, 8));
      break;
  }
  c.outline(kBlack);
  return p;
}

MPicture vBurst(int32_t size, int32_t frame, uint8_t inner, uint8_t outer, int32_t rays) {
  MPicture p(size, size);
  MCanvas c(p);
  const int32_t m = size / 2;
  const int32_t r = size / 6 + frame * size / 10;
  for (int32_t k = 0; k < rays; ++k) {
    const double a = k * 2 * kPi / rays + frame * 0.4;
    c.thickLine(m, m, m + static_cast<int32_t>((r + size / 6) * std::cos(a)), m + static_cast<int32_t>((r + size / 6) * std::sin(a)), 2, outer);
  }
  c.disc(m, m, r, outer);
  c.disc(m, m, std::max(1, r - 3), inner);
  return p;
}

MPicture vCellDiamond(uint8_t ink, bool filled, int32_t thickness) {
  MPicture p(160, 80);
  MCanvas c(p);
  if (filled) {
    MPicture shape(160, 80);
    MCanvas(shape).diamond(0, 0, 160, 80, 1);
    for (int32_t y = 0; y < 80; ++y) {
      for (int32_t x = 0; x < 160; ++x) {
        if (MCanvas(shape).get(x, y) && ((x + y) & 1) == 0) c.set(x, y, ink);
      }
    }
  }
  for (int32_t t = 0; t < thickness; ++t) c.diamondOutline(t * 2, t, 160 - 4 * t, 80 - 2 * t, ink);
  return p;
}

MPicture vIconLabel(std::string_view text, int32_t w, int32_t h, uint8_t fill, uint8_t ink) {
  MPicture p(w, h);
  MCanvas c(p);
  c.box(0, 0, w, h, fill);
  c.frame(0, 0, w, h, kBlack);
  c.textCentred(0, 0, w, h, text, ink, -1);
  return p;
}

MPicture vBattleBackdrop() {
  MPicture p(760, 504);
  MCanvas c(p);
  c.verticalRamp(0, 0, 760, 200, RAMP_SKY, 12, 8);
  // Far mountains.
  for (int32_t x = 0; x < 760; ++x) {
    const int32_t top = 120 + iValueNoise(x, 0, 60, 7) / 4;
    c.box(x, top, 1, 200 - top, shade(RAMP_SLATE, 6));
  }
  c.verticalRamp(0, 200, 760, 304, RAMP_GRASS, 6, 9);
  MRandom r(1013);
  c.speckle(0, 200, 760, 304, r, 6, shade(RAMP_GRASS, 5), shade(RAMP_GRASS, 10));
  return p;
}

MPicture vSideBox() {
  MPicture p(264, 152);
  MCanvas c(p);
  c.box(0, 0, 264, 152, shade(RAMP_SLATE, 3));
  c.frame(0, 0, 264, 152, kBlack);
  c.bevel(1, 1, 262, 150, shade(RAMP_SLATE, 8), shade(RAMP_SLATE, 1), 2);
  c.box(6, 14, 68, 84, shade(RAMP_SLATE, 1));  // the leader's portrait well
  return p;
}

MPicture vWeather(int32_t weather) {
  static constexpr std::string_view kNames[] = {"晴", "曇", "雨", "雪"};
  static constexpr ERamp kRamps[] = {RAMP_GOLD, RAMP_GREY, RAMP_SEA, RAMP_SKY};
  MPicture p(64, 24);
  MCanvas c(p);
  c.box(0, 0, 64, 24, shade(kRamps[weather], 6));
  c.frame(0, 0, 64, 24, kBlack);
  c.disc(12, 12, 7, weather == 0 ? kBrightGold : shade(kRamps[weather], 12));
  c.text(28, 4, kNames[weather], kWhite);
  return p;
}

MPicture vRainMark(int32_t strength) {
  MPicture p(160, 80);
  MCanvas c(p);
  MPicture shape(160, 80);
  MCanvas(shape).diamond(0, 0, 160, 80, 1);
  MRandom r(static_cast<uint32_t>(strength) + 1019);
  for (int32_t k = 0; k < 30 + 40 * strength; ++k) {
    const int32_t x = r.below(160), y = r.below(80);
    if (MCanvas(shape).get(x, y)) c.line(x, y, x - 2, y + 5, shade(RAMP_SKY, 12));
  }
  return p;
}

MPicture vBattleBanner(int32_t design, int32_t facing) {
  MPicture p(32, 48);
  MCanvas c(p);
  const bool left = facing == 1 || facing == 2;
  const int32_t pole = left ? 26 : 5;
  c.box(pole, 0, 2, 48, kBlack);
  const ERamp ramp = static_cast<ERamp>(1 + design % 12);
  const int32_t x0 = left ? 6 : 8;
  c.box(x0, 2, 18, 36, shade(ramp, 7 + (design / 12) * 3));
  c.frame(x0, 2, 18, 36, kBlack);
  c.disc(x0 + 9, 14, 5, kWhite);
  c.box(x0 + 7, 24, 4, 12, kWhite);
  return p;
}

MPicture vColumn(int32_t frame) {
  MPicture p(32, 160);
  MCanvas c(p);
  MRandom r(static_cast<uint32_t>(frame) + 1102);
  for (int32_t y = 0; y < 160; y += 4) {
    const int32_t w = 6 + r.below(8 + frame * 4);
    c.box(16 - w / 2 + r.below(5) - 2, 160 - y - 4, w, 4, y % 8 ? kBrightGold : kBrightRed);
  }
  return p;
}

// --- Troop sprites -----------------------------------------------------------------------

struct MKindLayout {
  int32_t base;
  int32_t blocks;
  std::array<int32_t, 7> poses;  // pose of each block of 24
};
enum EPose { POSE_STAND, POSE_SWING, POSE_SWING_BLINK, POSE_SHOOT, POSE_SHOOT_BLINK, POSE_STRUCK, POSE_ARROWS };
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

void vSoldier(MCanvas& c, int32_t x, int32_t y, int32_t kind, int32_t pose, bool attacker, bool left,
              bool away) {
  const ERamp cloth = attacker ? RAMP_RED : RAMP_SEA;
  const bool mounted = kind == 1 || kind == 3 || kind == 8;
  const int32_t dir = left ? -1 : 1;
  if (mounted) {
    c.ellipse(x, y + 6, 10, 5, shade(RAMP_BROWN, 5));
    c.box(x + dir * 9 - 2, y - 2, 4, 8, shade(RAMP_BROWN, 5));
    c.box(x - 8, y + 10, 2, 8, shade(RAMP_BROWN, 3));
    c.box(x + 7, y + 10, 2, 8, shade(RAMP_BROWN, 3));
    y -= 8;
  } else {
    c.box(x - 3, y + 6, 2, 10, kBlack);
    c.box(x + 1, y + 6, 2, 10, kBlack);
  }
  c.box(x - 4, y - 6, 9, 13, shade(cloth, pose == POSE_SWING_BLINK || pose == POSE_SHOOT_BLINK ? 13 : 8));
  c.disc(x, y - 10, 4, away ? kBlack : shade(RAMP_SKIN, 9));
  c.box(x - 4, y - 15, 9, 3, shade(RAMP_SLATE, 3));  // helmet
  // The weapon by kind and pose.
  const bool gun = kind == 2 || kind == 3;
  const bool raised = pose == POSE_SWING || pose == POSE_SWING_BLINK;
  if (gun) {
    c.thickLine(x + dir * 2, y - 2, x + dir * 16, y - (raised ? 8 : 4), 2, shade(RAMP_GREY, 4));
    if (pose == POSE_SHOOT || pose == POSE_SHOOT_BLINK) c.disc(x + dir * 19, y - (raised ? 9 : 5), 4, kBrightGold);
  } else if (kind == 4) {  // bow
    c.ring(x + dir * 6, y - 4, 8, 1, shade(RAMP_BROWN, 4));
  } else {
    c.line(x + dir * 5, y + 8, x + dir * (raised ? 14 : 6), y - (raised ? 22 : 24), shade(RAMP_GREY, 12));
  }
  if (pose == POSE_STRUCK) {
    c.thickLine(x - 6, y - 14, x + 6, y + 2, 2, kBrightRed);
  } else if (pose == POSE_ARROWS) {
    c.line(x - 8, y - 12, x, y - 4, kBlack);
    c.line(x + 8, y - 10, x + 2, y, kBlack);
  }
  if (kind == 8) c.box(x - 1, y - 22, 2, 6, kBrightGold);  // the general's crest
}

}  // namespace

MPicture numberedPicture(int32_t number, int32_t w, int32_t h) {
  MPicture p(w, h);
  MCanvas c(p);
  c.box(0, 0, w, h, shade(RAMP_SLATE, 5));
  c.frame(0, 0, w, h, kBlack);
  c.tinyNumber(2, 2, number, kWhite);
  return p;
}

MPicture troopSprite(int32_t number) {
  MPicture p(96, 72);
  MCanvas c(p);
  int32_t kind = 8;
  while (kind > 0 && number < kKinds[kind].base) --kind;
  const MKindLayout& layout = kKinds[kind];
  const int32_t o = number - layout.base;
  const int32_t pose = layout.poses[static_cast<size_t>(std::min(o / 24, layout.blocks - 1))];
  const int32_t index = o % 24;
  const int32_t facing = index / 6;
  const int32_t sizeClass = (index % 6) / 2;
  const bool attacker = index % 2 == 1;
  const bool left = facing == 1 || facing == 2;
  const bool away = facing == 0 || facing == 1;
  static constexpr int32_t kPlaces[3][2] = {{48, 44}, {32, 52}, {64, 36}};
  for (int32_t k = sizeClass; k >= 0; --k) {
    vSoldier(c, kPlaces[k][0], kPlaces[k][1], kind, pose, attacker, left, away);
  }
  c.outline(kBlack);
  return p;
}

MPicture fieldBattlePicture(int32_t n) {
  if (n == 769) {
    MPicture p(496, 248);
    MCanvas(p).diamond(0, 0, 496, 248, shade(RAMP_EARTH, 2));
    return p;
  }
  if (n == 770) {
    MPicture p(480, 240);
    MPicture shape(480, 240);
    MCanvas(shape).diamond(0, 0, 480, 240, 1);
    for (int32_t y = 0; y < 240; ++y) {
      for (int32_t x = 0; x < 480; ++x) {
        if (MCanvas(shape).get(x, y) && ((x + y) & 1) == 0) MCanvas(p).set(x, y, kSnow);
      }
    }
    return p;
  }
  if (n >= 771 && n <= 785) {
    static constexpr ERamp kGround[15] = {RAMP_GRASS, RAMP_EARTH, RAMP_FOREST, RAMP_GRASS, RAMP_SKY,
                                          RAMP_PARCHMENT, RAMP_GREY, RAMP_BROWN, RAMP_GRASS, RAMP_SEA,
                                          RAMP_EARTH, RAMP_FOREST, RAMP_GOLD, RAMP_SLATE, RAMP_GRASS};
    MPicture p(480, 240);
    MCanvas c(p);
    vBlockGround(c, 480, 240, kGround[n - 771], static_cast<uint32_t>(n));
    return p;
  }
  if (n >= 786 && n <= 800) return vDecoration(n - 786);
  if (n >= 974 && n <= 976) return vBurst(48, n - 974, kWhite, kBrightGold, 12);
  if (n >= 977 && n <= 979) return vBurst(48, n - 977, kBrightGold, kBrightRed, 8);
  if (n >= 980 && n <= 981) return vBurst(48, n - 980 + 1, shade(RAMP_GREY, 12), shade(RAMP_GREY, 8), 0);
  if (n >= 982 && n <= 983) {
    MPicture p(16, 16);
    MCanvas c(p);
    c.disc(8, 8, 5, kBlack);
    c.set(6, 6, kWhite);
    if (n == 983) c.line(0, 14, 4, 10, shade(RAMP_GREY, 10));
    return p;
  }
  if (n >= 984 && n <= 986) {
    MPicture p(48, 48);
    MCanvas c(p);
    for (int32_t k = 0; k <= n - 984; ++k) c.thickLine(8 + 8 * k, 40, 40, 8 + 8 * k, 2, kWhite);
    c.outline(kBrightRed);
    return p;
  }
  if (n >= 987 && n <= 998) {
    static constexpr std::string_view kMarks[] = {"怒", "乱", "宴", "火"};
    static constexpr uint8_t kFills[] = {kBrightRed, shade(RAMP_PURPLE, 9), kBrightGold, shade(RAMP_RED, 10)};
    const int32_t which = (n - 987) / 3, frame = (n - 987) % 3;
    MPicture p(24, 24);
    MCanvas c(p);
    c.disc(12, 12 - frame, 10, kBlack);
    c.disc(12, 12 - frame, 9, kFills[which]);
    c.text(4, 4 - frame, kMarks[which], kWhite, 16);
    return p;
  }
  if (n == 999) return vCellDiamond(kBrightGold, false, 2);
  if (n == 1000) return vCellDiamond(kBrightRed, true, 1);
  if (n == 1001) return vCellDiamond(kWhite, false, 1);
  if (n >= 1002 && n <= 1007) {
    static constexpr std::string_view kKinds[] = {"足軽", "騎馬", "鉄砲", "騎鉄", "弓", "将"};
    return vIconLabel(kKinds[n - 1002], 32, 16, shade(RAMP_SLATE, 6), kWhite);
  }
  if (n >= 1008 && n <= 1012) {
    MPicture p(16, 16);
    MCanvas c(p);
    c.disc(7, 7, 7, kBlack);
    c.disc(7, 7, 6, shade(RAMP_GOLD, 9));
    const char digit[2] = {static_cast<char>('1' + n - 1008), 0};
    c.text(4, 0, digit, kBlack);
    return p;
  }
  if (n == 1013) return vBattleBackdrop();
  if (n == 1014) return vSideBox();
  if (n >= 1015 && n <= 1018) return vWeather(n - 1015);
  if (n >= 1019 && n <= 1021) return vRainMark(1021 - n);
  if (n >= 1022 && n <= 1101) return vBattleBanner((n - 1022) / 4, (n - 1022) % 4);
  if (n >= 1102 && n <= 1104) return vColumn(n - 1102);
  return numberedPicture(n, 32, 32);
}

// --- Overview maps -----------------------------------------------------------------------

namespace {

// The land of the sample map, in cells of the 176 x 151 grid: a chain of islands
// from the north-east to the south-west.
bool bLandCell(int32_t x, int32_t y) {
  struct MIsland {
    double cx, cy, rx, ry, angle;
  };
  static constexpr MIsland kIslands[] = {
      {152, 22, 18, 12, 0.2},  {146, 52, 12, 22, 0.3},  {128, 78, 12, 24, 0.7}, {104, 96, 14, 22, 1.0},
      {78, 106, 10, 24, 1.3},  {54, 112, 8, 22, 1.45},  {72, 126, 14, 5, 0.1},  {26, 128, 12, 16, 0.2},
  };
  const int32_t wobble = iValueNoise(x * 4, y * 4, 24, 99) - 128;
  for (const MIsland& i : kIslands) {
    const double dx = x - i.cx, dy = y - i.cy;
    const double u = dx * std::cos(i.angle) + dy * std::sin(i.angle);
    const double v = -dx * std::sin(i.angle) + dy * std::cos(i.angle);
    const double d = (u * u) / (i.rx * i.rx) + (v * v) / (i.ry * i.ry);
    if (d < 1.0 + wobble / 400.0) return true;
  }
  return false;
}

int32_t iRegionOf(int32_t x, int32_t y) { return std::clamp((176 - x + y) * 12 / 330, 0, 11); }

MPicture vOverview(int32_t mode) {
  MPicture p(712, 304);
  MCanvas c(p);
  for (int32_t py = 0; py < 304; ++py) {
    const int32_t cy = py / 2;
    for (int32_t px = 0; px < 712; ++px) {
      const int32_t cx = (px - 3 - 2 * (cy % 2)) / 4;
      const bool land = cx >= 0 && cx < 176 && cy < 151 && bLandCell(cx, cy);
      uint8_t v;
      if (!land) {
        v = shade(RAMP_SEA, 6 + ((px / 3 + py) % 17 == 0 ? 2 : 0));
      } else {
        const int32_t height = iValueNoise(cx * 8, cy * 8, 40, 3);
        switch (mode) {
          case 3:  // territories: by region
            v = shade(static_cast<ERamp>(1 + iRegionOf(cx, cy)), 8);
            break;
          case 2:  // castle points: a plain parchment map
            v = shade(RAMP_PARCHMENT, 10 + height / 128);
            break;
          case 1:  // units: muted land
            v = shade(RAMP_GREY, 8 + height / 100);
            break;
          default:
            v = height > 180 ? shade(RAMP_EARTH, 7) : shade(RAMP_GRASS, 6 + height / 90);
            break;
        }
      }
      c.set(px, py, v);
    }
  }
  c.frame(0, 0, 712, 304, kBlack);
  return p;
}

MPicture vMiniMap() {
  MPicture p(176, 151);
  MCanvas c(p);
  for (int32_t y = 0; y < 151; ++y) {
    for (int32_t x = 0; x < 176; ++x) {
      c.set(x, y, bLandCell(x, y) ? shade(RAMP_GRASS, 7) : shade(RAMP_SEA, 6));
    }
  }
  return p;
}

MPicture vStorm(int32_t sizeClass, int32_t frame) {
  const int32_t w = 16 << sizeClass, h = 8 << sizeClass;
  MPicture p(w, h);
  MCanvas c(p);
  for (int32_t k = 0; k < 3; ++k) {
    const double a = frame * kPi / 2 + k * 2 * kPi / 3;
    for (int32_t t = 0; t < w; ++t) {
      const double r = t / 2.0;
      const int32_t x = w / 2 + static_cast<int32_t>(r * std::cos(a + t * 0.25));
      const int32_t y = h / 2 + static_cast<int32_t>(r * std::sin(a + t * 0.25) / 2);
      c.set(x, y, shade(RAMP_SLATE, 12));
    }
  }
  return p;
}

}  // namespace

MPicture overviewPicture(int32_t n) {
  switch (n) {
    case 801: return vOverview(0);  // castles
    case 802: return vOverview(1);  // units
    case 803: return vOverview(2);  // castle points
    case 804: return vOverview(3);  // territories
    case 805: return vMiniMap();
    case 806: {
      MPicture p(4, 8);
      MCanvas(p).box(0, 0, 1, 8, kBlack);
      MCanvas(p).box(1, 0, 3, 3, kWhite);
      return p;
    }
    default:
      break;
  }
  if (n >= 807 && n <= 818) {
    const int32_t sizeClass = n <= 810 ? 2 : n <= 814 ? 1 : 0;
    return vStorm(sizeClass, (n - 807) % 4);
  }
  return numberedPicture(n, 32, 32);
}

// --- Siege ---------------------------------------------------------------------------------

namespace {

MPicture vSiegeMap(int32_t kind) {
  MPicture p(768, 512);
  MCanvas c(p);
  for (int32_t y = 0; y < 512; ++y) {
    for (int32_t x = 0; x < 768; ++x) {
      const int32_t v = iValueNoise(x, y, 48, static_cast<uint32_t>(kind) + 200);
      c.set(x, y, shade(kind % 3 == 2 ? RAMP_EARTH : RAMP_GRASS, 5 + v / 64));
    }
  }
  MRandom r(static_cast<uint32_t>(kind) + 2467);
  // A river or a mountain on one side.
  if (kind % 2 == 0) {
    const int32_t x0 = 40 + r.below(120);
    c.thickLine(x0, 0, x0 + 60, 511, 28, shade(RAMP_SEA, 8));
  } else {
    c.ellipse(680, 80, 140, 90, shade(RAMP_GREY, 6));
  }
  // Moat, walls of the zones, the keep at the centre.
  const int32_t cx = 400 + r.below(80) - 40, cy = 260 + r.below(40) - 20;
  const int32_t rings = 2 + kind % 3;
  for (int32_t k = rings; k >= 1; --k) {
    const int32_t rx = 60 + 70 * k, ry = 40 + 50 * k;
    if (k == rings) c.ellipse(cx, cy, rx + 18, ry + 14, shade(RAMP_SEA, 7));  // moat
    c.ellipse(cx, cy, rx, ry, shade(RAMP_GREY, 9));
    c.ellipse(cx, cy, rx - 6, ry - 6, shade(RAMP_EARTH, 8 + k % 2));
  }
  c.box(cx - 30, cy - 40, 60, 60, kWhite);
  c.frame(cx - 30, cy - 40, 60, 60, kBlack);
  c.triangle(cx - 40, cy - 40, cx + 40, cy - 40, cx, cy - 70, shade(RAMP_SLATE, 3));
  return p;
}

MPicture vSiegeFigure(bool defender, bool guns, int32_t sizeStep, bool marked, bool leader) {
  MPicture p(32, 32);
  MCanvas c(p);
  const ERamp cloth = defender ? RAMP_SEA : RAMP_RED;
  for (int32_t k = 0; k <= sizeStep; ++k) {
    const int32_t x = 10 + 6 * k, y = 18 - 2 * k;
    c.box(x - 3, y, 7, 9, shade(cloth, 8));
    c.disc(x, y - 3, 3, shade(RAMP_SKIN, 9));
    if (guns) c.line(x + 3, y + 2, x + 9, y - 1, shade(RAMP_GREY, 3));
    else c.line(x + 4, y + 8, x + 5, y - 10, shade(RAMP_GREY, 12));
  }
  if (leader) {
    c.box(3, 2, 2, 26, kBlack);
    c.box(5, 3, 8, 10, kBrightGold);
  }
  c.outline(kBlack);
  if (marked) c.frame(0, 0, 32, 32, kBrightGold);
  return p;
}

}  // namespace

MPicture siegePicture(int32_t n) {
  if (n >= 2467 && n <= 2478) return vSiegeMap(n - 2467);
  if (n >= 2479 && n <= 2481) return vBurst(48, n - 2479, shade(RAMP_EARTH, 10), shade(RAMP_EARTH, 5), 6);
  if (n >= 2482 && n <= 2484) {
    MPicture p(32, 32);
    MCanvas c(p);
    c.triangle(16, 28 - 2 * (n - 2482), 4, 10, 28, 10, kBrightGold);
    c.outline(kBlack);
    return p;
  }
  if (n >= 2485 && n <= 2487) return vBurst(32, n - 2485, kBrightGold, kBrightRed, 6);
  if (n >= 2488 && n <= 2490) return vBurst(48, n - 2488, kWhite, shade(RAMP_GREY, 10), 10);
  if (n >= 2491 && n <= 2493) return vBurst(48, n - 2491, kBrightGold, kBrightRed, 12);
  if (n >= 2494 && n <= 2497) return vBurst(32, n - 2494, kWhite, shade(RAMP_GREY, 9 - (n - 2494)), 8);
  if (n >= 2498 && n <= 2505) {
    MPicture p(16, 16);
    MCanvas c(p);
    c.box(0, 0, 16, 16, n == 2498 ? shade(RAMP_RED, 8) : n == 2499 ? shade(RAMP_GREY, 6) : shade(RAMP_SEA, 7));
    c.frame(0, 0, 16, 16, kBlack);
    if (n == 2498) {
      c.thickLine(4, 4, 11, 11, 2, kWhite);
      c.thickLine(11, 4, 4, 11, 2, kWhite);
    } else if (n == 2499) {
      c.text(0, 0, "済", kWhite, 16);
    } else {
      const char digit[2] = {static_cast<char>('0' + n - 2499), 0};
      c.text(4, 0, digit, kWhite);
    }
    return p;
  }
  if (n == 2506) {
    MPicture p(32, 32);
    MCanvas c(p);
    c.ring(16, 16, 12, 2, kBrightRed);
    c.box(15, 0, 2, 32, kBrightRed);
    c.box(0, 15, 32, 2, kBrightRed);
    return p;
  }
  if (n == 2507) {
    MPicture p(32, 32);
    MCanvas(p).ring(16, 16, 13, 3, kBrightGold);
    return p;
  }
  if (n >= 2508 && n <= 2591) {
    // Troop figures: pieces (attackers) and posts (defenders), each in runs of six:
    // guns or not, size step, marked.
    const int32_t o = n - 2508;
    const int32_t group = o / 12;  // 0 pieces v1, 1 posts v0, 2 posts v0 + commander,
                                   // 3 pieces v0, 4 pieces v0 leader, 5 posts v1, 6 posts v1 + commander
    const int32_t inGroup = o % 12;
    const bool defender = group == 1 || group == 2 || group == 5 || group == 6;
    const bool leader = group == 2 || group == 4 || group == 6;
    const bool guns = inGroup < 6;
    const int32_t step = (inGroup % 6) / 2;
    return vSiegeFigure(defender, guns, step, inGroup % 2 == 1, leader);
  }
  if (n >= 2592 && n <= 2599) {
    const bool broken = n >= 2596;
    MPicture p(32, 32);
    MCanvas c(p);
    c.box(2, 8, 28, 22, broken ? shade(RAMP_BROWN, 3) : shade(RAMP_BROWN, 6));
    c.triangle(0, 8, 31, 8, 16, 0, shade(RAMP_SLATE, 4));
    c.box(12, 16, 8, 14, kBlack);
    if (broken) c.thickLine(4, 10, 28, 28, 2, kBrightRed);
    c.outline(kBlack);
    return p;
  }
  if (n >= 2600 && n <= 2601) {
    MPicture p(32, 32);
    MCanvas c(p);
    if (n == 2600) c.box(0, 10, 32, 12, shade(RAMP_GREY, 10));
    else c.box(10, 0, 12, 32, shade(RAMP_GREY, 10));
    c.outline(kBlack);
    return p;
  }
  if (n >= 2602 && n <= 2604) {
    static constexpr ERamp kPanels[] = {RAMP_SLATE, RAMP_FOREST, RAMP_RED};
    MPicture p(176, 160);
    MCanvas c(p);
    c.verticalRamp(0, 0, 176, 160, kPanels[n - 2602], 7, 4);
    c.frame(0, 0, 176, 160, kBlack);
    c.bevel(1, 1, 174, 158, shade(kPanels[n - 2602], 11), shade(kPanels[n - 2602], 2));
    c.box(6, 2, 68, 84, shade(kPanels[n - 2602], 2));
    return p;
  }
  if (n == 2605) {
    MPicture p(176, 120);
    MCanvas c(p);
    c.verticalRamp(0, 0, 176, 120, RAMP_EARTH, 8, 5);
    c.frame(0, 0, 176, 120, kBlack);
    vBigText(c, 8, 8, "城", 4, shade(RAMP_EARTH, 9));
    return p;
  }
  return numberedPicture(n, 32, 32);
}

// --- Scenes, title, stills -------------------------------------------------------------------

namespace {

MPicture vHall() {
  MPicture p(760, 504);
  MCanvas c(p);
  c.verticalRamp(0, 0, 760, 300, RAMP_PARCHMENT, 12, 10);
  for (int32_t x = 0; x < 760; x += 95) {  // sliding doors
    c.box(x, 40, 4, 260, shade(RAMP_BROWN, 4));
    for (int32_t y = 60; y < 300; y += 40) c.box(x, y, 95, 2, shade(RAMP_BROWN, 6));
  }
  c.box(0, 36, 760, 6, shade(RAMP_BROWN, 3));
  for (int32_t y = 300; y < 504; y += 2) {  // tatami
    c.box(0, y, 760, 2, shade(RAMP_GOLD, 8 + ((y / 40) % 2)));
  }
  for (int32_t x = 0; x < 760; x += 120) c.box(x, 300, 2, 204, shade(RAMP_FOREST, 3));
  return p;
}

MPicture vCourt() {
  MPicture p(760, 504);
  MCanvas c(p);
  c.verticalRamp(0, 0, 760, 504, RAMP_PARCHMENT, 13, 9);
  for (int32_t x = 40; x < 760; x += 170) c.box(x, 0, 24, 504, shade(RAMP_RED, 8));  // pillars
  for (int32_t y = 40; y < 240; y += 6) c.box(100, y, 560, 2, shade(RAMP_GOLD, 7));   // bamboo blind
  c.box(100, 36, 560, 6, shade(RAMP_PURPLE, 5));
  c.box(0, 420, 760, 84, shade(RAMP_BROWN, 6));
  return p;
}

MPicture vCamp() {
  MPicture p(760, 504);
  MCanvas c(p);
  c.verticalRamp(0, 0, 760, 200, RAMP_SKY, 13, 9);
  c.verticalRamp(0, 200, 760, 304, RAMP_EARTH, 9, 6);
  // Curtains with a crest.
  for (int32_t x = 0; x < 760; x += 152) {
    c.box(x, 140, 150, 200, kWhite);
    c.box(x, 200, 150, 20, shade(RAMP_SEA, 4));
    c.ring(x + 75, 270, 24, 5, kBlack);
  }
  return p;
}

MPicture vTitle() {
  MPicture p(768, 512);
  MCanvas c(p);
  c.verticalRamp(0, 0, 768, 360, RAMP_SEA, 1, 6);
  for (int32_t x = 0; x < 768; ++x) {
    const int32_t top = 260 + iValueNoise(x, 0, 90, 11) / 3;
    c.box(x, top, 1, 512 - top, shade(RAMP_SLATE, 2));
  }
  // A castle on the ridge.
  c.box(520, 230, 90, 60, shade(RAMP_SLATE, 1));
  c.triangle(500, 230, 630, 230, 565, 190, shade(RAMP_SLATE, 1));
  c.disc(620, 80, 30, shade(RAMP_PARCHMENT, 14));
  vBigText(c, 120, 100, "斬丸", 8, kBrightGold, kBlack);
  c.textCentred(0, 400, 768, 16, "ZANMARU", kWhite, kBlack);
  c.textCentred(0, 440, 768, 16, "見本データ", shade(RAMP_PARCHMENT, 12), kBlack);
  return p;
}

MPicture vClosing() {
  MPicture p(768, 512);
  MCanvas c(p);
  c.verticalRamp(0, 0, 768, 320, RAMP_GOLD, 13, 5);
  c.disc(384, 320, 70, shade(RAMP_RED, 12));
  c.verticalRamp(0, 320, 768, 192, RAMP_BROWN, 4, 1);
  for (int32_t x = 0; x < 768; ++x) {
    const int32_t top = 300 + iValueNoise(x, 3, 70, 5) / 6;
    c.box(x, top, 1, 320 - top + 4, shade(RAMP_BROWN, 2));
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

MPicture vStill(int32_t index) {
  static constexpr MStill kStills[15] = {
      {"合戦", RAMP_SKY, RAMP_GRASS, 7},   {"落城", RAMP_SLATE, RAMP_EARTH, 1},
      {"婚礼", RAMP_PARCHMENT, RAMP_RED, 0}, {"茶会", RAMP_PARCHMENT, RAMP_FOREST, 0},
      {"炎上", RAMP_RED, RAMP_EARTH, 1},    {"上洛", RAMP_SKY, RAMP_EARTH, 7},
      {"祝言", RAMP_GOLD, RAMP_RED, 0},     {"南蛮船", RAMP_SKY, RAMP_SEA, 3},
      {"一揆", RAMP_SLATE, RAMP_EARTH, 7},  {"謀略", RAMP_PURPLE, RAMP_SLATE, 0},
      {"雷雨", RAMP_SLATE, RAMP_GRASS, 6},  {"地震", RAMP_EARTH, RAMP_EARTH, 5},
      {"豊作", RAMP_SKY, RAMP_GOLD, 4},     {"凶作", RAMP_EARTH, RAMP_EARTH, 5},
      {"洪水", RAMP_SLATE, RAMP_SEA, 2},
  };
  const MStill& s = kStills[index];
  MPicture p(360, 160);
  MCanvas c(p);
  MRandom r(static_cast<uint32_t>(index) + 2642);
  c.verticalRamp(0, 0, 360, 100, s.sky, 12, 8);
  c.verticalRamp(0, 100, 360, 60, s.ground, 7, 4);
  for (int32_t x = 0; x < 360; ++x) {
    const int32_t top = 70 + iValueNoise(x, index, 40, 17) / 10;
    c.box(x, top, 1, 100 - top, shade(RAMP_SLATE, 5));
  }
  switch (s.feature) {
    case 1:
      for (int32_t k = 0; k < 40; ++k) c.disc(120 + r.below(120), 60 + r.below(60), 4 + r.below(8), r.below(2) ? kBrightRed : kBrightGold);
      break;
    case 2:
      for (int32_t y = 90; y < 160; y += 8) {
        for (int32_t x = 0; x < 360; x += 24) c.ring(x + (y / 8 % 2) * 12, y, 10, 2, shade(RAMP_SKY, 12));
      }
      break;
    case 3:
      c.ellipse(180, 118, 70, 14, shade(RAMP_BROWN, 4));
      for (int32_t k = 0; k < 3; ++k) {
        c.box(140 + 40 * k, 40, 3, 70, kBlack);
        c.box(125 + 40 * k, 48, 32, 26, kWhite);
      }
      break;
    case 4:
      for (int32_t y = 104; y < 160; y += 6) {
        for (int32_t x = r.below(6); x < 360; x += 9) c.line(x, y, x + 2, y - 5, kBrightGold);
      }
      break;
    case 5:
      for (int32_t k = 0; k < 12; ++k) {
        int32_t x = r.below(360), y = 104;
        for (int32_t step = 0; step < 8; ++step) {
          const int32_t nx = x + r.below(21) - 10, ny = y + 6;
          c.line(x, y, nx, ny, kBlack);
          x = nx;
          y = ny;
        }
      }
      break;
    case 6:
      c.thickLine(220, 0, 200, 40, 2, kWhite);
      c.thickLine(200, 40, 230, 60, 2, kWhite);
      c.thickLine(230, 60, 205, 100, 2, kWhite);
      for (int32_t k = 0; k < 80; ++k) {
        const int32_t x = r.below(360), y = r.below(160);
        c.line(x, y, x - 3, y + 8, shade(RAMP_SKY, 11));
      }
      break;
    case 7:
      for (int32_t k = 0; k < 30; ++k) {
        const int32_t x = 10 + r.below(340), y = 110 + r.below(40);
        c.box(x - 3, y - 8, 6, 10, shade(k % 2 ? RAMP_RED : RAMP_SEA, 7));
        c.disc(x, y - 11, 3, shade(RAMP_SKIN, 9));
        c.line(x + 3, y - 20, x + 3, y + 2, kBlack);
      }
      break;
    default:
      break;
  }
  c.box(4, 4, textWidth(s.caption) + 12, 22, shade(RAMP_SLATE, 2));
  c.frame(4, 4, textWidth(s.caption) + 12, 22, kBrightGold);
  c.text(10, 7, s.caption, kWhite);
  return p;
}

}  // namespace

MPicture scenePicture(int32_t n) {
  switch (n) {
    case 2606: return vHall();
    case 2607: return vCourt();
    case 2608: return vCamp();
    case 2609: return vTitle();
    case 2610: return vClosing();
    default: break;
  }
  if (n >= 2611 && n <= 2614) {
    MPicture p(320, 120);
    MCanvas c(p);
    c.verticalRamp(0, 0, 320, 120, RAMP_SEA, 4, 1);
    c.frame(0, 0, 320, 120, kBrightGold);
    vBigText(c, 96, 28, "斬丸", 4, kBrightGold);
    c.tinyNumber(4, 112, n, kWhite);
    return p;
  }
  if (n >= 2642 && n <= 2656) return vStill(n - 2642);
  return numberedPicture(n, 32, 32);
}

MPicture buildPictureNumber(int32_t n) {
  if (n >= 0 && n <= 768) return portraitPicture(n);
  if (n <= 800) return fieldBattlePicture(n);
  if (n <= 818) return overviewPicture(n);
  if (n <= 965) return crestPicture(n - 819);
  if (n <= 1170) return fieldBattlePicture(n);
  if (n <= 2466) return troopSprite(n);
  if (n <= 2605) return siegePicture(n);
  if (n <= 2614) return scenePicture(n);
  if (n <= 2641) return treasurePicture(n - 2615);
  if (n <= 2656) return scenePicture(n);
  return numberedPicture(n, 16, 16);
}

std::vector<MPicture> buildPicturePack(int32_t firstNumber, int32_t count) {
  std::vector<MPicture> out;
  out.reserve(static_cast<size_t>(count));
  for (int32_t k = 0; k < count; ++k) out.push_back(buildPictureNumber(firstNumber + k));
  return out;
}

}  // namespace zmtools
