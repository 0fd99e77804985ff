// The sample installation the generator wrote (ZM_SAMPLE_DIR): every file loads
// with the game's own readers without one error, the pictures have the sizes the
// drawing code places them at, and they are legible: frames close, labels carry
// ink, portraits differ.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/draw.h"
#include "tests/ui/packs_fixture.h"
#include "tools/sample.h"
#include "tools/sample_art.h"
#include "tools/sample_palette.h"
#include "ui/packs.h"
#include "ui/game_services.h"

namespace zmtest {
namespace {

using zmtools::MBytes;

// Checks a written sample installation by reading it with the game's own packs and comparing it
// with the generator's output. SetUp skips the test unless ZM_SAMPLE_DIR names a folder with
// WINFRAME.KDX; otherwise it installs a host on that folder and makes a screen. The tests then
// load the global packs they need, such as gWinFramePack, gMapTilePack or gGrpMgr, before asking
// for entries. Sizes, ink, uniqueness and the assembled border are judged on what those packs
// return.
class SampleTest : public PacksTest {
 protected:
  void SetUp() override {
    PacksTest::SetUp();
    const char* dir = std::getenv("ZM_SAMPLE_DIR");
    // The null test must come first, since a path cannot be built from a null pointer. One file
    // stands for the whole installation here; the tests themselves find others that are absent.
    if (!dir || !std::filesystem::exists(std::filesystem::path(dir) / "WINFRAME.KDX")) {
      // GTEST_SKIP returns from SetUp, so folder and the host stay unset, and the test body is not
      // run.
      GTEST_SKIP() << "ZM_SAMPLE_DIR does not name a written sample installation";
    }
    folder = dir;
    // The game's installation folder is the sample folder, read only.
    host::install(std::make_unique<host::ScriptedHost>(folder));
    vMakeScreen();
  }

  // A file that cannot be opened gives an empty result, so a comparison with generated bytes fails
  // instead of stopping the program. Binary mode and the stream buffer iterator keep every byte,
  // white space and line ends included.
  MBytes readFile(const std::string& name) const {
    std::ifstream in(folder / name, std::ios::binary);
    return MBytes(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path folder;
};

TEST_F(SampleTest, EveryFileIsWrittenUnderTheGamesName) {
  std::set<std::string> present;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) present.insert(entry.path().filename().string());
  // Names are compared as exact strings, so a wrong letter case fails even where the file system
  // would accept it.
  for (const std::string& name : zmtools::sSampleFileNames()) EXPECT_TRUE(present.count(name)) << name;
  // These names are spelled out here, so one that drops out of the generator's own list is still
  // noticed.
  for (const char* name : {"GaikouCG.KDX", "Logo.KDX", "ItemData.KDX", "EvtStill.KDX", "KAODATA.KDX", "GRPPAL.KDX",
                           "WINFRAME.KDX", "MAPGRP01.KDX", "GAIJI.KDX"}) {
    EXPECT_TRUE(present.count(name)) << name;
  }
}

TEST_F(SampleTest, TheGamesReadersLoadEveryFileWithoutAnError) {
  std::vector<std::string> boxes;
  // The hooks are lambdas without captures, which can reach the local list only through a static
  // pointer. The list holds strings, so each text is copied and outlives the call that reported
  // it.
  static std::vector<std::string>* heard = nullptr;
  heard = &boxes;
  gGameServices.grpMgr.errorBox = [](const char* text) { heard->push_back(text); };
  gGameServices.grpMgr.quitGame = [](int32_t) { heard->push_back("quit"); };

  ASSERT_TRUE(gGrpMgr.bInit());
  ASSERT_TRUE(gGrpMgr.bOpenPacks());
  for (const MPicturePackInfo& info : kPicturePacks) {
    EXPECT_EQ(gGrpMgr.rPack(info.slot).iCount(), info.count) << info.file;
  }
  // Goes through the picture numbers one by one and stops at the first that fails to load or has
  // an empty side.
  for (int32_t n = 0; n < kPictureNumberCount; ++n) {
    ASSERT_TRUE(gGrpMgr.bLoadPicture(n)) << n;
    const MPoint size = gGrpMgr.pPictureSize(n);
    ASSERT_GT(size.x, 0) << n;
    ASSERT_GT(size.y, 0) << n;
  }
  gGrpMgr.vSetPalette();
  gGrpMgr.vSetPaletteNumber(1);
  gGrpMgr.vSetPalette();
  // Checked after the palette calls, so it covers opening, loading and both palettes. The message
  // is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(boxes.empty()) << boxes.front();

  MCompressedPack palettes;
  ASSERT_TRUE(palettes.bOpen(kPaletteFile, 0));
  ASSERT_EQ(palettes.iCount(), 2);
  for (int32_t k = 0; k < 2; ++k) {
    uint8_t palette[kPaletteBytes];
    ASSERT_EQ(palettes.iUnpackEntry(k, palette, kPaletteBytes), kPaletteBytes);
    const zmtools::MPaletteBytes expected = zmtools::pSamplePalette(k);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), palette));
  }

