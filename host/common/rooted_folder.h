// A folder that removals are held inside: the uninstaller's installation root and
// the Start menu's programs folder.
//
// The folder is opened once, and everything below it is reached from that handle
// one name at a time, each folder on the way opened without following a symbolic
// link. Whatever a name says, and whatever links the folder holds, nothing outside
// it can be reached: a link on the way stops the walk, and a link at the end is
// removed as the link itself. Names are matched without regard to ASCII letter
// case (an exact match wins), as the installation's files are.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class RootedFolder {
 public:
  // Null when `path` is not a folder that can be opened. Links on the way to the
  // folder itself are followed: the caller chose it.
  static std::unique_ptr<RootedFolder> open(const std::filesystem::path& path);
  ~RootedFolder();
  RootedFolder(const RootedFolder&) = delete;
  RootedFolder& operator=(const RootedFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Removes what the names lead to when it is not a folder: a file, or a symbolic
  // link (never what it points at). False when a name is refused, a step on the
  // way is not a folder, or the entry is missing or a folder.
  bool removeFile(const std::vector<std::string>& names) const;
  // Removes the folder the names lead to when it is empty; a link stays.
  bool removeFolder(const std::vector<std::string>& names) const;

  // A name that stands for one entry of one folder: not empty, not "." or "..",
  // without '/' or NUL.
  static bool validName(std::string_view name);

 private:
  RootedFolder(int fd, std::filesystem::path path);
  // A new handle on the folder that holds the last name (-1 when there is none),
  // and that entry's name as it is on disk (empty when missing).
  int openParent(const std::vector<std::string>& names, std::string& entry) const;

  int fd_;
  std::filesystem::path path_;
};

}  // namespace host
