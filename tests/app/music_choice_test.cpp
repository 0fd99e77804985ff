// The music choice window: its items, and a player's choice of his house's main
// and battle themes as he clicks through it.
#include "app/menu_commands.h"
#include "app/music_choice.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "people/castle.h"
#include "people/house.h"
#include "platform/sjis.h"
#include "tests/app/shell_window_fixture.h"
#include "tests/support/world_builder.h"
#include "ui/avmgr.h"
#include "world/game_state.h"
#include "world/world.h"

namespace zmtest {
namespace {

// Checks the mapping between list items and music numbers directly, then drives the music choice
// window through whole runs. The window tests queue their steps first, with vPlay, vPlayClick and
// vExpectPressed, and then start the run that plays them. Expectations inside queued lambdas
// therefore see the window while it is open, and those after the run see what remains: the themes
// stored in gGameState for slot 0 and the music current in gAvMgr.
TEST(MusicChoiceItems, EachItemStandsForItsMusicAndBack) {
  // Item 0 is no choice; items 1..19 in the order of the titles.
  const int32_t music[kMusicChoiceItems] = {-1, 0, 18, 17, 2, 3, 4, 5, 6, 7, 8, 9, 14, 15, 10, 11, 12, 13, 16, 1};
  for (int32_t item = 0; item < kMusicChoiceItems; ++item) {
    EXPECT_EQ(iMusicOfChoiceItem(item), music[item]) << item;
    EXPECT_EQ(iChoiceItemOfMusic(music[item]), item) << item;
  }
  EXPECT_EQ(std::string(sMusicChoiceTitle(0)), SJ("設定なし"));
  EXPECT_EQ(std::string(sMusicChoiceTitle(1)), SJ("序章－Koridan降臨－     (オープニング)"));
  EXPECT_EQ(std::string(sMusicChoiceTitle(11)), SJ("渦巻く気炎           (九州のテーマ)"));
  EXPECT_EQ(std::string(sMusicChoiceTitle(19)), SJ("悠久たる時代を求めて (イベント４)"));
  EXPECT_EQ(iMusicOfChoiceItem(20), -1);
  EXPECT_EQ(std::string(sMusicChoiceTitle(-1)), "");
}

TEST(MusicChoiceItems, AStoredNumberOfNoTitleNeverNamesAMissingButton) {
  // Item 19 itself stands for music 1, so the stored numbers 1 and 19 both lead to it, and going
  // back from it gives 1.
  EXPECT_EQ(iChoiceItemOfMusic(19), 19) << "a number of no title stands for that item";
  EXPECT_EQ(iChoiceItemOfMusic(20), 0);
  EXPECT_EQ(iChoiceItemOfMusic(300), 0);
  EXPECT_EQ(iChoiceItemOfMusic(-7), 0);
}

// A player's house (slot 0) whose seat lies in region 4, whose own theme is 5.
class MusicChoice : public ShellWindowTest {
 protected:
  static constexpr int32_t kRegionTheme = 5;

  void SetUp() override {
    ShellWindowTest::SetUp();
    MCommander& head = world.person(1, "織田", "信長");
    house = &world.house(1, head);
    MCastle& seat = world.castle(1, "清洲城", house, MPoint(40, 60));
    world.stay(head, seat);
    world.region(seat.pPosition(), 4);
    world.current(house).finish();
    gWorld.vSetPlayerSlot(0, *house);
    house->bMarkPlayer();
    // -1 stands for no stored choice. Both themes start there, so a test that sets one can also
    // check that the other stayed unset.
    gGameState.iSetMainTheme(0, -1);
    gGameState.iSetBattleTheme(0, -1);
    vResetAvMgrForTest();
    // The tests dereference the window's button pointers while queuing clicks, before any run
    // starts, so the window is created here.
    gMusicChoiceWindow.vCreate();
  }

