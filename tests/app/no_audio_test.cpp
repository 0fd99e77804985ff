// The game started on the real SDL host on a machine without an audio device: it
// starts without an error box, plays no sound, and says once on standard error that
// there is no device.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/startup.h"
#include "app/shell.h"
#include "host/scripted/scripted_host.h"
#include "host/sdl/sdl_host.h"
#include "platform/input.h"
#include "tests/support/game_test.h"
#include "ui/avmgr.h"
#include "world/world.h"

namespace zmtest {
namespace {

namespace fs = std::filesystem;

class NoAudioDevice : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    const char* audio = std::getenv("SDL_AUDIODRIVER");
    savedAudioDriver = audio != nullptr ? audio : "";
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    // An audio driver that no machine has: SDL finds no device at all.
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  }
  void TearDown() override {
    GameTest::TearDown();
    ::setenv("SDL_AUDIODRIVER", savedAudioDriver.c_str(), 1);
  }

  // The sample installation (its files and movies, not its music) in a folder of
  // its own.
  void vLinkSample() {
    const char* dir = std::getenv("ZM_SAMPLE_DIR");
    ASSERT_NE(dir, nullptr) << "ZM_SAMPLE_DIR is not set (build the `sample` target, run through ctest)";
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
      if (entry.is_regular_file()) fs::create_symlink(entry.path(), folder.root() / entry.path().filename());
    }
    fs::create_directory_symlink(fs::path(dir) / "Movie", folder.root() / "Movie");
  }

  // The opening movie plays until the player clicks it: a click on the middle of
  // the picture every tenth of a second, from SDL's timer, as a player would.
  static Uint32 iClickOnTheMiddle(Uint32 interval, void*) {
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 1000 && window == nullptr; ++id) window = SDL_GetWindowFromID(id);
    if (window == nullptr) return interval;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.windowID = SDL_GetWindowID(window);
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = w / 2;
      e.button.y = h / 2;
      SDL_PushEvent(&e);
    }
    return interval;
  }

  static size_t iLinesWith(const std::string& text, const std::string& part) {
    std::istringstream lines(text);
    size_t n = 0;
    for (std::string line; std::getline(lines, line);) n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
  }

  host::ScriptedHost folder;  // only for its temporary installation folder
  std::string savedAudioDriver;
};

TEST_F(NoAudioDevice, TheGameStartsSilentlyAndSaysSoOnce) {
  vLinkSample();
  auto owned = std::make_unique<host::SdlHost>(folder.root());
  host::SdlHost& sdl = *owned;
  host::install(std::move(owned));
  testing::internal::CaptureStderr();
  ASSERT_TRUE(bStartProgram());
  const SDL_TimerID player = SDL_AddTimer(100, iClickOnTheMiddle, nullptr);
  bool started = false;
  try {
    started = bInitWorld();
  } catch (const MProgramExit& exit) {
    ADD_FAILURE() << "the start-up ended with status " << exit.code;
  }
  SDL_RemoveTimer(player);
  // The game asks for sounds and music as it plays; nothing sounds.
  const int32_t played = started ? gAvMgr.bPlaySound(4, 0, 1, 0) : 1;
  const bool musicPlays = gAvMgr.bMusicPlaying();
  // A movie's sound finds no device either, and that is not said again.
  const bool movieOpened = sdl.openMovie("Movie\\Opening.avi") && sdl.playMovie();
  sdl.closeMovie();
  const std::string said = testing::internal::GetCapturedStderr();

  EXPECT_TRUE(started);
  EXPECT_EQ(sStartUpSteps().back(), "ready");
  EXPECT_EQ(played, 0);
  EXPECT_FALSE(musicPlays);
  EXPECT_TRUE(movieOpened) << "the movie plays without its sound";
  EXPECT_EQ(iLinesWith(said, "no audio device"), 1u) << said;
  EXPECT_EQ(iLinesWith(said, "message box"), 0u) << "no box was shown: " << said;
}

}  // namespace
}  // namespace zmtest
