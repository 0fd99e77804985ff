// Every call the engine makes into the game above it, in one object: the world's
// menu state and interaction word, the map's hover tip and windows, the siege
// window, the main window's screen check and cursor, what dialogs ask (all-computer
// play, message speed, speech faces), the movie menu, the graphics manager's error
// box, quit and progress caption, the calendar of the month-stable draws, and the
// records the message engine reads.
//
// The program installs the whole object once at start-up. A service that nobody
// installed is a wiring fault, not a neutral answer: calling it reports the
// service by name (debugger output and standard error) and stops debug builds at
// an assertion; release builds then go on with the neutral answer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/dialog_services.h"
#include "ui/grpmgr.h"
#include "ui/message_records.h"
#include "ui/month_random.h"
#include "ui/movie.h"
#include "ui/ui_hooks.h"

struct MGameServices {
  MUiServices ui;
  MDialogServices dialogs;
  MMovieMenuServices movieMenu;
  MGrpMgrServices grpMgr;
  MDrawCalendar calendar;
  MMessageRecords* messageRecords = nullptr;
};
extern MGameServices gGameServices;

void vInstallGameServices(const MGameServices& services);

// The names of the services left unset; empty when every one is installed.
std::vector<std::string> sMissingGameServices();

// A call reached a service that nobody installed.
void vReportMissingService(const char* name);
// True when the service is installed; otherwise reports it by name.
template <class F>
bool bServiceInstalled(F* fn, const char* name) {
  if (fn != nullptr) return true;
  vReportMissingService(name);
  return false;
}
// How many such calls were reported since start or the last reset.
int32_t iMissingServiceReports();

// Uninstalls every service and forgets the reports.
void vResetGameServicesForTest();
