#include "windows/save_slot_window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "map/hex_map.h"
#include "map/map_window.h"
#include "platform/desktop.h"
#include "ui/help_context.h"
#include "ui/still_window.h"
#include "world/game_state.h"
#include "world/save_bytes.h"
#include "world/completion_marker.h"
#include "world/save_game.h"
#include "world/window_registry.h"
#include "world/world.h"
#include "tests/map/sample_map_window.h"
#include "tests/support/world_builder.h"
#include "tests/ui/dialogs_fixture.h"

namespace {

// The mark the window registry leaves on a window it hid.
constexpr uint32_t kHiddenMark = 0x4000;

class SaveSlotWindow : public zmtest::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    vResetMapForTest();
    world.calendar(1560, 5, 77).unitRecords();
    MCommander& head = world.person(1, "織田", "信長");
    MHouse& oda = world.house(5, head);
    MCastle& kiyosu = world.castle(1, "清洲城", &oda, MPoint(40, 60));
    world.stay(head, kiyosu);
    gHexMap.iSetCastleNo(MPoint(40, 60), 1);
    world.current(&oda).finish();
    // The player's command phase: the map menu's items and the map's interaction.
    gWorld.iSetMenuBits(0x3EA);
    gWorld.vSetInteractionWord(0x807D);
  }
  void TearDown() override {
    gStillWindow.style &= ~kHiddenMark;
    gMapWindow.vResetForTest();
    DialogTest::TearDown();
  }

  std::vector<uint8_t> vFile(const char* name) {
    std::ifstream in(sh().root() / name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  void vPutFile(const char* name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(sh().root() / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Clicks a control of the window on top when the program next waits for input.
  void vPlayClickOnTop(int32_t id) {
    vPlay([this, id] {
      MContainer* top = gDesktop.pTop();
      ASSERT_NE(top, nullptr);
      vQueueClickOn(*top, id);
    });
  }

  zmtest::WorldBuilder world;
};

TEST_F(SaveSlotWindow, RowsShowEachSlotsStateAndAMissingNameFileIsRebuilt) {
  ASSERT_EQ(iWriteSaveFile("C:SAVEDA01.KDX"), SAVE_OK);
  std::vector<uint8_t> good = vFile("SAVEDA01.KDX");
  vPutFile("SAVEDA04.KDX", good);
  std::vector<uint8_t> shortFile = good;
  shortFile.pop_back();
  vPutFile("SAVEDA02.KDX", shortFile);
  std::vector<uint8_t> otherSignature = good;
  otherSignature[0] = 'X';
  vPutFile("SAVEDA03.KDX", otherSignature);

  MSaveSlotWindow window;
  window.vCreate(SLOT_MODE_LOAD);
  window.vFillRows();
  const int32_t expected[kSaveSlotCount] = {0, 3, 3, 0, 6, 6, 6, 6, 6, 6};
  for (int32_t row = 0; row < kSaveSlotCount; ++row) EXPECT_EQ(window.iRowStatus(row), expected[row]) << row;
  EXPECT_EQ(window.iRowStatus(10), SLOT_UNUSED);
  EXPECT_EQ(sUtf8(window.sRowText(0)), "シナリオ1　1560年  5月   織田   信長 11/22/96 09:05:30");
  EXPECT_EQ(sUtf8(window.sRowText(1)), "バージョンエラー");
  EXPECT_EQ(sUtf8(window.sRowText(5)), "未　使　用");
  // The name file was missing: it now names the ruler of each usable slot at that
  // slot's place.
  const std::vector<uint8_t> names = vFile("SAVENAME.KDX");
  ASSERT_EQ(names.size(), 4u * 14u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(names.data() + 42)), zmtest::sj("  織田   信長"));
  EXPECT_EQ(names[14], 0);
  // Next time the stored names are shown, as 13 bytes right-aligned.
  std::vector<uint8_t> renamed = names;
  std::memcpy(renamed.data() + 42, zmtest::sj("   ABC   DEF").c_str(), 13);
  vPutFile("SAVENAME.KDX", renamed);
  window.vFillRows();
  EXPECT_EQ(sUtf8(window.sRowText(3)), "シナリオ1　1560年  5月     ABC   DEF 11/22/96 09:05:30");
  window.vDestroy();
}

TEST_F(SaveSlotWindow, LoadingTakesOnlyAUsableRow) {
  ASSERT_EQ(iWriteSaveFile("C:SAVEDA02.KDX"), SAVE_OK);
  vPutFile("SAVEDA01.KDX", std::vector<uint8_t>(375621, 0));
  gGameState.iSetYear(1599);
  vPlayClickOnTop(kSaveSlotFirstRowId);      // the faulty slot: nothing happens
  vPlayClickOnTop(kSaveSlotFirstRowId + 2);  // an unused slot: nothing happens
  vPlayClickOnTop(kSaveSlotFirstRowId + 1);
  // The map window, looking elsewhere before the load, comes back to the map's origin.
  zmtest::vCreateSampleMapWindow(sh().root());
  gMapWindow.iScrollToCell(MPoint(100, 100));
  ASSERT_NE(gMapWindow.mapOrigin.x, 0);
  // A window the registry hid before the load loses its mark: nothing reopens it.
  vRegisterWindow(&gStillWindow, EReshow::Open);
  gStillWindow.style |= kHiddenMark;
  iSetHelpContext(0);
  EXPECT_EQ(gWorld.iLoadGame(0, false), SAVE_OK);
  EXPECT_TRUE(bScriptDone());
  EXPECT_EQ(gGameState.iYear(), 1560);
  // The menu word comes back with the load item, and the interaction word as it was.
  EXPECT_EQ(gWorld.iMenuBits(), 0x3EE);
  EXPECT_EQ(gWorld.iInteractionWord(), 0x807Du);
  EXPECT_EQ(gMapWindow.mapOrigin.x, 0);
  EXPECT_EQ(gMapWindow.mapOrigin.y, 0);
  EXPECT_EQ(gStillWindow.style & kHiddenMark, 0u);
  EXPECT_EQ(iHelpContext(), 3050) << "the load window's help page";
}

TEST_F(SaveSlotWindow, CancellingChangesNothing) {
  vPlayClickOnTop(WINDOW_COMMAND_CANCEL);
  EXPECT_EQ(gWorld.iLoadGame(0, false), SAVE_CANCELLED);
  vPlayClickOnTop(WINDOW_COMMAND_CANCEL);
  EXPECT_EQ(gWorld.iSaveGame(), SAVE_CANCELLED);
  EXPECT_FALSE(std::filesystem::exists(sh().root() / "SAVENAME.KDX.NEW"));
  EXPECT_EQ(gWorld.iMenuBits(), 0x3EA);
  EXPECT_EQ(gWorld.iInteractionWord(), 0x807Du);
  EXPECT_FALSE(std::filesystem::exists(sh().root() / "GAMEDATA.KDX")) << "no save, no completion marker";
}

TEST_F(SaveSlotWindow, SavingOverAUsedSlotAsksFirst) {
  ASSERT_EQ(iWriteSaveFile("C:SAVEDA01.KDX"), SAVE_OK);
  const std::vector<uint8_t> old = vFile("SAVEDA01.KDX");
  gGameState.iSetYear(1570);
  iSetHelpContext(0);
  vPlayClickOnTop(kSaveSlotFirstRowId);
  vPlayClickOnTop(WINDOW_COMMAND_CANCEL);  // "No" in the question box
  vPlayClickOnTop(kSaveSlotFirstRowId + 4);
  EXPECT_EQ(gWorld.iSaveGame(), SAVE_OK);
  EXPECT_TRUE(bScriptDone());
  EXPECT_EQ(vFile("SAVEDA01.KDX"), old);
  const std::vector<uint8_t> saved = vFile("SAVEDA05.KDX");
  ASSERT_EQ(saved.size(), 375622u);
  EXPECT_EQ(iReadS16(saved.data() + 30), 1570);
  EXPECT_TRUE(std::filesystem::exists(sh().root() / "GAMEDATA.KDX")) << "every save writes the marker";
  EXPECT_FALSE(bReadCompletionMarker()) << "and leaves it invalid without a victory";
  EXPECT_EQ(gWorld.iMenuBits(), 0x3EE);
  EXPECT_EQ(gWorld.iInteractionWord(), 0x807Du);
  EXPECT_EQ(iHelpContext(), 3040) << "the save window's help page";
}

TEST_F(SaveSlotWindow, AFileErrorIsShownAsAWarning) {
  const size_t before = sh().messageBoxes().size();
  vShowFileError(SAVE_OK);
  vShowFileError(SAVE_CANCELLED);
  EXPECT_EQ(sh().messageBoxes().size(), before);
  vPlayClickOnTop(WINDOW_COMMAND_OK);
  vShowFileError(SAVE_VERSION_ERROR);
  EXPECT_TRUE(bScriptDone());
  EXPECT_EQ(sUtf8(gMessageBox.sTitle()), "警告！");
}

}  // namespace
