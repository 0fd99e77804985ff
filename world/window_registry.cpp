#include "world/window_registry.h"

#include "map/map_window.h"
#include "platform/desktop.h"
#include "ui/window.h"
#include "world/world.h"

namespace {

// The style bit that marks a window the registry hid.
constexpr uint32_t kHiddenMark = 0x4000;

struct MRegisteredWindow {
  MWindow* window = nullptr;
  bool reshown = false;
};

MRegisteredWindow gRegistry[kRegistryCapacity];
int32_t gRegistered = 0;

bool bShown(const MWindow* window) { return (window->flags & CONTAINER_SHOWN) != 0; }

}  // namespace

void vRegisterWindow(MWindow* window, bool reshown) {
  if (window == nullptr || gRegistered >= kRegistryCapacity) return;
  for (int32_t i = 0; i < gRegistered; ++i) {
    if (gRegistry[i].window == window) return;
  }
  gRegistry[gRegistered++] = {window, reshown};
}

int32_t iRegisteredWindows() { return gRegistered; }

void MWorld::vDestroyWindows() {
  for (int32_t i = 0; i < gRegistered; ++i) gRegistry[i].window->vDestroy();
}

// The map window is never hidden with the others: the state machine opens it when
// a campaign starts and closes it on leaving for the set-up screen, a victory or
// the end.
void MWorld::vHideWindows(MWindow* except) {
  for (int32_t i = 0; i < gRegistered; ++i) {
    MWindow* window = gRegistry[i].window;
    if (window == &gMapWindow || window == except || !bShown(window)) continue;
    window->style |= kHiddenMark;
    window->vClose();
  }
}

void MWorld::vClearHiddenMarks() {
  for (int32_t i = 0; i < gRegistered; ++i) gRegistry[i].window->style &= ~kHiddenMark;
}

void MWorld::vReshowWindows() {
  for (int32_t i = 0; i < gRegistered; ++i) {
    MWindow* window = gRegistry[i].window;
    if (!gRegistry[i].reshown || bShown(window) || (window->style & kHiddenMark) == 0) continue;
    window->style &= ~kHiddenMark;
    window->vOpen();
  }
}

void vHideTemporaryWindows() {
  for (MContainer* window = gDesktop.pTop(); window != nullptr;) {
    if ((window->idWord & kWindowMark) != kWindowMark) break;
    if ((window->idWord & 0x0FFF) == 0) break;
    MContainer* below = MDesktop::pBelow(window);
    window->vClose();
    window = below;
  }
}

void vResetWindowRegistryForTest() {
  for (MRegisteredWindow& entry : gRegistry) entry = MRegisteredWindow{};
  gRegistered = 0;
}
