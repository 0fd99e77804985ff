// The uninstall information file: the text file in which the installer recorded
// what the uninstaller removes, a few named values and three lists. It is read
// once, at the start, into gUninstallInfo.
//
// The file comes from outside and decides what is deleted, so every line is
// checked before it counts: a line longer than the installer's buffer, one with a
// NUL, or one that is not valid code page 932 is refused whole and reported; every
// path must lead below the installation root; the accepted text is kept in UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Each list has 512 slots, of which 511 hold entries that count.
constexpr int kUninstallListSlots = 512;
constexpr int kUninstallListMax = kUninstallListSlots - 1;
// The longest line, in bytes without its end, that the installer's 260-byte buffer
// held whole.
constexpr size_t kUninstallLineMax = 259;

// The values (none when the key did not occur) and the lists, all UTF-8.
struct MUninstallInfo {
  std::optional<std::string> title;        // shown in the question
  std::optional<std::string> menuGroup;    // the Start-menu group under the programs folder
  std::optional<std::string> unRegistry;   // the entry under the system's Uninstall key
  std::optional<std::string> appRegistry;  // the application's key under the maker's key
  std::optional<std::string> appVersion;   // the version key under the application's key
  // Handed to the self-removal program, which is not run here: kept, and nothing more.
  int32_t dirDepth = 0;
  std::optional<std::string> addDir;  // one more folder, removed after the listed ones
  std::vector<std::string> files;
  std::vector<std::string> folders;    // DIRECTORY lines
  std::vector<std::string> menuItems;  // shortcut names without ".lnk"
};

extern MUninstallInfo gUninstallInfo;
// The two fields of the last split.
extern std::array<std::string, 2> gFieldBuffers;

// True when the file could be opened and was read (gUninstallInfo is filled);
// false after the message that it cannot be read.
bool bReadUninstallInfo(const std::string& path);
// Cuts `text` into at most two fields at runs of `separators`, each trimmed of
// blanks and tabs, into gFieldBuffers; the number of fields (0 to 2).
int iSplitFields(std::string_view text, std::string_view separators);
// A copy of field `index`; none (after saying so) when memory runs out.
std::optional<std::string> sCopyField(int index);
// Removes leading and trailing blanks and tabs.
void vTrimBlanks(std::string& text);
// Removes trailing carriage returns and line feeds; the length left.
int iStripLineEnd(std::string& text);
void vFreeUninstallInfo();

// The leading decimal number of a DIRDEPTH value (0 when there is none), held
// within the range of the value.
int32_t iLeadingNumber(std::string_view text);
