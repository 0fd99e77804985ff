// The button family in a window on the desktop: captions and pictures placed as the
// player sees them, presses refused under another window, toggles and latches, and
// the repeat button's rhythm while it is held.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include "tests/ui/ui_fixture.h"

namespace zmtest {
namespace {

// Drives the buttons through real windows: a test adds buttons to a window, opens it, queues mouse
// input at points worked out by pAt and has it delivered. It then checks either the pixels on the
// screen or the commands the window logged. SetUp creates the shared window but leaves it closed,
// so that controls and colours can be set before the first paint. The repeat button tests need
// input that depends on what has already happened, so they feed it from the host's idle hook while
// the press is still being handled.
class ButtonTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    window = std::make_unique<LogWindow>(MRect(64, 64, 400, 300), 0x1001, sj("釦"));
  }
  void TearDown() override {
    // The window goes before the base teardown, in the reverse order of SetUp, so its destructor
    // runs while what the base set up is still there.
    window.reset();
    UiTest::TearDown();
  }

  // The bounding box of the pixels of one colour inside a screen rectangle.
  static MRect pInk(const MRect& area, int32_t colour) {
    // The limits start inside out, so the first matching pixel sets all four, and x1 still at
    // INT_MAX means that none matched.
    int32_t x1 = INT_MAX, y1 = INT_MAX, x2 = INT_MIN, y2 = INT_MIN;
    for (int32_t y = area.y; y < area.y + area.h; ++y) {
      for (int32_t x = area.x; x < area.x + area.w; ++x) {
        if (iPixel(x, y) != colour) continue;
        x1 = std::min(x1, x);
        y1 = std::min(y1, y);
        x2 = std::max(x2, x);
        y2 = std::max(y2, y);
      }
    }
    // Both ends are inclusive, hence the + 1: ink from x 10 to x 12 is 3 wide. Without a match the
    // result is a default rectangle.
    return x1 == INT_MAX ? MRect() : MRect(x1, y1, x2 - x1 + 1, y2 - y1 + 1);
  }

  // Screen point inside a control of the window, (dx, dy) from its top-left corner.
  MPoint pAt(const MComponent& c, int32_t dx, int32_t dy) const {
    const MRect r = pScreenRect(c);
    return MPoint(r.x + dx, r.y + dy);
  }

  std::unique_ptr<LogWindow> window;
};

TEST_F(ButtonTest, ACaptionIsCentredOrSetInAndMovesOnePixelWhenPressed) {
  MTextButton text;
  text.pCopyFrom(MTextButton());
  text.vSetRect(40, 60, 96, 24);
  text.idWord = 300;
  text.vSetText("ABCD");
  // Two palette indices in one word: the low byte, 201, inks the released caption and the next
  // byte, 200, the pressed one. Because they differ, pInk can measure one state without counting
  // remains of the other.
  text.colours = 201 | (200 << 8);
  window->vAddChild(&text);
  window->vOpen();
  const MRect area = pScreenRect(text);

  // The test calls vDrawState itself, outside the window's own painting, so it sets the drawing
  // origin first.
  window->vSetDrawingOrigin();
  text.vDrawState(0);
  const MRect centred = pInk(area, 201);
  text.vDrawState(1);
  const MRect centredPressed = pInk(area, 200);
  text.state |= BUTTON_CAPTION_LEFT;
  text.vDrawState(0);
  const MRect left = pInk(area, 201);
  text.vDrawState(1);
  const MRect leftPressed = pInk(area, 200);

  ASSERT_FALSE(centred.bEmpty());
  // Centred, a caption 32 wide in a button of 96 starts at (96 - 32) / 2 = 32. Comparing two boxes
  // of the same text cancels any blank columns before the first letter's ink, so the difference is
  // exactly 24.
  EXPECT_EQ(centred.x - left.x, 32 - 8) << "offset 32 centred, 8 set in";
  EXPECT_EQ(centredPressed.x - centred.x, 1);
  EXPECT_EQ(centredPressed.y - centred.y, 1);
  EXPECT_EQ(leftPressed.x, left.x) << "set in: the same x in both states";
  EXPECT_EQ(leftPressed.y - left.y, 1);
}

