// The menu bars as the player sees them on the scripted host: which entries and
// items each mode and menu word enables, the check marks that follow the options,
// the player-slot items, and the commands chosen by clicking.
#include <gtest/gtest.h>

#include <memory>

#include "app/main_window.h"
#include "world/menu_bar.h"
#include "app/menu_commands.h"
#include "battle/siege/siege.h"
#include "battle/siege/siege_window.h"
#include "app/startup.h"
#include "host/scripted/scripted_host.h"
#include "map/map_window.h"
#include "people/house.h"
#include "platform/input.h"
#include "tests/support/game_test.h"
#include "tests/support/world_builder.h"
#include "ui/help_context.h"
#include "world/game_state.h"
#include "world/world.h"

namespace zmtest {
namespace {

class Menus : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(bStartProgram());
    gWorld.vRebuildMenu();
  }

  const host::MenuItem& entry(size_t pos) {
    const host::MenuBar* bar = sh().menuBar();
    EXPECT_NE(bar, nullptr);
    EXPECT_LT(pos, bar->entries.size());
    return bar->entries.at(pos);
  }
  bool bEnabled(int id) {
    const host::MenuItem* item = sh().findMenuItem(id);
    EXPECT_NE(item, nullptr) << id;
    return item != nullptr && item->enabled;
  }
  bool bChecked(int id) {
    const host::MenuItem* item = sh().findMenuItem(id);
    EXPECT_NE(item, nullptr) << id;
    return item != nullptr && item->checked;
  }
  std::string sEntriesEnabled() {
    std::string s;
    for (const host::MenuItem& e : sh().menuBar()->entries) s += e.enabled ? '1' : '0';
    return s;
  }
  void vPump() {
    while (sh().pendingEvents() > 0) iPumpMessage();
  }
};

