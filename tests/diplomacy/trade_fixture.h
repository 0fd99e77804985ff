// The base of the trade and reward window tests: the record list base (a 768 x 512
// screen with the sample's frames, house 1 the player's with its castle at (20, 20)
// held by its daimyo and a captain, the choosers and the treasure window created, a
// scripted player) with the trade and reward windows created as the registry
// creates them, the world's save bytes, and screenshots on request.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "diplomacy/reward_window.h"
#include "diplomacy/trade_window.h"
#include "tests/windows/list_windows_fixture.h"
#include "world/save_game.h"

namespace zmtest {

class DiplomacyWindowTest : public ListWindowsTest {
 protected:
  void SetUp() override {
    ListWindowsTest::SetUp();
    gTradeWindow.vCreate();
    gRewardWindow.vCreate();
  }
  void TearDown() override {
    gTradeWindow.vResetForTest();
    gTradeWindow.vDestroy();
    gRewardWindow.vResetForTest();
    gRewardWindow.vDestroy();
    ListWindowsTest::TearDown();
  }

  static std::vector<uint8_t> vWorldBytes() {
    std::vector<uint8_t> bytes(kWorldSectionsBytes);
    vBuildWorldSections(std::span<uint8_t, kWorldSectionsBytes>(bytes.data(), kWorldSectionsBytes));
    return bytes;
  }
  void vPlayHeld(MContainer& window, int32_t id, uint32_t ms) {
    vPlay([this, &window, id, ms] { vQueueHeldClick(pControlCentre(window, id), ms); });
  }
  // A point of a window in screen coordinates.
  static MPoint pIn(const MWindow& window, int32_t x, int32_t y) {
    return MPoint(window.origin.x + x, window.origin.y + y);
  }
  // Queues a press at `from`, a move to `to` and the release there.
  void vQueueDrag(const MPoint& from, const MPoint& to) {
    sh().queueMouseDown(from.x, from.y);
    host::Event move;
    move.kind = host::EventKind::MouseMove;
    move.x = to.x;
    move.y = to.y;
    sh().queueEventAfter(move, 60);
    host::Event up;
    up.kind = host::EventKind::MouseUp;
    up.x = to.x;
    up.y = to.y;
    sh().queueEventAfter(up, 60);
  }
};

}  // namespace zmtest
