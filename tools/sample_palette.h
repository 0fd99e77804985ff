// The two palettes of the sample installation and the names the picture drawing
// code uses for their colours.
//
// Entries 16-31 keep the 16-colour set, because the game's texts and frames use
// those numbers (16 black, 23 light grey, 18 dark red and so on); entries 32-239
// are thirteen ramps of 16 shades, darkest first; 240-245 a few bright extras. The
// window colour 185 is the light beige of the parchment ramp, and 210 a dark slate.
#pragma once

#include <array>
#include <cstdint>

#include "tools/pack_writer.h"

namespace zmtools {

// A ramp of 16 shades, 0 darkest; shade 9 is the ramp's own colour.
enum ERamp : uint8_t {
  RAMP_GREY = 0,   // 32-47
  RAMP_RED,        // 48-63
  RAMP_BROWN,      // 64-79 (wood)
  RAMP_GOLD,       // 80-95
  RAMP_GRASS,      // 96-111
  RAMP_FOREST,     // 112-127
  RAMP_SEA,        // 128-143
  RAMP_SKY,        // 144-159
  RAMP_PURPLE,     // 160-175
  RAMP_PARCHMENT,  // 176-191 (window colour 185)
  RAMP_EARTH,      // 192-207
  RAMP_SLATE,      // 208-223 (210: dark panel fill)
  RAMP_SKIN,       // 224-239
};
constexpr int32_t kRampCount = 13;

constexpr uint8_t iShade(ERamp ramp, int32_t s) {
  return static_cast<uint8_t>(32 + 16 * ramp + (s < 0 ? 0 : s > 15 ? 15 : s));
}

// The 16-colour set and other fixed numbers the game relies on.
namespace colour {
constexpr uint8_t kTransparent = 0;
constexpr uint8_t kBlack = 16;
constexpr uint8_t kDarkBlue = 17;
constexpr uint8_t kDarkRed = 18;
constexpr uint8_t kDarkGreen = 20;
constexpr uint8_t kOlive = 22;
constexpr uint8_t kLightGrey = 23;
constexpr uint8_t kGrey = 24;
constexpr uint8_t kBlue = 25;
constexpr uint8_t kRed = 26;
constexpr uint8_t kGreen = 28;
constexpr uint8_t kCyan = 29;
constexpr uint8_t kYellow = 30;
constexpr uint8_t kWhite = 31;
constexpr uint8_t kWindow = 185;
constexpr uint8_t kPanel = 210;
constexpr uint8_t kBrightGold = 240;
constexpr uint8_t kBrightRed = 241;
constexpr uint8_t kBrightGreen = 242;
constexpr uint8_t kBrightBlue = 243;
constexpr uint8_t kSnow = 244;
constexpr uint8_t kInk = 245;
}  // namespace colour

// 256 colour triples in the file's order: blue, red, green.
using MPaletteBytes = std::array<uint8_t, 768>;
// Palette 0 is the game's; palette 1, used for the closing picture, is the same in
// warm sepia tones.
MPaletteBytes pSamplePalette(int32_t which);
// The palette pack "GRPPAL.KDX" with both palettes.
MBytes pBuildPalettePack();

// The red, green, blue of a colour of palette 0 (for tests and previews).
void vPaletteRgb(int32_t index, uint8_t& r, uint8_t& g, uint8_t& b);

}  // namespace zmtools
