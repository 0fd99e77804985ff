// The screen window base: placement in the usable screen, the parts a style word
// asks for, layout, titles, notification, and the title bars of the windows that
// lose and gain the active state as windows open, close, rise and are clicked.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/ui/ui_fixture.h"
#include "ui/game_services.h"

namespace zmtest {
namespace {

// Checks the window base mainly through tables of cases: a window is built from a rectangle and a
// style word, and its stored rectangles, parts and flags are compared with worked values. What
// shows only on the screen, the active or inactive title bar, is read back as pixels by the
// WindowTest helpers, which need the window to be open and its title bar uncovered. Windows share
// gDesktop, so the order in which a test opens, raises and closes them decides which one is
// active. The closing tests use CountedWindow, whose destructor bumps a counter, to see exactly
// when a window is deleted.
class WindowTest : public UiTest {
 protected:
  // The active plate shows its left end at the window's corner, the inactive one
  // its own; a window without a title bar shows neither.
  static bool bTitleLooksActive(const MWindow& w) {
    return bShowsPicture(FRAME_TITLE_ACTIVE, w.origin.x, w.origin.y, true);
  }
  static bool bTitleLooksInactive(const MWindow& w) {
    return bShowsPicture(FRAME_TITLE_INACTIVE, w.origin.x, w.origin.y, true);
  }
  // How many pixels of the title text area have the colour.
  static int32_t iTitleInk(const MWindow& w, int32_t colour) {
    int32_t n = 0;
    // The area leaves out 8 pixels at either end and takes rows 4 to 19 of the 24-pixel bar, so
    // the plate's end pieces are not counted.
    for (uint8_t p : pixels(MRect(w.origin.x + 8, w.origin.y + 4, w.rect.w - 16, 16))) n += p == colour;
    return n;
  }
  // The usable screen is computed from the drawing surface's size.
  static void vSetClientSize(int32_t w, int32_t h) { gDrawContext.screen = MRect(0, 0, w, h); }
};

// --- Screen geometry -------------------------------------------------------------------------

TEST_F(WindowTest, SnappingRoundsXToTheNearestMultipleOfEightAndClampsOnRequest) {
  // 101 is nearest to 104 and 99 to 96, and -5 goes to -8, not toward zero. Limits apply after
  // snapping: 613 becomes 616 and is then cut to 500, which need not be a multiple of 8. y is
  // never snapped, just clamped.
  struct Case {
    MPoint in, lowest, highest;
    int32_t clamp;
    MPoint out;
  } cases[] = {
      {{101, 7}, {0, 0}, {0, 0}, 0, {104, 7}},
      {{99, 7}, {0, 0}, {0, 0}, 0, {96, 7}},
      {{100, 3}, {0, 0}, {0, 0}, 0, {104, 3}},   // half way rounds up
      {{-5, -9}, {0, 0}, {0, 0}, 0, {-8, -9}},   // no limits without clamp
      {{-5, -9}, {0, 0}, {500, 400}, 1, {0, 0}},
      {{613, 450}, {0, 0}, {500, 400}, 1, {500, 400}},
      {{237, 120}, {200, 100}, {400, 300}, 1, {240, 120}},
      {{190, 50}, {200, 100}, {400, 300}, 1, {200, 100}},
  };
  for (const Case& c : cases) {
    const MPoint p = pSnapWindowPosition(c.in, c.lowest, c.highest, c.clamp);
    EXPECT_EQ(p.x, c.out.x) << c.in.x << "," << c.in.y;
    EXPECT_EQ(p.y, c.out.y) << c.in.x << "," << c.in.y;
  }
}

TEST_F(WindowTest, UsableScreenIsTheClientAreaInWholeStepsOf32) {
  // Both sides are rounded down to a multiple of 32: 573 becomes 17 * 32 = 544, and 1030 by 790
  // becomes 1024 by 768. The caps 11296 and 2496 are multiples of 32 themselves.
  struct Case {
    int32_t w, h;
    MRect usable;
  } cases[] = {
      {768, 512, {0, 0, 768, 512}},
      {800, 573, {0, 0, 800, 544}},
      {1024, 768, {0, 0, 1024, 768}},
      {1030, 790, {0, 0, 1024, 768}},
      {20000, 5000, {0, 0, 11296, 2496}},  // never wider or taller than the map
  };
  // No size in the table is below 768 by 512, so a call to this hook is a failure.
  gGameServices.ui.checkScreenAndResize = [](int32_t, int32_t) { FAIL() << "screen check asked for"; };
  for (const Case& c : cases) {
    vSetClientSize(c.w, c.h);
    const MRect u = pUsableScreenRect();
    EXPECT_TRUE(bRectsEqual(u, c.usable)) << c.w << "x" << c.h << " gave " << u.w << "x" << u.h;
  }
}

TEST_F(WindowTest, TooSmallAClientAreaAsksForAScreenCheckAndCountsAsTheMinimum) {
  // Static so that the hook can reach it without a capture; cleared because it keeps its contents
  // if the test is repeated in one process.
  static std::vector<MPoint> asked;
  asked.clear();
  gGameServices.ui.checkScreenAndResize = [](int32_t w, int32_t h) { asked.push_back(MPoint(w, h)); };
  vSetClientSize(640, 600);
  // The width 640 is raised to the minimum of 768, while the height 600 is large enough and rounds
  // down to 18 * 32 = 576. The request below carries the unrounded 600.
  EXPECT_TRUE(bRectsEqual(pUsableScreenRect(), MRect(0, 0, 768, 576)));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].x, 768);
  EXPECT_EQ(asked[0].y, 600);
}

