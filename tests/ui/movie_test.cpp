// Movie playback over the scripted host: the opening repeats until a click, event
// movies ignore clicks but stop from the menu, the ending cannot be stopped, the
// menu and the sound library come back afterwards, and a movie that cannot be
// played is reported and skipped.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"
#include "tests/ui/av_fixture.h"
#include "ui/vexa_audio.h"
#include "ui/game_services.h"

namespace zmtest {
namespace {

// What the shell does with the menu, recorded.
struct FakeMenu {
  std::vector<std::string> calls;
  bool stopGreyed = false;
};
FakeMenu gMenu;

// The shell's window procedure as far as movies go: the stop item of the movie
// menu, which the menu bar cannot send while it is greyed.
intptr_t iShellProc(intptr_t window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  if (message == MSG_COMMAND && wparam == kMovieStopCommand) {
    if (bMoviePlaying() && !gMenu.stopGreyed) {
      gMenu.stopGreyed = true;
      vRequestMovieStop();
    }
    return 0;
  }
  return iSurfaceWindowProc(window, message, wparam, lparam);
}

class MovieTest : public AvTest {
 protected:
  void SetUp() override {
    AvTest::SetUp();
    gMenu = FakeMenu{};
    gGameServices.movieMenu.showMovieMenu = [](bool stopGreyed) {
      gMenu.calls.push_back(stopGreyed ? "movie menu, stop greyed" : "movie menu");
      gMenu.stopGreyed = stopGreyed;
    };
    gGameServices.movieMenu.restoreGameMenu = [] {
      gMenu.calls.push_back(bMoviePlaying() ? "game menu while the movie is open" : "game menu");
      gMenu.stopGreyed = false;
    };
    gWindowProc = iShellProc;
    vWatch(nullptr);
    vWriteDisc();
    vWriteEffect(4, 100);
    vStartManager();
  }

  // Runs `action` (when given) once, the first time the program finds no input
  // after `ms` of the movie (counted from now). A movie that is still open a minute
  // later is stopped as a failure, so that a broken rule fails instead of hanging.
  void vAt(uint64_t ms, std::function<void()> action) {
    const uint64_t due = sh().milliseconds() + ms;
    const uint64_t limit = sh().milliseconds() + 60000;
    auto done = std::make_shared<bool>(action == nullptr);
    sh().setIdleHook([this, due, limit, done, action] {
      if (sh().milliseconds() > limit && bMoviePlaying()) {
        ADD_FAILURE() << "the movie did not stop";
        vRequestMovieStop();
      }
      if (!*done && sh().milliseconds() >= due) {
        *done = true;
        // The action may set a new hook, which ends this one: nothing of it is
        // touched afterwards.
        std::function<void()> act = action;
        act();
      }
    });
  }
  void vWatch(std::function<void()> action) { vAt(0, std::move(action)); }

  // A click in the middle of the movie's picture (a 320 x 240 movie in 768 x 512).
  void vClickMovie() { sh().queueClick(384, 256); }
  void vChooseStop() { sh().queueEvent({host::EventKind::MenuCommand, kMovieStopCommand, 0, 0}); }

