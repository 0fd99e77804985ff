/*
 * Exercises the desktop's window stack: order, activation, redrawing, input dispatch, ticks,
 * posted commands and deletion on close. A test opens probe windows, queues input or advances the
 * scripted clock, polls, and then compares the stack from the top down, the recorded events, the
 * draw counts and the screen's pixels. The desktop, the random seed and the host's clock are
 * global state, so the order of opens, clock steps and polls decides the result. Windows that
 * delete themselves live on the heap and report their death through a counter owned by the test.
 */
#include "platform/desktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/util.h"
#include "tests/platform/window_fixture.h"

namespace zmtest {
namespace {

using DesktopTest = WindowTest;
using Names = std::vector<std::string>;

constexpr uint32_t kAlwaysOnTop = CONTAINER_ALWAYS_ON_TOP;
constexpr uint32_t kModal = CONTAINER_MODAL;

// --- Stack order ---------------------------------------------------------------------

TEST_F(DesktopTest, OrdinaryWindowsOpenBelowTheAlwaysOnTopGroup) {
  ProbeWindow a("a", 1, 0, MRect(0, 0, 100, 100), 1);
  ProbeWindow t1("t1", 2, kAlwaysOnTop, MRect(300, 300, 50, 50), 2);
  ProbeWindow t2("t2", 3, kAlwaysOnTop, MRect(400, 300, 50, 50), 3);
  // Overlaps both always-on-top windows: it covers 320 to 519 across and 320 to 419 down, while t1
  // ends at 349 and t2 spans 400 to 449 across. The pixel checks below use these overlaps.
  ProbeWindow b("b", 4, 0, MRect(320, 320, 200, 100), 4);
  a.vOpen();
  t1.vOpen();
  t2.vOpen();
  b.vOpen();

  // The new window goes directly under the group and above a, the older ordinary window.
  EXPECT_EQ(StackNames(), (Names{"t2", "t1", "b", "a"}));
  EXPECT_EQ(gDesktop.pTop(), &t2);
  EXPECT_TRUE(t2.flags & CONTAINER_TOP);
  EXPECT_FALSE(b.flags & CONTAINER_TOP);
  EXPECT_EQ(t2.iCount(EVENT_DEACTIVATED), 0) << "the top does not change";
  EXPECT_EQ(b.iCount(EVENT_ACTIVATED), 0);
  // The new window shows where nothing of the group covers it.
  EXPECT_EQ(iPixel(500, 400), iColour(4));
  EXPECT_EQ(iPixel(330, 330), iColour(2)) << "under the always-on-top window";
  EXPECT_EQ(iPixel(410, 330), iColour(3));

  // Raising an ordinary window stops below the group as well.
  a.vOpen();
  EXPECT_EQ(StackNames(), (Names{"t2", "t1", "a", "b"}));
  EXPECT_EQ(gDesktop.pTop(), &t2);
  // This one activation dates from the first opening, when a was alone on the stack; being raised
  // below the group adds none.
  EXPECT_EQ(a.iCount(EVENT_ACTIVATED), 1);

  // An always-on-top window opened later goes on top of everything.
  ProbeWindow t3("t3", 5, kAlwaysOnTop, MRect(0, 0, 10, 10));
  t3.vOpen();
  EXPECT_EQ(StackNames(), (Names{"t3", "t2", "t1", "a", "b"}));
  EXPECT_EQ(t2.iCount(EVENT_DEACTIVATED), 1);
}

TEST_F(DesktopTest, ActivationFollowsTheTopWindow) {
  ProbeWindow a("a", 1, 0, MRect(0, 0, 100, 100));
  ProbeWindow b("b", 2, 0, MRect(50, 50, 100, 100));
  ProbeWindow c("c", 3, 0, MRect(300, 300, 10, 10));
  a.vOpen();
  b.vOpen();
  c.vOpen();
  b.vClose();  // not the top: nobody's activation changes
  // The top window goes, so a, the one left, becomes the top and is activated again.
  c.vClose();
  // b's close redraws the part of a that b uncovered; c's close meets nothing.
  EXPECT_EQ(a.types(), (std::vector<int>{EVENT_ACTIVATED, EVENT_PAINTED, EVENT_DEACTIVATED,
                                         EVENT_PAINTED, EVENT_ACTIVATED}));
  // This came when c opened above b; closing b later adds no second one.
  EXPECT_EQ(b.iCount(EVENT_DEACTIVATED), 1);
  EXPECT_EQ(c.iCount(EVENT_DEACTIVATED), 1);
  EXPECT_EQ(StackNames(), (Names{"a"}));
  EXPECT_TRUE(a.flags & CONTAINER_TOP);
  EXPECT_EQ(a.previous, nullptr);
  EXPECT_EQ(a.next, nullptr);
}

TEST_F(DesktopTest, RaisingRedrawsOnlyWhatWasCovered) {
  ProbeWindow a("a", 1, 0, MRect(0, 0, 100, 100));
  ProbeWindow b("b", 2, 0, MRect(200, 200, 100, 100));
  ProbeWindow c("c", 3, 0, MRect(50, 50, 100, 100));
  a.vOpen();
  b.vOpen();
  c.vOpen();
  const int aDraws = a.draws;
  const int bDraws = b.draws;
  // Goes from c, b, a to b, c, a. None of b's pixels were hidden, so changing the order is enough.
  b.vOpen();  // nothing covered b
  EXPECT_EQ(b.draws, bDraws);
  // c hid the part of a from 50 to 99 in both directions, so exactly one redraw is due, and (60,
  // 60) shows a's colour again.
  a.vOpen();  // c covered a
  EXPECT_EQ(a.draws, aDraws + 1);
  EXPECT_EQ(StackNames(), (Names{"a", "b", "c"}));
  EXPECT_EQ(iPixel(60, 60), iColour(1));
}

TEST_F(DesktopTest, ClosingClearsTheUncoveredAreaUnlessAskedNotTo) {
  ProbeWindow under("under", 1, 0, MRect(0, 0, 200, 200), 5);
  // Shares 100 to 199 in both directions with the window below, so the checks can tell a missing
  // redraw of that window from a missing clearing of the bare desktop.
  ProbeWindow keep("keep", 2, CONTAINER_NO_REDRAW_ON_CLOSE, MRect(100, 100, 200, 200), 6);
  ProbeWindow clear("clear", 3, 0, MRect(400, 100, 100, 100), 7);
  under.vOpen();
  keep.vOpen();
  clear.vOpen();
  keep.vClose();
  EXPECT_EQ(iPixel(250, 250), iColour(6)) << "its pixels stay on the screen";
  // This point also lies in the window below, which is not redrawn either when the flag is set.
  EXPECT_EQ(iPixel(150, 150), iColour(6));
  clear.vClose();
  EXPECT_EQ(iPixel(450, 150), iColour(0)) << "what no window covers is cleared";
  const int underDraws = under.draws;
  // Placed over the pixels that the closed window left behind. Closing this one redraws the lower
  // window up to 199 and clears the rest, so (160, 160) turns to colour 5 and (240, 240) to 0.
  ProbeWindow over("over", 4, 0, MRect(150, 150, 100, 100), 8);
  over.vOpen();
  over.vClose();
  EXPECT_EQ(under.draws, underDraws + 1) << "the window below is drawn again";
  EXPECT_EQ(iPixel(160, 160), iColour(5));
  EXPECT_EQ(iPixel(240, 240), iColour(0));
}

// --- Coverage -----------------------------------------------------------------------

TEST_F(DesktopTest, CoverageCountsOnlyEdgeStrips) {
  struct Case {
    const char* name;
    std::vector<MRect> covers;
    bool hidden;
  };
  // A cover that spans the full width or height leaves a rectangle still to be covered, so strips
  // add up in either order. A quarter leaves an L shape and does not count: four quarters hide
  // everything, yet the area is reported as visible. The price is a needless redraw, never a
  // missing one.
  const Case cases[] = {
      {"one window over all of it", {{90, 90, 120, 120}}, true},
      {"two full-width halves", {{100, 100, 100, 50}, {100, 150, 100, 50}}, true},
      {"two full-height halves", {{100, 100, 50, 100}, {150, 100, 50, 100}}, true},
      {"bottom half then top half", {{100, 150, 100, 50}, {100, 100, 100, 50}}, true},
      {"four quarters",
       {{100, 100, 50, 50}, {150, 100, 50, 50}, {100, 150, 50, 50}, {150, 150, 50, 50}},
       false},
      {"one half only", {{100, 100, 100, 50}}, false},
      {"nothing over it", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProbeWindow base("base", 1, 0, MRect(100, 100, 100, 100));
    base.vOpen();
    // Separate allocations keep every window at a fixed address while the vector grows; the stack
    // links windows by pointer.
    std::vector<std::unique_ptr<ProbeWindow>> covers;
    for (const MRect& r : c.covers) {
      covers.push_back(std::make_unique<ProbeWindow>("cover", 2, 0, r));
      covers.back()->vOpen();
    }
    EXPECT_EQ(gDesktop.bAreaHidden(&base, MBounds(MRect(100, 100, 100, 100))), c.hidden);
    // A hidden window is not drawn again; one that is not hidden is.
    const int before = base.draws;
    gDesktop.vRedrawAbove(MRect(100, 100, 100, 100), nullptr);
    EXPECT_EQ(base.draws, before + (c.hidden ? 0 : 1));
    // Leaves the stack empty, so the next case starts with its own windows alone.
    for (auto& cover : covers) cover->vClose();
    base.vClose();
  }
}

TEST_F(DesktopTest, CoverageOfNothingAndOverlapQueries) {
  // No window is open yet: an empty area counts as hidden all the same, a real one does not.
  EXPECT_TRUE(gDesktop.bAreaHidden(nullptr, MBounds(0)));
  EXPECT_FALSE(gDesktop.bAreaHidden(nullptr, MBounds(5, 5, 9, 9)));
  ProbeWindow a("a", 1, 0, MRect(0, 0, 100, 100));
  // Shares the single pixel (99, 99) with a, which ends there; one pixel is enough to count as
  // overlap. Of the two, only the lower window is overlapped.
  ProbeWindow b("b", 2, 0, MRect(99, 99, 10, 10));
  ProbeWindow c("c", 3, 0, MRect(300, 0, 10, 10));
  a.vOpen();
  b.vOpen();
  EXPECT_TRUE(gDesktop.bWindowOverlapped(&a));
  EXPECT_FALSE(gDesktop.bWindowOverlapped(&b));
  // The point lies in b. With no window given the whole stack is searched, whereas naming b
  // searches just the windows above it.
  EXPECT_TRUE(gDesktop.bAreaOverlapped(MRect(105, 105, 1, 1), nullptr));
  EXPECT_FALSE(gDesktop.bAreaOverlapped(MRect(105, 105, 1, 1), &b));
  c.vOpen();
  EXPECT_FALSE(gDesktop.bWindowOverlapped(&b)) << "c lies above b but apart from it";
}

TEST_F(DesktopTest, WindowPartRedrawsTheWindowAndThoseAbove) {
  ProbeWindow a("a", 1, 0, MRect(100, 100, 200, 200), 1);
  ProbeWindow b("b", 2, 0, MRect(150, 150, 50, 50), 2);
  ProbeWindow off("off", 3, 0, MRect(0, 0, 10, 10));
  a.vOpen();
  b.vOpen();
  const int aDraws = a.draws;
  const int bDraws = b.draws;
  gDesktop.vRedrawWindowPart(&a, MRect(40, 40, 30, 30));  // screen (140, 140, 30, 30)
  EXPECT_EQ(a.draws, aDraws + 1);
  EXPECT_TRUE(bRectsEqual(a.lastClip, MRect(140, 140, 30, 30)));
  EXPECT_EQ(b.draws, bDraws + 1);
  // The part redrawn spans 140 to 169 on the screen and b starts at 150, so b repaints only 150 to
  // 169, 20 by 20.
  EXPECT_TRUE(bRectsEqual(b.lastClip, MRect(150, 150, 20, 20)));
  // Becomes screen (160, 160, 10, 10), wholly inside b, so a itself has nothing visible to draw.
  gDesktop.vRedrawWindowPart(&a, MRect(60, 60, 10, 10));  // all under b
  EXPECT_EQ(a.draws, aDraws + 1);
  gDesktop.vRedrawWindowPart(&off, MRect(0, 0, 10, 10));
  EXPECT_EQ(off.draws, 0) << "a window off the stack is not drawn";
}

// --- Clicks, keys and the modal barrier ---------------------------------------------------

TEST_F(DesktopTest, ModalWindowStopsClicksAndKeysButNotTicks) {
  ProbeWindow below("below", 1, 0, MRect(0, 0, 400, 400));
  ProbeWindow modal("modal", 2, kModal, MRect(100, 100, 100, 100));
  below.vOpen();
  modal.vOpen();

  // The point lies in the lower window and outside the modal one, so nothing but the barrier can
  // stop the click.
  sh().queueMouseDown(300, 300);
  sh().queueMouseUp(300, 300);
  EXPECT_EQ(iPollAll(EVENT_LEFT_CLICK), 0);
  EXPECT_EQ(below.iCount(EVENT_LEFT_CLICK), 0);

  sh().queueChar('x');
  EXPECT_EQ(iPollAll(EVENT_KEY), 0);
  EXPECT_EQ(below.iCount(EVENT_KEY), 0);

  // One tick lasts 50 ms, so a new one is now due. The lists are cleared because the polls above
  // may already have delivered a tick.
  sh().advance(50);
  below.ticks.clear();
  modal.ticks.clear();
  MEvent event;
  ASSERT_TRUE(gDesktop.bPollEvent(event));
  EXPECT_EQ(event.type, EVENT_TICK);
  EXPECT_EQ(below.ticks.size(), 1u);
  EXPECT_EQ(modal.ticks.size(), 1u);

  // Without the barrier the click reaches the window below.
  modal.flags &= ~kModal;
  sh().queueMouseDown(300, 300);
  sh().queueMouseUp(300, 300);
  EXPECT_EQ(iPollAll(EVENT_LEFT_CLICK), 1);
  EXPECT_EQ(below.iCount(EVENT_LEFT_CLICK), 1);
}

TEST_F(DesktopTest, ClickRaisesItsWindowUnlessTold) {
  ProbeWindow a("a", 1, 0, MRect(0, 0, 100, 100));
  ProbeWindow fixed("fixed", 2, CONTAINER_NO_RAISE, MRect(200, 0, 100, 100));
  ProbeWindow top("top", 3, 0, MRect(400, 0, 100, 100));
  a.vOpen();
  fixed.vOpen();
  top.vOpen();
  sh().queueMouseDown(250, 50);
  sh().queueMouseUp(250, 50);
  EXPECT_EQ(iPollAll(EVENT_LEFT_CLICK), 1);
  // The click was delivered, yet the order is the one from opening.
  EXPECT_EQ(StackNames(), (Names{"top", "fixed", "a"}));
  sh().queueMouseDown(50, 50);
  sh().queueMouseUp(50, 50);
  EXPECT_EQ(iPollAll(EVENT_LEFT_CLICK), 1);
  EXPECT_EQ(StackNames(), (Names{"a", "top", "fixed"}));
}

TEST_F(DesktopTest, KeyGoesToTheFirstWindowThatTakesIt) {
  class KeyWindow : public ProbeWindow {
   public:
    using ProbeWindow::ProbeWindow;
    bool bOnKey(MEvent& event) override { return event.code == wanted; }
    // The one key code this window accepts; it refuses others, which lets the desktop ask the next
    // window down.
    int32_t wanted = 0;
  };
  KeyWindow low("low", 1, 0, MRect(0, 0, 100, 100));
  KeyWindow high("high", 2, 0, MRect(0, 0, 50, 50));
  low.wanted = KEY_F10;
  high.wanted = 'q';
  low.vOpen();
  high.vOpen();
  // The upper window refuses F10, so it travels on to the lower one, translated from the host's
  // key code to KEY_F10. The 'q' stops at the upper window.
  sh().queueKey(host::VK_F10);
  sh().queueChar('q');
  sh().queueChar('z');  // nobody takes it: lost
  EXPECT_EQ(iPollAll(EVENT_KEY), 2);
  ASSERT_EQ(low.iCount(EVENT_KEY), 1);
  EXPECT_EQ(high.iCount(EVENT_KEY), 1);
  EXPECT_EQ(low.events.back().code, KEY_F10);
  MEvent event;
  // May bring a tick or nothing; what matters is that the refused key was dropped and not kept for
  // a later poll.
  gDesktop.bPollEvent(event);
  EXPECT_NE(event.type, EVENT_KEY);
}

// --- Ticks --------------------------------------------------------------------------

TEST_F(DesktopTest, EveryWindowGetsOneTickPerTick) {
  ProbeWindow a("a", 1, 0, MRect(0, 0, 10, 10));
  ProbeWindow b("b", 2, kModal, MRect(0, 0, 10, 10));
  a.vOpen();
  b.vOpen();
  MEvent event;
  // The tick number is the clock divided by 50: 1000 ms gives 20. The later steps reach 1049 ms,
  // still tick 20, then 1050 ms for tick 21, and 1550 ms for tick 31, so 22 to 30 are skipped.
  sh().advance(1000);  // tick 20
  ASSERT_TRUE(gDesktop.bPollEvent(event));
  EXPECT_EQ(event.type, EVENT_TICK);
  EXPECT_EQ(event.tick, 20);
  EXPECT_FALSE(gDesktop.bPollEvent(event)) << "the same tick is not sent twice";
  sh().advance(49);
  EXPECT_FALSE(gDesktop.bPollEvent(event));
  sh().advance(1);
  EXPECT_TRUE(gDesktop.bPollEvent(event));
  sh().advance(500);  // ten ticks missed: one event, not ten
  EXPECT_TRUE(gDesktop.bPollEvent(event));
  EXPECT_FALSE(gDesktop.bPollEvent(event));
  for (const ProbeWindow* w : {&a, &b}) {
    ASSERT_EQ(w->ticks.size(), 3u) << w->name;
    EXPECT_EQ(w->ticks[0].tick, 20);
    EXPECT_EQ(w->ticks[1].tick, 21);
    EXPECT_EQ(w->ticks[2].tick, 31);
  }
  // One past the last tick sent, not one past the number of ticks delivered.
  EXPECT_EQ(gDesktop.nextTick, 32);
}

TEST_F(DesktopTest, TickReachesEveryWindowWhenAHandlerClosesItsWindow) {
  ProbeWindow a("a", 1, 0, MRect(0, 0, 10, 10));
  ProbeWindow b("b", 2, 0, MRect(0, 0, 10, 10));
  ProbeWindow c("c", 3, 0, MRect(0, 0, 10, 10));
  a.vOpen();
  b.vOpen();
  c.vOpen();
  // Takes c off the stack while the desktop is handing out the tick. A walk that relied on the
  // links of the closed window could lose the others.
  c.onIdle = [&](MEvent&) { c.vClose(); };
  MEvent event;
  ASSERT_TRUE(gDesktop.bPollEvent(event));
  EXPECT_EQ(a.ticks.size(), 1u);
  EXPECT_EQ(b.ticks.size(), 1u);
  EXPECT_EQ(StackNames(), (Names{"b", "a"}));
}

TEST_F(DesktopTest, TickEventsCarryThePointerRelativeToEachWindow) {
  ProbeWindow a("a", 1, 0, MRect(100, 100, 10, 10));
  ProbeWindow b("b", 2, 0, MRect(300, 200, 10, 10));
  a.vOpen();
  b.vOpen();
  // The move is not reported as an event of its own; it shows in the tick, with each window's
  // corner subtracted: 320 - 100 = 220 for a and 320 - 300 = 20 for b.
  sh().queueMouseMove(320, 250);
  MEvent event;
  ASSERT_TRUE(gDesktop.bPollEvent(event));
  ASSERT_EQ(event.type, EVENT_TICK);
  EXPECT_EQ(a.ticks.at(0).x, 220);
  EXPECT_EQ(a.ticks.at(0).y, 150);
  EXPECT_EQ(b.ticks.at(0).x, 20);
  EXPECT_EQ(b.ticks.at(0).y, 50);
}

TEST_F(DesktopTest, WaitIdlesUntilSomethingHappens) {
  ProbeWindow a("a", 1, 0, MRect(0, 0, 10, 10));
  a.vOpen();
  MEvent event;
  gDesktop.vWaitEvent(event);  // tick 0 is due at once
  EXPECT_EQ(event.type, EVENT_TICK);
  const uint64_t before = sh().milliseconds();
  // Nothing is queued, so this wait has to idle through to the start of tick 1.
  gDesktop.vWaitEvent(event);
  EXPECT_EQ(event.type, EVENT_TICK);
  EXPECT_EQ(event.tick, 1);
  EXPECT_EQ(sh().milliseconds(), before + 50) << "the clock moved only by idling";
}

// What a run of waits for events saw: for each event its type, its tick and the
// clock (both from the run's start) and the random generator after it.
struct WaitRun {
  std::vector<int> types;
  std::vector<int32_t> ticks;
  std::vector<uint64_t> clocks;
  std::vector<uint32_t> seeds;
};

// Waits for ten events from 37 ms into a tick, with a click and a key (that no
// window takes) held back by the host, as the program meets them. A test's idle hook makes the scripted host
// let one millisecond pass per quiet wait: every poll then happens as it is.
WaitRun RunWaits(host::ScriptedHost& hs, bool pollEveryMillisecond) {
  MEvent event;
  hs.advance(500);  // the last event taken lies far behind
  gDesktop.vWaitEvent(event);
  // Goes to the next tick boundary and 37 ms beyond. From 500 ms it adds 87 and from 512 ms it
  // adds 75; both end at 587, which is 37 ms into the tick that began at 550.
  hs.advance(50 - hs.milliseconds() % 50 + 37);
  gDesktop.vWaitEvent(event);  // the tick just begun
  // Both runs start from the same seed, so their later seeds can be compared directly.
  gRandomSeed = 7;
  const uint64_t start = hs.milliseconds();
  const int32_t startTick = event.tick;
  // The holds below count from an event taken now.
  hs.queueMouseMove(300, 300);
  iPumpMessage();
  // Each hold counts from the event before it: 120 ms to the move, which the press follows, 75
  // more to the release and 33 more to the key. That is about 228 ms in all, within the 300 ms the
  // run is later shown to exceed.
  hs.queueEventAfter({host::EventKind::MouseMove, 0, 5, 5}, 120);
  hs.queueMouseDown(5, 5);
  hs.queueEventAfter({host::EventKind::MouseUp, 0, 5, 5}, 75);
  hs.queueEventAfter({host::EventKind::KeyDown, host::VK_HOME, 0, 0}, 33);
  if (pollEveryMillisecond) hs.setIdleHook([] {});
  WaitRun run;
  for (int i = 0; i < 10; ++i) {
    gDesktop.vWaitEvent(event);
    run.types.push_back(event.type);
    // Stored relative to the start, because the second run begins later on the same clock.
    run.ticks.push_back(event.tick - startTick);
    run.clocks.push_back(hs.milliseconds() - start);
    // Taken after every event and not just at the end, so a poll left out or counted twice shows
    // at the event where it happened.
    run.seeds.push_back(gRandomSeed);
  }
  // The hook belongs to the shared host and would otherwise slow every later wait to single
  // milliseconds.
  hs.setIdleHook(nullptr);
  return run;
}

TEST_F(DesktopTest, AQuietWaitDrawsTheRandomNumbersOfEveryPollItPassesOver) {
  ProbeWindow a("a", 1, 0, MRect(0, 0, 10, 10));
  // A click is taken whole: the window waits for the release.
  a.onCommand = [](MEvent& e) {
    if (e.type != EVENT_LEFT_CLICK) return;
    // Both calls are needed: idling moves the clock on to the held-back release, and pumping takes
    // that release so the button state clears.
    while (gMouseButtons != 0) {
      iPumpMessage();
      vIdleWait();
    }
  };
  a.vOpen();
  // The first run lets quiet waits jump ahead, the second polls every millisecond. Equal seeds
  // mean the jump made the same number of random steps as the polls it replaced.
  const WaitRun leaping = RunWaits(sh(), false);
  const WaitRun polling = RunWaits(sh(), true);
  EXPECT_EQ(leaping.types, polling.types) << ::testing::PrintToString(polling.clocks);
  EXPECT_EQ(leaping.ticks, polling.ticks);
  EXPECT_EQ(leaping.clocks, polling.clocks);
  EXPECT_EQ(leaping.seeds, polling.seeds);
  // The run met the click (held for a tick and a half) and the key among the ticks.
  EXPECT_NE(std::find(polling.types.begin(), polling.types.end(), EVENT_LEFT_CLICK), polling.types.end());
  EXPECT_EQ(polling.types.back(), EVENT_TICK);
  EXPECT_GT(polling.clocks.back(), 300u) << "the run went on past the input";
}

// --- Random generator --------------------------------------------------------------------

TEST_F(DesktopTest, EveryPollAdvancesTheRandomGenerator) {
  // One step of the generator, wrapping modulo 2 to the 32nd in unsigned arithmetic. From the
  // starting seed 1 it gives 1103515245 + 12345 = 1103527590.
  auto step = [](uint32_t seed) { return seed * 1103515245u + 12345u; };
  MEvent event;
  ASSERT_TRUE(gDesktop.bPollEvent(event));  // tick 0
  EXPECT_EQ(gRandomSeed, step(1));
  ASSERT_FALSE(gDesktop.bPollEvent(event)) << "nothing to report";
  EXPECT_EQ(gRandomSeed, step(step(1)));
  // With the switch off a poll leaves the seed as it is, so the expected value below stays at two
  // steps.
  gDesktop.randomSwitch = 0;
  gDesktop.bPollEvent(event);
  EXPECT_EQ(gRandomSeed, step(step(1)));
}

// --- Posted commands ---------------------------------------------------------------------

TEST_F(DesktopTest, PostedCommandsReachTheirWindowsAndAreFetchedOnce) {
  ProbeWindow sender("sender", 0x011, 0, MRect(0, 0, 10, 10));
  ProbeWindow target("target", 0x022, 0, MRect(0, 0, 10, 10));
  ProbeWindow other("other", 0x033, 0, MRect(0, 0, 10, 10));
  sender.vOpen();
  target.vOpen();
  other.vOpen();
  int first = 1;
  int second = 2;
  // The target is told during the call, with no poll in between, and the result says whether a
  // window with that id was found.
  EXPECT_TRUE(sender.bPostCommand(0x022, 100, &first));
  EXPECT_TRUE(sender.bPostCommand(0x022, 200, &second));
  ASSERT_EQ(target.iCount(EVENT_COMMAND), 2);
  EXPECT_EQ(target.events.back().code, 200);
  EXPECT_EQ(other.iCount(EVENT_COMMAND), 0);

  int32_t from = 0;
  int32_t value = 0;
  void* data = nullptr;
  EXPECT_FALSE(other.bFetchCommand(from, value, data)) << "addressed to someone else";
  ASSERT_TRUE(target.bFetchCommand(from, value, data));
  EXPECT_EQ(from, 0x011);
  // There is one slot for the stored command. Both posts arrived as events, but the second
  // overwrote the sender, value and data of the first.
  EXPECT_EQ(value, 200) << "only the second post can be fetched";
  EXPECT_EQ(data, &second);
  EXPECT_FALSE(target.bFetchCommand(from, value, data)) << "fetched at most once";

  EXPECT_FALSE(sender.bPostCommand(0x044, 1, nullptr)) << "no window has that id";
  EXPECT_TRUE(gDesktop.bFetchCommand(0x044, from, value, data))
      << "the command is still stored for its id";
  // After a reset the slot's target is -1, meaning no command, so asking for -1 must not be
  // answered as a match.
  EXPECT_FALSE(gDesktop.bFetchCommand(-1, from, value, data));
}

// --- Deletion on close ---------------------------------------------------------------------

// A heap window that closes itself on a click, with the delete flag set, and counts
// its destruction.
class SelfClosingWindow : public ProbeWindow {
 public:
  // The counter belongs to the test and has to outlive the window, since the destructor writes to
  // it.
  SelfClosingWindow(int* deaths, const MRect& r)
      : ProbeWindow("self", 0x055, CONTAINER_DELETE_ON_CLOSE, r), deaths_(deaths) {}
  ~SelfClosingWindow() override { ++*deaths_; }
  // Records the event first, so the usual counts still work, and then closes the window from
  // inside its own handler.
  int32_t iOnCommand(MEvent& event) override {
    ProbeWindow::iOnCommand(event);
    if (event.type == EVENT_LEFT_CLICK) {
      vClose();
      // Still running inside the closed window: its members must be alive.
      name = "closed";
      aliveAfterClose = *deaths_ == 0;
      // Opening again within the same dispatch has to cancel the pending deletion.
      if (reopen) vOpen();
    }
    return 0;
  }
  bool aliveAfterClose = false;
  bool reopen = false;

 private:
  int* deaths_;
};

TEST_F(DesktopTest, WindowClosingItselfIsDeletedAfterTheDispatch) {
  int deaths = 0;
  ProbeWindow below("below", 1, 0, MRect(0, 0, 400, 400));
  below.vOpen();
  // The desktop deletes it after the close, so the test holds a bare pointer and must not use it
  // after the poll.
  auto* self = new SelfClosingWindow(&deaths, MRect(10, 10, 50, 50));
  self->vOpen();
  bool alive = false;
  // Set after both windows were opened, so the paints of opening are not seen. The next paint
  // comes from uncovering, and it must arrive while the death count is still 0.
  below.onCommand = [&](MEvent& e) {
    if (e.type == EVENT_PAINTED && deaths == 0) alive = true;
  };
  sh().queueMouseDown(20, 20);
  sh().queueMouseUp(20, 20);
  MEvent event;
  ASSERT_TRUE(gDesktop.bPollEvent(event));
  EXPECT_EQ(event.type, EVENT_LEFT_CLICK);
  EXPECT_TRUE(alive) << "the uncovered window was redrawn before the deletion";
  EXPECT_EQ(deaths, 1) << "deleted once the poll was done";
  EXPECT_EQ(StackNames(), (Names{"below"}));
}

TEST_F(DesktopTest, DeletionWaitsForTheOutermostDispatch) {
  int deaths = 0;
  ProbeWindow outer("outer", 1, 0, MRect(0, 0, 400, 400));
  outer.vOpen();
  SelfClosingWindow* inner = nullptr;
  // Starts at -1 so that a handler that never ran cannot pass for a loop that ended with no
  // deaths.
  int deathsAfterNestedLoop = -1;
  bool innerAlive = false;
  // A click on the outer window runs a nested loop for a self-closing window, as a
  // handler that shows a message box does.
  outer.onCommand = [&](MEvent& e) {
    // A second click on the outer window must not start another nested loop.
    if (e.type != EVENT_LEFT_CLICK || inner != nullptr) return;
    inner = new SelfClosingWindow(&deaths, MRect(100, 100, 50, 50));
    inner->vOpen();
    vFlushInput(2);  // the release of the outer click
    sh().queueMouseDown(110, 110);
    sh().queueMouseUp(110, 110);
    MEvent nested;
    // Ticks also end a wait, so several rounds may pass before the click. The bound turns a lost
    // click into a failed check and not an endless loop.
    for (int guard = 0; guard < 100; ++guard) {
      gDesktop.vWaitEvent(nested);
      if (nested.type == EVENT_LEFT_CLICK) break;
    }
    // The nested wait has returned but the outer handler is still running, so the closed window
    // must not be deleted yet.
    deathsAfterNestedLoop = deaths;
    innerAlive = inner->aliveAfterClose;  // reading it here is safe
  };
  sh().queueMouseDown(300, 300);
  sh().queueMouseUp(300, 300);
  // Counts the outer click alone; the nested loop already took the other one.
  EXPECT_EQ(iPollAll(EVENT_LEFT_CLICK), 1);
  EXPECT_EQ(deathsAfterNestedLoop, 0);
  EXPECT_TRUE(innerAlive);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(StackNames(), (Names{"outer"}));
}

TEST_F(DesktopTest, ClosingOutsideDispatchDeletesAtOnce) {
  int deaths = 0;
  auto* w = new SelfClosingWindow(&deaths, MRect(0, 0, 10, 10));
  w->vOpen();
  // No poll is running, so the deletion happens inside this call and the pointer is dead when it
  // returns.
  w->vClose();
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(gDesktop.pTop(), nullptr);
}

TEST_F(DesktopTest, ReopenedBeforeDeletionTheWindowLivesOn) {
  int deaths = 0;
  auto* w = new SelfClosingWindow(&deaths, MRect(10, 10, 50, 50));
  w->reopen = true;
  w->vOpen();
  sh().queueMouseDown(20, 20);
  sh().queueMouseUp(20, 20);
  EXPECT_EQ(iPollAll(EVENT_LEFT_CLICK), 1);
  EXPECT_EQ(deaths, 0);
  EXPECT_EQ(gDesktop.pTop(), w);
  // The delete flag survived the reopening, so this close, outside any dispatch, deletes the
  // window at once.
  w->vClose();
  EXPECT_EQ(deaths, 1);
}

TEST_F(DesktopTest, ResetEmptiesTheDesktop) {
  ProbeWindow a("a", 1, 0, MRect(0, 0, 10, 10));
  a.vOpen();
  // Reaches a but is never fetched, so the slot still holds target 1. With the switch at 0 and the
  // poll that takes tick 0, every value checked below is away from its starting state.
  gDesktop.bPostCommand(1, 2, 3, nullptr);
  gDesktop.randomSwitch = 0;
  MEvent event;
  gDesktop.bPollEvent(event);
  vResetDesktopForTest();
  EXPECT_EQ(gDesktop.pTop(), nullptr);
  EXPECT_EQ(gDesktop.nextTick, 0);
  EXPECT_EQ(gDesktop.randomSwitch, 1);
  EXPECT_EQ(gDesktop.targetId, -1);
  // The window outlives the reset, so its own flags must be cleared as well, or it would still
  // claim to be on an empty stack.
  EXPECT_EQ(a.flags & (CONTAINER_SHOWN | CONTAINER_TOP), 0u);
}

}  // namespace
}  // namespace zmtest
