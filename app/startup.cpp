#include "app/startup.h"

#include "app/main_window.h"
#include "app/program_services.h"

void vInstallShellServices() { vInstallProgramServices(); }

bool bStartProgram() {
  vInstallShellServices();
  bool failed = false;
  return bInitApplication(failed);
}
