// The graphics resource manager: the picture numbering, opening the packs with the
// start-up progress, the picture cache (reading once, most recently used first,
// eviction that keeps the other pictures intact, at most 511 entries, pictures too
// large for it), drawing and blending in the raster modes, the dissolve, the
// palettes in their blue, red, green order, and the fades.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/sjis.h"
#include "tests/ui/packs_fixture.h"
#include "tools/sample_palette.h"
#include "ui/grpmgr.h"
#include "ui/game_services.h"

namespace zmtest {
namespace {

using zmtools::MBytes;
using zmtools::MPicture;

// What the manager told the game.
struct MRecorder {
  std::vector<std::string> boxes;
  std::vector<std::string> captions;
  std::vector<int32_t> quits;
};
// The service lambdas in SetUp capture nothing, so they record into this global. It outlives each
// test, which is why SetUp and vStart both put a fresh record in its place.
MRecorder gHeard;

// Tests follow one order: vWriteAllPacks puts a full set of files in place, vWrite may then
// replace one of them under the same name, and vStart opens the result. Tests about start-up
// itself call bInit and bOpenPacks directly, because vStart demands success and wipes what was
// recorded.
class GrpMgrTest : public PacksTest {
 protected:
  void SetUp() override {
    PacksTest::SetUp();
    gHeard = MRecorder{};
    gGameServices.grpMgr.errorBox = [](const char* text) { gHeard.boxes.push_back(text); };
    gGameServices.grpMgr.progressCaption = [](const char* text) { gHeard.captions.push_back(text); };
    // Quitting is only recorded, so the manager's call returns and a test can go on to check the
    // state left behind.
    gGameServices.grpMgr.quitGame = [](int32_t code) { gHeard.quits.push_back(code); };
    vMakeScreen();
  }

  // Every pack with `perPack` pictures of 4 x 4 whose pixels start at their picture
  // number, and the sample palettes.
  void vWriteAllPacks(int32_t perPack = 8) {
    for (const MPicturePackInfo& info : kPicturePacks) {
      std::vector<MPicture> pictures;
      // A pack with fewer pictures than asked for is written whole: slot 8 holds only 2606 to
      // 2608, so a request for 8 yields 3. The pattern is seeded with the global picture number
      // rather than the entry, so that equal entries of different packs can be told apart.
      for (int32_t k = 0; k < std::min(perPack, info.count); ++k) pictures.push_back(pPattern(4, 4, info.first + k));
      vWrite(pStripDrivePrefix(info.file), zmtools::pPackPictures(pictures));
    }
    vWrite("GRPPAL.KDX", zmtools::pBuildPalettePack());
  }

  void vStart() {
    ASSERT_TRUE(gGrpMgr.bInit());
    ASSERT_TRUE(gGrpMgr.bOpenPacks());
    // Opening the packs reports captions. Dropping them here lets later checks compare the whole
    // record with what the test itself caused.
    gHeard = MRecorder{};
  }

  // The numbers in the cache list, front first.
  static std::vector<int32_t> cached() {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < gGrpMgr.iCacheCount(); ++i) out.push_back(gGrpMgr.rCacheEntry(i).number);
    return out;
  }

  // The pixels of picture n as the cache holds them, read back by a copy blend.
  static MBytes pixelsOf(int32_t n) {
    // The blend loads a picture that is not cached yet, so this call can change the cache list.
    // Take the result of cached() first when the order matters.
    const MPoint size = gGrpMgr.pPictureSize(n);
    MBytes out(static_cast<size_t>(size.x) * static_cast<size_t>(size.y));
    // EXPECT is used because gtest's ASSERT macros return without a value and so cannot stand in a
    // function that returns one.
    EXPECT_TRUE(gGrpMgr.bBlendPictureInto(n, out.data(), static_cast<int32_t>(out.size()), RASTER_COPY));
    return out;
  }

