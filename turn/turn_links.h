// What the turn engine asks of parts of the game that are not built yet: the
// command windows and the computer's house-level deciders. Each stands behind a
// small interface with a quiet default (nobody decides), so that the month and the
// house turns run headless; tests install recording ones. The parts that land
// replace these calls with direct ones.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "world/handles.h"

// The castle command window, the house chooser and the wait for the player's
// commands, which come with the command windows.
class MTurnView {
 public:
  virtual ~MTurnView() = default;
  virtual void vShowCastleInCommandWindow(const MCastleHandle&) {}
  // The house chooser: picked houses into `picked`; 0xFFFF for cancel, else the
  // count picked.
  virtual int32_t iChooseHouses(int32_t /*most*/, MHouseHandle* /*picked*/) { return 0xFFFF; }
  // Waits for the next event of a player's command phase. The quiet view has no
  // player to wait for: it ends the phase as the watch command would.
  virtual void vWaitCommandEvent();
};

// The computer's house-level decisions.
class MComputerDecisions {
 public:
  virtual ~MComputerDecisions() = default;
  // House level.
  virtual void vPlayRegionTheme(const MHouseHandle&) {}
  // The month's target choice; its result goes to the front-castle choice.
  virtual int32_t iChooseTarget(const MHouseHandle&) { return 0; }
  virtual void vRewardRetainerWithRank(const MHouseHandle&) {}
  // The house's best politician with at least that politics; none without one.
  virtual MCommanderHandle pBestPoliticianIfAtLeast(const MHouseHandle&, int32_t /*minimum*/) {
    return MCommanderHandle();
  }
};

// nullptr puts the quiet one back. The object must outlive its use.
void vInstallTurnView(MTurnView* view);
MTurnView& rTurnView();
void vInstallComputerDecisions(MComputerDecisions* decisions);
MComputerDecisions& rComputerDecisions();

// Every link back to its quiet default.
void vResetTurnLinksForTest();
