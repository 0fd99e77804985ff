// The map tile pack: everything the strategic map draws over its landscape, all in
// raster mode 4 (colour 0 transparent). Cells are diamonds in 64 x 32 boxes; castles
// and unit figures stand 16 pixels taller (64 x 48, drawn 16 higher).
//
// A few tile numbers serve two uses in the game's tables (the unit status marks 53-58
// and the delegated-castle flags 59-60 are also listed among the river and shallows
// marks); those tiles are drawn as the marks, which a player meets on every turn.

#include <cmath>
#include <string_view>

#include "tools/canvas.h"
#include "tools/sample_art.h"

namespace zmtools {

namespace {

using namespace colour;

MPicture cell() { return MPicture(64, 32); }

// Field furrows.
MPicture fieldMark() {
  MPicture p = cell();
  MCanvas c(p);
  c.diamond(8, 4, 48, 24, shade(RAMP_EARTH, 7));
  for (int32_t k = 0; k < 5; ++k) c.line(14 + 8 * k, 20 - k, 26 + 8 * k, 8 - k, shade(RAMP_EARTH, 4));
  return p;
}

// Paddy of a level, in a season (0 spring .. 3 winter).
MPicture paddyMark(int32_t level, int32_t season) {
  MPicture p = cell();
  MCanvas c(p);
  static constexpr ERamp kSeason[4] = {RAMP_SKY, RAMP_GRASS, RAMP_GOLD, RAMP_EARTH};
  const int32_t size = 28 + 8 * level;
  c.diamond(32 - size / 2, 16 - size / 4, size, size / 2, shade(kSeason[season], 7));
  c.diamondOutline(32 - size / 2, 16 - size / 4, size, size / 2, shade(RAMP_EARTH, 4));
  c.line(32 - size / 4, 16, 32 + size / 4, 16, shade(RAMP_EARTH, 4));
  return p;
}

// Houses: more of them for a higher level.
MPicture townMark(int32_t houses, ERamp roof) {
  MPicture p = cell();
  MCanvas c(p);
  MRandom r(static_cast<uint32_t>(houses * 7 + roof));
  for (int32_t k = 0; k < houses; ++k) {
    const int32_t x = 10 + (k * 37 + r.below(6)) % 40;
    const int32_t y = 6 + (k * 11) % 14;
    c.box(x, y + 5, 10, 7, shade(RAMP_PARCHMENT, 12));
    c.triangle(x - 2, y + 5, x + 11, y + 5, x + 5, y, shade(roof, 5));
    c.box(x + 4, y + 8, 2, 4, kBlack);
  }
  c.outline(kBlack);
  return p;
}

MPicture goldMineMark(int32_t level) {
  MPicture p = cell();
  MCanvas c(p);
  c.triangle(14, 26, 50, 26, 32, 6, shade(RAMP_EARTH, 5));
  c.box(28, 18, 8, 8, kBlack);
  for (int32_t k = 0; k <= level; ++k) c.disc(20 + 12 * k, 26, 3, kBrightGold);
  c.outline(kBlack);
  return p;
}

// A port: a jetty into the water, turned by the bay's shape.
MPicture portMark(int32_t variant) {
  MPicture p = cell();
  MCanvas c(p);
  const int32_t dx = (variant % 4) * 6 - 9;
  c.thickLine(32, 16, 32 + dx * 2, 26 - (variant / 4) * 16, 3, shade(RAMP_BROWN, 6));
  c.box(26 + dx, 8, 2, 12, shade(RAMP_BROWN, 3));
  c.triangle(28 + dx, 8, 28 + dx, 17, 38 + dx, 17, kWhite);
  c.outline(kBlack);
  return p;
}

MPicture buildingMark(std::string_view caption, ERamp ramp) {
  MPicture p = cell();
  MCanvas c(p);
  c.box(20, 10, 24, 14, shade(ramp, 9));
  c.triangle(16, 10, 48, 10, 32, 2, shade(ramp, 4));
  c.text(24, 10, caption, kWhite, 16);
  c.outline(kBlack);
  return p;
}

// Rivers and shallows: a band of water across the cell in one of several directions.
MPicture waterMark(int32_t variant, bool shallow, bool tamed) {
  MPicture p = cell();
  MCanvas c(p);
  const uint8_t water = shallow ? shade(RAMP_SKY, 9) : shade(RAMP_SEA, 9);
  static constexpr int32_t kEnds[10][4] = {
      {0, 16, 63, 16}, {32, 0, 32, 31}, {0, 8, 63, 24}, {0, 24, 63, 8}, {16, 4, 48, 28},
      {48, 4, 16, 28}, {0, 16, 32, 31}, {32, 0, 63, 16}, {0, 16, 32, 0}, {32, 31, 63, 16}};
  const auto& e = kEnds[variant % 10];
  c.thickLine(e[0], e[1], e[2], e[3], shallow ? 7 : 5, water);
  if (tamed) {
    // Embanked: stone edges along the water.
    c.outline(shade(RAMP_GREY, 10));
  } else {
    c.outline(shade(RAMP_SEA, 4));
  }
  if (shallow) {
    MRandom random(static_cast<uint32_t>(variant));
    c.speckle(0, 0, 64, 32, random, 20, shade(RAMP_SKY, 13), water);
  }
  return p;
}

MPicture roadMark(int32_t variant, bool bridge) {
  MPicture p = cell();
  MCanvas c(p);
  static constexpr int32_t kEnds[11][4] = {{0, 16, 63, 16}, {32, 0, 32, 31}, {0, 8, 63, 24}, {0, 24, 63, 8},
                                           {16, 4, 48, 28}, {48, 4, 16, 28}, {0, 16, 32, 31}, {32, 0, 63, 16},
                                           {0, 16, 32, 0},  {32, 31, 63, 16}, {16, 8, 48, 24}};
  const auto& e = kEnds[variant % 11];
  c.thickLine(e[0], e[1], e[2], e[3], 4, bridge ? shade(RAMP_BROWN, 8) : shade(RAMP_EARTH, 11));
  c.outline(bridge ? kBlack : shade(RAMP_EARTH, 5));
  if (bridge) {
    c.thickLine(e[0], e[1] - 3, e[2], e[3] - 3, 1, shade(RAMP_RED, 7));
  }
  return p;
}

// A castle on its cell, 64 x 48: keep storeys by scale.
MPicture castleTile(int32_t storeys, bool special) {
  MPicture p(64, 48);
  MCanvas c(p);
  c.diamond(4, 26, 56, 22, shade(RAMP_GREY, 8));       // stone base
  c.diamondOutline(4, 26, 56, 22, kBlack);
  int32_t y = 34;
  for (int32_t s = 0; s < storeys; ++s) {
    const int32_t w = 30 - 6 * s;
    c.box(32 - w / 2, y - 8, w, 8, shade(RAMP_PARCHMENT, 14));
    c.triangle(32 - w / 2 - 4, y - 8, 32 + w / 2 + 4, y - 8, 32, y - 14,
               special ? shade(RAMP_GOLD, 8) : shade(RAMP_SLATE, 4));
    y -= 9;
  }
  c.outline(kBlack);
  return p;
}

// A territory or highlight tint: a checkered diamond that leaves the map showing.
MPicture tint(uint8_t colourIndex, bool outlined, int32_t phase = 0) {
  MPicture p = cell();
  MCanvas c(p);
  MPicture shape = cell();
  MCanvas(shape).diamond(0, 0, 64, 32, 1);
  for (int32_t y = 0; y < 32; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      if (MCanvas(shape).get(x, y) && ((x + y + phase) & 1) == 0) c.set(x, y, colourIndex);
    }
  }
  if (outlined) c.diamondOutline(0, 0, 64, 32, colourIndex);
  return p;
}

MPicture weatherTile(int32_t kind, int32_t phase) {
  MPicture p = cell();
  MCanvas c(p);
  MRandom r(static_cast<uint32_t>(kind * 31 + phase));
  MPicture shape = cell();
  MCanvas(shape).diamond(0, 0, 64, 32, 1);
  for (int32_t k = 0; k < 60; ++k) {
    const int32_t x = r.below(64), y = r.below(32);
    if (!MCanvas(shape).get(x, y)) continue;
    switch (kind) {
      case 0: c.line(x, y, x + 3, y, shade(RAMP_SEA, 11)); break;      // flood ripples
      case 1: c.box(x, y, 2, 2, kSnow); break;                         // snow
      default: c.line(x, y, x + 2, y + 4, shade(RAMP_SLATE, 12)); break;  // storm rain
    }
  }
  return p;
}

// A status mark above a unit (16 x 16).
MPicture statusMark(std::string_view character, uint8_t fill) {
  MPicture p(16, 16);
  MCanvas c(p);
  c.disc(7, 7, 7, kBlack);
  c.disc(7, 7, 6, fill);
  c.text(0, 0, character, kWhite, 16);
  return p;
}

MPicture delegatedFlag(int32_t phase) {
  MPicture p(16, 16);
  MCanvas c(p);
  c.box(2, 1, 1, 15, kBlack);
  c.box(3, 2 + phase, 10, 7, phase ? kBrightGold : shade(RAMP_PURPLE, 9));
  c.frame(3, 2 + phase, 10, 7, kBlack);
  return p;
}

// A castle under water or under attack, 64 x 64 frames.
MPicture floodFrame(int32_t storeys, int32_t frame, bool special) {
  MPicture p(64, 64);
  MCanvas c(p);
  MPicture castle = castleTile(storeys, special);
  for (int32_t y = 0; y < 48; ++y) {
    for (int32_t x = 0; x < 64; ++x) c.set(x, y + 16, MCanvas(castle).get(x, y));
  }
  const int32_t level = 60 - 6 * (frame + 1);
  for (int32_t y = level; y < 64; ++y) {
    for (int32_t x = 4; x < 60; ++x) {
      if (((x + y) & 1) == 0) c.set(x, y, shade(RAMP_SEA, 9 + (y + frame) % 3));
    }
  }
  return p;
}

MPicture siegeFrame(int32_t frame) {
  MPicture p(64, 64);
  MCanvas c(p);
  MRandom r(static_cast<uint32_t>(frame + 100));
  for (int32_t k = 0; k < 12 + 8 * frame; ++k) {
    const int32_t x = 16 + r.below(32), y = 24 + r.below(36);
    c.disc(x, y, 2 + r.below(4), r.below(2) ? kBrightRed : kBrightGold);
  }
  c.ellipse(32, 20 - 4 * frame, 14, 8, shade(RAMP_GREY, 6));
  return p;
}

// Unit figures, 64 x 48 in facing f (0 up-right, 1 up-left, 2 down-left, 3 down-
// right) and animation frame 0/1. `people` figures; `boat` on water.
struct MFigureStyle {
  ERamp cloth;
  int32_t people;
  bool boat;
  bool mounted;
  std::string_view tool;  // a character on a sign (work units), or empty
};

void drawPerson(MCanvas& c, int32_t x, int32_t y, ERamp cloth, bool mounted, int32_t frame,
                bool facingLeft) {
  if (mounted) {
    c.ellipse(x, y + 2, 7, 4, shade(RAMP_BROWN, 5));  // horse body
    c.box(x + (facingLeft ? -8 : 5), y - 3, 3, 6, shade(RAMP_BROWN, 5));  // head
    c.box(x - 5, y + 5, 2, 5 - frame, shade(RAMP_BROWN, 3));
    c.box(x + 4, y + 5, 2, 4 + frame, shade(RAMP_BROWN, 3));
    y -= 7;
  } else {
    c.box(x - 3, y + 4, 2, 5 + frame, kBlack);
    c.box(x + 1, y + 4, 2, 6 - frame, kBlack);
  }
  c.box(x - 3, y - 4, 7, 9, shade(cloth, 8));  // body
  c.disc(x, y - 7, 3, shade(RAMP_SKIN, 9));  // head
  c.box(x - 3, y - 10, 7, 2, kBlack);  // hair or helmet
  const int32_t hand = facingLeft ? -5 : 5;
  c.line(x + hand, y - 12 - frame, x + hand, y + 4, shade(RAMP_GREY, 12));  // spear or pole
}

MPicture figure(const MFigureStyle& s, int32_t facing, int32_t frame) {
  MPicture p(64, 48);
  MCanvas c(p);
  const bool left = facing == 1 || facing == 2;
  const bool away = facing == 0 || facing == 1;
  if (s.boat) {
    c.ellipse(32, 38, 22, 6, shade(RAMP_BROWN, 5));
    c.box(10, 32, 44, 3, shade(RAMP_BROWN, 7));
    c.box(31, 10 + frame, 2, 24, kBlack);
    c.triangle(left ? 30 : 34, 12 + frame, left ? 30 : 34, 30, left ? 16 : 48, 30, kWhite);
  }
  for (int32_t k = 0; k < s.people; ++k) {
    const int32_t x = 32 + (k - (s.people - 1) / 2) * 12 + (left ? -2 : 2);
    const int32_t y = (s.boat ? 26 : 32) + (k % 2) * 4 - (away ? 2 : 0);
    drawPerson(c, x, y, s.cloth, s.mounted, (frame + k) % 2, left);
  }
  if (!s.tool.empty()) {
    c.box(44, 6, 16, 16, shade(RAMP_PARCHMENT, 13));
    c.frame(44, 6, 16, 16, kBlack);
    c.text(44, 6, s.tool, kBlack, 16);
  }
  c.outline(kBlack);
  return p;
}

// A house banner (nobori) of colour index 0..63, in facing f.
MPicture banner(int32_t colourIndex, int32_t facing) {
  MPicture p(16, 24);
  MCanvas c(p);
  const bool left = facing == 1 || facing == 2;
  const int32_t pole = left ? 12 : 3;
  c.box(pole, 0, 1, 24, kBlack);
  // 64 colours: 13 ramps by 5 shades, the last one for independents and rebels.
  const uint8_t cloth = colourIndex >= 63 ? kWhite
                                         : shade(static_cast<ERamp>(1 + colourIndex % 12), 5 + 2 * (colourIndex / 12));
  const int32_t x0 = left ? 4 : 4;
  c.box(x0, 1, 8, 14, cloth);
  c.frame(x0, 1, 8, 14, kBlack);
  c.box(x0 + 2, 4, 4, 4, colourIndex >= 63 ? kBlack : kWhite);
  return p;
}

}  // namespace

