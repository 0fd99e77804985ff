#include "host/common/rooted_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace host {
namespace {

constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Bytes of 0x80 and above (every byte of a UTF-8 sequence) are compared as they are.
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (foldAscii(a[i]) != foldAscii(b[i])) return false;
  }
  return true;
}

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = other.fd_;
      other.fd_ = -1;
    }
    return *this;
  }
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// The entry of the folder `dir` that `name` stands for, or "" when none does.
// Several entries may differ only in case; the first in byte order is taken so the
// choice does not depend on the order the folder lists them in.
std::string findEntry(int dir, const std::string& name) {
  struct stat st;
  if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return name;
  const int listing = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return {};
  DIR* folder = ::fdopendir(listing);
  if (folder == nullptr) {
    ::close(listing);
    return {};
  }
  std::string best;
  while (const dirent* e = ::readdir(folder)) {
    const std::string_view entry = e->d_name;
    if (entry == "." || entry == "..") continue;
    if (sameName(entry, name) && (best.empty() || entry < best)) best = entry;
  }
  ::closedir(folder);
  return best;
}

}  // namespace

RootedFolder::RootedFolder(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}

RootedFolder::~RootedFolder() { ::close(fd_); }

std::unique_ptr<RootedFolder> RootedFolder::open(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  return std::unique_ptr<RootedFolder>(new RootedFolder(fd, path));
}

bool RootedFolder::validName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

int RootedFolder::openParent(const std::vector<std::string>& names, std::string& entry) const {
  entry.clear();
  if (names.empty()) return -1;
  for (const std::string& name : names) {
    if (!validName(name)) return -1;
  }
  Fd dir(::fcntl(fd_, F_DUPFD_CLOEXEC, 0));
  if (dir.get() < 0) return -1;
  for (size_t i = 0; i + 1 < names.size(); ++i) {
    const std::string step = findEntry(dir.get(), names[i]);
    if (step.empty()) return -1;
    // O_NOFOLLOW refuses a link, O_DIRECTORY anything but a folder.
    Fd next(::openat(dir.get(), step.c_str(), kDirectoryFlags));
    if (next.get() < 0) return -1;
    dir = std::move(next);
  }
  entry = findEntry(dir.get(), names.back());
  return dir.release();
}

bool RootedFolder::removeFile(const std::vector<std::string>& names) const {
  std::string entry;
  Fd dir(openParent(names, entry));
  if (dir.get() < 0 || entry.empty()) return false;
  struct stat st;
  if (::fstatat(dir.get(), entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode)) return false;
  return ::unlinkat(dir.get(), entry.c_str(), 0) == 0;
}

bool RootedFolder::removeFolder(const std::vector<std::string>& names) const {
  std::string entry;
  Fd dir(openParent(names, entry));
  if (dir.get() < 0 || entry.empty()) return false;
  // The system removes only an empty folder this way, and refuses a link.
  return ::unlinkat(dir.get(), entry.c_str(), AT_REMOVEDIR) == 0;
}

}  // namespace host
