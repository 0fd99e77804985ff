// Program entry of the uninstaller:
//   unVEXA [--root FOLDER] [--system FOLDER] [--yes] INFORMATION-FILE
// The words after the options make the command line, as the system handed it over.
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "host/sdl/sdl_host.h"
#include "host/sdl/sdl_startup.h"
#include "host/startup_error.h"
#include "host/text.h"
#include "uninstaller/uninstaller.h"

namespace {

constexpr const char* kUsage =
    "usage: unVEXA [--root FOLDER] [--system FOLDER] [--yes] INFORMATION-FILE\n"
    "  --root FOLDER    the installation folder; nothing outside it is removed\n"
    "                   (default: the folder of the information file)\n"
    "  --system FOLDER  where the key store and the Start menu's programs folder are\n"
    "                   (default: ~/.local/share/zanmaru/system)\n"
    "  --yes            remove without asking\n";

struct MArguments {
  MUninstallOptions options;
  std::string systemFolder;
  std::string commandLine;
};

// False after saying what is wrong.
bool bParseArguments(int argc, char** argv, MArguments& out) {
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    std::string* value = nullptr;
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && arg == "--yes") {
      out.options.yes = true;
      continue;
    }
    if (!optionsEnded && (arg == "--help" || arg == "-h")) {
      std::cout << kUsage;
      std::exit(0);
    }
    if (!optionsEnded && arg.starts_with("--root")) value = &out.options.root;
    if (!optionsEnded && arg.starts_with("--system")) value = &out.systemFolder;
    if (value != nullptr) {
      const size_t eq = arg.find('=');
      if (eq != std::string_view::npos) {
        *value = arg.substr(eq + 1);
      } else if (arg == "--root" || arg == "--system") {
        if (++i >= argc) {
          std::cerr << "unVEXA: " << arg << " needs a folder\n" << kUsage;
          return false;
        }
        *value = argv[i];
      } else {
        value = nullptr;
      }
      if (value != nullptr) continue;
    }
    if (!optionsEnded && arg.starts_with("--")) {
      std::cerr << "unVEXA: unknown option " << arg << "\n" << kUsage;
      return false;
    }
    if (!out.commandLine.empty()) out.commandLine += ' ';
    out.commandLine += arg;
  }
  if (!out.options.root.empty() && !std::filesystem::is_directory(out.options.root)) {
    std::cerr << "unVEXA: " << out.options.root << " is not a folder\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  MArguments args;
  if (!bParseArguments(argc, argv, args)) return 2;
  // The game's lock is looked for in the installation folder: the root named, the
  // information file's folder, or the current one when neither is given.
  std::string hostRoot = args.options.root;
  if (hostRoot.empty()) {
    const std::string info = sInformationFilePath(args.commandLine);
    hostRoot = info.empty() ? std::string(".") : sFolderOf(info);
  }
  // Without a display no box can be shown, but the uninstaller still runs: what
  // the boxes say goes to stderr, and a question nobody saw is no Yes.
  if (!host::missingDisplayReason(host::currentDisplayEnvironment()).empty()) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  }
  int exitCode = 0;
  try {
    auto sdl = std::make_unique<host::SdlHost>(hostRoot);
    if (!args.systemFolder.empty()) sdl->setSystemFolder(args.systemFolder);
    host::install(std::move(sdl));
    exitCode = iUninstallMain(args.commandLine, args.options);
  } catch (const std::exception& error) {
    host::uninstall();
    host::showStartupError(host::utf8ToSjis(kTextCaption), error.what());
    exitCode = 1;
  }
  host::uninstall();
  return exitCode;
}
