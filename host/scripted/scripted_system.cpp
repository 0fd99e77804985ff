// The scripted host's stand-ins for the system's own places: the key store and the
// programs folder on disk in the system folder (the uninstaller removes real files
// there), the locks and the program's path as the test sets them, and the shell's
// notices and the progress notice logged.
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "host/common/key_store.h"
#include "host/common/system_places.h"
#include "host/scripted/scripted_host.h"

namespace host {
namespace fs = std::filesystem;

void ScriptedHost::setSystemFolder(const fs::path& folder) {
  systemFolder_ = folder;
  keyStore_.reset();
  std::error_code ec;
  fs::create_directories(folder, ec);
}

const fs::path& ScriptedHost::systemFolder() {
  if (systemFolder_.empty()) {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "zanmaru-system-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("cannot create a temporary system folder for the scripted host");
      std::abort();
    }
    systemTemp_ = pattern;
    systemFolder_ = systemTemp_;
  }
  return systemFolder_;
}

KeyStore& ScriptedHost::keyStore() {
  if (!keyStore_) keyStore_ = std::make_unique<KeyStore>(systemFolder() / kKeyStoreFileName);
  return *keyStore_;
}

bool ScriptedHost::instanceLockHeld(const std::string&) { return lockHeld_; }

bool ScriptedHost::takeSystemLock(const std::string&) { return !systemLockHeld_; }

void ScriptedHost::releaseSystemLock(const std::string&) {}

bool ScriptedHost::programPath(std::string& path) {
  path = programPath_;
  return !path.empty();
}

bool ScriptedHost::programsFolder(std::string& path) {
  path = (systemFolder() / kProgramsFolderName).string();
  return true;
}

void ScriptedHost::notifyShellChange(ShellChange change, const std::string& path) {
  shellChanges_.push_back({change, path});
}

bool ScriptedHost::registryKeyExists(RegistryRoot root, const std::string& key) { return keyStore().exists(root, key); }

RegistryEnum ScriptedHost::registrySubkey(RegistryRoot root, const std::string& key, int index, std::string& name) {
  return keyStore().subkey(root, key, index, name);
}

bool ScriptedHost::deleteRegistryKey(RegistryRoot root, const std::string& key) { return keyStore().remove(root, key); }

void ScriptedHost::showProgressNotice(const std::string& captionSjis, const std::string& textSjis) {
  notices_.push_back({true, captionSjis, textSjis});
}

void ScriptedHost::hideProgressNotice() { notices_.push_back({false, {}, {}}); }

}  // namespace host