  ASSERT_TRUE(gWinFramePack.bLoad());
  ASSERT_TRUE(gMapTilePack.bLoad());
  for (int32_t n = 0; n < 412; ++n) EXPECT_NE(gWinFramePack.pEntryData(n), nullptr) << n;
  for (int32_t n = 0; n < 641; ++n) EXPECT_GT(gMapTilePack.pEntrySize(n).x, 0) << n;

  // The custom glyphs, registered as start-up registers them.
  MFile gaiji;
  ASSERT_TRUE(gaiji.bOpen("A:GAIJI.KDX", 0));
  uint8_t glyphs[8][32];
  // Eight glyphs of 32 bytes make 256, so a shorter file fails here.
  ASSERT_EQ(iReadFile(gaiji.handle, glyphs, sizeof glyphs), 256);
  bCloseFile(gaiji.handle);
  for (int32_t i = 0; i < 8; ++i) {
    // The glyphs take the codes 0x7621 to 0x7628 in file order.
    vStoreExternalGlyph(0x7621 + i, glyphs[i]);
    // Cleared for each glyph, so one that is not rendered stays blank instead of showing the
    // previous one.
    uint8_t out[32] = {};
    iRenderJisGlyph(0x7621 + i, out);
    EXPECT_TRUE(std::equal(out, out + 32, glyphs[i])) << i;
    // Needed beside the comparison, because a blank glyph in the file would equal its blank
    // rendering.
    EXPECT_TRUE(std::any_of(out, out + 32, [](uint8_t b) { return b != 0; })) << i;
  }
}

// Compares the bytes on disk with a fresh build. After a change to the generator's drawing this
// fails until the sample is written again.
TEST_F(SampleTest, FilesMatchWhatTheGeneratorDrawsNow) {
  // Generation is deterministic, and the written files are not stale.
  EXPECT_EQ(readFile("WINFRAME.KDX"), zmtools::pPackPictures(zmtools::pBuildWinFramePictures()));
  EXPECT_EQ(readFile("GRPPAL.KDX"), zmtools::pBuildPalettePack());
  EXPECT_EQ(readFile("GAIJI.KDX"), zmtools::pBuildGaijiFile());
  // Two separate builds of the same tile are compared, which tests repeatability without any file.
  EXPECT_EQ(zmtools::pBuildMapTilePictures()[170].pixels, zmtools::pBuildMapTilePictures()[170].pixels);
}

