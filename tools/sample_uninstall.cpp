/*
 * Builds the uninstall list as one UTF-8 text and writes it in a single go. The names come from
 * the two lists of sample files, the folders are worked out from the slashes in those names, and
 * only the finished text is turned into Shift-JIS bytes.
 */
#include "tools/sample_uninstall.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "host/text.h"
#include "tools/av_samples.h"
#include "tools/pack_writer.h"
#include "tools/sample.h"

namespace zmtools {

namespace {

// A name with `/` between folders, as the system writes it from the drive.
std::string sDrivePath(std::string name) {
  std::replace(name.begin(), name.end(), '/', '\\');
  return "C:\\" + name;
}

}  // namespace

bool bWriteSampleUninstallInfo(const std::filesystem::path& folder, std::string& error) {
  std::vector<std::string> files = sSampleFileNames();
  for (const std::string& name : sAvSampleFileNames()) files.push_back(name);
  // The folders go after their files, the deepest first.
  std::set<std::string> folders;
  for (const std::string& name : files) {
    // Each slash ends one folder, so a name like A/B/c adds A and then A/B; the set drops folders
    // that several files share.
    for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
      folders.insert(name.substr(0, slash));
    }
  }
  std::vector<std::string> ordered(folders.begin(), folders.end());
  std::sort(ordered.begin(), ordered.end(), [](const std::string& a, const std::string& b) {
    const auto depth = [](const std::string& s) { return std::count(s.begin(), s.end(), '/'); };
    // Equal depths fall back to comparing names, so the order is fixed.
    return depth(a) != depth(b) ? depth(a) > depth(b) : a < b;
  });

  std::string text =
      "; アンインストール情報\n"
      "[Uninstall]\n"
      "TITLE=Ormadan　Koridan for Windows95\n"
      "MENUGROUP=VEXA\n"
      "MENUITEM=Ormadan　Koridan for Windows95\n"
      "APPREGISTRY=Ormadan Koridan\n"
      "APPVERSION=1.0\n"
      "UNREGISTRY=Ormadan Koridan\n"
      "DIRDEPTH=1\n"
      "[Files]\n";
  for (const std::string& name : files) text += sDrivePath(name) + "\n";
  text += sDrivePath(kSampleUninstallInfoName) + "\n";  // the file itself goes too
  text += "[Directories]\n";
  for (const std::string& name : ordered) text += "DIRECTORY=" + sDrivePath(name) + "\\\n";

  std::string bytes;
  // Carriage returns can be added byte by byte after the conversion, since the second byte of a
  // Shift-JIS character is never a line feed.
  for (char c : host::utf8ToSjis(text)) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  const std::vector<uint8_t> out(bytes.begin(), bytes.end());
  return bWriteFile(folder / kSampleUninstallInfoName, out, &error);
}

}  // namespace zmtools
