// The key store: what stands in for the system registry, kept in one small text
// file. Nothing of the game reads it; the uninstaller deletes the keys its
// installer made.
//
// Each key takes one line, its full path with the root's name first and `\`
// between the names ("HKEY_LOCAL_MACHINE\SOFTWARE\VEXA"); its values follow on
// lines of their own, each a tab, the value's name, a tab and the value. Names are
// compared without regard to ASCII letter case, as the system compares them. Every
// key above a listed key exists too. A change is written to a new file that then
// replaces the old one, so a store is never left half written.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

namespace host {

class KeyStore {
 public:
  explicit KeyStore(std::filesystem::path file);

  const std::filesystem::path& file() const { return file_; }

  // An empty key is the root itself, which always exists.
  bool exists(RegistryRoot root, std::string_view key) const;
  // Failed when the key does not exist or the store cannot be read.
  RegistryEnum subkey(RegistryRoot root, std::string_view key, int index, std::string& name) const;
  // Deletes a key with its values. A root, a missing key and a key that still has
  // sub-keys stay (false).
  bool remove(RegistryRoot root, std::string_view key);
  // Makes the key and every missing key above it.
  bool create(RegistryRoot root, std::string_view key);
  // Sets a value of an existing key (made when missing).
  bool setValue(RegistryRoot root, std::string_view key, const std::string& name, const std::string& value);
  std::optional<std::string> value(RegistryRoot root, std::string_view key, const std::string& name) const;

  // The names of a key path, or nothing when a name is empty or holds a character
  // the file cannot keep (tab, line end, NUL).
  static std::optional<std::vector<std::string>> splitKey(std::string_view key);

 private:
  struct Key {
    std::vector<std::string> path;  // the root's name first
    std::vector<std::pair<std::string, std::string>> values;
  };
  // False when the file exists but cannot be read; a missing file is an empty store.
  bool load(std::vector<Key>& keys) const;
  bool save(const std::vector<Key>& keys) const;
  static std::optional<std::vector<std::string>> fullPath(RegistryRoot root, std::string_view key);
  static size_t find(const std::vector<Key>& keys, const std::vector<std::string>& path);

  std::filesystem::path file_;
};

}  // namespace host