  // Adds up the sizes the entries claim, as an independent figure to hold against the manager's
  // own free byte count.
  static int32_t iUsedBytes() {
    int32_t used = 0;
    for (int32_t i = 0; i < gGrpMgr.iCacheCount(); ++i) used += gGrpMgr.rCacheEntry(i).bytes;
    return used;
  }
};

TEST_F(GrpMgrTest, PictureNumbersMapToTheirPacks) {
  struct MCase {
    int32_t number, slot, entry;
  };
  // Rows come in pairs, the first and last number of each slot's range, so a boundary that is off
  // by one shows up. The entry is the number less the first of its range: 965 - 819 = 146 in slot
  // 3. The next number, 966, goes to slot 5, and slot 4 only starts at 1171.
  const MCase cases[] = {
      {0, 0, 0},     {768, 0, 768},   {769, 1, 0},     {800, 1, 31},    {801, 2, 0},
      {818, 2, 17},  {819, 3, 0},     {965, 3, 146},   {966, 5, 0},     {1170, 5, 204},
      {1171, 4, 0},  {2466, 4, 1295}, {2467, 6, 0},    {2478, 6, 11},   {2479, 7, 0},
      {2605, 7, 126}, {2606, 8, 0},   {2608, 8, 2},    {2609, 11, 0},   {2614, 11, 5},
      {2615, 10, 0}, {2641, 10, 26},  {2642, 9, 0},    {2656, 9, 14},
  };
  for (const MCase& c : cases) {
    SCOPED_TRACE(c.number);
    // No valid slot or entry is -2, so an output that bPictureSlot left unwritten cannot pass for
    // a right answer.
    int32_t slot = -2, entry = -2;
    ASSERT_TRUE(bPictureSlot(c.number, slot, entry));
    EXPECT_EQ(slot, c.slot);
    EXPECT_EQ(entry, c.entry);
  }
  int32_t slot = 0, entry = 0;
  // The numbers just outside both ends: the last valid one is 2656, entry 14 of slot 9.
  EXPECT_FALSE(bPictureSlot(-1, slot, entry));
  EXPECT_FALSE(bPictureSlot(2657, slot, entry));
  // The slots whose order differs from the numbers' order.
  EXPECT_STREQ(pPackOfSlot(4)->file, "C:HEXUNIT.KDX");
  EXPECT_STREQ(pPackOfSlot(5)->file, "C:HEXMARK.KDX");
  EXPECT_STREQ(pPackOfSlot(9)->file, "C:EvtStill.KDX");
  EXPECT_STREQ(pPackOfSlot(10)->file, "C:ItemData.KDX");
  EXPECT_STREQ(pPackOfSlot(11)->file, "C:Logo.KDX");
  EXPECT_EQ(pPackOfSlot(12), nullptr);
}

TEST_F(GrpMgrTest, PicturesComeFromTheRightPack) {
  // With 20 pictures per pack, 19 is the last one present in slot 0, while 20 is a valid number
  // whose entry the file lacks. That separates the failure for a short pack from the failures for
  // numbers out of range below.
  vWriteAllPacks(20);
  vStart();
  // Each test picture's first pixel is 1 + its number mod 255.
  for (int32_t n : {0, 19, 769, 801, 819, 966, 1171, 2467, 2479, 2606, 2609, 2614, 2615, 2642, 2656}) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(gGrpMgr.bLoadPicture(n));
    // For 2656 the remainder is 106, so the pixel is 107. The fifteen numbers in the list all give
    // different values, so a picture taken from another one's place would be noticed.
    EXPECT_EQ(pixelsOf(n)[0], static_cast<uint8_t>(1 + n % 255));
  }
  EXPECT_FALSE(gGrpMgr.bLoadPicture(20)) << "an entry beyond the pack";
  EXPECT_FALSE(gGrpMgr.bLoadPicture(2657));
  EXPECT_FALSE(gGrpMgr.bLoadPicture(-1));
}

TEST_F(GrpMgrTest, OpeningThePacksShowsProgress) {
  vWriteAllPacks();
  ASSERT_TRUE(gGrpMgr.bInit());
  EXPECT_TRUE(gGrpMgr.bReady());
  EXPECT_EQ(gGrpMgr.iPaletteNumber(), 0);
  // The size is chosen at run time, so only its limits can be checked. Other tests read
  // iTotalBytes and work from that instead of assuming a figure.
  EXPECT_GE(gGrpMgr.iTotalBytes(), MGrpMgr::kSmallestCache);
  EXPECT_LE(gGrpMgr.iTotalBytes(), MGrpMgr::kLargestCache);
  ASSERT_TRUE(gGrpMgr.bOpenPacks());
  EXPECT_TRUE(gHeard.boxes.empty());
  std::vector<std::string> expected;
  // Twelve captions, growing from 2 dots to 13, are expected in exactly this order.
  for (int32_t dots = 2; dots <= 13; ++dots) expected.push_back(sj("初期化中") + std::string(static_cast<size_t>(dots), '.'));
  EXPECT_EQ(gHeard.captions, expected);
}

