// A whole session through the real program's start-up on the sample installation:
// the set-up screen, scenario 2 with one house chosen on the overview map, the
// start, the campaign's map, a save to slot 1 from the menu, loading it back, and
// the exit from the menu.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/shell.h"
#include "app/title_window.h"
#include "map/map_window.h"
#include "map/overview_map.h"
#include "people/castle.h"
#include "people/house.h"
#include "ui/image_pack.h"
#include "tests/app/shell_fixture.h"
#include "world/game_state.h"
#include "windows/save_slot_window.h"

namespace zmtest {
namespace {

namespace fs = std::filesystem;

class Session : public ShellTest {
 protected:
  // The player's command phase: the map shown and taking the player's clicks on
  // castles and units, no window above it that waits. The house-turn state and
  // the shown map alone are not enough: the turn's opening (the capital's flash,
  // the announcement) runs in that state and waits ticks, and its menu keeps
  // save and load grey until the phase begins.
  static bool bInCommandPhase() {
    constexpr uint32_t kCommandClicks = MAPLOCK_CASTLE_CLICKS | MAPLOCK_UNIT_CLICKS;
    return gWorld.iState() == STATE_HOUSE_TURNS && gMapWindow.bShown() &&
           (gWorld.iInteractionWord() & kCommandClicks) == kCommandClicks && iTopWindowId() != kSaveSlotWindowId &&
           !(gMessageBox.bShown() && gDesktop.pTop() == &gMessageBox);
  }
  // Clicks the slot window's first row.
  bool bPickSlotOne() {
    if (iTopWindowId() != kSaveSlotWindowId) return false;
    return bClickOn(*gDesktop.pTop(), kSaveSlotFirstRowId);
  }
  // The set-up screen: scenario 2 with the house of the first owned castle chosen
  // on the overview map, and the start; the house chosen goes to `chosen`.
  void vPlaySetUp(MHouseHandle& chosen) {
    vPlayUntil([] { return bOnTop(gOverviewChooser); }, [this] {
      vDump("session_setup.png");
      bClickOn(gTitleWindow, TITLE_SCENARIO_1 + 1);
    });
    vPlayUntil([] { return gOverviewChooser.iChosen() == 1; }, [this, &chosen] {
      chosen = MHouseHandle();
      for (int32_t n = 1; n <= kMaxCastleNo && chosen.bIsNone(); ++n) {
        const MCastleHandle c = gWorld.pCastle(n);
        if (!c->bIsValid() || c->bHasNoOwner() || !c->pOwner()->bIsValid()) continue;
        chosen = c->pOwner();
        const MRect a = pCastleMarkArea(n);
        vClickAt(gOverviewChooser.origin.x + a.x + 12, gOverviewChooser.origin.y + a.y + 12);
      }
    });
    vPlayUntil([] { return bOnTop(gTitleWindow); }, [this] {
      vDump("session_house_choice.png");
      bClickOn(gOverviewChooser, WINDOW_COMMAND_OK);
    });
    vPlayUntil([] { return gWorld.iState() != STATE_SETUP; }, [this] {
      EXPECT_EQ(gTitleWindow.iChosenScenario(), 2);
      bClickOn(gTitleWindow, WINDOW_COMMAND_OK);
    });
  }
};

TEST_F(Session, SetUpStartSaveLoadAndQuit) {
  vStartProgram();
  MHouseHandle chosen;
  int32_t savedYear = 0;
  int32_t savedMonth = 0;
  vPlaySetUp(chosen);
  vPlayUntil([] { return iTopWindowId() == kSaveSlotWindowId; }, [this, &chosen, &savedYear, &savedMonth] {
    if (!bInCommandPhase()) return;
    vDump("session_map.png");
    EXPECT_EQ(gGameState.iScenario(), 1);
    EXPECT_EQ(gWorld.currentHouse, chosen) << "the chosen house has its turn";
    EXPECT_TRUE(chosen->bIsPlayer());
    savedYear = gGameState.iYear();
    savedMonth = gGameState.iMonth();
    EXPECT_TRUE(sh().clickMenuItem(104)) << "save";
  });
  vPlayUntil([] { return iTopWindowId() != kSaveSlotWindowId; }, [this] { bPickSlotOne(); });
  vPlayUntil([] { return iTopWindowId() == kSaveSlotWindowId; }, [this, &savedYear] {
    if (!bInCommandPhase()) return;
    EXPECT_TRUE(fs::exists(sh().root() / "SAVEDA01.KDX"));
    EXPECT_TRUE(fs::exists(sh().root() / "GAMEDATA.KDX")) << "a save rewrites the marker";
    EXPECT_FALSE(gTitleWindow.bCheckCompletionMarker());
    // Something changes after the save, so that the load shows.
    gGameState.iSetYear(savedYear + 5);
    EXPECT_TRUE(sh().clickMenuItem(180)) << "load";
  });
  vPlayUntil([] { return iTopWindowId() != kSaveSlotWindowId; }, [this] { bPickSlotOne(); });
  vPlay([this, &chosen, &savedYear, &savedMonth] {
    if (!bInCommandPhase()) return false;
    EXPECT_EQ(gGameState.iYear(), savedYear) << "the saved game is back";
    EXPECT_EQ(gGameState.iMonth(), savedMonth);
    EXPECT_EQ(gWorld.currentHouse, chosen);
    EXPECT_TRUE(chosen->bIsPlayer());
    EXPECT_TRUE(sh().clickMenuItem(181)) << "exit";
    return true;
  });
  const int32_t code = iRunGameMain();
  EXPECT_TRUE(bScriptDone());
  EXPECT_EQ(code, kExitNormal) << "quitting is a success to the shell";
  EXPECT_FALSE(gMapWindow.bShown());
  // The teardown released the map's picture while the host still ran: nothing is
  // left for the program's exit.
  EXPECT_EQ(gMapWindow.picture.kind, MEM_NONE);
  EXPECT_FALSE(gMapTilePack.bLoaded());
  EXPECT_FALSE(gWinFramePack.bLoaded());
}

// In the player's phase the overview from the map menu is the window the player
// looks at: help opens on its page.
TEST_F(Session, TheOverviewSetsItsHelpPageInPlay) {
  vStartProgram();
  MHouseHandle chosen;
  vPlaySetUp(chosen);
  vPlayUntil([] { return (gOverviewMap.flags & CONTAINER_SHOWN) != 0; }, [this] {
    if (bInCommandPhase()) {
      EXPECT_TRUE(sh().clickMenuItem(115)) << "the overview";
    }
  });
  vPlay([this] {
    if (!bOnTop(gOverviewMap)) return false;
    EXPECT_TRUE(sh().clickMenuItem(295)) << "help";
    return true;
  });
  vPlay([this] {
    if (sh().helpRequests().empty()) return false;
    EXPECT_TRUE(sh().clickMenuItem(181)) << "exit";
    return true;
  });
  const int32_t code = iRunGameMain();
  EXPECT_TRUE(bScriptDone());
  EXPECT_EQ(code, kExitNormal);
  ASSERT_FALSE(sh().helpRequests().empty());
  EXPECT_EQ(sh().helpRequests()[0].request, host::HelpRequest::Context);
  EXPECT_EQ(sh().helpRequests()[0].context, 3160) << "the overview's own page";
  EXPECT_EQ(sh().helpRequests().back().request, host::HelpRequest::Quit) << "the help closes with the program";
}

}  // namespace
}  // namespace zmtest
