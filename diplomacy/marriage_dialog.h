// The marriage and banishment dialogs: the player marries a princess of his head's
// family to a retainer, or banishes a retainer from his house.
#pragma once

#include "world/handles.h"

// Each does nothing unless the house is valid; the commander may be none (the
// player picks him in the dialog).
void vRunMarriageDialog(const MHouseHandle& house, const MCommanderHandle& commander);
void vRunBanishDialog(const MHouseHandle& house, const MCommanderHandle& commander);