TEST_F(WindowTest, ClampingPullsTheFarEdgeBackInsideButNeverPastTheOrigin) {
  vSetClientSize(1024, 768);
  // 700 + 500 passes 1024 by 176, so x becomes 524; 500 + 400 passes 768 by 132, so y becomes 368.
  // For the 1200-wide window x would be 1024 - 1200 = -176 and is held at 0.
  struct Case {
    MRect window;
    MPoint out;
  } cases[] = {
      {{700, 300, 500, 400}, {524, 300}},
      {{100, 500, 500, 400}, {100, 368}},
      {{300, 200, 1200, 900}, {0, 0}},  // larger than the screen: to the corner
      {{-40, -30, 100, 100}, {-40, -30}},  // only the far edge is checked
  };
  for (const Case& c : cases) {
    LogWindow w(c.window, 0);
    w.rect = MRect(0, 0, c.window.w, c.window.h);  // beyond what layout would allow
    MWindow::vClampToScreen(&w);
    EXPECT_EQ(w.origin.x, c.out.x);
    EXPECT_EQ(w.origin.y, c.out.y);
  }
  // This button would also reach past the screen, but its position must be left alone.
  MButton plain(5, MRect(900, 700, 400, 400));
  MWindow::vClampToScreen(&plain);
  EXPECT_EQ(plain.rect.x, 900) << "only windows are clamped";
}

TEST_F(WindowTest, CentringUsesTheUsableScreen) {
  // On a 768 by 512 screen x is (768 - 300) / 2 = 234, and y is (512 - 201) / 2 = 155 with the
  // half dropped.
  EXPECT_TRUE(bRectsEqual(pCentredOnScreen(300, 201), MRect(234, 155, 300, 201)));
  // The rectangle's own position is ignored and nothing is clamped: (768 - 900) / 2 gives -66.
  EXPECT_TRUE(bRectsEqual(pCentreRectOnScreen(MRect(5, 5, 900, 100)), MRect(-66, 206, 900, 100)));
  LogWindow w(MRect(0, 0, 400, 300), 0);
  EXPECT_EQ(MWindow::iCentreOnScreen(&w), 1);
  EXPECT_EQ(w.origin.x, 184);
  EXPECT_EQ(w.origin.y, 106);
  MButton plain(5, MRect(1, 2, 40, 40));
  // The return value tells whether the object was a window that could be centred; anything else
  // gives 0 and stays in place.
  EXPECT_EQ(MWindow::iCentreOnScreen(&plain), 0);
  EXPECT_EQ(plain.rect.x, 1);
}

TEST_F(WindowTest, OpeningSnapsXAndKeepsTheWindowOnTheScreen) {
  // In the last case x snaps from 700 to 704 and is then pulled back to 768 - 500 = 268. Snapping
  // once more would give 272 and push the right edge 4 pixels off the screen.
  struct Case {
    MRect at;
    MPoint placed;
  } cases[] = {
      {{101, 33, 200, 100}, {104, 33}},
      {{99, 33, 200, 100}, {96, 33}},
      {{700, 300, 500, 400}, {268, 112}},  // far corner pulled in, then left as it is
  };
  for (const Case& c : cases) {
    LogWindow w(c.at, 0x1001, sj("窓"));
    w.vOpen();
    EXPECT_EQ(w.origin.x, c.placed.x);
    EXPECT_EQ(w.origin.y, c.placed.y);
    EXPECT_EQ(gDesktop.pTop(), &w);
    w.vClose();
  }
}

