/*
 * Turns one CP932 character at a time into a 16-pixel-high one-bit cell, using FreeType outlines
 * or embedded bitmaps. The constructor starts the library, then opens and sizes both faces; a face
 * that fails stays null, and render reports that as false. A render call looks in the cache first,
 * and on a miss converts the bytes to a code point, loads the glyph and copies its pixels in
 * relative to the face's baseline. Failed lookups are cached too, as empty cells.
 */
#include "host/common/glyph_renderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>

#include "host/common/iconv_converter.h"

namespace host {
namespace {

std::string freetypeError(FT_Error error) {
  const char* text = FT_Error_String(error);
  return text ? text : "FreeType error " + std::to_string(error);
}

int faceIndex(Face face) { return face == Face::Gothic ? 1 : 0; }

// Clips silently, so blit may pass negative or oversized positions for glyphs that overhang the
// cell. The leftmost pixel is the high bit: x = 10 sets 0x20 in byte 1 of the row.
void setInk(GlyphCell& cell, int x, int y) {
  if (x < 0 || x >= 32 || y < 0 || y >= GlyphRenderer::kCellHeight) return;
  cell.rows[y][x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
}

// Copies a rendered FreeType bitmap into the cell with its top-left at (left, top).
// One-bit bitmaps are taken as they are; grey ones (embedded strikes of some
// faces) are cut at half intensity.
void blit(const FT_Bitmap& bitmap, int left, int top, GlyphCell& cell) {
  const int rows = static_cast<int>(bitmap.rows);
  const int width = static_cast<int>(bitmap.width);
  const int pitch = bitmap.pitch;
  for (int r = 0; r < rows; ++r) {
    // A negative pitch means the rows are stored bottom-up from the buffer start.
    const uint8_t* row = pitch >= 0 ? bitmap.buffer + r * pitch
                                    : bitmap.buffer + (rows - 1 - r) * -pitch;
    for (int c = 0; c < width; ++c) {
      // Stays false for a pixel mode other than the two below, which leaves the cell blank.
      bool ink = false;
      if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        ink = (row[c >> 3] & (0x80 >> (c & 7))) != 0;
      } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        ink = row[c] >= 128;
      }
      if (ink) setInk(cell, left + c, top + r);
    }
  }
}

}  // namespace

void GlyphRenderer::LibraryDeleter::operator()(FT_LibraryRec_* library) const {
  FT_Done_FreeType(library);
}

void GlyphRenderer::FaceDeleter::operator()(FT_FaceRec_* face) const { FT_Done_Face(face); }

GlyphRenderer::GlyphRenderer(const std::string& minchoPath, const std::string& gothicPath)
    : toUtf32_(std::make_unique<IconvConverter>("UTF-32LE", "CP932")) {
  FT_Library library = nullptr;
  if (FT_Error error = FT_Init_FreeType(&library)) {
    error_ = "cannot start FreeType: " + freetypeError(error);
    return;
  }
  // Ownership has to be taken before openFace, which does nothing while library_ is null.
  library_.reset(library);
  openFace(Face::Mincho, minchoPath);
  openFace(Face::Gothic, gothicPath);
  if (!toUtf32_->valid()) error_ = "the code page 932 conversion is not available";
}

// Defined here because the header only forward-declares IconvConverter, and unique_ptr needs the
// complete type to delete it.
GlyphRenderer::~GlyphRenderer() = default;

std::shared_ptr<GlyphRenderer> GlyphRenderer::shared() {
  static std::shared_ptr<GlyphRenderer> renderer = std::make_shared<GlyphRenderer>(
      findFontFile(Face::Mincho), findFontFile(Face::Gothic));
  return renderer;
}

std::string GlyphRenderer::findFontFile(Face face) {
  static const char* const kMincho[] = {
      "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf",
      "/usr/share/fonts/truetype/fonts-japanese-mincho.ttf",
      "/usr/share/fonts/ipa-mincho/ipam.ttf",
  };
  // Must have as many entries as kMincho: the references below choose between the two arrays as
  // arrays, which works only while their types, lengths included, are the same.
  static const char* const kGothic[] = {
      "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
      "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
      "/usr/share/fonts/ipa-gothic/ipag.ttf",
  };
  // The other face is a better stand-in than no text at all.
  const auto& first = face == Face::Gothic ? kGothic : kMincho;
  const auto& second = face == Face::Gothic ? kMincho : kGothic;
  // Taking an error code keeps an unreadable folder from throwing; such a path just counts as not
  // found.
  std::error_code ec;
  for (const char* path : first)
    if (std::filesystem::is_regular_file(path, ec)) return path;
  for (const char* path : second)
    if (std::filesystem::is_regular_file(path, ec)) return path;
  return {};
}

