// Modal runs of game windows, driven the way a player drives them: which command
// ids end a run and which do not, results stored by handlers, nested runs, the menu
// state around a run in map mode, runs that end because the program quits, and the
// window base's dealings with the map (right clicks, the hover tip).

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "host/scripted/scripted_host.h"
#include "tests/ui/ui_fixture.h"
#include "ui/game_services.h"

namespace zmtest {
namespace {

// The parts of the game the window base talks to, as plain records.
struct FakeGame {
  static inline bool mapMode = false;
  static inline bool mapShown = false;
  static inline bool mapCommandMode = false;
  static inline std::vector<std::pair<uint32_t, uint32_t>> restores;
  static inline int32_t suppression = 0;
  static inline std::vector<int32_t> suppressionAtHide;
  static inline std::vector<int32_t> mapRightClicks;  // event types handed over

  static void vInstall() {
    mapMode = mapShown = mapCommandMode = false;
    restores.clear();
    suppression = 0;
    suppressionAtHide.clear();
    mapRightClicks.clear();
    gGameServices.ui.inMapMode = [] { return mapMode; };
    gGameServices.ui.saveMenuState = [](uint32_t& menu, uint32_t& interaction) {
      menu = 0x3FF;
      interaction = 0x80FF;
    };
    gGameServices.ui.restoreMenuState = [](uint32_t menu, uint32_t interaction) {
      restores.emplace_back(menu, interaction);
    };
    gGameServices.ui.hideHoverTip = [] { suppressionAtHide.push_back(suppression); };
    gGameServices.ui.hoverTipSuppression = [] { return suppression; };
    gGameServices.ui.setHoverTipSuppression = [](int32_t v) { suppression = v; };
    gGameServices.ui.mapWindowShown = [] { return mapShown; };
    gGameServices.ui.mapWindowInCommandMode = [] { return mapCommandMode; };
    gGameServices.ui.mapWindowRightButton = [](MEvent& e) {
      mapRightClicks.push_back(e.type);
      return false;
    };
  }
};

class ModalTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    FakeGame::vInstall();
  }
};

TEST_F(ModalTest, OnlyTheBottomButtonsAndTheCloseBoxEndTheRun) {
  struct Case {
    uint32_t style;
    int32_t id;
    bool ends;
  } cases[] = {
      {0x1391, WINDOW_COMMAND_OK, true},
      {0x1391, WINDOW_COMMAND_CANCEL, true},
      {0x1391, WINDOW_COMMAND_THIRD, true},
      {0x1401, WINDOW_COMMAND_CLOSE, true},
      {0x1901, WINDOW_COMMAND_SIZE, false},
      {0x1901, WINDOW_COMMAND_ZOOM, false},
      {0x1101, WINDOW_COMMAND_DRAG, false},
  };
  for (const Case& c : cases) {
    LogWindow w(MRect(96, 64, 320, 240), c.style, sj("確認"), 1, CONTAINER_MODAL);
    w.vOpen();
    vPlayClickOn(w, c.id);
    if (!c.ends) vPlayClickOn(w, WINDOW_COMMAND_OK);
    const int32_t result = iRunModal();
    w.vClose();
    EXPECT_TRUE(bScriptDone()) << c.id;
    EXPECT_EQ(result, c.ends ? c.id : WINDOW_COMMAND_OK) << c.id;
    const std::vector<int32_t> expected =
        c.ends ? std::vector<int32_t>{c.id} : std::vector<int32_t>{c.id, WINDOW_COMMAND_OK};
    EXPECT_EQ(w.commands, expected) << c.id;
    EXPECT_EQ(gModalDone, 1);
  }
}

TEST_F(ModalTest, AResultStoredWithoutTheDoneFlagEndsTheRunToo) {
  LogWindow w(MRect(96, 64, 320, 240), 0x1101, sj("数"));
  w.onCommand = [&](MEvent& e) {
    if (e.type == EVENT_LEFT_CLICK && e.code == static_cast<int32_t>(w.idWord)) gModalResult = 0;
  };
  w.vOpen();
  vPlayTicks(15);  // ticks go by without ending anything
  vPlayClickAt(MPoint(200, 200));
  EXPECT_EQ(iRunModal(), 0);
  EXPECT_EQ(gModalDone, 0);
  EXPECT_TRUE(bScriptDone());
}