// --- Creation and layout ------------------------------------------------------------------

TEST_F(WindowTest, BottomButtonsFollowTheStyleWordCentredInTheirOrder) {
  // The 48-pixel buttons stand side by side, centred as a group: three in 320 start at (320 - 144)
  // / 2 = 88, two in 201 at (201 - 96) / 2 = 52. Bit 0x100 asks for 2456, 0x80 for 2451 and 0x200
  // for 2457, and they keep that order when one is absent.
  struct Case {
    uint32_t style;
    int32_t w;
    std::vector<std::pair<int32_t, int32_t>> idAndX;  // left to right
  } cases[] = {
      {0x1391, 320, {{2456, 88}, {2451, 136}, {2457, 184}}},
      {0x0100, 320, {{2456, 136}}},
      {0x0300, 300, {{2456, 102}, {2457, 150}}},
      {0x0280, 201, {{2451, 52}, {2457, 100}}},
      {0x0000, 320, {}},
  };
  for (const Case& c : cases) {
    LogWindow w(MRect(0, 0, c.w, 200), c.style);
    int32_t found = 0;
    // Counting all three ids catches a button the style did not ask for, which the loop over the
    // expected ones would miss.
    for (int32_t id : {2451, 2456, 2457}) found += pControl(w, id) != nullptr ? 1 : 0;
    EXPECT_EQ(found, static_cast<int32_t>(c.idAndX.size())) << std::hex << c.style;
    for (const auto& [id, x] : c.idAndX) {
      auto* button = dynamic_cast<MIconButton*>(pControl(w, id));
      ASSERT_NE(button, nullptr) << id;
      // The row sits 32 pixels above the bottom edge: 200 - 32 = 168.
      EXPECT_TRUE(bRectsEqual(button->rect, MRect(x, 168, 48, 24))) << std::hex << c.style << std::dec << " " << id;
      EXPECT_EQ(button->picture, id == 2456 ? 152 : id == 2451 ? 153 : 154);
      EXPECT_TRUE(button->bShown());
    }
  }
}

TEST_F(WindowTest, ClientRectangleLiesInsideTheBorderAndBelowTheTitleBar) {
  // For 0x1001 the bar takes 24 rows and the border 4 pixels a side: the client starts at (4, 24 +
  // 4) and measures 200 - 8 = 192 by 100 - 24 - 8 = 68. Frame kind 2 uses 8 pixels in place of 4.
  struct Case {
    uint32_t style;
    const char* title;
    MRect client;
  } cases[] = {
      {0x0000, nullptr, {0, 0, 200, 100}},
      {0x0001, nullptr, {4, 4, 192, 92}},
      {0x0002, nullptr, {8, 8, 184, 84}},
      {0x0071, nullptr, {4, 4, 192, 92}},       // bits 4-6 change nothing
      {0x0000, "t", {0, 24, 200, 76}},          // a title brings a title bar
      {0x1001, nullptr, {4, 28, 192, 68}},
      {0x0002, "t", {8, 32, 184, 60}},
      {0x0003, nullptr, {0, 0, 200, 100}},      // no such frame kind: no border
  };
  for (const Case& c : cases) {
    LogWindow w(MRect(10, 10, 200, 100), c.style, c.title);
    // secondPoint holds the client area's top left corner, relative to the window, and sizePoint
    // its width and height.
    const MRect client(w.secondPoint, w.sizePoint);
    EXPECT_TRUE(bRectsEqual(client, c.client))
        << std::hex << c.style << std::dec << " gave " << client.x << "," << client.y << " " << client.w << "x" << client.h;
    EXPECT_EQ(w.bHasTitleBar(), c.title != nullptr || (c.style & 0x1000) != 0);
    // A title given without the style bit sets the bit, so the style word and bHasTitleBar must
    // agree.
    EXPECT_EQ((w.style & WINDOW_STYLE_TITLE_BAR) != 0, w.bHasTitleBar());
    // Nothing is compared here; opening and closing just has to work for each style, including the
    // one with no such frame kind.
    w.vOpen();
    w.vClose();
  }
}

