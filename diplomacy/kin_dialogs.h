// The screens by which a daimyo deals with his own people: the reward window, the
// marriage dialog and the banishment dialog.
#pragma once

#include <cstdint>

#include "world/handles.h"

// The reward window, with the commander preset (the none commander for none).
int32_t iRunRewardWindow(const MCommanderHandle& commander);
// The marriage dialog of a house, with the commander preset (or none).
void vRunMarriageDialog(const MHouseHandle& house, const MCommanderHandle& commander);
// The banishment dialog of a house, with the commander preset (or none).
void vRunBanishDialog(const MHouseHandle& house, const MCommanderHandle& commander);