TEST_F(GrpMgrTest, AMissingPackIsNamedAndTheOthersStillOpen) {
  vWriteAllPacks();
  std::filesystem::remove(sh().root() / "HEXUNIT.KDX");
  std::filesystem::remove(sh().root() / "GRPPAL.KDX");
  ASSERT_TRUE(gGrpMgr.bInit());
  // The result is false, yet opening went on past the gap: HEXUNIT.KDX is slot 4, and picture 2642
  // from slot 9 still loads below. Both missing files are named, in the order they were tried.
  EXPECT_FALSE(gGrpMgr.bOpenPacks());
  EXPECT_EQ(gHeard.boxes, (std::vector<std::string>{sj("HEXUNIT.KDXが見つかりません"),
                                                   sj("GRPPAL.KDXが見つかりません")}));
  EXPECT_TRUE(gGrpMgr.bLoadPicture(2642));
  EXPECT_FALSE(gGrpMgr.bLoadPicture(1171));
}

TEST_F(GrpMgrTest, NothingLoadsBeforeStartUp) {
  // The files are in place, so the failures below come from the missing start-up and not from
  // missing packs.
  vWriteAllPacks();
  EXPECT_FALSE(gGrpMgr.bReady());
  EXPECT_FALSE(gGrpMgr.bLoadPicture(0));
  EXPECT_EQ(gGrpMgr.pPictureSize(0).x, -1);
}

TEST_F(GrpMgrTest, APictureIsReadOnceAndMovesToTheFront) {
  vWriteAllPacks();
  vStart();
  ASSERT_TRUE(gGrpMgr.bLoadPicture(1));
  ASSERT_TRUE(gGrpMgr.bLoadPicture(2));
  ASSERT_TRUE(gGrpMgr.bLoadPicture(3));
  EXPECT_EQ(cached(), (std::vector<int32_t>{3, 2, 1}));
  // From now on no file opens: what still loads comes from the cache.
  sh().failOpenAfter(0);
  // A hit moves the picture to the front, turning 3, 2, 1 into 1, 3, 2. The failed load of picture
  // 4 afterwards must leave that order alone.
  EXPECT_TRUE(gGrpMgr.bLoadPicture(1));
  EXPECT_EQ(cached(), (std::vector<int32_t>{1, 3, 2}));
  EXPECT_FALSE(gGrpMgr.bLoadPicture(4)) << "a picture not yet cached needs its pack";
  EXPECT_EQ(cached(), (std::vector<int32_t>{1, 3, 2}));
  // Each 4 x 4 picture is charged 16 bytes, its pixels alone.
  EXPECT_EQ(gGrpMgr.iFreeBytes(), gGrpMgr.iTotalBytes() - 3 * 16);
  gGrpMgr.iFlushCache();
  EXPECT_EQ(gGrpMgr.iCacheCount(), 0);
  EXPECT_EQ(gGrpMgr.iFreeBytes(), gGrpMgr.iTotalBytes());
  EXPECT_FALSE(gGrpMgr.bLoadPicture(1)) << "after a flush every picture is read again";
  // Minus one lets files open again, which shows that the failure after the flush came from the
  // blocked read and that the manager recovers from it.
  sh().failOpenAfter(-1);
  EXPECT_TRUE(gGrpMgr.bLoadPicture(1));
}

