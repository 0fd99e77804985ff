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

// The masks in pTint and pWeatherTile depend on a new picture starting out as colour 0, since they
// read a non-zero pixel as inside the diamond.
MPicture pCell() { return MPicture(64, 32); }

// Field furrows.
MPicture pFieldMark() {
  MPicture p = pCell();
  MCanvas c(p);
  c.vDiamond(8, 4, 48, 24, iShade(RAMP_EARTH, 7));
  // Parallel strokes leaning right, 8 pixels apart and one row higher at every step: the first
  // runs from (14, 20) to (26, 8), the last from (46, 16) to (58, 4).
  for (int32_t k = 0; k < 5; ++k) c.vLine(14 + 8 * k, 20 - k, 26 + 8 * k, 8 - k, iShade(RAMP_EARTH, 4));
  return p;
}

// Paddy of a level, in a season (0 spring .. 3 winter).
MPicture pPaddyMark(int32_t level, int32_t season) {
  MPicture p = pCell();
  MCanvas c(p);
  static constexpr ERamp kSeason[4] = {RAMP_SKY, RAMP_GRASS, RAMP_GOLD, RAMP_EARTH};
  // Offsets derived from size keep the paddy centred on (32, 16) as it grows. Level 0 gives a 28 x
  // 14 diamond at (18, 9), level 2 a 44 x 22 one at (10, 5). The season indexes a four-entry table
  // unchecked, so it must stay within 0 to 3.
  const int32_t size = 28 + 8 * level;
  c.vDiamond(32 - size / 2, 16 - size / 4, size, size / 2, iShade(kSeason[season], 7));
  c.vDiamondOutline(32 - size / 2, 16 - size / 4, size, size / 2, iShade(RAMP_EARTH, 4));
  c.vLine(32 - size / 4, 16, 32 + size / 4, 16, iShade(RAMP_EARTH, 4));
  return p;
}

// Houses: more of them for a higher level.
MPicture pTownMark(int32_t houses, ERamp roof) {
  MPicture p = pCell();
  MCanvas c(p);
  // The seed comes from the arguments alone, so the same house count and roof give the same layout
  // in every build.
  MRandom r(static_cast<uint32_t>(houses * 7 + roof));
  for (int32_t k = 0; k < houses; ++k) {
    // The remainders keep x within 10 to 49 and y within 6 to 19. With the roof from x - 2 to x +
    // 11 and the walls down to y + 11, a house stays within columns 8 to 60 and row 30, which
    // leaves room for the outline.
    const int32_t x = 10 + (k * 37 + r.iBelow(6)) % 40;
    const int32_t y = 6 + (k * 11) % 14;
    c.vBox(x, y + 5, 10, 7, iShade(RAMP_PARCHMENT, 12));
    c.vTriangle(x - 2, y + 5, x + 11, y + 5, x + 5, y, iShade(roof, 5));
    c.vBox(x + 4, y + 8, 2, 4, kBlack);
  }
  // The outline follows the visible shapes, so it has to come after the last house; overlapping
  // houses then share one border.
  c.vOutline(kBlack);
  return p;
}

// The nuggets at the foot of the hill show the level. The loop includes level itself, so level 0
// has one disc at x = 20 and level 2 has three, at 20, 32 and 44.
MPicture pGoldMineMark(int32_t level) {
  MPicture p = pCell();
  MCanvas c(p);
  c.vTriangle(14, 26, 50, 26, 32, 6, iShade(RAMP_EARTH, 5));
  c.vBox(28, 18, 8, 8, kBlack);
  for (int32_t k = 0; k <= level; ++k) c.vDisc(20 + 12 * k, 26, 3, kBrightGold);
  c.vOutline(kBlack);
  return p;
}

