// The picture windows of the events: the scene background (a picture, or the map
// behind it dimmed through a checkerboard), the still box shown for a moment, and
// the dialog in which the player picks one of two commanders.

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "host/scripted/scripted_host.h"
#include "platform/desktop.h"
#include "platform/draw.h"
#include "platform/input.h"
#include "platform/system.h"
#include "tests/map/map_window_fixture.h"
#include "tests/support/world_builder.h"
#include "turn/event_pictures.h"
#include "ui/grpmgr.h"
#include "world/world.h"

namespace zmtest {
namespace {

class EventPictures : public MapWindowTest {
 protected:
  void SetUp() override {
    MapWindowTest::SetUp();
    ASSERT_TRUE(gGrpMgr.bInit());
    ASSERT_TRUE(gGrpMgr.bOpenPacks());
    gModalTestControl.step = [this] {
      if (script.empty() || sh().pendingEvents() > 0 || gMouseButtons != 0) return;
      std::function<void()> step = std::move(script.front());
      script.pop_front();
      step();
    };
  }
  void TearDown() override {
    EXPECT_EQ(gModalTestControl.limitHits, 0) << "a modal run never ended";
    gModalTestControl.step = nullptr;
    MapWindowTest::TearDown();
  }

  // Colour 50 over the whole screen, so that the dimming shows against it.
  static void vPaintScreen(uint8_t colour) {
    vSetLineColours(RASTER_COPY, colour, colour);
    gDrawContext.vSetOrigin(0, 0);
    gDrawContext.vSetClip(gDrawContext.screen);
    gDrawContext.vBox(0, 0, gDrawContext.screen.w - 1, gDrawContext.screen.h - 1, BOX_FILLED);
  }

  // Whether the screen shows picture n's pixels at (x, y).
  static bool bShowsPicture(int32_t n, int32_t x, int32_t y) {
    if (!gGrpMgr.bLoadPicture(n)) return false;
    const MPictureCacheEntry& entry = gGrpMgr.rCacheEntry(0);
    const uint8_t* data = entry.data + (entry.bytes > entry.width * entry.height ? 6 : 0);
    for (int32_t r = 0; r < entry.height; r += 7) {
      for (int32_t c = 0; c < entry.width; c += 5) {
        if (iPixel(x + c, y + r) != data[r * entry.width + c]) return false;
      }
    }
    return true;
  }

  void vClickAt(const MPoint& p) {
    sh().queueMouseDown(p.x, p.y);
    sh().queueMouseUp(p.x, p.y);
  }

  // The screen centre of a control of the top window.
  static MPoint pCentreOf(const MComponent& control) {
    const MRect window = gDesktop.pTop()->pAbsoluteRect();
    return MPoint(window.x + control.rect.x + control.rect.w / 2, window.y + control.rect.y + control.rect.h / 2);
  }

  // A house of the player's with the two persons who may lead it on.
  void vMakePlayer() {
    WorldBuilder b;
    MCommander& head = b.person(1, "織田", "信長", STATUS_DAIMYO);
    b.person(2, "織田", "信忠");
    MHouse& house = b.house(1, head);
    house.bMarkPlayer();
    gWorld.vSetPlayerSlot(0, MHouseHandle(house));
  }

