// The program's start-up through the scripted host: the composition root leaves no
// service of the engine unanswered, the start-up checks refuse unsuitable systems,
// and the world's start-up takes its steps in order and ends in order on each
// failure.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app/main_window.h"
#include "app/shell.h"
#include "app/program_services.h"
#include "app/startup.h"
#include "battle/field/battle_window.h"
#include "battle/field/command_menu.h"
#include "battle/field/field_battle.h"
#include "battle/field/pick_prompt.h"
#include "battle/siege/siege_window.h"
#include "diplomacy/envoy_panel.h"
#include "diplomacy/marriage_dialog.h"
#include "diplomacy/recruit_dialog.h"
#include "diplomacy/reward_window.h"
#include "diplomacy/trade_window.h"
#include "host/text.h"
#include "map/map_window.h"
#include "map/mini_map.h"
#include "platform/input.h"
#include "platform/system.h"
#include "tests/support/game_reset.h"
#include "tests/support/game_test.h"
#include "ui/game_services.h"
#include "ui/grpmgr.h"
#include "ui/image_pack.h"
#include "ui/message.h"
#include "ui/message_box.h"
#include "ui/still_window.h"
#include "ui/ui_reset.h"
#include "windows/castle_command_window.h"
#include "windows/command_input_window.h"
#include "world/menu_bar.h"
#include "world/window_registry.h"
#include "world/world.h"

namespace zmtest {
namespace {

namespace fs = std::filesystem;

class StartUp : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Start from nothing installed, as the program does.
    vResetGameServicesForTest();
  }

  // The sample installation's files (not its movies and music) in the test's
  // installation folder.
  void vLinkSample() {
    const char* dir = std::getenv("ZM_SAMPLE_DIR");
    ASSERT_NE(dir, nullptr) << "ZM_SAMPLE_DIR is not set (build the `sample` target, run through ctest)";
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
      if (!entry.is_regular_file()) continue;
      fs::create_symlink(entry.path(), sh().root() / entry.path().filename());
    }
    fs::create_directory_symlink(fs::path(dir) / "Movie", sh().root() / "Movie");
    // The opening movie repeats until the player clicks on it.
    sh().queueClick(384, 256);
  }

  // Runs the world's start-up; the exit code when it ended the program, -1 when it
  // completed.
  int iRunInit() {
    try {
      EXPECT_TRUE(bInitWorld());
      return -1;
    } catch (const MProgramExit& exit) {
      return exit.code;
    }
  }

  // Replaces the linked sample file by a copy of its first `keep` bytes.
  void vCutShort(const char* file, int64_t keep) {
    const fs::path path = sh().root() / file;
    const fs::path from = fs::read_symlink(path);
    fs::remove(path);
    fs::copy_file(from, path);
    fs::resize_file(path, static_cast<uintmax_t>(keep));
  }

  std::string sLastBoxText() {
    return sh().messageBoxes().empty() ? std::string() : sh().messageBoxes().back().text;
  }
  std::string sBoxesForHumans() {
    std::string all;
    for (const auto& box : sh().messageBoxes()) all += host::sjisToUtf8(box.text) + "\n";
    return all;
  }
};

// The start-up checks and the world's start-up, with every service installed.
class StartUpChecks : public StartUp {
 protected:
  void SetUp() override {
    StartUp::SetUp();
    vInstallProgramServices();
  }
};

TEST_F(StartUp, EveryServiceIsInstalled) {
  ASSERT_FALSE(sMissingGameServices().empty());
  ASSERT_TRUE(bStartProgram());
  EXPECT_EQ(sMissingGameServices(), std::vector<std::string>{});
  EXPECT_EQ(iMissingServiceReports(), 0);
}

// Whether a line declares or calls an install that takes an object: "vInstall",
// the rest of the name, "(" and a type name followed by "*".
bool bTakesAnObjectToInstall(const std::string& line) {
  auto word = [&](size_t& i) {
    const size_t start = i;
    while (i < line.size() &&
           (std::isalnum(static_cast<unsigned char>(line[i])) != 0 || line[i] == '_' || line[i] == ':')) {
      ++i;
    }
    return line.substr(start, i - start);
  };
  auto spaces = [&](size_t& i) {
    while (i < line.size() && line[i] == ' ') ++i;
  };
  for (size_t at = line.find("vInstall"); at != std::string::npos; at = line.find("vInstall", at + 1)) {
    size_t i = at;
    word(i);
    spaces(i);
    if (i >= line.size() || line[i] != '(') continue;
    ++i;
    spaces(i);
    std::string type = word(i);
    if (type == "const") {
      spaces(i);
      type = word(i);
    }
    spaces(i);
    if (!type.empty() && i < line.size() && line[i] == '*') return true;
  }
  return false;
}

