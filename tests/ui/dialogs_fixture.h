// The base of the message box, speech, question and wait tests: the window test
// base with the game's side faked (whether a player takes part, the message speed,
// the menu state, the calendar of the month-stable draws, speech faces), the global
// dialogs created as the window registry creates them, and helpers that time a
// wait on the scripted clock and feed input at a given moment of it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/text.h"
#include "platform/input.h"
#include "tests/ui/ui_fixture.h"
#include "ui/dialog_services.h"
#include "ui/game_services.h"
#include "ui/message_box.h"
#include "ui/month_random.h"
#include "ui/speech.h"
#include "ui/waits.h"

namespace zmtest {

// The game's side, as plain records the tests set and read.
struct FakeDialogGame {
  static inline bool allComputer = false;
  static inline int32_t speed = MESSAGE_SPEED_NORMAL;
  static inline std::vector<std::pair<uint32_t, uint32_t>> menuRestores;
  static inline int32_t year = 1560;
  static inline int32_t month = 5;
  static inline int32_t counter = 777;
  static inline std::vector<int32_t> countersSet;
  static inline std::vector<std::pair<int32_t, int32_t>> portraits;

  static void vInstall() {
    allComputer = false;
    speed = MESSAGE_SPEED_NORMAL;
    menuRestores.clear();
    year = 1560;
    month = 5;
    counter = 777;
    countersSet.clear();
    portraits.clear();
    gGameServices.dialogs.allComputer = [] { return allComputer; };
    gGameServices.dialogs.messageSpeed = [] { return speed; };
    gGameServices.dialogs.faceIsNone = [](MCommander*) { return false; };
    gGameServices.dialogs.faceFullName = [](MCommander*) { return sj("織田信長"); };
    gGameServices.dialogs.drawPortrait = [](MCommander*, int32_t x, int32_t y) {
      portraits.emplace_back(x, y);
      return true;
    };
    gGameServices.ui.saveMenuState = [](uint32_t& menu, uint32_t& interaction) {
      menu = 0x3EA;
      interaction = 0x807D;
    };
    gGameServices.ui.restoreMenuState = [](uint32_t menu, uint32_t interaction) {
      menuRestores.emplace_back(menu, interaction);
    };
    gGameServices.calendar.year = [] { return year; };
    gGameServices.calendar.month = [] { return month; };
    gGameServices.calendar.counter = [] { return counter; };
    gGameServices.calendar.setCounter = [](int32_t c) {
      counter = c;
      countersSet.push_back(c);
    };
  }
};

// A stand-in person: the speech window only passes the pointer to the services.
inline MCommander* pFakeFace() {
  static char person;
  return reinterpret_cast<MCommander*>(&person);
}

class DialogTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    FakeDialogGame::vInstall();
    vResetWaitsForTest();
    gMessageBox.vCreate();
    gSpeechWindow.vCreate(kSpeechWindowId);
  }

  void TearDown() override {
    vResetSpeechForTest();
    vResetMessageBoxForTest();
    UiTest::TearDown();
  }

  // The ticks a call takes on the scripted clock.
  static int32_t iTicksTaken(const std::function<void()>& call) {
    const int32_t start = iTickCount();
    call();
    return iTicksSince(iTickCount(), start);
  }

  // Runs `action` once, the first time the program finds the input queue empty
  // after `ticks` ticks have passed from now.
  void vAtTick(int32_t ticks, std::function<void()> action) {
    const int32_t due = iTickCount() + ticks;
    auto pending = std::make_shared<std::function<void()>>(std::move(action));
    sh().setIdleHook([this, due, pending] {
      if (!*pending || iTicksSince(iTickCount(), due) < 0) return;
      auto run = std::move(*pending);
      *pending = nullptr;
      run();
    });
  }

  // A click whose release follows the press after `holdMs` of the clock.
  void vQueueHeldClick(const MPoint& p, uint32_t holdMs, bool right = false) {
    sh().queueMouseDown(p.x, p.y, right);
    host::Event up;
    up.kind = host::EventKind::MouseUp;
    up.code = right ? 1 : 0;
    up.x = p.x;
    up.y = p.y;
    sh().queueEventAfter(up, holdMs);
  }

  static std::string sUtf8(const char* sjis) { return sjis != nullptr ? host::sjisToUtf8(sjis) : ""; }

};

}  // namespace zmtest
