#include "uninstaller/uninstall_info.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <limits>
#include <new>

#include "host/host.h"
#include "host/text.h"
#include "uninstaller/install_path.h"
#include "uninstaller/uninstaller.h"

MUninstallInfo gUninstallInfo;
std::array<std::string, 2> gFieldBuffers;

namespace {

// A line far beyond what counts is not kept whole in memory: it is refused anyway.
constexpr size_t kLineKeep = 4096;

bool bSameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// The next line of the file with its end; false at the end of the file. Bytes past
// kLineKeep are read but not kept (`cut` tells).
bool bNextLine(std::FILE* file, std::string& line, bool& cut) {
  line.clear();
  cut = false;
  int c = 0;
  bool any = false;
  while ((c = std::getc(file)) != EOF) {
    any = true;
    if (line.size() < kLineKeep) {
      line += static_cast<char>(c);
    } else {
      cut = true;
    }
    if (c == '\n') break;
  }
  return any;
}

// A trailing separator means the folder itself; one is taken off.
void vDropTrailingSeparator(std::string& value) {
  if (!value.empty() && (value.back() == '\\' || value.back() == '/')) value.pop_back();
}

bool bPathAccepted(const std::string& entry) {
  std::vector<std::string> names;
  const std::string root = gInstallationRoot ? gInstallationRoot->path().string() : std::string();
  if (bSplitInstalledPath(entry, root, names)) return true;
  vReportBadEntry(host::utf8ToSjis(entry));
  return false;
}

// A value that must be one name: reported when it is not, and kept all the same,
// so that the removal it belongs to knows it was given and leaves its keys alone.
void vCheckSingleComponent(const std::string& value) {
  if (!bIsSingleComponent(value)) vReportBadEntry(host::utf8ToSjis(value));
}

void vStoreValue(std::optional<std::string>& slot, bool singleComponent) {
  std::optional<std::string> value = sCopyField(1);
  if (!value) return;
  if (singleComponent) vCheckSingleComponent(*value);
  slot = std::move(value);
}

// Adds one entry to a list unless it is full; false (after saying so) when full.
bool bAddToList(std::vector<std::string>& list, std::string entry) {
  if (static_cast<int>(list.size()) >= kUninstallListMax) {
    vUninstallerBox(kTextNotAllRead);
    return false;
  }
  list.push_back(std::move(entry));
  return true;
}

// One key line; the key is field 0, the value field 1.
void vReadKeyLine() {
  MUninstallInfo& info = gUninstallInfo;
  const std::string& key = gFieldBuffers[0];
  if (bSameKey(key, "TITLE")) {
    vStoreValue(info.title, false);
  } else if (bSameKey(key, "MENUGROUP")) {
    vStoreValue(info.menuGroup, true);
  } else if (bSameKey(key, "UNREGISTRY")) {
    vStoreValue(info.unRegistry, true);
  } else if (bSameKey(key, "APPREGISTRY")) {
    vStoreValue(info.appRegistry, true);
  } else if (bSameKey(key, "APPVERSION")) {
    vStoreValue(info.appVersion, true);
  } else if (bSameKey(key, "DIRDEPTH")) {
    info.dirDepth = iLeadingNumber(gFieldBuffers[1]);
  } else if (bSameKey(key, "DIRECTORY")) {
    std::optional<std::string> value = sCopyField(1);
    if (!value) return;
    vDropTrailingSeparator(*value);
    if (bPathAccepted(*value)) bAddToList(info.folders, std::move(*value));
  } else if (bSameKey(key, "ADDDIR")) {
    if (info.addDir) return;  // the first one counts
    std::optional<std::string> value = sCopyField(1);
    if (!value) return;
    vDropTrailingSeparator(*value);
    if (bPathAccepted(*value)) info.addDir = std::move(value);
  } else if (bSameKey(key, "MENUITEM")) {
    std::optional<std::string> value = sCopyField(1);
    if (!value) return;
    if (!bIsSingleComponent(*value)) {
      vReportBadEntry(host::utf8ToSjis(*value));
      return;
    }
    bAddToList(info.menuItems, std::move(*value));
  } else {
    vUninstallerBox(kTextBadFile);
    vUninstallerBox(key, host::MessageBoxIcon::Default, kTextBadFile);
  }
}

}  // namespace

void vTrimBlanks(std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) {
    text.clear();
    return;
  }
  const size_t last = text.find_last_not_of(" \t");
  text = text.substr(first, last - first + 1);
}

int iStripLineEnd(std::string& text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  return static_cast<int>(text.size());
}

int iSplitFields(std::string_view text, std::string_view separators) {
  gFieldBuffers[0].clear();
  gFieldBuffers[1].clear();
  int count = 0;
  size_t pos = 0;
  while (count < 2) {
    const size_t start = text.find_first_not_of(separators, pos);
    if (start == std::string_view::npos) break;
    size_t end = text.find_first_of(separators, start);
    if (end == std::string_view::npos) end = text.size();
    gFieldBuffers[count].assign(text.substr(start, end - start));
    vTrimBlanks(gFieldBuffers[count]);
    ++count;
    pos = end;
  }
  return count;
}

std::optional<std::string> sCopyField(int index) {
  if (index < 0 || index > 1) return std::nullopt;
  try {
    return gFieldBuffers[static_cast<size_t>(index)];
  } catch (const std::bad_alloc&) {
    vUninstallerBox(kTextNoMemory);
    return std::nullopt;
  }
}

int32_t iLeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > std::numeric_limits<int32_t>::max()) value = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) value = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

void vFreeUninstallInfo() {
  gUninstallInfo = MUninstallInfo{};
  gFieldBuffers[0].clear();
  gFieldBuffers[1].clear();
}

bool bReadUninstallInfo(const std::string& path) {
  // Read only a plain file: a pipe or a device would stall the reading.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat st;
  std::FILE* file = nullptr;
  if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) file = ::fdopen(fd, "rb");
  if (file == nullptr) {
    if (fd >= 0) ::close(fd);
    vUninstallerBox(std::string(kTextCannotReadBefore) + path + kTextCannotReadAfter);
    return false;
  }
  MUninstallInfo& info = gUninstallInfo;
  std::string raw;
  bool cut = false;
  while (bNextLine(file, raw, cut)) {
    iStripLineEnd(raw);
    if (raw.empty() || raw.front() == ';' || raw.front() == '[') continue;
    // Refused whole: the installer's buffer would have cut a longer line and taken
    // its tail for a line of its own, which could name anything.
    std::string line;
    if (cut || raw.size() > kUninstallLineMax || raw.find('\0') != std::string::npos ||
        !host::sjisToUtf8Exact(raw, line)) {
      vReportBadEntry(raw);
      continue;
    }
    if (iSplitFields(line, "=") == 2) {
      vReadKeyLine();
      continue;
    }
    if (iSplitFields(line, ",") < 1) continue;
    std::optional<std::string> entry = sCopyField(0);
    if (!entry || !bPathAccepted(*entry)) continue;
    if (!bAddToList(info.files, std::move(*entry))) break;  // a full file list ends the reading
  }
  std::fclose(file);
  return true;
}