std::vector<MPicture> buildMapTilePictures() {
  std::vector<MPicture> out(kMapTileEntries);
  for (int32_t n = 0; n < kMapTileEntries; ++n) {
    MPicture p(16, 16);
    MCanvas(p).tinyNumber(1, 5, n, kWhite);
    out[static_cast<size_t>(n)] = std::move(p);
  }
  auto put = [&](int32_t n, MPicture p) { out[static_cast<size_t>(n)] = std::move(p); };

  put(0, fieldMark());
  for (int32_t level = 0; level < 3; ++level) {
    for (int32_t season = 0; season < 4; ++season) put(1 + 4 * level + season, paddyMark(level, season));
    put(13 + level, townMark(2 + 2 * level, RAMP_SLATE));
    put(16 + level, goldMineMark(level));
  }
  for (int32_t v = 0; v < 8; ++v) put(19 + v, portMark(v));
  put(27, buildingMark("鍛", RAMP_GREY));
  put(28, buildingMark("教", RAMP_SKY));
  put(29, townMark(2, RAMP_BROWN));
  for (int32_t v = 0; v < 10; ++v) {
    put(30 + v, waterMark(v, true, false));   // shallows
    put(40 + v, waterMark(v, true, true));    // shallows under flood control
    put(58 + v, waterMark(v, false, false));  // rivers
    put(68 + v, waterMark(v, false, true));   // rivers under flood control
  }
  for (int32_t v = 0; v < 3; ++v) put(50 + v, waterMark(v + 3, true, false));
  for (int32_t v = 0; v < 4; ++v) {
    put(78 + v, waterMark(v + 6, false, false));
    put(82 + v, waterMark(v + 6, false, true));
  }
  // Unit status marks and the delegated castle's flag (see the file comment).
  put(53, statusMark("済", shade(RAMP_GREY, 6)));
  put(54, statusMark("任", shade(RAMP_SEA, 8)));
  put(55, statusMark("済", shade(RAMP_SEA, 5)));
  put(56, statusMark("委", shade(RAMP_PURPLE, 8)));
  put(57, statusMark("済", shade(RAMP_PURPLE, 5)));
  put(58, statusMark("×", shade(RAMP_RED, 8)));
  put(59, delegatedFlag(0));
  put(60, delegatedFlag(1));
  for (int32_t v = 0; v < 11; ++v) put(86 + v, roadMark(v, false));
  put(97, roadMark(0, true));
  put(98, roadMark(1, true));
  put(99, castleTile(1, false));  // branch castle
  put(100, buildingMark("関", RAMP_BROWN));
  put(101, castleTile(1, false));
  put(102, castleTile(2, false));
  put(103, castleTile(3, false));
  put(104, castleTile(3, true));
  put(105, tint(shade(RAMP_SEA, 11), false));
  put(106, tint(kBrightGold, true));
  put(107, tint(shade(RAMP_RED, 10), false));
  put(108, tint(kBrightRed, true));
  put(109, tint(shade(RAMP_GOLD, 12), true, 1));
  put(110, tint(kBrightGreen, true, 1));
  put(111, weatherTile(0, 0));
  put(113, tint(kWhite, true));
  put(116, weatherTile(1, 0));
  put(117, weatherTile(1, 1));
  put(118, weatherTile(2, 0));
  static constexpr int32_t kFloodStoreys[4] = {1, 2, 3, 3};
  for (int32_t base = 0; base < 4; ++base) {
    for (int32_t f = 0; f < 4; ++f) put(119 + 4 * base + f, floodFrame(kFloodStoreys[base], f, base == 3));
  }
  put(135, siegeFrame(0));
  put(136, siegeFrame(1));

  // Unit figures: base tile + 2 x facing + frame, 8 tiles a block.
  struct MBlock {
    int32_t base;
    MFigureStyle style;
  };
  const MBlock blocks[] = {
      {137, {RAMP_GRASS, 2, false, false, "農"}}, {145, {RAMP_GOLD, 2, false, false, "商"}},
      {153, {RAMP_EARTH, 2, false, false, "建"}}, {161, {RAMP_RED, 1, false, false, {}}},
      {169, {RAMP_RED, 2, false, false, {}}},     {177, {RAMP_RED, 3, false, true, {}}},
      {185, {RAMP_SEA, 1, true, false, {}}},      {193, {RAMP_SEA, 2, true, false, {}}},
      {201, {RAMP_SEA, 3, true, false, {}}},      {209, {RAMP_BROWN, 2, false, true, "輸"}},
      {217, {RAMP_SLATE, 1, false, false, "諜"}}, {225, {RAMP_PURPLE, 1, false, false, {}}},
      {233, {RAMP_SKY, 1, false, false, "使"}},   {241, {RAMP_PARCHMENT, 1, false, false, "移"}},
      {249, {RAMP_GRASS, 3, false, false, "農"}}, {257, {RAMP_GOLD, 3, false, false, "商"}},
      {265, {RAMP_EARTH, 3, false, false, "建"}}, {273, {RAMP_RED, 1, false, false, "陣"}},
      {281, {RAMP_RED, 2, false, false, "陣"}},   {289, {RAMP_RED, 3, false, true, "陣"}},
      {297, {RAMP_SLATE, 1, false, false, "謀"}}, {305, {RAMP_PURPLE, 1, false, false, "謀"}},
      {313, {RAMP_SKY, 1, false, false, "談"}},   {321, {RAMP_GRASS, 2, true, false, "農"}},
      {329, {RAMP_GOLD, 2, true, false, "商"}},   {337, {RAMP_EARTH, 2, true, false, "建"}},
      {345, {RAMP_BROWN, 2, true, false, "輸"}},  {353, {RAMP_SLATE, 1, true, false, "諜"}},
      {361, {RAMP_PURPLE, 1, true, false, {}}},   {369, {RAMP_SKY, 1, true, false, "使"}},
      {377, {RAMP_PARCHMENT, 1, true, false, "移"}},
  };
  for (const MBlock& b : blocks) {
    for (int32_t facing = 0; facing < 4; ++facing) {
      for (int32_t frame = 0; frame < 2; ++frame) put(b.base + 2 * facing + frame, figure(b.style, facing, frame));
    }
  }
  // Banners: 385 + colour + 64 x facing.
  for (int32_t facing = 0; facing < 4; ++facing) {
    for (int32_t colourIndex = 0; colourIndex < 64; ++colourIndex) {
      put(385 + colourIndex + 64 * facing, banner(colourIndex, facing));
    }
  }
  return out;
}

}  // namespace zmtools