TEST_F(GrpMgrTest, EvictionTakesTheLeastRecentAndKeepsTheOthersIntact) {
  // Event stills of 300,000 bytes: seven do not fit in 2 MB.
  vWriteAllPacks();
  std::vector<MPicture> stills;
  // The seeds differ by 37, so the fifteen stills start with different pixels: 236 for the first,
  // 18 for the second. Data mixed up between two stills is therefore visible.
  for (int32_t k = 0; k < 15; ++k) stills.push_back(pPattern(600, 500, 1000 + 37 * k));
  vWrite("EvtStill.KDX", zmtools::pPackPictures(stills));
  vStart();
  // The cache size varies, so the number of stills that fill it is worked out here. The next still
  // is number 2642 + fit, which has to stay within the fifteen written.
  const int32_t fit = gGrpMgr.iTotalBytes() / 300000;
  ASSERT_GE(fit, 3);
  // A small picture first, then as many stills as fit, with the first still touched
  // again in the middle so that it is not the least recent.
  ASSERT_TRUE(gGrpMgr.bLoadPicture(5));
  for (int32_t k = 0; k < fit; ++k) {
    ASSERT_TRUE(gGrpMgr.bLoadPicture(2642 + k));
    // Touching 2642 right after 2643 was loaded puts it ahead of 2643. Once picture 5 is touched
    // again as well, 2643 is the oldest entry, although it was neither the first loaded nor the
    // first still.
    if (k == 1) {
      ASSERT_TRUE(gGrpMgr.bLoadPicture(2642));
    }
  }
  ASSERT_TRUE(gGrpMgr.bLoadPicture(5));
  ASSERT_EQ(cached().back(), 2643);
  // The next still needs room: the least recent ones go, oldest first.
  ASSERT_TRUE(gGrpMgr.bLoadPicture(2642 + fit));
  const std::vector<int32_t> after = cached();
  EXPECT_EQ(after.front(), 2642 + fit);
  EXPECT_EQ(std::find(after.begin(), after.end(), 2643), after.end()) << "the least recent still left";
  EXPECT_NE(std::find(after.begin(), after.end(), 2642), after.end());
  EXPECT_NE(std::find(after.begin(), after.end(), 5), after.end());
  EXPECT_LE(iUsedBytes(), gGrpMgr.iTotalBytes());
  // The manager's free count must agree with the sum over its list, or later evictions would free
  // too much or too little.
  EXPECT_EQ(gGrpMgr.iFreeBytes(), gGrpMgr.iTotalBytes() - iUsedBytes());
  // Every picture still listed shows its own pixels, read from the cache alone.
  sh().failOpenAfter(0);
  // The loop walks the copy taken earlier, since reading pixels goes through the cache again. An
  // eviction that spoilt the data or position of a picture it kept would show here as wrong
  // pixels.
  for (int32_t n : after) {
    SCOPED_TRACE(n);
    if (n >= 2642) {
      EXPECT_EQ(pixelsOf(n), stills[static_cast<size_t>(n - 2642)].pixels);
    } else {
      EXPECT_EQ(pixelsOf(n), pPattern(4, 4, n).pixels);
    }
  }
}

// The fuzz target cuts the cache down so that a few pictures fill it: the cut cache
// evicts as the game's does, and a size the game could not have leaves the game's.
TEST_F(GrpMgrTest, ACacheCutForATestEvictsAfterAFewPictures) {
  vWriteAllPacks();
  vStart();
  const int32_t gameSize = gGrpMgr.iTotalBytes();
  // Room for three pictures of 16 bytes with 8 bytes over. The fourth needs 16 and finds 8, so
  // picture 1, the oldest, has to go, which leaves 4, 3, 2 and the same 8 bytes free.
  ASSERT_TRUE(gGrpMgr.bShrinkCacheForTest(3 * 16 + 8));
  EXPECT_EQ(gGrpMgr.iTotalBytes(), 56);
  for (int32_t n = 1; n <= 4; ++n) ASSERT_TRUE(gGrpMgr.bLoadPicture(n));
  EXPECT_EQ(cached(), (std::vector<int32_t>{4, 3, 2}));
  EXPECT_EQ(gGrpMgr.iFreeBytes(), 8);
  sh().failOpenAfter(0);
  for (int32_t n = 2; n <= 4; ++n) EXPECT_EQ(pixelsOf(n), pPattern(4, 4, n).pixels) << n;
  sh().failOpenAfter(-1);
  // One size below the allowed range and one above it. The call returns false, but it still has an
  // effect: the full size is back and the cache is empty.
  for (const int32_t size : {0, MGrpMgr::kLargestCache + 1}) {
    EXPECT_FALSE(gGrpMgr.bShrinkCacheForTest(size)) << size;
    EXPECT_EQ(gGrpMgr.iTotalBytes(), gameSize);
    EXPECT_EQ(gGrpMgr.iCacheCount(), 0);
  }
}