TEST_F(ButtonTest, SettingNoTextKeepsTheCaption) {
  MTextButton text;
  const char caption[] = "OK";
  text.vSetText(caption);
  text.vSetText(gEmptyText);
  EXPECT_EQ(text.caption, caption);
  text.vSetText(nullptr);
  EXPECT_EQ(text.caption, caption);
  const char other[] = "";
  text.vSetText(other);  // an empty text of the caller's is still a text
  EXPECT_EQ(text.caption, other);
}

TEST_F(ButtonTest, IdConstructorsKeepTwelveBitsAndCopiesTakeEveryField) {
  // 0x5123 keeps its low twelve bits, 0x123; further down 0x1FFF becomes 0xFFF in the same way.
  MIconButton source(0x5123, MRect(1, 2, 48, 24), 152);
  EXPECT_EQ(source.idWord, 0x123u);
  EXPECT_EQ(source.frameStyle, 18u);
  EXPECT_EQ(source.margin, 16);
  EXPECT_EQ(source.state, BUTTON_SHOWN);
  // Moved off the constructor's values, so the copy can only match by really taking these fields.
  source.margin = 9;
  source.state |= BUTTON_PRESSED;

  MIconButton copy;
  // Added to the window first, so that the null parent and the failed lookup below show that
  // copying detaches the button.
  window->vAddChild(&copy);
  copy.pCopyFrom(source);
  EXPECT_EQ(copy.parent, nullptr) << "a copy belongs to no window";
  EXPECT_EQ(pControl(*window, 0x123), nullptr);
  EXPECT_EQ(copy.idWord, 0x123u);
  EXPECT_TRUE(bRectsEqual(copy.rect, MRect(1, 2, 48, 24)));
  EXPECT_EQ(copy.picture, 152);
  EXPECT_EQ(copy.margin, 9);
  EXPECT_EQ(copy.state, BUTTON_SHOWN | BUTTON_PRESSED);

  MImageButton image(0x1FFF, 0, 0, 24, 24, 31, 32);
  image.extraWords[1] = 7;
  MRepeatButton repeat;
  repeat.pCopyFrom(image);
  EXPECT_EQ(repeat.idWord, 0xFFFu);
  EXPECT_EQ(repeat.pressedPicture, 32);
  EXPECT_EQ(repeat.extraWords[0], 0xFFFFu);
  EXPECT_EQ(repeat.extraWords[1], 7u);
}

TEST_F(ButtonTest, AButtonUnderAnotherWindowDoesNotTakeTheClick) {
  LogWindow fixed(MRect(0, 320, 400, 150), 0x1001, sj("下"), 2, CONTAINER_NO_RAISE);
  MIconButton button(310, MRect(20, 40, 96, 24), 152);
  fixed.vAddChild(&button);
  fixed.vOpen();
  LogWindow cover(MRect(72, 300, 200, 100), 0x1001, sj("上"), 3);
  cover.vOpen();  // covers the right part of the button
  // The click falls about 30 pixels from the left, short of the cover's edge at x 72. The point is
  // therefore on a visible part of the button, which is refused all the same.
  vQueueClickAt(pAt(button, 10, 12));
  vDeliverQueued();
  EXPECT_EQ(fixed.iCount(310), 0);
  EXPECT_EQ(fixed.iCount(static_cast<int32_t>(fixed.idWord)), 1) << "the window took it itself";

  cover.vClose();
  vQueueClickAt(pAt(button, 10, 12));
  vDeliverQueued();
  EXPECT_EQ(fixed.iCount(310), 1);
}

TEST_F(ButtonTest, AHiddenButtonNeitherDrawsNorTakesClicks) {
  MIconButton button(311, MRect(20, 60, 96, 24), 152);
  button.vSetShown(false);
  window->vAddChild(&button);
  window->vOpen();
  EXPECT_FALSE(bShowsPicture(kButtonStripReleased, pAt(button, 0, 0).x, pAt(button, 0, 0).y));
  vQueueClickAt(pAt(button, 10, 10));
  vDeliverQueued();
  EXPECT_EQ(window->iCount(311), 0);
}

