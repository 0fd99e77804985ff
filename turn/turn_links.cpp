#include "turn/turn_links.h"

#include "world/world.h"

namespace {

MTurnView gQuietView;

MTurnView* gView = &gQuietView;

}  // namespace

void MTurnView::vWaitCommandEvent() {
  // No window takes the player's commands yet: the phase ends as after "静観".
  gWorld.previousState = gWorld.state;
  gWorld.state = STATE_PHASE_ENDS;
}

void vInstallTurnView(MTurnView* view) { gView = view != nullptr ? view : &gQuietView; }
MTurnView& rTurnView() { return *gView; }

void vResetTurnLinksForTest() {
  gView = &gQuietView;
}
