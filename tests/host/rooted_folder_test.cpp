// Removals held inside one folder: a name is one entry, a link on the way stops
// the walk, a link at the end goes as itself, and only empty folders go.

#include "host/common/rooted_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "host/scripted/scripted_host.h"

namespace {
namespace fs = std::filesystem;

// The fixture lays out two sibling trees under a temporary base: root, which the RootedFolder is
// opened on, and out, which the removals must leave alone.
class RootedFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(base / "root/Data");
    fs::create_directories(base / "out/folder");
    touch("root/Data/one.kdx");
    touch("root/Data/ONE.KDX.bak");
    touch("out/folder/inner.txt");
    touch("out/file.txt");
    // Both links stand inside root and point into out, so a removal that followed one would show
    // up as a loss there.
    ASSERT_EQ(::symlink((base / "out/folder").c_str(), (base / "root/folder-link").c_str()), 0);
    ASSERT_EQ(::symlink((base / "out/file.txt").c_str(), (base / "root/file-link").c_str()), 0);
    folder = host::RootedFolder::open(base / "root");
    ASSERT_NE(folder, nullptr);
  }
  void touch(const std::string& relative) { std::ofstream(base / relative) << "x"; }
  bool exists(const std::string& relative) const {
    // lstat reports on the link itself, whereas stat would follow it and tell whether the target
    // exists.
    struct stat st;
    return ::lstat((base / relative).c_str(), &st) == 0;
  }

  // Members are built in this order: base takes its value from sandbox, so sandbox must come
  // first. It also outlives folder, which is destroyed before the temporary tree goes.
  host::ScriptedHost sandbox;  // for its temporary folder
  fs::path base = sandbox.root();
  std::unique_ptr<host::RootedFolder> folder;
};

TEST_F(RootedFolderTest, RefusesNamesThatAreNotOneEntry) {
  // In turn: no name, an empty one, a parent step, a parent step with more behind it, a dot, a
  // separator inside one name, and an embedded NUL. The explicit length of 5 keeps the NUL and the
  // "ta" after it; built from the plain literal, the string would end at "Da".
  const std::vector<std::vector<std::string>> refused = {
      {}, {""}, {".."}, {"..", "out", "file.txt"}, {"Data", "."}, {"Data/one.kdx"}, {std::string("Da\0ta", 5)}};
  for (const auto& names : refused) {
    EXPECT_FALSE(folder->removeFile(names));
    EXPECT_FALSE(folder->removeFolder(names));
  }
  EXPECT_TRUE(exists("out/file.txt"));
  EXPECT_TRUE(exists("root/Data/one.kdx"));
}

TEST_F(RootedFolderTest, ALinkStopsTheWalkAndGoesAsItselfAtTheEnd) {
  EXPECT_FALSE(folder->removeFile({"folder-link", "inner.txt"}));
  EXPECT_FALSE(folder->removeFolder({"folder-link"}));
  EXPECT_TRUE(exists("out/folder/inner.txt"));
  EXPECT_TRUE(exists("root/folder-link"));
  EXPECT_TRUE(folder->removeFile({"file-link"}));
  EXPECT_FALSE(exists("root/file-link"));
  EXPECT_TRUE(exists("out/file.txt"));
}

TEST_F(RootedFolderTest, NamesMatchInAnyCaseAndOnlyEmptyFoldersGo) {
  EXPECT_FALSE(folder->removeFile({"Data"}));    // a folder is no file
  EXPECT_FALSE(folder->removeFolder({"data"}));  // not empty
  EXPECT_TRUE(folder->removeFile({"DATA", "One.Kdx"}));
  EXPECT_FALSE(exists("root/Data/one.kdx"));
  EXPECT_TRUE(exists("root/Data/ONE.KDX.bak"));
  EXPECT_FALSE(folder->removeFile({"Data", "one.kdx"}));  // gone already
  EXPECT_TRUE(folder->removeFile({"Data", "one.kdx.BAK"}));
  EXPECT_TRUE(folder->removeFolder({"data"}));
  EXPECT_FALSE(exists("root/Data"));
}

}  // namespace