// A port: a jetty into the water, turned by the bay's shape.
MPicture pPortMark(int32_t variant) {
  MPicture p = pCell();
  MCanvas c(p);
  // The variant splits in two: its remainder by 4 gives the sideways lean (-9, -3, 3 or 9) and its
  // quotient says whether the jetty ends low or high. Variant 5 has dx = -3 and ends at (26, 10),
  // while variant 1 ends at (26, 26).
  const int32_t dx = (variant % 4) * 6 - 9;
  c.vThickLine(32, 16, 32 + dx * 2, 26 - (variant / 4) * 16, 3, iShade(RAMP_BROWN, 6));
  c.vBox(26 + dx, 8, 2, 12, iShade(RAMP_BROWN, 3));
  c.vTriangle(28 + dx, 8, 28 + dx, 17, 38 + dx, 17, kWhite);
  c.vOutline(kBlack);
  return p;
}

// A gabled house with a one-character sign. The width limit of 16 squeezes a longer caption, so
// that it stays between the walls at columns 20 and 43.
MPicture pBuildingMark(std::string_view caption, ERamp ramp) {
  MPicture p = pCell();
  MCanvas c(p);
  c.vBox(20, 10, 24, 14, iShade(ramp, 9));
  c.vTriangle(16, 10, 48, 10, 32, 2, iShade(ramp, 4));
  c.vText(24, 10, caption, kWhite, 16);
  c.vOutline(kBlack);
  return p;
}

// Rivers and shallows: a band of water across the cell in one of several directions.
MPicture pWaterMark(int32_t variant, bool shallow, bool tamed) {
  MPicture p = pCell();
  MCanvas c(p);
  const uint8_t water = shallow ? iShade(RAMP_SKY, 9) : iShade(RAMP_SEA, 9);
  static constexpr int32_t kEnds[10][4] = {{0, 16, 63, 16}, {32, 0, 32, 31}, {0, 8, 63, 24},  {0, 24, 63, 8},
                                           {16, 4, 48, 28}, {48, 4, 16, 28}, {0, 16, 32, 31}, {32, 0, 63, 16},
                                           {0, 16, 32, 0},  {32, 31, 63, 16}};
  // The remainder keeps the index inside the table, and callers pass shifted variants to reuse
  // part of it: tiles 50 to 52 take entries 3 to 5, tiles 78 to 85 entries 6 to 9.
  const auto& e = kEnds[variant % 10];
  c.vThickLine(e[0], e[1], e[2], e[3], shallow ? 7 : 5, water);
  if (tamed) {
    // Embanked: stone edges along the water.
    c.vOutline(iShade(RAMP_GREY, 10));
  } else {
    c.vOutline(iShade(RAMP_SEA, 4));
  }
  // Speckling recolours pixels that are already visible, so coming after the outline it also
  // breaks up the bank or stone edge with glints, and the transparent part of the cell stays
  // untouched.
  if (shallow) {
    MRandom random(static_cast<uint32_t>(variant));
    c.vSpeckle(0, 0, 64, 32, random, 20, iShade(RAMP_SKY, 13), water);
  }
  return p;
}

// Shares the layout of pWaterMark's direction table, with an eleventh entry for a short slanting
// stretch. Changing the order of the entries changes which tile number shows which direction.
MPicture pRoadMark(int32_t variant, bool bridge) {
  MPicture p = pCell();
  MCanvas c(p);
  static constexpr int32_t kEnds[11][4] = {{0, 16, 63, 16}, {32, 0, 32, 31},  {0, 8, 63, 24},  {0, 24, 63, 8},
                                           {16, 4, 48, 28}, {48, 4, 16, 28},  {0, 16, 32, 31}, {32, 0, 63, 16},
                                           {0, 16, 32, 0},  {32, 31, 63, 16}, {16, 8, 48, 24}};
  const auto& e = kEnds[variant % 11];
  c.vThickLine(e[0], e[1], e[2], e[3], 4, bridge ? iShade(RAMP_BROWN, 8) : iShade(RAMP_EARTH, 11));
  c.vOutline(bridge ? kBlack : iShade(RAMP_EARTH, 5));
  // The rail is the band's own line moved up three pixels. It is drawn after the outline so that
  // it stays a bare red line without a black border.
  if (bridge) {
    c.vThickLine(e[0], e[1] - 3, e[2], e[3] - 3, 1, iShade(RAMP_RED, 7));
  }
  return p;
}