TEST_F(ModalTest, ANestedRunResetByItsCallerLetsTheOuterRunGoOn) {
  LogWindow outer(MRect(32, 32, 400, 300), 0x1301, sj("外"));
  LogWindow inner(MRect(200, 200, 240, 120), 0x1101, sj("内"), 2, CONTAINER_MODAL);
  int32_t innerResult = -1;
  outer.onCommand = [&](MEvent& e) {
    if (e.type != EVENT_LEFT_CLICK || e.code != static_cast<int32_t>(outer.idWord)) return;
    inner.vOpen();
    innerResult = iRunModal();
    inner.vClose();
    gModalDone = 0;
    gModalResult = kNoModalResult;
  };
  outer.vOpen();
  vPlayClickAt(MPoint(60, 100));           // the outer window's own area
  vPlayClickOn(outer, WINDOW_COMMAND_OK);  // covered by the modal inner window: lost
  vPlayClickOn(inner, WINDOW_COMMAND_OK);
  vPlayClickOn(outer, WINDOW_COMMAND_CANCEL);
  EXPECT_EQ(iRunModal(), WINDOW_COMMAND_CANCEL);
  EXPECT_EQ(innerResult, WINDOW_COMMAND_OK);
  EXPECT_EQ(outer.iCount(WINDOW_COMMAND_OK), 0) << "the modal window stopped the click";
  EXPECT_TRUE(bScriptDone());
}

TEST_F(ModalTest, AClickBesideAModalWindowReachesNothing) {
  LogWindow below(MRect(0, 0, 400, 400), 0x1101, sj("下"));
  LogWindow dialog(MRect(480, 100, 240, 120), 0x1101, sj("上"), 2, CONTAINER_MODAL);
  below.vOpen();
  dialog.vOpen();
  vPlayClickOn(below, WINDOW_COMMAND_OK);
  vPlayClickOn(dialog, WINDOW_COMMAND_OK);
  EXPECT_EQ(iRunModal(), WINDOW_COMMAND_OK);
  EXPECT_TRUE(below.commands.empty());
  EXPECT_EQ(gDesktop.pTop(), &dialog);
}

TEST_F(ModalTest, InMapModeOnlyTheModalMenuBitsStayForTheRun) {
  FakeGame::mapMode = true;
  LogWindow w(MRect(96, 64, 320, 240), 0x1101, sj("地"));
  w.vOpen();
  vPlay([] { EXPECT_EQ(FakeGame::restores.size(), 1u) << "reduced before the first event"; });
  vPlayClickOn(w, WINDOW_COMMAND_OK);
  EXPECT_EQ(iRunModal(), WINDOW_COMMAND_OK);
  const std::vector<std::pair<uint32_t, uint32_t>> expected = {{0x3FF & 0x168, 0x80FF & 0x0D},
                                                               {0x3FF, 0x80FF}};
  EXPECT_EQ(FakeGame::restores, expected);

  FakeGame::mapMode = false;
  FakeGame::restores.clear();
  vPlayClickOn(w, WINDOW_COMMAND_OK);
  iRunModal();
  EXPECT_TRUE(FakeGame::restores.empty());
}

TEST_F(ModalTest, AStuckWindowGivesUpAtThePumpLimit) {
  LogWindow w(MRect(96, 64, 320, 240), 0x1001, sj("止"));
  w.vOpen();
  gModalTestControl.pumpLimit = 40;
  EXPECT_EQ(iRunModal(), kNoModalResult);
  EXPECT_EQ(gModalTestControl.limitHits, 1);
  gModalTestControl.limitHits = 0;  // expected here
}

// --- Quitting ---------------------------------------------------------------------------

TEST_F(ModalTest, TheProgramQuittingEndsTheRun) {
  LogWindow w(MRect(96, 64, 320, 240), 0x1101, sj("終"));
  w.vOpen();
  vPlayTicks(3);
  vPlay([this] { sh().queueEvent({host::EventKind::Quit, 3, 0, 0}); });
  try {
    iRunModal();
    ADD_FAILURE() << "the run outlived the program";
  } catch (const MProgramExit& exit) {
    EXPECT_EQ(exit.code, 3);
  }
  EXPECT_TRUE(bExiting());
  // Any later run ends at once, even with nothing to end it.
  EXPECT_THROW(iRunModal(), MProgramExit);
}

