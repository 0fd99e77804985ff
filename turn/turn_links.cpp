/*
 * Keeps one current turn view, never null, so callers can use rTurnView without testing it.
 */
#include "turn/turn_links.h"


namespace {

MTurnView gQuietView;

MTurnView* gView = &gQuietView;

}  // namespace

void vInstallTurnView(MTurnView* view) { gView = view != nullptr ? view : &gQuietView; }
MTurnView& rTurnView() { return *gView; }

void vResetTurnLinksForTest() {
  gView = &gQuietView;
}