// A castle on its cell, 64 x 48: keep storeys by scale.
MPicture pCastleTile(int32_t storeys, bool special) {
  MPicture p(64, 48);
  MCanvas c(p);
  c.vDiamond(4, 26, 56, 22, iShade(RAMP_GREY, 8));  // stone base
  c.vDiamondOutline(4, 26, 56, 22, kBlack);
  // y is the row just below the current storey. Storey 0 has walls 30 wide on rows 26 to 33 and a
  // roof up to row 20; storey 1 is 24 wide on rows 17 to 24 and covers the peak of that roof. A
  // third storey's roof ends at row 2, so a fourth would not fit in the 48 rows.
  int32_t y = 34;
  for (int32_t s = 0; s < storeys; ++s) {
    const int32_t w = 30 - 6 * s;
    c.vBox(32 - w / 2, y - 8, w, 8, iShade(RAMP_PARCHMENT, 14));
    c.vTriangle(32 - w / 2 - 4, y - 8, 32 + w / 2 + 4, y - 8, 32, y - 14,
                special ? iShade(RAMP_GOLD, 8) : iShade(RAMP_SLATE, 4));
    y -= 9;
  }
  c.vOutline(kBlack);
  return p;
}

// A territory or highlight tint: a checkered diamond that leaves the map showing.
MPicture pTint(uint8_t colourIndex, bool outlined, int32_t phase = 0) {
  MPicture p = pCell();
  MCanvas c(p);
  // A scratch diamond serves as a mask, because the checkerboard must follow the cell's shape and
  // not its box.
  MPicture shape = pCell();
  MCanvas(shape).vDiamond(0, 0, 64, 32, 1);
  for (int32_t y = 0; y < 32; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      // Phase 0 colours the pixels where x + y is even, phase 1 those where it is odd. Two tints
      // of opposite phase on one cell therefore interleave, and neither hides the other's
      // checkerboard.
      if (MCanvas(shape).iGet(x, y) && ((x + y + phase) & 1) == 0) c.vSet(x, y, colourIndex);
    }
  }
  if (outlined) c.vDiamondOutline(0, 0, 64, 32, colourIndex);
  return p;
}

// Scatters one kind of mark over the cell's diamond. A kind other than 0 or 1 falls to the default
// and gives rain.
MPicture pWeatherTile(int32_t kind, int32_t phase) {
  MPicture p = pCell();
  MCanvas c(p);
  // Kind and phase both enter the seed, so the two snow tiles (seeds 31 and 32) get different
  // scatters and can alternate as animation frames.
  MRandom r(static_cast<uint32_t>(kind * 31 + phase));
  MPicture shape = pCell();
  MCanvas(shape).vDiamond(0, 0, 64, 32, 1);
  for (int32_t k = 0; k < 60; ++k) {
    const int32_t x = r.iBelow(64), y = r.iBelow(32);
    // A position off the diamond is dropped and not drawn again, so a tile ends up with fewer than
    // 60 marks as a rule. Just the starting point is tested; a ripple or a streak may reach a few
    // pixels past the edge.
    if (!MCanvas(shape).iGet(x, y)) continue;
    switch (kind) {
      case 0:
        c.vLine(x, y, x + 3, y, iShade(RAMP_SEA, 11));
        break;  // flood ripples
      case 1:
        c.vBox(x, y, 2, 2, kSnow);
        break;  // snow
      default:
        c.vLine(x, y, x + 2, y + 4, iShade(RAMP_SLATE, 12));
        break;  // storm rain
    }
  }
  return p;
}