  // Everything a movie changes is back as it was.
  void vExpectRestored() {
    EXPECT_FALSE(bMoviePlaying());
    EXPECT_FALSE(media().movieOpen());
    EXPECT_EQ(gWindowProc, &iShellProc) << "the message hook is gone";
    EXPECT_EQ(gMenu.calls.back(), "game menu");
    EXPECT_NE(gAvMgr.soundHandle, 0);
    EXPECT_EQ(gAvMgr.soundEffectsOn, 1);
    EXPECT_TRUE(gAvMgr.bPlaySound(4, 0, 1, 0)) << "effects play again";
  }
};

TEST_F(MovieTest, OpeningRepeatsUntilTheFirstClick) {
  vWrite("Movie\\Opening.avi", avi(1000));
  const uint64_t start = sh().milliseconds();
  vAt(3500, [this] { vClickMovie(); });
  EXPECT_TRUE(gAvMgr.bPlayMovie(kOpeningMovie, 1, 1));
  const uint64_t took = sh().milliseconds() - start;
  EXPECT_GE(took, 3500u);
  EXPECT_LT(took, 3600u);
  EXPECT_EQ(media().count("movie rewind"), 4);
  EXPECT_EQ(media().count("movie open"), 1);
  EXPECT_EQ(gMenu.calls, std::vector<std::string>({"movie menu", "game menu"}));
  // The sound library made way for the movie and came back.
  const auto sound = lines("sound");
  ASSERT_GE(sound.size(), 2u);
  EXPECT_EQ(sound[0], "sound end");
  EXPECT_EQ(sound[1], "sound start");
  EXPECT_TRUE(sh().messageBoxes().empty());
  vExpectRestored();
}

TEST_F(MovieTest, OpeningNotSkippableStopsOnlyForAClickOnThePicture) {
  vWrite("Movie\\Opening.avi", avi(1000));
  const uint64_t start = sh().milliseconds();
  vAt(500, [this] {
    sh().queueClick(10, 10);  // beside the picture
    vAt(1000, [this] { vClickMovie(); });
  });
  EXPECT_TRUE(gAvMgr.bPlayMovie(kOpeningMovie, 1, 0));
  const uint64_t took = sh().milliseconds() - start;
  EXPECT_GE(took, 1500u);
  EXPECT_LT(took, 1600u);
  vExpectRestored();
}

TEST_F(MovieTest, OpeningStopsFromTheMenuToo) {
  vWrite("Movie\\Opening.avi", avi(1000));
  const uint64_t start = sh().milliseconds();
  vAt(1500, [this] { vChooseStop(); });
  EXPECT_TRUE(gAvMgr.bPlayMovie(kOpeningMovie, 1, 1));
  EXPECT_LT(sh().milliseconds() - start, 1600u);
  vExpectRestored();
}

TEST_F(MovieTest, EventMoviePlaysOnThroughClicksAndStopsFromTheMenu) {
  vWrite("Movie\\Honnouji.avi", avi(2000));
  uint64_t start = sh().milliseconds();
  vAt(300, [this] {
    vClickMovie();
    vAt(900, [this] { vChooseStop(); });
  });
  EXPECT_TRUE(gAvMgr.bPlayMovie(0, 0, 0));
  const uint64_t took = sh().milliseconds() - start;
  EXPECT_GE(took, 1200u);
  EXPECT_LT(took, 1300u) << "the menu stops it";
  // The click only told the device to play on.
  EXPECT_EQ(media().count("movie play"), 2);
  EXPECT_EQ(media().count("movie rewind"), 1);
  EXPECT_EQ(gMenu.calls, std::vector<std::string>({"movie menu", "game menu"}));
  vExpectRestored();

  // Left alone, an event movie plays once to its end.
  vWrite("Movie\\Sanshi.avi", avi(1500));
  vWatch(nullptr);
  media().clearLog();
  start = sh().milliseconds();
  EXPECT_TRUE(gAvMgr.bPlayMovie(6, 0, 0));
  EXPECT_GE(sh().milliseconds() - start, 1500u);
  EXPECT_LT(sh().milliseconds() - start, 1600u);
  EXPECT_EQ(media().count("movie rewind"), 1);
  EXPECT_TRUE(sh().messageBoxes().empty());
}

TEST_F(MovieTest, EndingCannotBeStopped) {
  vWrite("Movie\\Ending.avi", avi(2000));
  const uint64_t start = sh().milliseconds();
  vAt(200, [this] {
    vClickMovie();
    vChooseStop();
    vAt(500, [this] { sh().queueMouseDown(10, 10); });
  });
  EXPECT_TRUE(gAvMgr.bPlayMovie(kEndingMovie, 0, 0));
  EXPECT_GE(sh().milliseconds() - start, 2000u);
  EXPECT_EQ(media().count("movie rewind"), 1);
  EXPECT_EQ(gMenu.calls.front(), "movie menu, stop greyed");
  vExpectRestored();
}

TEST_F(MovieTest, AMovieMissingHereIsReadFromTheDisc) {
  vWrite("Music\\Movie\\Ending.avi", avi(500));
  EXPECT_TRUE(gAvMgr.bPlayMovie(kEndingMovie, 0, 0));
  EXPECT_EQ(media().count("movie open Movie\\Ending.avi failed"), 5);
  EXPECT_EQ(media().count("movie open D:\\Movie\\Ending.avi"), 1);
  EXPECT_TRUE(sh().messageBoxes().empty());
  vExpectRestored();
}

TEST_F(MovieTest, AMovieThatCannotBePlayedIsReportedAndSkipped) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;  // empty: no file
  };
  std::vector<uint8_t> tooLarge = avi(1000, 5000, 240);
  const Case cases[] = {
      {"missing", {}},
      {"not a movie", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
      {"cut in its header", std::vector<uint8_t>(tooLarge.begin(), tooLarge.begin() + 40)},
      {"impossible picture size", tooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(sh().root() / "Movie" / "Honnouji.avi");
    if (!c.bytes.empty()) vWrite("Movie\\Honnouji.avi", c.bytes);
    const size_t boxes = sh().messageBoxes().size();
    gMenu.calls.clear();
    EXPECT_FALSE(gAvMgr.bPlayMovie(0, 0, 0));
    ASSERT_EQ(sh().messageBoxes().size(), boxes + 1);
    EXPECT_EQ(sh().messageBoxes().back().text, sj("動画ファイルが開けません"));
    EXPECT_EQ(sh().messageBoxes().back().caption, "");
    EXPECT_EQ(gMenu.calls, std::vector<std::string>({"movie menu", "game menu"}));
    vExpectRestored();
  }
  // Without the disc the second try goes to a drive that is not there.
  gAvMgr.vTerminate();
  ASSERT_TRUE(gAvMgr.bInit(0, 0, 0));
  media().clearLog();
  EXPECT_FALSE(gAvMgr.bPlayMovie(0, 0, 0));
  EXPECT_EQ(media().count("movie open A:\\Movie\\Honnouji.avi failed"), 5);
}

TEST_F(MovieTest, NumbersOutsideTheTableAndMoviesSwitchedOffPlayNothing) {
  for (int32_t m : {-1, 10, 500}) {
    EXPECT_FALSE(gAvMgr.bPlayMovie(m, 0, 0)) << m;
  }
  gAvMgr.moviesOff = 1;
  vWrite("Movie\\Opening.avi", avi(1000));
  EXPECT_FALSE(gAvMgr.bPlayMovie(kOpeningMovie, 1, 1));
  EXPECT_TRUE(media().log().empty()) << media().log().front();
  EXPECT_TRUE(gMenu.calls.empty());
  EXPECT_TRUE(sh().messageBoxes().empty());
}

TEST_F(MovieTest, EffectsTheMenuSwitchedOffStayOffAfterAMovie) {
  vWrite("Movie\\Sanshi.avi", avi(300));
  gAvMgr.soundEffectsOn = 0;  // the sound menu item
  EXPECT_TRUE(gAvMgr.bPlayMovie(3, 0, 0));
  EXPECT_NE(gAvMgr.soundHandle, 0);
  EXPECT_EQ(gAvMgr.soundEffectsOn, 0);
  EXPECT_FALSE(gAvMgr.bPlaySound(4, 0, 1, 0));
}

TEST_F(MovieTest, TheMovieIsCentredHiddenWhileMinimisedAndClicksAreFoundOnIt) {
  vWrite("Movie\\Opening.avi", avi(1000));
  ASSERT_TRUE(bOpenMovie(iMainWindowHandle(), "Movie\\Opening.avi"));
  EXPECT_TRUE(media().movieVisible());
  EXPECT_EQ(media().movieX(), 224);
  EXPECT_EQ(media().movieY(), 136);
  EXPECT_EQ(gWindowProc, &iMovieHookProc);

  const intptr_t main = iMainWindowHandle();
  EXPECT_TRUE(bIsMovieClick(main, MSG_LEFT_DOWN, iPointParam(224, 136)));
  EXPECT_TRUE(bIsMovieClick(main, MSG_LEFT_DOWN, iPointParam(543, 375)));
  EXPECT_FALSE(bIsMovieClick(main, MSG_LEFT_DOWN, iPointParam(544, 200)));
  EXPECT_FALSE(bIsMovieClick(main, MSG_LEFT_DOWN, iPointParam(300, 100)));
  EXPECT_FALSE(bIsMovieClick(main, MSG_RIGHT_DOWN, iPointParam(300, 200)));
  EXPECT_FALSE(bIsMovieClick(main + 1, MSG_LEFT_DOWN, iPointParam(300, 200)));

  sh().queueEvent({host::EventKind::Minimise, 0, 0, 0});
  iPumpMessage();
  vPlaceMovieWindow(main);
  EXPECT_FALSE(media().movieVisible());
  EXPECT_FALSE(bIsMovieClick(main, MSG_LEFT_DOWN, iPointParam(300, 200)));
  sh().queueEvent({host::EventKind::Restore, 0, 768, 512});
  iPumpMessage();
  vPlaceMovieWindow(main);
  EXPECT_TRUE(media().movieVisible());

  // Only the open movie's own report of its end counts.
  gMovie.playing = 1;
  EXPECT_FALSE(bOnMovieNotify(MOVIE_NOTIFY_SUCCESSFUL, gMovie.deviceId + 1));
  EXPECT_FALSE(bOnMovieNotify(2, gMovie.deviceId));
  EXPECT_EQ(gMovie.playing, 1);
  EXPECT_TRUE(bOnMovieNotify(MOVIE_NOTIFY_SUCCESSFUL, gMovie.deviceId));
  EXPECT_EQ(gMovie.playing, 0);

  vCloseMovie(main);
  EXPECT_FALSE(media().movieOpen());
  EXPECT_EQ(gWindowProc, &iShellProc);
  EXPECT_FALSE(bOnMovieNotify(MOVIE_NOTIFY_SUCCESSFUL, gMovie.deviceId));
}

}  // namespace
}  // namespace zmtest