  // Runs the window on a page with the script played, and checks that it ended.
  int32_t iRun(int32_t page) {
    const int32_t shown = iRunMusicChoice(page);
    // A step left in the script never ran its expectations; without this check the test could pass
    // without them.
    EXPECT_TRUE(script.empty()) << "the run ended before the script did";
    EXPECT_FALSE(gMusicChoiceWindow.bShown());
    return shown;
  }
  MMusicChoiceWindow& w() { return gMusicChoiceWindow; }
  bool bPressed(int32_t item) { return (w().buttons[item].state & BUTTON_PRESSED) != 0; }
  // Checks, while the window runs, which item is pressed.
  void vExpectPressed(int32_t item) {
    // item is captured by value because the lambda runs later, when this call has already
    // returned.
    vPlay([this, item] {
      EXPECT_EQ(w().iPressedItem(), item);
      // Looking at each button, not just the wanted one, catches an earlier pick that stayed
      // pressed.
      for (int32_t i = 0; i < kMusicChoiceItems; ++i) EXPECT_EQ(bPressed(i), i == item) << i;
    });
  }

  WorldBuilder world;
  MHouse* house = nullptr;
};

TEST_F(MusicChoice, OpensCentredOnItsPageWithNoChoicePressedAndTheMusicLeftAlone) {
  // 3 differs from both -1 and the regional theme 5, so a stop or a change of music on opening
  // would show.
  gAvMgr.currentMusic = 3;
  vPlay([this] {
    vDump("music_choice.png");
    EXPECT_TRUE(w().bShown());
    EXPECT_EQ(w().rect.w, 680);
    EXPECT_EQ(w().rect.h, 344);
    // Centred, then placed on the 8-pixel grid of window positions.
    EXPECT_LE(std::abs(w().pPosition().x - pCentredOnScreen(680, 344).x), 4);
    EXPECT_EQ(w().pPosition().y, pCentredOnScreen(680, 344).y);
    EXPECT_EQ(std::string(w().sTitle()), SJ("戦闘テーマ"));
    EXPECT_EQ(gAvMgr.currentMusic, 3) << "no stored choice plays nothing new";
    EXPECT_NE(w().okButton, nullptr);
    EXPECT_NE(w().cancelButton, nullptr);
    EXPECT_NE(w().thirdButton, nullptr);
  });
  vExpectPressed(0);
  vPlayClick(*w().cancelButton);
  // The result is 1 after Cancel just as after OK, so it does not tell whether a choice was
  // stored.
  EXPECT_EQ(iRun(kMusicChoiceBattlePage), 1);
  EXPECT_EQ(gAvMgr.currentMusic, kRegionTheme) << "leaving returns to the regional theme";
}

TEST_F(MusicChoice, PickingPlaysAtOnceAndCancelKeepsTheStoredChoice) {
  gGameState.iSetMainTheme(0, 9);  // item 11
  vPlay([this] { EXPECT_EQ(gAvMgr.currentMusic, 9) << "the stored choice plays on opening"; });
  vExpectPressed(11);
  // Buttons are indexed by item, not by music number: button 4 plays music 2, and button 19 below
  // plays music 1.
  vPlayClick(w().buttons[4]);
  vPlay([] { EXPECT_EQ(gAvMgr.currentMusic, 2); });
  vExpectPressed(4);
  vPlayClick(w().buttons[19]);
  vPlay([] { EXPECT_EQ(gAvMgr.currentMusic, 1); });
  vExpectPressed(19);
  vPlayClick(*w().cancelButton);
  EXPECT_EQ(iRun(kMusicChoiceMainPage), 1);
  // The picks moved the current music to 2 and then 1, yet the stored 9 stands: a pick is only
  // heard until OK stores it.
  EXPECT_EQ(gGameState.iMainTheme(0), 9);
  EXPECT_EQ(gAvMgr.currentMusic, 9) << "the house's theme is its stored choice";
}

TEST_F(MusicChoice, NoChoiceAndOkOnTheBattlePageStoresMinusOne) {
  gGameState.iSetBattleTheme(0, 11);  // item 15
  vExpectPressed(15);
  vPlayClick(w().buttons[0]);
  vPlay([] { EXPECT_EQ(gAvMgr.currentMusic, -1) << "no choice on the battle page stops the music"; });
  vExpectPressed(0);
  vPlayClick(*w().okButton);
  EXPECT_EQ(iRun(kMusicChoiceBattlePage), 1);
  EXPECT_EQ(gGameState.iBattleTheme(0), -1);
  EXPECT_EQ(gGameState.iMainTheme(0), -1) << "the other page is untouched";
  // The main theme is still -1, so leaving the window starts the regional theme again after the
  // silence of the empty choice.
  EXPECT_EQ(gAvMgr.currentMusic, kRegionTheme);
}

TEST_F(MusicChoice, OkStoresThePickedTitleForThePlayersSlot) {
  // Item 8 is music 6, the number expected in the store and in the player below.
  vPlayClick(w().buttons[8]);
  vPlayClick(*w().okButton);
  EXPECT_EQ(iRun(kMusicChoiceMainPage), 1);
  EXPECT_EQ(gGameState.iMainTheme(0), 6);
  EXPECT_EQ(gAvMgr.currentMusic, 6) << "the new main theme is the house's theme";
}

TEST_F(MusicChoice, TheThirdButtonPressesTheStoredItemAgainAndPlaysIt) {
  gGameState.iSetMainTheme(0, 13);  // item 17
  // Item 2, music 18, differs from the stored item 17, music 13, so the third button has a pick to
  // undo.
  vPlayClick(w().buttons[2]);
  vPlay([] { EXPECT_EQ(gAvMgr.currentMusic, 18); });
  vPlayClick(*w().thirdButton);
  vExpectPressed(17);
  vPlay([] { EXPECT_EQ(gAvMgr.currentMusic, 13); });
  vPlay([this] { EXPECT_TRUE(w().bShown()) << "the third button does not end the run"; });
  // The point lies inside the 680 by 344 window, 24 pixels above its bottom edge. The right click
  // ends the run without OK or Cancel.
  vPlayRightClick(MPoint(w().pPosition().x + 300, w().pPosition().y + 320));
  EXPECT_EQ(iRun(kMusicChoiceMainPage), 1);
  EXPECT_EQ(gGameState.iMainTheme(0), 13);
}

TEST_F(MusicChoice, AHouseWithoutAPlayerSlotOpensNothingAndTheMenusComeBack) {
  // SetUp both filled the slot and marked the house as a player's, so both are undone here.
  gWorld.vSetPlayerSlot(0, MHouseHandle());
  house->bUnmarkPlayer();
  gWorld.iSetMenuBits(0x0346);
  gWorld.vSetInteractionWord(0x0045);
  uint32_t word = 0;
  uint32_t interaction = 0;
  // The expected words are read back after the setters, not written as literals, so the comparison
  // covers whatever the saved state holds.
  gWorld.vSaveMenuState(word, interaction);
  EXPECT_EQ(iRunMusicChoice(kMusicChoiceMainPage), 0);
  EXPECT_FALSE(w().bShown());
  uint32_t wordAfter = 0;
  uint32_t interactionAfter = 0;
  gWorld.vSaveMenuState(wordAfter, interactionAfter);
  EXPECT_EQ(wordAfter, word);
  EXPECT_EQ(interactionAfter, interaction);
  // The refused call must also leave no modal result or done flag behind.
  EXPECT_EQ(gModalResult, kNoModalResult);
  EXPECT_EQ(gModalDone, 0);
  EXPECT_EQ(iRunMusicChoice(2), 0) << "only pages 0 and 1 exist";
}

TEST_F(MusicChoice, TheMenuCommandsOpenItOnTheirPage) {
  vPlay([this] { EXPECT_EQ(std::string(w().sTitle()), SJ("メインテーマ")); });
  vPlayClick(*w().cancelButton);
  // The command returns only when its window has closed, so the steps for the battle page are
  // queued after it and cannot be played on the main page.
  vOnMainThemeCommand();
  EXPECT_TRUE(script.empty());
  vPlay([this] { EXPECT_EQ(std::string(w().sTitle()), SJ("戦闘テーマ")); });
  vPlayClick(*w().cancelButton);
  vOnBattleThemeCommand();
  EXPECT_TRUE(script.empty());
  EXPECT_FALSE(w().bShown());
}

}  // namespace
}  // namespace zmtest
