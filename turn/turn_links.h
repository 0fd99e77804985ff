// What the turn engine asks of the command windows, which are not built yet. They
// stand behind a small interface with a quiet default, so that the month and the
// house turns run headless; tests install recording ones. The windows, when they
// land, replace these calls with direct ones.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "world/handles.h"

// The wait for the player's commands.
class MTurnView {
 public:
  virtual ~MTurnView() = default;
  // Waits for the next event of a player's command phase. The quiet view has no
  // player to wait for: it ends the phase as the watch command would.
  virtual void vWaitCommandEvent();
};

// nullptr puts the quiet one back. The object must outlive its use.
void vInstallTurnView(MTurnView* view);
MTurnView& rTurnView();

// Every link back to its quiet default.
void vResetTurnLinksForTest();
