// The base of the record list tests: the unit window base (a 768 x 512 screen with
// the sample's frames and tiles, house 1 the player's with its castle at (20, 20),
// house 2 with its castle at (40, 20), a scripted player) with every list and
// chooser, the overview chooser and the two information windows created as the
// window registry creates them, and helpers that find rows and headings on screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "map/overview_map.h"
#include "platform/sjis.h"
#include "tests/units/unit_window_fixture.h"
#include "ui/list_window.h"
#include "windows/castle_list_window.h"
#include "windows/commander_list_window.h"
#include "windows/court_rank_list_window.h"
#include "windows/house_info_window.h"
#include "windows/house_list_window.h"
#include "windows/post_list_window.h"
#include "windows/record_list_window.h"
#include "windows/treasure_info_window.h"
#include "windows/treasure_list_window.h"
#include "windows/unit_list_window.h"

namespace zmtest {

class ListWindowsTest : public UnitWindowTest {
 protected:
  void SetUp() override {
    UnitWindowTest::SetUp();
    vResetListStates();
    gHouseListView.vCreateWindow(LIST_BROWSE, 31);
    gCastleListView.vCreateWindow(LIST_BROWSE, 32);
    gCommanderListView.vCreateWindow(LIST_BROWSE, 33);
    gPrincessListView.vCreateWindow(LIST_BROWSE | LIST_PRINCESS_FORM, 34);
    gTreasureListView.vCreateWindow(LIST_BROWSE, 35);
    gCourtRankListView.vCreateWindow(LIST_BROWSE, 36);
    gUnitListView.vCreateWindow(LIST_BROWSE, 38);
    gPostListView.vCreateWindow(LIST_BROWSE, 37);
    gOverviewChooser.vInit(0);
    gHouseChooser.vCreateWindow(0, 22);
    gCommanderChooser.vCreateWindow(0, 24);
    gPrincessChooser.vCreateWindow(LIST_PRINCESS_FORM, 25);
    gTreasureChooser.vCreateWindow(0, 26);
    gCourtRankChooser.vCreateWindow(0, 28);
    gCastleChooser.vCreateWindow(0, 23);
    gUnitChooser.vCreateWindow(0, 30);
    gPostChooser.vCreateWindow(0, 29);
    gHouseInfoWindow.vCreate();
    gTreasureInfoWindow.vCreate();
  }
  void TearDown() override {
    vResetRecordListsForTest();
    vResetOverviewMapsForTest();
    UnitWindowTest::TearDown();
  }

  // --- Where the player clicks ----------------------------------------------------------
  static MPoint pRowPoint(const MListWindow& list, int32_t row) {
    return MPoint(list.origin.x + list.rowsArea.x + 10,
                  list.origin.y + list.rowsArea.y + kListRowHeight * (row - list.topRow) + 10);
  }
  static MPoint pHeadingPoint(MListWindow& list, int32_t position) {
    int32_t x = list.rowsArea.x;
    if (position > 0) x += list.iColumnPixels(0);
    for (int32_t p = list.firstColumn; p < position; ++p) x += list.iColumnPixels(p);
    return MPoint(list.origin.x + x + 10, list.origin.y + list.rowsArea.y - 10);
  }
  void vPlayRow(MListWindow& list, int32_t row) {
    vPlay([this, &list, row] { vQueueClickAt(pRowPoint(list, row)); });
  }
  void vPlayHeading(MListWindow& list, int32_t position) {
    vPlay([this, &list, position] { vQueueClickAt(pHeadingPoint(list, position)); });
  }
  // The mark area of castle n on the overview chooser.
  void vPlayMapCastle(int32_t n) {
    vPlay([this, n] {
      const MRect a = pCastleMarkArea(n);
      vQueueClickAt(MPoint(gOverviewChooser.origin.x + a.x + a.w / 2, gOverviewChooser.origin.y + a.y + a.h / 2));
    });
  }
  // Clicks OK (or any control) of whatever window is on top when the step runs.
  void vPlayOnTop(int32_t id) {
    vPlay([this, id] {
      MContainer* top = gDesktop.pTop();
      ASSERT_NE(top, nullptr);
      vQueueClickAt(pControlCentre(*top, id));
    });
  }
  // Looks at the screen's windows when the step runs.
  void vPlayCheck(std::function<void()> check) {
    vPlay([check] { check(); });
  }
  // A click at once, outside any modal run.
  void vClickNow(const MPoint& p) {
    vQueueClickAt(p);
    for (int32_t polls = 0; sh().pendingEvents() > 0 && polls < 10000; ++polls) {
      MEvent event;
      gDesktop.bPollEvent(event);
    }
  }

  // --- What the player sees ---------------------------------------------------------------
  static std::vector<std::string> headings(MListWindow& list) {
    std::vector<std::string> out;
    for (int32_t p = 0; p < list.columnCount; ++p) out.push_back(sUtf8(list.sColumnTitle(p)));
    return out;
  }
  static std::vector<std::string> column(MListWindow& list, int32_t position) {
    std::vector<std::string> out;
    for (int32_t row = 0; row < list.rowCount; ++row) out.push_back(sUtf8(list.sCellText(row, position)));
    return out;
  }
  static std::vector<std::string> texts(const MInfoLine* lines, int32_t n) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < n; ++i) out.push_back(sUtf8(lines[i].text));
    return out;
  }
};

}  // namespace zmtest