void GlyphRenderer::openFace(Face which, const std::string& path) {
  if (!library_) return;
  if (path.empty()) {
    error_ = "no Japanese font found (the IPA Mincho and Gothic fonts are needed)";
    return;
  }
  FT_Face face = nullptr;
  if (FT_Error error = FT_New_Face(library_.get(), path.c_str(), 0, &face)) {
    error_ = "cannot open " + path + ": " + freetypeError(error);
    return;
  }
  // Owned from here on, so the early return below closes the face. It reaches faces_ only once
  // sized, which means a non-null face is always ready to render.
  FacePtr owned(face);
  if (FT_Error error = FT_Set_Pixel_Sizes(face, 0, kCellHeight)) {
    error_ = "cannot size " + path + ": " + freetypeError(error);
    return;
  }
  LoadedFace& loaded = faces_[faceIndex(which)];
  // The baseline from the design ascent at 16 pixels to the em, rounded to the
  // nearest pixel (FreeType's own size metrics round outward, which would make the
  // cell 17 pixels high).
  int ascent = 14;
  if (face->units_per_EM > 0) {
    // Adding half an em before the division rounds to nearest: with 1000 units and an ascender of
    // 850, (13600 + 500) / 1000 gives 14.
    ascent = (face->ascender * kCellHeight + face->units_per_EM / 2) / face->units_per_EM;
  }
  loaded.ascent = std::clamp(ascent, 1, kCellHeight);
  loaded.face = std::move(owned);
}

bool GlyphRenderer::hasFace(Face face) const { return faces_[faceIndex(face)].face != nullptr; }

FontMetrics GlyphRenderer::metrics(Face face) const {
  FontMetrics m;
  m.height = kCellHeight;
  m.ascent = faces_[faceIndex(face)].ascent;
  // Taken from the cell height rather than the font's own descender, so the two always add up to
  // 16: an ascent of 14 leaves 2. A missing face reports these default figures.
  m.descent = kCellHeight - m.ascent;
  m.externalLeading = 0;
  return m;
}

uint32_t GlyphRenderer::codePoint(const uint8_t* sjis, int length) {
  std::string utf32;
  // The empty replacement makes an unmappable character produce no output, which the size test
  // below turns into 0, the value render takes as nothing to draw.
  toUtf32_->convert(std::string_view(reinterpret_cast<const char*>(sjis), length), utf32,
                    sjisCharLength, "");
  if (utf32.size() < 4) return 0;
  const auto* b = reinterpret_cast<const uint8_t*>(utf32.data());
  // Put together byte by byte because the output is little-endian whatever the machine's own
  // order.
  return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
}

void GlyphRenderer::draw(const LoadedFace& loaded, uint32_t code, GlyphCell& out) {
  FT_Face face = loaded.face.get();
  FT_UInt index = FT_Get_Char_Index(face, code);
  if (index == 0) return;  // no such character: an empty cell, not the box of .notdef
  if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0) return;
  FT_GlyphSlot slot = face->glyph;
  // An embedded bitmap arrives ready to copy; only an outline still has to be rasterised.
  if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
      FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) {
    return;
  }
  // bitmap_top counts upwards from the baseline while cell rows count downwards: ascent 14 and
  // bitmap_top 12 put the first row at 2.
  blit(slot->bitmap, slot->bitmap_left, loaded.ascent - slot->bitmap_top, out);
}

bool GlyphRenderer::render(Face face, const uint8_t* sjis, int length, GlyphCell& out) {
  out = GlyphCell{};
  const LoadedFace& loaded = faces_[faceIndex(face)];
  if (!loaded.face) return false;
  if (sjis == nullptr || length < 1 || length > 2) return true;

  // Face, length and bytes each have their own bits, so no two requests collide: Gothic 0x82 0xA0
  // gives 0x010282A0, Mincho 0x41 gives 0x00010041.
  const uint32_t key = static_cast<uint32_t>(faceIndex(face)) << 24 |
                       static_cast<uint32_t>(length) << 16 |
                       (length == 2 ? sjis[0] << 8 | sjis[1] : sjis[0]);
  if (auto it = cache_.find(key); it != cache_.end()) {
    out = it->second;
    return true;
  }
  if (uint32_t code = codePoint(sjis, length)) draw(loaded, code, out);
  cache_.emplace(key, out);
  return true;
}

}  // namespace host