TEST_F(WindowTest, TitleBarPartsSitAtTheirCornersAndTheGripCannotResizeYet) {
  LogWindow framed(MRect(0, 0, 320, 240), 0x1C01, sj("一覧"));
  EXPECT_TRUE(bRectsEqual(framed.pTitleBarRect(), MRect(0, 0, 320, 24)));
  ASSERT_TRUE(framed.closeBox);
  EXPECT_TRUE(bRectsEqual(framed.closeBox->rect, MRect(296, 4, 16, 16)));
  ASSERT_TRUE(framed.sizeGrip);
  EXPECT_TRUE(bRectsEqual(framed.sizeGrip->rect, MRect(300, 220, 16, 16)));
  EXPECT_EQ(framed.sizeGrip->normalPicture, 335);
  EXPECT_EQ(framed.sizeGrip->pressedPicture, 336);
  // Both limits start as the created size of 320 by 240, so dragging the grip changes nothing
  // until a range is set.
  EXPECT_EQ(framed.sizeGrip->smallest.x, 320);
  EXPECT_EQ(framed.sizeGrip->largest.y, 240);
  ASSERT_TRUE(framed.zoomButton);
  EXPECT_TRUE(bRectsEqual(framed.zoomButton->rect, MRect(298, 6, 16, 16)));
  EXPECT_EQ(framed.zoomButton->sizePair.x, 320);
  EXPECT_EQ(framed.windowColour, 185);
  EXPECT_EQ(framed.secondColour, 16);

  // With neither border nor title bar the zoom button moves right into the corner, 320 - 16 = 304,
  // and the title bar rectangle is all zero.
  LogWindow bare(MRect(0, 0, 320, 240), 0x0800);
  ASSERT_TRUE(bare.zoomButton);
  EXPECT_TRUE(bRectsEqual(bare.zoomButton->rect, MRect(304, 0, 16, 16)));
  EXPECT_TRUE(bRectsEqual(bare.pTitleBarRect(), MRect(0, 0, 0, 0)));
  EXPECT_FALSE(bare.closeBox);
}

TEST_F(WindowTest, LayoutKeepsTheWindowWithinTheUsableScreen) {
  LogWindow w(MRect(0, 0, 1000, 600), 0x1001, sj("大"));
  // The requested 1000 by 600 is cut to the 768 by 512 screen during construction, and the client
  // width follows from the reduced size: 768 - 8 = 760.
  EXPECT_EQ(w.rect.w, 768);
  EXPECT_EQ(w.rect.h, 512);
  EXPECT_EQ(w.sizePoint.x, 760);
  EXPECT_TRUE(bRectsEqual(w.pTitleBarRect(), MRect(0, 0, 768, 24)));
}

TEST_F(WindowTest, TitleIsAPrivateCopyAndDestroyLeavesNoParts) {
  char buffer[16];
  std::strcpy(buffer, "abc");
  // The style asks for all the optional parts, so the checks after vDestroy cover each part
  // pointer.
  LogWindow w(MRect(0, 0, 200, 100), 0x1F81, buffer);
  std::strcpy(buffer, "xyz");
  EXPECT_STREQ(w.sTitle(), "abc");
  // A null title means no change; it does not clear the text.
  w.vSetTitle(nullptr);
  EXPECT_STREQ(w.sTitle(), "abc");
  w.vSetTitle(buffer);
  EXPECT_STREQ(w.sTitle(), "xyz");
  EXPECT_NE(w.sTitle(), buffer);

  w.vDestroy();
  EXPECT_EQ(w.firstChild, nullptr);
  EXPECT_FALSE(w.okButton || w.cancelButton || w.thirdButton || w.closeBox || w.dragBar ||
               w.sizeGrip || w.zoomButton);
  // This compares addresses: after vDestroy the title is the shared gEmptyText itself, not a copy
  // of it.
  EXPECT_EQ(w.sTitle(), gEmptyText);
  w.vDestroy();  // a second time does no harm
  EXPECT_EQ(w.sTitle(), gEmptyText);

  LogWindow untitled(MRect(0, 0, 200, 100), 0);
  EXPECT_EQ(untitled.sTitle(), gEmptyText);
  // An untitled window refers to gEmptyText without owning it, so destroying the window must leave
  // that text in place for others.
  untitled.vDestroy();
  EXPECT_EQ(untitled.sTitle(), gEmptyText);
}