// The services object that the composition root installs is the only seam of the
// game: no folder of the game library declares an install that takes an object, so
// that what the program runs is what the tests run. (The sources are read from the
// tree the tests were built from.)
TEST(StartUpSeams, NothingInTheGameLibraryIsInstallable) {
  ASSERT_TRUE(bTakesAnObjectToInstall("void vInstallLinks(MLinks* links);"));
  ASSERT_FALSE(bTakesAnObjectToInstall("void vInstallProgramServices();"));
  const fs::path root = ZM_SOURCE_DIR;
  std::string found;
  for (const char* folder : {"world", "people", "map", "units", "turn", "windows", "diplomacy", "battle", "app"}) {
    if (!fs::exists(root / folder)) continue;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
      const fs::path& path = entry.path();
      if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) continue;
      std::ifstream in(path);
      std::string line;
      for (int32_t n = 1; std::getline(in, line); ++n) {
        if (!bTakesAnObjectToInstall(line)) continue;
        found += fs::relative(path, root).string() + ":" + std::to_string(n) + ": " + line + "\n";
      }
    }
  }
  EXPECT_EQ(found, "") << "install points inside the game library";
}

TEST_F(StartUp, AWindowThatCannotOpenIsAStartUpError) {
  sh().failNextWindow();
  EXPECT_FALSE(bStartProgram());
  ASSERT_FALSE(sh().messageBoxes().empty());
  EXPECT_EQ(sh().messageBoxes().back().caption, sStartUpErrorCaption());
  EXPECT_EQ(sLastBoxText(), sj("アプリケーションの初期化ができません。"));
}

// A service left out is reported by name the first time the engine asks it.
TEST_F(StartUp, AMissingServiceIsReportedByName) {
  ASSERT_TRUE(bStartProgram());
  gGameServices.dialogs.messageSpeed = nullptr;
  EXPECT_EQ(sMissingGameServices(), std::vector<std::string>{"dialogs.messageSpeed"});
  EXPECT_DEBUG_DEATH(iDialogMessageSpeed(), "game service not installed: dialogs.messageSpeed");
}

