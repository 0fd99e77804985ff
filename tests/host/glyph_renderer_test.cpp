/*
 * Renders single Shift_JIS characters through host::GlyphRenderer and examines the bits of the
 * returned cell. The parameterised tests run once for each of the two faces on the shared
 * renderer, and are skipped where a face has no font. Because installed fonts differ, they check
 * where ink falls and roughly how much of it there is, not exact pictures.
 */
#include "host/common/glyph_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {
using host::Face;
using host::GlyphCell;

// Eight pixels to a byte, the leftmost in the high bit: x = 10 reads byte 1 with mask 0x80 >> 2 =
// 0x20. There is no range check, so x and y must lie in the cell.
bool ink(const GlyphCell& cell, int x, int y) {
  return (cell.rows[y][x >> 3] & (0x80 >> (x & 7))) != 0;
}

// Both ranges exclude their end, so columns 0 to 16 and 16 to 32 share none.
int inkCount(const GlyphCell& cell, int x0, int x1, int y0 = 0, int y1 = 16) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += ink(cell, x, y);
  return n;
}

bool rowHasInk(const GlyphCell& cell, int y) { return inkCount(cell, 0, 32, y, y + 1) > 0; }

class GlyphRendererTest : public ::testing::TestWithParam<Face> {
 protected:
  GlyphCell render(const char* sjis) {
    GlyphCell cell;
    std::memset(cell.rows, 0xAA, sizeof cell.rows);  // must come back cleared where there is no ink
    EXPECT_TRUE(glyphs_->render(GetParam(), reinterpret_cast<const uint8_t*>(sjis),
                                static_cast<int>(std::strlen(sjis)), cell));
    return cell;
  }
  void SetUp() override {
    glyphs_ = host::GlyphRenderer::shared();
    if (!glyphs_->hasFace(GetParam())) GTEST_SKIP() << "no Japanese font installed";
  }
  std::shared_ptr<host::GlyphRenderer> glyphs_;
};

TEST_P(GlyphRendererTest, IdeographInksItsSixteenBySixteenSquareOnly) {
  const GlyphCell cell = render("\x8d\x91");  // 国
  EXPECT_GT(inkCount(cell, 0, 16), 30);
  EXPECT_EQ(inkCount(cell, 16, 32), 0);
  // A frame-like character reaches near every edge of its square.
  EXPECT_TRUE(rowHasInk(cell, 1) || rowHasInk(cell, 2));
  EXPECT_TRUE(rowHasInk(cell, 13) || rowHasInk(cell, 14));
}

TEST_P(GlyphRendererTest, HalfWidthCharactersStayInEightColumnsOnTheBaseline) {
  const GlyphCell a = render("A");
  EXPECT_GT(inkCount(a, 0, 8), 8);
  EXPECT_EQ(inkCount(a, 8, 32), 0);
  // Rows count from the top, so ascent - 1 is the last row above the baseline and ascent is the
  // first below it.
  const auto metrics = glyphs_->metrics(GetParam());
  // "A" stands on (or a pixel above) the baseline; "g" hangs below it, inside the cell.
  EXPECT_TRUE(rowHasInk(a, metrics.ascent - 1) || rowHasInk(a, metrics.ascent - 2));
  EXPECT_FALSE(rowHasInk(a, metrics.ascent));
  EXPECT_FALSE(rowHasInk(a, 0));
  const GlyphCell g = render("g");
  EXPECT_TRUE(rowHasInk(g, metrics.ascent));
  const GlyphCell kana = render("\xb1");  // half-width ｱ
  EXPECT_GT(inkCount(kana, 0, 8), 4);
  EXPECT_EQ(inkCount(kana, 8, 32), 0);
}

TEST_P(GlyphRendererTest, SpacesAndUnknownCodesRenderNoInk) {
  // The fixture's render() also expects the call to answer true: a blank, an unknown code and a
  // lone lead byte give an empty cell, not a failure.
  for (const char* code : {" ", "\x81\x40", "\x85\x40", "\x81"}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(inkCount(render(code), 0, 32), 0);
  }
}

TEST_P(GlyphRendererTest, MetricsPutTheGlyphAtTheTopOfTheCell) {
  const auto m = glyphs_->metrics(GetParam());
  EXPECT_EQ(m.height, 16);
  EXPECT_EQ(m.externalLeading, 0);
  EXPECT_EQ(m.ascent + m.descent, 16);
  // The rule the platform applies to place the rendered rows in the glyph.
  EXPECT_EQ(std::max(std::min(m.descent, m.externalLeading) - m.height + 16, 0), 0);
}

TEST_P(GlyphRendererTest, RepeatedCharactersComeFromTheCache) {
  const GlyphCell first = render("\x90\xed");  // 戦
  const GlyphCell again = render("\x90\xed");
  EXPECT_EQ(std::memcmp(&first, &again, sizeof first), 0);
}

INSTANTIATE_TEST_SUITE_P(Faces, GlyphRendererTest, ::testing::Values(Face::Mincho, Face::Gothic),
                         [](const auto& info) {
                           return info.param == Face::Mincho ? "Mincho" : "Gothic";
                         });

TEST(GlyphRendererFaces, TheTwoFacesDrawDifferently) {
  auto glyphs = host::GlyphRenderer::shared();
  if (host::GlyphRenderer::findFontFile(Face::Mincho) ==
      host::GlyphRenderer::findFontFile(Face::Gothic)) {
    GTEST_SKIP() << "only one Japanese face installed";
  }
  const uint8_t code[] = {0x89, 0x69};  // 永
  GlyphCell mincho, gothic;
  ASSERT_TRUE(glyphs->render(Face::Mincho, code, 2, mincho));
  ASSERT_TRUE(glyphs->render(Face::Gothic, code, 2, gothic));
  EXPECT_NE(std::memcmp(&mincho, &gothic, sizeof mincho), 0);
}

TEST(GlyphRendererFaces, MissingFaceRendersNothingAndSaysSo) {
  // Made from explicit paths, so the fonts installed on the machine make no difference.
  host::GlyphRenderer glyphs("", "/nonexistent/font.ttf");
  EXPECT_FALSE(glyphs.hasFace(Face::Mincho));
  EXPECT_FALSE(glyphs.error().empty());
  const uint8_t code[] = {0x8d, 0x91};
  GlyphCell cell;
  std::memset(cell.rows, 0xFF, sizeof cell.rows);
  // A failed render still clears the cell, and the metrics still give a height of 16, so text can
  // be laid out without a font.
  EXPECT_FALSE(glyphs.render(Face::Gothic, code, 2, cell));
  EXPECT_EQ(inkCount(cell, 0, 32), 0);
  EXPECT_EQ(glyphs.metrics(Face::Gothic).height, 16);
}

}  // namespace
