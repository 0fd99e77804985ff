// Files under the installation folder, memory blocks and the disk queries.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "host/host.h"
#include "platform/file.h"
#include "tests/support/platform_test.h"

namespace {

namespace fs = std::filesystem;

// Fixture with helpers that set up and check files straight through the standard library under
// sh().root(), so a fault in the functions being tested cannot hide itself. sReadAll is the
// exception: it goes through MFile and the read and close calls.
class FileTest : public zmtest::PlatformTest {
 protected:
  void vPutFile(const fs::path& relative, const std::string& bytes) {
    const fs::path path = sh().root() / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // Gives an empty string for a file that cannot be opened as well as for an empty one, so tests
  // that care about absence ask fs::exists instead.
  std::string sFileBytes(const fs::path& relative) {
    std::ifstream in(sh().root() / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Everything a name opened for reading gives, or "<invalid>".
  std::string sReadAll(const char* name) {
    MFile file;
    if (!file.bOpen(name, 0)) return "<invalid>";
    // The size is asked for first to make room, then the text is cut to the count really read. A
    // short read therefore shows as a shorter text, not as trailing zero bytes.
    std::string bytes(static_cast<size_t>(file.iSize()), '\0');
    const int32_t got = iReadFile(file.handle, bytes.data(), static_cast<int32_t>(bytes.size()));
    bCloseFile(file.handle);
    bytes.resize(static_cast<size_t>(got));
    return bytes;
  }
};

// --- Names ------------------------------------------------------------------------------

TEST_F(FileTest, PrefixedNamesOpenFilesOfTheInstallationFolder) {
  vPutFile("MAPGRP01.KDX", "map");
  vPutFile("GAIJI.KDX", "glyphs");
  vPutFile("SCEN/SNDATA01.KDX", "scenario");
  const struct {
    const char* name;
    const char* bytes;
  } cases[] = {
      {"C:MAPGRP01.KDX", "map"},
      {"A:MAPGRP01.KDX", "map"},       // the disc's files come from the same folder
      {"C:mapgrp01.kdx", "map"},       // the game's names differ in case
      {"c:MapGrp01.Kdx", "map"},
      {"A:GAIJI.KDX", "glyphs"},
      {"C:scen\\SNDATA01.KDX", "scenario"},
      {"C:SCEN/sndata01.kdx", "scenario"},
  };
  for (const auto& c : cases) EXPECT_EQ(sReadAll(c.name), c.bytes) << c.name;
}

TEST_F(FileTest, NamesWithoutPrefixOrLeavingTheFolderAreRefused) {
  vPutFile("MAPGRP01.KDX", "map");
  // A file next to the installation folder that no name may reach.
  const fs::path outside = sh().root().parent_path() / (sh().root().filename().string() + "-x");
  // The outside file is a sibling named like the folder plus "-x", so its full path begins with
  // the folder's own path as text. A check that only compared the leading characters would let the
  // absolute name through.
  std::ofstream(outside, std::ios::binary) << "secret";
  const std::string up = "C:..\\" + outside.filename().string();
  const std::string absolute = "C:" + outside.string();
  const char* names[] = {
      "MAPGRP01.KDX",          // no prefix
      "D:MAPGRP01.KDX",        // a drive the game never names
      "CMAPGRP01.KDX",
      "C:",                    // nothing after the prefix
      "",
      nullptr,
      up.c_str(),
      "C:SCEN\\..\\..\\x",
      absolute.c_str(),
      "C:\\MAPGRP01.KDX",
  };
  for (const char* name : names) {
    // Mode 3 matters here because it creates missing files: a refused name must not leave a new
    // file behind or empty an old one.
    for (int32_t mode : {0, 2, 3}) {
      MFile file;
      EXPECT_FALSE(file.bOpen(name, mode)) << (name ? name : "(null)") << " mode " << mode;
      EXPECT_EQ(file.handle, kInvalidFileHandle);
    }
    EXPECT_EQ(pCreateNewFile(name), kInvalidFileHandle);
    EXPECT_FALSE(bDeleteFile(name));
  }
  std::error_code ec;
  // Looked at before the clean-up, since the loop also tried to create and delete through names
  // that point at this file.
  EXPECT_TRUE(fs::exists(outside, ec));
  fs::remove(outside, ec);
  // The unprefixed names above spell this real file, so its bytes show that no refused open
  // truncated it and no refused delete removed it.
  EXPECT_EQ(sFileBytes("MAPGRP01.KDX"), "map");
}

// --- Open modes ---------------------------------------------------------------------------

TEST_F(FileTest, OpenModes) {
  // Rows with mode 4, 5 and 7 end as those with 0, 1 and 3 do. Modes 1 and 2 write over the first
  // two bytes, so "abcd" becomes "XYcd", while 3 and 7 drop the old bytes first and leave just
  // "XY".
  const struct {
    int32_t mode;
    bool exists;
    bool opens;
    const char* after;  // the file's bytes after writing "XY" at the start
  } cases[] = {
      {0, true, true, "abcd"},     // read only: the write fails
      {4, true, true, "abcd"},
      {0, false, false, nullptr},
      {1, true, true, "XYcd"},     // writing keeps the rest
      {5, true, true, "XYcd"},
      {1, false, false, nullptr},
      {2, true, true, "XYcd"},
      {6, false, false, nullptr},
      {3, false, true, "XY"},      // creates
      {7, true, true, "XY"},       // truncates
      {3, true, true, "XY"},
      {8, true, false, "abcd"},    // not a mode
      {-1, true, false, "abcd"},
  };
  for (const auto& c : cases) {
    std::error_code ec;
    // Clears what the row before left, so that a row with exists set to false really starts
    // without the file.
    fs::remove(sh().root() / "SAVEDA01.KDX", ec);
    if (c.exists) vPutFile("SAVEDA01.KDX", "abcd");
    MFile file;
    EXPECT_EQ(file.bOpen("C:SAVEDA01.KDX", c.mode), c.opens) << "mode " << c.mode;
    if (file.bIsOpen()) {
      // The result is left unchecked because the write has to fail in modes 0 and 4. The bytes
      // compared below tell whether it took place.
      iWriteFile(file.handle, "XY", 2);
      EXPECT_TRUE(bCloseFile(file.handle));
    }
    // A null text stands for a file that must not exist afterwards: a failed open may not create
    // it.
    if (c.after) {
      EXPECT_EQ(sFileBytes("SAVEDA01.KDX"), c.after) << "mode " << c.mode;
    } else {
      EXPECT_FALSE(fs::exists(sh().root() / "SAVEDA01.KDX")) << "mode " << c.mode;
    }
  }
  // Failed opens count here too: a refused mode or a missing file must not leave an entry in the
  // host's count.
  EXPECT_EQ(sh().openFileCount(), 0u);
}

TEST_F(FileTest, TruncationFindsTheFileUnderAnotherCase) {
  vPutFile("SAVENAME.KDX", "old names");
  MFile file;
  // The name differs from the stored one in case only. Creating a second file on a file system
  // that tells cases apart would leave "old names" in the first.
  ASSERT_TRUE(file.bOpen("C:savename.kdx", 7));
  EXPECT_EQ(file.iSize(), 0);
  bCloseFile(file.handle);
  EXPECT_EQ(sFileBytes("SAVENAME.KDX"), "");
}

TEST_F(FileTest, CreateNewFileRefusesAnExistingFile) {
  vPutFile("GAMEDATA.KDX", "x");
  EXPECT_EQ(pCreateNewFile("C:GAMEDATA.KDX"), kInvalidFileHandle);
  // Existence is judged without regard to case, or a second file differing only in case could
  // appear beside the first.
  EXPECT_EQ(pCreateNewFile("C:gamedata.kdx"), kInvalidFileHandle);
  const MFileHandle handle = pCreateNewFile("C:SAVETEMP.KDX");
  ASSERT_NE(handle, kInvalidFileHandle);
  EXPECT_EQ(iWriteFile(handle, "new", 3), 3);
  bCloseFile(handle);
  EXPECT_EQ(sFileBytes("SAVETEMP.KDX"), "new");
  EXPECT_EQ(sFileBytes("GAMEDATA.KDX"), "x");
}

TEST_F(FileTest, OpenExistingFileByAccess) {
  vPutFile("A.DAT", "a");
  for (int32_t access : {0, 1, 2}) {
    const MFileHandle handle = pOpenExistingFile("C:A.DAT", access);
    EXPECT_NE(handle, kInvalidFileHandle) << access;
    bCloseFile(handle);
  }
  // The file exists, so it is the access value 3 that is refused. The next line turns this round,
  // with a valid access and a missing file.
  EXPECT_EQ(pOpenExistingFile("C:A.DAT", 3), kInvalidFileHandle);
  EXPECT_EQ(pOpenExistingFile("C:B.DAT", 0), kInvalidFileHandle);
}

// --- Reading, writing, seeking -------------------------------------------------------------

TEST_F(FileTest, SizeKeepsThePositionAndReadsAreCutAtTheEnd) {
  vPutFile("MESSAGE.KDX", "0123456789");
  MFile file;
  ASSERT_TRUE(file.bOpen("A:MESSAGE.KDX", 0));
  // The position runs 4, then 7 after reading "456", then 10 after the three bytes that are left,
  // where a further read gives 0. Asking for the size in between must not move it, or the first
  // read would not begin at '4'.
  EXPECT_EQ(iSeekFile(file.handle, 4, 0), 4);
  EXPECT_EQ(file.iSize(), 10);
  char buffer[16] = {};
  EXPECT_EQ(iReadFile(file.handle, buffer, 3), 3);
  EXPECT_EQ(std::string(buffer, 3), "456");
  EXPECT_EQ(iReadFile(file.handle, buffer, 16), 3);
  EXPECT_EQ(iReadFile(file.handle, buffer, 16), 0);
  // The third argument picks the base: 0 is the start, 1 the current position and 2 the end. So -2
  // from the end of 10 bytes is 8, and 1 further is 9. An unknown base or a target before the
  // start gives -1.
  EXPECT_EQ(iSeekFile(file.handle, -2, 2), 8);
  EXPECT_EQ(iSeekFile(file.handle, 1, 1), 9);
  EXPECT_EQ(iSeekFile(file.handle, 0, 3), -1);
  EXPECT_EQ(iSeekFile(file.handle, -1, 0), -1);
  EXPECT_TRUE(bCloseFile(file.handle));
  EXPECT_FALSE(bCloseFile(file.handle));
}

TEST_F(FileTest, BadHandlesAndCountsMoveNothing) {
  char buffer[4] = {};
  EXPECT_EQ(iReadFile(kInvalidFileHandle, buffer, 4), 0);
  EXPECT_EQ(iWriteFile(kInvalidFileHandle, buffer, 4), 0);
  EXPECT_EQ(iSeekFile(kInvalidFileHandle, 0, 0), -1);
  EXPECT_FALSE(bCloseFile(kInvalidFileHandle));
  vPutFile("A.DAT", "abcd");
  MFile file;
  // Mode 2 lets writes through, so the 0 for a write count of -1 comes from the count and not from
  // the mode.
  ASSERT_TRUE(file.bOpen("C:A.DAT", 2));
  EXPECT_EQ(iReadFile(file.handle, buffer, -1), 0);
  EXPECT_EQ(iWriteFile(file.handle, buffer, -1), 0);
  EXPECT_EQ(iReadFile(file.handle, nullptr, 4), 0);
  bCloseFile(file.handle);
}

TEST_F(FileTest, FailedReadsAndWritesReportNothingDone) {
  vPutFile("A.DAT", "abcd");
  MFile file;
  ASSERT_TRUE(file.bOpen("C:A.DAT", 2));
  // The failures are armed after the open, so the handle is good. Without them the read would give
  // all 4 bytes.
  sh().failReadAfter(0);
  sh().failWriteAfter(0);
  char buffer[4] = {};
  EXPECT_EQ(iReadFile(file.handle, buffer, 4), 0);
  EXPECT_EQ(iWriteFile(file.handle, buffer, 4), 0);
  bCloseFile(file.handle);
}

TEST_F(FileTest, DeleteTakesThePrefixedName) {
  vPutFile("SAVEDA03.KDX", "x");
  EXPECT_TRUE(bDeleteFile("C:saveda03.kdx"));
  EXPECT_FALSE(fs::exists(sh().root() / "SAVEDA03.KDX"));
  EXPECT_FALSE(bDeleteFile("C:SAVEDA03.KDX"));
}

TEST_F(FileTest, RenameAndFlushTakePrefixedNamesAndOpenHandles) {
  vPutFile("SAVEDA03.KDX.NEW", "new");
  vPutFile("SAVEDA03.KDX", "old");
  EXPECT_FALSE(bRenameFile("SAVEDA03.KDX.NEW", "C:SAVEDA03.KDX"));
  EXPECT_FALSE(bRenameFile("C:SAVEDA03.KDX.NEW", "SAVEDA03.KDX"));
  // A target with nothing after its prefix is refused like one with no prefix, and the check below
  // shows that the old file survived all three tries.
  EXPECT_FALSE(bRenameFile("C:SAVEDA03.KDX.NEW", "C:"));
  EXPECT_EQ(sFileBytes("SAVEDA03.KDX"), "old");
  // The target exists already, and the rename replaces it.
  EXPECT_TRUE(bRenameFile("C:SAVEDA03.KDX.NEW", "C:SAVEDA03.KDX"));
  EXPECT_EQ(sFileBytes("SAVEDA03.KDX"), "new");
  EXPECT_FALSE(bFlushFile(kInvalidFileHandle));
  MFile file;
  ASSERT_TRUE(file.bOpen("C:SAVEDA03.KDX", 2));
  EXPECT_TRUE(bFlushFile(file.handle));
  bCloseFile(file.handle);
}

// --- Memory blocks -------------------------------------------------------------------------

class MemBlockTest : public zmtest::PlatformTest {
 protected:
  void SetUp() override {
    // The base goes first because the block takes its memory from the host. If an ASSERT here
    // fails, the test body is skipped but TearDown still runs.
    PlatformTest::SetUp();
    ASSERT_TRUE(block.bAllocate(8, 1));
    ASSERT_EQ(block.iWrite(0, "ABCDEFGH", 8), 8);
  }
  void TearDown() override {
    block.vFree();  // while the host that gave the memory is still there
    PlatformTest::TearDown();
  }
  // Holds the 8 bytes "ABCDEFGH" at the start of each test, with size 8.
  MMemBlock block;
};

TEST_F(MemBlockTest, ReadsAndWritesAreCutAtTheEnd) {
  // The count copied is the smaller of n and what lies behind the offset: 5 bytes asked for at 6
  // give 2. An offset at or past the end gives 0, also near the top of the 32-bit range.
  const struct {
    uint32_t offset, n;
    int32_t copied;
    const char* bytes;
  } reads[] = {
      {0, 8, 8, "ABCDEFGH"}, {6, 5, 2, "GH"}, {8, 1, 0, ""}, {9, 4, 0, ""},
      {0xFFFFFFFF, 0xFFFFFFFF, 0, ""}, {3, 0, 0, ""},
  };
  for (const auto& r : reads) {
    // Zeroed anew for each row and larger than the block, so the text ends right after the copied
    // bytes and a byte too many would show.
    char buffer[16] = {};
    EXPECT_EQ(block.iRead(r.offset, buffer, r.n), r.copied) << r.offset << "+" << r.n;
    EXPECT_EQ(std::string(buffer), r.bytes) << r.offset << "+" << r.n;
  }
  EXPECT_EQ(block.iWrite(6, "xyz", 3), 2);
  EXPECT_EQ(block.iWrite(0xFFFFFFF0, "xyz", 3), 0);
  char buffer[9] = {};
  block.iRead(0, buffer, 8);
  EXPECT_STREQ(buffer, "ABCDEFxy");
}

TEST_F(MemBlockTest, AddressesAreLimitedToTheSize) {
  EXPECT_EQ(block.pAt(0), block.locked);
  EXPECT_EQ(*block.pAt(3), 'D');
  // An offset past the end gives the address just behind the last byte. It can be compared but not
  // read through.
  EXPECT_EQ(block.pAt(100), block.locked + 8);
}

TEST_F(MemBlockTest, SecondAllocateFailsAndKeepsTheFirst) {
  uint8_t* first = block.locked;
  // A block that holds memory must be freed before it can be allocated again. The refusal leaves
  // address, size, kind and bytes as they were.
  EXPECT_FALSE(block.bAllocate(1000, 1));
  EXPECT_EQ(block.locked, first);
  EXPECT_EQ(block.size, 8u);
  EXPECT_EQ(block.kind, MEM_FIXED);
  char buffer[9] = {};
  EXPECT_EQ(block.iRead(0, buffer, 8), 8);
  EXPECT_STREQ(buffer, "ABCDEFGH");
  block.vFree();
  EXPECT_TRUE(block.bAllocate(1000, 1));
  EXPECT_EQ(block.size, 1000u);
}

TEST_F(FileTest, BlockWithoutMemoryCopiesNothing) {
  // Two ways to get nothing: flags 0 and 8 have none of the low three bits set, so no memory is
  // asked for, while 1 and 4 do ask but the host is told to grant no allocation.
  const struct {
    uint32_t flags;
    int allowedAllocations;
  } cases[] = {{0, -1}, {8, -1}, {1, 0}, {4, 0}};
  for (const auto& c : cases) {
    sh().failAllocationsAfter(c.allowedAllocations);
    MMemBlock block;
    EXPECT_FALSE(block.bAllocate(16, c.flags)) << c.flags;
    EXPECT_EQ(block.kind, MEM_NONE);
    EXPECT_EQ(block.pAt(0), nullptr);
    char buffer[4] = {};
    EXPECT_EQ(block.iRead(0, buffer, 4), 0);
    EXPECT_EQ(block.iWrite(0, buffer, 4), 0);
  }
  // Lifts the limit left by the last row, which would make the next allocation fail.
  sh().failAllocationsAfter(-1);
  MMemBlock block;
  EXPECT_TRUE(block.bAllocate(16, 2));  // any of the low three bits asks for memory
  block.vFree();
  EXPECT_EQ(block.kind, MEM_NONE);
  EXPECT_EQ(block.pAt(0), nullptr);
}

// --- Disk services -------------------------------------------------------------------------

TEST_F(FileTest, FreeBytesSaturateInsteadOfWrapping) {
  const struct {
    uint64_t free;
    uint32_t reported;
  } cases[] = {
      {0, 0},
      {123456789, 123456789},
      {0xFFFFFFFFull, 0xFFFFFFFFu},
      {0x100000000ull, 0xFFFFFFFFu},           // would wrap to 0
      {5'000'000'000ull, 0xFFFFFFFFu},         // would wrap to about 705 MB
      {std::numeric_limits<uint64_t>::max(), 0xFFFFFFFFu},
  };
  // The 64-bit query must give each number unchanged, while the 32-bit one stops at 0xFFFFFFFF.
  // That value therefore means "this much or more".
  for (const auto& c : cases) {
    sh().setFreeBytes(c.free);
    EXPECT_EQ(iDriveFreeBytes64(0), c.free);
    EXPECT_EQ(iDriveFreeBytes(0), c.reported) << c.free;
  }
}

TEST_F(FileTest, DriveTypesAsTheGameCountsThem) {
  using host::DriveType;
  // The place in the list is the drive number. Fixed, CdRom and RamDisk count as 1, Removable as
  // 0, and Unknown, NoRoot and Remote as -1, the same answer as for a number outside the list.
  sh().setDriveTypes({DriveType::Fixed, DriveType::Removable, DriveType::Unknown,
                      DriveType::Fixed, DriveType::CdRom, DriveType::RamDisk, DriveType::NoRoot,
                      DriveType::Remote});
  const int32_t expected[] = {1, 0, -1, 1, 1, 1, -1, -1};
  for (int32_t drive = 0; drive < 8; ++drive) {
    EXPECT_EQ(iDriveType(drive), expected[drive]) << "drive " << drive;
  }
  EXPECT_EQ(iDriveType(-1), -1);
  EXPECT_EQ(iDriveType(27), -1);
  EXPECT_EQ(iCurrentDrive(), 3);
}

}  // namespace
