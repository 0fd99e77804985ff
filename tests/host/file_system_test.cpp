/*
 * Checks host::FileSystem against a real temporary folder, which the fixture fills afresh before
 * each of its tests. The tests go in through handles and names with backslashes, odd letter case
 * or forbidden parts, then look at the disk with std::filesystem and plain streams, so the class
 * is not its own witness. Refusals show as kInvalidFile, -1 or false, and several tests also check
 * that a refused call left the files alone.
 */
#include "host/common/file_system.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/scripted/scripted_host.h"

namespace {
namespace fs = std::filesystem;
using host::FileMode;
using host::FileSystem;
using host::kInvalidFile;

// An installation folder with a file and a subfolder in the cases the data disc has.
class FileSystemTest : public ::testing::Test {
 protected:
  // The folders come first, since an ofstream makes no missing folder and write() would fail
  // without a word. Music stays empty and serves as the folder that remove and rename must refuse.
  void SetUp() override {
    fs::create_directories(root() / "Save");
    fs::create_directories(root() / "Music");
    write("GRPPAL.KDX", "palette");
    write("Save/SaveDa01.kdx", "slot one");
  }

  const fs::path& root() const { return owner_.root(); }

  // Truncates what is there and takes the name in its exact case, past files_. The temporary
  // stream closes at the end of the statement, so the bytes are written out before the next call.
  void write(const fs::path& name, const std::string& text) {
    std::ofstream(root() / name, std::ios::binary) << text;
  }
  std::string contents(const fs::path& name) {
    std::ifstream in(root() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // One read from the current position, so at most 64 bytes: "palette" gives n = 7 and the text
  // shrinks from 64 to 7. The clamp to 0 keeps a failed read's -1 from becoming a huge size in
  // resize.
  std::string readAll(host::FileHandle file) {
    std::string text(64, '\0');
    int64_t n = files_.read(file, text.data(), static_cast<int64_t>(text.size()));
    EXPECT_GE(n, 0);
    text.resize(static_cast<size_t>(std::max<int64_t>(n, 0)));
    return text;
  }

  host::ScriptedHost owner_;  // only for its temporary folder
  // Declared after owner_, because its initialiser asks owner_ for the root.
  FileSystem files_{owner_.root()};
};

TEST_F(FileSystemTest, MatchesEveryComponentWithoutRegardToCase) {
  for (const char* name : {"GRPPAL.KDX", "grppal.kdx", "GrpPal.Kdx", "save\\SAVEDA01.KDX",
                           "SAVE/saveda01.KDX", ".\\Save\\\\SaveDa01.kdx"}) {
    SCOPED_TRACE(name);
    host::FileHandle file = files_.open(name, FileMode::Read);
    ASSERT_NE(file, kInvalidFile);
    EXPECT_FALSE(readAll(file).empty());
    EXPECT_TRUE(files_.close(file));
    EXPECT_TRUE(files_.exists(name));
  }
}

TEST_F(FileSystemTest, RefusesNamesThatWouldLeaveTheRoot) {
  // A real file beside the root, so that a name escaping by `..` would find it.
  const std::string outside = root().filename().string() + "-outside.txt";
  write("../" + outside, "not ours");
  // "Save/../GRPPAL.KDX" would end inside the root and is refused all the same. The explicit
  // length 13 keeps the zero byte and ".x" in the last name; without it the string would stop at
  // the real GRPPAL.KDX.
  const std::vector<std::string> names = {
      "", "..\\" + outside, "Save\\..\\..\\" + outside, "Save/../GRPPAL.KDX",
      "/etc/passwd", "\\GRPPAL.KDX", "C:GRPPAL.KDX", "C:\\GRPPAL.KDX",
      "Save",  // a folder is no file
      std::string("GRPPAL.KDX\0.x", 13)};
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(files_.open(name, FileMode::Read), kInvalidFile);
    // Create and remove are tried as well because they could do harm: had either got through, the
    // file whose contents are compared below would be emptied or gone.
    EXPECT_EQ(files_.open(name, FileMode::Create), kInvalidFile);
    EXPECT_FALSE(files_.remove(name));
    EXPECT_FALSE(files_.exists(name));
  }
  EXPECT_EQ(contents("../" + outside), "not ours");
  fs::remove(root() / ".." / outside);
  EXPECT_EQ(files_.openCount(), 0u);
}

TEST_F(FileSystemTest, CreateTruncatesAnExistingFileFoundUnderAnotherCase) {
  host::FileHandle file = files_.open("SAVE\\SAVEDA01.KDX", FileMode::Create);
  ASSERT_NE(file, kInvalidFile);
  EXPECT_EQ(files_.write(file, "new", 3), 3);
  EXPECT_TRUE(files_.close(file));
  // "slot one" is longer than "new", so without truncation the file would read "newt one".
  EXPECT_EQ(contents("Save/SaveDa01.kdx"), "new");
  // No second file under the new spelling.
  std::vector<std::string> entries;
  for (const auto& entry : fs::directory_iterator(root() / "Save"))
    entries.push_back(entry.path().filename().string());
  EXPECT_EQ(entries, std::vector<std::string>{"SaveDa01.kdx"});
}

TEST_F(FileSystemTest, CreateMakesANewFileUnderTheCaseGiven) {
  host::FileHandle file = files_.open("save\\SaveName.KDX", FileMode::Create);
  ASSERT_NE(file, kInvalidFile);
  EXPECT_TRUE(files_.close(file));
  // The folder part is matched to Save; only the last component, which has no match, keeps the
  // spelling given.
  EXPECT_TRUE(fs::exists(root() / "Save/SaveName.KDX"));
  // A missing folder is not created, and Write and ReadWrite need an existing file.
  EXPECT_EQ(files_.open("NoSuch\\X.KDX", FileMode::Create), kInvalidFile);
  EXPECT_EQ(files_.open("NEW.KDX", FileMode::Write), kInvalidFile);
  EXPECT_EQ(files_.open("NEW.KDX", FileMode::ReadWrite), kInvalidFile);
  EXPECT_FALSE(fs::exists(root() / "NEW.KDX"));
}

TEST_F(FileSystemTest, ExactCaseWinsAmongNamesDifferingOnlyInCase) {
  write("a.txt", "lower");
  write("A.TXT", "upper");
  host::FileHandle file = files_.open("A.TXT", FileMode::Read);
  EXPECT_EQ(readAll(file), "upper");
  files_.close(file);
  file = files_.open("A.txt", FileMode::Read);  // no exact match: the first in byte order
  EXPECT_EQ(readAll(file), "upper");
  files_.close(file);
}

TEST_F(FileSystemTest, DoubleByteNamesKeepTheirSecondByte) {
  // "ソ" is 0x83 0x5C in code page 932: its second byte must not split the name.
  const std::string name = "\x83\x5c.dat";
  // 0x5C is also the backslash. Taken as a separator it would ask for a folder that does not
  // exist, and Create makes no folders.
  host::FileHandle file = files_.open(name, FileMode::Create);
  ASSERT_NE(file, kInvalidFile);
  files_.close(file);
  EXPECT_TRUE(fs::exists(root() / name));
  EXPECT_TRUE(files_.exists(name));
}

TEST_F(FileSystemTest, ReadsWritesAndSeeksWithSixtyFourBitPositions) {
  host::FileHandle file = files_.open("GRPPAL.KDX", FileMode::ReadWrite);
  ASSERT_NE(file, kInvalidFile);
  EXPECT_EQ(files_.seek(file, 0, host::Seek::End), 7);
  EXPECT_EQ(files_.seek(file, 3, host::Seek::Begin), 3);
  EXPECT_EQ(files_.write(file, "ETT", 3), 3);
  // The write moved the position from 3 to 6, so six back is the start and the read sees the whole
  // file.
  EXPECT_EQ(files_.seek(file, -6, host::Seek::Current), 0);
  EXPECT_EQ(readAll(file), "palETTe");
  EXPECT_EQ(files_.read(file, nullptr, 0), 0);
  EXPECT_EQ(files_.seek(file, -1, host::Seek::Begin), -1);
  // The low 32 bits of 5 << 32 are all zero, so a position cut to 32 bits would come back as 0.
  const int64_t far = int64_t{5} << 32;  // beyond what 32 bits can say
  EXPECT_EQ(files_.seek(file, far, host::Seek::Begin), far);
  EXPECT_TRUE(files_.close(file));
  // A closed handle or one never given out is refused everywhere.
  char c;
  EXPECT_FALSE(files_.close(file));
  EXPECT_EQ(files_.read(file, &c, 1), -1);
  EXPECT_EQ(files_.write(99, &c, 1), -1);
  EXPECT_EQ(files_.seek(-1, 0, host::Seek::Begin), -1);
}

TEST_F(FileSystemTest, ReadOnlyHandleRefusesWrites) {
  host::FileHandle file = files_.open("GRPPAL.KDX", FileMode::Read);
  EXPECT_EQ(files_.write(file, "x", 1), -1);
  files_.close(file);
  EXPECT_EQ(contents("GRPPAL.KDX"), "palette");
}

TEST_F(FileSystemTest, HandlesAreReusedAfterClosing) {
  host::FileHandle a = files_.open("GRPPAL.KDX", FileMode::Read);
  host::FileHandle b = files_.open("GRPPAL.KDX", FileMode::Read);
  EXPECT_NE(a, b);
  EXPECT_GT(a, 0);
  files_.close(a);
  // Handle a now names another file, so a caller must forget a handle once it is closed.
  EXPECT_EQ(files_.open("save\\saveda01.kdx", FileMode::Read), a);
  EXPECT_EQ(files_.openCount(), 2u);
}

TEST_F(FileSystemTest, DeletesFilesButNotFolders) {
  EXPECT_TRUE(files_.remove("save\\SAVEDA01.KDX"));
  EXPECT_FALSE(fs::exists(root() / "Save/SaveDa01.kdx"));
  EXPECT_FALSE(files_.remove("save\\SAVEDA01.KDX"));
  EXPECT_FALSE(files_.remove("MUSIC"));
  EXPECT_TRUE(fs::is_directory(root() / "Music"));
}

TEST_F(FileSystemTest, RenameReplacesTheTargetUnderItsOwnCase) {
  write("Save/SaveDa01.kdx.NEW", "slot one again");
  EXPECT_TRUE(files_.rename("save\\saveda01.kdx.new", "SAVE\\SAVEDA01.KDX"));
  EXPECT_EQ(contents("Save/SaveDa01.kdx"), "slot one again");
  EXPECT_FALSE(fs::exists(root() / "Save/SaveDa01.kdx.NEW"));
  // A new target keeps the name as given; a missing source, a folder or a name
  // outside the root are refused and change nothing.
  EXPECT_TRUE(files_.rename("GRPPAL.KDX", "Save\\Copy.KDX"));
  EXPECT_EQ(contents("Save/Copy.KDX"), "palette");
  // GRPPAL.KDX has just been renamed away, so this source is missing. The next three refuse a
  // folder as source, a target outside the root and a folder as target.
  EXPECT_FALSE(files_.rename("GRPPAL.KDX", "Save\\Other.KDX"));
  EXPECT_FALSE(files_.rename("Music", "Tunes"));
  EXPECT_FALSE(files_.rename("Save\\Copy.KDX", "..\\escaped.KDX"));
  EXPECT_FALSE(files_.rename("Save\\Copy.KDX", "Music"));
  EXPECT_EQ(contents("Save/Copy.KDX"), "palette");
  EXPECT_TRUE(fs::is_directory(root() / "Music"));
}

TEST_F(FileSystemTest, FlushTakesOnlyOpenFiles) {
  host::FileHandle file = files_.open("GRPPAL.KDX", FileMode::ReadWrite);
  ASSERT_NE(file, kInvalidFile);
  EXPECT_EQ(files_.write(file, "P", 1), 1);
  EXPECT_TRUE(files_.flush(file));
  EXPECT_TRUE(files_.close(file));
  EXPECT_FALSE(files_.flush(file));
  EXPECT_EQ(contents("GRPPAL.KDX"), "Palette");
}

TEST(FileSystemDrives, TheInstallationIsTheOnlyDrive) {
  EXPECT_EQ(host::installationDriveType(0), host::DriveType::Fixed);
  EXPECT_EQ(host::installationDriveType(3), host::DriveType::Fixed);
  for (int drive : {1, 2, 4, 26}) {
    EXPECT_EQ(host::installationDriveType(drive), host::DriveType::NoRoot);
  }
  FileSystem files(fs::temp_directory_path());
  EXPECT_GT(files.freeBytes(), 0u);
}

}  // namespace