// A status mark above a unit (16 x 16).
MPicture pStatusMark(std::string_view character, uint8_t fill) {
  MPicture p(16, 16);
  MCanvas c(p);
  // Two discs on the same centre, radius 7 under radius 6, leave a black rim one pixel wide around
  // the fill.
  c.vDisc(7, 7, 7, kBlack);
  c.vDisc(7, 7, 6, fill);
  c.vText(0, 0, character, kWhite, 16);
  return p;
}

// The two phases make a waving flag: phase 1 lowers the cloth by one row and changes its colour.
// The pole stays in place.
MPicture pDelegatedFlag(int32_t phase) {
  MPicture p(16, 16);
  MCanvas c(p);
  c.vBox(2, 1, 1, 15, kBlack);
  c.vBox(3, 2 + phase, 10, 7, phase ? kBrightGold : iShade(RAMP_PURPLE, 9));
  c.vFrame(3, 2 + phase, 10, 7, kBlack);
  return p;
}

// A castle under water or under attack, 64 x 64 frames.
MPicture pFloodFrame(int32_t storeys, int32_t frame, bool special) {
  MPicture p(64, 64);
  MCanvas c(p);
  MPicture castle = pCastleTile(storeys, special);
  for (int32_t y = 0; y < 48; ++y) {
    // The castle tile is 48 rows high and the frame 64, so the copy starts at row 16 and both
    // share the same bottom edge.
    for (int32_t x = 0; x < 64; ++x) c.vSet(x, y + 16, MCanvas(castle).iGet(x, y));
  }
  // The water climbs six rows a frame: its top is row 54 in frame 0 and row 36 in frame 3.
  const int32_t level = 60 - 6 * (frame + 1);
  for (int32_t y = level; y < 64; ++y) {
    for (int32_t x = 4; x < 60; ++x) {
      // Every other pixel is left alone, so the castle shows through the water. The shade repeats
      // every three rows, and adding the frame moves the bands up one row at a time.
      if (((x + y) & 1) == 0) c.vSet(x, y, iShade(RAMP_SEA, 9 + (y + frame) % 3));
    }
  }
  return p;
}

MPicture pSiegeFrame(int32_t frame) {
  MPicture p(64, 64);
  MCanvas c(p);
  MRandom r(static_cast<uint32_t>(frame + 100));
  for (int32_t k = 0; k < 12 + 8 * frame; ++k) {
    const int32_t x = 16 + r.iBelow(32), y = 24 + r.iBelow(36);
    c.vDisc(x, y, 2 + r.iBelow(4), r.iBelow(2) ? kBrightRed : kBrightGold);
  }
  // The smoke is drawn after the bursts, so it covers them where they meet, and it rises four rows
  // with every frame.
  c.vEllipse(32, 20 - 4 * frame, 14, 8, iShade(RAMP_GREY, 6));
  return p;
}

// Unit figures, 64 x 48 in facing f (0 up-right, 1 up-left, 2 down-left, 3 down-
// right) and animation frame 0/1. `people` figures; `boat` on water.
struct MFigureStyle {
  ERamp cloth;
  // Up to 3 in the tables below; pFigure spaces them 12 pixels apart.
  int32_t people;
  bool boat;
  bool mounted;
  std::string_view tool;  // a character on a sign (work units), or empty
};

// (x, y) is the middle of a walker, or of the horse for a rider. The frame must be 0 or 1: it is
// added to one leg's length and taken from the other's, so the legs swap between 5 and 6 pixels on
// foot and the figure seems to step.
void vDrawPerson(MCanvas& c, int32_t x, int32_t y, ERamp cloth, bool mounted, int32_t frame, bool facingLeft) {
  if (mounted) {
    c.vEllipse(x, y + 2, 7, 4, iShade(RAMP_BROWN, 5));                      // horse body
    c.vBox(x + (facingLeft ? -8 : 5), y - 3, 3, 6, iShade(RAMP_BROWN, 5));  // head
    c.vBox(x - 5, y + 5, 2, 5 - frame, iShade(RAMP_BROWN, 3));
    c.vBox(x + 4, y + 5, 2, 4 + frame, iShade(RAMP_BROWN, 3));
    // Lifts the rider above the horse's back; the body, head and pole below are then drawn by the
    // same code as for a walker.
    y -= 7;
  } else {
    c.vBox(x - 3, y + 4, 2, 5 + frame, kBlack);
    c.vBox(x + 1, y + 4, 2, 6 - frame, kBlack);
  }
  c.vBox(x - 3, y - 4, 7, 9, iShade(cloth, 8));  // body
  c.vDisc(x, y - 7, 3, iShade(RAMP_SKIN, 9));    // head
  c.vBox(x - 3, y - 10, 7, 2, kBlack);           // hair or helmet
  const int32_t hand = facingLeft ? -5 : 5;
  c.vLine(x + hand, y - 12 - frame, x + hand, y + 4, iShade(RAMP_GREY, 12));  // spear or pole
}

