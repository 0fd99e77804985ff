/*
 * Gives engine tests a neutral set of game services, so that UI code can run without a game behind
 * it. One function fills a service table with stubs that do nothing or return fixed answers, adds
 * a record source that knows no one, and installs the table. The fixture does this before each
 * test, resets the UI state on both sides of it, and takes the services out again afterwards.
 */
#include "tests/support/engine_test.h"

#include "ui/game_services.h"
#include "ui/ui_reset.h"

namespace zmtest {

namespace {

// A world without records: empty names, none records, zero numbers.
class NoRecords : public MMessageRecords {
 public:
  // None of these overrides looks at its arguments, so a null commander, castle or house gets the
  // same answer as a real one.
  std::string sFullName(MCommander*) override { return {}; }
  std::string sFamilyName(MCommander*) override { return {}; }
  std::string sGivenName(MCommander*) override { return {}; }
  // Lookups that give a pointer return null here, so code under test must cope with a commander
  // without a house.
  MHouse* pHouseOf(MCommander*) override { return nullptr; }
  MCastle* pCastleOf(MCommander*) override { return nullptr; }
  int32_t iStatus(MCommander*) override { return 0; }
  bool bIsFemale(MCommander*) override { return false; }
  bool bIsMale(MCommander*) override { return false; }
  int32_t iPropertyValue(MCommander*, int32_t) override { return 0; }
  int32_t iAffinityDistance(MCommander*, MCommander*) override { return 0; }
  bool bIsParentOrChildOf(MCommander*, MCommander*) override { return false; }
  bool bIsSiblingOf(MCommander*, MCommander*) override { return false; }
  bool bIsRelatedTo(MCommander*, MCommander*) override { return false; }
  bool bIsSpouseOf(MCommander*, MCommander*) override { return false; }
  bool bIsKinOfDaimyo(MCommander*) override { return false; }
  std::string sDisplayName(MCastle*) override { return {}; }
  MHouse* pOwnerOf(MCastle*) override { return nullptr; }
  MCommander* pLordOf(MCastle*) override { return nullptr; }
  int32_t iColumnSortKey(MCastle*, int32_t) override { return 0; }
  std::string sHouseName(MHouse*) override { return {}; }
  int32_t iHouseNumber(MHouse*) override { return 0; }
  MCommander* pHeadOf(MHouse*) override { return nullptr; }
  MCastle* pCapitalOf(MHouse*) override { return nullptr; }
  int32_t iColumnSortKey(MHouse*, int32_t) override { return 0; }
  int32_t iYear() override { return 0; }
  int32_t iSeason() override { return 0; }
  int32_t iMonth() override { return 0; }
};

// The service table keeps only the address of this object, so it has static lifetime. It holds no
// state, so nothing carries over between tests.
NoRecords gNoRecords;

}  // namespace

void vInstallEngineTestServices() {
  MGameServices s;
  s.ui.inMapMode = [] { return false; };
  // Writes neither reference, so the caller's two variables keep the values they had before the
  // call.
  s.ui.saveMenuState = [](uint32_t&, uint32_t&) {};
  s.ui.restoreMenuState = [](uint32_t, uint32_t) {};
  s.ui.interactionWord = [] { return 0u; };
  // The value is dropped: after setting 5, interactionWord still returns 0. The hover tip
  // suppression and the calendar counter behave the same way.
  s.ui.setInteractionWord = [](uint32_t) {};
  s.ui.hideHoverTip = [] {};
  s.ui.hoverTipSuppression = [] { return 0; };
  s.ui.setHoverTipSuppression = [](int32_t) {};
  s.ui.mapWindowShown = [] { return false; };
  s.ui.mapWindowInCommandMode = [] { return false; };
  s.ui.mapWindowRightButton = [](MEvent&) { return false; };
  s.ui.siegeWindowShown = [] { return false; };
  s.ui.setSiegeSelecting = [](int32_t) {};
  s.ui.checkScreenAndResize = [](int32_t, int32_t) {};
  s.ui.setCursor = [](int32_t) {};
  s.dialogs.allComputer = [] { return false; };
  s.dialogs.messageSpeed = [] { return static_cast<int32_t>(MESSAGE_SPEED_NORMAL); };
  s.dialogs.faceIsNone = [](MCommander*) { return false; };
  s.dialogs.faceFullName = [](MCommander*) { return std::string(); };
  s.dialogs.drawPortrait = [](MCommander*, int32_t, int32_t) { return false; };
  s.movieMenu.showMovieMenu = [](bool) {};
  s.movieMenu.restoreGameMenu = [] {};
  s.grpMgr.errorBox = [](const char*) {};
  // Returns to its caller instead of ending the program, so the code after a quit request goes on
  // running in a test.
  s.grpMgr.quitGame = [](int32_t) {};
  s.grpMgr.progressCaption = [](const char*) {};
  s.calendar.year = [] { return 0; };
  s.calendar.month = [] { return 0; };
  s.calendar.counter = [] { return 0; };
  s.calendar.setCounter = [](int32_t) {};
  s.messageRecords = &gNoRecords;
  vInstallGameServices(s);
}

// The services go in before the UI reset, so they are already in place while it runs.
void EngineTest::SetUp() {
  PlatformTest::SetUp();
  vInstallEngineTestServices();
  vResetUiForTest();
}

// Undoes SetUp in reverse: the UI is reset while the stubs are still installed, then the services
// go, and the platform last.
void EngineTest::TearDown() {
  vResetUiForTest();
  vResetGameServicesForTest();
  PlatformTest::TearDown();
}

}  // namespace zmtest
