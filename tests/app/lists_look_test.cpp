// The map menu's lists in the real program on the sample installation, as a player
// meets them: the castle list sorted by a heading and showing every column, the
// commander list, the house list with a house's window, and the castle chooser
// switched to the overview map and back. With ZM_PNG_DIR set, the screen of each
// moment is written there to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/shell.h"
#include "app/title_window.h"
#include "map/map_window.h"
#include "map/overview_map.h"
#include "people/castle.h"
#include "people/house.h"
#include "tests/app/shell_fixture.h"
#include "windows/castle_list_window.h"
#include "windows/commander_list_window.h"
#include "windows/house_info_window.h"
#include "windows/house_list_window.h"

namespace zmtest {
namespace {

class ListsLook : public ShellTest {
 protected:
  static bool bInCommandPhase() {
    constexpr uint32_t kCommandClicks = MAPLOCK_CASTLE_CLICKS | MAPLOCK_UNIT_CLICKS;
    return gWorld.iState() == 5 && gMapWindow.bShown() &&
           (gWorld.iInteractionWord() & kCommandClicks) == kCommandClicks &&
           !(gMessageBox.bShown() && gDesktop.pTop() == &gMessageBox);
  }
  void vClickHeading(MListWindow& list, int32_t position) {
    int32_t x = list.rowsArea.x;
    if (position > 0) x += list.iColumnPixels(0);
    for (int32_t p = list.firstColumn; p < position; ++p) x += list.iColumnPixels(p);
    vClickAt(list.origin.x + x + 10, list.origin.y + list.rowsArea.y - 10);
  }
  void vClickRow(MListWindow& list, int32_t row) {
    vClickAt(list.origin.x + list.rowsArea.x + 10,
             list.origin.y + list.rowsArea.y + kListRowHeight * (row - list.topRow) + 10);
  }
};

TEST_F(ListsLook, TheMapMenusListsOpenSortScrollAndSwitchToTheMap) {
  vStartProgram();
  vPlayUntil([] { return bOnTop(gOverviewChooser); }, [this] { bClickOn(gTitleWindow, TITLE_SCENARIO_1 + 1); });
  // The first house with two castles, so that the castle chooser has a choice.
  vPlayUntil([] { return gOverviewChooser.iChosen() == 1; },
             [this] {
               int32_t mark = 0;
               for (int32_t n = 1; n <= kMaxCastleNo; ++n) {
                 const MCastleHandle c = gWorld.pCastle(n);
                 if (!c->bIsValid() || c->bHasNoOwner() || !c->pOwner()->bIsValid()) continue;
                 int32_t owned = 0;
                 for (int32_t m = 1; m <= kMaxCastleNo; ++m) {
                   const MCastleHandle other = gWorld.pCastle(m);
                   if (other->bIsValid() && other->pOwner() == c->pOwner()) ++owned;
                 }
                 if (owned >= 2 && mark == 0) mark = n;
               }
               const MRect a = pCastleMarkArea(mark);
               vClickAt(gOverviewChooser.origin.x + a.x + 12, gOverviewChooser.origin.y + a.y + 12);
             });
  vPlayUntil([] { return bOnTop(gTitleWindow); }, [this] { bClickOn(gOverviewChooser, WINDOW_COMMAND_OK); });
  vPlayUntil([] { return gWorld.iState() != 3; }, [this] { bClickOn(gTitleWindow, WINDOW_COMMAND_OK); });

  // 城一覧: sorted by 規模, then every column.
  vPlayUntil([] { return gCastleListView.bShown(); },
             [this] {
               if (bInCommandPhase()) sh().clickMenuItem(127);
             });
  std::vector<int32_t> scales;
  vPlay([this] {
    vDump("lists_1_castles.png");
    vClickHeading(gCastleListView, 4);
    return true;
  });
  vPlay([this, &scales] {
    vDump("lists_2_castles_by_scale.png");
    for (int32_t row = 0; row < gCastleListView.rowCount; ++row) scales.push_back(gCastleListView.iCellValue(row, 4));
    return bClickOn(gCastleListView, LIST_COMMAND_ALL_COLUMNS);
  });
  vPlay([this] {
    vDump("lists_3_castles_all_columns.png");
    return bClickOn(gCastleListView, WINDOW_COMMAND_CANCEL);
  });
  // 武将一覧.
  vPlayUntil([] { return gCommanderListView.bShown(); }, [this] { sh().clickMenuItem(126); });
  vPlay([this] {
    vDump("lists_4_commanders.png");
    return bClickOn(gCommanderListView, WINDOW_COMMAND_CANCEL);
  });
  // 大名一覧 and a house's window.
  vPlayUntil([] { return gHouseListView.bShown(); }, [this] { sh().clickMenuItem(125); });
  vPlayUntil([] { return gHouseInfoWindow.bShown(); }, [this] { vClickRow(gHouseListView, 1); });
  vPlay([this] {
    vDump("lists_5_houses_and_house_window.png");
    return bClickOn(gHouseInfoWindow, WINDOW_COMMAND_OK);
  });
  vPlay([this] { return bClickOn(gHouseListView, WINDOW_COMMAND_CANCEL); });
  // The castle chooser of the map menu, to the overview map and back.
  vPlayUntil([] { return gCastleChooser.bShown(); },
             [this] {
               if (bInCommandPhase()) sh().clickMenuItem(111);
             });
  vPlay([this] {
    vDump("lists_6_castle_chooser.png");
    return bClickOn(gCastleChooser, LIST_COMMAND_CLOSE);
  });
  vPlayUntil([] { return bOnTop(gOverviewChooser); }, [] {});
  vPlay([this] {
    vDump("lists_7_castle_chooser_on_the_map.png");
    return bClickOn(gOverviewChooser, 4);
  });
  vPlayUntil([] { return gCastleChooser.bShown(); }, [] {});
  vPlay([this] {
    vDump("lists_8_castle_chooser_back.png");
    return bClickOn(gCastleChooser, WINDOW_COMMAND_CANCEL);
  });
  vPlay([this] {
    if (!bInCommandPhase()) return false;
    EXPECT_TRUE(sh().clickMenuItem(181)) << "exit";
    return true;
  });
  const int32_t code = iRunGameMain();
  EXPECT_TRUE(bScriptDone());
  EXPECT_EQ(code, kExitNormal);
  ASSERT_FALSE(scales.empty());
  EXPECT_TRUE(std::is_sorted(scales.rbegin(), scales.rend())) << "the largest castles first";
}

}  // namespace
}  // namespace zmtest
