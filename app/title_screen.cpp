#include "app/title_screen.h"

#include "platform/desktop.h"
#include "platform/input.h"
#include "world/world.h"

namespace {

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

MWaitingTitleScreen gWaitingTitleScreen;
MTitleScreen* gTitleScreen = &gWaitingTitleScreen;

}  // namespace

MTitleScreen& rTitleScreen() { return *gTitleScreen; }
void vInstallTitleScreen(MTitleScreen* screen) {
  gTitleScreen = screen != nullptr ? screen : &gWaitingTitleScreen;
}