MPicture pFigure(const MFigureStyle& s, int32_t facing, int32_t frame) {
  MPicture p(64, 48);
  MCanvas c(p);
  const bool left = facing == 1 || facing == 2;
  const bool away = facing == 0 || facing == 1;
  // The boat comes first so that the crew stands in front of the hull and the sail.
  if (s.boat) {
    c.vEllipse(32, 38, 22, 6, iShade(RAMP_BROWN, 5));
    c.vBox(10, 32, 44, 3, iShade(RAMP_BROWN, 7));
    c.vBox(31, 10 + frame, 2, 24, kBlack);
    c.vTriangle(left ? 30 : 34, 12 + frame, left ? 30 : 34, 30, left ? 16 : 48, 30, kWhite);
  }
  for (int32_t k = 0; k < s.people; ++k) {
    // The halving is done in integers: one figure stands at 32, a pair at 32 and 44, three at 20,
    // 32 and 44. Two pixels of lean towards the facing are then added.
    const int32_t x = 32 + (k - (s.people - 1) / 2) * 12 + (left ? -2 : 2);
    const int32_t y = (s.boat ? 26 : 32) + (k % 2) * 4 - (away ? 2 : 0);
    // Adding k puts neighbours in opposite steps, so that a group does not move in unison.
    vDrawPerson(c, x, y, s.cloth, s.mounted, (frame + k) % 2, left);
  }
  if (!s.tool.empty()) {
    c.vBox(44, 6, 16, 16, iShade(RAMP_PARCHMENT, 13));
    c.vFrame(44, 6, 16, 16, kBlack);
    c.vText(44, 6, s.tool, kBlack, 16);
  }
  c.vOutline(kBlack);
  return p;
}

// A house banner (nobori) of colour index 0..63, in facing f.
MPicture pBanner(int32_t colourIndex, int32_t facing) {
  MPicture p(16, 24);
  MCanvas c(p);
  const bool left = facing == 1 || facing == 2;
  // The cloth covers columns 4 to 11 in every facing, so the pole's side alone turns the banner:
  // column 3 when facing right, column 12 when facing left.
  const int32_t pole = left ? 12 : 3;
  c.vBox(pole, 0, 1, 24, kBlack);
  // 64 colours: 13 ramps by 5 shades, the last one for independents and rebels.
  const uint8_t cloth =
      colourIndex >= 63 ? kWhite : iShade(static_cast<ERamp>(1 + colourIndex % 12), 5 + 2 * (colourIndex / 12));
  const int32_t x0 = left ? 4 : 4;
  // The index runs through 12 ramps before the shade goes up by 2. Index 0 is ramp 1 at shade 5,
  // index 30 is ramp 7 at shade 9, index 62 is ramp 3 at shade 15, and from 63 on the cloth is
  // white.
  c.vBox(x0, 1, 8, 14, cloth);
  c.vFrame(x0, 1, 8, 14, kBlack);
  c.vBox(x0 + 2, 4, 4, 4, colourIndex >= 63 ? kBlack : kWhite);
  return p;
}

}  // namespace

