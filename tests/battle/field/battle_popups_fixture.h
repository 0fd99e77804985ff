// The battle window and its two popups made as at start-up, for tests that play a
// shown battle on the scripted host: each time a modal loop waits, the next step of
// the test's script runs (it queues the player's clicks and looks at the screen).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "battle/field/command_menu.h"
#include "battle/field/field_battle.h"
#include "battle/field/pick_prompt.h"
#include "host/scripted/scripted_host.h"
#include "platform/geometry.h"
#include "ui/grpmgr.h"
#include "ui/speech.h"
#include "ui/window.h"

namespace zmtest {

template <class Base>
class WithBattlePopups : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    ASSERT_TRUE(gGrpMgr.bInit());
    ASSERT_TRUE(gGrpMgr.bOpenPacks());
    gSpeechWindow.vCreate(kSpeechWindowId);
    gFieldBattle.vInit();
    gPickPrompt.vCreate();
    gCommandMenu.vCreate();
    gModalTestControl.pumpLimit = 4000;
    gModalTestControl.step = [this] {
      if (script.empty()) return;
      std::function<void()> step = std::move(script.front());
      script.pop_front();
      step();
    };
  }
  void TearDown() override {
    script.clear();
    gModalTestControl.step = nullptr;
    gModalTestControl.pumpLimit = 0;
    gPickPrompt.vClose();
    gPickPrompt.vDestroy();
    gCommandMenu.vClose();
    gCommandMenu.vDestroy();
    gFieldBattle.vClose();
    gFieldBattle.vDestroy();
    Base::TearDown();
  }

  void vPlay(std::function<void()> step) { script.push_back(std::move(step)); }
  void vQueueClickAt(const MPoint& p, bool right = false) {
    this->sh().queueMouseDown(p.x, p.y, right);
    this->sh().queueMouseUp(p.x, p.y, right);
  }
  // A picture of the screen when ZM_PNG_DIR names a folder for it.
  void vDump(const std::string& name) {
    if (const char* out = std::getenv("ZM_PNG_DIR")) this->sh().savePng(std::filesystem::path(out) / name);
  }

  std::deque<std::function<void()>> script;
};

}  // namespace zmtest
