#include "app/startup.h"

#include "app/main_window.h"
#include "app/program_services.h"
#include "app/title_window.h"
#include "platform/desktop.h"
#include "platform/input.h"
#include "turn/turn_links.h"
#include "windows/save_slot_window.h"
#include "world/world.h"

namespace {

// What saving and loading ask of the shell: the registry's hidden marks and the
// help context and the set-up screen's completion marker. The map window's scroll
// comes with the map window.
class MShellSaveLoadServices final : public MSaveLoadServices {
 public:
  void vClearHiddenMarks() override { gWorld.vClearHiddenMarks(); }
  void vSetHelpContext(int32_t context) override { iSetHelpContext(context); }
  bool bWriteCompletionMarker(bool valid) override { return gTitleWindow.bWriteCompletionMarker(valid); }
};

MShellSaveLoadServices gShellSaveLoadServices;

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
  vInstallSaveLoadServices(&gShellSaveLoadServices);
  vInstallTurnView(&gShellTurnView);
}

bool bStartProgram() {
  vInstallShellServices();
  bool failed = false;
  return bInitApplication(failed);
}