// Fills the table in two passes. Every entry first gets a small picture of its own number, then
// the real tiles replace them, so numbers without artwork, such as 112, 114 and 115, stay
// recognisable on screen.
std::vector<MPicture> pBuildMapTilePictures() {
  std::vector<MPicture> out(kMapTileEntries);
  for (int32_t n = 0; n < kMapTileEntries; ++n) {
    MPicture p(16, 16);
    MCanvas(p).vTinyNumber(1, 5, n, kWhite);
    out[static_cast<size_t>(n)] = std::move(p);
  }
  // Replaces whatever the entry held, so the last call for a number wins. The index is not
  // checked: the banners reach 640, and kMapTileEntries must be larger than that.
  auto put = [&](int32_t n, MPicture p) { out[static_cast<size_t>(n)] = std::move(p); };

  put(0, pFieldMark());
  for (int32_t level = 0; level < 3; ++level) {
    // Four seasons per level, stored together: level 0 fills tiles 1 to 4 and level 2 ends at 12,
    // just before the towns.
    for (int32_t season = 0; season < 4; ++season) put(1 + 4 * level + season, pPaddyMark(level, season));
    put(13 + level, pTownMark(2 + 2 * level, RAMP_SLATE));
    put(16 + level, pGoldMineMark(level));
  }
  for (int32_t v = 0; v < 8; ++v) put(19 + v, pPortMark(v));
  put(27, pBuildingMark("鍛", RAMP_GREY));
  put(28, pBuildingMark("教", RAMP_SKY));
  put(29, pTownMark(2, RAMP_BROWN));
  for (int32_t v = 0; v < 10; ++v) {
    put(30 + v, pWaterMark(v, true, false));   // shallows
    put(40 + v, pWaterMark(v, true, true));    // shallows under flood control
    put(58 + v, pWaterMark(v, false, false));  // rivers
    put(68 + v, pWaterMark(v, false, true));   // rivers under flood control
  }
  for (int32_t v = 0; v < 3; ++v) put(50 + v, pWaterMark(v + 3, true, false));
  for (int32_t v = 0; v < 4; ++v) {
    put(78 + v, pWaterMark(v + 6, false, false));
    put(82 + v, pWaterMark(v + 6, false, true));
  }
  // Unit status marks and the delegated castle's flag (see the file comment).
  put(53, pStatusMark("済", iShade(RAMP_GREY, 6)));
  put(54, pStatusMark("任", iShade(RAMP_SEA, 8)));
  put(55, pStatusMark("済", iShade(RAMP_SEA, 5)));
  put(56, pStatusMark("委", iShade(RAMP_PURPLE, 8)));
  put(57, pStatusMark("済", iShade(RAMP_PURPLE, 5)));
  // This and the two flags below overwrite the first three river tiles from the loop above, so
  // they must stay after it.
  put(58, pStatusMark("×", iShade(RAMP_RED, 8)));
  put(59, pDelegatedFlag(0));
  put(60, pDelegatedFlag(1));
  for (int32_t v = 0; v < 11; ++v) put(86 + v, pRoadMark(v, false));
  put(97, pRoadMark(0, true));
  put(98, pRoadMark(1, true));
  put(99, pCastleTile(1, false));  // branch castle
  put(100, pBuildingMark("関", RAMP_BROWN));
  put(101, pCastleTile(1, false));
  put(102, pCastleTile(2, false));
  put(103, pCastleTile(3, false));
  put(104, pCastleTile(3, true));
  put(105, pTint(iShade(RAMP_SEA, 11), false));
  put(106, pTint(kBrightGold, true));
  put(107, pTint(iShade(RAMP_RED, 10), false));
  put(108, pTint(kBrightRed, true));
  put(109, pTint(iShade(RAMP_GOLD, 12), true, 1));
  put(110, pTint(kBrightGreen, true, 1));
  put(111, pWeatherTile(0, 0));
  put(113, pTint(kWhite, true));
  put(116, pWeatherTile(1, 0));
  put(117, pWeatherTile(1, 1));
  put(118, pWeatherTile(2, 0));
  // Storeys follow castle tiles 101 to 104, the last with the gold roof, so a flooded castle
  // matches its dry picture. Change both together. Frame 1 of the third castle is tile 119 + 8 + 1
  // = 128.
  static constexpr int32_t kFloodStoreys[4] = {1, 2, 3, 3};
  for (int32_t base = 0; base < 4; ++base) {
    for (int32_t f = 0; f < 4; ++f) put(119 + 4 * base + f, pFloodFrame(kFloodStoreys[base], f, base == 3));
  }
  put(135, pSiegeFrame(0));
  put(136, pSiegeFrame(1));

  // Unit figures: base tile + 2 x facing + frame, 8 tiles a block.
  struct MBlock {
    int32_t base;
    MFigureStyle style;
  };
  // The bases step by 8 from 137 to 377 without a gap, so the last block ends at 384, right before
  // the first banner. A block added in between would shift the numbers of all that follow.
  const MBlock blocks[] = {
      {137, {RAMP_GRASS, 2, false, false, "農"}},    {145, {RAMP_GOLD, 2, false, false, "商"}},
      {153, {RAMP_EARTH, 2, false, false, "建"}},    {161, {RAMP_RED, 1, false, false, {}}},
      {169, {RAMP_RED, 2, false, false, {}}},        {177, {RAMP_RED, 3, false, true, {}}},
      {185, {RAMP_SEA, 1, true, false, {}}},         {193, {RAMP_SEA, 2, true, false, {}}},
      {201, {RAMP_SEA, 3, true, false, {}}},         {209, {RAMP_BROWN, 2, false, true, "輸"}},
      {217, {RAMP_SLATE, 1, false, false, "諜"}},    {225, {RAMP_PURPLE, 1, false, false, {}}},
      {233, {RAMP_SKY, 1, false, false, "使"}},      {241, {RAMP_PARCHMENT, 1, false, false, "移"}},
      {249, {RAMP_GRASS, 3, false, false, "農"}},    {257, {RAMP_GOLD, 3, false, false, "商"}},
      {265, {RAMP_EARTH, 3, false, false, "建"}},    {273, {RAMP_RED, 1, false, false, "陣"}},
      {281, {RAMP_RED, 2, false, false, "陣"}},      {289, {RAMP_RED, 3, false, true, "陣"}},
      {297, {RAMP_SLATE, 1, false, false, "謀"}},    {305, {RAMP_PURPLE, 1, false, false, "謀"}},
      {313, {RAMP_SKY, 1, false, false, "談"}},      {321, {RAMP_GRASS, 2, true, false, "農"}},
      {329, {RAMP_GOLD, 2, true, false, "商"}},      {337, {RAMP_EARTH, 2, true, false, "建"}},
      {345, {RAMP_BROWN, 2, true, false, "輸"}},     {353, {RAMP_SLATE, 1, true, false, "諜"}},
      {361, {RAMP_PURPLE, 1, true, false, {}}},      {369, {RAMP_SKY, 1, true, false, "使"}},
      {377, {RAMP_PARCHMENT, 1, true, false, "移"}},
  };
  for (const MBlock& b : blocks) {
    for (int32_t facing = 0; facing < 4; ++facing) {
      // For the block at 137, facing 2 in frame 1 is tile 137 + 4 + 1 = 142.
      for (int32_t frame = 0; frame < 2; ++frame) put(b.base + 2 * facing + frame, pFigure(b.style, facing, frame));
    }
  }
  // Banners: 385 + colour + 64 x facing.
  for (int32_t facing = 0; facing < 4; ++facing) {
    for (int32_t colourIndex = 0; colourIndex < 64; ++colourIndex) {
      // Colour 5 in facing 2 is tile 385 + 5 + 128 = 518.
      put(385 + colourIndex + 64 * facing, pBanner(colourIndex, facing));
    }
  }
  return out;
}

}  // namespace zmtools
