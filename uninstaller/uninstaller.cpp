#include "uninstaller/uninstaller.h"

#include "host/text.h"
#include "uninstaller/install_path.h"
#include "uninstaller/uninstall_info.h"

std::string gProgramPath;

namespace {

// Deletes a file of the program's own folder, when that folder lies inside the
// installation root; `path` is a full path of this system.
bool bRemoveOwnFile(const std::string& path, std::vector<std::string>& names) {
  names.clear();
  if (!gInstallationRoot || path.empty() || path.front() != '/') return false;
  if (!bSplitInstalledPath(path, gInstallationRoot->path().string(), names)) return false;
  return gInstallationRoot->removeFile(names);
}

// Everything after the program's own checks: the command line, the reading, the
// question and the removal. The caller releases the lock.
void vRunUninstall(const std::string& commandLine, const MUninstallOptions& options) {
  host::Host& h = host::get();
  if (commandLine.empty()) {
    vUninstallerBox(kTextNoCommandLine);
    return;
  }
  const std::string infoPath = sInformationFilePath(commandLine);
  // The one root, made canonical once: every name of the file is taken below it.
  const std::string root = options.root.empty() ? sFolderOf(infoPath) : options.root;
  if (!bOpenInstallationRoot(root)) {
    vUninstallerBox(std::string(kTextCannotReadBefore) + infoPath + kTextCannotReadAfter);
    return;
  }
  if (!bReadUninstallInfo(infoPath)) return;
  if (!options.yes && !bConfirmUninstall()) {
    vFreeUninstallInfo();
    return;
  }
  h.showProgressNotice(host::utf8ToSjis(kTextCaption), host::utf8ToSjis(kTextRemoving));

  // The installer's self-removal program beside this one is not run here; it goes
  // like any other file of the installation. Missing, it is no failure.
  std::string folder, name, selfRemoval;
  std::vector<std::string> names;
  vSplitPath(folder, name, gProgramPath);
  vJoinPath(selfRemoval, folder, kSelfRemovalProgram);
  bRemoveOwnFile(selfRemoval, names);

  vRemoveInstallation();
  vFreeUninstallInfo();

  // In its place the program removes itself, and then its folder when that is
  // empty, as long as both lie inside the installation.
  if (bRemoveOwnFile(gProgramPath, names) && names.size() > 1) {
    names.pop_back();
    gInstallationRoot->removeFolder(names);
  }
  h.hideProgressNotice();
}

}  // namespace

void vUninstallerBox(std::string_view textUtf8, host::MessageBoxIcon icon, std::string_view captionUtf8) {
  host::get().messageBox(host::utf8ToSjis(captionUtf8), host::utf8ToSjis(textUtf8), host::MessageBoxButtons::Ok, icon);
}

void vApiErrorBox(std::string_view textUtf8) {
  vUninstallerBox(textUtf8, host::MessageBoxIcon::Default, kTextApiErrorCaption);
}

void vReportBadEntry(const std::string& entrySjis) {
  const std::string bad = host::utf8ToSjis(kTextBadFile);
  host::get().messageBox(host::utf8ToSjis(kTextCaption), bad, host::MessageBoxButtons::Ok);
  host::get().messageBox(bad, entrySjis, host::MessageBoxButtons::Ok);
}

bool bConfirmUninstall() {
  const std::string title = gUninstallInfo.title.value_or(std::string());
  const host::MessageBoxAnswer answer =
      host::get().messageBox(host::utf8ToSjis(kTextCaption), host::utf8ToSjis(title + kTextConfirmAfterTitle),
                             host::MessageBoxButtons::YesNo, host::MessageBoxIcon::Warning);
  // A box closed unanswered, or one that could not be shown, is no Yes.
  return answer == host::MessageBoxAnswer::Yes;
}

void vJoinPath(std::string& result, std::string_view folder, std::string_view name) {
  result.assign(folder);
  if (!result.empty() && result.back() != '/') result += '/';
  result.append(name);
}

void vSplitPath(std::string& folder, std::string& name, std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) {
    folder.clear();
    name.assign(path);
    return;
  }
  folder.assign(path.substr(0, slash));
  name.assign(path.substr(slash + 1));
}

std::string sInformationFilePath(const std::string& commandLine) {
  const size_t start = commandLine.find_first_not_of("\t *");
  return start == std::string::npos ? std::string() : commandLine.substr(start);
}

std::string sFolderOf(const std::string& path) {
  std::string folder, name;
  vSplitPath(folder, name, path);
  if (folder.empty()) return path.starts_with('/') ? "/" : ".";
  return folder;
}

int iUninstallMain(const std::string& commandLine, const MUninstallOptions& options) {
  host::Host& h = host::get();
  // The game keeps its lock while it runs; removing its files under it would
  // leave it broken.
  if (h.instanceLockHeld(host::kInstanceLockName)) {
    vUninstallerBox(kTextGameRunning, host::MessageBoxIcon::Error);
    return 0;
  }
  if (!h.programPath(gProgramPath)) {
    vApiErrorBox(kTextOwnPathCall);
    return 0;
  }
  // Another copy is at work already: it has asked, and this one says nothing.
  if (!h.takeSystemLock(kUninstallerLockName)) return 0;
  vRunUninstall(commandLine, options);
  gInstallationRoot.reset();
  h.releaseSystemLock(kUninstallerLockName);
  return 0;
}

void vResetUninstallerForTest() {
  vFreeUninstallInfo();
  gInstallationRoot.reset();
  gProgramPath.clear();
}