TEST_F(SampleTest, PicturesHaveTheSizesTheirDrawingUses) {
  ASSERT_TRUE(gWinFramePack.bLoad());
  ASSERT_TRUE(gMapTilePack.bLoad());
  // Both first and last belong to the range, so a single picture has the same number twice, as in
  // 332, 332.
  struct MCase {
    const char* what;
    int32_t first, last, w, h;
  };
  const MCase frames[] = {
      {"window border pieces", 121, 128, 8, 8},  {"title plates", 129, 134, 8, 24},
      {"framed button pieces", 10, 15, 8, 24},   {"close box", 35, 36, 16, 16},
      {"step buttons", 31, 34, 24, 24},          {"map bar buttons", 42, 49, 24, 24},
      {"scroll arrows", 316, 331, 16, 16},       {"scroll thumb", 332, 332, 16, 16},
      {"size grip", 335, 336, 16, 16},           {"map top bar", 50, 50, 768, 32},
      {"digits", 111, 120, 8, 16},               {"balloon pieces", 139, 146, 8, 8},
      {"deployment parts", 345, 368, 32, 32},    {"skill strips", 292, 297, 8, 24},
  };
  for (const MCase& c : frames) {
    for (int32_t n = c.first; n <= c.last; ++n) {
      // Adds the group and number to a failure, for example "title plates 131".
      SCOPED_TRACE(std::string(c.what) + " " + std::to_string(n));
      EXPECT_EQ(gWinFramePack.pEntrySize(n).x, c.w);
      EXPECT_EQ(gWinFramePack.pEntrySize(n).y, c.h);
    }
  }
  const MCase tiles[] = {{"feature marks", 0, 52, 64, 32}, {"castles", 101, 104, 64, 48},
                         {"unit figures", 137, 384, 64, 48}, {"tints", 105, 110, 64, 32}};
  for (const MCase& c : tiles) {
    for (int32_t n = c.first; n <= c.last; ++n) {
      SCOPED_TRACE(std::string(c.what) + " " + std::to_string(n));
      EXPECT_EQ(gMapTilePack.pEntrySize(n).x, c.w);
      EXPECT_EQ(gMapTilePack.pEntrySize(n).y, c.h);
    }
  }
  ASSERT_TRUE(gGrpMgr.bInit());
  ASSERT_TRUE(gGrpMgr.bOpenPacks());
  const MCase pictures[] = {
      {"portraits", 0, 768, 64, 80},          {"crests", 819, 965, 23, 16},
      {"title and closing", 2609, 2610, 768, 512}, {"event stills", 2642, 2656, 360, 160},
      {"scene backgrounds", 2606, 2608, 760, 504}, {"siege maps", 2467, 2478, 768, 512},
      {"battle backdrop", 1013, 1013, 760, 504},   {"treasures", 2615, 2641, 64, 64},
      {"overview maps", 801, 804, 712, 304},
  };
  for (const MCase& c : pictures) {
    for (int32_t n = c.first; n <= c.last; ++n) {
      SCOPED_TRACE(std::string(c.what) + " " + std::to_string(n));
      // The size is available once the packs are open; no picture is loaded in this test.
      const MPoint size = gGrpMgr.pPictureSize(n);
      EXPECT_EQ(size.x, c.w);
      EXPECT_EQ(size.y, c.h);
    }
  }
}

TEST_F(SampleTest, PortraitsAndCrestsDifferFromOneAnother) {
  MPicturePack faces;
  ASSERT_TRUE(faces.bOpen("C:KAODATA.KDX", DATA_FILE_CACHE));
  std::set<MBytes> seen;
  for (int32_t k = 0; k < faces.iCount(); ++k) {
    // One byte for each pixel, 64 * 80 = 5120, so two portraits count as equal only if every pixel
    // matches.
    MBytes face(64 * 80);
    ASSERT_EQ(faces.iReadEntry(k, face.data(), static_cast<int32_t>(face.size())), 64 * 80);
    // insert reports false in second when the set already holds the same bytes.
    EXPECT_TRUE(seen.insert(face).second) << "portrait " << k << " repeats another";
  }
  MPicturePack crests;
  ASSERT_TRUE(crests.bOpen("C:KAMON.KDX", DATA_FILE_CACHE));
  // Starts afresh, as crests are compared only with one another.
  seen.clear();
  for (int32_t k = 0; k < crests.iCount(); ++k) {
    MBytes crest(23 * 16);
    ASSERT_EQ(crests.iReadEntry(k, crest.data(), static_cast<int32_t>(crest.size())), 23 * 16);
    EXPECT_TRUE(seen.insert(crest).second) << "crest " << k << " repeats another";
  }
}

