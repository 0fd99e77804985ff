// Temporary: the diplomacy that the game already calls but that is not built yet
// answers here as a player expects while it is missing. An envoy sets out but
// nobody receives him: every builder answers that nothing was carried out, and
// changes nothing; the trade, recruiting, marriage, banishment and reward windows
// never open. Each body is replaced as its part lands, and this file goes with the
// last of them.
#include "diplomacy/diplomatic_actions.h"
#include "diplomacy/marriage_dialog.h"
#include "diplomacy/naming_dialog.h"
#include "diplomacy/recruit_dialog.h"
#include "diplomacy/reward_window.h"
#include "diplomacy/trade_window.h"

MTradeWindow gTradeWindow;

// The merchant's and the rōnin's windows do not open: nothing is bought, sold or
// recruited, and the castle command window runs no modal loop for them.
int32_t MTradeWindow::iRun(const MCommanderHandle&, int32_t) { return 0; }
void MTradeWindow::vSetupRows() {}
void MTradeWindow::vOpen() {}

// Nobody is rewarded from the castle command window.
int32_t iRunRewardWindow(const MCommanderHandle&) { return 0; }

// The reward window cannot be prepared, so it never opens.
MRewardWindow gRewardWindow;
bool MRewardWindow::bSetCommander(const MCommanderHandle&) { return false; }