TEST_F(GrpMgrTest, TheListNeverHoldsMoreThan511Pictures) {
  // Slot 0 holds 769 pictures, so numbers 0 to 599 all come from one pack. At 16 bytes each they
  // need 9,600 bytes, so it is the limit on entries that evicts here and not a lack of space.
  vWriteAllPacks(769);
  vStart();
  for (int32_t n = 0; n < 600; ++n) {
    ASSERT_TRUE(gGrpMgr.bLoadPicture(n));
    ASSERT_LE(gGrpMgr.iCacheCount(), 511);
  }
  EXPECT_EQ(gGrpMgr.iCacheCount(), 511);
  EXPECT_EQ(cached().front(), 599);
  // The last 511 of the 600 loads remain: 599 - 511 + 1 = 89.
  EXPECT_EQ(cached().back(), 89);
  EXPECT_EQ(gGrpMgr.iFreeBytes(), gGrpMgr.iTotalBytes() - 511 * 16);
  EXPECT_EQ(pixelsOf(300), pPattern(4, 4, 300).pixels);
}

TEST_F(GrpMgrTest, APictureLargerThanTheCacheFailsAndNothingIsDrawn) {
  vWriteAllPacks();
  // The first logo takes 1500 x 1500 = 2,250,000 bytes, more than the whole cache. The small one
  // after it shows that the rest of the same pack stays usable.
  std::vector<MPicture> logos = {pPattern(1500, 1500, 3), pPattern(4, 4, 2610)};
  vWrite("Logo.KDX", zmtools::pPackPictures(logos));
  vStart();
  // Puts another picture at the front of the list, so that drawing the front entry after a failed
  // load would change the screen and be caught.
  ASSERT_TRUE(gGrpMgr.bLoadPicture(7));
  const uint8_t before = iPixel(0, 0);
  EXPECT_FALSE(gGrpMgr.bLoadPicture(2609));
  EXPECT_EQ(gGrpMgr.iDrawPicture(2609, 0, 0, RASTER_COPY, 23, 16), 0);
  EXPECT_EQ(iPixel(0, 0), before) << "not the front picture instead";
  // Picture 7 is still there: a picture that can never fit must not empty the cache in a vain
  // search for room.
  EXPECT_EQ(cached(), (std::vector<int32_t>{7}));
  EXPECT_TRUE(gGrpMgr.bLoadPicture(2610));
}

// A treasure picture whose index entry has the wrong size fails on its own; the pack
// still opens and the pictures beside it load.
TEST_F(GrpMgrTest, APictureOfTheWrongSizeFailsAndItsNeighboursLoad) {
  vWriteAllPacks();
  std::vector<MPicture> items = {pPattern(4, 4, 2615), pPattern(4, 4, 2616), pPattern(4, 4, 2617)};
  MBytes file = zmtools::pPackPictures(items);
  // The index follows 4 leading bytes and has 16 bytes per entry, with the size 4 bytes into the
  // entry. Entry 1 thus starts at 20 and its size at 24, low byte first, so changing this one byte
  // turns 16 into 15.
  file[4 + 16 + 4] = 15;  // entry 1: 15 bytes for a 4 x 4 picture
  vWrite("ItemData.KDX", file);
  vStart();  // every pack opens
  EXPECT_FALSE(gGrpMgr.bLoadPicture(2616));
  EXPECT_EQ(gGrpMgr.iDrawPicture(2616, 0, 0, RASTER_COPY, 23, 16), 0);
  ASSERT_TRUE(gGrpMgr.bLoadPicture(2615));
  ASSERT_TRUE(gGrpMgr.bLoadPicture(2617));
  EXPECT_EQ(pixelsOf(2617), items[2].pixels);
  EXPECT_EQ(cached(), (std::vector<int32_t>{2617, 2615}));
}

