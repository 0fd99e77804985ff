// The image packs held wholly in memory: loading, the placement of entries in the
// block, drawing an entry and a strip, and packs that do not fit the rules.

#include <gtest/gtest.h>

#include "tests/ui/packs_fixture.h"
#include "ui/image_pack.h"

namespace zmtest {
namespace {

using zmtools::MPicture;

// Writes synthetic packs to files, loads them through the global packs and checks offsets, sizes
// and bytes, then pixels on the test screen. Each test writes its pack before the load that should
// succeed, and the drawing tests make the screen first. The generated entries are each one flat
// colour, so a single pixel tells which entry was drawn. Entry 1 is wider than the others, which
// shifts the offset of everything behind it.
class ImagePackTest : public PacksTest {
 protected:
  // A window-frame pack of 412 entries: 0 is 8 x 8, 1 is 16 x 8, 2 is 8 x 8, every
  // other one 8 x 8 of its own colour (its number + 1, never 0).
  static std::vector<MPicture> frames() {
    std::vector<MPicture> out;
    for (int32_t n = 0; n < 412; ++n) {
      // The colour runs from 1 to 250 and then starts again: entry 249 has 250, entry 250 has 1.
      // It fits a byte and keeps clear of 0, which transparent drawing leaves out.
      MPicture p(n == 1 ? 16 : 8, 8, static_cast<uint8_t>(1 + n % 250));
      out.push_back(p);
    }
    return out;
  }
  void vWriteFrames(const std::vector<MPicture>& pictures) {
    vWrite("WINFRAME.KDX", zmtools::pPackPictures(pictures));
  }
};

TEST_F(ImagePackTest, EntriesLieBackToBackInTheBlock) {
  vWriteFrames(frames());
  ASSERT_TRUE(gWinFramePack.bLoad());
  EXPECT_EQ(gWinFramePack.iEntryOffset(0), 0);
  EXPECT_EQ(gWinFramePack.iEntryOffset(1), 64);
  EXPECT_EQ(gWinFramePack.iEntryOffset(2), 192);
  // Entry 1 takes 128 bytes and the others 64, so from entry 2 on the offset is 64 * n + 64; for
  // 411 that is 26368.
  EXPECT_EQ(gWinFramePack.iEntryOffset(411), 64 * 411 + 64);
  EXPECT_EQ(gWinFramePack.iEntryOffset(412), -1);
  EXPECT_EQ(gWinFramePack.pEntrySize(1).x, 16);
  EXPECT_EQ(gWinFramePack.pEntrySize(412).x, 0);
  EXPECT_EQ(gWinFramePack.pEntryData(412), nullptr);
  ASSERT_NE(gWinFramePack.pEntryData(2), nullptr);
  EXPECT_EQ(gWinFramePack.pEntryData(2)[63], 3);
}

TEST_F(ImagePackTest, DrawsAnEntryOnlyWhenLoadedAndInRange) {
  vMakeScreen();
  vWriteFrames(frames());
  // Draw positions count from this origin: (2, 3) lands on (102, 53), and an 8 x 8 entry ends at
  // (109, 60).
  gDrawContext.vSetOrigin(100, 50);
  EXPECT_EQ(gWinFramePack.iDrawEntry(5, 0, 0, RASTER_COPY, 23, 16), 0) << "not loaded yet";
  EXPECT_EQ(iPixel(100, 50), 0);
  ASSERT_TRUE(gWinFramePack.bLoad());
  gWinFramePack.vDrawEntry(5, 2, 3, RASTER_COPY, 23, 16);
  EXPECT_EQ(iPixel(102, 53), 6);
  EXPECT_EQ(iPixel(109, 60), 6);
  EXPECT_EQ(iPixel(110, 60), 0);
  EXPECT_EQ(gWinFramePack.iDrawEntry(412, 20, 0, RASTER_COPY, 23, 16), 0);
  EXPECT_EQ(iPixel(120, 50), 0);
  EXPECT_EQ(gSurface->lineRaster, RASTER_COPY);
}

TEST_F(ImagePackTest, StripPlacesLeftMiddleAndRightPieces) {
  vMakeScreen();
  vWriteFrames(frames());
  ASSERT_TRUE(gWinFramePack.bLoad());
  // Pieces 10, 11, 12 have the colours 11, 12, 13.
  gWinFramePack.iDrawStrip(10, 0, 0, 24, RASTER_COPY);
  EXPECT_EQ(iPixel(0, 0), 11);
  EXPECT_EQ(iPixel(8, 0), 12);
  EXPECT_EQ(iPixel(16, 0), 13);
  EXPECT_EQ(iPixel(24, 0), 0);
  gWinFramePack.iDrawStrip(10, 0, 10, 16, RASTER_COPY);
  EXPECT_EQ(iPixel(0, 10), 11);
  EXPECT_EQ(iPixel(8, 10), 13) << "no middle piece in a strip of 16";
  // The two end pieces leave 24 of the 40 pixels, filled by middle pieces at 8, 16 and 24; the
  // right piece starts at 32.
  gWinFramePack.iDrawStrip(10, 0, 20, 40, RASTER_COPY);
  EXPECT_EQ(iPixel(8, 20), 12);
  EXPECT_EQ(iPixel(24, 20), 12);
  EXPECT_EQ(iPixel(32, 20), 13);
  EXPECT_EQ(gSurface->lineForeground, 16);
}

TEST_F(ImagePackTest, TransparentModeLeavesColourZero) {
  vMakeScreen();
  std::vector<MPicture> pictures = frames();
  pictures[7].pixels[0] = 0;
  vWriteFrames(pictures);
  ASSERT_TRUE(gWinFramePack.bLoad());
  // The background must differ from 0: on a blank screen a copied 0 and a skipped pixel would look
  // the same.
  gDrawContext.vBox(0, 0, 20, 20, BOX_FILLED);  // line colours as reset: fills with 31
  const uint8_t under = iPixel(0, 0);
  gWinFramePack.iDrawEntry(7, 0, 0, RASTER_TRANSPARENT, 23, 16);
  EXPECT_EQ(iPixel(0, 0), under);
  EXPECT_EQ(iPixel(1, 0), 8);
}

TEST_F(ImagePackTest, PacksThatBreakTheRulesDoNotLoad) {
  std::vector<MPicture> short_ = frames();
  short_.pop_back();
  vWriteFrames(short_);
  EXPECT_FALSE(gWinFramePack.bLoad()) << "fewer entries than the pack needs";
  EXPECT_FALSE(gWinFramePack.bLoaded());
  EXPECT_EQ(gWinFramePack.pEntryData(0), nullptr);

  std::vector<MPicture> tagged = frames();
  tagged[300].tagged = true;
  vWriteFrames(tagged);
  EXPECT_FALSE(gWinFramePack.bLoad()) << "an entry with a header would run into the next";

  EXPECT_FALSE(gMapTilePack.bLoad()) << "no file";
  vWriteFrames(frames());
  // A good pack is already on disk, so the refused allocation is the only cause of failure. The -1
  // lifts the limit again, and the last load shows that a failed one can be repeated.
  sh().failAllocationsAfter(0);
  EXPECT_FALSE(gWinFramePack.bLoad()) << "no memory for the block";
  sh().failAllocationsAfter(-1);
  EXPECT_TRUE(gWinFramePack.bLoad());
}

TEST_F(ImagePackTest, MapTilePackHas641Entries) {
  std::vector<MPicture> tiles(641, MPicture(64, 32, 5));
  vWrite("MAPGRP01.KDX", zmtools::pPackPictures(tiles));
  ASSERT_TRUE(gMapTilePack.bLoad());
  // A tile takes 2048 bytes, so the last one starts at 1310720, more than 16 bits can hold.
  EXPECT_EQ(gMapTilePack.iEntryOffset(640), 640 * 64 * 32);
  EXPECT_EQ(gMapTilePack.iEntryOffset(641), -1);
  EXPECT_EQ(gMapTilePack.iEntryOffset(-1), -1);
}

}  // namespace
}  // namespace zmtest
