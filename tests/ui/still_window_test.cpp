// The still picture window: its queue of five pictures, the picture centred on
// black (closing picture) or on colour 16, the cache emptied when it closes, and
// the clamp the court offering uses.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/ui/dialogs_fixture.h"
#include "platform/file.h"
#include "tools/pack_writer.h"
#include "tools/sample_palette.h"
#include "ui/grpmgr.h"
#include "ui/still_window.h"

namespace zmtest {
namespace {

// Opens the still window on small generated pictures and checks its queue, the pixels it paints
// and what closing does to the shared picture cache. Set-up writes the picture and palette packs
// before gGrpMgr opens them, and creates gStillWindow last. A test queues a picture, opens the
// window, compares the screen with the cached picture and closes it. The window and the picture
// manager are globals, so tear-down resets the window before the base fixture goes.
class StillWindowTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // Small pictures, so that the background shows around them: the packs' first
    // pictures, the title and closing pictures among them.
    for (const MPicturePackInfo& info : kPicturePacks) {
      std::vector<zmtools::MPicture> pictures;
      // The pack that starts with the title picture gets up to six pictures of 96 x 64; the others
      // get at most two of 4 x 4. The limit by info.count keeps a pack from holding more pictures
      // than its table entry allows.
      const bool logos = info.first == kTitlePicture;
      for (int32_t k = 0; k < std::min(logos ? 6 : 2, info.count); ++k) {
        pictures.push_back(logos ? pPattern(96, 64, 40 + k) : pPattern(4, 4, k));
      }
      vWrite(pStripDrivePrefix(info.file), zmtools::pPackPictures(pictures));
    }
    vWrite("GRPPAL.KDX", zmtools::pBuildPalettePack());
    ASSERT_TRUE(gGrpMgr.bInit());
    ASSERT_TRUE(gGrpMgr.bOpenPacks());
    gStillWindow.vCreate();
  }
  void TearDown() override {
    // Reset while the base fixture's screen and host still exist.
    vResetStillWindowForTest();
    DialogTest::TearDown();
  }

  // Whether the screen shows picture n at (x, y) (its pixels from the cache).
  static bool bShowsCachedPicture(int32_t n, int32_t x, int32_t y) {
    if (!gGrpMgr.bLoadPicture(n)) return false;
    // Entry 0 is read straight after the load, so the helper relies on the picture just asked for
    // being in that place.
    const MPictureCacheEntry& entry = gGrpMgr.rCacheEntry(0);
    // An entry with more bytes than pixels carries 6 bytes ahead of them: 96 x 64 is 6144 pixels,
    // so in a longer entry the first pixel is at offset 6.
    const uint8_t* data = entry.data + (entry.bytes > entry.width * entry.height ? 6 : 0);
    for (int32_t r = 0; r < entry.height; ++r) {
      for (int32_t c = 0; c < entry.width; ++c) {
        if (iPixel(x + c, y + r) != data[r * entry.width + c]) return false;
      }
    }
    return true;
  }
};

TEST_F(StillWindowTest, TheQueueHoldsFivePictures) {
  EXPECT_FALSE(gStillWindow.bHasPicture());
  // The last round pushes 2614 with 255. Both arrays must still end with the fifth pair, 2613 and
  // 254.
  for (int32_t i = 0; i < 6; ++i) gStillWindow.vPushPicture(2609 + i, 250 + i);
  EXPECT_EQ(gStillWindow.entryCount, 5);
  EXPECT_EQ(gStillWindow.pictures[4], 2613);
  EXPECT_EQ(gStillWindow.parameters[4], 254) << "the sixth picture was ignored";
  EXPECT_TRUE(gStillWindow.bHasPicture());
  // The valid places are 0 to 4, so 5 equals entryCount and is the first one outside.
  gStillWindow.currentEntry = 5;
  EXPECT_FALSE(gStillWindow.bHasPicture()) << "past the queue";
  gStillWindow.vClearQueue();
  // Put back to the start so that the next answer comes from the empty queue, not from a place
  // beyond it.
  gStillWindow.currentEntry = 0;
  EXPECT_FALSE(gStillWindow.bHasPicture());
  EXPECT_EQ(gStillWindow.entryCount, 0);
}

TEST_F(StillWindowTest, ThePictureStandsCentredOnItsBackground) {
  struct Case {
    int32_t picture;
    uint8_t background;
  } cases[] = {{kClosingPicture, 0}, {kTitlePicture, 16}};
  for (const Case& c : cases) {
    gStillWindow.vClearQueue();
    gStillWindow.vPushPicture(c.picture, -1);
    // Moves the clock on, so that an openingTick left from the previous case cannot match.
    sh().advance(1000);
    gStillWindow.vOpen();
    EXPECT_EQ(gStillWindow.currentEntry, 0);
    EXPECT_EQ(gStillWindow.openingTick, iTickCount());
    EXPECT_EQ(gStillWindow.rect.w, 768);
    EXPECT_EQ(gStillWindow.rect.h, 512);
    // Opposite corners lie outside a centred small picture: one of 96 x 64 covers columns 336 to
    // 431 and rows 224 to 287.
    EXPECT_EQ(iPixel(0, 0), c.background) << c.picture;
    EXPECT_EQ(iPixel(767, 511), c.background) << c.picture;
    const MPoint size = gGrpMgr.pPictureSize(c.picture);
    ASSERT_GT(size.x, 0);
    EXPECT_TRUE(bShowsCachedPicture(c.picture, (768 - size.x) / 2, (512 - size.y) / 2)) << c.picture;
    gStillWindow.vClose();
  }
}

TEST_F(StillWindowTest, ClosingEmptiesThePictureCache) {
  gStillWindow.vPushPicture(kTitlePicture, -1);
  gStillWindow.vOpen();
  // Shows that opening filled the cache; otherwise the 0 after closing would prove nothing.
  EXPECT_GT(gGrpMgr.iCacheCount(), 0);
  gStillWindow.vClose();
  EXPECT_FALSE(gStillWindow.bShown());
  EXPECT_EQ(gGrpMgr.iCacheCount(), 0) << "the next picture shown anywhere is loaded again";
  ASSERT_TRUE(gGrpMgr.bLoadPicture(kTitlePicture));
  EXPECT_EQ(gGrpMgr.iCacheCount(), 1);
}

TEST_F(StillWindowTest, ClampTakesTheMaximumFirst) {
  EXPECT_EQ(iClamp(10, 0, 5), 5);
  EXPECT_EQ(iClamp(10, 0, 12), 10);
  // The order shows here: 10 is first lowered to -3 and then raised to 0. With the minimum applied
  // first the result would be -3.
  EXPECT_EQ(iClamp(10, 0, -3), 0);
  EXPECT_EQ(iClamp(0, 10, 5), 10) << "bounds the wrong way round: the minimum wins";
}

}  // namespace
}  // namespace zmtest