TEST_F(SampleTest, ButtonLabelsCarryInkAndDiffer) {
  ASSERT_TRUE(gWinFramePack.bLoad());
  std::set<MBytes> seen;
  // OK, close, cancel, yes, no, and the unit commands' pictures.
  for (int32_t n : {151, 152, 154, 191, 273, 274, 186, 195, 198, 199, 217, 218, 272, 277}) {
    SCOPED_TRACE(n);
    const MPoint size = gWinFramePack.pEntrySize(n);
    const uint8_t* data = gWinFramePack.pEntryData(n);
    ASSERT_NE(data, nullptr);
    const MBytes pixels(data, data + size.x * size.y);
    // Value 0 is the transparent background, so every other value counts as ink.
    const auto ink = std::count_if(pixels.begin(), pixels.end(), [](uint8_t v) { return v != 0; });
    EXPECT_GT(ink, 20) << "a label has strokes";
    // At least one pixel must be 0; a fully filled rectangle would pass the lower limit but show
    // no label.
    EXPECT_LT(ink, static_cast<long>(pixels.size())) << "and a transparent background";
    EXPECT_LE(size.x, 40) << "it fits a 48 x 24 button";
    // The labels must differ in their pixels, so that no two of these buttons look the same.
    EXPECT_TRUE(seen.insert(pixels).second);
  }
}

TEST_F(SampleTest, AWindowBorderBuiltFromThePiecesIsClosed) {
  ASSERT_TRUE(gWinFramePack.bLoad());
  // The frame drawing: edges every 8 pixels, then the corners, all transparent.
  constexpr int32_t x0 = 40, y0 = 40, w = 96, h = 64;
  // The pieces are placed relative to this origin, while iPixel is given screen positions; that is
  // why the checks below add x0 and y0.
  gDrawContext.vSetOrigin(x0, y0);
  // Runs over 8, 16 and so on to 88, which is also w - 8, the place of the right corners. The
  // corners therefore have to be drawn after the edges. Width and height must stay multiples of 8
  // for the pieces to meet.
  for (int32_t x = 8; x < w; x += 8) {
    gWinFramePack.iDrawEntry(122, x, 0, RASTER_TRANSPARENT, 23, 16);
    gWinFramePack.iDrawEntry(127, x, h - 8, RASTER_TRANSPARENT, 23, 16);
  }
  for (int32_t y = 8; y < h; y += 8) {
    gWinFramePack.iDrawEntry(124, 0, y, RASTER_TRANSPARENT, 23, 16);
    gWinFramePack.iDrawEntry(125, w - 8, y, RASTER_TRANSPARENT, 23, 16);
  }
  gWinFramePack.iDrawEntry(121, 0, 0, RASTER_TRANSPARENT, 23, 16);
  gWinFramePack.iDrawEntry(123, w - 8, 0, RASTER_TRANSPARENT, 23, 16);
  gWinFramePack.iDrawEntry(126, 0, h - 8, RASTER_TRANSPARENT, 23, 16);
  gWinFramePack.iDrawEntry(128, w - 8, h - 8, RASTER_TRANSPARENT, 23, 16);
  // The outermost ring is the dark outline all round, the band inside it has no gap.
  for (int32_t x = 0; x < w; ++x) {
    EXPECT_EQ(iPixel(x0 + x, y0), zmtools::colour::kBlack) << x;
    EXPECT_EQ(iPixel(x0 + x, y0 + h - 1), zmtools::colour::kBlack) << x;
    // Three pixels in lies within the 8 pixel pieces; a 0 there would be a gap between two pieces
    // or a hole in one. The loop starts at the very corner, so the corner pieces are tested too.
    EXPECT_NE(iPixel(x0 + x, y0 + 3), 0) << x;
  }
  for (int32_t y = 0; y < h; ++y) {
    EXPECT_EQ(iPixel(x0, y0 + y), zmtools::colour::kBlack) << y;
    EXPECT_EQ(iPixel(x0 + w - 1, y0 + y), zmtools::colour::kBlack) << y;
    EXPECT_NE(iPixel(x0 + 3, y0 + y), 0) << y;
  }
  // The point is 48 across and 32 down, far beyond the 8 pixels the pieces cover from each side,
  // so it must still be 0.
  EXPECT_EQ(iPixel(x0 + w / 2, y0 + h / 2), 0) << "the client area is left to the window";
}

}  // namespace
}  // namespace zmtest