// The map menu: file and help always, the rest by the map word's bits.
TEST_F(Menus, TheMapMenuFollowsTheMapWord) {
  struct Case {
    int word;
    const char* entries;  // positions 0..7
    bool save, load;
  };
  const Case cases[] = {
      {0x0000, "10000001", false, false},
      {0x0002, "10000001", true, false},
      {0x0004, "10000001", false, true},
      {0x0008, "11000001", false, false},
      {0x0020, "10100001", false, false},
      {0x0040, "10011001", false, false},
      {0x0100, "10000101", false, false},
      {0x0200, "10000011", false, false},
      {0x03EA, "11111111", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    gWorld.iClearMenuBits(0xFFFF);
    gWorld.iSetMenuBits(c.word);
    EXPECT_EQ(iMainMenuResource(), kMapMenuResource);
    EXPECT_EQ(sEntriesEnabled(), c.entries);
    EXPECT_EQ(bEnabled(104), c.save);
    EXPECT_EQ(bEnabled(180), c.load);
  }
}

TEST_F(Menus, TheBattleMenusFollowTheirWords) {
  gWorld.iEnterFieldBattleMode();
  EXPECT_EQ(iMainMenuResource(), kFieldBattleMenuResource);
  gWorld.iSetMenuBits(0x1000);
  EXPECT_TRUE(bEnabled(155));
  EXPECT_FALSE(bEnabled(158));
  EXPECT_TRUE(entry(0).enabled && entry(3).enabled && entry(4).enabled);
  EXPECT_EQ(gWorld.iMenuBits(), 0x1000);

  gWorld.iEnterSiegeMode();
  EXPECT_EQ(iMainMenuResource(), kSiegeMenuResource);
  EXPECT_EQ(gWorld.iMenuBits(), 0) << "each mode keeps its own word";
  EXPECT_FALSE(bEnabled(248));
  gWorld.iSetMenuBits(0x4000);
  EXPECT_TRUE(bEnabled(248));
  EXPECT_EQ(sh().menuBar()->entries.size(), 4u);

  gWorld.iEnterMapMode();
  EXPECT_EQ(iMainMenuResource(), kMapMenuResource);
}

// The siege menu's 委任解除 takes both sides back from the computer while a siege
// runs, with the phase asked to run again for its new player; the siege window
// takes clicks again as it did before. Any other command is the map menu's.
TEST_F(Menus, TheSiegeMenuTakesBothSidesBackAndPassesTheRestToTheMapMenu) {
  gWorld.iEnterSiegeMode();
  gSiege.vSetAttackerByComputer();
  gSiege.vSetDefenderByComputer();
  gSiege.vClearRepeatPhase();
  gSiegeWindow.vEnableInput();
  ASSERT_TRUE(bEnabled(kTakeBackSidesCommand));

  ASSERT_TRUE(sh().clickMenuItem(kTakeBackSidesCommand));
  vPump();

  EXPECT_FALSE(gSiege.bAttackerByComputer());
  EXPECT_FALSE(gSiege.bDefenderByComputer());
  EXPECT_TRUE(gSiege.bRepeatPhase());
  EXPECT_EQ(gWorld.iMenuBits() & kSiegeDelegatedMenuBits, 0);
  EXPECT_TRUE(gSiegeWindow.bInputEnabled());

  gSiegeWindow.vDisableInput();
  EXPECT_EQ(vSiegeMenuHook(180), 0);
  EXPECT_EQ(gWorld.iState(), 7);
  EXPECT_FALSE(gSiegeWindow.bInputEnabled());
  gWorld.iEnterMapMode();
}

TEST_F(Menus, CheckMarksFollowTheOptionsAndClicksChangeThem) {
  gWorld.iSetMenuBits(0x0100);
  EXPECT_TRUE(bChecked(185));
  EXPECT_FALSE(bChecked(186));
  EXPECT_TRUE(bChecked(188)) << "message speed 0 is normal";

  ASSERT_TRUE(sh().clickMenuItem(186));
  ASSERT_TRUE(sh().clickMenuItem(223));
  ASSERT_TRUE(sh().clickMenuItem(165));
  vPump();
  EXPECT_FALSE(gGameState.bMusicOn());
  EXPECT_TRUE(bChecked(186));
  EXPECT_FALSE(bChecked(185));
  EXPECT_EQ(gGameState.iMessageSpeed(), 1);
  EXPECT_TRUE(bChecked(223));
  EXPECT_FALSE(bChecked(188));
  EXPECT_FALSE(gGameState.bShowFieldBattles());
  EXPECT_TRUE(bChecked(165));
}

TEST_F(Menus, AGreyedItemCannotBeChosen) {
  gWorld.iSetMenuBits(0x0008);
  EXPECT_FALSE(sh().clickMenuItem(104)) << "the file popup is open but save is greyed";
  EXPECT_FALSE(sh().clickMenuItem(185)) << "the environment popup is greyed";
  EXPECT_TRUE(sh().clickMenuItem(125));
}

// 109 hands every player house to the computer, 149 only the current one: the
// first needs one human house, the second two.
TEST_F(Menus, TheComputerItemsFollowThePlayerSlots) {
  WorldBuilder w;
  MHouse& a = w.house(1, w.person(1, "織田", "信長"));
  MHouse& b = w.house(2, w.person(2, "武田", "信玄"));
  ASSERT_TRUE(bStartProgram());
  gWorld.iSetMenuBits(0x0100);
  EXPECT_FALSE(bEnabled(109));
  EXPECT_FALSE(bEnabled(149));
  gWorld.vTogglePlayerHouse(MHouseHandle(a));
  EXPECT_TRUE(bEnabled(109));
  EXPECT_FALSE(bEnabled(149));
  gWorld.vTogglePlayerHouse(MHouseHandle(b));
  EXPECT_TRUE(bEnabled(109));
  EXPECT_TRUE(bEnabled(149));
  EXPECT_FALSE(gWorld.bAllComputer());

  gWorld.currentHouse = MHouseHandle(b);
  ASSERT_TRUE(sh().clickMenuItem(149));
  vPump();
  EXPECT_EQ(gWorld.iState(), STATE_PHASE_ENDS);
  EXPECT_FALSE(b.bIsPlayer());
  EXPECT_TRUE(a.bIsPlayer());
  EXPECT_FALSE(bEnabled(149));

  ASSERT_TRUE(sh().clickMenuItem(109));
  vPump();
  EXPECT_TRUE(gWorld.bAllComputer());
  EXPECT_FALSE(a.bIsPlayer());
  EXPECT_FALSE(bEnabled(109));
}

TEST_F(Menus, TheMovieMenuStandsWhileAMovieRuns) {
  gWorld.iSetMenuBits(0x03EA);
  gWorld.vShowMovieMenu(false);
  EXPECT_EQ(iMainMenuResource(), kMovieMenuResource);
  EXPECT_TRUE(bEnabled(301));
  vOnWorldCommand(186);
  EXPECT_FALSE(gGameState.bMusicOn()) << "options still change";
  EXPECT_EQ(iMainMenuResource(), kMovieMenuResource);
  gWorld.vRestoreGameMenu();
  EXPECT_EQ(iMainMenuResource(), kMapMenuResource);
  EXPECT_EQ(gWorld.iMenuBits(), 0x03EA);
  EXPECT_TRUE(bChecked(186));

  gWorld.vShowMovieMenu(true);
  EXPECT_FALSE(entry(1).enabled) << "a movie that cannot be stopped greys its stop item";
}

// Help asks the host with the help context; the About box and the exit question
// are system boxes; Cancel keeps the game.
TEST_F(Menus, HelpAboutAndExit) {
  iSetHelpContext(3040);
  ASSERT_TRUE(sh().clickMenuItem(295));
  ASSERT_TRUE(sh().clickMenuItem(190));
  ASSERT_TRUE(sh().clickMenuItem(193));
  sh().queueMessageBoxAnswer(host::MessageBoxAnswer::Ok);
  sh().queueMessageBoxAnswer(host::MessageBoxAnswer::Cancel);
  ASSERT_TRUE(sh().clickMenuItem(181));
  vPump();
  ASSERT_EQ(sh().helpRequests().size(), 2u);
  EXPECT_EQ(sh().helpRequests()[0].request, host::HelpRequest::Context);
  EXPECT_EQ(sh().helpRequests()[0].context, 3040);
  EXPECT_EQ(sh().helpRequests()[0].file, "KORIDAN.HLP");
  EXPECT_EQ(sh().helpRequests()[1].request, host::HelpRequest::Contents);
  ASSERT_EQ(sh().messageBoxes().size(), 2u);
  EXPECT_EQ(sh().messageBoxes()[0].caption, sj("Ormadan Koridan for Windows95 のバージョン情報"));
  EXPECT_NE(sh().messageBoxes()[0].text.find(sj("Ｖｅｒｓｉｏｎ　１．０")), std::string::npos);
  EXPECT_EQ(sh().messageBoxes()[1].text, sj("Ormadan　Koridan for Windows95 を終了します。"));
  EXPECT_EQ(sh().messageBoxes()[1].buttons, host::MessageBoxButtons::OkCancel);
  EXPECT_TRUE(sh().mainWindowExists()) << "Cancel keeps the game";
}

// Opening the map stops its blinking; the next menu rebuild starts it again while
// the animation option is on, and the environment menus' suspension stops it for
// its whole length.
TEST_F(Menus, TheMapBlinksWhileAnimationIsOnAndTheMenusAreNotSuspended) {
  const auto blinking = [] { return (gMapWindow.state & MAPSTATE_BLINK_ENABLED) != 0; };
  gGameState.bSetAnimationOn();
  gMapWindow.state = 0;
  gWorld.iSetMenuBits(0x03EA);
  EXPECT_TRUE(blinking()) << "the player's command phase begins";

  gWorld.vSuspendEnvMenus();
  EXPECT_FALSE(blinking());
  gWorld.vSuspendEnvMenus();
  gWorld.vResumeEnvMenus();
  EXPECT_FALSE(blinking()) << "still suspended once";
  gWorld.vResumeEnvMenus();
  EXPECT_TRUE(blinking());

  ASSERT_TRUE(sh().clickMenuItem(184));
  vPump();
  EXPECT_FALSE(gGameState.bAnimationOn());
  EXPECT_FALSE(blinking()) << "animation switched off from the menu";
  ASSERT_TRUE(sh().clickMenuItem(183));
  vPump();
  EXPECT_TRUE(blinking());
}

TEST_F(Menus, SuspendingTheEnvironmentMenusNests) {
  gWorld.iSetMenuBits(0x03EA);
  gWorld.vSuspendEnvMenus();
  gWorld.vSuspendEnvMenus();
  EXPECT_EQ(gWorld.iMenuBits() & 0x0300, 0);
  gWorld.vResumeEnvMenus();
  EXPECT_EQ(gWorld.iMenuBits() & 0x0300, 0);
  gWorld.vResumeEnvMenus();
  EXPECT_EQ(gWorld.iMenuBits() & 0x0300, 0x0300);
  EXPECT_TRUE(entry(5).enabled);
}

// The bar is handed to the host only when it changed since, or to a host that never
// had it; every change made before a draw shows after it.
TEST_F(Menus, TheHostShowsEveryChangeOnceDrawnAndANewHostIsHandedTheBar) {
  vEnableMenuItem(104, true);
  vDrawMenuBar();
  EXPECT_TRUE(bEnabled(104));
  vEnableMenuItem(104, false);
  EXPECT_TRUE(bEnabled(104)) << "not drawn yet";
  vDrawMenuBar();
  EXPECT_FALSE(bEnabled(104));
  const bool music = bChecked(185);
  iCheckMenuItem(185, !music);
  vEnableSubMenuItem(0, 0, true);
  vDrawMenuBar();
  EXPECT_EQ(bChecked(185), !music);
  EXPECT_TRUE(entry(0).items.at(0).enabled);
  vEnableMenuItemGray(7, false);
  vDrawMenuBar();
  EXPECT_FALSE(entry(7).enabled);

  host::install(std::make_unique<host::ScriptedHost>());
  EXPECT_EQ(sh().menuBar(), nullptr);
  vDrawMenuBar();
  ASSERT_NE(sh().menuBar(), nullptr);
  EXPECT_FALSE(entry(7).enabled);
  EXPECT_EQ(bChecked(185), !music);
}


bool bSameItems(const std::vector<host::MenuItem>& a, const std::vector<host::MenuItem>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != b[i].kind || a[i].id != b[i].id || a[i].textSjis != b[i].textSjis ||
        a[i].enabled != b[i].enabled || a[i].checked != b[i].checked || !bSameItems(a[i].items, b[i].items)) {
      return false;
    }
  }
  return true;
}

