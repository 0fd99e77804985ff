// Glyphs of Japanese text: 16 x 16 for double-byte characters and 8 x 16 for
// single bytes, rendered with the Mincho face into a 32 x 16 cell and placed by the
// face's metrics, with two JIS rows of custom glyphs that always win over the font.
#include <algorithm>
#include <cstring>

#include "host/host.h"
#include "platform/draw.h"
#include "platform/util.h"

uint8_t gExternalGlyphs[kExternalGlyphCount][kGlyphBytes];

namespace {

constexpr int32_t kFirstCustomRow = 0x76;
constexpr int32_t kLastCustomRow = 0x77;
constexpr int32_t kFirstCell = 0x21;
constexpr int32_t kLastCell = 0x7E;
constexpr int32_t kCellsPerRow = kLastCell - kFirstCell + 1;  // 94
constexpr int32_t kFullWidthSpace = 0x8140;

bool sFontReady = false;
// How far the face's cell is moved down within the 16 glyph rows (see
// bCreateGlyphFont).
int32_t sPlacement = 0;

int32_t iCustomIndex(int32_t jis) {
  const int32_t row = jis >> 8;
  const int32_t cell = jis & 0xFF;
  if (row < kFirstCustomRow || row > kLastCustomRow || cell < kFirstCell || cell > kLastCell) {
    return -1;
  }
  return (row - kFirstCustomRow) * kCellsPerRow + (cell - kFirstCell);
}

// Renders one or two bytes and keeps the leftmost `bytesPerRow` bytes of each row,
// placed by the face's metrics. False when nothing could be rendered.
bool bRenderIntoGlyph(const uint8_t* sjis, int length, uint8_t* out, int bytesPerRow) {
  std::memset(out, 0, static_cast<size_t>(16) * bytesPerRow);
  if (!sFontReady && !bCreateGlyphFont()) return false;
  host::GlyphCell cell;
  if (!host::get().renderGlyph(host::Face::Mincho, sjis, length, cell)) return false;
  const int32_t d = sPlacement;
  if (d >= 16) return true;
  // Bitmap rows 0 .. 15 - d go to glyph rows d / 2 .. d / 2 + 15 - d.
  for (int32_t source = 0; source <= 15 - d; ++source) {
    std::memcpy(out + (d / 2 + source) * bytesPerRow, cell.rows[source], bytesPerRow);
  }
  return true;
}

}  // namespace

bool bCreateGlyphFont() {
  if (!host::installed()) return false;
  const host::FontMetrics m = host::get().fontMetrics(host::Face::Mincho);
  // Rows the face needs below its characters beyond the 16 of a glyph: that many
  // rows of the cell are dropped at the bottom and the rest is moved down by half.
  sPlacement = std::max(std::min(m.descent, m.externalLeading) - m.height + 16, 0);
  sFontReady = true;
  return true;
}

void vFreeGlyphFont() {
  sFontReady = false;
  sPlacement = 0;
}

void vStoreExternalGlyph(int32_t jis, const uint8_t* glyph) {
  const int32_t index = iCustomIndex(jis);
  if (index < 0 || glyph == nullptr) return;
  std::memcpy(gExternalGlyphs[index], glyph, kGlyphBytes);
}

int32_t iRenderJisGlyph(int32_t jis, uint8_t* out) {
  const int32_t index = iCustomIndex(jis);
  if (index >= 0) {
    std::memcpy(out, gExternalGlyphs[index], kGlyphBytes);
    return 0;
  }
  return iRenderSjisGlyph(iJisToSjis(jis), out);
}

int32_t iRenderSjisGlyph(int32_t sjis, uint8_t* out) {
  if (sjis == kFullWidthSpace) {
    std::memset(out, 0, kGlyphBytes);
    return 0;
  }
  const uint8_t bytes[2] = {static_cast<uint8_t>(sjis >> 8), static_cast<uint8_t>(sjis)};
  return bRenderIntoGlyph(bytes, 2, out, 2) ? 0 : -1;
}

int32_t iRenderByteGlyph(int32_t character, uint8_t* out) {
  const auto byte = static_cast<uint8_t>(character);
  if (byte == ' ') {
    std::memset(out, 0, 16);
    return 0;
  }
  return bRenderIntoGlyph(&byte, 1, out, 1) ? 0 : -1;
}
