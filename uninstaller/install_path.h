// The names of the uninstall information file, read as what they are: text from
// outside that decides what is deleted. Every path is taken below one installation
// root, chosen and made canonical once at the start; nothing it names can lead
// out of that root.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/common/rooted_folder.h"

// The installation root: every file and folder the uninstaller removes lies below
// it. Null until bOpenInstallationRoot succeeded.
extern std::unique_ptr<host::RootedFolder> gInstallationRoot;

// Makes `path` canonical and opens it as the installation root. False when it is
// not a folder, or when it is the file system's own root, below which "inside"
// would mean everything.
bool bOpenInstallationRoot(const std::string& path);

// The names below the root that an entry of the information file (UTF-8) leads
// to. A drive prefix is dropped; `\` and `/` separate names; a path from the drive
// ("C:\...", "\...") is taken from the root, which stands in for the drive, and so
// is a relative one; a path of this system ("/...") counts only when it lies below
// `root` (canonical). False, with nothing to remove, for an entry that holds a
// NUL, an empty name, "." or "..", or names the root itself.
bool bSplitInstalledPath(std::string_view entry, std::string_view root, std::vector<std::string>& names);

// A value that must name one thing inside one folder or key (a Start-menu group, a
// shortcut, a registry key): not empty, not "." or "..", without `\`, `/` or NUL.
bool bIsSingleComponent(std::string_view name);