TEST_F(GrpMgrTest, DrawsAtTheOriginInTheRasterModes) {
  vWriteAllPacks();
  std::vector<MPicture> items = {pPattern(3, 2, 10, true)};
  // Two rows of three with zeros between the colours, so transparent and copy mode give different
  // results at the same spot.
  items[0].pixels = {5, 0, 7, 0, 9, 0};
  vWrite("ItemData.KDX", zmtools::pPackPictures(items));
  vStart();
  gDrawContext.vSetOrigin(200, 100);
  // Fills the background with a colour other than 0. Without it, a zero that was drawn and a zero
  // that was skipped would look alike.
  gDrawContext.vBox(0, 0, 10, 10, BOX_FILLED);
  const uint8_t under = iPixel(200, 100);
  ASSERT_NE(under, 0);
  EXPECT_NE(gGrpMgr.iDrawPicture(2615, 1, 1, RASTER_TRANSPARENT, 23, 16), 0);
  EXPECT_EQ(gGrpMgr.pPictureSize(2615).x, 3);
  // Origin (200, 100) plus position (1, 1) puts the first pixel at (201, 101). The 9 is in the
  // middle of the second row, hence (202, 102).
  EXPECT_EQ(iPixel(201, 101), 5) << "the header is skipped";
  EXPECT_EQ(iPixel(202, 101), under) << "colour 0 is not drawn in transparent mode";
  EXPECT_EQ(iPixel(203, 101), 7);
  EXPECT_EQ(iPixel(202, 102), 9);
  EXPECT_EQ(gSurface->lineForeground, 23);
  gGrpMgr.vDrawPicture(2615, 1, 1, RASTER_COPY, 23, 16);
  EXPECT_EQ(iPixel(202, 101), 0);
  // A strip of pictures 0, 1, 2: the third must load for success.
  EXPECT_EQ(gGrpMgr.iDrawStrip(0, 0, 20, 24, RASTER_COPY), 1);
  EXPECT_EQ(iPixel(200, 120), 1);
  EXPECT_EQ(iPixel(208, 120), 2);
  EXPECT_EQ(iPixel(216, 120), 3);
  EXPECT_EQ(gGrpMgr.iDrawStrip(7, 0, 40, 24, RASTER_COPY), 0) << "picture 9 is missing";
}

TEST_F(GrpMgrTest, BlendsByEachRule) {
  vWriteAllPacks();
  std::vector<MPicture> items = {MPicture(4, 1)};
  items[0].pixels = {0x0F, 0x00, 0xF0, 0x3C};
  vWrite("ItemData.KDX", zmtools::pPackPictures(items));
  vStart();
  struct MCase {
    int32_t mode;
    MBytes result;
  };
  // 0x55 has every other bit set, so each rule leaves its own trace. For the first pixel, 0x0F
  // gives 0x5A by XOR, 0x05 by AND and 0x5F by OR.
  const MBytes target = {0x55, 0x55, 0x55, 0x55};
  const MCase cases[] = {
      {RASTER_COPY, {0x0F, 0x00, 0xF0, 0x3C}},        {RASTER_XOR, {0x5A, 0x55, 0xA5, 0x69}},
      {RASTER_AND, {0x05, 0x00, 0x50, 0x14}},         {RASTER_OR, {0x5F, 0x55, 0xF5, 0x7D}},
      {RASTER_TRANSPARENT, {0x0F, 0x55, 0xF0, 0x3C}},
  };
  for (const MCase& c : cases) {
    SCOPED_TRACE(c.mode);
    MBytes buffer = target;
    ASSERT_TRUE(gGrpMgr.bBlendPictureInto(2615, buffer.data(), 4, c.mode));
    EXPECT_EQ(buffer, c.result);
    uint32_t word = 0x55555555;
    // The same four pixels as one word, first pixel in the lowest byte. Transparent mode must
    // still decide byte by byte here: the zero byte keeps 0x55 while its neighbours are replaced.
    vRasterOpLong(c.mode, 0x3CF0000F, word);
    EXPECT_EQ(word, uint32_t{c.result[0]} | (uint32_t{c.result[1]} << 8) | (uint32_t{c.result[2]} << 16) |
                        (uint32_t{c.result[3]} << 24));
  }
  MBytes small(3);
  EXPECT_FALSE(gGrpMgr.bBlendPictureInto(2615, small.data(), 3, RASTER_COPY)) << "a buffer too small";
  MMemBlock block;
  ASSERT_TRUE(block.bAllocate(8, MEM_FIXED));
  // The picture takes 4 bytes: from offset 4 it ends exactly at the block's 8, and from offset 5
  // it would need 9.
  EXPECT_TRUE(gGrpMgr.bBlendPictureIntoBlock(2615, block, 4, RASTER_COPY));
  EXPECT_FALSE(gGrpMgr.bBlendPictureIntoBlock(2615, block, 5, RASTER_COPY));
}

