/*
 * Drives the overview map and its chooser variant through a small made-up world and checks marks,
 * selections, results, titles, tips and single screen pixels. The OverviewMap fixture builds the
 * world and initialises both global windows, and the later fixtures add pixel readers or a
 * commander move on top of it. Tests of modal runs queue player input as steps first and then call
 * the run, which plays those steps while it waits. Other tests skip the modal loop: they set the
 * group, then the marks or the selected castle, then the mode, and call the window's handlers
 * directly. The windows are globals, so each test depends on TearDown to reset them.
 */
#include "map/overview_map.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "map/hex_map.h"
#include "map/hover_tip.h"
#include "map/map_window.h"
#include "tests/map/sample_map_window.h"
#include "people/house.h"
#include "platform/desktop.h"
#include "tests/support/world_builder.h"
#include "tests/ui/dialogs_fixture.h"
#include "turn/turn_engine.h"
#include "ui/game_services.h"
#include "world/game_state.h"
#include "ui/help_context.h"
#include "windows/commander_info_window.h"
#include "world/world.h"

namespace {

// Four houses of one castle each (castles 1..4), house 2 with a second castle (5),
// and an ownerless castle 6.
class OverviewMap : public zmtest::DialogTest {
 protected:
  // The castles of houses 1 to 4 stand at x = 10, 30, 50 and 70 on row 40, and their hex cells
  // carry the castle's number. Castles 5 and 6 get no such number here, so a test that looks up a
  // cell has to use one of the first four or set the number itself.
  void SetUp() override {
    DialogTest::SetUp();
    world.calendar(1560, 5, 77).unitRecords();
    static const char* const kNames[4][3] = {
        {"織田", "信長", "清洲城"}, {"武田", "信玄", "躑躅城"}, {"上杉", "謙信", "春日城"}, {"毛利", "元就", "吉田城"}};
    for (int32_t k = 0; k < 4; ++k) {
      MCommander& head = world.person(k + 1, kNames[k][0], kNames[k][1]);
      MHouse& house = world.house(k + 1, head);
      house.iSetBannerColourMax();
      house.iSetBannerColourIndex(k + 1);
      houses.push_back(&house);
      MCastle& castle = world.castle(k + 1, kNames[k][2], &house, MPoint(10 + 20 * k, 40));
      world.stay(head, castle);
      gHexMap.iSetCastleNo(MPoint(10 + 20 * k, 40), k + 1);
    }
    retainer = &world.person(10, "山県", "昌景");
    MCastle& second = world.castle(5, "甲府城", houses[1], MPoint(30, 60));
    world.stay(*retainer, second);
    world.castle(6, "空城", nullptr, MPoint(100, 60));
    world.current(houses[0]).finish();
    gOverviewMap.vInit(1);
    gOverviewChooser.vInit(0);
  }
  // The map windows and the hover tip are globals that outlive a test, so they are reset here
  // before the base fixture takes down what it set up.
  void TearDown() override {
    vResetOverviewMapsForTest();
    gMapWindow.vResetForTest();
    gHoverTip.vResetForTest();
    DialogTest::TearDown();
  }

  // The screen point at the middle of castle n's mark area on the chooser.
  static MPoint ptMark(const MOverviewMapWindow& w, int32_t n) {
    // Mark areas are given relative to the window, so the window's origin is added to get the
    // screen point that a queued click needs.
    const MRect a = pCastleMarkArea(n);
    return MPoint(w.origin.x + a.x + a.w / 2, w.origin.y + a.y + a.h / 2);
  }
  void vPlayClickOnMark(int32_t n) {
    // The click point is worked out when the step runs, not when it is queued, because the
    // chooser's origin has to be that of the opened window. The number is captured by value since
    // the step outlives this call.
    vPlay([this, n] { vQueueClickAt(ptMark(gOverviewChooser, n)); });
  }
  void vPlayClickOnTop(int32_t id) {
    vPlay([this, id] {
      // The top window is looked up when the step runs, as the run that opens it starts after the
      // step was queued. A failed assertion leaves just this step, not the test.
      MContainer* top = gDesktop.pTop();
      ASSERT_NE(top, nullptr);
      vQueueClickOn(*top, id);
    });
  }
  // A house choice on the chooser as the chooser lists run it.
  int32_t iRunHouseChoice(uint16_t options, int32_t maximum) {
    MOverviewMapWindow& w = gOverviewChooser;
    // The order matters: the group and the marks are set before vSetMode starts the choice, and
    // the modal loop then plays the queued steps. The window is closed by hand afterwards, but its
    // marks and choice can still be read by the caller.
    w.vSetGroup(OVERVIEW_GROUP_CHOICE);
    MHouseList all(kHouseCount);
    all.iSelect(OWNER_ANY, MHouseHandle(), 0);
    w.vMarkCastlesOfHouses(all);
    w.vSetMode(options, false, maximum, result);
    const int32_t r = iRunModal();
    w.vClose();
    return r;
  }
  std::vector<int32_t> vResult() const {
    std::vector<int32_t> out;
    // The index is tested before the entry is read. The array has kOverviewMaxShownHouses + 1
    // entries, so the last index allowed here is still inside it even if no end mark is found.
    for (int32_t i = 0; i <= kOverviewMaxShownHouses && result[i] != kEndOfHouses; ++i) out.push_back(result[i]);
    return out;
  }

