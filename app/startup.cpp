#include "app/startup.h"

#include "app/main_window.h"
#include "app/program_services.h"
#include "app/title_screen.h"
#include "world/save_slot_window.h"
#include "world/world.h"

namespace {

// What saving and loading ask of the shell: the registry's hidden marks and the
// help context and the set-up screen's completion marker. The map window's scroll
// comes with the map window.
class MShellSaveLoadServices final : public MSaveLoadServices {
 public:
  void vClearHiddenMarks() override { gWorld.vClearHiddenMarks(); }
  void vSetHelpContext(int32_t context) override { iSetHelpContext(context); }
  bool bWriteCompletionMarker(bool valid) override { return rTitleScreen().bWriteCompletionMarker(valid); }
};

MShellSaveLoadServices gShellSaveLoadServices;

}  // namespace

void vInstallShellServices() {
  vInstallProgramServices();
  vInstallSaveLoadServices(&gShellSaveLoadServices);
}

bool bStartProgram() {
  vInstallShellServices();
  bool failed = false;
  return bInitApplication(failed);
}
