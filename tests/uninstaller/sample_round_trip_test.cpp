// The real programs end to end: the sample generator writes an installation with
// its uninstall information file, and unVEXA, run as a player runs it, removes
// every file and folder the generator wrote.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;

#if defined(ZM_UNVEXA_PROGRAM) && defined(ZM_SAMPLE_PROGRAM)

// The program's exit code, or -1 when it could not be run or did not exit.
int iRunProgram(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST(UninstallerProgram, RemovesTheWholeSampleInstallation) {
  std::string pattern = (fs::temp_directory_path() / "zanmaru-unvexa-sample-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path base = pattern;
  const fs::path install = base / "install";
  // No box is shown here, as on a machine without a display; the question is
  // answered on the command line.
  ::setenv("SDL_VIDEODRIVER", "dummy", 1);
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");

  ASSERT_EQ(iRunProgram({ZM_SAMPLE_PROGRAM, install.string()}), 0);
  ASSERT_TRUE(fs::exists(install / "UNVEXA.INF"));
  ASSERT_TRUE(fs::exists(install / "Music"));
  const int code = iRunProgram(
      {ZM_UNVEXA_PROGRAM, "--system", (base / "system").string(), "--yes", (install / "UNVEXA.INF").string()});
  EXPECT_EQ(code, 0);

  std::vector<std::string> left;
  for (const auto& entry : fs::recursive_directory_iterator(install)) {
    left.push_back(entry.path().lexically_relative(install).string());
  }
  EXPECT_TRUE(left.empty()) << left.size() << " left, first " << left.front();
  std::error_code ec;
  fs::remove_all(base, ec);
}

#endif

}  // namespace
