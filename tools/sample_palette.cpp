#include "tools/sample_palette.h"

#include <algorithm>

namespace zmtools {

namespace {

struct MRgb {
  int32_t r, g, b;
};

// The ramps' own colours (shade 9).
constexpr MRgb kRampBase[kRampCount] = {
    {128, 128, 128},  // grey
    {196, 40, 32},    // red
    {150, 96, 52},    // brown
    {220, 176, 48},   // gold
    {112, 168, 72},   // grass
    {48, 112, 56},    // forest
    {40, 88, 168},    // sea
    {112, 176, 224},  // sky
    {128, 72, 160},   // purple
    {212, 190, 150},  // parchment: the window colour
    {168, 136, 96},   // earth
    {92, 104, 120},   // slate
    {232, 188, 150},  // skin
};

// The 16-colour set, entries 16-31.
constexpr MRgb kSixteen[16] = {
    {0, 0, 0},     {0, 0, 160},     {160, 0, 0},     {160, 0, 160},   {0, 160, 0}, {0, 160, 160},
    {160, 160, 0}, {160, 160, 160}, {128, 128, 128}, {0, 0, 255},     {255, 0, 0}, {255, 0, 255},
    {0, 255, 0},   {0, 255, 255},   {255, 255, 0},   {255, 255, 255},
};

constexpr MRgb kExtras[6] = {
    {255, 216, 64},   // 240 bright gold
    {255, 64, 48},    // 241 bright red
    {96, 232, 96},    // 242 bright green
    {80, 144, 255},   // 243 bright blue
    {244, 248, 255},  // 244 snow
    {24, 20, 32},     // 245 ink
};

MRgb pRampShade(const MRgb& base, int32_t s) {
  if (s <= 9) {
    // From near black up to the ramp's colour.
    const int32_t f = 40 + 216 * s / 9;  // 40..256, in 256ths
    return {base.r * f / 256, base.g * f / 256, base.b * f / 256};
  }
  // Past it towards white.
  const int32_t t = (s - 9) * 200 / 6;  // up to 200/256 of the way
  return {base.r + (255 - base.r) * t / 256, base.g + (255 - base.g) * t / 256, base.b + (255 - base.b) * t / 256};
}

MRgb pColourOf(int32_t index) {
  if (index >= 16 && index < 32) return kSixteen[index - 16];
  if (index >= 32 && index < 32 + 16 * kRampCount) {
    const int32_t ramp = (index - 32) / 16;
    return pRampShade(kRampBase[ramp], (index - 32) % 16);
  }
  if (index >= 240 && index < 246) return kExtras[index - 240];
  if (index >= 10 && index < 16) {
    const int32_t v = 16 + (index - 10) * 40;
    return {v, v, v};
  }
  // The display's static colours; the game never sets them, so their values in the
  // file only matter to tools that show the palette.
  return index < 10 ? MRgb{0, 0, 0} : MRgb{255, 255, 255};
}

MRgb pSepia(const MRgb& c) {
  const int32_t y = (c.r * 77 + c.g * 151 + c.b * 28) >> 8;
  return {std::min(255, y * 280 / 256 + 8), std::min(255, y * 236 / 256 + 4), y * 180 / 256};
}

}  // namespace

MPaletteBytes pSamplePalette(int32_t which) {
  MPaletteBytes out{};
  for (int32_t i = 0; i < 256; ++i) {
    MRgb c = pColourOf(i);
    // The 16-colour set stays as it is in both palettes: texts are drawn with it.
    if (which == 1 && !(i >= 16 && i < 32)) c = pSepia(c);
    out[static_cast<size_t>(3 * i)] = static_cast<uint8_t>(c.b);
    out[static_cast<size_t>(3 * i + 1)] = static_cast<uint8_t>(c.r);
    out[static_cast<size_t>(3 * i + 2)] = static_cast<uint8_t>(c.g);
  }
  return out;
}

MBytes pBuildPalettePack() {
  const MPaletteBytes p0 = pSamplePalette(0);
  const MPaletteBytes p1 = pSamplePalette(1);
  const MBytes entries[2] = {MBytes(p0.begin(), p0.end()), MBytes(p1.begin(), p1.end())};
  return pPackCompressed(entries);
}

void vPaletteRgb(int32_t index, uint8_t& r, uint8_t& g, uint8_t& b) {
  const MRgb c = pColourOf(std::clamp(index, 0, 255));
  r = static_cast<uint8_t>(c.r);
  g = static_cast<uint8_t>(c.g);
  b = static_cast<uint8_t>(c.b);
}

}  // namespace zmtools
