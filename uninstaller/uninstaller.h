// The uninstaller unVEXA: a program of its own beside the game, sharing no code
// with it and standing on the host layer alone. Started with the path of the
// uninstall information file, it refuses to run while the game runs or while
// another copy of itself runs, asks, and removes the installation's registry keys,
// files, folders and Start-menu shortcuts, none of them outside their own root.
//
// What the installer's self-removal program did on the system it was made for
// (copied into the system folder, deleted at the next start, run with the folder
// depth) has no counterpart here: the uninstaller deletes that program and then
// itself when they lie inside the installation, and runs nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"

// The texts, in UTF-8; every box is converted once on its way to the host.
constexpr const char* kTextCaption = "VEXAアンインストーラ";
constexpr const char* kTextGameRunning = "『Ormadan　Koridan for Windows95』を終了してから実行してください";
constexpr const char* kTextApiErrorCaption = "API エラー";
constexpr const char* kTextOwnPathCall = "GetModuleFileName";
constexpr const char* kTextNoCommandLine =
    "アプリケーションを削除する場合はコントロールパネルの\n「アプリケーションの追加と削除」でおこなってください。";
constexpr const char* kTextConfirmAfterTitle = "を削除してもよろしいですか?";
constexpr const char* kTextRemoving = "ファイルを削除中．．．";
constexpr const char* kTextCannotReadBefore = "アンインストール情報ファイル'";
constexpr const char* kTextCannotReadAfter = "'が読み込めません";
constexpr const char* kTextNotAllRead = "アンインストール情報ファイルをすべて読み込むことに失敗しました";
constexpr const char* kTextBadFile = "アンインストール情報ファイルが不正です";
constexpr const char* kTextNoMemory = "メモリが足りません";

// The fixed names.
constexpr const char* kUninstallerLockName = "unVEXAMutex";
constexpr const char* kSelfRemovalProgram = "rmVEXA.bin";
constexpr const char* kMakerKeyMachine = "SOFTWARE\\VEXA";
constexpr const char* kMakerKeyUser = "Software\\VEXA";
constexpr const char* kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr const char* kShortcutSuffix = ".lnk";

struct MUninstallOptions {
  // The installation root, which nothing outside of is touched; empty: the folder
  // of the information file.
  std::string root;
  // Answers the question Yes without showing it (for tests and scripts).
  bool yes = false;
};

// The program's own full path, as the host told it.
extern std::string gProgramPath;

// The program; 0 in every case.
int iUninstallMain(const std::string& commandLine, const MUninstallOptions& options);
// The information file's path on a command line: leading tabs, blanks and '*' skipped.
std::string sInformationFilePath(const std::string& commandLine);
// The folder the information file lies in ("." for a bare name).
std::string sFolderOf(const std::string& path);

// The removal: registry keys, then files and folders, then Start-menu shortcuts.
void vRemoveInstallation();
void vRemoveRegistryKeys();
// Under `base`: the version key first, the application key when it has no sub-keys
// left (at once without a version), then the base when it has none left.
void vDeleteAppKeys(host::RegistryRoot root, const std::string& base, const std::string& application,
                    const std::optional<std::string>& version);
// True when the key cannot be opened or has no sub-key.
bool bKeyHasNoSubkeys(host::RegistryRoot root, const std::string& key);
void vRemoveFiles();
// The shortcuts of the group, then the group when it is empty; the shell hears of
// each that went.
void vRemoveMenuItems(const std::optional<std::string>& group, const std::vector<std::string>& shortcuts);

// True only when the player answered Yes.
bool bConfirmUninstall();
void vApiErrorBox(std::string_view textUtf8);
// A system box with a UTF-8 text; the caption is the uninstaller's unless given.
void vUninstallerBox(std::string_view textUtf8, host::MessageBoxIcon icon = host::MessageBoxIcon::Default,
                     std::string_view captionUtf8 = kTextCaption);
// Says once that an entry of the information file was refused (its text as it
// stood, code page 932) and is skipped.
void vReportBadEntry(const std::string& entrySjis);
// The folder and the name joined with one '/'.
void vJoinPath(std::string& result, std::string_view folder, std::string_view name);
// Split at the last '/': the folder before it and the name after it; without one,
// an empty folder and the whole path.
void vSplitPath(std::string& folder, std::string& name, std::string_view path);

// Everything the uninstaller keeps between calls, back at its start values.
void vResetUninstallerForTest();