// Each unsuitable system is refused before any window exists, with its own text.
TEST_F(StartUpChecks, UnsuitableSystemsAreRefusedBeforeTheWindow) {
  struct Case {
    const char* name;
    host::DisplayInfo display;
    const char* text;
  };
  host::DisplayInfo notWin95;
  notWin95.win95Family = false;
  host::DisplayInfo oldDriver;
  oldDriver.driverVersion = 0x2FF;
  host::DisplayInfo sixteenColours;
  sixteenColours.bitsPerPixel = 4;
  const Case cases[] = {
      {"not the Windows 95 family", notWin95, "アプリケーションを実行するには、Windows 95 が必要です。"},
      {"driver below 3.0", oldDriver, "ドライバのバージョンが3.0以降でなければ動作できません。"},
      {"16 colours", sixteenColours, "画面を256色以上に設定してから再起動してください"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::install(std::make_unique<host::ScriptedHost>());
    sh().setDisplayInfo(c.display);
    bool failed = false;
    EXPECT_FALSE(bInitApplication(failed));
    EXPECT_TRUE(failed);
    EXPECT_FALSE(sh().mainWindowExists());
    ASSERT_EQ(sh().messageBoxes().size(), 1u);
    EXPECT_EQ(sh().messageBoxes()[0].caption, sStartUpErrorCaption());
    EXPECT_EQ(sLastBoxText(), sj(c.text));
  }
}

TEST_F(StartUpChecks, ADriverOfExactlyVersionThreePasses) {
  host::DisplayInfo display;
  display.driverVersion = 0x300;
  sh().setDisplayInfo(display);
  bool failed = false;
  EXPECT_TRUE(bInitApplication(failed));
  EXPECT_TRUE(sh().messageBoxes().empty());
}

// A small desktop offers Retry; Cancel ends quietly without a window, Retry looks
// again and goes on once the desktop is large enough.
TEST_F(StartUpChecks, ASmallWorkAreaOffersRetry) {
  sh().setWorkArea(640, 480);
  sh().queueMessageBoxAnswer(host::MessageBoxAnswer::Cancel);
  bool failed = true;
  EXPECT_FALSE(bInitApplication(failed));
  EXPECT_FALSE(failed);
  EXPECT_FALSE(sh().mainWindowExists());
  ASSERT_EQ(sh().messageBoxes().size(), 1u);
  EXPECT_EQ(sh().messageBoxes()[0].buttons, host::MessageBoxButtons::RetryCancel);
  EXPECT_NE(sLastBoxText().find("800 X 600"), std::string::npos);
  EXPECT_NE(sLastBoxText().find(sMainWindowTitle()), std::string::npos);

  // An 800 x 600 desktop whose work area leaves less than 512 lines fails too.
  host::install(std::make_unique<host::ScriptedHost>());
  sh().setWorkArea(800, 540);
  sh().queueMessageBoxAnswer(host::MessageBoxAnswer::Retry);
  sh().queueMessageBoxAnswer(host::MessageBoxAnswer::Cancel);
  EXPECT_FALSE(bInitApplication(failed));
  EXPECT_EQ(sh().messageBoxes().size(), 2u);
}

TEST_F(StartUpChecks, ASecondCopySaysSoAndEnds) {
  sh().setInstanceLockHeld(true);
  bool failed = true;
  EXPECT_FALSE(bInitApplication(failed));
  EXPECT_FALSE(failed);
  EXPECT_FALSE(sh().mainWindowExists());
  ASSERT_EQ(sh().messageBoxes().size(), 1u);
  EXPECT_NE(sLastBoxText().find(sj("すでに起動しています")), std::string::npos);
}

TEST_F(StartUpChecks, TheWorldStartsInOrder) {
  vLinkSample();
  ASSERT_TRUE(bStartProgram());
  gWorld.iSetMenuBits(0x03EA);
  EXPECT_EQ(iRunInit(), -1);
  EXPECT_EQ(sStartUpSteps(), (std::vector<std::string>{"reset", "system", "sound", "graphics", "opening",
                                                       "frames", "blocks", "windows", "messages", "tiles",
                                                       "packs", "glyphs", "ready"}));
  EXPECT_TRUE(sh().messageBoxes().empty()) << sBoxesForHumans();
  EXPECT_EQ(gWorld.iMenuBits(), 0) << "start-up zeroes the menu words";
  EXPECT_TRUE(gWorld.bInMapMode());
  EXPECT_NE(gWorld.pWorkBlock1().locked, nullptr);
  EXPECT_NE(gWorld.pWorkBlock5().locked, nullptr);
  EXPECT_FALSE(gMessageBox.bShown()) << "the progress window closes at the end";
  EXPECT_TRUE(gGrpMgr.bReady());
}

// Start-up enters every window it creates into the world's registry, which hides
// the open ones (the map window aside) and shows again only those it may reopen.
TEST_F(StartUpChecks, TheRegistryHidesAndReshowsTheWindowsStartUpCreated) {
  vLinkSample();
  ASSERT_TRUE(bStartProgram());
  ASSERT_EQ(iRunInit(), -1);
  std::set<const MWindow*> entered;
  for (int32_t i = 0; gWorld.pRegisteredWindow(i) != nullptr; ++i) entered.insert(gWorld.pRegisteredWindow(i));
  EXPECT_EQ(static_cast<int32_t>(entered.size()), iRegisteredWindows()) << "each window entered once";
  EXPECT_EQ(iRegisteredWindows(), iWindowTableSize()) << "every window of the table created and entered";
  const MWindow* const expected[] = {&gMapWindow,  &gMiniMapWindow,    &gStillWindow,   &gSiegeWindow,
                                     &gFieldBattle, &gCommandMenu,      &gPickPrompt,    &gBattleSidePanel,
                                     &gEnvoyPanel,  &gTradeWindow,      &gRewardWindow,  &gRecruitDialog,
                                     &gMarriageDialog, &gBanishDialog, &gCastleCommandWindow, &gCommandInputWindow};
  for (const MWindow* window : expected) EXPECT_EQ(entered.count(window), 1u);
  gMapWindow.vOpen();
  gMiniMapWindow.vOpen();
  gStillWindow.vOpen();
  gWorld.vHideWindows(nullptr);
  EXPECT_TRUE(gMapWindow.bShown()) << "the map stays";
  EXPECT_FALSE(gMiniMapWindow.bShown());
  EXPECT_FALSE(gStillWindow.bShown());
  gWorld.vReshowWindows();
  EXPECT_TRUE(gMiniMapWindow.bShown()) << "the mini-map comes back";
  EXPECT_FALSE(gStillWindow.bShown()) << "the still window is never reopened";
  gWorld.vHideWindows(nullptr);
  gWorld.vClearHiddenMarks();
  gWorld.vReshowWindows();
  EXPECT_FALSE(gMiniMapWindow.bShown()) << "a window whose mark was cleared stays hidden";
  gMapWindow.vClose();
}

// Each failure of the world's start-up names what failed in one box and ends with
// exit code 1 after the steps before it. A file that is there but cannot be read is
// called broken, one that is not there not found.
TEST_F(StartUpChecks, EachWorldStartUpFailureEndsWithItsMessage) {
  struct Case {
    const char* file;
    bool cut;  // cut to its first 20 bytes; else removed
    const char* text;
    const char* lastStep;
  };
  const Case cases[] = {
      {"WINFRAME.KDX", false, "GRPMGRの初期化に失敗しました\nErrCode 2", "frames"},
      // Without the map picture there is no campaign to show: start-up names the file.
      {"Mainmap.kdx", false, "地図画像 C:Mainmap.kdx を開けません", "windows"},
      {"MESSAGE.KDX", false, "MESSAGE.KDXが見つかりません", "messages"},
      {"MAPGRP01.KDX", false, "GRPMGRの初期化に失敗しました\nErrCode 3", "tiles"},
      {"GRPPAL.KDX", false, "GRPPAL.KDXが見つかりません", "packs"},
      {"KAODATA.KDX", false, "KAODATA.KDXが見つかりません", "packs"},
      {"KAODATA.KDX", true, "KAODATA.KDXが壊れています", "packs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.cut ? " cut short" : " removed"));
    vResetGameForTest();
    vResetUiForTest();
    host::install(std::make_unique<host::ScriptedHost>());
    vResetPlatformForTest();
    vLinkSample();
    if (c.cut) {
      vCutShort(c.file, 20);
    } else {
      fs::remove(sh().root() / c.file);
    }
    ASSERT_TRUE(bStartProgram());
    EXPECT_EQ(iRunInit(), 1);
    ASSERT_FALSE(sStartUpSteps().empty());
    EXPECT_EQ(sStartUpSteps().back(), c.lastStep);
    ASSERT_EQ(sh().messageBoxes().size(), 1u) << sBoxesForHumans();
    EXPECT_EQ(sh().messageBoxes().back().caption, sStartUpErrorCaption());
    EXPECT_EQ(sLastBoxText(), sj(c.text)) << sBoxesForHumans();
    EXPECT_EQ(gWorld.pWorkBlock1().locked, nullptr) << "work blocks are freed";
    EXPECT_FALSE(gWinFramePack.bLoaded()) << "the packs let go of the host's memory before it goes";
  }
}

// Message data cut short anywhere (its header, its index, the resident block, the
// last block's last byte) is refused at start-up with the file's name, before any
// empty box can show.
TEST_F(StartUpChecks, MessageDataCutShortIsRefusedWithItsName) {
  const char* dir = std::getenv("ZM_SAMPLE_DIR");
  ASSERT_NE(dir, nullptr);
  const auto whole = static_cast<int64_t>(fs::file_size(fs::path(dir) / "MESSAGE.KDX"));
  struct Case {
    const char* name;
    int64_t keep;
  };
  const Case cases[] = {
      {"empty", 0},
      {"inside the symbol table", 100},
      {"inside the index", 290},
      {"inside the resident block", 2000},
      {"halfway", whole / 2},
      {"one byte short", whole - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_LT(c.keep, whole);
    vResetGameForTest();
    vResetUiForTest();
    host::install(std::make_unique<host::ScriptedHost>());
    vResetPlatformForTest();
    vLinkSample();
    vCutShort("MESSAGE.KDX", c.keep);
    ASSERT_TRUE(bStartProgram());
    EXPECT_EQ(iRunInit(), 1);
    EXPECT_EQ(sStartUpSteps().back(), "messages");
    ASSERT_EQ(sh().messageBoxes().size(), 1u) << sBoxesForHumans();
    EXPECT_EQ(sLastBoxText(), sj("MESSAGE.KDXが壊れています"));
  }
  // The whole file passes.
  vResetGameForTest();
  vResetUiForTest();
  host::install(std::make_unique<host::ScriptedHost>());
  vResetPlatformForTest();
  vLinkSample();
  EXPECT_EQ(iCheckMessageData(), MESSAGE_DATA_OK);
}

TEST_F(StartUpChecks, WorkBlocksThatCannotBeHadEndTheStartUp) {
  vLinkSample();
  ASSERT_TRUE(bStartProgram());
  // Every allocation from the moment the work blocks are asked for fails.
  EXPECT_TRUE(gWorld.bAllocWorkBlocks());
  gWorld.vFreeWorkBlocks();
  sh().failAllocationsAfter(2);
  EXPECT_FALSE(gWorld.bAllocWorkBlocks());
  EXPECT_NE(gWorld.pWorkBlock1().locked, nullptr);
  EXPECT_EQ(gWorld.pWorkBlock3().locked, nullptr);
  gWorld.vFreeWorkBlocks();
  EXPECT_EQ(gWorld.pWorkBlock1().locked, nullptr);
}

TEST_F(StartUpChecks, AMissingGlyphFileIsSkipped) {
  vLinkSample();
  fs::remove(sh().root() / "GAIJI.KDX");
  ASSERT_TRUE(bStartProgram());
  EXPECT_EQ(iRunInit(), -1);
  EXPECT_TRUE(sh().messageBoxes().empty()) << sBoxesForHumans();
}

}  // namespace
}  // namespace zmtest
