// The base of the window and button tests: a 768 x 512 screen on the scripted host,
// the window-frame pack of the generated sample installation (ZM_SAMPLE_DIR), the
// window framework's globals at their start, and a player who clicks controls by
// their command id, types keys and lets ticks pass, one step whenever the input
// queue has drained. Every modal run is bounded, so a window that never ends its
// run fails the test instead of hanging it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/desktop.h"
#include "platform/draw_context.h"
#include "platform/input.h"
#include "tests/ui/packs_fixture.h"
#include "ui/image_pack.h"
#include "ui/ui_hooks.h"
#include "ui/window.h"

namespace zmtest {

class UiTest : public PacksTest {
 protected:
  // Events a modal run may wait for before it counts as stuck.
  static constexpr int32_t kPumpLimit = 5000;

  void SetUp() override {
    PacksTest::SetUp();
    vResetWindowsForTest();
    vMakeScreen();
    vLoadSampleFramePack();
    gModalTestControl.pumpLimit = kPumpLimit;
    gModalTestControl.step = [this] { vPlayNextStep(); };
  }

  void TearDown() override {
    EXPECT_EQ(gModalTestControl.limitHits, 0) << "a modal run never ended";
    vResetDesktopForTest();
    vResetWindowsForTest();
    PacksTest::TearDown();
  }

  // The sample's window-frame pack, copied into the test's own installation folder.
  void vLoadSampleFramePack() {
    const char* dir = std::getenv("ZM_SAMPLE_DIR");
    ASSERT_NE(dir, nullptr) << "ZM_SAMPLE_DIR is not set (run through ctest, or set it to "
                               "<build>/sample after building the `sample` target)";
    const std::filesystem::path source = std::filesystem::path(dir) / "WINFRAME.KDX";
    std::error_code error;
    std::filesystem::copy_file(source, sh().root() / "WINFRAME.KDX",
                               std::filesystem::copy_options::overwrite_existing, error);
    ASSERT_FALSE(error) << source << ": " << error.message()
                        << " (build the `sample` target first)";
    ASSERT_TRUE(gWinFramePack.bLoad());
  }

  // --- Finding controls --------------------------------------------------------------

  // The control with the command id inside a container (nested ones included).
  static MComponent* pControl(MContainer& container, int32_t id) {
    for (MComponent* c = container.firstChild; c != nullptr; c = c->next) {
      if (static_cast<int32_t>(c->iCommandId()) == id && !c->bIsNestedContainer()) return c;
      if (MContainer* nested = pAsNestedContainer(c)) {
        if (MComponent* found = pControl(*nested, id)) return found;
      }
    }
    return nullptr;
  }

  // The screen point at the middle of that control.
  static MPoint pControlCentre(MContainer& container, int32_t id) {
    MComponent* control = pControl(container, id);
    EXPECT_NE(control, nullptr) << "no control with id " << id;
    if (control == nullptr) return MPoint(-1, -1);
    const MRect r = pScreenRect(*control);
    return MPoint(r.x + r.w / 2, r.y + r.h / 2);
  }

  // --- What the player does ------------------------------------------------------------

  // A press and a release at one point. (The press is queued first on its own: a
  // poll reads the mouse once and may then take one more message for the keys, so
  // a move queued before the press could let the press slip past the mouse read.)
  void vQueueClickAt(const MPoint& p) {
    sh().queueMouseDown(p.x, p.y);
    sh().queueMouseUp(p.x, p.y);
  }
  void vQueueClickOn(MContainer& window, int32_t id) { vQueueClickAt(pControlCentre(window, id)); }

