#include "turn/turn_links.h"

#include "world/world.h"

namespace {

MTurnView gQuietView;
MComputerDecisions gQuietDecisions;

MTurnView* gView = &gQuietView;
MComputerDecisions* gDecisions = &gQuietDecisions;

}  // namespace

void MTurnView::vWaitCommandEvent() {
  // No window takes the player's commands yet: the phase ends as after "静観".
  gWorld.previousState = gWorld.state;
  gWorld.state = 6;
}

void vInstallTurnView(MTurnView* view) { gView = view != nullptr ? view : &gQuietView; }
MTurnView& rTurnView() { return *gView; }
void vInstallComputerDecisions(MComputerDecisions* decisions) {
  gDecisions = decisions != nullptr ? decisions : &gQuietDecisions;
}
MComputerDecisions& rComputerDecisions() { return *gDecisions; }

void vResetTurnLinksForTest() {
  gView = &gQuietView;
  gDecisions = &gQuietDecisions;
}
