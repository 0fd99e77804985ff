#include "app/startup.h"

#include "app/main_window.h"
#include "app/program_services.h"
#include "app/title_window.h"
#include "platform/desktop.h"
#include "platform/input.h"
#include "turn/turn_links.h"
#include "world/save_slot_window.h"
#include "world/world.h"

namespace {

// What a player's command phase asks of the shell: the events the player gives
// (menu commands and clicks on the windows) until a command ends the phase.
class MShellTurnView final : public MTurnView {
 public:
  void vWaitCommandEvent() override {
    MEvent event;
    gDesktop.vWaitEvent(event);
  }
};

MShellTurnView gShellTurnView;

}  // namespace

void vInstallShellServices() {
  vInstallProgramServices();
  vInstallTurnView(&gShellTurnView);
}

bool bStartProgram() {
  vInstallShellServices();
  bool failed = false;
  return bInitApplication(failed);
}
