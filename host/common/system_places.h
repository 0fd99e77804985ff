// What stands in for the system's own places, which only the uninstaller asks
// for: a folder holding the key store and the Start menu's programs folder, the
// locks that one program of the whole system holds at a time, and the program's
// own path.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace host {

// Inside the system folder.
constexpr const char* kKeyStoreFileName = "registry.txt";
constexpr const char* kProgramsFolderName = "Programs";

// $XDG_DATA_HOME/zanmaru/system, else ~/.local/share/zanmaru/system; empty when
// neither variable is set.
std::filesystem::path defaultSystemFolder();

// The full path of the running program; false when the system cannot tell.
bool runningProgramPath(std::string& path);

// Whether a running program holds the lock file `file`, told without taking the
// lock or making the file. A missing file is held by nobody.
bool lockFileHeld(const std::filesystem::path& file);

// Locks held by this program, each on a file of a folder, until released or the
// program ends (the system drops them with the process, so a crash leaves none).
class HeldLocks {
 public:
  HeldLocks() = default;
  ~HeldLocks();
  HeldLocks(const HeldLocks&) = delete;
  HeldLocks& operator=(const HeldLocks&) = delete;

  // False only when another program holds the lock. A lock file that cannot be
  // made at all lets the program go on: nobody could tell then.
  bool take(const std::filesystem::path& folder, const std::string& name);
  void release(const std::string& name);

 private:
  std::map<std::string, int> held_;
};

}  // namespace host