// A field battle between the computer's houses switches to the battle bar and back
// and rebuilds it at every troop's action; the bars are kept and only handed over
// when they differ from the host's. After every step the host holds exactly the
// game's bar, and what changed while another bar was shown (a house turning human
// during the battle) shows once the map's bar is back.
TEST_F(Menus, TheHostHoldsTheGamesBarAfterEveryStepOfABattleAndAHouseChange) {
  WorldBuilder w;
  MHouse& a = w.house(1, w.person(1, "織田", "信長"));
  ASSERT_TRUE(bStartProgram());
  gCheckMenuBar = 1;
  struct Step {
    const char* what;
    void (*act)(MHouse&);
    int32_t resource;
    int id;          // an item of that bar
    bool enabled;    // its state after the step
  };
  const Step steps[] = {
      {"map word", [](MHouse&) { gWorld.iSetMenuBits(0x0100); }, kMapMenuResource, 109, false},
      {"battle", [](MHouse&) { gWorld.iEnterFieldBattleMode(); }, kFieldBattleMenuResource, 155, false},
      {"troop acts", [](MHouse&) { gWorld.iClearMenuBits(0x2000); }, kFieldBattleMenuResource, 158, false},
      {"delegated", [](MHouse&) { gWorld.iSetMenuBits(0x2000); }, kFieldBattleMenuResource, 158, true},
      {"house human", [](MHouse& h) { gWorld.vTogglePlayerHouse(MHouseHandle(h)); }, kFieldBattleMenuResource, 158,
       true},
      {"troop acts again", [](MHouse&) { gWorld.iClearMenuBits(0x2000); }, kFieldBattleMenuResource, 158, false},
      {"map again", [](MHouse&) { gWorld.iEnterMapMode(); }, kMapMenuResource, 109, true},
      {"rebuilt unchanged", [](MHouse&) { gWorld.vRebuildMenu(); }, kMapMenuResource, 109, true},
      {"house computer", [](MHouse& h) { gWorld.vTogglePlayerHouse(MHouseHandle(h)); }, kMapMenuResource, 109,
       false},
      {"siege", [](MHouse&) { gWorld.iEnterSiegeMode(); }, kSiegeMenuResource, 248, false},
      {"movie", [](MHouse&) { gWorld.vShowMovieMenu(true); }, kMovieMenuResource, 181, true},
      {"movie ends", [](MHouse&) { gWorld.vRestoreGameMenu(); }, kSiegeMenuResource, 248, false},
      {"map at last", [](MHouse&) { gWorld.iEnterMapMode(); }, kMapMenuResource, 109, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act(a);
    ASSERT_NE(pMainMenu(), nullptr);
    ASSERT_NE(sh().menuBar(), nullptr);
    EXPECT_EQ(iMainMenuResource(), step.resource);
    EXPECT_TRUE(bSameItems(sh().menuBar()->entries, pMainMenu()->entries));
    EXPECT_EQ(bEnabled(step.id), step.enabled);
  }
  EXPECT_TRUE(gWorld.bAllComputer());
}

// A kept bar whose texts changed behind the loader, or a bar the host was not
// handed again although it differs, stops the program while the check is on.
TEST_F(Menus, AKeptBarThatNoLongerMatchesItsResourceStopsTheCheckedRun) {
  gCheckMenuBar = 1;
  ASSERT_NE(pMainMenu(), nullptr);
  EXPECT_DEATH(
      {
        const_cast<host::MenuBar*>(pMainMenu())->entries.at(2).textSjis += "x";
        vLoadMainMenu(kMapMenuResource);
      },
      "menu bar");
  EXPECT_DEATH(
      {
        vDrawMenuBar();
        const_cast<host::MenuBar*>(pMainMenu())->entries.at(2).textSjis += "x";
        const bool on = pMainMenu()->entries.at(2).enabled;
        vEnableMenuItemGray(2, !on);
        vEnableMenuItemGray(2, on);
        vDrawMenuBar();
      },
      "menu bar");
}

}  // namespace
}  // namespace zmtest
