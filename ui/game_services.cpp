/*
 * Keeps the one global set of game services, replaces it on installation, lists its gaps and
 * reports calls that hit one. bServiceInstalled tests a pointer before the call and comes here
 * only when it is null, so installation has to precede the first call.
 */
#include "ui/game_services.h"

#include <cassert>
#include <cstdio>

#include "platform/system.h"

MGameServices gGameServices;

namespace {

// Counts calls, not distinct services: the same gap hit three times adds 3.
int32_t gMissingReports = 0;

template <class F>
void vCheck(std::vector<std::string>& missing, const char* name, F* fn) {
  if (fn == nullptr) missing.emplace_back(name);
}

}  // namespace

// A member left null in the new object becomes uninstalled even if it was set before. For
// messageRecords only the pointer is copied, so the records must outlive their use through it.
void vInstallGameServices(const MGameServices& services) { gGameServices = services; }

// The list is kept by hand: a service added to a table needs its line here, or its absence goes
// unlisted. Looking does not raise the report count.
std::vector<std::string> sMissingGameServices() {
  std::vector<std::string> missing;
  const MGameServices& s = gGameServices;
  vCheck(missing, "ui.inMapMode", s.ui.inMapMode);
  vCheck(missing, "ui.saveMenuState", s.ui.saveMenuState);
  vCheck(missing, "ui.restoreMenuState", s.ui.restoreMenuState);
  vCheck(missing, "ui.interactionWord", s.ui.interactionWord);
  vCheck(missing, "ui.setInteractionWord", s.ui.setInteractionWord);
  vCheck(missing, "ui.hideHoverTip", s.ui.hideHoverTip);
  vCheck(missing, "ui.hoverTipSuppression", s.ui.hoverTipSuppression);
  vCheck(missing, "ui.setHoverTipSuppression", s.ui.setHoverTipSuppression);
  vCheck(missing, "ui.mapWindowShown", s.ui.mapWindowShown);
  vCheck(missing, "ui.mapWindowInCommandMode", s.ui.mapWindowInCommandMode);
  vCheck(missing, "ui.mapWindowRightButton", s.ui.mapWindowRightButton);
  vCheck(missing, "ui.siegeWindowShown", s.ui.siegeWindowShown);
  vCheck(missing, "ui.setSiegeSelecting", s.ui.setSiegeSelecting);
  vCheck(missing, "ui.checkScreenAndResize", s.ui.checkScreenAndResize);
  vCheck(missing, "ui.setCursor", s.ui.setCursor);
  vCheck(missing, "dialogs.allComputer", s.dialogs.allComputer);
  vCheck(missing, "dialogs.messageSpeed", s.dialogs.messageSpeed);
  vCheck(missing, "dialogs.faceIsNone", s.dialogs.faceIsNone);
  vCheck(missing, "dialogs.faceFullName", s.dialogs.faceFullName);
  vCheck(missing, "dialogs.drawPortrait", s.dialogs.drawPortrait);
  vCheck(missing, "movieMenu.showMovieMenu", s.movieMenu.showMovieMenu);
  vCheck(missing, "movieMenu.restoreGameMenu", s.movieMenu.restoreGameMenu);
  vCheck(missing, "grpMgr.errorBox", s.grpMgr.errorBox);
  vCheck(missing, "grpMgr.quitGame", s.grpMgr.quitGame);
  vCheck(missing, "grpMgr.progressCaption", s.grpMgr.progressCaption);
  vCheck(missing, "calendar.year", s.calendar.year);
  vCheck(missing, "calendar.month", s.calendar.month);
  vCheck(missing, "calendar.counter", s.calendar.counter);
  vCheck(missing, "calendar.setCounter", s.calendar.setCounter);
  if (s.messageRecords == nullptr) missing.emplace_back("messageRecords");
  return missing;
}

void vReportMissingService(const char* name) {
  ++gMissingReports;
  const std::string text = std::string("game service not installed: ") + name + "\n";
  vDebugOutput(text.c_str());
  std::fputs(text.c_str(), stderr);
  // A string literal is never null, so its negation is false and the assertion fails wherever it
  // is compiled in. With NDEBUG the function returns and the caller goes on.
  assert(!"a game service was called that the program never installed");
}

int32_t iMissingServiceReports() { return gMissingReports; }

void vResetGameServicesForTest() {
  gGameServices = MGameServices{};
  gMissingReports = 0;
}