  zmtest::WorldBuilder world;
  std::vector<MHouse*> houses;
  MCommander* retainer = nullptr;
  // One entry more than the greatest number of houses, to leave room for the kEndOfHouses mark
  // after a full list.
  uint16_t result[kOverviewMaxShownHouses + 1] = {};
};

TEST(OverviewGeometry, CellsMarksAndPointsLieWhereTheMapDrawsThem) {
  // Going from row 0 to row 1 moves the box 2 pixels down, from 24 to 26, and 2 pixels right, from
  // 7 to 9, as odd rows are shifted. That shift is why the point (8, 26) further down belongs to
  // no cell.
  EXPECT_EQ(pOverviewCellBox(MPoint(0, 1)).pPos().x, 9);
  EXPECT_EQ(pOverviewCellBox(MPoint(0, 1)).pPos().y, 26);
  EXPECT_EQ(pOverviewCellBox(MPoint(0, 0)).pPos().x, 7);
  EXPECT_EQ(pOverviewCellBox(MPoint(0, 0)).pPos().y, 24);
  // Every point of a cell's box finds that cell again.
  for (const MPoint cell : {MPoint(0, 0), MPoint(0, 1), MPoint(175, 150), MPoint(87, 76), MPoint(3, 2)}) {
    // This is the round trip from cell to box and back. It covers the box's edges too, so a box
    // one pixel too large would fail by finding a neighbour or no cell.
    const MRect box = pOverviewCellBox(cell);
    for (int32_t dx = 0; dx < box.w; ++dx) {
      for (int32_t dy = 0; dy < box.h; ++dy) {
        const MPoint found = MOverviewMapWindow::ptCellAt(MPoint(box.x + dx, box.y + dy));
        EXPECT_EQ(found.x, cell.x) << cell.x << "," << cell.y;
        EXPECT_EQ(found.y, cell.y) << cell.x << "," << cell.y;
      }
    }
  }
  EXPECT_EQ(MOverviewMapWindow::ptCellAt(MPoint(3, 30)).x, -1) << "left of the map area";
  EXPECT_EQ(MOverviewMapWindow::ptCellAt(MPoint(8, 26)).x, -1) << "beside the first odd-row cell";
  EXPECT_EQ(MOverviewMapWindow::ptCellAt(MPoint(100, 330)).x, -1) << "below the map area";
  // Castle 1's areas; numbers outside 1..64 have none and are never hit.
  EXPECT_EQ(pCastleMarkArea(1).x, 22);
  EXPECT_EQ(pCastleMarkArea(1).y, 111);
  EXPECT_EQ(pCastlePointArea(64).x, 683);
  EXPECT_EQ(pCastlePointArea(64).y, 73);
  EXPECT_EQ(pCastleMarkArea(0).w, 0);
  EXPECT_EQ(pCastleMarkArea(65).w, 0);
  // The point lies 8 pixels right of and 9 below the corner (22, 111) of castle 1's mark area. A
  // point outside the areas gives 0, which is no castle's number.
  EXPECT_EQ(MOverviewMapWindow::iCastleAtMark(MPoint(30, 120)), 1);
  EXPECT_EQ(MOverviewMapWindow::iCastleAtPoint(MPoint(35, 120)), 1);
  EXPECT_EQ(MOverviewMapWindow::iCastleAtMark(MPoint(700, 30)), 0);
}

TEST_F(OverviewMap, GameStartChoiceWritesTheChosenHousesAndOkWithNoneEndsWithZero) {
  // The clicks choose house 2, drop it again through castle 5, then choose house 4 and house 1.
  // The result is therefore 4, 1: the list keeps the order of choosing, not the order of house
  // numbers.
  vPlayClickOnMark(2);
  vPlayClickOnMark(5);  // house 2's other castle: unchooses house 2
  vPlayClickOnMark(4);
  vPlayClickOnMark(1);
  vPlayClickOnTop(WINDOW_COMMAND_OK);
  EXPECT_EQ(MOverviewMapWindow::iRunDaimyoChoice(result), 2);
  EXPECT_EQ(vResult(), (std::vector<int32_t>{4, 1}));
  EXPECT_FALSE(gOverviewChooser.flags & CONTAINER_SHOWN);
  EXPECT_EQ(gModalResult, kNoModalResult);
  EXPECT_EQ(gOverviewChooser.iMark(4), MARK_CHOSEN);
  EXPECT_EQ(gOverviewChooser.iMark(2), MARK_SHOWN);
  EXPECT_EQ(gOverviewChooser.iMark(5), MARK_SHOWN);
  EXPECT_EQ(gOverviewChooser.iMark(6), MARK_HIDDEN) << "an ownerless castle is not choosable";

  // A second run starts with an empty choice. If houses 4 and 1 were carried over from the first
  // run, this OK would return 2 instead of 0.
  vPlayClickOnTop(WINDOW_COMMAND_OK);
  EXPECT_EQ(MOverviewMapWindow::iRunDaimyoChoice(result), 0);
  EXPECT_TRUE(vResult().empty());
  EXPECT_TRUE(bScriptDone());
}

TEST_F(OverviewMap, WithMaximumOneTheSecondHouseReplacesTheFirst) {
  // At a maximum of one, the click on castle 2 takes house 1 out and puts house 2 in, so the count
  // stays 1. With a higher maximum a click too many is refused instead, as the next test shows.
  vPlayClickOnMark(1);
  vPlayClickOnMark(2);
  vPlayClickOnTop(WINDOW_COMMAND_OK);
  EXPECT_EQ(iRunHouseChoice(0, 1), 1);
  EXPECT_EQ(vResult(), (std::vector<int32_t>{2}));
  EXPECT_EQ(gOverviewChooser.iMark(1), MARK_SHOWN);
  EXPECT_EQ(gOverviewChooser.iMark(2), MARK_CHOSEN);
  EXPECT_EQ(gOverviewChooser.iMark(5), MARK_CHOSEN) << "every castle of the house";
  EXPECT_TRUE(gOverviewChooser.bHouseChosen(*houses[1]));
  EXPECT_FALSE(gOverviewChooser.bHouseChosen(*houses[0]));
}

TEST_F(OverviewMap, WithMaximumThreeAFourthHouseIsRefused) {
  // Houses 1 to 3 fill the choice. The click on castle 4 comes when the count is already 3, so it
  // changes neither the list nor the selected house.
  for (int32_t n : {1, 2, 3, 4}) vPlayClickOnMark(n);
  vPlayClickOnTop(WINDOW_COMMAND_OK);
  EXPECT_EQ(iRunHouseChoice(0, 3), 3);
  EXPECT_EQ(vResult(), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(gOverviewChooser.iMark(4), MARK_SHOWN);
  EXPECT_EQ(gOverviewChooser.pSelectedHouse().pGet(), houses[2]) << "the refused click selects nothing";
}

TEST_F(OverviewMap, OkWithNothingChosenDependsOnTheRun) {
  struct Case {
    uint16_t options;
    int32_t expected;
    const char* what;
  };
  // A chooser that keeps control ignores the OK; its button 4 hands control back.
  for (const Case& c : {Case{0, kNoModalResult, "a plain choice"},
                        Case{OVERVIEW_CHOOSER_LIST, kOverviewBackResult, "a chooser list's companion"}}) {
    // The script check below is what proves that the list's companion ignores OK. Had OK ended
    // that run, the click on button 4 would still be waiting in the script.
    vPlayClickOnTop(WINDOW_COMMAND_OK);
    if (c.options == OVERVIEW_CHOOSER_LIST) vPlayClickOnTop(4);
    EXPECT_EQ(iRunHouseChoice(c.options, 3), c.expected) << c.what;
    EXPECT_TRUE(bScriptDone()) << c.what;
  }
  // The start-of-game choice is covered above: it ends with 0.
}

TEST_F(OverviewMap, CancelAndTheRightButtonEndTheRunUnlessAChooserListKeepsControl) {
  // A house is chosen before the cancel, so the run has something to return. It still gives
  // kNoModalResult, not the count of 1.
  vPlayClickOnMark(1);
  vPlayClickOnTop(WINDOW_COMMAND_CANCEL);
  EXPECT_EQ(iRunHouseChoice(0, 3), kNoModalResult);
  vPlay([this] { sh().queueMouseDown(400, 200, true); sh().queueMouseUp(400, 200, true); });
  EXPECT_EQ(iRunHouseChoice(0, 3), kNoModalResult);
  EXPECT_EQ(gOverviewChooser.cancelButton->bShown(), true);
  // The same right click that ended the run above has no effect here. The run goes on until button
  // 4 ends it with kOverviewBackResult.
  vPlay([this] { sh().queueMouseDown(400, 200, true); sh().queueMouseUp(400, 200, true); });
  vPlayClickOnTop(4);
  EXPECT_EQ(iRunHouseChoice(OVERVIEW_CHOOSER_LIST, 3), kOverviewBackResult);
  EXPECT_FALSE(gOverviewChooser.cancelButton->bShown()) << "a chooser list's companion has no cancel";
}

TEST_F(OverviewMap, ACastleChoiceMarksOneCastleAtATimeWithMaximumOne) {
  MOverviewMapWindow& w = gOverviewChooser;
  w.vSetGroup(OVERVIEW_GROUP_CHOICE);
  MCastleList castles(kCastleCount);
  // OWNER_ANY is joined with CASTLE_NO_OWNER so that castle 6 can be chosen too; the house choices
  // select without that flag.
  castles.iSelect(static_cast<uint32_t>(OWNER_ANY) | CASTLE_NO_OWNER, MHouseHandle(), 0);
  w.vResetCastleChoice(castles);
  w.vSetMode(0, true, 1, nullptr);
  EXPECT_EQ(std::string(w.sTitle()), zmtest::sj("城選択"));
  // Castle 6 is chosen first and castle 2 then takes its place, so castle 6 falls back to
  // MARK_SHOWN and the count stays 1.
  w.vToggleCastle(6, w.iMark(6));
  w.vToggleCastle(2, w.iMark(2));
  EXPECT_EQ(w.iMark(6), MARK_SHOWN);
  EXPECT_TRUE(w.bCastleChosen(gWorld.pCastle(2)));
  EXPECT_EQ(w.iChosen(), 1);
  w.vToggleCastle(2, MARK_CHOSEN);
  EXPECT_EQ(w.iChosen(), 0);
  // The call still passes MARK_CHOSEN although castle 2 was just taken out, so it asks for a
  // second removal. The count has to stop at 0 rather than go to -1.
  w.vToggleCastle(2, MARK_CHOSEN);
  EXPECT_EQ(w.iChosen(), 0) << "never below 0";
  w.vClose();
}

TEST_F(OverviewMap, TheSeasonDisplayShowsNothingWithoutAStruckCastle) {
  // No castle is flooded yet, so the call returns without opening the window or waiting for a
  // click; no step is queued that could answer it.
  MOverviewMapWindow::vShowSeasonEvent(OVERVIEW_FLOOD);
  EXPECT_FALSE(gOverviewChooser.flags & CONTAINER_SHOWN);
  EXPECT_EQ(gModalTestControl.limitHits, 0);

  world.flood(gWorld.pCastle(3)->pPosition());
  // This step looks at the window while the display is open, because the window is closed again
  // when vShowSeasonEvent returns. The OK queued after it ends the display.
  vPlay([this] {
    EXPECT_TRUE(gOverviewChooser.flags & CONTAINER_SHOWN);
    EXPECT_EQ(std::string(gOverviewChooser.sTitle()), zmtest::sj("洪水"));
    EXPECT_EQ(gOverviewChooser.iMark(3), MARK_SHOWN);
    EXPECT_EQ(gOverviewChooser.iMark(1), MARK_HIDDEN);
  });
  vPlayClickOnTop(WINDOW_COMMAND_OK);
  MOverviewMapWindow::vShowSeasonEvent(OVERVIEW_FLOOD);
  EXPECT_TRUE(bScriptDone());
  EXPECT_FALSE(gOverviewChooser.flags & CONTAINER_SHOWN);
}

// The harvest is told in the calendar step, when no house has the turn: the season
// display still marks every castle the poor year struck, whoever owns it.
TEST_F(OverviewMap, APoorHarvestIsShownOnEveryCastleItStrikesInTheMonthsOwnStep) {
  world.current(nullptr).calendar(1560, 8, 77);
  // No house is led by a player: the program's answer, so that the displays pause
  // instead of waiting for a click.
  gGameServices.dialogs.allComputer = [] { return true; };
  // Last year's famine makes this year's harvest a poor one.
  gWorld.pCastle(1)->bMarkFamine();
  bool seen = false;
  std::vector<int32_t> marked;
  // The displays pause without a click here, so an idle hook watches for the window instead of a
  // queued step. It records the marks the first time the season group is on the screen and ignores
  // every later call.
  sh().setIdleHook([&] {
    const MOverviewMapWindow& w = gOverviewChooser;
    if (seen || (w.flags & CONTAINER_SHOWN) == 0 || w.iGroup() != OVERVIEW_GROUP_SEASON) return;
    seen = true;
    for (int32_t n = 1; n <= 6; ++n) {
      if (w.iMark(n) == MARK_SHOWN) marked.push_back(n);
    }
  });
  MTurnEngine engine;
  EXPECT_EQ(engine.iRunMonth(), STATE_HOUSE_TURNS);
  // The hook refers to local variables of this test, so it is removed before any assertion below
  // can leave the test early.
  sh().setIdleHook(nullptr);
  ASSERT_EQ(gGameState.iMonth(), 9);
  // The expected castles are read from the world's own flags after the month has run, not written
  // down as a fixed list. The check that the list is not empty keeps two empty lists from passing
  // as equal.
  std::vector<int32_t> struck;
  for (int32_t n = 1; n <= 6; ++n) {
    if ((gWorld.pCastle(n)->iFlags() & CASTLE_POOR_HARVEST) != 0) struck.push_back(n);
  }
  ASSERT_FALSE(struck.empty());
  EXPECT_TRUE(seen) << "the season display was shown";
  EXPECT_EQ(marked, struck);
  EXPECT_FALSE(gOverviewChooser.flags & CONTAINER_SHOWN);
}

TEST_F(OverviewMap, TheOverviewGoesToTheSelectedCastle) {
  zmtest::vCreateSampleMapWindow(sh().root());
  // The map finds a castle by its main-castle cell.
  gHexMap.iSetTerrain(MPoint(50, 40), TERRAIN_MAIN_CASTLE);
  // The call returns with the overview still open, unlike the chooser's modal runs, so the test
  // can go on to click in it directly.
  MOverviewMapWindow::vRunOverview();
  MOverviewMapWindow& w = gOverviewMap;
  ASSERT_TRUE(w.flags & CONTAINER_SHOWN);
  EXPECT_EQ(std::string(w.sTitle()), zmtest::sj("中地図"));
  EXPECT_TRUE(w.modeButtons[0].bShown());
  EXPECT_EQ(w.okButton->picture, 152);
  const MRect a = pCastlePointArea(3);
  w.vSetSubMode(OVERVIEW_CASTLE_POINTS);
  w.vOnClick(MPoint(a.x + 2, a.y + 2));
  EXPECT_EQ(w.pSelectedCastle()->iId(), 3);
  EXPECT_EQ(w.pSelectedHouse().pGet(), houses[2]);
  w.vSetSubMode(OVERVIEW_TERRITORIES);
  // Cell (10, 40) carries castle number 1, so the click selects house 1. It also clears the
  // selected castle, which is why castle 3 is clicked again below before OK is sent.
  w.vOnClick(pOverviewCellBox(MPoint(10, 40)).pPos());
  EXPECT_EQ(w.pSelectedHouse().pGet(), houses[0]);
  EXPECT_TRUE(w.pSelectedCastle().bIsNone());
  w.vSetSubMode(OVERVIEW_CASTLE_POINTS);
  w.vOnClick(MPoint(a.x + 2, a.y + 2));
  MEvent ok;
  ok.type = EVENT_LEFT_CLICK;
  ok.code = WINDOW_COMMAND_OK;
  w.iOnCommand(ok);
  // The strategic map brings castle 3 at (50, 40) into view.
  const MPoint wanted = zmtest::ptOriginForCell(MPoint(50, 40));
  EXPECT_EQ(gMapWindow.mapOrigin.x, wanted.x);
  EXPECT_EQ(gMapWindow.mapOrigin.y, wanted.y);
  // If the wanted origin were 0, a map that had not moved from 0 would pass the checks above
  // without having been scrolled.
  EXPECT_NE(wanted.x, 0);
  EXPECT_FALSE(w.flags & CONTAINER_SHOWN);
  EXPECT_EQ(iHelpContext(), 3160) << "the overview's own help page";
}

TEST_F(OverviewMap, TheDestinationTableIsIndexedByCommanderNumber) {
  MOverviewMapWindow& w = gOverviewChooser;
  w.vSetGroup(OVERVIEW_GROUP_MOVE);
  w.vSelectCastle(gWorld.pCastle(1));
  // The destination table exists for a commander move that has been opened, and it goes away on
  // closing. After that a read gives 0, the same as a commander without a destination.
  w.vSetMode(OVERVIEW_STAND_ALONE, true, 0, nullptr);
  ASSERT_TRUE(w.bHasDestinationTable());
  w.vSetDestination(1, 4);
  w.vSetDestination(kCommanderCount, 2);
  // Commander numbers run from 1 to kCommanderCount. The two numbers just outside that range are
  // written here and have to be dropped without touching a neighbouring entry.
  w.vSetDestination(0, 3);
  w.vSetDestination(kCommanderCount + 1, 3);
  EXPECT_EQ(w.iDestination(1), 4);
  EXPECT_EQ(w.iDestination(kCommanderCount), 2);
  EXPECT_EQ(w.iDestination(0), 0) << "number 0 has no entry before the table";
  EXPECT_EQ(w.iDestination(kCommanderCount + 1), 0);
  w.vClose();
  EXPECT_FALSE(w.bHasDestinationTable());
  EXPECT_EQ(w.iDestination(1), 0);
}

TEST_F(OverviewMap, DroppingACommanderSetsOrClearsHisDestination) {
  // House 1 gets castle 6 as well, so that its head has somewhere to go.
  MCastle& spare = *gWorld.pCastle(6);
  // Ownership is kept on both sides, in the castle and in the house's list of castles, so both are
  // changed together.
  spare.pSetOwner(*houses[0]);
  houses[0]->bAddCastle(spare);
  MOverviewMapWindow& w = gOverviewChooser;
  w.vSetGroup(OVERVIEW_GROUP_MOVE);
  w.vSelectCastle(gWorld.pCastle(1));
  // The list is built from the castle selected just before. It holds one commander, since house
  // 1's head is the only one staying in castle 1 in this fixture.
  w.iBuildCommanderList();
  w.vSetMode(OVERVIEW_STAND_ALONE, true, 0, nullptr);
  ASSERT_EQ(w.rCommanders().iCount(), 1);
  const MCommanderHandle head = w.rCommanders().pAt(0);
  // Drops are given in window coordinates, so no origin is added here, unlike in ptMark, which
  // makes screen points.
  auto centre = [](int32_t n) {
    const MRect a = pCastleMarkArea(n);
    return MPoint(a.x + 12, a.y + 12);
  };
  // The drops go from 0 to 6 on the house's own castle 6, stay at 6 on castle 3 of house 3 and on
  // the list, and return to 0 on castle 1, where he already is.
  w.vDropCommander(head, centre(6));
  EXPECT_EQ(w.iDestination(head->iNumber()), 6);
  w.vDropCommander(head, centre(3));
  EXPECT_EQ(w.iDestination(head->iNumber()), 6) << "another house's castle changes nothing";
  // Dropped on the list he is shown in his information window, and he keeps his
  // destination.
  gCommanderInfoWindow.vCreate();
  w.vDropCommander(head, MPoint(30, 340));
  EXPECT_EQ(w.iDestination(head->iNumber()), 6);
  EXPECT_TRUE(gCommanderInfoWindow.bShown());
  EXPECT_EQ(gCommanderInfoWindow.pCommander(), head);
  gCommanderInfoWindow.vClose();
  w.vDropCommander(head, centre(1));
  EXPECT_EQ(w.iDestination(head->iNumber()), 0) << "his own castle clears it";
  w.vClose();
}

}  // namespace

namespace {

class OverviewDrawing : public OverviewMap {
 protected:
  // The screen pixel at a window point of the overview.
  static uint8_t iAt(const MOverviewMapWindow& w, int32_t x, int32_t y) { return iPixel(w.origin.x + x, w.origin.y + y); }
  // Reads one pixel in from the corner of the cell's box, so the result is the cell's own fill.
  static uint8_t iCellColour(const MOverviewMapWindow& w, MPoint cell) {
    const MRect box = pOverviewCellBox(cell);
    return iAt(w, box.x + 1, box.y + 1);
  }
};

TEST_F(OverviewDrawing, TerritoriesTakeTheRegionsOwnerElseTheCastlesOwner) {
  // Region 3 holds castles of houses 1 and 2; region 4 only castle 3 (house 3);
  // region 5 only the ownerless castle 6.
  world.region(MPoint(10, 40), 3).region(MPoint(30, 40), 3).region(MPoint(50, 40), 4).region(MPoint(100, 60), 5);
  // A region of -1 in the table below means that the cell is given no region. A castle number of 0
  // means that the cell belongs to no castle, so cell (52, 41) can get its colour from region 4
  // alone.
  const struct {
    MPoint cell;
    int32_t castleNo;
    int32_t region;
  } lands[] = {{MPoint(11, 40), 1, 3}, {MPoint(31, 40), 2, 3}, {MPoint(52, 41), 0, 4},
               {MPoint(101, 60), 6, 5}, {MPoint(80, 80), 4, -1}};
  for (const auto& l : lands) {
    gHexMap.iSetCastleNo(l.cell, l.castleNo);
    if (l.region >= 0) world.region(l.cell, l.region);
  }
  MOverviewMapWindow::vRunOverview();
  MOverviewMapWindow& w = gOverviewMap;
  // Taken before the switch to the territories view, as the colour that ownerless land has to keep
  // afterwards.
  const uint8_t background = iCellColour(w, MPoint(101, 60));
  MEvent territories;
  territories.type = EVENT_LEFT_CLICK;
  territories.code = OVERVIEW_TERRITORIES;
  w.iOnCommand(territories);
  // 0xFFFF stands for a region without a single owner. Region 3 has castles of houses 1 and 2, so
  // its cells fall back to the owner of the castle they belong to: (11, 40) to house 1 and (31,
  // 40) to house 2.
  EXPECT_EQ(w.iRegionOwner(3), 0xFFFF);
  EXPECT_EQ(w.iRegionOwner(4), 3);
  EXPECT_EQ(w.iRegionOwner(5), 0xFFFF) << "an ownerless castle makes its region mixed";
  EXPECT_EQ(iCellColour(w, MPoint(11, 40)), houses[0]->iBannerColour());
  EXPECT_EQ(iCellColour(w, MPoint(31, 40)), houses[1]->iBannerColour());
  EXPECT_EQ(iCellColour(w, MPoint(52, 41)), houses[2]->iBannerColour()) << "the region's single owner";
  EXPECT_EQ(iCellColour(w, MPoint(80, 80)), houses[3]->iBannerColour()) << "no region: the castle's owner";
  EXPECT_EQ(iCellColour(w, MPoint(101, 60)), background) << "an ownerless castle's land stays bare";
  // The two cells of the mixed region could not be told apart if both houses had the same banner
  // colour.
  EXPECT_NE(houses[0]->iBannerColour(), houses[1]->iBannerColour());
}

TEST_F(OverviewDrawing, MarksShowTheChoiceAndOwnerlessCastlesOnlyInTheSeasonDisplay) {
  MOverviewMapWindow& w = gOverviewChooser;
  w.vSetGroup(OVERVIEW_GROUP_CHOICE);
  for (int32_t n = 1; n <= 6; ++n) w.vSetMark(n, MARK_SHOWN);
  w.vSetMode(0, true, 3, nullptr);
  const MRect six = pCastleMarkArea(6);
  // This pixel near the middle of castle 6's mark area is read again in the season display below,
  // where the same castle is drawn in colour 23.
  const uint8_t bare = iAt(w, six.x + 12, six.y + 12);
  EXPECT_NE(bare, 23);
  w.vToggleCastle(2, MARK_SHOWN);
  const MRect two = pCastleMarkArea(2);
  // The box runs from offset 1 to offset 22 in both directions, so the area's own corner at offset
  // 0 keeps the picture's colour.
  EXPECT_EQ(iAt(w, two.x + 1, two.y + 1), 20) << "a chosen castle is a box in colour 20";
  EXPECT_EQ(iAt(w, two.x + 22, two.y + 22), 20);
  EXPECT_NE(iAt(w, two.x, two.y), 20) << "one pixel inside the area";
  w.vClose();

  w.vSetGroup(OVERVIEW_GROUP_SEASON);
  w.vSetSubMode(OVERVIEW_HARVEST);
  w.vSetMode(OVERVIEW_STAND_ALONE, true, 0, nullptr);
  EXPECT_EQ(iAt(w, six.x + 12, six.y + 12), 23) << "the ownerless castle in colour 23";
  EXPECT_EQ(std::string(w.sTitle()), zmtest::sj("豊作"));
  EXPECT_FALSE(w.cancelButton->bShown());
  EXPECT_EQ(w.okButton->picture, 191);
  // With no cancel button beside it, OK is centred on a width of 720: a button 100 pixels wide
  // would start at x = 310.
  EXPECT_EQ(w.okButton->rect.x, (720 - w.okButton->rect.w) / 2);
  w.vClose();
}

TEST_F(OverviewDrawing, AUnitOfNoValidHouseIsMarkedInColour23) {
  // The first leader is a ronin in the ownerless castle 6, so his unit has no house to take a
  // colour from. The second unit comes from castle 1 and shows house 1's banner colour.
  MCommander& leader = world.person(30, "浪人", "甲", STATUS_RONIN);
  world.unit(1, leader, gWorld.pCastle(6).pGet(), UNIT_ARMY, MPoint(60, 90));
  MCommander& general = world.person(31, "柴田", "勝家");
  world.unit(2, general, gWorld.pCastle(1).pGet(), UNIT_ARMY, MPoint(64, 90));
  world.finish();
  gHexMap.iSetFlags(MPoint(64, 90), CELL_UNIT);
  MOverviewMapWindow::vRunOverview();
  MOverviewMapWindow& w = gOverviewMap;
  w.vSetSubMode(OVERVIEW_UNITS);
  w.iRedrawRect(&w, MRect(0, 0, w.rect.w, w.rect.h));
  const MRect a = pOverviewCellBox(MPoint(60, 90));
  const MRect b = pOverviewCellBox(MPoint(64, 90));
  // The unit's mark reaches above its cell, so the pixels are read 5 and 2 rows over the top of
  // the box.
  EXPECT_EQ(iAt(w, a.x + 1, a.y - 5), 23);
  EXPECT_EQ(iAt(w, a.x + 2, a.y - 2), 23);
  EXPECT_EQ(iAt(w, b.x + 1, b.y - 5), houses[0]->iBannerColour());
  // Selecting the unit shows its panel.
  w.vOnClick(MPoint(b.x + 1, b.y));
  EXPECT_EQ(w.pSelectedUnit()->iNumber(), 2);
  EXPECT_TRUE(w.pSelectedCastle().bIsNone());
}

}  // namespace

namespace {

// The commander move from castle 1 (house 1, its head and a retainer in it); castle
// 6 is given to house 1 beside castle 1 on open plain.
class CommanderMove : public OverviewMap {
 protected:
  void SetUp() override {
    OverviewMap::SetUp();
    MCastle& spare = *gWorld.pCastle(6);
    spare.pSetOwner(*houses[0]);
    houses[0]->bAddCastle(spare);
    // Castle 6 moves from (100, 60) to the same row as castle 1, four columns away, so that a step
    // toward it can be checked by distance.
    spare.pSetPosition(MPoint(14, 40));
    for (int32_t x = 4; x <= 20; ++x) {
      for (int32_t y = 34; y <= 46; ++y) gHexMap.iSetTerrain(MPoint(x, y), TERRAIN_PLAIN);
    }
    // The castle cells are set after the loop, because the plain laid over x 4 to 20 and y 34 to
    // 46 would otherwise overwrite them.
    gHexMap.iSetTerrain(MPoint(10, 40), TERRAIN_MAIN_CASTLE);
    gHexMap.iSetTerrain(MPoint(14, 40), TERRAIN_MAIN_CASTLE);
    gHexMap.iSetCastleNo(MPoint(14, 40), 6);
    follower = &world.person(11, "柴田", "勝家");
    world.stay(*follower, *gWorld.pCastle(1));
    // A value different from the 64 that the move sets for itself, so that a test can tell whether
    // the old menu state was put back.
    gWorld.iSetMenuBits(0x3EA);
  }
  // A drag of list row r onto castle n's mark, as the player does it.
  void vPlayDrag(int32_t row, int32_t n) {
    vPlay([this, row, n] {
      const MOverviewMapWindow& w = gOverviewChooser;
      // List rows are 20 pixels high and the press lands in the middle of one: row 0 at 10 pixels
      // below the list's top, row 1 at 30.
      const MPoint from(w.origin.x + kCommanderListArea.x + 20, w.origin.y + kCommanderListArea.y + 20 * row + 10);
      const MPoint to = ptMark(w, n);
      sh().queueMouseDown(from.x, from.y);
      sh().queueMouseMove((from.x + to.x) / 2, (from.y + to.y) / 2);
      sh().queueMouseMove(to.x, to.y);
      sh().queueMouseUp(to.x, to.y);
    });
  }
  int32_t iRowOf(const MCommander& c) const {
    const MCommanderList& list = gOverviewChooser.rCommanders();
    for (int32_t i = 0; i < list.iCount(); ++i) {
      if (list.pAt(i).pGet() == &c) return i;
    }
    // The tests look rows up instead of assuming the list's order; -1 means that the commander is
    // not in the list.
    return -1;
  }

