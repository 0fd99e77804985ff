// What the turn engine asks of the command windows, which are not built yet. They
// stand behind a small interface with a quiet default; tests install recording
// ones. The windows, when they land, replace these calls with direct ones.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "world/handles.h"

// The castle command window and the house chooser, which come with the command
// windows.
class MTurnView {
 public:
  virtual ~MTurnView() = default;
  virtual void vShowCastleInCommandWindow(const MCastleHandle&) {}
  // The house chooser: picked houses into `picked`; 0xFFFF for cancel, else the
  // count picked.
  virtual int32_t iChooseHouses(int32_t /*most*/, MHouseHandle* /*picked*/) { return 0xFFFF; }
};

// nullptr puts the quiet one back. The object must outlive its use.
void vInstallTurnView(MTurnView* view);
MTurnView& rTurnView();

// Every link back to its quiet default.
void vResetTurnLinksForTest();
