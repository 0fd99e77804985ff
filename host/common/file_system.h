// Files under the installation folder, named the way the game names them.
//
// The game writes names with `\` between folders and in whatever letter case the
// programmer typed that day; the files on disk have one case. Every component of a
// name is therefore matched against the folder's entries without regard to ASCII
// letter case (an exact match wins). Names are always taken relative to the root:
// an absolute name, a drive-qualified one or a `..` component is refused, so no
// name can reach outside the installation.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace host {

class FileSystem {
 public:
  explicit FileSystem(std::filesystem::path root);
  ~FileSystem();  // closes every file still open
  FileSystem(const FileSystem&) = delete;
  FileSystem& operator=(const FileSystem&) = delete;

  const std::filesystem::path& root() const { return root_; }

  // Read, Write and ReadWrite open an existing file; Create creates a new file
  // under the name as given, or truncates an existing one found under any case.
  FileHandle open(const std::string& name, FileMode mode);
  bool close(FileHandle file);
  // Bytes moved (fewer than asked only at the end of the file), or -1.
  int64_t read(FileHandle file, void* buffer, int64_t n);
  int64_t write(FileHandle file, const void* buffer, int64_t n);
  // The new position, or -1.
  int64_t seek(FileHandle file, int64_t distance, Seek method);
  bool remove(const std::string& name);
  // fsync of the file; false when the disk reports a failure.
  bool flush(FileHandle file);
  // Renames an existing file inside the root, replacing the target atomically. The
  // target keeps the case of an existing entry of that name, else the name given.
  bool rename(const std::string& from, const std::string& to);
  bool exists(const std::string& name) const;
  size_t openCount() const;

  // Free bytes for an unprivileged user on the root's file system (0 when unknown).
  uint64_t freeBytes() const;

  // The path on disk of an existing file or folder, or nothing when the name is
  // refused or matches nothing.
  std::optional<std::filesystem::path> resolve(const std::string& name) const;

  // The components of a name with `\` and `/` as separators, "." dropped; nothing
  // when the name is empty, absolute, drive-qualified or has a `..` component.
  static std::optional<std::vector<std::string>> split(std::string_view name);
  // Equality with ASCII letters folded; the second byte of a double-byte character
  // is compared as it stands.
  static bool sameName(std::string_view a, std::string_view b);

 private:
  // The entry of `folder` that `component` names, or "" when there is none.
  static std::string findEntry(const std::filesystem::path& folder, const std::string& component);
  // Resolves every component but the last; fills `leaf` with the last one.
  std::optional<std::filesystem::path> resolveFolder(const std::string& name,
                                                     std::string& leaf) const;
  int* slot(FileHandle file);

  std::filesystem::path root_;
  std::vector<int> fds_;  // handle - 1 indexes this; -1 marks a free slot
};

// The drive numbers of the game's disk queries: 0 asks about the current drive;
// the installation counts as drive C (3), a fixed disk. No other drive exists.
constexpr int kInstallationDrive = 3;
DriveType installationDriveType(int drive);

}  // namespace host
