// The remembered states of the seven list kinds, and the reset of every list.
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

// The rectangle starts a quarter of the way in and takes half of the usable screen each way, in
// whole-number division: a usable area of 640 by 480 gives a window at (160, 120), 320 by 240.
// Both rectangles start out equal, and any earlier scroll position and flags are lost.
void vResetListState(MListState& state) {
  const MRect usable = pUsableScreenRect();
  const MRect r(usable.w / 4, usable.h / 4, usable.w / 2, usable.h / 2);
  state.rect = r;
  state.normalRect = r;
  state.unused[0] = 0;
  state.unused[1] = 0;
  state.topRow = 0;
  state.firstColumn = 1;
  state.flags = 0;
}

void vResetListStates() {
  for (MListState* state : {&gHouseListState, &gCastleListState, &gCommanderListState, &gTreasureListState,
                            &gCourtRankListState, &gUnitListState, &gPostListState}) {
    vResetListState(*state);
  }
}

namespace {

// Serves views and choosers alike. A shown window is closed before it is destroyed, and the
// qualified call runs the close of MListWindow itself, even where the window's own class overrides
// it.
template <class Window>
void vResetList(Window& window) {
  if (window.bShown()) window.MListWindow::vClose();
  window.vDestroy();
  window.vClearRecordMarks();
}

}  // namespace

void vResetRecordListsForTest() {
  vResetList(gCastleListView);
  vResetList(gCastleChooser);
  vResetList(gTreasureListView);
  vResetList(gTreasureChooser);
  vResetList(gUnitListView);
  vResetList(gUnitChooser);
  vResetList(gPostListView);
  vResetList(gPostChooser);
  vResetList(gCourtRankListView);
  vResetList(gCourtRankChooser);
  vResetList(gHouseListView);
  vResetList(gHouseChooser);
  vResetList(gCommanderListView);
  vResetList(gPrincessListView);
  vResetList(gCommanderChooser);
  vResetList(gPrincessChooser);
  gCastleViewList.vClearForTest();
  gCastleWorkList.vClearForTest();
  gTreasureViewList.vClearForTest();
  gUnitViewList.vClearForTest();
  gPostViewList.vClearForTest();
  gCourtRankViewList.vClearForTest();
  gHouseViewList.vClearForTest();
  gCommanderViewList.vClearForTest();
  gPrincessViewList.vClearForTest();
  gCommanderWorkList.vClearForTest();
  // These are default-built states, not the screen-based rectangles that vResetListStates works
  // out, so code that needs those must call it afterwards. The list windows above are already
  // closed and destroyed at this point.
  for (MListState* state : {&gHouseListState, &gCastleListState, &gCommanderListState, &gTreasureListState,
                            &gCourtRankListState, &gUnitListState, &gPostListState}) {
    *state = MListState();
  }
  gHouseInfoWindow.vResetForTest();
  gTreasureInfoWindow.vResetForTest();
}
