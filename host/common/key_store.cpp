/*
 * Keeps registry-like keys and values in a text file that is read in full for nearly every
 * operation. No contents are held between calls: a method builds the full path with fullPath,
 * loads the list of keys, searches it linearly and, if it changed something, writes the whole list
 * back with save. The checks on names and values matter because tabs and line ends are the file's
 * only structure.
 */
#include "host/common/key_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

namespace host {
namespace {

// Means both "not found" and "no current key"; it has to be tested for before it is used as an
// index.
constexpr size_t kNone = static_cast<size_t>(-1);

const char* rootName(RegistryRoot root) {
  return root == RegistryRoot::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (foldAscii(a[i]) != foldAscii(b[i])) return false;
  }
  return true;
}

bool samePath(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!sameName(a[i], b[i])) return false;
  }
  return true;
}

// Whether `inner` lies below `outer` (and is not `outer` itself).
bool below(const std::vector<std::string>& inner, const std::vector<std::string>& outer) {
  if (inner.size() <= outer.size()) return false;
  for (size_t i = 0; i < outer.size(); ++i) {
    if (!sameName(inner[i], outer[i])) return false;
  }
  return true;
}

// Empty text passes, so a value may be empty; splitKey refuses empty key names itself.
bool storable(std::string_view text) {
  for (char c : text) {
    if (c == '\t' || c == '\n' || c == '\r' || c == '\0') return false;
  }
  return true;
}

std::string joinPath(const std::vector<std::string>& path) {
  std::string out;
  for (const std::string& name : path) {
    if (!out.empty()) out += '\\';
    out += name;
  }
  return out;
}

}  // namespace

KeyStore::KeyStore(std::filesystem::path file) : file_(std::move(file)) {}

std::optional<std::vector<std::string>> KeyStore::splitKey(std::string_view key) {
  std::vector<std::string> names;
  if (key.empty()) return names;
  size_t start = 0;
  for (;;) {
    const size_t end = key.find('\\', start);
    const std::string_view name = key.substr(start, end == std::string_view::npos ? key.npos : end - start);
    // Also refuses a leading, doubled or trailing backslash, each of which yields an empty name.
    if (name.empty() || !storable(name)) return std::nullopt;
    names.emplace_back(name);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return names;
}

// The root's name always comes first, so a path of size 1 is the root itself; the callers rely on
// that.
std::optional<std::vector<std::string>> KeyStore::fullPath(RegistryRoot root, std::string_view key) {
  auto names = splitKey(key);
  if (!names) return std::nullopt;
  names->insert(names->begin(), rootName(root));
  return names;
}

size_t KeyStore::find(const std::vector<Key>& keys, const std::vector<std::string>& path) {
  for (size_t i = 0; i < keys.size(); ++i) {
    if (samePath(keys[i].path, path)) return i;
  }
  return kNone;
}

bool KeyStore::load(std::vector<Key>& keys) const {
  keys.clear();
  std::ifstream in(file_, std::ios::binary);
  if (!in) {
    std::error_code ec;
    // Only a file known to be absent counts as an empty store. Treating an unreadable one that way
    // would let the next save replace its contents.
    return !std::filesystem::exists(file_, ec) && !ec;
  }
  std::string line;
  size_t current = kNone;  // the key the value lines below belong to
  while (std::getline(in, line)) {
    // Accepts files with CRLF line ends.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (line.front() == '\t') {
      // A value line before any key has nowhere to belong.
      const size_t tab = line.find('\t', 1);
      if (current == kNone || tab == std::string::npos) continue;
      keys[current].values.emplace_back(line.substr(1, tab - 1), line.substr(tab + 1));
      continue;
    }
    auto path = splitKey(line);
    // Cleared before the path is checked, so values under a refused key line are dropped rather
    // than added to the key before it.
    current = kNone;
    if (!path || path->empty()) continue;
    // Every key above a listed one exists too, listed before its sub-keys.
    for (size_t n = 1; n <= path->size(); ++n) {
      std::vector<std::string> part(path->begin(), path->begin() + static_cast<std::ptrdiff_t>(n));
      // For A\B\C this finds or adds A, A\B and A\B\C in turn, leaving current at the last. A key
      // listed twice, in whatever case, ends up as one entry with the values of both.
      current = find(keys, part);
      if (current == kNone) {
        keys.push_back({part, {}});
        current = keys.size() - 1;
      }
    }
  }
  // Reaching the end sets the fail bit as well; only the bad bit tells of a read error.
  return !in.bad();
}

