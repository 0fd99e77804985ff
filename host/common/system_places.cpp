/*
 * Answers questions about the process and its surroundings, and keeps exclusive flock locks on
 * files. HeldLocks maps a lock's name to an open descriptor, and the lock lasts as long as that
 * descriptor: take stores it, release and the destructor close it. lockFileHeld looks at such a
 * lock from outside, through a descriptor of its own.
 */
#include "host/common/system_places.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "host/common/rooted_folder.h"

namespace host {

std::filesystem::path defaultSystemFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // Only an absolute path counts; an unset, empty or relative value falls through to HOME, which
  // is tested the same way.
  if (data != nullptr && data[0] == '/') return std::filesystem::path(data) / "zanmaru" / "system";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    return std::filesystem::path(home) / ".local" / "share" / "zanmaru" / "system";
  }
  return {};
}

bool runningProgramPath(std::string& path) {
  path.clear();
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || self.empty()) return false;
  path = self.string();
  return true;
}

bool lockFileHeld(const std::filesystem::path& file) {
  // Not following a link and not waiting on anything that is not a plain file.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  // A shared probe: it fails only against the holder's exclusive lock.
  const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);  // drops the probe's own lock with it
  return held;
}

HeldLocks::~HeldLocks() {
  for (const auto& [name, fd] : held_) ::close(fd);
}

bool HeldLocks::take(const std::filesystem::path& folder, const std::string& name) {
  // Opening the file again would make a second, separate lock owner that clashes with this
  // program's own lock, so a name already held returns early.
  if (held_.count(name)) return true;
  if (!RootedFolder::validName(name)) return true;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path file = folder / name;
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return true;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  held_[name] = fd;
  return true;
}

void HeldLocks::release(const std::string& name) {
  auto it = held_.find(name);
  if (it == held_.end()) return;
  ::close(it->second);
  // Only the descriptor and its entry go; the lock file stays on disk.
  held_.erase(it);
}

}  // namespace host
