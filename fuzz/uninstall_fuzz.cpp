// The uninstaller's reader of the uninstall information file on arbitrary files:
// the input is the file. It decides what is deleted, so whatever the reader keeps
// must be safe to act on: every file and folder (and the added folder) leads below
// the installation root through names that are neither empty, "." nor "..", every
// shortcut is one name, no list holds more than its entries, and every text kept is
// UTF-8 that goes back to code page 932 unchanged. Nothing is removed here. The
// target links the uninstaller's library and the host, not the game.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/scripted/scripted_host.h"
#include "host/text.h"
#include "uninstaller/install_path.h"
#include "uninstaller/uninstall_info.h"
#include "uninstaller/uninstaller.h"

namespace {

void vCheck(bool condition) {
  if (!condition) __builtin_trap();
}

// The installation root, a folder of its own for the whole run, removed at the end.
const std::filesystem::path& rRoot() {
  static const std::filesystem::path root = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "zanmaru-uninstall-fuzz-XXXXXX").string();
    vCheck(::mkdtemp(pattern.data()) != nullptr);
    return std::filesystem::canonical(pattern);
  }();
  // Registered once the path stands, so that it runs before the path is destroyed.
  static const bool removedAtExit = [] {
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(root, ignored);
    });
    return true;
  }();
  (void)removedAtExit;
  return root;
}

void vCheckText(const std::string& utf8) {
  std::string back;
  vCheck(host::sjisToUtf8Exact(host::utf8ToSjis(utf8), back) && back == utf8);
}

void vCheckText(const std::optional<std::string>& utf8) {
  if (utf8) vCheckText(*utf8);
}

void vCheckPath(const std::string& entry) {
  vCheckText(entry);
  std::vector<std::string> names;
  vCheck(bSplitInstalledPath(entry, rRoot().string(), names) && !names.empty());
  for (const std::string& name : names) vCheck(bIsSingleComponent(name));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::filesystem::path& root = rRoot();
  // A host of its own for each input: the boxes it records do not pile up.
  host::install(std::make_unique<host::ScriptedHost>(root));
  vResetUninstallerForTest();
  vCheck(bOpenInstallationRoot(root.string()));
  const std::filesystem::path info = root / "UNVEXA.INF";
  {
    // Made anew rather than cut short (see fuzz/fuzz_support.h).
    std::error_code ignored;
    std::filesystem::remove(info, ignored);
    std::ofstream out(info, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  vCheck(bReadUninstallInfo(info.string()));

  const MUninstallInfo& read = gUninstallInfo;
  vCheck(read.files.size() <= kUninstallListMax && read.folders.size() <= kUninstallListMax &&
         read.menuItems.size() <= kUninstallListMax);
  for (const std::string& file : read.files) vCheckPath(file);
  for (const std::string& folder : read.folders) vCheckPath(folder);
  if (read.addDir) vCheckPath(*read.addDir);
  for (const std::string& item : read.menuItems) {
    vCheckText(item);
    vCheck(bIsSingleComponent(item));
  }
  vCheckText(read.title);
  vCheckText(read.menuGroup);
  vCheckText(read.unRegistry);
  vCheckText(read.appRegistry);
  vCheckText(read.appVersion);
  vResetUninstallerForTest();
  return 0;
}
