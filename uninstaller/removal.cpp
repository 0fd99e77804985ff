// The removal of an installation: its keys in the key store, its files and
// folders below the installation root, and its Start-menu group. A removal that
// fails is passed over; an entry that may not be removed was reported when it was
// read and is passed over here without a word.
#include <memory>

#include "host/common/rooted_folder.h"
#include "uninstaller/install_path.h"
#include "uninstaller/uninstall_info.h"
#include "uninstaller/uninstaller.h"

namespace {

void vRemoveListedFile(const std::string& entry, bool folder) {
  if (!gInstallationRoot) return;
  std::vector<std::string> names;
  if (!bSplitInstalledPath(entry, gInstallationRoot->path().string(), names)) return;
  if (folder) {
    gInstallationRoot->removeFolder(names);
  } else {
    gInstallationRoot->removeFile(names);
  }
}

}  // namespace

bool bKeyHasNoSubkeys(host::RegistryRoot root, const std::string& key) {
  host::Host& h = host::get();
  if (!h.registryKeyExists(root, key)) return true;
  std::string name;
  return h.registrySubkey(root, key, 0, name) == host::RegistryEnum::NoMoreItems;
}

void vDeleteAppKeys(host::RegistryRoot root, const std::string& base, const std::string& application,
                    const std::optional<std::string>& version) {
  host::Host& h = host::get();
  const std::string appKey = base + "\\" + application;
  if (version) {
    h.deleteRegistryKey(root, appKey + "\\" + *version);
    if (bKeyHasNoSubkeys(root, appKey)) h.deleteRegistryKey(root, appKey);
  } else {
    h.deleteRegistryKey(root, appKey);
  }
  if (bKeyHasNoSubkeys(root, base)) h.deleteRegistryKey(root, base);
}

void vRemoveRegistryKeys() {
  const MUninstallInfo& info = gUninstallInfo;
  // A name that is not one key would reach a key above or beside the one meant.
  if (info.appRegistry && bIsSingleComponent(*info.appRegistry) &&
      (!info.appVersion || bIsSingleComponent(*info.appVersion))) {
    vDeleteAppKeys(host::RegistryRoot::LocalMachine, kMakerKeyMachine, *info.appRegistry, info.appVersion);
    vDeleteAppKeys(host::RegistryRoot::CurrentUser, kMakerKeyUser, *info.appRegistry, info.appVersion);
  }
  // Without an entry name of its own the Uninstall key itself is left alone.
  if (info.unRegistry && bIsSingleComponent(*info.unRegistry)) {
    host::get().deleteRegistryKey(host::RegistryRoot::LocalMachine,
                                  std::string(kUninstallKey) + "\\" + *info.unRegistry);
  }
}

void vRemoveFiles() {
  const MUninstallInfo& info = gUninstallInfo;
  for (const std::string& file : info.files) vRemoveListedFile(file, false);
  for (const std::string& folder : info.folders) vRemoveListedFile(folder, true);
  if (info.addDir) vRemoveListedFile(*info.addDir, true);
}

void vRemoveMenuItems(const std::optional<std::string>& group, const std::vector<std::string>& shortcuts) {
  if (!group || !bIsSingleComponent(*group)) return;
  host::Host& h = host::get();
  std::string programs;
  if (!h.programsFolder(programs)) return;
  const std::unique_ptr<host::RootedFolder> folder = host::RootedFolder::open(programs);
  if (!folder) return;
  std::string groupPath;
  vJoinPath(groupPath, programs, *group);
  for (const std::string& shortcut : shortcuts) {
    if (!bIsSingleComponent(shortcut)) continue;
    const std::string file = shortcut + kShortcutSuffix;
    if (!folder->removeFile({*group, file})) continue;
    std::string path;
    vJoinPath(path, groupPath, file);
    h.notifyShellChange(host::ShellChange::ItemDeleted, path);
  }
  if (folder->removeFolder({*group})) h.notifyShellChange(host::ShellChange::FolderRemoved, groupPath);
}

void vRemoveInstallation() {
  vRemoveRegistryKeys();
  vRemoveFiles();
  vRemoveMenuItems(gUninstallInfo.menuGroup, gUninstallInfo.menuItems);
}
