// The custom glyph file: eight 16 x 16 glyphs for names the font cannot write. The
// sample draws variant forms of characters found in family names; a glyph the font
// cannot give is drawn as a framed mark of its own instead.

#include <array>
#include <string_view>

#include "tools/canvas.h"
#include "tools/sample_art.h"

namespace zmtools {

MBytes pBuildGaijiFile() {
  static constexpr std::array<std::string_view, 8> kVariants = {"髙", "﨑", "德", "隆", "邉", "齋", "濵", "栁"};
  MBytes out;
  out.reserve(8 * 32);
  for (size_t i = 0; i < kVariants.size(); ++i) {
    uint8_t glyph[32];
    if (!bRenderGlyph(kVariants[i], glyph, EFace::MINCHO)) {
      // A box with i + 1 bars, so that each stand-in still differs.
      for (int32_t row = 0; row < 16; ++row) {
        const bool edge = row == 1 || row == 14;
        const bool bar = row >= 4 && row < 4 + 2 * static_cast<int32_t>(i + 1) && row % 2 == 0;
        glyph[2 * row] = edge ? 0x7F : bar ? 0x5F : 0x40;
        glyph[2 * row + 1] = edge ? 0xFE : bar ? 0xFA : 0x02;
      }
    }
    out.insert(out.end(), glyph, glyph + 32);
  }
  return out;
}

}  // namespace zmtools
