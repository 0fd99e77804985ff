// The uninstaller's sandbox: a temporary folder holding an installation (the
// root), the scripted host's system folder (key store and programs folder) and
// sentinel files and folders outside the root, with symbolic links inside the
// root that point out. Snapshots taken with lstat (type, mode, inode, size,
// modification time, link target) show whether anything changed that the
// information file did not name.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "host/scripted/scripted_host.h"
#include "uninstaller/uninstaller.h"

namespace zmtest {

struct MPathState {
  mode_t mode = 0;  // type and permissions
  ino_t inode = 0;
  off_t size = 0;
  int64_t mtimeNs = 0;
  std::string target;  // of a link
  bool operator==(const MPathState&) const = default;
};
// Path relative to the sandbox -> its state.
using MSnapshot = std::map<std::string, MPathState>;

class UninstallSandbox : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  host::ScriptedHost& sh();

  // A file (with its folders) below the sandbox, named relative to it.
  void vPutFile(const std::string& relative, const std::string& content = "x");
  void vPutFolder(const std::string& relative);
  // A symbolic link below the sandbox that points at `target` (as given).
  void vPutLink(const std::string& relative, const std::string& target);
  bool bExists(const std::string& relative) const;
  // Writes the information file (bytes as given) into the root.
  void vWriteInfo(const std::string& bytes);
  // Runs the program on the information file, answering its question Yes.
  void vRunUninstaller();

  // Every path of the sandbox outside the root, the sandbox itself included.
  MSnapshot snapshotOutside() const;
  // Every path inside the root but those named in `listed`. A folder's own size
  // and time change with its entries, so only its type, mode and inode count.
  MSnapshot snapshotInside(const std::set<std::string>& listed = {}) const;

  // The texts of the boxes shown so far, in UTF-8.
  std::vector<std::string> boxTexts();
  // How many entries were reported as refused.
  int iBadEntryReports();

  std::filesystem::path base;      // the sandbox
  std::filesystem::path root;      // base/install
  std::filesystem::path system;    // base/system
  std::filesystem::path programs;  // base/system/Programs
  std::string infoPath;
};

// Snapshot differences, one line each, for a failure message.
std::string sSnapshotDifference(const MSnapshot& before, const MSnapshot& after);

// The code page 932 form of a UTF-8 text.
std::string sj932(const std::string& utf8);

}  // namespace zmtest
