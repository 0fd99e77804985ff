// Temporary: the diplomacy windows that the game already calls but that are not
// built yet answer here as a player expects while they are missing. Each body is
// replaced as its window lands, and this file goes with the last of them.
#include "diplomacy/marriage_dialog.h"
#include "diplomacy/naming_dialog.h"
#include "diplomacy/reward_window.h"

// The princess keeps the built-in name she was born with.
int32_t vRunNamingDialog(const MCommanderHandle&) { return 1; }

// The reward window cannot be prepared, so it never opens.
MRewardWindow gRewardWindow;
bool MRewardWindow::bSetCommander(const MCommanderHandle&) { return false; }

// Neither dialog opens: nobody is married off or banished.
void vRunMarriageDialog(const MHouseHandle&, const MCommanderHandle&) {}
void vRunBanishDialog(const MHouseHandle&, const MCommanderHandle&) {}
