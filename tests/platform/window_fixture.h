// A screen of 768 x 512 on the scripted host, and a probe window that records what
// the desktop sends it and paints itself in one colour, for the component and
// desktop tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/desktop.h"
#include "platform/draw.h"
#include "platform/draw_context.h"
#include "platform/surface.h"
#include "tests/support/platform_test.h"

namespace zmtest {

class WindowTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    ASSERT_TRUE(sh().createMainWindow("test"));
    ASSERT_EQ(iRegisterWindow(1, 768, 512, true), 0);
    ASSERT_EQ(iCreateSurfaces(), 0);
    gDrawContext.vReset();
  }

  // The colour index stored at a screen pixel.
  static int iPixel(int x, int y) { return *pPixelAddress(x, y); }
  // What colour n of the 16-colour set is stored as.
  static int iColour(int n) { return iMarkColour(n); }

  // Polls until the host's input queue is empty and returns how many polls
  // delivered an event of the given type.
  int iPollAll(int type) {
    int delivered = 0;
    for (int guard = 0; guard < 100 && sh().pendingEvents() > 0; ++guard) {
      MEvent event;
      if (gDesktop.bPollEvent(event) && event.type == type) ++delivered;
    }
    return delivered;
  }
};

// A window that logs its events and paints its whole rectangle in its colour.
class ProbeWindow : public MContainer {
 public:
  ProbeWindow(std::string n, uint32_t id, uint32_t f, const MRect& r, int colour = 1)
      : name(std::move(n)), fill(colour) {
    vSetup(id, f, r.x, r.y, r.w, r.h);
  }

  int32_t iOnCommand(MEvent& event) override {
    events.push_back(event);
    if (onCommand) onCommand(event);
    return 0;
  }
  int32_t iOnIdle(MEvent& event) override {
    ticks.push_back(event);
    if (onIdle) onIdle(event);
    return 0;
  }
  int32_t iDrawSelf() override {
    ++draws;
    lastClip = gDrawContext.clip;
    vSetLineColours(RASTER_COPY, fill, 0);
    gDrawContext.vBox(0, 0, rect.w - 1, rect.h - 1, BOX_FILLED);
    return 0;
  }

  int iCount(int type) const {
    int n = 0;
    for (const MEvent& e : events) n += e.type == type ? 1 : 0;
    return n;
  }
  std::vector<int> types() const {
    std::vector<int> t;
    for (const MEvent& e : events) t.push_back(e.type);
    return t;
  }

  std::string name;
  int fill;
  std::vector<MEvent> events;
  std::vector<MEvent> ticks;
  int draws = 0;
  MRect lastClip;
  std::function<void(MEvent&)> onCommand;
  std::function<void(MEvent&)> onIdle;
};

// The windows of the desktop stack from the top down, by name.
inline std::vector<std::string> StackNames() {
  std::vector<std::string> names;
  for (MContainer* w = gDesktop.pTop(); w != nullptr; w = MDesktop::pBelow(w)) {
    auto* probe = dynamic_cast<ProbeWindow*>(w);
    names.push_back(probe != nullptr ? probe->name : "?");
  }
  return names;
}

}  // namespace zmtest
