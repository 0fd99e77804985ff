// The compressed pack: its code table, back-references, round trips through the
// encoder, and corrupt entries, which must be reported unreadable without a read or
// write outside the buffers (the sanitizers watch the rest).

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/packs_fixture.h"
#include "tools/canvas.h"
#include "ui/packs.h"

namespace zmtest {
namespace {

using zmtools::MBytes;

// A pack of one entry of `size` bytes whose data is given bit by bit ("0101...");
// the symbol table maps every literal code to itself plus 0x40.
MBytes handMadePack(const std::string& bits, uint32_t size) {
  MBytes out(16, 0);
  for (int32_t i = 0; i < 256; ++i) out.push_back(static_cast<uint8_t>(i + 0x40));
  auto big = [&](uint32_t v) {
    for (int32_t s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
  };
  big(0);
  big(size);
  big(288);
  big(0);
  zmtools::MBitWriter writer;
  for (char b : bits) writer.vPutBits(b == '1' ? 1 : 0, 1);
  const MBytes data = writer.pFinish();
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

class CompressedPackTest : public PacksTest {
 protected:
  // Decodes entry 0 of a hand-made pack; the result of iUnpackEntry.
  int32_t iDecode(const std::string& bits, uint32_t size, MBytes& out) {
    vWrite("HAND.KDX", handMadePack(bits, size));
    MCompressedPack pack;
    EXPECT_TRUE(pack.bOpen("C:HAND.KDX", 0));
    EXPECT_EQ(pack.iCount(), 1) << "entry 0's data at 288 makes one entry";
    out.assign(size, 0);
    return pack.iUnpackEntry(0, out.data(), static_cast<int32_t>(out.size()));
  }
};

TEST_F(CompressedPackTest, CodeTable) {
  struct MCase {
    const char* bits;
    int64_t code;
  };
  const MCase cases[] = {
      {"00", 0},     {"01", 1},       {"1000", 2},      {"1011", 5},
      {"110000", 6}, {"110111", 13},  {"11100000", 14}, {"11101111", 29},
  };
  for (const MCase& c : cases) {
    SCOPED_TRACE(c.bits);
    MBytes out;
    // One code that is a literal: the symbol table gives code + 0x40.
    ASSERT_EQ(iDecode(c.bits, 1, out), 1);
    EXPECT_EQ(out[0], static_cast<uint8_t>(c.code + 0x40));
  }
}

TEST_F(CompressedPackTest, WriterAndReaderAgreeOnEveryCodeLength) {
  // Values around every prefix length the decoder accepts, up to 31 ones.
  zmtools::MBitWriter writer;
  std::vector<uint64_t> values;
  for (int32_t k = 0; k <= 31; ++k) {
    const uint64_t first = (uint64_t{1} << (k + 1)) - 2;
    const uint64_t last = (uint64_t{1} << (k + 2)) - 3;
    for (uint64_t v : {first, first + (last - first) / 2, last}) {
      values.push_back(v);
      writer.vPutCode(v);
      EXPECT_EQ(zmtools::iCodeBits(v), 2 * k + 2);
    }
  }
  MBytes pack = handMadePack("", 0);
  const MBytes data = writer.pFinish();
  pack.insert(pack.end(), data.begin(), data.end());
  vWrite("CODES.KDX", pack);
  MCompressedPack reader;
  ASSERT_TRUE(reader.bOpen("C:CODES.KDX", 0));
  reader.iSeek(288, 0);
  reader.vResetBits();
  for (uint64_t v : values) EXPECT_EQ(reader.iNextPackCode(), static_cast<int64_t>(v));
  EXPECT_EQ(reader.iNextPackCode(), -1) << "past the data";
}

TEST_F(CompressedPackTest, BackReferenceRepeatsARun) {
  // Literal 1 (0x41), then distance 1 (code 257: 1111111 0 00000011) length 5 (m 2: 1000).
  MBytes out;
  ASSERT_EQ(iDecode("01" "11111110" "00000011" "1000", 6, out), 6);
  EXPECT_EQ(out, MBytes(6, 0x41));
}

TEST_F(CompressedPackTest, BackReferenceCopiesFromFurtherBack) {
  // Literals 0x40 0x41 0x42, then distance 3 (code 259) length 4 (m 1): 40 41 42 40 41 42 40.
  MBytes out;
  ASSERT_EQ(iDecode("00" "01" "1000" "11111110" "00000101" "01", 7, out), 7);
  EXPECT_EQ(out, (MBytes{0x40, 0x41, 0x42, 0x40, 0x41, 0x42, 0x40}));
}

TEST_F(CompressedPackTest, CorruptEntriesAreUnreadable) {
  struct MCase {
    const char* what;
    std::string bits;
    uint32_t size;
  };
  const MCase cases[] = {
      // The writer pads the last byte with 0 bits, which read as more codes.
      {"data ends inside a prefix", "11111111", 1},
      {"data ends inside a value", "111111110", 1},
      {"no data at all", "", 1},
      {"data ends before the size is reached", "00" "01", 5},
      {"a prefix of 32 ones", std::string(32, '1') + "0" + std::string(33, '0'), 1},
      {"distance 0 (code 256)", "00" "11111110" "00000010" "00", 4},
      {"distance before the start", "00" "11111110" "00000100" "00", 4},
      {"a copy past the unpacked size", "00" "11111110" "00000011" "110000", 4},
      {"a length code that does not end", "00" "11111110" "00000011" "111111", 4},
  };
  for (const MCase& c : cases) {
    SCOPED_TRACE(c.what);
    MBytes out;
    EXPECT_EQ(iDecode(c.bits, c.size, out), -1);
  }
}

TEST_F(CompressedPackTest, ThirtyOneOnesIsTheLongestPrefix) {
  // 31 ones, a zero and 32 value bits of 1: the largest code, a distance far
  // before the start.
  MBytes out;
  EXPECT_EQ(iDecode("00" + std::string(31, '1') + "0" + std::string(32, '1') + "00", 4, out), -1);
  zmtools::MBitWriter writer;
  EXPECT_THROW(writer.vPutCode((uint64_t{1} << 33) - 2), std::invalid_argument)
      << "the encoder refuses a code the decoder cannot read";
}

TEST_F(CompressedPackTest, BufferAndBlockMustHoldTheEntry) {
  vWrite("HAND.KDX", handMadePack("01" "11111110" "00000011" "1000", 6));
  MCompressedPack pack;
  ASSERT_TRUE(pack.bOpen("C:HAND.KDX", 0));
  EXPECT_EQ(pack.iUnpackedSize(0), 6);
  EXPECT_EQ(pack.iUnpackedSize(1), -1);
  uint8_t small[5];
  EXPECT_EQ(pack.iUnpackEntry(0, small, 5), -1);
  EXPECT_EQ(pack.iUnpackEntry(1, small, 5), 0) << "an entry beyond the count";
  MMemBlock block;
  ASSERT_TRUE(block.bAllocate(5, MEM_FIXED));
  EXPECT_EQ(pack.iUnpackEntryToBlock(0, block), -1);
  block.vFree();
  ASSERT_TRUE(block.bAllocate(6, MEM_FIXED));
  EXPECT_EQ(pack.iUnpackEntryToBlock(0, block), 6);
  EXPECT_EQ(block.pAt(0)[5], 0x41);
}

TEST_F(CompressedPackTest, HeaderThatDoesNotFitIsRefused) {
  MBytes pack = handMadePack("01", 1);
  MCompressedPack reader;
  vWrite("SHORT.KDX", MBytes(pack.begin(), pack.begin() + 283));
  EXPECT_FALSE(reader.bOpen("C:SHORT.KDX", 0));
  MBytes early = pack;
  early[282] = 0;
  early[283] = 200;  // entry 0's data where the index is
  vWrite("EARLY.KDX", early);
  EXPECT_FALSE(reader.bOpen("C:EARLY.KDX", 0));
  MBytes late = pack;
  late[282] = 0x10;  // entry 0's data far past the end of the file
  vWrite("LATE.KDX", late);
  EXPECT_FALSE(reader.bOpen("C:LATE.KDX", 0));
}

TEST_F(CompressedPackTest, EncoderRoundTrips) {
  zmtools::MRandom random(5);
  std::vector<MBytes> entries;
  entries.push_back(MBytes(1, 0x7F));
  entries.push_back(MBytes(5000, 0));  // one long run
  MBytes text;
  for (int32_t i = 0; i < 3000; ++i) text.push_back(static_cast<uint8_t>("ABRACADABRA  "[i % 13]));
  entries.push_back(text);
  MBytes noise(4096);
  for (uint8_t& b : noise) b = static_cast<uint8_t>(random.iNext());
  entries.push_back(noise);
  MBytes mixed;
  for (int32_t i = 0; i < 20000; ++i) mixed.push_back(static_cast<uint8_t>(random.iBelow(4) == 0 ? random.iNext() : i / 64));
  entries.push_back(mixed);
  entries.push_back(MBytes{});  // an empty entry

  const MBytes file = zmtools::pPackCompressed(entries);
  const zmtools::MSymbolTable table = zmtools::pBuildSymbolTable(entries);
  EXPECT_LT(zmtools::pCompressEntry(entries[1], table).size(), 40u) << "a run shrinks";
  EXPECT_LT(zmtools::pCompressEntry(text, table).size(), 300u) << "repeats shrink";
  for (int32_t flags : {0, int32_t{DATA_FILE_CACHE}, int32_t{DATA_FILE_KEEP_OPEN}}) {
    SCOPED_TRACE(flags);
    vWrite("ROUND.KDX", file);
    MCompressedPack pack;
    ASSERT_TRUE(pack.bOpen("C:ROUND.KDX", flags));
    ASSERT_EQ(pack.iCount(), static_cast<int32_t>(entries.size()));
    // Backwards, so that each entry starts from a fresh bit state at its own offset.
    for (int32_t k = pack.iCount() - 1; k >= 0; --k) {
      const MBytes& expected = entries[static_cast<size_t>(k)];
      ASSERT_EQ(pack.iUnpackedSize(k), static_cast<int32_t>(expected.size()));
      MBytes out(expected.size() + 1, 0xCD);
      EXPECT_EQ(pack.iUnpackEntry(k, out.data(), static_cast<int32_t>(expected.size())),
                static_cast<int32_t>(expected.size()));
      EXPECT_EQ(out.back(), 0xCD) << "nothing written past the entry";
      out.pop_back();
      EXPECT_EQ(out, expected) << "entry " << k;
    }
  }
}

// Every cut of a valid pack, and every single flipped byte of its data, decodes to
// the right bytes or is reported unreadable; the sanitizers see no stray access.
TEST_F(CompressedPackTest, DamagedFilesNeverReachOutsideTheBuffers) {
  MBytes text;
  for (int32_t i = 0; i < 400; ++i) text.push_back(static_cast<uint8_t>("the castle of the lord "[i % 23]));
  const MBytes entries[] = {text};
  const MBytes good = zmtools::pPackCompressed(entries);
  const size_t dataStart = 288;
  for (size_t cut = dataStart; cut < good.size(); cut += 3) {
    vWrite("CUT.KDX", MBytes(good.begin(), good.begin() + static_cast<ptrdiff_t>(cut)));
    MCompressedPack pack;
    ASSERT_TRUE(pack.bOpen("C:CUT.KDX", DATA_FILE_CACHE));
    MBytes out(text.size());
    EXPECT_EQ(pack.iUnpackEntry(0, out.data(), static_cast<int32_t>(out.size())), -1) << "cut at " << cut;
  }
  for (size_t at = dataStart; at < good.size(); ++at) {
    MBytes bad = good;
    bad[at] ^= 0x5A;
    vWrite("FLIP.KDX", bad);
    MCompressedPack pack;
    ASSERT_TRUE(pack.bOpen("C:FLIP.KDX", DATA_FILE_CACHE));
    MBytes out(text.size());
    const int32_t result = pack.iUnpackEntry(0, out.data(), static_cast<int32_t>(out.size()));
    EXPECT_TRUE(result == -1 || result == static_cast<int32_t>(text.size()));
  }
}

}  // namespace
}  // namespace zmtest
