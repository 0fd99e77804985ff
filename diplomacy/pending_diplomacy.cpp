// Temporary: the diplomacy windows that the game already calls but that are not
// built yet answer here as a player expects while they are missing. Each body is
// replaced as its window lands, and this file goes with the last of them.
#include "diplomacy/naming_dialog.h"

// The princess keeps the built-in name she was born with.
int32_t vRunNamingDialog(const MCommanderHandle&) { return 1; }