TEST_F(ButtonTest, AnImageButtonWithoutAPictureIsAnInvisibleClickArea) {
  // Only the pressed picture is missing here; the released one, 42, is given. That alone keeps the
  // button from drawing even when released.
  MImageButton area(312, 100, 100, 40, 30, 42, kNoPicture);
  MImageButton drawn(313, 200, 100, 40, 30, 42, 43);
  window->vAddChild(&area);
  window->vAddChild(&drawn);
  // Set before opening so the background is painted in it; any pixel that is not 3 would have come
  // from the button.
  window->windowColour = 3;
  window->vOpen();
  for (uint8_t p : pixels(pScreenRect(area))) ASSERT_EQ(p, 3);
  const MPoint size = gWinFramePack.pEntrySize(42);
  const MPoint at = pAt(drawn, (40 - size.x) / 2, (30 - size.y) / 2);
  EXPECT_TRUE(bShowsPicture(42, at.x, at.y));
  vQueueClickAt(pAt(area, 5, 5));
  vDeliverQueued();
  EXPECT_EQ(window->commands, std::vector<int32_t>{312});
}

// --- Toggles and latches ---------------------------------------------------------------------

TEST_F(ButtonTest, AToggleFlipsOnEveryClickReleasedInside) {
  MToggleIconButton toggle;
  // The fields come from a plain icon button, but the toggling belongs to the class that receives
  // them.
  toggle.pCopyFrom(MIconButton(320, MRect(20, 60, 48, 24), 170));
  window->vAddChild(&toggle);
  window->vOpen();
  // The state carries over from step to step: two clicks press and release it, the third is let go
  // outside and changes and reports nothing, and the fourth presses it again for report 3.
  struct Step {
    bool releaseInside;
    bool pressedAfter;
    int32_t reports;
  } steps[] = {{true, true, 1}, {true, false, 2}, {false, false, 2}, {true, true, 3}};
  for (const Step& s : steps) {
    const MPoint in = pAt(toggle, 10, 10);
    sh().queueMouseDown(in.x, in.y);
    // 100 pixels is more than the button's width of 48, so the pointer is outside before the
    // release arrives.
    if (!s.releaseInside) sh().queueMouseMove(in.x + 100, in.y);
    sh().queueMouseUp(s.releaseInside ? in.x : in.x + 100, in.y);
    vDeliverQueued();
    EXPECT_EQ((toggle.state & BUTTON_PRESSED) != 0, s.pressedAfter);
    EXPECT_EQ(window->iCount(320), s.reports);
  }
}

TEST_F(ButtonTest, APressedLatchIgnoresClicksUntilItsOwnerReleasesIt) {
  MToggleTextButton latch;
  latch.vSetRect(20, 60, 96, 24);
  latch.idWord = 321;
  MListRowButton row;
  row.pCopyFrom(MIconButton(322, MRect(20, 120, 96, 24), kNoPicture));
  window->vAddChild(&latch);
  window->vAddChild(&row);
  window->vOpen();
  // Both classes go through the same steps: the first click latches and reports, the second leaves
  // the count at 1, and once the bit is cleared the third brings it to 2.
  for (MButton* b : {static_cast<MButton*>(&latch), static_cast<MButton*>(&row)}) {
    const int32_t id = static_cast<int32_t>(b->idWord);
    vQueueClickAt(pAt(*b, 5, 5));
    vDeliverQueued();
    EXPECT_TRUE((b->state & BUTTON_PRESSED) != 0) << id;
    vQueueClickAt(pAt(*b, 5, 5));
    vDeliverQueued();
    EXPECT_TRUE((b->state & BUTTON_PRESSED) != 0) << id;
    EXPECT_EQ(window->iCount(id), 1) << id;
    b->state &= ~BUTTON_PRESSED;  // the owner picks another of the group
    vQueueClickAt(pAt(*b, 5, 5));
    vDeliverQueued();
    EXPECT_EQ(window->iCount(id), 2) << id;
  }
}

// --- Repeat button ------------------------------------------------------------------------------

class RepeatTest : public ButtonTest {
 protected:
  void SetUp() override {
    ButtonTest::SetUp();
    repeat.pCopyFrom(MImageButton(330, 20, 60, 24, 24, 316, 324));
    window->vAddChild(&repeat);
    window->onCommand = [this](MEvent& e) {
      // The count is noted as each command arrives, because it is back at 0 once the button is
      // released.
      if (e.type == EVENT_LEFT_CLICK && e.code == 330) counts.push_back(repeat.repeatCount);
    };
    window->vOpen();
  }

  // Ticks of the commands counted from the first.
  std::vector<int32_t> relativeTicks() const {
    std::vector<int32_t> out;
    // With no commands the loop body never runs, so front() is not called on an empty list.
    for (int32_t t : window->ticks) out.push_back(t - window->ticks.front());
    return out;
  }