TEST_F(GrpMgrTest, DissolveEndsWithThePictureOnScreen) {
  // The order table uses each of its eight steps eight times.
  int32_t uses[8] = {};
  for (const auto& row : kDissolveOrder)
    for (uint8_t v : row) ++uses[v];
  // Equal use means that each step brings in the same share of the picture, 8 cells of 64.
  for (int32_t v : uses) EXPECT_EQ(v, 8);

  // Neither side is a multiple of eight, so the incomplete cells at the right and bottom edges are
  // tested too.
  constexpr int32_t w = 20, h = 12;
  MBytes picture(w * h), work(w * h);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(40 + i % 50);
  ASSERT_TRUE(bDissolveIn(10, 10, w, h, picture.data(), work.data(), RASTER_COPY, 1));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) ASSERT_EQ(iPixel(10 + x, 10 + y), picture[static_cast<size_t>(y * w + x)]);
  // Any hold the dissolve puts on the screen must be released by the time it returns.
  EXPECT_EQ(gHoldCount, 0);

  MMemBlock from, to;
  ASSERT_TRUE(from.bAllocate(w * h, MEM_FIXED));
  ASSERT_TRUE(to.bAllocate(w * h - 1, MEM_FIXED));
  // The second block is one byte short, 239 of the 240 needed. The next call uses a block of the
  // right size but starts at offset 1, so its data would run one byte past the end.
  EXPECT_FALSE(bDissolveBlocks(0, 0, w, h, from, 0, to, 0, RASTER_COPY, 0));
  EXPECT_FALSE(bDissolveBlocks(0, 0, w, h, from, 1, from, 0, RASTER_COPY, 0));
}

// --- Palettes -------------------------------------------------------------------------

TEST_F(GrpMgrTest, PaletteTriplesAreBlueRedGreenAndOnlyTheGamesEntriesChange) {
  vWriteAllPacks();
  // Palette 0 all pure blue in the file's order (255, 0, 0); palette 1 all red.
  MBytes blue(768), red(768);
  for (int32_t i = 0; i < 256; ++i) {
    blue[static_cast<size_t>(3 * i)] = 255;
    red[static_cast<size_t>(3 * i + 1)] = 255;
  }
  const MBytes palettes[] = {blue, red};
  vWrite("GRPPAL.KDX", zmtools::pPackCompressed(palettes));
  vStart();
  // Entries 9 and 246 lie just outside the range the game may change, and 10 and 245, checked
  // below, are its two ends.
  const MPaletteEntry system9 = gPaletteEntries[9];
  const MPaletteEntry system246 = gPaletteEntries[246];
  gGrpMgr.vSetPalette();
  EXPECT_TRUE(gGrpMgr.bPaletteShown());
  for (int32_t e : {10, 16, 185, 245}) {
    SCOPED_TRACE(e);
    EXPECT_EQ(gPaletteEntries[e].blue, 255);
    EXPECT_EQ(gPaletteEntries[e].red, 0);
    EXPECT_EQ(gPaletteEntries[e].green, 0);
  }
  EXPECT_EQ(gPaletteEntries[9].blue, system9.blue);
  EXPECT_EQ(gPaletteEntries[246].red, system246.red);
  gGrpMgr.vSetPaletteNumber(1);
  gGrpMgr.vSetPalette();
  EXPECT_EQ(gPaletteEntries[100].red, 255);
  EXPECT_EQ(gPaletteEntries[100].blue, 0);
  gGrpMgr.vSetPaletteNumber(2);  // not a palette: ignored
  EXPECT_EQ(gGrpMgr.iPaletteNumber(), 1);
}

TEST_F(GrpMgrTest, SamplePaletteKeepsTheSixteenColourSet) {
  vWriteAllPacks();
  vStart();
  gGrpMgr.vSetPalette();
  // The game's texts rely on these entries.
  EXPECT_EQ(gPaletteEntries[16].red, 0);
  EXPECT_EQ(gPaletteEntries[23].red, 160);
  EXPECT_EQ(gPaletteEntries[26].red, 255);
  EXPECT_EQ(gPaletteEntries[26].green, 0);
  EXPECT_EQ(gPaletteEntries[31].blue, 255);
  uint8_t r = 0, g = 0, b = 0;
  // Compares with the generator's own colour, so the value has passed through packing, decoding
  // and the reordering of the triples.
  zmtools::vPaletteRgb(185, r, g, b);
  EXPECT_EQ(gPaletteEntries[185].red, r);
  EXPECT_EQ(gPaletteEntries[185].green, g);
  EXPECT_EQ(gPaletteEntries[185].blue, b);
}

