// The set-up screen on the real start-up: its size and buttons by the files of the
// installation, the option buttons against the game state, the scenario and house
// choice, the start, and the completion marker's rule and writing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/program_services.h"
#include "app/title_window.h"
#include "map/overview_map.h"
#include "people/castle.h"
#include "people/house.h"
#include "platform/util.h"
#include "tests/app/shell_fixture.h"
#include "ui/buttons.h"
#include "ui/grpmgr.h"
#include "world/game_state.h"
#include "world/save_game.h"

namespace zmtest {
namespace {

namespace fs = std::filesystem;

class TitleWindow : public ShellTest {
 protected:
  void vWriteFile(const char* name, const std::vector<uint8_t>& bytes) {
    fs::remove(sh().root() / name);
    std::ofstream out(sh().root() / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<uint8_t> marker() {
    std::ifstream in(sh().root() / "GAMEDATA.KDX", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  static int32_t iScenarioPick() { return gTitleWindow.iChosenScenario(); }

  // The first castle whose owner is a house in use, and that house.
  static int32_t iCastleOfSomeHouse() {
    for (int32_t n = 1; n <= kMaxCastleNo; ++n) {
      const MCastleHandle c = gWorld.pCastle(n);
      if (c->bIsValid() && !c->bHasNoOwner() && c->pOwner()->bIsValid()) return n;
    }
    return 0;
  }

  // Clicks the castle's mark on the overview's house choice.
  bool bChooseHouseOfCastle(int32_t castleNo) {
    if (!bOnTop(gOverviewChooser)) return false;
    const MRect a = pCastleMarkArea(castleNo);
    vClickAt(gOverviewChooser.origin.x + a.x + 12, gOverviewChooser.origin.y + a.y + 12);
    return true;
  }
  bool bClickOnTitle(int32_t id) { return bOnTop(gTitleWindow) && bClickOn(gTitleWindow, id); }

  // Runs the set-up screen as the state machine does.
  void vRunTitle() {
    gWorld.iSetState(STATE_SETUP);
    try {
      vRunTitleScreen();
    } catch (const MProgramExit&) {
      // The script gave up and said why.
    }
  }
};

// The window is 440 high with neither a save nor a valid marker, 32 more with a save
// (and the load button), 24 more with a valid marker (and the fifth scenario).
TEST_F(TitleWindow, ItsSizeAndButtonsFollowTheSaveFilesAndTheMarker) {
  vStartUp();
  struct Case {
    const char* name;
    bool save;
    bool marker;
    int32_t height;
  };
  const Case cases[] = {
      {"nothing", false, false, 440},
      {"a save file", true, false, 472},
      {"a valid marker", false, true, 464},
      {"both", true, true, 496},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(sh().root() / "SAVEDA07.KDX");
    fs::remove(sh().root() / "GAMEDATA.KDX");
    if (c.save) vWriteFile("SAVEDA07.KDX", {1, 2, 3});
    if (c.marker) {
      ASSERT_TRUE(gTitleWindow.bWriteCompletionMarker(true));
    }
    gTitleWindow.vPrepareShowing();
    EXPECT_EQ(gTitleWindow.rect.w, 328);
    EXPECT_EQ(gTitleWindow.rect.h, c.height);
    EXPECT_EQ(gTitleWindow.bControlAdded(gTitleWindow.rLoadButton()), c.save);
    EXPECT_EQ(gTitleWindow.bControlAdded(gTitleWindow.rScenarioButton(3)), true);
    EXPECT_EQ(gTitleWindow.bControlAdded(gTitleWindow.rScenarioButton(4)), c.marker);
    EXPECT_EQ(gTitleWindow.rScenarioButton(0).rect.y, 32 + (c.save ? 32 : 0));
    ASSERT_NE(gTitleWindow.okButton, nullptr);
    EXPECT_EQ(gTitleWindow.okButton->rect.y, c.height - gTitleWindow.okButton->rect.h - 68);
    // The window stays on the screen however it grew.
    const MRect usable = pUsableScreenRect();
    EXPECT_LE(gTitleWindow.origin.y + gTitleWindow.rect.h, usable.y + usable.h);
  }
}

// The option buttons show the game state's options, one pressed per group.
TEST_F(TitleWindow, TheOptionButtonsShowTheGameStatesOptions) {
  vStartUp();
  struct Case {
    const char* name;
    std::function<void()> set;
    std::vector<int32_t> pressed;
  };
  const Case cases[] = {
      {"music, effects, animation on; lower level; middle speed; battles and sieges hidden",
       [] {
         gGameState.bSetMusicOn();
         gGameState.bSetEffectsOn();
         gGameState.bSetAnimationOn();
         gGameState.iClearHardLevel();
         gGameState.iSetMessageSpeed(0);
         gGameState.iClearShowFieldBattles();
         gGameState.iClearShowSieges();
       },
       {45, 47, 49, 51, 54, 57, 59}},
      {"everything the other way, fast messages",
       [] {
         gGameState.bSetMusicOff();
         gGameState.bSetEffectsOff();
         gGameState.bSetAnimationOff();
         gGameState.iSetHardLevel();
         gGameState.iSetMessageSpeed(1);
         gGameState.iSetShowFieldBattles();
         gGameState.iSetShowSieges();
       },
       {46, 48, 50, 52, 53, 56, 58}},
      {"slow messages", [] { gGameState.iSetMessageSpeed(2); }, {55}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set();
    gTitleWindow.vPrepareShowing();
    for (int32_t id : c.pressed) EXPECT_TRUE(gTitleWindow.bOptionPressed(id)) << id;
    if (c.pressed.size() == 7) {
      for (int32_t id = 45; id <= 59; ++id) {
        const bool want = std::find(c.pressed.begin(), c.pressed.end(), id) != c.pressed.end();
        EXPECT_EQ(gTitleWindow.bOptionPressed(id), want) << id;
      }
    }
  }
}

// Start without a scenario warns and keeps the window; the scenario button loads the
// scenario and opens the house choice; cancelling it leaves no scenario chosen
// although the scenario's data stay loaded.
TEST_F(TitleWindow, AScenarioIsChosenWithItsHousesOrNotAtAll) {
  vStartUp();
  const std::string warning = sj("シナリオを選択してください");
  const auto warned = [this, warning] { return std::find(answered.begin(), answered.end(), warning) != answered.end(); };
  vPlayUntil([warned] { return warned() && bOnTop(gTitleWindow); }, [this] { bClickOnTitle(WINDOW_COMMAND_OK); });
  // The warning has been answered: the window still runs.
  vPlayUntil([] { return bOnTop(gOverviewChooser); }, [this] { bClickOnTitle(TITLE_SCENARIO_1 + 2); });
  vPlayUntil([] { return bOnTop(gTitleWindow); }, [this] {
    EXPECT_EQ(gGameState.iScenario(), 2) << "scenario 3 is loaded before the houses are chosen";
    bClickOn(gOverviewChooser, WINDOW_COMMAND_CANCEL);
  });
  vPlayUntil([] { return bOnTop(gOverviewChooser); }, [this] {
    EXPECT_EQ(iScenarioPick(), 0);
    EXPECT_EQ(gGameState.iScenario(), 2);
    bClickOnTitle(TITLE_SCENARIO_1 + 1);
  });
  int32_t castle = 0;
  vPlayUntil([] { return gOverviewChooser.iChosen() == 1; }, [this, &castle] {
    castle = iCastleOfSomeHouse();
    bChooseHouseOfCastle(castle);
  });
  vPlayUntil([] { return bOnTop(gTitleWindow); }, [this] { bClickOn(gOverviewChooser, WINDOW_COMMAND_OK); });
  vPlayUntil([] { return gTitleWindow.bOptionPressed(TITLE_MUSIC_OFF); }, [this] {
    EXPECT_EQ(iScenarioPick(), 2);
    bClickOnTitle(TITLE_MUSIC_OFF);
  });
  vPlay([this] { return bClickOnTitle(WINDOW_COMMAND_OK); });
  vRunTitle();
  EXPECT_TRUE(bScriptDone());
  EXPECT_TRUE(warned()) << [this] { std::string all; for (const auto& a : answered) all += host::sjisToUtf8(a) + "|"; return all; }();
  EXPECT_EQ(gWorld.iState(), STATE_CALENDAR);
  EXPECT_EQ(gGameState.iScenario(), 1);
  ASSERT_NE(castle, 0);
  const MHouseHandle chosen = gWorld.pCastle(castle)->pOwner();
  EXPECT_EQ(gTitleWindow.iChosenHouse(0), chosen->iNumber());
  EXPECT_EQ(gTitleWindow.iChosenHouse(1), 0);
  EXPECT_TRUE(chosen->bIsPlayer());
  EXPECT_EQ(gWorld.pPlayerSlot(0), chosen);
  EXPECT_FALSE(gGameState.bMusicOn()) << "the music button takes effect";
  EXPECT_EQ(gTitleWindow.flags & CONTAINER_SHOWN, 0u);
  EXPECT_NE(gWorld.iInteractionWord() & 0x8000, 0u);
}

// The load button leaves for state 7; with a save file the start enables the load
// item of the map menu.
TEST_F(TitleWindow, TheLoadButtonLeavesForTheSlotWindow) {
  vWriteFile("SAVEDA03.KDX", {0});
  vStartUp();
  // (The click is made again until the window takes it: one made while it fades in
  // is dropped.)
  vPlay([this] {
    bClickOnTitle(TITLE_LOAD);
    return false;
  });
  vRunTitle();
  EXPECT_EQ(gWorld.iState(), STATE_LOAD);
  EXPECT_EQ(gWorld.iPreviousState(), STATE_SETUP);
}

// --- The completion marker -------------------------------------------------------------------

class CompletionMarker : public TitleWindow {
 protected:
  void SetUp() override {
    TitleWindow::SetUp();
    vInstallProgramServices();
  }
};

TEST_F(CompletionMarker, AValidMarkerWithOneByteChangedIsNotValid) {
  ASSERT_TRUE(gTitleWindow.bWriteCompletionMarker(true));
  EXPECT_TRUE(gTitleWindow.bCompletionMarkerValid());
  std::vector<uint8_t> bytes = marker();
  ASSERT_EQ(bytes.size(), 96u);
  EXPECT_TRUE(gTitleWindow.bCheckCompletionMarker());
  for (size_t at : {size_t{0}, size_t{47}, size_t{95}}) {
    SCOPED_TRACE(at);
    std::vector<uint8_t> changed = bytes;
    changed[at] = static_cast<uint8_t>(changed[at] + 1);
    vWriteFile("GAMEDATA.KDX", changed);
    EXPECT_FALSE(gTitleWindow.bCheckCompletionMarker());
    EXPECT_FALSE(gTitleWindow.bCompletionMarkerValid());
  }
  // Shorter, longer and missing files are not valid either.
  vWriteFile("GAMEDATA.KDX", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1));
  EXPECT_FALSE(gTitleWindow.bCheckCompletionMarker());
  std::vector<uint8_t> longer = bytes;
  longer.push_back(0);
  vWriteFile("GAMEDATA.KDX", longer);
  EXPECT_FALSE(gTitleWindow.bCheckCompletionMarker());
  fs::remove(sh().root() / "GAMEDATA.KDX");
  EXPECT_FALSE(gTitleWindow.bCheckCompletionMarker());
}

// A save rewrites the marker keeping its validity: the first save leaves an invalid
// marker, a valid one stays valid, and each rewrite changes the bytes.
TEST_F(CompletionMarker, RewritingKeepsTheMarkersValidity) {
  for (int32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    gRandomSeed = static_cast<uint32_t>(seed);
    fs::remove(sh().root() / "GAMEDATA.KDX");
    ASSERT_TRUE(gTitleWindow.bWriteCompletionMarker(false));
    EXPECT_EQ(marker().size(), 96u);
    EXPECT_FALSE(gTitleWindow.bCheckCompletionMarker());
    ASSERT_TRUE(gTitleWindow.bWriteCompletionMarker(false));
    EXPECT_FALSE(gTitleWindow.bCheckCompletionMarker()) << "an invalid marker stays invalid";
    ASSERT_TRUE(gTitleWindow.bWriteCompletionMarker(true));
    const std::vector<uint8_t> valid = marker();
    EXPECT_TRUE(gTitleWindow.bCheckCompletionMarker());
    ASSERT_TRUE(gTitleWindow.bWriteCompletionMarker(false));
    EXPECT_TRUE(gTitleWindow.bCheckCompletionMarker()) << "a valid marker stays valid";
    EXPECT_NE(marker(), valid);
  }
}

// The marker goes through a temporary file renamed over the old one: a write that
// fails leaves the old marker whole.
TEST_F(CompletionMarker, AFailedWriteLeavesTheOldMarker) {
  ASSERT_TRUE(gTitleWindow.bWriteCompletionMarker(true));
  const std::vector<uint8_t> before = marker();
  sh().failRenameAfter(0);
  EXPECT_FALSE(gTitleWindow.bWriteCompletionMarker(false));
  EXPECT_EQ(marker(), before);
  EXPECT_TRUE(gTitleWindow.bCheckCompletionMarker());
}

// The contrast of two colours as the web's accessibility guidelines measure it,
// from 1 (the same) to 21 (black on white).
double dContrast(host::Rgb a, host::Rgb b) {
  auto luminance = [](host::Rgb c) {
    auto channel = [](uint8_t v) {
      const double s = v / 255.0;
      return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The set-up screen as a player first sees it: the caption of every scenario and
// option button reads against its face, the options chosen (pressed) and the others
// alike, at 3 to 1 or better, on the screen the host shows.
TEST_F(TitleWindow, EveryCaptionReadsAgainstItsButtonsFace) {
  vStartUp();
  struct Seen {
    int32_t id;
    bool pressed;
    int32_t inked;
    double contrast;
  };
  std::vector<Seen> seen;
  vPlay([this, &seen] {
    if (!bOnTop(gTitleWindow) || !gGrpMgr.bPaletteShown()) return false;
    const host::Rgb* palette = sh().framePalette();
    for (int32_t id = TITLE_SCENARIO_1; id <= TITLE_SIEGES_HIDDEN; ++id) {
      auto* button = static_cast<MTextButton*>(pControl(gTitleWindow, id));
      if (button == nullptr || !button->bShown()) continue;
      const bool pressed = (button->state & 1) != 0 || (id >= TITLE_MUSIC_ON && gTitleWindow.bOptionPressed(id));
      const auto ink = static_cast<uint8_t>(pressed ? button->colours >> 8 : button->colours & 0xFF);
      // The face is the colour most of the button shows.
      const MRect r = pScreenRect(*button);
      std::array<int32_t, 256> count{};
      for (int32_t y = r.y; y < r.y + r.h; ++y) {
        for (int32_t x = r.x; x < r.x + r.w; ++x) ++count[sh().framePixel(x, y)];
      }
      const auto face = static_cast<uint8_t>(std::max_element(count.begin(), count.end()) - count.begin());
      seen.push_back({id, pressed, count[ink], dContrast(palette[face], palette[ink])});
    }
    sh().queueMessageBoxAnswer(host::MessageBoxAnswer::Ok);
    EXPECT_TRUE(sh().clickMenuItem(181)) << "exit";
    return true;
  });
  vRunTitle();
  ASSERT_TRUE(bScriptDone());
  ASSERT_GE(seen.size(), 19u) << "four scenarios and fifteen options";
  int32_t pressed = 0;
  for (const Seen& s : seen) {
    SCOPED_TRACE(testing::Message() << "button " << s.id << (s.pressed ? " pressed" : " released"));
    EXPECT_GT(s.inked, 0) << "the caption is drawn";
    EXPECT_GE(s.contrast, 3.0);
    pressed += s.pressed ? 1 : 0;
  }
  EXPECT_EQ(pressed, 7) << "one chosen option in each of the seven groups";
}

}  // namespace
}  // namespace zmtest