  // Steps the player takes during modal runs, one each time the run is about to wait
  // while no input is queued and no button is held.
  void vPlay(std::function<void()> step) { script.push_back(std::move(step)); }
  void vPlayClickOn(MContainer& window, int32_t id) {
    vPlay([this, &window, id] { vQueueClickOn(window, id); });
  }
  void vPlayClickAt(const MPoint& p) {
    vPlay([this, p] { vQueueClickAt(p); });
  }
  void vPlayKey(uint8_t character) {
    vPlay([this, character] { sh().queueChar(character); });
  }
  // Lets ticks pass: the step holds the script back until the clock has moved on.
  void vPlayTicks(int32_t ticks) {
    vPlay([this, ticks] {
      const int32_t until = iTickCount() + ticks;
      script.push_front([this, until] { vWaitUntil(until); });
    });
  }
  bool bScriptDone() const { return script.empty(); }

  // Lets the desktop take every queued event, as the event loop would.
  void vDeliverQueued(int32_t limit = 10000) {
    int32_t polls = 0;
    while (sh().pendingEvents() > 0 && polls < limit) {
      MEvent event;
      gDesktop.bPollEvent(event);
      ++polls;
    }
    EXPECT_EQ(sh().pendingEvents(), 0u) << "events left after " << limit << " polls";
  }

  // Whether the screen shows window-frame picture n at (x, y), pixel for pixel;
  // with `transparent`, colour 0 of the picture shows what lies under it.
  static bool bShowsPicture(int32_t n, int32_t x, int32_t y, bool transparent = false) {
    const uint8_t* data = gWinFramePack.pEntryData(n);
    const MPoint size = gWinFramePack.pEntrySize(n);
    if (data == nullptr || size.x <= 0 || size.y <= 0) return false;
    for (int32_t r = 0; r < size.y; ++r) {
      for (int32_t c = 0; c < size.x; ++c) {
        const uint8_t want = data[r * size.x + c];
        if (transparent && want == 0) continue;
        if (iPixel(x + c, y + r) != want) return false;
      }
    }
    return true;
  }

  // The pixels of a screen rectangle, row by row.
  static std::vector<uint8_t> pixels(const MRect& r) {
    std::vector<uint8_t> out;
    for (int32_t y = r.y; y < r.y + r.h; ++y) {
      for (int32_t x = r.x; x < r.x + r.w; ++x) out.push_back(iPixel(x, y));
    }
    return out;
  }

 private:
  void vPlayNextStep() {
    if (script.empty() || sh().pendingEvents() > 0 || gMouseButtons != 0) return;
    std::function<void()> step = std::move(script.front());
    script.pop_front();
    step();
  }

  void vWaitUntil(int32_t until) {
    if (iTicksSince(iTickCount(), until) < 0) script.push_front([this, until] { vWaitUntil(until); });
  }

  std::deque<std::function<void()>> script;
};

// A game window that logs the commands it is given.
class LogWindow : public MWindow {
 public:
  LogWindow(const MRect& r, uint32_t style, const char* titleText = nullptr, int32_t id = 1,
            uint32_t containerFlags = 0) {
    vCreate(r.x, r.y, r.w, r.h, containerFlags, style, titleText, id);
  }
  LogWindow(const MRect& r, uint32_t style, const std::string& titleText, int32_t id = 1,
            uint32_t containerFlags = 0)
      : LogWindow(r, style, titleText.c_str(), id, containerFlags) {}
  ~LogWindow() override { vDestroy(); }

  int32_t iOnCommand(MEvent& event) override {
    MWindow::iOnCommand(event);
    if (event.type == EVENT_LEFT_CLICK && event.code != kNoCommand) {
      commands.push_back(event.code);
      ticks.push_back(event.tick);
    }
    if (onCommand) onCommand(event);
    return 0;
  }

  int32_t iDrawSelf() override {
    ++draws;
    return MWindow::iDrawSelf();
  }

  int32_t iCount(int32_t code) const {
    int32_t n = 0;
    for (int32_t c : commands) n += c == code ? 1 : 0;
    return n;
  }

  std::vector<int32_t> commands;
  std::vector<int32_t> ticks;
  int32_t draws = 0;
  std::function<void(MEvent&)> onCommand;
};

}  // namespace zmtest
