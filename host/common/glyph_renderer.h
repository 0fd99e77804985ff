// Renders the game's Shift-JIS characters into one-bit glyph cells with FreeType.
//
// The game asks the system for "ＭＳ 明朝" and "ＭＳ ゴシック" at a cell height of 16
// pixels; the IPA faces stand in for them. Glyphs are rendered monochrome, with the
// hinting made for one-bit output, so that they come out as crisp as a bitmap font.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <memory>
#include <string>

#include "host/host.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace host {

class IconvConverter;

class GlyphRenderer {
 public:
  static constexpr int kCellHeight = 16;

  // Faces from the given font files; a path that is empty or cannot be opened leaves
  // that face missing (its glyphs then render as empty cells and report false).
  GlyphRenderer(const std::string& minchoPath, const std::string& gothicPath);
  ~GlyphRenderer();
  GlyphRenderer(const GlyphRenderer&) = delete;
  GlyphRenderer& operator=(const GlyphRenderer&) = delete;

  // One renderer over the installed faces for the whole program: the faces are
  // large and the cache is worth keeping across hosts.
  static std::shared_ptr<GlyphRenderer> shared();
  // The installed font file standing in for a face, or "" when none is found.
  static std::string findFontFile(Face face);

  bool hasFace(Face face) const;
  // Cell height 16 with no external leading: ascent and descent of the face at the
  // size the glyphs are rendered at.
  FontMetrics metrics(Face face) const;
  // Draws one character (one byte, or a double-byte pair) into a cleared cell at
  // (0, 0), baseline at the ascent. A character the face or the code page lacks
  // leaves the cell empty. False when the face is missing.
  bool render(Face face, const uint8_t* sjis, int length, GlyphCell& out);
  // What went wrong when a face could not be opened ("" when nothing did).
  const std::string& error() const { return error_; }

 private:
  struct LibraryDeleter {
    void operator()(FT_LibraryRec_* library) const;
  };
  struct FaceDeleter {
    void operator()(FT_FaceRec_* face) const;
  };
  using LibraryPtr = std::unique_ptr<FT_LibraryRec_, LibraryDeleter>;
  using FacePtr = std::unique_ptr<FT_FaceRec_, FaceDeleter>;

  struct LoadedFace {
    FacePtr face;
    int ascent = 14;
  };

  void openFace(Face which, const std::string& path);
  uint32_t codePoint(const uint8_t* sjis, int length);
  void draw(const LoadedFace& face, uint32_t codePoint, GlyphCell& out);

  // Declared before the faces so that they are closed before the library.
  LibraryPtr library_;
  LoadedFace faces_[2];
  std::unique_ptr<IconvConverter> toUtf32_;
  std::unordered_map<uint32_t, GlyphCell> cache_;
  std::string error_;
};

}  // namespace host