TEST_F(GrpMgrTest, FadesAndTheBlackPalette) {
  vWriteAllPacks();
  vStart();
  gGrpMgr.vBlackPalette();
  EXPECT_FALSE(gGrpMgr.bPaletteShown());
  EXPECT_EQ(gPaletteEntries[185].red, 0);
  gGrpMgr.vFadeInPalette(4, 0);
  EXPECT_TRUE(gGrpMgr.bPaletteShown());
  uint8_t r = 0, g = 0, b = 0;
  zmtools::vPaletteRgb(185, r, g, b);
  EXPECT_EQ(gPaletteEntries[185].red, r) << "the last step reaches the palette exactly";
  // Shown already: set at once, with no time spent.
  const uint64_t before = sh().milliseconds();
  // These arguments ask for a fade that takes time, so an unmoved clock proves that the steps were
  // skipped.
  gGrpMgr.vFadeInPalette(32, 10);
  EXPECT_EQ(sh().milliseconds(), before);
  gGrpMgr.vFadeOutPalette(4, 0);
  EXPECT_FALSE(gGrpMgr.bPaletteShown());
  EXPECT_EQ(gPaletteEntries[185].red, 0);
  EXPECT_EQ(gPaletteEntries[185].green, 0);
}

TEST_F(GrpMgrTest, AMissingPaletteIsToldOnceAndEndsTheGame) {
  vWriteAllPacks();
  vStart();
  // The pack goes away only after a successful start, so the failure arises when the palette is
  // fetched and not when the packs are opened.
  std::filesystem::remove(sh().root() / "GRPPAL.KDX");
  gGrpMgr.vSetPalette();
  EXPECT_EQ(gHeard.boxes, (std::vector<std::string>{
                              sj("パレットデータファイルが見つかりません\nもう一度インストールし直してみてください")}));
  EXPECT_EQ(gHeard.quits, (std::vector<int32_t>{1}));
  gGrpMgr.vFadeInPalette(4, 0);  // nothing happens without the pack
  EXPECT_FALSE(gGrpMgr.bPaletteShown());
}

TEST_F(GrpMgrTest, APaletteEntryThatDoesNotDecodeCountsAsMissing) {
  vWriteAllPacks();
  MBytes bad = zmtools::pBuildPalettePack();
  // Half the file still has its header and index, so vStart succeeds. The damage only comes to
  // light when the palette is decoded, and it ends in the same quit code as a missing file.
  bad.resize(bad.size() / 2);
  vWrite("GRPPAL.KDX", bad);
  vStart();
  gGrpMgr.vSetPalette();
  EXPECT_EQ(gHeard.quits, (std::vector<int32_t>{1}));
  EXPECT_FALSE(gGrpMgr.bPaletteShown());
}

TEST_F(GrpMgrTest, StartUpWithoutMemoryEndsTheGame) {
  // The very first allocation fails. No packs are written, because bInit has to give up before any
  // are needed.
  sh().failAllocationsAfter(0);
  EXPECT_FALSE(gGrpMgr.bInit());
  EXPECT_FALSE(gGrpMgr.bReady());
  EXPECT_EQ(gHeard.boxes, (std::vector<std::string>{sj("メモリの確保に失敗しました")}));
  EXPECT_EQ(gHeard.quits, (std::vector<int32_t>{1}));
}

TEST_F(GrpMgrTest, StartUpOnADisplayOtherThan8BitsWarnsAndGoesOn) {
  gDrawContext.pixelDepth = 16;
  // A warning only: start-up succeeds, nobody asks to quit, and the surface is set to 256 colours
  // all the same.
  EXPECT_TRUE(gGrpMgr.bInit());
  EXPECT_EQ(gHeard.boxes, (std::vector<std::string>{sj("２５６色ドライバではありません")}));
  EXPECT_TRUE(gHeard.quits.empty());
  EXPECT_EQ(gSurface->colourMode, COLOUR_MODE_256);
  EXPECT_EQ(gSurface->paletteShift, 0);
}

TEST_F(GrpMgrTest, HoldScreenNests) {
  // The result tells whether the screen is still held, not how deep. The count goes 1, 2, 1, 0
  // while the calls return 1, 1, 1, 0, so each hold needs its own release.
  EXPECT_EQ(gGrpMgr.iHoldScreen(1), 1);
  EXPECT_EQ(gGrpMgr.iHoldScreen(1), 1);
  EXPECT_EQ(gGrpMgr.iHoldScreen(0), 1);
  EXPECT_EQ(gGrpMgr.iHoldScreen(0), 0);
  EXPECT_EQ(gHoldCount, 0);
}

}  // namespace
}  // namespace zmtest