bool KeyStore::save(const std::vector<Key>& keys) const {
  std::ostringstream text;
  for (const Key& key : keys) {
    if (key.path.size() < 2) continue;  // the roots exist without a line
    text << joinPath(key.path) << '\n';
    for (const auto& [name, value] : key.values) text << '\t' << name << '\t' << value << '\n';
  }
  const std::string bytes = text.str();
  std::error_code ec;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
  // Beside the real file, so that the rename stays within one file system and can replace it in
  // one step.
  const std::filesystem::path temporary = file_.string() + ".new";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  // write may take only part of the data, or be interrupted before it takes any.
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    done += static_cast<size_t>(put);
  }
  // Synced before the rename, so that the name doesn't come to stand for contents that are not yet
  // on disk.
  const bool written = done == bytes.size() && ::fsync(fd) == 0;
  ::close(fd);
  if (!written || ::rename(temporary.c_str(), file_.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

bool KeyStore::exists(RegistryRoot root, std::string_view key) const {
  auto path = fullPath(root, key);
  if (!path) return false;
  if (path->size() == 1) return true;
  std::vector<Key> keys;
  return load(keys) && find(keys, *path) != kNone;
}

RegistryEnum KeyStore::subkey(RegistryRoot root, std::string_view key, int index, std::string& name) const {
  name.clear();
  auto path = fullPath(root, key);
  std::vector<Key> keys;
  if (!path || index < 0 || !load(keys)) return RegistryEnum::Failed;
  // A root is exempt because it may have no entry in the list; it then simply has no sub-keys.
  if (path->size() > 1 && find(keys, *path) == kNone) return RegistryEnum::Failed;
  int seen = 0;
  for (const Key& k : keys) {
    // Direct children only: one name longer than the key and below it. The index counts them in
    // file order, so removing one moves the later ones down by one.
    if (k.path.size() != path->size() + 1 || !below(k.path, *path)) continue;
    if (seen++ == index) {
      name = k.path.back();
      return RegistryEnum::Found;
    }
  }
  return RegistryEnum::NoMoreItems;
}

bool KeyStore::remove(RegistryRoot root, std::string_view key) {
  auto path = fullPath(root, key);
  std::vector<Key> keys;
  if (!path || path->size() < 2 || !load(keys)) return false;
  const size_t at = find(keys, *path);
  if (at == kNone) return false;
  // The whole list is searched before anything is erased, so a refusal leaves the file untouched.
  for (const Key& k : keys) {
    if (below(k.path, *path)) return false;
  }
  keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(at));
  return save(keys);
}

bool KeyStore::create(RegistryRoot root, std::string_view key) {
  auto path = fullPath(root, key);
  std::vector<Key> keys;
  if (!path || !load(keys)) return false;
  if (path->size() == 1 || find(keys, *path) != kNone) return true;
  // Starts at 2 because the root needs no line. Parents are added before their children, and one
  // save writes them all.
  for (size_t n = 2; n <= path->size(); ++n) {
    std::vector<std::string> part(path->begin(), path->begin() + static_cast<std::ptrdiff_t>(n));
    if (find(keys, part) == kNone) keys.push_back({part, {}});
  }
  return save(keys);
}

bool KeyStore::setValue(RegistryRoot root, std::string_view key, const std::string& name, const std::string& value) {
  // Both texts are checked before create, so a refused one doesn't leave a new key behind.
  if (!storable(name) || !storable(value) || !create(root, key)) return false;
  auto path = fullPath(root, key);
  std::vector<Key> keys;
  if (!path || path->size() < 2 || !load(keys)) return false;
  // create has just found or saved this key, which is why the index is used without a test.
  Key& k = keys[find(keys, *path)];
  for (auto& [n, v] : k.values) {
    if (sameName(n, name)) {
      // Replaces the text in place; the name keeps its position and the letter case it was first
      // stored with.
      v = value;
      return save(keys);
    }
  }
  k.values.emplace_back(name, value);
  return save(keys);
}

// A missing key, a missing value and an unreadable store all give nothing, and the caller cannot
// tell them apart.
std::optional<std::string> KeyStore::value(RegistryRoot root, std::string_view key, const std::string& name) const {
  auto path = fullPath(root, key);
  std::vector<Key> keys;
  if (!path || !load(keys)) return std::nullopt;
  const size_t at = find(keys, *path);
  if (at == kNone) return std::nullopt;
  for (const auto& [n, v] : keys[at].values) {
    if (sameName(n, name)) return v;
  }
  return std::nullopt;
}

}  // namespace host
