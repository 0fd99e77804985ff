/*
 * Builds a throwaway installation for each test, runs the uninstaller on it against the scripted
 * host, and compares the file system before and after. SetUp installs the host, resets the
 * uninstaller and plants bystander files; a test can then add files, write the information file
 * and take a snapshot on either side of the run. Helpers and snapshot keys both name paths
 * relative to base, so a name given to vPutFile is also a key. An empty string from
 * sSnapshotDifference means the two snapshots are equal.
 */
#include "tests/uninstaller/sandbox.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "host/common/key_store.h"
#include "host/text.h"

namespace zmtest {
namespace fs = std::filesystem;

namespace {

// A path that lstat cannot read gives the default state, with mode 0. For a folder without
// folderTimes, size and time stay 0, so removing a listed file does not make its folder look
// changed.
MPathState stateOf(const fs::path& path, bool folderTimes) {
  struct stat st;
  MPathState state;
  if (::lstat(path.c_str(), &st) != 0) return state;
  state.mode = st.st_mode;
  state.inode = st.st_ino;
  if (!S_ISDIR(st.st_mode) || folderTimes) {
    state.size = st.st_size;
    // The seconds are widened to 64 bits before the multiplication; 2 s and 5 ns give 2000000005.
    state.mtimeNs = int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
  }
  if (S_ISLNK(st.st_mode)) {
    std::error_code ec;
    state.target = fs::read_symlink(path, ec).string();
  }
  return state;
}

// Compares whole path components, not characters: base/install2 is not below base/install, while
// base/install itself counts as below.
bool bIsBelow(const fs::path& path, const fs::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (p == path.end() || *p != *f) return false;
  }
  return true;
}

}  // namespace

void UninstallSandbox::SetUp() {
  std::string pattern = (fs::temp_directory_path() / "zanmaru-unvexa-XXXXXX").string();
  // mkdtemp replaces the Xs in place, so pattern holds the real folder name afterwards.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  base = fs::canonical(pattern);
  root = base / "install";
  system = base / "system";
  programs = system / "Programs";
  infoPath = (root / "UNVEXA.INF").string();
  fs::create_directories(root);
  fs::create_directories(programs);
  auto host = std::make_unique<host::ScriptedHost>(root);
  host->setSystemFolder(system);
  host::install(std::move(host));
  vResetUninstallerForTest();

  // Outside the root: sentinels, a folder a link points into, a neighbour whose
  // name begins like the root's, and files beside the programs folder.
  vPutFile("outside/sentinel.txt", "sentinel");
  vPutFile("outside/folder/inner.txt", "inner");
  vPutFile("install2/file.txt");
  vPutFile("system/x.lnk");
  vPutFile("system/Programs/x.lnk");
  // Inside, unlisted unless a test lists them.
  vPutFile("install/keep.txt");
  vPutFile("install/a/b");
  vPutFile("install/sentinel-inside.txt");
  vPutFile("install/canary.txt");
  vPutFile("install/bad? .txt");  // what a lax converter would make of invalid bytes
  vPutFile("install/bad?.txt");
  // The targets are absolute because a relative one would be resolved from install, the link's own
  // folder.
  vPutLink("install/link-to-sentinel", (base / "outside/sentinel.txt").string());
  vPutLink("install/link-to-folder", (base / "outside/folder").string());
}

void UninstallSandbox::TearDown() {
  // The uninstaller is reset while the scripted host is still installed, as in SetUp.
  vResetUninstallerForTest();
  host::uninstall();
  std::error_code ec;
  fs::remove_all(base, ec);  // removes links, never what they point at
}

host::ScriptedHost& UninstallSandbox::sh() { return host::scripted(); }

void UninstallSandbox::vPutFile(const std::string& relative, const std::string& content) {
  const fs::path path = base / relative;
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

void UninstallSandbox::vPutFolder(const std::string& relative) { fs::create_directories(base / relative); }

void UninstallSandbox::vPutLink(const std::string& relative, const std::string& target) {
  const fs::path path = base / relative;
  fs::create_directories(path.parent_path());
  ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0) << relative;
}

// lstat looks at the link itself, so a link whose target is gone still exists here.
bool UninstallSandbox::bExists(const std::string& relative) const {
  struct stat st;
  return ::lstat((base / relative).c_str(), &st) == 0;
}

void UninstallSandbox::vWriteInfo(const std::string& bytes) { std::ofstream(infoPath, std::ios::binary) << bytes; }

void UninstallSandbox::vRunUninstaller() {
  MUninstallOptions options;
  options.yes = true;
  EXPECT_EQ(iUninstallMain(infoPath, options), 0);
}

MSnapshot UninstallSandbox::snapshotOutside() const {
  MSnapshot shot;
  shot["."] = stateOf(base, true);
  for (auto it = fs::recursive_directory_iterator(base); it != fs::recursive_directory_iterator(); ++it) {
    if (bIsBelow(it->path(), root)) {
      // The walk does not descend into the root and gives it no entry, but removing the root would
      // still show as a changed time on the sandbox folder.
      if (it->path() == root) it.disable_recursion_pending();
      continue;
    }
    shot[it->path().lexically_relative(base).string()] = stateOf(it->path(), true);
  }
  return shot;
}

// Names in listed start with install/, as the keys do. Leaving out a folder does not leave out its
// contents, and install itself is recorded even when listed.
MSnapshot UninstallSandbox::snapshotInside(const std::set<std::string>& listed) const {
  MSnapshot shot;
  shot["install"] = stateOf(root, false);
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().lexically_relative(base).string();
    if (!listed.count(name)) shot[name] = stateOf(it->path(), false);
  }
  return shot;
}

std::vector<std::string> UninstallSandbox::boxTexts() {
  std::vector<std::string> texts;
  for (const auto& box : sh().messageBoxes()) texts.push_back(host::sjisToUtf8(box.text));
  return texts;
}

int UninstallSandbox::iBadEntryReports() {
  int n = 0;
  const std::string bad = host::utf8ToSjis(kTextBadFile);
  for (const auto& box : sh().messageBoxes()) n += box.caption == bad;
  return n;
}

// A renamed file gives two lines, gone for the old path and new for the other.
std::string sSnapshotDifference(const MSnapshot& before, const MSnapshot& after) {
  std::ostringstream out;
  for (const auto& [path, state] : before) {
    auto it = after.find(path);
    if (it == after.end()) {
      out << "gone: " << path << "\n";
    } else if (!(it->second == state)) {
      out << "changed: " << path << "\n";
    }
  }
  for (const auto& [path, state] : after) {
    if (!before.count(path)) out << "new: " << path << "\n";
  }
  return out.str();
}

std::string sj932(const std::string& utf8) { return host::utf8ToSjis(utf8); }

}  // namespace zmtest