  // Presses the button and lets `script` act whenever the program waits for input.
  void vHold(std::function<void()> script) {
    // The hook must be in place before delivery, since the hold is played out inside
    // vDeliverQueued. The script has to queue a mouse up at some point to end it.
    sh().setIdleHook(std::move(script));
    const MPoint p = pAt(repeat, 12, 12);
    sh().queueMouseDown(p.x, p.y);
    vDeliverQueued();
    // The scripts capture their test's locals by reference, so the hook must not outlive this
    // call.
    sh().setIdleHook(nullptr);
  }

  // A member, so it is destroyed only after TearDown has destroyed the window that holds it as a
  // child.
  MRepeatButton repeat;
  std::vector<int32_t> counts;
};

TEST_F(RepeatTest, HoldingSendsAtOnceThenAfterTenTicksThenEveryTick) {
  bool released = false;
  vHold([&] {
    // The hook can run again before the release is handled, while there are still 4 ticks; the
    // flag keeps it to one mouse up. The release at (0, 0) is outside the button and still ends
    // the hold.
    if (!released && window->ticks.size() == 4) {
      released = true;
      sh().queueMouseUp(0, 0);
    }
  });
  EXPECT_EQ(relativeTicks(), (std::vector<int32_t>{0, 10, 11, 12}));
  EXPECT_EQ(counts, (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(repeat.repeatCount, 0);
  EXPECT_EQ(repeat.state & BUTTON_PRESSED, 0u);
  const MPoint size = gWinFramePack.pEntrySize(316);
  const MPoint at = pAt(repeat, (24 - size.x) / 2, (24 - size.y) / 2);
  EXPECT_TRUE(bShowsPicture(316, at.x, at.y)) << "drawn released";
}

TEST_F(RepeatTest, AQuickClickStillSendsOnce) {
  vQueueClickAt(pAt(repeat, 12, 12));
  vDeliverQueued();
  EXPECT_EQ(window->iCount(330), 1);
}

TEST_F(RepeatTest, LeavingTheButtonStopsTheRepeatsAndComingBackResumesEveryTick) {
  const MPoint inside = pAt(repeat, 12, 12);
  int stage = 0;
  int32_t leftAt = 0;
  vHold([&] {
    // Stage 0 leaves after the commands at ticks 0 and 10, stage 1 stays away for at least 20
    // ticks, and stage 2 lets go after three more commands.
    if (stage == 0 && window->ticks.size() == 2) {
      sh().queueMouseMove(inside.x + 200, inside.y);
      leftAt = iTickCount();
      stage = 1;
    } else if (stage == 1 && iTickCount() - leftAt >= 20) {
      sh().queueMouseMove(inside.x, inside.y);
      stage = 2;
    } else if (stage == 2 && window->ticks.size() == 5) {
      sh().queueMouseUp(inside.x, inside.y);
      stage = 3;
    }
  });
  ASSERT_EQ(window->ticks.size(), 5u);
  const std::vector<int32_t> t = relativeTicks();
  EXPECT_EQ(t[1], 10);
  EXPECT_GE(t[2], t[1] + 20) << "nothing while the pointer was away";
  EXPECT_EQ(t[3], t[2] + 1);
  EXPECT_EQ(t[4], t[3] + 1);
  // Leaving starts the count again from 0, yet the ten-tick delay is not repeated: the second
  // command after the return comes one tick after the first.
  EXPECT_EQ(counts, (std::vector<int32_t>{0, 1, 0, 1, 2}));
}

TEST_F(RepeatTest, ARepeatButtonInAWindowThatIsNotOnTopDoesNothing) {
  // SetUp has already opened the shared window with this button in it, so that is closed before
  // the button moves to another.
  window->vClose();
  LogWindow fixed(MRect(0, 0, 400, 300), 0x1001, sj("下"), 2, CONTAINER_NO_RAISE);
  fixed.vAddChild(&repeat);
  fixed.vOpen();
  // This window starts at x 500 and the other ends at 400, so nothing covers the button; not being
  // on top is enough to silence it.
  LogWindow other(MRect(500, 300, 200, 100), 0x1001, sj("上"), 3);
  other.vOpen();
  vQueueClickAt(pAt(repeat, 12, 12));
  vDeliverQueued();
  EXPECT_EQ(fixed.iCount(330), 0);
}

}  // namespace
}  // namespace zmtest
