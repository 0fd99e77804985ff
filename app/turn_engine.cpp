#include "app/turn_engine.h"

#include "platform/desktop.h"
#include "platform/input.h"
#include "platform/system.h"
#include "world/world.h"

namespace {

// Until the turn engine is part of the program a started game ends at its first
// month, saying so in the debugger output.
class MMissingTurnEngine final : public MTurnEngine {
 public:
  int32_t iRunMonth() override {
    vDebugOutput("turn engine not available: the game ends\n");
    return 2;
  }
  void vRunHouseTurns() override { gWorld.iSetState(4); }
};

// Until the set-up screen is part of the program the shell waits on an empty screen
// with its menu bar: the menu's exit, help and About work, and closing the window
// asks as always.
class MWaitingTitleScreen final : public MTitleScreen {
 public:
  void vRun() override {
    while (gWorld.iState() == 3) {
      MEvent event;
      gDesktop.vWaitEvent(event);
    }
  }
  bool bWriteCompletionMarker(bool) override { return false; }
};

MMissingTurnEngine gMissingTurnEngine;
MTurnEngine* gTurnEngine = &gMissingTurnEngine;
MWaitingTitleScreen gWaitingTitleScreen;
MTitleScreen* gTitleScreen = &gWaitingTitleScreen;

}  // namespace

MTurnEngine& rTurnEngine() { return *gTurnEngine; }
void vInstallTurnEngine(MTurnEngine* engine) { gTurnEngine = engine != nullptr ? engine : &gMissingTurnEngine; }
MTitleScreen& rTitleScreen() { return *gTitleScreen; }
void vInstallTitleScreen(MTitleScreen* screen) {
  gTitleScreen = screen != nullptr ? screen : &gWaitingTitleScreen;
}
