/*
 * Feeds scripted mouse input through the global desktop into windows and controls, and compares
 * the resulting events with what the probe windows recorded. A click test opens a window, queues
 * the press and the release, polls, and reads the code and the window-relative point; other tests
 * call the drawing, list or copy methods directly. Controls are local objects linked into their
 * container by raw pointers, so the destructors must unlink whichever side dies first. The nested
 * tests share a fixture that hangs one window inside another before each test.
 */
#include "platform/component.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/desktop.h"
#include "platform/draw_context.h"
#include "tests/platform/window_fixture.h"

namespace zmtest {
namespace {

using ComponentTest = WindowTest;

// A push button that records the looks it is asked to show.
class LookButton : public MButton {
 public:
  using MButton::MButton;
  // Paints nothing and appends 1 for pressed or 0 for released, so a redundant redraw shows up as
  // an extra entry.
  void vDrawState(int32_t pressed) override { looks.push_back(pressed); }
  std::vector<int> looks;
};

// A control that takes right clicks and keys.
class TakingControl : public MComponent {
 public:
  using MComponent::MComponent;
  // The event's point is tested against rect as it comes, so both must be in the same coordinates.
  // On a miss the event stays unchanged for the next control; on a hit the id replaces the code,
  // which is how the window learns who took it.
  bool bOnRightButton(MEvent& event) override {
    if (!bPointInRect(MPoint(event.x, event.y), rect)) return false;
    event.code = static_cast<int32_t>(idWord);
    return true;
  }
  bool bOnKey(MEvent& event) override { return event.code == key; }
  int32_t key = 'a';
};

// Searches from the newest event back, so a paint recorded after a click does not hide it. With no
// match it returns a default event, which is why some callers check the count first. The result is
// a copy and outlives a clearing of the list.
MEvent LastOf(const ProbeWindow& w, int type) {
  for (auto it = w.events.rbegin(); it != w.events.rend(); ++it) {
    if (it->type == type) return *it;
  }
  return MEvent{};
}

// --- Clicks ------------------------------------------------------------------------

TEST_F(ComponentTest, ClickOnNoControlGivesTheWindowsIdWord) {
  // The click at screen (150, 120) is (50, 70) in this window, off the control that covers 10 to
  // 29 both ways. The window therefore answers with its own id: 0x123 | 0xF000 = 0xF123.
  ProbeWindow w("w", 0x123, 0, MRect(100, 50, 200, 100));
  MComponent control(0x045, 10, 10, 20, 20);
  w.vAddChild(&control);
  w.vOpen();
  sh().queueMouseDown(150, 120);
  sh().queueMouseUp(150, 120);

  MEvent event;
  ASSERT_TRUE(gDesktop.bPollEvent(event));
  EXPECT_EQ(event.type, EVENT_LEFT_CLICK);
  EXPECT_EQ(event.code, 0xF123) << "the id word with bits 12-15 set";
  EXPECT_EQ(event.x, 50);
  EXPECT_EQ(event.y, 70);
  ASSERT_EQ(w.iCount(EVENT_LEFT_CLICK), 1);
  EXPECT_EQ(LastOf(w, EVENT_LEFT_CLICK).code, 0xF123);
}

TEST_F(ComponentTest, TheControlAddedLaterTakesTheClick) {
  ProbeWindow w("w", 0x100, 0, MRect(0, 0, 300, 200));
  MComponent first(0x001, 10, 10, 50, 50);
  // The first control covers 10 to 59 and this one 40 to 89 in both directions, so they share 40
  // to 59.
  MComponent second(0x002, 40, 40, 50, 50);
  w.vAddChild(&first);
  w.vAddChild(&second);
  w.vOpen();
  struct Case {
    int x, y, code;
  };
  const Case cases[] = {
      {45, 45, 0x002},   // where both lie
      {15, 15, 0x001},   // only the first
      {85, 85, 0x002},   // only the second
      {200, 150, 0xF100},
  };
  for (const Case& c : cases) {
    sh().queueMouseDown(c.x, c.y);
    sh().queueMouseUp(c.x, c.y);
    EXPECT_EQ(iPollAll(EVENT_LEFT_CLICK), 1) << c.x << "," << c.y;
    EXPECT_EQ(LastOf(w, EVENT_LEFT_CLICK).code, c.code) << c.x << "," << c.y;
  }
}

TEST_F(ComponentTest, ClickOutsideReturnsFalseAndKeepsTheEventPoint) {
  ProbeWindow w("w", 0x100, 0, MRect(100, 100, 50, 50));
  MEvent event;
  event.type = EVENT_LEFT_CLICK;
  // A marker the window would not write itself (its own code would be 0xF100), so finding it
  // unchanged proves the refused click left the event alone.
  event.code = 0xFFFF;
  event.x = 60;  // relative to the window, beyond its width
  event.y = 10;
  EXPECT_FALSE(w.bOnLeftButton(event));
  EXPECT_EQ(event.x, 60);
  EXPECT_EQ(event.y, 10);
  EXPECT_EQ(event.code, 0xFFFF);
  EXPECT_TRUE(w.events.empty());
}

TEST_F(ComponentTest, RightClicksAndKeysReachOnlyControlsThatTakeThem) {
  ProbeWindow w("w", 0x100, 0, MRect(0, 0, 300, 200));
  MComponent plain(0x001, 0, 0, 300, 200);
  TakingControl taker(0x002, 10, 10, 20, 20);
  w.vAddChild(&taker);
  w.vAddChild(&plain);  // above the taker, but it takes neither
  w.vOpen();

  // The third argument selects the right button.
  sh().queueMouseDown(15, 15, true);
  sh().queueMouseUp(15, 15, true);
  EXPECT_EQ(iPollAll(EVENT_RIGHT_CLICK), 1);
  EXPECT_EQ(LastOf(w, EVENT_RIGHT_CLICK).code, 0x002);

  // No control takes it, and unlike a left click the window does not take it itself.
  sh().queueMouseDown(150, 150, true);
  sh().queueMouseUp(150, 150, true);
  EXPECT_EQ(iPollAll(EVENT_RIGHT_CLICK), 0);

  MEvent key;
  key.type = EVENT_KEY;
  key.code = 'a';
  // The window offers the key to its children, and the taker accepts 'a' although the plain
  // control lies above it.
  EXPECT_TRUE(w.bOnKey(key));
  key.code = 'b';
  EXPECT_FALSE(w.bOnKey(key));
}

// --- Press tracking --------------------------------------------------------------------

TEST_F(ComponentTest, PushButtonFollowsThePointerUntilRelease) {
  enum Step { kMove, kUp };
  struct Case {
    const char* name;
    std::vector<std::pair<Step, MPoint>> script;  // after the press inside
    std::vector<int> looks;
    // Whether the button gets the click; if not, the code is the window's own.
    bool taken;
  };
  const MPoint in(125, 65);     // window (100, 50) + button (10, 10, 40, 20)
  const MPoint out(250, 120);   // in the window, off the button
  // A look is recorded when it changes, not for every move: the first move inside adds nothing
  // after the 1 of the press. Dragging out and back gives 1, 0, 1, 0. In the last case no move
  // reports the exit, so the release point itself must be tested against the button.
  const Case cases[] = {
      {"release inside", {{kUp, in}}, {1, 0}, true},
      {"drag out, release outside", {{kMove, in}, {kMove, out}, {kUp, out}}, {1, 0}, false},
      {"drag out and back", {{kMove, in}, {kMove, out}, {kMove, in}, {kUp, in}}, {1, 0, 1, 0}, true},
      {"release outside without a move", {{kMove, in}, {kUp, out}}, {1, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProbeWindow w("w", 0x100, 0, MRect(100, 50, 300, 200));
    LookButton button(0x007, 10, 10, 40, 20);
    w.vAddChild(&button);
    w.vOpen();
    // Drops whatever drawing the window on opening recorded, so the list starts with the press.
    button.looks.clear();

    // The whole script is queued before polling because a single poll takes the press and follows
    // the pointer up to the release.
    sh().queueMouseDown(in.x, in.y);
    for (const auto& [step, p] : c.script) {
      if (step == kMove) sh().queueMouseMove(p.x, p.y);
      else sh().queueMouseUp(p.x, p.y);
    }
    MEvent event;
    ASSERT_TRUE(gDesktop.bPollEvent(event));
    EXPECT_EQ(event.type, EVENT_LEFT_CLICK);
    EXPECT_EQ(button.looks, c.looks);
    // A release off the button leaves the click to the window itself.
    EXPECT_EQ(event.code, c.taken ? 0x007 : 0xF100);
    // Bit 0 of state selects the pressed look in vDraw; left set, the next redraw would show the
    // button held down.
    EXPECT_EQ(button.state & 1, 0u);

    // The release was consumed: no further poll sees the button.
    EXPECT_EQ(sh().pendingEvents(), 0u);
    for (int i = 0; i < 3; ++i) gDesktop.bPollEvent(event);
    EXPECT_EQ(w.iCount(EVENT_LEFT_CLICK), 1);
    w.vClose();
  }
}

TEST_F(ComponentTest, PushButtonDrawsItsCurrentLook) {
  LookButton button(1, 0, 0, 10, 10);
  button.vDraw();
  button.state = 1;
  button.vDraw();
  EXPECT_EQ(button.looks, (std::vector<int>{0, 1}));
}

// --- Opening and closing ---------------------------------------------------------------

TEST_F(ComponentTest, OpeningAShownWindowRaisesIt) {
  ProbeWindow a("a", 1, 0, MRect(0, 0, 100, 100));
  ProbeWindow b("b", 2, 0, MRect(50, 50, 100, 100));
  a.vOpen();
  b.vOpen();
  // The window is already on the stack, so this must move it and not link it twice. It activates a
  // for the second time and deactivates b.
  a.vOpen();
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(a.iCount(EVENT_ACTIVATED), 2);
  EXPECT_EQ(b.iCount(EVENT_DEACTIVATED), 1);
  EXPECT_TRUE(a.flags & CONTAINER_TOP);
  EXPECT_FALSE(b.flags & CONTAINER_TOP);
}

TEST_F(ComponentTest, ContainerWithoutIdCannotBeOpened) {
  // Default-constructed, so it carries no id; opening it must change neither the stack nor its
  // flags.
  MContainer bare;
  bare.vOpen();
  EXPECT_EQ(gDesktop.pTop(), nullptr);
  EXPECT_EQ(bare.flags, 0u);
}

TEST_F(ComponentTest, CloseOnlyActsOnAShownWindow) {
  ProbeWindow a("a", 1, 0, MRect(0, 0, 100, 100));
  a.vClose();
  EXPECT_TRUE(a.events.empty());
  a.vOpen();
  a.vClose();
  // The second close finds the window already off the stack and must not send another
  // deactivation.
  a.vClose();
  EXPECT_EQ(a.iCount(EVENT_DEACTIVATED), 1);
  EXPECT_EQ(a.flags & (CONTAINER_SHOWN | CONTAINER_TOP), 0u);
}

// --- Nested containers ------------------------------------------------------------------

class NestedTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    inner.vAddChild(&control);
    outer.vAddChild(&inner);
  }
  // The last argument of each window is the colour it paints, read back below through iPixel.
  // Declaration order makes the control die first, then the inner window, then the outer.
  ProbeWindow outer{"outer", 0x010, 0, MRect(100, 50, 300, 200), 2};
  ProbeWindow inner{"inner", 0x020, 0, MRect(40, 30, 100, 80), 3};
  MComponent control{0x021, 5, 5, 10, 10};
};

TEST_F(NestedTest, AddingTurnsTheSetUpPositionIntoTheRectangle) {
  EXPECT_TRUE(bRectsEqual(inner.rect, MRect(40, 30, 100, 80)));
  EXPECT_EQ(inner.origin.x, 100);
  EXPECT_EQ(inner.origin.y, 50);
  // The rectangle stays relative to the parent while origin holds the parent's screen corner;
  // their sum gives (100 + 40, 50 + 30) = (140, 80).
  EXPECT_TRUE(bRectsEqual(inner.pAbsoluteRect(), MRect(140, 80, 100, 80)));
  EXPECT_EQ(inner.parent, &outer);
  EXPECT_EQ(control.parent, &inner);
}

TEST_F(NestedTest, ClickInANestedContainerReachesItAndItsWindow) {
  outer.vOpen();
  struct Case {
    int x, y, code, innerX, innerY;
  };
  // The inner window starts at screen (140, 80). So (147, 87) becomes (7, 7), inside the control
  // at 5 to 14, and (200, 120) becomes (60, 40), where the inner window answers with 0x020 |
  // 0xF000.
  const Case cases[] = {
      {147, 87, 0x021, 7, 7},      // on the nested control
      {200, 120, 0xF020, 60, 40},  // on the nested container, no control
  };
  for (const Case& c : cases) {
    inner.events.clear();
    sh().queueMouseDown(c.x, c.y);
    sh().queueMouseUp(c.x, c.y);
    EXPECT_EQ(iPollAll(EVENT_LEFT_CLICK), 1);
    ASSERT_EQ(inner.iCount(EVENT_LEFT_CLICK), 1);
    const MEvent got = LastOf(inner, EVENT_LEFT_CLICK);
    EXPECT_EQ(got.code, c.code);
    EXPECT_EQ(got.x, c.innerX);
    EXPECT_EQ(got.y, c.innerY);
    // The outer window hears of the same click with the code already decided inside, not with its
    // own 0xF010.
    EXPECT_EQ(LastOf(outer, EVENT_LEFT_CLICK).code, c.code);
  }
}

TEST_F(NestedTest, NestedContainerDrawsInsideItsWindowOnly) {
  // Moved so that it reaches beyond the bottom-right of its window.
  inner.rect.x = 250;
  inner.rect.y = 150;
  outer.vOpen();
  EXPECT_EQ(inner.draws, 1);
  EXPECT_EQ(iPixel(360, 210), iColour(3)) << "the nested container's own part";
  EXPECT_EQ(iPixel(120, 60), iColour(2)) << "its window around it";
  EXPECT_EQ(iPixel(420, 230), iColour(0)) << "beyond the window: untouched";
  // The inner window starts at (100 + 250, 50 + 150) = (350, 200) and would reach (450, 280). Its
  // parent ends at (400, 250), which leaves 50 by 50.
  EXPECT_TRUE(bRectsEqual(inner.lastClip, MRect(350, 200, 50, 50)));
  EXPECT_EQ(inner.clip, nullptr) << "a clip serves one drawing";
}

TEST_F(ComponentTest, DrawingOriginFollowsTheClip) {
  ProbeWindow w("w", 1, 0, MRect(100, 50, 200, 100));
  // The clip is in screen coordinates and is cut to the window: from 120 to the right edge at 300
  // leaves 180 of the 500. The origin stays at the window's corner and does not follow the clip's
  // corner.
  w.vSetClip(MRect(120, 60, 500, 10));
  w.vSetDrawingOrigin();
  EXPECT_EQ(gDrawContext.origin.x, 100);
  EXPECT_EQ(gDrawContext.origin.y, 50);
  EXPECT_EQ(gMouseOrigin.x, 100);
  EXPECT_TRUE(bRectsEqual(gDrawContext.clip, MRect(120, 60, 180, 10)));
  w.vDraw();
  EXPECT_TRUE(bRectsEqual(w.lastClip, MRect(120, 60, 180, 10)));
  EXPECT_EQ(w.clip, nullptr);
  EXPECT_EQ(w.iCount(EVENT_PAINTED), 1);
}

// --- Child lists -------------------------------------------------------------------------

TEST_F(ComponentTest, RemovingChildrenKeepsTheListWhole) {
  ProbeWindow w("w", 1, 0, MRect(0, 0, 10, 10));
  MComponent a(1, MRect()), b(2, MRect()), c(3, MRect());
  w.vAddChild(&a);
  w.vAddChild(&b);
  w.vAddChild(&c);
  // Walks the list forward by next and backward by previous. An unlink that repairs just one
  // direction makes the two results differ.
  auto ids = [&w] {
    std::vector<uint32_t> v;
    for (MComponent* k = w.firstChild; k != nullptr; k = k->next) v.push_back(k->idWord);
    std::vector<uint32_t> back;
    for (MComponent* k = w.lastChild; k != nullptr; k = k->previous) back.insert(back.begin(), k->idWord);
    EXPECT_EQ(v, back) << "both directions agree";
    return v;
  };
  w.vRemoveChild(&b);
  EXPECT_EQ(ids(), (std::vector<uint32_t>{1, 3}));
  EXPECT_EQ(b.parent, nullptr);
  w.vRemoveChild(&a);  // the first
  EXPECT_EQ(ids(), (std::vector<uint32_t>{3}));
  w.vRemoveChild(&a);  // not a child any more
  w.vRemoveChild(nullptr);
  EXPECT_EQ(ids(), (std::vector<uint32_t>{3}));
  w.vAddChild(&b);
  w.vAddChild(&b);  // adding again moves it, never links it twice
  EXPECT_EQ(ids(), (std::vector<uint32_t>{3, 2}));
  // Taking the last child and then the sole remaining one must move lastChild back and finally
  // clear both ends.
  w.vRemoveChild(&b);  // the last
  w.vRemoveChild(&c);
  EXPECT_EQ(w.firstChild, nullptr);
  EXPECT_EQ(w.lastChild, nullptr);
}

TEST_F(ComponentTest, DestroyedComponentsLeaveTheirLists) {
  ProbeWindow w("w", 1, 0, MRect(0, 0, 10, 10));
  MComponent kept(1, MRect());
  w.vAddChild(&kept);
  {
    // Dies at the end of the block while still linked, so its destructor has to take it out of the
    // list.
    MComponent brief(2, MRect());
    w.vAddChild(&brief);
  }
  EXPECT_EQ(w.lastChild, &kept);
  EXPECT_EQ(kept.next, nullptr);

  // The opposite order: the container dies first and must clear the parent pointer, or this
  // control would keep pointing at a destroyed window.
  MComponent survivor(3, MRect());
  {
    ProbeWindow gone("gone", 2, 0, MRect(0, 0, 10, 10));
    gone.vAddChild(&survivor);
  }
  EXPECT_EQ(survivor.parent, nullptr);
}

TEST_F(ComponentTest, CopyTakesIdAndRectangleButNoLinks) {
  ProbeWindow w("w", 1, 0, MRect(0, 0, 10, 10));
  MComponent a(0x42, 1, 2, 3, 4), b(7, MRect()), c(8, MRect());
  w.vAddChild(&b);
  w.vAddChild(&c);
  // The target is in a list when it is overwritten. It has to be unlinked first, otherwise b would
  // still point at a control that no longer belongs there.
  c.pCopyFrom(a);
  EXPECT_EQ(c.idWord, 0x42u);
  EXPECT_TRUE(bRectsEqual(c.rect, MRect(1, 2, 3, 4)));
  EXPECT_EQ(c.parent, nullptr);
  EXPECT_EQ(c.previous, nullptr);
  EXPECT_EQ(w.lastChild, &b) << "the copy left its list properly";
}

}  // namespace
}  // namespace zmtest
