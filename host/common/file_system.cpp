/*
 * Finds the game's file names under one root folder on a case-sensitive disk and works on the
 * opened files through small integer handles. A name is split into components, each folder on the
 * way is matched against what the disk holds, and the last component is left to the caller, which
 * may look it up or create it. Open descriptors sit in one shared table; the operations on an open
 * file reach theirs through the same handle check. Failures come back as false, -1, an empty
 * result or the invalid handle.
 */
#include "host/common/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

#include "host/common/iconv_converter.h"

namespace host {
namespace fs = std::filesystem;

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Folds ASCII letters only and ignores the locale; bytes from 0x80 up pass unchanged.
char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool isFolder(const fs::path& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Unlike isFolder, this does not follow links, so a link whose target is gone still counts as an
// entry.
bool existsOnDisk(const fs::path& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

FileSystem::FileSystem(fs::path root) : root_(std::move(root)) {}

FileSystem::~FileSystem() {
  // Slots of files already closed hold -1 and are skipped.
  for (int fd : fds_)
    if (fd >= 0) ::close(fd);
}

// Breaks a name into its components at either kind of slash. For example, "DATA//./A.KDX" gives
// "DATA" and "A.KDX", while a leading slash or a ".." anywhere refuses the whole name. A result is
// never an empty list, which resolveFolder relies on when it takes the last part.
std::optional<std::vector<std::string>> FileSystem::split(std::string_view name) {
  if (name.empty() || isSeparator(name.front())) return std::nullopt;
  std::vector<std::string> parts;
  std::string current;
  auto finish = [&]() -> bool {
    if (current == "..") return false;
    if (!current.empty() && current != ".") parts.push_back(current);
    current.clear();
    return true;
  };
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    // A drive letter has no meaning inside the installation, and a NUL would cut
    // the name short on its way to the system.
    if (c == ':' || c == '\0') return std::nullopt;
    if (isSjisLead(static_cast<unsigned char>(c)) && i + 1 < name.size()) {
      // The second byte of a double-byte character may be 0x5C, which is not a
      // separator there.
      current += c;
      current += name[++i];
      // The test at the top of the loop does not see this second byte, because the index has
      // already moved past it.
      if (name[i] == '\0') return std::nullopt;
      continue;
    }
    if (isSeparator(c)) {
      if (!finish()) return std::nullopt;
    } else {
      current += c;
    }
  }
  if (!finish() || parts.empty()) return std::nullopt;
  return parts;
}

// Double-byte characters must match exactly: their second byte may lie in the range of ASCII
// letters, so folding it would make 0x83 0x41 equal to 0x83 0x61, a different character.
bool FileSystem::sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (isSjisLead(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (foldAscii(a[i]) != foldAscii(b[i])) {
      return false;
    }
  }
  return true;
}

// An exact match wins without listing the folder. An empty string means nothing matched.
std::string FileSystem::findEntry(const fs::path& folder, const std::string& component) {
  if (existsOnDisk(folder / component)) return component;
  // Several entries may differ only in case; take the first in byte order so the
  // choice does not depend on the order the folder happens to list them in.
  std::string best;
  // With an error code, a folder that cannot be listed ends the loop instead of throwing.
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (sameName(entry, component) && (best.empty() || entry < best)) best = std::move(entry);
  }
  return best;
}

// Every component but the last must be an existing folder. The last goes to leaf as the caller
// wrote it, without a look at the disk, so that open and rename can use it for a new file.
std::optional<fs::path> FileSystem::resolveFolder(const std::string& name,
                                                  std::string& leaf) const {
  auto parts = split(name);
  if (!parts) return std::nullopt;
  fs::path folder = root_;
  for (size_t i = 0; i + 1 < parts->size(); ++i) {
    std::string entry = findEntry(folder, (*parts)[i]);
    if (entry.empty()) return std::nullopt;
    folder /= entry;
    if (!isFolder(folder)) return std::nullopt;
  }
  leaf = parts->back();
  return folder;
}

std::optional<fs::path> FileSystem::resolve(const std::string& name) const {
  std::string leaf;
  auto folder = resolveFolder(name, leaf);
  if (!folder) return std::nullopt;
  std::string entry = findEntry(*folder, leaf);
  if (entry.empty()) return std::nullopt;
  return *folder / entry;
}

// Create empties a file that already exists under any case of the name; the other modes need the
// file to be there.
FileHandle FileSystem::open(const std::string& name, FileMode mode) {
  std::string leaf;
  auto folder = resolveFolder(name, leaf);
  if (!folder) return kInvalidFile;
  std::string entry = findEntry(*folder, leaf);
  int flags = O_CLOEXEC;
  switch (mode) {
    case FileMode::Read: flags |= O_RDONLY; break;
    case FileMode::Write: flags |= O_WRONLY; break;
    case FileMode::ReadWrite: flags |= O_RDWR; break;
    case FileMode::Create: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
  }
  if (entry.empty()) {
    if (mode != FileMode::Create) return kInvalidFile;
    entry = leaf;  // a new file keeps the case the game gave it
  }
  int fd = ::open((*folder / entry).c_str(), flags, 0644);
  if (fd < 0) return kInvalidFile;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {  // folders and devices are no files
    ::close(fd);
    return kInvalidFile;
  }
  // The lowest free slot is used again before the table grows, and the handle is the index plus
  // one: with slots {5, -1, 7} the new file gets handle 2. A closed handle's number can therefore
  // later stand for another file.
  for (size_t i = 0; i < fds_.size(); ++i) {
    if (fds_[i] < 0) {
      fds_[i] = fd;
      return static_cast<FileHandle>(i + 1);
    }
  }
  fds_.push_back(fd);
  return static_cast<FileHandle>(fds_.size());
}

// Gives null for a handle out of range or already closed. The pointer leads into the table, so it
// must not be kept across an open, which may move it.
int* FileSystem::slot(FileHandle file) {
  if (file < 1 || static_cast<size_t>(file) > fds_.size()) return nullptr;
  int* fd = &fds_[static_cast<size_t>(file) - 1];
  return *fd >= 0 ? fd : nullptr;
}

// The slot is freed even when the system reports an error, so the handle is finished after either
// result.
bool FileSystem::close(FileHandle file) {
  int* fd = slot(file);
  if (!fd) return false;
  int rc = ::close(*fd);
  *fd = -1;
  return rc == 0;
}

// Repeats short reads, so a count below n means the end of the file was reached. An error gives -1
// even if earlier passes read something, and the file position has then moved.
int64_t FileSystem::read(FileHandle file, void* buffer, int64_t n) {
  int* fd = slot(file);
  if (!fd || n < 0 || (n > 0 && buffer == nullptr)) return -1;
  auto* out = static_cast<uint8_t*>(buffer);
  int64_t done = 0;
  while (done < n) {
    ssize_t got = ::read(*fd, out + done, static_cast<size_t>(n - done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    done += got;
  }
  return done;
}

int64_t FileSystem::write(FileHandle file, const void* buffer, int64_t n) {
  int* fd = slot(file);
  if (!fd || n < 0 || (n > 0 && buffer == nullptr)) return -1;
  const auto* in = static_cast<const uint8_t*>(buffer);
  int64_t done = 0;
  while (done < n) {
    ssize_t put = ::write(*fd, in + done, static_cast<size_t>(n - done));
    if (put < 0 && errno == EINTR) continue;
    // Unlike read, a failure after some bytes went out returns their count, so callers must
    // compare the result with n. Stopping on 0 keeps the loop from running without progress.
    if (put <= 0) return done > 0 ? done : -1;
    done += put;
  }
  return done;
}

int64_t FileSystem::seek(FileHandle file, int64_t distance, Seek method) {
  int* fd = slot(file);
  if (!fd) return -1;
  int whence = method == Seek::Begin ? SEEK_SET : method == Seek::Current ? SEEK_CUR : SEEK_END;
  off_t pos = ::lseek(*fd, static_cast<off_t>(distance), whence);
  return pos < 0 ? -1 : static_cast<int64_t>(pos);
}

bool FileSystem::remove(const std::string& name) {
  auto path = resolve(name);
  if (!path || isFolder(*path)) return false;
  return ::unlink(path->c_str()) == 0;
}

bool FileSystem::flush(FileHandle file) {
  int* fd = slot(file);
  if (!fd) return false;
  int rc;
  do {
    rc = ::fsync(*fd);
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

// An existing target is replaced under the spelling it has on disk: renaming to "save.dat" beside
// "SAVE.DAT" replaces that file instead of adding a second one that differs only in case.
bool FileSystem::rename(const std::string& from, const std::string& to) {
  auto source = resolve(from);
  if (!source || isFolder(*source)) return false;
  std::string leaf;
  auto folder = resolveFolder(to, leaf);
  if (!folder) return false;
  std::string entry = findEntry(*folder, leaf);
  if (entry.empty()) entry = leaf;
  const fs::path target = *folder / entry;
  if (isFolder(target)) return false;
  if (::rename(source->c_str(), target.c_str()) != 0) return false;
  // The new name itself lives in the folder, which is put on the disk too.
  int dir = ::open(folder->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The rename has already happened, so a failure here does not change the result.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool FileSystem::exists(const std::string& name) const {
  auto path = resolve(name);
  return path && !isFolder(*path);
}

size_t FileSystem::openCount() const {
  size_t n = 0;
  for (int fd : fds_) n += fd >= 0;
  return n;
}

// Counts the blocks open to ordinary users. A failed query gives 0, the same as a full disk, and a
// product too large for 64 bits gives the largest value instead of wrapping to a small one.
uint64_t FileSystem::freeBytes() const {
  struct statvfs st;
  if (::statvfs(root_.c_str(), &st) != 0) return 0;
  uint64_t bytes = 0;
  if (__builtin_mul_overflow(static_cast<uint64_t>(st.f_bavail),
                             static_cast<uint64_t>(st.f_frsize), &bytes)) {
    return std::numeric_limits<uint64_t>::max();
  }
  return bytes;
}

DriveType installationDriveType(int drive) {
  return drive == 0 || drive == kInstallationDrive ? DriveType::Fixed : DriveType::NoRoot;
}

}  // namespace host