TEST_F(WindowTest, NotifyingReachesWindowIdsZeroTo74Only) {
  LogWindow sender(MRect(0, 0, 100, 100), 0, nullptr, 3);
  LogWindow target(MRect(200, 0, 100, 100), 0, nullptr, 5);
  std::vector<int32_t> posted;
  target.onCommand = [&](MEvent& e) {
    if (e.type == EVENT_COMMAND) posted.push_back(e.code);
  };
  sender.vOpen();
  target.vOpen();
  // The handler has run by the time the call returns, since `posted` is checked next with no event
  // delivered in between.
  EXPECT_EQ(sender.iNotifyWindow(5, 42, nullptr), 1);
  EXPECT_EQ(posted, std::vector<int32_t>{42});
  int32_t from = 0;
  int32_t value = 0;
  void* data = nullptr;
  // Fetching hands back the sender's window id, 3 here, which the event code does not carry.
  EXPECT_TRUE(target.bFetchCommand(from, value, data));
  EXPECT_EQ(from, 3);

  // 75 is the first id past the range. 4096 + 5 has the target's id in its low bits, so a test on
  // those bits alone would wrongly reach window 5.
  for (int32_t bad : {75, 4096 + 5, -1}) {
    EXPECT_EQ(sender.iNotifyWindow(bad, 7, nullptr), 0) << bad;
    EXPECT_EQ(gDesktop.targetId, -1) << "nothing posted for " << bad;
  }
  EXPECT_EQ(posted.size(), 1u);
}

// --- Active and inactive title bars -----------------------------------------------------------

TEST_F(WindowTest, OpeningAWindowTurnsTheTitleBarBelowInactiveAndClosingTurnsItBack) {
  // The two windows do not overlap: `a` ends at x 359 and y 239, `b` starts at (400, 240). A
  // change in one title bar therefore cannot come from uncovering it.
  LogWindow a(MRect(40, 40, 320, 200), 0x1001, sj("下の窓"));
  LogWindow b(MRect(400, 240, 240, 160), 0x1001, sj("上の窓"));
  a.vOpen();
  EXPECT_TRUE(bTitleLooksActive(a));
  EXPECT_GT(iTitleInk(a, kActiveTitleColour), 0);
  EXPECT_EQ(iTitleInk(a, kInactiveTitleColour), 0);

  b.vOpen();  // beside a: the desktop draws nothing of a, the window base does
  EXPECT_FALSE(a.bIsTopWindow());
  EXPECT_TRUE(bTitleLooksInactive(a));
  EXPECT_EQ(iTitleInk(a, kActiveTitleColour), 0);
  EXPECT_GT(iTitleInk(a, kInactiveTitleColour), 0);
  EXPECT_TRUE(bTitleLooksActive(b));

  b.vClose();
  EXPECT_TRUE(a.bIsTopWindow());
  EXPECT_TRUE(bTitleLooksActive(a));
  EXPECT_GT(iTitleInk(a, kActiveTitleColour), 0);
}

TEST_F(WindowTest, ClickingAWindowBelowSwapsTheActiveTitleBars) {
  LogWindow a(MRect(40, 40, 320, 200), 0x1001, sj("一"));
  LogWindow b(MRect(400, 240, 240, 160), 0x1001, sj("二"));
  a.vOpen();
  b.vOpen();
  vQueueClickAt(MPoint(100, 150));  // inside a's client area, on no control
  vDeliverQueued();
  EXPECT_EQ(gDesktop.pTop(), &a);
  EXPECT_TRUE(bTitleLooksActive(a));
  EXPECT_TRUE(bTitleLooksInactive(b));
}

TEST_F(WindowTest, RaisingAShownWindowRedrawsBothTitleBars) {
  LogWindow a(MRect(40, 40, 320, 200), 0x1001, sj("一"));
  LogWindow b(MRect(400, 240, 240, 160), 0x1001, sj("二"));
  a.vOpen();
  b.vOpen();
  // The window is already shown, so it is raised and not opened again, and the return value is 0.
  EXPECT_EQ(a.iShowOrRaise(), 0);
  EXPECT_EQ(gDesktop.pTop(), &a);
  EXPECT_TRUE(bTitleLooksActive(a));
  EXPECT_TRUE(bTitleLooksInactive(b));

  const int32_t draws = a.draws;
  a.iShowOrRaise();  // already on top
  // Raising the window that is already on top must not cost a redraw.
  EXPECT_EQ(a.draws, draws);

  // This one was never opened, so the same call has to open it and put it on top.
  LogWindow hidden(MRect(100, 100, 200, 100), 0x1001, sj("三"));
  hidden.iShowOrRaise();
  EXPECT_EQ(gDesktop.pTop(), &hidden);
  EXPECT_TRUE((hidden.flags & CONTAINER_SHOWN) != 0);
}

