// The real program's start-up on the generated sample installation, driven through
// the scripted host: the sample's files linked into the test's installation folder,
// the opening movie clicked away, and a player who takes one step whenever the
// input queue has drained and time has moved on.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/shell.h"
#include "app/startup.h"
#include "host/text.h"
#include "platform/component.h"
#include "platform/desktop.h"
#include "platform/input.h"
#include "tests/support/game_test.h"
#include "ui/buttons.h"
#include "ui/game_services.h"
#include "ui/message_box.h"
#include "ui/window.h"
#include "world/world.h"

namespace zmtest {

class ShellTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    vResetGameServicesForTest();
  }
  void TearDown() override {
    sh().setIdleHook(nullptr);
    GameTest::TearDown();
  }

  // The sample installation's files (not its music) in the test's folder.
  void vLinkSample() {
    namespace fs = std::filesystem;
    const char* dir = std::getenv("ZM_SAMPLE_DIR");
    ASSERT_NE(dir, nullptr) << "ZM_SAMPLE_DIR is not set (build the `sample` target, run through ctest)";
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
      if (!entry.is_regular_file()) continue;
      fs::create_symlink(entry.path(), sh().root() / entry.path().filename());
    }
    fs::create_directory_symlink(fs::path(dir) / "Movie", sh().root() / "Movie");
    // The opening movie repeats until the player clicks on it.
    sh().queueClick(384, 256);
  }

  // The program with its main window, the player at the ready.
  void vStartProgram() {
    vLinkSample();
    ASSERT_TRUE(bStartProgram());
    vPlayerAtTheReady();
  }
  // The player takes the script's steps from now on, whoever runs the program.
  void vPlayerAtTheReady() {
    sh().setIdleHook([this] { vNextStep(); });
  }
  // The same up to the end of the world's start-up.
  void vStartUp() {
    vStartProgram();
    ASSERT_TRUE(bInitWorld());
  }

  // --- The player -----------------------------------------------------------------------
  // Steps run one at a time, each once the queue has drained and the clock moved. A
  // step returns false to be asked again later (it waits for something to show).
  void vPlay(std::function<bool()> step) { script.push_back(std::move(step)); }
  // A step whose input may be lost (a click while a window fades in is dropped):
  // the action is taken again until its effect shows.
  void vPlayUntil(std::function<bool()> done, std::function<void()> act) {
    vPlay([done = std::move(done), act = std::move(act)] {
      if (done()) return true;
      act();
      return false;
    });
  }
  bool bScriptDone() const { return script.empty(); }
  // Runs the game's main loop to the program's end; the exit code, -1 when the loop
  // returned without ending the program.
  static int32_t iRunGameMain() {
    try {
      vGameMain();
    } catch (const MProgramExit& exit) {
      return exit.code;
    }
    return -1;
  }

  static MComponent* pControl(MContainer& container, int32_t id) {
    for (MComponent* c = container.firstChild; c != nullptr; c = c->next) {
      if (static_cast<int32_t>(c->iCommandId()) == id) return c;
    }
    return nullptr;
  }
  // A click on the middle of a control of a window; false when there is none.
  bool bClickOn(MContainer& window, int32_t id) {
    MComponent* control = pControl(window, id);
    if (control == nullptr) return false;
    const MRect r = pScreenRect(*control);
    vClickAt(r.x + r.w / 2, r.y + r.h / 2);
    return true;
  }
  void vClickAt(int32_t x, int32_t y) {
    sh().queueMouseDown(x, y);
    sh().queueMouseUp(x, y);
  }
  static bool bOnTop(const MContainer& window) { return gDesktop.pTop() == &window; }
  static int32_t iTopWindowId() {
    const MContainer* top = gDesktop.pTop();
    return top == nullptr ? -1 : static_cast<int32_t>(top->idWord & 0x0FFF);
  }

  std::string sBoxesForHumans() {
    std::string all;
    for (const auto& box : sh().messageBoxes()) all += host::sjisToUtf8(box.text) + "\n";
    return all;
  }

  int32_t steps = 0;
  // The exit code of a session the script gave up on.
  static constexpr int32_t kStuck = 99;
  // A step is taken at most once a millisecond of the program's clock, and a
  // month's opening alone spends seconds on timed messages, pictures and the
  // capital's flash: the budget is a minute of that clock.
  static constexpr int32_t kStepBudget = 60000;
  // The texts of the messages shown to the player, in order.
  std::vector<std::string> answered;

 private:
  void vNextStep() {
    if (sh().pendingEvents() > 0 || gMouseButtons != 0) return;
    if (sh().milliseconds() == lastStep) return;
    lastStep = sh().milliseconds();
    if (++steps > kStepBudget) {
      // A session that never gets where it should ends instead of hanging.
      ADD_FAILURE() << "the script is stuck with " << script.size() << " steps left";
      script.clear();
      throw MProgramExit{kStuck};
    }
    // Every message shown is noted; those that wait for the player are answered.
    if (gMessageBox.bShown() && gMessageBox.sText() != nullptr &&
        (answered.empty() || answered.back() != gMessageBox.sText())) {
      answered.emplace_back(gMessageBox.sText());
    }
    if (gMessageBox.bShown() && (gMessageBox.iBoxFlags() & MESSAGE_BOX_BUTTONS) != 0 && bOnTop(gMessageBox)) {
      if (!bClickOn(gMessageBox, WINDOW_COMMAND_OK)) sh().queueKey(host::VK_RETURN);
      return;
    }
    if (script.empty()) return;
    if (script.front()()) script.pop_front();
  }

  std::deque<std::function<bool()>> script;
  uint64_t lastStep = ~0ull;
};

}  // namespace zmtest
