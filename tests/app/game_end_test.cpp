// The end of the game: the end test after a month or the watch command, and the
// victory announcement that ends the program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/game_loop.h"
#include "app/shell.h"
#include "app/startup.h"
#include "app/title_window.h"
#include "people/house.h"
#include "platform/input.h"
#include "tests/support/game_test.h"
#include "tests/support/world_builder.h"
#include "ui/message_box.h"
#include "world/post.h"
#include "world/game_state.h"
#include "world/world.h"

namespace zmtest {
namespace {

namespace fs = std::filesystem;

class GameEnd : public GameTest {};

TEST_F(GameEnd, NoHouseLeftGoesBackToTheSetUpScreen) {
  gWorld.iSetState(STATE_HOUSE_TURNS);
  EXPECT_FALSE(gWorld.bCheckGameEnd());
  EXPECT_EQ(gWorld.iState(), STATE_SETUP);
  EXPECT_TRUE(gWorld.winner.bIsNone());
}

TEST_F(GameEnd, TheLastHouseLeftWins) {
  WorldBuilder w;
  MHouse& only = w.house(3, w.person(1, "織田", "信長"));
  gWorld.iSetState(STATE_HOUSE_TURNS);
  EXPECT_TRUE(gWorld.bCheckGameEnd());
  EXPECT_EQ(gWorld.iState(), STATE_UNIFIED);
  EXPECT_EQ(gWorld.iPreviousState(), STATE_HOUSE_TURNS);
  EXPECT_EQ(gWorld.winner, MHouseHandle(only));
}

// With two or more houses the shogun post's holder wins once every other house is
// his ally; the game goes on otherwise.
TEST_F(GameEnd, TheShogunWinsWhenEveryOtherHouseIsHisAlly) {
  struct Case {
    const char* name;
    bool holder;
    bool allyB;
    bool allyC;
    bool ends;
  };
  const Case cases[] = {
      {"allied with both", true, true, true, true},
      {"one house not allied", true, true, false, false},
      {"no shogun", false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorldBuilder::vStartFresh();
    WorldBuilder w;
    MHouse& a = w.house(1, w.person(1, "足利", "義昭"));
    MHouse& b = w.house(2, w.person(2, "武田", "信玄"));
    MHouse& d = w.house(3, w.person(3, "上杉", "謙信"));
    w.post(1, "征夷大将軍", 0, c.holder ? &a : nullptr);
    if (c.allyB) w.ally(a, b);
    if (c.allyC) w.ally(a, d);
    gWorld.iSetState(STATE_HOUSE_TURNS);
    EXPECT_EQ(gWorld.bCheckGameEnd(), c.ends);
    EXPECT_EQ(gWorld.iState(), c.ends ? STATE_SHOGUN_WINS : STATE_HOUSE_TURNS);
    EXPECT_EQ(gWorld.winner, c.ends ? MHouseHandle(a) : MHouseHandle());
  }
}

TEST_F(GameEnd, TheStateSetterRecordsThePreviousState) {
  gWorld.iSetState(STATE_CALENDAR);
  gWorld.iSetState(STATE_HOUSE_TURNS);
  EXPECT_EQ(gWorld.iState(), STATE_HOUSE_TURNS);
  EXPECT_EQ(gWorld.iPreviousState(), STATE_CALENDAR);
  gWorld.iSetState(STATE_LOAD + 2);
  EXPECT_EQ(gWorld.iState(), STATE_QUIT) << "a value outside 0..7 quits";
  EXPECT_EQ(gWorld.iPreviousState(), STATE_CALENDAR) << "and leaves the previous state alone";
  for (int32_t s : {STATE_UNIFIED, STATE_SHOGUN_WINS, STATE_QUIT, STATE_SETUP, STATE_LOAD}) {
    gWorld.iSetState(s);
    EXPECT_TRUE(gWorld.bLeavingPlay()) << s;
  }
  for (int32_t s : {STATE_CALENDAR, STATE_HOUSE_TURNS, STATE_PHASE_ENDS}) {
    gWorld.iSetState(s);
    EXPECT_FALSE(gWorld.bLeavingPlay()) << s;
  }
}

// A month's result becomes the state, and the end test runs after a normal month:
// with two houses the game plays on, with one left it is won.
TEST_F(GameEnd, AMonthStepRunsTheEndTest) {
  WorldBuilder w;
  w.calendar(1560, 5);
  w.house(1, w.person(1, "織田", "信長"));
  EXPECT_EQ(iRunMonthStep(), STATE_UNIFIED);
  EXPECT_EQ(gWorld.winner, MHouseHandle(gHouses[0]));
  w.house(2, w.person(2, "武田", "信玄"));
  gWorld.iSetState(STATE_CALENDAR);
  EXPECT_EQ(iRunMonthStep(), STATE_HOUSE_TURNS);
  EXPECT_EQ(gGameState.iMonth(), 7);
}

// The victory on a started game: the announcement with the winner's name, the
// marker only for a human winner, and the closing picture waiting for a key.
class Victory : public GameTest {
 protected:
  // Starts the game on the world the test built.
  void vStartGame() {
    const char* dir = std::getenv("ZM_SAMPLE_DIR");
    ASSERT_NE(dir, nullptr);
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
      if (entry.is_regular_file()) fs::create_symlink(entry.path(), sh().root() / entry.path().filename());
    }
    fs::create_directory_symlink(fs::path(dir) / "Movie", sh().root() / "Movie");
    sh().queueClick(384, 256);
    ASSERT_TRUE(bStartProgram());
    EXPECT_TRUE(bInitWorld());
    // The player answers whatever waits, once time has moved on (a flush of the
    // queue takes no time): the announcement, then the closing picture.
    sh().setIdleHook([this] {
      if (gMessageBox.bShown() && gMessageBox.sText() != nullptr) announced = gMessageBox.sText();
      if (sh().pendingEvents() == 0 && sh().milliseconds() != lastAnswer) {
        lastAnswer = sh().milliseconds();
        sh().queueKey(host::VK_RETURN);
        sh().queueClick(384, 256, true);
      }
    });
  }

  int iRunVictory() {
    try {
      vShowVictory();
    } catch (const MProgramExit& exit) {
      return exit.code;
    }
    return -1;
  }

  bool bMarkerWritten() { return fs::exists(sh().root() / "GAMEDATA.KDX"); }

  std::string announced;
  uint64_t lastAnswer = ~0ull;
};

TEST_F(Victory, TheShogunsVictoryIsAnnouncedAndTheGameEnds) {
  WorldBuilder w;
  MHouse& a = w.house(1, w.person(1, "足利", "義昭"));
  MHouse& b = w.house(2, w.person(2, "武田", "信玄"));
  w.post(1, "征夷大将軍", 0, &a);
  w.ally(a, b);
  vStartGame();
  ASSERT_TRUE(gWorld.bCheckGameEnd());
  gWorld.iSetMenuBits(0x03EA);
  EXPECT_EQ(iRunVictory(), kExitNormal) << "a victory is an orderly end";
  EXPECT_NE(announced.find(sj("征夷大将軍")), std::string::npos) << announced;
  EXPECT_NE(announced.find(sj("が全国を掌握しました")), std::string::npos);
  EXPECT_NE(announced.find(a.pHead()->sFullName()), std::string::npos);
  EXPECT_FALSE(bMarkerWritten()) << "a computer house's victory writes no marker";
}

TEST_F(Victory, AHumanWinnerWritesTheCompletionMarker) {
  WorldBuilder w;
  MHouse& only = w.house(1, w.person(1, "織田", "信長"));
  gWorld.vTogglePlayerHouse(MHouseHandle(only));
  vStartGame();
  ASSERT_TRUE(gWorld.bCheckGameEnd());
  EXPECT_EQ(iRunVictory(), kExitNormal);
  EXPECT_NE(announced.find(sj("が全国統一を果たしました")), std::string::npos);
  ASSERT_TRUE(bMarkerWritten());
  EXPECT_TRUE(gTitleWindow.bCheckCompletionMarker()) << "the winner's marker is valid";
}

}  // namespace
}  // namespace zmtest