TEST_F(WindowTest, OpeningTheTopWindowAgainKeepsItActive) {
  LogWindow a(MRect(40, 40, 320, 200), 0x1001, sj("一"));
  a.vOpen();
  // The window on top before and after this call is the same, so turning the former top inactive
  // must not have the last word.
  a.vOpen();
  EXPECT_TRUE(a.bIsTopWindow());
  EXPECT_TRUE(bTitleLooksActive(a));
}

TEST_F(WindowTest, AWindowThatIsNeverRaisedKeepsItsTitleBarAsItIs) {
  LogWindow fixed(MRect(40, 40, 320, 200), 0x1001, sj("地図"), 1, CONTAINER_NO_RAISE);
  fixed.vOpen();
  // Taken after the window's own opening draws, so a later difference can only come from opening
  // `b`.
  const int32_t draws = fixed.draws;
  LogWindow b(MRect(400, 240, 240, 160), 0x1001, sj("二"));
  b.vOpen();
  EXPECT_EQ(fixed.draws, draws) << "not redrawn for the title bar";
}

// --- Closing with the delete flag -----------------------------------------------------------

class CountedWindow : public LogWindow {
 public:
  // The close box in style 0x1401 lets a click send the close command, and
  // CONTAINER_DELETE_ON_CLOSE makes vClose responsible for the deletion. Such a window must come
  // from new and must not be deleted by the test.
  CountedWindow(int* deaths, const MRect& r)
      : LogWindow(r, 0x1401, "x", 2, CONTAINER_DELETE_ON_CLOSE), deaths_(deaths) {}
  ~CountedWindow() override { ++*deaths_; }

 private:
  // Points to a counter owned by the test, which must outlive the window so that it can still be
  // read after the deletion.
  int* deaths_;
};

TEST_F(WindowTest, AWindowClosedByItsOwnCommandIsDeletedAfterTheDispatch) {
  int deaths = 0;
  LogWindow below(MRect(0, 0, 400, 300), 0x1001, sj("下"));
  below.vOpen();
  auto* self = new CountedWindow(&deaths, MRect(200, 200, 200, 100));
  self->vOpen();
  bool aliveAfterClose = false;
  self->onCommand = [&](MEvent& e) {
    if (e.type != EVENT_LEFT_CLICK || e.code != WINDOW_COMMAND_CLOSE) return;
    self->vClose();
    // Still inside the window's own handler, so reading `self` after vClose is valid only because
    // the deletion waits for the dispatch to finish. The count of 1 shows the command was logged
    // before the handler ran.
    aliveAfterClose = deaths == 0 && self->iCount(WINDOW_COMMAND_CLOSE) == 1;
  };
  vQueueClickOn(*self, WINDOW_COMMAND_CLOSE);
  vDeliverQueued();
  EXPECT_TRUE(aliveAfterClose);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(gDesktop.pTop(), &below);
  EXPECT_TRUE(bTitleLooksActive(below));
}

TEST_F(WindowTest, AWindowClosedOutsideDispatchIsDeletedAtOnceAndTheOneBelowTurnsActive) {
  int deaths = 0;
  LogWindow below(MRect(0, 0, 400, 300), 0x1001, sj("下"));
  below.vOpen();
  auto* w = new CountedWindow(&deaths, MRect(200, 200, 200, 100));
  w->vOpen();
  // The new window covers part of `below` but starts at (200, 200), so the title bar at the top
  // stays visible and can be read.
  EXPECT_TRUE(bTitleLooksInactive(below));
  w->vClose();  // nothing of the deleted window may be touched after this
  // No dispatch is running, so vClose deletes the window before it returns and the count is
  // already 1.
  EXPECT_EQ(deaths, 1);
  EXPECT_TRUE(bTitleLooksActive(below));
}

}  // namespace
}  // namespace zmtest