TEST_F(ModalTest, AnExitSwallowedByAHandlerStillEndsTheRun) {
  LogWindow w(MRect(96, 64, 320, 240), 0x1101, sj("終"));
  w.onCommand = [&](MEvent& e) {
    if (e.type != EVENT_LEFT_CLICK || e.code != static_cast<int32_t>(w.idWord)) return;
    // A careless handler that swallows the exit, and the one its next message
    // raises: the program must still leave the modal loop.
    for (int i = 0; i < 2; ++i) {
      try {
        if (i == 0) vExitProgram(4);
        iPumpMessage();
      } catch (const MProgramExit&) {
      }
    }
  };
  w.vOpen();
  vPlayClickAt(MPoint(200, 200));
  try {
    iRunModal();
    ADD_FAILURE() << "the run outlived the program";
  } catch (const MProgramExit& exit) {
    EXPECT_EQ(exit.code, 4);
  }
}

// --- Right clicks and the hover tip ------------------------------------------------------

TEST_F(ModalTest, ARightClickOnAWindowEndsTheMapsCommandMode) {
  FakeGame::mapShown = true;
  FakeGame::mapCommandMode = true;
  LogWindow w(MRect(96, 64, 320, 240), 0x1001, sj("城"));
  w.vOpen();
  sh().queueMouseDown(200, 200, true);
  sh().queueMouseUp(200, 200, true);
  vDeliverQueued();
  EXPECT_EQ(FakeGame::mapRightClicks, std::vector<int32_t>{EVENT_NONE});

  // A modal window swallows it, as it does outside command mode.
  w.flags |= CONTAINER_MODAL;
  sh().queueMouseDown(200, 200, true);
  sh().queueMouseUp(200, 200, true);
  vDeliverQueued();
  FakeGame::mapCommandMode = false;
  w.flags &= ~CONTAINER_MODAL;
  sh().queueMouseDown(200, 200, true);
  sh().queueMouseUp(200, 200, true);
  vDeliverQueued();
  EXPECT_EQ(FakeGame::mapRightClicks.size(), 1u);
  EXPECT_EQ(gMouseButtons, 0) << "swallowed only after the release";
}

TEST_F(ModalTest, OpeningAndClosingHideTheTipAndHoldItBackMeanwhile) {
  FakeGame::suppression = 7;
  LogWindow w(MRect(96, 64, 320, 240), 0x1001, sj("窓"));
  int32_t duringOpen = -1;
  w.onCommand = [&](MEvent& e) {
    if (e.type == EVENT_ACTIVATED) duringOpen = FakeGame::suppression;
  };
  w.vOpen();
  EXPECT_EQ(FakeGame::suppressionAtHide, std::vector<int32_t>{0});
  EXPECT_EQ(duringOpen, 1);
  EXPECT_EQ(FakeGame::suppression, 7) << "given back after the opening";
  w.vClose();
  EXPECT_EQ(FakeGame::suppressionAtHide, (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(FakeGame::suppression, 0);
}

TEST_F(ModalTest, ThePointerRestingOnAVisibleWindowHidesTheTip) {
  LogWindow low(MRect(0, 0, 400, 300), 0x1001, sj("下"));
  LogWindow high(MRect(200, 100, 300, 200), 0x1001, sj("上"));
  low.vOpen();
  high.vOpen();
  struct Case {
    MPoint pointer;
    size_t hides;  // one per window that sees the pointer uncovered
  } cases[] = {
      {{250, 150}, 1},  // on the top window (and on the lower one, covered there)
      {{50, 50}, 1},    // on the lower window where nothing covers it
      {{600, 450}, 0},  // on no window
  };
  for (const Case& c : cases) {
    sh().queueMouseMove(c.pointer.x, c.pointer.y);
    vDeliverQueued();
    FakeGame::suppressionAtHide.clear();
    sh().advance(50);
    MEvent event;
    ASSERT_TRUE(gDesktop.bPollEvent(event));
    ASSERT_EQ(event.type, EVENT_TICK);
    EXPECT_EQ(FakeGame::suppressionAtHide.size(), c.hides) << c.pointer.x << "," << c.pointer.y;
  }
}

}  // namespace
}  // namespace zmtest