  std::deque<std::function<void()>> script;
};

TEST_F(EventPictures, ANumberOutsideThePicturesShowsTheDimmedMap) {
  gEventPictureWindow.vCreate();
  for (const int32_t number : {-1, 2700, 2657}) {
    // Showing a picture closes the window first, which repaints what lies below.
    gEventPictureWindow.vClose();
    vPaintScreen(50);
    gEventPictureWindow.vSetPicture(number);
    ASSERT_TRUE(gEventPictureWindow.bShown());
    EXPECT_EQ(gEventPictureWindow.picture, kNoEventPicture) << number;
    // The kept image is exactly the picture area's size.
    ASSERT_TRUE(gEventPictureWindow.bHasSavedImage());
    const MRect inner = gEventPictureWindow.pInnerRect();
    EXPECT_EQ(gEventPictureWindow.savedRect.w, inner.w);
    EXPECT_EQ(gEventPictureWindow.savedRect.h, inner.h);
    // Every other pixel is the dim colour; the map shows through between them.
    const MRect screen = gEventPictureWindow.pAbsoluteRect();
    const int32_t x = screen.x + 100;
    const int32_t y = screen.y + 101;
    const uint8_t here = iPixel(x, y);
    const uint8_t right = iPixel(x + 1, y);
    const uint8_t below = iPixel(x, y + 1);
    EXPECT_TRUE((here == 16 && right == 50) || (here == 50 && right == 16)) << int(here) << " " << int(right);
    EXPECT_EQ(below, right) << "the rows alternate";
  }
  gEventPictureWindow.vClose();
  EXPECT_FALSE(gEventPictureWindow.bShown());
  EXPECT_FALSE(gEventPictureWindow.bHasSavedImage()) << "closing frees the kept image";
}

TEST_F(EventPictures, ABackgroundIsDrawnInsideTheFrame) {
  gEventPictureWindow.vCreate();
  gEventPictureWindow.vSetPicture(kFirstEventBackground);
  ASSERT_TRUE(gEventPictureWindow.bShown());
  EXPECT_EQ(gEventPictureWindow.picture, kFirstEventBackground);
  const MRect screen = gEventPictureWindow.pAbsoluteRect();
  EXPECT_TRUE(bShowsPicture(kFirstEventBackground, screen.x + kEventPictureInset, screen.y + kEventPictureInset));
  // Showing another picture while shown starts over with it.
  gEventPictureWindow.vSetPicture(kLastEventBackground);
  EXPECT_TRUE(gEventPictureWindow.bShown());
  EXPECT_TRUE(bShowsPicture(kLastEventBackground, screen.x + kEventPictureInset, screen.y + kEventPictureInset));
}

TEST_F(EventPictures, OnlyEventStillsShowInTheBoxAndOthersDoNotWait) {
  vMakePlayer();
  for (const int32_t number : {kFirstEventStill - 1, kNoEventPicture}) {
    const int32_t before = iTickCount();
    vShowPictureBox(number, true);
    EXPECT_EQ(iTickCount(), before) << number << " waited";
    EXPECT_EQ(gDesktop.pTop(), nullptr);
  }
}

TEST_F(EventPictures, AStillBoxWaitsForTheClickOnlyWithAPlayer) {
  // Without a player the box stays for the message pause and goes.
  int32_t before = iTickCount();
  vShowPictureBox(kFirstEventStill, true);
  EXPECT_GT(iTickCount(), before) << "the pause";
  EXPECT_EQ(gDesktop.pTop(), nullptr);
  EXPECT_EQ(gModalDone, 1) << "closing ends the modal run waiting on the box";

  // With a player it waits for the click; the still stands inside its frame.
  vMakePlayer();
  bool seen = false;
  sh().setIdleHook([&] {
    if (seen || gDesktop.pTop() == nullptr) return;
    const MRect box = gDesktop.pTop()->pAbsoluteRect();
    seen = bShowsPicture(kLastEventStill, box.x + kEventPictureInset, box.y + kEventPictureInset);
    vClickAt(MPoint(box.x + 10, box.y + 10));
  });
  vShowPictureBox(kLastEventStill, true);
  sh().setIdleHook(nullptr);
  EXPECT_TRUE(seen);
  EXPECT_EQ(gDesktop.pTop(), nullptr);
}

TEST_F(EventPictures, WithoutAPlayerTheSecondPersonGoesOnUnasked) {
  WorldBuilder b;
  MCommander& first = b.person(1, "織田", "信長", STATUS_DAIMYO);
  MCommander& second = b.person(2, "織田", "信忠");
  EXPECT_EQ(MEventChoiceDialog::pAskCommander(MCommanderHandle(first), MCommanderHandle(second), nullptr),
            MCommanderHandle(second));
  EXPECT_EQ(gDesktop.pTop(), nullptr);
}

TEST_F(EventPictures, ThePlayerPicksOneOfTheTwoButtons) {
  vMakePlayer();
  const MCommanderHandle first(gCommanders[0]);
  const MCommanderHandle second(gCommanders[1]);
  struct Case {
    int32_t button;
    MCommanderHandle expected;
  } cases[] = {{kEventFirstPersonCommand, first}, {kEventSecondPersonCommand, second}};
  for (const Case& c : cases) {
    MEventChoiceDialog* shown = nullptr;
    bool stayedOpen = false;
    std::string caption;
    // A click on the window outside the buttons, then a command from elsewhere: both
    // pick nobody and leave the dialog open; then the button.
    script.push_back([&] {
      shown = dynamic_cast<MEventChoiceDialog*>(gDesktop.pTop());
      ASSERT_NE(shown, nullptr);
      caption = shown->firstButton.caption;
      const MRect r = shown->pAbsoluteRect();
      vClickAt(MPoint(r.x + 180, r.y + 200));
    });
    script.push_back([&] {
      MEvent other{EVENT_LEFT_CLICK, WINDOW_COMMAND_OK, 0, 0, 0};
      shown->iOnCommand(other);
      stayedOpen = shown->bShown() && shown->picked.bIsNone();
      vClickAt(pCentreOf(c.button == kEventFirstPersonCommand ? static_cast<const MComponent&>(shown->firstButton)
                                                               : shown->secondButton));
    });
    const MCommanderHandle picked = MEventChoiceDialog::pAskCommander(first, second, nullptr);
    EXPECT_EQ(picked, c.expected);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(caption, first->sFullName()) << "the button names the person";
    EXPECT_EQ(gDesktop.pTop(), nullptr);
    EXPECT_EQ(gModalResult, kNoModalResult);
    EXPECT_EQ(gDrawContext.origin.x, 0) << "the drawing origin is put back";
  }
}

}  // namespace
}  // namespace zmtest
