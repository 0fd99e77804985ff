// Data files and the record and picture packs: reading through each of the three
// ways a data file is held, seeking, words in both byte orders, writer-to-reader
// round trips, and indexes that do not fit their file.

#include <gtest/gtest.h>

#include <numeric>

#include "tests/ui/packs_fixture.h"
#include "ui/data_file.h"
#include "ui/packs.h"

namespace zmtest {
namespace {

using zmtools::MBytes;
using zmtools::MPicture;

// Each byte of the test file equals its own offset, 0 to 119, so a value read back tells where it
// came from. 120 bytes stay below 256, so no value occurs twice.
class DataFileTest : public PacksTest {
 protected:
  void SetUp() override {
    PacksTest::SetUp();
    MBytes bytes(120);
    std::iota(bytes.begin(), bytes.end(), uint8_t{0});
    vWrite("DATA.KDX", bytes);
  }
};

TEST_F(DataFileTest, ReadsAlikeFromMemoryThroughAKeptHandleAndByReopening) {
  // The same expectations run for all three ways of holding the file, so a difference between them
  // shows up under the flag value in the trace. Flag 0 asks for neither the memory copy nor the
  // kept handle.
  for (int32_t flags : {0, int32_t{DATA_FILE_CACHE}, int32_t{DATA_FILE_KEEP_OPEN}}) {
    SCOPED_TRACE(flags);
    MDataFile file;
    ASSERT_TRUE(file.bOpen("C:DATA.KDX", flags));
    EXPECT_EQ(file.bCached(), flags == DATA_FILE_CACHE);
    uint8_t buffer[8] = {};
    EXPECT_EQ(file.iReadAt(100, buffer, 8), 8);
    EXPECT_EQ(buffer[0], 100);
    EXPECT_EQ(buffer[7], 107);
    EXPECT_EQ(file.iPosition(), 108);
    // iReadAt moves the same position that iRead uses: 100 + 8 gives 108, and this read takes it
    // to 116. That leaves 4 of the 120 bytes for the next request of 8.
    EXPECT_EQ(file.iRead(buffer, 8), 8);
    EXPECT_EQ(buffer[0], 108);
    // A read across the end stops at the end; the position follows what was read.
    EXPECT_EQ(file.iRead(buffer, 8), 4);
    EXPECT_EQ(file.iPosition(), 120);
    EXPECT_EQ(file.iRead(buffer, 8), 0);
    // The second argument picks the byte order: 0 takes the low byte first, so bytes 1 and 2 give
    // 0x0201, while 1 takes the high byte first and gives 0x0102.
    EXPECT_EQ(file.iReadWordAt(1, 0), 0x0201u);
    EXPECT_EQ(file.iReadWordAt(1, 1), 0x0102u);
    EXPECT_EQ(file.iReadLongAt(4, 0), 0x07060504u);
    EXPECT_EQ(file.iReadLongAt(4, 1), 0x04050607u);
    bool ok = true;
    // Only bytes 118 and 119 remain for a four-byte value. The flag carries the failure because
    // any returned number could also be real data.
    file.iReadLongAt(118, 0, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(file.iReadByteAt(119), 119);
    // The result is wider than a byte, so -1 at the end cannot be confused with a stored value of
    // 0 to 255.
    EXPECT_EQ(file.iReadByteAt(120), -1);
  }
}

TEST_F(DataFileTest, SeekKeepsInsideTheFile) {
  MDataFile file;
  ASSERT_TRUE(file.bOpen("C:DATA.KDX", 0));
  EXPECT_EQ(file.iSeek(50, 0), 50);
  // Mode 1 counts from the current position: 50 + 100 would be 150 and is held at the file size,
  // 120.
  EXPECT_EQ(file.iSeek(100, 1), 120);
  // Mode 2 counts backwards from the end, so a positive distance moves towards the start: 120 -
  // 200 is held at 0, and 20 below gives 100.
  EXPECT_EQ(file.iSeek(200, 2), 0);
  EXPECT_EQ(file.iSeek(20, 2), 100);
  EXPECT_EQ(file.iSeek(-30, 1), 70);
}

TEST_F(DataFileTest, AMissingFileDoesNotOpen) {
  MDataFile file;
  EXPECT_FALSE(file.bOpen("C:NONE.KDX", 0));
  EXPECT_FALSE(file.bOpen("NODRIVE.KDX", 0));
}

TEST_F(DataFileTest, TheMemoryCopyServesReadsAfterTheFileIsGone) {
  MDataFile file;
  ASSERT_TRUE(file.bOpen("C:DATA.KDX", DATA_FILE_CACHE));
  // This has to follow bOpen, which needs the file once to fill its copy. From here on a read that
  // tried to open the file again would fail.
  sh().failOpenAfter(0);
  uint8_t b = 0;
  EXPECT_EQ(file.iReadAt(42, &b, 1), 1);
  EXPECT_EQ(b, 42);
}

// --- Record packs --------------------------------------------------------------------

TEST_F(PacksTest, RecordPackRoundTrip) {
  // The empty entry checks that a size of 0 does not shift the entries after it, and the 300-byte
  // one has a size that does not fit in a single byte.
  const MBytes entries[] = {{1, 2, 3}, {}, MBytes(300, 7), {9}};
  vWrite("REC.KDX", zmtools::pPackRecords(entries));
  MRecordPack pack;
  ASSERT_TRUE(pack.bOpen("C:REC.KDX", 0));
  ASSERT_EQ(pack.iCount(), 4);
  for (int32_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(pack.iEntrySize(k), static_cast<int32_t>(entries[k].size()));
    // One spare byte gives even the empty entry a real buffer and shows that the result is the
    // entry's size, not the buffer's. The spare is dropped before the comparison.
    MBytes read(entries[k].size() + 1, 0xEE);
    EXPECT_EQ(pack.iReadEntry(k, read.data(), static_cast<int32_t>(read.size())), pack.iEntrySize(k));
    read.pop_back();
    EXPECT_EQ(read, entries[k]);
  }
  uint8_t small[2];
  EXPECT_EQ(pack.iReadEntry(2, small, 2), 0) << "a buffer too small for the entry";
  EXPECT_EQ(pack.iReadEntry(4, small, 2), 0);
  EXPECT_EQ(pack.iEntrySize(4), 0);
}

TEST_F(PacksTest, RecordPackWhoseEntryLeavesTheFileIsRefused) {
  const MBytes entries[] = {{1, 2, 3}};
  MBytes file = zmtools::pPackRecords(entries);
  file[6] = 4;  // size 4 where 3 bytes follow
  vWrite("REC.KDX", file);
  MRecordPack pack;
  EXPECT_FALSE(pack.bOpen("C:REC.KDX", 0));
  EXPECT_EQ(pack.iCount(), 0);
}

// --- Picture packs -------------------------------------------------------------------

TEST_F(PacksTest, PicturePackRoundTrip) {
  // The seeds differ, so the pictures begin with pixel values 2, 3 and 4 and a read from a
  // neighbour's offset would not match.
  const MPicture pictures[] = {pPattern(8, 8, 1), pPattern(3, 5, 2, true), pPattern(16, 1, 3)};
  const MBytes file = zmtools::pPackPictures(pictures);
  vWrite("PIC.KDX", file);
  MPicturePack pack;
  EXPECT_FALSE(pack.bIsOpen());
  ASSERT_TRUE(pack.bOpen("C:PIC.KDX", 0));
  ASSERT_EQ(pack.iCount(), 3);
  EXPECT_EQ(pack.iFirstOffset(), 4 + 16 * 3);
  // The total covers the stored picture data without the index: 64, then 15 pixels with a 6-byte
  // tag, then 16, which makes 101.
  EXPECT_EQ(pack.iTotalBytes(), 64 + 15 + 6 + 16);
  for (int32_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    MPoint size;
    const int32_t bytes = pack.iEntryBytes(k, size);
    EXPECT_EQ(size.x, pictures[k].width);
    EXPECT_EQ(size.y, pictures[k].height);
    MBytes read(static_cast<size_t>(bytes));
    ASSERT_EQ(pack.iReadEntry(k, read.data(), bytes), bytes);
    // A tagged entry is returned with its header in front of the pixels: two marker characters,
    // then width and height as 16-bit words, low byte first.
    const size_t skip = pictures[k].tagged ? 6 : 0;
    if (pictures[k].tagged) {
      EXPECT_EQ(read[0], '*');
      EXPECT_EQ(read[1], '8');
      EXPECT_EQ(read[2] | (read[3] << 8), 3);
      EXPECT_EQ(read[4] | (read[5] << 8), 5);
    }
    EXPECT_EQ(MBytes(read.begin() + static_cast<ptrdiff_t>(skip), read.end()), pictures[k].pixels);
  }
  MPoint size;
  uint8_t b[64];
  EXPECT_EQ(pack.iEntryBytes(3, size), 0);
  EXPECT_EQ(pack.iReadEntry(3, b, 64), 0) << "an entry at the count reads nothing";
  EXPECT_EQ(pack.iReadEntry(-1, b, 64), 0);
  pack.vClose();
  EXPECT_FALSE(pack.bIsOpen());
  EXPECT_EQ(pack.iReadEntry(0, b, 64), 0);
  EXPECT_EQ(pack.iFirstOffset(), 0);
}

// Corrupt indexes: each edit to a valid two-picture pack makes it unopenable.
TEST_F(PacksTest, PicturePackIndexThatDoesNotFitIsRefused) {
  const MPicture pictures[] = {pPattern(4, 4, 1), pPattern(2, 3, 5)};
  const MBytes good = zmtools::pPackPictures(pictures);
  struct MCase {
    const char* what;
    size_t at;
    uint32_t value;
  };
  // The index is a 4-byte count followed by 16 bytes per entry: offset, size, width, height.
  // Offsets count from the end of the index, where 16 + 6 = 22 data bytes lie. So offset 17 with
  // size 6 ends at 23, as does offset 16 with size 7. A count of 0x10000000 makes an index of 2^32
  // bytes, which wraps to 0 in 32 bits. A count of 3 still fits the 58-byte file, but its third
  // entry is then read out of pixel bytes.
  const MCase cases[] = {
      {"count beyond the file", 0, 0x10000000},
      {"count one too many", 0, 3},
      {"offset past the end", 4 + 16, 100},
      {"offset + size past the end by one", 4 + 16, 17},
      {"size past the end", 4 + 16 + 4, 7},
  };
  for (const MCase& c : cases) {
    SCOPED_TRACE(c.what);
    MBytes bad = good;
    for (int32_t i = 0; i < 4; ++i) bad[c.at + static_cast<size_t>(i)] = static_cast<uint8_t>(c.value >> (8 * i));
    vWrite("BAD.KDX", bad);
    MPicturePack pack;
    EXPECT_FALSE(pack.bOpen("C:BAD.KDX", 0));
    EXPECT_FALSE(pack.bIsOpen());
    EXPECT_EQ(pack.iCount(), 0);
  }
  // A file cut inside its index does not open either.
  vWrite("CUT.KDX", MBytes(good.begin(), good.begin() + 10));
  MPicturePack pack;
  EXPECT_FALSE(pack.bOpen("C:CUT.KDX", 0));
  vWrite("GOOD.KDX", good);
  EXPECT_TRUE(pack.bOpen("C:GOOD.KDX", 0));
}

// An entry whose size does not match its picture spoils that picture alone: the pack
// opens, the entry reads nothing and shows no size, and its neighbour reads whole.
TEST_F(PacksTest, PictureOfTheWrongSizeFailsAlone) {
  const MPicture pictures[] = {pPattern(4, 4, 1), pPattern(2, 3, 5)};
  const MBytes good = zmtools::pPackPictures(pictures);
  struct MCase {
    const char* what;
    int32_t spoilt;  // the entry edited
    size_t at;
    uint64_t value;
    int32_t width;  // bytes written at `at`: 4, or 8 for width and height together
  };
  // Every edited entry still lies within the 22 data bytes, so the pack opens: 16 + 5 = 21 in the
  // first case, 0 + 21 in the second. The fault shows only against the picture's dimensions.
  // 0x80000000 times 4 is 2^33, which becomes 0 in 32 bits, and the last case sets both dimensions
  // to 0xFFFFFFFF.
  const MCase cases[] = {
      {"size neither w x h nor w x h + 6", 1, 4 + 16 + 4, 5, 4},
      {"size w x h + 5", 0, 4 + 4, 21, 4},
      {"width that overflows 32 bits with the height", 0, 4 + 8, 0x80000000, 4},
      {"width and height whose product overflows 64 bits signed", 0, 4 + 8, ~uint64_t{0}, 8},
  };
  for (const MCase& c : cases) {
    SCOPED_TRACE(c.what);
    MBytes bad = good;
    for (int32_t i = 0; i < c.width; ++i) bad[c.at + static_cast<size_t>(i)] = static_cast<uint8_t>(c.value >> (8 * i));
    vWrite("ODD.KDX", bad);
    MPicturePack pack;
    ASSERT_TRUE(pack.bOpen("C:ODD.KDX", 0));
    ASSERT_EQ(pack.iCount(), 2);
    EXPECT_EQ(pack.iFirstOffset(), 4 + 16 * 2);
    uint8_t buffer[64] = {};
    // Starting at 9 x 9 proves that the failing call itself writes the zeros.
    MPoint size(9, 9);
    EXPECT_EQ(pack.iEntryBytes(c.spoilt, size), 0);
    EXPECT_EQ(size.x, 0);
    EXPECT_EQ(size.y, 0);
    EXPECT_EQ(pack.iReadEntry(c.spoilt, buffer, 64), 0) << "a big enough buffer still reads nothing";
    const int32_t other = 1 - c.spoilt;
    const MBytes& pixels = pictures[other].pixels;
    EXPECT_EQ(pack.iEntryBytes(other, size), static_cast<int32_t>(pixels.size()));
    EXPECT_EQ(size.x, pictures[other].width);
    EXPECT_EQ(size.y, pictures[other].height);
    ASSERT_EQ(pack.iReadEntry(other, buffer, 64), static_cast<int32_t>(pixels.size()));
    EXPECT_EQ(MBytes(buffer, buffer + pixels.size()), pixels);
  }
  // A width no picture can have beside a height of 0 and a size of 0.
  const MPicture empty[] = {MPicture(0, 0)};
  MBytes wide = zmtools::pPackPictures(empty);
  // With height 0 the product is 0 and equals the stored size, so comparing sizes cannot catch
  // this entry; the width has to be checked by itself. As a signed 32-bit number 2^31 would be
  // negative.
  wide[4 + 8 + 3] = 0x80;  // width 2^31
  vWrite("WIDE.KDX", wide);
  MPicturePack pack;
  ASSERT_TRUE(pack.bOpen("C:WIDE.KDX", 0));
  MPoint size;
  uint8_t b[4];
  EXPECT_EQ(pack.iEntryBytes(0, size), 0);
  EXPECT_EQ(size.x, 0);
  EXPECT_EQ(pack.iReadEntry(0, b, 4), 0);
}

}  // namespace
}  // namespace zmtest