  MCommander* follower = nullptr;
};

TEST_F(CommanderMove, DraggingSetsDestinationsAndOkSendsTheCommandersOff) {
  MCommander& head = *gWorld.pCommander(1);
  std::vector<int32_t> seen;
  // The outer step runs once the move is open and queues the drags from inside it, because the
  // rows can be looked up only after the commander list has been built.
  vPlay([&] {
    const MOverviewMapWindow& w = gOverviewChooser;
    EXPECT_EQ(std::string(w.sTitle()), zmtest::sj("武将移動"));
    EXPECT_EQ(w.iMark(1), MARK_CHOSEN);
    EXPECT_EQ(w.iMark(6), MARK_SHOWN);
    EXPECT_EQ(w.iMark(2), MARK_HIDDEN);
    EXPECT_EQ(w.rCommanders().iCount(), 2);
    EXPECT_EQ(gWorld.iMenuBits(), 64) << "the move's own menu state";
    vPlayDrag(iRowOf(*follower), 6);
    vPlayDrag(iRowOf(head), 3);  // another house's castle: nothing
    vPlay([&] {
      // The destinations are copied before OK is clicked, as the table is gone by the time the run
      // returns.
      seen = {w.iDestination(follower->iNumber()), w.iDestination(head.iNumber())};
      vQueueClickOn(gOverviewChooser, WINDOW_COMMAND_OK);
    });
  });
  EXPECT_EQ(MOverviewMapWindow::iRunCommanderMove(*gWorld.pCastle(1)), kNoModalResult);
  EXPECT_TRUE(bScriptDone());
  EXPECT_EQ(seen, (std::vector<int32_t>{6, 0}));
  // The head's drag to castle 3 set no destination, so he stays at home and only the follower's
  // unit is made.
  EXPECT_EQ(gWorld.iUnitsInUse(), 1) << "one mover";
  const MUnitHandle mover = gWorld.units.pAt(0);
  EXPECT_EQ(mover->pLeader().pGet(), follower);
  const MPoint at = mover->ptPosition();
  EXPECT_EQ(iCellDistance(at.x, at.y, 10, 40), 1) << "one step from castle 1...";
  EXPECT_LT(iCellDistance(at.x, at.y, 14, 40), iCellDistance(10, 40, 14, 40)) << "...toward castle 6";
  EXPECT_FALSE(gOverviewChooser.flags & CONTAINER_SHOWN);
  EXPECT_FALSE(gOverviewChooser.bHasDestinationTable());
  EXPECT_EQ(gWorld.iMenuBits(), 0x3EA) << "the menu state comes back";
  EXPECT_EQ(iHelpContext(), 3630) << "the commander move's own help page";
}

TEST_F(CommanderMove, AnActedCommanderIsWarnedAndOneInTrainingIsAsked) {
  follower->bSetActed();
  MCommander& head = *gWorld.pCommander(1);
  head.bSetTraining();
  MOverviewMapWindow& w = gOverviewChooser;
  w.vSetGroup(OVERVIEW_GROUP_MOVE);
  w.vSelectCastle(gWorld.pCastle(1));
  w.iBuildCommanderList();
  w.vSetMode(OVERVIEW_STAND_ALONE, true, 0, nullptr);
  const MRect six = pCastleMarkArea(6);
  const MPoint onSix(six.x + 12, six.y + 12);
  std::string said;
  // The drop does not return until the message box is answered, so the step that reads the text
  // and clicks OK has to be queued first.
  vPlay([&] {
    said = gMessageBox.sText() != nullptr ? sUtf8(gMessageBox.sText()) : "";
    vQueueClickOn(gMessageBox, WINDOW_COMMAND_OK);
  });
  w.vDropCommander(*follower, onSix);
  EXPECT_EQ(said, "柴田勝家はすでに行動済みです");
  EXPECT_EQ(w.iDestination(follower->iNumber()), 0);

  vPlayClickOn(gMessageBox, WINDOW_COMMAND_CANCEL);
  w.vDropCommander(head, onSix);
  // The warning above can just be confirmed, but this box is a question: cancel leaves the
  // destination at 0, and OK on the second try sets it to 6.
  EXPECT_EQ(w.iDestination(head.iNumber()), 0) << "No keeps him training at home";
  vPlayClickOn(gMessageBox, WINDOW_COMMAND_OK);
  w.vDropCommander(head, onSix);
  EXPECT_EQ(w.iDestination(head.iNumber()), 6);
  EXPECT_TRUE(bScriptDone());
  w.vClose();
}

TEST_F(CommanderMove, NothingRunsWithoutAValidCurrentHouse) {
  // Without a current house the run ends before it opens the window or changes the menu bits, so
  // there is nothing to restore.
  gWorld.currentHouse = MHouseHandle();
  EXPECT_EQ(MOverviewMapWindow::iRunCommanderMove(*gWorld.pCastle(1)), kNoModalResult);
  EXPECT_FALSE(gOverviewChooser.flags & CONTAINER_SHOWN);
  EXPECT_EQ(gWorld.iMenuBits(), 0x3EA);
}

TEST_F(OverviewMap, ClearingAChoiceEmptiesTheResultListAndTheMarks) {
  MOverviewMapWindow& w = gOverviewChooser;
  w.vSetGroup(OVERVIEW_GROUP_CHOICE);
  MHouseList all(kHouseCount);
  all.iSelect(OWNER_ANY, MHouseHandle(), 0);
  w.vMarkCastlesOfHouses(all);
  w.vSetMode(OVERVIEW_GAME_START, false, 8, result);
  w.vToggleHouse(1, MARK_SHOWN);
  w.vToggleHouse(3, MARK_SHOWN);
  // The list is read without any OK, so each toggle writes the result array at once.
  EXPECT_EQ(vResult(), (std::vector<int32_t>{1, 3}));
  MEvent clear;
  clear.type = EVENT_LEFT_CLICK;
  clear.code = WINDOW_COMMAND_THIRD;
  w.iOnCommand(clear);
  EXPECT_TRUE(vResult().empty());
  EXPECT_EQ(w.iChosen(), 0);
  // Clearing turns a chosen mark back to MARK_SHOWN, not to MARK_HIDDEN, so the castles can be
  // chosen again.
  EXPECT_EQ(w.iMark(1), MARK_SHOWN);
  EXPECT_EQ(w.iMark(3), MARK_SHOWN);
  EXPECT_TRUE(w.pSelectedHouse().bIsNone());
  // Reopened (as the window registry shows it again), the marks and counts stay.
  w.vToggleHouse(2, MARK_SHOWN);
  w.vClose();
  // vOpen shows the window again without a new vSetMode, which is why house 2 is still counted and
  // still in the list.
  w.vOpen();
  EXPECT_EQ(w.iChosen(), 1);
  EXPECT_EQ(vResult(), (std::vector<int32_t>{2}));
  w.vClose();
}

}  // namespace

namespace {

// What the hover tip shows: "hide" when nothing.
std::string sTipShown() {
  if (!gHoverTip.bShown()) return "hide";
  // The names are indexed by the tip's kind, so their order has to follow the kind numbers up to
  // TIP_TEXT. A kind outside that range gives "?" instead of reading past the table, and a tip for
  // house 2 reads "house 2".
  static const char* const kKinds[] = {"help", "house", "castle", "person", "unit", "text"};
  const int32_t kind = gHoverTip.iCurrentKind();
  return std::string(kind >= 0 && kind <= TIP_TEXT ? kKinds[kind] : "?") + " " +
         std::to_string(gHoverTip.iCurrentNumber());
}

TEST_F(OverviewMap, HoverTipsFollowTheViewAndTheKindOfChoice) {
  MOverviewMapWindow& w = gOverviewChooser;
  w.vSetGroup(OVERVIEW_GROUP_CHOICE);
  MHouseList all(kHouseCount);
  all.iSelect(OWNER_ANY, MHouseHandle(), 0);
  w.vMarkCastlesOfHouses(all);
  w.vSetMode(0, false, 3, result);
  auto hover = [&](MPoint at) {
    MEvent idle;
    idle.x = at.x;
    idle.y = at.y;
    // The tip is set by the idle handler from the point in the event, in window coordinates, so no
    // mouse movement has to be queued.
    w.iOnIdle(idle);
    return sTipShown();
  };
  auto markOf = [](int32_t n) { return MPoint(pCastleMarkArea(n).x + 5, pCastleMarkArea(n).y + 5); };
  // Castle 5 belongs to house 2, so the same point gives "house 2" in a house choice and "castle
  // 5" in the castle choice below.
  EXPECT_EQ(hover(markOf(5)), "house 2") << "the house choice tells of the owner";
  EXPECT_EQ(hover(markOf(6)), "castle 6") << "an ownerless castle tells of itself";
  EXPECT_EQ(hover(MPoint(700, 300)), "hide");
  w.vClose();
  w.vSetMode(0, true, 3, nullptr);
  EXPECT_EQ(hover(markOf(5)), "castle 5") << "the castle choice tells of the castle";
  w.vSetSubMode(OVERVIEW_CASTLE_POINTS);
  EXPECT_EQ(hover(MPoint(pCastlePointArea(2).x + 1, pCastlePointArea(2).y + 1)), "castle 2");
  EXPECT_EQ(hover(markOf(5)), "hide") << "mark areas do not count among the castle points";
  w.vClose();
}

}  // namespace
