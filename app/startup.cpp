/*
 * Wires the services before bInitApplication runs and returns its result.
 */
#include "app/startup.h"

#include "app/main_window.h"
#include "app/program_services.h"

bool bStartProgram() {
  vInstallProgramServices();
  bool failed = false;
  return bInitApplication(failed);
}
