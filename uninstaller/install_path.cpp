#include "uninstaller/install_path.h"

#include <system_error>
#include <filesystem>

std::unique_ptr<host::RootedFolder> gInstallationRoot;

namespace {

bool bIsSeparator(char c) { return c == '\\' || c == '/'; }

bool bIsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Cuts `text` at every separator that `isSeparator` accepts; false when a name is
// empty, "." or "..".
template <typename Separator>
bool bSplitNames(std::string_view text, Separator isSeparator, std::vector<std::string>& names) {
  names.clear();
  if (text.empty()) return true;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !isSeparator(text[i])) continue;
    const std::string_view name = text.substr(start, i - start);
    if (name.empty() || name == "." || name == "..") return false;
    names.emplace_back(name);
    start = i + 1;
  }
  return true;
}

}  // namespace

bool bOpenInstallationRoot(const std::string& path) {
  gInstallationRoot.reset();
  std::error_code ec;
  const std::filesystem::path canonical = std::filesystem::canonical(path, ec);
  if (ec || canonical == canonical.root_path()) return false;
  gInstallationRoot = host::RootedFolder::open(canonical);
  return gInstallationRoot != nullptr;
}

bool bIsSingleComponent(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    if (bIsSeparator(c) || c == '\0') return false;
  }
  return true;
}

bool bSplitInstalledPath(std::string_view entry, std::string_view root, std::vector<std::string>& names) {
  names.clear();
  if (entry.find('\0') != std::string_view::npos) return false;
  std::string_view rest = entry;
  bool fromDrive = false;
  if (rest.size() >= 2 && bIsAsciiLetter(rest[0]) && rest[1] == ':') {
    rest.remove_prefix(2);
    fromDrive = true;
  }
  if (!fromDrive && !rest.empty() && rest.front() == '/') {
    // A path of this system: it must lie below the root, compared name by name so
    // that a neighbour whose name merely begins like the root's is not inside.
    std::vector<std::string> rootNames;
    std::vector<std::string> all;
    if (root.size() < 2 || root.front() != '/') return false;
    if (!bSplitNames(
            root.substr(1), [](char c) { return c == '/'; }, rootNames))
      return false;
    if (!bSplitNames(rest.substr(1), bIsSeparator, all)) return false;
    if (all.size() <= rootNames.size()) return false;
    for (size_t i = 0; i < rootNames.size(); ++i) {
      if (all[i] != rootNames[i]) return false;
    }
    names.assign(all.begin() + static_cast<std::ptrdiff_t>(rootNames.size()), all.end());
    return true;
  }
  // From the drive, or relative: both are taken from the root.
  if (!rest.empty() && bIsSeparator(rest.front())) rest.remove_prefix(1);
  if (!bSplitNames(rest, bIsSeparator, names)) {
    names.clear();
    return false;
  }
  return !names.empty();
}
